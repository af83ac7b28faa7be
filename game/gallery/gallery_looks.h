// The looks of the gallery's creatures, as the game view reads them: a
// look's colour rows dress the actors of other texture areas.
#pragma once

namespace vesk::game {

struct GalleryLook {
  // Blank-separated pairs of a texture area and a colour row joined by a
  // colon; null when the look has none.
  const char* colourRows = nullptr;
};

// The look record of a gallery look number; null for a look the gallery does
// not have (no look is known until the gallery is part of the program).
const GalleryLook* galleryLook(int look);

}  // namespace vesk::game

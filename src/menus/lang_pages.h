// The language tour's extra pages: the gallery page and the online page
// only show their real texts when a running game feeds them, so the tour
// fills them with sample contents first: one gallery page for every entry,
// two for the gallery's damage panels and one for each state of the online
// menu.
#pragma once

#include <vector>

#include "game/frontend/gallery_text.h"
#include "game/menu_pages/frontend_shot.h"

namespace vesk {

// The gallery page's texts for entry `index`, as the live gallery shows
// them for the entry's first motion from the arcade source.
game::Frontend::GalleryText galleryPreview(int index);
// The same for the entry "t11" (the first entry when none has that key),
// with the damage panel `panel` (1 or 2) open.
game::Frontend::GalleryText galleryPreviewPanel(int panel);

// The extra pages, in order: every gallery entry ("gallery_<key>"), the two
// panels ("gallery_panel1", "gallery_panel2") on the gallery page, then
// every online state ("online_<state>") on the online page.
std::vector<game::LangPage> langTourPages();

}  // namespace vesk

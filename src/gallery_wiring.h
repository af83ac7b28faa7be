// The creature gallery in the session: the two galleries the run keeps (the
// Gallery page's and the PC Mode portraits'), the page state the wiring
// keeps beside them, the page's action codes turned into the gallery's
// operations, the menu pass's share of the page (its keys, the view's turn,
// zoom and pan) and the view drawn over the page once a frame.
#pragma once

#include <cstdint>
#include <functional>

#include "game/frontend/frontend.h"
#include "game/gallery/gallery.h"

namespace vesk {
struct FrontendWiring;
struct MainLoop;
struct MenuPassHooks;
struct MenuPicture;

struct GalleryWiring {
  game::Gallery gallery;    // the Gallery page's
  game::Gallery portraits;  // the PC Mode portraits'
  bool uiHidden = false, fileShown = false;
  int extraCount = 0;
  int panel = 0;                // the settings rows shown: 0 viewer, 1 blood, 2 damage
  std::uint64_t drawnAtNs = 0;  // the view's last frame, for its clocks
  // Opens the gallery on the session's arcade (and PC) files with the
  // settings' blood, selection and backdrop; false when it cannot.
  std::function<bool()> open;
};

// Result of one action code for the session: leave the page (and close the
// gallery or keep it open for the Scenes page), or a new layout to save.
struct GalleryOutcome {
  bool leave = false, keepOpen = false;
  bool layoutChanged = false;
};

// One Gallery page action code on the gallery and the page state; layout is
// the Gallery layout setting (0..2), stepped by codes 15 and 33.
GalleryOutcome galleryAction(GalleryWiring& g, int code, int& layout);
// The Gallery page's record from the gallery and the page state.
game::Frontend::GalleryText galleryText(const GalleryWiring& g, int layout, bool pad);
void installGalleryPass(MenuPassHooks& hooks, FrontendWiring& wiring);
// A few missing thumbnails of the shown category, drawn before the page's
// picture covers the window.
void makeGalleryThumbs(MainLoop& l, FrontendWiring& wiring);
// The gallery's view over the front end's picture while the Gallery page is
// shown with the gallery open.
void drawGalleryView(MainLoop& l, FrontendWiring& wiring, const MenuPicture& picture);

}  // namespace vesk

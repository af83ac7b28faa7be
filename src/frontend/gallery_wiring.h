// The creature gallery in the session: the two galleries the run keeps (the
// Gallery page's and the PC Mode portraits'), the page state the wiring
// keeps beside them, the page's action codes turned into the gallery's
// operations, the menu pass's share of the page (its keys, the view's turn,
// zoom and pan) and the view drawn over the page once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/gallery/gallery.h"

namespace vesk {
struct FrontendWiring;
struct MainLoop;
struct MenuEvents;
struct MenuPassHooks;
struct MenuPicture;
struct MenuView;

struct GalleryWiring {
  game::Gallery gallery;    // the Gallery page's
  game::Gallery portraits;  // the PC Mode portraits'
  bool uiHidden = false, fileShown = true;
  int textPage = 0;             // the page of a long entry's text shown
  int panel = 0;                // the settings rows shown: 0 viewer, 1 blood, 2 damage
  std::uint64_t drawnAtNs = 0;  // the view's last frame, for its clocks
  // The menus' event route, whose mouse drags and pointer the page's
  // actions reset; set with the menu pass.
  MenuEvents* events = nullptr;
  // Opens the gallery on the session's arcade (and PC) files with the
  // settings' blood, selection and backdrop; false when it cannot.
  std::function<bool()> open;
};

// The session's arcade files (chosen now when they are not yet) and, with
// withPc, the PC folder, for a gallery to open on; false with the reason.
bool galleryPaths(MainLoop& l, bool withPc, game::Gallery::Paths& paths, std::string& error);

// Result of one action code for the session: leave the page (and close the
// gallery or keep it open for the Scenes page), or a new layout to save.
struct GalleryOutcome {
  bool leave = false, keepOpen = false;
  bool layoutChanged = false;
};

// One Gallery page action code on the gallery and the page state; layout is
// the Gallery layout setting (0..2), stepped by codes 15 and 33 through the
// three layouts in the remake look, between the portraits and the classic
// page in the classic look.
GalleryOutcome galleryAction(GalleryWiring& g, int code, int& layout, bool remake);
// The Gallery page's record from the gallery and the page state.
game::Frontend::GalleryText galleryText(const GalleryWiring& g, int layout, bool pad);
void installGalleryPass(MenuPassHooks& hooks, FrontendWiring& wiring);
// A few missing thumbnails of the shown category, drawn before the page's
// picture covers the window.
void makeGalleryThumbs(MainLoop& l, FrontendWiring& wiring);
// The remake Gallery page's panel edges for the view's shade, in window
// pixels from the left and the top: the column's right edge, the file's
// left edge (0 while it is hidden) and the legend's top; all 0 with the
// controls hidden and in the classic look. `view` places the page on the
// window in points, each `pixelsPerPoint` pixels.
void galleryPanelEdges(game::Gallery& gallery, const game::Frontend& f, const MenuView& view,
                       float pixelsPerPoint);
// The gallery's view over the front end's picture while the Gallery page is
// shown with the gallery open.
void drawGalleryView(MainLoop& l, FrontendWiring& wiring, const MenuPicture& picture);
// The portraits layout's split page over a window of width x height
// pixels: the view drawn into the page's band, then the 640 x 480 canvas
// composed over it in three columns (nothing of a canvas of another size).
void drawGallerySplit(game::Gallery& gallery, const std::vector<std::uint8_t>& canvas, int width, int height);
// The split page in place of the menus' picture while the portraits layout
// shows with the gallery open; false when it does not show.
bool drawGallerySplitPage(MainLoop& l, FrontendWiring& wiring, const std::vector<std::uint8_t>& canvas);

}  // namespace vesk

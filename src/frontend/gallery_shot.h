// VESK_GALLERY_SHOT, the gallery's picture check: the Gallery page opened
// on a chosen entry, source and motion (with VESK_GALLERY_POINTER's mouse
// motion and VESK_GALLERY_KEYS' keys), and after a number of its frames the
// picture written and the run ended.
#pragma once

#include <string>

namespace vesk {
struct FrontendWiring;
struct MainLoop;

// "entry,source,motion[,frames[,file]]": the entry by number or key ("-"
// keeps the current one), "pc" or the arcade, the motion's index; 30
// frames when fewer than four fields; the file under the settings folder
// by default.
struct GalleryShot {
  std::string entry = "-";
  bool pc = false;
  int motion = 0, frames = 30;
  std::string file;
  int seen = -1;  // frames of the page since it opened; -1 before
  bool operator==(const GalleryShot&) const = default;
};
GalleryShot parseGalleryShot(const std::string& value, const std::string& settingsFolder);

// One menu frame of the shot (page: the page shown): the page opened with
// the choices made and the pointer and keys pushed, then on its wanted
// frame the picture, its line and the end of the run. An unknown entry, a
// page left before the picture or a picture not written end the run with
// code 1.
void galleryShotFrame(GalleryShot& shot, FrontendWiring& wiring, MainLoop& l, int page);

}  // namespace vesk

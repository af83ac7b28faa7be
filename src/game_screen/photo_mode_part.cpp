/*
 * Draws photo mode's help and its timed note over a finished picture, and gives the same texts as
 * plain lines. Both ways read the part's photo record at a time in milliseconds, which the hooks
 * derive from the loop's nanosecond clock. The overlays are shared by the whole run and made when
 * there is first something to draw.
 */
#include "src/game_screen/photo_mode_part.h"

#include <SDL3/SDL.h>

#include "render/overlay.h"
#include "src/loop/game_hooks.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

// The two overlays of photo mode's text, made on first use for the run: the
// help lines at the top centre, the note at the bottom centre.
struct PhotoOverlays {
  Overlay help, note;
  int state = 0;  // 0 not made yet, 1 ready, -1 failed

  bool ready() {
    if (state == 0) {
      std::string error;
      // The note's overlay is tried after the help's is ready, since it is given that one. A
      // failure stays at -1, so it is logged once and not retried each frame.
      state = help.init(error) && note.init(error, &help) ? 1 : -1;
      if (state < 0) SDL_Log("photo mode: %s", error.c_str());
    }
    return state == 1;
  }
};

PhotoOverlays& photoOverlays() {
  static PhotoOverlays overlays;
  return overlays;
}

}  // namespace

void PhotoModeOf::draw(int width, int height, std::uint64_t nowMs) const {
  const bool help = photo.active && !photo.hudHidden;
  const std::string note = photo.noteNow(nowMs);
  // A hidden HUD drops the help but not the note, so the message about hiding it can still be
  // read. ready() comes last so that nothing is made while there is no text.
  if ((!help && note.empty()) || !photoOverlays().ready()) return;
  PhotoOverlays& o = photoOverlays();
  const float centre = static_cast<float>(width) / 2;
  if (help) {
    o.help.setText(photo.helpLines(), height >= 1080 ? 2 : 1);
    o.help.drawAnchored(width, height, centre, 6, 0.5f, 0);
  }
  if (!note.empty()) {
    o.note.setText({note}, height >= 720 ? 2 : 1);
    o.note.drawAnchored(width, height, centre, static_cast<float>(height - 6), 0.5f, 1);
  }
}

std::vector<std::string> PhotoModeOf::lines(std::uint64_t nowMs) const {
  std::vector<std::string> out;
  if (photo.active && !photo.hudHidden) out = photo.helpLines();
  if (std::string note = photo.noteNow(nowMs); !note.empty()) out.push_back(std::move(note));
  return out;
}

void bindPhotoLines(PhotoModeOf& part, GameHooks& h) {
  // The hooks hold the part by reference, so it must outlive them.
  h.photoLines = [&part](const MainLoop& l) { return part.lines(l.clock.now() / 1'000'000); };
  h.photoHudHidden = [&part] { return part.photo.active && part.photo.hudHidden; };
  h.photoDraw = [&part](MainLoop& l, int width, int height) { part.draw(width, height, l.clock.now() / 1'000'000); };
}

}  // namespace vesk

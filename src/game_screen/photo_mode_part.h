// Photo mode's own state as the game screen's photo session reaches it: the
// photo mode record with its free camera, field of view, hidden HUD, button
// style and notes.
#pragma once

#include "game/sceneview/photo_mode.h"
#include "src/game_screen/photo_session.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class PhotoModeOf final : public PhotoModePart {
 public:
  bool on() const override { return photo.active; }
  bool fromPause() const override { return photo.fromPause; }
  const char* blocked(bool online, bool vr) const override { return game::PhotoMode::blocked(online, vr); }
  void enter(const Camera& camera, bool fromPause) override { photo.enter(camera, fromPause); }
  void leave() override { photo.leave(); }
  void note(const std::string& text, std::uint64_t now, std::uint64_t ms) override { photo.showNote(text, now, ms); }
  void setPadStyle(int style) override { photo.padStyle = style; }
  bool hudHidden() const override { return photo.hudHidden; }
  void setHudHidden(bool hidden) override { photo.hudHidden = hidden; }
  void toggleSlowCam() override { photo.freeCam.slowCam = !photo.freeCam.slowCam; }
  void toggleFast() override { photo.freeCam.fast = !photo.freeCam.fast; }
  bool fast() const override { return photo.freeCam.fast; }
  void resetFov() override { photo.freeCam.camera.fovY = photo.saved.fovY; }
  void resetCamera() override { photo.freeCam.start(photo.saved); }
  void step(const FreeCamInput& in, float dt) override { photo.freeCam.step(in, dt); }
  const Camera& camera() const override { return photo.freeCam.camera; }

  // The lines shown over the picture at a tick time (ms): the help lines
  // while photo mode is on with its HUD shown, then the note while it lasts.
  std::vector<std::string> lines(std::uint64_t nowMs) const;
  // Those lines over a finished picture of width x height pixels: the help
  // at the top centre, the note at the bottom centre.
  void draw(int width, int height, std::uint64_t nowMs) const;

  game::PhotoMode photo;
};

// Photo mode's lines, their drawing and its HUD switch bound into the game
// screen's hooks.
void bindPhotoLines(PhotoModeOf& part, GameHooks& h);

}  // namespace vesk

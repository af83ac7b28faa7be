/*
 * Keeps the state of photo mode around a free camera: entering copies the game camera as the reset
 * point and starts the free camera there, and leaving stops it. The texts are built from that
 * state on request, so the help lines follow the current field of view, slow cam and button style.
 * Entering and leaving both end a note that is still showing.
 */
#include "game/sceneview/photo_mode.h"

#include <cmath>

#include "game/input/pad_style.h"

namespace vesk::game {

const char* PhotoMode::blocked(bool online, bool vr) {
  if (online) return "Photo Mode is for offline games only";
  if (vr) return "Not available in VR";
  return nullptr;
}

void PhotoMode::enter(const Camera& camera, bool fromPauseMenu) {
  active = true;
  fromPause = fromPauseMenu;
  hudHidden = false;
  saved = camera;
  freeCam.start(camera);
  noteUntil = 0;
}

void PhotoMode::leave() {
  active = false;
  freeCam.stop();
  noteUntil = 0;
}

int PhotoMode::fovDegrees() const {
  return static_cast<int>(std::lround(freeCam.camera.fovY * 180.0f / 3.1415927f));
}

std::vector<std::string> PhotoMode::helpLines() const {
  std::string first = "PHOTO MODE  FOV ";
  first.append(std::to_string(fovDegrees()));
  if (freeCam.slowCam) first.append("  SLOW CAM");
  if (padStyle < 0)
    return {first, "WASD QE move  Shift / Ctrl speed  drag look  wheel or + / - FOV  0 reset FOV",
            "R reset camera  C slow cam  H hide HUD  F12 screenshot  F8 / Esc exit"};
  const auto name = [this](int input) { return std::string(padInputName(input, padStyle)); };
  std::string move = "Sticks move / look  ";
  move.append(name(4)).append(" / ").append(name(5)).append(" down / up  D-pad up / down FOV  ");
  move.append(name(9)).append(" reset FOV  ").append(name(2)).append(" reset camera");
  std::string keys = name(11);
  keys.append(" slow cam  ").append(name(3)).append(" hide HUD  ").append(name(0)).append(" screenshot  ");
  keys.append(name(1)).append(" exit");
  return {first, move, keys};
}

void PhotoMode::showNote(const std::string& text, std::uint64_t now, std::uint64_t ms) {
  note = text;
  // The end is exclusive: a note shown at 1000 for 500 ms is still returned at 1499 and gone at
  // 1500. A newer note replaces it at once.
  noteUntil = now + ms;
}

std::string PhotoMode::noteNow(std::uint64_t now) const { return now < noteUntil ? note : std::string(); }

}  // namespace vesk::game

// The interactive run of vesk-viewer: one loop on the main thread that
// handles input, moves the free camera or rides Chapter 1, animates, draws,
// takes screenshots, draws the help and paces the frame.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "render/overlay.h"
#include "src/viewer/viewer_app.h"

namespace vesk::viewer {

struct LoopState {
  SDL_Window* window = nullptr;  // null: keys act on the App alone
  std::string screenshots;       // screenshot folder
  int frameCap = 60;             // frames a second; 0 off
  bool selftest = false;
  bool running = true;
  int frameNumber = 0;
  bool mouseLook = false;
  bool rightHeld = false;
  bool screenshotWanted = false;
  std::uint64_t lastTime = 0;
  std::uint64_t lastTitleTime = 0;
};

// The keys a self-test run presses, one every fifth frame.
extern const SDL_Keycode kSelftestKeys[20];

// The help overlay's lines for the App's switches.
std::vector<std::string> helpLines(const App& app);
// One key press (not a repeat).
void applyKey(App& app, LoopState& loop, SDL_Keycode key, SDL_Keymod mod);
// One SDL event.
void handleEvent(App& app, LoopState& loop, const SDL_Event& event);
// One ride step of the ride (rails or scripts) over dt seconds; moves the camera.
void rideStep(App& app, float dt);
// The camera at an eye looking at a target.
void lookAt(Camera& camera, const float* eye, const float* target);
// Frames until Escape or the window closes; 0.
int runFrameLoop(App& app, Overlay& overlay, LoopState& loop);
// A screenshot's file in folder: "viewer_" and the local time of when.
std::string viewerShotFile(const std::string& folder, std::time_t when);

}  // namespace vesk::viewer

// The free camera's input, shared by photo mode and the cut-scene viewer's
// free camera: the keys, the mouse drag, the look and the zoom that events
// leave, and one frame's input made of them, the keyboard and the pads.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>

#include "game/sceneview/free_cam.h"

namespace vesk {

// One frame of the free camera's input.
using FreeCamInput = game::FreeCam::Input;

// What the events left since the last frame.
struct FreeCamKeys {
  std::array<bool, 512> held{};  // by scancode, as the key events last said
  bool drag = false;             // a mouse drag turns the camera
  float look[2] = {};            // the drag's motion in pixels
  float zoom = 0;                // wheel and zoom-key steps

  void clear() { *this = FreeCamKeys{}; }
};

// Records one event: the right button (and the left one with leftDrags)
// drags, the movement and speed keys are held, motion while dragging looks,
// the wheel zooms. True when the event was the free camera's.
bool freeCamEvent(FreeCamKeys& keys, const SDL_Event& e, bool leftDrags);

// One frame's input: the held keys (as the keyboard or the events say),
// the gathered look and zoom (then zero), every open gamepad's sticks,
// triggers and shoulders, and the free camera's own fast toggle.
FreeCamInput freeCamInput(FreeCamKeys& keys, bool fast, float dt);

// A free camera's time step in seconds at now (ns): the time since its last
// step (0 at the first, lastStep 0), 1/60 s under the input-test harness;
// lastStep becomes now.
float freeCamDt(std::uint64_t now, std::uint64_t& lastStep, bool inputTest);

}  // namespace vesk

// The free-flying camera that photo mode and the cut-scene viewer share:
// one frame's input moves and turns it, smoothed (more so with the slow
// cam), with its pitch and field of view held within their limits.
#pragma once

#include "render/renderer.h"

namespace vesk::game {

class FreeCam {
 public:
  // One frame of input: movement along the camera's right, up and forward
  // vectors (-1 to 1), the yaw and pitch change of this step in radians,
  // zoom steps (positive narrows the view) and the speed modifiers (fast
  // times 4, slow times 0.25).
  struct Input {
    float moveRight = 0, moveUp = 0, moveForward = 0;
    float yaw = 0, pitch = 0;
    float zoom = 0;
    bool fast = false, slow = false;
  };

  // The limits of the view: pitch either way, and the field of view.
  static constexpr float kPitchLimit = 1.55f;
  static constexpr float kFovMin = 0.087f, kFovMax = 1.92f;
  // The longest step taken, seconds.
  static constexpr float kMaxStep = 0.1f;

  bool active = false;
  bool fast = false;     // fast movement latched on (the pads' toggle)
  bool slowCam = false;  // smoothed, slower motion
  Camera camera;
  float move[3] = {};  // smoothed right, up and forward movement
  float yawRate = 0, pitchRate = 0;

  // Starts at the camera, with the smoothing and the fast and slow-cam
  // flags reset; the near distance is 0.1 and the camera is a free one.
  void start(const Camera& from);
  // Stops; the camera keeps its last pose.
  void stop();
  // Moves the camera by one frame's input over dt seconds; nothing while
  // stopped.
  void step(const Input& in, float dt);
};

}  // namespace vesk::game

// The boundary between the VR scene and whatever shows its pictures and
// tracks the player: once a rendered frame the scene asks the back end for
// the head, eye and controller poses, draws each eye into the framebuffer the
// back end hands out, closes the frame and lets the back end paint the
// desktop window. The interface is shaped for an OpenXR run time; this build
// has one implementation, the desktop preview.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "render/gl.h"
#include "vr/vr_settings.h"

namespace vesk::vr {

// Metres in the room, x right, y up, z toward the viewer; the orientation
// a unit quaternion x, y, z, w.
struct Pose {
  float position[3] = {0, 0, 0};
  float orientation[4] = {0, 0, 0, 1};
  bool valid = false;
};

struct Eye {
  Pose pose;  // looks along its -z axis
  // Tangents of the half-angles with signs: left (negative), right, up,
  // down (negative).
  float fov[4] = {-1, 1, 1, -1};
  int width = 0, height = 0;
};

struct Hand {
  bool active = false;
  Pose grip;  // the hand holding the controller
  Pose aim;   // the controller's pointing ray
  float trigger = 0, squeeze = 0;
  bool buttonA = false;  // the lower face button (A or X)
  bool buttonB = false;  // the upper face button (B or Y)
  bool menu = false;
  float stick[2] = {0, 0};
};

struct FrameState {
  bool shouldRender = true;
  std::uint64_t displayTime = 0;  // nanoseconds
  Pose head;
  Eye eyes[2];    // left, right
  Hand hands[2];  // left, right controller
};

class Backend {
 public:
  // Which eye image the desktop window shows: 0 left, 1 right, 2 both.
  int desktopEye = 2;

  virtual ~Backend() = default;
  virtual std::string name() const = 0;
  virtual bool init(const Settings& settings, std::string& error) = 0;
  // Releases the GL objects; once, when VR ends, with the context current.
  virtual void shutdown() = 0;
  // Sees every SDL event first; true when it is used up.
  virtual bool event(const SDL_Event& event) = 0;
  virtual bool beginFrame(FrameState& state) = 0;
  virtual GLuint eyeFramebuffer(int eye) = 0;
  virtual GLuint eyeTexture(int eye) = 0;
  virtual void endFrame(const FrameState& state) = 0;
  virtual void present(GLuint framebuffer, int width, int height) = 0;
  virtual void haptic(int /*hand*/, float /*amplitude*/, float /*seconds*/) {}
  virtual bool lost() const = 0;
  virtual bool exitAsked() const = 0;
  virtual bool pacesFrames() const { return false; }
  virtual std::string interactionProfile() const { return {}; }
  virtual void setOutputSize(int width, int height) = 0;
  virtual bool desktopCursorRay(float* origin, float* direction) = 0;
  virtual void cursorDistance(float metres) = 0;
  virtual void setCursor(int eye, float u, float v) = 0;
  virtual void scriptHead(const float* degrees, const float* position) = 0;
  virtual void setDual(bool dual) = 0;
  virtual void setLeftHanded(bool left) = 0;
  virtual void scriptTrigger(int hand, float value) = 0;
  virtual void setQuestSim(float scale) = 0;
  virtual bool focused() const = 0;
  virtual bool perfAroundOff() const { return false; }
};

// The back end of that name: "preview" is the desktop preview; every other
// name, "openxr" among them, gives none.
std::unique_ptr<Backend> make(const std::string& name);
// None: this build has no OpenXR back end.
std::unique_ptr<Backend> makeOpenXr();
// The --vr-check tool: says that this build has no OpenXR support; the
// run's exit code.
int checkOpenXr();

}  // namespace vesk::vr

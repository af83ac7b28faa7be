// Photo mode as the game screen drives it: entering (or the note of why
// not) and leaving with every held input forgotten and the audio paused and
// resumed, the handler that owns every input event while photo mode is on,
// and each frame's step of its free camera. Photo mode's own state (its
// free camera, field of view, HUD flag, button style and notes) is the
// photo mode part's, reached through PhotoModePart.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "src/game_screen/free_cam_input.h"

namespace vesk {
struct Camera;
struct GameHooks;
struct MainLoop;

class PhotoModePart {
 public:
  virtual ~PhotoModePart() = default;
  virtual bool on() const = 0;
  virtual bool fromPause() const = 0;
  // Why photo mode cannot start (an online game, VR), or null.
  virtual const char* blocked(bool online, bool vr) const = 0;
  // Copies the camera and starts the free camera there.
  virtual void enter(const Camera& camera, bool fromPause) = 0;
  virtual void leave() = 0;
  // Shows a note from now (ms) for ms milliseconds.
  virtual void note(const std::string& text, std::uint64_t now, std::uint64_t ms) = 0;
  virtual void setPadStyle(int style) = 0;  // -1 keyboard names
  virtual bool hudHidden() const = 0;
  virtual void setHudHidden(bool hidden) = 0;
  virtual void toggleSlowCam() = 0;
  virtual void toggleFast() = 0;
  virtual bool fast() const = 0;  // the free camera's fast toggle
  virtual void resetFov() = 0;     // the field of view of the camera at entry
  virtual void resetCamera() = 0;  // the free camera again at the camera at entry
  virtual void step(const FreeCamInput& in, float dt) = 0;
  virtual const Camera& camera() const = 0;
};

// The button style after an event: keyboard after a key press, a pad's own
// after its button press; a style that the Button Style setting forces wins.
int promptStyleAfter(int style, const SDL_Event& e, int padprompts);

struct PhotoSession {
  explicit PhotoSession(PhotoModePart& photo) : photo(photo) {}

  PhotoModePart& photo;
  FreeCamKeys keys;
  std::uint64_t lastStep = 0;  // ns; 0 before the first step
  int padStyle = -1;
  MainLoop* loop = nullptr;  // the loop whose events photo mode takes, set once it is made

  void enter(MainLoop& l, bool fromPause);
  void leave(MainLoop& l);
  // One event: true when photo mode used it. Off, only F8 is taken (and
  // enters) where photo mode may start.
  bool event(MainLoop& l, const SDL_Event& e);
  // The frame's free-camera step; the view draws from photo mode's camera.
  void frame(MainLoop& l);
  // Puts the session into the game screen's hooks; its events are those of
  // `loop` once that is set.
  void bind(GameHooks& h);

 private:
  // What entering and leaving forget: the free camera's keys, the seats'
  // aim keys and presses, the held keys and buttons of the skip, which
  // waits for a release.
  void forgetInput(MainLoop& l);
  void hud(MainLoop& l, bool pad);
};

}  // namespace vesk

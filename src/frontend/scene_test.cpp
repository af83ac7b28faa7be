/*
 * Plays a scripted check of the cut-scene viewer: it queues key, mouse, window and virtual pad
 * input, then on later passes prints what the viewer did and asks for pictures. pass walks kSteps,
 * at most one step a pass, each waiting for frames, passes or the scene's end. The last step's
 * Escape leads back to the menus, where menuFrame takes the final picture and stops the loop. A
 * pad that cannot be attached or a page picture that cannot be written sets exitCode to 1.
 */
#include "src/frontend/scene_test.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "game/input/virtual_pad.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/scene_view.h"
#include "game/view/game_view.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/frontend/scene_view_session.h"
#include "src/loop/key_script.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/main_loop.h"
#include "src/loop/present.h"
#include "src/menus/menu_pass.h"
#include "src/start/dev_switches.h"

namespace vesk {
namespace {

using game::SceneView;

// The pad step: passes after the attach at which its line comes and the pad
// goes.
constexpr int kPadLinePass = 31, kPadOffPass = 44;
constexpr int kPageFrame = 20;          // the Cut-scenes page's pictured frame
constexpr float kDragPoints = 200;      // the free camera's mouse drag
constexpr Sint16 kStickForward = -32768;  // the left stick pushed fully forward

SDL_WindowID windowOf(const MainLoop& l) { return l.w.window ? SDL_GetWindowID(l.w.window) : 0; }

// SDL copies the event into its queue, so a local one may be passed.
void push(SDL_Event e) {
  if (!SDL_PushEvent(&e)) SDL_Log("scene test: an event was not queued: %s", SDL_GetError());
}

float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Capitals mark the failing answer in a printed line; the exit code is not touched by it.
const char* heldOr(bool held) { return held ? "held" : "NOT HELD"; }
const char* onOr(bool on) { return on ? "on" : "OFF"; }

}  // namespace

// Counts run from the step before, not from the start. Frames stand still while the viewer is
// paused, so steps during a pause wait by passes. With the pad attached at pass 0, it is held at
// 1, released at 2, reported at 31 (29 later) and removed at 44 (13 later).
const SceneTest::Step SceneTest::kSteps[] = {
    {Wait::kFrames, 20, &SceneTest::hint},
    {Wait::kPasses, 1, &SceneTest::loseFocus},
    {Wait::kPasses, 20, &SceneTest::focusLost},
    {Wait::kPasses, 20, &SceneTest::afterFocus},
    {Wait::kFrames, 40, &SceneTest::pause},
    {Wait::kPasses, 30, &SceneTest::paused},
    {Wait::kPasses, 5, &SceneTest::actors},
    {Wait::kFrames, 60, &SceneTest::mouseCam},
    {Wait::kPasses, 1, &SceneTest::drag},
    {Wait::kPasses, 10, &SceneTest::mouseCamLine},
    {Wait::kPasses, 1, &SceneTest::attachPad},
    {Wait::kPasses, 1, &SceneTest::holdPad},
    {Wait::kPasses, 1, &SceneTest::releasePad},
    {Wait::kPasses, kPadLinePass - 2, &SceneTest::padCamLine},
    {Wait::kPasses, kPadOffPass - kPadLinePass, &SceneTest::detachPad},
    {Wait::kOver, 0, &SceneTest::over},
    {Wait::kOverAgain, 0, &SceneTest::overAgain},
};

SceneTest::SceneTest(std::string folder, bool dualSense) : folder_(std::move(folder)), dualSense_(dualSense) {}
SceneTest::~SceneTest() = default;

// May be called with no pad held, as the leave hook does after detachPad has already dropped it.
void SceneTest::padOff() { pad_.reset(); }

void SceneTest::pass(MainLoop& l, SceneViewSession& viewer) {
  const SceneView& v = viewer.view;
  const bool watching = v.state == SceneView::kPlaying || v.state == SceneView::kOver;
  // Passes count only while a scene plays or is over, and past the last step nothing more happens.
  if (!l.game.runtime || !watching || next_ >= std::size(kSteps)) return;
  const std::uint64_t frame = l.game.runtime->frameNumber;
  ++passes_;
  // The first counted pass is the base of the first wait, so hint comes 20 frames after it,
  // whatever the frame number was.
  if (!std::exchange(started_, true)) {
    frameAt_ = frame;
    passAt_ = passes_;
  }
  // Notes that the scene has been seen playing since the last step ran. Without it kOverAgain
  // would fire at once on the ending that kOver just took.
  if (v.state != SceneView::kOver) leftOver_ = true;
  const Step& step = kSteps[next_];
  bool due = false;
  switch (step.wait) {
    case Wait::kFrames: due = frame >= frameAt_ + static_cast<std::uint64_t>(step.count); break;
    case Wait::kPasses: due = passes_ >= passAt_ + step.count; break;
    case Wait::kOver: due = v.state == SceneView::kOver; break;
    case Wait::kOverAgain: due = v.state == SceneView::kOver && leftOver_; break;
  }
  if (!due) return;
  // Advanced before the step acts, so that attachPad can set next_ to the table's end and have it
  // stay there.
  ++next_;
  // Steps compare these two to tell whether frames ran since the step before: 120 and 120 means
  // held, 120 and 140 means it went on.
  frameBefore_ = std::exchange(frameAt_, frame);
  passAt_ = passes_;
  leftOver_ = false;
  (this->*step.act)(l, viewer);
  std::fflush(l.s.out);
}

// Only asks for the picture. There is one request slot, so a second request before the first is
// served would replace it.
void SceneTest::picture(MainLoop& l, const char* name) const {
  l.shot.due = true;
  l.shot.name = std::string("scene_") + name;
  l.shot.folder = folder_;
  l.shot.required = true;
}

// The keys are queued, not handled here, so their effect is for a later step to report.
void SceneTest::keys(const MainLoop& l, std::initializer_list<const char*> names) const {
  for (const char* name : names) pushKey(name, true, windowOf(l));
}

void SceneTest::hint(MainLoop& l, SceneViewSession&) { picture(l, "hint"); }

void SceneTest::loseFocus(MainLoop& l, SceneViewSession&) {
  SDL_Event e{};
  e.type = SDL_EVENT_WINDOW_FOCUS_LOST;
  e.window.windowID = windowOf(l);
  push(e);
}

void SceneTest::focusLost(MainLoop& l, SceneViewSession& viewer) {
  // The viewer pauses itself; the game's own pause menu would be a dead end
  // over it, since the viewer takes the keys.
  std::fprintf(l.s.out, "scene test: focus lost: viewer %s, game pause %s, frame %s\n",
               viewer.view.paused ? "paused" : "NOT PAUSED", l.pause.open ? "OPEN (dead end)" : "CLOSED",
               heldOr(frameAt_ == frameBefore_));
  // Takes the viewer out of its pause; afterFocus checks that 20 passes later.
  keys(l, {"Space"});
}

void SceneTest::afterFocus(MainLoop& l, SceneViewSession& viewer) {
  const bool goesOn = !viewer.view.paused && frameAt_ > frameBefore_;
  std::fprintf(l.s.out, "scene test: after focus loss, Space: %s\n", goesOn ? "goes on" : "STILL PAUSED");
}

void SceneTest::pause(MainLoop& l, SceneViewSession&) {
  picture(l, "a");
  keys(l, {"Space"});
}

void SceneTest::paused(MainLoop& l, SceneViewSession&) {
  // The pause takes effect on the next pass: one frame may still run.
  std::fprintf(l.s.out, "scene test: paused %s (frame %llu -> %llu)\n",
               frameAt_ - frameBefore_ <= 1 ? "holds" : "DID NOT HOLD", static_cast<unsigned long long>(frameBefore_),
               static_cast<unsigned long long>(frameAt_));
  keys(l, {"A", "Right"});
}

void SceneTest::actors(MainLoop& l, SceneViewSession& viewer) {
  const SceneView& v = viewer.view;
  std::fprintf(l.s.out, "scene test: actors: Vardell's part %s, panel %s, frame %s\n", v.castLabel(0),
               v.castOpen ? "open" : "CLOSED", heldOr(frameAt_ == frameBefore_));
  picture(l, "actors");
  // Left and A take back the step before's Right and A. Space ends the pause, without which the 60
  // frames that mouseCam waits for would not pass.
  keys(l, {"Left", "A", "Space", "S"});
}

void SceneTest::mouseCam(MainLoop& l, SceneViewSession&) {
  picture(l, "b");
  keys(l, {"S", "F"});
}

void SceneTest::drag(MainLoop& l, SceneViewSession&) {
  // A pass after F: the free camera's first step only starts its clock, and
  // a drag of that step would turn nothing.
  const SDL_WindowID window = windowOf(l);
  const float x = static_cast<float>(l.windowWidth) / 2, y = static_cast<float>(l.windowHeight) / 2;
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  e.button.windowID = window;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.down = true;
  e.button.x = x;
  e.button.y = y;
  push(e);
  // Cleared before each reuse: SDL_Event is a union, and leftover button fields would be read as
  // motion fields. The order matters too, since the motion has to fall between the press and the
  // release to be a drag.
  e = {};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.windowID = window;
  e.motion.state = SDL_BUTTON_RMASK;
  e.motion.x = x + kDragPoints;
  e.motion.y = y;
  e.motion.xrel = kDragPoints;
  push(e);
  e = {};
  e.type = SDL_EVENT_MOUSE_BUTTON_UP;
  e.button.windowID = window;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = x + kDragPoints;
  e.button.y = y;
  push(e);
  e = {};
  e.type = SDL_EVENT_MOUSE_WHEEL;
  e.wheel.windowID = window;
  e.wheel.y = 1;
  push(e);
}

void SceneTest::mouseCamLine(MainLoop& l, SceneViewSession& viewer) {
  const game::FreeCam& cam = viewer.view.freeCam;
  const game::GameView* gv = l.game.view.get();
  // With no view the comparison is made against a default Camera, and a fovY of 0 prints a ratio
  // of 0 instead of dividing by it.
  const Camera scene = gv ? gv->camera : Camera{};
  // Compares addresses: the view must be using this very camera, not one with equal values.
  const bool drawn = gv && gv->cameraOverride == &cam.camera;
  std::fprintf(l.s.out, "scene test: free cam %s, yaw %+.2f rad, fov x%.2f from the scene's camera%s\n",
               onOr(cam.active), static_cast<double>(cam.camera.yaw - scene.yaw),
               static_cast<double>(scene.fovY != 0 ? cam.camera.fovY / scene.fovY : 0),
               drawn ? "" : " (NOT DRAWN)");
  picture(l, "freecam");
  // Pauses the scene, which then stands still through the pad steps until detachPad presses Space
  // again.
  keys(l, {"Space"});
}

void SceneTest::attachPad(MainLoop& l, SceneViewSession&) {
  auto pad = std::make_unique<game::VPad>();
  if (!pad->attach(dualSense_ ? game::VPad::kDualSense : game::VPad::kXbox)) {
    // The check cannot go on without its pad; the run ends as failed.
    std::fprintf(l.s.out, "scene test: virtual pad: %s\n", SDL_GetError());
    // Skips the steps left, since holdPad and releasePad use pad_ without a null test.
    next_ = std::size(kSteps);
    l.exitCode = 1;
    l.running = false;
    return;
  }
  pad_ = std::move(pad);
}

void SceneTest::holdPad(MainLoop&, SceneViewSession& viewer) {
  // The pad is open by now: its presses come as the pad's own events. The
  // stick's click latches the free camera's speed, the right shoulder lifts
  // it and the stick flies it forward while they are held.
  const Camera& cam = viewer.view.freeCam.camera;
  float right[3];
  // The axes and the position of this moment are kept, so padCamLine can split the later move into
  // its forward and up parts.
  cam.basis(right, up_, forward_);
  std::copy(std::begin(cam.pos), std::end(cam.pos), camFrom_);
  pad_->button(SDL_GAMEPAD_BUTTON_LEFT_STICK, true);
  pad_->button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true);
  pad_->axis(SDL_GAMEPAD_AXIS_LEFTY, kStickForward);
}

// Undoes each of holdPad's three inputs one pass later, so the camera is pushed only briefly
// before padCamLine measures it.
void SceneTest::releasePad(MainLoop&, SceneViewSession&) {
  pad_->button(SDL_GAMEPAD_BUTTON_LEFT_STICK, false);
  pad_->button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, false);
  pad_->axis(SDL_GAMEPAD_AXIS_LEFTY, 0);
}

void SceneTest::padCamLine(MainLoop& l, SceneViewSession& viewer) {
  const SceneView& v = viewer.view;
  float moved[3];
  for (int i = 0; i < 3; ++i) moved[i] = v.freeCam.camera.pos[i] - camFrom_[i];
  std::fprintf(l.s.out, "scene test: free cam by a pad: forward %+.1f, up %+.1f, fast %s, pad prompts %s\n",
               static_cast<double>(dot(moved, forward_)), static_cast<double>(dot(moved, up_)),
               onOr(v.freeCam.fast), onOr(v.padStyle >= 0));
  picture(l, "freecam_pad");
}

void SceneTest::detachPad(MainLoop& l, SceneViewSession&) {
  padOff();
  // F leaves the free camera and Space lets the scene run on to its end, which the next step waits
  // for.
  keys(l, {"F", "Space"});
}

void SceneTest::over(MainLoop& l, SceneViewSession&) {
  std::fprintf(l.s.out, "scene test: over at frame %llu, replay\n", static_cast<unsigned long long>(frameAt_));
  picture(l, "over");
  keys(l, {"R"});
}

void SceneTest::overAgain(MainLoop& l, SceneViewSession&) {
  std::fprintf(l.s.out, "scene test: over again at frame %llu, back to the page\n",
               static_cast<unsigned long long>(frameAt_));
  keys(l, {"Escape"});
  // Arms menuFrame, which does nothing while this is negative.
  pageFrames_ = 0;
}

void SceneTest::menuFrame(MainLoop& l, int page) {
  // The page test comes before the increment, so only frames of that page count, and the 20th goes
  // through.
  if (pageFrames_ < 0 || page != kScenesPage || ++pageFrames_ < kPageFrame) return;
  // Disarmed first, so the picture is taken once even if another frame comes before the loop
  // stops.
  pageFrames_ = -1;
  std::error_code ec;
  // The error code form does not throw; a folder that could not be made shows as a failed write
  // below.
  std::filesystem::create_directories(folder_, ec);
  // Framebuffer 0 is the window's own, so the read does not come from an offscreen target left
  // bound.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (writeShot(folder_ + "/scene_page.png", false, l.width, l.height, Renderer::readBack(l.width, l.height))
          .empty()) {
    l.exitCode = 1;  // the writer said why: a missing picture fails the check
  } else {
    std::fputs("scene test: back on the Cut-scenes page\n", l.s.out);
  }
  std::fflush(l.s.out);
  l.running = false;
}

// The hooks share one slot through the shared pointer, so the game pass and the menu page work on
// the same test.
void installSceneTest(SceneViewSession& viewer, MenuPassHooks& menus, LoopHooks& loop) {
  // Made on the first pass that reaches it, while VESK_SCENE_TEST is set.
  auto test = std::make_shared<std::unique_ptr<SceneTest>>();
  const auto made = [test]() -> SceneTest* {
    static const char* const folder = devSwitch("VESK_SCENE_TEST");
    if (folder && !*test) {
      const char* pad = devSwitch("VESK_SCENE_PAD");
      *test = std::make_unique<SceneTest>(folder, pad && std::string_view(pad) == "ps");
    }
    return test->get();
  };
  loop.game.sceneTest = [made, &viewer](MainLoop& l) {
    if (SceneTest* t = made()) t->pass(l, viewer);
  };
  menus.front.scenePage = [made](MainLoop& l, const MenuView& v) {
    if (SceneTest* t = made()) t->menuFrame(l, v.page);
  };
  // Wraps the leave hook set so far, so it has to be installed after that one; a later plain
  // assignment would lose the pad's removal. It reads the slot directly, so leaving a game never
  // makes a test.
  loop.leaveGame = [test, leave = std::move(loop.leaveGame)](MainLoop& l) {
    if (*test) (*test)->padOff();
    if (leave) leave(l);
  };
}

}  // namespace vesk

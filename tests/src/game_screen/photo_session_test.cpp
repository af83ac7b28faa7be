// Photo mode's session glue over the game screen's route: F8 and its
// repeats, the keys and buttons it acts on, what passes through to the
// full-screen toggle, the refusals' notes, leaving back into an open pause,
// and each frame's free-camera step; the free camera's input from the
// keyboard, the mouse and a virtual pad.
#include "src/game_screen/photo_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/input/virtual_pad.h"
#include "game/view/game_view.h"
#include "render/renderer.h"
#include "src/game_screen/free_cam_input.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::buttonEvent;
using vesk::test::keyEvent;
using vesk::test::motionEvent;
using vesk::test::wheelEvent;

// Photo mode's part as a record of what the session asked of it.
struct TestPhoto final : vesk::PhotoModePart {
  bool isOn = false, enteredFromPause = false, hidden = false, fastOn = false;
  // style starts at -2 because -1 is the keyboard's style, so a call with -1 can be told from no
  // call at all.
  int style = -2, slowCams = 0, fovResets = 0, cameraResets = 0, steps = 0, enters = 0;
  std::string lastNote;
  std::uint64_t noteMs = 0;
  vesk::FreeCamInput lastInput;
  float lastDt = -1;
  vesk::Camera cam;
  const char* refusal = nullptr;

  bool on() const override { return isOn; }
  bool fromPause() const override { return enteredFromPause; }
  const char* blocked(bool, bool) const override { return refusal; }
  // Keeps a copy of the camera, so that camera() hands out one lasting address, which the view's
  // override is compared with.
  void enter(const vesk::Camera& c, bool fromPause) override {
    ++enters;
    isOn = true;
    enteredFromPause = fromPause;
    cam = c;
  }
  void leave() override { isOn = false; }
  void note(const std::string& text, std::uint64_t, std::uint64_t ms) override {
    lastNote = text;
    noteMs = ms;
  }
  void setPadStyle(int s) override { style = s; }
  bool hudHidden() const override { return hidden; }
  void setHudHidden(bool h) override { hidden = h; }
  void toggleSlowCam() override { ++slowCams; }
  void toggleFast() override { fastOn = !fastOn; }
  bool fast() const override { return fastOn; }
  void resetFov() override { ++fovResets; }
  void resetCamera() override { ++cameraResets; }
  void step(const vesk::FreeCamInput& in, float dt) override {
    ++steps;
    lastInput = in;
    lastDt = dt;
  }
  const vesk::Camera& camera() const override { return cam; }
};

// The session runs on the recording part instead of the real photo mode, so a test sees just what
// the session itself decides. The part is declared first because the session is built from it.
struct PhotoSessionTest : vesk::test::GameScreenFixture {
  TestPhoto photo;
  vesk::PhotoSession session{photo};

  void begin() {
    start({"--no-launcher"});
    loop->game.view = std::make_unique<vesk::game::GameView>();
    session.loop = loop.get();
    session.bind(hooks.game);
  }
  void TearDown() override {
    if (loop) loop->game.view.reset();
    GameScreenFixture::TearDown();
  }
  SDL_Event f8(bool repeat = false) {
    return keyEvent(SDL_SCANCODE_F8, SDLK_F8, true, 0, repeat);
  }
};

TEST_F(PhotoSessionTest, FHeldEntersOnceAndARepeatWhileOnSetsTheKeyboardStyle) {
  begin();
  vesk::test::LogCapture log;
  // Input left over from the game: a trigger, a held gun and an aim key. Entering must clear them
  // and turn heldAtStart from false to true, so that a button still down across the switch does
  // not count as a skip.
  loop->guns[0].trigger = loop->guns[1].held = true;
  loop->aimKeys[2][1] = true;
  loop->screen.heldAtStart = false;
  // Only the first event is a fresh press and enters. The repeats arrive with photo mode on, where
  // they set the style but must not leave, or a held F8 would flicker the mode on and off.
  send({f8(), f8(true), f8(true)});
  EXPECT_EQ(photo.enters, 1);
  EXPECT_TRUE(photo.isOn);
  EXPECT_FALSE(photo.enteredFromPause);
  EXPECT_EQ(photo.style, -1) << "the repeat was photo mode's";
  EXPECT_TRUE(log.has("photo mode: on at frame 0"));
  EXPECT_FALSE(loop->guns[0].trigger || loop->guns[1].held || loop->aimKeys[2][1]) << "input forgotten";
  EXPECT_TRUE(loop->screen.heldAtStart) << "the skip waits for a release";
  send({f8(true)});
  EXPECT_TRUE(photo.isOn) << "a repeat does not leave";
  send({f8()});
  EXPECT_FALSE(photo.isOn);
  EXPECT_TRUE(log.has("photo mode: off at frame 0"));
}

TEST_F(PhotoSessionTest, FEntersOnlyOnTheGameScreenOutOfTheAttractViewerCalibrationAndCapture) {
  begin();
  struct Case {
    const char* what;
    std::function<void()> set, reset;
  };
  bool viewer = false;
  hooks.game.sceneViewer = [&] { return viewer; };
  // Each case sets one obstacle and takes it away again. For the calibration 0 already counts as
  // one running and -1 as none.
  const Case cases[] = {
      {"the attract", [&] { loop->attractDemo = true; }, [&] { loop->attractDemo = false; }},
      {"the viewer", [&] { viewer = true; }, [&] { viewer = false; }},
      {"a calibration", [&] { loop->lightGuns.calibrating = 0; }, [&] { loop->lightGuns.calibrating = -1; }},
      {"a capture pending", [&] { loop->shot.due = true; }, [&] { loop->shot.due = false; }},
      {"the menus", [&] { w->screenState = vesk::kMenuScreen; }, [&] { w->screenState = vesk::kGameScreen; }},
  };
  for (const Case& c : cases) {
    c.set();
    // The event goes straight to the session to see its return value: false means that F8 was not
    // used and is left for others.
    EXPECT_FALSE(session.event(*loop, f8())) << c.what;
    EXPECT_FALSE(photo.isOn) << c.what;
    c.reset();
  }
  EXPECT_TRUE(session.event(*loop, f8()));
  EXPECT_TRUE(photo.isOn);
}

TEST_F(PhotoSessionTest, TheKeysAndButtonsAndWhatPassesThroughToTheFullScreenToggle) {
  begin();
  send({f8()});
  struct Case {
    const char* what;
    SDL_Event e;
    bool used;
  };
  SDL_Event south{}, north{}, leftStick{}, dpadDown{};
  // The pairs hold pointers, so the loop fills the four events themselves and not copies.
  for (auto [e, b] : {std::pair{&south, SDL_GAMEPAD_BUTTON_SOUTH}, {&north, SDL_GAMEPAD_BUTTON_NORTH},
                      {&leftStick, SDL_GAMEPAD_BUTTON_LEFT_STICK}, {&dpadDown, SDL_GAMEPAD_BUTTON_DPAD_DOWN}}) {
    e->type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    e->gbutton.button = static_cast<Uint8>(b);
    e->gbutton.down = true;
  }
  SDL_Event quit{};
  quit.type = SDL_EVENT_QUIT;
  // The order matters, since the cases run on one session: H hides the HUD and North must bring it
  // back. Alt+Return, F11 and the quit have to pass on, while even a key with no job in photo mode
  // is used up here.
  const Case cases[] = {
      {"Alt+Return", keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true, SDL_KMOD_LALT), false},
      {"F11", keyEvent(SDL_SCANCODE_F11, SDLK_F11), false},
      {"Return", keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN), true},
      {"plus", keyEvent(SDL_SCANCODE_EQUALS, '+'), true},
      {"keypad minus", keyEvent(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), true},
      {"minus", keyEvent(SDL_SCANCODE_MINUS, SDLK_MINUS), true},
      {"0", keyEvent(SDL_SCANCODE_0, SDLK_0), true},
      {"C", keyEvent(SDL_SCANCODE_C, SDLK_C), true},
      {"R", keyEvent(SDL_SCANCODE_R, SDLK_R), true},
      {"H", keyEvent(SDL_SCANCODE_H, SDLK_H), true},
      {"an unmapped key", keyEvent(SDL_SCANCODE_Z, SDLK_Z), true},
      {"South", south, true},
      {"North", north, true},
      {"the left stick", leftStick, true},
      {"D-pad down", dpadDown, true},
      {"the middle button", buttonEvent(SDL_BUTTON_MIDDLE, true), true},
      {"a quit", quit, false},
  };
  std::vector<std::string> used;
  for (const Case& c : cases) EXPECT_EQ(session.event(*loop, c.e), c.used) << c.what;
  EXPECT_TRUE(loop->shot.due) << "Return and South take a picture";
  EXPECT_EQ(photo.slowCams, 1);
  EXPECT_EQ(photo.cameraResets, 1);
  EXPECT_EQ(photo.fovResets, 2) << "0 and the middle button";
  EXPECT_TRUE(photo.fastOn) << "the left stick";
  EXPECT_FALSE(photo.hidden) << "H hid it, North showed it";
  EXPECT_EQ(photo.lastNote, "HUD shown");
  EXPECT_EQ(photo.noteMs, 1500u);
  EXPECT_EQ(session.keys.zoom, -2) << "one in, two out";
  EXPECT_TRUE(photo.isOn);
  // The HUD is shown at this point, so H hides it, and of the two North presses the first shows it
  // and the second hides it. The pad's note leaves out the key that brings it back.
  session.event(*loop, keyEvent(SDL_SCANCODE_H, SDLK_H));
  EXPECT_EQ(photo.lastNote, "HUD hidden (H shows it)");
  session.event(*loop, north);
  session.event(*loop, north);
  EXPECT_EQ(photo.lastNote, "HUD hidden") << "the pad's note";
}

TEST_F(PhotoSessionTest, ARefusalIsANoteOfTwoSecondsAndALogLine) {
  begin();
  photo.refusal = "Photo Mode is for offline games only";
  vesk::test::LogCapture log;
  send({f8()});
  EXPECT_FALSE(photo.isOn);
  EXPECT_EQ(photo.lastNote, "Photo Mode is for offline games only");
  EXPECT_EQ(photo.noteMs, 2000u);
  EXPECT_TRUE(log.has("photo mode: not here (Photo Mode is for offline games only)"));
}

TEST_F(PhotoSessionTest, LeavingIntoTheOpenPauseKeepsTheAudioPaused) {
  begin();
  s->audio = std::make_unique<vesk::game::Audio>();
  static const std::uint8_t sound[64] = {};
  s->audio->samples.push_back({1, 255, 64, 11025, 0, 1, 0, 0, 0, {}, 0});
  ASSERT_TRUE(s->audio->play(0, sound, sizeof sound));
  // The open pause has the sound stopped already. Leaving must respect that: back into the pause
  // the voice stays paused, and only after the second round, with the pause closed, does it run
  // again.
  s->audio->pause(true);
  loop->pause.open = true;
  vesk::test::LogCapture log;
  session.enter(*loop, true);
  EXPECT_TRUE(log.has("photo mode: on at frame 0 (from the pause)"));
  session.leave(*loop);
  EXPECT_TRUE(log.has("photo mode: off at frame 0 (the pause again)"));
  EXPECT_TRUE(s->audio->voicesNow()[0].paused);
  loop->pause.open = false;
  session.enter(*loop, false);
  session.leave(*loop);
  EXPECT_FALSE(s->audio->voicesNow()[0].paused) << "out of a plain photo mode the audio plays";
  s->audio.reset();
}

TEST_F(PhotoSessionTest, EachFrameStepsTheCameraWithTheDragOnTheFirstAndTheViewDrawsFromIt) {
  begin();
  // F8 comes first, so that the left drag reaches the photo camera. A pixel turns by 0.004: 50
  // across give a yaw of 0.2, and -25, which is upwards, a pitch of 0.1.
  send({f8(), buttonEvent(SDL_BUTTON_LEFT, true), motionEvent(1, 0, 0, 50, -25), wheelEvent(2)});
  session.frame(*loop);
  EXPECT_EQ(photo.lastDt, 0) << "the first step";
  EXPECT_FLOAT_EQ(photo.lastInput.yaw, 0.2f);
  EXPECT_FLOAT_EQ(photo.lastInput.pitch, 0.1f);
  EXPECT_FLOAT_EQ(photo.lastInput.zoom, 2);
  EXPECT_EQ(loop->game.view->cameraOverride, &photo.cam);
  // 20,000,000 nanoseconds make the 0.02 s of the second step. The first step used up the drag
  // even though its own dt was 0.
  clock.t += 20'000'000;
  session.frame(*loop);
  EXPECT_FLOAT_EQ(photo.lastDt, 0.02f);
  EXPECT_EQ(photo.lastInput.yaw, 0) << "the look was taken";
  send({f8()});
  // Leaving itself clears the override, before any further frame, so the view does not go on
  // drawing from a camera that is no longer stepped.
  EXPECT_EQ(loop->game.view->cameraOverride, nullptr);
  session.frame(*loop);
  EXPECT_EQ(photo.steps, 2) << "no step with photo mode off";
}

TEST(PromptStyle, AKeyPressIsTheKeyboardAndTheSettingsStyleWins) {
  const SDL_Event key = keyEvent(SDL_SCANCODE_A, SDLK_A);
  SDL_Event motion{};
  motion.type = SDL_EVENT_MOUSE_MOTION;
  // The last argument is the setting: 0 lets the event decide, while 4 gives 6 although the key
  // press alone would give -1.
  EXPECT_EQ(vesk::promptStyleAfter(3, key, 0), -1);
  EXPECT_EQ(vesk::promptStyleAfter(3, motion, 0), 3) << "other events leave it";
  EXPECT_EQ(vesk::promptStyleAfter(-1, key, 4), 6) << "forced";
  EXPECT_EQ(vesk::promptStyleAfter(3, key, 14), -1) << "forced keyboard";
}

TEST(FreeCamEvents, TheDragButtonsTheCameraKeysTheLookAndTheWheel) {
  vesk::FreeCamKeys keys;
  // With false as the last argument the left button starts no drag, only the right one does here.
  // The motion of 5, 5 before the drag must leave no trace, or the yaw below would be 0.04 and not
  // 0.02.
  EXPECT_FALSE(vesk::freeCamEvent(keys, buttonEvent(SDL_BUTTON_LEFT, true), false)) << "the viewer's left button";
  EXPECT_FALSE(vesk::freeCamEvent(keys, motionEvent(1, 0, 0, 5, 5), false)) << "no drag: no look";
  EXPECT_TRUE(vesk::freeCamEvent(keys, buttonEvent(SDL_BUTTON_RIGHT, true), false));
  EXPECT_TRUE(vesk::freeCamEvent(keys, motionEvent(1, 0, 0, 5, 7), false));
  EXPECT_TRUE(vesk::freeCamEvent(keys, keyEvent(SDL_SCANCODE_Q, SDLK_Q), false));
  EXPECT_TRUE(vesk::freeCamEvent(keys, keyEvent(SDL_SCANCODE_RCTRL, SDLK_RCTRL), false));
  EXPECT_FALSE(vesk::freeCamEvent(keys, keyEvent(SDL_SCANCODE_LALT, SDLK_LALT), false));
  EXPECT_FALSE(vesk::freeCamEvent(keys, keyEvent(SDL_SCANCODE_LGUI, SDLK_LGUI), false));
  EXPECT_TRUE(vesk::freeCamEvent(keys, wheelEvent(-1), false));
  // One read gathers the events: Q moves down, right Ctrl slows, and 7 pixels downwards give -7 x
  // 0.004 = -0.028 of pitch.
  const vesk::FreeCamInput in = vesk::freeCamInput(keys, false, 0);
  EXPECT_FLOAT_EQ(in.moveUp, -1);
  EXPECT_TRUE(in.slow);
  EXPECT_FALSE(in.fast);
  EXPECT_FLOAT_EQ(in.yaw, 0.02f);
  EXPECT_FLOAT_EQ(in.pitch, -0.028f);
  EXPECT_FLOAT_EQ(in.zoom, -1);
  // A release has to be taken as well, or Q would go on pulling the camera down.
  EXPECT_TRUE(vesk::freeCamEvent(keys, keyEvent(SDL_SCANCODE_Q, SDLK_Q, false), false));
  EXPECT_EQ(vesk::freeCamInput(keys, true, 0).moveUp, 0) << "released";
  EXPECT_TRUE(vesk::freeCamInput(keys, true, 0).fast) << "the camera's own fast toggle";
}

TEST(FreeCamPads, TheKeyboardAndAPadPushingRightMoveRightOnceAndTheStickTurnsByTime) {
  ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_GAMEPAD)) << SDL_GetError();
  {
    // The inner block ends the virtual pad before the gamepad subsystem is quit.
    vesk::game::VPad pad;
    ASSERT_TRUE(pad.attach(vesk::game::VPad::kXbox)) << SDL_GetError();
    // freeCamInput gets no pad handed to it, so the pad is opened here for its sticks and buttons
    // to be found.
    SDL_Gamepad* opened = SDL_OpenGamepad(pad.id);
    ASSERT_NE(opened, nullptr);
    vesk::FreeCamKeys keys;
    // The key and the full stick both push right; together they make 2, which must come out as 1.
    keys.held[SDL_SCANCODE_D] = true;
    pad.axis(SDL_GAMEPAD_AXIS_LEFTX, 32767);
    pad.axis(SDL_GAMEPAD_AXIS_RIGHTX, 16384);
    pad.axis(SDL_GAMEPAD_AXIS_LEFTY, 6000);  // inside the dead zone
    pad.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true);
    vesk::FreeCamInput in = vesk::freeCamInput(keys, false, 0);
    EXPECT_FLOAT_EQ(in.moveRight, 1) << "clamped";
    EXPECT_FLOAT_EQ(in.moveForward, 0);
    EXPECT_FLOAT_EQ(in.moveUp, 1);
    EXPECT_FLOAT_EQ(in.yaw, 0) << "dt 0: only the mouse turns";
    in = vesk::freeCamInput(keys, false, 0.5f);
    // Half a stick at a rate of 2 a second for 0.5 s gives about 0.5. A held stick turns by time,
    // unlike the mouse, whose pixels count even with a dt of 0.
    EXPECT_NEAR(in.yaw, 16384.0f / 32767 * 2 * 0.5f, 1e-5);
    SDL_CloseGamepad(opened);
  }
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);  // the pad's events stay out of later tests
  SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
}

}  // namespace

// The cut-scene viewer's keys over a game booted from synthetic region
// files: pause and slow motion hold and halve the game's ticks, the free
// camera takes over the view's camera, the clean view and the subtitles
// switch the HUD's layers, and 1 to 3 switch the effects in the running
// game and in the settings file. The mouse buttons pause and replay, every
// press notes the hints' time, and a lost focus pauses the scene's sound.
// A replay starts the sound afresh, the hints show over the picture for two
// seconds after a press, and --scene-no-subtitles starts the viewer without
// subtitles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/audio.h"
#include "game/hud/hud.h"
#include "game/input/pad_style.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "game/view/frame_snapshot.h"
#include "src/start/game_boot.h"
#include "src/game_screen/overlay_notices.h"
#include "src/game_screen/overlay_texts.h"
#include "src/game_screen/window_hud.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/scene_view_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"

namespace {

using vesk::game::SceneView;
using vesk::test::TempDir;

// Fills in only the key code and leaves the scancode unknown. The tests that need both, such as D
// under the free camera or a key's release, call keyEvent themselves.
SDL_Event press(SDL_Keycode key) { return vesk::test::keyEvent(SDL_SCANCODE_UNKNOWN, key); }

// Joins the loop and the viewer's wiring over one booted game, so a test can press a key through
// the hooks and then look for its effect in the view, the loop, the HUD or the settings file.
struct SceneViewKeysTest : vesk::test::LoopFixture, vesk::test::SceneViewWiring {
  TempDir root, regions;
  // SetUp reads this while it builds the command line, so a derived fixture must set it in its
  // constructor; a test body would be too late.
  bool noSubtitlesOption = false;  // the command line has --scene-no-subtitles
  vesk::game::Hud hud;
  vesk::WindowHud windowHud;

  // A booted game in the game screen, the viewer watching its scene from a
  // kept moment of it, the ticks one period a drawn pass.
  void SetUp() override {
    LoopFixture::SetUp();
    vesk::test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    vesk::installSceneViewSession(session, wiring, menus, hooks);
    std::vector<std::string> args = {"--root", root.path().string(), "--regions", regions.path().string(),
                                     "--no-title"};
    if (noSubtitlesOption) args.push_back("--scene-no-subtitles");
    start(args);
    ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
    // The loop only borrows the runtime, which the boot's host keeps owning.
    loop->game.runtime = &rt();
    loop->game.view = std::make_unique<vesk::game::GameView>();
    // A mark to recognize the view's camera by: the free camera must start with this x of 12,
    // which a camera left at its defaults would not show.
    loop->game.view->camera.pos[0] = 12;
    wiring.loop = loop.get();
    windowHud.hud = &hud;
    session.view.row = 7;
    session.view.begin(rt());
    // The key is read after begin, so the moment is filed under the row, players and models the
    // view holds by then. The replay tests expect to come back to this moment.
    session.view.keptSnaps[{session.view.row, session.view.players, session.view.models}] = SceneView::take(rt());
    session.view.state = SceneView::kPlaying;
    // No frame runs between taking the moment and this line, so frameNumber equal to watchFrame is
    // how the tests recognize a game that is back at the kept moment.
    session.view.watchFrame = rt().frameNumber;
    // With the clock moving one tick period a pass, n passes at normal speed run about n game
    // frames, which the counts below rely on.
    clock.refresh = loop->ticks.period;
  }
  vesk::game::Runtime& rt() { return *s->boot.host.runtime; }
  std::string savedSettings() const { return settingsText(s->settingsFolder); }
  // The HUD's flags follow the viewer's state only when this runs, so call it after a key press
  // and before reading hideHud or hideGameText.
  void hudFlags() { vesk::hudFrameFlags(windowHud, *loop); }
  // n passes; the booted game's frames they ran.
  std::uint64_t frames(int n) {
    // The count is an unsigned difference. A replay during the passes would take frameNumber back
    // and wrap the result, so the tests replay between calls and not inside one.
    const std::uint64_t before = rt().frameNumber;
    for (int i = 0; i < n && loop->running; ++i) loop->pass();
    return rt().frameNumber - before;
  }
};

// What one key changes, seen twice: after the first press and after the
// second.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  // True while the key's effect is on. It first runs whatever step carries the viewer's state to
  // the place it checks, so it may be called at any point between presses.
  std::function<bool(SceneViewKeysTest&)> effect;
};

TEST_F(SceneViewKeysTest, EachKeySwitchesItsEffectOnAndOffAgain) {
  const KeyCase cases[] = {
      {"Space pauses the scene and holds the ticks", SDLK_SPACE,
       [](SceneViewKeysTest& t) { return t.session.view.paused && t.hooks.game.sceneViewerHold(); }},
      {"S slows the ticks down", SDLK_S, [](SceneViewKeysTest& t) { return t.hooks.game.sceneViewerSlow(); }},
      {"F flies the free camera from the view's camera", SDLK_F,
       [](SceneViewKeysTest& t) {
         // The frame step comes before the check, so that the view's camera override reflects the
         // key just pressed. The override must be the viewer's own camera object, not a copy with
         // the same position.
         t.hooks.game.sceneViewerFrame(*t.loop);
         const vesk::game::FreeCam& cam = t.session.view.freeCam;
         return cam.active && cam.camera.pos[0] == 12 && t.loop->game.view->cameraOverride == &cam.camera;
       }},
      {"C leaves only the picture", SDLK_C,
       [](SceneViewKeysTest& t) {
         t.hudFlags();
         return t.hud.hideHud;
       }},
      {"T takes the subtitles away", SDLK_T,
       [](SceneViewKeysTest& t) {
         t.hudFlags();
         return t.hud.hideGameText;
       }},
      {"1 switches the hit sparks off", SDLK_1,
       [](SceneViewKeysTest& t) {
         // The switch is checked in three places: the runtime, which gets it through
         // presentationSettings, the viewer's own state and the saved file. The runtime's flag
         // says off, so it is the reverse of the viewer's.
         t.loop->presentationSettings(t.rt());
         return t.rt().hitSparksOff && !t.session.view.fx[0] &&
                t.savedSettings().find("hitsparks=0") != std::string::npos;
       }},
      {"2 switches the muzzle flashes off", SDLK_2,
       [](SceneViewKeysTest& t) {
         t.loop->presentationSettings(t.rt());
         return t.rt().muzzleFlashOff && !t.session.view.fx[1] &&
                t.savedSettings().find("muzzleflash=0") != std::string::npos;
       }},
      {"3 switches the blood off", SDLK_3,
       [](SceneViewKeysTest& t) {
         t.loop->presentationSettings(t.rt());
         return t.rt().bloodParticlesOff && !t.session.view.fx[2] &&
                t.savedSettings().find("bloodparticles=0") != std::string::npos;
       }},
  };
  // All cases share one booted game, so the second press of each key must undo the first before
  // the next case begins.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The clean view starts on: its case begins with it off.
    if (c.key == SDLK_C) session.view.cleanView = false;
    // Without this check an effect that was on from the start would pass for one the key had
    // switched on.
    EXPECT_FALSE(c.effect(*this)) << "before";
    EXPECT_TRUE(hooks.game.sceneViewerEvent(press(c.key)));
    EXPECT_TRUE(c.effect(*this)) << "after the first press";
    EXPECT_TRUE(hooks.game.sceneViewerEvent(press(c.key)));
    EXPECT_FALSE(c.effect(*this)) << "after the second press";
  }
}

TEST_F(SceneViewKeysTest, PauseHoldsTheGameAndSlowMotionRunsItAtHalfSpeed) {
  frames(2);  // the schedule catches up with the clock
  // A tick a period; where the schedule stands when a pass begins moves
  // the count by one.
  EXPECT_NEAR(static_cast<double>(frames(20)), 20, 1) << "a tick a period";
  hooks.game.sceneViewerEvent(press(SDLK_SPACE));
  EXPECT_EQ(frames(20), 0u) << "paused";
  // The pause has to end before slow motion is measured, since a held game would run no frames at
  // either speed.
  hooks.game.sceneViewerEvent(press(SDLK_SPACE));
  hooks.game.sceneViewerEvent(press(SDLK_S));
  // Twice the passes for the same count: 40 passes at half speed give 20 frames, with 19 and 21
  // accepted for where the schedule stands.
  EXPECT_NEAR(static_cast<double>(frames(40)), 20, 1) << "slow motion";
  hooks.game.sceneViewerEvent(press(SDLK_S));
  EXPECT_NEAR(static_cast<double>(frames(20)), 20, 1);
}

TEST_F(SceneViewKeysTest, SpaceReplaysAnEndedSceneAndTheEndedSceneHoldsTheTicks) {
  // Moves the game well past the kept moment, so that finding it at watchFrame later proves a jump
  // back.
  frames(30);
  session.view.state = SceneView::kOver;
  EXPECT_EQ(frames(5), 0u) << "the last picture stays";
  // A key the viewer has no use for is reported as not taken, even while the ended scene holds the
  // ticks.
  EXPECT_FALSE(hooks.game.sceneViewerEvent(press(SDLK_Q)));
  hooks.game.sceneViewerEvent(press(SDLK_SPACE));
  EXPECT_EQ(session.view.state, SceneView::kPlaying);
  EXPECT_EQ(rt().frameNumber, session.view.watchFrame) << "back at the kept moment";
  EXPECT_NEAR(static_cast<double>(frames(20)), 20, 1) << "it plays again";
}

// C has two meanings: under the free camera it switches the smoothing, otherwise the clean view.
// The clean view starts on, so a C that reached it here would show as off.
TEST_F(SceneViewKeysTest, UnderTheFreeCameraCSmoothsItAndItsKeysMoveIt) {
  hooks.game.sceneViewerEvent(press(SDLK_F));
  hooks.game.sceneViewerFrame(*loop);
  hooks.game.sceneViewerEvent(press(SDLK_C));
  EXPECT_TRUE(session.view.freeCam.slowCam);
  EXPECT_TRUE(session.view.cleanView) << "the clean view stays";
  const float before = session.view.freeCam.camera.pos[0];
  // The clock counts nanoseconds, so this is 50 ms. Two frame steps follow with D held and time
  // passing between them; the test asks only that x changes, not by how much.
  clock.t += 50'000'000;
  hooks.game.sceneViewerEvent(vesk::test::keyEvent(SDL_SCANCODE_D, SDLK_D));
  hooks.game.sceneViewerFrame(*loop);
  clock.t += 50'000'000;
  hooks.game.sceneViewerFrame(*loop);
  EXPECT_NE(session.view.freeCam.camera.pos[0], before) << "D moves it right";
  hooks.game.freeCamRelease();
  // The override points into the viewer's own free camera, so the view must let go of it on the
  // first frame step after the viewer has closed.
  session.view.state = SceneView::kIdle;
  hooks.game.sceneViewerFrame(*loop);
  EXPECT_EQ(loop->game.view->cameraOverride, nullptr) << "the game's camera again";
}

}  // namespace

namespace {

SDL_Event windowEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// A real audio object with one sample sounding.
vesk::game::Audio& soundingAudio(vesk::Startup& s) {
  auto audio = std::make_unique<vesk::game::Audio>();
  audio->samples = {vesk::game::Audio::SampleInfo{0, 255, 100000, 44100, 0, 1, 0, 0, 0, {}, 1}};
  // As many entries as the 100000 in the sample's description, and filled before play starts the
  // voice.
  audio->bank.assign(100000, 255);
  audio->play(0, nullptr, 0);
  // Moving the pointer leaves the audio object where it is, so the voice already started stays
  // valid. The returned reference lasts until the startup's audio is replaced.
  s.audio = std::move(audio);
  return *s.audio;
}

// The sample voices that sound, and how many of them are paused.
std::pair<int, int> voices(vesk::game::Audio& audio) {
  int sounding = 0, paused = 0;
  // A voice that is fading out no longer counts. A cut sample therefore reads as gone at once,
  // although the mixer still has the rest of its fade to play.
  for (const vesk::game::Audio::Voice& v : audio.voicesNow())
    if (v.data && !v.fading) {
      ++sounding;
      paused += v.paused ? 1 : 0;
    }
  return {sounding, paused};
}

struct ClickCase {
  const char* name;
  Uint8 button;
  bool down;
  int state;  // the viewer's state at the click
  std::function<bool(SceneViewKeysTest&)> effect;
};

TEST_F(SceneViewKeysTest, TheMouseButtonsPauseAndReplayAndNoClickReachesTheGame) {
  // Both halves are needed: an ended scene must be playing again, and the game must have left the
  // frames run before the click.
  const auto atKeptMoment = [](SceneViewKeysTest& t) {
    return t.session.view.state == SceneView::kPlaying && t.rt().frameNumber == t.session.view.watchFrame;
  };
  // The frame check holds only because each case runs passes before its click; right after a
  // replay the game would stand at watchFrame.
  const auto untouched = [](SceneViewKeysTest& t) {
    return !t.session.view.paused && t.session.view.state == SceneView::kPlaying &&
           t.rt().frameNumber != t.session.view.watchFrame;
  };
  const ClickCase cases[] = {
      {"a left press pauses the scene", SDL_BUTTON_LEFT, true, SceneView::kPlaying,
       [](SceneViewKeysTest& t) { return t.session.view.paused && t.hooks.game.sceneViewerHold(); }},
      {"a left press replays an ended scene", SDL_BUTTON_LEFT, true, SceneView::kOver, atKeptMoment},
      {"a right press replays the scene", SDL_BUTTON_RIGHT, true, SceneView::kPlaying, atKeptMoment},
      {"a middle press does nothing", SDL_BUTTON_MIDDLE, true, SceneView::kPlaying, untouched},
      {"a left release does nothing", SDL_BUTTON_LEFT, false, SceneView::kPlaying, untouched},
      {"a right release does nothing", SDL_BUTTON_RIGHT, false, SceneView::kPlaying, untouched},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the scene paused or ended, and either would hold the ticks, so
    // the passes below could not move the game off the kept moment.
    session.view.paused = false;
    session.view.state = SceneView::kPlaying;
    frames(4);
    // Set after the passes, because an ended scene runs no frames.
    session.view.state = c.state;
    SDL_Event click = vesk::test::buttonEvent(c.button, c.down);
    // Goes through the screen's routing and not straight to the viewer's hook, so the test also
    // sees that the game's gun gets nothing. Releases and the middle button are taken too, though
    // they do nothing.
    EXPECT_TRUE(loop->screen.route(*loop, click)) << "the viewer's";
    EXPECT_TRUE(c.effect(*this));
    EXPECT_FALSE(loop->guns[0].trigger || loop->guns[0].held) << "no shot";
    EXPECT_FALSE(loop->screen.leftHeld);
  }
}

struct InputCase {
  const char* name;
  SDL_Event event;
  bool noted;  // the hints show again from it
};

TEST_F(SceneViewKeysTest, EveryPressNotesTheTimeTheHintsShowFrom) {
  SDL_Event padPress{};
  padPress.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  padPress.gbutton.button = SDL_GAMEPAD_BUTTON_NORTH;
  padPress.gbutton.down = true;
  const InputCase cases[] = {
      {"a viewer key", press(SDLK_S), true},
      {"a key the viewer leaves alone", press(SDLK_Q), true},
      {"a mouse button", vesk::test::buttonEvent(SDL_BUTTON_MIDDLE, true), true},
      {"a pad button", padPress, true},
      {"a key's release", vesk::test::keyEvent(SDL_SCANCODE_S, SDLK_S, false), false},
      {"a key's repeat", vesk::test::keyEvent(SDL_SCANCODE_S, SDLK_S, true, 0, true), false},
      {"a mouse motion", vesk::test::motionEvent(1, 5, 5, 1, 1), false},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Zero stands for not noted, so a time left by the case before cannot pass for a new one.
    session.view.keysShownAt = 0;
    // Not a whole number of milliseconds, as the note is kept in milliseconds rounded down: a
    // clock at 7'654'321 ns is noted as 7. Each case moves on by over 7 ms, so its time is its
    // own.
    clock.t += 7'654'321;
    hooks.game.sceneViewerEvent(c.event);
    EXPECT_EQ(session.view.keysShownAt, c.noted ? clock.t / 1'000'000 : 0);
  }
}

TEST_F(SceneViewKeysTest, AVolumeKeyLeavesThePadsButtonNamesAndAForcedStyleWins) {
  session.view.padStyle = 2;
  // Volume Up: scancode 128, its key code the scancode with the mask.
  const auto volumeUp = static_cast<SDL_Scancode>(128);
  EXPECT_FALSE(hooks.game.sceneViewerEvent(vesk::test::keyEvent(volumeUp, SDLK_SCANCODE_MASK | 128)));
  EXPECT_EQ(session.view.padStyle, 2);
  // The viewer does not act on Q, yet an ordinary key is enough to change which names the hints
  // use.
  const SDL_Event q = vesk::test::keyEvent(SDL_SCANCODE_Q, SDLK_Q);
  hooks.game.sceneViewerEvent(q);
  EXPECT_EQ(session.view.padStyle, -1) << "a key names the keys";
  // The setting is a numbered choice and not a style number, so the expected style comes from
  // promptChoiceStyle and not from the 2 itself.
  s->settings.padprompts = 2;
  hooks.game.sceneViewerEvent(q);
  EXPECT_EQ(session.view.padStyle, vesk::game::promptChoiceStyle(2)) << "the settings' style";
}

TEST_F(SceneViewKeysTest, LosingTheFocusPausesTheSceneAndItsSoundUntilSpaceResumesThem) {
  vesk::game::Audio& audio = soundingAudio(*s);
  frames(2);
  SDL_Event lost = windowEvent(SDL_EVENT_WINDOW_FOCUS_LOST);
  // Routed as a window event through the screen, which must give the loss to the viewer before the
  // game's own pause menu can open.
  loop->screen.route(*loop, lost);
  EXPECT_TRUE(session.view.paused);
  EXPECT_EQ(voices(audio), std::make_pair(1, 1)) << "the sound waits";
  EXPECT_FALSE(loop->pause.open) << "the viewer's pause, not the game's menu";
  EXPECT_EQ(frames(10), 0u) << "the scene waits";

  SDL_Event gained = windowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED);
  loop->screen.route(*loop, gained);
  // Losing the focus sets the pause and does not toggle it; a toggle would set the scene going
  // again here, with the window in the background.
  loop->screen.route(*loop, lost);  // once paused, a second loss changes nothing
  EXPECT_TRUE(session.view.paused) << "the focus back does not resume it";
  EXPECT_EQ(voices(audio), std::make_pair(1, 1));

  hooks.game.sceneViewerEvent(press(SDLK_SPACE));
  EXPECT_FALSE(session.view.paused);
  EXPECT_EQ(voices(audio), std::make_pair(1, 0)) << "the sound goes on";
  EXPECT_GT(frames(10), 0u) << "the scene goes on";

  session.view.state = SceneView::kOver;
  loop->screen.route(*loop, lost);
  EXPECT_FALSE(session.view.paused) << "an ended scene has nothing to pause";
  EXPECT_EQ(voices(audio), std::make_pair(1, 0));
}

}  // namespace

namespace {

// The tone program's key-on of slot 0.
constexpr std::uint32_t kToneOn = 0xA04000;

// The loudest sample of n frames of the audio's output.
float loudest(vesk::game::Audio& audio, int frames) {
  // Two floats a frame, one for each channel.
  std::vector<float> out(2 * static_cast<std::size_t>(frames));
  // Mixing also moves the audio on by these frames, so a call can serve just to let time pass for
  // the sound, its result unused.
  audio.mix(out.data(), frames);
  float most = 0;
  for (const float v : out) most = std::max(most, std::abs(v));
  return most;
}

TEST_F(SceneViewKeysTest, AReplayStartsTheSoundAfreshFromAResetBoard) {
  vesk::game::Audio& audio = soundingAudio(*s);
  const std::string program = vesk::test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "src_tone.bin");
  std::string err;
  ASSERT_TRUE(audio.startBoard({program.begin(), program.end()}, {}, err)) << err;
  audio.cue(kToneOn);
  ASSERT_GT(loudest(audio, 3000), 0.01f) << "the board's tone sounds";
  frames(5);
  // The replay starts from a paused scene on purpose: it has to lift the pause from the picture,
  // the samples and the board alike.
  hooks.game.sceneViewerEvent(press(SDLK_SPACE));  // paused, the sound with it
  ASSERT_EQ(voices(audio), std::make_pair(1, 1));
  // Set by hand so that the replay has something to clear. A picture kept from before the jump
  // would otherwise be blended with the first one after it.
  loop->snapshot->valid = true;
  // Three seconds pass while the scene is paused. A tick schedule left as it was would lie that
  // far behind and have to catch up, so the replay must set it to the present.
  clock.t += 3'000'000'000;

  hooks.game.sceneViewerEvent(press(SDLK_R));
  EXPECT_EQ(rt().frameNumber, session.view.watchFrame) << "back at the kept moment";
  EXPECT_FALSE(session.view.paused);
  EXPECT_EQ(voices(audio).first, 0) << "no sound of the last play rings on";
  // The voice count above already leaves out the fading sample, but the output does not. Mixing
  // past its fade leaves only the board to be heard in the next check.
  loudest(audio, 44100);  // the cut sample fades out
  EXPECT_LT(loudest(audio, 3000), 1e-4f) << "the board starts clean";
  EXPECT_FALSE(loop->snapshot->valid) << "the picture starts unblended";
  EXPECT_EQ(loop->ticks.next, clock.t) << "the ticks run from now";
  // Silence alone could also mean a board still paused, so a new cue has to sound.
  audio.cue(kToneOn);
  EXPECT_GT(loudest(audio, 3000), 0.01f) << "and the board plays, not paused";
}

TEST_F(SceneViewKeysTest, AfterAPressTheHintsShowOverThePictureForTwoSecondsAndFade) {
  // Builds the notice anew on each call, so it reads the level at the clock's present time; 8 is
  // full and 0 is nothing shown.
  const auto level = [this] {
    const vesk::NoticeFrame f = vesk::noticeFrame(*loop, 64, 48);
    return f.hints ? vesk::hintLevel(f.panelOpen, f.viewerState, f.hintTime, f.now) : 0;
  };
  hooks.game.sceneViewerEvent(press(SDLK_S));
  const vesk::NoticeFrame f = vesk::noticeFrame(*loop, 64, 48);
  EXPECT_TRUE(f.hints);
  EXPECT_EQ(f.hintLines, session.view.hintLines());
  EXPECT_TRUE(hooks.game.sceneViewerLines(*loop).empty()) << "not in the HUD's lines as well";
  EXPECT_EQ(level(), 8);
  clock.t += 1'750'000'000;
  // At 1.75 s a quarter second is left of the half-second fade, so half of the 8 levels remain.
  // The next step reaches 2.05 s, past the end.
  EXPECT_EQ(level(), 4) << "fading over the last half second";
  clock.t += 300'000'000;
  EXPECT_EQ(level(), 0) << "the clean picture again";

  hooks.game.sceneViewerEvent(press(SDLK_A));
  // Far longer than the two seconds after a press, so only the open panel can be keeping the hints
  // at full level.
  clock.t += 5'000'000'000;
  EXPECT_EQ(level(), 8) << "the actor panel stays";
  hooks.game.sceneViewerEvent(press(SDLK_A));

  hooks.game.sceneViewerEvent(press(SDLK_H));
  EXPECT_FALSE(vesk::noticeFrame(*loop, 64, 48).hints) << "hidden";
  session.view.state = SceneView::kSeeking;
  // Undoes the H press, so that the hints are missing because of the seek and not because they are
  // hidden.
  session.view.hintsHidden = false;
  EXPECT_FALSE(vesk::noticeFrame(*loop, 64, 48).hints) << "the seek's lines are the HUD's";
  EXPECT_FALSE(hooks.game.sceneViewerLines(*loop).empty());
}

// The system cursor goes while the viewer's status lines stand over the
// picture, as they do through a seek; the hints of a playing scene leave it.
TEST_F(SceneViewKeysTest, TheSystemCursorHidesWhileTheViewersStatusLinesShow) {
  const auto cursor = [this] {
    // Applies the loop's choice to SDL before asking SDL for the result, so each call answers for
    // the viewer's state at that moment.
    loop->cursorVisibility();
    return SDL_CursorVisible();
  };
  // The cursor's visibility belongs to SDL and not to this fixture, so the test starts from a
  // known state.
  SDL_ShowCursor();
  EXPECT_TRUE(cursor()) << "the hints over a playing scene";
  session.view.state = SceneView::kSeeking;
  EXPECT_FALSE(cursor()) << "the seek's lines";
  session.view.state = SceneView::kPlaying;
  EXPECT_TRUE(cursor()) << "playing again";
}

// Trailer mode leaves the viewer's scenes whole: the game logic hears of it
// only once the viewer has closed.
TEST_F(SceneViewKeysTest, TrailerModeReachesTheGameLogicOutsideTheViewerOnly) {
  loop->trailer = true;
  // The runtime hears of the loop's flag during a pass, so one has to run after each change before
  // the runtime is asked.
  frames(1);
  EXPECT_FALSE(rt().trailerMode) << "the viewer plays its scene";
  session.view.state = SceneView::kIdle;
  frames(1);
  EXPECT_TRUE(rt().trailerMode) << "the game after the viewer";
}

struct SceneViewNoSubtitlesTest : SceneViewKeysTest {
  // The constructor runs before SetUp, in time for the option to reach the command line.
  SceneViewNoSubtitlesTest() { noSubtitlesOption = true; }
};

TEST_F(SceneViewNoSubtitlesTest, TheOptionStartsTheViewerWithoutSubtitlesAndTTurnsThemOn) {
  s->audio = std::make_unique<vesk::test::SilentAudio>();
  ASSERT_TRUE(menus.requests.startSceneViewer());
  // Set again after the start, so that the loop uses the runtime the boot holds now.
  loop->game.runtime = &rt();
  // Puts the viewer straight into a playing scene, without running the seek to it.
  session.view.state = SceneView::kPlaying;
  EXPECT_FALSE(session.view.subtitles);
  hudFlags();
  EXPECT_TRUE(hud.hideGameText) << "no captions over the scene";
  hooks.game.sceneViewerEvent(press(SDLK_T));
  hudFlags();
  EXPECT_FALSE(hud.hideGameText) << "T brings them back";
  // The option counts for the first start only. Were it applied at each one, this second start
  // would take the subtitles away again.
  ASSERT_TRUE(menus.requests.startSceneViewer());
  EXPECT_TRUE(session.view.subtitles) << "the player's choice holds for the next scene";
}

// The counterpart without the option, which shows that the missing subtitles above come from it
// and not from how the viewer starts.
TEST_F(SceneViewKeysTest, WithoutTheOptionTheViewerStartsWithSubtitles) {
  s->audio = std::make_unique<vesk::test::SilentAudio>();
  ASSERT_TRUE(menus.requests.startSceneViewer());
  EXPECT_TRUE(session.view.subtitles);
}

}  // namespace

// The input test's driver: the five call points, time keeping and progress
// lines, the report, the shared input and check operations, the stage
// machine and the end.
#include <cmath>
#include <cstdarg>
#include <cstdlib>

#include "game/audio/audio.h"
#include "game/hud/hud.h"
#include "game/input/pads.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/input_test/input_test.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_requests.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

using L = port::A;

// Thirty seconds in nanoseconds, the unit in which step compares its clock readings.
constexpr std::uint64_t kProgressEveryNs = 30'000'000'000ull;
constexpr std::uint32_t kReloadCue = 0xA01200;
// The last step of the classic menus' script.
constexpr int kClassicMenusLast = 598;

// An unset or empty switch, or text with no leading number, gives 1800 seconds. strtod stops at
// the first character it can't use, so "90s" gives 90. Zero or a negative number is returned as it
// is and turns the limit off, because step tests for a limit above 0.
double readLimit() {
  const char* text = devSwitch("VESK_INPUT_TEST_LIMIT");
  if (text == nullptr || *text == '\0') return 1800;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  return end == text ? 1800 : v;
}

}  // namespace

bool installInputTest(LoopHooks& hooks, const InputTestLinks& links) {
  auto test = std::make_shared<InputTest>();
  if (!test->open(links)) {
    SDL_Log("--input-test: cannot write %s", links.reportName.c_str());
    return false;
  }
  // The hook's closure holds the shared pointer, so the test state and its open report live as
  // long as the hook does. When open fails, the hook is left as it was.
  hooks.inputTestStep = [test](int point, game::Runtime& rt, int width, int height) {
    test->step(point, rt, width, height);
  };
  return true;
}

// Starts from a fresh state, so nothing carries over from an earlier run. The report is opened
// last, and its handle alone decides success.
bool InputTest::open(const InputTestLinks& with) {
  links = with;
  t = InputTestState{};
  t.padTest = std::make_unique<game::PadTest>();
  t.bindTest = std::make_unique<game::BindTest>();
  t.report = std::fopen(links.reportName.c_str(), "w");
  return t.report != nullptr;
}

// Closes the report only when the run stopped before finish, which closes it and clears the
// pointer itself.
InputTest::~InputTest() {
  if (t.report) std::fclose(t.report);
}

SDL_Window* InputTest::window() const { return links.loop ? links.loop->w.window : nullptr; }

// An audio object given in the links wins over the loop's own. The result is null when neither is
// there, and reloadSounds then counts 0.
game::Audio* InputTest::audio() const {
  return links.audio ? links.audio : links.loop ? links.loop->s.audio.get() : nullptr;
}

SDL_WindowID InputTest::windowId() const {
  SDL_Window* w = window();
  return w ? SDL_GetWindowID(w) : 0;
}

// Every call point enters here. Time keeping comes first, so progress lines and the time limit
// work in each stage, even while a scenario is waiting and its frame number stands still.
void InputTest::step(int point, game::Runtime& rt, int width, int height) {
  if (ended()) return;
  const std::uint64_t now = clock();
  // The clock starts at the first call rather than in open, so loading time before it does not
  // count against the limit.
  if (!t.started) {
    t.started = true;
    t.start = t.lastProgress = now;
    t.limitS = readLimit();
  }
  const double elapsed = static_cast<double>(now - t.start) / 1e9;
  if (now - t.lastProgress >= kProgressEveryNs) {
    t.lastProgress = now;
    reportLine("progress %.0f s: frame %d, %s", elapsed, t.frame, progressText(rt).c_str());
  }
  // A timeout is recorded as a failed check, with the place where the script hung, and then ends
  // the run. finish is told about it so that it leaves out the closing checks, which an
  // interrupted run could not meet.
  if (t.limitS > 0 && elapsed >= t.limitS) {
    recordCheck(false, util::printfText("the input test timed out after %d s (VESK_INPUT_TEST_LIMIT): ",
                                        static_cast<int>(elapsed)) +
                           progressText(rt));
    finish(true, elapsed, rt);
    return;
  }
  // During the two menu walks a running attract demo also reaches the game's call points. Those
  // passes go to attractPass, so the demo neither advances the script's frame number nor gets the
  // script's input and checks.
  const bool attract = links.loop && links.loop->attractDemo &&
                       (t.stage == kStageClassicWalk || t.stage == kStageRemakeWalk);
  switch (point) {
    case kPointEndScreen:
      // The stage moves on at once, so later passes on the end screen push no second Esc. finish
      // expects the stage set here.
      if (t.stage == kStageSecondGame) {
        recordCheck(true, "the end screen");
        pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        t.stage = kStageBackToMenu;
      }
      return;
    case kPointShutdown:
      // finish sets the frame to -1, so a shutdown after a completed run is not reported as a
      // failure. The message is built before the stage changes, to name the stage in which the
      // game quit.
      if (t.frame >= 0) {
        recordCheck(false, "the game quit instead of going back to the launcher (stage " +
                               std::to_string(t.stage) + ")");
        t.stage = kStageQuit;
        finish(false, elapsed, rt);
      }
      return;
    case kPointFrontend:
      if (t.frame >= 0) frontendPass(rt, width, height);
      return;
    case kPointGameInput:
      if (attract) attractPass(point, rt, width, height);
      else gameInput(rt, width, height);
      return;
    case kPointGameChecks:
      if (attract) attractPass(point, rt, width, height);
      else if (!t.skipThisPass) gameChecks(rt, width, height);
      return;
    default:
      return;
  }
}

void InputTest::gameInput(game::Runtime& rt, int width, int height) {
  // Boss Mode keeps its own step: the frame number is not advanced here, and no baselines or case
  // runners are used. gameChecks returns early for the same stage.
  if (t.stage == kStageBossMode) {
    t.skipThisPass = false;
    bossGamePass(rt, width, height);
    return;
  }
  // The first game pass after the classic menus opens the second game. Its frame is set to 300 and
  // not incremented, so this pass itself runs as frame 300 and the next as 301, unless a wait
  // changes it.
  if (t.stage == kStageClassicMenus) {
    t.stage = kStageSecondGame;
    t.frame = 300;
    t.step = 0;
  } else {
    ++t.frame;
  }
  t.skipThisPass = false;
  if (t.stage == kStageSecondGame) {
    // The start's wait and the opening's cut-scene script hold the same frame.
    bool held = secondGameWait(rt);
    // The call stands left of the || so that it runs even when the first wait already holds the
    // frame. The other way round, short-circuiting would stall this script.
    held = laterGameWait(rt, width, height) || held;
    if (held) return;
  }
  // The counters are saved before any input of this pass is pushed, so the "since" methods in
  // gameChecks see only what this pass caused. A held pass returns above and keeps the older
  // baselines.
  takeBaselines(rt);
  if (t.stage == kStageFirstGame) {
    firstGameEvents(rt, width, height);
  } else if (t.stage == kStageSecondGame) {
    secondGameEvents(rt, width, height);
    laterGameEvents(rt, width, height);
  }
  // The pad and binding cases push their input after the frame script's.
  caseRunnersBefore(rt, width, height);
}

void InputTest::gameChecks(game::Runtime& rt, int width, int height) {
  if (t.stage == kStageBossMode) return;
  // The case runners check first, against the same baselines as the frame script's own checks.
  caseRunnersAfter(rt, width, height);
  if ((t.stage == kStageFirstGame || t.stage == kStageSecondGame) && inputTaskCounted(t.frame))
    recordCheck(inputFramesSince(rt) == 1, "the input task ran once this frame");
  if (t.stage == kStageFirstGame) {
    firstGameChecks(rt, width, height);
  } else if (t.stage == kStageSecondGame) {
    secondGameChecks(rt, width, height);
    laterGameChecks(rt, width, height);
  }
}

// Runs the menu part of each stage. Being in the menu while the stage is still the first game
// means that game has been left, so its closing checks run once and the walks begin on the next
// pass.
void InputTest::frontendPass(game::Runtime& rt, int width, int height) {
  const double elapsed = static_cast<double>(clock() - t.start) / 1e9;
  switch (t.stage) {
    case kStageFirstGame:
      stageZeroChecks();
      t.stage = kStageClassicWalk;
      t.step = 0;
      return;
    case kStageClassicWalk:
      // Each walk hands over to the next stage itself, which then runs its
      // first pass in this same pass.
      classicWalkMenu(rt, width, height);
      if (t.stage != kStageRemakeWalk) return;
      [[fallthrough]];
    case kStageRemakeWalk:
      remakeWalkMenu(rt, width, height);
      if (t.stage != kStagePcSeats) return;
      [[fallthrough]];
    case kStagePcSeats:
      pcSeatsMenu(rt, width, height);
      return;
    case kStagePadsInMenus:
      padsInMenusMenu(rt, width, height);
      return;
    case kStageBossMode:
      bossMenu(rt, width, height);
      return;
    case kStageClassicMenus:
      // Step 598 still runs the script. From 599 on the pass falls out to the final checks, unless
      // a game has started by then and gameInput has moved the stage on.
      if (t.step <= kClassicMenusLast) {
        classicMenusMenu(rt, width, height);
        return;
      }
      break;
    default:
      break;
  }
  // Stages 2, 3 and 4, any stage above 9 and the classic menus past their
  // last step: the final checks.
  finish(false, elapsed, rt);
}

bool InputTest::caseNoGameFrame(int frame) const {
  return (t.padTest && t.padTest->noGameFrame(frame)) || (t.bindTest && t.bindTest->noGameFrame(frame));
}

void InputTest::stageZeroChecks() {
  // The way out takes a few passes, so three neighbouring frame numbers are accepted.
  recordCheck(t.frame >= 172 && t.frame <= 174, "Esc, Down, a click on Exit in the game: back in the main menu");
  SDL_Window* w = window();
  // Either loop flag or SDL's own window state is enough to fail the check, so a flag that
  // disagrees with the window is noticed too.
  const bool relative = (links.loop && (links.loop->relativeMouse || links.loop->twoMouse)) ||
                        (w && SDL_GetWindowRelativeMouseMode(w));
  recordCheck(!relative, "the main menu: relative mouse mode off");
  recordCheck(links.start == nullptr || links.start->pcMode == 0,
              "the pause's Exit: no PC Mode left for the next game (soak)");
}

// Needs an open report and runs once: it writes the totals, closes the file, asks the main loop to
// stop and sets the frame to -1. The closing checks come before the totals so that they are
// counted in them.
void InputTest::finish(bool timedOut, double elapsed, const game::Runtime&) {
  if (!timedOut) {
    recordCheck(t.openingStep == 10 && t.hermitStep == 7,
                "the cut-scenes: pause, hold-to-skip all done (opening step " + std::to_string(t.openingStep) +
                    ", Hermit step " + std::to_string(t.hermitStep) + ")");
    recordCheck(t.stage == kStageBackToMenu,
                "Esc on the end screen: back in the main menu (stage " + std::to_string(t.stage) + ")");
  }
  reportLine("%d checks, %d failed", t.checks, t.failed);
  std::fclose(t.report);
  // Cleared so that the destructor does not close the file again and a late reportLine is dropped.
  t.report = nullptr;
  if (timedOut)
    SDL_Log("input test: TIMED OUT after %.0f s: %d checks, %d failed (%s)", elapsed, t.checks, t.failed,
            links.reportName.c_str());
  else
    SDL_Log("input test: %d checks, %d failed (%s)", t.checks, t.failed, links.reportName.c_str());
  if (links.loop) links.loop->running = false;
  t.frame = -1;
}

// The order is fixed, because the methods below index into it: input frames at 0, shots at 1 and
// 2, reloads at 3 and 4, starts at 5 and 6.
void InputTest::takeBaselines(const game::Runtime& rt) {
  t.baselines = {rt.inputFrames,      rt.shotsOnScreen[0],  rt.shotsOnScreen[1], rt.shotsOffScreen[0],
                 rt.shotsOffScreen[1], rt.startPresses[0], rt.startPresses[1]};
  t.reloadSoundBaseline = reloadSounds();
}

int InputTest::inputFramesSince(const game::Runtime& rt) const { return rt.inputFrames - t.baselines[0]; }
// Players count from 0 and only 0 and 1 have baselines. Player 2 would read index 3, which is
// player 0's reloads.
int InputTest::shotsSince(const game::Runtime& rt, int player) const {
  return rt.shotsOnScreen[static_cast<std::size_t>(player)] - t.baselines[1 + static_cast<std::size_t>(player)];
}
int InputTest::reloadsSince(const game::Runtime& rt, int player) const {
  return rt.shotsOffScreen[static_cast<std::size_t>(player)] - t.baselines[3 + static_cast<std::size_t>(player)];
}
int InputTest::startsSince(const game::Runtime& rt, int player) const {
  return rt.startPresses[static_cast<std::size_t>(player)] - t.baselines[5 + static_cast<std::size_t>(player)];
}

std::uint64_t InputTest::reloadSounds() const {
  game::Audio* audio = this->audio();
  if (audio == nullptr) return 0;
  // Looked up with find, so that asking for a cue not yet counted does not add an entry to the
  // map.
  const auto it = audio->codeCounts.find(kReloadCue);
  return it == audio->codeCounts.end() ? 0 : it->second;
}

// --- Input operations.

void InputTest::push(SDL_Event& e) {
  // SDL copies the event into its queue, so the callers can pass a local one.
  e.common.timestamp = SDL_GetTicksNS();
  SDL_PushEvent(&e);
}

void InputTest::keyDown(SDL_Keycode key, SDL_Scancode code, SDL_Keymod mod, bool repeat) {
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.windowID = windowId();
  e.key.which = 0;
  e.key.scancode = code;
  e.key.key = key;
  e.key.mod = mod;
  e.key.down = true;
  e.key.repeat = repeat;
  push(e);
}

void InputTest::keyUp(SDL_Keycode key, SDL_Scancode code) {
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_UP;
  e.key.windowID = windowId();
  e.key.scancode = code;
  e.key.key = key;
  e.key.down = false;
  push(e);
}

// Both events are queued in the same pass, so the key is never held over a frame. Tests that need
// a held key call keyDown and keyUp in different passes.
void InputTest::pressKey(SDL_Keycode key, SDL_Scancode code) {
  keyDown(key, code);
  keyUp(key, code);
}

void InputTest::mouseButton(SDL_MouseID mouse, int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
  e.button.windowID = windowId();
  e.button.which = mouse;
  e.button.button = static_cast<Uint8>(button);
  e.button.down = down;
  e.button.clicks = 1;
  push(e);
}

void InputTest::clickMouse(SDL_MouseID mouse, int button) {
  mouseButton(mouse, button, true);
  mouseButton(mouse, button, false);
}

// Sends the position as given and leaves the pointer kept by moveMouse unchanged.
void InputTest::motionTo(SDL_MouseID mouse, float x, float y, float dx, float dy) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.windowID = windowId();
  e.motion.which = mouse;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  push(e);
}

// The kept position stops at the window's edges, but the full movement is still sent. At 1270 in a
// 1280 wide window, a dx of 50 sends x 1280 with xrel 50. All mouse ids share this one position.
void InputTest::moveMouse(SDL_MouseID mouse, float dx, float dy, int width, int height) {
  t.pointerX = std::fmin(std::fmax(t.pointerX + dx, 0.0f), static_cast<float>(width));
  t.pointerY = std::fmin(std::fmax(t.pointerY + dy, 0.0f), static_cast<float>(height));
  motionTo(mouse, t.pointerX, t.pointerY, dx, dy);
}

void InputTest::motionToArcade(float ax, float ay, int width, int height) {
  float x = 0, y = 0;
  game::GameView::fromArcade(ax, ay, width, height, x, y);
  motionTo(0, x, y);
}

// Fits a canvas 480 high into the window at one scale and centres it. For a 640 wide canvas in
// 1280x720 the scale is min(2, 1.5) = 1.5 and the side bars are 160 wide, so canvas (320, 240)
// lands on (640, 360).
void InputTest::canvasToWindow(float cx, float cy, int width, int height, float canvasW, float& x, float& y) {
  const float s = std::fmin(static_cast<float>(width) / canvasW, static_cast<float>(height) / 480.0f);
  x = cx * s + (static_cast<float>(width) - canvasW * s) / 2;
  y = cy * s + (static_cast<float>(height) - 480.0f * s) / 2;
}

void InputTest::tapPadButton(int button) {
  game::VPad* pad = t.pcSeats.pad.get();
  // Without an attached pad the tap is dropped silently, and the scenario's next check has to show
  // it.
  if (pad == nullptr || pad->joystick == nullptr) return;
  pad->button(button, true);
  pad->button(button, false);
}

// False also when there is no joystick or no pad list, so a script that waits on this does not
// hang for a pad that isn't there.
bool InputTest::padSettling(const game::VPad& pad) const {
  return pad.joystick != nullptr && links.pads != nullptr && !links.pads->settled(pad.id, SDL_GetTicksNS());
}

bool InputTest::attachTestPad(game::VPad& pad, std::uint16_t vendor, std::uint16_t product, const char* name) {
  return pad.attach(game::VPad::Model{name, vendor, product, false, false});
}

void InputTest::mouseUsed(SDL_MouseID mouse) {
  if (links.loop) links.loop->screen.mice.moved(mouse);
}

// --- Check operations.

void InputTest::recordCheck(bool ok, const std::string& text) {
  // A failed check is only counted and written down; the run goes on.
  ++t.checks;
  if (!ok) ++t.failed;
  reportLine("%s frame %d: %s", ok ? "ok  " : "FAIL", t.frame, text.c_str());
}

void InputTest::reportLine(const char* format, ...) {
  if (t.report == nullptr) return;
  std::va_list args;
  va_start(args, format);
  std::vfprintf(t.report, format, args);
  va_end(args);
  std::fputc('\n', t.report);
  // Flushed after each line, so the report is complete up to the last check if the program crashes
  // or hangs.
  std::fflush(t.report);
}

std::string InputTest::progressText(const game::Runtime& rt) const {
  std::string s = "stage ";
  s.append(std::to_string(t.stage))
      .append(", step wait ")
      .append(std::to_string(t.step))
      .append(", attract frames ")
      .append(std::to_string(t.attractFrames))
      .append(", game frame ")
      .append(std::to_string(rt.frameNumber))
      .append(", ")
      .append(std::to_string(t.checks))
      .append(" checks so far");
  return s;
}

// Compares all six counters, so a case also fails on a shot, reload or start it did not expect. A
// second check then compares the reload sound with the reloads.
void InputTest::checkCounts(game::Runtime& rt, int shots1, int shots2, int reloads1, int reloads2, int starts1,
                            int starts2, const std::string& label) {
  const int got[6] = {shotsSince(rt, 0),   shotsSince(rt, 1),  reloadsSince(rt, 0),
                      reloadsSince(rt, 1), startsSince(rt, 0), startsSince(rt, 1)};
  const int want[6] = {shots1, shots2, reloads1, reloads2, starts1, starts2};
  bool same = true;
  for (int i = 0; i < 6; ++i) same = same && got[i] == want[i];
  recordCheck(same, util::printfText("%s: shots %d/%d reloads %d/%d starts %d/%d (wanted %d/%d %d/%d %d/%d)",
                                     label.c_str(), got[0], got[1], got[2], got[3], got[4], got[5], want[0],
                                     want[1], want[2], want[3], want[4], want[5]));
  const int heard = static_cast<int>(reloadSounds() - t.reloadSoundBaseline);
  // Reloads are counted for a seat in any state, but a sound is expected only when the mode is 4,
  // the live-shots word is set and the seat's first word is 5. With one reload from each player
  // and only the first seat at 5, one sound is wanted.
  int wanted = 0;
  if (rt.mem.u16(L::kMode) == 4 && rt.mem.u32(L::kShotsLive) != 0) {
    if (rt.mem.u32(L::kSeats) == 5) wanted += got[2];
    if (rt.mem.u32(L::kSeats + L::kSeatBytes) == 5) wanted += got[3];
  }
  // With no reload and no sound there is nothing to compare. The window-edges series is left out
  // because it compares the sound itself, once for each window size.
  if ((got[2] == 0 && got[3] == 0 && heard == 0) || edgesSeriesRunning()) return;
  recordCheck(heard == wanted, util::printfText("%s: the reload sound %d time(s), wanted %d", label.c_str(),
                                                heard, wanted));
}

// Returns the largest of four distances in pixels: the cross's centre from the aimed pixel, and
// arcade (0, 0) from the window's middle, each in x and y. One small result therefore proves both
// mappings.
float sightCentreError(float ax, float ay, int width, int height) {
  float px = 0, py = 0;
  game::GameView::fromArcade(ax, ay, width, height, px, py);
  float rect[4];
  game::Hud::sightRect(25, 25, height, px, py, rect);
  const float cx = rect[0] + rect[2] / 2, cy = rect[1] + rect[3] / 2;
  float ox = 0, oy = 0;
  game::GameView::fromArcade(0, 0, width, height, ox, oy);
  const float d[4] = {std::fabs(cx - px), std::fabs(cy - py), std::fabs(ox - static_cast<float>(width) / 2),
                      std::fabs(oy - static_cast<float>(height) / 2)};
  return std::fmax(std::fmax(d[0], d[1]), std::fmax(d[2], d[3]));
}

void InputTest::checkGunAim(game::Runtime& rt, int seat, float x, float y, bool on, float tolerance, int width,
                            int height) {
  const game::Runtime::GunInput& gun = rt.gunInput[static_cast<std::size_t>(seat)];
  // Seat records lie one after another in game memory, kSeatBytes apart. The aim is read as two
  // signed 16-bit values and the on-screen flag as a byte.
  const std::uint32_t record = L::kSeats + L::kSeatBytes * static_cast<std::uint32_t>(seat);
  const int aimX = rt.mem.s16(record + 52), aimY = rt.mem.s16(record + 54);
  const int flag = rt.mem.u8(record + 60);
  const bool gunOn = gun.onScreen != 0;
  bool ok = std::fabs(gun.x - x) <= tolerance && std::fabs(gun.y - y) <= tolerance && gunOn == on &&
            flag == gun.onScreen;
  // The game's aim is the gun's position cut toward zero: 12.7 gives 12 and -12.7 gives -12. It is
  // compared only when the gun should be on the screen.
  if (on) ok = ok && aimX == static_cast<int>(gun.x) && aimY == static_cast<int>(gun.y);
  recordCheck(ok, util::printfText("P%d gun (%.2f, %.2f) %s, wanted (%.2f, %.2f) %s; player aim (%d, %d) on_screen %d",
                                   seat + 1, static_cast<double>(gun.x), static_cast<double>(gun.y),
                                   gunOn ? "on" : "off", static_cast<double>(x), static_cast<double>(y),
                                   on ? "on" : "off", aimX, aimY, flag));
  if (!on) return;
  // The live window is joined by fixed wide, 4:3 and upright shapes, so the mapping is tested
  // without resizing the window.
  const int sizes[4][2] = {{width, height}, {1920, 1080}, {1024, 768}, {600, 900}};
  bool all = true;
  float worst = 0;
  for (const auto& size : sizes) {
    const float e = sightCentreError(gun.x, gun.y, size[0], size[1]);
    all = all && e <= 0.01f;
    worst = e;  // the last size's figure is the one reported
  }
  recordCheck(all, util::printfText("P%d cross centre on the aim pixel, arcade (0, 0) at the window middle (worst %.3f px)",
                                    seat + 1, static_cast<double>(worst)));
}

}  // namespace vesk

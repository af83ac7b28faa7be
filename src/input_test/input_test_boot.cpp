// The remake walk's rows that do more than press keys: the live menu
// background behind the main menu, the window shaken through sizes and
// display modes while that background loads again, the remake boot replayed
// (logo, story, attract, menu) and replayed again as an autostart with four
// players, computer seats and a pad whose buttons are held as it comes. The
// boot's attract is watched here too, at the game points.
#include <SDL3/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/input/pads.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_walk.h"
#include "src/loop/main_loop.h"
#include "util/display.h"

namespace vesk {
namespace {

constexpr int kLiveBackground = 3, kBoot = 4, kAutostart = 38, kChurn = 41, kBackgroundAgain = 42;
constexpr int kLogoSub = 5, kWaitSub = 6;
// The churn's window sizes; the first is not used.
constexpr util::Size kSizes[6] = {{640, 480}, {1366, 768}, {801, 601}, {1024, 768}, {1280, 720}, {700, 500}};
constexpr int kChurnMenuFps = 120, kChurnEndSub = 27, kSecondToggleSub = 14;
constexpr int kMaxHold = 899;
// The attract's game modes the boot must pass through, and the mode that
// does not count (between them).
constexpr const char* kBootModes = "9 2 8 3 6";
constexpr int kIdleMode = 1, kPlayMode = 4;
// The autostart's pad: a DualSense whose Cross and Start buttons and right
// trigger are held when it is plugged in; let go at attract frame 200, the
// launch click and Enter at frame 20.
constexpr std::uint16_t kPadVendor = 0x054C, kPadProduct = 0x0CE6;
constexpr const char* kPadName = "Test DualSense (held at launch)";
constexpr int kHeldA = 0, kHeldB = 6, kHeldAxis = 5;
constexpr int kClickLetGo = 20, kPadLetGo = 200;
constexpr int kMinLiveFrames = 31;

bool liveComplete(const InputTestLive& live, const game::Frontend* f) {
  return live.runtime && live.view && f && f->liveTexture != 0 && !live.loading && !live.world.empty();
}

InputTestLive liveOf(const InputTest& test) {
  return test.links.liveBackground ? test.links.liveBackground() : InputTestLive{};
}

// The window's size in window coordinates; 0 x 0 without a window.
void windowSize(SDL_Window* window, int& w, int& h) {
  w = h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
}

void churnPass(InputTest& test, int sub) {
  MenuScenarioFields& m = test.t.menus;
  game::LaunchConfig* settings = test.links.settings;
  SDL_Window* window = test.window();
  if (sub == 0 && settings) {
    m.churnModels = settings->models;
    windowSize(window, m.churnW, m.churnH);
    m.churnMenuFps = settings->menufps;
    settings->menufps = kChurnMenuFps;
  }
  // The live background follows the model choice: a change makes it load
  // its world again, so that it is loading while the window changes.
  if ((sub == 0 || sub == kSecondToggleSub) && settings && settings->livebg != 2 && !settings->pc.empty())
    settings->models = settings->models == 0 ? 1 : 0;
  const std::function<void(int)>& setMode = test.links.setDisplayMode;
  if (setMode && sub >= 1 && sub < kChurnEndSub) {
    const int k = sub / 6, step = sub % 6;
    if (step <= 1) {
      setMode(0);
      const util::Size size = kSizes[k + step];
      if (settings) settings->resolution_window = size;
      util::resolutionLive().window = size;
      if (window) util::applyResolution(window);
    } else if (step == 2 || step == 5) {
      setMode(1);
    } else if (step == 3) {
      setMode(2);
    } else {
      test.pressKey(SDLK_F11, SDL_SCANCODE_F11);
    }
  }
  if (sub == kChurnEndSub) {
    if (setMode) {
      setMode(0);
      if (settings) settings->resolution_window = {};
      util::resolutionLive().window = {};
      if (window) {
        SDL_SetWindowSize(window, m.churnW, m.churnH);
        SDL_SyncWindow(window);
      }
    }
    // The menu rate goes back with or without a display mode setter.
    if (settings) settings->menufps = m.churnMenuFps;
  }
}

void autostartBegin(InputTest& test) {
  MenuScenarioFields& m = test.t.menus;
  if (game::LaunchConfig* settings = test.links.settings) {
    m.autoPlayers = settings->players;
    m.autoBots = {settings->bots[1], settings->bots[2], settings->bots[3]};
    m.autoP3Input = settings->p3input;
    settings->players = 4;
    settings->bots[1] = settings->bots[2] = settings->bots[3] = 2;
    settings->p3input = 2;
    if (test.links.pads) test.links.pads->configure(*settings);
  }
  m.autoPad = std::make_unique<game::VPad>();
  if (InputTest::attachTestPad(*m.autoPad, kPadVendor, kPadProduct, kPadName)) {
    m.autoPad->button(kHeldA, true);
    m.autoPad->button(kHeldB, true);
    m.autoPad->axis(kHeldAxis, 32767);
  } else {
    m.autoPad.reset();
  }
  m.autoLetGo = {false, false};
  m.autoBail = false;
  m.autoOn = true;
}

void autostartEnd(InputTest& test) {
  MenuScenarioFields& m = test.t.menus;
  m.autoPad.reset();
  m.autoOn = false;
  if (game::LaunchConfig* settings = test.links.settings) {
    settings->players = m.autoPlayers;
    for (std::size_t i = 0; i < 3; ++i) settings->bots[i + 1] = m.autoBots[i];
    settings->p3input = m.autoP3Input;
    if (test.links.pads) test.links.pads->configure(*settings);
  }
}

void bootPass(InputTest& test, int kind, int sub) {
  MenuScenarioFields& m = test.t.menus;
  MainLoop* loop = test.links.loop;
  game::Frontend* f = test.links.frontend ? test.links.frontend() : nullptr;
  if (sub == 0) {
    if (kind == kAutostart) autostartBegin(test);
    test.t.attractFrames = 0;
    m.attractModes.clear();
    m.secondSplash = false;
    if (loop) loop->replayBoot = true;
    // The logo first; the remake look shows no second splash without a
    // picture of its own.
    const bool remake = test.links.settings && test.links.settings->menustyle == 1;
    // On the loop's clock, which the menu pass hands the front end.
    const std::uint64_t ms = loop ? loop->clock.now() / 1'000'000 : SDL_GetTicks();
    if (f) f->splashStart(static_cast<unsigned>(ms), false, remake);
  }
  if (sub == kLogoSub) {
    const bool logo = f && f->splashStage == 0;
    test.recordCheck(logo, "Remake boot: the ZEMA logo first");
    bool edge = false;
    if (logo) {
      std::vector<std::uint8_t> canvas;
      f->render(canvas);
      const int w = f->canvasPixelsW(), h = f->canvasPixelsH();
      const std::size_t at = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + 2) * 4;
      edge = w > 2 && at + 2 < canvas.size() && canvas[at] >= 151 && canvas[at + 2] >= 151;
    }
    test.recordCheck(logo && edge, "Remake boot: the ZEMA logo drawn wide (its backdrop at the screen's left edge)");
  }
  if (sub >= kLogoSub && f && f->splashStage == 1) m.secondSplash = true;
  // The splash, the attract in the game screen and the way back to the
  // menus run by themselves while the row holds here.
  if (sub == kWaitSub && ((f && f->splashStage >= 0) || test.t.attractFrames == 0)) --test.t.step;
}

// The boot rows' own lines at their check.
bool bootCheck(InputTest& test, int kind) {
  MenuScenarioFields& m = test.t.menus;
  MainLoop* loop = test.links.loop;
  if (loop) loop->replayBoot = false;
  const bool modes = m.attractModes == kBootModes;
  const bool attract = loop && loop->attractDemo;
  const std::string tail = std::string(" in ") + std::to_string(test.t.attractFrames) + " frames, then the menu";
  if (kind == kBoot) {
    test.recordCheck(!m.secondSplash && modes && !attract,
                     std::string("Remake boot: logo only ") + (m.secondSplash ? "no" : "yes") +
                         ", the attract's modes \"" + m.attractModes + "\" (want \"" + kBootModes + "\")" + tail);
    return true;
  }
  const bool pad = m.autoPad != nullptr;
  test.recordCheck(modes && !attract && m.autoLetGo[0] && m.autoLetGo[1] && pad,
                   std::string("autostart: 4 players + CPU seats, a pad held as it came (let go at attract frame "
                               "200), the launch click / Enter let go: the attract's modes \"") +
                       m.attractModes + "\" (want \"" + kBootModes + "\", no 4 = no game started)" + tail);
  autostartEnd(test);
  return true;
}

bool liveCheck(InputTest& test) {
  const InputTestLive live = liveOf(test);
  const game::Frontend* f = test.links.frontend ? test.links.frontend() : nullptr;
  if (!live.runtime || !live.view || !f || f->liveTexture == 0) {
    test.recordCheck(false, "live attract: not running");
    return true;
  }
  game::Runtime& rt = *live.runtime;
  const bool quiet = rt.shotsOnScreen[0] == 0 && rt.shotsOnScreen[1] == 0 && rt.startPresses[0] == 0 &&
                     rt.startPresses[1] == 0 && rt.audio == nullptr;
  test.recordCheck(rt.frameNumber >= kMinLiveFrames && quiet,
                   "live attract: running " + std::to_string(rt.frameNumber) + " frames, game mode " +
                       std::to_string(rt.mem.s16(port::A::kMode)) + ", no shots / starts, muted");
  return true;
}

}  // namespace

void remakeRowPass(InputTest& test, game::Runtime&, int kind, int sub, int, int) {
  if (kind == kChurn) {
    churnPass(test, sub);
  } else if (kind == kBackgroundAgain && sub == kWaitSub) {
    const game::Frontend* f = test.links.frontend ? test.links.frontend() : nullptr;
    int& held = test.t.menus.backgroundHold;
    if (!liveComplete(liveOf(test), f) && held < kMaxHold) {
      ++held;
      --test.t.step;
    }
  } else if (kind == kBoot || kind == kAutostart) {
    bootPass(test, kind, sub);
  }
}

bool remakeRowCondition(InputTest& test, game::Runtime&, int kind, bool common, int, int) {
  MenuScenarioFields& m = test.t.menus;
  switch (kind) {
    case kLiveBackground:
      return liveCheck(test);
    case kBoot:
    case kAutostart:
      return bootCheck(test, kind);
    case kChurn: {
      SDL_Window* window = test.window();
      int w = 0, h = 0;
      windowSize(window, w, h);
      const int mode = window ? util::displayMode(window) : 0;
      const int models = test.links.settings ? test.links.settings->models : -1;
      const bool ok = mode == 0 && w == m.churnW && h == m.churnH && models == m.churnModels;
      if (!ok || !common)
        test.reportLine("      mode %d, %d x %d (want %d x %d), models %d", mode, w, h, m.churnW, m.churnH, models);
      return ok;
    }
    case kBackgroundAgain: {
      const InputTestLive live = liveOf(test);
      const game::Frontend* f = test.links.frontend ? test.links.frontend() : nullptr;
      const bool ok = liveComplete(live, f);
      if (!ok || !common)
        test.reportLine("      the live attract: host %d, view %d, picture %u, loading %d after %d frames",
                        live.runtime ? 1 : 0, live.view ? 1 : 0, f ? f->liveTexture : 0u, live.loading ? 1 : 0,
                        m.backgroundHold);
      m.backgroundHold = 0;
      return ok;
    }
    default:
      return true;
  }
}

void bootAttractPass(InputTest& test, int point, game::Runtime& rt, int, int) {
  MenuScenarioFields& m = test.t.menus;
  const int mode = rt.mem.s16(port::A::kMode);
  if (point == kPointGameInput && m.autoOn) {
    // A game started by the held input is answered once; its mode stays
    // in the list, so the row fails.
    if (mode == kPlayMode && !m.autoBail) {
      m.autoBail = true;
      test.pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
    }
    if (test.t.attractFrames >= kClickLetGo && !m.autoLetGo[0]) {
      m.autoLetGo[0] = true;
      test.mouseButton(0, SDL_BUTTON_LEFT, false);
      test.keyUp(SDLK_RETURN, SDL_SCANCODE_RETURN);
    }
    if (m.autoPad && test.t.attractFrames >= kPadLetGo && !m.autoLetGo[1]) {
      m.autoLetGo[1] = true;
      m.autoPad->button(kHeldA, false);
      m.autoPad->button(kHeldB, false);
      m.autoPad->axis(kHeldAxis, -32768);
    }
  }
  if (point != kPointGameChecks) return;
  if (mode != kIdleMode) {
    // Each mode once in a row: the last entry is compared whole, so 2
    // after 12 still counts.
    const std::string number = std::to_string(mode);
    const std::size_t last = m.attractModes.rfind(' ');
    const std::string end = last == std::string::npos ? m.attractModes : m.attractModes.substr(last + 1);
    if (end != number) {
      if (!m.attractModes.empty()) m.attractModes += ' ';
      m.attractModes += number;
    }
  }
  ++test.t.attractFrames;
}

}  // namespace vesk

// The input test's Boss Mode (stage 8): the Hermit's fight, the hold-to-skip
// of its cut-scene with player 1's start key, with Hold to Skip off and on,
// and the way out through the pause's Exit; back in the front end, no boss
// may be left for the next game.
#include <cmath>

#include "game/session/skip_ring_spot.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/input_test/input_test.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_requests.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

using L = port::A;

// The Hermit script's steps: holding with the setting off, holding with it
// on, the skip running, done, given up.
constexpr int kHoldOff = 1, kHoldOn = 3, kSkipping = 4, kHermitDone = 7, kGaveUp = 99;
constexpr int kCheckAt = 120, kGiveUpAt = 1501;

}  // namespace

std::string InputTest::holdSkipState(game::Runtime& rt) const {
  MainLoop* loop = links.loop;
  if (loop == nullptr) return {};
  const GameHooks& h = loop->hooks.game;
  const bool allowed = h.canHoldSkip && h.canHoldSkip(*loop);
  return util::printfText(" [held %.2f s, skipping %d, skippable %d, letterbox %d]", loop->screen.heldSeconds,
                          loop->screen.skipping ? 1 : 0, allowed ? 1 : 0, rt.letterbox);
}

void InputTest::bossGamePass(game::Runtime& rt, int, int) {
  MainLoop* loop = links.loop;
  BossFields& b = t.boss;
  ++t.step;
  const std::string suffix =
      " (wait " + std::to_string(t.step) + ", frame " + std::to_string(rt.frameNumber) + ")";
  if (t.step == kCheckAt) {
    // The mode (2 to 6 while a Boss Mode run is on) and the boss being
    // fought (its row of the boss starts, 2 for the Hermit) are two fields.
    const int chapter = rt.mem.u8(L::kChapter);
    const int mode = rt.bossMode.id;
    const int boss = rt.bossMode.index;
    recordCheck(mode >= 2 && mode <= 6 && boss == 2 && chapter == 2 && rt.pcMode == 0,
                "Boss Mode (the Hermit): chapter " + std::to_string(chapter + 1) + ", boss " + std::to_string(boss) +
                    suffix);
  }
  if (loop == nullptr) return;
  const GameHooks& h = loop->hooks.game;
  const bool scene = h.canSkipCutscene && h.canSkipCutscene(*loop);
  const bool allowed = h.canHoldSkip && h.canHoldSkip(*loop);
  const int held = t.step - b.mark;
  const auto next = [&](int hermitStep) {
    t.hermitStep = hermitStep;
    b.mark = t.step;
  };
  game::LaunchConfig* live = links.live;
  switch (t.hermitStep) {
    case 0:
      if (allowed) {
        b.holdSkip = live ? live->holdskip : 1;
        if (live) live->holdskip = 0;
        keyDown(SDLK_1, SDL_SCANCODE_1);
        next(kHoldOff);
      }
      break;
    case kHoldOff:
      if (held == 40) {
        recordCheck(loop->screen.heldSeconds == 0 && !loop->screen.skipping && scene,
                    "Hold to Skip Cut-scenes Off: held 0.7 s, no ring" + suffix);
        if (live) live->holdskip = b.holdSkip;
        keyUp(SDLK_1, SDL_SCANCODE_1);
      } else if (held == 44) {
        keyDown(SDLK_1, SDL_SCANCODE_1);
        next(kHoldOn);
      }
      break;
    case kHoldOn:
      if (held == 60) {
        if (devSwitchOn("VESK_SKIP_SHOT")) loop->shot.due = true;
        const double hold = loop->screen.heldSeconds;
        recordCheck(!loop->screen.skipping && hold > 0.8 && hold < 1.2 && allowed,
                    "On: start key pressed and held 1 s: the ring at " +
                        std::to_string(static_cast<int>(hold * 100 * 0.5)) + " %, no skip yet" + suffix +
                        holdSkipState(rt));
        float x = 0, y = 0, size = 0;
        const bool spot = game::skipRingSpot(rt, 1280, 720, 0, 1280, x, y, size);
        const float barTop = 720 - static_cast<float>(rt.letterbox) * 720 / 384;
        recordCheck(spot && std::fabs(x - 640) <= 1 && y > barTop && size < 60,
                    util::printfText("the ring in the bottom bar's middle (%.0f, %.0f, size %.0f)", static_cast<double>(x),
                                     static_cast<double>(y), static_cast<double>(size)) +
                        suffix + holdSkipState(rt));
      }
      if (loop->screen.skipping) {
        recordCheck(held >= 112 && held <= 126, "held 2 s: the skip starts (" + std::to_string(held) + " frames)" + suffix);
        next(kSkipping);
      }
      break;
    case kSkipping:
      if (!scene) {
        recordCheck(held < 61, "the skip: the cut-scene over within a second" + suffix);
        keyUp(SDLK_1, SDL_SCANCODE_1);
        next(kHermitDone);
      }
      break;
    default:
      break;
  }
  if (t.hermitStep >= kHoldOff && t.hermitStep < kHermitDone && t.step >= kGiveUpAt) {
    keyUp(SDLK_1, SDL_SCANCODE_1);
    next(kGaveUp);
  }
  if (t.step >= kCheckAt && (t.hermitStep == 0 || t.hermitStep >= kHermitDone) && !b.exitUsed) {
    b.exitUsed = true;
    loop->pause.exitGame();
  }
}

void InputTest::bossMenu(game::Runtime&, int width, int height) {
  game::Frontend* fe = links.frontend ? links.frontend() : nullptr;
  const int page = frontendPage(fe);
  recordCheck(page == 1, "Boss Mode, the pause's Exit: the main menu (screen " + std::to_string(page) + ")");
  const int boss = links.start ? links.start->bossMode : 0;
  recordCheck(boss == 0, "Boss Mode left: no boss kept for the next game (boss mode " + std::to_string(boss) + ")");
  float x = 0, y = 0;
  canvasToWindow(320, 220, width, height, 640, x, y);
  motionTo(0, static_cast<float>(width) / 2, y);
  t.stage = kStageClassicMenus;
  t.step = 0;
}

}  // namespace vesk

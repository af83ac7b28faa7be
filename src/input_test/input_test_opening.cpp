// The opening of the input test's second game: a chapter card, a cut-scene
// that the arcade program lets the player skip by its own means for a
// while, and later scenes that only the hold-to-skip may skip. While the
// game waits for player 1 to be able to shoot, this script holds and lets
// go of player 1's start key at chosen moments and checks that the ring and
// the skip appear only where they should: not on the card, not for a key
// still held from the card, not where the arcade has its own skip and not
// during a rescue's scene; Escape pauses and resumes a cut-scene.
#include <SDL3/SDL.h>

#include <string>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_later.h"
#include "src/loop/main_loop.h"

namespace vesk::later {
namespace {

using L = port::A;

// The chapter card's bit of the mode flags; the player-state byte once play
// is back.
constexpr std::uint8_t kCardBit = 0x20;
constexpr int kPlayBack = 2;
constexpr int kGaveUp = 99, kDone = 10;
constexpr int kMostHeld = 3001;

struct Scene {
  bool card, arcadeSkip, canSkip, canHold, paused, skipping;
  double hold;
};

Scene sceneOf(const MainLoop& l, game::Runtime& rt) {
  const GameHooks& h = l.hooks.game;
  return {
      (rt.mem.u8(L::kModeFlags) & kCardBit) != 0,
      rt.mem.u32(L::kSkippable) != 0,
      h.canSkipCutscene && h.canSkipCutscene(l),
      h.canHoldSkip && h.canHoldSkip(l),
      l.paused,
      l.screen.skipping,
      l.screen.heldSeconds,
  };
}

void startKey(InputTest& test, bool down) {
  if (down)
    test.keyDown(SDLK_1, SDL_SCANCODE_1);
  else
    test.keyUp(SDLK_1, SDL_SCANCODE_1);
}

}  // namespace

void openingWaitPass(InputTest& test, game::Runtime& rt) {
  MainLoop* loop = test.links.loop;
  if (!loop) return;
  InputTestState& t = test.t;
  LaterGameFields& f = t.later;
  const Scene s = sceneOf(*loop, rt);
  const int held = t.wait - f.openingMark;
  const std::string suffix =
      " (wait " + std::to_string(t.wait) + ", frame " + std::to_string(rt.frameNumber) + ")";
  const auto mark = [&] { f.openingMark = t.wait; };
  switch (t.openingStep) {
    case 0:
      if (!s.paused && (s.card || s.canSkip)) {
        test.recordCheck(s.card, "the opening: the key held from the chapter card on" + suffix);
        startKey(test, true);
        t.openingStep = 1;
        mark();
        f.ringFrames = 0;
      }
      break;
    case 1:
      if (held >= kMostHeld) {
        t.openingStep = kGaveUp;
      } else if (s.card) {
        if (s.hold > 0 || s.skipping) ++f.ringFrames;
        mark();
      } else if (!s.canHold) {
        mark();
      } else if (held == 30) {
        test.recordCheck(f.ringFrames == 0, "start key held on the chapter card: no ring there (" +
                                                std::to_string(f.ringFrames) + " frames with one)" + suffix);
        test.recordCheck(s.hold == 0 && !s.skipping && s.canHold,
                         "start key held from the card into the cut-scene: no ring without a new press" + suffix);
        startKey(test, false);
        t.openingStep = 2;
        mark();
      }
      break;
    case 2:
      if (held == 4) {
        test.pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      } else if (held == 8) {
        test.recordCheck(s.paused, "Escape in a cut-scene: the pause" + suffix);
        test.pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      } else if (held == 12) {
        test.recordCheck(!s.paused, "Escape again: the cut-scene goes on" + suffix);
        t.openingStep = 3;
      }
      break;
    case 3:
      if (s.arcadeSkip && s.canSkip) {
        startKey(test, true);
        t.openingStep = 4;
        mark();
      }
      break;
    case 4:
      if (held == 190) {
        test.recordCheck(s.arcadeSkip && s.hold == 0 && !s.skipping && s.canSkip,
                         "start key pressed and held 3.2 s where the arcade has its own skip: no ring, no skip" +
                             suffix);
        startKey(test, false);
        t.openingStep = 5;
      }
      break;
    case 5:
      if (!s.arcadeSkip && s.canHold) {
        startKey(test, true);
        t.openingStep = 6;
        mark();
      }
      break;
    case 6:
      if (held == 60) {
        test.recordCheck(!s.skipping && s.hold > 0.8 && s.hold < 1.2 && s.canHold,
                         "after the SKIP section: a new press held 1 s: the ring at " +
                             std::to_string(int(s.hold * 100 * 0.5)) + " %" + suffix + test.holdSkipState(rt));
        startKey(test, false);
      } else if (held == 64) {
        test.recordCheck(!s.skipping && s.hold == 0 && s.canSkip,
                         "let go early: the ring gone, the cut-scene goes on" + suffix);
        t.openingStep = 7;
      }
      break;
    case 7:
      if (held == 66) {
        loop->screen.rewardScene = true;
        startKey(test, true);
        t.openingStep = 8;
        mark();
        f.ringFrames = 0;
      }
      break;
    case 8:
      if (s.canSkip) {
        if (s.hold > 0 || s.skipping || s.canHold) ++f.ringFrames;
      } else {
        test.recordCheck(f.ringFrames == 0 && held >= 31, "a rescue's gift scene: key held " + std::to_string(held) +
                                                              " frames to the scene's end, no ring, no skip (" +
                                                              std::to_string(f.ringFrames) + " frames with one)" +
                                                              suffix);
        startKey(test, false);
        t.openingStep = 9;
        f.ringFrames = 0;
      }
      break;
    default:
      break;
  }
}

void openingAfterWait(InputTest& test, game::Runtime& rt) {
  MainLoop* loop = test.links.loop;
  InputTestState& t = test.t;
  if (!loop || t.openingStep != 9 || rt.mem.u8(L::kLetterboxTarget) != kPlayBack) return;
  if (++t.later.ringFrames < 3) return;
  test.recordCheck(!loop->screen.rewardScene, "the rescue's lock gone once the play is back (frame " +
                                                  std::to_string(rt.frameNumber) + ")");
  t.openingStep = kDone;
}

}  // namespace vesk::later

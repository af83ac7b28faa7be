// The hold-to-skip of a cut-scene: fire held through two seconds of passes
// fast-forwards it. A pass counts a quarter second at most, so one stalled
// frame cannot skip; a hold that began before the cut-scene counts only
// after a release.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/loop/game_screen.h"
#include "src/loop/main_loop.h"
#include "src/loop/skip_rules.h"

namespace vesk {
namespace {

constexpr double kHoldSeconds = 2.0, kMostOfAPass = 0.25;
constexpr std::uint64_t kTraceEvery = 30;

bool call(const std::function<bool()>& f) { return f && f(); }

// The audio's skip flag, which its mixer reads under its own lock.
void audioSkip(MainLoop& l, bool on) {
  if (!l.s.audio) return;
  const std::lock_guard<std::recursive_mutex> lock(l.s.audio->mixerLock());
  l.s.audio->fastForward = on;
}

}  // namespace

bool GameScreen::skipHeld(const MainLoop& l) const {
  if (leftHeld || (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0) return true;
  // A key counts while the keyboard still shows it down: a release lost
  // with the focus does not hold on. The scripted runs (the input test, the
  // typing mode's test play) send keys the keyboard never shows: their mark
  // counts.
  const bool marksAlone = l.inputTest() || l.s.run.qwelPlay;
  int count = 0;
  const bool* down = SDL_GetKeyboardState(&count);
  for (int code = 1; code < static_cast<int>(heldKeys.size()); ++code)
    if (heldKeys[static_cast<std::size_t>(code)] &&
        (marksAlone || (down != nullptr && code < count && down[code])))
      return true;
  return call(l.hooks.game.padFireHeld) || call(l.hooks.game.wiimoteFireHeld);
}

void GameScreen::traceSkip(const MainLoop& l, bool held) {
  const game::Runtime& rt = *l.game.runtime;
  if (rt.frameNumber % kTraceEvery != 0 || rt.frameNumber == tracedFrame) return;
  tracedFrame = rt.frameNumber;
  const GameHooks& h = l.hooks.game;
  std::fprintf(l.s.out,
               "frame %llu: skip trace: held %d stale %d fast %d heldS %.2f holdSkip %d reward %d/%d skip_on %u "
               "card %u\n",
               static_cast<unsigned long long>(rt.frameNumber), held ? 1 : 0, heldAtStart ? 1 : 0, skipping ? 1 : 0,
               heldSeconds, h.canHoldSkip && h.canHoldSkip(l) ? 1 : 0, rewardScene ? 1 : 0,
               rt.mem.u8(port::A::kLetterboxTarget), rt.mem.u32(port::A::kSkippable),
               rt.mem.u8(port::A::kModeFlags) & kHoldBlockedFlag);
}

void GameScreen::holdToSkip(MainLoop& l) {
  const std::uint64_t now = l.clock.now();
  double dt = 0;
  if (l.inputTest())
    dt = 1.0 / 60;
  else if (!firstClock && now > lastClock)
    dt = static_cast<double>(now - lastClock) / 1e9;
  firstClock = false;
  lastClock = now;
  if (l.w.screenState != kGameScreen) {
    // A button held while the game is entered never counts.
    heldSeconds = 0;
    heldAtStart = true;
    return;
  }
  if (l.paused) return;

  const GameHooks& h = l.hooks.game;
  const game::Runtime& rt = *l.game.runtime;
  const bool held = skipHeld(l);
  rewardScene = rewardSceneAfter(rewardScene, rt.mem);
  skippable = h.canSkipCutscene && h.canSkipCutscene(l);
  if (skippable && skipTrace) traceSkip(l, held);
  if (!skippable) {
    if (skipping) {
      skipping = false;
      audioSkip(l, false);
      SDL_Log("cut-scene skip: done at frame %llu", static_cast<unsigned long long>(rt.frameNumber));
    }
    heldSeconds = 0;
    heldAtStart = held;
    return;
  }
  if (skipping) return;
  if (!(h.canHoldSkip && h.canHoldSkip(l))) {
    heldSeconds = 0;
    heldAtStart = held;
  } else if (!held) {
    heldAtStart = false;
    heldSeconds = 0;
  } else if (heldAtStart) {
    heldSeconds = 0;  // released first
  } else {
    heldSeconds += std::min(dt, kMostOfAPass);
    if (heldSeconds >= kHoldSeconds) {
      skipping = true;
      audioSkip(l, true);
      SDL_Log("cut-scene skip: held %.1f s, from frame %llu", heldSeconds,
              static_cast<unsigned long long>(rt.frameNumber));
    }
  }
}

}  // namespace vesk

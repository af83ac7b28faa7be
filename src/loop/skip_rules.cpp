// When a cut-scene may be skipped, by a pull and by holding fire.
#include "src/loop/skip_rules.h"

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "port/mem.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

using port::A;

constexpr std::uint16_t kGameMode = 4;
constexpr std::uint8_t kRewardBars = 5, kBarsLeaving = 2;

SkipFacts factsOf(const MainLoop& l) {
  SkipFacts f;
  f.online = l.online();
  f.attract = l.attractDemo;
  f.viewer = l.hooks.game.sceneViewer && l.hooks.game.sceneViewer();
  f.holdSkip = l.s.settings.holdskip != 0;
  f.typing = l.s.run.start.typing;
  f.reward = l.screen.rewardScene;
  return f;
}

}  // namespace

bool canSkipCutscene(port::Mem& mem, int letterbox, const SkipFacts& f) {
  if (f.online || f.attract || f.viewer) return false;
  return mem.u16(A::kMode) == kGameMode && mem.u32(A::kShotsLive) == 0 && letterbox > 0;
}

bool canHoldSkip(port::Mem& mem, int letterbox, const SkipFacts& f) {
  if (!f.holdSkip || f.reward || mem.u8(A::kLetterboxTarget) == kRewardBars) return false;
  if (!canSkipCutscene(mem, letterbox, f)) return false;
  return (f.typing || mem.u32(A::kSkippable) == 0) && (mem.u8(A::kModeFlags) & kHoldBlockedFlag) == 0;
}

bool rewardSceneAfter(bool reward, port::Mem& mem) {
  const std::uint8_t bars = mem.u8(A::kLetterboxTarget);
  if (bars == kRewardBars) return true;
  return reward && bars != kBarsLeaving && mem.u16(A::kMode) == kGameMode;
}

bool canSkipCutscene(const MainLoop& l) {
  const game::Runtime& rt = *l.game.runtime;
  return canSkipCutscene(rt.mem, rt.letterbox, factsOf(l));
}

bool canHoldSkip(const MainLoop& l) {
  const game::Runtime& rt = *l.game.runtime;
  return canHoldSkip(rt.mem, rt.letterbox, factsOf(l));
}

}  // namespace vesk

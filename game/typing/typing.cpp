/*
 * Lets go of typing targets while keeping the game's own task records consistent with the typing
 * state. Giving up or leaving play restores the life a target had, and writes it only after
 * isObject confirms that the record still holds the same object. Locks and delays are counted in
 * frames against now, 60 to the second.
 */
#include "game/typing/typing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "port/game.h"

namespace vesk::game {
namespace {

// Task record words that tell a target's object apart.
constexpr std::uint32_t kRoutine = 0x0, kGeneration = 0x8, kLife = 0x70, kFullLife = 0x72;
// A target seen this long ago still counts as on the screen.
constexpr std::uint64_t kLatchFrames = 60;

// Only presence counts, so a value of "0" also switches the option on.
bool envSet(const char* name) { return std::getenv(name) != nullptr; }

}  // namespace

Typing::Typing() : trace(envSet("VESK_QWEL_TRACE")), noLatch(envSet("VESK_QWEL_NOLATCH")) {}

bool Typing::isObject(Runtime& rt, const Target& target) {
  return rt.mem.u32(target.task + kRoutine) != 0 && rt.mem.u32(target.task + kGeneration) == target.generation;
}

// A life already at 0 or below stays there, so a dead object is not revived; a saved life below 2
// comes back as 1.
void Typing::release(Runtime& rt, Target& target) {
  const bool wasHolding = target.holding;
  target.holding = false;
  if (!wasHolding || !isObject(rt, target) || rt.mem.s16(target.task + kLife) <= 0) return;
  rt.mem.set16(target.task + kLife, std::uint16_t(target.savedLife < 2 ? 1 : target.savedLife));
}

void Typing::giveUp(Runtime& rt, Target& target) {
  if (target.autoShot) {
    target.killingShots = 0;
    target.autoAt = now + 60;
    return;
  }
  auto& mem = rt.mem;
  if (isObject(rt, target) && target.role == 0 && mem.s16(target.task + kFullLife) > 0 &&
      mem.s16(target.task + kLife) > 0)
    mem.set16(target.task + kLife, std::uint16_t(std::max<std::int16_t>(target.savedLife, 1)));
  if (trace)
    std::printf("frame %llu: QWEL gave up on %X (%d killing shots), hp back to %d\n", (unsigned long long)now,
                target.task, target.killingShots, int(mem.s16(target.task + kLife)));
  target.holding = false;
  // Outlasts the latch: given up at frame 100, the target stays unlockable through 160, and at 161
  // a sighting from frame 100 has expired, so it must be seen anew.
  target.noLockUntil = now + kLatchFrames + 1;
  target.killingShots = 0;
  if (locked == target.task) locked = 0;
  target.prompt = newPrompt(rt, target);
  target.typed = 0;
  target.firstKeyTime = -1;
  skipPunct(target);
}

void Typing::drop(std::uint32_t task) {
  targets.erase(task);
  if (locked == task) locked = 0;
}

// Lives are restored before the clear, because savedLife is kept only in the targets.
void Typing::leavePlay(Runtime& rt) {
  for (auto& [task, target] : targets) release(rt, target);
  targets.clear();
  labels.clear();
  keys.clear();
  shots.clear();
  bossHp.clear();
  shown.clear();
  locked = 0;
  emptySince = 0;
}

bool Typing::lockable(const Target& target) const {
  if (noLatch) return target.seen;
  if (now < target.noLockUntil) return false;
  return target.seen || (target.lastSeen != 0 && now <= target.lastSeen + kLatchFrames);
}

// The negated test also turns NaN into 0.
std::uint64_t Typing::framesOf(float seconds) {
  // Held below 2^63 frames, which no game reaches.
  if (!(seconds > 0)) return 0;
  const double frames = std::min(double(seconds) * 60.0, 9.2e18);
  return std::uint64_t(frames);
}

// For example, 0.01 s is 0.6 frames, cut to 0, then raised to 1.
std::uint64_t Typing::dueAfter(float seconds) { return std::max<std::uint64_t>(framesOf(seconds), 1); }

}  // namespace vesk::game

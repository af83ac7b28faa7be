#include "game/typing/typing.h"

#include <cstdlib>

#include "game/runtime/runtime.h"
#include "port/game.h"

namespace vesk::game {
namespace {

// Task record words that tell a target's object apart.
constexpr std::uint32_t kRoutine = 0x0, kGeneration = 0x8, kLife = 0x70;

bool envSet(const char* name) { return std::getenv(name) != nullptr; }

}  // namespace

// The typing state whose hold hooks are installed, null when none are.
static Typing* gHolder = nullptr;

Typing::Typing() : trace(envSet("VESK_QWEL_TRACE")), noLatch(envSet("VESK_QWEL_NOLATCH")) {}

Typing::~Typing() {
  if (gHolder != this) return;
  gHolder = nullptr;
  port::gAttackHold = nullptr;
  port::gHitHold = nullptr;
  port::gPreyHold = nullptr;
  port::gBossHold = nullptr;
  gQwelProjectileHold = nullptr;
}

void Typing::release(Runtime& rt, Target& target) {
  const bool wasHolding = target.holding;
  target.holding = false;
  if (!wasHolding) return;
  auto& mem = rt.mem;
  if (mem.u32(target.task + kRoutine) == 0 || mem.u32(target.task + kGeneration) != target.generation) return;
  if (mem.s16(target.task + kLife) <= 0) return;
  mem.set16(target.task + kLife, std::uint16_t(target.savedLife < 2 ? 1 : target.savedLife));
}

}  // namespace vesk::game

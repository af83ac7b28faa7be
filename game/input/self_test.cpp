/*
 * Restores state between test steps, writing player records straight into the runtime's memory and
 * pad settings through the launch config.
 */
#include "game/input/self_test.h"

#include "game/input/pads.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

constexpr std::int32_t kInPlay = 5;  // a player record's state while its player plays

}  // namespace

void keepPlayersAlive(Runtime& runtime) {
  for (int s = 0; s < 2; ++s) {
    const std::uint32_t rec = runtime.seat_record(s);
    if (runtime.mem.s32(rec) == kInPlay && runtime.mem.s32(rec + 12) < 5)
      runtime.mem.set32(rec + 12, 9);
  }
}

void resetPadBlock(LaunchConfig& config, Pads& pads, int seat, int style) {
  PadSettings& block = config.pads[std::size_t(seat)];
  // Replacing the whole block drops whatever an earlier step changed; the style must be set before
  // configure() applies it.
  block = PadSettings{};
  block.style = style;
  pads.configure(config);
}

}  // namespace vesk::game

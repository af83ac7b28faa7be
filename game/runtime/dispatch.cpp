#include <cstdlib>
#include <string_view>

#include "game/runtime/dispatch_table.h"
#include "game/runtime/runtime.h"

namespace vesk::game {
namespace {

// A developer's way to see the game without one routine: VESK_STALL_ROUTINE
// names it in hexadecimal, with or without "0x".
std::uint32_t stalledRoutine() {
  static const std::uint32_t stalled = [] {
    const char* text = std::getenv("VESK_STALL_ROUTINE");
    return text ? static_cast<std::uint32_t>(std::strtoull(text, nullptr, 16)) : 0u;
  }();
  return stalled;
}

}  // namespace

bool Runtime::dispatch(U routine, const U* args) {
  if (routine != 0 && routine == stalledRoutine()) return false;
  // The boss part drawn next, read by the geometrizer capture.
  if (routine == 0x87560 || routine == 0x9A040 || routine == 0x9A280) bossPart = args[0];
  const DispatchRow<Runtime>* row = findRoutine<Runtime>(routine);
  return row && row->call(*this, args);
}

}  // namespace vesk::game

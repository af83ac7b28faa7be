/*
 * Writes zero into the lives words of chosen seats in the game's memory. A listed frame only arms
 * the request, which stays pending over later ticks until a chosen seat in play has been emptied.
 */
#include "src/loop/lives_out.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "port/layout.h"
#include "src/start/dev_switches.h"

namespace vesk {
namespace {

constexpr std::uint32_t kPlaying = 5;    // the player state of a seat in play
constexpr std::uint32_t kLivesAt = 12;   // the lives word in a seat's record

}  // namespace

unsigned LivesOut::seatsFromEnvironment() {
  const char* mask = devSwitch("VESK_LIVES_OUT_SEATS");
  return mask ? static_cast<unsigned>(std::strtoul(mask, nullptr, 0)) : 15u;
}

void LivesOut::armedTick(game::Runtime& rt, const std::vector<std::uint64_t>& frames) {
  if (rt.frameNumber < last_) pending_ = false;
  last_ = rt.frameNumber;
  if (std::find(frames.begin(), frames.end(), rt.frameNumber) != frames.end()) pending_ = true;
  if (!pending_ || (rt.mem.u8(port::A::kModeFlags) & 1) == 0) return;
  for (int seat = 0; seat < rt.seat_count(); ++seat) {
    const std::uint32_t record = rt.seat_record(seat);
    if ((seats_ >> seat & 1) && rt.mem.u32(record) == kPlaying) {
      rt.mem.set32(record + kLivesAt, 0);
      // One emptied seat disarms the request, but the loop goes on, so the other chosen seats in
      // play go in the same tick.
      pending_ = false;
    }
  }
}

}  // namespace vesk

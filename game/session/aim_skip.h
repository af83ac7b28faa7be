// The routines that automatic aiming leaves alone (VESK_AIM_SKIP: their
// hexadecimal addresses, apart by any other character), from the frame of
// VESK_AIM_SKIP_FROM on; both read once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk::game {

// The addresses of a list.
std::vector<std::uint32_t> aimSkipList(std::string_view text);
// An object running the routine is no target in this frame.
bool aimSkipped(std::uint32_t routine, std::uint64_t frame);

}  // namespace vesk::game

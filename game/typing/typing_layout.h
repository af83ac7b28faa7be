// Work memory that the typing mode reads beyond the game's common layout.
#pragma once

#include <cstdint>

namespace vesk::game::typing {

// The people that have appeared so far in the chapter (16-bit).
constexpr std::uint32_t kPeopleAppeared = 0x51F426;

}  // namespace vesk::game::typing

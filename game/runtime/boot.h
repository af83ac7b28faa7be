// The work-memory state that the arcade board's start-up code leaves before
// the game program's first frame, and the player's settings written over it.
#pragma once

#include <cstdint>
#include <functional>

#include "port/mem.h"

namespace vesk::game::boot {

// The player's settings that the game logic reads from work memory.
struct Settings {
  std::int32_t difficulty = 2;
  std::int32_t lives = 9;  // a lives code: 0..11 selects a ROM row, 0xNM gives N and at most M
  std::int32_t blood = 0;
  std::uint8_t freePlay = 1;
};

// A lives code that is not valid becomes 9.
std::int32_t normalLives(std::int32_t code);

// Writes the settings into work memory; normalises `lives` in place.
void applySettings(port::Mem& mem, Settings& settings);

// The board's settings checksum over the bytes [from, to].
std::uint16_t settingsChecksum(port::Mem& mem, std::uint32_t from, std::uint32_t to);

// Boots a zeroed work memory from the arcade program's ROM; calls
// applySettings where the start-up sequence writes the player's choices.
void bootWorkRam(port::Mem& mem, const std::function<void()>& applySettings);

}  // namespace vesk::game::boot

// The input test's scenario records: each group's saved values, flags and
// counters, fields of the test state. The menu scenarios and the second
// game's later stretches keep theirs in their own headers.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/input/virtual_pad.h"

#include "src/input_test/input_test_fields_later.h"
#include "src/input_test/input_test_fields_menus.h"

namespace vesk {

// The first game: window sizes, trigger edges and timing; the keyboard
// players, the pause and the mice.
struct FirstGameFields {
  int wantW = 0, wantH = 0;      // the window size asked for
  float p2AtResizeX = 0, p2AtResizeY = 0;  // player 2's gun when the size changed
  std::array<float, 4> gunsAt110{};        // players 1 and 2's guns: x, y
  std::array<float, 4> pointersAt150{};    // players 1 and 2's pointers: x, y
  std::uint32_t shotEnable = 0;            // the game's shot-enable word while paused
};

// The second game's start, play, auto reload and four keyboard players.
struct SecondGameFields {
  float autoReloadWas = 0;
  float p3x = 0, p4y = 0;  // players 3 and 4's pointers before the keys
  std::array<int, 4> counts{};  // shots P3 P4, reloads P3 P4
};

// PC Mode seats and the players' choice by a pad.
struct PcSeatsFields {
  bool saved = false;
  int players = 0, p3input = 0;
  std::array<int, 4> bots{};
  std::array<int, 4> picks{};
  std::array<int, 4> gamePicks{};  // the next game's picks and computer seats
  int gameCpuSeats = 0;
  std::function<void()> startCallback;
  bool started = false;
  std::array<int, 4> picksAtStart{};
  int rememberedPick = 0;
  int playersForDialog = 0;
  std::unique_ptr<game::VPad> pad;  // the virtual Xbox pad of the scenario
};

// Boss Mode with the Hermit and its hold-to-skip.
struct BossFields {
  int mark = 0;          // the step at which the Hermit step last changed
  std::uint8_t holdSkip = 0;  // the player's Hold to Skip setting
  bool exitUsed = false;
};

}  // namespace vesk

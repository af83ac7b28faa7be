// The game boot's choices that follow from the session's state alone: the
// route choices checked against the loaded game, the chapter and whether
// the title shows, the CPU seats and the inputs the host sends for them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "net/wire.h"

namespace vesk {

// Checks the route choices against the loaded game's event tables: first
// the items the command line kept out of the map ({chapter, event, choice}:
// a chapter below 1, an event outside 0..99), then every choice (chapter
// index x 100 + event) in key order. A choice the event does not branch by
// is kept with a warning on err; a chapter that does not exist or a choice
// the event does not offer ends the check: false with the error.
bool checkRoutes(port::Mem& mem, const std::map<int, int>& routes,
                 const std::vector<std::array<int, 3>>& refused, std::FILE* err,
                 std::string& error);

// The chapter index the game starts at: the first of pending, menu and
// command line that is 0 or more, the setting when it is 1 to 3, else the
// chapter the loaded memory holds.
int bootChapter(int pending, int menu, int commandLine, int setting, std::int8_t loaded);

// Whether the title shows before the chapter.
struct TitleChoice {
  int override = -1;  // the menus': 0 no title, 1 title
  int choice = -1;    // --title 1, --no-title 0
  bool interactive = true, setting = true, inputTest = false, autoStart = false;
};
bool showTitle(const TitleChoice& t, int chapter);

// The seats CPU players take and their levels.
struct CpuSeats {
  std::uint32_t mask = 0;  // bit s: seat s (1 to 3)
  std::array<int, 4> levels{};
};
struct CpuSeatRules {
  std::array<int, 4> levels{};  // seat 1's, then p2bot, p3bot, p4bot
  bool online = false, fourSeats = false, host = true;
  bool onePerPc = false;  // every computer plays one seat
  bool pcMode = false;
  std::uint32_t pcCpuSeats = 0xFFFFFFFFu;  // PC Mode's CPU seats; the sign bit: all
};
CpuSeats cpuSeats(const CpuSeatRules& r);

// Half the game picture's width in arcade screen units for the aspect
// setting (1 and 2 the narrower pictures).
float cpuHalfWidth(int aspect);

// One CPU seat's input for a frame: writes the gun and returns the start
// flag.
using CpuSeatInput = std::function<bool(game::Runtime&, int seat, std::uint64_t frame,
                                        game::Runtime::GunInput& gun)>;
// Fills the slots of the frame's input (seats 1, 3, 2, 4 in slot order)
// that the host plays for the CPU, seats 2 to 4 in turn.
void netHostSeats(game::Runtime& runtime, std::uint64_t frame, net::Frame& input,
                  std::uint32_t mask, const CpuSeatInput& seatInput);

}  // namespace vesk

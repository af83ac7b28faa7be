// The next game's choices, in the one record the game's boot reads. The
// command line writes it as it is read; from then on the menus' starts, the
// online host's settings, Chapter Retry, the cut-scene viewer's start and the
// attract write it. A start of another kind, a failed start and leaving a
// game put its per-game choices back (forgetGame).
#pragma once

#include <array>
#include <cstdint>

namespace vesk {

// The boot request of a start: the game, or the attract with its title.
enum BootRequest : int { kNoBootRequest = -1, kBootTheGame = 0, kBootTheAttract = 1 };

// Every seat may be a CPU seat of PC Mode (the sign bit stands for all).
constexpr std::uint32_t kAllPcCpuSeats = 0xFFFFFFFFu;

struct GameStart {
  // Where the game starts; -1 none.
  int request = kNoBootRequest;  // the boot request: with none the title setting decides
  int chapter = -1;              // the menus' chapter (0 on a plain start)
  int event = -1;                // the Cheat screen's event
  int retryChapter = -1;         // the chapter Chapter Retry plays again, for its boot only

  // The mode.
  bool typing = false;     // the typing game
  int survivalArena = -1;  // -1 no survival
  int bossMode = 0;        // 2..5 one boss, 6 all; 0 none
  int hordeSize = 0;       // 1 low, 2 normal, 3 high; 0 no horde
  int hordeMenuSize = 0;   // the size the Horde page shows
  bool pcMode = false;
  std::array<int, 4> pcChars{1, 0, 1, 2};  // PC Mode's seat characters
  std::uint32_t pcCpuSeats = kAllPcCpuSeats;  // a bit a seat

  // The cut-scene viewer's entry whose scene the game plays (its players,
  // models and routes); -1 none.
  int sceneEntry = -1;

  // The Character Select's picks (characters=); 0: the seat's own.
  std::array<int, 4> charPick{};

  // Puts the per-game choices back to none: the place, the mode, PC Mode's
  // seats and the viewer's scene, so that nothing of one game reaches the
  // next game of another kind. The boot request, the Character Select's
  // picks and the Horde page's size stay.
  void forgetGame() { *this = GameStart{.request = request, .hordeMenuSize = hordeMenuSize, .charPick = charPick}; }
};

}  // namespace vesk

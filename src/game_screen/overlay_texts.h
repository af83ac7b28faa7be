// The session's texts over the game, as numbers and lines: the text scale
// limit and the scales by picture height, the cut-scene hint's fade and
// colours, the round-trip tag's colours, the skip ring's fill, and the three
// lists the HUD draws itself (the developer lines, the pause menu's lines
// and the CPU team's shown seats), with the rule that offers Retry Chapter.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk {
namespace game {
class Runtime;
struct Pause;
}  // namespace game

// 1 under 120 pixels of height, else (ph + 240) / 360, at most 6.
int textScaleLimit(int ph);
// The trailer tag's scale (2 from 720 pixels), the notice box's (3 from
// 720) and the calibration target's (4 from 720).
inline int trailerScale(int ph) { return ph >= 720 ? 2 : 1; }
inline int noticeScale(int ph) { return ph >= 720 ? 3 : 2; }
inline int targetScale(int ph) { return ph >= 720 ? 4 : 3; }

// An overlay's background alpha and text colour.
struct OverlayColours {
  int alpha = 0;
  std::array<int, 3> text{};
};
// The cut-scene hint's level 0 to 8: 8 while the viewer's panel is open and
// it plays; else 8 for 2000 ms after the hint time (0: none), fading over
// the last 500 ms.
int hintLevel(bool panelOpen, int viewerState, std::uint64_t hintTime, std::uint64_t now);
OverlayColours hintColours(int level);
// The round-trip tag's colours by link level 0 to 2.
OverlayColours roundTripColours(int level);
// "<ms> ms", with "  LAG" when lagging.
std::string roundTripText(int ms, bool lagging);
// The skip ring's fill: none until the button was held 0.15 s; full while
// the skip runs, else half a ring a second.
std::optional<float> skipRingFill(double heldSeconds, bool skipping);

// The pause menu's title and item lines; empty when it offers none of its
// optional items and is not a game-over menu.
std::vector<std::string> pauseLinesOf(const game::Pause& pause);
// The index of the Photo Mode item that an online game shows greyed, -1 none.
int photoItemGreyed(const game::Pause& pause);

// The developer lines that the HUD shows.
std::vector<std::string> hudLines(game::Runtime& rt, bool paused);

// What else keeps Retry Chapter from the menus: the modes and runs in which
// a chapter cannot be played again.
struct RetryBlocks {
  bool online = false, boss = false, survival = false, typing = false, horde = false, viewer = false;
};
// True when the runtime's retry point holds a chapter 0 to 3 (-1, none,
// compared unsigned) and player 1 or 2 was in play then, and nothing blocks.
bool chapterRetryAllowed(const game::Runtime& rt, const RetryBlocks& blocks);

// Whether this computer shows the CPU team's sight of a seat: the team
// plays the seat and the game is offline, of two computers, or the seat is
// one of the free seats of a game of three or four computers.
bool teamSeatShown(int seat, bool team, int teamSeats, bool online, bool manyComputers, int freeSeats);

}  // namespace vesk

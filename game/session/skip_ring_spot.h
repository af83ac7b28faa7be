// Where the cut-scene skip ring goes while the skip button is held: inside
// the letterbox bars, on a spot where the arcade 2D layer shows nothing, so
// the ring hides none of the bars' text. The search starts at the screen's
// centre and moves outwards, the bottom bar before the top bar.
#pragma once

#include <cstdint>

namespace vesk::port {
class Mem;
}  // namespace vesk::port

namespace vesk::game {

class Runtime;

// The mode in which layer 2's first map entry is its blank tile.
inline constexpr std::uint32_t kBlankTileMode = 0x100A1;

// The ring's centre and size (the edge of its square) in a drawable of
// pw x ph pixels, with the arcade picture (x -248 to 248) from picLeft over
// picWidth pixels. letterbox: each bar's height in arcade lines; modeWord:
// the 2D layer's mode word. False when there are no bars or no spot is
// clear (x may have been written then). Reads the 2D layer through host
// pointers only: an unmapped page raises no fault, and nothing is
// allocated.
bool skipRingSpot(const port::Mem& mem, int letterbox, std::uint32_t modeWord, int pw, int ph, float picLeft,
                  float picWidth, float& x, float& y, float& size);
// The same with the running game's bars, 2D layer and mode word.
bool skipRingSpot(const Runtime& rt, int pw, int ph, float picLeft, float picWidth, float& x, float& y,
                  float& size);

}  // namespace vesk::game

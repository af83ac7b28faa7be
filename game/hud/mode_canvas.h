// The picture of a mode layer (survival, horde, the typing note): the seat
// canvas of the look the HUD's art follows, with its scale against the
// arcade picture and its unit; and the row of the first two seats' panels.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "game/hud/seat_canvas.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

struct ModeCanvas {
  SeatCanvas c;
  float k, u;  // 1.25 and 10 in the PC look, 1 and 8 in the arcade's
  std::size_t bytes() const { return std::size_t(c.w) * std::size_t(c.h) * 4; }
};

// False when the PC look is chosen but its sprites are not loaded.
inline bool modeCanvas(const Hud& hud, const Runtime& rt, ModeCanvas& m) {
  const bool pc = Hud::pcHudArt(rt);
  if (pc && hud.pcSprites.sprites.empty()) return false;
  m = {seatCanvas(pc), pc ? 1.25f : 1.0f, pc ? 10.0f : 8.0f};
  return true;
}

// The first two seats' bottom row: 36 units, 1.5 higher while the
// character set word is 7 (the seats' scores are printed as text too).
inline float seatRowBase(const Runtime& rt, const ModeCanvas& m) {
  return 36 * m.u - (rt.mem.u32(port::A::kCharacterSet) == 7 ? 1.5f * m.u : 0);
}

// A number after its mark ("+120", "X3"), formatted rather than summed
// from a literal and a temporary string (which GCC 12 at -O3 warns of
// falsely).
inline std::string markedNumber(char mark, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%d", mark, n);
  return text;
}

}  // namespace vesk::game

// Colour rules of mods, the HUD and the sights, applied to RGBA pixels.
//
// A mod writes a rule as text: a tint ("#ff8000", "tint 80ff00"), a hue
// rotation in degrees ("hue -45") or a multiplication ("mul 808080",
// "multiply ..."). The HUD and the sights build five-colour ramps themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk {

struct Recolour {
  enum Mode : std::uint8_t { kNone = 0, kTint = 1, kHue = 2, kMultiply = 3, kRamp = 4 };
  enum RampSelect : std::uint8_t { kAll = 0, kBlueDominant = 1, kRedDominant = 2 };

  std::uint8_t mode = kNone;
  float hue = 0;  // degrees
  std::uint8_t color[3] = {255, 255, 255};
  std::uint8_t ramp[5][3] = {};  // dark to bright
  std::uint8_t rampSelect = kAll;
};

// True, with the rule in out, when the text is a valid rule; out is left as
// it was otherwise.
bool parseRecolour(const std::string& text, Recolour& out);

// Applies the rule to count RGBA pixels in place. Pixels of alpha 0 and the
// alpha of every pixel stay as they are.
void recolourRgba(std::uint8_t* pixels, std::size_t count, const Recolour& rule);

}  // namespace vesk

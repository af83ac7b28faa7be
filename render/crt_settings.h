// The player's CRT filter choice and the words of its presets.
#pragma once

#include <string_view>

namespace vesk {

struct CrtSettings {
  int preset = 0;  // 0 off, 1 arcade monitor, 2 consumer TV, 3 sharp scanlines, 4 custom
  // The custom preset's levels.
  int scan = 8;
  int mask = 6;
  int maskType = 1;
  int curve = 3;
  int bloom = 3;
  int bright = 5;
  bool crispSights = true;   // the sights are drawn after the filter, sharp
  bool shotFiltered = true;  // screenshots pass through the filter
  bool operator==(const CrtSettings&) const = default;
};

// The settings word of a preset; "off" for a number that is none.
const char* crtPresetKey(int preset);
// The display name of a preset ("Off" for a number that is none) and of a
// mask type (clamped to 0-3).
const char* crtPresetName(int preset);
const char* crtMaskName(int maskType);
// The preset of a settings word (today's words, their digits, and the older
// words); -1 for anything else. Case matters.
int crtPresetParse(std::string_view text);

}  // namespace vesk

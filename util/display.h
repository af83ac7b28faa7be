// Display and window helpers: sizes with their settings keys, and the live
// full-screen state that the settings file keeps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::util {

// A size in pixels, width first. A width or height of 0 or below is "auto".
struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Size&) const = default;
};

// "1920x1080", or "auto" when either side is not positive.
std::string sizeKey(Size size);
// Reads "%dx%d"; a width outside 320..16384 or a height outside 240..16384
// (or a key that is no size) gives 0x0.
Size parseSize(std::string_view key);

// The full-screen state the player chose while the program runs: -1 not yet
// switched, 1 full screen, 0 a window.
int& fullscreenLive();

}  // namespace vesk::util

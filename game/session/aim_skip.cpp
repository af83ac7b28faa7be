/*
 * Reads a list of hexadecimal routine addresses from the environment and answers whether a routine
 * is on it in a given frame.
 */
#include "game/session/aim_skip.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vesk::game {

std::vector<std::uint32_t> aimSkipList(std::string_view text) {
  std::vector<std::uint32_t> out;
  std::uint64_t value = 0;
  bool digits = false;
  for (const char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      // Only the low 32 bits are kept, so of more than eight digits the last eight count.
      value = (value << 4 | static_cast<unsigned>(d)) & 0xFFFFFFFFu;
      digits = true;
    } else if (digits) {
      out.push_back(static_cast<std::uint32_t>(value));
      value = 0;
      digits = false;
    }
  }
  // A number that ends the text has no separator after it to store it.
  if (digits) out.push_back(static_cast<std::uint32_t>(value));
  return out;
}

bool aimSkipped(std::uint32_t routine, std::uint64_t frame) {
  // Built at the first call and kept, so later changes to the environment have no effect.
  static const std::vector<std::uint32_t> skipped = [] {
    const char* v = SDL_getenv("VESK_AIM_SKIP");
    return v ? aimSkipList(v) : std::vector<std::uint32_t>{};
  }();
  static const std::uint64_t from = [] {
    const char* v = SDL_getenv("VESK_AIM_SKIP_FROM");
    return v ? std::strtoull(v, nullptr, 10) : 0ull;
  }();
  return frame >= from && std::find(skipped.begin(), skipped.end(), routine) != skipped.end();
}

}  // namespace vesk::game

#pragma once

// Helpers shared by the font tests: loading synthetic fonts and the fonts of
// Debian's font packages.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/text/ttf_font.h"

namespace vesk::test {

inline std::vector<uint8_t> toBytes(const std::string& s) { return {s.begin(), s.end()}; }

// Loads bytes into the font, failing the test with the reader's reason.
inline void loadOrFail(render::TtfFont& font, const std::string& bytes) {
  std::string err;
  ASSERT_TRUE(font.loadMemory(toBytes(bytes), err)) << err;
}

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFreeFontDir = "/usr/share/fonts/opentype/freefont/";
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

}  // namespace vesk::test

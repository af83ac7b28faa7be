// The arcade palette effects from a synthetic main program image.
#include <gtest/gtest.h>

#include <array>

#include "src/viewer/palette_fx.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::ArcadePaletteFx;

// An image that holds the colour tables, each word its own offset's low 15 bits.
ArcadePaletteFx fxWithTables() {
  ArcadePaletteFx fx;
  fx.rom.assign(0xAB120 + 2 * 90, 0);
  auto put = [&](std::size_t at, std::uint16_t w) {
    fx.rom[at] = static_cast<std::uint8_t>(w & 0xFF);
    fx.rom[at + 1] = static_cast<std::uint8_t>(w >> 8);
  };
  for (int i = 0; i < 90; ++i) put(0xAB120 + 2 * i, static_cast<std::uint16_t>(0x100 + i));
  for (std::size_t at = 0xA35E8; at < 0xA3620; at += 2) put(at, 0x7FFF);
  return fx;
}

std::array<std::uint16_t, 1024> compute(const ArcadePaletteFx& fx, int t) {
  std::array<std::uint16_t, 1024> out;
  out.fill(0xABCD);
  fx.compute(t, {}, out.data());
  return out;
}

TEST(ArcadePaletteFx, TheFirstFrame) {
  const auto fx = fxWithTables();
  const auto out = compute(fx, 0);
  EXPECT_EQ(out[1017], 0x8100);
  EXPECT_EQ(out[1016], 0x8102);  // i = 2
  for (int slot : {1008, 1007, 1006, 1005, 1001}) EXPECT_EQ(out[slot], 0x8000) << slot;
  // v = 26: each field 31 * 26 >> 5 = 25, cleared to 24.
  EXPECT_EQ(out[999], 0x8000 | 24 | 24 << 5 | 24 << 10);
  EXPECT_EQ(out[984], 0x801F);
  EXPECT_EQ(out[959], 0x8000);
  for (int slot = 0; slot < 1024; ++slot) {
    const bool written = slot == 959 || slot == 984 || (slot >= 986 && slot <= 1017 && slot != 995 &&
                                                        (slot < 1002 || slot > 1004));
    if (!written) {
      EXPECT_EQ(out[slot], 0) << slot;
    }
  }
}

TEST(ArcadePaletteFx, PulsesAndTriangles) {
  const auto fx = fxWithTables();
  // The 96-frame pulse peaks at 47 and 48 and is back at 0 by 95.
  constexpr std::uint16_t kFull = 0xFBDE;  // 0x7FFF faded with s = 31
  EXPECT_EQ(compute(fx, 47)[1008], kFull);
  EXPECT_EQ(compute(fx, 48)[1008], kFull);
  EXPECT_EQ(compute(fx, 95)[1008], 0x8000);
  const auto peak = compute(fx, 31);  // the 64-frame triangle at 31
  EXPECT_EQ(peak[984], 0x800C);
  EXPECT_EQ(peak[959], 0x800C);
  EXPECT_EQ(peak[1000], kFull);
  // s = 16 in the 96-frame pulse (tri 24 / 1.5): each field 15, cleared to 14.
  EXPECT_EQ(compute(fx, 24)[1007], 0xB9CE);
}

TEST(ArcadePaletteFx, MissingAndShortImages) {
  ArcadePaletteFx none;
  std::string error;
  EXPECT_FALSE(none.load("/no/such/folder", error));
  EXPECT_FALSE(error.empty());
  const auto zero = compute(none, 10);
  for (const std::uint16_t w : zero) EXPECT_EQ(w, 0);

  vesk::test::TempDir dir;
  dir.write("maincpu.bin", std::string("\x34\x12", 2));
  ArcadePaletteFx tiny;
  ASSERT_TRUE(tiny.load(dir.path().string(), error)) << error;
  EXPECT_EQ(tiny.rom16(0), 0x1234);
  EXPECT_EQ(tiny.rom16(1), 0);
  const auto out = compute(tiny, 10);
  EXPECT_EQ(out[1017], 0x8000);
  EXPECT_EQ(out[1008], 0x8000);
  EXPECT_EQ(out[995], 0);
}

}  // namespace

// The enemy frame brackets (the hit context, the shadow height, the draw and
// the motion clocks) and the pack coin in both of its generators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kObj = 0x560000, kSeed = 0x543AF0;

struct FrameHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> calls;
  void shadow_setup(F height) override { calls.push_back("shadow " + std::to_string(height)); }
  void object_draw(U obj) override {
    calls.push_back("draw at clocks " + std::to_string(mem.u32(obj + 248)) + " " + std::to_string(mem.u32(obj + 268)));
  }
};

struct EnemyBrackets : ::testing::Test {
  Board board;
  FrameHost host{board};
  vesk::port::Mem& m = board.mem;
};

TEST_F(EnemyBrackets, BeginClearsTheHitContextAndSignExtendsTheBodyType) {
  m.set8(0x51FDB0, 9);
  m.set16(0x51FDB2, 300);
  m.set32(0x51FDB4, 12);
  m.set16(kObj + 204, 0x8000);
  host.enemy_frame_begin(kObj);
  EXPECT_EQ(m.u8(0x51FDB0), 0);
  EXPECT_EQ(m.u16(0x51FDB2), 0);
  EXPECT_EQ(m.u32(0x51FDB4), 0xFFFF8000u);
}

TEST_F(EnemyBrackets, EndDrawsTheShadowAndAdvancesTheClocksAfterDrawing) {
  struct Case {
    std::uint8_t flags964, flags966;
    const char* shadow;
    U second;
  };
  const Case cases[] = {
      {0x00, 0x00, "shadow -4.500000", 7},  // the room floor, one clock
      {0x40, 0x00, "shadow 12.250000", 7},  // its own height
      {0xBF, 0xDF, "shadow -4.500000", 7},  // only bits 6 and 5 count
      {0x40, 0x20, "shadow 12.250000", 8},  // the second motion layer's clock too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadow + std::to_string(c.flags964));
    host.calls.clear();
    m.setf32(0x51EA40, -4.5f);
    m.setf32(kObj + 36, 12.25f);
    m.set8(kObj + 964, c.flags964);
    m.set8(kObj + 966, c.flags966);
    m.set32(kObj + 248, 3);
    m.set32(kObj + 268, 7);
    host.enemy_frame_end(kObj);
    EXPECT_EQ(host.calls, (std::vector<std::string>{c.shadow, "draw at clocks 3 7"}));
    EXPECT_EQ(m.u32(kObj + 248), 4u);
    EXPECT_EQ(m.u32(kObj + 268), c.second);
  }
}

TEST_F(EnemyBrackets, ArcadeCoinFoldsTheProductOnceAndDropsTheCarry) {
  m.set32(kSeed, 123456);
  EXPECT_EQ(host.crand(), 211313392);
  EXPECT_EQ(m.u32(kSeed), 211313392u);
  // Against the step written with 128-bit division in place of masks.
  unsigned __int128 s = 211313392;
  for (int i = 0; i < 10000; ++i) {
    const unsigned __int128 p = s * 1566083941u;
    s = (p % (1u << 31) + (p / (1u << 31)) % (1u << 31)) % (1u << 31);
    ASSERT_EQ(host.crand(), static_cast<I>(s)) << "step " << i;
  }
  m.set32(kSeed, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(host.crand(), 0);
}

TEST_F(EnemyBrackets, PcModeCoinIsTheIsoCExampleOnTheHostSeed) {
  host.pcMode = 1;
  m.set32(kSeed, 123456);
  EXPECT_EQ(host.crand(), 16838);
  EXPECT_EQ(static_cast<U>(host.crandSeed), 1103527590u);
  // The ISO C standard's example rand() with srand(1), as the standard writes it.
  unsigned long next = 1103527590;
  for (int i = 0; i < 1000; ++i) {
    next = next * 1103515245 + 12345;
    ASSERT_EQ(host.crand(), static_cast<I>(static_cast<unsigned>(next / 65536) % 32768)) << "call " << i;
  }
  EXPECT_EQ(m.u32(kSeed), 123456u);
}

}  // namespace

// A kit's two pieces (their directions about the carrier's heading, the
// bounces, the blink and the end) and a barrel's break-up (its models, the
// blink and its last frame), with the enemy counts at the drop.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/held_stage.h"

namespace {

using vesk::port::A;
using vesk::test::HeldStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kCarrier = HeldStage::kCarrier;

// The pieces leave 90 degrees apart, symmetric about the carrier's
// heading, whatever the kit's own heading.
TEST(KitDrop, PiecesLeaveNinetyDegreesApart) {
  for (bool host : {false, true})
    for (U carrierHeading : {0u, 0x2000u, 0xB000u})
      for (U kitHeading : {0u, 0x7000u}) {
        HeldStage s;
        s.host.pcMode = host ? 1 : 0;
        const U kit = s.held();
        s.m.set32(kCarrier + 48, carrierHeading);
        s.m.set32(kit + 48, kitHeading);
        s.m.setf32(0xC9D40 + 8, 1.0f);  // the ROM velocity: 1 along z
        const U before = s.counts();
        s.m.set32(A::kCurrentTask, kit);
        s.host.held_kit_drop(kit);
        EXPECT_EQ(s.counts(), before - 0x10001);
        ASSERT_EQ(s.host.made.back(), 0x82320u);
        const U piece = s.m.u32(kit + 20);  // made after the kit, it runs next
        ASSERT_EQ(s.m.u32(piece), 0x82320u);
        const F ax = s.f(kit + 120), az = s.f(kit + 128), bx = s.f(piece + 120), bz = s.f(piece + 128);
        EXPECT_NEAR(ax * bx + az * bz, 0.0f, 1e-4) << "at right angles";
        // Their middle lies along the carrier's heading: +z turned by it.
        const double h = static_cast<std::int16_t>(carrierHeading) * std::numbers::pi / 32768;
        const double mx = (ax + bx) / std::sqrt(2.0), mz = (az + bz) / std::sqrt(2.0);
        EXPECT_NEAR(mx, -std::sin(h), 1e-3) << carrierHeading << " " << host;
        EXPECT_NEAR(mz, std::cos(h), 1e-3) << carrierHeading << " " << host;
        EXPECT_EQ(s.m.u32(kit + 84), 0x15Fu);
        EXPECT_EQ(s.m.u32(piece + 84), 0x161u);
        EXPECT_EQ(s.m.u32(kit), 0x82320u);
        EXPECT_EQ(s.host.boxes(), 0) << "the kit's box is given back";
      }
}

// Landing at -1.0 rebounds at 0.6, placed 0.6 above the height before the
// move; the piece blinks from its second bounce and goes at its third
// contact.
TEST(KitDrop, BouncesBlinkAndEnd) {
  HeldStage s;
  const U p = s.make(0x82320);
  s.m.setf32(A::kDefaultFloor, 0.0f);
  s.m.setf32(p + 36, 0.5f);
  s.m.setf32(p + 124, -0.75f);
  s.m.setf32(p + 136, -0.25f);  // -1.0 after the move
  s.m.set32(p + 796, 1);
  ASSERT_TRUE(s.frame(p));
  EXPECT_NEAR(s.f(p + 124), 0.6f, 1e-6);
  EXPECT_NEAR(s.f(p + 36), 1.1f, 1e-6);
  EXPECT_EQ(s.m.u32(p + 44), 512u);
  EXPECT_EQ(s.m.u32(p + 88), 0u);
  EXPECT_EQ(s.m.u8(p + 964) & 4, 0);
  std::vector<int> contacts;
  for (int n = 2; n < 200; ++n) {
    const U before = s.m.u32(p + 748);
    if (!s.frame(p)) {
      contacts.push_back(-n);
      break;
    }
    if (s.m.u32(p + 748) != before) {
      contacts.push_back(n);
      EXPECT_EQ(s.m.u8(p + 964) & 4, 4) << "blinks from the second bounce";
    }
  }
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_LT(contacts[1], 0) << "the third contact ends it";
}

// The second piece turns the other way: its +796 is 0.
TEST(KitDrop, TheTurningDirection) {
  HeldStage s;
  const U p = s.make(0x82320);
  s.m.setf32(p + 36, 100.0f);
  s.frame(p);
  EXPECT_EQ(s.m.u32(p + 44), 0u - 512u);
}

// 70 models, 0x68A to 0x6CF, the last 40 blinking; the 71st frame ends it.
TEST(BarrelBreakup, SeventyModelsFortyBlinking) {
  HeldStage s;
  const U b = s.held();
  const U before = s.counts();
  s.m.set32(A::kSpriteFrame, 1);
  s.host.models.clear();
  s.m.set32(b, 0x82E30);
  std::vector<int> blinking;
  int frames = 1;
  for (; frames < 100; ++frames) {
    if (!s.frame(b)) break;
    if (s.m.u8(b + 964) & 4) blinking.push_back(frames);
  }
  EXPECT_EQ(frames, 71);
  ASSERT_EQ(s.host.models.size(), 70u);
  EXPECT_EQ(s.host.models.front(), 0x68Au);
  EXPECT_EQ(s.host.models.back(), 0x6CFu);
  ASSERT_EQ(blinking.size(), 40u);
  EXPECT_EQ(blinking.front(), 31);
  EXPECT_EQ(s.counts(), before - 0x10001);
  EXPECT_EQ(s.m.u32(b + 88), 0u);
  // Blinking frames show the model only when the frame counter is odd.
  HeldStage t;
  const U c = t.held();
  t.m.set32(c, 0x82E30);
  t.host.models.clear();
  for (U n = 0; n < 71; ++n) {
    t.m.set32(A::kSpriteFrame, n & 1);
    t.frame(c);
  }
  EXPECT_EQ(t.host.models.size(), 30u + 20u);
}

}  // namespace

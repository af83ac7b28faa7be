// The weapon set's models over the world: only while the weapons and the
// game are in play; pickups blinking in their last frames and sized by their
// depth; bolts in flight and their bursts; and the turned models' matrices,
// the hand weapon held at its grip.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "game/modes/weapons.h"
#include "tests/support/weapons_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::Weapons;

// Both are base numbers that the tests add to or compare with. A bolt three frames into its flight
// is expected as kBolt + 3, and a burst runs from kBolt to kBolt + 13.
constexpr std::uint32_t kBolt = 0x1CAB, kHand = 0x1C6C;

struct WeaponOverlay : ::testing::Test, vesk::test::WeaponsBoard {
  WeaponOverlay() : WeaponsBoard(Weapons::Mode::Drops) {
    // The first nine values are the rotation and the last three the translation. With these, a
    // pickup's stored position reappears unchanged in matrix entries 9 to 11.
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // the view is the world
    rt.frameNumber = 0;                                 // no spin, no bob
  }
  void TearDown() override { vesk::game::loadWeapons("", nullptr); }
  std::vector<DrawModel> drawn() const {
    std::vector<DrawModel> out;
    w.overlay(rt, out);
    return out;
  }
  // Puts the pickup straight into the list, so none of dropAt's limits, camera conversion or
  // logging apply. The default life of 300 is outside the blinking range. The weapon stays 1 even
  // for an upgrade, so the upgrade flag alone has to choose the model and size. The returned
  // reference may not outlive the next addition to the list.
  Weapons::Pickup& pickup(float depth, int life = 300, bool upgrade = false) {
    Weapons::Pickup& p = w.pickups.emplace_back();
    p.pos = {0, 0, depth};
    p.weapon = 1;
    p.life = life;
    p.upgrade = upgrade;
    return p;
  }
  // The model's scale: the length of its matrix's first row.
  static float scaleOf(const DrawModel& d) {
    // Turning a row does not change its length, so this gives the scale whatever the angle is.
    return std::hypot(d.matrix[0], d.matrix[1], d.matrix[2]);
  }
};

TEST_F(WeaponOverlay, NothingUnlessTheWeaponsAndTheGameAreInPlay) {
  pickup(100);
  EXPECT_EQ(drawn().size(), 1u);
  w.active = false;
  EXPECT_TRUE(drawn().empty());
  // Put back first, so that the empty list below can come only from the game's mode.
  w.active = true;
  mem.set16(kMode, 3);
  EXPECT_TRUE(drawn().empty());
}

// Below 90 the cases fit a rhythm of six frames hidden and six shown, told by life / 6: even is
// hidden, odd is shown. 89 / 6 = 14 is hidden, 83 / 6 = 13 is shown, 77 / 6 = 12 is hidden again
// and 5 / 6 = 0 ends hidden.
TEST_F(WeaponOverlay, APickupBlinksInItsLastNinetyFrames) {
  struct Case {
    int life;
    bool shown;
  } cases[] = {{90, true}, {300, true}, {89, false}, {84, false}, {83, true}, {78, true},
               {77, false}, {72, false}, {71, true}, {5, false}, {0, false}};
  for (const Case& c : cases) {
    w.pickups.clear();
    pickup(100, c.life);
    EXPECT_EQ(drawn().size(), c.shown ? 1u : 0u) << "life " << c.life;
  }
}

// Depths 5 and 50 both give 2.5, so there is a least size; at 200 the size has grown to 5.2. An
// upgrade at depth 50 is twice as large, 5.0.
TEST_F(WeaponOverlay, PickupsAreSizedByTheirDepthAndHiddenTooClose) {
  struct Case {
    float depth;
    bool upgrade;
    float size;
  } cases[] = {{200, false, 5.2f}, {50, false, 2.5f}, {50, true, 5.0f}, {5, false, 2.5f}};
  for (const Case& c : cases) {
    w.pickups.clear();
    pickup(c.depth, 300, c.upgrade);
    const auto out = drawn();
    ASSERT_EQ(out.size(), 1u) << c.depth;
    EXPECT_NEAR(scaleOf(out[0]), c.size, 1e-4) << c.depth;
    // Reads the expected model from the weapon table, so the check holds whether or not weapon 1
    // names a pickup model. A zero there means the common fallback model.
    EXPECT_EQ(out[0].model, c.upgrade ? 949u : Weapons::def(1).pickupModel ? Weapons::def(1).pickupModel : 0xF1000719u);
    EXPECT_FLOAT_EQ(out[0].matrix[11], c.depth);
  }
  w.pickups.clear();
  // Depth 5 itself was drawn in the cases above, so the bound includes 5.
  pickup(4.9f);
  EXPECT_TRUE(drawn().empty()) << "nearer than 5";
}

TEST_F(WeaponOverlay, ABoltFliesToItsTargetAndBurstsThere) {
  auto& shot = rt.weaponShots[3];
  shot.seat = 0;
  shot.start = {0, 0, 10};
  shot.target = {20, 0, 110};
  shot.flight = 6;
  // Three of six frames flown puts the bolt at the middle of its path: x is 0 + 20 / 2 = 10 and
  // depth is 10 + 100 / 2 = 60.
  shot.flown = 3;
  auto out = drawn();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].model, kBolt + 3);
  EXPECT_FLOAT_EQ(out[0].matrix[9], 10);
  EXPECT_FLOAT_EQ(out[0].matrix[11], 60) << "half way";
  EXPECT_FLOAT_EQ(scaleOf(out[0]), 1.125f);
  EXPECT_FLOAT_EQ(out[0].matrix[1], 0) << "a bolt is not turned";

  // The field after counts down through the burst, so the model is kBolt + 14 - left: 14 left
  // gives kBolt and 1 left gives kBolt + 13. The scale grows as the count falls.
  struct Case {
    int left;
    std::uint32_t model;
    float scale;
  } bursts[] = {{14, kBolt, 2.625f}, {1, kBolt + 13, 9.45f}};
  for (const Case& c : bursts) {
    // The shot's flown stays at 3, so a count above zero is enough to end the flight and show the
    // burst at the target.
    shot.after = c.left;
    out = drawn();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].model, c.model) << c.left;
    EXPECT_NEAR(scaleOf(out[0]), c.scale, 1e-4) << c.left;
    EXPECT_FLOAT_EQ(out[0].matrix[11], 100) << "pulled 10 toward the camera";
  }
  // A full pull of 10 would leave the burst at depth 2; the limit of half the distance leaves it
  // at 6.
  shot.target = {0, 0, 12};
  out = drawn();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].matrix[11], 6) << "at most half way";
  // The burst count is still 1 here, so the negative seat alone keeps the slot from being drawn.
  shot.seat = -1;
  EXPECT_TRUE(drawn().empty()) << "a free bolt";
}

TEST_F(WeaponOverlay, TurnedModelsAreRotationsAndTheHandWeaponSitsAtItsGrip) {
  const float angle = 0.7f, scale = 2;
  for (const std::uint32_t model : {0x123u, 0x719u, 949u, kHand}) {
    const DrawModel d = Weapons::turning(model, {1, 2, 3}, angle, scale);
    // Rows orthogonal and of the scale's length.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        float dot = 0;
        // The dot product of rows i and j. At scale 2 a row with itself gives 4 and two different
        // rows give 0, which holds only if the turn neither skews nor stretches the model
        // unevenly.
        for (int k = 0; k < 3; ++k) dot += d.matrix[std::size_t(3 * i + k)] * d.matrix[std::size_t(3 * j + k)];
        EXPECT_NEAR(dot, i == j ? scale * scale : 0, 1e-5) << model;
      }
    EXPECT_FLOAT_EQ(d.light[1], -1) << model;
  }
  // An ordinary model turns about the upright axis.
  const DrawModel plain = Weapons::turning(0x123, {1, 2, 3}, angle, scale);
  // Entry 4 is the upright axis's own component, which the angle must not touch, while entry 0
  // shrinks with the cosine.
  EXPECT_FLOAT_EQ(plain.matrix[4], scale);
  EXPECT_FLOAT_EQ(plain.matrix[0], std::cos(angle) * scale);
  EXPECT_EQ((std::array<float, 3>{plain.matrix[9], plain.matrix[10], plain.matrix[11]}),
            (std::array<float, 3>{1, 2, 3}));
  // The hand weapon's grip point, taken as a row vector, lands on the
  // position.
  const DrawModel hand = Weapons::turning(kHand, {1, 2, 3}, angle, scale);
  // For the hand weapon the translation entries are therefore not the position itself, as they are
  // for the plain model, but the position less the turned and scaled grip.
  const std::array<float, 3> grip = {2.52f, 0.3f, 0.12f};
  for (std::size_t j = 0; j < 3; ++j) {
    const float at = grip[0] * hand.matrix[j] + grip[1] * hand.matrix[3 + j] + grip[2] * hand.matrix[6 + j] +
                     hand.matrix[9 + j];
    EXPECT_NEAR(at, float(j + 1), 1e-5) << j;
  }
}

TEST_F(WeaponOverlay, ShopItemsStandInFrontOfTheCamera) {
  // The item gives a model, a screen offset from the centre and a scale. At depth 40 and a
  // projection distance of 496 the offset becomes 248 * 40 / 496 = 20 across and -124 * 40 / 496 =
  // -10 upright.
  w.shopItems = {{0x500, 248, -124, 1.5f}};
  const auto out = drawn();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].model, 0x500u);
  EXPECT_FLOAT_EQ(out[0].matrix[9], 20);
  EXPECT_FLOAT_EQ(out[0].matrix[10], -10);
  EXPECT_FLOAT_EQ(out[0].matrix[11], 40);
  EXPECT_FLOAT_EQ(scaleOf(out[0]), 1.5f);
}

}  // namespace

/*
 * Feeds the gallery blood settings and hand-written damage tables, then checks what it stores,
 * labels and draws. Blood goes in through setBlood and comes back clamped, as a label and as a
 * code. Damage is stepped region by region, and damageModels turns those steps into one model and
 * one removed flag per node. Tables have to be filled in before openGallery, because that call
 * writes the region files the gallery reads.
 */
#include <string>

#include "tests/game/gallery/gallery_fixture.h"

namespace vesk::test {
namespace {

using game::GalleryBlood;

// A custom colour sends its low 24 bits with 0x1000000 added, so 0x12345678 becomes 0x1345678.
// Rainbow overrides the code and the label but leaves the stored colour at 2.
TEST_F(GalleryTest, BloodSettingsAreClampedAndGiveThePcCode) {
  struct Case {
    int color;
    std::uint32_t rgb;
    bool rainbow;
    int wantColor;
    std::int32_t code;
    const char* label;
  };
  const Case cases[] = {
      {9, 0x12345678, false, 5, 0x1345678, "Custom"},
      {-3, 0, false, 0, 0, "Red"},
      {3, 0, false, 3, 3, "Purple"},
      {2, 0, true, 2, 0x3FFFFFF, "Rainbow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    GalleryBlood b;
    b.color = c.color;
    b.rgb = c.rgb;
    b.rainbow = c.rainbow;
    b.creature = 7;
    gallery.setBlood(b);
    EXPECT_EQ(gallery.blood.color, c.wantColor);
    EXPECT_EQ(gallery.blood.creature, 2);
    EXPECT_EQ(gallery.pcBloodWanted(), c.code);
    EXPECT_EQ(gallery.bloodLabel(), c.label);
    EXPECT_TRUE(gallery.bloodSet);
  }
  // One effect is planted first, so the empty list shows that turning gore off clears running
  // effects.
  gallery.fx.push_back({});
  GalleryBlood noGore;
  noGore.gore = false;
  gallery.setBlood(noGore);
  EXPECT_TRUE(gallery.fx.empty());
}

class GalleryDamage : public GalleryTest {
 protected:
  // The base SetUp adds the type 2 body these tables refer to. The third argument of damage lists
  // one model per step.
  void SetUp() override {
    GalleryTest::SetUp();
    damage(2, 1, {0x200, 0x201, 0x202, 0x203});  // head: four steps ...
    blowOff(2, 2);                              // ... cut to one by the blow-off count
    damage(2, 2, {0x732});                      // right arm: one step that cuts the hand
    damage(2, 4, {0x7B0, 0x310});               // hand: keep, then its own model
    routine(2, 0x68EC0);                        // the right arm can come off
  }
};

TEST_F(GalleryDamage, RegionsStepThroughDamageAndOff) {
  openGallery();
  gallery.select(0);
  ASSERT_TRUE(gallery.hasDamage);
  EXPECT_EQ(gallery.damageRoutine, 0x68EC0u);
  EXPECT_EQ(gallery.damageSteps(0), 1);
  EXPECT_TRUE(gallery.partCanGo(0));
  // The arm lists one step and the hand two. Both belong to this region, so the longer list sets
  // the count.
  EXPECT_EQ(gallery.damageSteps(1), 2);
  EXPECT_TRUE(gallery.partCanGo(1));
  EXPECT_FALSE(gallery.partCanGo(2)) << "no left arm nodes";
  EXPECT_FALSE(gallery.partCanGo(3));
  EXPECT_EQ(gallery.damageSteps(-1), 0);
  EXPECT_FALSE(gallery.partCanGo(5));
  EXPECT_EQ(gallery.damageLabel(7), "-");
  EXPECT_EQ(gallery.damageLabel(2), "-");
  EXPECT_EQ(gallery.damageNote(), "");

  // The cycle is Whole, two steps, Off, then Whole again: four presses return to the start in
  // either direction.
  const char* forward[] = {"Damage 1", "Damage 2", "Off", "Whole"};
  for (const char* label : forward) {
    gallery.stepDamage(1, 1);
    EXPECT_EQ(gallery.damageLabel(1), label);
  }
  const char* back[] = {"Off", "Damage 2", "Damage 1", "Whole"};
  for (const char* label : back) {
    gallery.stepDamage(1, -1);
    EXPECT_EQ(gallery.damageLabel(1), label);
  }
  gallery.stepDamage(0, 1);
  EXPECT_EQ(gallery.damageLabel(0), "Damage 1");
  gallery.stepDamage(0, 1);
  EXPECT_EQ(gallery.damageLabel(0), "Off") << "a blow-off count of 2 leaves one head step";
  gallery.resetDamage();
  EXPECT_EQ(gallery.damageLabel(0), "Whole");
  // Resetting also drops the effects that the steps above started.
  EXPECT_TRUE(gallery.fx.empty());

  gallery.select(57);
  EXPECT_EQ(gallery.damageNote(), "A still model: M steps its damage");
  gallery.select(1);  // G has no damage table here
  EXPECT_EQ(gallery.damageNote(), "No damage models for this one");
  gallery.stepDamage(0, 1);
  EXPECT_EQ(gallery.damageLabel(0), "-");
}

TEST_F(GalleryDamage, GoreMarksTheTopNodesOfTheRegion) {
  openGallery();
  gallery.select(0);
  gallery.clock = 12;
  gallery.stepDamage(1, 1);
  // Nodes count parent first: torso 0, head 1, arm 2, hand 3.
  ASSERT_EQ(gallery.fx.size(), 1u) << "the arm, not the hand below it";
  EXPECT_EQ(gallery.fx[0].node, 2);
  EXPECT_FLOAT_EQ(gallery.fx[0].start, 12);
  gallery.stepDamage(1, 1);
  gallery.stepDamage(1, 1);
  gallery.stepDamage(1, 1);  // back to whole: no effect
  EXPECT_EQ(gallery.fx.size(), 3u);
  // Copying the current settings changes gore alone.
  GalleryBlood b = gallery.blood;
  b.gore = false;
  gallery.setBlood(b);
  gallery.stepDamage(1, 1);
  EXPECT_TRUE(gallery.fx.empty());
}

TEST_F(GalleryDamage, DamageModelsSwapModelsCutChildrenAndRemoveParts) {
  openGallery();
  gallery.select(0);
  const Skeleton& skeleton = gallery.animations.skeletons[2];
  std::vector<std::uint32_t> models;
  std::vector<bool> removed;
  // The same two vectors are reused, so each run must replace what the last one left.
  auto run = [&] { gallery.damageModels(skeleton, models, removed); };
  run();
  EXPECT_EQ(models, (std::vector<std::uint32_t>{kTorso, kHead, kArm, kHand}));
  EXPECT_EQ(removed, (std::vector<bool>{false, false, false, false}));

  gallery.stepDamage(0, 1);
  gallery.stepDamage(1, 1);
  run();
  // Arm step 1 draws 0x732, whose rule cuts the role-3 child (the hand); the
  // hand's own first step keeps its model.
  EXPECT_EQ(models, (std::vector<std::uint32_t>{kTorso, 0x200, 0x732, kHand}));
  EXPECT_EQ(removed, (std::vector<bool>{false, false, false, true}));

  gallery.stepDamage(1, 1);
  run();
  EXPECT_EQ(models[3], 0x310u);

  gallery.stepDamage(0, 1);  // head off
  gallery.stepDamage(1, 1);  // arm off: the hand goes with it
  run();
  EXPECT_EQ(removed, (std::vector<bool>{false, true, true, true}));

  // The steps still stand at Off here; the thumbnail pass ignores them without resetting them.
  gallery.thumbPass = true;
  run();
  EXPECT_EQ(removed, (std::vector<bool>{false, false, false, false})) << "thumbnails show the body whole";
  EXPECT_EQ(models[1], kHead);
}

TEST_F(GalleryTest, AStumpReplacesTheParentOfAGonePart) {
  // Type 2 with the stump routine: the head's step 1 ("gone") leaves no
  // stump for a type without one, and its first-child rule does not apply.
  damage(2, 1, {1});
  routine(2, 0x689E0);
  openGallery();
  gallery.select(0);
  EXPECT_TRUE(gallery.partCanGo(0)) << "the first-child rule lets the head go";
  gallery.stepDamage(0, 1);
  std::vector<std::uint32_t> models;
  std::vector<bool> removed;
  gallery.damageModels(gallery.animations.skeletons[2], models, removed);
  // The head's slot takes the listed value 1, while the torso above it keeps its own model.
  EXPECT_EQ(models[0], kTorso) << "type 2 has no stump model";
  EXPECT_EQ(models[1], 1u);
}

}  // namespace
}  // namespace vesk::test

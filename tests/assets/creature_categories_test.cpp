// Body type categories, model categories from names and skeletons, motion
// kinds and stepping through the motions that fit a body.
#include "assets/creature_categories.h"

#include <gtest/gtest.h>

#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::Category;
using vesk::CreatureAnimations;
using vesk::CreatureCategories;
using vesk::MotionKind;
using vesk::test::ArcadeRegions;
using vesk::test::TempDir;
using Node = ArcadeRegions::Node;

// Makes a flat body: the first model goes on the root and each later one on a child directly under
// it. The list must not be empty, because front() of an empty vector is undefined.
Node bodyOf(std::vector<std::uint32_t> models) {
  Node root;
  root.model = models.front();
  for (std::size_t i = 1; i < models.size(); ++i) {
    Node child;
    child.model = models[i];
    root.children.push_back(child);
  }
  return root;
}

// Tests first collect names, bodies and motions in regions; load() then writes them out, reads
// them back into anim and builds categories from it. Whatever a test needs must therefore be added
// before load().
struct Fixture {
  TempDir dir;
  ArcadeRegions regions;
  CreatureAnimations anim;
  CreatureCategories categories;
  std::uint32_t nodeAt = 0x150000;

  // Each model has its own 0x40-byte slot for its text, model 42 at 0x100A80 for instance. The
  // slots stay below the skeletons at 0x150000 for models under 5120.
  void name(std::uint32_t model, const std::string& text) { regions.objectName(model, 0x100000 + 0x40 * model, text); }
  void body(int type, std::vector<std::uint32_t> models) { nodeAt = regions.skeleton(type, 1, nodeAt, bodyOf(std::move(models))); }
  // Motion j of three frames and two channels (the smallest count for its
  // 80-byte block), followed by a motion of none.
  void twoChannelMotion(int j, std::uint32_t at) {
    regions.motion(j, at, 3);
    regions.motion(j + 1, at + 80, 1);
  }
  void load() {
    regions.write(dir.path().string());
    std::string error;
    // In a helper this assertion leaves only load() and not the test, so after a failure
    // categories stays unbuilt while the test goes on to its checks.
    ASSERT_TRUE(anim.load(dir.path().string(), error)) << error;
    categories.build(anim);
  }
};

TEST(CreatureCategories, BodyTypeTable) {
  struct Case {
    int type;
    Category category;
    const char* name;
  };
  // -1 and 94 lie just outside the table, whose ends 0 and 93 have names. Outside it the answer is
  // Zombies and "?".
  for (const Case& c : {Case{-1, Category::Zombies, "?"}, Case{94, Category::Zombies, "?"},
                        Case{0, Category::Zombies, "Kenfis (dog)"}, Case{2, Category::Humans, "Corwin Vardell"},
                        Case{22, Category::Humans, "researcher"}, Case{35, Category::Bosses, "Chariot, armoured"},
                        Case{67, Category::Humans, "Tamsel, creature (bad ending)"},
                        Case{76, Category::Bosses, "Magician"}, Case{93, Category::Zombies, "moodyc c"}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(CreatureCategories::ofType(c.type), c.category);
    EXPECT_STREQ(CreatureCategories::typeName(c.type), c.name);
  }
}

TEST(CreatureCategories, ModelsTakeCategoriesFromNamesSkeletonsAndBaseNames) {
  Fixture f;
  // The name alone decides for models 10 to 12: devilonx counts as a boss, while devilonm_a and
  // boss3arm_min get nothing.
  f.name(10, "devilonm_a");
  f.name(11, "devilonx");
  f.name(12, "boss3arm_min");
  f.name(13, "boss4_min");  // named a boss by nothing, claimed by a boss body below
  f.name(14, "hyum");
  f.name(15, "elien_tail");
  f.body(3, {20, 22});  // a zombie body
  f.body(17, {20});     // a human body later: Humans wins over Zombies
  f.body(2, {21});      // a human body first
  f.body(5, {21, 0});   // a zombie body later: stays Humans; model 0 is none
  f.body(35, {13});
  // A _DD model takes the category of the model named by the part before the suffix: arm is in a
  // human body, so arm_DD is Humans. loose is in no body and _DD has no base name, so loose_DD and
  // _DD get nothing.
  f.name(30, "arm");
  f.body(19, {30});
  f.name(31, "arm_DD");
  f.name(32, "loose");
  f.name(33, "loose_DD");
  f.name(34, "_DD");
  f.name(40, "twin");
  f.body(20, {40});
  f.name(41, "twin");  // the last model of the name has no category
  f.name(42, "twin_DD");
  f.load();
  struct Case {
    std::uint32_t model;
    std::optional<Category> category;
  };
  // An empty optional means no category, which differs from Zombies. 7000 is inside the name table
  // but was given no name, and 0xFFFFFFFF is far outside it.
  for (const Case& c : {Case{10, {}}, Case{11, Category::Bosses}, Case{12, {}}, Case{13, Category::Bosses},
                        Case{14, Category::Bosses}, Case{15, Category::Bosses}, Case{20, Category::Humans},
                        Case{21, Category::Humans}, Case{22, Category::Zombies}, Case{0, {}},
                        Case{31, Category::Humans}, Case{33, {}}, Case{34, {}}, Case{42, {}}, Case{7000, {}},
                        Case{0xFFFFFFFF, {}}}) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(f.categories.of(c.model), c.category);
  }
  EXPECT_EQ(f.categories.names.size(), 7477u);
  EXPECT_EQ(f.categories.name(31), "arm_DD");
  EXPECT_EQ(f.categories.name(7477), "");
}

TEST(CreatureCategories, MotionKindsByName) {
  struct Case {
    const char* name;
    MotionKind kind;
  };
  // Where a name fits two kinds, one has precedence: dead beats walk in zombie_dead_walk, and hit
  // beats walk in walk_hit. Matching heeds case, so Walk is Other.
  for (const Case& c : {Case{"zombie_dead_walk", MotionKind::Death}, Case{"taore2", MotionKind::Death},
                        Case{"walk_hit", MotionKind::Hit}, Case{"kamae_atk", MotionKind::Attack},
                        Case{"bat_swing", MotionKind::Attack}, Case{"aluku", MotionKind::Walk},
                        Case{"glider", MotionKind::Walk}, Case{"kyoro", MotionKind::Idle}, Case{"", MotionKind::Other},
                        Case{"Walk", MotionKind::Other}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vesk::motionKind(c.name), c.kind);
  }
  EXPECT_STREQ(vesk::motionKindName(MotionKind::Death), "Death");
  EXPECT_STREQ(vesk::motionKindName(MotionKind::Idle), "Idle");
  EXPECT_STREQ(vesk::motionKindName(MotionKind::Other), "Motion");
  EXPECT_STREQ(vesk::motionKindName(static_cast<MotionKind>(9)), "Motion");
}

TEST(CreatureCategories, MotionsThatFitABody) {
  Fixture f;
  // The second argument, 2 here and 7 below, sets the two bodies apart: the two-channel motions
  // fit type 4 and not type 6.
  f.regions.skeleton(4, 2, 0x150000, bodyOf({1}));
  f.regions.skeleton(6, 7, 0x150100, bodyOf({1}));
  f.twoChannelMotion(5, 0x160000);
  f.twoChannelMotion(9, 0x160100);
  f.twoChannelMotion(20, 0x160200);
  f.load();
  EXPECT_EQ(vesk::compatibleMotions(f.anim, 4), (std::vector<int>{5, 9, 20}));
  EXPECT_TRUE(vesk::compatibleMotions(f.anim, 6).empty());
  EXPECT_TRUE(vesk::compatibleMotions(f.anim, 7).empty());  // no skeleton
  EXPECT_TRUE(vesk::compatibleMotions(f.anim, 94).empty());
  struct Case {
    int type, motion, step, expected;
  };
  // Steps go along the list 5, 9, 20 and wrap at both ends. A motion not in the list moves to the
  // next fitting one in its direction: 12 forward gives 20, and 0 backward wraps to 20. When
  // nothing fits, the motion comes back unchanged.
  for (const Case& c : {Case{4, 5, 1, 9}, Case{4, 9, 1, 20}, Case{4, 20, 1, 5}, Case{4, 5, -1, 20},
                        Case{4, 0, -1, 20}, Case{4, 12, 1, 20}, Case{6, 3, 1, 3}, Case{94, 3, 1, 3},
                        Case{-1, 3, 1, 3}}) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.motion << " " << c.step);
    EXPECT_EQ(vesk::stepMotion(f.anim, c.type, c.motion, c.step), c.expected);
  }
  // A step back longer than the list still lands on a fitting motion.
  const int far = vesk::stepMotion(f.anim, 4, 5, -2000);
  // In C++ the remainder of a negative number is negative, so wrapping takes more than a plain %:
  // -2000 % 3 is -2.
  EXPECT_TRUE(far == 5 || far == 9 || far == 20) << far;
}

}  // namespace

// The mix category of drawn models, whether a model is drawable, and the
// arcade placement index of a model in a zone.
#include <gtest/gtest.h>

#include <memory>

#include "game/view/game_view.h"
#include "tests/game/view/stage_builder.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::StageData;
using vesk::game::DrawModel;
using vesk::game::GameView;

// Address of the body in the test memory; its type is the 16-bit word 204 bytes further on.
constexpr std::uint32_t kBody = 0x530000;

struct ModelCategories : ::testing::Test, vesk::test::RuntimeBoard {
  GameView view;
  ModelCategories() {
    view.arcadeStage = std::make_unique<StageData>();
    auto& models = view.arcadeStage->models;
    const char* names[][2] = {{"moly_arm", "1"},   {"bosssaigo2", "2"}, {"Bat", "3"},
                              {"xbat", "4"},       {"tams_d01", "5"},   {"hitchia_a", "6"}};
    for (std::uint32_t i = 0; i < 6; ++i) models[3000 + i] = vesk::test::emptyModel(3000 + i, names[i][0]);
  }
  // Runs one model through GameView::mixCat. The bodyType counts only with body true; otherwise
  // d.body stays as it was made and no type is written.
  int cat(std::uint32_t model, std::int32_t bodyType = 0, bool body = false, std::uint32_t bossPart = 0,
          bool sky = false) {
    DrawModel d;
    d.model = model;
    d.sky = sky;
    d.bossPart = bossPart;
    if (body) {
      d.body = kBody;
      mem.set16(kBody + 204, static_cast<std::uint16_t>(bodyType));
    }
    return view.mixCat(rt, d);
  }
};

TEST_F(ModelCategories, EffectRangesEndWhereTheyShould) {
  // Both ends of 6 to 35 and of 2546 to 2565 are effects, and their neighbours 5, 36, 2545 and
  // 2566 are not; 1013 starts another range that ends before 1033.
  for (std::uint32_t id : {1013u, 2546u, 2565u, 6u, 35u, 1633u}) EXPECT_EQ(cat(id), GameView::kEffects) << id;
  for (std::uint32_t id : {1012u, 1033u, 2545u, 2566u, 5u, 36u}) EXPECT_EQ(cat(id), GameView::kWorld) << id;
  EXPECT_EQ(cat(1013, 0, false, 0, true), GameView::kWorld) << "a sky model is world whatever its id";
}

TEST_F(ModelCategories, BodiesAndBossPartsDecideBeforeNames) {
  struct Case {
    const char* what;
    std::uint32_t model;
    std::int32_t type;
    std::uint32_t bossPart;
    int want;
  };
  // The cases fix an order of rules: model 392 is human although body type 0 otherwise makes a
  // creature, and a boss part outranks the body's type. Types with no rule of their own, such as
  // 200 and -1, count as creatures.
  const Case cases[] = {
      {"a car seat drawn by a zombie (type 0)", 392, 0, 0, GameView::kHumans},
      {"a boss part over a zombie body (type 3)", 700, 3, 0x540000, GameView::kBosses},
      {"a human body type (2)", 700, 2, 0, GameView::kHumans},
      {"a boss body type (35)", 700, 35, 0, GameView::kBosses},
      {"the heroine's body (134)", 700, 134, 0, GameView::kHumans},
      {"body type 200", 700, 200, 0, GameView::kCreatures},
      {"body type -1", 700, -1, 0, GameView::kCreatures},
      {"a zombie body drawing a boss-named model", 3001, 0, 0, GameView::kCreatures},
  };
  for (const Case& c : cases) EXPECT_EQ(cat(c.model, c.type, true, c.bossPart), c.want) << c.what;
}

TEST_F(ModelCategories, NamesCountOnlyWithCreatureCategories) {
  // Without categories (the mix off) every id not caught before is world.
  EXPECT_EQ(cat(3000), GameView::kWorld);
  // An empty object is enough: its presence turns the name rules on.
  view.categories = std::make_unique<vesk::CreatureCategories>();
  struct Case {
    std::uint32_t model;
    int want;
  };
  const Case cases[] = {{3000, GameView::kCreatures}, {3001, GameView::kBosses}, {3002, GameView::kWorld},
                        {3003, GameView::kWorld},     {3004, GameView::kHumans}, {3005, GameView::kEffects},
                        {9999, GameView::kWorld}};
  // The name is read only when a check fails, so on a passing run the [] does not add model 9999
  // to the map.
  for (const Case& c : cases) EXPECT_EQ(cat(c.model), c.want) << view.arcadeStage->models[c.model].name;
  // A model the creature animations know goes by its part category first.
  view.categories->modelCategories[3000] = vesk::Category::Bosses;
  EXPECT_EQ(cat(3000), GameView::kBosses);
}

TEST_F(ModelCategories, AnUnmappedBodyPageCountsAsNoBody) {
  DrawModel d;
  d.model = 700;
  // No memory is mapped at this address. Read as a body of type 0 it would make a creature, so the
  // world result shows that the body was ignored.
  d.body = 0x900000;
  EXPECT_EQ(view.mixCat(rt, d), GameView::kWorld);
}

TEST_F(ModelCategories, TheMixLogNamesEachModelOnceWithItsReason) {
  // The checks run in a process of their own with the variable set, so lines logged by other tests
  // cannot affect the count.
  vesk::test::inFreshProcess("VESK_MIX_LOG", "1", [&](vesk::test::FreshProcessChecks& check) {
    vesk::test::LogCapture log;
    rt.frameNumber = 12;
    // The word at the task's address is what the log prints as the routine.
    mem.set32(0x520000, 0x95140);
    DrawModel d;
    d.model = 1013;
    d.sky = 1;
    d.task = 0x520000;
    view.mixCat(rt, d);
    view.mixCat(rt, d);
    check.expect(log.count("mix: ") == 1, "one line a model");
    // 0x3f5 is 1013. The arcade stage has no such model, so a dash takes the place of the name,
    // and type -1 goes with having no body.
    check.expect(log.has("mix: model 0x3f5 - -> world (sky, type -1, routine 0x95140, frame 12)"), "the sky line");
    d.model = 3001;
    d.sky = 0;
    d.body = kBody;
    mem.set16(kBody + 204, 35);
    view.mixCat(rt, d);
    check.expect(log.has("mix: model 0xbb9 bosssaigo2 -> bosses (body, type 35, routine 0x95140, frame 12)"),
                 "the body line");
  });
}

TEST_F(ModelCategories, HasModelFallsBackToTheArcadeOnlyWhenMixed) {
  view.pcStage = std::make_unique<StageData>();
  view.pcStage->models[50] = vesk::test::emptyModel(50);
  // Model 50 is in both stages, but the PC one has no polygons, so it counts as missing there.
  view.arcadeStage->models[50] = vesk::test::boxModel(50, {0, 0, 0}, {1, 2, 3});
  view.pcStage->models[51] = vesk::test::boxModel(51, {0, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(view.hasModel(50)) << "not mixed: the PC stage alone answers";
  EXPECT_TRUE(view.hasModel(51));
  EXPECT_FALSE(view.hasModel(52));
  view.mixed = true;
  EXPECT_TRUE(view.hasModel(50));
  view.arcadeStage->models.clear();
  EXPECT_FALSE(view.hasModel(50)) << "an empty arcade map counts as not found";
  GameView empty;
  EXPECT_FALSE(empty.hasModel(51));
}

TEST_F(ModelCategories, RomIndexOfPicksThePlacementInTheZone) {
  // Model 7 placed at indices 4, 9 and 12; zone 1 holds only 12, zone 2 none.
  view.firstIndex[7] = 4;
  view.allIndices = {{7, 4}, {7, 9}, {7, 12}};
  view.zoneIndices = {{4, 9}, {12, 20}, {30}};
  struct Case {
    std::uint32_t id;
    int zone, want;
  };
  // Zone -1, zone 2 without the model and zone 3 past the end of the table give the first index,
  // 4. In zone 1 only 12 matches, and model 8, placed nowhere, gives -1.
  const Case cases[] = {{7, -1, 4}, {7, 0, 4}, {7, 1, 12}, {7, 2, 4}, {7, 3, 4}, {8, 1, -1}};
  for (const Case& c : cases) EXPECT_EQ(view.romIndexOf(c.id, c.zone), c.want) << c.id << " in zone " << c.zone;
}

}  // namespace

// One model the game drew, as the view draws it: the stage that serves it
// and the lines logged where the data lack it, the extras a mixed scene
// leaves out, dressed actors of other areas, the Hermit's head, and the
// values of its item and floor-pull records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/mods/builtin_mods.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "tests/game/view/model_fixture.h"
#include "tests/game/view/stage_builder.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::DrawItem;
using vesk::StageData;
using vesk::game::DrawModel;
using vesk::game::GameView;
using vesk::test::boxModel;
using A = vesk::port::A;

// Named by where the fixture puts them: 100 in the arcade, PC and extra stages, 200 in the arcade
// stage, 300 in the PC alternative world and 999 nowhere. The log shows ids in hex, so 200 is 0xc8
// and 999 is 0x3e7.
constexpr std::uint32_t kBoth = 100, kArcadeOnly = 200, kAltOnly = 300, kMissing = 999;

// Keeps the PC, alternative and extra stages beside the view, so that each test can hand it just
// those it wants.
class GameModels : public ::testing::Test, public vesk::test::ModelFixture {
 protected:
  void SetUp() override {
    for (std::uint32_t id : {kBoth, kArcadeOnly}) view.arcadeStage->models[id] = boxModel(id, {0, 0, 0}, {1, 1, 1});
    // The source is what tells the view that a stage holds PC data, so it is set even for a stage
    // with a single model.
    pc.source = alt.source = vesk::Source::Pc;
    pc.models[kBoth] = boxModel(kBoth, {0, 0, 0}, {1, 1, 1});
    alt.models[kAltOnly] = boxModel(kAltOnly, {0, 0, 0}, {1, 1, 1});
    extra.source = vesk::Source::Arcade;
    extra.models[kBoth] = boxModel(kBoth, {0, 0, 0}, {1, 1, 1});
  }
  // The stage of the one item drawn, or null when none was.
  const StageData* stageOf(std::uint32_t id, int category = GameView::kCreatures) {
    // An item points at the stage that serves it, so comparing addresses is enough to tell the
    // sources apart.
    const auto items = drawOne(id, drawn(id), category);
    return items.empty() ? nullptr : items[0].stage;
  }
  // Copies pc, so a model added to pc later reaches the view only through another call. Each bit
  // of categories gives one category to the PC in a mixed scene; the creatures' bit has the value
  // 2.
  void withPc(bool mixed, std::uint8_t categories = 0) {
    view.pcStage = std::make_unique<StageData>(pc);
    view.mixed = mixed;
    view.pcCategories = categories;
  }
  StageData pc, alt, extra;
  vesk::test::LogCapture log;
};

TEST_F(GameModels, TheStageFollowsTheSourcesAndTheWorldsDrawn) {
  // The order must match the expected array in the loop, which is indexed with these values.
  enum Where { kArcade, kPc, kAlt, kExtra, kNothing };
  const struct Case {
    const char* what;
    bool pc, mixed;
    std::uint8_t categories;
    bool alt, extra;
    std::uint32_t id;
    Where where;
    const char* line;
  } cases[] = {
      {"no PC stage", false, false, 0, false, false, kBoth, kArcade, nullptr},
      {"the PC stage", true, false, 0, false, false, kBoth, kPc, nullptr},
      {"mixed, the bit set", true, true, 2, false, false, kBoth, kPc, nullptr},
      {"mixed, the bit clear", true, true, 1, false, false, kBoth, kArcade, nullptr},
      {"the PC alternative world", true, false, 0, true, false, kAltOnly, kAlt, nullptr},
      {"the alternative world lacks a model of the chapter's PC world", true, false, 0, true, false, kArcadeOnly,
       kNothing,
       "PC model gap: 0xc8 (drawn by the game, not in this chapter's PC world file, arcade name -) has no polygons "
       "in the PC files: not drawn"},
      {"the same, mixed", true, true, 2, true, false, kArcadeOnly, kArcade, nullptr},
      {"another model stays with the PC stage", true, false, 0, true, false, kBoth, kPc, nullptr},
      {"mixed without the PC model", true, true, 2, false, false, kArcadeOnly, kArcade,
       "Mixed models: 0xc8 (-) has no PC model: the arcade's drawn"},
      {"the PC stage lacks it", true, false, 0, false, false, kArcadeOnly, kNothing,
       "PC model gap: 0xc8 (drawn by the game, arcade name -) has no polygons in the PC files: not drawn"},
      {"the extra world", false, false, 0, false, true, kBoth, kExtra, nullptr},
      {"not in the extra world", false, false, 0, false, true, kArcadeOnly, kArcade, nullptr},
      {"not loaded", false, false, 0, false, false, kMissing, kNothing, "model 0x3e7 drawn by the game is not loaded"},
  };
  for (const Case& c : cases) {
    // Each case starts from nothing. The sets of logged ids are emptied too, since an id already
    // in them would log no line in a later case.
    view.pcStage.reset();
    view.mixed = false;
    if (c.pc) withPc(c.mixed, c.categories);
    view.frameAlt = c.alt ? &alt : nullptr;
    // Marks model 200 as one of the chapter's own PC world. This matters only while the
    // alternative world is drawn: 200 is then missing on purpose and not taken from elsewhere,
    // unless the scene is mixed.
    view.pcWorldIds = {kArcadeOnly};
    view.extraArcade = c.extra ? std::make_unique<StageData>(extra) : nullptr;
    // The variant goes with the stage: 0 lets the extra world serve models, -1 keeps it out.
    view.extraVariant = c.extra ? 0 : -1;
    view.pcGapsLogged.clear();
    view.notLoadedLogged.clear();
    log.clear();
    // Built anew in each round, because the PC and extra stages are new objects each time.
    const StageData* expected[] = {view.arcadeStage.get(), view.pcStage.get(), &alt, view.extraArcade.get(), nullptr};
    EXPECT_EQ(stageOf(c.id), expected[c.where]) << c.what;
    // The second draw must choose the same stage and add no line, so the log below holds the line
    // once.
    EXPECT_EQ(stageOf(c.id), expected[c.where]) << c.what << ", drawn again";
    if (c.line) {
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.what << ": once";
    } else {
      EXPECT_TRUE(log.lines().empty()) << c.what;
    }
  }
}

TEST_F(GameModels, AMixedSceneLeavesTheExtrasOutUnlessAskedFor) {
  view.arcadeStage->models[201] = boxModel(201, {0, 0, 0}, {1, 1, 1}, "zombie_DD");
  view.arcadeStage->models[202] = boxModel(202, {0, 0, 0}, {1, 1, 1}, "arm_tore2");
  view.arcadeStage->models[203] = boxModel(203, {0, 0, 0}, {1, 1, 1}, "_DD");
  // All five low bits are set, so every model here is wanted from the PC. None of them has a PC
  // model, so each falls back to the arcade's, which is where extras are left out.
  withPc(true, 0x1F);
  DrawModel shadow = drawn(kArcadeOnly);
  shadow.shadow = 1;
  // The flag marks what counts as an extra: a shadow, a name ending in _DD, or one with _tore in
  // it. A name that is only "_DD" does not count, so the ending needs something before it.
  const struct {
    const char* what;
    DrawModel d;
    bool extra;
  } models[] = {{"a shadow", shadow, true},
                {"an _DD model", drawn(201), true},
                {"a _tore model", drawn(202), true},
                {"a name of three letters", drawn(203), false},
                {"another model", drawn(kArcadeOnly), false}};
  for (bool extras : {false, true}) {
    view.mixExtras = extras;
    for (const auto& m : models)
      EXPECT_EQ(drawOne(m.d.model, m.d).size(), !m.extra || extras ? 1u : 0u) << m.what << (extras ? " with" : " without")
                                                                              << " the extras";
  }
}

TEST_F(GameModels, TheExemptSwitchKeepsTheExtrasOut) {
  view.arcadeStage->models[201] = boxModel(201, {0, 0, 0}, {1, 1, 1}, "zombie_DD");
  withPc(true, 0x1F);
  // The extras are asked for, so it is the switch alone that leaves the _DD model out.
  view.mixExtras = true;
  // The checks run in a process of their own with the variable set, and report through check
  // instead of EXPECT.
  vesk::test::inFreshProcess("VESK_MIX_FALLBACK_EXEMPT", "1", [&](vesk::test::FreshProcessChecks& check) {
    check.expect(drawOne(201, drawn(201)).empty(), "an _DD model drawn");
    check.expect(drawOne(kArcadeOnly, drawn(kArcadeOnly)).size() == 1u, "another model left out");
  });
}

TEST_F(GameModels, DressedActorsTakeTheirAreasSet) {
  vesk::ArcadeConfig config;
  config.regionDir = "/nowhere";
  view.arcadeSource = std::make_unique<vesk::ArcadeSource>(config);
  constexpr std::uint32_t kActor = 500, kElsewhere = 501;
  view.arcadeStage->models[kActor] = boxModel(kActor, {0, 0, 0}, {1, 1, 1});
  view.arcadeStage->models[kElsewhere] = boxModel(kElsewhere, {0, 0, 0}, {1, 1, 1});
  // The areas get set indices 0 to 3. Area 11 has sets 1 and 2, so its last set, the variant
  // expected below, is 2.
  for (int area : {3, 11, 11, 2}) view.arcadeStage->textureSets.push_back(vesk::test::arcadeSetOfArea(area));
  extra.models[kActor] = boxModel(kActor, {0, 0, 0}, {1, 1, 1});
  // In the extra world area 11 has sets 0 and 2. Both get the colour rows, and the last, 2, is the
  // one drawn.
  for (int area : {11, 2, 11}) extra.textureSets.push_back(vesk::test::arcadeSetOfArea(area));
  view.extraArcade = std::make_unique<StageData>(extra);
  view.extraChapter = 3;
  // Maps a model to the area it is dressed for. Area 12 has no set in either stage, and model 501
  // is not in the extra world either.
  rt.actorAreas = {{kActor, 11}, {kElsewhere, 12}};

  // The game's area is the actor's: the chapter's last set of it.
  rt.area = 11;
  auto items = drawOne(kActor, drawn(kActor));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].stage, view.arcadeStage.get());
  EXPECT_EQ(items[0].variant, 2);
  EXPECT_TRUE(log.lines().empty());

  // Another area: chapter 4's world with its last set of the area, each of
  // its sets of the area given the area's colour rows once.
  rt.area = 5;
  rt.areaRows[11] = "4:1 5:2";
  // Drawn twice: the same set must be chosen both times, but the rows are given, and logged, only
  // the first time.
  for (int n = 0; n < 2; ++n) {
    items = drawOne(kActor, drawn(kActor));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].stage, view.extraArcade.get());
    EXPECT_EQ(items[0].variant, 2);
  }
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "view: actor models of area 11 drawn from chapter 4's set 0 (rows \"4:1 5:2\", chapter's area 5)",
                             "view: actor models of area 11 drawn from chapter 4's set 2 (rows \"4:1 5:2\", chapter's area 5)"}));
  // Remembers which sets have their rows, which is what keeps the second draw from giving them
  // again.
  EXPECT_EQ(view.actorRowsSets, (std::set<int>{0, 2}));

  // An area without a set there: drawn from the stage chosen, logged once.
  log.clear();
  for (int n = 0; n < 2; ++n) {
    items = drawOne(kElsewhere, drawn(kElsewhere));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].stage, view.arcadeStage.get());
  }
  // 501 is 0x1f5. The line gives the extra chapter as an index, 3, unlike the lines above, which
  // say chapter 4.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"view: actor model 0x1f5 (area 12) has no texture set: extra stage 3 "
                                                  "loaded 1, model there 0"});
}

TEST_F(GameModels, TheHermitsBareHeadTakesTheHeadsPlace) {
  view.arcadeStage->models[6873] = boxModel(6873, {0, 0, 0}, {1, 1, 1});
  view.arcadeStage->models[6854] = boxModel(6854, {0, 0, 0}, {2, 2, 2});
  auto items = drawOne(6873, drawn(6873));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].model->id, 6873u) << "the option off";
  *vesk::game::hermitHeadSettings() = true;
  // The setting is shared and outlives the test, so it is put back right after this draw, before
  // an ASSERT can leave the test.
  items = drawOne(6873, drawn(6873));
  *vesk::game::hermitHeadSettings() = false;
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].model->id, 6854u);
  // The placement changes with the model, so nothing that looks at the item's placement still
  // finds the old head's id.
  EXPECT_EQ(items[0].placement->id, 6854u);
  EXPECT_EQ(items[0].placement->model, 6854u);
  EXPECT_EQ(items[0].placement->row, -1);
}

TEST_F(GameModels, PushKindAndFlatness) {
  // kTask is a task's address in the board's memory, and its routine is written there for each
  // case; kBody is only a nonzero body address.
  constexpr std::uint32_t kTask = 0x540000, kBody = 0x541000;
  for (std::uint32_t id : {2384u, 2385u, 7435u, 20u, 1632u})
    view.arcadeStage->models[id] = boxModel(id, {0, 0, 0}, {1, 1, 1});
  // Only 2385 has a PC model, so it serves for the case with PC data.
  pc.models[2385] = boxModel(2385, {0, 0, 0}, {1, 1, 1});

  // The car is pushed back in its scene, further with the PC data; Morthane
  // is pulled forward while he stands upright.
  const auto upright = at(0, 0, 0);
  auto lying = upright;
  // Upright has 0 here; 0.6 tilts the body far enough that the pull forward stops.
  lying.m[3] = 0.6f;
  // A positive push moves away and a negative one nearer. The car gets 8 with chapter byte 6, 20
  // with the PC data, and 0 with byte 5.
  const struct {
    std::uint32_t id;
    std::uint8_t chapter;
    bool pc;
    vesk::game::M34 world;
    float push;
  } pushes[] = {{2384, 6, false, upright, 8},  {2385, 6, true, upright, 20}, {2384, 5, false, upright, 0},
                {7435, 1, false, upright, -2}, {7435, 1, false, lying, 0}};
  for (const auto& p : pushes) {
    view.pcStage = p.pc ? std::make_unique<StageData>(pc) : nullptr;
    mem.set8(A::kChapter, p.chapter);
    const auto items = drawOne(p.id, drawn(p.id), GameView::kWorld, p.world);
    ASSERT_EQ(items.size(), 1u) << p.id;
    EXPECT_EQ(items[0].push, p.push) << p.id << " in chapter byte " << int(p.chapter);
  }
  view.pcStage.reset();

  // Kinds by the drawing task's routine, the body and the model.
  DrawModel shadow = drawn(kBoth), sky = drawn(kBoth), flash = drawn(kBoth), debris = drawn(1632),
            debrisOther = drawn(kBoth), mark = drawn(20), boss = drawn(kBoth);
  shadow.shadow = 1;
  sky.sky = 1;
  // All three share one task address, so the routine written in the loop decides between the flash
  // and the debris.
  flash.task = debris.task = debrisOther.task = kTask;
  flash.body = shadow.body = debrisOther.body = mark.body = kBody;
  boss.bossPart = kBody;
  // The routine comes before the body: with 0x95630 model 1632 is debris, kind 3, while another
  // model falls back to kind 1 for its body. A shadow and the mark, model 20, stay 0 although they
  // have a body.
  const struct {
    const char* what;
    DrawModel d;
    std::uint32_t routine;
    std::uint8_t kind;
  } kinds[] = {{"a shadow", shadow, 0x95140, 0},        {"a sky", sky, 0, 0},
               {"the shot flash", flash, 0x95140, 2},   {"shot debris", debris, 0x95630, 3},
               {"another model of the debris", debrisOther, 0x95630, 1},
               {"a body's mark", mark, 0, 0},           {"a boss part", boss, 0, 1},
               {"a plain model", drawn(kBoth), 0, 0}};
  for (const auto& k : kinds) {
    mem.set32(kTask, k.routine);
    const auto items = drawOne(k.d.model, k.d);
    ASSERT_EQ(items.size(), 1u) << k.what;
    EXPECT_EQ(items[0].originKind, k.kind) << k.what;
    // The id is the model's body, not its bossPart, even where the boss part alone made it kind 1.
    EXPECT_EQ(items[0].originId, k.d.body) << k.what;
    EXPECT_EQ(items[0].bloodHue, -1.0f) << k.what;
    EXPECT_EQ(items[0].depthBias, 0.00001f);
  }

  // Flat: one extent at most a hundredth of the largest, or a flattening
  // matrix.
  view.arcadeStage->models[50] = boxModel(50, {0, 0, 0}, {10, 0.05f, 10});
  view.arcadeStage->models[51] = boxModel(51, {0, 0, 0}, {10, 0.2f, 10});
  auto squashed = at(0, 0, 0);
  // Nearly removes the height through the matrix, so the box that was not flat by its own extents
  // becomes a decal.
  squashed.m[4] = 0.00001f;
  EXPECT_TRUE(drawOne(50, drawn(50))[0].decal);
  EXPECT_FALSE(drawOne(51, drawn(51))[0].decal);
  EXPECT_TRUE(drawOne(51, drawn(51), GameView::kWorld, squashed)[0].decal);
}

TEST_F(GameModels, FloorModesAndTheirRecords) {
  constexpr float kFloor = 1.5f;
  // A value other than 0, so a floorY taken from the default floor can be told from one never set.
  mem.setf32(A::kDefaultFloor, kFloor);
  view.arcadeStage->models[60] = vesk::test::modelOf(60, {{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}});  // a thin decal
  view.arcadeStage->models[61] = boxModel(61, {0, 0, 0}, {2, 4, 2});
  // The numbers after the id are the position: the decal stands at x 5 and the body part at y 1.
  DrawModel decal = drawn(60, 5, 0, 0), shadow = drawn(61), sky = drawn(61), body = drawn(61, 0, 1, 0);
  shadow.shadow = 1;
  sky.sky = 1;
  body.body = 0x541000;
  // Mode 2 goes with the default floor and mode 1 with a pull top. Only the thin decal is held,
  // and only the body part adds a top; the sky takes no part, so its floorY stays 0.
  const struct {
    const char* what;
    DrawModel d;
    std::uint8_t mode;
    float floorY;
    std::size_t held, tops;
  } cases[] = {{"a thin decal", decal, 2, kFloor, 1, 0}, {"a shadow", shadow, 2, kFloor, 0, 0},
               {"a sky", sky, 0, 0, 0, 0},              {"a body part", body, 1, kFloor, 0, 1}};
  for (const auto& c : cases) {
    view.heldDecals.clear();
    view.pullTops.clear();
    const auto items = drawOne(c.d.model, c.d, GameView::kWorld, vesk::game::fromDrawMatrix(c.d.matrix));
    ASSERT_EQ(items.size(), 1u) << c.what;
    EXPECT_EQ(items[0].floorPull, c.mode) << c.what;
    EXPECT_EQ(items[0].floorY, c.floorY) << c.what;
    EXPECT_EQ(view.heldDecals.size(), c.held) << c.what;
    EXPECT_EQ(view.pullTops.size(), c.tops) << c.what;
  }
  // The decal's centre and the body part's world box.
  view.heldDecals.clear();
  view.pullTops.clear();
  drawOne(60, decal, GameView::kWorld, vesk::game::fromDrawMatrix(decal.matrix));
  ASSERT_EQ(view.heldDecals.size(), 1u);
  // The triangle spans x 0 to 1, so its centre is 0.5, and the position adds 5.
  EXPECT_EQ(view.heldDecals[0].pos[0], 5.5f);
  EXPECT_EQ(view.heldDecals[0].model, 60u);
  drawOne(61, body, GameView::kWorld, vesk::game::fromDrawMatrix(body.matrix));
  ASSERT_EQ(view.pullTops.size(), 1u);
  EXPECT_EQ(view.pullTops[0].key, 0x541000);
  // The box is 4 high from its base at 0 and stands at y 1, so it reaches from 1, box[1], up to 5.
  EXPECT_EQ(view.pullTops[0].top, 5.0f);
  EXPECT_EQ(view.pullTops[0].box[1], 1.0f);

  // Models without a body are groups of their own.
  view.pullTops.clear();
  drawOne(61, drawn(61));
  drawOne(61, drawn(61));
  ASSERT_EQ(view.pullTops.size(), 2u);
  // Keys without a body are the complement of a running number, ~0 = -1 and ~1 = -2. Being
  // negative, they do not meet a body address such as 0x541000.
  EXPECT_EQ(view.pullTops[0].key, ~0);
  EXPECT_EQ(view.pullTops[1].key, ~1);
  EXPECT_EQ(view.pullTops[1].key, -2);
  // The index into frameItems, so the item can be found again when the tops are worked through.
  EXPECT_EQ(view.pullTops[1].item, view.frameItems.size() - 1);

  // The PC data's own models are pulled only when asked for.
  pc.models[61] = boxModel(61, {0, 0, 0}, {2, 4, 2});
  // Called after model 61 is added, since the view gets a copy of pc.
  withPc(false);
  view.pullTops.clear();
  EXPECT_EQ(drawOne(61, drawn(61))[0].floorPull, 0);
  EXPECT_TRUE(view.pullTops.empty());
}

TEST_F(GameModels, NoRoomLeftDrawsNothing) {
  // Fills the list to its capacity, so one more placement would force it to move.
  view.framePlacements.assign(view.framePlacements.capacity(), {});
  const vesk::Placement* first = view.framePlacements.data();
  EXPECT_TRUE(drawOne(kBoth, drawn(kBoth)).empty());
  // Items hold pointers into framePlacements, as the tests above use, so growing it would leave
  // the frame's earlier items pointing at freed memory. A model that finds no room is left out
  // instead.
  EXPECT_EQ(view.framePlacements.data(), first) << "never grown during a draw";
}

TEST_F(GameModels, TheLightTurnsWithTheCamera) {
  // A quarter turn about the y axis with no translation.
  rt.camera = {0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 0};
  DrawModel lit = drawn(kBoth);
  lit.light = {2, 0, 0};
  auto items = drawOne(kBoth, lit);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].ownLight);
  EXPECT_EQ(items[0].light[0], 0.0f);
  // The camera's third row, -1 0 0, times the light 2 0 0 gives -2; scaled to length 1 that is -1.
  // The first row gives 0.
  EXPECT_EQ(items[0].light[2], -1.0f);
  // A light this short counts as none, so the item does not get a direction scaled up from almost
  // nothing.
  lit.light = {0.0005f, 0, 0};
  EXPECT_FALSE(drawOne(kBoth, lit)[0].ownLight);
}

}  // namespace

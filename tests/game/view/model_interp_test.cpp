// The models of a frame blended from the frame before: which model pairs
// with which, when a pair blends and when it jumped, the models that move
// with the drawn camera, the world matrix of shadows and of the PC models
// drawn at their own sizes, and the blend trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "tests/game/view/model_fixture.h"
#include "tests/game/view/stage_builder.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::GameView;
using vesk::game::M34;
using vesk::test::boxModel;

// Checks the drawn place of a model at three depths. matchModels is called directly for the
// pairing. The fixture's blend() puts one list in the snapshot and one in the runtime, draws at
// fraction 0.5 and returns the x of each item. modelWorld is called directly for single matrices.
// At one half a blended x is the mean of the two places, so the expected numbers can be read off
// the tables. The view's three counters are needed besides x, because an unmatched model and a
// jumped one both stand at their current place.
constexpr std::size_t kNone = ~std::size_t{0};
// The trace tests spell these values as hex text, 540000 and 550000, so a change here has to be
// made there too.
constexpr std::uint32_t kTask = 0x540000, kOtherTask = 0x550000;

DrawModel of(std::uint32_t task, std::uint32_t model, float x = 0) {
  DrawModel d = vesk::test::ModelFixture::drawn(model, x);
  d.task = task;
  return d;
}

// The result holds, for each current model, the index of its predecessor in the previous list, or
// kNone. Equal keys pair first, the nth with the nth; then a task with one model left on each side
// pairs those two although the models differ. In the changed model row, model 1 finds index 1 by
// its key, which leaves 6 against 5 and gives {1, 0}.
TEST(ModelMatching, PairsByKeyInListOrderThenTheTasksLeftOver) {
  const struct {
    const char* what;
    std::vector<DrawModel> previous, current;
    // In the first row x 11 pairs with x 0 and not with the nearer 10, so the distance plays no
    // part in the pairing.
    std::vector<std::size_t> match;
  } cases[] = {
      {"two parts of one task keep their order", {of(kTask, 1, 0), of(kTask, 1, 10)},
       {of(kTask, 1, 11), of(kTask, 1, 1)}, {0, 1}},
      {"a new occurrence has none", {of(kTask, 1)}, {of(kTask, 1), of(kTask, 1)}, {0, kNone}},
      {"a changed model, one left on each side", {of(kTask, 5), of(kTask, 1)}, {of(kTask, 1), of(kTask, 6)}, {1, 0}},
      {"two left on one side, one on the other", {of(kTask, 5), of(kTask, 7)}, {of(kTask, 6)}, {kNone}},
      {"without a task the model must match", {of(0, 5)}, {of(0, 6)}, {kNone}},
      {"another task is another key", {of(kOtherTask, 5)}, {of(kTask, 6)}, {kNone}},
      {"nothing before", {}, {of(kTask, 1)}, {kNone}},
  };
  // The rows list the previous models first, but the call takes the current ones first.
  for (const auto& c : cases) EXPECT_EQ(vesk::game::matchModels(c.current, c.previous), c.match) << c.what;
  // Task and model are equal here and one entry is left on each side, so only the shadow flag can
  // keep the two apart.
  DrawModel shadow = of(kTask, 1);
  shadow.shadow = 1;
  EXPECT_EQ(vesk::game::matchModels({shadow}, {of(kTask, 1)}), std::vector<std::size_t>{kNone})
      << "a shadow is not its model";
}

class ModelInterp : public ::testing::Test, public vesk::test::ModelFixture {
 protected:
  // The snapshot is valid and one frame older than the runtime, 9 against 10. A test that draws
  // another model ID has to add it to the stage here.
  void SetUp() override {
    for (std::uint32_t id : {1u, 2u, 5u, 6u}) view.arcadeStage->models[id] = boxModel(id, {0, 0, 0}, {1, 1, 1});
    rt.frameNumber = 10;
    snap.valid = true;
    snap.frame = 9;
  }
  // One draw of the model stages half way between the snapshot's models and
  // the runtime's; the x of each item drawn.
  std::vector<float> blend(const std::vector<DrawModel>& before, const std::vector<DrawModel>& now) {
    snap.models = before;
    rt.drawModels = now;
    view.interpolating = true;
    view.blendFraction = 0.5f;
    // Zeroed before each draw, so counters() speaks of the latest call alone.
    view.interpBlended = view.interpUnmatched = view.interpJumped = 0;
    view.frameItems.clear();
    view.framePlacements.clear();
    view.drawModels(rt, &snap);
    // The items point at their placement records, which the next call clears, so the x values are
    // copied out now.
    std::vector<float> xs;
    for (const vesk::DrawItem& item : view.frameItems) xs.push_back(item.placement->pos[0]);
    return xs;
  }
  std::array<std::uint32_t, 3> counters() const { return {view.interpBlended, view.interpUnmatched, view.interpJumped}; }
  vesk::game::FrameSnapshot snap;
};

// The limits are pinned from both sides: 40 units still blend and 40.01 do not, and the largest
// turn that blends lies between 59 and 61 degrees.
TEST_F(ModelInterp, ThePairsBlendUnlessTheyJumped) {
  auto turnedBy = [](float degrees) {
    DrawModel d = of(kTask, 1);
    d.matrix = turned(degrees);
    return d;
  };
  const struct {
    const char* what;
    DrawModel before, now;
    std::array<std::uint32_t, 3> counters;  // blended, unmatched, jumped
  } cases[] = {
      {"40 units", of(kTask, 1, 0), of(kTask, 1, 40), {1, 0, 0}},
      {"40.01 units", of(kTask, 1, 0), of(kTask, 1, 40.01f), {0, 0, 1}},
      {"59 degrees", turnedBy(0), turnedBy(59), {1, 0, 0}},
      {"61 degrees", turnedBy(0), turnedBy(61), {0, 0, 1}},
      {"a changed model", of(kTask, 5, 0), of(kTask, 6, 10), {1, 0, 0}},
      {"no predecessor", of(kOtherTask, 1, 0), of(kTask, 1, 10), {0, 1, 0}},
  };
  for (const auto& c : cases) {
    const auto xs = blend({c.before}, {c.now});
    EXPECT_EQ(counters(), c.counters) << c.what;
    ASSERT_EQ(xs.size(), 1u) << c.what;
    // A pair that blends lands midway, so 0 and 40 give 20; a jumped or unmatched model stays at
    // its current x, such as 40.01.
    const float expected = c.counters[0] ? (c.before.matrix[9] + c.now.matrix[9]) / 2 : c.now.matrix[9];
    EXPECT_FLOAT_EQ(xs[0], expected) << c.what;
  }

  // Two parts of one task each blend with their own predecessor.
  EXPECT_EQ(blend({of(kTask, 1, 0), of(kTask, 1, 10)}, {of(kTask, 1, 2), of(kTask, 1, 12)}),
            (std::vector<float>{1, 11}));
  // Two models left over on one side and one on the other: none blends.
  EXPECT_EQ(blend({of(kTask, 5, 0), of(kTask, 2, 0)}, {of(kTask, 6, 10)}), std::vector<float>{10});
  // The model left without a partner counts as unmatched, not as jumped.
  EXPECT_EQ(counters(), (std::array<std::uint32_t, 3>{0, 1, 0}));
}

// A plain average of the two matrices would shrink the model: for a turn of 50 degrees its x
// column would have the length cos 25, about 0.906.
TEST_F(ModelInterp, ATurningModelKeepsItsSize) {
  DrawModel before = of(kTask, 1), now = of(kTask, 1);
  before.matrix = turned(0);
  now.matrix = turned(50);
  blend({before}, {now});
  ASSERT_EQ(view.frameItems.size(), 1u);
  // The rotation is written row by row, so elements 0, 3 and 6 are the x column, here (cos, 0,
  // sin) of the angle.
  const float* r = view.frameItems[0].placement->rot;
  EXPECT_NEAR(std::hypot(r[0], r[3], r[6]), 1.0f, 1e-6f);
  EXPECT_NEAR(std::atan2(r[6], r[0]) * 180 / 3.14159265f, 25.0f, 0.5f) << "half way through the turn";
}

TEST_F(ModelInterp, ShotFlashesAndOverlaysFollowTheDrawnCamera) {
  constexpr std::uint32_t kFlashTask = 0x560000;
  // The first word of the task decides whether its model counts as a shot flash.
  mem.set32(kFlashTask, vesk::game::kShotFlashRoutine);
  view.drawnToWorld = at(100, 0, 0);
  view.overlayModels = {of(0, 2, 3)};
  const auto xs = blend({of(kFlashTask, 1, 0), of(kTask, 2, 0)}, {of(kFlashTask, 1, 10), of(kTask, 2, 10)});
  // The flash takes its current x 10 plus the camera's 100 and is not blended; the other task's
  // model blends 0 and 10 to 5; the overlay's 3 becomes 103 and comes last.
  EXPECT_EQ(xs, (std::vector<float>{110, 5, 103}));
  EXPECT_EQ(counters(), (std::array<std::uint32_t, 3>{1, 0, 0})) << "only the model of the other task counts";
  mem.set32(kFlashTask, 0x95141);
  EXPECT_EQ(blend({of(kFlashTask, 1, 0)}, {of(kFlashTask, 1, 10)})[0], 5) << "another routine";
}

// Calls drawModels itself because blend() would switch interpolation on. The snapshot holds a
// matching model at x 0, so a blend would show as a different x.
TEST_F(ModelInterp, WithoutInterpolationEveryModelIsAtItsPlace) {
  view.interpolating = false;
  snap.models = {of(kTask, 1, 0)};
  rt.drawModels = {of(kTask, 1, 10)};
  view.drawModels(rt, &snap);
  ASSERT_EQ(view.frameItems.size(), 1u);
  EXPECT_EQ(view.frameItems[0].placement->pos[0], 10);
  EXPECT_EQ(counters(), (std::array<std::uint32_t, 3>{0, 0, 0}));
}

TEST_F(ModelInterp, AShadowOnItsFloorUsesItsMatrixElseItIsSquashed) {
  // The shadow's own matrix scales by 2 in x and sits at its height h = 1
  // plus the offset.
  auto shadowAt = [](float offset) {
    DrawModel d = vesk::test::ModelFixture::drawn(1, 3, 4, 5);
    d.shadow = 1;
    d.shadowValue = 1;
    // Element 10 is the height of the shadow's matrix, compared with shadowValue, which is 1. An
    // offset of 0.0005 passes and gives y 4 + 1.0005 = 5.0005; 0.002 fails, and the model is
    // flattened in y and put at height 1.
    d.shadowRows = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1 + offset, 0};
    return d;
  };
  const struct {
    const char* what;
    DrawModel d;
    bool through;
  } cases[] = {{"0.0005 above", shadowAt(0.0005f), true}, {"0.002 above", shadowAt(0.002f), false}};
  for (const auto& c : cases) {
    const M34 w = view.modelWorld(rt, c.d, M34{});
    if (c.through) {
      EXPECT_EQ(w.m[0], 2) << c.what;
      EXPECT_FLOAT_EQ(w.m[10], 5.0005f) << c.what;
    } else {
      EXPECT_EQ(w.m[0], 1) << c.what;
      EXPECT_EQ(w.m[4], 0) << c.what;
      EXPECT_EQ(w.m[10], 1) << c.what << ": on the floor";
    }
  }
  // The height matches exactly here, so the zero in x alone causes the squash.
  DrawModel noScale = shadowAt(0);
  noScale.shadowRows[0] = 0;
  EXPECT_EQ(view.modelWorld(rt, noScale, M34{}).m[10], 1) << "a zero scale squashes";
  // modelWorld has already run without the variable in this process, so this passes only if the
  // variable is looked up again on a later call.
  setenv("VESK_SHADOW_SQUASH", "1", 1);
  EXPECT_EQ(view.modelWorld(rt, shadowAt(0.0005f), M34{}).m[10], 1) << "squashed when asked for";
  // Left set, the variable would squash the shadows of later tests in the same process.
  unsetenv("VESK_SHADOW_SQUASH");
}

// A mark shrinks to 0.8 in place, while a held weapon keeps its scale and moves by 1 in x, from 10
// to 11. With the mix off the PC sizes apply whatever pcCategories holds; with it on, the mark
// needs the effects bit.
TEST_F(ModelInterp, PcModelsOfTheShotMarksAndHeldWeaponsTakeTheirSizes) {
  auto pc = std::make_unique<vesk::StageData>();
  pc->source = vesk::Source::Pc;
  for (std::uint32_t id : {50u, 1013u}) pc->models[id] = boxModel(id, {0, 0, 0}, {1, 1, 1});
  view.pcStage = std::move(pc);
  const DrawModel mark = vesk::test::ModelFixture::drawn(50, 10, 0, 0);
  const DrawModel weapon = vesk::test::ModelFixture::drawn(1013, 10, 0, 0);
  const DrawModel plain = vesk::test::ModelFixture::drawn(55, 10, 0, 0);
  // Moves z only, so the 100 checked below shows that the camera matrix was applied, without
  // disturbing x.
  const M34 camera = at(0, 0, 100);
  const struct {
    const char* what;
    bool mixed;
    std::uint8_t categories;
    DrawModel d;
    float scale, x;
  } cases[] = {
      {"a mark, the mix off", false, 0, mark, 0.8f, 10},
      {"a weapon, the mix off", false, 0, weapon, 1, 11},
      {"another model", false, 0, plain, 1, 10},
      {"a mark, mixed from the arcade", true, 0, mark, 1, 10},
      {"a mark, mixed from the PC", true, 1 << GameView::kEffects, mark, 0.8f, 10},
  };
  for (const auto& c : cases) {
    view.mixed = c.mixed;
    view.pcCategories = c.categories;
    const M34 w = view.modelWorld(rt, c.d, camera);
    EXPECT_FLOAT_EQ(w.m[0], c.scale) << c.what;
    EXPECT_FLOAT_EQ(w.m[9], c.x) << c.what;
    EXPECT_FLOAT_EQ(w.m[11], 100) << c.what;
  }
}

// The blend trace's lines: frame, fraction, task, model, then the place.
std::vector<std::string> traceLines(const std::string& path) {
  // Flushes every open output stream, since trace lines may still sit in the buffer of a file that
  // is not closed yet.
  std::fflush(nullptr);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ModelInterp, TheBlendTraceOfOneTask) {
  vesk::test::TempDir dir;
  const std::string path = dir.file("blended.txt");
  // The hex task after the comma limits the trace to that task, so the model of kOtherTask leaves
  // no line.
  vesk::test::inFreshProcess("VESK_TRACE_BLENDED", (path + ",540000").c_str(), [&](vesk::test::FreshProcessChecks& check) {
    blend({of(kTask, 1, 0)}, {of(kTask, 1, 10), of(kOtherTask, 2, 20)});
    const auto lines = traceLines(path);
    check.expect(lines.size() == 1, "one line");
    // Only the start of the line is compared; the space after 5.000 ends the x value, and whatever
    // follows is left open.
    check.expect(!lines.empty() && lines[0].rfind("10 0.500 540000 1 5.000 ", 0) == 0, "the task's line");
    std::filesystem::remove_all(dir.path());  // the copy's exit skips dir's destructor
  });
}

TEST_F(ModelInterp, TheBlendTraceOfEveryModel) {
  vesk::test::TempDir dir;
  const std::string path = dir.file("blended.txt");
  vesk::test::inFreshProcess("VESK_TRACE_BLENDED", path.c_str(), [&](vesk::test::FreshProcessChecks& check) {
    // The overlay is drawn as a third model but gets no trace line, hence two lines below.
    view.overlayModels = {of(0, 2)};
    blend({of(kTask, 1, 0)}, {of(kTask, 1, 10), of(kOtherTask, 2, 20)});
    const auto lines = traceLines(path);
    check.expect(lines.size() == 2, "a line for each of the game's models");
    // The size is tested again so that lines[1] is read only if it exists. The model has no
    // predecessor and is traced at its current x of 20.
    check.expect(lines.size() == 2 && lines[1].rfind("10 0.500 550000 2 20.000 ", 0) == 0, "unblended, its own task");
    std::filesystem::remove_all(dir.path());  // the copy's exit skips dir's destructor
  });
}

}  // namespace

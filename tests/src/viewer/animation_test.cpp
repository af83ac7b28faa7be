// Recorded creatures matched to a body and motion frame, their leftover
// parts and shadows tied to them, the animation step, and the ride's
// spawned creatures, over a small body made in memory.
#include <gtest/gtest.h>

#include <cstring>

#include "render/gl.h"
#include "src/viewer/viewer_app.h"
#include "tests/support/gl_context.h"
#include "tests/src/viewer/rbh_events.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk;
using vesk::test::LogCapture;

class ViewerAnimation : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
};

constexpr int kParts = 5;
constexpr std::int64_t kFrame = CreatureAnimations::frameSize(kParts);

// Body type 0: a root (model 0x50) and four children (0x51 to 0x54), one
// part each; body type 1 has no nodes. Motion 0 belongs to body 0 with two
// frames: all joints straight, then joint 2 turned. Motion 1 turns as many
// channels but has no frames.
struct Body {
  std::vector<std::uint8_t> frames = std::vector<std::uint8_t>(2 * kFrame, 0);
  App app;
  // The animation step hands the palette to the renderer: a context and an
  // initialised renderer are needed (the suites below make the context).
  Body() {
    std::string error;
    EXPECT_TRUE(app.renderer.init(error)) << error;
    Skeleton s;
    s.partCount = kParts;
    for (int n = 0; n < kParts; ++n) {
      SkeletonNode node;
      node.model = 0x50u + static_cast<std::uint32_t>(n);
      node.part = n;
      node.parent = n == 0 ? -1 : 0;
      s.nodes.push_back(node);
    }
    app.animations.skeletons = {s, Skeleton{}};
    const std::int16_t turn = 0x2000;
    std::memcpy(&frames[kFrame + 12 + 6 * 2 + 4], &turn, 2);
    CreatureAnimations::Motion m;
    m.data = frames.data();
    m.frames = 2;
    m.channels = kParts;
    CreatureAnimations::Motion empty = m;
    empty.frames = 0;
    app.animations.motions = {m, empty};
  }
  ~Body() { app.renderer.shutdown(); }
  // A recorded part of creature `creature` with the rotation of joint
  // `channel` at frame 2 of motion 0 (the identity for the others).
  App::Pose part(std::uint32_t model, std::int32_t creature, int channel = -1) const {
    App::Pose p;
    p.placement.id = p.placement.model = model;
    p.placement.pos[0] = 100;
    p.creature = creature;
    if (channel >= 0) app.animations.jointRotation(0, 2, channel, p.placement.rot);
    return p;
  }
};

TEST_F(ViewerAnimation, AMatchedCreatureIsPlacedAndAnimated) {
  Body b;
  auto& poses = b.app.poses[1];
  for (std::uint32_t n = 0; n < 5; ++n) poses.push_back(b.part(0x50 + n, 7, n == 2 ? 2 : -1));
  poses.push_back(b.part(0x60, 8));  // three parts: settled, not animated
  poses.push_back(b.part(0x61, 8));
  poses.push_back(b.part(0x62, 8));
  App::Pose leftover = b.part(0x99, 7, 2);  // turned as node 2, 3 units off
  leftover.placement.pos[1] = 3;
  poses.push_back(leftover);
  App::Pose shadow = b.part(0x51, -1);
  shadow.shadow = true;
  shadow.placement.pos[1] = -40;
  poses.push_back(shadow);
  LogCapture log;
  b.app.setupAnimation();

  ASSERT_EQ(b.app.animated[1].size(), 1u);
  const App::Animated& an = b.app.animated[1][0];
  EXPECT_EQ(an.skeleton, 0);
  EXPECT_EQ(an.creature, 7);
  EXPECT_EQ(an.motion, 0);
  EXPECT_EQ(an.recordedFrame, 2);
  EXPECT_EQ(an.secondMotion, -1);
  EXPECT_EQ(an.nodePoses, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(an.base.t[0], 100);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(poses[static_cast<std::size_t>(i)].animated) << i;
  EXPECT_FALSE(poses[5].animated);
  EXPECT_EQ(b.app.settledCreatures[1], (std::set<std::int32_t>{7, 8}));
  EXPECT_TRUE(log.has("creature animation: 1 creatures matched to a motion frame (1 exactly)"));
  EXPECT_EQ(log.count("chapter 2 creature 7: type 0 "), 1);

  // The leftover part follows node 2 by its rotation; the shadow pairs
  // with the part whose floor placement it copies.
  ASSERT_EQ(an.attached.size(), 1u);
  EXPECT_EQ(an.attached[0].pose, 8);
  EXPECT_EQ(an.attached[0].node, 2);
  EXPECT_TRUE(poses[8].animated);
  ASSERT_EQ(an.shadows.size(), 1u);
  EXPECT_EQ(an.shadows[0].source, 0);  // the first member with its x, z and rows
  EXPECT_FLOAT_EQ(an.shadows[0].height, -40);
  EXPECT_TRUE(log.has("chapter 2: 1 more recorded parts attached to animated creatures"));
  EXPECT_EQ(log.count("  not animated, stays as recorded: 60 "), 1);

  // At the matched frame every part lands where it was recorded.
  b.app.chapter = 1;
  const Placement recorded = leftover.placement;
  b.app.animate = false;
  b.app.updateAnimation(0, false);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(poses[8].placement.pos[k], recorded.pos[k], 1e-4) << k;
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(poses[2].placement.rot[k], recorded.rot[k], 1e-5) << k;
  // The step plays the motion: at frame 1 joint 2 is straight again and the
  // shadow follows its part on the floor.
  b.app.animate = true;
  b.app.updateAnimation(1.0f / 60.0f, false);  // frame 2 + 1 wraps to 1
  EXPECT_FLOAT_EQ(b.app.animated[1][0].frame, 1);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(poses[2].placement.rot[k], k % 4 == 0 ? 1 : 0, 1e-6) << k;
  EXPECT_FLOAT_EQ(poses[9].placement.pos[1], -40);
  EXPECT_FLOAT_EQ(poses[9].placement.rot[4], 0);
  // A big step wraps within the motion; the posed frame never passes it.
  b.app.updateAnimation(10.0f, false);
  EXPECT_GE(b.app.animated[1][0].frame, 1);
  EXPECT_LT(b.app.animated[1][0].frame, 3);
  // Animation off: the recorded models, the clock frozen.
  const double clock = b.app.clock;
  b.app.animate = false;
  b.app.updateAnimation(1.0f, false);
  EXPECT_EQ(b.app.clock, clock);
  EXPECT_EQ(poses[0].placement.model, 0x50u);
}

TEST_F(ViewerAnimation, TooFewCoveredPartsOrNoMotionMakeNoCreature) {
  Body b;
  auto& poses = b.app.poses[0];
  for (std::uint32_t m : {0x50u, 0x51u, 0x52u, 0x77u, 0x78u}) poses.push_back(b.part(m, 4));
  b.app.setupAnimation();
  EXPECT_TRUE(b.app.animated[0].empty());  // a score of 3 is below 4
  EXPECT_TRUE(b.app.settledCreatures[0].empty());

  Body none;
  none.app.animations.motions[0].frames = 0;  // no motion with frames
  for (std::uint32_t n = 0; n < 5; ++n) none.app.poses[0].push_back(none.part(0x50 + n, 4));
  none.app.setupAnimation();
  EXPECT_TRUE(none.app.animated[0].empty());
  EXPECT_FALSE(none.app.poses[0][0].animated);
}

TEST_F(ViewerAnimation, ScrollCyclesAndPalette) {
  Body body;
  App& app = body.app;
  app.clock = 1023.5 * 1;  // a = 1023
  app.animate = false;
  App::Pose p;
  p.placement.id = p.placement.model = 0x1C32;
  app.poses[0].push_back(p);
  app.cycled[0].push_back({0, &App::kModelCycles[0]});
  app.updateAnimation(0, true);
  EXPECT_FLOAT_EQ(app.renderer.uvScroll.at(0x915).second, 127.875f);
  EXPECT_FLOAT_EQ(app.renderer.uvScroll.at(0x91C).second, 127.875f);
  EXPECT_FLOAT_EQ(app.renderer.uvScroll.at(0x8A4).first, 0);
  EXPECT_EQ(app.renderer.uvScroll.size(), 9u);
  EXPECT_EQ(app.poses[0][0].placement.model, 0x1C32u);  // the rest model
  app.clock = 100;
  app.animate = true;
  app.updateAnimation(0, true);
  EXPECT_EQ(app.poses[0][0].placement.model, 0x1C2Au);  // 100 / 2 = 50, 50 mod 25 = 0
  for (const std::uint16_t w : app.palette) EXPECT_EQ(w, 0);  // no program image
}

TEST_F(ViewerAnimation, SpawnedCreaturesLiveFiveSecondsOfRideTime) {
  Body b;
  test::TempDir dir;
  test::EventFileWriter w;
  w.words(0, {0x40, -1});
  w.words(0x40, {0x100, -1});
  // A spawn of body 0 at frame 0, two steps, then a wait until no creature lives.
  w.words(0x100, {-1, 9, 0x800, 0x880, -1, 81, 2, 80, 0, 13});
  w.spawnRecord(0x800, 0, 1, 2, 3, 0x8000, 0, 0);
  w.spawnRecord(0x880, 0, 1, 2, 3, 0, 0, 1);  // body 1 has no nodes: nothing
  std::string error;
  ASSERT_TRUE(b.app.scripts.load(dir.write("EVTALL.RBH", w.bytes()), error)) << error;
  b.app.sources[0] = nullptr;
  LogCapture log;
  b.app.runner.start(&b.app.scripts, 0, {std::begin(App::kChapter1Events), std::end(App::kChapter1Events)});
  b.app.stepScripts();
  b.app.stepScripts();  // released and spawned
  ASSERT_EQ(b.app.spawns.size(), 1u);
  EXPECT_TRUE(log.has("spawn type 0 " + std::string(CreatureCategories::typeName(0)) +
                      " at 1.0 2.0 3.0 (event 0, path 0 frame 0)"));
  const App::Animated& an = b.app.animated[0].back();
  EXPECT_EQ(an.creature, App::kSpawnedCreatures);
  EXPECT_EQ(an.motion, 0);
  EXPECT_NEAR(an.base.m[0], -1, 1e-6);  // turned half a turn
  EXPECT_FLOAT_EQ(an.base.t[2], 3);
  EXPECT_EQ(b.app.poses[0].size(), 5u);
  EXPECT_EQ(b.app.spawns[0].parts, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  int steps = 2;
  while (!b.app.runner.finished && steps < 1000) {
    b.app.stepScripts();
    ++steps;
  }
  EXPECT_EQ(steps, 302);  // alive for 300 steps, then the wait passes
  EXPECT_TRUE(b.app.spawns[0].expired);
  EXPECT_TRUE(b.app.poses[0][0].hidden);
}

TEST_F(ViewerAnimation, TheDryRunAsksForTheSpawnedBodiesModels) {
  Body b;
  test::TempDir dir;
  test::EventFileWriter w;
  w.words(0, {0x40, -1});
  w.words(0x40, {0x100, -1});
  w.words(0x100, {-1, 9, 0x800, -1, 81, 1, 13});
  w.spawnRecord(0x800, 0, 1, 2, 3, 0, 0, 0);
  std::string error;
  ASSERT_TRUE(b.app.scripts.load(dir.write("EVTALL.RBH", w.bytes()), error)) << error;
  class Asked : public AssetSource {
   public:
    Source source() const override { return Source::Pc; }
    bool available() const override { return false; }
    std::string status() const override { return ""; }
    std::int32_t stageCount() const override { return 4; }
    std::unique_ptr<StageData> loadStage(std::int32_t, std::string&) override { return nullptr; }
  };
  b.app.sources[0] = std::make_unique<Asked>();
  LogCapture log;
  b.app.prepareScripts();
  EXPECT_EQ(b.app.sources[0]->requested.at(0), (std::vector<std::uint32_t>{0x50, 0x51, 0x52, 0x53, 0x54}));
  EXPECT_TRUE(log.has("event scripts: Chapter 1 spawns 1 creature types (5 models)"));
  EXPECT_TRUE(b.app.runner.finished);  // the App's own runner is untouched
}

}  // namespace

// Dressing a cut-scene actor as another body type: the transforms against
// GLM, the model copies with the frame models, the gun-only model, the belly
// skin and the strip, the pose rebuilt for the other sex's motion, the cane
// arm, the fit, and the developer check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "assets/scene.h"
#include "game/runtime/actor_xform.h"
#include "port/body_layout.h"
#include "tests/support/body_rom.h"
#include "tests/support/glm_xform.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::apJoint;
using vesk::game::cMul;
using vesk::game::DrawModel;
using vesk::game::rigidInverse;
using vesk::game::Runtime;
using vesk::game::PartXform;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::PartDef;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;

using vesk::test::expectNear;
using vesk::test::glmJoint;
using vesk::test::toGlm;

const PartXform kSample{0.36f, 0.48f, -0.8f, -0.8f, 0.6f, 0, 0.48f, 0.64f, 0.6f, 3, -2, 7};

TEST(ActorTransforms, AgreeWithGlm) {
  const PartXform other = apJoint({1.5f, -0.25f, 4}, {0x1234, 0xE000, 0x8001});
  expectNear(cMul(kSample, other), toGlm(kSample) * toGlm(other));
  expectNear(rigidInverse(kSample), glm::inverse(toGlm(kSample)), 1e-5f);
  const std::array<std::array<std::uint16_t, 3>, 4> angles{
      {{0, 0, 0}, {0x4000, 0, 0}, {0, 0xC000, 0x2000}, {0x1234, 0xE000, 0x8001}}};
  for (const auto& a : angles) {
    SCOPED_TRACE(testing::Message() << a[0] << " " << a[1] << " " << a[2]);
    expectNear(apJoint({2, -3, 0.5f}, a), glmJoint({2, -3, 0.5f}, a));
  }
}

TEST(ActorTransforms, DrMorthanesPartFixes) {
  PartXform head{}, hand{}, none{};
  ASSERT_TRUE(vesk::game::actorPartFix(2, 60, 1, head));
  EXPECT_EQ(head[4], std::cos(1.5707964f));
  EXPECT_EQ(head[8], std::cos(1.5707964f));
  expectNear(head, glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(1, 0, 0)));
  ASSERT_TRUE(vesk::game::actorPartFix(13, 78, 7, hand));
  // A rotation: its inverse is its transpose.
  expectNear(cMul(hand, rigidInverse(hand)), glm::mat4(1.0f), 1e-6f);
  EXPECT_FALSE(vesk::game::actorPartFix(60, 78, 1, none));  // he is dressed as himself
  EXPECT_FALSE(vesk::game::actorPartFix(2, 34, 1, none));
  EXPECT_FALSE(vesk::game::actorPartFix(2, 60, 8, none));
  EXPECT_EQ(none, PartXform{});
}

constexpr U kObj = 0x510000;
constexpr U kPose = 0x518000, kSecondPose = 0x518400;
U partAt(int k) { return 0x530000 + 0x100 * static_cast<U>(k); }

// The actor's parts by joint (index = joint): 0 the root, 1 the head (class
// 1), 2 the pelvis, 3 and 4 the belly skin's ends (classes 8 and 9), 5 and 6
// the strip's ends (10 and 11), 7 the gun hand (6). Every type used has the
// same tree; a target's model is the source's plus 1000.
constexpr std::array<U, 8> kModels{0, 10, 11, 12, 13, 14, 15, 1817};
constexpr std::array<std::uint8_t, 8> kClasses{0, 1, 0, 8, 9, 10, 11, 6};

struct Actor : ::testing::Test {
  RuntimeBoard b;
  BodyRom rom{b.mem};
  std::vector<DrawModel> outModels;
  std::vector<Runtime::SkinDraw> outSkins;

  void SetUp() override {
    for (int type : {2, 5, 13, 34, 60, 67, 78, 90, 101}) {
      std::vector<PartDef> tops;
      for (U j = 1; j < kModels.size(); ++j) tops.push_back({.model = kModels[j] + (type == 2 ? 0 : 1000), .joint = j});
      rom.body(type, 0, tops, 8);
      for (U j = 0; j < kClasses.size(); ++j) rom.partRow(type, j, 0, kClasses[j]);
    }
    b.mem.set16(A::kSkinTemplateOf + 2 * 101, 0xFFFF);
    b.mem.set16(kObj + 204, 2);
    b.mem.set32(kObj + 200, partAt(0));
    for (U j = 0; j < kModels.size(); ++j) b.mem.set32(partAt(static_cast<int>(j)), kModels[j]);
  }
  void type(I t) {
    b.mem.set16(kObj + 204, static_cast<std::uint16_t>(t));
    for (U j = 1; j < kModels.size(); ++j) b.mem.set32(partAt(static_cast<int>(j)), kModels[j] + (t == 2 ? 0 : 1000));
  }
  U own(int joint) const { return kModels[static_cast<std::size_t>(joint)]; }
  DrawModel& draw(int joint, std::uint8_t shadow = 0) {
    DrawModel d;
    d.model = b.mem.u32(partAt(joint));
    d.body = kObj;
    d.part = partAt(joint);
    d.partId = static_cast<std::int16_t>(joint);
    d.shadow = shadow;
    d.matrix = kSample;
    d.matrix[9] = static_cast<float>(joint);
    return b.rt.drawModels.emplace_back(d);
  }
  void drawAll() {
    for (int j = 1; j < 8; ++j) draw(j);
  }
  void dress(I from, I to) {
    dress(from, to, b.rt.drawModels.size(), b.rt.skinDraws.size());
  }
  void dress(I from, I to, std::size_t nModels, std::size_t nSkins) {
    outModels.clear();
    outSkins.clear();
    b.rt.actor_dress(kObj, from, to, b.rt.coop4_part_map(from, to), nModels, nSkins, outModels, outSkins);
  }
  std::vector<U> keys() const {
    std::vector<U> out;
    for (const DrawModel& d : outModels) out.push_back(d.model);
    return out;
  }
  Runtime::SkinDraw skin(I t) {
    Runtime::SkinDraw s;
    s.type = t;
    s.task = kObj;
    s.matrixA = kSample;
    s.matrixB = kSample;
    s.flashSet = 3;
    return s;
  }
};

TEST_F(Actor, VardellsFrameModels) {
  // Dressed away, Vardell loses the frame models that are not a part's own.
  drawAll();
  draw(3).model = 200;
  draw(3).model = 330;
  dress(2, 13);
  EXPECT_EQ(keys(), (std::vector<U>{1010, 1011, 1012, 1013, 1014, 1015, 2817}));

  // Dressed as Vardell, an actor gets one frame model per class-8 part.
  struct Case {
    const char* name;
    std::uint8_t slot;
    std::int16_t motion, frame, g;
    U counter;
    bool pc;
    U want;  // 0 none
  };
  const Case cases[] = {
      {"by the motion frame", 0, 5, 30, 1, 0, false, 181 + 65},
      {"an even second word", 2, 5, 31, 4, 0, false, 181 + 15},
      {"the last of the hundred", 0, 5, 199, 1, 0, false, 181 + 49},
      {"a negative frame", 0, 5, -40, 0, 0, false, 161},
      {"the prologue cycles", 5, 5, 30, 1, 123, false, 281 + 11},
      {"the ending cycles", 6, 5, 30, 1, 0xFFFFFFFF, false, 281 + 47},
      {"not in motion 360", 0, 360, 30, 1, 0, false, 0},
      {"not in the PC edition's models", 0, 5, 30, 1, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.drawModels.clear();
    type(13);
    drawAll();
    draw(3, 1);  // a shadow copy gives no frame model
    b.mem.set8(A::kChapter, c.slot);
    b.mem.set16(kObj + 208, static_cast<std::uint16_t>(c.motion));
    b.mem.set16(kObj + 244, static_cast<std::uint16_t>(c.frame));
    b.mem.set16(kObj + 246, static_cast<std::uint16_t>(c.g));
    b.mem.set32(A::kFrameCounter, c.counter);
    b.rt.pcModels = c.pc;
    dress(13, 2);
    std::vector<U> want{10, 11, 12};
    if (c.want) want.push_back(c.want);
    for (U k : {13, 14, 15, 1817, 12}) want.push_back(k);
    EXPECT_EQ(keys(), want);
    if (c.want) {
      EXPECT_EQ(outModels[3].matrix, outModels[2].matrix);
    }
  }
}

TEST_F(Actor, TheGunOnlyModelOfTheArcadeZombieHeroine) {
  struct Case {
    const char* name;
    I from, to;
    bool pc;
    U handModel;
    bool gun;
  };
  const Case cases[] = {
      {"a player as the arcade zombie heroine", 2, 67, false, 1817, true},
      {"... drawn from the PC models", 2, 67, true, 1817, false},
      {"as another type", 2, 60, false, 1817, false},
      {"not a player", 5, 67, false, 1817, false},
      {"another gun-hand model", 2, 67, false, 1818, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.drawModels.clear();
    type(c.from);
    b.mem.set32(partAt(7), c.handModel);
    draw(7);
    b.rt.pcModels = c.pc;
    dress(c.from, c.to);
    ASSERT_EQ(outModels.size(), c.gun ? 2u : 1u);
    if (c.gun) {
      EXPECT_EQ(outModels[1].model, vesk::kGunOnlyKey);
      EXPECT_EQ(outModels[1].matrix, outModels[0].matrix);
    }
  }
}

TEST_F(Actor, BellySkinAndStrip) {
  struct Case {
    const char* name;
    I from, to;
    std::int16_t fromSkin, toSkin;
    bool ownSkin, pc;
    std::vector<I> skins;  // the types of the skins made, in order
  };
  const Case cases[] = {
      {"the target's belly skin", 2, 60, -1, 3, false, false, {60}},
      {"the actor's own skin, retyped", 2, 60, -1, 3, true, false, {60}},
      {"a source with a skin number", 5, 60, 2, 3, false, false, {}},
      {"a target without one", 2, 13, -1, -1, false, false, {}},
      {"a target in the PC models", 2, 60, -1, 3, false, true, {}},
      {"a type above 99", 2, 101, -1, 3, false, false, {}},
      {"the heroine's strip", 2, 34, -1, -1, false, false, {134}},
      {"... also in the PC models", 2, 34, -1, -1, false, true, {134}},
      {"belly and strip", 2, 34, -1, 4, false, false, {34, 134}},
      {"the heroine as herself again", 34, 34, -1, -1, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.drawModels.clear();
    b.rt.skinDraws.clear();
    type(c.from);
    drawAll();
    b.mem.set16(A::kSkinTemplateOf + 2 * static_cast<U>(c.from), static_cast<std::uint16_t>(c.fromSkin));
    b.mem.set16(A::kSkinTemplateOf + 2 * static_cast<U>(c.to), static_cast<std::uint16_t>(c.toSkin));
    b.rt.skinDraws.push_back(skin(134));  // a strip of the actor is never copied
    if (c.ownSkin) b.rt.skinDraws.push_back(skin(c.from));
    b.rt.pcModels = c.pc;
    dress(c.from, c.to);
    ASSERT_EQ(outSkins.size(), c.skins.size());
    for (std::size_t k = 0; k < c.skins.size(); ++k) {
      const Runtime::SkinDraw& s = outSkins[k];
      EXPECT_EQ(s.type, c.skins[k]);
      EXPECT_EQ(s.task, kObj);
      if (c.ownSkin) {
        EXPECT_EQ(s.flashSet, 3);
        continue;
      }
      // Made between the dressed parts of its two ends.
      const int first = s.type == 134 ? 5 : 3;
      EXPECT_EQ(s.flashSet, -1);
      EXPECT_EQ(s.matrixA, outModels[static_cast<std::size_t>(first - 1)].matrix);
      EXPECT_EQ(s.matrixB, outModels[static_cast<std::size_t>(first)].matrix);
    }
  }
}

TEST_F(Actor, NoModelsScannedOnlyTheSkins) {
  drawAll();
  b.rt.skinDraws.push_back(skin(2));
  dress(2, 60, 0, 1);
  EXPECT_TRUE(outModels.empty());
  ASSERT_EQ(outSkins.size(), 1u);
  EXPECT_EQ(outSkins[0].type, 60);
  EXPECT_EQ(outSkins[0].matrixA, kSample);
  // Records already in the outputs stay, and nothing past the counts given
  // is dressed.
  outModels.assign(1, DrawModel{});
  b.rt.actor_dress(kObj, 2, 60, b.rt.coop4_part_map(2, 60), 2, 0, outModels, outSkins);
  EXPECT_EQ(outModels.size(), 3u);
  EXPECT_EQ(outModels[0].model, 0u);
}

// The fit of a pair whose target puts joints 3 and 5 elsewhere under the
// pelvis (joint 2): the legs move by their offset turned by the pelvis's
// rotation less the mean, the rest and the skins by less the mean.
TEST_F(Actor, TheFitMovesTheLegsAndCentresTheFigure) {
  const auto tree = [](float d3, float d5) {
    return std::vector<PartDef>{{.model = 11,
                                 .joint = 2,
                                 .children = {{.model = 12, .joint = 3, .children = {{.model = 13, .joint = 4}}, .x = d3},
                                              {.model = 14, .joint = 5, .z = d5},
                                              {.model = 15, .joint = 6}}}};
  };
  struct Case {
    const char* name;
    float d3, d5;
    std::array<float, 3> leg3, leg5, rest;  // each translation's move
  };
  // The pelvis's rows: (0.36, 0.48, -0.8), (-0.8, 0.6, 0), (0.48, 0.64, 0.6).
  const Case cases[] = {
      {"two legs", 1, 0.5f, {0.30f, 0.40f, -0.25f}, {-0.30f, -0.40f, 0.25f}, {-0.06f, -0.08f, 0.55f}},
      {"one leg: it stays, the rest moves back", 1, 0, {0, 0, 0}, {-0.36f, -0.48f, 0.8f}, {-0.36f, -0.48f, 0.8f}},
  };
  int from = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rom.body(from, 0, tree(0, 0), 8);
    rom.body(from + 1, 0, tree(c.d3, c.d5), 8);
    b.rt.coop4_part_map(from, from + 1);
    std::vector<DrawModel> models(6);
    for (std::size_t k = 0; k < models.size(); ++k) {
      models[k].partId = static_cast<std::int16_t>(k + 1);
      models[k].matrix = kSample;
    }
    models[5].partId = 4;
    models[5].shadow = 1;  // a shadow stays
    std::vector<Runtime::SkinDraw> skins(2, skin(60));
    b.rt.actor_fit(Runtime::pairKey(from, from + 1), models, 1, skins, 1);
    const auto moved = [&](const PartXform& m) {
      return std::array<float, 3>{m[9] - kSample[9], m[10] - kSample[10], m[11] - kSample[11]};
    };
    const auto expectMove = [&](const PartXform& m, const std::array<float, 3>& want) {
      const auto got = moved(m);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-5f);
    };
    expectMove(models[0].matrix, {0, 0, 0});  // before the first model given
    expectMove(models[1].matrix, c.rest);     // the pelvis
    expectMove(models[2].matrix, c.leg3);
    expectMove(models[3].matrix, c.leg3);  // joint 4 lies below joint 3
    expectMove(models[4].matrix, c.d5 != 0 ? c.leg5 : c.rest);
    expectMove(models[5].matrix, {0, 0, 0});
    expectMove(skins[0].matrixA, {0, 0, 0});
    for (const PartXform* m : {&skins[1].matrixA, &skins[1].matrixB}) expectMove(*m, c.rest);
    from += 2;
  }
}

// A chain under the root: joint 1, joint 2 below it, each offset from its
// parent; the woman's motion 400 (three frames) and the man's 376 (two).
struct Pose : Actor {
  using Angles = std::array<std::uint16_t, 3>;
  static constexpr std::array<std::array<float, 3>, 3> kOffsets{{{0, 0, 0}, {0.5f, 2, -1}, {0, 1.25f, 0.75f}}};
  // Joint angles of the motions' frames, and the second layer's record.
  static constexpr std::array<Angles, 3> kWoman{{{0, 0, 0x1000}, {0x0800, 0, 0x2000}, {0, 0x0400, 0}}};
  static constexpr std::array<Angles, 3> kMan{{{0, 0x0100, 0x1800}, {0x0800, 0x0200, 0x3000}, {0x0100, 0x0400, 0x0800}}};
  static constexpr std::array<Angles, 3> kSecond{{{0, 0, 0}, {0, 0, 0}, {0x2000, 0, 0x0100}}};

  static std::vector<std::uint8_t> frame(const std::array<float, 3>& root, const std::array<Angles, 3>& joints) {
    std::vector<std::uint8_t> out(12 + 6 * joints.size());
    std::memcpy(out.data(), root.data(), 12);
    for (std::size_t j = 0; j < joints.size(); ++j) std::memcpy(out.data() + 12 + 6 * j, joints[j].data(), 6);
    return out;
  }
  void SetUp() override {
    Actor::SetUp();
    for (int t : {2, 34}) b.mem.set32(A::kJointCounts + 4 * static_cast<U>(t), 3);
    rom.motion(400, {frame({1, 1, 2}, kWoman), frame({1, 1, 2}, kWoman), frame({1, 1, 2}, kWoman)});
    rom.motion(376, {frame({3, 1.5f, 5}, kMan), frame({3, 1.5f, 5}, kMan)});
    // The body's pose is the woman's frame; joint 2's second layer.
    const auto poseBytes = frame({1, 1, 2}, kWoman), secondBytes = frame({0, 0, 0}, kSecond);
    for (U k = 0; k < poseBytes.size(); ++k) b.mem.set8(kPose + k, poseBytes[k]);
    for (U k = 0; k < secondBytes.size(); ++k) b.mem.set8(kSecondPose + k, secondBytes[k]);
    b.mem.set32(kObj + 216, kPose);
    b.mem.set32(kObj + 272, kSecondPose);
    b.mem.set16(kObj + 208, 400);
    b.mem.set16(kObj + 244, 1);
    chain({1, 2});
  }
  // The parts of joints in order, each the only child of the one before.
  void chain(const std::vector<U>& joints) {
    U parent = partAt(0);
    for (U j : joints) {
      const U part = partAt(static_cast<int>(j));
      b.mem.set32(parent + 36, parent + 0xE0);
      b.mem.set32(parent + 0xE0, part);
      b.mem.set32(parent + 52, 1);
      b.mem.set32(part + 56, j);
      const auto& off = kOffsets[std::min<std::size_t>(j, 2)];
      b.mem.setf32(part + 4, off[0]);
      b.mem.setf32(part + 8, off[1]);
      b.mem.setf32(part + 12, off[2]);
      parent = part;
    }
  }
  static std::array<float, 3> offset(U j) {
    const auto& o = kOffsets[j];
    return {o[0], o[1], -o[2]};
  }
};

TEST_F(Pose, RebuiltOnlyForThePairedMotionOfTheOtherSex) {
  struct Case {
    const char* name;
    I from, to;
    std::int16_t motion, frame;
    std::uint8_t motionFlag376, flags966;
    U pose;
    bool rebuilt;
  };
  const Case cases[] = {
      {"a woman as a man in the woman's motion", 34, 2, 400, 1, 0, 0, kPose, true},
      {"a man as a man", 13, 2, 400, 1, 0, 0, kPose, false},
      {"a woman as a man in the man's motion", 34, 2, 376, 1, 0, 0, kPose, false},
      {"a frame equal to the shorter count", 34, 2, 400, 2, 0, 0, kPose, false},
      {"a negative frame", 34, 2, 400, -1, 0, 0, kPose, false},
      {"the target motion flagged in the ROM", 34, 2, 400, 1, 1, 0, kPose, false},
      {"flags 1 and 4 of the body", 34, 2, 400, 1, 0, 0x12, kPose, false},
      {"flag 1 alone", 34, 2, 400, 1, 0, 0x02, kPose, true},
      {"no pose record", 34, 2, 400, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.mem.set16(kObj + 208, static_cast<std::uint16_t>(c.motion));
    b.mem.set16(kObj + 244, static_cast<std::uint16_t>(c.frame));
    b.mem.set8(A::kMotionForms + 376, c.motionFlag376);
    b.mem.set8(kObj + 966, c.flags966);
    b.mem.set32(kObj + 216, c.pose);
    EXPECT_EQ(b.rt.actor_pose(kObj, c.from, c.to).size(), c.rebuilt ? 2u : 0u);
  }
}

// The drawn parts stand at placement x the old pose's world; dressed, each
// stands at placement x the pose of the man's motion (on the second layer:
// its own angles under the new parent).
TEST_F(Pose, DressedPartsTakeTheOtherMotionsPose) {
  for (const bool twoLayers : {false, true}) {
    for (const bool rootMoves : {false, true}) {
      SCOPED_TRACE(testing::Message() << "two layers " << twoLayers << ", root moves " << rootMoves);
      type(34);
      b.mem.set8(kObj + 966, static_cast<std::uint8_t>((twoLayers ? 0x20 : 0) | (rootMoves ? 0x01 : 0)));
      b.mem.set32(partAt(1) + 212, 0x20);  // joint 1 follows the first layer anyway
      const glm::mat4 place = toGlm(kSample);
      const std::array<float, 3> oldRoot{rootMoves ? 1.0f : 0, 1, rootMoves ? -2.0f : 0};
      const std::array<float, 3> newRoot{rootMoves ? 3.0f : 0, 1.5f, rootMoves ? -5.0f : 0};
      const glm::mat4 old1 = glmJoint(oldRoot, kWoman[0]) * glmJoint(offset(1), kWoman[1]);
      const glm::mat4 new1 = glmJoint(newRoot, kMan[0]) * glmJoint(offset(1), kMan[1]);
      const Angles& old2Angles = twoLayers ? kSecond[2] : kWoman[2];
      const Angles& new2Angles = twoLayers ? kSecond[2] : kMan[2];
      const glm::mat4 old2 = old1 * glmJoint(offset(2), old2Angles);
      const glm::mat4 new2 = new1 * glmJoint(offset(2), new2Angles);
      b.rt.drawModels.clear();
      for (auto [joint, world] : {std::pair{1, old1}, std::pair{2, old2}}) {
        const glm::mat4 drawn = place * world;
        DrawModel& d = draw(joint);
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 3; ++r) d.matrix[static_cast<std::size_t>(3 * c + r)] = drawn[c][r];
      }
      dress(34, 2);
      ASSERT_EQ(outModels.size(), 2u);
      expectNear(outModels[0].matrix, place * new1, 1e-4f);
      expectNear(outModels[1].matrix, place * new2, 1e-4f);
    }
  }
}

// Dr. Morthane's cane arm: the three parts above the class-7 hand take
// motion 289's first frame under the arm's anchor.
TEST_F(Pose, TheCaneArm) {
  static constexpr std::array<Angles, 6> kCane{{{}, {}, {}, {0x1000, 0, 0}, {0, 0x2000, 0}, {0, 0, 0x3000}}};
  std::vector<std::uint8_t> caneFrame(12 + 6 * 8, 0);
  for (U j = 0; j < kCane.size(); ++j)
    for (U k = 0; k < 3; ++k) {
      caneFrame[12 + 6 * j + 2 * k] = static_cast<std::uint8_t>(kCane[j][k]);
      caneFrame[12 + 6 * j + 2 * k + 1] = static_cast<std::uint8_t>(kCane[j][k] >> 8);
    }
  rom.motion(289, {caneFrame});
  struct Case {
    const char* name;
    std::vector<U> chain;
    U handClass;
    bool held;
  };
  const Case cases[] = {
      {"anchor, upper arm, forearm and the class-7 hand", {2, 3, 4, 5}, 7, true},
      {"no class-7 model", {2, 3, 4, 5}, 10, false},
      {"a hand with no anchor above its arm", {4, 5}, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (U j = 0; j < 8; ++j) b.mem.set32(partAt(static_cast<int>(j)) + 52, 0);
    chain(c.chain);
    rom.partRow(2, 5, 0, static_cast<std::uint8_t>(c.handClass));
    b.mem.set16(kObj + 208, 5);
    b.rt.drawModels.clear();
    type(2);
    for (int j = 2; j <= 5; ++j) draw(j);
    dress(2, 60);
    ASSERT_EQ(outModels.size(), 4u);
    const glm::mat4 anchor = toGlm(outModels[0].matrix);
    EXPECT_EQ(outModels[0].matrix, b.rt.drawModels[0].matrix);
    if (!c.held) {
      EXPECT_EQ(outModels[1].matrix, b.rt.drawModels[1].matrix);
      EXPECT_EQ(outModels[2].matrix, b.rt.drawModels[2].matrix);
      continue;
    }
    const glm::mat4 upper = anchor * glmJoint(offset(2), kCane[3]);
    const glm::mat4 fore = upper * glmJoint(offset(2), kCane[4]);
    const glm::mat4 hand = fore * glmJoint(offset(2), kCane[5]);
    expectNear(outModels[1].matrix, upper, 1e-4f);
    expectNear(outModels[2].matrix, fore, 1e-4f);
    expectNear(outModels[3].matrix, hand, 1e-4f);  // no hand fix over the cane's pose
  }
}

// The developer check reads its switch once: it runs in a fresh copy of the
// test program.
TEST_F(Actor, TheCheckReportsActorsWithoutTheirSkins) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    setenv("VESK_ACTOR_CHECK", "1", 1);
    // Type 5 has a skin number of its own but draws none: dressed as 60,
    // which has one too, it gets no belly skin.
    b.mem.set16(A::kSkinTemplateOf + 2 * 5, 1);
    b.mem.set16(A::kSkinTemplateOf + 2 * 60, 2);
    type(5);
    drawAll();
    for (int k = 0; k < 500; ++k) {
      b.mem.set16(A::kSkinTemplateOf + 2 * 5, k < 30 ? 1 : 0xFFFF);
      b.rt.frameNumber = static_cast<std::uint64_t>(k);
      dress(5, 60);
    }
    std::vector<std::string> failed;
    for (const std::string& line : b.logged)
      if (line.rfind("actor check", 0) == 0) failed.push_back(line);
    const bool ok = failed.size() == 21 && failed[0] == "actor check FAILED: frame 0 type 5 as 60: no belly skin;" &&
                    failed[19] == "actor check FAILED: frame 19 type 5 as 60: no belly skin;" &&
                    failed[20] == "actor check: 470 ok, 30 failed";
    // Without a log callback nothing is counted.
    b.rt.logLine = nullptr;
    dress(5, 60);
    std::_Exit(ok && b.rt.actorChecksPassed + b.rt.actorChecksFailed == 500 ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

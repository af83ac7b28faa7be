// The placement variants at work: the records and their shots, which record
// a seat replays (delay, hold, the start of a fixed seat's shot, hidden
// shots), fixed bodies kept apart, the mirror and its pairs, the ending's
// bodies, and the records kept within bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <vector>

#include "game/runtime/morthane_fix.h"
#include "tests/support/body_rom.h"
#include "tests/support/glm_xform.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::cMul;
using vesk::game::DrawModel;
using vesk::game::parseSeat;
using vesk::game::PartXform;
using vesk::game::rigidInverse;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::PartDef;
using vesk::test::RuntimeBoard;
using vesk::test::toGlm;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kP1 = 0x510000, kP2 = 0x511000;
constexpr PartXform kId{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr int kScene = 5;

PartXform at(float x, float y, float z, PartXform m = kId) {
  m[9] = x, m[10] = y, m[11] = z;
  return m;
}
// A turn about y (row form) by `degrees`.
PartXform yawed(float degrees) {
  const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  return {c, 0, -s, 0, 1, 0, s, 0, c, 0, 0, 0};
}

// Types 2, 13, 14 and 15 share one tree: head, torso and two hands (models
// 10 x type + role). Each frame draws player 1's and player 2's parts at
// their bodies' places in view space.
struct Placement : ::testing::Test {
  RuntimeBoard b;
  BodyRom rom{b.mem};
  PartXform camera = kId;
  // The body matrices (view space) and whether each is drawn this frame.
  std::array<PartXform, 2> bodies{at(0, 0, 0), at(-3, 0, 0)};
  std::array<bool, 2> drawn{true, true};
  // The parts' places in a body's frame: head, torso, left and right hand.
  std::array<PartXform, 4> parts{at(0, 2, 0), at(0, 1, 0), at(-1, 1, 0), at(1, 1, 0)};
  std::size_t firstAdded = 0;

  void SetUp() override {
    for (U t : {2u, 13u, 14u, 15u})
      rom.body(static_cast<int>(t), 0,
               {{.model = 10 * t + 1, .joint = 1}, {.model = 10 * t + 2, .joint = 2, .children = {{.model = 10 * t + 3, .joint = 3}, {.model = 10 * t + 4, .joint = 4}}}},
               5);
    b.rt.coop4 = 1;
    for (I seat = 0; seat < 4; ++seat) b.mem.set32(b.rt.seat_record(seat), 5);
    b.mem.set32(b.rt.seat_record(0) + 188, kP1);
    b.mem.set32(b.rt.seat_record(1) + 188, kP2);
    b.mem.set16(kP1 + 204, 2);
    b.mem.set16(kP2 + 204, 13);
    b.mem.set32(A::kCameraSlot, 1);
  }
  // One game frame of the variant scene with the two seat texts.
  void frame(const std::string& seat3, const std::string& seat4 = "off", int scene = kScene, U step = 1) {
    b.rt.frameNumber += step;
    for (U k = 0; k < 12; ++k) b.mem.setf32(A::kCameraSlots + A::kCameraSlotBytes + 4 * k, camera[k]);
    b.rt.drawModels.clear();
    b.rt.skinDraws.clear();
    const std::array<U, 2> objs{kP1, kP2};
    for (std::size_t s = 0; s < 2; ++s) {
      const PartXform view = cMul(camera, bodies[s]);
      for (U k = 0; k < 12; ++k) b.mem.setf32(objs[s] + 484 + 4 * k, view[k]);
      if (!drawn[s]) continue;
      for (U role = 1; role <= 4; ++role) {
        DrawModel d;
        d.model = (s == 0 ? 20 : 130) + role;
        d.body = objs[s];
        d.partId = static_cast<std::int16_t>(role);
        d.part = 0x540000 + 4 * d.model;
        b.mem.set32(d.part, d.model);
        d.matrix = cMul(view, parts[role - 1]);
        b.rt.drawModels.push_back(d);
      }
    }
    firstAdded = b.rt.drawModels.size();
    b.rt.scene4p_place(scene, {parseSeat(seat3), parseSeat(seat4)});
  }
  // The matrix an added model was drawn with (nothing: not drawn).
  std::optional<PartXform> added(U model) const {
    for (std::size_t k = firstAdded; k < b.rt.drawModels.size(); ++k)
      if (b.rt.drawModels[k].model == model) return b.rt.drawModels[k].matrix;
    return std::nullopt;
  }
  const vesk::game::Runtime::Scene4pRec& rec(I index) const { return b.rt.scene4pRecords.at(index); }
  // The view matrix of player 1's head in a record, as drawn now.
  PartXform headOf(I index) const { return cMul(camera, rec(index).models[0][0].matrix); }
};

void expectSame(const std::optional<PartXform>& got, const PartXform& want) {
  ASSERT_TRUE(got.has_value());
  for (int k = 0; k < 12; ++k) EXPECT_NEAR((*got)[k], want[k], 1e-4f) << "element " << k;
}

TEST_F(Placement, ShotsByTheCameraAndTheRecordsStartAgain) {
  frame("on");
  EXPECT_EQ(rec(0).shot, 0);
  camera = yawed(std::acos(0.99f) * 180 / 3.14159265f);
  frame("on");
  EXPECT_EQ(rec(1).shot, 0);
  // A turn to a cosine of 0.98 against the last record starts shot 1.
  camera = cMul(yawed(std::acos(0.98f) * 180 / 3.14159265f), camera);
  frame("on");
  EXPECT_EQ(rec(2).shot, 1);
  EXPECT_EQ(rec(2).shotStart, 2);
  // A move of more than 6.0 starts shot 2; one of 5.9 does not.
  camera = at(5.9f, 0, 0, camera);
  frame("on");
  EXPECT_EQ(rec(3).shot, 1);
  camera = at(12.0f, 0, 0, camera);
  frame("on");
  EXPECT_EQ(rec(4).shot, 2);
  EXPECT_EQ(rec(4).shotStart, 4);
  EXPECT_EQ(b.rt.scene4pCount, 5);
  // A skipped frame, then a new scene, start the records again.
  frame("on", "off", kScene, 2);
  EXPECT_EQ(b.rt.scene4pCount, 1);
  EXPECT_EQ(rec(0).shot, 0);
  frame("on", "off", 6);
  EXPECT_EQ(b.rt.scene4pCount, 1);
  frame("on", "off", 6);
  EXPECT_EQ(b.rt.scene4pCount, 2);
}

TEST_F(Placement, ADelayReplaysTheNearestDrawnRecord) {
  // Player 1 walks along x; it is not drawn in records 0 and 3.
  std::vector<std::optional<float>> shown;
  for (I r = 0; r < 8; ++r) {
    bodies[0] = at(static_cast<float>(r), 0, 0);
    drawn[0] = r != 0 && r != 3;
    frame("delay:3");
    const auto head = added(141);
    shown.push_back(head ? std::optional<float>((*head)[9]) : std::nullopt);
  }
  EXPECT_EQ(shown, (std::vector<std::optional<float>>{std::nullopt, 1, 1, 1, 1, 2, 2, 4}));
}

TEST_F(Placement, AFixedSeatDoesNotReplayFromBeforeItsShotsJump) {
  struct Case {
    const char* name;
    float jump, lift;  // at the cut: player 1's move and its height change
    I want;            // the record replayed at the cut
  };
  const Case cases[] = {
      {"no jump: the delayed record across the cut", 0.5f, 0, 2},
      {"a teleport", 6.5f, 0, 4},
      {"a pose jump", 0, 0.06f, 4},
      {"a height change within bounds", 0, 0.04f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.frameNumber += 5;
    camera = kId;
    for (I r = 0; r < 5; ++r) {
      bodies[0] = at(0.1f * static_cast<float>(r), 0, 20);
      if (r == 4) {
        camera = yawed(30);
        bodies[0] = at(0.4f + c.jump, c.lift, 20);
      }
      frame("fix,delay:2,gap:0");
    }
    expectSame(added(141), headOf(c.want));
  }
}

TEST_F(Placement, HiddenShotsHoldAndTheFirstCamera) {
  // "hide:1": shown in shot 0, hidden from the first cut to the second.
  std::vector<bool> shown;
  for (I r = 0; r < 6; ++r) {
    if (r == 2 || r == 4) camera = cMul(yawed(20), camera);
    frame("hide:1");
    shown.push_back(added(141).has_value());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, true}));
  // "hold:0": the first record's pose, 5 away along its camera's axis.
  b.rt.frameNumber += 5;
  camera = kId;
  bodies[0] = at(1, 0, 0);
  frame("hold:0,away:5");
  const PartXform first = rec(0).models[0][0].matrix;
  camera = at(0, 0, 3, yawed(40));
  bodies[0] = at(4, 0, 2, yawed(90));
  for (int r = 0; r < 3; ++r) frame("hold:0,away:5");
  expectSame(added(141), cMul(camera, at(first[9], first[10], first[11] + 5)));
}

TEST_F(Placement, FixedBodiesAtOnePointAreKeptApart) {
  // Both extra bodies 20 to the right of player 1 in the world: body 3 gives
  // way by the gap against the shot camera's side axis, body 4 stays.
  camera = at(0, 0, 0, yawed(90));
  frame("src:0,wx:20", "src:0,wx:20");
  const PartXform head = rec(0).models[0][0].matrix;
  const std::array<float, 3> side{camera[0], camera[3], camera[6]};
  expectSame(added(141), cMul(camera, at(head[9] + 20 - 7 * side[0], head[10], head[11] - 7 * side[2])));
  expectSame(added(151), cMul(camera, at(head[9] + 20, head[10], head[11])));
}

// The reflection in the plane through a body's place across its first row,
// built with glm.
glm::mat4 reflection(const PartXform& body) {
  const glm::vec3 n = glm::normalize(glm::vec3(body[0], body[1], body[2]));
  const glm::vec3 p(body[9], body[10], body[11]);
  glm::mat4 m(1.0f);
  for (int c = 0; c < 3; ++c) {
    glm::vec3 e(0.0f);
    e[c] = 1;
    m[c] = glm::vec4(glm::reflect(e, n), 0);
  }
  m[3] = glm::vec4(p + glm::reflect(-p, n), 1);
  return m;
}

TEST_F(Placement, TheMirrorReflectsAcrossTheBodysFirstRow) {
  frame("mirror");
  EXPECT_TRUE(b.said("scene4p 5: mirror pairs of body 1: 1 of 4 draws"));
  const std::vector<PartXform> first{rec(0).models[0][0].matrix, rec(0).models[0][1].matrix,
                                     rec(0).models[0][2].matrix, rec(0).models[0][3].matrix};
  // Later player 1 has turned and walked, and raised and turned its left
  // hand: the mirrored body raises its right.
  bodies[0] = at(2, 0, 1, yawed(40));
  parts[2] = at(-1, 2, 0.5f, yawed(25));
  frame("mirror");
  const PartXform body = rec(1).body[0];
  const glm::mat4 want = reflection(body) * toGlm(rec(1).models[0][2].matrix) * glm::inverse(toGlm(first[2])) *
                         reflection(rec(0).body[0]) * toGlm(first[3]);
  vesk::test::expectNear(*added(144), want, 1e-5f);
  // Without the mirror the hands stay where they are.
  frame("on");
  vesk::test::expectNear(*added(144), toGlm(rec(2).models[0][3].matrix), 1e-5f);
  // A plane through the body: the reflected left hand lands on the right.
  const glm::vec4 left = reflection(body) * glm::vec4(toGlm(rec(1).models[0][2].matrix)[3]);
  EXPECT_NEAR(glm::dot(glm::vec3(left) - glm::vec3(body[9], body[10], body[11]), glm::vec3(body[0], body[1], body[2])),
              1.0f, 1e-5f);
}

TEST_F(Placement, ABodyMirroredLateTakesItsPairsFromItsSourcesFirstRecord) {
  // Player 3 joins at record 60, after a cut at record 10; player 1 has
  // raised and turned its left hand since record 0.
  b.mem.set32(b.rt.seat_record(2), 0);
  frame("mirror");
  const PartXform firstBody = rec(0).body[0];
  const std::vector<PartXform> first{rec(0).models[0][0].matrix, rec(0).models[0][1].matrix,
                                     rec(0).models[0][2].matrix, rec(0).models[0][3].matrix};
  parts[2] = at(-1, 2, 0.5f, yawed(25));
  for (I r = 1; r < 60; ++r) {
    if (r == 10) camera = at(0, 0, 0, yawed(30));
    bodies[0] = at(0.05f * static_cast<float>(r), 0, 0, yawed(static_cast<float>(r)));
    frame("mirror");
  }
  EXPECT_FALSE(b.said("scene4p 5: mirror pairs of body 1: 1 of 4 draws"));
  b.mem.set32(b.rt.seat_record(2), 5);
  frame("mirror");
  EXPECT_TRUE(b.said("scene4p 5: mirror pairs of body 1: 1 of 4 draws"));
  // The right hand drawn where the left hand is now, with record 0's
  // correction between the two hands.
  const vesk::game::Runtime::Scene4pRec& now = rec(60);
  const glm::mat4 want = toGlm(camera) * reflection(now.body[0]) * toGlm(now.models[0][2].matrix) *
                         glm::inverse(toGlm(first[2])) * reflection(firstBody) * toGlm(first[3]);
  vesk::test::expectNear(*added(144), want, 1e-4f);
}

TEST_F(Placement, TheEndingsBodiesAreTheSources) {
  constexpr U kE1 = 0x512000, kE2 = 0x513000;
  b.mem.set32(kE1, 0x59120);
  b.mem.set32(kE2, 0x59B10);
  b.mem.set16(kE1 + 204, 2);
  frame("on", "on", 19);
  EXPECT_EQ(firstAdded, b.rt.drawModels.size());  // the seats' bodies are not the sources
  b.rt.drawModels.clear();
  for (U role = 1; role <= 4; ++role) {
    DrawModel d;
    d.model = 20 + role;
    d.body = kE1;
    d.partId = static_cast<std::int16_t>(role);
    d.matrix = at(static_cast<float>(role), 0, 0);
    b.rt.drawModels.push_back(d);
  }
  firstAdded = b.rt.drawModels.size();
  b.rt.frameNumber += 1;
  b.rt.scene4p_place(19, {parseSeat("on"), parseSeat("on")});
  // Body 3 copies the first ending body; body 4, whose own source is not
  // drawn, shows nothing.
  expectSame(added(141), at(1, 0, 0));
  EXPECT_FALSE(added(151));
}

TEST_F(Placement, TheRecordsStayWithinWhatThePlansReach) {
  for (I r = 0; r < 1500; ++r) {
    bodies[0] = at(0.01f * static_cast<float>(r), 0, 0);
    if (r % 300 == 0) camera = cMul(yawed(30), camera);
    frame("delay:40", "hold:10");
  }
  EXPECT_LE(b.rt.scene4pRecords.size(), 70u);
  expectSame(added(141), headOf(1499 - 40));
  expectSame(added(151), cMul(camera, rec(10).models[1][0].matrix));
}

TEST(MorthaneFix, TheCaneHandsTwoTurnsAreOneRotation) {
  PartXform fix{};
  ASSERT_TRUE(vesk::game::actorPartFix(2, 60, 7, fix));
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(fix[k], vesk::game::kMorthaneHand[k], 5e-8f) << "element " << k;
  ASSERT_TRUE(vesk::game::actorPartFix(13, 78, 1, fix));
  EXPECT_EQ(fix, vesk::game::kMorthaneHead);
  EXPECT_EQ(vesk::game::kMorthaneHead[4], std::cos(1.5707964f));
}

}  // namespace

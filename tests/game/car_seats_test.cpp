// The car scene's seats: which type a seat shows, the seated body built in
// place of the seat's model (its records, classes, skins and keys), the
// marks of the frame, the joint adjustments, the cane pose and the
// developer variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "game/runtime/actor_xform.h"
#include "port/body_layout.h"
#include "tests/support/body_rom.h"
#include "tests/support/glm_xform.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::PartXform;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::glmJoint;
using vesk::test::PartDef;
using vesk::test::RuntimeBoard;
using vesk::test::toGlm;
using U = std::uint32_t;
using I = std::int32_t;
using Angles = std::array<std::uint16_t, 3>;

TEST(CarSeatType, ByCastCharacterAndModels) {
  struct Case {
    const char* name;
    I seat;
    std::uint8_t castFlag;
    I cast;
    I pcMode, character;
    bool pcHumans, drawable;
    I want;
  };
  const Case cases[] = {
      {"the viewer's cast", 0, 1, 60, 0, 0, false, false, 60},
      {"... of the seat's own type", 0, 1, 2, 1, 17, false, false, -1},
      {"... none for the role", 1, 1, -1, 1, 17, false, false, -1},
      {"characters off", 0, 0, 60, 0, 17, false, false, -1},
      {"the null character", 0, 0, -1, 1, 0, false, false, -1},
      {"an extra character", 0, 0, -1, 1, 17, true, true, 60},
      {"a character of the seven", 0, 0, -1, 1, 5, false, false, 34},
      {"... whose seated model the PC data has", 0, 0, -1, 1, 5, true, true, -1},
      {"... whose seated model the PC data lacks", 0, 0, -1, 1, 5, true, false, 34},
      {"Vardell in seat 0", 0, 0, -1, 1, 1, false, false, -1},
      {"G in seat 1", 1, 0, -1, 1, 2, false, false, -1},
      {"Vardell in seat 1", 1, 0, -1, 1, 1, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuntimeBoard b;
    b.rt.castFlag = c.castFlag;
    b.rt.castTypes[static_cast<std::size_t>(c.seat)] = c.cast;
    b.rt.pcMode = c.pcMode;
    b.rt.seatCharacters[static_cast<std::size_t>(c.seat)] = c.character;
    b.rt.pcModels = c.pcHumans;
    const bool drawable = c.drawable;
    b.rt.pcModelDrawable = [drawable](I model) { return model == 7482 && drawable; };
    EXPECT_EQ(b.rt.car_seat_type(c.seat), c.want);
  }
}

// A 20-joint body for types 2, 34 and 60 (models 100 x type + role): the
// pelvis (role 2) carries the belly's ends (3, 4: classes 8, 9), the strip's
// (5, 6: 10, 11), the gun hand (7: class 6), a head without a model (1)
// over role 8, and an arm of roles 13, 14 and the cane hand 16 (class 7).
struct CarSeats : ::testing::Test {
  RuntimeBoard b;
  BodyRom rom{b.mem};
  U seatPose = 0, canePose = 0;
  static constexpr std::array<std::pair<U, std::uint8_t>, 6> kClasses{{{3, 8}, {4, 9}, {5, 10}, {6, 11}, {7, 6}, {16, 7}}};

  void SetUp() override {
    for (U t : {2u, 34u, 60u}) {
      const auto part = [&](U role, std::vector<PartDef> children = {}) {
        return PartDef{.model = 100 * t + role, .joint = role, .children = std::move(children), .x = 0.5f, .y = 1, .z = 2};
      };
      PartDef head{.model = 0, .joint = 1, .children = {part(8)}};
      rom.body(static_cast<int>(t), 0,
               {PartDef{.model = 100 * t + 2,
                        .joint = 2,
                        .children = {part(3), part(4), part(5), part(6), part(7), head, part(13, {part(14, {part(16)})})}}},
               20);
      for (auto [role, cls] : kClasses) rom.partRow(static_cast<int>(t), role, 0, cls);
    }
    b.mem.set16(A::kSkinTemplateOf + 2 * 34, 5);
    seatPose = rom.motion(375, {pose(0x0100)});
    canePose = rom.motion(289, {pose(0x0300)});
    b.rt.castFlag = 1;
  }
  // A 20-joint frame whose joint j has the angles (j, 2j, 3j) x step and
  // the root at height 4.
  static std::vector<std::uint8_t> pose(std::uint16_t step) {
    std::vector<std::uint8_t> out(132, 0);
    const float height = 4;
    std::memcpy(&out[4], &height, 4);
    for (U j = 0; j < 20; ++j)
      for (U k = 0; k < 3; ++k) {
        const auto v = static_cast<std::uint16_t>(step * j * (k + 1));
        out[12 + 6 * j + 2 * k] = static_cast<std::uint8_t>(v);
        out[13 + 6 * j + 2 * k] = static_cast<std::uint8_t>(v >> 8);
      }
    return out;
  }
  static Angles angles(std::uint16_t step, U j) {
    return {static_cast<std::uint16_t>(step * j), static_cast<std::uint16_t>(step * j * 2),
            static_cast<std::uint16_t>(step * j * 3)};
  }
  // The frame: model 1, seat 0's model 2, model 3, seat 1's model 4.
  void drawSeats(bool seatOneFirst = false) {
    b.rt.drawModels.clear();
    b.rt.skinDraws.clear();
    const auto put = [&](U model) {
      DrawModel d;
      d.model = model;
      d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
      d.fade = 7;
      b.rt.drawModels.push_back(d);
    };
    put(1);
    b.rt.car_seat_mark(seatOneFirst ? 1 : 0);
    put(2);
    put(3);
    b.rt.car_seat_mark(seatOneFirst ? 0 : 1);
    put(4);
  }
  std::vector<U> keys() const {
    std::vector<U> out;
    for (const DrawModel& d : b.rt.drawModels) out.push_back(d.model);
    return out;
  }
  const DrawModel& record(U model) const {
    return *std::find_if(b.rt.drawModels.begin(), b.rt.drawModels.end(), [&](const DrawModel& d) { return d.model == model; });
  }
  // The transform of a record relative to the one of its parent.
  PartXform local(U parent, U child) const {
    return vesk::test::fromGlm(glm::inverse(toGlm(record(parent).matrix)) * toGlm(record(child).matrix));
  }
};

TEST_F(CarSeats, BodiesBuiltInPlaceOfTheSeatModels) {
  // Seat 0 shows the heroine, seat 1 Vardell.
  b.rt.castTypes = {34, 2, -1, -1};
  for (const bool seatOneFirst : {false, true}) {
    SCOPED_TRACE(seatOneFirst ? "seat 1 drawn first" : "seat 0 drawn first");
    b.rt.frameNumber = 5;
    drawSeats(seatOneFirst);
    b.rt.car_seats_dress();
    const std::vector<U> heroine{3402, 3403, 3404, 3405, 3406, 3407, 3408, 3413, 3414, 3416};
    // Vardell's gun hand is 875; his class-8 part brings frame model 181.
    const std::vector<U> vardell{202, 203, 181, 204, 205, 206, 875, 208, 213, 214, 216};
    std::vector<U> want{1};
    const auto& first = seatOneFirst ? vardell : heroine;
    const auto& second = seatOneFirst ? heroine : vardell;
    want.insert(want.end(), first.begin(), first.end());
    want.push_back(3);
    want.insert(want.end(), second.begin(), second.end());
    EXPECT_EQ(keys(), want);
    // The records are the seat model's, placed by it.
    EXPECT_EQ(record(3402).fade, 7);
    EXPECT_EQ(record(181).matrix, record(203).matrix);
    // The heroine's belly skin and strip, owned by no body.
    ASSERT_EQ(b.rt.skinDraws.size(), 2u);
    EXPECT_EQ(b.rt.skinDraws[0].type, 34);
    EXPECT_EQ(b.rt.skinDraws[0].matrixA, record(3403).matrix);
    EXPECT_EQ(b.rt.skinDraws[0].matrixB, record(3404).matrix);
    EXPECT_EQ(b.rt.skinDraws[1].type, 134);
    EXPECT_EQ(b.rt.skinDraws[1].matrixA, record(3405).matrix);
    EXPECT_EQ(b.rt.skinDraws[1].task, 0u);
  }
}

TEST_F(CarSeats, ThePelvisStandsAtTheSeatsFit) {
  b.rt.castTypes = {34, -1, -1, -1};
  b.rt.frameNumber = 5;
  drawSeats();
  b.rt.car_seats_dress();
  // Seat 0's fit: (-3, -8.5, 1.2), a half turn about y, scale 0.9, 8 degrees
  // about z; the pose's root gives only its height.
  const glm::mat4 seat = toGlm(PartXform{1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30});
  const auto u = [](float degrees) { return static_cast<std::uint16_t>(static_cast<std::int32_t>(degrees * 65536 / 360)); };
  glm::mat4 fit = glm::translate(glm::mat4(1.0f), glm::vec3(-3.0f, -8.5f, 1.2f));
  fit = glm::scale(fit, glm::vec3(0.9f)) * glmJoint({0, 0, 0}, {0, u(180), 0}) * glmJoint({0, 0, 0}, {0, 0, u(8)});
  const glm::mat4 root = glmJoint({0, 4, 0}, angles(0x0100, 0));
  const glm::mat4 pelvis = glmJoint({0, 0, 0}, angles(0x0100, 2));  // the pelvis sits at the root
  vesk::test::expectNear(record(3402).matrix, seat * fit * root * pelvis, 1e-4f);
}

TEST_F(CarSeats, JointAdjustmentsAndTheCanePose) {
  b.rt.castTypes = {60, -1, -1, -1};
  b.rt.frameNumber = 5;
  const std::array<float, 3> offset{0.5f, 1, -2};
  PartXform fix;
  ASSERT_TRUE(vesk::game::actorPartFix(0, 60, 7, fix));
  const auto add = [](Angles a, std::uint16_t z) {
    a[2] = static_cast<std::uint16_t>(a[2] + z);
    return a;
  };
  // Built in: joint 4 turns 0x4000 more about z, joint 14 of seat 0 0xD400.
  drawSeats();
  b.rt.car_seats_dress();
  vesk::test::expectNear(local(6002, 6004), glmJoint(offset, add(angles(0x0100, 4), 0x4000)), 1e-4f);
  vesk::test::expectNear(local(6013, 6014), glmJoint(offset, add(angles(0x0100, 14), 0xD400)), 1e-4f);
  vesk::test::expectNear(local(6014, 6016), glmJoint(offset, angles(0x0100, 16)) * toGlm(fix), 1e-4f);

  // An entry replaces the adjustments of its joint; one that lacks a number
  // is ignored.
  setenv("VESK_CAR_J0", "4:0,0,1000/14:1,2", 1);
  drawSeats();
  b.rt.car_seats_dress();
  vesk::test::expectNear(local(6002, 6004), glmJoint(offset, add(angles(0x0100, 4), 0x1000)), 1e-4f);
  vesk::test::expectNear(local(6013, 6014), glmJoint(offset, add(angles(0x0100, 14), 0xD400)), 1e-4f);
  unsetenv("VESK_CAR_J0");

  // The cane: the hand and its two parents take motion 289's first frame,
  // with no adjustment and no hand fix.
  setenv("VESK_CAR_CANE", "1", 1);
  drawSeats();
  b.rt.car_seats_dress();
  unsetenv("VESK_CAR_CANE");
  vesk::test::expectNear(local(6002, 6013), glmJoint(offset, angles(0x0300, 13)), 1e-4f);
  vesk::test::expectNear(local(6013, 6014), glmJoint(offset, angles(0x0300, 14)), 1e-4f);
  vesk::test::expectNear(local(6014, 6016), glmJoint(offset, angles(0x0300, 16)), 1e-4f);
  vesk::test::expectNear(local(6002, 6004), glmJoint(offset, add(angles(0x0100, 4), 0x4000)), 1e-4f);
}

TEST_F(CarSeats, WhatLeavesASeatAsDrawn) {
  struct Case {
    const char* name;
    I cast;
    std::uint64_t markFrame;
    U joints;
  };
  const Case cases[] = {
      {"a mark of an earlier frame", 34, 4, 20},
      {"a body of 19 joints", 34, 5, 19},
      {"no type", -1, 5, 20},
      {"a type without a definition", 90, 5, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.castTypes = {c.cast, -1, -1, -1};
    b.mem.set32(A::kJointCounts + 4 * 34, c.joints);
    b.rt.frameNumber = c.markFrame;
    drawSeats();
    b.rt.frameNumber = 5;
    b.rt.car_seats_dress();
    EXPECT_EQ(keys(), (std::vector<U>{1, 2, 3, 4}));
  }
  // The models without a body, when asked: re-keyed in the whole frame
  // when a seat is built.
  setenv("VESK_CAR_NOBODY", "", 1);
  drawSeats();
  b.rt.drawModels[0].model = 2383;
  b.rt.drawModels[2].model = 2385;
  b.rt.car_seats_dress();
  EXPECT_EQ(keys(), (std::vector<U>{2383, 2, 2385, 4}));
  b.mem.set32(A::kJointCounts + 4 * 34, 20);
  b.rt.castTypes = {34, -1, -1, -1};
  drawSeats();
  b.rt.drawModels[0].model = 2383;
  b.rt.drawModels[2].model = 2385;
  b.rt.car_seats_dress();
  unsetenv("VESK_CAR_NOBODY");
  const std::vector<U> after = keys();
  EXPECT_EQ(after[0], 0x7FFFFFFFu);
  EXPECT_EQ(std::count(after.begin(), after.end(), 0x7FFFFFFFu), 2);
}

// The overlay is read once: in a fresh copy of the program.
TEST_F(CarSeats, TheOverlayKeepsTheSeatModel) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    setenv("VESK_CAR_OVERLAY", "2", 1);
    b.rt.castFlag = 0;
    b.rt.frameNumber = 5;
    drawSeats();
    b.rt.car_seats_dress();
    // Both seats show Vardell (seat 1 takes the first number), each body
    // before the seat's own model.
    const std::vector<U> vardell{202, 203, 181, 204, 205, 206, 875, 208, 213, 214, 216};
    std::vector<U> want{1};
    want.insert(want.end(), vardell.begin(), vardell.end());
    for (U k : {2u, 3u}) want.push_back(k);
    want.insert(want.end(), vardell.begin(), vardell.end());
    want.push_back(4);
    std::_Exit(keys() == want ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

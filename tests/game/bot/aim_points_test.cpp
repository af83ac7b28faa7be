// Aim points and weak parts over synthetic records: an object with a body
// tree of parts in camera space, and the program's damage tables in ROM.
#include "game/mods/aim_points.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::aimPoint;
using vesk::game::partAim;
using vesk::game::partDamage;
using vesk::game::partHit;

constexpr U kObject = 0x580000;
constexpr U kRoot = 0x581000;
constexpr U kNodes = 0x582000;  // part node i at kNodes + 0x100 i
constexpr U kArrays = 0x590000;
constexpr U kPartClasses = 0x1184E0, kDamageTable = 0x12F9F0;

struct AimBoard : vesk::test::RuntimeBoard {
  U nextArray = kArrays;

  AimBoard() { object(kObject, 0x12345, 0, 0, 0); }
  void object(U at, U routine, float x, float y, float z, U root = 0, std::int16_t type = 0) {
    mem.set32(at + 0, routine);
    mem.setf32(at + 56, x);
    mem.setf32(at + 60, y);
    mem.setf32(at + 64, z);
    mem.set32(at + 200, root);
    mem.set16(at + 204, static_cast<std::uint16_t>(type));
  }
  U node(int i) const { return kNodes + 0x100 * static_cast<U>(i); }
  // A part node: number, camera position, hit radius, model, hit bits.
  U part(int i, U number, float x, float y, float z, float radius = 10, U model = 1, std::int32_t bits = 0) {
    const U n = node(i);
    mem.set32(n + 0, model);
    mem.set32(n + 56, number);
    mem.set32(n + 60, static_cast<U>(bits));
    mem.setf32(n + 92, x);
    mem.setf32(n + 96, y);
    mem.setf32(n + 100, z);
    mem.setf32(n + 116, radius);
    return n;
  }
  // Gives the node the children, in this order.
  void children(U parent, const std::vector<U>& kids, U count = 0) {
    mem.set32(parent + 36, nextArray);
    mem.set32(parent + 52, count ? count : static_cast<U>(kids.size()));
    for (std::size_t i = 0; i < kids.size(); ++i) mem.set32(nextArray + 4 * static_cast<U>(i), kids[i]);
    nextArray += 0x400;
  }
  // A class for (type, part) in the part-class table, with its fixed value.
  void partClass(int type, U number, std::uint8_t cls, std::int8_t fixed = 0) {
    const U row = kPartClasses + 8 * (static_cast<U>(type) * 31 + number);
    mem.set8(row + 1, static_cast<std::uint8_t>(fixed));
    mem.set8(row + 3, cls);
  }
  void damage(int type, U cls, U step, std::uint16_t value) {
    mem.set16(kDamageTable + 2 * (static_cast<U>(type) * 128 + cls * 8 + step), value);
  }
};

TEST(AimPoints, AnObjectIsAimedAtItsProjectedCentre) {
  struct Case {
    float x, y, z;
    float margin;
    bool ok;
    bool written;
    float sx, sy;
  };
  const Case cases[] = {
      {10, 5, 2, 248, true, true, 2480, 1240},  // off screen: false but written
      {1, -1, 4, 248, true, true, 124, -124},
      {0, 0, 1, 248, false, false, 0, 0},       // depth 1 exactly is behind the camera
      {60, 0, 100, 248, true, true, 297.6f, 0},  // past 248, inside a wider picture
      {60, 0, 100, 341.333f, true, true, 297.6f, 0},
  };
  for (const Case& c : cases) {
    AimBoard b;
    b.object(kObject, 0x12345, c.x, c.y, c.z);
    float x = -7, y = -7;
    const bool ok = aimPoint(b.rt, kObject, 0, x, y, c.margin);
    const bool shown = std::abs(c.sx) <= c.margin && std::abs(c.sy) <= 192;
    EXPECT_EQ(ok, c.ok && shown) << c.x << " " << c.z << " " << c.margin;
    if (c.written) {
      EXPECT_FLOAT_EQ(x, c.sx);
      EXPECT_FLOAT_EQ(y, c.sy);
    } else {
      EXPECT_EQ(x, -7);
      EXPECT_EQ(y, -7);
    }
  }
}

TEST(AimPoints, TheFightingMagicianIsAimedAtItsVisibleWeakPartsInTreeOrder) {
  AimBoard b;
  b.object(kObject, 0x71010, 0, 0, 10, kRoot);
  const U torso = b.part(0, 2, 0, 0, 10);
  const U arm = b.part(1, 4, 1, 0, 10);     // weak, (49.6, 0)
  const U hand = b.part(2, 6, 2, 0, 10);    // weak child of the arm, (99.2, 0)
  const U behind = b.part(3, 11, 1, 0, 1);  // weak, behind the camera
  const U leg = b.part(4, 13, 0, -1, 10);   // weak, (0, -49.6)
  const U offScreen = b.part(5, 13, 100, 0, 10);
  b.children(kRoot, {torso, leg});
  b.children(torso, {arm, behind, offScreen});
  b.children(arm, {hand});
  const std::pair<float, float> want[] = {{49.6f, 0}, {99.2f, 0}, {0, -49.6f}};
  for (U pick = 0; pick < 6; ++pick) {
    float x = 0, y = 0;
    ASSERT_TRUE(aimPoint(b.rt, kObject, pick, x, y, 248));
    EXPECT_FLOAT_EQ(x, want[pick % 3].first) << pick;
    EXPECT_FLOAT_EQ(y, want[pick % 3].second) << pick;
  }

  // No weak part visible: the object's own centre; another routine: the
  // same, whatever parts it has.
  for (U n : {arm, hand, leg}) b.mem.setf32(n + 100, 0.5f);
  float x = 1, y = 1;
  EXPECT_TRUE(aimPoint(b.rt, kObject, 0, x, y, 248));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  b.mem.setf32(hand + 100, 10);
  b.mem.set32(kObject, 0x70AE0);
  x = y = 1;
  EXPECT_TRUE(aimPoint(b.rt, kObject, 0, x, y, 248));
  EXPECT_EQ(x, 0);
}

TEST(AimPoints, PartDamageFollowsTheGamesTables) {
  AimBoard b;
  const U n = b.part(0, 3, 0, 0, 10);
  struct Case {
    const char* what;
    std::int16_t type;
    U number;
    int step;
    int want;
  };
  b.partClass(5, 3, 2);
  b.damage(5, 2, 0, 40);
  b.damage(5, 2, 7, 90);
  b.partClass(6, 3, 16);
  b.partClass(7, 3, 17);
  b.partClass(8, 3, 0, -5);
  b.partClass(9, 3, 20);
  b.mem.set8(0x11A6CB + 8 * 3, 4);
  b.mem.set16(0xCAC40 + 16 * 4, static_cast<std::uint16_t>(-12));
  b.mem.set8(0x11A6CB + 8 * 5, 16);
  const Case cases[] = {
      {"class from the damage table", 5, 3, 0, 40},
      {"damage step clamped above", 5, 3, 12, 90},
      {"damage step clamped below", 5, 3, -4, 40},
      {"class 16 takes nothing", 6, 3, 0, 0},
      {"class 17 takes nothing", 7, 3, 0, 0},
      {"class 0 is the fixed value", 8, 3, 0, -5},
      {"class above 17", 9, 3, 0, 1},
      {"type past the table", 200, 3, 0, 1},
      {"part past the table", 5, 31, 0, 1},
      {"bare boss class value", 36, 3, 0, -12},
      {"bare boss class past 15", 36, 5, 0, 0},
      {"bare boss part past 63", 36, 64, 0, 0},
  };
  for (const Case& c : cases) {
    b.object(kObject, 0x12345, 0, 0, 10, kRoot, c.type);
    b.mem.set32(n + 56, c.number);
    b.mem.set8(n + 120, static_cast<std::uint8_t>(c.step));
    EXPECT_EQ(partDamage(b.rt, kObject, n), c.want) << c.what;
  }
  b.object(kObject, 0x71010, 0, 0, 10, kRoot, 5);
  for (U number : {4u, 6u, 11u, 13u, 3u}) {
    b.mem.set32(n + 56, number);
    EXPECT_EQ(partDamage(b.rt, kObject, n), number == 3 ? 0 : 10) << number;
  }
}

TEST(AimPoints, PartAimRanksDamageableVisiblePartsBySizeOnTheScreen) {
  AimBoard b;
  b.object(kObject, 0x12345, 0, 0, 10, kRoot, 200);  // every part worth 1
  const U small = b.part(0, 1, 1, 0, 10, 2);         // (49.6, 0) r 99.2
  const U big = b.part(1, 2, 2, 0, 10, 8);            // (99.2, 0) r 396.8
  const U tie = b.part(2, 3, 3, 0, 10, 8);            // same radius, listed after
  const U unhittable = b.part(3, 4, 0, 1, 10, 20, 1, -1);
  const U noModel = b.part(4, 5, 0, 1, 10, 20, 0);
  const U off = b.part(5, 6, 60, 0, 10, 20);
  b.children(kRoot, {small, big, unhittable, noModel, off});
  b.children(big, {tie});
  const float want[] = {99.2f, 148.8f, 49.6f};
  for (U pick = 0; pick < 4; ++pick) {
    float x = 0, y = 0;
    ASSERT_TRUE(partAim(b.rt, kObject, pick, x, y));
    EXPECT_FLOAT_EQ(x, want[pick % 3]) << pick;
  }
  float x = 5, y = 5;
  EXPECT_TRUE(partAim(b.rt, kObject, 5, x, y));  // 5 of 3 wraps to the third
  EXPECT_FLOAT_EQ(x, 49.6f);

  // A body of parts that no hit hurts has no point; nor has an object
  // without a body.
  b.object(kObject, 0x12345, 0, 0, 10, kRoot, 6);
  for (U number = 1; number <= 6; ++number) b.partClass(6, number, 16);
  x = y = 5;
  EXPECT_FALSE(partAim(b.rt, kObject, 0, x, y));
  EXPECT_EQ(x, 5);
  b.object(kObject, 0x12345, 0, 0, 10, 0x4000000);
  EXPECT_FALSE(partAim(b.rt, kObject, 0, x, y));
}

TEST(AimPoints, PartHitMarksTheBiggestDamageablePartForTheSeatsSide) {
  for (int seat = 0; seat < 4; ++seat) {
    AimBoard b;
    b.object(kObject, 0x12345, 0, 0, 10, kRoot, 200);
    const U a = b.part(0, 1, 0, 0, 10, 5);
    const U c = b.part(1, 2, 0, 0, 100, 9);  // far away, but its own radius is the biggest
    const U d = b.part(2, 3, 0, 0, 10, 9);   // equal radius, later: loses
    const U e = b.part(3, 4, 0, 0, 10, 30, 1, -1);
    b.children(kRoot, {a, c, d, e});
    b.mem.set32(kObject + 88, 0x40);
    ASSERT_TRUE(partHit(b.rt, kObject, seat));
    const U mark = seat % 2 == 0 ? 0x102 : 0x104;
    EXPECT_EQ(b.mem.u32(c + 60), mark) << seat;
    EXPECT_EQ(b.mem.u32(a + 60), 0u);
    EXPECT_EQ(b.mem.u32(d + 60), 0u);
    EXPECT_EQ(b.mem.u32(kObject + 88), 0x40 | mark);
  }
  AimBoard b;
  b.object(kObject, 0x12345, 0, 0, 10, kRoot, 6);
  const U a = b.part(0, 1, 0, 0, 10, 5);
  b.partClass(6, 1, 17);
  b.children(kRoot, {a});
  EXPECT_FALSE(partHit(b.rt, kObject, 0));
  EXPECT_EQ(b.mem.u32(a + 60), 0u);
  EXPECT_EQ(b.mem.u32(kObject + 88), 0u);
}

TEST(AimPoints, WalksStopAtSixtyFourChildrenSixteenLevelsAndDamagedLoops) {
  AimBoard b;
  // 1000 children claimed, 70 present: only the first 64 are listed.
  std::vector<U> kids;
  for (int i = 0; i < 70; ++i) kids.push_back(b.part(i, 1, 0, 0, 10));
  b.children(kRoot, kids, 1000);
  std::vector<U> nodes;
  vesk::game::listParts(b.rt, kRoot, nodes, 0);
  ASSERT_EQ(nodes.size(), 65u);
  EXPECT_EQ(nodes[0], kRoot);
  EXPECT_EQ(nodes[64], kids[63]);

  // A chain of 20 nodes is listed down to depth 16.
  AimBoard chain;
  U parent = kRoot;
  for (int i = 0; i < 20; ++i) {
    const U n = chain.part(i, 1, 0, 0, 10);
    chain.children(parent, {n});
    parent = n;
  }
  nodes.clear();
  vesk::game::listParts(chain.rt, kRoot, nodes, 0);
  EXPECT_EQ(nodes.size(), 17u);

  // A node whose children are itself, 64 times over, ends.
  AimBoard loop;
  const U self = loop.part(0, 4, 0, 0, 10);
  loop.children(self, std::vector<U>(64, self));
  nodes.clear();
  vesk::game::listParts(loop.rt, self, nodes, 0);
  EXPECT_LE(nodes.size(), 1024u);
  std::vector<std::pair<float, float>> points;
  const U ids[] = {4};
  vesk::game::weakParts(loop.rt, self, ids, 1, points, 248);
  EXPECT_LE(points.size(), 1024u);
  EXPECT_FALSE(points.empty());

  // An unmapped node is absent.
  nodes.clear();
  vesk::game::listParts(loop.rt, 0x4000000, nodes, 0);
  EXPECT_TRUE(nodes.empty());
}

}  // namespace

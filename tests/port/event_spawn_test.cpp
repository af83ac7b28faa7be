// The spawn operations: the list walk, the fields each record layout gives
// its object, and ENTB's placement against a stored matrix, computed
// independently with Eigen.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <bit>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::port::Gxu;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr U kPointer = 0x52092C, kKinds = 0xAFDE0, kEnd = 0xFFFFFFFF;
constexpr U kScript = 0x80000, kRecords = 0x90000;

struct SpawnHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::pair<U, U>> spawned;  // task, record
  void evt_spawned(U task, U record) override { spawned.push_back({task, record}); }
};

struct Spawn : ::testing::Test {
  Board board;
  SpawnHost host{board};
  Eigen::Matrix3f rotation;
  Eigen::Vector3f translation{5.5f, -2.0f, 7.25f};

  void SetUp() override {
    host.freshTaskGroup();
    for (U kind = 0; kind < 8; ++kind) board.mem.set32(kKinds + 4 * kind, 0x70000 + 0x100 * kind);
    // Stored matrix 1: a turn about a slanted axis and a shift. The
    // coprocessor keeps basis rows: word 3i + j is component j of row i.
    rotation = Eigen::AngleAxisf(0.7f, Eigen::Vector3f(1, 2, 3).normalized()).toRotationMatrix();
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) board.gxu.bank[Gxu::kSlotBase + 12 + 3 * i + j] = rotation(j, i);
      board.gxu.bank[Gxu::kSlotBase + 12 + 9 + i] = translation[i];
    }
  }
  void list(U op, std::initializer_list<U> records) {
    U at = kScript;
    board.mem.set32(at, op);
    for (U r : records) board.mem.set32(at += 4, r);
    board.mem.set32(at + 4, kEnd);
    board.mem.set32(kPointer, kScript);
  }
  // A full record: kind, flags, position, angles, placement, life, type, set-up, A, B.
  void full(U at, U kind, float x, float y, float z, std::uint16_t placement) {
    board.mem.set32(at, kind);
    board.mem.set32(at + 4, 0x40);
    board.mem.setf32(at + 8, x);
    board.mem.setf32(at + 12, y);
    board.mem.setf32(at + 16, z);
    for (U k = 0; k < 3; ++k) board.mem.set32(at + 20 + 4 * k, 0x1000 * (k + 1));
    board.mem.set16(at + 32, placement);
    board.mem.set16(at + 34, 300);
    board.mem.set8(at + 36, 0xC8);
    board.mem.set8(at + 37, 0xF1);
    board.mem.set8(at + 38, 0x81);
    board.mem.set8(at + 39, 0x92);
  }
  Eigen::Vector3f position(U task) {
    return {board.mem.f32(task + 32), board.mem.f32(task + 36), board.mem.f32(task + 40)};
  }
  U u32(U a) { return board.mem.u32(a); }
};

TEST_F(Spawn, EntbPlacesRecordsByMatrixOne) {
  const Eigen::Vector3f stored{3.0f, 40.0f, -8.0f};
  for (std::uint16_t mode = 0; mode < 4; ++mode)
    full(kRecords + 0x40 * mode, mode, stored.x(), stored.y(), stored.z(), static_cast<std::uint16_t>(mode | 0x10));
  list(0x315C0, {kRecords, kRecords + 0x40, kRecords + 0x80, kRecords + 0xC0});
  host.evt_ENTB();
  ASSERT_EQ(host.spawned.size(), 4u);
  EXPECT_EQ(u32(kPointer), kScript + 24);
  const auto M = [&](const Eigen::Vector3f& p) -> Eigen::Vector3f { return rotation * p + translation; };
  // Modes 2 and 3: from the point under (x, z), along M's y axis to height y.
  const Eigen::Vector3f b = M({stored.x(), 0, stored.z()});
  const Eigen::Vector3f u = rotation.col(1);
  const Eigen::Vector3f slid = b + u * ((stored.y() - b.y()) / u.y());
  const Eigen::Vector3f expected[] = {stored, M(stored), slid, slid};
  for (U mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    const auto [task, record] = host.spawned[mode];
    EXPECT_EQ(record, kRecords + 0x40 * mode);
    EXPECT_EQ(u32(task), 0x70000 + 0x100 * mode);  // the kind's routine
    EXPECT_TRUE(position(task).isApprox(expected[mode], 1e-5f)) << position(task).transpose();
    if (mode >= 2) {
      EXPECT_EQ(board.mem.f32(task + 36), stored.y());  // the height is kept exactly
    }
    EXPECT_EQ(u32(task + 88), 0x41u);
    EXPECT_EQ(board.mem.u16(task + 204), 0xC8);
    EXPECT_EQ(board.mem.u16(task + 100), 0xF1);
    EXPECT_EQ(board.mem.u16(task + 112), 300);
    EXPECT_EQ(board.mem.u16(task + 114), 300);
    EXPECT_EQ(u32(task + 48), 0x2000u);
  }
  // The walk runs between a push-and-load of matrix 1 and a pop.
  EXPECT_EQ(host.coproCalls.front(), (TestHost::Copro{116, {1}}));
  EXPECT_EQ(host.coproCalls.back(), (TestHost::Copro{6, {}}));
  EXPECT_EQ(board.gxu.depth, 0);
}

TEST_F(Spawn, EmptyListsStillMoveAndEntbStillPushes) {
  for (U op : {0x315C0u, 0x31870u, 0x31900u, 0x319C0u}) {
    SCOPED_TRACE(op);
    host.coproCalls.clear();
    list(op, {});
    host.evt_call(op);
    EXPECT_EQ(u32(kPointer), kScript + 8);
    EXPECT_TRUE(host.spawned.empty());
    const std::vector<TestHost::Copro> pushPop{{116, {1}}, {6, {}}};
    EXPECT_EQ(host.coproCalls, op == 0x315C0 ? pushPop : std::vector<TestHost::Copro>{});
  }
}

TEST_F(Spawn, Entb3KeepsThePositionAndTakesTwoWords) {
  full(kRecords, 2, 1.5f, 2.5f, 3.5f, 1);  // its placement mode is ignored
  list(0x31900, {kRecords});
  host.evt_ENTB3();
  ASSERT_EQ(host.spawned.size(), 1u);
  const U task = host.spawned[0].first;
  EXPECT_EQ(position(task), Eigen::Vector3f(1.5f, 2.5f, 3.5f));
  EXPECT_EQ(u32(task + 800), 0x81u);
  EXPECT_EQ(u32(task + 804), 0x92u);
  EXPECT_EQ(board.mem.u16(task + 114), 300);
  EXPECT_TRUE(host.coproCalls.empty());
  // Under a boss time attack's next-boss switch nothing is spawned, but the list is passed.
  host.spawned.clear();
  host.bossMode = 1;
  host.bossNextOn = 1;
  list(0x31900, {kRecords, kRecords});
  const U heapBefore = u32(board.mem.u32(A::kCurrentGroup) + 16);
  host.evt_ENTB3();
  EXPECT_TRUE(host.spawned.empty());
  EXPECT_EQ(u32(board.mem.u32(A::kCurrentGroup) + 16), heapBefore);
  EXPECT_EQ(u32(kPointer), kScript + 16);
}

TEST_F(Spawn, ShortAndExtendedRecords) {
  // ENTB2: kind and life only, and no spawn notice.
  board.mem.set32(kRecords, 3);
  board.mem.set16(kRecords + 4, 77);
  list(0x31870, {kRecords});
  host.evt_ENTB2();
  EXPECT_TRUE(host.spawned.empty());
  const U shortTask = u32(board.mem.u32(A::kCurrentGroup) + 16);
  EXPECT_EQ(u32(shortTask), 0x70300u);
  EXPECT_EQ(board.mem.u16(shortTask + 112), 77);
  EXPECT_EQ(board.mem.u16(shortTask + 114), 77);
  EXPECT_EQ(u32(shortTask + 88), 0u);
  // ENTBE: six words as stored, the parameters' address, the life.
  const U ext = kRecords + 0x100;
  board.mem.set32(ext, 4);
  board.mem.set32(ext + 4, 0x80);
  for (U k = 0; k < 6; ++k) board.mem.set32(ext + 8 + 4 * k, 0x1111 * (k + 1));
  board.mem.set16(ext + 32, 0x8001);
  list(0x319C0, {ext});
  host.evt_ENTBE();
  ASSERT_EQ(host.spawned.size(), 1u);
  const U task = host.spawned[0].first;
  EXPECT_EQ(u32(task), 0x70400u);
  EXPECT_EQ(u32(task + 88), 0x81u);
  for (U k = 0; k < 6; ++k) EXPECT_EQ(u32(task + 32 + 4 * k), 0x1111 * (k + 1));
  EXPECT_EQ(u32(task + 860), ext + 36);
  EXPECT_EQ(board.mem.u16(task + 112), 0x8001);
  EXPECT_EQ(board.mem.u16(task + 114), 0x8001);
}

}  // namespace

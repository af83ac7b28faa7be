// The final boss fight through the runtime, on both calculation paths: the
// Magician descends, runs its three patterns while seat 0 shoots it, dies
// and its task ends, every routine of it reached through the routine table;
// and each of the table's Hermit and Magician rows reaches its member.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/body_rom.h"
#include "tests/support/camera_path_data.h"
#include "tests/support/magician_rom.h"
#include "tests/support/routine_rows.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::MagicianRom;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kEntry = 0x70AB0, kFrame = 0x71010;
constexpr U kStageFlags = 0x51E940, kFloor = 0x51EA40, kModeFlags = 0x51F564;
constexpr U kTitleFlag = 0xD5, kGone = 0xDE;
constexpr U kClosingFlags[] = {0xDB, 0xDC, 0xDF, 0xDD};  // what the closing scene's events raise
constexpr U kPatterns = 0xC69C0;
constexpr I kDamagingRole = 4;
constexpr U kDamagingModel = 7000 + kDamagingRole;  // the model MagicianRom gives the role
constexpr I kCastMotion = 90;
constexpr F kScreen = 496.0f;  // the screen distance of a shot ray

struct MagicianFight : ::testing::TestWithParam<bool>, vesk::test::RuntimeBoard {
  MagicianRom rom{mem};
  U head = 0, boss = 0, seatTask = 0;

  void SetUp() override {
    rt.pcMode = GetParam() ? 1 : 0;
    mem.set32(A::kDrawKinds, A::kDrawBody);  // draw kind 0: a body
    const std::array<F, 12> one = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int slot : {0, 1}) vesk::test::loadMatrix(rt, one, slot);
    for (auto& m : rt.pmStored) std::copy(one.begin(), one.end(), m.m.begin());
    // The body at full size; only the part of the damaging role has a hit
    // sphere, so every shot that hits the body hits that part.
    vesk::test::BodyRom bodies(mem);
    bodies.scale(MagicianRom::kType, 1.0f);
    bodies.bodyRadius(MagicianRom::kType, 40.0f);
    bodies.hitSphere(kDamagingModel, 0, 0, 0, 6.0f);
    // Every pattern once, each until its share of the hit points is gone,
    // then the fireballs until the end: thresholds 480, 360, 120 and 0.
    const std::array<std::pair<I, F>, 4> rows = {{{4, 8.0f}, {5, 6.0f}, {6, 2.0f}, {4, 0.0f}}};
    for (U k = 0; k < rows.size(); ++k) {
      mem.set32(kPatterns + 8 * k, static_cast<U>(rows[k].first));
      mem.setf32(kPatterns + 8 * k + 4, rows[k].second);
    }
    mem.set32(kPatterns + 8 * rows.size(), 0xFFFFFFFF);
    // Flights, fireballs and swoops at 4 a frame.
    for (U at : {28u, 32u, 36u, 60u}) mem.setf32(MagicianRom::kSpawn + at, 4.0f);
    rom.frames(kCastMotion, 300);  // long enough for the barrage to fire
    // Path 102, the barrage shots' ring, its rate and its length.
    vesk::test::writeOneBlockPath(copro, 102, 100, 120, vesk::test::straightKeys(0, 0.01f));
    mem.setf32(MagicianRom::kSpawn + 80, 0.5f);
    mem.setf32(MagicianRom::kSpawn + 84, 100.0f);
    // The death's bursts, pause and fades.
    const std::pair<U, U> death[] = {{144, 30}, {148, 20}, {152, 4}, {156, 6}, {160, 12}, {164, 14}};
    for (const auto& [at, v] : death) mem.set32(MagicianRom::kSpawn + at, v);

    head = rt.task_group_create(0);
    mem.set32(A::kCurrentGroup, head);
    mem.set32(A::kCurrentTask, head);
    mem.set8(A::kChapter, 3);
    mem.set16(A::kPlayersInPlay, 1);
    mem.set8(A::kLoneSeat, 0);
    mem.set32(A::kCameraMode, 2);
    mem.setf32(kFloor, 10.0f);
    mem.set32(kModeFlags, 0xFF);
    // Seat 0 in play with its gun on the screen and loaded; rounds are not
    // counted.
    const U seat = rt.seat_record(0);
    mem.set32(seat, 5);
    mem.set8(seat + 60, 1);
    mem.set8(seat + 61, 6);
    mem.set8(A::kShotState, 2);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kAmmoInUse, 0);
    seatTask = rt.mem_alloc(64);
    mem.set8(seatTask + 32, 0);

    // The event script's spawn: set-up 0 (the fight) at its spawn parameters.
    boss = rt.task_create(kEntry, 968);
    mem.set32(boss + 860, MagicianRom::kSpawn);
    mem.set16(boss + 112, 0);
    mem.set16(boss + 114, 0);
    mem.set32(boss + 88, 1);
    mem.setf32(boss + 36, 40.0f);
    mem.setf32(boss + 40, 300.0f);
  }
  bool alive(U task) {
    for (U t = mem.u32(head + 20); t != head && t != 0; t = mem.u32(t + 20))
      if (t == task && mem.u32(t) != A::kTaskUnlink) return true;
    return false;
  }
  // Seat 0 aims at the damaging part where this frame's drawing left it and
  // pulls the trigger; the frame's shot resolution marks what the ray hits.
  void pull() {
    const U part = rt.body_find_part(boss, kDamagingRole);
    const F x = mem.f32(part + 92), y = mem.f32(part + 96), z = mem.f32(part + 100);
    if (!(z > 1.0f)) return;
    const U seat = rt.seat_record(0);
    mem.set16(seat + 52, static_cast<std::uint16_t>(static_cast<I>(x * kScreen / z)));
    mem.set16(seat + 54, static_cast<std::uint16_t>(static_cast<I>(y * kScreen / z)));
    mem.set8(A::kShotState, 2);  // as the frame's input pass leaves it
    mem.set8(vesk::game::Runtime::gun_shot_at(0), 1);
    rt.player_shoot(seatTask);
    mem.set8(vesk::game::Runtime::gun_shot_at(0), 0);
  }
};

// Seat 0 fires at the damaging part every fourth frame while the boss can
// be hit: its life goes only by the hits of those shots, 5 each.
TEST_P(MagicianFight, TheFinalBossCanBeBeaten) {
  std::vector<U> routines{kEntry};
  std::vector<I> states, losses;
  std::set<U> ran;  // the routines of every task of the fight
  const I beaten = rt.bossEvent4Count;
  const U scoreAt = rt.seat_record(0) + 8;
  U killPoints = 0;
  bool gone = false;
  mem.set8(kStageFlags + kTitleFlag, 1);
  for (int frame = 0; frame < 20000 && !gone; ++frame) {
    mem.set32(A::kSpriteFrame, mem.u32(A::kSpriteFrame) + 1);
    mem.set32(A::kDepthCount, 0);
    const U score = mem.u32(scoreAt);
    const I hp = mem.s16(boss + 112);
    const bool living = mem.s16(boss + 92) != 1;
    rt.task_group_run(head);
    for (U t = mem.u32(head + 20); t != head && t != 0; t = mem.u32(t + 20)) ran.insert(mem.u32(t));
    if (!alive(boss)) {
      gone = true;
      break;
    }
    if (mem.u32(boss) == kFrame && mem.s16(boss + 112) < hp) losses.push_back(hp - mem.s16(boss + 112));
    if (living && mem.s16(boss + 92) == 1) killPoints = mem.u32(scoreAt) - score;
    if (mem.u32(boss) != routines.back()) routines.push_back(mem.u32(boss));
    if (mem.u32(boss) == kFrame && (states.empty() || states.back() != mem.s16(boss + 92)))
      states.push_back(mem.s16(boss + 92));
    // Once it stands at its final spot the closing scene raises its flags.
    if (mem.s16(boss + 92) == 1 && mem.s16(boss + 96) >= 11)
      for (U n : kClosingFlags) mem.set8(kStageFlags + n, 1);
    if (frame % 4 == 0 && (mem.u32(boss + 88) & 1) != 0) pull();
    rt.shot_resolve();
  }
  EXPECT_TRUE(gone) << "states " << testing::PrintToString(states);
  EXPECT_EQ(routines, (std::vector<U>{kEntry, kFrame}));
  EXPECT_EQ(states, (std::vector<I>{2, 3, 4, 3, 5, 3, 6, 3, 4, 1})) << "descent, every pattern, death";
  EXPECT_EQ(losses, std::vector<I>(600 / 5, 5)) << "120 hits of 5";
  EXPECT_EQ(mem.u8(kStageFlags + kGone), 1);
  EXPECT_EQ(rt.bossEvent4Count, beaten + 1);
  EXPECT_EQ(rt.magicianDeaths, 1);
  EXPECT_EQ(killPoints, 2500u);
  // The life bar, the fireballs, the barrage's holder and shots, the
  // tracker, the afterimages, the part effects and the death flash ran.
  for (U routine : {0x52C30u, 0x73010u, 0x74C70u, 0x74150u, 0x75530u, 0x75410u, 0x74FC0u, 0x75200u})
    EXPECT_EQ(ran.count(routine), 1u) << std::hex << routine;
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MagicianFight, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Host" : "Arcade"; });

// The 33 rows of the Hermit and the 43 of the Magician (with the two part
// searches it shares) each reach a member of the runtime.
TEST(BossTableRows, EveryHermitAndMagicianRowReachesARuntimeMember) {
  const std::array<std::pair<U, U>, 3> spans = {{{0x30260, 0x30380}, {0x70AB0, 0x75530}, {0x85430, 0x87B50}}};
  int rows = 0;
  std::vector<std::string> missing;
  for (const auto& row : vesk::test::routineRowsOf<vesk::game::Runtime>()) {
    if (row.group) continue;
    bool inSpan = false;
    for (const auto& [first, last] : spans) inSpan |= row.address >= first && row.address <= last;
    if (!inSpan) continue;
    ++rows;
    if (!row.built) missing.push_back(row.member);
  }
  EXPECT_EQ(rows, 76);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

}  // namespace

// A synthetic chapter frame by frame, in the order of the game's tasks (the
// camera-mode routine from the input task, the event script, the camera
// task): the path walk of mode 6, two attackers holding the front places,
// the camera looking at them, their deaths, the turn back onto the path,
// WAIT_ENNUM released by the enemy-left byte, NEXTEV into the next
// sub-list and the end of the chapter; the per-frame log is printed. And
// slot 0's eye along a curved path, written as CSV and plotted by gnuplot
// into camera_path/ beside the test program (in the build tree), for review.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/camera_path_data.h"
#include "tests/support/game_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::Board;
using vesk::test::PathKey;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSlot0 = 0x51EAB0, kSlotBytes = 340, kModeRoutine = 0x5209B0, kWalkFrame = 0x5209DC, kWalkEnd = 0x5209E0,
            kPath = 0x51FE20, kCameraMode = 0x51F628, kNextMode = 0x51F62C, kBehaviour = 0x51F640,
            kTurnBack = 0x51F64C, kEnemyLeft = 0x51F64D, kWeight = 0x51F654, kPlaces = 0x51F9F0, kLive = 0x520792,
            kPresent = 0x51FB30, kScript = 0x52092C, kWait = 0x520918, kChapter = 0x51F9D1, kArea = 0x51F9D0,
            kEvent = 0x520704, kEnded = 0x51F9D2, kSeat0 = 0x51F284;
constexpr U kEnemyA = 0x530000, kEnemyB = 0x531000;
constexpr U kSubList0 = 0x110100, kSubList1 = 0x110200, kLists = 0x101000, kRows = 0x102000, kFixed = 0x103000;

struct ChapterFlow : ::testing::Test {
  Board board;
  TestHost game{board};
  std::vector<U> data = std::vector<U>(0x1000);

  void SetUp() override {
    game.heap_reset();
    game.localScratch = 0x700000;
    board.gxu.rom = data.data();
    board.gxu.romSize = data.size();
    auto& m = board.mem;
    // Seat 0 plays.
    m.set32(kSeat0, 5);
    m.set32(kSeat0 + 12, 1);
    m.set16(0x51F4A0, 1);
    // The camera: slot 0 runs the mode routine, slots 1 to 5 nothing; the
    // behaviours: 2 clears by the finish mode (0: the turn back), 3 looks at
    // the attackers, the others idle.
    for (U k = 1; k < 6; ++k) m.set32(kSlot0 + kSlotBytes * k + 0x4C, 0x347A0);
    m.set16(0x51F656, 0xFFFF);
    for (U b = 0; b < 8; ++b) m.set32(0xAB510 + 4 * b, 0x2C050);
    m.set32(0xAB510 + 8, 0x2BAC0);
    m.set32(0xAB510 + 12, 0x2BDD0);
    m.set32(0xAB540, 0x2BAE0);
  }
  void walk(U mode, U start, I end) {
    auto& m = board.mem;
    m.set32(0xAB3E0 + 4 * mode, mode == 6 ? 0x2B890u : 0x2C450u);
    m.set32(kCameraMode, mode);
    m.set32(kNextMode, mode);
    m.set32(kModeRoutine, start);
    m.set32(kPath, 9);
    m.set32(kWalkFrame, 0);
    m.set32(kWalkEnd, static_cast<U>(end));
  }
  void frame() {
    game.camera_mode_run();
    game.evt_run(0);
    game.camera_task(0);
  }
  void enemy(U place, U obj, std::array<F, 3> at) {
    auto& m = board.mem;
    m.set8(kPlaces + 20 * place, 1);
    m.set32(kPlaces + 20 * place + 4, obj);
    for (U k = 0; k < 3; ++k) m.setf32(obj + 724 + 4 * k, at[k]);
    m.set8(obj + 744, 0);
  }
  // The cosine between slot 0's view and the direction to a point.
  double lookCos(std::array<F, 3> p) {
    auto& m = board.mem;
    double dot = 0, a = 0, b = 0;
    for (U k = 0; k < 3; ++k) {
      const double v = m.f32(kSlot0 + 24 + 4 * k) - m.f32(kSlot0 + 4 * k), w = p[k] - m.f32(kSlot0 + 4 * k);
      dot += v * w, a += v * v, b += w * w;
    }
    return dot / std::sqrt(a * b);
  }
};

TEST_F(ChapterFlow, FightTurnBackAndTheNextSubList) {
  auto& m = board.mem;
  using vesk::test::straightKeys;
  // The path: the eye walks along x at half a unit a frame, looking ahead.
  vesk::test::writePath(data, 9, 100, 200,
                        {straightKeys(0, 0.5f), straightKeys(5, 0), straightKeys(0, 0), straightKeys(20, 0.5f),
                         straightKeys(4, 0), straightKeys(0, 0), straightKeys(0, 0), straightKeys(0, 0)});
  walk(6, 0x6CE60, 400);
  // The script of chapter 2: sub-list 0 waits for the enemies and moves on,
  // its route row leads to sub-list 1, which waits 5 frames and moves on to
  // a sub-list that does not exist: the end of the chapter.
  for (auto [op, routine] : {std::pair{1u, 0x66D00u}, {2u, 0x67A90u}, {3u, 0x66D60u}}) m.set32(0xC6510 + 4 * op, routine);
  for (auto [at, words] : {std::pair{kSubList0, std::vector<U>{1, 0, 2}}, {kSubList1, {3, 5, 2}}})
    for (U k = 0; k < words.size(); ++k) m.set32(at + 4 * k, words[k]);
  m.set8(kChapter, 2);
  m.set32(0xE0000 + 8, kLists);
  for (auto [s, script] : {std::pair{0u, kSubList0}, {1u, kSubList1}}) {
    const U list = kLists + 0x100 + 0x40 * s;
    m.set32(kLists + 4 * s, list);
    m.set32(list + 4, script);
    m.set32(list + 8, 0xFFFFFFFF);
  }
  m.set32(kLists + 8, 0xFFFFFFFF);
  m.set32(0xAAF80 + 8, kRows);
  m.set8(kRows + 4, 1);
  m.set8(kRows + 16 + 4, 2);
  m.set32(0xE0010, kFixed);
  m.set32(kFixed + 4, kFixed + 0x10);
  m.set32(kFixed + 0x10, kFixed + 0x20);  // the fixed script: WAIT_FRM for ever
  m.set32(kFixed + 0x20, 3);
  m.set32(kFixed + 0x24, 0x7FFFFFFF);
  m.set8(kArea, 0);
  m.set8(kEvent, 1);
  m.set32(kScript, kSubList0);
  // Two attackers in the front places.
  const std::array<F, 3> a{30, 2, -40}, b{50, 2, 40}, mid{40, 2, 0};
  enemy(0, kEnemyA, a);
  enemy(1, kEnemyB, b);
  m.set16(kLive, 2);
  m.set16(kPresent, 2);

  int turned = -1, released = -1, nextList = -1, ended = -1;
  std::printf("frame walk behaviour weight turn-back enemy-left sub-list script eye-x heading pitch\n");
  for (int f = 0; f < 200 && ended < 0; ++f) {
    if (f == 60) {  // A dies
      m.set8(kPlaces, 0);
      m.set16(kLive, 1);
      m.set16(kPresent, 1);
    }
    if (f == 100) {  // B dies
      m.set8(kPlaces + 20, 0);
      m.set16(kLive, 0);
      m.set16(kPresent, 0);
    }
    frame();
    std::printf("%3d %3d %u %4d %u %u %u %06X %7.3f %04X %04X\n", f, m.s32(kWalkFrame), m.u32(kBehaviour),
                m.s16(kWeight), m.u8(kTurnBack), m.u8(kEnemyLeft), m.u8(kArea), m.u32(kScript), m.f32(kSlot0),
                m.u32(kSlot0 + 16) & 0xFFFF, m.u32(kSlot0 + 12) & 0xFFFF);
    EXPECT_EQ(m.s32(kWalkFrame), f + 1) << "the walk goes on all along";
    if (f == 59) {
      EXPECT_GT(lookCos(mid), 0.995) << "the view on the two attackers' midpoint";
    }
    if (f == 99) {
      EXPECT_GT(lookCos(b), 0.95) << "the view turned to the one left";
    }
    if (f < 100) {
      EXPECT_EQ(m.u32(kBehaviour), 3u) << f;
    }
    if (f >= 100 && turned < 0 && m.u8(kTurnBack) == 1) turned = f;
    if (released < 0 && m.u8(kEnemyLeft) == 1) released = f;
    if (nextList < 0 && m.u8(kArea) == 1) nextList = f;
    if (m.u16(kEnded) == 1) ended = f;
  }
  EXPECT_EQ(turned, 100) << "the turn back starts in the frame the last attacker goes";
  ASSERT_GT(released, turned) << "and takes frames";
  EXPECT_GT(lookCos({m.f32(kSlot0) + 20, 4, 0}), 0.9999) << "back on the path";
  // The event script runs before the camera task: the frame after the release.
  EXPECT_EQ(nextList, released + 1) << "WAIT_ENNUM released, NEXTEV into sub-list 1";
  EXPECT_EQ(ended, nextList + 6) << "WAIT_FRM 5, then the end of the chapter";
  EXPECT_EQ(m.u32(kScript), kFixed + 0x20);
  EXPECT_EQ(m.u32(kWait), 1u);
}

TEST_F(ChapterFlow, EyeAlongACurvedPathPlotted) {
  auto& m = board.mem;
  // An arc in x and z through five keys, the height rising.
  const std::vector<PathKey> x{{0, 0, 2, 2}, {25, 40, 1, 1}, {50, 50, 0, 0}, {75, 40, -1, -1}, {100, 0, -2, -2}};
  const std::vector<PathKey> z{{0, 0, 0, 0}, {25, 20, 1.5f, 1.5f}, {50, 60, 1.5f, 1.5f}, {75, 100, 1.5f, 1.5f}, {100, 120, 0, 0}};
  const std::vector<PathKey> y = vesk::test::straightKeys(3, 0.02f), flat = vesk::test::straightKeys(0, 0);
  vesk::test::writePath(data, 9, 100, 200, {x, y, z, x, flat, z, flat, flat});
  walk(7, 0x6CF90, 100);
  // The script only waits.
  m.set32(0xC6510 + 12, 0x66D60);
  m.set32(kFixed, 3);
  m.set32(kFixed + 4, 0x7FFFFFFF);
  m.set32(kScript, kFixed);
  const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "camera_path";
  std::filesystem::create_directories(dir);
  {
    std::ofstream eye(dir / "eye.csv"), keys(dir / "keys.csv");
    eye << "frame,x,y,z\n";
    for (int f = 0; f <= 100; ++f) {
      frame();
      eye << m.s32(kWalkFrame) << ',' << m.f32(kSlot0) << ',' << m.f32(kSlot0 + 4) << ',' << m.f32(kSlot0 + 8) << '\n';
      for (std::size_t k = 0; k < x.size(); ++k) {
        if (m.s32(kWalkFrame) != static_cast<I>(x[k].time)) continue;
        EXPECT_NEAR(m.f32(kSlot0), x[k].value, 1e-3) << "through the key at " << x[k].time;
        EXPECT_NEAR(m.f32(kSlot0 + 8), z[k].value, 1e-3) << "through the key at " << z[k].time;
      }
    }
    keys << "time,x,z\n";
    for (std::size_t k = 0; k < x.size(); ++k) keys << x[k].time << ',' << x[k].value << ',' << z[k].value << '\n';
  }
  ASSERT_EQ(vesk::test::runTool({"gnuplot", "-e",
                                 "set terminal png size 800,600; set output '" + (dir / "eye.png").string() + "';"
                                 "set datafile separator ','; set key autotitle columnhead;"
                                 "set title \"slot 0's eye along path 9\"; set xlabel 'x'; set ylabel 'z';"
                                 "set size ratio -1;"
                                 "plot '" + (dir / "eye.csv").string() + "' using 2:4 with lines title 'eye', '" +
                                     (dir / "keys.csv").string() + "' using 2:3 with points pt 7 ps 1.5 title 'keys'"}),
            0);
  const std::string png = vesk::test::readAll(dir / "eye.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace

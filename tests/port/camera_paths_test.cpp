// Camera paths: one channel's curve against SciPy's cubic Hermite spline,
// the key search, words past the data, the PC edition's paths, the host's
// whole frames, the attract demo's gore keys, the focal length and the path
// jobs' frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "tests/support/camera_path_data.h"
#include "tests/support/game_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::Gxu;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
namespace pm = vesk::port::pm;

// kZoomPaths is the start of a table with one byte per path number. The walk words are shared: a
// deferred path job records its frames there and a later job can take them up.
constexpr U kSlot0 = 0x51EAB0, kScratch = 0x510000, kZoomPaths = 0xAB350, kFramesLeft = 0x51F648,
            kCurrentPath = 0x51FE20, kWalkFrame = 0x5209DC, kWalkEnd = 0x5209E0, kWalkFlags = 0x5209E8,
            kRun = 0x520910, kJobs = 0x52091C;

using Key = vesk::test::PathKey;
using vesk::test::pathBlock;

// Makes 2^d + 1 keys, so d = 3 gives nine. Consecutive times differ by at least 0.25, which keeps
// them strictly ascending as the key search needs. The slopes into and out of a key are drawn
// separately, so a curve may have a kink there.
std::vector<Key> randomKeys(std::mt19937& random, U d) {
  std::uniform_real_distribution<F> gap(0.6f, 9.0f), value(-200.0f, 200.0f), slope(-8.0f, 8.0f);
  std::vector<Key> keys;
  F t = std::uniform_real_distribution<F>(-20.0f, 20.0f)(random) + 0.5f;
  for (U k = 0; k < (1u << d) + 1; ++k) {
    keys.push_back({t, value(random), slope(random), slope(random)});
    t += std::floor(gap(random)) + 0.25f;  // times off whole frames
  }
  return keys;
}

// A host that records the geometrizer writes and the override list the
// coprocessor had at each path evaluation.
struct PathHost : TestHost {
  using TestHost::TestHost;
  // The writes are recorded in order and not passed on to the base host.
  std::vector<std::pair<U, U>> geo;
  std::vector<std::vector<Gxu::Patch>> overrides;
  void geo_write(U reg, U value) override { geo.emplace_back(reg, value); }
  // The list is copied before the call is forwarded, because it is gone once the evaluation
  // returns: the gore test then finds a null pointer and a count of 0.
  bool copro(I fn, const U* args, I n, Gxu::Out& out) override {
    if (fn == 110) overrides.emplace_back(gxu.patch, gxu.patch + gxu.patchCount);
    return TestHost::copro(fn, args, n, out);
  }
};

struct CameraPathEval : ::testing::Test {
  Board board;
  PathHost game{board};
  // Long enough for the highest word a test here writes directly, 0xC803.
  std::vector<U> data = std::vector<U>(0xC900);

  void SetUp() override {
    game.heap_reset();
    game.localScratch = 0x700000;
    useData();
  }
  // Hands over a bare pointer and a length. Writing into data afterwards is seen by the
  // coprocessor, but resizing it would require this call again.
  void useData() {
    board.gxu.rom = data.data();
    board.gxu.romSize = data.size();
  }
  void path(U p, U t, U b, const std::vector<std::vector<Key>>& channels) {
    vesk::test::writePath(data, p, t, b, channels);
  }
  static std::vector<Key> line(F a, F s) { return vesk::test::straightKeys(a, s); }
  // The results lie one after another: eye at +0, look point at +12, roll at +24 and focal length
  // at +28. Only the eye is returned, so tests read the rest from kScratch, before the next call
  // overwrites it.
  std::array<F, 3> eval(U p, F t, U eye = kScratch, U look = kScratch + 12) {
    game.camera_path_eval(p, t, eye, look, kScratch + 24, kScratch + 28);
    return {board.mem.f32(eye), board.mem.f32(eye + 4), board.mem.f32(eye + 8)};
  }
};

// All 1000 curves go into one text file and one Python run, and the answers are read back in the
// same order.
TEST(CameraPathCurve, AgainstScipy) {
  std::mt19937 random(3);
  vesk::test::TempDir dir;
  std::ofstream in(dir.file("keys.txt"));
  in.precision(9);
  std::vector<F> got;
  for (int c = 0; c < 1000; ++c) {
    const auto keys = randomKeys(random, 1 + static_cast<U>(c % 5));
    const auto w = pathBlock(keys);
    const I first = static_cast<I>(std::ceil(keys.front().time)), last = static_cast<I>(std::floor(keys.back().time));
    const F t = static_cast<F>(std::uniform_int_distribution<I>(first, last)(random));
    // The reader gives 0 beyond the block's end, as the coprocessor does for words past its data.
    got.push_back(pm::path_curve([&](U k) { return k < w.size() ? w[k] : 0u; }, 0, t));
    in << t;
    for (const Key& k : keys) in << ' ' << k.time << ' ' << k.value << ' ' << k.in << ' ' << k.out;
    in << '\n';
  }
  // Closed before the tool starts so that buffered lines reach the file.
  in.close();
  ASSERT_EQ(vesk::test::runTool({"/usr/bin/python3", vesk::test::dataPath("camera_curves.py"), dir.file("keys.txt")},
                                dir.file("values.txt")),
            0);
  std::ifstream out(dir.file("values.txt"));
  for (std::size_t c = 0; c < got.size(); ++c) {
    double expected = 0;
    ASSERT_TRUE(out >> expected) << c;
    // The allowance is relative for values above 1 and stays at 1e-4 below that, where a relative
    // bound would become too strict near zero.
    EXPECT_NEAR(got[c], expected, 1e-4 * std::max(1.0, std::fabs(expected))) << c;
  }
}

// The search returns the index of the first key whose time is greater than t. For times 0.75, 2
// and 5.25, t = 2 gives 2, since a key exactly at t counts as passed.
TEST(CameraPathCurve, KeySearchIsAnUpperBound) {
  std::mt19937 random(9);
  for (U d = 1; d <= 6; ++d) {
    for (int round = 0; round < 20; ++round) {
      const auto keys = randomKeys(random, d);
      const auto w = pathBlock(keys);
      std::vector<F> times;
      for (const Key& k : keys) times.push_back(k.time);
      const auto word = [&](U k) { return k < w.size() ? w[k] : 0u; };
      // Starting at or after the first key and stopping before the last keeps the expected index
      // between 1 and the last key's index.
      for (F t = std::ceil(times.front()); t < times.back(); t += 1.0f) {
        const auto expected = std::upper_bound(times.begin(), times.end(), t) - times.begin();
        ASSERT_EQ(pm::path_key(word, 0, t), expected) << d << " " << t;
      }
    }
  }
}

TEST(CameraPathCurve, WordsPastTheDataReadZero) {
  // A block cut short: its keys past the end read as zeros, as the same
  // block padded with zeros gives.
  std::mt19937 random(4);
  const auto w = pathBlock(randomKeys(random, 3));
  // Fourteen words cannot hold nine keys of four values each, so the later keys are missing.
  const std::vector<U> cut(w.begin(), w.begin() + 14);
  std::vector<U> padded = cut;
  padded.resize(64);
  for (F t : {-3.0f, 2.0f, 9.0f, 30.0f}) {
    const F a = pm::path_curve([&](U k) { return k < cut.size() ? cut[k] : 0u; }, 0, t);
    // This reader has no bounds check and relies on the 64 padded words to cover what a nine-key
    // block is read at.
    const F b = pm::path_curve([&](U k) { return padded[k]; }, 0, t);
    EXPECT_EQ(std::bit_cast<U>(a), std::bit_cast<U>(b)) << t;
  }
  // Through the coprocessor: a word past its data reads 0.
  Board board;
  EXPECT_EQ(board.gxu.word(static_cast<U>(board.rom.size()) + 3), 0u);
}

TEST_F(CameraPathEval, PcPathsOnlyBelowTheirCount) {
  path(0, 100, 200, {line(1, 1)});
  path(2, 120, 800, {line(-5, 2)});
  // Two PC paths (word 0 is 8 bytes: the first table); byte offsets.
  std::vector<U> pc(200);
  // Offsets count bytes from the start of the words. Both paths share the table at byte 8, which
  // is word 2, and its six entries of 4 * 40 = 160 lead to the one block at word 40.
  pc[0] = 8, pc[1] = 8;
  for (U j = 0; j < 6; ++j) pc[2 + j] = 4 * 40;
  const auto w = pathBlock(line(700, 0.5f));
  std::copy(w.begin(), w.end(), pc.begin() + 40);
  game.pcCameraPaths = pc;
  game.pcMode = 1;
  EXPECT_EQ(eval(1, 10.0f), (std::array<F, 3>{705.0f, 705.0f, 705.0f})) << "from the PC words";
  // Path 2 is not below the count of 2, so its line -5 + 2 * 10 = 15 comes from the coprocessor's
  // data.
  EXPECT_EQ(eval(2, 10.0f), (std::array<F, 3>{15.0f, 15.0f, 15.0f})) << "past their count: the coprocessor's data";
  game.pcCameraPaths.clear();
  // pcMode is still 1 here. With the PC words emptied, path 0 falls back to the coprocessor's
  // line, 1 + 10 = 11.
  EXPECT_EQ(eval(0, 10.0f), (std::array<F, 3>{11.0f, 11.0f, 11.0f}));
}

TEST_F(CameraPathEval, HostWholeFramesAndCoprocessorRollAndZoom) {
  std::vector<Key> roll = {{0, 0, 400, 400}, {50, 20000, 400, 400}, {100, 40000, 400, 400}};
  std::vector<Key> zoom = line(0.5f, 0.01f);
  path(3, 100, 200, {line(1, 1), line(1, 1), line(1, 1), line(4, -1), line(4, -1), line(4, -1), roll, zoom});
  board.mem.set8(kZoomPaths + 3, 1);
  const auto copro = eval(3, 12.7f);
  // Kept now because the host's evaluation below writes to the same scratch words.
  const U roll12 = board.mem.u32(kScratch + 24);
  const F focal = board.mem.f32(kScratch + 28);
  EXPECT_NEAR(copro[0], 13.7f, 1e-4);
  // Moves the eye and look point to the host, which drops the fraction: 1 + 12 = 13 instead of
  // 13.7, and 4 - 12 = -8. Roll and zoom must still match the coprocessor's at 12.7.
  game.bossMode = 1;
  const auto host = eval(3, 12.7f);
  for (F v : host) EXPECT_NEAR(v, 13.0f, 1e-5) << "the host evaluates frame 12";
  EXPECT_NEAR(board.mem.f32(kScratch + 12), -8.0f, 1e-5);
  EXPECT_EQ(board.mem.u32(kScratch + 24), roll12) << "the roll at 12.7";
  EXPECT_NEAR(static_cast<I>(roll12), 400 * 12.7, 2);
  EXPECT_EQ(board.mem.f32(kScratch + 28), focal) << "the zoom at 12.7";
}

TEST_F(CameraPathEval, FocalLength) {
  path(5, 100, 200, {line(0, 0), line(0, 0), line(0, 0), line(0, 0), line(0, 0), line(0, 0), line(0, 0), line(1, 0)});
  struct Case {
    std::uint8_t zoomByte;
    F focal;
  };
  // The zoom channel is a constant 1 in both rows, so the path's byte alone decides between the
  // fixed 496 and the length derived from the channel.
  for (const Case c : {Case{0, 496.0f}, Case{1, 413.168f}}) {
    board.mem.set8(kZoomPaths + 5, c.zoomByte);
    game.geo.clear();
    game.coproCalls.clear();
    eval(5, 30.0f);
    EXPECT_EQ(board.mem.f32(kScratch + 28), c.focal);
    const U f = std::bit_cast<U>(c.focal);
    // One evaluation must give exactly these writes in this order, the focal length twice, and end
    // with coprocessor call 125 carrying the same value twice.
    EXPECT_EQ(game.geo, (std::vector<std::pair<U, U>>{{0x800090, 0x909}, {0x804000, f}, {0x804000, f}}));
    EXPECT_EQ(game.coproCalls.back(), (TestHost::Copro{125, {f, f}}));
  }
}

TEST_F(CameraPathEval, AttractGoreKeysOnlyOverTheKnownWords) {
  path(107, 100, 200, {line(0, 1)});
  struct Case {
    const char* name;
    U c803;
    std::int16_t mode;
    int pc;
    bool keys;
  };
  // As floats, the first override is about 13.79 where the data has 10.79, three more. The other
  // two are 18 in place of 16.
  const std::vector<Gxu::Patch> pcKeys = {{0xC803, 0x415CA565}, {0xC7CC, 0x41900000}, {0xC7D0, 0x41900000}};
  // A global that outlives the fixture, so it is set back to 0 below before the last check and the
  // tests that follow.
  vesk::port::gAttractGore = 1;
  // The second row differs from the known word in its lowest bit, which shows that the match is on
  // the exact word.
  for (const Case& c : {Case{"known words", 0x412CA565, 9, 0, true}, Case{"another word", 0x412CA566, 9, 0, false},
                        Case{"another mode", 0x412CA565, 3, 0, false}, Case{"PC Mode", 0x412CA565, 9, 1, false}}) {
    SCOPED_TRACE(c.name);
    data[0xC803] = c.c803;
    data[0xC7CC] = data[0xC7D0] = std::bit_cast<U>(16.0f);
    board.mem.set16(0x51F494, static_cast<std::uint16_t>(c.mode));
    board.mem.set8(0x51F9D1, 5);
    game.pcMode = c.pc;
    game.overrides.clear();
    eval(107, 4.0f);
    ASSERT_EQ(game.overrides.size(), 1u);
    EXPECT_EQ(game.overrides[0].size(), c.keys ? 3u : 0u);
    for (std::size_t k = 0; k < game.overrides[0].size(); ++k) {
      EXPECT_EQ(game.overrides[0][k].key, pcKeys[k].key);
      EXPECT_EQ(game.overrides[0][k].value, pcKeys[k].value);
    }
    EXPECT_EQ(board.gxu.patchCount, 0);
    EXPECT_EQ(board.gxu.patch, nullptr);
  }
  vesk::port::gAttractGore = 0;
  data[0xC803] = 0x412CA565;
  board.mem.set16(0x51F494, 9);
  game.pcMode = 0;
  game.overrides.clear();
  // Everything else is as in the first row, so the missing overrides can come only from the
  // setting.
  eval(107, 4.0f);
  EXPECT_TRUE(game.overrides[0].empty()) << "without the gore setting";
}

// Job 64 in slot 0, its parameters set and run through the camera switch.
struct PathJobs : CameraPathEval {
  void SetUp() override {
    CameraPathEval::SetUp();
    // The eye's x equals the frame number, so the position shown tells which frame was evaluated.
    path(9, 100, 200, {line(0, 1), line(0, 0), line(50, 0)});
    board.mem.set32(kJobs, 1);
  }
  // Writes start frame, end frame, path number 9 and flags to the four words at slot 0 + 0xC0,
  // then runs the job's routine once. Any further frame needs a call to the routine left at +0x4C.
  void job(I p1, I p2, U p4) {
    for (auto [k, v] : {std::pair{0u, static_cast<U>(p1)}, {1u, static_cast<U>(p2)}, {2u, 9u}, {3u, p4}})
      board.mem.set32(kSlot0 + 0xC0 + 4 * k, v);
    game.camera_call(0x2CAD0, 0);
  }
  // Hands over the times evaluated since the previous call, which is why a deferred job can be
  // checked for an empty list right after one that played.
  std::vector<F> evaluated() { return vesk::test::pathTimesEvaluated(game); }
};

// Equal start and end frames finish inside the single call: kJobs is already 0 on return.
TEST_F(PathJobs, JumpShowsOneFrame) {
  job(25, 25, 0);
  EXPECT_EQ(evaluated(), std::vector<F>{25.0f});
  EXPECT_EQ(board.mem.f32(kSlot0 + 0xEC), 25.0f);
  EXPECT_EQ(board.mem.f32(kSlot0), 25.0f) << "the eye";
  EXPECT_EQ(board.mem.u32(kCurrentPath), 9u);
  EXPECT_EQ(board.mem.u32(kJobs), 0u);
  EXPECT_EQ(board.mem.u32(kRun), 1u);
}

// job() itself shows frame 10 and leaves 12 - 10 = 2. The two calls in the loop show 11 and 12,
// and the last of them brings kJobs to 0.
TEST_F(PathJobs, PlayShowsTheStartAndTheEndFrame) {
  std::vector<U> left;
  job(10, 12, 0);
  left.push_back(board.mem.u32(kFramesLeft));
  EXPECT_EQ(board.mem.u32(kSlot0 + 0x4C), 0x2CD70u);
  while (board.mem.u32(kJobs) != 0) {
    game.camera_call(board.mem.u32(kSlot0 + 0x4C), 0);
    left.push_back(board.mem.u32(kFramesLeft));
    // Stops the loop if the job never finishes.
    ASSERT_LT(left.size(), 10u);
  }
  EXPECT_EQ(evaluated(), (std::vector<F>{10, 11, 12}));
  EXPECT_EQ(left, (std::vector<U>{2, 1, 0}));
  EXPECT_EQ(board.mem.u32(kSlot0 + 0x80), 13u) << "one past the end";
  EXPECT_EQ(board.mem.f32(kSlot0 + 0xEC), 12.0f);
}

TEST_F(PathJobs, GoOnFromWhereTheLastPathStopped) {
  board.mem.setf32(kSlot0 + 0xEC, 40.0f);
  // A start of -1 means go on from the frame kept at slot 0 + 0xEC, here 40.
  job(-1, 60, 0);
  EXPECT_EQ(evaluated(), std::vector<F>{40.0f}) << "play from 40";
  board.mem.setf32(kSlot0 + 0xEC, 40.0f);
  // With flag 2 nothing is shown. The walk is set to start one after the last frame shown, 40 + 1
  // = 41, with the job's own end.
  job(-1, 60, 2);
  EXPECT_TRUE(evaluated().empty()) << "a deferred path only records its frames";
  EXPECT_EQ(board.mem.u32(kWalkFrame), 41u);
  EXPECT_EQ(board.mem.u32(kWalkEnd), 60u);
  EXPECT_EQ(board.mem.u32(kWalkFlags), 2u);
  // A path that takes its frames from the walk.
  job(7, 8, 4);
  // Flag 4 makes the job ignore its own 7 and 8 and take 41 and 60 from the walk words. Showing 41
  // moves the next frame to 42.
  EXPECT_EQ(board.mem.u32(kSlot0 + 0x80), 42u) << "the walk frame, played once";
  EXPECT_EQ(board.mem.u32(kSlot0 + 0x84), 60u);
  EXPECT_EQ(evaluated(), std::vector<F>{41.0f});
}

TEST_F(PathJobs, BossTimeAttackCutsItsIntros) {
  struct Case {
    I p1;
    std::uint8_t chapter, whole;
    I start;
  };
  game.bossMode = 1;
  game.bossNextOn = 1;
  // The start is raised to five frames before the end, 300 - 5 = 295, but a later start such as
  // 298 stays. In chapter 3 the byte at 0x51EA15 decides: 1 plays the path from 0, 0 cuts it.
  for (const Case c : {Case{0, 0, 0, 295}, Case{298, 0, 0, 298}, Case{0, 3, 1, 0}, Case{0, 3, 0, 295}}) {
    board.mem.set8(0x51F9D1, c.chapter);
    board.mem.set8(0x51EA15, c.whole);
    job(c.p1, 300, 0);
    EXPECT_EQ(evaluated(), std::vector<F>{static_cast<F>(c.start)}) << c.p1 << " " << int(c.chapter);
  }
  // bossMode stays on, so this shows that the cut also depends on bossNextOn.
  game.bossNextOn = 0;
  job(0, 300, 0);
  EXPECT_EQ(evaluated(), std::vector<F>{0.0f}) << "after the intro";
}

}  // namespace

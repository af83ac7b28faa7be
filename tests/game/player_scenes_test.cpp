// The seats' cut scenes run through the routine table as the seats' frames
// run them: each scene from its start, both seats, with the motions' ends
// and the camera path's time scripted by the test, gives a compact list of
// events per seat. The scenes' step addresses lie in their scenes' ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/runtime/dispatch_table.h"
#include "game/runtime/routine_names.h"
#include "tests/support/game_host.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kTasks[] = {0x530100, 0x530200}, kBodies[] = {0x561000, 0x562000};
constexpr U kCarStopped = 0x543390, kShots = 0x543350, kFlags = 0x51E940;
constexpr U kMotionLength = 240;  // every motion's frames, unless a test says otherwise

std::string hex(U v) {
  std::ostringstream s;
  s << std::hex << std::uppercase << "0x" << v;
  return s.str();
}

struct SceneHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> events;  // of the seat whose step runs
  void set_motion(U obj, U m) override { start(obj, m, 0, "motion " + std::to_string(m)); }
  void set_motion_blend(U obj, U m, I from, I n) override {
    start(obj, m, from,
          "blend " + std::to_string(m) + " " + std::to_string(from) + " " + std::to_string(n));
  }
  void sound_cue(U cue) override { events.push_back("cue " + hex(cue)); }
  void muzzle_flash_spawn(I kind) override { events.push_back("flash " + std::to_string(kind)); }
  void start(U obj, U m, I from, std::string what) {
    mem.set16(obj + 208, static_cast<std::uint16_t>(m));
    mem.set32(obj + 248, static_cast<U>(from));
    mem.set16(obj + 244, static_cast<std::uint16_t>(from));
    mem.set8(obj + 965, 0);
    events.push_back(std::move(what));
  }
};

// Two seats with their bodies; a scene runs one step a frame for each seat,
// and then, as the seat's drawing does, the body's count goes on by one. A
// motion's frame is its count within the motion; its end bit is set in the
// frames its count reaches a multiple of its length.
struct SceneStage {
  Board board;
  SceneHost host{board};
  vesk::port::Mem& m = board.mem;
  std::function<F(int)> pathTime = [](int) { return 0.0f; };
  std::function<void(int)> beforeFrame = [](int) {};
  explicit SceneStage(I players) {
    host.freshTaskGroup();
    m.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(players));
    for (U s = 0; s < 2; ++s) {
      m.set8(kTasks[s] + 32, static_cast<std::uint8_t>(s));
      m.set32(host.player_rec(static_cast<I>(s)) + 188, kBodies[s]);
      m.set8(host.player_rec(static_cast<I>(s)) + 192, 1);
      m.set8(0x51F280 + 204 * s, static_cast<std::uint8_t>(s));
    }
    for (U k = 0; k < 600; ++k) m.set32(A::kMotionLengths + 4 * k, kMotionLength);
  }
  U rec(U s) { return host.player_rec(static_cast<I>(s)); }
  U step(U s) { return m.u32(rec(s) + 176); }
  // Runs the scene whose start routine is `start` for `frames` frames; the
  // events of each seat, each led by its frame number.
  std::array<std::vector<std::string>, 2> run(U start, int frames, std::vector<U> seats = {0, 1}) {
    std::array<std::vector<std::string>, 2> out;
    for (U s : seats) m.set32(rec(s) + 176, start);
    std::map<U, std::uint8_t> flags;
    for (U f : {0u, 34u, 252u}) flags[f] = m.u8(kFlags + f);
    U slot = m.u32(A::kCameraSlot);
    for (int frame = 0; frame < frames; ++frame) {
      beforeFrame(frame);
      m.setf32(A::kCameraFrame, pathTime(frame));
      for (U s : seats) {
        const U body = kBodies[s];
        const bool seen = (m.u8(rec(s) + 192) & 1) != 0;
        host.events.clear();
        const auto* row = vesk::game::findRoutine<SceneHost>(step(s));
        std::array<U, 8> words{kTasks[s]};
        if (row == nullptr || !row->call(host, words.data()))
          host.events.push_back("unbuilt " + hex(step(s)));
        if (((m.u8(rec(s) + 192) & 1) != 0) != seen) host.events.push_back(seen ? "hide" : "show");
        for (auto& [f, was] : flags)
          if (m.u8(kFlags + f) != was) {
            was = m.u8(kFlags + f);
            host.events.push_back("flag " + std::to_string(f));
          }
        if (m.u32(A::kCameraSlot) != slot) {
          slot = m.u32(A::kCameraSlot);
          std::ostringstream eye;
          eye << "camera slot " << slot << " eye " << m.f32(0x51EC04) << "," << m.f32(0x51EC08)
              << "," << m.f32(0x51EC0C);
          host.events.push_back(eye.str());
        }
        for (const auto& e : host.events) out[s].push_back(std::to_string(frame) + " " + e);
        // The drawing's count.
        const U fc = m.u32(body + 248) + 1;
        m.set32(body + 248, fc);
        const U length = std::max<U>(m.u32(A::kMotionLengths + 4 * m.u16(body + 208)), 1);
        m.set16(body + 244, static_cast<std::uint16_t>(fc % length));
        m.set8(body + 965, fc % length == 0 ? 0x10 : 0);
      }
    }
    return out;
  }
  std::string at(U s) {
    std::ostringstream o;
    o << m.f32(kBodies[s] + 32) << "," << m.f32(kBodies[s] + 36) << "," << m.f32(kBodies[s] + 40);
    return o.str();
  }
  void floats(U at, std::initializer_list<F> values) {
    for (F v : values) {
      m.setf32(at, v);
      at += 4;
    }
  }
};

using Events = std::vector<std::string>;

}  // namespace

namespace {

// Events of a seat led by their frames, without the lines of the given kinds.
Events only(const Events& events, std::initializer_list<const char*> kinds) {
  Events out;
  for (const auto& e : events)
    for (const char* k : kinds)
      if (e.find(std::string(" ") + k) != std::string::npos) {
        out.push_back(e);
        break;
      }
  return out;
}

TEST(PlayerScenes, ThreeShotsInTheFirstSeatBranchOnly) {
  // Scene, the frame its shooting motion starts, its muzzle flash, and the
  // stage flag it raises with the frame.
  struct Case {
    U start;
    int shootFrom;
    const char* flash;
    std::string flag;
  };
  for (const Case& c : {Case{0x4C0D0, 120, "0", "276 flag 0"}, Case{0x4C980, 0, "1", "214 flag 34"},
                        Case{0x4D0B0, 0, "1", "214 flag 34"}}) {
    // Two players: only seat 0 shoots; one player: seat 1 alone shoots.
    for (U players : {2u, 1u}) {
      SceneStage st(static_cast<I>(players));
      const U shooter = players == 2 ? 0 : 1;
      const auto events = players == 2 ? st.run(c.start, 300) : st.run(c.start, 300, {1});
      const std::string cue = " cue " + hex(st.host.shot_cue(static_cast<I>(shooter)));
      Events expected;
      for (int count : {44, 76, 107}) {
        const std::string frame = std::to_string(c.shootFrom + count + 1);
        expected.push_back(frame + " flash " + c.flash);
        expected.push_back(frame + cue);
      }
      expected.push_back(c.flag);
      EXPECT_EQ(only(events[shooter], {"flash", "cue", "flag"}), expected)
          << hex(c.start) << " " << players;
      if (players == 2) {
        EXPECT_TRUE(only(events[1], {"flash", "cue"}).empty()) << hex(c.start);
      }
    }
  }
}

TEST(PlayerScenes, ALoneSeatTakesTheFirstBranchAtItsHalfOfTheRow) {
  // A scene, its position table and the motion of its first-seat branch.
  struct Case {
    U start, table, motion;
  };
  for (const Case& c :
       {Case{0x4C3A0, 0xC0D98, 352}, Case{0x4C980, 0xC0E28, 463}, Case{0x4CC00, 0xC0E58, 376},
        Case{0x4D0B0, 0xC0EC8, 463}, Case{0x4DA40, 0xC0FF8, 379}, Case{0x4DF50, 0xC1058, 384}}) {
    SceneStage st(1);
    st.floats(c.table + 24, {1, 2, 3, 11, 22, 33});  // the one-player row: seat 0's, seat 1's
    st.floats(c.table + 48, {4, 5, 6, 44, 55, 66});
    const auto events = st.run(c.start, 1, {1});
    EXPECT_EQ(events[1].front(), "0 motion " + std::to_string(c.motion)) << hex(c.start);
    EXPECT_EQ(st.m.f32(kBodies[1] + 32), 11.0f) << hex(c.start);
    EXPECT_EQ(st.m.f32(kBodies[1] + 40), 33.0f) << hex(c.start);
  }
}

TEST(PlayerScenes, SceneZeroWaitsForTheCarAndForTheExactTurnTime) {
  struct Case {
    F turnTime;  // the path's time in frame 345
    Events seat0, seat1;
  };
  const Events start0 = {"0 hide",         "10 motion 360",    "10 show",
                         "251 motion 365", "281 cue 0xA01209", "340 motion 371"};
  const Events start1 = {"0 hide",         "10 motion 360",    "10 show",
                         "251 motion 366", "291 cue 0xA01209", "340 motion 371"};
  Events turned0 = start0, turned1 = start1;
  turned0.push_back("345 blend 373 0 10");
  turned1.push_back("345 blend 374 0 10");
  for (const Case& c : {Case{450.0f, turned0, turned1}, Case{450.00003f, start0, start1}}) {
    SceneStage st(2);
    st.m.set32(kCarStopped, 1);  // from an earlier stop: the scene waits for the next
    st.beforeFrame = [&](int f) {
      if (f == 10) st.m.set32(kCarStopped, 1);
    };
    st.pathTime = [&](int f) { return f == 345 ? c.turnTime : f < 345 ? 440.0f : 450.5f; };
    st.m.set16(0xC0D30, 365);
    st.m.set16(0xC0D34, 366);
    st.m.set32(0xC0D38, 30);  // the frames of the run's footstep
    st.m.set32(0xC0D3C, 40);
    st.m.set32(0xC0D48, 373);  // the turns of two players
    st.m.set32(0xC0D4C, 374);
    const auto events = st.run(0x4BAB0, 600);
    EXPECT_EQ(events[0], c.seat0) << c.turnTime;
    EXPECT_EQ(events[1], c.seat1) << c.turnTime;
    EXPECT_EQ(st.m.u32(kCarStopped), 1u);
    EXPECT_EQ(st.step(0), c.turnTime == 450.0f ? 0x4BDB0u : 0x4BD00u);
  }
}

TEST(PlayerScenes, SceneFiveHoldsFrame148AndStopsAtTheFloor) {
  SceneStage st(2);
  st.floats(0xC0DF8 + 48, {100, 0, 200});
  const U body = kBodies[0];
  st.run(0x4C700, 1, {0});
  EXPECT_EQ(st.m.f32(body + 36), 40.0f);
  st.run(0x4C860, 1, {0});
  // A fall's frame: the speed gains the float32 gravity, the body drifts back.
  EXPECT_EQ(st.m.f32(body + 124), 0.5f + -0.027222222f);
  EXPECT_EQ(st.m.f32(body + 32), 100.0f + -0.04f);
  EXPECT_EQ(st.m.f32(body + 36), 40.0f + (0.5f + -0.027222222f));
  // The count reaches 149 in frame 149 of the flight: held at 148 from there.
  for (int f = 2; f < 149; ++f) st.run(st.step(0), 1, {0});
  EXPECT_EQ(st.step(0), 0x4C860u);
  st.run(st.step(0), 1, {0});
  EXPECT_EQ(st.step(0), 0x4C8E0u);
  // The floor: lift the body a little above it, at rest.
  st.m.setf32(body + 36, 0.2f);
  st.m.setf32(body + 124, 0.0f);
  std::vector<F> ys;
  while (st.step(0) == 0x4C8E0u && ys.size() < 100) {
    st.run(st.step(0), 1, {0});
    ys.push_back(st.m.f32(body + 36));
    EXPECT_EQ(st.m.s32(body + 248), 149) << "148 held, and the drawing's count";
  }
  ASSERT_GE(ys.size(), 2u);
  EXPECT_LE(ys.back(), 0.0f) << "stopped in the first frame at 0 or below";
  EXPECT_GT(ys[ys.size() - 2], 0.0f);
  for (int f = 0; f < 20; ++f) st.run(st.step(0), 1, {0});
  EXPECT_EQ(st.m.f32(body + 36), ys.back()) << "no more fall";
  EXPECT_EQ(st.m.s32(body + 248), 149);
}

TEST(PlayerScenes, SceneSevenJumpsByTheBodyType) {
  for (auto [type, motion] : {std::pair{34, 400}, std::pair{33, 376}, std::pair{0, 376}}) {
    SceneStage st(2);
    st.m.set16(kBodies[0] + 204, static_cast<std::uint16_t>(type));
    const auto events = st.run(0x4CC00, 1, {0});
    EXPECT_EQ(only(events[0], {"motion"}), Events{"0 motion " + std::to_string(motion)}) << type;
  }
}

TEST(PlayerScenes, SceneFourteenRattlesOnlyInTheRattleMotions) {
  for (auto [motion, cue] :
       {std::pair{368, true}, std::pair{369, true}, std::pair{370, false}, std::pair{367, false}}) {
    SceneStage st(2);
    st.m.set16(0xC0FF8 + 16, static_cast<std::uint16_t>(motion));
    const auto events = st.run(0x4D870, 200, {0});
    Events expected{"0 motion " + std::to_string(motion)};
    if (cue) expected.push_back("80 cue 0xA01209");
    EXPECT_EQ(only(events[0], {"motion", "cue"}), expected) << motion;
    EXPECT_EQ(st.step(0), 0x4DA20u);
    EXPECT_EQ(st.m.s32(kBodies[0] + 248), 112) << "pinned at 111, and the drawing's count";
  }
}

TEST(PlayerScenes, SceneTwoStandsBackTenAndSavesThePose) {
  SceneStage st(2);
  st.floats(0xC0D68 + 48, {7, 8, 9});
  st.m.set16(0xA86D8, 460);
  st.m.set16(0xA86B0, 461);
  st.run(0x4C0D0, 62, {0});
  // z was put 9.999999 back (float bits 0xC11FFFFF) and came a sixth on.
  EXPECT_EQ(std::bit_cast<F>(0xC11FFFFFu), -9.999999f);
  EXPECT_EQ(st.m.f32(kBodies[0] + 40), (9.0f + -9.999999f) + 0.16666666f);
  EXPECT_EQ(st.m.u32(A::kCameraSlot), 1u);
  EXPECT_EQ(st.m.f32(0x51EC04), -33.1543f);
  const auto events = st.run(st.step(0), 400, {0});
  EXPECT_EQ(only(events[0], {"motion"}), (Events{"58 motion 460", "298 motion 461"}));
  for (U k = 0; k < 6; ++k)
    EXPECT_EQ(st.m.u32(0x543360 + 4 * k), st.m.u32(kBodies[0] + 32 + 4 * k));
  EXPECT_EQ(st.m.u32(kShots), 0u);
}

// Every scene from its start with two players: the events of each seat.
TEST(PlayerScenes, GoldenEventsPerSeat) {
  struct Case {
    U start;
    int frames;
    Events seat0, seat1;
  };
  const Case cases[] = {
      {0x4C0D0,
       400,
       {"0 hide", "60 show", "60 camera slot 1 eye -33.1543,3.5883,-103.049", "120 motion 460",
        "165 flash 0", "165 cue 0xA01208", "197 flash 0", "197 cue 0xA01208", "228 flash 0",
        "228 cue 0xA01208", "276 flag 0", "360 motion 470", "at 0,0,1.19209e-06"},
       {"0 hide", "60 motion 471", "60 show", "at 0,0,0"}},
      {0x4C3A0,
       600,
       {"0 motion 352", "0 camera slot 1 eye -332,0,556", "at 0,14.4328,0"},
       {"0 motion 351", "at 0,0,0"}},
      {0x4C550,
       400,
       {"0 motion 372", "0 cue 0xA01456", "0 camera slot 1 eye -62.9668,-38.7539,330.711",
        "at 0,-75,0"},
       {"0 motion 377", "0 cue 0xA01459", "240 blend 193 0 20", "at 0,-75,0"}},
      {0x4C700,
       400,
       {"0 motion 342", "0 cue 0xA01457", "0 camera slot 1 eye -46.4134,15.5643,213.129",
        "at -6,-193.292,0"},
       {"0 motion 189", "0 cue 0xA0145A", "at -6,-193.292,0"}},
      {0x4C980,
       600,
       {"0 motion 463", "0 camera slot 1 eye 114.815,51.1048,339.651", "45 flash 1",
        "45 cue 0xA01208", "77 flash 1", "77 cue 0xA01208", "108 flash 1", "108 cue 0xA01208",
        "214 flag 34", "at 0,30.048,0"},
       {"0 motion 195", "240 motion 190", "480 motion 196", "at 0,30.048,0"}},
      {0x4CC00,
       300,
       {"0 motion 376", "0 camera slot 1 eye 172.598,13.7962,348.514", "at 53.4001,-817.243,0"},
       {"0 motion 196", "at 0,30.048,0"}},
      {0x4CEE0,
       400,
       {"0 motion 355", "240 blend 371 0 5", "300 blend 375 100 5", "at 0,0,0"},
       {"0 motion 356", "240 blend 371 0 5", "300 blend 375 100 5", "at 0,0,0"}},
      {0x4D0B0,
       600,
       {"0 motion 463", "45 flash 1", "45 cue 0xA01208", "77 flash 1", "77 cue 0xA01208",
        "108 flash 1", "108 cue 0xA01208", "214 flag 34", "240 blend 354 0 10", "at 0,0,0"},
       {"0 motion 191", "at 0,0,0"}},
      {0x4D2F0,
       300,
       {"0 motion 376", "0 camera slot 1 eye 822.023,-35.0277,464.058", "at 53.4001,-868.075,0"},
       {"0 motion 196", "at 0,-20.783,0"}},
      {0x4D450,
       300,
       {"0 motion 376", "0 camera slot 1 eye 34.3268,-19.9951,-5.0474", "at 53.4001,-854.156,0"},
       {"0 motion 196", "at 0,-6.864,0"}},
      {0x4D5C0,
       600,
       {"0 motion 465", "0 camera slot 1 eye 537.026,-104.499,186.262", "at 0,-122.36,0"},
       {"0 motion 195", "240 motion 190", "480 motion 196", "at 0,-122.36,0"}},
      {0x4D710,
       400,
       {"0 motion 342", "0 cue 0xA01457", "0 camera slot 1 eye 422.735,-40.3683,146.363",
        "at -6,-254.105,0"},
       {"0 motion 189", "0 cue 0xA0145A", "at -6,-254.105,0"}},
      {0x4D870,
       200,
       {"0 motion 368", "0 camera slot 1 eye 1447.94,-33.9522,-744.323", "80 cue 0xA01209",
        "at 0,0,0"},
       {"0 motion 369", "80 cue 0xA01209", "at 0,0,0"}},
      {0x4DA40,
       200,
       {"0 motion 379", "33 cue 0xA01223", "at 0,0,0"},
       {"0 hide", "20 motion 197", "20 show", "53 cue 0xA01225", "at 0,0,0"}},
      {0x4DC80,
       400,
       {"0 motion 371", "0 camera slot 1 eye 564.142,-303.74,2722.11", "45 motion 378",
        "300 flag 252", "at 0,0,-51.4888"},
       {"0 motion 371", "at 0,0,-51.4888"}},
      {0x4DF50,
       300,
       {"0 motion 384", "14 cue 0xA01223", "240 blend 339 0 2", "at 0,0,0"},
       {"0 hide", "25 motion 199", "25 show", "35 cue 0xA01225", "265 motion 188", "at 0,0,0"}},
  };
  for (const Case& c : cases) {
    SceneStage st(2);
    // The motion tables of two players: scene 02's shots, turn-away and end,
    // scene 08's poses, scene 14's rattles.
    const std::pair<U, std::uint16_t> motions[] = {
        {0xA86D8, 460},      {0xA86B0, 470},      {0xA86E4, 471},     {0xC0EC8 + 16, 355},
        {0xC0EC8 + 20, 356}, {0xC0FF8 + 16, 368}, {0xC0FF8 + 20, 369}};
    for (auto [at, motion] : motions) st.m.set16(at, motion);
    st.pathTime = [](int f) { return f == 300 ? 80.0f : 0.0f; };  // scene 08's turn
    st.beforeFrame = [&](int f) {
      if (f == 300 && c.start == 0x4DC80) st.m.set8(kFlags + 252, 1);  // scene 16's stop
    };
    auto events = st.run(c.start, c.frames);
    for (U s = 0; s < 2; ++s) events[s].push_back("at " + st.at(s));
    EXPECT_EQ(events[0], c.seat0) << hex(c.start);
    EXPECT_EQ(events[1], c.seat1) << hex(c.start);
  }
}

TEST(PlayerScenes, StepRoutinesLieInTheirScenesRanges) {
  // Each scene's first and last step address; scenes 10 to 13 have only
  // their starts and use the steps of earlier scenes.
  struct Range {
    int scene;
    U from, to;
  };
  const Range ranges[] = {{0, 0x4BAB0, 0x4BDB0},  {1, 0x4BDE0, 0x4BFA0},  {2, 0x4BFB0, 0x4C390},
                          {3, 0x4C3A0, 0x4C540},  {4, 0x4C550, 0x4C6C0},  {5, 0x4C700, 0x4C960},
                          {6, 0x4C980, 0x4CBF0},  {7, 0x4CC00, 0x4CED0},  {8, 0x4CEE0, 0x4D090},
                          {9, 0x4D0B0, 0x4D2E0},  {10, 0x4D2F0, 0x4D2F0}, {11, 0x4D450, 0x4D450},
                          {12, 0x4D5C0, 0x4D5C0}, {13, 0x4D710, 0x4D710}, {14, 0x4D870, 0x4DA20},
                          {15, 0x4DA40, 0x4DC60}, {16, 0x4DC80, 0x4DF20}, {17, 0x4DF50, 0x4E150}};
  vesk::game::RoutineNameMap names;
  vesk::game::addEmbeddedNames(names);
  SceneStage st(2);
  int rows = 0;
  for (const auto& row : vesk::game::kDispatchTable<SceneHost>) {
    if (row.address < 0x4BAB0 || row.address > 0x4E150) continue;
    ++rows;
    const Range* in = nullptr;
    for (const Range& r : ranges)
      if (row.address >= r.from && row.address <= r.to) in = &r;
    ASSERT_NE(in, nullptr) << hex(row.address) << " lies in no scene's range";
    EXPECT_NE(in->scene, 1) << hex(row.address) << ": scene 01 has no steps";
    const auto name = names.find(row.address);
    if (name != names.end() && name->second.starts_with("player_scene") &&
        std::isdigit(name->second[12])) {
      EXPECT_EQ(std::stoi(name->second.substr(12, 2)), in->scene) << name->second;
    }
    std::array<U, 8> words{kTasks[0]};
    EXPECT_TRUE(row.call(st.host, words.data())) << hex(row.address) << " is not built";
  }
  EXPECT_EQ(rows, 71) << "every step row, the empty ones too";
  // Scene 01's routines reach the runner as routines without a member.
  vesk::test::RuntimeBoard board;
  for (U a : {0x4BDE0u, 0x4BF50u, 0x4BFA0u}) {
    board.rt.call_routine(a, kTasks[0]);
    EXPECT_EQ(board.rt.boundary.unportedCounts().count(a), 1u) << hex(a);
  }
}

}  // namespace

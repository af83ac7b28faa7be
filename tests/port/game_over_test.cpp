// The game-over mode: the sub-modes' timeline from the start to the game's
// end, the scene camera (points checked with Eigen) and its sinking look
// point, the walkers chosen by the seats and what a walker does each frame,
// and the route map drawn from a synthetic route record, shown as ASCII
// pictures of its layers.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/copro_eigen.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Cursor x and y and the scroll are 16-bit words; the direction and the route-done flag are bytes,
// so the tests must read them with matching widths. The word after the scroll's first is checked
// as well, at kScroll + 2.
constexpr U kCountDown = 0x520700, kCursorX = 0x543400, kCursorY = 0x543402, kDirection = 0x543404,
            kRouteDone = 0x543405, kScroll = 0x51E8FE, kWindowPage = 0x100C000;
constexpr U kSceneStarters = 0xCA790, kMapStarters = 0xC5440, kTitleStarters = 0xCA7A8;
constexpr U kSegments = 0xC1810, kMarkers = 0xC1790, kLeading = 0xC4AA0;
constexpr U kRouteLayer = 0x1002000, kFrameLayer = 0x1004000;

// Replaces the hooks the mode calls with recorders. Sounds, bodies, motions and bookkeeping go
// into one event list, so a test can check their order across subsystems; the two picture hooks go
// into the inherited draw list instead, which the route tests empty after each frame.
struct OverHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> events;
  void say(const std::string& e) { events.push_back(e); }
  // The flag has to be cleared here because no real fade runs to do it. The timeline test sets the
  // flag once and then expects a single "fade finish" in the whole run.
  void palette_fade_finish() override {
    say("fade finish");
    mem.set16(A::kFadeRunning, 0);
  }
  void sound_queue_reset() override { say("sound reset"); }
  void sound_send3(U v) override { say("send3 " + hex(v)); }
  void sound_cue(U v) override { say("cue " + hex(v)); }
  void sprite_bank_load(I bank, I set) override {
    say("bank " + std::to_string(bank) + " " + std::to_string(set));
  }
  void bookkeeping_play_end(I seat) override { say("play end " + std::to_string(seat)); }
  void bookkeeping_game_end() override { say("game end"); }
  void next_mode() override { say("next mode"); }
  void body_init(U obj, I type, U skin) override {
    say("body " + hex(obj) + " " + std::to_string(type) + " " + hex(skin));
  }
  void body_draw(U obj) override { say("draw " + hex(obj)); }
  void set_motion(U obj, U motion) override {
    say("motion " + hex(obj) + " " + std::to_string(motion));
  }
  // The arguments are stored in call order with the layer first. Layers::take depends on that: it
  // filters on entry 0 and prints the rest, so "0 0 0 -20 0 61 8 23 590" reads as a, b, column 0,
  // row -20, from 0, to 61, top 8, bottom 23, picture 590.
  void sprite_draw_clipped(U layer, I a, I b, I column, I row, I from, I to, I top, I bottom,
                           U picture) override {
    draws.push_back(
        {"sprite_draw_clipped", {layer, a, b, column, row, from, to, top, bottom, picture}});
  }
  void tilemap_clear_rect(U layer, I column, I row, I columns, I rows) override {
    draws.push_back({"tilemap_clear_rect", {layer, column, row, columns, rows}});
  }
  static std::string hex(U v) {
    std::ostringstream s;
    s << std::hex << std::uppercase << "0x" << v;
    return s.str();
  }
};

// The board with the starter lists naming our starters and the mode's
// sub-mode routines one call a frame, as the runtime's mode frame does.
struct OverStage {
  // The order of these members matters: the host is built on the board and m refers to the board's
  // memory, so the board has to be constructed first.
  Board board;
  OverHost host{board};
  vesk::port::Mem& m = board.mem;
  OverStage() {
    host.freshTaskGroup();
    m.set16(A::kMode, 5);
    list(kSceneStarters, {0x97740});
    list(kMapStarters, {0x5CCA0, 0x5CE70, 0x5D4D0});
    list(kTitleStarters, {});
    // Emulated code names its routines by address. Each address a starter list or a task may hold
    // is tied here to the ported method, so running a task ends up in routine() below.
    const std::pair<U, const char*> routines[] = {
        {0x97740, "game_over_state0_camera"}, {0x97490, "game_over_camera"},
        {0x5CCA0, "game_over_camera_start"},  {0x5D4F0, "game_over_camera_task"},
        {0x5CE70, "game_over_walkers_start"}, {0x5CCD0, "game_over_walker_task"},
        {0x5D4D0, "game_over_route_start"},   {0x5CF50, "game_over_route_task"},
    };
    // The address is copied into the lambda by an init-capture, because the handler runs long
    // after this loop's variables are gone.
    for (auto [at, name] : routines)
      host.define(at, name, [this, at = at](U t) { routine(at, t); });
  }
  // The starters take no task, so t is dropped for them; only the per-frame routines receive it.
  // The default case stands for the route task, the one remaining address in the table.
  void routine(U at, U t) {
    switch (at) {
      case 0x97740:
        return host.game_over_state0_camera();
      case 0x97490:
        return host.game_over_camera(t);
      case 0x5CCA0:
        return host.game_over_camera_start();
      case 0x5D4F0:
        return host.game_over_camera_task(t);
      case 0x5CE70:
        return host.game_over_walkers_start();
      case 0x5CCD0:
        return host.game_over_walker_task(t);
      case 0x5D4D0:
        return host.game_over_route_start();
      default:
        return host.game_over_route_task(t);
    }
  }
  // Writes a starter list as consecutive 32-bit addresses closed by a zero. The vector is taken by
  // value so that the zero can be appended to a copy; an empty list becomes a lone zero.
  void list(U at, std::vector<U> starters) {
    starters.push_back(0);
    for (U k = 0; k < starters.size(); ++k) m.set32(at + 4 * k, starters[k]);
  }
  U sub() { return m.u16(A::kSubMode); }
  // Runs one frame of the current sub-mode. The default case covers 5 and above, which is why the
  // timeline test clamps its counter index to 5.
  void frame() {
    switch (sub()) {
      case 0:
        return host.game_over_start();
      case 1:
        return host.game_over_scene();
      case 2:
        return host.game_over_map_start();
      case 3:
        return host.game_over_map();
      case 4:
        return host.game_over_text();
      default:
        return host.game_over_wait();
    }
  }
  // A route segment {x0, y0, n, dx, dy, picture} of row `row` in chapter `block`.
  void segments(U row, U block, const std::vector<std::array<std::int16_t, 6>>& list) {
    // A row has 192 bytes, room for sixteen 12-byte records, and a chapter block has 3840, or
    // twenty rows. Row 1 of chapter 1 therefore starts at 0xC1810 + 192 + 3840 = 0xC27D0. The
    // closing 0xFFFF word takes the place of a next x0, so at most fifteen segments fit before the
    // end mark runs into the following row.
    U at = kSegments + 192 * row + 3840 * block;
    for (const auto& s : list) {
      for (U k = 0; k < 6; ++k) m.set16(at + 2 * k, static_cast<std::uint16_t>(s[k]));
      at += 12;
    }
    m.set16(at, 0xFFFF);
  }
  // Each chapter has sixteen bytes of history, one row number per byte. The callers pass -1 as the
  // last entry; it is stored as 0xFF and ends the chapter's list.
  void route(U block, const std::vector<std::int8_t>& rows) {
    for (U k = 0; k < rows.size(); ++k)
      m.set8(A::kSceneHistory + 16 * block + k, static_cast<std::uint8_t>(rows[k]));
  }
  // The seat's state is the first word of its player record. The tests use 4 for a seat counting
  // down its continue, 6 for the state the start moves it to, and 9 for a seat that gets no
  // walker.
  void seats(I s0, I s1) {
    m.set32(host.player_rec(0), static_cast<U>(s0));
    m.set32(host.player_rec(1), static_cast<U>(s1));
  }
};

TEST(GameOverMode, SubModeTimelineToTheGamesEnd) {
  OverStage st;
  // Seat 0 was counting down its continue: the start ends its play.
  const U task = 0x530400;
  st.seats(4, 9);
  // The player record holds the address of the seat's task at +164. The start is expected to put
  // the routine planted at 0xA87C0 into that task's first word, so both must be set up before the
  // first frame.
  st.m.set32(st.host.player_rec(0) + 164, task);
  st.m.set8(task + 32, 0);
  st.m.set32(0xA87C0, 0x5470);
  st.m.set32(A::kModeFlags, 0x7);
  st.m.set16(A::kFadeRunning, 1);
  st.m.set32(kCountDown, 7);
  // One chapter, one row of three cells.
  st.route(0, {0, -1});
  st.segments(0, 0, {{{10, 200, 3, 1, 0, 5}}});
  st.m.set8(A::kChapter, 0);

  // Counts the frames spent in each sub-mode. The limit of 2000 only stops a run that never
  // reaches the next mode; the expected total is 640 frames.
  std::vector<int> frames(6, 0);
  for (int k = 0; k < 2000 && st.host.events.end() == std::find(st.host.events.begin(),
                                                                st.host.events.end(), "next mode");
       ++k) {
    // Read before the frame runs, since the frame itself may move on to the next sub-mode and
    // would then be counted under the wrong one.
    const U s = st.sub();
    if (s == 0) {
      st.frame();
      EXPECT_EQ(st.m.u32(st.host.player_rec(0)), 6u);
      EXPECT_EQ(st.m.u32(task), 0x5470u) << "state 6's routine";
      EXPECT_EQ(st.m.u32(kCountDown), 360u);
      EXPECT_EQ(st.m.u32(A::kModeFlags), 0x5u) << "starts no longer accepted";
      // The seats' bodies are built again for the scene.
      EXPECT_EQ(std::erase_if(st.host.events,
                              [](const std::string& e) { return e.starts_with("body "); }),
                2u);
      EXPECT_EQ(st.host.events,
                (std::vector<std::string>{"fade finish", "sound reset", "send3 0xA00002",
                                          "send3 0xBE5000", "cue 0xA01003"}));
    } else {
      st.frame();
    }
    ++frames[std::min<U>(s, 5)];
  }
  // The route takes six frames (a cell every two), then the hold's 180.
  EXPECT_EQ(frames, (std::vector<int>{1, 271, 1, 6 + 180, 1, 180}));
  EXPECT_EQ(st.m.u16(kScroll), 0) << "the title leaves the map unscrolled";
  EXPECT_EQ(st.m.u16(kScroll + 2), 0);
  EXPECT_EQ(st.m.u32(A::kCharacterSet), 0u);
  // The loop stops on "next mode", so these are the last three calls. Seat 0 was moved from state
  // 4 to 6 and has its play ended; no call for seat 1, in state 9, comes between that and the
  // game's end.
  const std::vector<std::string> tail(st.host.events.end() - 3, st.host.events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"play end 0", "game end", "next mode"}));
  EXPECT_NE(std::find(st.host.events.begin(), st.host.events.end(), "bank 16 262"),
            st.host.events.end());
  EXPECT_EQ(std::count(st.host.events.begin(), st.host.events.end(), "fade finish"), 1)
      << "only the first";
}

TEST(GameOverMode, ARouteThatNeverReachesTheChapterHoldsTheMap) {
  OverStage st;
  st.seats(6, 9);
  st.route(0, {0, -1});
  st.segments(0, 0, {{{10, 200, 1, 1, 0, 5}}});
  st.m.set8(A::kChapter, 9);  // beyond the route's lists
  // Enters at the map's set-up directly, leaving out the start and the scene.
  st.m.set16(A::kSubMode, 2);
  // The timeline test's map took 186 frames, so 600 would be ample if the hold were running. It
  // still reads its full 180 afterwards, which shows that the count waits for the route-done flag.
  for (int k = 0; k < 600; ++k) st.frame();
  EXPECT_EQ(st.sub(), 3u);
  EXPECT_EQ(st.m.u32(A::kGameOverHold), 180u);
  EXPECT_EQ(st.m.u8(kRouteDone), 0);
}

TEST(GameOverScene, CameraPointsAndTheLookPointSinksFromFrame86) {
  OverStage st;
  st.seats(6, 6);
  st.m.set16(A::kSubMode, 0);
  // The start frame makes the scene's tasks, the camera's among them. The origin is written only
  // afterwards, so the camera has to be placed a second time further down.
  st.frame();
  // The scene's origin and heading as the events would leave them.
  const Eigen::Vector3d origin(120.0, -30.0, 480.0);
  const U heading = 0x2400;
  for (U k = 0; k < 3; ++k) st.m.setf32(A::kCameraPosition + 4 * k, static_cast<F>(origin[k]));
  st.m.set32(A::kCameraHeading, heading);
  // The expected point: turn about y by the heading, then add the origin. A full turn is 0x10000,
  // so 0x2400 is 50.625 degrees. The result is forced into a Vector3d because a bare Eigen
  // expression would refer to temporaries that die when the lambda returns.
  const auto world = [&](double x, double y, double z) {
    return Eigen::Vector3d(origin +
                           vesk::test::turn(0, heading, 0).linear() * Eigen::Vector3d(x, y, z));
  };
  // The eye and the look point are three floats each, and the look point lies 24 bytes after the
  // eye.
  const U eye = A::kCameraSlots + 96, look = eye + 24;
  const auto at = [&](U a) {
    return Eigen::Vector3d(st.m.f32(a), st.m.f32(a + 4), st.m.f32(a + 8));
  };
  const auto p = st.host.game_over_cam_point(3, -2, 7);
  EXPECT_LT((Eigen::Vector3d(p[0], p[1], p[2]) - world(3, -2, 7)).norm(), 1e-3);

  // The camera placed again from this origin.
  const U group = st.m.u32(0x543640);
  const U camera = st.m.u32(group + 20);
  ASSERT_EQ(st.m.u32(camera), 0x97490u);
  // Step 0 makes the routine place the camera from the current origin and heading. It leaves step
  // 1 behind, and the later calls then only move the look point.
  st.m.set32(camera + 80, 0);
  st.host.game_over_camera(camera);
  EXPECT_LT((at(eye) - world(10, 5, 20)).norm(), 1e-3);
  const Eigen::Vector3d placed = at(look);
  EXPECT_LT((placed - world(0, 14, 6)).norm(), 1e-3);
  EXPECT_EQ(st.m.u32(camera + 80), 1u);

  // The scene's frames: the count-down reads 360 in the first.
  const F ground = static_cast<F>(world(0, 0, 6)[1]);
  F y = st.m.f32(look + 4);
  for (int frame = 1; frame <= 90; ++frame) {
    // The camera takes its timing from the count-down, not from a count of its own calls, so the
    // test sets it by hand: frame 1 reads 360 and frame 86, the first to sink, reads 275.
    st.m.set32(kCountDown, static_cast<U>(361 - frame));
    st.host.game_over_camera(camera);
    // The weights are 1/41 and 40/41. They add up to one, so the height closes in on the ground
    // without passing it: -16 becomes about -16.34 at frame 86 and about -17.63 at frame 90. The
    // comparison is exact, so this has to stay in single precision.
    if (frame >= 86) y = ground * 0.024390243f + y * 0.9756098f;
    ASSERT_EQ(st.m.f32(look + 4), y) << "frame " << frame;
  }
  EXPECT_LT(st.m.f32(look + 4), static_cast<F>(placed[1]));
  EXPECT_LT((at(eye) - world(10, 5, 20)).norm(), 1e-3) << "the eye stays";
}

// The walkers made for the seats' states: "seat offset body-type" each.
TEST(GameOverWalkers, ChosenByTheSeats) {
  // With both seats in state 6 the two walkers get offsets 1 and 2 whatever the flags say. A
  // single seat gets offset 0 and its body type from the table set below. With neither, a walker
  // for seat -1 appears only when both flags are off.
  struct Case {
    I s0, s1;
    bool coop4, pcMode;
    std::vector<std::string> walkers;
  };
  const Case cases[] = {
      {6, 6, false, false, {"0 1 2", "1 2 13"}},
      {6, 6, true, true, {"0 1 2", "1 2 13"}},
      {6, 9, true, false, {"0 0 70"}},
      {9, 6, false, true, {"1 0 71"}},
      {9, 9, false, false, {"-1 0 69"}},
      {9, 9, true, false, {}},
      {9, 9, false, true, {}},
  };
  for (const Case& c : cases) {
    OverStage st;
    // The body types are four bytes apart and indexed by seat from 0xC5450, so seat -1 reads the
    // entry just before it, at 0xC544C.
    st.m.set16(0xC544C, 69);
    st.m.set16(0xC5450, 70);
    st.m.set16(0xC5454, 71);
    st.seats(c.s0, c.s1);
    st.host.coop4 = c.coop4 ? 1 : 0;
    st.host.pcMode = c.pcMode ? 1 : 0;
    const U head = st.host.freshTaskGroup();
    st.host.game_over_walkers_start();
    std::vector<std::string> made;
    // The tasks form a ring through +20 that comes back to the head; a group with no walkers links
    // the head to itself and gives an empty list.
    for (U t = st.m.u32(head + 20); t != head; t = st.m.u32(t + 20)) {
      EXPECT_EQ(st.m.u32(t), 0x5CCD0u);
      EXPECT_EQ(st.m.s16(t + 102), 0);
      made.push_back(std::to_string(st.m.s16(t + 112)) + " " + std::to_string(st.m.s16(t + 206)) +
                     " " + std::to_string(st.m.s16(t + 204)));
    }
    EXPECT_EQ(made, c.walkers) << c.s0 << " " << c.s1 << " " << c.coop4 << c.pcMode;
  }
}

TEST(GameOverWalkers, FollowTheCursorAndStrikeTheLastPose) {
  OverStage st;
  const U t = 0x560000;
  // Seat -1's body and end motion lie just before seat 0's.
  st.m.set32(0x51F434, 44);
  st.m.set32(0xA86E4, 555);
  // The sideways shift is looked up by the walker's offset field at +206. It is 2 here, so the
  // third float is the one that counts.
  st.m.setf32(0xC5460 + 4 * 2, 1.5f);
  st.m.set16(t + 112, 0xFFFF);
  st.m.set16(t + 206, 2);
  st.m.set16(kCursorX, 0x100);
  st.m.set16(kCursorY, 0x150);
  st.m.set8(kDirection, 3);
  // The camera's stored matrix 1: a half turn about y and a shift.
  const Eigen::Affine3d view = Eigen::Translation3d(5, 6, 7) * vesk::test::turn(0, 0x8000, 0);
  vesk::test::loadMatrix(st.host, vesk::test::toWords(view), 1);
  // The cursor is taken from the screen to a depth of 150: x is (256 - 248) * 150 / 496 = 2.42 and
  // y is (192 - 336) * 150 / 496 = -43.55, with y growing upwards. The half turn and the shift
  // then give about (2.58, -37.55, -143).
  const Eigen::Vector3d p =
      view * Eigen::Vector3d((256.0 - 248) * 150 / 496, (192.0 - 336) * 150 / 496, 150);

  st.host.game_over_walker_task(t);
  EXPECT_EQ(st.host.events, (std::vector<std::string>{"body 0x560000 44 0x1CB", "draw 0x560000"}));
  for (U k = 0; k < 3; ++k) EXPECT_NEAR(st.m.f32(0x5433F0 + 4 * k), p[k], 1e-3);
  // Only x gets the 1.5 shift, giving about 4.08. The depth is kept at the plain 150 and not taken
  // from the transformed point's z.
  EXPECT_NEAR(st.m.f32(t + 32), p[0] + 1.5, 1e-3);
  EXPECT_NEAR(st.m.f32(t + 36), p[1], 1e-3);
  EXPECT_EQ(st.m.f32(t + 40), 150.0f);
  EXPECT_EQ(st.m.u32(t + 48), 0xC000u) << "facing right";
  EXPECT_EQ(st.m.s16(t + 102), 1);

  st.host.events.clear();
  st.m.set8(kRouteDone, 1);
  st.host.game_over_walker_task(t);
  // The body is not built again, since that belongs to step 0. With the route done the walker is
  // still drawn once more, and then the end motion starts.
  EXPECT_EQ(st.host.events, (std::vector<std::string>{"draw 0x560000", "motion 0x560000 555"}));
  st.host.game_over_walker_task(t);
  // Bit 0x10 of this byte tells the walker that the pose has ended. The next call moves it to step
  // 3, where further calls no longer advance the counter at +248: five calls in all, three
  // counted.
  st.m.set8(t + 965, 0x10);
  st.host.game_over_walker_task(t);
  EXPECT_EQ(st.m.s16(t + 102), 3);
  st.host.game_over_walker_task(t);
  EXPECT_EQ(st.m.u32(t + 248), 3u) << "two walking frames and one of the pose before it ended";
}

// The layers as ASCII: a segment picture p shows as the letter 'a' + p - 11,
// its leading piece (p + 100) as the capital; '.' is an empty cell.
struct Layers {
  std::map<std::pair<I, I>, U> cells;
  std::vector<std::string> frameLayer;
  // Replays the recorded draws in order, because a clear followed by a draw on the same cell
  // differs from the reverse. Cells are keyed by column and row, a clear covers the half-open
  // rectangle, and the list is emptied so the next call sees only new draws.
  void take(std::vector<TestHost::Draw>& draws) {
    for (const auto& d : draws) {
      const auto& a = d.args;
      if (d.hook == "sprite_draw_anim" && a[0] == kRouteLayer)
        cells[{static_cast<I>(a[3]), static_cast<I>(a[4])}] = static_cast<U>(a[5]);
      if (d.hook == "tilemap_clear_rect" && a[0] == kRouteLayer)
        std::erase_if(cells, [&](const auto& c) {
          return c.first.first >= a[1] && c.first.first < a[1] + a[3] && c.first.second >= a[2] &&
                 c.first.second < a[2] + a[4];
        });
      // Calls on the frame layer are kept as text from whichever hook made them, with the layer
      // itself left out.
      if (a[0] == kFrameLayer) {
        std::ostringstream line;
        line << d.hook;
        for (std::size_t k = 1; k < a.size(); ++k) line << ' ' << a[k];
        frameLayer.push_back(line.str());
      }
    }
    draws.clear();
  }
  // Both corners are included. Picture 12 prints as 'b' and its leading piece 112 as 'B'.
  std::string picture(I left, I top, I right, I bottom) const {
    std::string out;
    for (I y = top; y <= bottom; ++y) {
      for (I x = left; x <= right; ++x) {
        const auto it = cells.find({x, y});
        out += it == cells.end()   ? '.'
               : it->second >= 100 ? static_cast<char>('A' + it->second - 111)
                                   : static_cast<char>('a' + it->second - 11);
      }
      out += '\n';
    }
    return out;
  }
};

TEST(RouteMapPicture, DrawnCellByCellWithScrollCursorAndMarkers) {
  OverStage st;
  // Chapter 0 passed rows 2 and 0, chapter 1 (the current one) row 1.
  st.route(0, {2, 0, -1});
  st.route(1, {1, -1});
  st.m.set8(A::kChapter, 1);
  // The map's rows lie 128 above the layer's here: y 160 shows in row 32 and y 156 in row 28. The
  // four segments hold 2 + 2 + 2 + 3 = 9 cells, and each begins where the path turns or goes on.
  st.segments(2, 0, {{{30, 160, 2, 0, -1, 11}}, {{30, 158, 2, -1, 0, 12}}});
  st.segments(0, 0, {{{28, 158, 2, 0, -1, 13}}});
  st.segments(1, 1, {{{28, 156, 3, 1, 0, 14}}});
  for (U p = 11; p <= 14; ++p) st.m.set32(kLeading + 4 * p, p + 100);
  // Markers: {scroll, row, first clip row, last clip row, picture}; the
  // first is the frame drawn at the start.
  const std::array<I, 5> markers[] = {
      {0, 0, 0, 0, 0}, {1144, -20, 8, 23, 590}, {9999, 0, 0, 0, 591}};
  for (U k = 0; k < 3; ++k) {
    // A marker record is 12 bytes: a 32-bit scroll at +0, then four 16-bit fields from +4 on,
    // which is why the halfword offset starts at 2 + 2 * 1.
    st.m.set32(kMarkers + 12 * k, static_cast<U>(markers[k][0]));
    for (U j = 1; j < 5; ++j)
      st.m.set16(kMarkers + 12 * k + 2 + 2 * j, static_cast<std::uint16_t>(markers[k][j]));
  }
  st.host.game_over_map_start();
  const U head = st.m.u32(0x5433E0);
  U route = 0;
  // The map's group also holds other tasks. Picking out the route's and calling it directly keeps
  // the walkers and the camera from running between its steps.
  for (U t = st.m.u32(head + 20); t != head; t = st.m.u32(t + 20))
    if (st.m.u32(t) == 0x5CF50) route = t;
  ASSERT_NE(route, 0u);

  Layers layers;
  std::ostringstream log;
  std::vector<std::string> steps;
  // Step 2 at +88 means the route is complete. The limit of 40 keeps a stuck route from looping
  // for ever, and the step count checked below catches it.
  for (int f = 0; f < 40 && st.m.s16(route + 88) < 2; ++f) {
    st.host.game_over_route_task(route);
    layers.take(st.host.draws);
    steps.push_back(std::to_string(f) + ": dir " + std::to_string(st.m.u8(kDirection)) +
                    " scroll " + std::to_string(st.m.u16(kScroll)) + " cursor " +
                    std::to_string(st.m.s16(kCursorX)) + "," + std::to_string(st.m.s16(kCursorY)));
    if (f == 4) {
      // An even frame: the leading piece shows at the next cell.
      log << "route layer after frame 4:\n" << layers.picture(25, 26, 32, 32);
      EXPECT_EQ(layers.picture(25, 26, 32, 32),
                "........\n"
                "........\n"
                "........\n"
                "........\n"
                ".....B..\n"
                ".....a..\n"
                ".....a..\n");
    }
  }
  log << "route layer at the end:\n" << layers.picture(25, 26, 32, 32);
  for (const auto& s : steps) log << s << "\n";
  for (const auto& l : layers.frameLayer) log << l << "\n";
  std::cout << log.str();

  EXPECT_EQ(layers.picture(25, 26, 32, 32),
            "........\n"
            "........\n"
            "...ddd..\n"
            "...c....\n"
            "...cbb..\n"
            ".....a..\n"
            ".....a..\n");
  EXPECT_EQ(st.m.s16(route + 88), 2) << "the route reached the current chapter";
  EXPECT_EQ(st.m.u8(kRouteDone), 1);
  EXPECT_EQ(steps.size(), 18u) << "nine cells, two frames each";
  // Up while the scroll runs, left, up again, then right; the scroll falls 4
  // a frame for each row up, the cursor moves 4 a frame for each column.
  EXPECT_EQ(steps[0], "0: dir 0 scroll 124 cursor 256,336");
  EXPECT_EQ(steps[4], "4: dir 1 scroll 112 cursor 252,336");
  EXPECT_EQ(steps[17], "17: dir 3 scroll 96 cursor 264,336");
  EXPECT_EQ(layers.frameLayer, (std::vector<std::string>{
                                   "sprite_draw_anim 0 0 0 16 579",
                                   "sprite_draw_clipped 0 0 0 -32 0 61 0 15 580",
                                   "sprite_draw_clipped 0 0 0 -20 0 61 8 23 590",
                               }));
  // This word points to the marker to be drawn next. The second was drawn, so it has moved two
  // 12-byte records on, to the one waiting for 9999.
  EXPECT_EQ(st.m.u32(0x5433E8), kMarkers + 24) << "the next marker waits for its scroll";
  EXPECT_FALSE(st.m.fault) << "the absent window page is not written";

  // Once the route is done the task only counts the hold down.
  st.host.game_over_route_task(route);
  EXPECT_EQ(st.m.u32(A::kGameOverHold), 179u);
  EXPECT_TRUE(st.host.draws.empty());
}

TEST(RouteMapPicture, TheWindowPageIsFilledAndClearedWhenPresent) {
  OverStage st;
  // Maps 4096 bytes, or 1024 words, so word 768 can be read and its zero shows where the fill
  // stopped.
  st.m.map(kWindowPage, 0x1000);
  st.route(0, {0, -1});
  st.segments(0, 0, {{{10, 200, 1, 1, 0, 5}}});
  st.seats(6, 9);
  st.m.set16(A::kSubMode, 2);
  st.frame();
  st.frame();
  EXPECT_EQ(st.m.u32(kWindowPage), 0xFFFFFFFFu);
  EXPECT_EQ(st.m.u32(kWindowPage + 4 * 767), 0xFFFFFFFFu);
  EXPECT_EQ(st.m.u32(kWindowPage + 4 * 768), 0u) << "768 words only";
  while (st.sub() == 3) st.frame();
  EXPECT_EQ(st.m.u32(kWindowPage), 0u);
  EXPECT_EQ(st.m.u32(kWindowPage + 4 * 767), 0u);
}

}  // namespace

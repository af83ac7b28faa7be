// The seats' cut scenes: each scene is a small machine of steps per seat,
// started by the camera's scene job storing its start step in both seats'
// scene step words. A step waits (for the motion's end, an exact path time,
// a count or a flag), poses or moves the body, and stores the next step; the
// camera-drive routine keeps drawing the body meanwhile. With two players
// seat 1 takes the second-seat branch of a scene; a lone seat always takes
// the first.
#include <array>

#include "port/game.h"

namespace vesk::port {

namespace {

using F = float;
using Pose = std::array<F, 6>;  // camera slot 1's eye, then its look point

constexpr Pose kPose02{-33.1543f, 3.5883f, -103.0485f, 5.1039f, 16.2116f, -84.1157f};
constexpr Pose kPose03{-332.0f, 0.0f, 556.0f, -344.0f, -40.0f, 556.0f};
constexpr Pose kPose04{-62.9668f, -38.7539f, 330.711f, -24.8222f, -71.6635f, 336.372f};
constexpr Pose kPose05{-46.4134f, 15.5643f, 213.129f, -20.8343f, 37.9469f, 194.087f};
constexpr Pose kPose06{114.8148f, 51.1048f, 339.651f, 127.0094f, 45.002f, 359.755f};
constexpr Pose kPose07{172.5981f, 13.7962f, 348.514f, 144.6813f, 35.8841f, 363.266f};
constexpr Pose kPose10{822.0235f, -35.0277f, 464.058f, 807.9722f, -12.1709f, 453.19f};
constexpr Pose kPose11{34.3268f, -19.9951f, -5.0474f, 22.4408f, -1.9913f, 0.0428f};
constexpr Pose kPose12{537.0258f, -104.499f, 186.262f, 558.7233f, -109.809f, 202.475f};
constexpr Pose kPose13{422.7346f, -40.3683f, 146.363f, 436.0134f, -19.0404f, 136.666f};
constexpr Pose kPose14{1447.941f, -33.9522f, -744.3231f, 1469.559f, -21.6039f, -768.866f};
constexpr Pose kPose16{564.142f, -303.74f, 2722.11f, 544.11f, -317.741f, 2696.77f};

constexpr std::uint32_t kCarStopped = A::kCarStopped;
// One count is enough for both seats because only the first branch of scenes 02, 06 and 09 reaches
// shot(). With two players seat 1 is sent around those steps, so the count goes up once a frame
// and not twice.
constexpr std::uint32_t kShots = 0x543350;        // shared by both seats
constexpr std::uint32_t kSavedPoses = 0x543360;   // 24 bytes a seat: body +32 .. +52
constexpr std::uint32_t kStageFlag0 = A::kItemFlags, kStageFlag34 = A::kItemFlags + 34,
                        kStageFlag252 = A::kItemFlags + 252;
constexpr std::uint32_t kShotCounts[] = {44, 76, 107};
constexpr F kGravity = -0.027222222f;
constexpr std::uint32_t kDoorCue = 0xA01209, kJumpCue0 = 0xA01223, kJumpCue1 = 0xA01225;
// Record fields: the step counter, the scene step, the body, the visible bit.
constexpr std::uint32_t kCounter = 96, kStep = 176, kBody = 188, kVisible = 192;
// Body fields.
constexpr std::uint32_t kX = 32, kY = 36, kZ = 40, kTiltX = 44, kHeading = 48, kTiltZ = 52,
                        kSpeed = 124, kBodyType = 204, kMotion = 208, kFrame = 244, kFrames = 248,
                        kMotionFlags = 965;
constexpr std::uint8_t kMotionEnded = 0x10;

// The seat a step runs for, with the words its steps share.
template <class L>
struct SceneSeat {
  Game<L>& g;
  Mem& mem;
  // s is the seat, r the number of players in play, rec the seat's record and body the address
  // held in that record. All four are read once, at construction, so each step builds a fresh
  // object instead of keeping one across frames.
  std::uint32_t s, r, rec, body;
  SceneSeat(Game<L>& game, std::uint32_t task)
      : g(game),
        mem(game.mem),
        s(static_cast<std::uint32_t>(mem.s8(task + 32))),
        r(static_cast<std::uint32_t>(mem.s16(L::kPlayersInPlay))),
        rec(game.player_rec(mem.s8(task + 32))),
        body(mem.u32(rec + kBody)) {}
  bool second() const { return r == 2 && s == 1; }
  // Storing the number does not leave the running step: whatever follows next() still takes effect
  // in the same call. player_scene05_knocked_flying_p_p relies on this when it stores the next
  // step and then pins the frame counter.
  void next(std::uint32_t step) { mem.set32(rec + kStep, step); }
  // Only bit 0 of the byte changes; the other seven bits are kept.
  void show(bool on) {
    mem.set8(rec + kVisible, static_cast<std::uint8_t>(on ? mem.u8(rec + kVisible) | 1
                                                          : mem.u8(rec + kVisible) & ~1u));
  }
  bool ended() { return (mem.u8(body + kMotionFlags) & kMotionEnded) != 0; }
  // frame() and fc() read two different fields, 16 bits at +244 and 32 bits at +248. setFc()
  // writes only the second, so the steps that freeze a motion work on fc(), and a test on one is
  // not a test on the other.
  std::int32_t frame() { return mem.s16(body + kFrame); }
  std::int32_t fc() { return mem.s32(body + kFrames); }
  void setFc(std::int32_t v) { mem.set32(body + kFrames, static_cast<std::uint32_t>(v)); }
  // The length is looked up by the motion the body has now, so a call after motion() or a blend
  // may give another motion's length.
  std::int32_t length() {
    return mem.s32(L::kMotionLengths + 4 * static_cast<std::uint32_t>(mem.s16(body + kMotion)));
  }
  // The counter goes down by one; true in the frame it reaches 0.
  bool countDown() {
    // The counter is unsigned and has to be set before the first call: set to 60, it gives true on
    // the 60th call, but from 0 it wraps to 0xFFFFFFFF and the wait would practically not end.
    const std::uint32_t left = mem.u32(rec + kCounter) - 1;
    mem.set32(rec + kCounter, left);
    return left == 0;
  }
  void motion(std::uint32_t m) { g.set_motion(body, m); }
  void heading(std::uint32_t h) { mem.set32(body + kHeading, h); }
  F y() { return mem.f32(body + kY); }
  void setY(F v) { mem.setf32(body + kY, v); }
  // The position from a table of 24-byte rows by players count, 12 bytes a seat.
  void at(std::uint32_t table) {
    // r counts from 1, so the first 24 bytes after the table address are not used while someone
    // plays. A lone seat 0 reads at +24, seat 0 of two at +48 and seat 1 of two at +60. The words
    // are copied as raw bits, so no float is rounded on the way.
    const std::uint32_t row = table + 24 * r + 12 * s;
    for (std::uint32_t k = 0; k < 3; ++k) mem.set32(body + kX + 4 * k, mem.u32(row + 4 * k));
  }
  void level() {
    mem.set32(body + kTiltX, 0);
    mem.set32(body + kTiltZ, 0);
  }
  // A fall: the speed gains gravity, the body drifts by dx and drops by the new speed.
  void fall(F dx) {
    // The gravity is added before the move, so a body starting at speed 0 already drops 0.027 in
    // its first call, then 0.054, then 0.082. Callers must set the speed before the first fall,
    // since it carries over from call to call.
    const F speed = mem.f32(body + kSpeed) + kGravity;
    mem.setf32(body + kSpeed, speed);
    mem.setf32(body + kX, mem.f32(body + kX) + dx);
    setY(y() + speed);
  }
  // The shooting steps' shared count: a shot at counts 44, 76 and 107.
  void shot(std::int32_t flash) {
    // The count is compared as it was before the increment, so after a reset to 0 the first shot
    // comes on the 45th call. Past 107 it goes on rising without effect; every shooting scene has
    // to store 0 again before its first shot() call.
    const std::uint32_t n = mem.u32(kShots);
    mem.set32(kShots, n + 1);
    for (std::uint32_t at : kShotCounts)
      if (n == at) {
        g.muzzle_flash_spawn(flash);
        g.sound_cue(g.shot_cue(mem.s8(A::kSeatNumbers + 204 * s)));
      }
  }
};

}  // namespace

// Scene 00: out of the car, a run, a turn at the path's time 450.
template <class L>
void Game<L>::player_scene00_kousya_run(U task) {
  SceneSeat<L> p(*this, task);
  // Cleared here so that the next step waits for a new stop of the car and doesn't go on at once
  // with a value left from before.
  mem.set32(kCarStopped, 0);
  p.show(false);
  p.next(0x4BAF0);
}

template <class L>
void Game<L>::player_scene00_kousya_run_p(U task) {
  if (mem.u32(kCarStopped) == 0) return;
  SceneSeat<L> p(*this, task);
  p.level();
  p.heading(0);
  p.setY(-25.0f);
  // Only x and z come from the table, at offsets 0 and 8 of the seat's row. The y between them is
  // skipped, as the height was fixed just above.
  mem.set32(p.body + kX, mem.u32(0xC0CB8 + 12 * p.s + 24 * p.r));
  mem.set32(p.body + kZ, mem.u32(0xC0CC0 + 12 * p.s + 24 * p.r));
  p.show(true);
  p.motion(360);
  p.next(0x4BBA0);
}

template <class L>
void Game<L>::player_scene00_kousya_run_p_p1(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.ended()) return;
  // The 90 is also the mark by which the next step knows its first call. Change one and the other
  // must follow, or the placing in that step is left out.
  mem.set32(p.rec + kCounter, 90);
  p.next(0x4BBE0);
}

template <class L>
void Game<L>::player_scene00_kousya_run_p_p1_p(U task) {
  SceneSeat<L> p(*this, task);
  // True only in the first call, because countDown() below lowers the counter each time. The body
  // is thus placed and its motion started once, while the rest runs for 90 calls.
  if (mem.u32(p.rec + kCounter) == 90) {
    p.setY(-26.0f);
    mem.set32(p.body + kX, mem.u32(0xC0CE8 + 12 * p.s + 24 * p.r));
    p.heading(0xFFFFF200);
    mem.set32(p.body + kZ, mem.u32(0xC0CF0 + 12 * p.s + 24 * p.r));
    p.motion(static_cast<U>(mem.s16(0xC0D30 + 4 * p.s)));
  }
  if (p.frame() == mem.s32(0xC0D38 + 4 * p.s)) sound_cue(kDoorCue);
  if (!p.countDown()) return;
  p.motion(371);
  // The heading was stored as 0xFFFFF200, which is -0xE00, so the sum wraps to 0x3200.
  p.heading(mem.u32(p.body + kHeading) + 0x4000);
  // Seat 1's start count is doubled: a remainder of 5 gives 5 for seat 0 and 10 for seat 1. Each
  // seat draws its own number, so the two usually run out of step with each other.
  p.setFc(static_cast<I>(rand()) % 14 * static_cast<I>(p.s + 1));
  p.next(0x4BD00);
}

template <class L>
void Game<L>::player_scene00_turn(U task) {
  // An exact float comparison: the path's time must land on 450.0 itself while this step is
  // current. If it jumped over the value, the step would go on waiting.
  if (mem.f32(L::kCameraFrame) != 450.0f) return;
  SceneSeat<L> p(*this, task);
  // The frame numbers read by the step before share this base address. They lie at +0 and +4,
  // while the motions here start at +8 because r is at least 1.
  set_motion_blend(p.body, mem.u32(0xC0D38 + 8 * p.r + 4 * p.s), 0, 10);
  p.next(0x4BD70);
}

template <class L>
void Game<L>::player_scene00_turn_end(U task) {
  SceneSeat<L> p(*this, task);
  if (p.frame() == p.length() - 2) p.next(0x4BDB0);
}

template <class L>
void Game<L>::player_scene00_hold(U task) {
  SceneSeat<L> p(*this, task);
  // Written again in every call, because the drawing moves the counter on. A single store would
  // let the motion run out.
  p.setFc(p.length() - 2);
}

// Scene 02: a reload and three shots; the second seat of two turns away.
template <class L>
void Game<L>::player_scene02_shoot_three(U task) {
  SceneSeat<L> p(*this, task);
  mem.set32(p.rec + kCounter, 60);
  p.show(false);
  p.next(0x4C110);
}

template <class L>
void Game<L>::player_scene02_shoot_three_p(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.countDown()) return;
  if (p.second()) {
    // 0xC0DA4 is the row for seat 1 of two in the table the other branch reads: 0xC0D68 + 24 * 2 +
    // 12 * 1. No index is needed since this branch has just that one case.
    for (U k = 0; k < 3; ++k) mem.set32(p.body + kX + 4 * k, mem.u32(0xC0DA4 + 4 * k));
    // A turn relative to the heading the body already has, unlike most scenes, which store an
    // absolute one. The result depends on what was left there.
    p.heading(mem.u32(p.body + kHeading) + 0x7000);
    p.motion(static_cast<U>(mem.s16(0xA86E4)));
    p.next(0x4C390);
  } else {
    player_scene02_shoot_three_p_sub(task);
  }
  // The body is shown only after either branch has placed it, so it isn't drawn visible at its old
  // position.
  p.show(true);
}

template <class L>
void Game<L>::player_scene02_shoot_three_p_sub(U task) {
  SceneSeat<L> p(*this, task);
  player_scene_camera(kPose02);
  p.next(0x4C210);
  mem.set32(p.rec + kCounter, 60);
  const U o = 24 * p.r + 12 * p.s;
  mem.set32(p.body + kX, mem.u32(0xC0D68 + o));
  mem.set32(p.body + kY, mem.u32(0xC0D6C + o));
  // The bit pattern is the float just short of -10, about -9.999999. The next step adds 0.16666666
  // in each of 60 calls, so the body comes forward by 10 and ends at the table's z, apart from
  // rounding.
  mem.setf32(p.body + kZ, mem.f32(0xC0D70 + o) + std::bit_cast<F>(0xC11FFFFFu));
}

template <class L>
void Game<L>::player_scene02_shoot_three_p_sub_p(U task) {
  SceneSeat<L> p(*this, task);
  // The move comes before the count is tested, so the call that ends the wait moves the body too
  // and all 60 steps are made.
  mem.setf32(p.body + kZ, mem.f32(p.body + kZ) + 0.16666666f);
  if (!p.countDown()) return;
  p.next(0x4C280);
  p.motion(static_cast<U>(mem.s16(0xA86D8 + 4 * p.s)));
  mem.set32(kShots, 0);
}

template <class L>
void Game<L>::player_scene02_shoot_three_p_sub_p_p(U task) {
  SceneSeat<L> p(*this, task);
  p.shot(0);
  if (p.frame() != 156) return;
  p.next(0x4C320);
  // Scene 02 raises stage flag 0, while the shooting steps of scenes 06 and 09 raise flag 34.
  mem.set8(kStageFlag0, 1);
}

template <class L>
void Game<L>::player_scene02_shoot_three_p_sub_p_p_p(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.ended()) return;
  // The second seat of two was sent to this same step straight from the start, so both seats end
  // the scene in one place.
  p.next(0x4C390);
  p.motion(static_cast<U>(mem.s16(0xA86B0 + 2 * p.s)));
  mem.set32(kShots, 0);
  // Six words are saved: the position, the two tilts and the heading between them. Only the first
  // branch passes here, so with two players seat 1's saved pose is not written by this scene.
  for (U k = 0; k < 6; ++k) mem.set32(kSavedPoses + 24 * p.s + 4 * k, mem.u32(p.body + kX + 4 * k));
}

// Scene 03: up a ladder, one rung a climbing cycle.
template <class L>
void Game<L>::player_scene03_ladder(U task) {
  player_scene_start(task, kPose03, 0xC0D98);
  SceneSeat<L> p(*this, task);
  if (p.second()) {
    p.motion(351);
    // The second seat enters its motion at count 60, not at its beginning.
    p.setFc(60);
    p.heading(0xA800);
    p.next(0x4C540);
  } else {
    p.motion(352);
    p.heading(0);
    p.next(0x4C500);
  }
}

template <class L>
void Game<L>::player_scene03_ladder_p1(U task) {
  SceneSeat<L> p(*this, task);
  // No next step is stored, so this one repeats for the whole climb. The height is added in each
  // call that finds the ended bit set; the bit must therefore be up for one call a cycle, or a
  // rung would count twice.
  if (p.ended()) p.setY(p.y() + 7.2164f);
}

// Scene 04: a fall on the back, with a cry.
template <class L>
void Game<L>::player_scene04_fall_backside(U task) {
  player_scene_start(task, kPose04, 0xC0DC8);
  SceneSeat<L> p(*this, task);
  // Stored after player_scene_start, so this height is the one that stands, whatever the start
  // left in y.
  p.setY(-75.0f);
  p.heading(0x4000);
  U voice = 0;
  if (p.second()) {
    p.motion(377);
    p.next(0x4C6C0);
    voice = voice_cue(1, 0xA01459);
  } else {
    p.motion(372);
    p.next(0x4C6B0);
    // The seat is passed on and not a fixed 0, because a lone player in seat 1 also takes this
    // branch.
    voice = voice_cue(static_cast<I>(p.s), 0xA01456);
  }
  sound_cue(voice);
}

template <class L>
void Game<L>::player_scene04_fall_backside_p2(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.ended()) return;
  set_motion_blend(p.body, 193, 0, 20);
  // The second seat now joins the step that the first seat entered at the start of the scene.
  p.next(0x4C6B0);
}

// Scenes 05 and 13: knocked flying, frame 148 held through the fall.
template <class L>
void Game<L>::player_scene_knocked(U task, const std::array<F, 6>& cam, U table, F y) {
  player_scene_start(task, cam, table);
  SceneSeat<L> p(*this, task);
  p.setY(y);
  // An upward start: with gravity taken off in each call the body rises for 18 calls, about 4.3
  // units in all, and sinks from the 19th on.
  mem.setf32(p.body + kSpeed, 0.5f);
  p.heading(0xC000);
  // Chosen by the seat itself and not by second(), so a lone player in seat 1 gets motion 189. The
  // voice below also goes by seat: 0xA01457 for seat 0 and 0xA0145A for seat 1.
  p.motion(p.s == 0 ? 342 : 189);
  p.next(0x4C860);
  sound_cue(voice_cue(static_cast<I>(p.s), 0xA01457 + 3 * p.s));
}

template <class L>
void Game<L>::player_scene05_knocked_flying(U task) {
  player_scene_knocked(task, kPose05, 0xC0DF8, 40.0f);
}

template <class L>
void Game<L>::player_scene13_knocked_flying_b(U task) {
  player_scene_knocked(task, kPose13, 0xC0F88, -20.813f);
}

template <class L>
void Game<L>::player_scene05_knocked_flying_p(U task) {
  SceneSeat<L> p(*this, task);
  const I before = p.fc();
  p.fall(-0.04f);
  // The motion is let run one count past the frame to be held, then put back to 148. From here on
  // each step writes 148 again while the fall goes on.
  if (before != 149) return;
  p.setFc(148);
  p.next(0x4C8E0);
}

template <class L>
void Game<L>::player_scene05_knocked_flying_p_p(U task) {
  SceneSeat<L> p(*this, task);
  p.fall(-0.04f);
  // Tested after the move, so the body can come to rest a little below 0. Scene 13 starts at
  // -20.813 and rises less than 5, so there the test holds at the first call.
  if (p.y() <= 0.0f) p.next(0x4C960);
  p.setFc(148);
}

template <class L>
void Game<L>::player_scene05_knocked_flying_p_p_p(U task) {
  SceneSeat<L>(*this, task).setFc(148);
}

// Scene 06: a reload and three shots; the second seat of two reloads.
template <class L>
void Game<L>::player_scene06_reload_shoot(U task) {
  player_scene_start(task, kPose06, 0xC0E28);
  SceneSeat<L> p(*this, task);
  p.setY(30.048f);
  if (p.second()) {
    p.motion(195);
    p.heading(0x9000);
    // Scene 12 stores the same step for its second seat, so a change to the steps from here on,
    // motions 190 and then 196, changes both scenes.
    p.next(0x4CB70);
  } else {
    mem.set32(kShots, 0);
    p.motion(463);
    p.heading(0xC000);
    p.next(0x4CAD0);
  }
}

template <class L>
void Game<L>::player_scene06_reload_shoot_p1(U task) {
  SceneSeat<L> p(*this, task);
  p.shot(1);
  if (p.frame() != 214) return;
  // The same value that ends the second seat's chain of motions, so the two seats meet in one
  // step.
  p.next(0x4CBF0);
  mem.set8(kStageFlag34, 1);
}

template <class L>
void Game<L>::player_scene06_reload_shoot_p2(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.ended()) return;
  p.motion(190);
  p.next(0x4CBB0);
}

template <class L>
void Game<L>::player_scene06_reload_shoot_p2_p(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.ended()) return;
  p.motion(196);
  p.next(0x4CBF0);
}

// Scenes 07, 10 and 11: a jump down, a run to the edge and the fall.
template <class L>
void Game<L>::player_scene_jump_down(U task, const std::array<F, 6>& cam, U table, F y, U heading) {
  player_scene_start(task, cam, table);
  SceneSeat<L> p(*this, task);
  p.setY(y);
  p.heading(0xC000);
  if (p.second()) {
    // Of the three scenes only 11 passes a heading other than 0xC000, so only there do the two
    // seats face different ways.
    p.heading(heading);
    p.motion(196);
    p.setFc(60);
    p.next(0x4CED0);
  } else {
    // A body of type 34 takes motion 400 for the jump; the later steps wait for the same counts
    // with either motion.
    p.motion(mem.s16(p.body + kBodyType) == 34 ? 400 : 376);
    p.next(0x4CD60);
  }
}

template <class L>
void Game<L>::player_scene07_jump_down_a(U task) {
  player_scene_jump_down(task, kPose07, 0xC0E58, 30.048f, 0xC000);
}

template <class L>
void Game<L>::player_scene10_jump_down_b(U task) {
  player_scene_jump_down(task, kPose10, 0xC0EF8, -20.783f, 0xC000);
}

template <class L>
void Game<L>::player_scene11_jump_down_c(U task) {
  player_scene_jump_down(task, kPose11, 0xC0F28, -6.864f, 0x8000);
}

template <class L>
void Game<L>::player_scene07_jump_down_a_p1(U task) {
  SceneSeat<L> p(*this, task);
  if (p.fc() != 32) return;
  // The speed is cleared here and again at count 50, where the fall begins. The fall therefore
  // starts from rest and no speed left from an earlier scene gets into it.
  mem.setf32(p.body + kSpeed, 0.0f);
  p.next(0x4CDA0);
}

template <class L>
void Game<L>::player_scene07_jump_down_a_p1_p(U task) {
  SceneSeat<L> p(*this, task);
  // Between counts 32 and 50 the body only drifts along x at 0.2 a call; the height is left alone
  // until fall() takes over with the same drift.
  mem.setf32(p.body + kX, mem.f32(p.body + kX) + 0.2f);
  if (p.fc() != 50) return;
  mem.setf32(p.body + kSpeed, 0.0f);
  p.next(0x4CDF0);
}

template <class L>
void Game<L>::player_scene07_jump_down_a_p1_p_p(U task) {
  SceneSeat<L> p(*this, task);
  const I before = p.fc();
  p.fall(0.2f);
  if (before != 96) return;
  p.setFc(95);
  p.next(0x4CE70);
}

template <class L>
void Game<L>::player_scene07_jump_down_a_p1_p_p_p(U task) {
  SceneSeat<L> p(*this, task);
  p.setFc(95);
  // There is no landing test: the body drops faster in each call until something else changes the
  // scene step.
  p.fall(0.2f);
}

// Scene 08: a finishing pose, turned at the path's time 80.
template <class L>
void Game<L>::player_scene08_finish_pose(U task) {
  SceneSeat<L> p(*this, task);
  p.at(0xC0E88);
  p.level();
  // Scene 09 passes this same address as its position table. The two don't collide: with r at 1 or
  // 2 the motions take bytes 8 to 23, and the first position row read there begins at 24.
  p.motion(static_cast<U>(mem.s16(0xC0EC8 + 8 * p.r + 4 * p.s)));
  p.heading(0x56C0);
  p.next(0x4CFB0);
}

template <class L>
void Game<L>::player_scene08_finish_pose_p(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.ended()) return;
  set_motion_blend(p.body, 371, 0, 5);
  p.next(0x4CFF0);
}

template <class L>
void Game<L>::player_scene08_finish_pose_p_p(U task) {
  // The step before waits for the pose to end, so that must happen before the path's time reaches
  // 80. If it comes later, this exact comparison is not met and the turn is left out.
  if (mem.f32(L::kCameraFrame) != 80.0f) return;
  SceneSeat<L> p(*this, task);
  set_motion_blend(p.body, 375, 100, 5);
  p.next(0x4D050);
}

template <class L>
void Game<L>::player_scene08_finish_pose_p_p_p(U task) {
  SceneSeat<L> p(*this, task);
  if (p.fc() != 110) return;
  p.setFc(109);
  p.next(0x4D090);
}

template <class L>
void Game<L>::player_scene08_finish_pose_p_p_p_p(U task) {
  // Holds the count the step before put back when it saw 110.
  SceneSeat<L>(*this, task).setFc(109);
}

// Scene 09: three shots from a stance.
template <class L>
void Game<L>::player_scene09_stance_shoot(U task) {
  SceneSeat<L> p(*this, task);
  p.at(0xC0EC8);
  p.level();
  if (p.second()) {
    p.motion(191);
    p.heading(0);
    p.next(0x4D2E0);
  } else {
    // Reset only in the branch that goes on to shot(); the second seat does not touch the count.
    mem.set32(kShots, 0);
    p.motion(463);
    p.heading(0xC000);
    p.next(0x4D1A0);
  }
}

template <class L>
void Game<L>::player_scene09_stance_shoot_p1(U task) {
  SceneSeat<L> p(*this, task);
  p.shot(1);
  if (p.frame() != 214) return;
  p.next(0x4D240);
  mem.set8(kStageFlag34, 1);
}

template <class L>
void Game<L>::player_scene09_stance_shoot_p1_p(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.ended()) return;
  set_motion_blend(p.body, 354, 0, 10);
  p.next(0x4D280);
}

template <class L>
void Game<L>::player_scene09_stance_shoot_p1_p_p(U task) {
  SceneSeat<L> p(*this, task);
  // Equality, not a lower bound: the count must pass through 28 itself. The motion is then kept at
  // 27 by the last step.
  if (p.fc() != 28) return;
  p.setFc(27);
  p.next(0x4D2C0);
}

template <class L>
void Game<L>::player_scene09_stance_shoot_p1_p_p_p(U task) {
  SceneSeat<L>(*this, task).setFc(27);
}

// Scene 12: a reload and a kick; the second seat of two does scene 06's reload.
template <class L>
void Game<L>::player_scene12_reload_kick(U task) {
  player_scene_start(task, kPose12, 0xC0F58);
  SceneSeat<L> p(*this, task);
  p.setY(-122.36f);
  if (p.second()) {
    p.motion(195);
    p.heading(0x3800);
    p.next(0x4CB70);
  } else {
    mem.set32(kShots, 0);
    p.motion(465);
    p.heading(0);
    p.next(0x4CBF0);
  }
}

// Scene 14: a locked door rattled, its sound at frame 80 of the rattle.
template <class L>
void Game<L>::player_scene14_rattle_door(U task) {
  player_scene_start(task, kPose14, 0xC0FB8);
  SceneSeat<L> p(*this, task);
  // Laid out like scene 08's motions: the address is also scene 15's position table, with the
  // motions in bytes 8 to 23 before its first used row.
  p.motion(static_cast<U>(mem.s16(0xC0FF8 + 8 * p.r + 4 * p.s)));
  p.heading(0);
  p.next(0x4D9B0);
}

template <class L>
void Game<L>::player_scene14_rattle_door_p(U task) {
  SceneSeat<L> p(*this, task);
  // Clearing the lowest bit lets both 368 and 369 pass, so the sound belongs to either rattling
  // motion. It goes by frame(), while the end of the step goes by fc().
  if ((mem.s16(p.body + kMotion) & ~1) == 368 && p.frame() == 80) sound_cue(kDoorCue);
  if (p.fc() != 112) return;
  p.setFc(111);
  p.next(0x4DA20);
}

template <class L>
void Game<L>::player_scene14_rattle_door_p_p(U task) {
  SceneSeat<L>(*this, task).setFc(111);
}

// Scene 15: a jump down, the second seat of two twenty frames later.
template <class L>
void Game<L>::player_scene15_jump_down_kb(U task) {
  SceneSeat<L> p(*this, task);
  p.at(0xC0FF8);
  p.level();
  p.heading(0);
  if (p.second()) {
    // The body stays hidden until the 20th call of the waiting step, which shows it and only then
    // starts its motion.
    mem.set32(p.rec + kCounter, 20);
    p.next(0x4DBB0);
    p.show(false);
  } else {
    p.show(true);
    p.motion(379);
    p.next(0x4DB30);
  }
}

template <class L>
void Game<L>::player_scene15_jump_down_kb_p1(U task) {
  SceneSeat<L> p(*this, task);
  // The two counts can't match in one call, so the sound at 33 and the hold from 96 stay apart.
  // The first seat freezes at 95, the second at 76.
  if (p.fc() == 96) {
    p.setFc(95);
    p.next(0x4DB90);
  } else if (p.fc() == 33) {
    sound_cue(kJumpCue0);
  }
}

template <class L>
void Game<L>::player_scene15_jump_down_kb_p1_p(U task) {
  SceneSeat<L>(*this, task).setFc(95);
}

template <class L>
void Game<L>::player_scene15_jump_down_kb_p2(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.countDown()) return;
  p.show(true);
  p.motion(197);
  p.next(0x4DC00);
}

template <class L>
void Game<L>::player_scene15_jump_down_kb_p2_p(U task) {
  SceneSeat<L> p(*this, task);
  if (p.fc() == 33) sound_cue(kJumpCue1);
  if (p.fc() != 77) return;
  p.setFc(76);
  p.next(0x4DC60);
}

template <class L>
void Game<L>::player_scene15_jump_down_kb_p2_p_p(U task) {
  SceneSeat<L>(*this, task).setFc(76);
}

// Scene 16: a run and a jump; both seats stop when stage flag 252 rises.
template <class L>
void Game<L>::player_scene16_run_jump(U task) {
  SceneSeat<L> p(*this, task);
  player_scene_camera(kPose16);
  p.at(0xC1028);
  // The table's z is moved back by a fixed distance, so at() has to come first or it would
  // overwrite the shift.
  mem.setf32(p.body + kZ, mem.f32(p.body + kZ) + -51.48876f);
  p.level();
  p.heading(0);
  p.motion(371);
  if (p.second()) {
    // s is 1 whenever this branch is taken, so the factor is 2 and a remainder of 5 starts the run
    // at count 10.
    p.setFc(static_cast<I>(p.s + 1) * (static_cast<I>(rand()) % 14));
    p.next(0x4DED0);
  } else {
    mem.set32(p.rec + kCounter, 45);
    p.setFc(3);
    p.next(0x4DE00);
  }
}

template <class L>
void Game<L>::player_scene16_run_jump_p(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.countDown()) return;
  p.motion(378);
  p.next(0x4DE50);
}

template <class L>
void Game<L>::player_scene16_run_jump_p_p(U task) {
  SceneSeat<L> p(*this, task);
  // Whichever comes first ends the jump: the stage flag or the end of the motion. The second
  // seat's step waits for the flag alone and runs on until then.
  if (mem.u8(kStageFlag252) == 0 && !p.ended()) return;
  p.setFc(p.fc() - 1);
  p.next(0x4DEA0);
}

template <class L>
void Game<L>::player_scene16_run_jump_p2(U task) {
  if (mem.u8(kStageFlag252) == 0) return;
  SceneSeat<L> p(*this, task);
  p.setFc(p.fc() - 1);
  p.next(0x4DF20);
}

// The holds: the frame counter stands still against the drawing's count.
template <class L>
void Game<L>::player_scene16_run_jump_p_p_p(U task) {
  SceneSeat<L> p(*this, task);
  // Unlike the holds that write a fixed count, this one takes back one count in each call, so it
  // can freeze the motion wherever the flag caught it. It stands still only if the drawing adds
  // exactly one between two calls.
  p.setFc(p.fc() - 1);
}

template <class L>
void Game<L>::player_scene16_run_jump_p2_p(U task) {
  player_scene16_run_jump_p_p_p(task);
}

// Scene 17: a dash, the second seat of two 25 frames later.
template <class L>
void Game<L>::player_scene17_dash(U task) {
  SceneSeat<L> p(*this, task);
  p.at(0xC1058);
  mem.set32(p.body + kTiltX, 0);
  p.heading(0xC000);
  mem.set32(p.body + kTiltZ, 0);
  if (p.second()) {
    mem.set32(p.rec + kCounter, 25);
    p.next(0x4E0B0);
    p.show(false);
  } else {
    p.show(true);
    p.motion(384);
    p.next(0x4E040);
  }
}

template <class L>
void Game<L>::player_scene17_dash_p1(U task) {
  SceneSeat<L> p(*this, task);
  // The call that plays the sound returns before the end test, so the motion's end is looked at
  // from the next call on.
  if (p.fc() == 14) return sound_cue(kJumpCue0);
  if (!p.ended()) return;
  set_motion_blend(p.body, 339, 0, 2);
  p.next(0x4E0A0);
}

template <class L>
void Game<L>::player_scene17_dash_p2(U task) {
  SceneSeat<L> p(*this, task);
  if (!p.countDown()) return;
  p.show(true);
  p.motion(199);
  p.next(0x4E100);
}

template <class L>
void Game<L>::player_scene17_dash_p2_p(U task) {
  SceneSeat<L> p(*this, task);
  if (p.fc() == 10) return sound_cue(kJumpCue1);
  if (!p.ended()) return;
  // The second seat changes motion without a blend here, while the first seat blends into motion
  // 339 at the same point.
  p.motion(188);
  p.next(0x4E150);
}

// The bodies are templates kept in this source file, so other files can link to a step only if it
// is instantiated here. A new step needs its own line below.
template void Game<A>::player_scene00_kousya_run(U);
template void Game<A>::player_scene00_kousya_run_p(U);
template void Game<A>::player_scene00_kousya_run_p_p1(U);
template void Game<A>::player_scene00_kousya_run_p_p1_p(U);
template void Game<A>::player_scene00_turn(U);
template void Game<A>::player_scene00_turn_end(U);
template void Game<A>::player_scene00_hold(U);
template void Game<A>::player_scene02_shoot_three(U);
template void Game<A>::player_scene02_shoot_three_p(U);
template void Game<A>::player_scene02_shoot_three_p_sub(U);
template void Game<A>::player_scene02_shoot_three_p_sub_p(U);
template void Game<A>::player_scene02_shoot_three_p_sub_p_p(U);
template void Game<A>::player_scene02_shoot_three_p_sub_p_p_p(U);
template void Game<A>::player_scene03_ladder(U);
template void Game<A>::player_scene03_ladder_p1(U);
template void Game<A>::player_scene04_fall_backside(U);
template void Game<A>::player_scene04_fall_backside_p2(U);
template void Game<A>::player_scene_knocked(U, const std::array<F, 6>&, U, F);
template void Game<A>::player_scene05_knocked_flying(U);
template void Game<A>::player_scene13_knocked_flying_b(U);
template void Game<A>::player_scene05_knocked_flying_p(U);
template void Game<A>::player_scene05_knocked_flying_p_p(U);
template void Game<A>::player_scene05_knocked_flying_p_p_p(U);
template void Game<A>::player_scene06_reload_shoot(U);
template void Game<A>::player_scene06_reload_shoot_p1(U);
template void Game<A>::player_scene06_reload_shoot_p2(U);
template void Game<A>::player_scene06_reload_shoot_p2_p(U);
template void Game<A>::player_scene_jump_down(U, const std::array<F, 6>&, U, F, U);
template void Game<A>::player_scene07_jump_down_a(U);
template void Game<A>::player_scene10_jump_down_b(U);
template void Game<A>::player_scene11_jump_down_c(U);
template void Game<A>::player_scene07_jump_down_a_p1(U);
template void Game<A>::player_scene07_jump_down_a_p1_p(U);
template void Game<A>::player_scene07_jump_down_a_p1_p_p(U);
template void Game<A>::player_scene07_jump_down_a_p1_p_p_p(U);
template void Game<A>::player_scene08_finish_pose(U);
template void Game<A>::player_scene08_finish_pose_p(U);
template void Game<A>::player_scene08_finish_pose_p_p(U);
template void Game<A>::player_scene08_finish_pose_p_p_p(U);
template void Game<A>::player_scene08_finish_pose_p_p_p_p(U);
template void Game<A>::player_scene09_stance_shoot(U);
template void Game<A>::player_scene09_stance_shoot_p1(U);
template void Game<A>::player_scene09_stance_shoot_p1_p(U);
template void Game<A>::player_scene09_stance_shoot_p1_p_p(U);
template void Game<A>::player_scene09_stance_shoot_p1_p_p_p(U);
template void Game<A>::player_scene12_reload_kick(U);
template void Game<A>::player_scene14_rattle_door(U);
template void Game<A>::player_scene14_rattle_door_p(U);
template void Game<A>::player_scene14_rattle_door_p_p(U);
template void Game<A>::player_scene15_jump_down_kb(U);
template void Game<A>::player_scene15_jump_down_kb_p1(U);
template void Game<A>::player_scene15_jump_down_kb_p1_p(U);
template void Game<A>::player_scene15_jump_down_kb_p2(U);
template void Game<A>::player_scene15_jump_down_kb_p2_p(U);
template void Game<A>::player_scene15_jump_down_kb_p2_p_p(U);
template void Game<A>::player_scene16_run_jump(U);
template void Game<A>::player_scene16_run_jump_p(U);
template void Game<A>::player_scene16_run_jump_p_p(U);
template void Game<A>::player_scene16_run_jump_p2(U);
template void Game<A>::player_scene16_run_jump_p_p_p(U);
template void Game<A>::player_scene16_run_jump_p2_p(U);
template void Game<A>::player_scene17_dash(U);
template void Game<A>::player_scene17_dash_p1(U);
template void Game<A>::player_scene17_dash_p2(U);
template void Game<A>::player_scene17_dash_p2_p(U);

}  // namespace vesk::port

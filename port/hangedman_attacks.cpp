// The Hangedman's attacks: the claw, a swoop at a spot in front of the camera
// that keeps pace with the camera while the claw swings; and the dive of the
// escape event, passes around the camera along camera paths that arm a
// strike on their striking stretch, turned round when the players stop one.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kCallCue = 0xA01109, kRushCue = 0xA0134F;
// Bits of the flag word at +804. The first keeps both attacks from hurting a player while their
// motions still play; the second pins the claw count at 1.
constexpr U kNoHarm = 0x8, kCountHeld = 0x20000000;
constexpr I kFly = 22, kAfterStrike = 27, kClaw = 29, kArmed = 33;
// Values for the state word at +92. Wherever one is written, the sub-state at +96 goes back to 0
// as well, since the new state begins its own steps there.
constexpr I kReturning = 8, kApproaching = 11, kDiving = 12;
constexpr I kClawHitFrame = 62, kClawCount = 7;
// 0.002016129 is 1/496 as a float: the host path multiplies where the other path divides, and the
// two results can differ in the last bit.
constexpr F kReach = 77, kScreenScale = 496, kScreenScaleHost = 0.002016129f;
constexpr U kCirclePath = 70, kRollPath = 72;
constexpr F kPathEnd = 399, kApproachSpeed = 3;
constexpr U kRollStart = 0x96C0, kRollStep = 192;
// Both values are 128 or more, so a test for phase >= 128 accepts either as "no strike armed",
// while the roll's test wants exactly 254.
constexpr std::uint8_t kStopped = 254, kNothing = 255;

bool finished(Mem& mem, U obj) { return (mem.u8(obj + 965) & 0x10) != 0; }

}  // namespace

// Sub-state 0 sets the attack up, 1 flies and swings, 2 hits. Each falls into the next within the
// same call, so the hit lands on the very call in which the swing is seen at frame 62 or later.
template <class L>
void Game<L>::hangedman_claw_attack(U obj) {
  mem.set32(obj + 80, mem.u32(obj + 80) + 2);
  const U spawn = mem.u32(obj + 860);
  switch (mem.s16(obj + 96)) {
    case 0: {
      // While the boss is held the sub-state stays 0, so the whole set-up is tried again on the
      // next call.
      if (boss_held(obj)) return;
      const I count = mem.s32(obj + 800);
      // The count runs 0 to 7 and wraps: 7 becomes 0, and the -1 left by the rejoin becomes 0 for
      // the first claw. It also decides below whether this claw paces the camera.
      mem.set32(obj + 800, (mem.u32(obj + 804) & kCountHeld) != 0 ? 1u : count < kClawCount ? static_cast<U>(count + 1) : 0u);
      mem.set32(obj + 808, 0);
      mem.set8(obj + 741, 2);
      const I level = mem.s16(obj + 102);
      // The level is latched here because it picks the speed now and the motion argument later; a
      // change of +102 in mid-flight must not mix the two.
      mem.set32(obj + 816, static_cast<U>(level));
      mem.set32(obj + 844, mem.u32(spawn + (level != 0 ? 40 : 44)));
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    }
    case 1: {
      mem.set32(obj + 80, mem.u32(obj + 80) + 2);
      const F depth = mem.f32(spawn + 80);
      const bool host = pc_path();
      // Turns a screen offset into a distance at the given depth: an offset of 248 at depth 100
      // gives 248 * 100 / 496 = 50.
      const auto screen = [&](F s) { return host ? s * depth * kScreenScaleHost : s * depth / kScreenScale; };
      // Worked out afresh on every call, so the spot moves with the camera and the velocity below
      // is steered at its new place.
      const auto aim = camera_point_world(screen(mem.f32(spawn + 72)), screen(mem.f32(spawn + 76)), depth);
      std::array<F, 3> d;
      for (U k = 0; k < 3; ++k) {
        mem.setf32(obj + 928 + 4 * k, aim[k]);
        d[k] = aim[k] - mem.f32(obj + 32 + 4 * k);
      }
      const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
      mem.set32(obj + 48, vec_heading(d[0], d[1], d[2]));
      const F speed = mem.f32(obj + 844);
      for (U k = 0; k < 3; ++k) {
        mem.setf32(obj + 120 + 4 * k, u.f(static_cast<int>(k)) * speed);
        // The acceleration is cleared so that the velocity just stored is not changed by one left
        // over from an earlier move.
        mem.setf32(obj + 132 + 4 * k, 0.0f);
      }
      const F dist = host ? pm::fast_sqrt((d[0] * d[0] + d[1] * d[1]) + d[2] * d[2])
                          : gx(31, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), fbits(aim[0]),
                                    fbits(aim[1]), fbits(aim[2])})
                                .f(0);
      const U cam = L::kCameraPosition;
      const auto note = [&] {
        for (U k = 0; k < 3; ++k) mem.set32(obj + 940 + 4 * k, mem.u32(cam + 4 * k));
      };
      // The swing starts once, on leaving the flying motion inside the reach. Noting the camera
      // here makes the pacing step below add zero on this call instead of a jump from a stale
      // position.
      if (mem.s16(obj + 208) == kFly && dist < kReach) {
        set_motion_blend(obj, kClaw, mem.s8(spawn + (mem.s32(obj + 816) != 0 ? 11 : 12)), 4);
        sound_cue(kCallCue);
        sound_cue(kRushCue);
        note();
      }
      if (dist < kReach) {
        const I count = mem.s32(obj + 800);
        // Counts that pace the camera: 1, 3, 5 and 7 on the host path, but 1, 3, 4 and 6 on the
        // other. The hover point uses the same rule, so the two must be changed together.
        const bool paces = host ? (count & 1) != 0 : ((count & 5) == 1 || (count & 5) == 4);
        if (paces)
          for (U k = 0; k < 3; ++k)
            mem.setf32(obj + 32 + 4 * k,
                       mem.f32(obj + 32 + 4 * k) + (mem.f32(cam + 4 * k) - mem.f32(obj + 940 + 4 * k)));
        // Noted in reach even when this count does not pace. A call out of reach leaves the old
        // note, so the next pacing step makes up all the camera movement since.
        note();
      }
      if (mem.s16(obj + 208) != kClaw || mem.s16(obj + 244) < kClawHitFrame) return;
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    }
    case 2:
      if ((mem.u32(obj + 804) & kNoHarm) == 0) {
        pick_target_player_any(obj);
        player_hit(mem.s8(obj + 744), 1, 9);
        mem.set8(obj + 744, 255);
      }
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, kReturning);
      return;
    default: return;
  }
}

// Flies to the first point of the coming pass, then hands over to the dive. The target is rebuilt
// on each call from the current camera, and the pass is chosen by bit 1 of +800: set for the roll,
// clear for the circle.
template <class L>
void Game<L>::hangedman_dive_approach(U obj) {
  if (!hangedman_flight_open(obj)) return;
  gx(33);
  {
    LocalScope scope(*this);
    const U at = local_alloc(48);
    const bool roll = (mem.u32(obj + 800) & 2) != 0;
    camera_path_eval(roll ? kRollPath : kCirclePath, 0.0f, at, at + 12, at + 24, at + 28);
    const auto p = [&](U k) { return mem.f32(at + 4 * k); };
    const U cam = L::kCameraPosition;
    // For the roll the 400 of depth is added to the origin, outside the rotation by +192; for the
    // circle it is part of the point that gets rotated.
    const U origin[3] = {mem.u32(cam), mem.u32(cam + 4), fbits(mem.f32(cam + 8) + (roll ? 400.0f : 0.0f))};
    const Gxu::Out t = roll ? boss_xform(origin, 0, 0, mem.u32(obj + 192), fbits(25 * p(0)), fbits(20 * p(1)),
                                         fbits(40 * p(2)))
                            : boss_xform(origin, 0, 0, mem.u32(obj + 192), fbits(p(0)), fbits(30 * p(1) - 70),
                                         fbits(20 * p(2) + 400));
    for (U k = 0; k < 3; ++k) mem.set32(obj + 928 + 4 * k, t.words[k]);
  }
  gx(6);
  std::array<F, 3> d;
  for (U k = 0; k < 3; ++k) d[k] = mem.f32(obj + 928 + 4 * k) - mem.f32(obj + 32 + 4 * k);
  const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
  // The bare unit vector is stored first and scaled in place to 3 units after the boss has been
  // turned to the camera.
  for (U k = 0; k < 3; ++k) mem.set32(obj + 120 + 4 * k, u.words[k]);
  hangedman_face_camera(obj);
  for (U k = 0; k < 3; ++k) {
    mem.setf32(obj + 120 + 4 * k, mem.f32(obj + 120 + 4 * k) * kApproachSpeed);
    mem.setf32(obj + 132 + 4 * k, 0.0f);
  }
  // Arrival means that all three axes are within one step of 3. A tighter limit could be stepped
  // over again and again.
  if (std::abs(d[0]) > kApproachSpeed || std::abs(d[1]) > kApproachSpeed || std::abs(d[2]) > kApproachSpeed) return;
  obj_stop(obj);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, kDiving);
  // The position actually reached, not the target, becomes the fixed origin of a rolling pass.
  for (U k = 0; k < 3; ++k) mem.set32(obj + 916 + 4 * k, mem.u32(obj + 32 + 4 * k));
}

// Moves the boss along a path by the time at +780. Kinds in +800: 0 runs the circle backward, 1
// forward, 2 the roll forward, 3 the roll backward. The byte at +741 tells whether a strike is
// armed (3, 4 or 5), stopped (254) or absent (255).
template <class L>
void Game<L>::hangedman_dive_attack(U obj) {
  mem.set32(obj + 80, mem.u32(obj + 80) + 2);
  switch (mem.s16(obj + 96)) {
    case 0: mem.set16(obj + 96, 1); break;
    case 1: break;
    case 2: return hangedman_dive_strike(obj);
    default: return;
  }
  const U spawn = mem.u32(obj + 860);
  const bool calm = mem.s16(obj + 102) == 0;
  gx(33);
  const U kind = mem.u32(obj + 800) & 3;
  mem.set32(obj + 800, kind);
  {
    LocalScope scope(*this);
    const U at = local_alloc(48);
    const auto p = [&](U k) { return mem.f32(at + 4 * k); };
    const auto eval = [&](U path, F t) {
      camera_path_eval(path, std::bit_cast<F>(boss_path_frame(fbits(t))), at, at + 12, at + 24, at + 28);
    };
    const U cam = L::kCameraPosition;
    const U camera[3] = {mem.u32(cam), mem.u32(cam + 4), mem.u32(cam + 8)};
    const auto place = [&](const Gxu::Out& out) {
      for (U k = 0; k < 3; ++k) mem.set32(obj + 32 + 4 * k, out.words[k]);
    };
    // A stopped dive leaves its circle for a rolling pass at the path's end.
    const auto leave = [&] {
      // The interrupted kind waits in +812 until the roll ends. +741 is left at 254 on purpose:
      // that value is what lets the roll arm a strike of its own.
      mem.set32(obj + 812, kind);
      mem.set32(obj + 800, 2);
      mem.set32(obj + 196, kRollStart);
      mem.setf32(obj + 780, 0.0f);
      mem.set32(obj + 192, 0);
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, kApproaching);
    };
    const bool stopped = mem.u8(obj + 741) == kStopped;
    const F time = mem.f32(obj + 780);
    if (kind == 1) {
      // A forward lap wraps at 399: time 398 with a step of 2 gives 400, which becomes 0. If the
      // dive was stopped, the lap ends here and the roll takes over.
      F t = time + mem.f32(spawn + (calm ? 64 : 60));
      if (t >= kPathEnd && stopped) {
        leave();
      } else {
        if (t >= kPathEnd) t = 0;
        mem.setf32(obj + 780, t);
        eval(kCirclePath, t);
        const auto s = [&](U k) { return mem.f32(spawn + 84 + 4 * k); };
        const auto o = [&](U k) { return mem.f32(spawn + 96 + 4 * k); };
        place(boss_xform(camera, 0, 0, mem.u32(obj + 192), fbits(s(0) * p(0) + o(0)), fbits(s(1) * p(1) + o(1)),
                         fbits(s(2) * p(2) + o(2))));
      }
    } else if (kind == 0) {
      F t = time - mem.f32(spawn + (calm ? 56 : 52));
      if (t <= 1 && stopped) {
        leave();
      } else {
        // The backward lap starts over from the end, so the initial time of -1 also lands on 399
        // at the first step.
        if (t < 0) t = kPathEnd;
        mem.setf32(obj + 780, t);
        eval(kCirclePath, t);
        place(boss_xform(camera, 0, 0, mem.u32(obj + 192), fbits(p(0)), fbits(30 * p(1) - 70),
                         fbits(20 * p(2) + 405)));
      }
    } else {
      const F speed = mem.f32(spawn + 68);
      const F t = kind == 2 ? time + speed : time - speed;
      mem.setf32(obj + 780, t);
      if (t < kPathEnd && (kind == 2 || t > 1)) {
        eval(kRollPath, t);
        mem.set32(obj + 196, mem.u32(obj + 196) + kRollStep);
        // The roll is placed around the saved start point and not around the camera, so it does
        // not follow the camera once begun.
        const U start[3] = {mem.u32(obj + 916), mem.u32(obj + 920), mem.u32(obj + 924)};
        place(boss_xform(start, 1, mem.u32(obj + 196), 0, fbits(25 * p(0)), fbits(20 * p(1)), fbits(40 * p(2))));
      } else {
        mem.set8(obj + 741, kNothing);
        mem.setf32(obj + 780, 0.0f);
        // The roll is over: the kind saved by the stopped dive comes back, and the approach flies
        // to its circle again.
        mem.set32(obj + 800, mem.u32(obj + 812));
        const U r = rand();
        mem.set16(obj + 96, 0);
        mem.set16(obj + 92, kApproaching);
        // A random heading from -2047 to 2048, about 11 degrees to either side where 65536 is a
        // full turn.
        mem.set32(obj + 192, static_cast<U>(static_cast<I>(r & 0xFFF) - 2047));
      }
    }
  }
  gx(6);

  // Kind and time are read again because the steps above may have changed them. After a stopped
  // dive they are 2 and 0, which neither arms nor strikes.
  const U now = mem.u32(obj + 800) & 3;
  const F t = mem.f32(obj + 780);
  const U cam = L::kCameraPosition;
  U heading = 0, pitch = 0;
  hangedman_angles(mem.f32(cam) - mem.f32(obj + 32), mem.f32(cam + 4) - mem.f32(obj + 36),
                   mem.f32(cam + 8) - mem.f32(obj + 40), heading, pitch);
  // Between times 150 and 210 of the forward circle heading and pitch stay frozen; elsewhere he
  // faces the camera, with pitch only while a strike is armed.
  if (!(now == 1 && t > 150 && t < 210)) {
    mem.set32(obj + 48, heading);
    mem.set32(obj + 44, mem.u8(obj + 741) >= 128 ? 0u : pitch);
  }
  const std::uint8_t phase = mem.u8(obj + 741);
  const std::uint8_t code = now == 0 ? 3 : now == 1 ? 4 : 5;
  // The window lies just before the strike at time 200, on the side the pass comes from: 300 down
  // to 200 going backward, 100 up to 200 going forward.
  const bool arming = now == 0   ? t > 200 && t < 300 && phase >= 128
                      : now == 1 ? t > 100 && t < 200 && phase >= 128
                                 : t > 100 && t < 200 && phase == kStopped;
  if (arming && !boss_held(obj)) {
    mem.set8(obj + 741, code);
    mem.set32(obj + 808, 0);
    sound_cue(kCallCue);
    sound_cue(kRushCue);
    set_motion_blend(obj, kArmed, 0, 4);
  }
  if (finished(mem, obj) && mem.s16(obj + 208) == kArmed) set_motion_blend(obj, kAfterStrike, 0, 4);
  const bool reached = now == 0 ? t <= 200 : t >= 200;
  // The strike needs its own code still in +741. Armed with 4 at time 120, kind 1 strikes at 200
  // only if nothing has overwritten that 4 in between.
  if (!reached || mem.u8(obj + 741) != code) return;
  mem.set16(obj + 96, 2);
  hangedman_dive_strike(obj);
}

// Takes a life from the seat picked in this very frame, seats 0 and 1 only.
template <class L>
void Game<L>::hangedman_dive_strike(U obj) {
  pick_target_player(obj);
  // Read unsigned, so "no seat" is 255 and fails the test below.
  const U seat = mem.u8(obj + 744);
  if (seat <= 1 && (mem.u32(obj + 804) & kNoHarm) == 0) player_hit(static_cast<I>(seat), 1, 4);
  sound_cue(kRushCue);
  set_motion_blend(obj, kFly, 0, 8);
  // Clearing the code lets a later lap arm again; this lap cannot, as its time has already left
  // the window.
  mem.set8(obj + 741, kNothing);
  mem.set16(obj + 96, 1);
}

template void Game<A>::hangedman_claw_attack(U);
template void Game<A>::hangedman_dive_approach(U);
template void Game<A>::hangedman_dive_attack(U);
template void Game<A>::hangedman_dive_strike(U);

}  // namespace vesk::port

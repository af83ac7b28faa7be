// The slug spitters of kind 142: one spawn sets 27 of them on a room's
// walls and ceiling in six groups that share one record. Now and then a
// member of a group drawn at random winds up and spits a glob at the camera,
// which hurts a seat if it is still flying when it passes the camera; more
// spits may fly at once and the gap between them shrinks every 300 play
// frames. A shot kills the member's whole group, which drops off and falls;
// a shot spit tumbles back and falls.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kFrame = 0x62A20, kFall = 0x63120, kSpit = 0x63200;
constexpr std::uint32_t kPlaces = 0xC5620;  // 27 rows of (x, y, z)
// The swarm's record: a burst flag a group, the spits under way and their
// limit, the play frame of the last wind-up, the least gap between
// wind-ups, the event the swarm was spawned in, the group that may spit this
// frame, the latch of the 300-frame steps, a member's model at the start of
// its frame, the speed figure of the last spit.
constexpr std::uint32_t kBursts = 0x543440, kUnderWay = 0x543448, kLimit = 0x543449, kLastWindUp = 0x54344C;
constexpr std::uint32_t kGap = 0x543450, kEvent = 0x543451, kPick = 0x543452, kLatch = 0x543453;
constexpr std::uint32_t kModelBefore = 0x543454, kSpeed = 0x543458;
constexpr std::uint32_t kShotCue = 0xA01341, kSpitCue = 0xA01213;
constexpr std::uint32_t kHittable = 1u << 0, kShotBy0 = 1u << 1, kShotBy1 = 1u << 2, kLastOfLive = 1u << 20;
constexpr std::uint32_t kDead = 1u << 28, kRetracting = 1u << 30, kWindingUp = 1u << 31;
constexpr std::uint32_t kIdleFirst = 2417, kIdleLast = 2461, kDeadModel = 2463, kWindUpFirst = 2464,
                        kWindUpLast = 2493, kSpitModel = 2494;
constexpr std::int32_t kMembers = 27, kGroupSize = 5, kSpitFrames = 30, kStepFrames = 300;
constexpr std::uint8_t kFirstLimit = 3, kMostLimit = 11, kFirstGap = 90, kGapStep = 10;
constexpr std::int32_t kKillPoints = 80, kFallFrames = 120, kBlinkFrom = 80;

constexpr bool counted(std::int32_t member) {
  return member == 0 || member == 6 || member == 11 || member == 16 || member == 21 || member == 26;
}

}  // namespace

template <class L>
void Game<L>::kind142_slug_spitter(U) {
  for (I j = 0; j < kMembers; ++j) {
    const U m = task_create(kFrame, 968);
    task_clear_work(m);
    mem.set32(m + 88, 0x401);
    const U r = rand();
    for (U k = 0; k < 3; ++k) mem.set32(m + 32 + 4 * k, mem.u32(kPlaces + 12 * static_cast<U>(j) + 4 * k));
    // On the ceiling, then the walls.
    U angles[3] = {0x8000, 0, 0xC000};
    if (j >= 15) angles[0] = 0, angles[1] = 0x8000;
    if (j == 25) angles[2] = 0x7800;
    if (j == 26) angles[2] = 0x8800;
    for (U k = 0; k < 3; ++k) mem.set32(m + 44 + 4 * k, angles[k]);
    mem.set32(m + 84, r % 44 + kIdleFirst);
    mem.set8(m + 743, 0xFF);
    if (counted(j)) {
      mem.set8(m + 743, 0);
      enemy_counts_add(1);
    }
    mem.setf32(m + 144, 5.0f);
    for (U at : {120u, 124u, 748u}) mem.set32(m + at, 0);
    mem.setf32(m + 148, 0.5f);
    mem.set16(m + 106, 1);
    mem.set8(m + 742, static_cast<std::uint8_t>(j / kGroupSize));
  }
  for (U g = 0; g < 6; ++g) mem.set8(kBursts + g, 0);
  mem.set8(kUnderWay, 0);
  const U r = rand();
  mem.set8(kLimit, kFirstLimit);
  mem.set8(kGap, kFirstGap);
  mem.set8(kLatch, 0);
  mem.set32(kLastWindUp, mem.u32(L::kPlayFrames) - 60);
  mem.set8(kEvent, mem.u8(L::kEventIndex));
  mem.set8(kPick, static_cast<std::uint8_t>(r % 6));
  task_exit();
}

template <class L>
void Game<L>::kind142_slug_spitter_frame(U obj) {
  mem.set32(kModelBefore, mem.u32(obj + 84));
  mem.set8(kPick, static_cast<std::uint8_t>(rand() % 6));
  // The pressure rises every 300 play frames; the first member to run in
  // such a frame makes the step. The continue count-down eases it again.
  const I n = mem.s32(L::kPlayFrames);
  if (n % kStepFrames == 0) {
    if (mem.u8(kLatch) == 0) {
      mem.set8(kLatch, 1);
      if (mem.u8(kLimit) < kMostLimit) mem.set8(kLimit, static_cast<std::uint8_t>(mem.u8(kLimit) + 1));
      if (mem.u8(kGap) != 0) mem.set8(kGap, static_cast<std::uint8_t>(mem.u8(kGap) - kGapStep));
    }
  } else {
    mem.set8(kLatch, 0);
  }
  if (mem.u16(L::kSubMode) == 4) {
    mem.set8(kLimit, kFirstLimit);
    mem.set8(kGap, kFirstGap);
  }
  const U g = mem.u8(obj + 742);
  const U flags = mem.u32(obj + 88);
  const bool shot = (flags & (kShotBy0 | kShotBy1)) != 0;
  if (((flags & kHittable) != 0 && shot) || mem.u8(kBursts + g) != 0) {
    mem.set8(kBursts + g, 1);
    if (shot) {
      add_score(prop_shooter(obj), kKillPoints);  // nothing while scoring is off
      sound_cue(kShotCue);
      prop_spurt_spawn(obj);
    }
    mem.set32(obj + 80, 0);
    mem.set32(obj + 84, kDeadModel);
    mem.set32(obj + 88, (mem.u32(obj + 88) & ~kHittable) | kDead);
    kind142_fall_speed(obj);
    mem.set32(obj, kFall);
    if (mem.u8(obj + 743) != 0xFF) {
      if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + 88, mem.u32(obj + 88) | kLastOfLive);
      enemy_counts_add(-1);
    }
  }
  if ((mem.u32(obj + 88) & kHittable) != 0) {
    if (static_cast<U>(n) - mem.u32(kLastWindUp) > mem.u8(kGap) && mem.u8(kPick) == g &&
        mem.u8(kUnderWay) < mem.u8(kLimit) && (mem.u32(obj + 88) & kWindingUp) == 0 && rand() % 6 == 1) {
      mem.set32(kLastWindUp, static_cast<U>(n));
      mem.set8(kUnderWay, static_cast<std::uint8_t>(mem.u8(kUnderWay) + 1));
      mem.set32(obj + 80, 0);
      mem.set32(obj + 84, kWindUpFirst);
      mem.set32(obj + 88, mem.u32(obj + 88) | kWindingUp);
    }
    if ((mem.u32(obj + 88) & kWindingUp) != 0) {
      const U c = mem.u32(obj + 84);
      mem.set32(obj + 84, c + 1);
      if (c >= kWindUpLast) {
        sound_cue(kSpitCue);
        kind142_spit_spawn(obj);
        mem.set32(obj + 88, (mem.u32(obj + 88) & ~kWindingUp) | kRetracting);
      }
    }
    if ((mem.u32(obj + 88) & kRetracting) != 0) {
      const U c = mem.u32(obj + 84);
      mem.set32(obj + 84, c - 1);
      if (c <= kWindUpFirst) {
        mem.set32(obj + 84, kIdleFirst);
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kRetracting);
      }
    }
    // A slow drift for the first 149 frames, but at the wall x = -355.
    const I c = mem.s32(obj + 748);
    mem.set32(obj + 748, static_cast<U>(c + 1));
    if (c <= 148 && mem.f32(obj + 32) != -355.0f) mem.setf32(obj + 40, mem.f32(obj + 40) - 0.1f);
    if ((mem.u32(obj + 88) & (kRetracting | kWindingUp)) == 0) {
      const U m = mem.u32(obj + 84);
      mem.set32(obj + 84, m >= kIdleLast ? kIdleFirst : m + 1);
    }
    obj_model_draw_colour(obj);
    slug_frame_end(obj);
  }
  if (mem.u32(obj + 84) == mem.u32(kModelBefore)) mem.set32(obj + 84, mem.u32(obj + 84) + 1);
}

// The speed a dead member drops off with: toward x = -340 over 20 to 30
// frames, and up or down a little.
template <class L>
void Game<L>::kind142_fall_speed(U obj) {
  const U rx = rand() % 11;
  mem.setf32(obj + 120, (-340.0f - mem.f32(obj + 32)) / static_cast<F>(rx + 20));
  const U ry = rand() % 11;
  const F up = pc_path() ? static_cast<F>(ry) * 0.01f : static_cast<F>(ry) / 100.0f;
  mem.setf32(obj + 124, up - 0.3f);
}

template <class L>
void Game<L>::kind142_spit_spawn(U member) {
  const U s = task_create(kSpit, 968);
  task_clear_work(s);
  mem.set32(s + 88, 0x401);
  mem.set32(s + 84, kSpitModel);
  mem.setf32(s + 144, 2.2f);
  mem.setf32(s + 148, 2.5f);
  const F x = mem.f32(member + 32), y = mem.f32(member + 36), z = mem.f32(member + 40);
  mem.setf32(s + 32, x - 2.0f);
  mem.setf32(s + 36, y);
  mem.setf32(s + 40, z);
  for (U k = 0; k < 3; ++k) mem.set32(s + 44 + 4 * k, mem.u32(member + 44 + 4 * k));
  const U side = rand() % 2;
  mem.set8(s + 744, static_cast<std::uint8_t>(side));
  // Two seconds to the camera, lifted by a sixth of its speed figure
  // against the gravity that brings it down.
  const F vx = (mem.f32(L::kCameraEye) - x) / 120.0f - 0.015f + static_cast<F>(side) * 0.03f;
  const F vy = (mem.f32(L::kCameraEye + 4) - y) / 120.0f;
  const F vz = (mem.f32(L::kCameraEye + 8) - z) / 120.0f;
  const F q = std::fabs(vx + vy + vz);
  mem.setf32(kSpeed, q);
  mem.setf32(s + 120, vx);
  mem.setf32(s + 124, vy + q / 6.0f);
  mem.setf32(s + 128, vz);
  mem.setf32(s + 136, q / -315.0f);
  const U g = mem.u8(member + 742);
  if (g == 3 || g == 4) mem.setf32(s + 32, mem.f32(s + 32) + 4.0f);
  if (g == 5) {
    mem.setf32(s + 124, 0.0f);
    mem.setf32(s + 32, mem.f32(s + 32) + 1.0f);
    mem.setf32(s + 36, mem.f32(s + 36) - 2.6f);
    mem.setf32(s + 136, mem.f32(kSpeed) / -300.0f);
  }
  mem.set32(s + 780, 0);
  mem.set32(s + 80, 0);
}

template <class L>
void Game<L>::kind142_spit(U s) {
  const auto end = [&] {
    mem.set32(s + 88, mem.u32(s + 88) & ~(kHittable | kDead));
    task_exit();
  };
  // Past the camera's path time 940 the spit just goes, still counted under
  // way.
  if (mem.f32(L::kCameraFrame) > 940.0f) return end();
  const U flags = mem.u32(s + 88);
  if ((flags & kHittable) != 0 && (flags & kDead) == 0 && (flags & (kShotBy0 | kShotBy1)) != 0) {
    mem.set32(s + 88, flags | kDead);
    mem.setf32(s + 136, -0.05f);
    mem.setf32(s + 128, 1.0f);
  }
  const F z = mem.f32(s + 40);
  const bool reached = mem.f32(L::kCameraEye + 8) > z + 2.0f && mem.s8(L::kEventIndex) == mem.s8(kEvent);
  if (reached) {
    // A shot spit still hurts in the frame it reaches the camera.
    const I seat = mem.s16(L::kPlayersPresent) == 1 ? mem.u8(L::kLoneSeat) : mem.s8(s + 744);
    player_hit(seat, 1, 4);
  }
  if (reached || !(mem.f32(s + 36) > mem.f32(L::kDefaultFloor)) || mem.f32(s + 780) > 60.0f) {
    mem.set8(kUnderWay, static_cast<std::uint8_t>(mem.u8(kUnderWay) - 1));
    return end();
  }
  for (U k = 0; k < 3; ++k) mem.setf32(s + 32 + 4 * k, mem.f32(s + 32 + 4 * k) + mem.f32(s + 120 + 4 * k));
  mem.setf32(s + 124, mem.f32(s + 124) + mem.f32(s + 136));
  bool drawn = true;
  if ((mem.u32(s + 88) & kDead) != 0) {
    // A shot spit tumbles and blinks.
    mem.set32(s + 44, mem.u32(s + 44) - 1024);
    const I c = mem.s32(s + 80);
    mem.set32(s + 80, static_cast<U>(c + 1));
    drawn = c % 2 != 0;
  }
  if (drawn) {
    prop_light(mem.s16(s + 106));
    gx(5);
    prop_place_xyz(s);
    prop_scale(mem.f32(s + 148));
    const F j = mem.f32(s + 780) + 0.25f;
    mem.setf32(s + 780, j);
    geo_draw_model(mem.u32(s + 84) + static_cast<U>(j) % kSpitFrames);
    gx(6);
    prop_light0();
  }
  prop_view_pos(s, mem.f32(s + 32), mem.f32(s + 36), mem.f32(s + 40));
  mem.set32(s + 88, mem.u32(s + 88) & ~(kShotBy0 | kShotBy1));
  depth_list_add(s);
}

template <class L>
void Game<L>::kind142_slug_fall(U obj) {
  const I c = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(c + 1));
  if (c >= kFallFrames) return task_exit();
  if (mem.f32(obj + 36) > mem.f32(L::kDefaultFloor) + 2.0f) {
    mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
    const F vy = mem.f32(obj + 124);
    mem.setf32(obj + 124, vy - 0.06f);
    // It tumbles one way off the ceiling and the other off the walls.
    mem.set32(obj + 52, mem.u32(obj + 52) + (mem.u8(obj + 742) <= 2 ? 1024u : 0u - 1024u));
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  } else {
    mem.set32(obj + 52, 0);
  }
  const I t = mem.s32(obj + 80);
  if (t < kBlinkFrom || t % 2 != 0) obj_model_draw_colour(obj);
}

template void Game<A>::kind142_slug_spitter(U);
template void Game<A>::kind142_slug_spitter_frame(U);
template void Game<A>::kind142_fall_speed(U);
template void Game<A>::kind142_spit_spawn(U);
template void Game<A>::kind142_spit(U);
template void Game<A>::kind142_slug_fall(U);

}  // namespace vesk::port

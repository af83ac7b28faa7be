// The taran creature of kind 153: a small body that any shot kills. Its
// set-up number picks one of six ways to come at the players: along a
// spline path of ROM control points and then a leap at the camera (sets 0
// and 1), a straight crawl that turns up a wall (2), a falling hop (3 to 5),
// a vertical bob with a stretched extra model (6), and a drop from above, a
// crawl and a leap (7 to 10). One that reaches the players takes a life from
// a seat and leaves; one that is shot pays 80 and falls off.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kFrame = 0x63AC0, kFallOff = 0x64650;
constexpr std::uint32_t kPaths = 0xC5770;  // 72 bytes a set-up: nine (x, z) pairs
constexpr std::uint32_t kShotCue = 0xA01341;
constexpr std::uint32_t kAlive = 454, kDying = 455, kBobModel = 1528;
constexpr std::uint32_t kHittable = 1u << 0, kShotBits = 6u << 0, kOut = 1u << 28;
// While set a spawn of set-up 5 ends at once; a set-2 taran's death sets it,
// a set-0 spawn clears it. The floor all tarans land on, shadow and hit
// heights: the floor at the last spawn, or the lower floor of sets 7 to 10.
constexpr std::uint32_t kBlockFlag = 0x54345C, kTaranFloor = 0x543460;
constexpr float kRemovalMark = 400.0f, kLowFloor = -154.1f, kGravity = 49.0f / 1800.0f;
constexpr float kPathStep = 0.02f;
constexpr std::int32_t kKillPoints = 80;

}  // namespace

template <class L>
void Game<L>::kind153_taran(U obj) {
  const I setup = mem.s16(obj + 100);
  if (mem.u8(kBlockFlag) != 0 && setup == 5) return task_exit();
  const I type = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, kAlive);
  mem.set8(obj + 965, mem.u8(obj + 965) | 0x08);
  creature_type_setup(obj);
  for (U at : {748u, 780u, 828u, 832u, 120u, 124u}) mem.set32(obj + at, 0);
  mem.set16(obj + 108, 2);
  mem.set8(obj + 744, static_cast<std::uint8_t>(setup));
  enemy_counts_add(1);
  mem.set8(obj + 743, 0xFF);
  if (setup != 2 && setup != 6) attack_slot_take_wide(obj);
  mem.set16(obj + 92, 0);
  mem.set32(obj + 80, 40);
  mem.set32(kTaranFloor, mem.u32(L::kDefaultFloor));
  switch (setup) {
    case 0:
      mem.set32(obj + 80, 0);
      mem.set16(obj + 92, 1);
      mem.set8(kBlockFlag, 0);
      break;
    case 2: mem.set32(obj + 80, 30); break;
    case 3:
    case 4:
    case 5:
      mem.set32(obj + 80, static_cast<U>(setup * 25 - 50));
      mem.set8(obj + 744, static_cast<std::uint8_t>((setup & 1) ^ 1));
      break;
    case 6:
      mem.set16(obj + 92, 3);
      mem.set32(obj + 80, 100);
      mem.set16(obj + 108, 0);
      mem.setf32(obj + 124, -0.9f);
      break;
    case 7:
    case 8:
    case 9:
    case 10:
      mem.set8(obj + 744, static_cast<std::uint8_t>((setup & 1) ^ 1));
      mem.setf32(obj + 124, 0.0f);
      mem.setf32(kTaranFloor, kLowFloor);
      break;
    default: break;
  }
  mem.set32(obj, kFrame);
}

// The seat a taran strikes: the lone seat with one player, else its side.
template <class L>
auto Game<L>::kind153_taran_target(U obj) -> I {
  return mem.s16(L::kPlayersPresent) == 1 ? mem.u8(L::kLoneSeat) : static_cast<std::int8_t>(mem.u8(obj + 744));
}

// Out of play: not hittable, falling off from the next frame.
template <class L>
void Game<L>::kind153_taran_out(U obj) {
  mem.set32(obj + 80, 0);
  mem.set32(obj + 88, (mem.u32(obj + 88) & ~(kHittable | kOut)) | kOut);
  mem.set32(obj, kFallOff);
}

// Taken out of play without a score: the fall-off routine removes it in its
// first frame while x keeps the removal mark.
template <class L>
void Game<L>::kind153_taran_leave(U obj) {
  if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
  kind153_taran_out(obj);
  mem.setf32(obj + 32, kRemovalMark);
  ebitb_uncount(obj);
}

template <class L>
void Game<L>::kind153_taran_hit_player(U obj) {
  player_hit(kind153_taran_target(obj), 1, 1);
  kind153_taran_leave(obj);
}

template <class L>
void Game<L>::kind153_taran_frame(U obj) {
  LocalScope scope(*this);
  const I setup = mem.s16(obj + 100);
  const I ev = mem.s8(L::kArea);
  if ((mem.u32(obj + 88) & kShotBits) != 0 && (mem.u32(obj + 88) & kOut) == 0) {
    add_score(coop4_shooter(obj, prop_shooter(obj)), kKillPoints);  // nothing while scoring is off
    if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
    prop_spurt_spawn(obj);
    sound_cue(kShotCue);
    kind153_taran_out(obj);
    set_motion_blend(obj, kDying, 0, 8);
    mem.setf32(obj + 124, 0.5f);
    if (setup >= 3 && setup <= 6)
      mem.setf32(obj + 128, ev == 1 ? 0.4f : static_cast<F>(static_cast<std::int8_t>(mem.u8(obj + 744))) * 0.8f - 0.4f);
    if (setup == 2) mem.set8(kBlockFlag, 1);
    ebitb_uncount(obj);
  } else if ((mem.u32(obj + 88) & kOut) == 0) {
    kind153_taran_move(obj);
    // The heading from the path step's move; in a segment's first frame it stays.
    if (setup <= 2 && mem.f32(obj + 780) != kPathStep)
      mem.set32(obj + 48, vec_heading(mem.f32(obj + 32) - mem.f32(obj + 828), 0.0f,
                                      mem.f32(obj + 40) - mem.f32(obj + 832)));
  }
  if (mem.s16(obj + 92) != 0) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  shadow_setup(mem.f32(kTaranFloor));
  object_draw(obj);
  if (setup == 6) {
    gx(5);
    gx(18, {mem.u32(obj + 32), fbits(mem.f32(obj + 36) + 1.0f), mem.u32(obj + 40)});
    gx(22, {0x8000});
    gx(19, {fbits(0.1f), fbits(8.0f), fbits(0.1f)});
    geo_draw_model(kBobModel);
    gx(6);
  }
  depth_list_add(obj);
}

// A frame of the creature's state.
template <class L>
void Game<L>::kind153_taran_move(U obj) {
  const I setup = mem.s16(obj + 100), ev = mem.s8(L::kArea);
  const U eye = L::kCameraEye;
  const F camX = mem.f32(eye), camY = mem.f32(eye + 4), camZ = mem.f32(eye + 8), floor = mem.f32(kTaranFloor);
  const F side = static_cast<F>(static_cast<std::int8_t>(mem.u8(obj + 744)));
  const auto f = [&](U at) { return mem.f32(obj + at); };
  const auto set = [&](U at, F v) { mem.setf32(obj + at, v); };
  const auto spin = [&](U by) { mem.set32(obj + 44, mem.u32(obj + 44) + by); };
  switch (mem.s16(obj + 92)) {
    case 0: {
      const I t = mem.s32(obj + 80);
      mem.set32(obj + 80, static_cast<U>(t - 1));
      if (t > 0) return;
      if (setup <= 2) {
        mem.set16(obj + 92, 1);
      } else if (setup >= 7 && setup <= 10) {
        if (floor >= f(36)) {
          mem.set16(obj + 92, 4);
          set(36, floor);
        } else {
          set(36, f(36) + f(124));
          set(124, f(124) - kGravity);
        }
      } else if (setup >= 3 && setup <= 6) {
        mem.set16(obj + 92, 3);
        if (ev == 0) set(128, pc_path() ? (camZ - f(40)) * 0.01f : (camZ - f(40)) / 100.0f);
      }
      return;
    }
    case 1:
      if (setup == 2) {
        if (f(40) < 127.0f) {
          set(32, f(32) - 0.1f);
          set(40, f(40) + 0.25f);
        } else {
          mem.set32(obj + 44, 0xC000);
          set(36, f(36) + 0.25f);
          if (f(36) >= 0.0f) kind153_taran_leave(obj);
        }
      } else if (setup <= 1) {
        kind153_taran_path_step(obj);
      }
      return;
    case 2:
      set(124, f(124) - 0.01f);
      set(32, f(32) + f(120));
      set(36, f(36) + f(124));
      set(40, f(40) + f(128));
      spin(256);
      if (f(32) < 522.0f) kind153_taran_hit_player(obj);
      return;
    case 3:
      if (setup == 6) {
        set(124, f(124) + 0.06f);
        set(36, f(36) + f(124));
        if (f(36) > -280.0f) kind153_taran_leave(obj);
      } else if (setup >= 3 && setup <= 5) {
        set(124, f(124) - 0.02f);
        set(36, f(36) + f(124));
        if (ev != 0) {
          set(40, f(40) - 0.25f);
          spin(352);
        } else {
          spin(608);
          set(32, f(32) - (setup == 5 ? 0.13f : 0.11f));
          set(40, f(40) + (setup == 5 ? f(128) * 1.3f : f(128)));
        }
        if (f(36) <= floor + 17.0f + 24.0f * static_cast<F>(ev)) kind153_taran_hit_player(obj);
      }
      return;
    case 4:
      set(40, f(40) - 0.4f);
      if (f(40) < 965.0f) {
        mem.set16(obj + 92, 5);
        set(120, side * -0.025f + (camX - f(32)) / 60.0f);
        set(124, (camY - f(36)) / 90.0f + 0.2f);
        set(128, (camZ - f(40)) / 90.0f);
      }
      return;
    case 5:
      set(128, f(128) - 0.02f);
      set(40, f(40) + f(128));
      spin(576);
      set(32, f(32) + f(120));
      set(36, f(36) + f(124));
      if (f(40) < 954.0f) kind153_taran_hit_player(obj);
      return;
    default: return;
  }
}

// A frame along the path (sets 0 and 1); past x 548 the leap at the camera.
template <class L>
void Game<L>::kind153_taran_path_step(U obj) {
  const U eye = L::kCameraEye;
  const F camX = mem.f32(eye), camY = mem.f32(eye + 4), camZ = mem.f32(eye + 8);
  mem.set32(obj + 828, mem.u32(obj + 32));
  mem.set32(obj + 832, mem.u32(obj + 40));
  const U w = local_alloc(16);
  const I s = mem.u8(obj + 748);
  bspline_basis(s, mem.f32(obj + 780), w, w + 4, w + 8, w + 12);
  const U row = kPaths + 72 * static_cast<U>(mem.s16(obj + 100)) + 4 * static_cast<U>(s);
  const auto along = [&](U coordinate) {
    F p = mem.f32(w) * mem.f32(row + coordinate) + mem.f32(w + 4) * mem.f32(row + coordinate + 8);
    p = p + mem.f32(w + 8) * mem.f32(row + coordinate + 16);
    return p + mem.f32(w + 12) * mem.f32(row + coordinate + 24);
  };
  const F x = along(0), z = along(4);
  mem.setf32(obj + 32, x);
  mem.setf32(obj + 40, z);
  if (z > 121.0f && mem.f32(obj + 36) >= -44.3f) {
    const F vy = static_cast<F>(static_cast<double>(mem.f32(obj + 124)) - 0.15);
    mem.setf32(obj + 124, vy);
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  }
  if (x >= 548.0f) {
    const F t = mem.f32(obj + 780) + kPathStep;
    mem.setf32(obj + 780, t);
    if (t > 1.0f) {
      mem.setf32(obj + 780, 0.0f);
      mem.set32(obj + 748, mem.u32(obj + 748) + 2);
      if (mem.s32(obj + 748) >= 7) kind153_taran_leave(obj);
    }
    return;
  }
  const F side = static_cast<F>(static_cast<std::int8_t>(mem.u8(obj + 744)));
  mem.set16(obj + 92, 2);
  mem.setf32(obj + 120, (camX - x) / 70.0f);
  mem.setf32(obj + 124, (camY - mem.f32(obj + 36)) / 90.0f + 0.36f);
  mem.setf32(obj + 128, side * -0.02f + (camZ - z) / 90.0f);
}

template <class L>
void Game<L>::kind153_taran_fall_off(U obj) {
  const I setup = mem.s16(obj + 100);
  if (mem.s16(obj + 244) < 150) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  const F floor = mem.f32(kTaranFloor);
  if (floor - 0.01f >= mem.f32(obj + 36)) {
    mem.set32(obj + 44, 0);
    mem.set32(obj + 52, 0);
  } else {
    const F vy = mem.f32(obj + 124) - 0.03f;
    mem.setf32(obj + 124, vy);
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
    if (setup >= 3 && setup <= 6) {
      if (mem.s8(L::kArea) != 0) {
        mem.setf32(obj + 40, mem.f32(obj + 40) + 0.8f);
      } else {
        mem.setf32(obj + 32, mem.f32(obj + 32) + 0.5f);
        mem.setf32(obj + 40, mem.f32(obj + 40) + 0.2f);
      }
    }
  }
  const I t = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(t + 1));
  // From frame 159 on it blinks.
  if (!(t >= 159 && t % 2 != 0)) {
    shadow_setup(floor);
    object_draw(obj);
  }
  if (t + 1 >= 200 || mem.f32(obj + 32) == kRemovalMark) {
    mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kOut));
    body_free_parts(obj);
    task_exit();
  }
}

template void Game<A>::kind153_taran(U);
template auto Game<A>::kind153_taran_target(U) -> I;
template void Game<A>::kind153_taran_out(U);
template void Game<A>::kind153_taran_leave(U);
template void Game<A>::kind153_taran_hit_player(U);
template void Game<A>::kind153_taran_frame(U);
template void Game<A>::kind153_taran_move(U);
template void Game<A>::kind153_taran_path_step(U);
template void Game<A>::kind153_taran_fall_off(U);

}  // namespace vesk::port

// Held objects: the drum, barrel or kit that a kind-32 carrier holds in both
// hands, and the rows of the arcade data that give each kind its behaviour
// (sounds, damage steps, offsets, the routines of what comes next) and its
// shape (radius, clearance, model centre, tumbling box). While carried the
// object sits between the carrier's hands, takes shots, and watches the
// carrier's signals in its +800: release, grip lost, reaction.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Program ROM: the 88-byte behaviour rows and the 52-byte shape rows by
// kind, the move step's routine and the bounce factor of a throw.
constexpr U kBehaviours = 0xC9930, kBehaviourBytes = 88;
constexpr U kShapes = 0xC97A0, kShapeBytes = 52;
constexpr U kMoveStep = 0xC681C;
constexpr U kBounceFactor = 0xC9C14;

constexpr U kCarriedFrame = 0x81030, kFreeFall = 0x82790;
constexpr U kNoHit = 0x83220, kSpark = 0x82FE0;

// +88: hittable, then struck this frame by an even seat, an odd seat, any.
constexpr U kHittable = 1, kStruckEven = 2, kStruckOdd = 4, kStruck = 0x100;
constexpr U kStruckBits = kStruckEven | kStruckOdd | kStruck;
constexpr std::uint8_t kBlink = 4;
// The carrier's signals (+800's low byte) and its answer word (+804).
constexpr std::uint8_t kRelease = 1, kGripLost = 2, kReacts = 8;
constexpr U kThrowAtCamera = 4;
constexpr U kBoxBytes = 72, kBoxState = 52;
constexpr U kNoFade = 0xFF;

}  // namespace

template <class L>
auto Game<L>::held_behaviour(U obj) -> U {
  return kBehaviours + kBehaviourBytes * mem.u32(obj + 812);
}

template <class L>
auto Game<L>::held_shape(U obj) -> U {
  return kShapes + kShapeBytes * mem.u32(obj + 812);
}

template <class L>
auto Game<L>::held_flags(U obj) -> U {
  return mem.u16(mem.u32(obj + 872) + 12);
}

template <class L>
void Game<L>::held_move(U obj) {
  call_routine(mem.u32(kMoveStep), obj);
}

template <class L>
bool Game<L>::held_visible(U obj) {
  return (mem.u8(obj + 964) & kBlink) == 0 || (mem.u32(L::kSpriteFrame) & 1) != 0;
}

template <class L>
void Game<L>::held_unshot(U obj) {
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kStruckBits);
}

// The routines that the rows name and that have members here run directly;
// any other goes to the runtime's dispatch.
template <class L>
void Game<L>::held_call(U routine, U obj) {
  switch (routine) {
    case 0x805A0: return held_object_knocked_away(obj);
    case 0x80840: return flying_axe_spin(obj);
    case 0x80C80: return held_object_flight_spin(obj);
    case 0x813D0: return held_object_launch_arc(obj);
    case 0x814E0: return held_object_launch_random(obj);
    case 0x815E0: return held_object_launch_drop(obj);
    case 0x81890: return flying_axe_shot(obj);
    case 0x81F30: return held_object_carried(obj);
    case 0x820B0:
    case 0x82400: return held_kit_drop(obj);
    case 0x82670: return held_object_release(obj);
    case 0x82C30: return held_object_draw(obj);
    case 0x82E30: return held_kit_barrel_drop(obj);
    default: return call_routine(routine, obj);
  }
}

template <class L>
void Game<L>::held_call_f(U routine, U obj, U word) {
  if (routine == kNoHit) return;
  if (routine == kSpark) return hit_spark_spawn(obj, std::bit_cast<F>(word));
  call_routine_f(routine, obj, std::bit_cast<F>(word));
}

// Turns the shot bits of +88 into damage. Each struck parity costs a life;
// a life run out moves to the next damage step and takes that step's life,
// and a negative one is the destroyed state.
template <class L>
auto Game<L>::held_object_shot_check(U obj) -> I {
  const I life0 = mem.s16(obj + 112);
  const U flags = mem.u32(obj + 88);
  if (life0 <= 0) {
    held_unshot(obj);
    return -1;
  }
  const U steps = mem.u32(held_behaviour(obj) + 0x18);
  const I step0 = sword(obj + 808);
  I step = step0, life = life0;
  bool alive = true;
  if ((flags & kStruck) != 0) {
    for (U seat : {kStruckEven, kStruckOdd}) {
      if ((flags & seat) == 0 || !alive) continue;
      if (--life > 0) continue;
      life = mem.s16(steps + 4 * static_cast<U>(step) + 6);
      ++step;
      alive = life >= 0;
    }
    mem.set16(obj + 112, static_cast<std::uint16_t>(life));
  }
  held_unshot(obj);
  setword(obj + 808, step);
  if (mem.u32(obj + 812) != 0) setword(obj + 84, mem.s16(steps + 4 * static_cast<U>(step)));
  if (!alive) return -1;
  return step != step0 || life != life0 ? 1 : 0;
}

template <class L>
auto Game<L>::held_hit(U obj, U behaviour, U shape) -> I {
  const I r = held_object_shot_check(obj);
  if (r == 0) return 0;
  held_call_f(mem.u32(behaviour + (r == 1 ? 0x4C : 0x50)), obj, mem.u32(shape + 0x2C));
  sound_cue(mem.u32(behaviour + (r == 1 ? 0x04 : 0x08)));
  return r;
}

// Turns the object by step about its own x axis, or its y axis.
template <class L>
void Game<L>::held_turn(U obj, bool aboutY, U step) {
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_rotate_z8(mem.u32(obj + 52));
    pc_matrix_rotate_y7(mem.u32(obj + 48));
    pc_matrix_rotate_x8(mem.u32(obj + 44));
    if (aboutY)
      pc_matrix_rotate_y7(step);
    else
      pc_matrix_rotate_x8(step);
    pc_matrix_angles8(obj + 44, obj + 48, obj + 52);
    pcm_pop();
    return;
  }
  gx(33);
  gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
  gx(aboutY ? 21 : 20, {step});
  const Gxu::Out a = gx(113);
  for (U k = 0; k < 3; ++k) mem.set32(obj + 52 - 4 * k, a.words[k]);
  gx(6);
}

template <class L>
void Game<L>::held_uncount() {
  enemy_counts_add(-1);
}

// Compares the bit patterns in the host geometry's modes, which orders
// every float the same way against 10.0.
template <class L>
bool Game<L>::held_near(U obj, U offset) {
  if (pc_path()) return static_cast<I>(mem.u32(obj + offset)) < static_cast<I>(fbits(10.0f));
  return mem.f32(obj + offset) < 10.0f;
}

template <class L>
void Game<L>::held_object_start(U obj) {
  const U shape = held_shape(obj);
  const U steps = mem.u32(held_behaviour(obj) + 0x18);
  mem.set8(obj + 743, 0xFF);
  mem.set16(obj + 104, 2);
  mem.set16(obj + 106, 1);
  mem.set32(obj + 88, kHittable);
  mem.set16(obj + 204, 0xFFFF);
  mem.set16(obj + 108, 0);
  mem.setf32(obj + 148, 1.0f);
  mem.set32(obj + 144, mem.u32(shape));
  setword(obj + 84, mem.s16(steps));
  mem.set16(obj + 112, mem.u16(steps + 2));
  mem.set32(obj + 200, 0);
  mem.set32(obj + 808, 0);
  mem.set8(obj + 964, mem.u8(obj + 964) & ~kBlink);
  obj_clear_37c(obj);
  // The box first: a failed allocation halts before the object is counted.
  const U box = mem_alloc(kBoxBytes);
  enemy_counts_add(1);
  mem.set32(obj + 892, box);
  for (U k = 0; k < 6; ++k) mem.set32(box + 4 * k, mem.u32(shape + 0x14 + 4 * k));
  mem.set32(box + kBoxState, 0);
  mem.set32(obj, kCarriedFrame);
  held_object_frame(obj);
}

template <class L>
void Game<L>::held_object_frame(U obj) {
  const U c = mem.u32(obj + 24);
  const U b = held_behaviour(obj), s = held_shape(obj);
  const std::uint8_t signals = mem.u8(c + 800);
  if (mem.s16(c + 112) <= 0 || (signals & kGripLost) != 0) return held_call(mem.u32(b + 0x40), obj);
  if ((signals & kReacts) != 0) return held_call(mem.u32(b + 0x38), obj);
  if (mem.s16(obj + 112) >= 0) {
    if ((signals & kRelease) != 0) {
      if ((held_flags(obj) & kThrowAtCamera) != 0) return held_object_throw_at_camera(obj);
      return flying_axe_launch(obj);
    }
    if (held_hit(obj, b, s) == -1) mem.set32(c + 804, mem.u32(c + 804) | 1);
  }
  // The grip: both hands' points in the world and the angles of the line
  // from the first to the second.
  F p[3], q[3];
  U yaw, pitch;
  const auto at = [&](U o, I k) { return mem.f32(c + o + 4 * static_cast<U>(k)); };
  if (pc_path()) {
    pc_matrix_push();
    pcm_load_camera();
    pc_matrix_transform(at(568, 0), at(568, 1), at(568, 2), p[0], p[1], p[2]);
    pc_matrix_transform(at(616, 0), at(616, 1), at(616, 2), q[0], q[1], q[2]);
    pcm_pop();
    pc_vec_angles8(q[0] - p[0], q[1] - p[1], q[2] - p[2], yaw, pitch);
  } else {
    gx(116, {1});
    const Gxu::Out a = gx(26, {mem.u32(c + 568), mem.u32(c + 572), mem.u32(c + 576)});
    const Gxu::Out d = gx(26, {mem.u32(c + 616), mem.u32(c + 620), mem.u32(c + 624)});
    gx(6);
    for (int k = 0; k < 3; ++k) {
      p[k] = a.f(k);
      q[k] = d.f(k);
    }
    const Gxu::Out v = gx(15, {fbits(q[0] - p[0]), fbits(q[1] - p[1]), fbits(q[2] - p[2])});
    yaw = v.words[0];
    pitch = v.words[1];
    pm::fold(yaw, pitch);
  }
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, (p[k] + q[k]) / 2 + mem.f32(b + 0x1C + 4 * k));
  mem.set32(obj + 44, mem.u32(b + 0x28) + pitch);
  mem.set32(obj + 48, mem.u32(b + 0x2C) + yaw);
  mem.set32(obj + 52, mem.u32(b + 0x30));
  held_unshot(obj);
  depth_list_add(obj);
  held_call(mem.u32(b + 0x44), obj);
}

// The per-frame spin; an object thrown at the camera also moves and
// bounces off the floor by its clearance.
template <class L>
void Game<L>::held_object_carried(U obj) {
  const I k = sword(obj + 812);
  const bool aboutY = static_cast<U>(k - 1) < 5;
  if ((held_flags(obj) & kThrowAtCamera) == 0) {
    held_turn(obj, aboutY, 0x400);
  } else {
    mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
    mem.setf32(obj + 40, mem.f32(obj + 40) + mem.f32(obj + 128));
    held_turn(obj, aboutY, 0x400);
    const F vy = mem.f32(obj + 124) + mem.f32(obj + 136);
    mem.setf32(obj + 124, vy);
    const F y = mem.f32(obj + 36), next = y + vy;
    if (mem.f32(L::kDefaultFloor) + mem.f32(held_shape(obj) + 4) > next) {
      const F damped = vy * mem.f32(kBounceFactor);
      mem.setf32(obj + 124, damped);
      setword(obj + 748, sword(obj + 748) + 1);
      mem.setf32(obj + 36, y + damped);
    } else {
      mem.setf32(obj + 36, next);
    }
  }
  held_unshot(obj);
  depth_list_add(obj);
  held_object_draw(obj);
}

// Draws the object at its place and turn, moved by its model centre, and
// keeps its view-space point, its point in stored matrix 5's frame and its
// reference point, whether or not a blink hides it this frame.
template <class L>
void Game<L>::held_object_draw(U obj) {
  const U s = held_shape(obj);
  const auto place = [&] {
    prop_translate(obj);
    gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
    return gx(32);
  };
  gx(5);
  const Gxu::Out v = place();
  for (U k = 0; k < 3; ++k) mem.set32(obj + 56 + 4 * k, v.words[k]);
  if (held_visible(obj)) {
    gx(18, {fbits(-mem.f32(s + 8)), fbits(-mem.f32(s + 12)), fbits(-mem.f32(s + 16))});
    const U fade = mem.u16(held_behaviour(obj) + 0x56);
    if (fade == kNoFade) {
      geo_draw_model(mem.u32(obj + 84));
    } else {
      draw_fade_begin(static_cast<std::int16_t>(fade));
      geo_draw_model(mem.u32(obj + 84));
      geo_send_words(0, 0x1F, 0x7A0);
    }
  }
  gx(6);
  gx(116, {5});
  held_keep_points(obj, place());
  gx(6);
}

// The point in stored matrix 5's frame, given, and the reference point.
template <class L>
void Game<L>::held_keep_points(U obj, const Gxu::Out& stored5) {
  for (U k = 0; k < 3; ++k) {
    mem.set32(obj + 152 + 4 * k, stored5.words[k]);
    mem.set32(obj + 724 + 4 * k, mem.u32(obj + 32 + 4 * k));
  }
}

// Lets the object go: it falls backwards from the carrier's heading,
// hittable and out of the enemy counts.
template <class L>
void Game<L>::held_object_release(U obj) {
  const U heading = mem.u32(mem.u32(obj + 24) + 48);
  mem.set16(obj + 102, 0);
  mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
  constexpr F kGravity = -0.08166666f;
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_rotate_y7(heading);
    pc_matrix_transform8(0.0f, kGravity, 0.0f, obj + 132, obj + 136, obj + 140);
    pc_matrix_transform8(0.0f, 0.0f, -1.0f, obj + 120, obj + 124, obj + 128);
    pcm_pop();
  } else {
    gx(33);
    gx(21, {heading});
    const Gxu::Out a = gx(26, {0, fbits(kGravity), 0});
    const Gxu::Out v = gx(26, {0, 0, fbits(-1.0f)});
    gx(6);
    for (U k = 0; k < 3; ++k) {
      mem.set32(obj + 132 + 4 * k, a.words[k]);
      mem.set32(obj + 120 + 4 * k, v.words[k]);
    }
  }
  held_uncount();
  mem.set32(obj + 800, 0);
  mem.set32(obj + 804, 0);
  mem.set32(mem.u32(obj + 892) + kBoxState, 0);
  mem.set32(obj, kFreeFall);
  held_object_flight(obj);
}

template auto Game<A>::held_behaviour(U) -> U;
template auto Game<A>::held_shape(U) -> U;
template auto Game<A>::held_flags(U) -> U;
template void Game<A>::held_move(U);
template bool Game<A>::held_visible(U);
template void Game<A>::held_unshot(U);
template void Game<A>::held_call(U, U);
template void Game<A>::held_call_f(U, U, U);
template auto Game<A>::held_object_shot_check(U) -> I;
template auto Game<A>::held_hit(U, U, U) -> I;
template void Game<A>::held_turn(U, bool, U);
template void Game<A>::held_uncount();
template bool Game<A>::held_near(U, U);
template void Game<A>::held_object_start(U);
template void Game<A>::held_object_frame(U);
template void Game<A>::held_object_carried(U);
template void Game<A>::held_object_draw(U);
template void Game<A>::held_keep_points(U, const Gxu::Out&);
template void Game<A>::held_object_release(U);

}  // namespace vesk::port

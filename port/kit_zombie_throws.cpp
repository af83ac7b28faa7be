// How the kit-carrying zombie gets rid of its kit: the rows of the axe
// throws and the release of a flying axe from the throwing hand (act 2),
// and the drum it carries and throws, has shot out of its hands, or takes up
// again after a hit (act 3). The flying axe and the carried drum are tasks
// of their own; the zombie hands them its words and signals through +800
// and +804.
#include <array>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kThrowRows = 0xC9B44;  // 24-byte rows: +0 hand, +1 flight flags, +4 release frame (word)
constexpr U kKits = 0xC993C;       // 88-byte rows by kit kind: carry, +4 throw, +6 release frame, +8 knocked away, +12 flight record
constexpr U kKitRadii = 0xC97A0;   // 52-byte rows by kit kind: the flying kit's radius
constexpr U kRowError = 0x7FAC0;   // the debug text of a throw motion without a row
constexpr U kFlyingAxe = 0x83230, kHeldObject = 0x80F30;
constexpr U kCarrying = 0x7FC90, kThrowing = 0x7FD40, kAfterThrow = 0x7FDE0, kHitWait = 0x7FFC0, kRecover = 0x7FFF0;

constexpr U kMotion = 208, kMotionFrame = 244, kStep = 102, kDeathStyle = 110, kTimer = 748;
constexpr U kActWord = 800, kSignal = 804, kKit = 812, kMotionFlags = 965, kLayerFlags = 966;
constexpr U kCarryStance = 487, kLowThrow = 538, kEmptyRight = 1124, kEmptyLeft = 1125, kAxeModel = 1468;

// The throw motions and their rows.
constexpr struct {
  std::int16_t motion;
  U row;
} kRowsByMotion[] = {{507, 0}, {611, 1}, {610, 2}, {508, 3}, {607, 4}, {606, 5}};

// Where the axe sits in each hand and how it is turned (about z, y, x).
struct Grip {
  F offset[3];
  U turns[3];
};
constexpr Grip kRightGrip = {{1.5322f, 1.3037f, -2.452f}, {0x49E1, 0xE4E6, 0x38B0}};  // node 8
constexpr Grip kLeftGrip = {{1.5037f, 1.2829f, 2.636f}, {0xC7CB, 0xE5A2, 0xB713}};    // node 5

}  // namespace

template <class L>
auto Game<L>::kind32_release_frame(U row) -> I {
  return sword(kThrowRows + 24 * row + 4);
}

template <class L>
void Game<L>::kind32_axe_throw_row(U obj, U dst) {
  const std::int16_t motion = mem.s16(obj + kMotion);
  for (const auto& r : kRowsByMotion) {
    if (r.motion != motion) continue;
    mem.set32(dst, r.row);
    return;
  }
  text_cursor(0, 40);
  text_printf(kRowError, 0);
  debug_halt();
}

// Starts a flying axe from the hand of the row: placed and aimed by the
// hand's world matrix turned by the grip, its hand left empty.
template <class L>
void Game<L>::kind32_axe_release(U obj, U row) {
  const U t = task_create(kFlyingAxe, 968);
  const bool right = mem.u8(kThrowRows + 24 * row) != 0;
  const U hand = obj + (right ? 532 : 580);
  const Grip& g = right ? kRightGrip : kLeftGrip;
  LocalScope scope(*this);
  std::array<F, 3> at, direction;
  U angles[3];
  if (pm_on()) {
    std::array<F, 12> words;
    for (U k = 0; k < 12; ++k) words[k] = mem.f32(hand + 4 * k);
    pm::Matrix f = pm_m1();
    f.mul(pm::from_copro(words).m.data());
    f.translate(g.offset[0], g.offset[1], g.offset[2]);
    f.rotate_z(g.turns[0]);
    f.rotate_y(g.turns[1]);
    f.rotate_x(g.turns[2]);
    f.rotate_y(0x8000);
    at = {f.m[9], f.m[10], f.m[11]};
    const U out = local_alloc(12);
    pc_matrix_push();
    pm_cur() = f;
    pmx_matrix_angles8(out + 8, out + 4, out);  // heading (about z), pitch (about y), spin
    pcm_pop();
    for (U k = 0; k < 3; ++k) angles[k] = mem.u32(out + 4 * k);
    pm::Matrix q;
    q.rotate_z(angles[0]);
    q.rotate_y(angles[1]);
    direction = q.apply(1.0f, 0.0f, 0.0f);
  } else {
    gx(116, {1});
    gx_matrix(9, hand);
    gx(18, {fbits(g.offset[0]), fbits(g.offset[1]), fbits(g.offset[2])});
    gx(134, {g.turns[0], g.turns[1], g.turns[2]});
    gx(21, {0x8000});
    const Gxu::Out p = gx(32);
    at = {p.f(0), p.f(1), p.f(2)};
    const Gxu::Out a = gx(113);
    for (U k = 0; k < 3; ++k) angles[k] = a.words[k];
    gx(33);
    gx(22, {angles[0]});
    gx(21, {angles[1]});
    const Gxu::Out d = gx(26, {fbits(1.0f), 0, 0});
    gx(6);
    gx(6);
    direction = {d.f(0), d.f(1), d.f(2)};
  }
  for (U k = 0; k < 3; ++k) {
    mem.setf32(t + 32 + 4 * k, at[k]);
    mem.setf32(t + 916 + 4 * k, direction[k]);
  }
  mem.set32(t + 800, angles[2]);
  mem.set32(t + 820, right ? 1 : 0);
  if (right)
    axe_hand_model_hide(obj, 8, kEmptyRight);
  else
    axe_hand_model_hide(obj, 5, kEmptyLeft);
  mem.set32(t + kKit, 0);
  const F radius = mem.f32(kKitRadii + 52 * mem.u32(obj + kKit));
  obj_clear_37c(t);
  mem.set32(t + 148, mem.u32(obj + 148));
  mem.set32(t + 872, mem.u32(obj + 872));
  mem.set16(t + 100, mem.u16(obj + 100));
  mem.set32(t + 808, 0);
  mem.set32(t + kTimer, 0);
  mem.set16(t + 106, 1);  // light set
  mem.set16(t + 104, 2);  // draw kind
  mem.set32(t + 88, 1);
  mem.set16(t + 108, 0);
  mem.set16(t + 204, 0xFFFF);  // no body type
  mem.set32(t + 820, mem.u32(t + 820) | static_cast<U>(2 * mem.s8(kThrowRows + 24 * row + 1)));
  mem.set32(t + 200, 0);
  mem.set8(t + 964, mem.u8(t + 964) & ~4u);
  mem.setf32(t + 144, radius);
  mem.set8(t + 743, 0xFF);
  mem.set32(t + 84, kAxeModel);
  mem.set16(t + 112, mem.u16(mem.u32(kKits + 12) + 2));
}

// Act 3: the drum.
template <class L>
auto Game<L>::kind32_kit_row(U obj) -> U {
  return kKits + static_cast<U>(88 * sword(obj + kKit));
}

template <class L>
void Game<L>::kind32_act3_drum(U obj) {
  const U spawn = kind32_spawn(obj);
  const I k = mem.s8(spawn + 2);
  const U carry = static_cast<U>(mem.s16(kKits + static_cast<U>(88 * k)));
  if ((mem.u8(spawn + 12) & 3) == 0) {
    set_motion(obj, carry);
  } else {
    set_motion(obj, kCarryStance);
    set_motion2(obj, carry);
  }
  const bool still = (mem.u8(spawn + 3) & 0xE) == 6;
  if (still) mem.set16(obj + kDeathStyle, 1);
  kind32_flag(obj + kLayerFlags, 0x01, still);
  mem.set32(obj + kActWord, 0);
  mem.set32(obj + kSignal, 0);
  setword(obj + kKit, k);
  const U t = task_create(kHeldObject, 968);
  setword(t + kKit, k);
  mem.set32(t + 148, mem.u32(obj + 148));
  mem.set32(t + 872, mem.u32(obj + 872));
  mem.set16(t + 100, mem.u16(obj + 100));
  kind32_carry_wait_start(obj);
}

template <class L>
void Game<L>::kind32_carry_wait_start(U obj) {
  setword(obj + kTimer, mem.s16(kind32_spawn(obj) + 6));
  mem.set32(obj, kCarrying);
  kind32_carry_wait(obj);
}

// Carries until the timer ends, then throws once the other attack position is free.
template <class L>
void Game<L>::kind32_carry_wait(U obj) {
  const I left = count_down(obj + kTimer);
  if (left != 1) {
    kind32_hits(obj);
    return;
  }
  if (attack_front_busy(obj) != 0) {
    setword(obj + kTimer, 1);
    kind32_hits(obj);
    return;
  }
  kind32_throw_start(obj);
}

template <class L>
void Game<L>::kind32_throw_start(U obj) {
  body_second_motion(obj, 0);
  const bool low = (mem.u8(kind32_spawn(obj) + 12) & 3) == 2;
  set_motion(obj, low ? kLowThrow : static_cast<U>(mem.s16(kind32_kit_row(obj) + 4)));
  mem.set32(obj, kThrowing);
  kind32_throw(obj);
}

template <class L>
void Game<L>::kind32_throw(U obj) {
  if ((mem.u8(obj + kMotionFlags) & 0x10) != 0) {
    kind32_throw_end(obj);
    return;
  }
  if (mem.s16(obj + kMotionFrame) >= mem.s16(kind32_kit_row(obj) + 6))
    mem.set32(obj + kActWord, mem.u32(obj + kActWord) | 0x10);
  kind32_hits(obj);
}

template <class L>
void Game<L>::kind32_throw_end(U obj) {
  set_motion_blend(obj, kind32_stance_motion(), 0, 8);
  mem.set32(obj, kAfterThrow);
  setword(obj + kTimer, mem.s16(kind32_spawn(obj) + 10));
  kind32_throw_end_wait(obj);
}

template <class L>
void Game<L>::kind32_throw_end_wait(U obj) {
  const I left = count_down(obj + kTimer);
  if (left != 1)
    kind32_hits(obj);
  else
    kind32_end_as_spawn_says(obj);
}

template <class L>
void Game<L>::kind32_throw_done(U obj) {
  kind32_deactivate(obj);
}

// The drum shot out of the hands: the kit's reaction motion, then the ending.
template <class L>
void Game<L>::kind32_hit_react(U obj) {
  const I step = mem.s16(obj + kStep);
  if (step == 0) {
    body_second_motion(obj, 0);
    set_motion(obj, static_cast<U>(mem.s16(kind32_kit_row(obj) + 8)));
    mem.set16(obj + kStep, 1);
  }
  if ((step == 0 || step == 1) && kind32_motion_near_end(obj))
    kind32_end_as_spawn_says(obj);
  else
    kind32_hits(obj);
}

// A hit while carrying: an arm that lost its intact model can carry no more.
template <class L>
void Game<L>::kind32_act3_after_hit(U obj) {
  const U intact = mem.u32(mem.u32(L::kBodyDefs + 4 * static_cast<U>(mem.s16(obj + 204))) + 28);
  if (body_node_model(obj, 5) != mem.u32(intact + 32) || body_node_model(obj, 8) != mem.u32(intact + 36))
    mem.set32(obj + kActWord, mem.u32(obj + kActWord) | 2);
  mem.set32(obj, kHitWait);
  kind32_act3_hit_wait(obj);
}

template <class L>
void Game<L>::kind32_act3_hit_wait(U obj) {
  if (kind32_hit_reaction_done(obj, kRecover) == 0) kind32_hits(obj);
}

template <class L>
void Game<L>::kind32_act3_recover(U obj) {
  if ((mem.u32(obj + kActWord) & 7) != 0)
    kind32_end_as_spawn_says(obj);
  else
    kind32_carry_resume(obj);
}

// Takes the drum up again: the stance with the carry motion on the second layer.
template <class L>
void Game<L>::kind32_carry_resume(U obj) {
  set_motion_blend(obj, kCarryStance, 8, 8);
  set_motion2_at_frame(obj, static_cast<U>(mem.s16(kind32_kit_row(obj))), 8, 8);
  mem.set32(obj, kCarrying);
  setword(obj + kTimer, mem.s16(kind32_spawn(obj) + 8));
  kind32_carry_wait(obj);
}

template auto Game<A>::kind32_release_frame(U) -> I;
template void Game<A>::kind32_axe_throw_row(U, U);
template void Game<A>::kind32_axe_release(U, U);
template auto Game<A>::kind32_kit_row(U) -> U;
template void Game<A>::kind32_act3_drum(U);
template void Game<A>::kind32_carry_wait_start(U);
template void Game<A>::kind32_carry_wait(U);
template void Game<A>::kind32_throw_start(U);
template void Game<A>::kind32_throw(U);
template void Game<A>::kind32_throw_end(U);
template void Game<A>::kind32_throw_end_wait(U);
template void Game<A>::kind32_throw_done(U);
template void Game<A>::kind32_hit_react(U);
template void Game<A>::kind32_act3_after_hit(U);
template void Game<A>::kind32_act3_hit_wait(U);
template void Game<A>::kind32_act3_recover(U);
template void Game<A>::kind32_carry_resume(U);

}  // namespace vesk::port

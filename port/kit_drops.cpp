// The ends of two kinds of held object: a kit falls apart into two pieces
// that fly off to either side of the carrier, bounce twice on the default
// floor, blink and vanish; a barrel stays where it is, plays its break-up
// through 70 models, blinks for the last 40 and vanishes.
#include <utility>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Program ROM: a piece's velocity and acceleration before they are turned.
constexpr U kPieceVelocity = 0xC9D40, kPieceAcceleration = 0xC9D4C;

constexpr U kPieceBounce = 0x82320, kBreakup = 0x82E80;
constexpr U kKitPiece = 0x15F, kSecondPiece = 0x161;
constexpr I kBreakBefore = 0x689, kBreakBlinks = 0x6A7, kBreakLast = 0x6CF;
constexpr std::uint8_t kBlink = 4;
constexpr U kPieceTurn = 512;
constexpr F kRebound = -0.6f;

}  // namespace

template <class L>
void Game<L>::held_kit_drop1(U obj) {
  held_kit_drop(obj);
}

template <class L>
void Game<L>::held_kit_drop2(U obj) {
  held_kit_drop(obj);
}

// Splits the kit: it becomes one piece and a new task the other, leaving
// 45 degrees to either side of the carrier's heading.
template <class L>
void Game<L>::held_kit_drop(U kit) {
  const U heading = mem.u32(mem.u32(kit + 24) + 48);
  mem.set16(kit + 112, 0);
  held_uncount();
  enemy_free_extras(kit);
  const U piece = task_create(kPieceBounce, 968);
  for (U k = 0; k < 12; ++k) mem.set32(piece + 32 + 4 * k, mem.u32(kit + 32 + 4 * k));
  mem.set32(piece + 144, mem.u32(kit + 144));
  mem.set32(piece + 796, 0);
  mem.set32(piece + 812, mem.u32(kit + 812));
  mem.set32(kit + 800, 1);
  mem.set32(piece + 84, kSecondPiece);
  mem.set16(kit + 102, 0);
  mem.set32(kit + 84, kKitPiece);
  mem.set16(piece + 102, 0);
  // The current matrix applied to the piece's two ROM vectors.
  const auto launch = [&](U obj) {
    for (const auto& [from, to] : {std::pair{kPieceAcceleration, obj + 132}, std::pair{kPieceVelocity, obj + 120}}) {
      if (pc_path()) {
        pc_matrix_transform8(mem.f32(from), mem.f32(from + 4), mem.f32(from + 8), to, to + 4, to + 8);
        continue;
      }
      const Gxu::Out v = gx(26, {mem.u32(from), mem.u32(from + 4), mem.u32(from + 8)});
      for (U k = 0; k < 3; ++k) mem.set32(to + 4 * k, v.words[k]);
    }
  };
  if (pc_path()) {
    pc_matrix_push();
    pc_matrix_identity8();
    pc_matrix_rotate_y7(heading);
    pc_matrix_rotate_y7(0xE000);
    launch(kit);
    pc_matrix_rotate_y7(0x4000);
    launch(piece);
    pcm_pop();
  } else {
    gx(33);
    gx(21, {heading});
    gx(21, {0xE000});
    launch(kit);
    gx(21, {0x4000});
    launch(piece);
    gx(6);
  }
  mem.set32(kit, kPieceBounce);
  held_kit_piece_bounce(kit);
}

// A piece turns a 128th of a turn a frame about its x axis; at its first
// two floor contacts it rebounds with 60 % of its speed, blinking from the
// second, and at the third it goes.
template <class L>
void Game<L>::held_kit_piece_bounce(U p) {
  const U phase = mem.u16(p + 102);
  if (phase >= 2) return held_object_draw(p);
  if (phase == 0) {
    mem.set32(p + 88, 0);
    mem.set8(p + 964, mem.u8(p + 964) & ~kBlink);
    mem.set32(p + 748, 0);
    mem.set16(p + 102, 1);
  }
  const F y0 = mem.f32(p + 36);
  held_move(p);
  mem.set32(p + 44, mem.u32(p + 44) + (mem.u32(p + 796) != 0 ? kPieceTurn : 0u - kPieceTurn));
  if (mem.f32(p + 36) < mem.f32(L::kDefaultFloor)) {
    const F vy = mem.f32(p + 124) * kRebound;
    mem.setf32(p + 124, vy);
    mem.setf32(p + 36, y0 + vy);
    const I contacts = sword(p + 748);
    if (contacts == 1) mem.set8(p + 964, mem.u8(p + 964) | kBlink);
    setword(p + 748, contacts + 1);
    if (contacts >= 2) return task_exit();
  }
  held_object_draw(p);
}

template <class L>
void Game<L>::held_kit_barrel_drop(U barrel) {
  mem.set16(barrel + 112, 0);
  held_uncount();
  enemy_free_extras(barrel);
  mem.set32(barrel, kBreakup);
  mem.set16(barrel + 102, 0);
  held_kit_barrel_breakup(barrel);
}

template <class L>
void Game<L>::held_kit_barrel_breakup(U b) {
  const U phase = mem.u16(b + 102);
  if (phase >= 2) return held_object_draw(b);
  if (phase == 0) {
    mem.set32(b + 88, 0);
    mem.set32(b + 748, 0);
    setword(b + 84, kBreakBefore);
    mem.set8(b + 964, mem.u8(b + 964) & ~kBlink);
    mem.set16(b + 102, 1);
  }
  const I d = sword(b + 84);
  if (d >= kBreakBlinks) mem.set8(b + 964, mem.u8(b + 964) | kBlink);
  setword(b + 84, d + 1);
  if (d >= kBreakLast) return task_exit();
  held_object_draw(b);
}

template void Game<A>::held_kit_drop1(U);
template void Game<A>::held_kit_drop2(U);
template void Game<A>::held_kit_drop(U);
template void Game<A>::held_kit_piece_bounce(U);
template void Game<A>::held_kit_barrel_drop(U);
template void Game<A>::held_kit_barrel_breakup(U);

}  // namespace vesk::port

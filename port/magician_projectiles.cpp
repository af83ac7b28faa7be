// The Magician's projectiles: the fireballs made in his hands, the barrage's
// holder and its shots made at a body part, and the fiery object that the
// intro figure throws; the model matrix that every effect task of the boss
// draws with.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kFireball = 0x73010, kBarrageShot = 0x74150, kBarrageHolder = 0x74C70, kIntroObject = 0x739D0;
constexpr U kFirstFireModel = 7064, kFirstShotModel = 7456;
constexpr F kFullScale = 1.75f, kFireGrowth = 0.5f, kShotGrowth = 0.01f;
constexpr U kLungeFireball = 2;
constexpr I kSlowVolley = 2, kSlowDelay = 35;

}  // namespace

template <class L>
void Game<L>::magician_effect_matrix(U task) {
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  gx(20, {mem.u32(task + 44)});
  gx(22, {mem.u32(task + 52)});
  const U s = mem.u32(task + 148);
  gx(19, {s, s, s});
}

template <class L>
void Game<L>::magician_fireball_spawn(U obj, U kind) {
  const U task = task_create(kFireball, 968);
  task_clear_work(task);
  mem.set32(obj + 796, mem.u32(obj + 796) + 1);
  const U spawn = mem.u32(obj + 860);
  mem.set32(task + 860, obj);
  mem.set32(task + 800, kind);
  mem.set32(task + 808, 0);
  mem.set32(task + 88, 1);
  mem.set32(task + 812, mem.u32(obj + 812));
  mem.setf32(task + 148, 0.0f);
  mem.setf32(task + 144, 0.0f);
  mem.set32(task + 748, 0);
  mem.set32(task + 756, 0);
  mem.setf32(task + 828, kFullScale);
  mem.set32(task + 820, mem.u32(obj + 796));
  mem.set32(task + 84, kFirstFireModel);
  mem.set16(task + 736, 255);
  const std::uint16_t hp = mem.u8(spawn + 11);
  mem.set16(task + 114, hp);
  mem.set16(task + 112, hp);
  mem.set16(task + 96, 0);
  mem.set16(task + 92, mem.u16(obj + 92));
  mem.set32(task + 752, static_cast<U>(static_cast<I>(mem.s8(spawn + (kind == kLungeFireball ? 17 : 13)))));
  mem.setf32(task + 832, kFireGrowth);
  const bool slow = kind != kLungeFireball && mem.s32(obj + 812) == kSlowVolley;
  mem.set32(task + 816, slow ? kSlowDelay : 0);
}

template <class L>
void Game<L>::magician_barrage_spawn(U obj) {
  const U task = task_create(kBarrageHolder, 968);
  task_clear_work(task);
  mem.set32(task + 860, obj);
  mem.set32(task + 88, 1);
  for (U k = 0; k < 12; k += 4) mem.set32(task + 32 + k, mem.u32(obj + 32 + k));
  mem.set8(task + 743, 255);
  mem.set16(task + 96, 0);
  enemy_slot_take(task);
}

template <class L>
void Game<L>::magician_barrage_shot(U obj, U part) {
  const U task = task_create(kBarrageShot, 968);
  task_clear_work(task);
  mem.set32(task + 88, 1);
  mem.set32(task + 84, kFirstShotModel);
  mem.set16(task + 736, 255);
  mem.set32(task + 860, obj);
  mem.set16(task + 96, 0);
  mem.setf32(task + 148, 0.0f);
  mem.setf32(task + 144, 0.0f);
  mem.set32(task + 756, 0);
  mem.setf32(task + 828, kFullScale);
  const std::uint16_t hp = mem.u8(mem.u32(obj + 860) + 18);
  mem.set16(task + 114, hp);
  mem.set16(task + 112, hp);
  const Gxu::Out at = boss_stored_xform(1, mem.u32(part + 92), mem.u32(part + 96), mem.u32(part + 100));
  for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, at.words[k]);
  mem.set32(task + 812, 0);
  mem.setf32(task + 832, kShotGrowth);
}

template <class L>
void Game<L>::magician_intro_object_spawn(U obj) {
  const U task = task_create(kIntroObject, 968);
  task_clear_work(task);
  mem.set32(obj + 796, mem.u32(obj + 796) + 1);
  mem.set32(task + 860, obj);
  mem.set32(task + 808, 0);
  mem.setf32(task + 148, 0.0f);
  mem.set32(task + 748, 0);
  mem.set32(task + 88, 1);
  mem.set32(task + 84, kFirstFireModel);
  mem.set16(task + 736, 255);
  mem.setf32(task + 828, kFullScale);
  mem.set32(task + 816, 0);
  mem.setf32(task + 832, kFireGrowth);
  mem.set32(task + 752, static_cast<U>(static_cast<I>(mem.s8(mem.u32(obj + 860) + 7))));
}

template void Game<A>::magician_effect_matrix(U);
template void Game<A>::magician_fireball_spawn(U, U);
template void Game<A>::magician_barrage_spawn(U);
template void Game<A>::magician_barrage_shot(U, U);
template void Game<A>::magician_intro_object_spawn(U);

}  // namespace vesk::port

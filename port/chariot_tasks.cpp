// The small tasks around ror Azavedu: the companions made at its entry (the
// hit box that makes the armoured boss shootable, the title card with its
// camera flight, the life bar) and its effects (the spark of a shot on the
// armour and its animation, the glow of a shot on the hit box, the armour
// pieces that fly off when the armour breaks, and the dust of a landing).
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr I kArmoured = 35;
constexpr U kShotBits = 0x106;
constexpr U kTitleSprites = 0x1004000;
constexpr float kTitleCameraFrame = 390.0f;
constexpr I kTitleFrames = 180, kTitlePath = 32;
constexpr U kSparkTask = 0x9AE20, kGlowTask = 0x9AB90, kPieceTask = 0x9ADD0, kPieceFade = 0x99570,
            kDustTask = 0x9AF10;
constexpr U kPieceModels = 0xCA7B0;  // 16 bytes a role class: base model, no-piece value
constexpr I kSparkFirst = 138, kSparkLast = 160, kGlowFirst = 521, kGlowLast = 611;
constexpr I kDustFirst = 3385, kDustLast = 3414;
constexpr I kPieceShown = 78, kPieceGone = 116;
constexpr U kHidden = 4;  // +964
constexpr I kMatrixClasses = 19;

}  // namespace

template <class L>
void Game<L>::chariot_hitbox_task(U task) {
  const U boss = mem.u32(task + 24);
  const U rec = chariot_rec(boss);
  mem.set16(task + 204, mem.u16(boss + 204));
  if ((mem.u32(rec + 8) & 1) != 0) {
    mem.set32(rec + 4, mem.u32(rec + 4) & ~1u);
    return task_exit();
  }
  const Gxu::Out v = boss_stored_xform(0, mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40));
  for (U k = 0; k < 3; ++k) mem.set32(task + 56 + 4 * k, v.words[k]);
  mem.set32(task + 88, mem.u32(task + 88) & ~kShotBits);
  // The host lists the box for the shots only while the boss stands.
  if (!pc_path() || chariotLanded == 1) depth_list_add(task);
}

template <class L>
void Game<L>::chariot_title_card(U task) {
  // The camera words the flight takes over, and where each is kept.
  constexpr std::pair<U, U> kSaved[] = {{L::kCameraEye, 916},     {L::kCameraAim, 928},
                                        {L::kCameraEye + 4, 920}, {L::kCameraAim + 4, 932},
                                        {L::kCameraEye + 8, 924}, {L::kCameraAim + 8, 936}};
  if (mem.s16(task + 102) == 0) {
    if (mem.f32(L::kCameraFrame) != kTitleCameraFrame) return;
    for (const auto& [word, at] : kSaved) mem.set32(task + at, mem.u32(word));
    if (boss_on()) boss_event(1);
    mem.set32(L::kCameraHold, 1);
    sprite_place(kTitleSprites, 1, 0, 33, 5, 220);
    sprite_place(kTitleSprites, 1, 0, 7, 5, 223);
    mem.set16(task + 102, 1);
    mem.set32(task + 80, 0);
  }
  if (mem.s16(task + 102) == 1) {
    const I n = mem.s32(task + 80);
    if (n == kTitleFrames) {
      for (const auto& [word, at] : kSaved) mem.set32(word, mem.u32(task + at));
      mem.set32(L::kCameraHold, 0);
      sprite_draw(kTitleSprites, 33, 5, 220);
      sprite_draw(kTitleSprites, 7, 5, 223);
      if (boss_on()) boss_event(2);
      return task_exit();
    }
    LocalScope scope(*this);
    const U scratch = local_alloc(16);
    camera_path_eval(kTitlePath, static_cast<F>(n), L::kCameraEye, L::kCameraAim, scratch, scratch + 4);
  }
  mem.set32(task + 80, mem.u32(task + 80) + 1);
}

// The bar comes 20 frames into the fight's camera; only then are the hit
// points scaled for three or four seats.
template <class L>
void Game<L>::chariot_life_bar_task(U task) {
  const U boss = mem.u32(task + 24);
  const U hp = boss + 112;
  if (life_bar_follow(task, mem.u32(L::kCameraMode) == 2, hp, hp) || mem.s16(task + 102) != 3) return;
  if (life_bar_update(mem.s16(hp), 1) != -1) return;
  mem.set32(chariot_rec(boss) + 4, mem.u32(chariot_rec(boss) + 4) & ~2u);
  task_exit();
}

template <class L>
void Game<L>::chariot_spark(U position) {
  const U t = task_create(kSparkTask, 968);
  const Gxu::Out w = boss_stored_xform(1, mem.u32(position), mem.u32(position + 4), fbits(mem.f32(position + 8) - 4.0f));
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, w.words[k]);
  mem.set32(t + 84, kSparkFirst);
}

template <class L>
void Game<L>::chariot_spark_anim(U task) {
  const I v = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(v + 1));
  if (v == kSparkLast) return task_exit();
  gx(5);
  prop_translate(task);
  prop_billboard();
  prop_scale(2.0f);
  geo_draw_model(static_cast<U>(v + 1));
  gx(6);
}

// The glow is pulled toward the eye along the line of sight, 5 nearer but
// no nearer than 10, so the armour does not hide it.
template <class L>
void Game<L>::chariot_hit_glow(U task) {
  const I v = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(v + 1));
  if (v == kGlowLast) return task_exit();
  const U box = mem.u32(task + 860);
  if (mem.s16(box + 204) != kArmoured) return task_exit();
  gx(5);
  prop_translate(box);
  prop_billboard();
  prop_scale(2.0f);
  const Gxu::Out t = gx(32);
  const F x = t.f(0), y = t.f(1), z = t.f(2);
  const F k = std::max(z - 5.0f, 10.0f);
  gx(136, {fbits(x * k / z), fbits(y * k / z), fbits(k)});
  geo_draw_model(static_cast<U>(v + 1));
  gx(6);
}

template <class L>
void Game<L>::chariot_hit_glow_spawn(U hitbox) {
  const U t = task_create(kGlowTask, 968);
  mem.set32(t + 860, hitbox);
  mem.set32(t + 84, kGlowFirst);
}

template <class L>
void Game<L>::chariot_armour_break_parts(U obj) {
  part_tree_walk(mem.u32(obj + 200), [&](U node) { chariot_armour_pieces_spawn(node); });
}

// A piece stays where its part was last drawn, turned as the part was.
template <class L>
void Game<L>::chariot_armour_pieces_spawn(U node) {
  if (mem.u32(node) == 0) return;
  const U t = task_create(kPieceTask, 968);
  task_clear_work(t);
  const I role = chariot_role_class(node);
  const U row = kPieceModels + 16 * static_cast<U>(role);
  mem.set32(t + 800, static_cast<U>(static_cast<I>(mem.s16(row))));
  for (U k = 0; k < 6; ++k) mem.setf32(t + 120 + 4 * k, 0.0f);
  mem.set32(t + 804, static_cast<U>(static_cast<I>(mem.s16(row + 2))));
  if (role < 0 || role >= kMatrixClasses) return;
  const U matrix = L::kChariotPartMatrices + 48 * static_cast<U>(role);
  if (pc_path()) {
    pm::Matrix world = pm_m1();
    world.mul(pm_copro_words_at(matrix).m.data());
    for (U k = 0; k < 3; ++k) mem.setf32(t + 32 + 4 * k, world.m[9 + k]);
    const pm::Matrix saved = pm_cur();
    pm_cur() = world;
    pmx_matrix_angles8(t + 52, t + 48, t + 44);
    pm_cur() = saved;
    return;
  }
  std::array<U, 12> words;
  for (U k = 0; k < 12; ++k) words[k] = mem.u32(matrix + 4 * k);
  Gxu::Out out;
  copro(127, words.data(), 12, out);
  gx(119, {1});
  const Gxu::Out a = gx(113);
  mem.set32(t + 52, a.words[0]);
  mem.set32(t + 48, a.words[1]);
  mem.set32(t + 44, a.words[2]);
  const Gxu::Out p = gx(32);
  for (U k = 0; k < 3; ++k) mem.set32(t + 32 + 4 * k, p.words[k]);
  gx(6);
}

// A part that shows no piece (its no-piece value set) ends at once.
template <class L>
void Game<L>::chariot_armour_piece_reset(U task) {
  mem.set16(task + 102, 0);
  mem.set32(task + 796, 0);
  mem.setf32(task + 64, 32768.0f);
  mem.set8(task + 964, mem.u8(task + 964) & ~kHidden);
  if (mem.s32(task + 804) != 0) return task_exit();
  mem.set32(task, kPieceFade);
  chariot_armour_piece_fade(task);
}

// The piece shows its base model and the 39 after it over 79 frames, is then
// hidden, and ends after 117 frames.
template <class L>
void Game<L>::chariot_armour_piece_fade(U task) {
  const auto count = [&] {
    const I v = mem.s32(task + 796);
    mem.set32(task + 796, static_cast<U>(v + 1));
    return v;
  };
  switch (mem.s16(task + 102)) {
    case 0:
      if (count() <= kPieceShown) break;
      mem.set8(task + 964, mem.u8(task + 964) | kHidden);
      mem.set16(task + 102, 1);
      [[fallthrough]];
    case 1:
      if (count() > kPieceGone) return task_exit();
      break;
    case 2: return task_exit();
    default: break;
  }
  if ((mem.u8(task + 964) & kHidden) != 0) return;
  const U model = static_cast<U>(mem.s32(task + 800) + mem.s32(task + 796) / 2);
  mem.set32(task + 84, model);
  gx(5);
  prop_translate(task);
  gx(134, {mem.u32(task + 52), mem.u32(task + 48), mem.u32(task + 44)});
  geo_draw_model(model);
  gx(6);
}

template <class L>
void Game<L>::chariot_landing_dust(U obj) {
  const U t = task_create(kDustTask, 88);
  mem.set32(t + 48, 0);
  mem.set32(t + 32, mem.u32(obj + 32));
  mem.set32(t + 36, mem.u32(L::kDefaultFloor));
  mem.set32(t + 40, mem.u32(obj + 40));
  mem.set32(t + 84, kDustFirst);
}

template <class L>
void Game<L>::chariot_landing_dust_anim(U task) {
  const I v = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(v + 1));
  if (v > kDustLast) return task_exit();
  gx(5);
  prop_translate(task);
  gx(21, {mem.u32(task + 48)});
  prop_scale(1.0f);
  geo_draw_model(static_cast<U>(v + 1));
  gx(6);
}

template void Game<A>::chariot_hitbox_task(U);
template void Game<A>::chariot_title_card(U);
template void Game<A>::chariot_life_bar_task(U);
template void Game<A>::chariot_spark(U);
template void Game<A>::chariot_spark_anim(U);
template void Game<A>::chariot_hit_glow(U);
template void Game<A>::chariot_hit_glow_spawn(U);
template void Game<A>::chariot_armour_break_parts(U);
template void Game<A>::chariot_armour_pieces_spawn(U);
template void Game<A>::chariot_armour_piece_reset(U);
template void Game<A>::chariot_armour_piece_fade(U);
template void Game<A>::chariot_landing_dust(U);
template void Game<A>::chariot_landing_dust_anim(U);

}  // namespace vesk::port

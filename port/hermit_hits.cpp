// What the Hermit does every frame after its act: the frame's damage with the
// hit reaction, the score and the death; the drawing with the part hook that
// finds the spit origin and flashes the hit parts; and the companion tasks:
// the title card, the life bar, the death sequence and the small sound and
// dust tasks.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kReacting = 0x10000000, kShotBits = 0x106;
constexpr U kDeath = 0x879E0, kDeathSounds = 0x87B10;
constexpr U kHitCue = 0xC9FDC, kDropCue = 0xC9FE8, kDeathCueA = 0xC9FF0, kDeathCueB = 0xC9FF4;
constexpr U kThudCue = 0xA00002, kCollapseCue = 0xA0123A;
constexpr I kKillPoints = 1500, kFlashFrames = 48, kHitReaction = 32;
constexpr I kSpitClass = 1, kBodyClass = 27;
constexpr U kSpitOffset = 0xCA130;  // the spit origin on its part (three floats)
constexpr F kHostSpitOffset[] = {0.0f, -2.0f, -5.0f};
constexpr U kFlashHeader = 0x802400;
constexpr U kWebModels = 6894;  // the 50 models the body parts carry, one a frame
constexpr U kDustScale = 0xCA14C;
constexpr U kTitleSprites = 0x1004000, kTitlePath = 92;
constexpr I kTitleFrames = 180;
constexpr I kDeathMotion = 46, kCollapseFrame = 190, kBossModeWait = 200;
constexpr U kFreeDead = 253;  // stage flag: PC Mode frees the dead boss
constexpr I kTitleBank = 63;

}  // namespace

template <class L>
void Game<L>::hermit_hits_and_draw(U obj) {
  const U rec = hermit_rec(obj);
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  mem.set32(L::kCreatureType, static_cast<U>(static_cast<I>(mem.s16(obj + 204))));
  enemy_part_hits(obj);
  const I damage = mem.s16(L::kFrameDamage);
  if (damage != 0 && (mem.u32(obj + 88) & kReacting) == 0) {
    mem.set32(obj + 88, mem.u32(obj + 88) | kReacting);
    mem.set16(obj + 112, static_cast<std::uint16_t>(mem.s16(obj + 112) - damage));
    if (mem.s16(obj + 112) > 0) {
      sound_cue(mem.u32(kHitCue));
      mem.set8(rec + 8, kFlashFrames);
      mem.set16(obj + 102, 0);
      mem.set16(obj + 96, kHitReaction);
    } else {
      kill_score_shooter(obj, kKillPoints);
      mem.set32(task_create(kDeathSounds, 88) + 80, 0);
      mem.set16(obj + 112, 0);
      mem.set16(obj + 102, 0);
      mem.set32(obj, kDeath);
    }
  }
  mem.set16(obj + 104, mem.u8(rec + 1) != 0 ? 3 : 0);
  if (mem.u8(rec + 8) != 0) mem.set8(rec + 8, static_cast<std::uint8_t>(mem.u8(rec + 8) - 1));
  object_draw(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + mem.u8(rec));
  mem.set8(rec, 0);
  hermit_view_point(obj);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kShotBits);
  depth_list_add(obj);
}

template <class L>
void Game<L>::hermit_part_draw_hook(U node) {
  const U obj = mem.u32(L::kBodyOwner);
  const U rec = hermit_rec(obj);
  const U role = mem.u32(node + 56);
  const I cls = mem.s8(L::kPartTable + 248 * static_cast<U>(mem.s16(obj + 204)) + 8 * role + 3);
  if (cls == mem.u8(rec + 4)) mem.set16(L::kReferencePart, 1);
  if (cls == kSpitClass) {
    Gxu::Out w;
    if (pc_path()) {
      const auto p = pm_cur().apply(kHostSpitOffset[0], kHostSpitOffset[1], kHostSpitOffset[2]);
      w = boss_stored_xform(1, fbits(p[0]), fbits(p[1]), fbits(p[2]));
    } else {
      gx(5);
      gx(119, {1});
      w = gx(26, {mem.u32(kSpitOffset), mem.u32(kSpitOffset + 4), mem.u32(kSpitOffset + 8)});
      gx(6);
    }
    for (U k = 0; k < 3; ++k) mem.set32(rec + 400 + 4 * k, w.words[k]);
  }
  const U model = mem.u32(node);
  if (cls != kBodyClass) return geo_draw_model(model);
  const U web = kWebModels + static_cast<U>(mem.s32(L::kSpriteFrame) % 50);
  if (mem.u8(rec + 8) != 0 && (mem.u8(L::kFrameCounter) & 1) != 0) {
    hermit_flash_draw(model);
    return hermit_flash_draw(web);
  }
  geo_draw_model(model);
  geo_draw_model(web);
}

// One model drawn flat in the flash colour: the current matrix and the
// model's descriptor go to the geometrizer's data port, with the flash
// header in place of the descriptor's own.
template <class L>
void Game<L>::hermit_flash_draw(U model) {
  const Gxu::Out m = gx(17);
  hw_write32(L::kMatrixSelect, L::kMatrixSelectWord);
  const U port = mem.u32(L::kGeoDataPort);
  for (U k = 0; k < 12; ++k) hw_write32(port, m.words[k]);
  hw_write32(L::kBlockDraw, L::kBlockDrawWord);
  const U desc = L::kModelDescriptors + 16 * model;
  for (const U w : {mem.u32(desc), kFlashHeader, mem.u32(desc + 8), mem.u32(desc + 12)}) hw_write32(port, w);
}

template <class L>
void Game<L>::hermit_title_task(U task) {
  // The camera words the flight takes over, and where each is kept.
  constexpr std::pair<U, U> kSaved[] = {{L::kCameraEye, 916},     {L::kCameraEye + 4, 920},
                                        {L::kCameraEye + 8, 924}, {L::kCameraAim, 928},
                                        {L::kCameraAim + 4, 932}, {L::kCameraAim + 8, 936}};
  if (mem.s16(task + 102) == 0) {
    if (mem.u8(hermit_rec(mem.u32(task + 24)) + 6) == 0) return;
    for (const auto& [word, at] : kSaved) mem.set32(task + at, mem.u32(word));
    mem.set32(L::kCameraHold, 1);
    mem.set32(task + 80, 0);
    mem.set16(task + 102, 1);
  }
  const I c = mem.s32(task + 80);
  if (c == kTitleFrames) {
    for (const auto& [word, at] : kSaved) mem.set32(word, mem.u32(task + at));
    mem.set32(L::kCameraHold, 0);
    sprite_draw(kTitleSprites, 1, 6, 222);
    sprite_draw(kTitleSprites, 33, 34, 225);
    boss_event(2);
    return task_exit();
  }
  if (c == 1) {
    boss_event(1);
    sprite_place(kTitleSprites, 1, 0, 1, 6, 222);
    sprite_place(kTitleSprites, 1, 0, 33, 34, 225);
  }
  {
    LocalScope scope(*this);
    const U s = local_alloc(16);
    camera_path_eval(kTitlePath, static_cast<F>(c), L::kCameraEye, L::kCameraAim, s, s + 4);
  }
  mem.set32(task + 80, static_cast<U>(c + 1));
}

// The bar comes 20 frames after the event word turns 2; only then are the
// hit points and their full value scaled for three or four seats.
template <class L>
void Game<L>::hermit_life_bar_task(U task) {
  const U boss = mem.u32(task + 24);
  if (life_bar_follow(task, mem.u8(L::kLetterboxTarget) == 2, boss + 112, hermit_rec(boss) + 10)) return;
  if (life_bar_update(mem.s16(boss + 112), 1) == -1) task_exit();
}

template <class L>
void Game<L>::hermit_death_sink(U obj) {
  switch (mem.s16(obj + 102)) {
    case 0:
      boss_event(4);
      mem.set32(obj + 52, 0);
      mem.setf32(obj + 36, -310.0f);
      sound_cue(kThudCue);
      set_motion(obj, kDeathMotion);
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1:
      if (!hermit_motion_end(obj)) {
        if (mem.s16(obj + 244) == kCollapseFrame) sound_cue(kCollapseCue);
        mem.set8(hermit_rec(obj), 1);
      } else if (boss_on()) {
        mem.set16(obj + 102, 3);
        mem.set32(obj + 748, kBossModeWait);
      } else {
        mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
        if (mem.u8(obj + 743) != 255) enemy_attack_slot_free(obj);
        sprite_bank_free(kTitleBank);
        mem.set16(obj + 102, 2);
      }
      break;
    case 2:
      // The dead boss stays in its last pose; PC Mode frees it on the event's word.
      if (pc_path() && mem.u8(L::kItemFlags + kFreeDead) == 1) {
        enemy_free_extras(obj);
        body_free_parts(obj);
        return task_exit();
      }
      break;
    default: {
      const I v = mem.s32(obj + 748);
      mem.set32(obj + 748, static_cast<U>(v - 1));
      if (v <= 1) boss_event(8);
    }
  }
  hermit_hits_and_draw(obj);
}

template <class L>
void Game<L>::hermit_hit_sounds(U task) {
  const I n = mem.s32(task + 80) + 1;
  mem.set32(task + 80, static_cast<U>(n));
  if (n == 1) sound_cue(mem.u32(kDeathCueA));
  if (n != 8) return;
  sound_cue(mem.u32(kDeathCueB));
  task_exit();
}

template <class L>
void Game<L>::hermit_drop_sound(U task) {
  const I n = mem.s32(task + 80) + 1;
  mem.set32(task + 80, static_cast<U>(n));
  if (n != 1 && n != 4) return;
  sound_cue(mem.u32(kDropCue));
  if (n == 4) task_exit();
}

template <class L>
void Game<L>::hermit_drop_dust(U task) {
  const I model = mem.s32(task + 84);
  mem.set32(task + 84, static_cast<U>(model + 1));
  if (model > 818) return task_exit();
  const U s = mem.u32(kDustScale);
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  gx(19, {s, s, s});
  geo_draw_model(static_cast<U>(model + 1));
  gx(6);
}

template void Game<A>::hermit_hits_and_draw(U);
template void Game<A>::hermit_part_draw_hook(U);
template void Game<A>::hermit_flash_draw(U);
template void Game<A>::hermit_title_task(U);
template void Game<A>::hermit_life_bar_task(U);
template void Game<A>::hermit_death_sink(U);
template void Game<A>::hermit_hit_sounds(U);
template void Game<A>::hermit_drop_sound(U);
template void Game<A>::hermit_drop_dust(U);

}  // namespace vesk::port

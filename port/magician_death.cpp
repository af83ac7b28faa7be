// The Magician's death: the score and the sounds, the first burst of part
// effects, the walk to the final spot, the closing scene's stage flags, the
// second burst, the death flash that hides him and, in the arcade game, the
// palette fade out and in around the change of colours; cut short in PC
// Mode and in boss mode. The death flash and the part effects are their own
// tasks.
#include "port/game.h"

#include <cmath>

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kFlash = 0x75200, kPartEffect = 0x74FC0;
constexpr I kKillPoints = 2500;
constexpr U kDeathSounds[] = {0xA01475, 0xA01466, 0xA00002};
constexpr U kFallCue = 0xA0131C, kSparkCue = 0xA0146E, kBurstCue = 0xA0145B, kFlashCue = 0xA0146F;
constexpr I kCollapseMotion = 94, kWrithe = 95, kStand = 96, kBow = 97;
constexpr I kPause = 60, kBossModeWait = 120, kLastFrames = 180, kEffectPeriod = 10, kWalkingPeriod = 50;
constexpr F kWalk = 0.35f;
// Raw float words: act 3 copies them with set32 into obj + 928 and act 4 reads them back with f32,
// so a new value has to be a float's bit pattern, not an integer.
constexpr U kFinalSpot[] = {0xC445C323, 0x423FAA7F, 0x451A0971};
constexpr U kWalkWord = 3;  // the letterbox word's value for the walk
constexpr U kFrozen = 0x04000000, kHidden = 0x02000000, kNoAttacker = 0x800;
constexpr U kScreenFade = 0x1800124, kNoFade = 0x7FFF;
constexpr I kFadeTop = 32;
// Stage flags of the death, offsets from the first stage flag.
enum : U {
  kDescending = 0x60,  // the descent's, cleared
  kFadeStarted = 0xDA,
  kBowDone = 0xDB,
  kLeave = 0xDC,
  kSecondBurst = 0xDD,
  kGone = 0xDE,
  kMoveAgain = 0xDF,
};
constexpr U kFlashModel = 7359, kFlashFirst = 7354, kFlashFade = 7361, kFlashLast = 7392;
constexpr F kFlashShrink = 0.03f;
constexpr I kFlashWait = 15;
constexpr U kEffectFirst = 490, kEffectLast = 511;
constexpr U kPartShot = 0x100;

}  // namespace

// The part number is odd, from 1 to 15: a draw of 3 asks for part 7. When body_find_part returns 0
// the call ends with neither effect nor cue.
template <class L>
void Game<L>::magician_random_part_effect(U obj, bool cue) {
  const U part = body_find_part(obj, static_cast<U>(2 * (rand() & 7) + 1));
  if (part == 0) return;
  magician_part_effect(part);
  if (cue) sound_cue(kSparkCue);
}

// A state machine on the act in obj + 96. The fallthrough starts the next act in the same call, so
// a finished act costs no extra frame, while a return keeps the act for the next call. The timed
// waits share the word at obj + 748, and several lengths, periods and colours come from the spawn
// record at obj + 860.
template <class L>
void Game<L>::magician_dying(U obj) {
  const U spawn = mem.u32(obj + 860);
  const auto next = [&](I act) { mem.set16(obj + 96, static_cast<std::uint16_t>(act)); };
  const auto flag = [&](U n) { return mem.u8(L::kItemFlags + n); };
  const auto over = [&] { return count_down(obj + 748) <= 1; };
  const I act = mem.s16(obj + 96);
  // During the walk and the bow obj + 748 counts up, on from what act 3 left in it. The act was
  // read before the switch, so the call that falls from act 3 into act 4 is not counted. Counts
  // 50, 100 and so on give a burst without a cue.
  if (act >= 4 && act <= 13) {
    const U n = mem.u32(obj + 748) + 1;
    mem.set32(obj + 748, n);
    if (n % kWalkingPeriod == 0) magician_random_part_effect(obj, false);
  }
  switch (act) {
    case 0:
      boss_event(4);
      magicianDeaths += 1;
      kill_score_shooter(obj, kKillPoints);
      obj_stop(obj);
      mem.set32(obj + 748, kPause);
      for (U s : kDeathSounds) sound_send3(s);
      mem.set8(L::kItemFlags + kDescending, 0);
      next(1);
      [[fallthrough]];
    case 1:
      if (!over()) return;
      set_motion_blend(obj, kCollapseMotion, 0, 4);
      next(2);
      [[fallthrough]];
    case 2:
      if (!motion_ended(obj)) return;
      set_motion_blend(obj, kWrithe, 0, 4);
      sound_cue(kFallCue);
      mem.set32(obj + 748, mem.u32(spawn + 144));
      next(3);
      [[fallthrough]];
    case 3:
      // Tested before over counts down, so the length that act 2 has just stored is tested too; a
      // remaining count of 20 gives an effect, 19 none.
      if (mem.s32(obj + 748) % kEffectPeriod == 0) magician_random_part_effect(obj, true);
      if (!over()) return;
      // Boss mode leaves for act 30, which waits and sends event 8. It thereby skips the walk, the
      // enemy counts of act 10, the flash and magician_dying_end.
      if (bossMode != 0) {
        next(30);
        mem.set32(obj + 748, kBossModeWait);
        return;
      }
      for (U k = 0; k < 3; ++k) mem.set32(obj + 928 + 4 * k, kFinalSpot[k]);
      mem.set8(L::kLetterboxTarget, kWalkWord);
      next(4);
      [[fallthrough]];
    case 4: {
      const F d[3] = {mem.f32(obj + 928) - mem.f32(obj + 32), mem.f32(obj + 932) - mem.f32(obj + 36),
                      mem.f32(obj + 936) - mem.f32(obj + 40)};
      const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
      for (U k = 0; k < 3; ++k) mem.set32(obj + 120 + 4 * k, u.words[k]);
      // Runs while obj + 120 still holds the unit direction; the next line reads those words back
      // from memory before scaling them to walking speed.
      magician_face_camera(obj);
      for (U k = 0; k < 3; ++k) mem.setf32(obj + 120 + 4 * k, mem.f32(obj + 120 + 4 * k) * kWalk);
      // The differences date from before this frame's step. Arrival means each axis is within one
      // step, 0.35; the position is not set to the exact spot here.
      if (std::abs(d[0]) > kWalk || std::abs(d[1]) > kWalk || std::abs(d[2]) > kWalk) return;
      obj_stop(obj);
      set_motion_blend(obj, kStand, 0, 4);
      next(10);
      [[fallthrough]];
    }
    case 10:
      // Act 10 moves on unconditionally, so the slot is freed and both enemy counts drop once per
      // death. A wait added to this act would repeat the subtraction.
      mem.set32(obj + 804, mem.u32(obj + 804) | kNoAttacker);
      enemy_attack_slot_free(obj);
      mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
      mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
      next(11);
      [[fallthrough]];
    case 11:
      magician_bow(obj);
      if (flag(kBowDone) != 1) return;
      next(12);
      [[fallthrough]];
    case 12:
      magician_bow(obj);
      if (flag(kLeave) != 1) return;
      next(13);
      if (flag(kMoveAgain) != 1) return;
      [[fallthrough]];
    case 13:
      if (flag(kMoveAgain) != 1) return;
      // kFrozen is lifted for the second burst and set again when act 15 ends.
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kFrozen);
      next(14);
      [[fallthrough]];
    case 14:
      if (flag(kSecondBurst) != 1) return;
      set_motion_blend(obj, kWrithe, 0, 4);
      mem.set32(obj + 748, mem.u32(spawn + 148));
      sound_cue(kBurstCue);
      next(15);
      [[fallthrough]];
    case 15: {
      const I period = mem.s32(spawn + 152);
      // A period of 0 has only 0 for its multiple.
      const I left = mem.s32(obj + 748);
      if (period != 0 ? left % period == 0 : left == 0) magician_random_part_effect(obj, true);
      if (!over()) return;
      mem.set32(obj + 748, 0);
      mem.set32(obj + 88, mem.u32(obj + 88) | kFrozen);
      next(16);
      [[fallthrough]];
    }
    case 16:
      if (!over()) return;
      next(17);
      [[fallthrough]];
    case 17:
      magician_death_flash_spawn(obj);
      if (pc_path()) {
        // The flash task still uses this task's work, obj + 88 to hide the boss and obj + 860 for
        // the fade, so the closing count has to outlast those steps.
        mem.set32(obj + 748, kLastFrames);
        next(21);
        return magician_dying_end(obj);
      }
      // Act 18 waits for this level to fall below 0. The fade-out is not started here but by
      // magician_death_flash, when its model reaches 7362.
      mem.set32(L::kFadeLevel, kFadeTop);
      next(18);
      [[fallthrough]];
    case 18:
      if (mem.s32(L::kFadeLevel) >= 0) return;
      // The colours change while the level is below 0, between the fade out and the fade in, so
      // the switch itself stays out of sight.
      color_row_set(0, mem.s32(spawn + 168));
      color_row_set(6, mem.s32(spawn + 172));
      mem.set32(obj + 748, mem.u32(spawn + 156));
      next(19);
      [[fallthrough]];
    case 19:
      if (!over()) return;
      // Act 20 waits for the level to climb from 0 to 33, one past kFadeTop; at 32 it still waits.
      mem.set32(L::kFadeLevel, 0);
      palette_fade_in_start(mem.u32(spawn + 164));
      next(20);
      [[fallthrough]];
    case 20:
      if (mem.s32(L::kFadeLevel) < kFadeTop + 1) return;
      mem.set16(L::kFadeRunning, 0);
      hw_write32(kScreenFade, kNoFade);
      mem.set16(L::kFadedInUse, 0);
      mem.set32(obj + 748, kLastFrames);
      next(21);
      [[fallthrough]];
    case 21: return magician_dying_end(obj);
    case 30:
      if (!over()) return;
      boss_event(8);
      return;
    default: return;
  }
}

// Can be called every frame: it acts once the standing motion has ended, and does nothing while
// obj + 208 holds another motion, such as the bow.
template <class L>
void Game<L>::magician_bow(U obj) {
  if (mem.s16(obj + 208) == kStand && motion_ended(obj)) set_motion_blend(obj, kBow, 0, 4);
}

// Called each frame of act 21 until the count runs out. task_exit comes last because the flag, the
// parts and the event must be dealt with while the task still runs.
template <class L>
void Game<L>::magician_dying_end(U obj) {
  if (count_down(obj + 748) > 1) return;
  mem.set8(L::kItemFlags + kGone, 1);
  body_free_parts(obj);
  boss_event(8);
  task_exit();
}

template <class L>
void Game<L>::magician_death_flash_spawn(U obj) {
  const U task = task_create(kFlash, 968);
  task_clear_work(task);
  mem.set32(task + 860, obj);
  // The position is copied once, so the flash stays where the boss was when it began.
  for (U k = 0; k < 12; k += 4) mem.set32(task + 32 + k, mem.u32(obj + 724 + k));
  mem.set32(task + 48, 0);
  mem.set32(task + 80, 0);
  mem.set32(task + 84, kFlashModel);
  mem.set16(task + 96, 0);
  mem.setf32(task + 148, 1.0f);
}

// Act 0 shrinks the first model from full size by 0.03 a call, reaching zero on the 34th; act 1
// holds; act 2 plays models 7354 to 7392, moving on every third call.
template <class L>
void Game<L>::magician_death_flash(U task) {
  const U boss = mem.u32(task + 860);
  switch (mem.s16(task + 96)) {
    case 0: {
      const F scale = mem.f32(task + 148) - kFlashShrink;
      mem.setf32(task + 148, scale);
      if (scale > 0.0f) break;
      mem.setf32(task + 148, 0.0f);
      mem.set32(task + 80, kFlashWait);
      mem.set16(task + 96, 1);
      [[fallthrough]];
    }
    case 1:
      if (count_down(task + 80) >= 2) break;
      mem.set32(task + 84, kFlashFirst);
      mem.setf32(task + 148, 1.0f);
      // The boss is hidden in the same call that brings the flash back at full size, which covers
      // his disappearance.
      mem.set32(boss + 88, mem.u32(boss + 88) | kHidden);
      sound_cue(kFlashCue);
      mem.set32(task + 80, 0);
      mem.set16(task + 96, 2);
      [[fallthrough]];
    case 2: {
      const I before = mem.s32(task + 80);
      mem.set32(task + 80, static_cast<U>(before + 1));
      if (before < 2) break;
      mem.set32(task + 80, 0);
      const U model = mem.u32(task + 84) + 1;
      mem.set32(task + 84, model);
      // The flag lets the fade start once. Its parameter comes from the boss's spawn record,
      // reached through boss + 860.
      if (model == kFlashFade + 1 && mem.u8(L::kItemFlags + kFadeStarted) == 0) {
        mem.set8(L::kItemFlags + kFadeStarted, 1);
        palette_fade_out_start(mem.u32(mem.u32(boss + 860) + 160));
      }
      if (model > kFlashLast) return task_exit();
      break;
    }
    default: break;
  }
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(21, {mem.u32(task + 48)});
  const U s = mem.u32(task + 148);
  gx(19, {s, s, s});
  geo_draw_model(mem.u32(task + 84));
  gx(6);
}

template <class L>
void Game<L>::magician_part_effect(U part) {
  const U task = task_create(kPartEffect, 968);
  task_clear_work(task);
  const Gxu::Out at = boss_stored_xform(1, mem.u32(part + 92), mem.u32(part + 96), fbits(mem.f32(part + 100) - 1.0f));
  for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, at.words[k]);
  mem.set32(task + 860, part);
  mem.set32(task + 84, kEffectFirst);
  const U owner = mem.u32(part + 64);
  mem.set32(task + 864, owner);
  for (U at : {48u, 44u, 52u}) mem.set32(task + at, static_cast<U>(rand()));
  const I act = mem.s16(owner + 96);
  // State 1 with acts 4 to 13 is the walk and the bow, where the effects are half as big: a draw
  // of 2 gives size 3, or 1.5 there.
  const bool walking = mem.s16(owner + 92) == 1 && act >= 4 && act <= 13;
  const F size = static_cast<F>((rand() & 3) + 1);
  mem.setf32(task + 148, walking ? size * 0.5f : size);
  // A countdown still running in the owner is left alone; a spent one is set to 8.
  if (mem.s32(owner + 756) <= 0) mem.set32(owner + 756, 8);
}

// The model advances before drawing, so 491 is the first one shown and 511 the last. Even models
// set kPartShot on the part and odd ones clear it, making it flicker; since 511 is odd, the bit
// ends cleared.
template <class L>
void Game<L>::magician_part_effect_task(U task) {
  const U model = mem.u32(task + 84) + 1;
  mem.set32(task + 84, model);
  if (model > kEffectLast) return task_exit();
  const U part = mem.u32(task + 860);
  const U flags = mem.u32(part + 60);
  mem.set32(part + 60, (model & 1) != 0 ? flags & ~kPartShot : flags | kPartShot);
  magician_effect_matrix(task);
  geo_draw_model(model);
  gx(6);
}

// The bodies live in a source file, so other files can link only to what is instantiated here; a
// new method needs its own line.
template void Game<A>::magician_random_part_effect(U, bool);
template void Game<A>::magician_dying(U);
template void Game<A>::magician_bow(U);
template void Game<A>::magician_dying_end(U);
template void Game<A>::magician_death_flash_spawn(U);
template void Game<A>::magician_death_flash(U);
template void Game<A>::magician_part_effect(U);
template void Game<A>::magician_part_effect_task(U);

}  // namespace vesk::port

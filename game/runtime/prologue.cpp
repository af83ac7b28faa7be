// The task routines of the attract's prologue (its scene people, the story
// picture, the white fade, texture areas and zones) and of the how-to-play
// lesson (its player, zombie, prompts and life icons), run in place of the
// arcade's when the dispatch has no member for them; other addresses pass on
// to the ranking's routines. Also the seats' starts in the demo and lesson.
#include <algorithm>
#include <string>

#include "game/runtime/board2d.h"
#include "game/runtime/if_built.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

constexpr std::uint32_t kLayer0 = board2d::kLayers, kLayer2 = board2d::kLayer2;

// Task fields (the arcade program's layout).
constexpr std::uint32_t kX = 32, kY = 36, kZ = 40, kTalkFrames = 0x50, kBodyWord = 0x68,
                        kClearedWord = 0x6A;
// The halfword at kParam has a different use in each routine: a countdown, an argument for
// body_init, a texture area number or a zone slot.
constexpr std::uint32_t kParam = 0x70, kModelSet = 0xCC, kMotion = 0xD0, kMotionEvent = 0xF4,
                        kRoleIndex = 0xF6;
constexpr std::uint32_t kCounter = 0xF8, kScene = 0x2EC, kMarked = 0x390;
constexpr std::uint32_t kFlags4 = 0x3C4, kFlags5 = 0x3C5, kFlags6 = 0x3C6;
constexpr std::uint8_t kMotionEnded = 0x10;
// The fade task's serial.
constexpr std::uint32_t kFadeSerial = 32;

// Work memory of the scenes: the current scene number (signed 16-bit), the
// shadow value of idle scene objects, the zone slot's two words.
constexpr std::uint32_t kSceneNumber = A::kEventIndex;
constexpr std::uint32_t kIdleShadow = A::kDefaultFloor;
constexpr std::uint32_t kPathTime = A::kCameraFrame;
// The arcade program's tables: the roles that Hesk_Adv_00_0's shots mark,
// the story picture's two sprite tables, the lesson's prompt sprites by text
// region, the life icons' phases and the lost life's column.
constexpr std::uint32_t kRoleTable = 0x58B70;
constexpr std::uint32_t kStoryA = 0xA9AB0, kStoryB = 0xA9AD0;
constexpr std::uint32_t kPromptFirst = 0xAB290, kPromptFirst2 = 0xAB29A, kPromptBite = 0xAB2A4,
                        kPromptReload = 0xAB2AE, kPromptAgain = 0xAB2B8, kPromptSign = 0xAB2D0;
constexpr std::uint32_t kLifePhases = 0xAB2F0, kLifeColumn = 0xAB2E4;
constexpr std::uint32_t kReactions = 0x14B900;
// The part tables walked by body_parts_mark_role.
constexpr std::uint32_t kPartRoles = 0x1184E3;
constexpr int kMostPartDepth = 16;

constexpr float kPlayerHeight = -27.4f, kLessonShadow = -26.4f;

}  // namespace

// Falls back to reporting enemy_frame_end as missing when that member is not built, so the scene
// tasks can call this without a test of their own.
void Runtime::frameEnd(U task) {
  if (!VESK_IF_BUILT(enemy_frame_end(task))) missing("enemy_frame_end", 0);
}

// The task's first word holds the address of the routine to run, so writing `next` there makes
// later dispatches go to the scene's per-frame step. The scene number is kept for sceneEndCheck,
// which ends the task when the number changes.
void Runtime::sceneStart(U task, U next) {
  body_init(task, mem.s32(A::kCreatureType), static_cast<U>(mem.s16(task + kParam)));
  mem.set32(task + kScene, static_cast<U>(mem.s16(kSceneNumber)));
  mem.set32(task, next);
}

void Runtime::sceneEndCheck(U task) {
  // sceneStart stored the number sign-extended and it is compared sign-extended, so a negative
  // scene number matches too.
  if (mem.s32(task + kScene) == mem.s16(kSceneNumber)) return;
  enemy_attack_slot_free(task);
  body_free_parts(task);
  task_exit();
}

// Tests the value from before the decrement. A start of 2 gives false for 2, 1 and 0 and true on
// the fourth call, when -1 is read.
bool Runtime::countdownEnds(U task) {
  const std::int16_t left = mem.s16(task + kParam);
  mem.set16(task + kParam, static_cast<std::uint16_t>(left - 1));
  return left < 0;
}

// The model is drawn before the countdown is tested, so the call that ends the task still shows
// it. A count of 2 therefore draws it four times.
void Runtime::timedModel(U task, U model) {
  gx(5);
  gx(18, {mem.u32(task + kX), mem.u32(task + kY), mem.u32(task + kZ)});
  geo_draw_model(model);
  gx(6);
  if (countdownEnds(task)) task_exit();
}

void Runtime::storyPicture() {
  const U c = mem.u32(A::kPrologueClock);
  // The second table serves clock values 48 to 60, 138 to 162 and everything from 300 up; both
  // ends of each range are included.
  const bool b = (c >= 48 && c <= 60) || (c >= 138 && c <= 162) || c >= 300;
  const U table = b ? kStoryB : kStoryA;
  const U m = mem.u32(A::kFrameCounter);
  // The arcade's 32-bit read aligns its address down to a multiple of 4;
  // the emulated memory reads at the exact byte, so the aligning is here.
  const auto sprite = [&](U k) { return mem.u32((table + 2 * k) & ~3u); };
  // The index passed to `sprite` is even, 0 to 8, so it steps through five 32-bit entries. Outside
  // the PC look, an odd frame draws rows 0 to 23 and the next even frame rows 24 to 47 of the same
  // entry: frames 7 and 8 both use index 8. The PC look draws the picture whole on even frames.
  if (pcLook) {
    if (m % 2 == 0) sprite_draw_anim(kLayer2, 1, 0, 0, 0, sprite(m % 10));
  } else if (m % 2 == 1) {
    sprite_draw_clipped(kLayer2, 1, 0, 0, 0, 0, 61, 0, 23, sprite((m + 1) % 10));
  } else {
    sprite_draw_clipped(kLayer2, 1, 0, 0, 0, 0, 61, 24, 47, sprite(m % 10));
  }
}

// Sets the bits 0x102 on the object itself, then on the parts below its root whose table entry
// equals `role`. Bits already set in those words are kept.
void Runtime::body_parts_mark_role(U object, U role) {
  mem.set32(object + 88, mem.u32(object + 88) | 0x102);
  partsMarkRole(mem.u32(object + 200), role, 0);
}

void Runtime::partsMarkRole(U node, U role, int depth) {
  // A damaged body cannot make the walk endless.
  if (depth >= kMostPartDepth || !mem.host(node)) return;
  // The cap of 64 keeps a corrupt count from running far past the part list.
  const U count = std::min<U>(mem.u32(node + 52), 64);
  const U parts = mem.u32(node + 36);
  for (U i = 0; i < count; ++i) {
    const U part = mem.u32(parts + 4 * i);
    if (!mem.host(part)) continue;
    // The type comes from the body that the part points to, not from the object passed in. The
    // table has 248 bytes per type, which is 31 rows of 8, so type 2 with joint word 3 reads 496 +
    // 24 bytes past kPartRoles.
    const I t = mem.s16(mem.u32(part + 64) + 204);
    const U at = kPartRoles + static_cast<U>(248 * t) + 8 * mem.u32(part + 56);
    if (mem.u8(at) == role) mem.set32(part + 60, mem.u32(part + 60) | 0x102);
    // The walk goes on below a part whether or not it matched, so a matching part under one of
    // another role is still found.
    partsMarkRole(part, role, depth + 1);
  }
}

void Runtime::player_demo_start(U task) { playerStart(task, 4); }
void Runtime::player_lesson_start(U task) { playerStart(task, 5); }

void Runtime::playerStart(U task, I row) {
  // The players' start routine, with its row of the arcade's start table.
  constexpr U kPlayerStartInit = 0x5870;
  const U args[8] = {task, static_cast<U>(row), 0, 0, 0, 0, 0, 0};
  if (!dispatch(kPlayerStartInit, args)) unported(kPlayerStartInit);
}

// Returns true when the address was handled here. Unknown addresses fall to lesson_routine and
// from there to ranking_routine, whose answer is returned.
bool Runtime::prologue_routine(U routine, U task) {
  switch (routine) {
    case 0x15EE0:
      // When the time is up the picture's layer is cleared, its banks 20 to 24 are given back and
      // the fade is finished before bank 39 is loaded.
      if (countdownEnds(task)) {
        tilemap_clear_rect(kLayer2, 0, 0, 62, 48);
        for (I bank = 20; bank <= 24; ++bank) sprite_bank_free(bank);
        palette_fade_finish();
        sprite_bank_load(39, 298);
        task_exit();
      }
      storyPicture();
      return true;
    case 0x161B0:
      timedModel(task, 2673);
      return true;
    case 0x16210:
      timedModel(task, 3315);
      return true;
    case 0x18E30: {
      // Starting a fade raises the shared generation, so an older fade task finds that its serial
      // no longer matches and ends. This keeps two tasks from both advancing kFadeLevel.
      if (mem.u32(task + kFadeSerial) != mem.u32(A::kFadeGeneration)) task_exit();
      const I level = mem.s32(A::kFadeLevel);
      if (level > 32) {
        whiteFade = -1;
        task_exit();
      }
      // The level starts at 1, so whiteFade runs from 1 to 31, turns to -1 at level 32, and the
      // following call ends the task.
      whiteFade = level == 32 ? -1 : level;
      mem.set32(A::kFadeLevel, static_cast<U>(level + 1));
      return true;
    }
    case 0x1E560: {
      mem.set16(task + kParam, 2);
      // The new task must receive its serial before it first runs, or it would take itself for an
      // outdated fade. The generation rises even if no task could be created, which still ends an
      // earlier fade.
      const U fade = task_create(0x18E30, 52);
      const U serial = mem.u32(A::kFadeGeneration) + 1;
      mem.set32(A::kFadeGeneration, serial);
      if (fade) mem.set32(fade + kFadeSerial, serial);
      whiteFade = 0;
      mem.set32(A::kFadeLevel, 1);
      if (pcLook) pcFadeStart(2.0f, 1.0f, 1000);
      mem.set32(task, 0x1EAE0);
      if (logLine) logLine("prologue: the white fade (kind 104)");
      return true;
    }
    case 0x1EAE0: {
      const std::int16_t left = mem.s16(task + kParam);
      mem.set16(task + kParam, static_cast<std::uint16_t>(left - 1));
      // Unlike countdownEnds, this acts when 0 is read: the start value of 2 clears the layer on
      // the third call.
      if (left != 0) return true;
      // The 0x1800 bytes are 6144, which is 64 x 48 cells of two bytes, the same area that
      // pc_cells_clear is given.
      for (U a = kLayer2; a < kLayer2 + 0x1800; a += 4) mem.set32(a, 0);
      pc_cells_clear(kLayer2, 0, 0, 64, 48);
      task_exit();
      return true;
    }
    case 0x1E790: {
      const I areaNumber = mem.s16(task + kParam);
      texture_area_load(static_cast<U>(areaNumber), 141);
      if (logLine) logLine("prologue: texture area " + std::to_string(areaNumber));
      task_exit();
      return true;
    }
    case 0x1E7D0: {
      const U s = mem.u16(task + kParam);
      // Both table pointers are taken from the same slot and have to change together.
      mem.set32(A::kZoneTable, mem.u32(A::kStageZoneTables + 4 * s));
      mem.set32(A::kWorldTable, mem.u32(A::kChapterWorldTables + 4 * s));
      if (logLine) logLine("prologue: zone slot " + std::to_string(s));
      task_exit();
      return true;
    }
    case 0x58A60:
      sceneStart(task, 0x58AC0);
      if (mem.u8(A::kChapter) == 6 && mem.u32(A::kCreatureType) == 34)
        mem.set8(task + kFlags4, mem.u8(task + kFlags4) | 0x80);
      return true;
    case 0x58AC0:
      // While the grey palette is up the person is only drawn; the frameEnd step is left out.
      if (mem.u32(A::kGreyUp) != 0)
        object_draw(task);
      else
        frameEnd(task);
      // The test on the role index lets just the person with index 1 play the cue when its motion
      // ends.
      if (mem.u8(A::kChapter) == 6 && mem.u32(A::kCreatureType) == 34 &&
          (mem.u8(task + kFlags5) & kMotionEnded) && mem.s16(task + kRoleIndex) == 1)
        sound_cue(0xA01419);
      sceneEndCheck(task);
      return true;
    case 0x58B40:
      sceneStart(task, 0x58B90);
      return true;
    case 0x58B90:
      mem.set16(task + kClearedWord, 0);
      frameEnd(task);
      // The new routine address takes effect at the next dispatch, so the motion change happens
      // once, while the event test and scene check below still run in this call.
      if (mem.f32(kPathTime) >= 211.0f) {
        set_motion_blend(task, 464, 0, 24);
        mem.set32(task, 0x5C600);
      }
      if (mem.s16(task + kMotionEvent) == 1 && (mem.u8(task + kFlags6) & 2) == 0) {
        const U marked = mem.u32(task + kMarked);
        // With no marked object the role marking is skipped, but the cue still plays.
        if (marked != 0)
          body_parts_mark_role(
              marked, mem.u32(kRoleTable + 4 * static_cast<U>(mem.s16(task + kRoleIndex))));
        sound_cue(0xA01208);
      }
      sceneEndCheck(task);
      return true;
    // Both routines wait for the current motion to end and then hand over to their own idle
    // routine, with the counter taken back by one. The idle routines set the shadow from the idle
    // value and draw, without calling frameEnd.
    case 0x5C600:
    case 0x59610:
      frameEnd(task);
      if (mem.u8(task + kFlags5) & kMotionEnded) {
        mem.set32(task, routine == 0x5C600 ? 0x5C5C0 : 0x5C650);
        mem.set32(task + kCounter, mem.u32(task + kCounter) - 1);
      }
      sceneEndCheck(task);
      return true;
    case 0x5C5C0:
    case 0x5C650:
      shadow_setup(mem.f32(kIdleShadow));
      object_draw(task);
      sceneEndCheck(task);
      return true;
    case 0x595E0:
      sceneStart(task, 0x59610);
      return true;
    case 0x59DD0:
      sceneStart(task, 0x59E10);
      mem.set32(task + kTalkFrames, 0);
      return true;
    case 0x59E10: {
      const F t = mem.f32(kPathTime);
      if (t < 185.0f) {
        const U n = mem.u32(task + kTalkFrames);
        // The remainder is taken before the division, so 15 models from 7407 to 7421 show for 6
        // frames each and start over after 90. At n = 95 the model is 7407 again. Part_check.cpp
        // lists the same range for type 78.
        body_role_model_set(task, 1, 7407 + n % 90 / 6);
        mem.set32(task + kTalkFrames, n + 1);
      } else if (t >= 235.0f && t < 250.0f) {
        // Here the camera path's time picks the model, not a frame count: each lasts 3 units,
        // giving 7422 to 7426. At t = 243 the quotient 2.67 is cut to 2, so 7424 is shown.
        body_role_model_set(task, 1, 7422 + static_cast<U>((t - 235.0f) / 3.0f));
      }
      frameEnd(task);
      sceneEndCheck(task);
      return true;
    }
    case 0x59EF0:
      sceneStart(task, 0x59F20);
      return true;
    case 0x59F20:
      frameEnd(task);
      if (mem.u8(task + kFlags5) & kMotionEnded) {
        // Once its motion has ended the person takes motion 644 and stays in 0x5C690 until the
        // scene number changes.
        set_motion_at_frame(task, 644, 0, 32);
        mem.set32(task, 0x5C690);
      }
      sceneEndCheck(task);
      return true;
    case 0x5C690:
      frameEnd(task);
      sceneEndCheck(task);
      return true;
    case 0x5C2A0:
      for (const auto& [x, model] : {std::pair{15.0f, 1850u}, {-15.0f, 1851u}}) {
        gx(5);
        gx(18, {fbits(x), fbits(0.0f), fbits(-73.0f)});
        gx(19, {fbits(10.0f), fbits(10.0f), fbits(10.0f)});
        geo_draw_model(model);
        gx(6);
      }
      if (countdownEnds(task)) task_exit();
      return true;
    default:
      return lesson_routine(routine, task);
  }
}

// Icon i sits at column 2 + 2 * i, so six shots fill columns 2 to 12. lessonZombie relies on this
// spacing to find the last icon.
void Runtime::mode8_ammo_draw() {
  for (U i = 0; i < mem.u8(A::kLessonShots); ++i)
    sprite_draw_anim(kLayer0, 1, 0, static_cast<I>(2 + 2 * i), 38, 16);
}

// The lesson takes a prompt away with `show` false. Table and position must be those it was shown
// with, as the same sprite and cell are used for both.
void Runtime::lessonPrompt(U table, I x, I y, bool show) {
  const U sprite = mem.u16(table + 2 * static_cast<U>(text_region()));
  if (show)
    sprite_draw_anim(kLayer2, 1, 0, x, y, sprite);
  else
    sprite_draw(kLayer2, x, y, static_cast<I>(sprite));
}

bool Runtime::lesson_routine(U routine, U task) {
  switch (routine) {
    // The two starts share their set-up and differ in motion, flags and the routine that follows.
    // Each adds one to the enemy count, and the routine that later ends the body takes it off
    // again.
    case 0x267C0:
    case 0x26EC0: {
      const I set = mem.s16(task + kModelSet);
      // This word is shared, not part of the task; lessonZombie reads it later to choose its table
      // of reactions.
      mem.set32(A::kCreatureType, static_cast<U>(set));
      body_init(task, set, routine == 0x267C0 ? 664 : 614);
      creature_type_setup(task);
      mem.set32(task + kBodyWord, 0x10000);
      if (routine == 0x267C0) {
        mem.set8(task + kFlags6, mem.u8(task + kFlags6) & ~1u);
        mem.set8(task + kFlags5, mem.u8(task + kFlags5) & ~8u);
      } else {
        mem.set32(task + kCounter, 40);
      }
      mem.set16(A::kEnemyCount, static_cast<std::uint16_t>(mem.u16(A::kEnemyCount) + 1));
      mem.set32(task, routine == 0x267C0 ? 0x27240 : 0x26830);
      return true;
    }
    // The counter moves on in stage 0 until x falls to 90, which starts stage 1. It then stands
    // still until stage 3, where the body is removed once x is 80 or less.
    case 0x27240: {
      const F x = mem.f32(task + kX);
      const U stage = mem.u8(A::kLessonStage);
      if (stage == 3) {
        if (x <= 80.0f) {
          mem.set16(A::kEnemyCount, static_cast<std::uint16_t>(mem.u16(A::kEnemyCount) - 1));
          body_free_parts(task);
          task_exit();
        }
        mem.set32(task + kCounter, mem.u32(task + kCounter) + 1);
      } else if (stage == 0) {
        if (x <= 90.0f)
          mem.set8(A::kLessonStage, 1);
        else
          mem.set32(task + kCounter, mem.u32(task + kCounter) + 1);
      }
      // Height is written again on each call, so a height that the motion left there does not
      // last.
      mem.setf32(task + kY, kPlayerHeight);
      shadow_setup(kLessonShadow);
      object_draw(task);
      return true;
    }
    case 0x26830:
      lessonZombie(task);
      shadow_setup(kLessonShadow);
      object_draw(task);
      depth_list_add(task);
      return true;
    case 0x26FB0: {
      const U lives = mem.u8(A::kLessonLives);
      const U m = mem.u32(A::kFrameCounter);
      for (U i = 0; i < lives; ++i)
        sprite_draw_anim(kLayer0, 1, 0, static_cast<I>(7 + 4 * i), 42,
                         183 + (mem.u32(kLifePhases + 4 * i) + m) / 6 % 7);
      for (U j = 0; j < lives; ++j) {
        const I x = mem.s32(kLifeColumn) + static_cast<I>(4 * j);
        sprite_draw_clipped(kLayer0, 1, 0, x, 43, x, x + 2, 44, 44, 20);
      }
      return true;
    }
    case 0x27300: {
      const std::int16_t old = mem.s16(A::kLessonSteps);
      const I n = old + 1;
      mem.set16(A::kLessonSteps, static_cast<std::uint16_t>(n));
      // lessonZombie lowers the life count before it creates this task, so the remaining count is
      // the index of the lost icon. With 2 left, x is 14, one column left of where that icon stood
      // at 15.
      const I x = 4 * mem.u8(A::kLessonLives) + 6;
      // The first 41 calls animate through sprites 190 to 196; the 42nd makes the two closing
      // draws and ends the task.
      if (old <= 40) {
        sprite_draw_anim(kLayer0, 1, 0, x, 42, static_cast<U>(190 + n / 6 % 8));
      } else {
        sprite_draw(kLayer0, x, 42, 190);
        sprite_draw(kLayer0, x, 43, 20);
        task_exit();
      }
      return true;
    }
    default:
      return ranking_routine(routine, task);
  }
}

// Applies this frame's hits first, then runs the current stage of the lesson. The stage byte is
// shared with the routine at 0x27240, which moves it from 0 to 1; the later changes, 1 to 3 and
// then one by one up to 6, are made here.
void Runtime::lessonZombie(U task) {
  // Both results are cleared before enemy_part_hits, so a hit from an earlier frame cannot start a
  // reaction again.
  mem.set8(A::kHitPart, 0);
  mem.set16(A::kFrameDamage, 0);
  enemy_part_hits(task);
  const I h = mem.s8(A::kHitPart);
  const U motion = static_cast<U>(mem.s16(task + kMotion));
  if (h != 0 && motion != 560) {
    U reaction;
    if (h % 9 == 3) {
      reaction = 591;
    } else if (h % 9 == 4) {
      reaction = 590;
    } else {
      const U table = mem.u32(kReactions + 4 * mem.u32(A::kCreatureType));
      // The table holds two words for each remainder, and the quotient picks between them: a hit
      // part of 11 has quotient 1 and remainder 2, which reads byte 4 + 16 = 20.
      reaction = mem.u32(table + static_cast<U>(4 * (h / 9) + 8 * (h % 9)));
    }
    set_motion_blend(task, reaction, 0, 4);
  }
  const auto counter = [&] { mem.set32(task + kCounter, mem.u32(task + kCounter) + 1); };
  // Returns the raised count, so the first call after counters0 gives 1, and the stages compare
  // against numbers counted from 1.
  const auto frames = [&] {
    const I n = mem.s16(A::kLessonFrames) + 1;
    mem.set16(A::kLessonFrames, static_cast<std::uint16_t>(n));
    return n;
  };
  const auto counters0 = [&] {
    mem.set16(A::kLessonFrames, 0);
    mem.set16(A::kLessonSteps, 0);
  };
  const U rec1 = seat_record(0);
  const bool pull = (mem.u16(rec1 + 0x48) & 1) != 0;
  const auto shotIcon = [&] {
    const U shots = mem.u8(A::kLessonShots);
    // Column 2 * shots is that of the last icon mode8_ammo_draw placed: 12 for six shots. Callers
    // must check that shots are left, since the byte would wrap from 0 to 255.
    sprite_draw(kLayer0, static_cast<I>(2 * shots), 38, 16);
    mem.set8(A::kLessonShots, static_cast<std::uint8_t>(shots - 1));
  };
  // Motion is read again here because the reaction above may have changed it.
  const I current = mem.s16(task + kMotion);
  switch (mem.u8(A::kLessonStage)) {
    case 0:
      counter();
      break;
    case 1: {
      const I n = frames();
      if (n == 1) {
        lessonPrompt(kPromptFirst, 1, 6, true);
        lessonPrompt(kPromptFirst2, 23, 39, true);
      }
      if (n == 180) {
        set_motion_blend(task, 605, 8, 8);
        lessonPrompt(kPromptFirst, 1, 6, false);
        lessonPrompt(kPromptFirst2, 23, 39, false);
        mem.set8(A::kLessonStage, 3);
        counters0();
      }
      break;
    }
    case 3: {
      if (current == 608) {
        // Motion 608 stops counting at its end, which holds the body there.
        if ((mem.u8(task + kFlags5) & kMotionEnded) == 0) counter();
      } else {
        counter();
        // The cut to a whole number accepts any path time from 150 up to, but not including, 151,
        // so the exact value need not occur. The test for motion 605 prevents a second start.
        if (static_cast<I>(mem.f32(kPathTime)) == 150 && current == 605)
          set_motion_blend(task, 608, 8, 8);
      }
      if (mem.s16(task + kMotion) == 608 && mem.s16(task + kMotionEvent) == 63) {
        mem.set32(rec1 + 0xB4, 1);
        // The life must go before the task is created, because 0x27300 works out its column from
        // the remaining lives.
        mem.set8(A::kLessonLives, static_cast<std::uint8_t>(mem.u8(A::kLessonLives) - 1));
        player_hit(0, 1, 3);
        task_create(0x27300, 88);
      }
      const I n = frames();
      if (n == 282) lessonPrompt(kPromptBite, 24, 38, true);
      if (n == 450) {
        lessonPrompt(kPromptBite, 24, 38, false);
        mem.set32(A::kStreamAdvance, 1);
        mem.set8(A::kLessonStage, 4);
        counters0();
      }
      break;
    }
    case 4:
      if (pull && mem.u8(A::kLessonShots) > 0) shotIcon();
      if (current != 608) counter();
      if (mem.u8(A::kLessonShots) == 0) {
        // Counting starts in the same call that uses the last shot, and the 31st such call opens
        // stage 5.
        const I steps = mem.s16(A::kLessonSteps) + 1;
        mem.set16(A::kLessonSteps, static_cast<std::uint16_t>(steps));
        mem.set32(A::kStreamAdvance, 0);
        if (steps >= 31) {
          counters0();
          lessonPrompt(kPromptReload, 22, 5, true);
          mem.set8(A::kLessonStage, 5);
        }
      }
      break;
    case 5: {
      const I n = frames();
      if (n <= 240) {
        // The sprite blinks in a cycle of 60 frames: shown for remainders 0 to 44, taken away for
        // 45 to 59. Frame 240 shows it, so frame 241 has to remove it once more.
        if (n % 60 > 44)
          sprite_draw(kLayer0, 1, 20, 54);
        else
          sprite_draw_anim(kLayer0, 1, 0, 1, 20, 54);
        if (n >= 120) lessonPrompt(kPromptSign, 1, 27, true);
      }
      if (n == 241) {
        lessonPrompt(kPromptReload, 22, 5, false);
        lessonPrompt(kPromptAgain, 22, 3, true);
        // The count is refilled first because mode8_ammo_draw reads it to know how many icons to
        // place.
        mem.set8(A::kLessonShots, 6);
        mode8_ammo_draw();
        sprite_draw(kLayer0, 1, 20, 54);
        lessonPrompt(kPromptSign, 1, 27, false);
      }
      if (n == 480) {
        lessonPrompt(kPromptAgain, 22, 3, false);
        mem.set32(A::kStreamAdvance, 1);
        mem.set8(A::kLessonStage, 6);
        counters0();
      }
      break;
    }
    case 6: {
      if (pull && mem.u8(A::kLessonShots) > 0) {
        shotIcon();
        mem.set16(A::kLessonSteps, static_cast<std::uint16_t>(mem.s16(A::kLessonSteps) + 1));
      }
      I steps = mem.s16(A::kLessonSteps);
      // The counter stands still until the first of the six shots is fired and stops again at step
      // 4.
      if (mem.u8(A::kLessonShots) <= 5 && steps != 4) counter();
      // The second shot starts motion 563. Moving on to step 3 at once keeps the next call from
      // starting it again.
      if (steps == 2) {
        mem.set32(A::kStreamAdvance, 0);
        set_motion_blend(task, 563, 8, 8);
        steps = 3;
        mem.set16(A::kLessonSteps, 3);
      }
      if (mem.s16(task + kMotion) == 563 && mem.s16(task + kMotionEvent) == 160) {
        steps = 4;
        mem.set16(A::kLessonSteps, 4);
      }
      // Frames are counted only at step 4, because the left test is made first. The 60th frees the
      // body, lowers the enemy count and clears kLessonRun.
      if (steps == 4 && frames() == 60) {
        body_free_parts(task);
        mem.set16(A::kEnemyCount, static_cast<std::uint16_t>(mem.u16(A::kEnemyCount) - 1));
        mem.set32(A::kLessonRun, 0);
        task_exit();
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace vesk::game

// Dying, corpses and scripted deaths: the common enemy's death motion, its
// corpse that blinks out or sinks into water, the body that drops from a
// height, the hits and death of scripted enemies, the wait of a new enemy
// for the camera to stop, and the corpses that chapters place as scenery.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

// Routines.
constexpr U kScriptedDead = 0x1C670, kScriptedDeadFall = 0x1C780, kZombieDeadFrame = 0x76E50;
constexpr U kEnemyCorpse = 0x76CB0, kEnemyCorpseSink = 0x76D60, kEnemyMain = 0x77410, kSplash = 0x3970;
constexpr U kCorpsePropFrame = 0x5BF80;
// ROM: the scripted enemies' hit reactions by part class modulo 9.
constexpr U kHitReactions = 0xC14A0;

// Record fields and bits.
constexpr U kCounter = 80, kFlags = 88, kState = 92, kStep = 96, kSetup = 100, kLife = 112, kFallSpeed = 124;
constexpr U kMotion = 208, kMotionFrame = 244, kMotionTick = 248, kSecondTick = 268, kPlace = 743;
constexpr U kShooter = 747, kTickOn = 796, kDropLeft = 828, kSpawn = 872;
// kHittable is bit 0 of the flag word, the same bit depth_list_add tests before it lists an
// object.
constexpr U kHittable = 1, kHitNow = 1u << 8, kCrowdDeath = 1u << 20, kAtEyeHeight = 1u << 23;
constexpr U kReacting = 1u << 28;
constexpr U kBlink = 0x04, kCounted = 0x08, kRiding = 0x40;       // +964
constexpr U kLastFrame = 0x10, kNoRootMove = 0x08;                // +965
constexpr U kBlending = 0x02, kSecondLayer = 0x20;                // +966
constexpr U kFrameStill = 0x02;                                   // +967
constexpr U kReactionOver = 0x408000;  // the word at +964: the second layer blended in and fading out

constexpr I kDeathPoints = 80, kBlinkFrames = 40, kScriptedChapter = 5, kWaterAttribute = 5;
constexpr I kFallMotion = 509, kFallLandFrame = 53;
constexpr float kEyeDrop = 15.0f;
constexpr double kDropGravity = 0.0272;

}  // namespace

template <class L>
void Game<L>::death_draw(U obj, F shadow) {
  shadow_setup(shadow);
  object_draw(obj);
}

// Drawing also moves the body: with kAtEyeHeight set, its height is rewritten to 15 under the high
// floor on each draw, so a height set elsewhere does not last. A high floor of 100 gives 85 for
// both the body and its shadow.
template <class L>
void Game<L>::enemy_dying_draw(U obj) {
  F shadow = mem.f32(L::kDefaultFloor);
  if ((mem.u32(obj + kFlags) & kAtEyeHeight) != 0) {
    shadow = mem.f32(L::kHighFloor) - kEyeDrop;
    mem.setf32(obj + 36, shadow);
  }
  death_draw(obj, shadow);
}

// Bodies without kCounted leave kEnemyCount alone: evt_WAIT_ENNUM waits on that number, and an
// extra decrement would let a script go on early.
template <class L>
void Game<L>::corpse_remove(U obj) {
  if ((mem.u8(obj + 964) & kCounted) != 0)
    mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
  body_free_parts(obj);
  enemy_free_extras(obj);
  task_exit();
}

template <class L>
void Game<L>::scripted_ride(U obj) {
  if ((mem.u8(obj + 964) & kRiding) != 0) mem.setf32(obj + 36, mem.f32(mem.u32(obj + 24) + 36));
}

// Takes this frame's part and damage: first the reaction, then the loss of life, then the switch
// to the death routine. kHitPart and kFrameDamage must be filled before the call.
template <class L>
typename Game<L>::I Game<L>::enemy_scripted_hit(U obj) {
  const I part = mem.u8(L::kHitPart);
  const bool scripted = mem.u8(L::kChapter) == kScriptedChapter;
  const U slot = L::kSlotRecords + L::kSlotRecordBytes * mem.u8(obj + 742) + 40;
  const U flags = mem.u32(obj + kFlags);
  // Set-up 12 shows no reaction to a hit but still loses life below. Part 10 picks entry 1 of the
  // reaction table (10 % 9).
  if (part != 0 && (flags & kHitNow) != 0 && mem.s16(obj + kSetup) != 12) {
    mem.set32(obj + kFlags, flags | kReacting);
    set_motion_blend_hold(obj, mem.u32(kHitReactions + 4 * static_cast<U>(part % 9)), 20, 10, 8);
    mem.set8(slot, mem.u8(slot) | 4);
    if (!scripted) enemy_voice(obj, 0);
  } else if ((flags & kReacting) != 0 && (mem.u32(obj + 964) & kReactionOver) == kReactionOver) {
    mem.set32(obj + kFlags, flags & ~kReacting);
    mem.set8(slot, mem.u8(slot) & ~4u);
  }
  // The flags are read again because the branches above may have changed kReacting. Clearing
  // kHitNow keeps one hit from starting the reaction again next frame.
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kHitNow);
  const I life = mem.s16(obj + kLife) - mem.s16(L::kFrameDamage);
  mem.set16(obj + kLife, static_cast<std::uint16_t>(life));
  // Life 30 less damage 35 gives -5 and death. In the scripted chapter part 1 kills whatever life
  // remains.
  if (life >= 1 && !(scripted && part == 1)) return 0;
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kHittable);
  if ((mem.u8(obj + 966) & kSecondLayer) != 0) body_second_motion(obj, 0);
  // The death motion falls away from the camera: behind-left, behind-right
  // or ahead.
  const U a = static_cast<U>(angle_to_camera(obj));
  // Angles are 16-bit turns, so the masked subtraction tests a range with one compare: 0x9800 to
  // 0xE7FF takes 567 and 0x1800 to 0x67FF takes 566. An angle of 0xC000 gives 0x2800, below
  // 0x5000, hence 567. Set-up 7 keeps 563 from any side.
  U motion = 563;
  if (mem.s16(obj + kSetup) != 7) {
    if (((a - 0x9800) & 0xFFFF) < 0x5000)
      motion = 567;
    else if (((a - 0x1800) & 0xFFFF) < 0x5000)
      motion = 566;
  }
  set_motion_blend(obj, motion, 0, 6);
  mem.set32(obj + kCounter, 0);
  mem.set32(obj, kScriptedDead);
  // Tested before the decrement, so two live enemies means this one and one more.
  if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kCrowdDeath);
  // The live count falls as the death begins, while kEnemyCount falls when the body goes, so
  // evt_WAIT_ENALV can pass before evt_WAIT_ENNUM.
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
  enemy_voice(obj, part == 1 ? 2 : 1);
  return 0;
}

template <class L>
void Game<L>::enemy_scripted_dead(U obj) {
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kHittable);
  scripted_ride(obj);
  death_draw(obj, mem.f32(L::kDefaultFloor));
  if ((mem.u8(obj + 966) & kSecondLayer) != 0) mem.set32(obj + kSecondTick, mem.u32(obj + kSecondTick) + 1);
  const I n = static_cast<I>(motion_frames(mem.s16(obj + kMotion)));
  // At its end the motion is held at frame n - 2, 58 for a length of 60, and the return skips the
  // tick below so that the frame stays put.
  if ((mem.u8(obj + 965) & kLastFrame) != 0) {
    mem.set32(obj, kScriptedDeadFall);
    mem.set16(obj + kMotionFrame, static_cast<std::uint16_t>(n - 2));
    setword(obj + kMotionTick, static_cast<std::int16_t>(n - 2));
    mem.set8(obj + 965, mem.u8(obj + 965) | kNoRootMove);
    return;
  }
  // Points and the release of the attack place both hang on this one frame number, 30 for a motion
  // of 61 frames.
  if (mem.s16(obj + kMotionFrame) == n / 2 && (mem.u8(obj + 966) & kBlending) == 0) {
    // Paid whether or not the seat plays.
    const I seat = mem.s8(obj + kShooter);
    if (seat == 0 || seat == 1 || (coop4_on() && (seat == 2 || seat == 3))) add_score(seat, kDeathPoints);
    if (const I place = mem.s8(obj + kPlace); place >= 0 && place < 16)
      mem.set8(L::kAttackPlaces + 20 * static_cast<U>(place), 0);
  }
  mem.set32(obj + kMotionTick, mem.u32(obj + kMotionTick) + 1);
}

// With k counting from 0, the body shows on odd k and goes on the fortieth call, when k is 39. In
// the scripted chapter it is drawn on each call and this routine does not remove it.
template <class L>
void Game<L>::enemy_scripted_dead_fall(U obj) {
  scripted_ride(obj);
  const I k = sword(obj + kCounter);
  setword(obj + kCounter, k + 1);
  // The body blinks out, but stays in the scripted chapter until it ends.
  const bool scripted = mem.u8(L::kChapter) == kScriptedChapter;
  if ((k & 1) != 0 || scripted) death_draw(obj, mem.f32(L::kDefaultFloor));
  if (k + 1 < kBlinkFrames || scripted) return;
  body_free_parts(obj);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) - 1));
  task_exit();
}

template <class L>
typename Game<L>::I Game<L>::enemy_wait_camera_stop(U obj) {
  if ((mem.u8(obj + 967) & kFrameStill) == 0) {
    const I motion = mem.s16(obj + kMotion), frame = mem.s16(obj + kMotionFrame);
    if ((motion == 524 && (frame == 20 || frame == 40)) || (motion == 483 && (frame == 10 || frame == 40)))
      sound_cue(0xA01225);
  }
  death_draw(obj, mem.f32(L::kDefaultFloor));
  mem.set32(obj + kMotionTick, mem.u32(obj + kMotionTick) + 1);
  // Mode 2 is the camera mode that combat_active requires. Until it comes, the enemy is drawn and
  // its motion runs on.
  if (mem.u32(L::kCameraMode) != 2) return 0;
  mem.set16(obj + kState, 1);
  if (mem.s16(obj + kStep) == 0) enemy_ai_walk_start(obj);
  mem.set32(obj, kEnemyMain);
  attack_slot_take_waiting(obj);
  enemy_target_distance(obj);
  return 0;
}

template <class L>
void Game<L>::Zombie_Dead(U obj) {
  mem.set16(obj + kStep, 0);
  mem.set32(obj, kZombieDeadFrame);
  Zombie_Dead_frame(obj);
}

// Steps 0 to 3 are set-up, the rest of the death motion, the drop and the blink. A finished step
// falls straight into the next within the same call, so no frame is lost between them.
template <class L>
void Game<L>::Zombie_Dead_frame(U obj) {
  const U spawn = mem.u32(obj + kSpawn);
  const auto draw = [&] {
    if ((mem.u8(obj + 964) & kBlink) == 0 || (mem.u32(L::kSpriteFrame) & 1) != 0) object_draw(obj);
    if (mem.u32(obj + kTickOn) != 0) mem.set32(obj + kMotionTick, mem.u32(obj + kMotionTick) + 1);
  };
  I step = mem.s16(obj + kStep);
  if (step == 0) {
    mem.set32(obj + kTickOn, 1);
    mem.setf32(obj + kFallSpeed, -0.5f);
    mem.set16(obj + kStep, 1);
    setword(obj + 48, mem.s16(spawn + 14));
    step = 1;
  }
  if (step == 1) {
    // The death motion stands at its second-to-last frame: the drop begins.
    if (static_cast<I>(motion_frames(mem.s16(obj + kMotion))) != mem.s16(obj + kMotionFrame) + 2) return draw();
    mem.set32(obj + kTickOn, 0);
    mem.set16(obj + kStep, 2);
    mem.setf32(obj + kDropLeft, mem.f32(spawn + 44));
    step = 2;
  }
  if (step == 2) {
    // The speed grows before it is applied, so the first move is -0.5272. A drop of 2.0 leaves
    // 1.4728, 0.9184, 0.3368 and then -0.272: it ends on the fourth frame, and the 0.272 overshoot
    // stays in the height.
    const F v = static_cast<F>(static_cast<double>(mem.f32(obj + kFallSpeed)) - kDropGravity);
    mem.setf32(obj + kFallSpeed, v);
    mem.setf32(obj + 36, mem.f32(obj + 36) + v);
    mem.setf32(obj + kDropLeft, mem.f32(obj + kDropLeft) + v);
    if (mem.f32(obj + kDropLeft) > 0) return draw();
    mem.set32(obj + kCounter, 0);
    mem.set8(obj + 964, mem.u8(obj + 964) | kBlink);
    mem.set16(obj + kStep, 3);
    step = 3;
  }
  if (step == 3) {
    const I k = sword(obj + kCounter);
    setword(obj + kCounter, k + 1);
    // Calls with k from 0 to 38 draw; the fortieth removes the body without drawing it.
    if (k < kBlinkFrames - 1) return draw();
  }
  corpse_remove(obj);
}

template <class L>
void Game<L>::enemy_dying(U obj) {
  enemy_dying_draw(obj);
  if ((mem.u8(obj + 965) & kLastFrame) != 0) {
    mem.set32(obj, kEnemyCorpse);
    const auto last = static_cast<std::uint16_t>(motion_frames(mem.s16(obj + kMotion)) - 2);
    mem.set16(obj + kMotionFrame, last);
    mem.set32(obj + kMotionTick, last);
    mem.set8(obj + 965, mem.u8(obj + 965) | kNoRootMove);
    return;
  }
  mem.set32(obj + kMotionTick, mem.u32(obj + kMotionTick) + 1);
  if (mem.s16(obj + kMotion) != kFallMotion || mem.s16(obj + kMotionFrame) != kFallLandFrame) return;
  // The body hits the ground: water takes it in, anything else is splashed.
  LocalScope scope(*this);
  const U scratch = local_alloc(48);
  if (floor_probe(obj + 32, scratch, scratch + 16, scratch + 32) == 1 && sword(scratch + 32) == kWaterAttribute) {
    const U splash = task_create(kSplash, 968);
    // Clearing comes before the position is copied, or it would wipe it.
    task_clear_work(splash);
    for (U w = 32; w <= 40; w += 4) mem.set32(splash + w, mem.u32(obj + w));
    // The sink routine does not advance the tick, so the body goes under in its landing pose.
    mem.set32(obj, kEnemyCorpseSink);
  } else {
    floor_splat_spawn(obj);
  }
}

// Shown on odd k: twenty draws in forty calls, provided the counter stands at 0 on entry.
template <class L>
void Game<L>::enemy_corpse(U obj) {
  const I k = sword(obj + kCounter);
  setword(obj + kCounter, k + 1);
  if ((k & 1) != 0) enemy_dying_draw(obj);
  if (k + 1 >= kBlinkFrames) corpse_remove(obj);
}

// k runs from 1 to 40, and the body moves and draws on even k. Without kAtEyeHeight the steps add
// up: 0.054 at k = 2, 1.089 at k = 40, about 11.4 in all. With it the height is set afresh each
// time, so the body ends just 1.089 lower.
template <class L>
void Game<L>::enemy_corpse_sink(U obj) {
  const I k = sword(obj + kCounter) + 1;
  setword(obj + kCounter, k);
  if ((k & 1) == 0) {
    // Faster every second frame.
    const F s = static_cast<F>(k * 49) / 1800.0f;
    F shadow = mem.f32(L::kDefaultFloor);
    if ((mem.u32(obj + kFlags) & kAtEyeHeight) != 0) {
      shadow = mem.f32(L::kHighFloor) - kEyeDrop - s;
      mem.setf32(obj + 36, shadow);
    } else {
      mem.setf32(obj + 36, mem.f32(obj + 36) - s);
    }
    death_draw(obj, shadow);
  }
  if (k >= kBlinkFrames) corpse_remove(obj);
}

template <class L>
void Game<L>::corpse_prop_draw(U obj) {
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(21, {mem.u32(obj + 48)});
  U model = 0;
  // Type 14 has one model whatever the blood setting, turned a further three eighths of a turn.
  if (mem.s16(obj + 204) == 14) {
    gx(21, {0x6000});
    model = 0x5E4;
  } else {
    // The blood setting chooses the models' other versions.
    const U b = mem.u8(L::kBlood) != 0 ? 1 : 0;
    // Each set-up has a pair of model numbers: set-up 1 gives 0x5E8, or 0x5E9 with the setting on.
    // Another set-up leaves 0, and nothing is drawn.
    switch (mem.s16(obj + kSetup)) {
      case 2: model = 0x5E4 + b; break;
      case 1: model = 0x5E8 + b; break;
      case 0: model = 0x5E6 + b; break;
      default: break;
    }
  }
  if (model != 0) geo_draw_model(model);
  gx(6);
}

// kLife holds a camera frame here, not life: a value of 300 ends the prop once the camera frame
// reaches 300.
template <class L>
void Game<L>::kind101_corpse(U obj) {
  corpse_prop_draw(obj);
  if (static_cast<F>(mem.s16(obj + kLife)) <= mem.f32(L::kCameraFrame)) task_exit();
}

template <class L>
void Game<L>::kind118_corpse(U obj) {
  mem.set32(obj, kCorpsePropFrame);
  // The sign survives 16 bits: an index of -1 is stored as 0xFFFF and read back as -1, so the
  // later compare still matches.
  mem.set16(obj + kLife, static_cast<std::uint16_t>(mem.s8(L::kEventIndex)));
}

// evt_NEXTEV changes the event index, so the prop lasts for the event it was placed in.
template <class L>
void Game<L>::kind118_corpse_frame(U obj) {
  corpse_prop_draw(obj);
  if (mem.s8(L::kEventIndex) != mem.s16(obj + kLife)) task_exit();
}

template void Game<A>::death_draw(U, F);
template void Game<A>::enemy_dying_draw(U);
template void Game<A>::corpse_remove(U);
template void Game<A>::scripted_ride(U);
template Game<A>::I Game<A>::enemy_scripted_hit(U);
template void Game<A>::enemy_scripted_dead(U);
template void Game<A>::enemy_scripted_dead_fall(U);
template Game<A>::I Game<A>::enemy_wait_camera_stop(U);
template void Game<A>::Zombie_Dead(U);
template void Game<A>::Zombie_Dead_frame(U);
template void Game<A>::enemy_dying(U);
template void Game<A>::enemy_corpse(U);
template void Game<A>::enemy_corpse_sink(U);
template void Game<A>::corpse_prop_draw(U);
template void Game<A>::kind101_corpse(U);
template void Game<A>::kind118_corpse(U);
template void Game<A>::kind118_corpse_frame(U);

}  // namespace vesk::port

// The Hangedman, the winged boss: the entry that every appearance runs, and
// the Chapter 1 fly-by, in which he flies at the camera, seizes Tamsel, moves
// aside and hovers while the voices play, turns away and flies off with her.
// The fly-by cannot be shot; Tamsel follows it through four stage flags
// raised one after the other.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Both tables hold 4-byte routine addresses, hence the index times 4 where they are read.
constexpr U kSetups = 0xC1190;  // ROM: the set-up routines by set-up number
constexpr U kStates = 0xC1150;  // ROM: the state routines by state
// Addresses found in the tables are compared with these to reach the methods here; other addresses
// go through call_routine.
constexpr U kFlybyInit = 0x4EEB0, kFlybyFrame = 0x4F000;
constexpr U kIdle = 0x4EEA0, kFlybyStart = 0x4F080, kFlyby = 0x4F0C0;
constexpr U kRushCue = 0xA0134F, kWingCue = 0xA01239, kHoverCue = 0xA01263;
constexpr I kSeizedVoice = 6, kHoverVoice = 8;
// Stage flags: reached the camera, moved aside, leaving with Tamsel, gone.
constexpr U kAside = 0x51E9F5, kLeaving = 0x51E9F6, kGone = 0x51E9F4;
// The timer is compared before it is lowered, so the voice comes after 60 decrements, on the 61st
// hovering frame.
constexpr I kHoverFrames = 275, kHoverVoiceAt = 215;
constexpr F kRushSpeed = 1.5f, kFlyOffSpeed = 3.75f;
// Turns per frame, with 65536 for a full circle: 512 is about 2.8 degrees, 2048 is 11.25.
constexpr I kTurnAside = 512, kTurnAway = 2048;
constexpr I kModelBobTurn = 5171;  // the model word at which the bob turns upward

// Tests a box, not a sphere, and counts the edge as inside. Callers pass the speed as reach, so
// "arrived" means within one step on each axis.
bool within(const std::array<F, 3>& v, F reach) {
  return std::abs(v[0]) <= reach && std::abs(v[1]) <= reach && std::abs(v[2]) <= reach;
}

}  // namespace

// Picks the set-up number from +112 when the object has a spawn record at +860, otherwise from
// +100.
template <class L>
void Game<L>::boss_hangedman(U obj) {
  const I index = mem.u32(obj + 860) != 0 ? mem.s16(obj + 112) : mem.s16(obj + 100);
  const U routine = mem.u32(kSetups + 4 * static_cast<U>(index));
  if (routine == kFlybyInit) return hangedman_flyby_init(obj);
  call_routine(routine, obj);
}

// Registers the boss, counts him in, places him by the camera and installs the frame routine. What
// is counted here is taken back in the last step of the fly-by.
template <class L>
void Game<L>::hangedman_flyby_init(U obj) {
  const I type = mem.s16(obj + 204);
  // The captives' frame method finds the boss through this word, so it has to name the living
  // object.
  mem.set32(L::kHangedman, obj);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, 22);
  creature_type_setup(obj);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) + 1));
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) + 1));
  // 255 stands for "no attack place" and is written before enemy_slot_take, the same order the
  // rejoin and the reappearance keep.
  mem.set8(obj + 743, 255);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x4u);
  enemy_slot_take(obj);
  const U cam = L::kCameraPosition;
  mem.setf32(obj + 32, mem.f32(cam) + 40);
  mem.setf32(obj + 36, mem.f32(L::kDefaultFloor) + 40);
  mem.set16(obj + 736, 255);
  mem.setf32(obj + 40, mem.f32(cam + 8) - 40);
  hangedman_face_camera(obj);
  // The object's first word holds its routine; replacing it makes later frames run the frame
  // method instead of this set-up.
  mem.set32(obj, kFlybyFrame);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 1);
}

// One frame: bob, run the state, draw, advance the counters. The bob goes in before the state
// runs, so the flight steps measure their offsets from the bobbed height.
template <class L>
void Game<L>::hangedman_flyby_frame(U obj) {
  const F bob = mem.s32(obj + 84) < kModelBobTurn ? -0.1f : 0.1f;
  mem.setf32(obj + 36, mem.f32(obj + 36) + bob);
  const U routine = mem.u32(kStates + 4 * static_cast<U>(mem.s16(obj + 92)));
  if (routine == kFlyby)
    hangedman_flyby(obj);
  else if (routine == kFlybyStart)
    hangedman_flyby_start(obj);
  else if (routine != kIdle)
    call_routine(routine, obj);
  object_draw(obj);
  // While this bit is set, the two counters stand still, though the boss is still drawn.
  if ((mem.u32(obj + 88) & 0x4000000u) == 0) {
    mem.set32(obj + 248, mem.u32(obj + 248) + 1);
    mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  }
  attacker_list_add(obj);
}

// Lasts a single frame: sub-state 0 sounds the cues, and both 0 and 1 pass straight on to state 2.
template <class L>
void Game<L>::hangedman_flyby_start(U obj) {
  const I step = mem.s16(obj + 96);
  if (step == 0) {
    sound_cue(kRushCue);
    sound_cue(kWingCue);
  }
  if (step == 0 || step == 1) {
    mem.set16(obj + 96, 0);
    mem.set16(obj + 92, 2);
  }
}

// Steps the position toward the offset and stores the same velocity at +120. Unlike the local fly
// in the next method it leaves the heading alone, because the move aside turns him by its own
// rule.
template <class L>
void Game<L>::hangedman_flyby_move(U obj, const std::array<F, 3>& offset, F speed) {
  const Gxu::Out u = boss_unit(fbits(offset[0]), fbits(offset[1]), fbits(offset[2]));
  mem.setf32(obj + 36, mem.f32(obj + 36) + u.f(1) * speed);
  mem.setf32(obj + 40, mem.f32(obj + 40) + u.f(2) * speed);
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 120 + 4 * k, u.f(static_cast<int>(k)) * speed);
  mem.setf32(obj + 32, mem.f32(obj + 32) + u.f(0) * speed);
}

// A chain of steps numbered by +96. A step that returns goes on next frame; one that breaks raises
// the number and the loop runs the next step at once, so several can pass in one frame.
template <class L>
void Game<L>::hangedman_flyby(U obj) {
  const U cam = L::kCameraPosition;
  const auto c = [&](U k) { return mem.f32(cam + 4 * k); };
  const auto p = [&](U k) { return mem.f32(obj + 32 + 4 * k); };
  const auto heading = [&] { return mem.s32(obj + 48); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(mem.u16(obj + 96) + 1)); };
  // Straight at a point: the velocity is the unit vector times the speed,
  // the heading along it.
  const auto fly = [&](const std::array<F, 3>& v, F speed) {
    const Gxu::Out u = boss_unit(fbits(v[0]), fbits(v[1]), fbits(v[2]));
    mem.set32(obj + 48, vec_heading(v[0], v[1], v[2]));
    for (U k = 0; k < 3; ++k) {
      const F vel = u.f(static_cast<int>(k)) * speed;
      mem.setf32(obj + 120 + 4 * k, vel);
      mem.setf32(obj + 32 + 4 * k, p(k) + vel);
    }
  };
  // The offset to a point at x -5 and z 100 in the world but 180 above the camera, measured anew
  // from where he is now.
  const auto away = [&] { return std::array<F, 3>{-5 - p(0), c(1) + 180 - p(1), 100 - p(2)}; };
  for (;;) {
    switch (mem.u16(obj + 96)) {
      case 0: {
        const std::array<F, 3> v{c(0) - p(0), c(1) - p(1), c(2) + 3 - p(2)};
        fly(v, kRushSpeed);
        // Height is left out of the test: being within 1.5 in x and z counts as reaching the
        // camera.
        if (std::abs(v[0]) > kRushSpeed || std::abs(v[2]) > kRushSpeed) return;
        mem.set8(L::kHangedmanReached, 1);
        sound_cue(kRushCue);
        voice_message(kSeizedVoice);
        break;
      }
      case 1: {
        mem.set32(obj + 80, mem.u32(obj + 80) + 1);
        const std::array<F, 3> v{c(0) - 80 - p(0), c(1) + 40 - p(1), c(2) + 20 - p(2)};
        hangedman_flyby_move(obj, v, kRushSpeed);
        const I t = static_cast<I>(vec_heading(c(0) - p(0), c(1) - p(1), c(2) - p(2)));
        // Turns in steps of 512 while his heading is above the one to the camera, so it may end a
        // little below: target 16384, heading 16600 gives 16088. The comparison is plain signed,
        // without wrapping.
        if (t < heading()) mem.set32(obj + 48, static_cast<U>(heading() - kTurnAside));
        if (!within(v, kRushSpeed)) return;
        break;
      }
      case 2: mem.set8(kAside, 1); break;
      case 3:
        mem.set32(obj + 796, kHoverFrames);
        mem.set32(obj + 80, mem.u32(obj + 80) + 4);
        sound_cue(kHoverCue);
        break;
      case 4: {
        mem.set32(obj + 80, mem.u32(obj + 80) + 1);
        const I timer = mem.s32(obj + 796);
        if (timer == kHoverVoiceAt) voice_message(kHoverVoice);
        mem.set32(obj + 796, static_cast<U>(timer - 1));
        // The value before the decrement is tested, so 275 lasts 275 frames, counting the one that
        // set it.
        if (timer > 1) return;
        break;
      }
      case 5: {
        mem.set32(obj + 80, mem.u32(obj + 80) + 4);
        const auto v = away();
        const I t = static_cast<I>(vec_heading(v[0], v[1], v[2]));
        mem.set32(obj + 48, static_cast<U>(heading() + kTurnAway));
        // The heading is read after the turn, so this frame's 2048 already counts; it may pass the
        // target by less than one turn step.
        if (heading() < t) return;
        break;
      }
      case 6:
        mem.set8(kLeaving, 1);
        sound_cue(kRushCue);
        // A target of 2 is left as it stands; other values become 1.
        if (mem.u8(L::kLetterboxTarget) != 2) mem.set8(L::kLetterboxTarget, 1);
        break;
      case 7: {
        mem.set32(obj + 80, mem.u32(obj + 80) + 3);
        const auto v = away();
        fly(v, kFlyOffSpeed);
        if (!within(v, kFlyOffSpeed)) return;
        break;
      }
      case 8:
        mem.set8(kGone, 1);
        mem.set32(obj + 88, mem.u32(obj + 88) & ~1u);
        // The place byte is cleared even for no place (255), as the board does.
        mem.set8(L::kAttackPlaces + static_cast<U>(20 * mem.s8(obj + 743)), 0);
        // Undoes the two counts raised by the set-up. The body's parts are freed before the task
        // ends, as this method does nothing after task_exit.
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
        mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
        body_free_parts(obj);
        return task_exit();
      default: return;
    }
    next();
  }
}

template void Game<A>::boss_hangedman(U);
template void Game<A>::hangedman_flyby_init(U);
template void Game<A>::hangedman_flyby_frame(U);
template void Game<A>::hangedman_flyby_start(U);
template void Game<A>::hangedman_flyby_move(U, const std::array<F, 3>&, F);
template void Game<A>::hangedman_flyby(U);

}  // namespace vesk::port

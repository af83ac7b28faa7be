// The heroine as a cut-scene actor: spawned by the scene's script, she plays
// a fixed row of poses, each started by a stage flag the scene sets, an exact
// camera path time, the end of a motion or a frame count, and ends at the
// scene's end flag or when the player skips the scene.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::int32_t kTamselType = 34;
// Routine words, in the order she passes through them. A state moves on by storing the next one in
// the object's first word.
constexpr std::uint32_t kWaitScene = 0x95F50, kStandUp = 0x95FB0, kWrithe = 0x96020, kWaitStruck = 0x960A0;
constexpr std::uint32_t kFall = 0x96110, kWaitLying = 0x96190, kLyingB = 0x961F0, kWaitLyingB = 0x96230;
constexpr std::uint32_t kLyingC = 0x96280, kLyingD = 0x962E0, kWaitFrame37 = 0x96350, kWaitEnd = 0x963A0;
// Byte offsets into the item flags.
constexpr std::uint32_t kFlagScene = 153, kFlagStruck = 156, kFlagLying = 157, kFlagLyingB = 158, kFlagEnd = 253;
constexpr std::uint32_t kWaiting = 0x80;
constexpr std::int32_t kFallFrames = 60, kLyingDFrames = 390;

}  // namespace

template <class L>
void Game<L>::tamsel(U obj) {
  // No heroine in the boss time attack.
  if (boss_on()) return task_exit();
  mem.set16(obj + 204, kTamselType);
  mem.set32(L::kCreatureType, kTamselType);
  body_init(obj, kTamselType, 388);
  creature_type_setup(obj);
  mem.setf32(obj + 32, 254.404f);
  mem.setf32(obj + 36, -0.5f);
  mem.setf32(obj + 40, 562.2f);
  mem.set32(obj + 48, 0xDDBF);
  // The first state also runs in the spawning call, so she is drawn from her first frame.
  mem.set32(obj, kWaitScene);
  tamsel_wait_scene(obj);
}

// Every state ends by drawing through here, so a skip is noticed in whichever state she is. With
// count false the counter at obj + 248 stands still and the pose is held.
template <class L>
void Game<L>::tamsel_draw(U obj, bool count) {
  shadow_setup(mem.f32(L::kDefaultFloor));
  object_draw(obj);
  // A skipped scene ends the actor; its body stays for the scene's end.
  if (mem.u32(L::kSceneSkipped) != 0) return task_exit();
  if (count) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::tamsel_wait_scene(U obj) {
  if (mem.u8(L::kItemFlags + kFlagScene) != 0) {
    // The bit stays set until tamsel_writhe clears it at path time 220.
    mem.set8(obj + 964, static_cast<std::uint8_t>(mem.u8(obj + 964) | kWaiting));
    mem.set32(obj, kStandUp);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_stand_up(U obj) {
  // An exact match, so this state must already be running when the path reaches 90; tamsel_writhe
  // depends on 220 in the same way.
  if (mem.f32(L::kCameraFrame) == 90.0f) {
    set_motion_blend(obj, 399, 0, 10);
    mem.set32(obj, kWrithe);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_writhe(U obj) {
  if (mem.f32(L::kCameraFrame) == 220.0f) {
    set_motion_blend(obj, 401, 0, 20);
    mem.set8(obj + 964, static_cast<std::uint8_t>(mem.u8(obj + 964) & ~kWaiting));
    mem.set32(obj, kWaitStruck);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_wait_struck(U obj) {
  if (mem.u8(L::kItemFlags + kFlagStruck) != 0) {
    set_motion_blend(obj, 386, 0, 5);
    mem.set32(obj + 80, kFallFrames);
    mem.set32(obj, kFall);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_fall(U obj) {
  // Set to 60 by the state before, the counter reaches 0 in the 60th call. The new position and
  // the unblended motion are then set together, ahead of the draw, so no frame shows one without
  // the other.
  const I left = mem.s32(obj + 80) - 1;
  mem.set32(obj + 80, static_cast<U>(left));
  if (left == 0) {
    mem.setf32(obj + 32, 208.6507f);
    mem.setf32(obj + 36, -0.0f);
    mem.setf32(obj + 40, 579.969f);
    set_motion(obj, 391);
    mem.set32(obj, kWaitLying);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_wait_lying(U obj) {
  if (mem.u8(L::kItemFlags + kFlagLying) != 0) {
    // This frame is drawn with the counter at 98 and leaves it at 99.
    mem.set32(obj + 248, 98);
    mem.set32(obj, kLyingB);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_lying_b(U obj) {
  // Runs for a single call. Neither this state nor the next advances the counter, so the pose is
  // held until flag 158 is set.
  set_motion(obj, 392);
  mem.set32(obj, kWaitLyingB);
  tamsel_draw(obj, false);
}

template <class L>
void Game<L>::tamsel_wait_lying_b(U obj) {
  if (mem.u8(L::kItemFlags + kFlagLyingB) != 0) mem.set32(obj, kLyingC);
  tamsel_draw(obj, false);
}

template <class L>
void Game<L>::tamsel_lying_c(U obj) {
  // Waits for bit 0x10 of the motion flags, not for a stage flag or a time, then zeroes the
  // counter the next state uses.
  if ((mem.u8(obj + 965) & 0x10) != 0) {
    set_motion(obj, 394);
    mem.set32(obj + 84, 0);
    mem.set32(obj, kLyingD);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_lying_d(U obj) {
  // Counts up from 0 in obj + 84, so the motion changes in the 390th call.
  const I held = mem.s32(obj + 84) + 1;
  mem.set32(obj + 84, static_cast<U>(held));
  if (held == kLyingDFrames) {
    set_motion(obj, 396);
    mem.set32(obj, kWaitFrame37);
  }
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_wait_frame37(U obj) {
  // Tested before the draw advances the counter: the frame with 37 is drawn and leaves 38, where
  // tamsel_wait_end holds it by drawing without counting.
  if (mem.u32(obj + 248) == 37) mem.set32(obj, kWaitEnd);
  tamsel_draw(obj, true);
}

template <class L>
void Game<L>::tamsel_wait_end(U obj) {
  if (mem.u8(L::kItemFlags + kFlagEnd) == 0) return tamsel_draw(obj, false);
  // At the scene's end flag the parts and extras are released before the task ends, and nothing is
  // drawn in that frame. A skip, by contrast, exits in tamsel_draw without releasing them.
  body_free_parts(obj);
  enemy_free_extras(obj);
  task_exit();
}

// As the bodies are defined here, each state routine needs its instantiation to be linked from
// elsewhere.
template void Game<A>::tamsel(U);
template void Game<A>::tamsel_draw(U, bool);
template void Game<A>::tamsel_wait_scene(U);
template void Game<A>::tamsel_stand_up(U);
template void Game<A>::tamsel_writhe(U);
template void Game<A>::tamsel_wait_struck(U);
template void Game<A>::tamsel_fall(U);
template void Game<A>::tamsel_wait_lying(U);
template void Game<A>::tamsel_lying_b(U);
template void Game<A>::tamsel_wait_lying_b(U);
template void Game<A>::tamsel_lying_c(U);
template void Game<A>::tamsel_lying_d(U);
template void Game<A>::tamsel_wait_frame37(U);
template void Game<A>::tamsel_wait_end(U);

}  // namespace vesk::port

// The stages' doors: the general door whose type, triggers and motion come
// from ROM tables and its spawn parameters, and the doors at fixed places
// that open on stage flags, a timer or a cut-scene skip: the double door,
// the bursting double door with its wings and debris, the sliding, swinging
// and model-changing doors and the refrigerator door. Doors are never shot.
#include <cmath>
#include <tuple>

#include "port/game.h"

namespace vesk::port {

namespace {

// Program ROM: the door types' model and opening sound (8 bytes a type), a
// general door's state routines, the arcade program's own motion branch
// table (79 entries, read as data) and the double door's two wing models by
// model step.
constexpr std::uint32_t kDoorTypes = 0xC11D0, kDoorStates = 0xC11C0, kMotionSwitch = 0x530BC;
constexpr std::uint32_t kWingModels = 0xCA750;
constexpr std::uint32_t kTurnDown = 0x531F8, kTurnUp = 0x53218, kSlide = 0x53238;
constexpr std::int32_t kLastSwitchedType = 78;

constexpr std::uint32_t kDoorFrame = 0x52EA0, kStateIdle = 0x52E40, kStateTurn = 0x530A0, kStateEnd = 0x53360;
constexpr std::uint32_t kMotionDone = 1u << 29, kOpened = 1u << 30, kClosed = 1u << 31;

constexpr std::uint32_t kDoubleWait = 0x96440, kDoubleOpen = 0x96490, kDoubleHold = 0x964D0, kDoubleOpenNow = 0x96510;
constexpr std::uint32_t kWing = 0x96760, kWingWait = 0x967B0, kWingFly = 0x969D0, kDebris = 0x96B40;

constexpr std::uint32_t kOpenCue = 0xA01221, kShutCue = 0xA01217, kFridgeCue = 0xA0135D;

}  // namespace

template <class L>
void Game<L>::door_rotate_yxz(U door) {
  gx(21, {mem.u32(door + 48)});
  gx(20, {mem.u32(door + 44)});
  gx(22, {mem.u32(door + 52)});
}

template <class L>
void Game<L>::kind162_door(U door) {
  mem.set32(door + 872, mem.u32(door + 860));
  mem.set16(door + 100, mem.u16(door + 112));
  const U row = kDoorTypes + 8 * static_cast<U>(static_cast<I>(mem.s16(door + 100)));
  mem.set32(door + 84, mem.u32(row));
  mem.set32(door + 796, mem.u32(row + 4));
  mem.set16(door + 92, 0);
  mem.set16(door + 96, 0);
  mem.set32(door, kDoorFrame);
}

template <class L>
void Game<L>::kind162_idle(U) {}

template <class L>
void Game<L>::kind162_end(U) {
  task_exit();
}

// The triggers (a camera frame met exactly, or a stage flag at 1), each
// taken once; the state's routine; the drawing.
template <class L>
void Game<L>::kind162_door_frame(U door) {
  const U p = mem.u32(door + 872);
  const F frame = mem.f32(L::kCameraFrame);
  const auto flag = [&](U at) { return stage_flag(mem.u8(at)); };
  if (frame == static_cast<F>(mem.s32(p + 8)) || flag(p + 16)) {
    const U flags = mem.u32(door + 88);
    if ((flags & kOpened) == 0) {
      mem.set32(door + 88, flags | kOpened);
      sound_cue(mem.u32(door + 796));
      mem.set16(door + 96, 0);
      mem.set16(door + 92, 1);
    }
  }
  if (frame == static_cast<F>(mem.s32(p + 12)) || flag(p + 17)) {
    const U flags = mem.u32(door + 88);
    if ((flags & kClosed) == 0) {
      mem.set32(door + 88, flags | kClosed);
      mem.set16(door + 96, 0);
      mem.set16(door + 92, 2);
    }
  }
  const U state = mem.u32(kDoorStates + 4 * static_cast<U>(static_cast<I>(mem.s16(door + 92))));
  if (state == kStateEnd) return kind162_end(door);
  if (state == kStateTurn) {
    obj_kind162_turn(door);
  } else if (state != kStateIdle) {
    call_routine(state, door);
  }
  const I type = mem.s16(door + 100);
  const F sx = type == 27 ? 1.112f : type == 66 || type == 67 ? 10.0f : 1.0f;
  const F s = type == 66 || type == 67 ? 10.0f : 1.0f;
  gx(5);
  prop_translate(door);
  door_rotate_yxz(door);
  gx(19, {fbits(sx), fbits(s), fbits(s)});
  geo_draw_model(mem.u32(door + 84));
  gx(6);
}

// One step of the door type's motion: turning down or up toward the target
// heading, or sliding toward the target place at its speed.
template <class L>
void Game<L>::obj_kind162_turn(U door) {
  const U p = mem.u32(door + 872);
  // A negative type compares as a large one.
  const U type = static_cast<U>(static_cast<I>(mem.s16(door + 100)));
  const U motion = type > kLastSwitchedType ? kTurnDown : mem.u32(kMotionSwitch + 4 * type);
  bool done = false;
  if (motion == kTurnDown || motion == kTurnUp) {
    const I heading = static_cast<I>(mem.u32(door + 48) + mem.u32(p));
    mem.set32(door + 48, static_cast<U>(heading));
    done = motion == kTurnDown ? heading <= mem.s32(p + 4) : heading >= mem.s32(p + 4);
  } else if (motion == kSlide) {
    F d[3];
    for (U k = 0; k < 3; ++k) d[k] = mem.f32(p + 20 + 4 * k) - mem.f32(door + 32 + 4 * k);
    const F speed = mem.f32(p + 32);
    if (d[0] == 0 && d[1] == 0 && d[2] == 0) {
      // On its target already: no direction to slide in.
      done = true;
    } else {
      const Gxu::Out n = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
      for (U k = 0; k < 3; ++k) {
        const F v = n.f(static_cast<int>(k)) * speed;
        mem.setf32(door + 120 + 4 * k, v);
        mem.setf32(door + 32 + 4 * k, mem.f32(door + 32 + 4 * k) + v);
      }
      done = speed >= std::abs(d[0]) && speed >= std::abs(d[1]) && speed >= std::abs(d[2]);
    }
  }
  if (done) mem.set32(door + 88, mem.u32(door + 88) | kMotionDone);
  if ((mem.u32(door + 88) & kMotionDone) != 0) {
    mem.set16(door + 92, 0);
    mem.set16(door + 96, 0);
  }
}

template <class L>
void Game<L>::kind163_door(U door) {
  if (mem.u8(L::kItemFlags) != 0) {
    mem.set32(door, kDoubleWait);
    mem.set32(door + 748, 0);
    mem.set32(door + 752, 59);
  }
  kind163_door_draw(door);
  if (mem.u32(L::kSceneSkipped) != 0) {
    mem.set32(door + 748, 0);
    mem.set32(door, kDoubleOpenNow);
  }
}

template <class L>
void Game<L>::kind163_door_wait(U door) {
  const I left = mem.s32(door + 752);
  mem.set32(door + 752, static_cast<U>(left - 1));
  if (left == 1 || mem.u32(L::kSceneSkipped) != 0) {
    mem.set32(door, kDoubleOpen);
    sound_cue(kOpenCue);
  }
  kind163_door_draw(door);
}

template <class L>
void Game<L>::kind163_door_open_now(U door) {
  mem.set32(door, kDoubleOpen);
  sound_cue(kOpenCue);
  kind163_door_draw(door);
}

template <class L>
void Game<L>::kind163_door_open(U door) {
  const I a = mem.s32(door + 748);
  mem.set32(door + 748, static_cast<U>(a + 1820));
  if (a >= 22756) {
    mem.set32(door + 752, 128);
    mem.set32(door, kDoubleHold);
  }
  kind163_door_draw(door);
}

template <class L>
void Game<L>::kind163_door_open_wait(U door) {
  const I left = mem.s32(door + 752);
  mem.set32(door + 752, static_cast<U>(left - 1));
  if (left == 1) {
    sound_cue(kShutCue);
    return task_exit();
  }
  kind163_door_draw(door);
}

// The two wings at the door's fixed place, turned apart by the opening angle.
template <class L>
void Game<L>::kind163_door_draw(U door) {
  const U a = mem.u32(door + 748);
  const U ten = fbits(10.0f);
  for (const auto& [x, turn, model] : {std::tuple{15.0f, 0u - a, 1850u}, std::tuple{-15.0f, a, 1851u}}) {
    gx(5);
    gx(18, {fbits(x), 0, fbits(-78.0f)});
    gx(21, {turn});
    gx(19, {ten, ten, ten});
    geo_draw_model(model);
    gx(6);
  }
}

template <class L>
void Game<L>::kind164_door_burst(U door) {
  for (U w = 0; w < 2; ++w) {
    const U wing = task_create(kWing, 968);
    task_clear_work(wing);
    mem.set8(wing + 742, static_cast<std::uint8_t>(w));
    mem.set16(wing + 112, mem.u16(door + 112));
    mem.set32(wing + 84, w == 0 ? 1854 : 1858);
    mem.setf32(wing + 32, w == 0 ? 9.7f : -9.7f);
    mem.setf32(wing + 36, 0.0f);
    mem.setf32(wing + 40, 71.5f);
    mem.set32(wing + 48, 0x8000);
    mem.set32(wing + 752, 110);
    mem.set32(wing + 748, 0);
    kind164_door_model_draw(wing);
  }
  task_exit();
}

// Waits for stage flag 1; a wing whose zone is drawn before it ends unburst.
template <class L>
void Game<L>::kind164_wing(U wing) {
  if (mem.u8(L::kItemFlags + 1) != 0) {
    mem.set32(wing, kWingWait);
  } else if (mem.s8(L::kCameraZone) == mem.s16(wing + 112)) {
    return task_exit();
  }
  kind164_door_model_draw(wing);
}

// Cracks 16 frames in, throwing three pieces of debris, and bursts on the
// 110th frame in a random direction with a random roll.
template <class L>
void Game<L>::kind164_wing_wait(U wing) {
  if (mem.s32(wing + 752) == 94) {
    for (U k = 0; k < 3; ++k) {
      const U piece = task_create(kDebris, 968);
      task_clear_work(piece);
      const U a = 21845 * k;
      mem.setf32(piece + 32, 2.0f * gx(28, {a}).f(0) + 0.0f);
      mem.setf32(piece + 36, 2.0f * gx(27, {a}).f(0) + 10.0f);
      mem.setf32(piece + 40, 70.5f);
      for (U j = 0; j < 3; ++j) mem.set32(piece + 44 + 4 * j, rand() & 0xFFFF);
    }
  }
  const I left = mem.s32(wing + 752);
  mem.set32(wing + 752, static_cast<U>(left - 1));
  if (left == 1) {
    gx(33);
    const U heading = mem.u8(wing + 742) == 0 ? (rand() & 0x3FF) | 0x9800 : 0x4400 - (rand() & 0x3FF);
    gx(21, {heading});
    const Gxu::Out away = gx(26, {0, 0, fbits(0.6f)});
    mem.set32(wing + 120, away.words[0]);
    mem.set32(wing + 128, away.words[2]);
    gx(6);
    const U r = rand();
    mem.set32(wing, kWingFly);
    mem.set32(wing + 80, 0);
    mem.set32(wing + 76, (r & 0x3F) + 160);
    sound_cue(kOpenCue);
  }
  kind164_door_model_draw(wing);
}

template <class L>
void Game<L>::kind164_wing_fly(U wing) {
  const I count = mem.s32(wing + 80) + 1;
  mem.set32(wing + 80, static_cast<U>(count));
  if (count == 121) return task_exit();
  const U f = mem.u32(wing + 748);
  mem.set32(wing + 44, mem.u32(wing + 44) - 256);
  if (mem.u8(wing + 742) == 1) {
    mem.set32(wing + 48, 32404 - f);
    mem.set32(wing + 52, mem.u32(wing + 52) - mem.u32(wing + 76));
  } else {
    mem.set32(wing + 48, f + 33132);
    mem.set32(wing + 52, mem.u32(wing + 52) + mem.u32(wing + 76));
  }
  mem.setf32(wing + 32, mem.f32(wing + 32) + mem.f32(wing + 120));
  mem.setf32(wing + 40, mem.f32(wing + 40) + mem.f32(wing + 128));
  mem.set32(wing + 748, f + 364);
  kind164_door_model_draw(wing);
}

// The cracked wing's model is three past the whole one.
template <class L>
void Game<L>::kind164_door_model_draw(U wing) {
  const U ten = fbits(10.0f);
  gx(5);
  prop_translate(wing);
  door_rotate_yxz(wing);
  gx(19, {ten, ten, ten});
  geo_draw_model(mem.u32(wing + 84) + (mem.s32(wing + 752) < 94 ? 3 : 0));
  gx(6);
}

template <class L>
void Game<L>::kind164_debris(U piece) {
  const I count = mem.s32(piece + 80);
  mem.set32(piece + 80, static_cast<U>(count + 1));
  if (count >= 59) return task_exit();
  mem.setf32(piece + 36, mem.f32(piece + 36) - 0.08166666f);
  mem.setf32(piece + 40, mem.f32(piece + 40) - 0.6f);
  gx(5);
  prop_translate(piece);
  gx(22, {mem.u32(piece + 52)});
  gx(21, {mem.u32(piece + 48)});
  gx(20, {mem.u32(piece + 44)});
  gx(19, {fbits(0.1f), fbits(0.7f), fbits(0.7f)});
  geo_draw_model(41);
  gx(6);
}

// A door at a fixed place: its position and angles set in its first frame.
template <class L>
void Game<L>::door_place(U door, F x, F y, F z) {
  mem.setf32(door + 32, x);
  mem.setf32(door + 36, y);
  mem.setf32(door + 40, z);
  for (U k = 0; k < 3; ++k) mem.set32(door + 44 + 4 * k, 0);
}

// Slides and spins away on stage flag 33.
template <class L>
void Game<L>::kind166_door(U door) {
  I step = mem.s16(door + 96);
  if (step == 0) {
    door_place(door, 15.483f, 30.004f, 203.25f);
    step = 1;
    mem.set16(door + 96, 1);
  }
  if (step == 1) {
    if (stage_flag(33)) {
      sound_cue(kOpenCue);
      mem.set16(door + 96, 2);
    }
  } else if (step == 2) {
    if (!(mem.f32(door + 32) > -14.517f)) return task_exit();
    mem.set32(door + 48, mem.u32(door + 48) + 512);
    mem.set32(door + 44, mem.u32(door + 44) + 5);
    mem.setf32(door + 32, mem.f32(door + 32) - 0.8f);
  }
  gx(5);
  prop_translate(door);
  gx(20, {mem.u32(door + 44)});
  gx(21, {mem.u32(door + 48)});
  geo_draw_model(360);
  gx(6);
}

// Swings open on stage flag 34.
template <class L>
void Game<L>::kind167_door(U door) {
  I step = mem.s16(door + 96);
  if (step == 0) {
    door_place(door, 134.833f, 30.007f, 351.807f);
    step = 1;
    mem.set16(door + 96, 1);
  }
  if (step == 1) {
    if (stage_flag(34)) {
      sound_cue(kOpenCue);
      mem.set16(door + 96, 2);
    }
  } else if (step == 2) {
    if (mem.s32(door + 48) <= -24576) return task_exit();
    mem.set32(door + 48, mem.u32(door + 48) - 1024);
  }
  gx(5);
  prop_translate(door);
  gx(21, {mem.u32(door + 48)});
  geo_draw_model(361);
  gx(6);
}

// Changes its model three times after stage flag 248, swings open on stage
// flag 34 and holds open for 120 frames.
template <class L>
void Game<L>::kind168_double_door(U door) {
  mem.set32(door + 80, mem.u32(door + 80) + 1);
  switch (mem.s16(door + 96)) {
    case 0:
      if (stage_flag(248)) {
        mem.set32(door + 80, 0);
        mem.set16(door + 112, 0);
        mem.set16(door + 96, 1);
      }
      mem.set32(door + 48, 0x8000);
      break;
    case 1: {
      if (stage_flag(34)) {
        sound_cue(kOpenCue);
        mem.set16(door + 96, 2);
      }
      const I count = mem.s32(door + 80);
      if (count == 45 || count == 77 || count == 108) mem.set16(door + 112, static_cast<std::uint16_t>(mem.u16(door + 112) + 1));
      break;
    }
    case 2: {
      const I h = mem.s32(door + 48);
      mem.set32(door + 48, static_cast<U>(h - 1024));
      if (h == 9216) {
        mem.set32(door + 796, 120);
        mem.set16(door + 96, 3);
      }
      break;
    }
    case 3: {
      const I left = mem.s32(door + 796);
      mem.set32(door + 796, static_cast<U>(left - 1));
      if (left == 1) return task_exit();
      break;
    }
    default:
      break;
  }
  kind168_double_door_tail(door);
}

template <class L>
void Game<L>::kind168_double_door_tail(U door) {
  const U row = kWingModels + 8 * static_cast<U>(static_cast<I>(mem.s16(door + 112)));
  const U h = mem.u32(door + 48);
  for (const auto& [z, turn, model] : {std::tuple{-10.012f, h, row}, std::tuple{10.012f, 0u - h, row + 4}}) {
    gx(5);
    gx(18, {fbits(-46.6028f), fbits(-6.8687f), fbits(z)});
    gx(21, {turn});
    geo_draw_model(mem.u32(model));
    gx(6);
  }
}

// Slides aside on stage flag 176 (its counter steps twice a frame) and goes
// on stage flag 177.
template <class L>
void Game<L>::kind187_fridge_door(U door) {
  mem.set32(door + 80, mem.u32(door + 80) + 1);
  switch (mem.s16(door + 96)) {
    case 0:
      if (stage_flag(176)) {
        sound_cue(kFridgeCue);
        mem.set32(door + 80, 0);
        mem.set16(door + 96, 1);
      }
      mem.setf32(door + 32, 355.73f);
      mem.setf32(door + 36, -122.33f);
      mem.setf32(door + 40, 64.877f);
      mem.set32(door + 48, 0);
      break;
    case 1: {
      const I k = mem.s32(door + 80);
      if (k >= 41) mem.set16(door + 96, 2);
      mem.set32(door + 80, static_cast<U>(k + 1));
      mem.setf32(door + 40, 64.877f - 0.5f * static_cast<F>(k + 1));
      break;
    }
    case 2:
      if (stage_flag(177)) return task_exit();
      break;
    default:
      break;
  }
  gx(5);
  prop_translate(door);
  gx(21, {mem.u32(door + 48)});
  geo_draw_model(1337);
  gx(6);
}

template void Game<A>::door_rotate_yxz(U);
template void Game<A>::kind162_door(U);
template void Game<A>::kind162_idle(U);
template void Game<A>::kind162_end(U);
template void Game<A>::kind162_door_frame(U);
template void Game<A>::obj_kind162_turn(U);
template void Game<A>::kind163_door(U);
template void Game<A>::kind163_door_wait(U);
template void Game<A>::kind163_door_open_now(U);
template void Game<A>::kind163_door_open(U);
template void Game<A>::kind163_door_open_wait(U);
template void Game<A>::kind163_door_draw(U);
template void Game<A>::kind164_door_burst(U);
template void Game<A>::kind164_wing(U);
template void Game<A>::kind164_wing_wait(U);
template void Game<A>::kind164_wing_fly(U);
template void Game<A>::kind164_door_model_draw(U);
template void Game<A>::kind164_debris(U);
template void Game<A>::door_place(U, F, F, F);
template void Game<A>::kind166_door(U);
template void Game<A>::kind167_door(U);
template void Game<A>::kind168_double_door(U);
template void Game<A>::kind168_double_door_tail(U);
template void Game<A>::kind187_fridge_door(U);

}  // namespace vesk::port

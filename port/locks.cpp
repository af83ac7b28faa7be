// The targets that open or choose the way: the lock and its sliding bar,
// the padlock that stays shootable for a while and remembers who shot it,
// the locked door whose first lock shot picks the route, and the route sign
// that flips its picture at each hit and writes the route it shows when the
// event script asks. Each shot target enters the depth list while hittable.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kLockSpark = 0x70A30, kPadlockSpark = 0x5C8B0, kDoorLock = 0x40B0;
constexpr std::uint32_t kSparkBytes = 88;
constexpr std::int32_t kSparkBefore = 55, kSparkEnd = 74;

// Program ROM: the locked door's two lock places (24 bytes each: the point,
// +16 the heading) and the route sign's picture by row.
constexpr std::uint32_t kLockPlaces = 0xA8680, kSignPictures = 0xA85A8;

constexpr std::uint32_t kHittable = 1u, kShotBy1 = 2u, kHitNow = 1u << 8;
constexpr std::int32_t kLockModel = 788, kBarModel = 3277, kClosed = 792, kOpen = 793;
constexpr std::uint32_t kHitCue = 0xA0124A, kBarCue = 0xA01217, kOpenCue = 0xA01249;
constexpr std::uint32_t kSubListWaiting = 14;
constexpr std::int32_t kPadlockFrames = 360, kDoorFrames = 240;

}  // namespace

template <class L>
bool Game<L>::stage_flag(U n) {
  return mem.u8(L::kItemFlags + n) == 1;
}

template <class L>
void Game<L>::stage_flag_set(U n) {
  mem.set8(L::kItemFlags + n, 1);
}

// The target's model where it stands, scaled by s, its view-space place left
// in +56 for the shot test.
template <class L>
void Game<L>::lock_draw(U lock, F s) {
  gx(5);
  prop_translate(lock);
  gx(21, {mem.u32(lock + 48)});
  gx(19, {fbits(s), fbits(s), fbits(s)});
  geo_matrix_position(mem.u32(lock + 84), lock + 56);
  gx(6);
}

template <class L>
void Game<L>::lock_spark_spawn(U lock, U routine) {
  const U spark = task_create(routine, kSparkBytes);
  mem.set32(spark + 84, kSparkBefore);
  for (U k = 0; k < 3; ++k) mem.set32(spark + 32 + 4 * k, mem.u32(lock + 32 + 4 * k));
}

// Models 56 to 73, one a frame.
template <class L>
void Game<L>::lock_spark_frame(U spark) {
  const I model = mem.s32(spark + 84) + 1;
  mem.set32(spark + 84, static_cast<U>(model));
  if (model == kSparkEnd) return task_exit();
  const U five = fbits(5.0f);
  gx(5);
  prop_translate(spark);
  gx(19, {five, five, five});
  geo_draw_model(static_cast<U>(model));
  gx(6);
}

template <class L>
void Game<L>::kind77_lock_spark_spawn(U lock) {
  lock_spark_spawn(lock, kLockSpark);
}

template <class L>
void Game<L>::kind77_lock_spark(U spark) {
  lock_spark_frame(spark);
}

template <class L>
void Game<L>::kind106_lock_spark(U spark) {
  lock_spark_frame(spark);
}

// A step that finishes goes on into the next in the same frame.
template <class L>
void Game<L>::kind77_lock(U lock) {
  I step = mem.s16(lock + 96);
  if (step == 0) {
    mem.set16(lock + 112, 1);
    mem.set32(lock + 84, kLockModel);
    mem.setf32(lock + 148, 1.0f);
    mem.setf32(lock + 144, 2.8f);
    step = 1;
  }
  // In sub-list 14 the lock waits for stage flag 57.
  if (step == 1 && !(mem.u8(L::kItemFlags + 57) == 0 && mem.u8(L::kArea) == kSubListWaiting)) {
    mem.set32(lock + 88, kHittable);
    step = 2;
  }
  if (step == 2) {
    if (stage_flag(22)) {
      mem.set32(lock + 88, mem.u32(lock + 88) & ~kHittable);
      step = 4;
    } else if ((mem.u32(lock + 88) & kHitNow) != 0) {
      kind77_lock_spark_spawn(lock);
      sound_cue(kHitCue);
      const I points = mem.s16(lock + 112) - 1;
      mem.set16(lock + 112, static_cast<std::uint16_t>(points));
      if (points > 0) {
        mem.set32(lock + 88, mem.u32(lock + 88) & ~kHitNow);
      } else {
        step = 3;
      }
    }
  }
  mem.set16(lock + 96, static_cast<std::uint16_t>(step));
  if (step == 3) {
    stage_flag_set(18);
    return task_exit();
  }
  if (step == 4 && stage_flag(20)) return task_exit();
  lock_draw(lock, mem.f32(lock + 148));
  depth_list_add(lock);
}

// The lock's bar slides aside once the lock breaks, raising stage flag 21
// from x = 90 on until it stops at 100. A lock made unshootable leaves it.
template <class L>
void Game<L>::kind076_slider(U bar) {
  I step = mem.s16(bar + 96);
  if (step == 0) {
    mem.set32(bar + 84, kBarModel);
    mem.setf32(bar + 148, 1.0f);
    mem.setf32(bar + 144, 1.0f);
    step = 1;
  }
  bool next = true;
  if (step == 1) {
    if (stage_flag(22)) {
      step = 3;
      next = false;  // from the next frame
    } else if (stage_flag(18)) {
      sound_cue(kBarCue);
      step = 2;
    }
  }
  if (step == 2) {
    const F x = mem.f32(bar + 32) + 0.5f;
    mem.setf32(bar + 32, x);
    if (x >= 90.0f) stage_flag_set(21);
    // At or past 100, so that a bar off the half-unit grid still stops.
    if (x >= 100.0f) {
      sound_cue(kBarCue);
      step = 3;
    }
  }
  mem.set16(bar + 96, static_cast<std::uint16_t>(step));
  if (step == 3 && next && stage_flag(20)) return task_exit();
  const U s = mem.u32(bar + 148);
  gx(5);
  prop_translate(bar);
  gx(21, {mem.u32(bar + 48)});
  gx(19, {s, s, s});
  geo_draw_model(mem.u32(bar + 84));
  gx(6);
}

template <class L>
void Game<L>::kind106_padlock(U lock) {
  switch (mem.s16(lock + 96)) {
    case 0:
      mem.set16(lock + 112, 1);
      mem.set32(lock + 84, kLockModel);
      mem.setf32(lock + 148, 0.75f);
      mem.setf32(lock + 144, 2.1f);
      mem.set16(lock + 96, 1);
      break;
    case 1:
      if (mem.u8(L::kItemFlags + 48) != 0) {
        mem.set32(lock + 88, kHittable);
        mem.set32(lock + 80, 0);
        mem.set16(lock + 96, 2);
      }
      break;
    case 2: {
      const I c = mem.s32(lock + 80);
      mem.set32(lock + 80, static_cast<U>(c + 1));
      if (c >= kPadlockFrames) {
        stage_flag_set(49);
        mem.set16(lock + 96, 4);
        mem.set32(lock + 88, mem.u32(lock + 88) & ~kHittable);
        break;
      }
      const U flags = mem.u32(lock + 88);
      if ((flags & kHitNow) == 0) break;
      lock_spark_spawn(lock, kPadlockSpark);
      sound_cue(kHitCue);
      const I points = mem.s16(lock + 112) - 1;
      mem.set16(lock + 112, static_cast<std::uint16_t>(points));
      if (points <= 0) {
        stage_flag_set(152);
        stage_flag_set((flags & kShotBy1) != 0 ? 51 : 52);
        return task_exit();
      }
      mem.set32(lock + 88, flags & ~kHitNow);
      break;
    }
    case 4:
      if (mem.u8(L::kItemFlags + 50) != 0) return task_exit();
      break;
    default:
      break;
  }
  lock_draw(lock, mem.f32(lock + 148));
  depth_list_add(lock);
}

// Two locks for 240 frames; the door itself is never drawn.
template <class L>
void Game<L>::kind189_locked_door(U door) {
  if (stage_flag(111)) return task_exit();
  I step = mem.s16(door + 96);
  if (step == 0) {
    mem.set32(door + 80, kDoorFrames);
    for (U k = 0; k < 2; ++k) {
      const U lock = task_create(kDoorLock, 968);
      task_clear_work(lock);
      const U row = kLockPlaces + 24 * k;
      mem.set16(lock + 204, static_cast<std::uint16_t>(k));
      for (U j = 0; j < 3; ++j) mem.set32(lock + 32 + 4 * j, mem.u32(row + 4 * j));
      mem.set32(lock + 48, mem.u32(row + 16));
    }
    step = 1;
    mem.set16(door + 96, 1);
  }
  if (step == 1) {
    const I left = mem.s32(door + 80);
    mem.set32(door + 80, static_cast<U>(left - 1));
    if (left == 1) {
      stage_flag_set(110);
      mem.set16(door + 96, 2);
    }
  }
}

// The first of the two locks shot writes its index as the route; when time
// runs out lock 0 opens by itself only if the route was already 0.
template <class L>
void Game<L>::kind189_lock_task(U lock) {
  if (stage_flag(111)) return task_exit();
  I step = mem.s16(lock + 96);
  if (step == 0) {
    mem.set32(lock + 84, kClosed);
    mem.setf32(lock + 144, 1.8f);
    mem.set32(lock + 88, mem.u32(lock + 88) | 0x401);
    step = 1;
    mem.set16(lock + 96, 1);
  }
  if (step == 1) {
    if (stage_flag(110)) {
      if (mem.u16(lock + 204) == 0 && mem.u8(L::kRouteFlag) == 0) {
        mem.set32(lock + 84, kOpen);
        sound_cue(kOpenCue);
      }
      mem.set32(lock + 88, mem.u32(lock + 88) & ~kHittable);
      mem.set16(lock + 96, 2);
    } else if ((mem.u32(lock + 88) & kHitNow) != 0) {
      mem.set32(lock + 84, kOpen);
      mem.set32(lock + 88, mem.u32(lock + 88) & ~kHittable);
      sound_cue(kOpenCue);
      stage_flag_set(110);
      mem.set8(L::kRouteFlag, mem.u8(lock + 204));
      mem.set16(lock + 96, 2);
    }
  }
  lock_draw(lock, 0.6f);
  target_offer(lock);
}

// While hittable: this frame's hit mark cleared and the target offered to
// the depth list.
template <class L>
void Game<L>::target_offer(U target) {
  const U flags = mem.u32(target + 88);
  if ((flags & kHittable) == 0) return;
  mem.set32(target + 88, flags & ~kHitNow);
  depth_list_add(target);
}

template <class L>
void Game<L>::kind183_shootable_sign(U sign) {
  const U p = mem.u32(sign + 860);
  if (stage_flag(mem.u8(p))) return task_exit();
  I step = mem.s16(sign + 96);
  if (step == 0) {
    mem.setf32(sign + 144, 2.0f);
    mem.set32(sign + 84, mem.u32(kSignPictures + 4 * static_cast<U>(static_cast<I>(mem.s16(sign + 112)))));
    step = 1;
    mem.set16(sign + 96, 1);
  }
  if (step == 1) {
    const I model = mem.s32(sign + 84);
    if (stage_flag(mem.u8(p + 1))) {
      if (model == kOpen) mem.set8(L::kRouteFlag, mem.u8(p + 3));
      if (model == kClosed) mem.set8(L::kRouteFlag, mem.u8(p + 2));
      mem.set32(sign + 88, mem.u32(sign + 88) & ~kHittable);
      mem.set16(sign + 96, 2);
    } else if ((mem.u32(sign + 88) & kHitNow) != 0) {
      if (model == kClosed || model == kOpen) mem.set32(sign + 84, static_cast<U>(model == kClosed ? kOpen : kClosed));
      sound_cue(kOpenCue);
    }
  }
  gx(5);
  prop_translate(sign);
  geo_matrix_position(mem.u32(sign + 84), sign + 56);
  gx(6);
  target_offer(sign);
}

template bool Game<A>::stage_flag(U);
template void Game<A>::stage_flag_set(U);
template void Game<A>::lock_draw(U, F);
template void Game<A>::lock_spark_spawn(U, U);
template void Game<A>::lock_spark_frame(U);
template void Game<A>::kind77_lock_spark_spawn(U);
template void Game<A>::kind77_lock_spark(U);
template void Game<A>::kind106_lock_spark(U);
template void Game<A>::kind77_lock(U);
template void Game<A>::kind076_slider(U);
template void Game<A>::kind106_padlock(U);
template void Game<A>::kind189_locked_door(U);
template void Game<A>::kind189_lock_task(U);
template void Game<A>::target_offer(U);
template void Game<A>::kind183_shootable_sign(U);

}  // namespace vesk::port

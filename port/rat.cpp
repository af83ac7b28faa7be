// The rat: it scurries along a straight line, may stop once to sniff, and
// runs off after about two seconds. A shot makes it squeal, throws a spurt
// and sends it tumbling; it then blinks out. It gives no score and does not
// exist in PC Mode or boss mode.
#include "port/game.h"

namespace vesk::port {

namespace {

// Values for the record's first word, which selects the routine run on the next frame; changing
// state means storing one of these there.
constexpr std::uint32_t kRun = 0x49B0, kSniff = 0x4AF0, kShot = 0x4BF0;
constexpr std::uint32_t kHittable = 1u, kShotBits = 6u;
constexpr std::uint32_t kSquealCue = 0xA01349;
constexpr std::int32_t kRunFirst = 2925, kRunLast = 2937, kShotModel = 2924;
constexpr std::int32_t kSniffFirst = 3066, kSniffHold = 3076, kSniffLast = 3085;
constexpr std::int32_t kRunFrames = 120, kHold = 60, kBlink = 60, kSniffAfter = 30;
constexpr std::uint32_t kTowardX = 0x4000;
constexpr float kStep = 0.4f;

}  // namespace

template <class L>
void Game<L>::kind175_rat(U rat) {
  if (pc_path()) return task_exit();
  // Bit 0 of 0x401 is the hittable bit, so the rat can be shot from its first run.
  mem.set32(rat + 88, 0x401);
  mem.set32(rat + 84, kRunFirst);
  mem.setf32(rat + 144, 1.5f);
  // The word at +80 counts down to the sniff; -1 fails the timer > 0 test, so such a rat never
  // stops.
  mem.set32(rat + 80, static_cast<U>(mem.s16(rat + 112) != 0 ? kSniffAfter : -1));
  mem.set32(rat + 748, 0);
  mem.set32(rat, kRun);
}

// Clearing the hittable bit makes a hit count only once, and callers read the flags again
// afterwards to skip movement on the frame of the shot.
template <class L>
void Game<L>::rat_check_shot(U rat) {
  const U flags = mem.u32(rat + 88);
  if ((flags & kHittable) == 0 || (flags & kShotBits) == 0) return;
  mem.set32(rat + 84, kShotModel);
  mem.set32(rat + 136, 0xBCDF0123u);  // -0.027222222
  // The counter changes meaning here: whatever run or sniff count was left is replaced by the
  // blink length, which stays untouched until the rat has fallen below height 0.
  mem.set32(rat + 80, kBlink);
  mem.setf32(rat + 124, 0.0f);
  mem.set32(rat, kShot);
  mem.set32(rat + 88, flags & ~kHittable);
  prop_spurt_spawn(rat);
  sound_cue(kSquealCue);
}

// The drawing, then the shot test's part: the shot bits cleared and the rat
// offered to the depth list while hittable.
template <class L>
void Game<L>::rat_draw_offer(U rat) {
  kind175_rat_draw(rat);
  mem.set32(rat + 88, mem.u32(rat + 88) & ~kShotBits);
  if ((mem.u32(rat + 88) & kHittable) != 0) depth_list_add(rat);
}

template <class L>
void Game<L>::kind175_rat_run(U rat) {
  rat_check_shot(rat);
  if ((mem.u32(rat + 88) & kHittable) != 0) {
    bool sniffing = false;
    const I timer = mem.s32(rat + 80);
    if (timer > 0) {
      // Starting at 30, the 30th run sees 1 and switches to the sniff. The 0 then stored lets the
      // sniff models advance at once instead of holding.
      if (timer == 1) {
        mem.set32(rat + 84, kSniffFirst);
        mem.set32(rat, kSniff);
        sniffing = true;
      }
      mem.set32(rat + 80, static_cast<U>(timer - 1));
    }
    const I ran = mem.s32(rat + 748);
    mem.set32(rat + 748, static_cast<U>(ran + 1));
    // Only running frames are counted, as the sniff routine leaves +748 alone. The count starts at
    // 0, so the 122nd run reads 121 and ends the task.
    if (ran > kRunFrames) return task_exit();
    if (!sniffing) {
      const I m = mem.s32(rat + 84);
      mem.set32(rat + 84, static_cast<U>(m < kRunLast ? m + 1 : kRunFirst));
      // Either way the coordinate decreases: x (+32) for this heading, z (+40) for any other.
      const U along = mem.u32(rat + 48) == kTowardX ? 32 : 40;
      mem.setf32(rat + along, mem.f32(rat + along) - kStep);
    }
  }
  rat_draw_offer(rat);
}

template <class L>
void Game<L>::kind175_rat_sniff(U rat) {
  rat_check_shot(rat);
  if ((mem.u32(rat + 88) & kHittable) != 0) {
    I m = mem.s32(rat + 84);
    if (m == kSniffHold) {
      mem.set32(rat + 80, kHold);
      // Stepping past the hold model keeps the hold from being set again on the next frame. Model
      // 3077 then stays for 60 frames while the counter falls from 60 to 0.
      m = kSniffHold + 1;
    }
    mem.set32(rat + 84, static_cast<U>(m));
    const I hold = mem.s32(rat + 80);
    if (hold != 0) {
      mem.set32(rat + 80, static_cast<U>(hold - 1));
    } else {
      mem.set32(rat + 84, static_cast<U>(m + 1));
      if (m > kSniffLast) {
        mem.set32(rat + 84, kRunFirst);
        // A negative timer keeps the resumed run from sniffing a second time.
        mem.set32(rat + 80, static_cast<U>(-1));
        mem.set32(rat, kRun);
      }
    }
  }
  rat_draw_offer(rat);
}

template <class L>
void Game<L>::kind175_rat_shot(U rat) {
  // Once below height 0 the rat stops moving and blinks: 60 leaves 59, which is odd and drawn,
  // then 58, which is not. The run that finds 1 ends the task.
  if (mem.f32(rat + 36) < 0.0f) {
    const I left = mem.s32(rat + 80);
    mem.set32(rat + 80, static_cast<U>(left - 1));
    if (left <= 1) return task_exit();
    if (((left - 1) & 1) != 0) kind175_rat_draw(rat);
    return;
  }
  mem.set32(rat + 52, mem.u32(rat + 52) + 512);
  // Speed is updated before height, so from rest the first frame drops about 0.027 and the second
  // about 0.054.
  const F vy = mem.f32(rat + 124) + mem.f32(rat + 136);
  mem.setf32(rat + 124, vy);
  mem.setf32(rat + 32, mem.f32(rat + 32) + 0.2f);
  mem.setf32(rat + 36, mem.f32(rat + 36) + vy);
  kind175_rat_draw(rat);
}

// All states draw through here, so they animate just by changing the model number at +84.
template <class L>
void Game<L>::kind175_rat_draw(U rat) {
  gx(5);
  prop_translate(rat);
  gx(21, {mem.u32(rat + 48)});
  gx(22, {mem.u32(rat + 52)});
  geo_draw_model(mem.u32(rat + 84));
  gx(6);
  const Gxu::Out view = gx(26, {mem.u32(rat + 32), mem.u32(rat + 36), mem.u32(rat + 40)});
  for (U k = 0; k < 3; ++k) mem.set32(rat + 56 + 4 * k, view.words[k]);
  // Raises the stored view-space point by 1 above the rat's own position.
  mem.setf32(rat + 60, mem.f32(rat + 60) + 1.0f);
}

// The template bodies live in this source file, so a new method needs its own instantiation here
// to be linkable from elsewhere.
template void Game<A>::kind175_rat(U);
template void Game<A>::rat_check_shot(U);
template void Game<A>::rat_draw_offer(U);
template void Game<A>::kind175_rat_run(U);
template void Game<A>::kind175_rat_sniff(U);
template void Game<A>::kind175_rat_shot(U);
template void Game<A>::kind175_rat_draw(U);

}  // namespace vesk::port

// The machines of the later chapters: the third chapter's machine parts (one
// that leaves on camera cues, an animated one that raises a stage flag, and
// machines that shake when shot), the item machine that breaks at its first
// hit and remembers across visits whether its life item was taken, and the
// fourth chapter's mechanism of five parts that turns while its stage flag
// is set and then opens.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kHittable = 1u << 0, kShotBits = 6u, kHoldsLife = 1u << 5;
constexpr std::uint32_t kItemMachineRun = 0x3FAE0, kMechanismRun = 0x3F480;
// Stage flag bytes among the item flags: the item machine's with and
// without its item, the mechanism's turn and end, prop 93's.
constexpr std::uint32_t kItemMachineFlag = 0x55, kEmptyMachineFlag = 0x56;
constexpr std::uint32_t kMechanismTurns = 0x70, kMechanismEnds = 0x71, kAnimatedPartFlag = 0x72;
constexpr std::uint32_t kMechanismDone = 0x53E861;  // byte
// Values of the item machine's flag byte. Breaking the machine writes the first; the setup routine
// tells both apart from 0, which means unbroken.
constexpr std::uint8_t kItemReleased = 1, kItemTaken = 2;

constexpr std::uint32_t kLeavingModel = 5839, kAnimFirst = 3416, kAnimLast = 3450;
constexpr std::uint32_t kMachineBefore = 4384, kMachineAfter = 4385;
constexpr float kMachineSwapFrame = 311.0f, kAnimatedPartEnd = 430.0f;
constexpr std::int32_t kShakeFrames = 19;
constexpr double kShakeStep = 80.0;
constexpr std::int32_t kOpenYaw = 40879;

}  // namespace

// Props 95 and 93 return early and never reach the shot test. For the other machines the word at
// +80 is both the shaking mark and the frame count: 0 is at rest, and a hit sets it to 1.
template <class L>
void Game<L>::prop_ch3_machine(U obj) {
  prop_schedule_update(obj);
  const F f = mem.f32(L::kCameraFrame);
  const I prop = mem.s16(obj + 204);
  if (prop == 95) {
    const std::uint8_t area = mem.u8(L::kArea);
    if ((area == 0 && f >= 601.0f) || (area == 3 && f >= 338.0f)) return task_exit();
    if (area == 3) mem.set32(obj + 84, kLeavingModel);
    return prop_draw(obj);
  }
  if (prop == 93) {
    if (f >= kAnimatedPartEnd) {
      mem.set8(L::kItemFlags + kAnimatedPartFlag, 1);
      return task_exit();
    }
    prop_loop_model(obj, kAnimFirst, kAnimLast);
    return prop_draw(obj);
  }
  if (mem.u32(obj + 84) == kMachineBefore && f >= kMachineSwapFrame) mem.set32(obj + 84, kMachineAfter);
  const U flags = mem.u32(obj + 88);
  // Hits during a shake are ignored. Taking one would save an already displaced position as the
  // resting place, and the machine would creep away from its spot.
  if (mem.s32(obj + 80) == 0 && (flags & kHittable) != 0 && (flags & kShotBits) != 0) {
    sound_cue(mem.u32(prop_row(obj) + 68));
    prop_mark_point(obj);
    prop_bullet_impact(obj);
    mem.set32(obj + 80, 1);
    mem.set32(obj + 828, mem.u32(obj + 32));
    mem.set32(obj + 832, mem.u32(obj + 40));
  }
  if (mem.s32(obj + 80) != 0) {
    // The remainder gives -10 to 10, so a shift lies between -0.125 and 0.125; r = 20 gives 10 /
    // 80 = 0.125. Each frame draws two random numbers, x first and then z.
    const auto offset = [](U r) { return static_cast<F>(static_cast<double>(static_cast<I>(r % 21) - 10) / kShakeStep); };
    mem.setf32(obj + 32, mem.f32(obj + 828) + offset(rand()));
    const U b = rand();
    const I c = mem.s32(obj + 80);
    mem.set32(obj + 80, static_cast<U>(c + 1));
    mem.setf32(obj + 40, mem.f32(obj + 832) + offset(b));
    // The count reaches 20 on the 20th frame, which puts the saved words back before drawing. That
    // leaves 19 displaced frames and no rounding drift.
    if (c > kShakeFrames) {
      mem.set32(obj + 80, 0);
      mem.set32(obj + 32, mem.u32(obj + 828));
      mem.set32(obj + 40, mem.u32(obj + 832));
    }
  }
  prop_draw(obj);
  prop_shootable(obj);
}

// Decides from the stage flags whether the machine still stands, and draws nothing itself. Only an
// object whose halfword at +100 is 0 is checked; any other goes straight to the run routine.
template <class L>
void Game<L>::prop121_kikai_item(U obj) {
  if (mem.s16(obj + 100) == 0) {
    if ((mem.u32(obj + 88) & kHoldsLife) != 0) {
      const std::uint8_t state = mem.u8(L::kItemFlags + kItemMachineFlag);
      if (state == kItemTaken) return task_exit();
      // The machine was broken but its item not taken, so the item is put out again without the
      // machine.
      if (state == kItemReleased) {
        prop_drop_life_item(obj);
        return task_exit();
      }
      // Any other nonzero state leaves the routine word alone, so this check is made again on the
      // next call.
      if (state != 0) return;
    } else if (mem.u8(L::kItemFlags + kEmptyMachineFlag) != 0) {
      return task_exit();
    }
  }
  mem.set32(obj, kItemMachineRun);
}

template <class L>
void Game<L>::prop121_kikai_item_run(U obj) {
  prop_schedule_update(obj);
  if ((mem.u32(obj + 88) & kShotBits) != 0) {
    sound_cue(mem.u32(prop_row(obj) + 68));
    prop_mark_point(obj);
    prop_bullet_impact(obj);
    prop_break_pieces(obj);
    prop_broken(obj);
    // The flag must be written before the task ends, as the setup routine reads it to keep a
    // broken machine from standing again.
    if ((mem.u32(obj + 88) & kHoldsLife) != 0) {
      prop_drop_life_item(obj);
      mem.set8(L::kItemFlags + kItemMachineFlag, kItemReleased);
    } else {
      mem.set8(L::kItemFlags + kEmptyMachineFlag, 1);
    }
    return task_exit();
  }
  prop_draw(obj);
  prop_shootable(obj);
}

// Each part clears the shared done byte as it starts, so the mechanism begins closed.
template <class L>
void Game<L>::prop_r4_mechanism(U obj) {
  mem.set8(kMechanismDone, 0);
  mem.set32(obj, kMechanismRun);
}

// The five parts work together through the done byte: part 100 sets it at the end of its turn,
// which stops parts 100 and 101 and lets 97, 98 and 99 move to their open places.
template <class L>
void Game<L>::prop_r4_mechanism_run(U obj) {
  prop_schedule_update(obj);
  if (mem.u8(L::kItemFlags + kMechanismEnds) != 0) return task_exit();
  const bool done = mem.u8(kMechanismDone) != 0;
  const bool turning = !done && mem.u8(L::kItemFlags + kMechanismTurns) != 0;
  switch (mem.s16(obj + 204)) {
    case 97:
      mem.set32(obj + 48, mem.u32(obj + 48) + 128);
      // The limit is tested before the step, so the part may stop up to 0.4 below it: 54.2 goes to
      // 53.8 and stays.
      if (done && mem.f32(obj + 36) > 54.0f) mem.setf32(obj + 36, mem.f32(obj + 36) - 0.4f);
      break;
    case 98:
      if (done && mem.f32(obj + 40) < 2077.6f) mem.setf32(obj + 40, mem.f32(obj + 40) + 0.25f);
      break;
    case 99:
      if (done && mem.f32(obj + 40) > 1977.6f) mem.setf32(obj + 40, mem.f32(obj + 40) - 0.25f);
      break;
    case 100:
      if (turning) {
        const I yaw = mem.s32(obj + 48);
        mem.set32(obj + 48, static_cast<U>(yaw + 80));
        // The yaw tested is the one before this step. From 0 it reads 40880 on the 512th turning
        // frame, which stores 40960, or 225 degrees, and sets the byte.
        if (yaw > kOpenYaw) mem.set8(kMechanismDone, 1);
      }
      break;
    case 101:
      if (turning) mem.set32(obj + 48, mem.u32(obj + 48) - 80);
      break;
    default:
      break;
  }
  prop_draw(obj);
}

template void Game<A>::prop_ch3_machine(U);
template void Game<A>::prop121_kikai_item(U);
template void Game<A>::prop121_kikai_item_run(U);
template void Game<A>::prop_r4_mechanism(U);
template void Game<A>::prop_r4_mechanism_run(U);

}  // namespace vesk::port

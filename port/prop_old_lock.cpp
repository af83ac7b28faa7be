// The hanging old lock: a prop that swings about its z axis when shot, its
// sine swing holding full amplitude for 15 frames and then dying away. While
// the camera drives in mode 1 it swings by itself every 32 frames and no
// longer heeds shots; once the camera passes frame 521 it breaks by itself
// 226 frames later.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kShotBits = 6u, kSwinging = 1u << 28;
constexpr std::uint32_t kBreakCue = 0xA01300, kShotCue = 0xA0120C;
constexpr float kBreakFrame = 521.0f;
constexpr std::int32_t kBreakAfter = 226, kSelfSwingFirst = -14, kSelfSwingEvery = 30;
constexpr std::int32_t kAmplitude = 4608, kFade = 256, kPhaseStep = 4096, kLastFullPhase = 0xEFFF;

}  // namespace

template <class L>
void Game<L>::prop068_furukagi(U lock) {
  if (mem.f32(L::kCameraFrame) > kBreakFrame) {
    const I after = mem.s32(lock + 80);
    mem.set32(lock + 80, static_cast<U>(after + 1));
    if (after >= kBreakAfter) {
      prop_break_pieces(lock);
      sound_cue(kBreakCue);
      return task_exit();
    }
  }
  const bool driven = mem.s32(L::kCameraDriveMode) == 1;
  if (driven && mem.s32(lock + 804) == 0) {
    mem.set32(lock + 748, static_cast<U>(kSelfSwingFirst));
    mem.set32(lock + 804, 1);
  }
  bool start = false;
  if (driven) {
    const I count = mem.s32(lock + 748);
    mem.set32(lock + 748, static_cast<U>(count + 1));
    start = count > kSelfSwingEvery;
  } else {
    start = (mem.u32(lock + 88) & kShotBits) != 0 && mem.s32(lock + 804) == 0;
  }
  if (start) {
    if (mem.s32(lock + 804) == 0) {
      sound_cue(kShotCue);
      prop_bullet_impact(lock);
    }
    mem.set32(lock + 748, 0);
    mem.set32(lock + 800, 0);
    mem.set32(lock + 52, 0);
    mem.set32(lock + 796, kAmplitude);
    mem.set32(lock + 88, mem.u32(lock + 88) | kSwinging);
  }
  if ((mem.u32(lock + 88) & kSwinging) != 0) {
    const I p = mem.s32(lock + 800), a = mem.s32(lock + 796);
    const F s = gx(27, {static_cast<U>(p)}).f(0);
    mem.set32(lock + 800, static_cast<U>(p + kPhaseStep));
    mem.set32(lock + 52, static_cast<U>(util::truncToInt32(static_cast<F>(a) * s)));
    if (p >= kLastFullPhase) {
      mem.set32(lock + 796, static_cast<U>(a - kFade));
      if (a <= kFade) mem.set32(lock + 88, mem.u32(lock + 88) & ~kSwinging);
    }
  }
  prop_draw(lock);
  prop_shootable(lock);
}

template void Game<A>::prop068_furukagi(U);

}  // namespace vesk::port

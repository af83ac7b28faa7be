// Drips: drops of water that fall from a fixed height one at a time, at
// random moments, and burst into a small splash with one of three sounds at
// the floor; then the drop reappears at a new random spot and waits for its
// next fall. The splash is a short task of its own that plays a 20-model
// animation at a fixed scale.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kSplash = 0x452C0;
constexpr std::uint32_t kSplashCues = 0xA01240;
constexpr std::uint32_t kDropModel = 2602, kSplashModel = 2545, kLastSplash = 2565;
constexpr std::int32_t kHang = 17, kLastFrame = 30, kEndEvent = 10;
constexpr float kTop = -37.0f, kSplashScale = 0.6f;

}  // namespace

template <class L>
void Game<L>::kind144_drip(U drip) {
  if (mem.s8(L::kEventIndex) == kEndEvent) return task_exit();
  if (mem.s32(drip + 748) == 0) {
    if (rand() % 60 == 1) mem.set32(drip + 748, 1);
    return;
  }
  const I n = mem.s32(drip + 80);
  if (n > kHang) {
    const F vy = mem.f32(drip + 124) - 0.001f;
    mem.setf32(drip + 124, vy);
    mem.setf32(drip + 36, vy + mem.f32(drip + 36));
  }
  if (n != kLastFrame) mem.set32(drip + 80, static_cast<U>(n + 1));
  if (mem.f32(drip + 36) < mem.f32(L::kDefaultFloor)) {
    splash_9f1_spawn(mem.u32(drip + 32), mem.u32(drip + 36), mem.u32(drip + 40));
    sound_cue(kSplashCues + rand() % 3);
    mem.set32(drip + 80, 0);
    const U rx = rand();
    mem.setf32(drip + 36, kTop);
    mem.setf32(drip + 32, static_cast<F>(static_cast<I>(rx % 60) - 137));
    const U rz = rand();
    mem.set32(drip + 748, 0);
    mem.setf32(drip + 40, static_cast<F>(static_cast<I>(rz % 400) - 170));
  }
  mem.set32(drip + 84, mem.u32(drip + 80) + kDropModel);
  prop_draw(drip);
}

template <class L>
void Game<L>::splash_9f1_spawn(U x, U y, U z) {
  const U s = task_create(kSplash, 88);
  mem.set32(s + 84, kSplashModel);
  mem.set32(s + 56, x);
  mem.set32(s + 60, y);
  mem.set32(s + 64, z);
}

template <class L>
void Game<L>::splash_9f1(U s) {
  const U m = mem.u32(s + 84);
  mem.set32(s + 84, m + 1);
  if (m == kLastSplash) return task_exit();
  gx(5);
  gx(18, {mem.u32(s + 56), mem.u32(s + 60), mem.u32(s + 64)});
  prop_scale(kSplashScale);
  geo_draw_model(m + 1);
  gx(6);
}

template void Game<A>::kind144_drip(U);
template void Game<A>::splash_9f1_spawn(U, U, U);
template void Game<A>::splash_9f1(U);

}  // namespace vesk::port

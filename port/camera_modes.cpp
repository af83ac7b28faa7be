// The scripted camera modes: the set-ups of the seat camera-drive sub-modes
// (camera mode 1) and of the scripted sub-modes (camera mode 2), the
// camera-mode routine that the input task runs once a frame before the
// seats' input with the view base it keeps (the view from the seats' bodies,
// the hold, the push), its reset at a chapter load, slot 2 following slot 0
// in the third seat camera-drive sub-mode, and the report of a mode without a
// set-up.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kModeRoutine = 0x5209B0;  // the camera-mode routine
constexpr std::uint32_t kNop = 0x347A0;           // the program's empty routine
constexpr std::uint32_t kMode4Idle = 0x6CB20, kMode5Frame = 0x6CC20;
constexpr std::uint32_t kUndefinedText = 0x2D9E0;  // the ROM's text of a mode without a set-up
constexpr std::uint32_t kBodyMotions = 0xA86B0;    // the seats' body motions, a word a seat
constexpr std::uint32_t kDriven = 0x51F658;        // 1 once a seat camera-drive mode is set up
// Player record fields: the camera-drive routine, the scene step routine,
// the body object.
constexpr std::uint32_t kDriveRoutine = 172, kSceneStep = 176, kBody = 188;

// A set-up: the seats' two routines (0 leaves one as it is), the
// camera-mode routine it installs, whether it marks the seats' drive and
// makes slot 2 the view.
struct Setup {
  std::uint32_t routine, drive, scene, mode;
  bool driven, slot2;
};
constexpr Setup kSetups[] = {
    {0x2D690, 0x6240, 0, 0x6D990, true, false},        // camdr_mode1
    {0x2D6F0, 0x6240, 0x4B810, 0x347A0, true, false},  // camdr_mode2
    {0x2D770, 0, 0x4B820, 0x6CAD0, true, true},        // camdr_mode3
    {0x2D7E0, 0x6290, 0x4B830, 0x6CAE0, false, false}, // cctb33_mode4
    {0x2D860, 0x6290, 0x4B840, 0x6CB30, false, false}, // cctb33_mode5
    {0x2D8E0, 0x6290, 0x4B840, 0x6CE60, false, false}, // cctb33_mode6
    {0x2D960, 0x6290, 0x4B840, 0x6CF90, false, false}, // cctb33_mode7
};

// The push of mode 5: its target's x and z, the heading toward it, the
// request, the block, the frames left, the acceleration and the velocity.
constexpr std::uint32_t kTargetX = 0x5209B4, kTargetZ = 0x5209BC, kPushHeading = 0x520A28, kPushRequest = 0x520A2C,
                        kPushBlocked = 0x520A30, kPushLeft = 0x520A34, kPushAccel = 0x543550, kPushVelocity = 0x543560;
constexpr std::uint32_t kPushFrames = 30;
constexpr std::uint32_t kPushButtons = A::kTitleTrigger2;  // its bit 1 asks for a push
// The path pose (laid out like a slot's +0 .. +44).
constexpr std::uint32_t kPathPose = 0x5209F0;

}  // namespace

template <class L>
bool Game<L>::camera_setup(U routine) {
  for (const Setup& s : kSetups) {
    if (s.routine != routine) continue;
    for (I seat = 0; seat < 2; ++seat) {
      const U r = player_rec(seat);
      if (s.drive != 0) mem.set32(r + kDriveRoutine, s.drive);
      if (s.scene != 0) mem.set32(r + kSceneStep, s.scene);
    }
    mem.set32(kModeRoutine, s.mode);
    if (s.slot2) mem.set32(L::kCameraSlot, 2);
    if (s.driven) mem.set32(kDriven, 1);
    for (I seat = 0; seat < 2; ++seat)
      set_motion(mem.u32(player_rec(seat) + kBody), mem.u32(kBodyMotions + 4 * static_cast<U>(seat)));
    return true;
  }
  return false;
}

template <class L>
void Game<L>::camdr_mode1_frame() {
  const U base = L::kCameraPosition;
  if (mem.s16(L::kPlayersInPlay) == 1) {
    const U body = mem.u32(player_rec(mem.s8(L::kLoneSeat)) + kBody);
    for (U k = 0; k < 6; ++k) mem.set32(base + 4 * k, mem.u32(body + 32 + 4 * k));
    return;
  }
  const U b0 = mem.u32(player_rec(0) + kBody), b1 = mem.u32(player_rec(1) + kBody);
  for (U k = 0; k < 3; ++k) mem.setf32(base + 4 * k, (mem.f32(b1 + 32 + 4 * k) + mem.f32(b0 + 32 + 4 * k)) * 0.5f);
  for (U k = 3; k < 6; ++k) {
    // Halfway the shorter way round.
    const U a0 = mem.u32(b0 + 32 + 4 * k), a1 = mem.u32(b1 + 32 + 4 * k);
    mem.set32(base + 4 * k, a0 + static_cast<U>(static_cast<std::int16_t>(a1 - a0) / 2));
  }
}

template <class L>
void Game<L>::cctb33_mode4_start() {
  for (U k = 0; k < 3; ++k) mem.set32(kPathPose + 4 * k, mem.u32(cam_rec(0) + 4 * k));
  mem.set32(kModeRoutine, kMode4Idle);
}

template <class L>
void Game<L>::cctb33_mode5_start() {
  for (U k = 0; k < 3; ++k) {
    mem.setf32(kPushAccel + 4 * k, 0.0f);
    mem.setf32(kPushVelocity + 4 * k, 0.0f);
  }
  mem.set32(kPushBlocked, 0);
  mem.set32(kModeRoutine, kMode5Frame);
  const U s0 = cam_rec(0);
  mem.set32(kPushHeading, gx(10, {fbits(mem.f32(s0 + 8) - mem.f32(kTargetZ)), fbits(mem.f32(kTargetX) - mem.f32(s0))})
                              .words[0]);
  const U base = L::kCameraPosition;
  mem.set32(base + 16, mem.u32(s0 + 16));
  mem.set32(base + 20, mem.u32(s0 + 20));
  mem.set32(base, mem.u32(s0));
  mem.set32(base + 4, mem.u32(L::kDefaultFloor));
  mem.set32(base + 8, mem.u32(s0 + 8));
  mem.set32(base + 12, mem.u32(s0 + 12));
  mem.set32(kPushRequest, (mem.u8(kPushButtons) & 2) != 0 ? 1 : 0);
  cctb33_mode5_impulse();
}

template <class L>
void Game<L>::cctb33_mode5_frame() {
  if ((mem.u8(kPushButtons) & 2) != 0) mem.set32(kPushRequest, 1);
  cctb33_mode5_impulse();
}

template <class L>
void Game<L>::cctb33_mode5_impulse() {
  if (mem.u32(kPushRequest) != 0 && mem.u32(kPushLeft) == 0 && mem.u32(kPushBlocked) == 0) {
    gx(33);
    gx(21, {mem.u32(kPushHeading)});
    const Gxu::Out d = gx(26, {0, 0, fbits(-1.0f)});
    gx(6);
    for (U k = 0; k < 3; ++k) {
      const F v = 8.0f * d.f(static_cast<int>(k));
      mem.setf32(kPushAccel + 4 * k, -0.0022222223f * v);
      mem.setf32(kPushVelocity + 4 * k, 0.06666667f * v);
    }
    mem.set32(kPushLeft, kPushFrames);
  }
  const U n = mem.u32(kPushLeft);
  if (n == 0) return;
  if (n == 1) mem.set32(kPushRequest, 0);
  for (U k = 0; k < 3; ++k) {
    const F v = mem.f32(kPushVelocity + 4 * k) + mem.f32(kPushAccel + 4 * k);
    mem.setf32(kPushVelocity + 4 * k, v);
    mem.setf32(L::kCameraPosition + 4 * k, mem.f32(L::kCameraPosition + 4 * k) + v);
  }
  mem.set32(kPushLeft, n - 1);
}

template <class L>
void Game<L>::camera_mode_run() {
  camera_call(mem.u32(kModeRoutine), 0);
}

template <class L>
void Game<L>::camera_mode_routine_clear() {
  mem.set32(kModeRoutine, kNop);
}

template <class L>
void Game<L>::camera_slot2_follow() {
  if (mem.u32(L::kCameraDriveMode) != 3) return;
  const U s0 = cam_rec(0), s2 = cam_rec(2);
  const auto copy = [&] {
    for (U k = 0; k < 12; ++k) mem.set32(s2 + 4 * k, mem.u32(s0 + 4 * k));
  };
  const auto place = [&](std::array<F, 3> eye, std::array<F, 3> look) {
    for (U k = 0; k < 3; ++k) {
      mem.setf32(s2 + 4 * k, eye[k]);
      mem.setf32(s2 + 24 + 4 * k, look[k]);
    }
    camera_look_at(s2, s2 + 24, 0);
  };
  switch (mem.u32(L::kCameraFollowCase)) {
    case 0:
      copy();
      return camera_look_at(s2, s2 + 24, mem.u32(s0 + 20));
    case 1: return place({5.0f, 3.0f, 170.0f}, {mem.f32(s0), mem.f32(s0 + 4) - 1.0f, mem.f32(s0 + 8)});
    case 2: return place({70.0f, 2.0f, 90.0f}, {58.0f, 10.0f, 140.0f});
    case 3: return place({120.0f, 20.0f, 100.0f}, {190.0f, 10.0f, 70.0f});
    case 4: {
      const I seat = mem.s16(L::kPlayersInPlay) == 1 ? mem.s8(L::kLoneSeat) : 0;
      const I g = mem.s16(gun_input_rec(seat));
      copy();
      camera_look_at(s2, s2 + 24, mem.u32(s0 + 20));
      mem.set32(s2 + 16, mem.u32(s2 + 16) - 16u * static_cast<U>(g));
      return;
    }
    case 5: return camera_look_at(s2, s2 + 24, mem.u32(s2 + 20));
    default: return;
  }
}

template <class L>
void Game<L>::ChgCamMode_undefined() {
  text_cursor(0, 40);
  text_printf(kUndefinedText, 0);
}

template bool Game<A>::camera_setup(U);
template void Game<A>::camdr_mode1_frame();
template void Game<A>::cctb33_mode4_start();
template void Game<A>::cctb33_mode5_start();
template void Game<A>::cctb33_mode5_frame();
template void Game<A>::cctb33_mode5_impulse();
template void Game<A>::camera_mode_run();
template void Game<A>::camera_mode_routine_clear();
template void Game<A>::camera_slot2_follow();
template void Game<A>::ChgCamMode_undefined();

}  // namespace vesk::port

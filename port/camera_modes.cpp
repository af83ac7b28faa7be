// The scripted camera modes: the set-ups of the seat camera-drive sub-modes
// (camera mode 1) and of the scripted sub-modes (camera mode 2), the
// camera-mode routine that the input task runs once a frame before the
// seats' input with the view base it keeps (the view from the seats' bodies,
// the view from slot 2 and its preset, the hold, the push, the two walks
// along the camera path), its reset at a chapter load, slot 2 following slot 0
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
// The walks: the walk frame at the start, the per-frame routines.
constexpr std::uint32_t kWalkStart = 0x5209CC, kMode6Walk = 0x6CE90, kMode7Walk = 0x6CFB0;
// A slot's preset words: p0 the distance ahead, p1 .. p3 the offset, p4 and
// p5 the turns about x and y.
constexpr std::uint32_t kPreset = 0xD0;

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
    if (s.driven) mem.set32(L::kCameraDriven, 1);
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
void Game<L>::camdr_mode3_frame() {
  camdr_mode3_view_pos(0);
}

template <class L>
void Game<L>::camdr_mode3_view_pos(I slot) {
  const U r = cam_rec(slot), base = L::kCameraPosition;
  const U ax = mem.u32(r + 12), ay = mem.u32(r + 16), az = mem.u32(r + 20);
  const U ahead = mem.u32(r + kPreset), tiltX = mem.u32(r + kPreset + 16), turnY = 0u - mem.u32(r + kPreset + 20);
  const std::array<U, 3> back{fbits(-mem.f32(r + kPreset + 4)), fbits(-mem.f32(r + kPreset + 8)),
                              fbits(-mem.f32(r + kPreset + 12))};
  // The slot's orientation turned by the preset, as view base angles, then
  // the point the preset places in the slot's camera frame.
  if (pc_path()) {
    pm::Matrix rot;
    rot.rotate_y(ay);
    rot.rotate_x(ax);
    rot.rotate_z(az);
    rot.rotate_x(tiltX);
    rot.rotate_y(turnY);
    U by, bz, bx;
    pm::camera_heading(rot, ay, by, bz, bx);
    mem.set32(base + 12, bx);
    mem.set32(base + 16, by);
    mem.set32(base + 20, bz);
    pm::Matrix c = slot == 0 ? pmStored[3] : pm::camera_matrix({mem.f32(r), mem.f32(r + 4), mem.f32(r + 8)}, ax, ay, az);
    c.translate(0.0f, 0.0f, std::bit_cast<F>(ahead));
    c.rotate_x(tiltX);
    c.rotate_y(turnY);
    c.translate(std::bit_cast<F>(back[0]), std::bit_cast<F>(back[1]), std::bit_cast<F>(back[2]));
    for (U k = 0; k < 3; ++k) mem.setf32(base + 4 * k, c.m[9 + k]);
    return;
  }
  gx(33);
  gx(21, {ay});
  gx(20, {ax});
  gx(22, {az});
  gx(20, {tiltX});
  gx(21, {turnY});
  gx(5);
  gx(136, {0, 0, 0});
  const Gxu::Out x = gx(26, {fbits(1.0f), 0, 0});
  const Gxu::Out a = gx(15, {x.words[1], x.words[2], x.words[0]});
  U f = 0, p = a.words[1];
  pm::fold(f, p);
  const U g = ((ay - p + 0x4000u) & 0x8000u) != 0 ? 0x8000u : 0u;
  const U by = g != 0 ? 0x8000u - p : p, bz = f + a.words[0] + g;
  mem.set32(base + 16, by);
  mem.set32(base + 20, bz);
  const Gxu::Out y = gx(26, {0, fbits(1.0f), 0});
  gx(16);
  gx(21, {0u - by});
  gx(22, {0u - bz});
  const Gxu::Out u = gx(26, {y.words[0], y.words[1], y.words[2]});
  mem.set32(base + 12, gx(10, {u.words[1], fbits(-u.f(2))}).words[0]);
  gx(6);
  std::array<U, 12> camera;
  for (U k = 0; k < 12; ++k) camera[k] = mem.u32(r - 48 + 4 * k);
  Gxu::Out loaded;
  copro(7, camera.data(), 12, loaded);
  gx(18, {0, 0, ahead});
  gx(20, {tiltX});
  gx(21, {turnY});
  gx(18, {back[0], back[1], back[2]});
  const Gxu::Out t = gx(32);
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(base + 4 * k, t.words[k]);
}

template <class L>
void Game<L>::cctb33_mode4_start() {
  for (U k = 0; k < 3; ++k) mem.set32(L::kCameraPathPose + 4 * k, mem.u32(cam_rec(0) + 4 * k));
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
void Game<L>::cctb33_mode6_start() {
  mem.set32(kWalkStart, mem.u32(L::kCameraWalkFrame));
  mem.set32(kModeRoutine, kMode6Walk);
  cctb33_mode6_walk();
}

template <class L>
void Game<L>::cctb33_mode6_walk() {
  LocalScope scope(*this);
  const U s = local_alloc(48);
  if (mem.s32(L::kCameraWalkFrame) < mem.s32(L::kCameraWalkEnd)) {
    cam_walk_step(s);
    // The view base stands on the floor below the pose's eye.
    const U pose = L::kCameraPathPose, base = L::kCameraPosition;
    mem.set32(s + 16, mem.u32(pose));
    mem.setf32(s + 20, 32768.0f);
    mem.set32(s + 24, mem.u32(pose + 8));
    floor_probe(s + 16, base, s + 32, s + 44);
    mem.set32(base + 12, 0);
    mem.set32(base + 16, mem.u32(pose + 16));
    mem.set32(base + 20, 0);
  }
  mem.set32(L::kCameraFramesLeft, mem.u32(L::kCameraWalkEnd) - mem.u32(L::kCameraWalkFrame));
}

template <class L>
void Game<L>::cctb33_mode7_start() {
  mem.set32(kModeRoutine, kMode7Walk);
  cctb33_mode7_walk();
}

template <class L>
void Game<L>::cctb33_mode7_walk() {
  LocalScope scope(*this);
  const U s = local_alloc(16);
  if (mem.s32(L::kCameraWalkFrame) <= mem.s32(L::kCameraWalkEnd)) {
    cam_walk_step(s);
    const U pose = L::kCameraPathPose, base = L::kCameraPosition;
    mem.set32(base, mem.u32(pose));
    mem.set32(base + 4, mem.u32(mem.u32(L::kCameraWalkHeight) == 1 ? pose + 4 : U{L::kDefaultFloor}));
    mem.set32(base + 8, mem.u32(pose + 8));
    mem.set32(base + 12, 0);
    mem.set32(base + 16, mem.u32(pose + 16));
    mem.set32(base + 20, 0);
  }
  mem.set32(L::kCameraFramesLeft, mem.u32(L::kCameraWalkEnd) - mem.u32(L::kCameraWalkFrame));
}

template <class L>
void Game<L>::cam_walk_step(U scratch) {
  // The walk stands still while no one plays and while a hit shakes the
  // screen, but the pose is evaluated again all the same.
  if (mem.u32(L::kShakeTimer) == 0 && mem.s16(L::kPlayersInPlay) != 0)
    mem.set32(L::kCameraWalkFrame, mem.u32(L::kCameraWalkFrame) + 1);
  mem.setf32(L::kCameraWalkTime, static_cast<F>(mem.s32(L::kCameraWalkFrame)));
  const U pose = L::kCameraPathPose;
  camera_path_eval(mem.u32(L::kCameraPath), mem.f32(L::kCameraWalkTime), pose, pose + 24, scratch, scratch + 4);
  camera_look_at(pose, pose + 24, mem.u32(scratch));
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
template void Game<A>::camdr_mode3_frame();
template void Game<A>::camdr_mode3_view_pos(I);
template void Game<A>::cctb33_mode4_start();
template void Game<A>::cctb33_mode5_start();
template void Game<A>::cctb33_mode5_frame();
template void Game<A>::cctb33_mode5_impulse();
template void Game<A>::cctb33_mode6_start();
template void Game<A>::cctb33_mode6_walk();
template void Game<A>::cctb33_mode7_start();
template void Game<A>::cctb33_mode7_walk();
template void Game<A>::cam_walk_step(U);
template void Game<A>::camera_mode_run();
template void Game<A>::camera_mode_routine_clear();
template void Game<A>::camera_slot2_follow();
template void Game<A>::ChgCamMode_undefined();

}  // namespace vesk::port

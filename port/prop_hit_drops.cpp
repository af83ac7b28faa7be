// Hit drops, falling lids and flying doors: what a prop leaves when it is hit
// or when the scene says so. A hit drop is a 54-model falling animation
// placed and scaled by the prop's number; a lid copy spins and falls for 121
// frames; the second chapter's lid throws two halves at its third stage and
// opens the route; its door flies off its hinges when its stage flag is set,
// its spins growing by a tenth a frame, blinking as it goes.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kDropPiece = 0x41FF0, kFallSpin = 0x42EC0, kDoorFly = 0x3EB90;
constexpr std::uint32_t kHittable = 1u << 0, kShotBits = 6u;
constexpr std::uint32_t kDropModel = 957, kLastDrop = 1011;
constexpr std::int32_t kFallFrames = 120;
constexpr std::uint32_t kWindowWhole = 5743, kWindowBroken = 5744, kWindowCue = 0xA01101;
constexpr std::uint32_t kLidHalves[2] = {1303, 1304}, kLidGone = 1;
constexpr std::int32_t kLidOpenStage = 3;
constexpr std::uint32_t kDoorCue = 0xA01221, kDoorFrame = 357, kLeftDoor = 1306;
constexpr float kDoorGone = -35.0f;
// The stage flag bytes of the window and of the door.
constexpr std::uint32_t kWindowFlag = 0x40, kDoorFlag = 0x0E;

// Where a prop's drop appears and how big, by prop number.
struct DropPlace {
  std::int32_t prop;
  float dx, dy, dz;
  bool turned;  // a half turn about y
  float scale;  // on the prop's
};
constexpr DropPlace kDropPlaces[] = {
    {13, 0.0f, 0.0f, -1.0f, false, 0.5f},
    {51, 0.0f, -3.0f, 0.0f, true, 1.8f},
    {64, 0.0f, -0.6f, 0.0f, true, 0.3f},
    {86, 0.0f, 5.0f, 0.0f, true, 1.5f},
};
// Prop 94's drop stands at a place of its own, at a scale of its own.
constexpr std::int32_t kWindowProp = 94;
constexpr float kWindowDrop[3] = {-32.0f, -12.5f, 175.0f};
constexpr float kWindowDropScale = 1.5f;

// A door's launch by its model: z speed, z acceleration, spins about y and z.
struct DoorLaunch {
  float vz, az;
  std::int32_t spinY, spinZ;
};
constexpr DoorLaunch kLeftLaunch{0.2f, 0.07f, 384, 256}, kRightLaunch{-0.3f, -0.05f, -576, -128};

}  // namespace

template <class L>
void Game<L>::prop_hit_drop(U prop) {
  const U d = task_create(kDropPiece, 968);
  obj_copy_pose(d, prop);
  mem.set32(d + 84, kDropModel);
  mem.set32(d + 80, 0);
  mem.set16(d + 106, 0);
  const I n = mem.s16(prop + 204);
  mem.set16(d + 204, static_cast<std::uint16_t>(n));
  const F s = mem.f32(prop + 148);
  // A prop that the table does not know keeps its own scale.
  mem.setf32(d + 148, s);
  if (n == kWindowProp) {
    for (U k = 0; k < 3; ++k) mem.setf32(d + 32 + 4 * k, kWindowDrop[k]);
    mem.set32(d + 48, 0x8000);
    mem.setf32(d + 148, kWindowDropScale);
  }
  for (const DropPlace& p : kDropPlaces) {
    if (p.prop != n) continue;
    const float move[3] = {p.dx, p.dy, p.dz};
    for (U k = 0; k < 3; ++k) mem.setf32(d + 32 + 4 * k, mem.f32(d + 32 + 4 * k) + move[k]);
    if (p.turned) mem.set32(d + 48, mem.u32(d + 48) + 0x8000);
    mem.setf32(d + 148, s * p.scale);
  }
}

template <class L>
void Game<L>::prop_hit_drop_piece(U d) {
  const U m = mem.u32(d + 84);
  mem.set32(d + 84, m + 1);
  if (m >= kLastDrop) return task_exit();
  const F s = mem.f32(d + 148);
  const bool window = mem.s16(d + 204) == kWindowProp;
  gx(5);
  prop_place_xyz(d);
  gx(19, {fbits(window ? 1.75f * s : s), fbits(window ? s : 1.5f * s), fbits(s)});
  geo_draw_model(m + 1);
  gx(6);
}

template <class L>
void Game<L>::prop064_hit_drop(U prop) {
  prop_schedule_update(prop);
  if ((mem.u32(prop + 88) & kShotBits) != 0) {
    sound_cue(mem.u32(prop_row(prop) + 68));
    prop_hit_drop(prop);
  }
  prop_shootable(prop);
}

template <class L>
void Game<L>::prop094_r3_window(U w) {
  prop_schedule_update(w);
  if (mem.u8(L::kItemFlags + kWindowFlag) != 0 && mem.u32(w + 84) == kWindowWhole) {
    sound_cue(kWindowCue);
    prop_hit_drop(w);
    mem.set32(w + 84, kWindowBroken);
  }
  prop_draw(w);
}

template <class L>
void Game<L>::prop_lid_fly(U prop) {
  const U c = task_create(kFallSpin, 968);
  obj_copy_pose(c, prop);
  mem.set32(c + 88, mem.u32(prop + 88));
  mem.setf32(c + 124, 0.0f);
  mem.set32(c + 84, mem.u32(prop + 84));
  mem.set32(c + 80, 0);
  mem.set16(c + 106, 0);
  mem.set32(c + 148, mem.u32(prop + 148));
}

template <class L>
void Game<L>::prop_fall_spin(U c) {
  const I n = mem.s32(c + 80);
  mem.set32(c + 80, static_cast<U>(n + 1));
  if (n > kFallFrames) return task_exit();
  mem.set32(c + 52, mem.u32(c + 52) + 768);
  const F vy = mem.f32(c + 124) - 0.03f;
  mem.setf32(c + 124, vy);
  mem.setf32(c + 36, mem.f32(c + 36) + vy);
  prop_draw(c);
}

template <class L>
void Game<L>::prop067_r2_lid(U lid) {
  prop_schedule_update(lid);
  if (mem.s32(lid + 760) == 1) mem.set8(L::kRouteFlag, 1);
  const U row = prop_row(lid);
  const U flags = mem.u32(lid + 88);
  const I stage = mem.s32(lid + 812);
  if ((flags & kHittable) != 0 && (flags & kShotBits) != 0 && mem.s32(row + 4 + 4 * static_cast<U>(stage)) != -1) {
    sound_cue(mem.u32(row + 68));
    if (mem.s16(lid + 204) != 43) {
      prop_mark_point(lid);
      prop_bullet_impact(lid);
    }
    const U next = 4 * static_cast<U>(stage + 1);
    mem.set32(lid + 812, static_cast<U>(stage + 1));
    if (mem.u32(row + next) != 0) mem.set32(lid + 84, mem.u32(row + next));
    mem.set32(lid + 144, mem.u32(row + 20 + next));
    if (stage + 1 == kLidOpenStage) {
      for (U k = 0; k < 2; ++k) {
        mem.set32(lid + 84, kLidHalves[k]);
        mem.set32(lid + 48, k == 0 ? 0 : 0x8000);
        prop_lid_fly(lid);
      }
      mem.set32(lid + 760, 1);
      mem.set32(lid + 84, kLidGone);
    }
  }
  prop_draw(lid);
  prop_shootable(lid);
}

template <class L>
void Game<L>::prop078_r2_door(U door) {
  if (mem.u8(L::kArea) == 1) {
    if (mem.u8(L::kItemFlags + kDoorFlag) != 0) {
      const DoorLaunch& l = mem.u32(door + 84) == kLeftDoor ? kLeftLaunch : kRightLaunch;
      mem.setf32(door + 128, l.vz);
      mem.setf32(door + 140, l.az);
      mem.set32(door + 748, static_cast<U>(l.spinY));
      mem.set32(door + 752, static_cast<U>(l.spinZ));
      sound_cue(kDoorCue);
      mem.setf32(door + 124, 0.1f);
      mem.setf32(door + 120, -0.15f);
      mem.set32(door, kDoorFly);
    }
    return prop_draw(door);
  }
  prop_schedule_update(door);
  prop_light0();
  gx(5);
  prop_place_xyz(door);
  gx(19, {fbits(0.9f), fbits(1.4f), fbits(1.0f)});
  geo_draw_model(kDoorFrame);
  gx(6);
}

template <class L>
void Game<L>::prop_door_fly(U door) {
  if (mem.f32(door + 36) < kDoorGone) return task_exit();
  mem.setf32(door + 36, mem.f32(door + 36) + mem.f32(door + 124));
  mem.set32(door + 48, mem.u32(door + 48) + mem.u32(door + 748));
  mem.setf32(door + 40, mem.f32(door + 40) + mem.f32(door + 128));
  mem.setf32(door + 32, mem.f32(door + 32) + mem.f32(door + 120));
  mem.setf32(door + 120, mem.f32(door + 120) - 0.02f);
  mem.setf32(door + 128, mem.f32(door + 128) + mem.f32(door + 140));
  mem.set32(door + 52, mem.u32(door + 52) + mem.u32(door + 752));
  mem.setf32(door + 124, mem.f32(door + 124) - 0.025f);
  const I c = mem.s32(door + 80);
  mem.set32(door + 80, static_cast<U>(c + 1));
  for (U at : {748u, 752u}) {
    const I spin = mem.s32(door + at);
    mem.set32(door + at, static_cast<U>(spin + spin / 10));
  }
  if (c % 2 == 0) prop_draw(door);
}

template void Game<A>::prop_hit_drop(U);
template void Game<A>::prop_hit_drop_piece(U);
template void Game<A>::prop064_hit_drop(U);
template void Game<A>::prop094_r3_window(U);
template void Game<A>::prop_lid_fly(U);
template void Game<A>::prop_fall_spin(U);
template void Game<A>::prop067_r2_lid(U);
template void Game<A>::prop078_r2_door(U);
template void Game<A>::prop_door_fly(U);

}  // namespace vesk::port

// The collapsing researcher of a chapter scene (kind 17): it comes into view
// far down the room, runs toward the camera, vanishes when the camera reaches
// it and reappears collapsed in the flying boss's grip, carried at a point of
// the boss's frame until the event script removes it. It counts as a live
// enemy while it runs but never joins the depth list, so no shot hits it. A
// skipped scene sends it straight to its collapsed end and puts the camera and
// the boss where the scene ends.
//
// Fields: +84 the model of the one-model drawing, +724..+732 its reference
// point, +736 the draw fade, +743 the attack place, +748 the hide countdown,
// +752 whether it raised the enemy counters, +964 bit 7 it runs to the camera.
#include <algorithm>
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStates = 0xCA740;  // program ROM: the routine of each state
constexpr std::uint32_t kFrameRoutine = 0x95770;
constexpr std::uint32_t kHittable = 1u << 0, kBodyMade = 0x2000000, kHeld = 0x4000000,
                        kHidden = 0x20000000;
constexpr std::uint8_t kRuns = 0x80, kMotionStarted = 0x04;
constexpr std::int32_t kBody = 34, kModel = 1569, kHideFrames = 15;
constexpr std::uint32_t kCounted = 752;
constexpr std::int16_t kHeldFrame = 49;

// The stage flags of the scene.
constexpr std::uint32_t kAppear = 176, kRunning = 177, kReached = 178, kCollapse = 179,
                        kRemove = 180, kStandAgain = 181, kMayRemove = 182;

// Where a skipped scene leaves the camera and the boss: camera (5.9207, -10,
// -662.1829), the boss at x -74.0793, as the program's floats.
constexpr std::uint32_t kSkipCameraX = 0x40BD7660, kSkipCameraZ = 0xC4258BB5,
                        kSkipBossX = 0xC294289A;
constexpr float kSkipCameraY = -10.0f;
constexpr std::uint32_t kSkipCue = 0xBE5000, kCollapseCue = 0xA0132B, kCollapseCue2 = 0xA0134F;

}  // namespace

template <class L>
void Game<L>::kind17_kenkyu_researcher_collapse(U obj) {
  mem.setf32(obj + 32, 10.0f);
  mem.setf32(obj + 36, mem.f32(L::kDefaultFloor));
  mem.setf32(obj + 40, -619.0f);
  mem.set32(obj + 48, 0x8000);
  mem.set16(obj + 736, 255);
  mem.set16(obj + 204, kBody);
  mem.set32(obj + 84, kModel);
  mem.set32(obj, kFrameRoutine);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 1);
  mem.set32(obj + kCounted, 0);
  if (kind17_one_model()) return;
  mem.set32(L::kCreatureType, kBody);
  body_init(obj, kBody, 390);
  creature_type_setup(obj);
  mem.set32(obj + 248, 0);
  mem.set32(obj + 268, 0);
  mem.set32(obj + 48, 0x8000);
  mem.set8(obj + 743, 0xFF);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~kMotionStarted);
  mem.set32(obj + 88, mem.u32(obj + 88) | kHeld);
}

template <class L>
void Game<L>::kind17_researcher_frame(U obj) {
  if (mem.u32(L::kSceneSkipped) != 0) kind17_scene_skip(obj);
  kind17_call(mem.u32(kStates + 4 * static_cast<U>(mem.s16(obj + 92))), obj);
  const U flags = mem.u32(obj + 88);
  if (kind17_one_model() && (flags & kBodyMade) == 0)
    kind17_researcher_model_draw(obj);
  else if ((flags & kHidden) == 0)
    object_draw(obj);
  if ((flags & kHeld) == 0) {
    mem.set32(obj + 248, mem.u32(obj + 248) + 1);
    mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  }
  if (stage_flag(kAppear)) attacker_list_add(obj);
}

template <class L>
void Game<L>::kind17_call(U routine, U obj) {
  switch (routine) {
    case 0x958C0:
      return kind17_researcher_st0_none(obj);
    case 0x958D0:
      return kind17_researcher_st1_appear(obj);
    case 0x95980:
      return kind17_researcher_st2_run(obj);
    case 0x95B50:
      return kind17_researcher_st3_collapse(obj);
    default:
      return call_routine(routine, obj);
  }
}

// The boss is written only while its record is a live task: with no boss the
// writes would land in the program image at the pointer's 0.
template <class L>
void Game<L>::kind17_scene_skip(U obj) {
  set_motion_blend(obj, 220, 48, 1);
  stage_flag_set(kReached);
  stage_flag_set(kCollapse);
  mem.set16(obj + 92, 3);
  mem.set16(obj + 96, 3);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHidden | kHeld));
  sound_cue(kSkipCue);
  mem.set32(L::kCameraPosition + 8, kSkipCameraZ);
  mem.set32(L::kCameraPosition, kSkipCameraX);
  mem.setf32(L::kCameraPosition + 4, kSkipCameraY);
  const U boss = mem.u32(L::kHangedman);
  if (boss == 0 || mem.u32(boss + 12) != L::kTaskTag) return;
  mem.set32(boss + 32, kSkipBossX);
  mem.setf32(boss + 36, mem.f32(L::kCameraPosition + 4) + 40.0f);
  mem.set16(boss + 92, 2);
  mem.set16(boss + 96, 5);
  mem.setf32(boss + 40, mem.f32(L::kCameraPosition + 8) + 20.0f);
}

template <class L>
void Game<L>::kind17_researcher_st1_appear(U obj) {
  if (mem.s16(obj + 96) != 0 || !stage_flag(kAppear)) return;
  if (kind17_one_model()) {
    const I body = mem.s16(obj + 204);
    mem.set32(L::kCreatureType, static_cast<U>(body));
    body_init(obj, body, 390);
    mem.set32(obj + 88, mem.u32(obj + 88) | kBodyMade);
    creature_type_setup(obj);
    enemy_counts_add(1);
    mem.set32(obj + 48, 0x8000);
    mem.set8(obj + 743, 0xFF);
    mem.set32(obj + 248, 0);
    mem.set32(obj + 268, 0);
    mem.set8(obj + 965, mem.u8(obj + 965) & ~kMotionStarted);
  } else {
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kHeld);
    enemy_counts_add(1);
  }
  mem.set32(obj + kCounted, 1);
  enemy_slot_take(obj);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, 2);
}

template <class L>
void Game<L>::kind17_researcher_st2_run(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!hostage_motion_done(obj)) return;
      mem.setf32(obj + 36, mem.f32(L::kDefaultFloor) - 1.1f);
      set_motion_blend(obj, 255, 0, 4);
      stage_flag_set(kRunning);
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    case 2: {
      const F dz = mem.f32(L::kCameraPosition + 8) - mem.f32(obj + 40);
      kind64_face(obj, mem.f32(L::kCameraPosition) - mem.f32(obj + 32),
                  mem.f32(L::kCameraPosition + 4) - mem.f32(obj + 36), dz);
      mem.set8(obj + 964, mem.u8(obj + 964) | kRuns);
      if (std::fabs(dz) > 30.0f) return;
      stage_flag_set(kReached);
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
      kind64_slot_free(obj);
      mem.set32(obj + 748, kHideFrames);
      mem.set16(obj + 96, 3);
      [[fallthrough]];
    }
    case 3: {
      const I left = mem.s32(obj + 748);
      if (left < 1) mem.set32(obj + 88, mem.u32(obj + 88) | kHidden);
      mem.set32(obj + 748, static_cast<U>(left < 1 ? 0 : left - 1));
      if (!stage_flag(kCollapse)) return;
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, 3);
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kHidden);
      return;
    }
    default:
      return;
  }
}

// Every path that does not remove the researcher ends with the carry.
template <class L>
void Game<L>::kind17_researcher_st3_collapse(U obj) {
  const auto hold = [&] {
    if (mem.s16(obj + 244) < kHeldFrame) return false;
    mem.set16(obj + 244, static_cast<std::uint16_t>(kHeldFrame));
    mem.set32(obj + 88, mem.u32(obj + 88) | kHeld);
    return true;
  };
  switch (mem.s16(obj + 96)) {
    case 0:
      set_motion(obj, 220);
      sound_cue(kCollapseCue);
      sound_cue(kCollapseCue2);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!hold()) break;
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    case 2:
      if (!stage_flag(kStandAgain)) break;
      set_motion(obj, 220);
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kHeld);
      mem.set16(obj + 96, 3);
      [[fallthrough]];
    case 3:
      if (!hold() || !stage_flag(kMayRemove)) break;
      mem.set16(obj + 96, 4);
      [[fallthrough]];
    case 4:
      if (!stage_flag(kRemove)) break;
      // Lowered only by the researcher that raised them: a skip may have
      // sent it here before it appeared.
      if (mem.u32(obj + kCounted) != 0) enemy_counts_add(-1);
      body_free_parts(obj);
      task_exit();
      return;
    default:
      break;
  }
  kind17_carry(obj);
}

// The point (0, 6, 7) of the boss's frame: its position turned about z, then
// y, then x. Without a live boss record the researcher keeps its place.
template <class L>
void Game<L>::kind17_carry(U obj) {
  const U boss = mem.u32(L::kHangedman);
  if (boss == 0 || mem.u32(boss + 12) != L::kTaskTag) return;
  F p[3];
  if (pc_path()) {
    pm::Matrix m;
    for (U k = 0; k < 3; ++k) m.m[9 + k] = mem.f32(boss + 32 + 4 * k);
    m.rotate_z(mem.u32(boss + 52));
    m.rotate_y(mem.u32(boss + 48));
    m.rotate_x(mem.u32(boss + 44));
    const auto q = m.apply(0.0f, 6.0f, 7.0f);
    std::copy(q.begin(), q.end(), p);
  } else {
    gx(33);
    gx(136, {mem.u32(boss + 32), mem.u32(boss + 36), mem.u32(boss + 40)});
    gx(22, {mem.u32(boss + 52)});
    gx(21, {mem.u32(boss + 48)});
    gx(20, {mem.u32(boss + 44)});
    const Gxu::Out out = gx(26, {fbits(0.0f), fbits(6.0f), fbits(7.0f)});
    gx(6);
    for (int k = 0; k < 3; ++k) p[k] = out.f(k);
  }
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, p[k]);
  mem.set32(obj + 48, mem.u32(boss + 48) - 0x4000);
}

template <class L>
void Game<L>::kind17_researcher_model_draw(U obj) {
  shadow_setup(mem.f32(L::kDefaultFloor));
  gx(5);
  prop_translate(obj);
  gx(21, {mem.u32(obj + 48)});
  gx(20, {mem.u32(obj + 44)});
  gx(22, {mem.u32(obj + 52)});
  prop_scale(1.0f);
  draw_fade_begin(mem.u16(obj + 736));
  const U model = mem.u32(obj + 84);
  geo_matrix_position(model, obj + 56);
  prop_glow(model);
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(obj + 724 + 4 * k, mem.u32(obj + 32 + 4 * k));
}

template void Game<A>::kind17_kenkyu_researcher_collapse(U);
template void Game<A>::kind17_researcher_frame(U);
template void Game<A>::kind17_call(U, U);
template void Game<A>::kind17_scene_skip(U);
template void Game<A>::kind17_researcher_st1_appear(U);
template void Game<A>::kind17_researcher_st2_run(U);
template void Game<A>::kind17_researcher_st3_collapse(U);
template void Game<A>::kind17_carry(U);
template void Game<A>::kind17_researcher_model_draw(U);

}  // namespace vesk::port

// The villain scientist as a cut-scene actor, in two scenes: kind 24, drawn
// with an extra model at his feet, who sinks out of view at a signal, and
// kind 25, who points, is struck and collapses. Their steps start on stage
// flags the scenes set, on motion ends and on frame counts. Beside them two
// small script objects: the route chosen by the rescues, and a scaled and
// faded model placed by an extended spawn record.
#include "port/game.h"

namespace vesk::port {

namespace {

// The type goes to obj + 204, where body_joints in motion.cpp uses it to look up the joint count,
// so it decides the size of every pose.
constexpr std::int32_t kSinkingType = 60, kStruckType = 78;
constexpr std::uint32_t kFirstMotion = 298;
constexpr std::uint32_t kVostrelWait = 0x87D10, kVostrelRise = 0x87D80, kVostrelFloat = 0x87E20;
constexpr std::uint32_t kWaitScene = 0x87F80, kWaitPoint = 0x87FB0, kPointing = 0x88000, kWaitStruck = 0x88050;
constexpr std::uint32_t kStruck = 0x88090, kCollapseA = 0x880D0, kCollapseB = 0x88120, kCollapseC = 0x88180;
constexpr std::uint32_t kWaitEnd = 0x881C0;
// Both actors read flags 128 and 129, so the flag that starts the sinking also starts the
// pointing.
constexpr std::uint32_t kFlagScene = 128, kFlagPoint = 129, kFlagStruck = 130, kFlagEnd = 131, kFlagFadeEnd = 213;
constexpr std::uint32_t kFeetModel = 7033, kFadeModel = 1893;
// From -66.78 down to -96.78 is 30 units. The speed needs about 30 frames to reach 0.3, covering
// some 4.65 units, and the rest takes about 85 more, so the sinking lasts near 115 frames.
constexpr float kSinkStep = -0.01f, kSinkMost = -0.3f, kSunk = -96.78f;
constexpr std::int32_t kCollapseFrames = 350;

}  // namespace

// Sets him up and draws him in the same call. The word at obj holds the current step, and a step
// hands over by storing the next one there.
template <class L>
void Game<L>::kind24_vostrel_morthane(U obj) {
  mem.set16(obj + 204, kSinkingType);
  mem.set32(L::kCreatureType, kSinkingType);
  body_init(obj, kSinkingType, kFirstMotion);
  creature_type_setup(obj);
  mem.setf32(obj + 32, 541.0f);
  mem.setf32(obj + 40, 2464.0f);
  mem.set32(obj + 48, 0x8000);
  mem.setf32(obj + 36, -66.78f);
  mem.set32(obj, kVostrelWait);
  vostrel_draw(obj);
}

// The feet model takes the same position words as the body, so the two sink together.
template <class L>
void Game<L>::vostrel_draw(U obj) {
  shadow_setup(mem.f32(obj + 36));
  object_draw(obj);
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  geo_draw_model(kFeetModel);
  gx(6);
}

// The layer-1 counter at obj + 248 is not advanced here, so his motion holds until the scene flag
// is set.
template <class L>
void Game<L>::kind24_vostrel_wait(U obj) {
  if (mem.u8(L::kItemFlags + kFlagScene) != 0) mem.set32(obj, kVostrelRise);
  vostrel_draw(obj);
}

template <class L>
void Game<L>::kind24_vostrel_rise(U obj) {
  if (mem.u8(L::kItemFlags + kFlagPoint) != 0) {
    // The blend restarts the counter at 1, and the last line of this step makes it 2 in the same
    // frame. Speed and acceleration are stored here because the next step reads both on its first
    // call.
    set_motion_blend(obj, 294, 60, 10);
    mem.setf32(obj + 136, kSinkStep);
    mem.setf32(obj + 124, 0.0f);
    mem.set32(obj, kVostrelFloat);
  }
  vostrel_draw(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::kind24_vostrel_float(U obj) {
  // Faster each frame by the acceleration until the speed has reached the
  // most, which is then held.
  const F v = mem.f32(obj + 124);
  const F speed = v <= kSinkMost ? kSinkMost : v + mem.f32(obj + 136);
  mem.setf32(obj + 124, speed);
  const F y = mem.f32(obj + 36) + speed;
  mem.setf32(obj + 36, y);
  // Written as a negated test, it also ends him if the height is not a number. The last position
  // is not drawn.
  if (!(y > kSunk)) {
    body_free_parts(obj);
    enemy_free_extras(obj);
    return task_exit();
  }
  vostrel_draw(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::kind25_vostrelb_morthane(U obj) {
  mem.set16(obj + 204, kStruckType);
  mem.set32(L::kCreatureType, kStruckType);
  body_init(obj, kStruckType, kFirstMotion);
  creature_type_setup(obj);
  mem.setf32(obj + 32, -1112.55f);
  mem.setf32(obj + 40, 2027.59f);
  mem.set32(obj + 48, 0xC000);
  mem.set32(obj, kWaitScene);
  mem.setf32(obj + 36, 0.0f);
  shadow_setup(0.0f);
  object_draw(obj);
}

// With count false the layer-1 counter stays where it is, which freezes the motion, as in the wait
// to be struck; with count true it moves on by one after the draw.
template <class L>
void Game<L>::vostrelb_draw(U obj, bool count) {
  // The shadow at his own height; a scene skip does not end him.
  shadow_setup(mem.f32(obj + 36));
  object_draw(obj);
  if (count) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::vostrelb_wait_scene(U obj) {
  if (mem.u8(L::kItemFlags + kFlagScene) != 0) mem.set32(obj, kWaitPoint);
  vostrelb_draw(obj, false);
}

template <class L>
void Game<L>::vostrelb_wait_point(U obj) {
  if (mem.u8(L::kItemFlags + kFlagPoint) != 0) {
    set_motion_blend(obj, 296, 0, 5);
    mem.set32(obj, kPointing);
  }
  vostrelb_draw(obj, true);
}

template <class L>
void Game<L>::vostrelb_pointing(U obj) {
  // A counter of 76 is set back to 75, drawn, and counted up to 76 again; the next step does not
  // count, so the motion is held there. The test is for equality, so a counter already past 76
  // would not end this step.
  if (mem.u32(obj + 248) == 76) {
    mem.set32(obj + 248, 75);
    mem.set32(obj, kWaitStruck);
  }
  vostrelb_draw(obj, true);
}

template <class L>
void Game<L>::vostrelb_wait_struck(U obj) {
  if (mem.u8(L::kItemFlags + kFlagStruck) != 0) {
    // The draw below does not count, so the blend is still at step 1 when the next step begins.
    set_motion_blend(obj, 299, 0, 8);
    mem.set32(obj, kStruck);
  }
  vostrelb_draw(obj, false);
}

template <class L>
void Game<L>::vostrelb_struck(U obj) {
  // body_motion2_advance raises bit 0x10 on the last frame of a motion. During the blend into 299
  // it raises only the blend's own bit, and starting the blend cleared an old 0x10, so this waits
  // for 299 itself to end.
  if ((mem.u8(obj + 965) & 0x10) != 0) {
    set_motion(obj, 665);
    mem.set32(obj, kCollapseA);
  }
  vostrelb_draw(obj, true);
}

template <class L>
void Game<L>::vostrelb_collapse_a(U obj) {
  // set_motion cleared the bit when 665 began, so the end of 299 is not taken for the end of 665.
  if ((mem.u8(obj + 965) & 0x10) != 0) {
    set_motion_blend(obj, 292, 0, 5);
    mem.set32(obj + 80, kCollapseFrames);
    mem.set32(obj, kCollapseB);
  }
  vostrelb_draw(obj, true);
}

template <class L>
void Game<L>::vostrelb_collapse_b(U obj) {
  // Counted before the test: 350 becomes 349 on the first call and 0 on the 350th. Only an exact 0
  // ends the wait, so the timer must start above zero.
  const I left = mem.s32(obj + 80) - 1;
  mem.set32(obj + 80, static_cast<U>(left));
  if (left == 0) {
    set_motion_blend(obj, 293, 0, 5);
    mem.set32(obj, kCollapseC);
  }
  vostrelb_draw(obj, true);
}

template <class L>
void Game<L>::vostrelb_collapse_c(U obj) {
  // As in the pointing step: 25 goes back to 24, is drawn and counted to 25, where the next step
  // holds it.
  if (mem.u32(obj + 248) == 25) {
    mem.set32(obj + 248, 24);
    mem.set32(obj, kWaitEnd);
  }
  vostrelb_draw(obj, true);
}

template <class L>
void Game<L>::vostrelb_wait_end(U obj) {
  if (mem.u8(L::kItemFlags + kFlagEnd) == 0) return vostrelb_draw(obj, false);
  body_free_parts(obj);
  enemy_free_extras(obj);
  task_exit();
}

template <class L>
void Game<L>::kind191_route_by_rescues(U) {
  // Everyone who appeared so far was rescued (none yet counts too).
  const bool all = mem.u16(L::kRescueCounters) == mem.u16(L::kRescueCounters + 2);
  // Counters of 4 and 4, or 0 and 0, store 1; 5 and 4 store 0.
  mem.set8(L::kRouteFlag, all ? 1 : 0);
  task_exit();
}

template <class L>
void Game<L>::event_model_fade(U obj) {
  const I state = mem.s16(obj + 96);
  if (state == 0) {
    // Done once: the three scale words and the fade value are copied out of the spawn record, so
    // later frames read only the object.
    const U p = mem.u32(obj + 860);
    for (U k = 0; k < 3; ++k) mem.set32(obj + 828 + 4 * k, mem.u32(p + 4 * k));
    mem.set16(obj + 736, mem.u16(p + 12));
    mem.set32(obj + 80, 0);
    mem.set32(obj + 84, kFadeModel);
    mem.set16(obj + 96, 1);
  }
  // state is the value read on entry, so the flag is also tested in the first frame, and a model
  // whose flag is already 1 is never drawn. Only the value 1 counts here, while the actors above
  // take any nonzero value.
  if ((state == 0 || state == 1) && mem.u8(L::kItemFlags + kFlagFadeEnd) == 1) return task_exit();
  gx(5);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(22, {mem.u32(obj + 52)});
  gx(21, {mem.u32(obj + 48)});
  gx(20, {mem.u32(obj + 44)});
  gx(19, {mem.u32(obj + 828), mem.u32(obj + 832), mem.u32(obj + 836)});
  draw_fade_begin(mem.s16(obj + 736));
  geo_draw_model(mem.u32(obj + 84));
  geo_send_words(0, 31, 1952);
  gx(6);
}

// The template bodies are in this source file, so a new member needs its own line here to be
// linked from elsewhere.
template void Game<A>::kind24_vostrel_morthane(U);
template void Game<A>::vostrel_draw(U);
template void Game<A>::kind24_vostrel_wait(U);
template void Game<A>::kind24_vostrel_rise(U);
template void Game<A>::kind24_vostrel_float(U);
template void Game<A>::kind25_vostrelb_morthane(U);
template void Game<A>::vostrelb_draw(U, bool);
template void Game<A>::vostrelb_wait_scene(U);
template void Game<A>::vostrelb_wait_point(U);
template void Game<A>::vostrelb_pointing(U);
template void Game<A>::vostrelb_wait_struck(U);
template void Game<A>::vostrelb_struck(U);
template void Game<A>::vostrelb_collapse_a(U);
template void Game<A>::vostrelb_collapse_b(U);
template void Game<A>::vostrelb_collapse_c(U);
template void Game<A>::vostrelb_wait_end(U);
template void Game<A>::kind191_route_by_rescues(U);
template void Game<A>::event_model_fade(U);

}  // namespace vesk::port

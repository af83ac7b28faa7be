// The camera task and its job ring. The task runs the current camera mode's
// routine for slot 0, then the routines of slots 1 to 5, then builds the
// matrices. One mode routine is the job runner: the event script queues job
// records (its CCTB operations) into a 16-entry ring, and the runner takes
// them one by one into slot 0, where each runs until it ends.
//
// A slot (cam_rec) holds +0 the eye, +12/+16/+20 the angles about x, y and
// z, +24 the look point, +36 a second angle triple, +0x4C its routine,
// +0xC0..+0xCC the job's four parameters, +0xD0..+0xE8 seven preset words,
// +0xEC the path time and +0xF0 the tilt word.
#include "port/game.h"

namespace vesk::port {

namespace {

// Program ROM tables.
constexpr std::uint32_t kSlotDefaults = 0xAB330;   // eye x, y, z, angles x, y, z
constexpr std::uint32_t kModeRoutines = 0xAB3E0;   // a word a camera mode
constexpr std::uint32_t kScriptedFrames = 0xAB3F0; // job 33: slot 0's routine by scripted mode
constexpr std::uint32_t kPresets = 0xAB420;        // seven words a preset
constexpr std::uint32_t kSetups = 0xAB460;         // nine words a camera mode, one a sub-mode
constexpr std::uint32_t kScriptedSetups = 0xAB4A8; // job 33: the set-up by scripted mode
constexpr std::uint32_t kSlotRoutines = 0xAB4F0;   // the first routines of slots 0 to 5
constexpr std::uint32_t kOffsets = 0xAB550;        // job 32: six words an entry
constexpr std::uint32_t kJobStarts = 0xB00E0;      // a start routine a job type
constexpr std::uint32_t kSceneSteps = 0xC0C60;     // job 18: a seat scene routine a scene

// Control words.
constexpr std::uint32_t kCameraWord624 = 0x51F624;  // only cleared here

// Slot fields.
constexpr std::uint32_t kRoutine = 0x4C, kParams = 0xC0, kPreset = 0xD0, kPathTime = 0xEC, kTilt = 0xF0;
constexpr std::uint32_t kBodyVisible = 192, kSceneStep = 176;  // player record fields

// Camera routine addresses that the switch serves itself.
enum : std::uint32_t {
  kTask = 0x2B100,
  kRunJobs = 0x2B2F0,
  kNextJob = 0x2B180,
  kRunJobsFollow = 0x2B230,
  kIdle = 0x2C050,
  kOverhead = 0x2C930,
  kJob20 = 0x2C990,
  kJob20Wait = 0x2C9C0,
  kJob20Nop = 0x2CA20,
  kJob32 = 0x2CA30,
  kJob64 = 0x2CAD0,
  kJob64Play = 0x2CD70,
  kJob17 = 0x2CE50,
  kJob33 = 0x2CEF0,
  kJob18 = 0x2CF80,
  kJob21 = 0x2D000,
  kJob16 = 0x2D060,
  kJob19 = 0x2D100,
  kModeRoutineClear = 0x2D670,
  kUndefinedMode = 0x2DA00,
  kNop = 0x347A0,  // the program's empty routine
  kMode4Idle = 0x6CB20,
  kMode1Frame = 0x6D990,
  kMode4Start = 0x6CAE0,
  kMode5Start = 0x6CB30,
  kMode5Frame = 0x6CC20,
  kMode3Frame = 0x6CAD0,
  kMode3ViewPos = 0x6D2B0,
  kMode6Start = 0x6CE60,
  kMode6Walk = 0x6CE90,
  kMode7Start = 0x6CF90,
  kMode7Walk = 0x6CFB0,
  kFrameMode4 = 0x2B740,
  kFrameMode6 = 0x2B890,
  kFrameMode7 = 0x2C450,
  kFrameMode7Look = 0x2C490,
  kStopUpdate = 0x2B980,
  kCamNop = 0x2BAA0,
  kCamClear = 0x2BAC0,
  kClearTurnBack = 0x2BAE0,
  kClearNow = 0x2BD90,
  kLookAtAttackers = 0x2BDD0,
  kTurnToPoint = 0x2C060,
  kPositionHold = 0x2C5C0,
};

}  // namespace

template <class L>
void Game<L>::camera_call(U routine, I slot) {
  // Mode and slot routines come from the ROM's tables and the scripts: a
  // chain that calls itself again is followed only so far.
  if (cameraNesting == kScriptNesting) {
    ++boundStops;
    return;
  }
  ++cameraNesting;
  struct Leave {
    I& depth;
    ~Leave() { --depth; }
  } leave{cameraNesting};
  switch (routine) {
    case kRunJobs:
    case kNextJob: return camera_run_jobs();
    case kRunJobsFollow: return camera_run_jobs_follow();
    case kOverhead: return cam_slot_overhead(slot);
    case kJob16: return cam_job16_player_flag(slot);
    case kJob17: return cam_job17_resetup(slot);
    case kJob18: return cam_job18_player_scene(slot);
    case kJob19: return cam_job19_preset(slot);
    case kJob20: return cam_job20(slot);
    case kJob20Wait: return cam_job20_wait(slot);
    case kJob21: return cam_job21_set(slot);
    case kJob32: return cam_job32_offset(slot);
    case kJob33: return cam_job33_mode(slot);
    case kJob64: return cam_job64_path(slot);
    case kJob64Play: return cam_job64_play(slot);
    case kModeRoutineClear: return camera_mode_routine_clear();
    case kUndefinedMode: return ChgCamMode_undefined();
    case kMode1Frame: return camdr_mode1_frame();
    case kMode4Start: return cctb33_mode4_start();
    case kMode5Start: return cctb33_mode5_start();
    case kMode5Frame: return cctb33_mode5_frame();
    case kMode3Frame: return camdr_mode3_frame();
    case kMode3ViewPos: return camdr_mode3_view_pos(slot);
    case kMode6Start: return cctb33_mode6_start();
    case kMode6Walk: return cctb33_mode6_walk();
    case kMode7Start: return cctb33_mode7_start();
    case kMode7Walk: return cctb33_mode7_walk();
    case kFrameMode4: return camera_frame_mode4();
    case kFrameMode6: return camera_frame_mode6();
    case kFrameMode7: return camera_frame_mode7();
    case kFrameMode7Look: return camera_frame_mode7_look();
    case kStopUpdate: return game_cam_stop_update();
    case kCamNop: return game_cam_nop();
    case kCamClear: return game_cam_clear();
    case kClearTurnBack: return game_cam_clear_turn_back();
    case kClearNow: return game_cam_clear_now();
    case kLookAtAttackers: return game_cam_look_at_attackers();
    case kTurnToPoint: return game_cam_turn_to_point();
    case kPositionHold: return game_cam_position_hold();
    case kIdle:
    case kJob20Nop:
    case kNop:
    case kMode4Idle: return;
    default:
      if (camera_setup(routine)) return;
      return call_routine(routine, static_cast<U>(slot));
  }
}

template <class L>
void Game<L>::camera_task(U) {
  camera_call(mem.u32(kModeRoutines + 4 * mem.u32(L::kCameraMode)), 0);
  for (I k = 1; k < 6; ++k) camera_call(mem.u32(cam_rec(k) + kRoutine), k);
  camera_matrices_update();
}

template <class L>
void Game<L>::camera_run_jobs() {
  for (;;) {
    camera_call(mem.u32(cam_rec(0) + kRoutine), 0);
    const U s = mem.u32(L::kCameraRun);
    const U read = mem.u32(L::kCameraRingRead);
    if (read == mem.u32(L::kCameraRingWrite)) {
      if (s == 1 || s == 2) mem.set32(cam_rec(0) + kRoutine, kNop);
      return;
    }
    if (s != 1 && s != 2) return mem.set32(L::kCameraRun, 0);
    const U record = mem.u32(L::kCameraRing + 4 * (read & 15));
    mem.set32(L::kCameraRingRead, (read + 1) & 15);
    mem.set32(cam_rec(0) + kRoutine, mem.u32(kJobStarts + 4 * mem.u32(record + 4)));
    for (U k = 0; k < 4; ++k) mem.set32(cam_rec(0) + kParams + 4 * k, mem.u32(record + 8 + 4 * k));
    mem.set32(L::kCameraRun, 0);
    if (s == 2) return;
  }
}

template <class L>
void Game<L>::camera_run_jobs_follow() {
  camera_run_jobs();
  camera_slot2_follow();
}

template <class L>
void Game<L>::cam_job_end(I slot) {
  if (slot != 0) return mem.set32(cam_rec(slot) + kRoutine, kNop);
  mem.set32(L::kCameraRun, 1);
  mem.set32(L::kCameraJobs, mem.u32(L::kCameraJobs) - 1);
}

template <class L>
void Game<L>::cam_slot_overhead(I slot) {
  const U r = cam_rec(slot);
  mem.set32(r, mem.u32(L::kCameraPosition));
  mem.set32(r + 8, mem.u32(L::kCameraPosition + 8));
  mem.set32(r + 16, 0);
  mem.set32(r + 20, 0);
  mem.set32(r + 12, static_cast<U>(-0x4000));
  mem.setf32(r + 4, mem.f32(L::kCameraPosition + 4) + 100.0f);
}

template <class L>
void Game<L>::cam_job16_player_flag(I slot) {
  const U bit = mem.u32(cam_rec(slot) + kParams) & 1;
  for (I seat = 0; seat < 2; ++seat) {
    const U at = player_rec(seat) + kBodyVisible;
    mem.set8(at, static_cast<std::uint8_t>((mem.u8(at) & ~1u) | bit));
  }
  cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job17_resetup(I slot) {
  const U p1 = mem.u32(cam_rec(slot) + kParams);
  const U mode = mem.u32(L::kCameraNextMode);
  mem.set32(L::kCameraMode, mode);
  mem.set32(L::kCameraDriveMode, p1);
  mem.set32(L::kCameraNextDriveMode, p1);
  camera_call(mem.u32(kSetups + 36 * mode + 4 * p1), 0);
  cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job18_player_scene(I slot) {
  const U p1 = mem.u32(cam_rec(slot) + kParams);
  for (I seat = 0; seat < 2; ++seat) mem.set32(player_rec(seat) + kSceneStep, mem.u32(kSceneSteps + 4 * p1));
  if (coop4_on()) playerScenes[0] = static_cast<I>(p1);
  playerScenes[1] = static_cast<I>(p1);
  ++sceneCount;
  cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job19_preset(I slot) {
  const U p1 = mem.u32(cam_rec(slot) + kParams);
  for (U k = 0; k < 7; ++k) mem.set32(cam_rec(slot) + kPreset + 4 * k, mem.u32(kPresets + 28 * p1 + 4 * k));
  cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job20(I slot) {
  const U r = cam_rec(slot);
  mem.set32(r + kRoutine, mem.u32(r + kParams) != 0 ? kJob20Wait : kJob20Nop);
}

template <class L>
void Game<L>::cam_job20_wait(I slot) {
  const U at = cam_rec(slot) + kParams;
  mem.set32(at, mem.u32(at) - 1);
  if (mem.u32(at) == 0) cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job21_set(I slot) {
  mem.set32(L::kCameraSlot, mem.u32(cam_rec(slot) + kParams));
  cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job32_offset(I slot) {
  const U r = cam_rec(slot);
  const U entry = kOffsets + 24 * mem.u32(r + kParams + 4);
  for (U k = 0; k < 6; ++k) mem.set32(r + 4 * k, mem.u32(entry + 4 * k));
  mem.set8(L::kEnemyLeft, 1);
  const U left = mem.u32(r + kParams);
  if (left == 0) return;
  mem.set32(r + kParams, left - 1);
  if (left == 1) cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job33_mode(I slot) {
  const U m = mem.u32(cam_rec(slot) + kParams);
  mem.set32(L::kCameraBehaviour, 3);
  mem.set8(L::kSeatTargets, 0);
  mem.set8(L::kSeatTargets + 1, 0);
  mem.set32(L::kCameraNextMode, 2);
  mem.set32(L::kCameraNextDriveMode, m);
  camera_call(mem.u32(kScriptedSetups + 4 * m), 0);
  mem.set32(L::kCameraRun, 0);
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) | 1);
  mem.set32(cam_rec(0) + kRoutine, mem.u32(kScriptedFrames + 4 * mem.u32(L::kCameraNextDriveMode)));
}

template <class L>
void Game<L>::camera_task_start() {
  task_create(kTask, 32);
  camera_chapter_reset();
}

template <class L>
void Game<L>::camera_chapter_reset() {
  camera_globals_reset();
  for (U at : {L::kCameraMode, L::kCameraNextMode, L::kCameraDriveMode, L::kCameraNextDriveMode}) mem.set32(at, 1);
  camera_call(mem.u32(kSetups + 36 + 4), 0);
  mem.set32(L::kCameraRingWrite, 0);
  mem.set32(L::kCameraRingRead, 0);
  mem.set32(L::kCameraJobs, 0);
  mem.set32(L::kCameraRun, 2);
  for (I k = 0; k < 6; ++k) mem.set32(cam_rec(k) + kRoutine, mem.u32(kSlotRoutines + 4 * static_cast<U>(k)));
}

template <class L>
void Game<L>::camera_globals_reset() {
  for (I k = 0; k < 6; ++k) {
    const U r = cam_rec(k);
    for (U i = 0; i < 3; ++i) {
      mem.set32(r + 4 * i, mem.u32(kSlotDefaults + 4 * i));
      mem.set32(r + 24 + 4 * i, mem.u32(kSlotDefaults + 4 * i));
      mem.set32(r + 12 + 4 * i, mem.u32(kSlotDefaults + 12 + 4 * i));
      mem.set32(r + 36 + 4 * i, mem.u32(kSlotDefaults + 12 + 4 * i));
    }
    mem.setf32(r + kPathTime, 0.0f);
  }
  camera_records_clear();
  mem.set16(L::kCameraLookOverride, 0xFFFF);
  for (U at : {L::kCameraSlot, kCameraWord624, L::kCameraMode, L::kCameraNextMode, L::kCameraFollowCase,
               L::kCameraDriveMode, L::kCameraNextDriveMode})
    mem.set32(at, 0);
  camera_call(mem.u32(kSetups), 0);
  mem.set8(L::kEnemyLeft, 0);
  mem.set8(L::kCameraTurnBack, 0);
  // The update counts and the shadow light's words that they share.
  mem.set32(L::kShadowLight, 0xC000);
  mem.set32(L::kShadowLight + 4, 0);
  mem.set32(L::kShadowCache, 0);
  mem.set32(L::kShadowCache + 4, 0);
  shadow_setup(0.0f);
}

template <class L>
void Game<L>::camera_records_clear() {
  for (I k = 0; k < 6; ++k) mem.set32(cam_rec(k) + kTilt, 0);
}

template void Game<A>::camera_call(U, I);
template void Game<A>::camera_task(U);
template void Game<A>::camera_run_jobs();
template void Game<A>::camera_run_jobs_follow();
template void Game<A>::cam_job_end(I);
template void Game<A>::cam_slot_overhead(I);
template void Game<A>::cam_job16_player_flag(I);
template void Game<A>::cam_job17_resetup(I);
template void Game<A>::cam_job18_player_scene(I);
template void Game<A>::cam_job19_preset(I);
template void Game<A>::cam_job20(I);
template void Game<A>::cam_job20_wait(I);
template void Game<A>::cam_job21_set(I);
template void Game<A>::cam_job32_offset(I);
template void Game<A>::cam_job33_mode(I);
template void Game<A>::camera_task_start();
template void Game<A>::camera_chapter_reset();
template void Game<A>::camera_globals_reset();
template void Game<A>::camera_records_clear();

}  // namespace vesk::port

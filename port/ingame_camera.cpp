// The in-game camera: the routines of camera modes 4, 6 and 7, which decide
// every frame what slot 0 shows while the path walk moves the path pose
// along the chapter's camera path. Modes 4 and 6 choose a behaviour from the
// enemy counts and the attack places (follow the path, look at the
// attackers, turn back onto the path once the fight is over, turn to a
// point), mode 7 shows the path pose as it is. The reset of the in-game
// camera, and the behaviours that follow the path, live here too.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kBehaviours = 0xAB510;  // ROM: a routine a behaviour
constexpr std::uint32_t kClearRoutines = 0xAB540;  // ROM: a clear-time routine a finish mode
constexpr std::uint32_t kNopText = 0x2BA80;  // ROM: the text of a behaviour slot without a behaviour
constexpr std::uint32_t kStopUpdate = 0x2B980, kMode7Look = 0x2C490;
constexpr std::uint32_t kTargetPose = A::kCameraTargetPose;
// Slot fields: the routine, preset word 2 (the height of the eye above the
// view base), the path time.
constexpr std::uint32_t kRoutine = 0x4C, kEyeHeight = 0xD8, kPathTime = 0xEC;
constexpr std::uint32_t kBodyVisible = 192;  // player record byte; bit 0 shows the seat's cut-scene body
constexpr float kAhead = 30.0f;              // the forward point's distance from the eye
constexpr std::int32_t kOnPath = 64;         // a turn back ends within this angle, both ways

// Slot 0's eye (field 0) or look point (field 24) a sixteenth of the way to
// the path's at the slot's path time, which the target pose takes.
template <class G>
void ease_to_path(G& g, std::uint32_t field) {
  auto& mem = g.mem;
  typename G::LocalScope scope(g);
  const std::uint32_t s = g.local_alloc(48), at = g.cam_rec(0) + field, target = kTargetPose + field;
  g.camera_path_eval(mem.u32(A::kCameraPath), mem.f32(g.cam_rec(0) + kPathTime), field == 0 ? target : s,
                     field == 0 ? s : target, s + 32, s + 36);
  for (std::uint32_t k = 0; k < 3; ++k)
    mem.setf32(at + 4 * k, (mem.f32(at + 4 * k) * 15.0f + mem.f32(target + 4 * k)) * 0.0625f);
}

}  // namespace

template <class L>
bool Game<L>::cam_places_held() {
  for (U k = 0; k < 4; ++k)
    if (mem.u8(L::kAttackPlaces + 20 * k) != 0) return true;
  return false;
}

template <class L>
void Game<L>::camera_frame_mode4() {
  cam_stop_frame(true);
}

template <class L>
void Game<L>::camera_frame_mode6() {
  cam_stop_frame(false);
}

template <class L>
void Game<L>::cam_stop_frame(bool placeBase) {
  const U s0 = cam_rec(0);
  if (mem.u32(L::kCameraDriven) != 0) {
    game_cam_stop_reset();
    const U ex = mem.u32(s0), ey = mem.u32(s0 + 4), ez = mem.u32(s0 + 8);
    const U heading = mem.u32(s0 + 16);
    gx(33);
    gx(136, {ex, ey, ez});
    gx(21, {heading});
    gx(20, {mem.u32(s0 + 12)});
    const Gxu::Out ahead = gx(26, {0, 0, fbits(kAhead)});
    gx(6);
    for (U k = 0; k < 3; ++k) mem.set32(L::kCameraPathPose + 24 + 4 * k, ahead.words[k]);
    if (placeBase) {
      const U base = L::kCameraPosition;
      mem.set32(base, ex);
      mem.setf32(base + 4, std::bit_cast<F>(ey) - mem.f32(s0 + kEyeHeight));
      mem.set32(base + 8, ez);
      mem.set32(base + 12, 0);
      mem.set32(base + 16, heading);
      mem.set32(base + 20, 0);
    }
  }
  mem.set32(s0 + kRoutine, kStopUpdate);
  game_cam_stop_update();
}

template <class L>
void Game<L>::camera_frame_mode7() {
  if (mem.u32(L::kCameraDriven) != 0) {
    game_cam_stop_reset();
    mem.set32(L::kCameraBehaviour, 0);
    mem.set8(L::kEnemyLeft, 1);
  }
  mem.set32(cam_rec(0) + kRoutine, kMode7Look);
  camera_frame_mode7_look();
}

template <class L>
void Game<L>::camera_frame_mode7_look() {
  const U s0 = cam_rec(0);
  mem.set8(L::kEnemyLeft, cam_places_held() ? 0 : 1);
  mem.set32(s0 + kPathTime, mem.u32(L::kCameraWalkTime));
  for (U k = 0; k < 12; ++k) mem.set32(s0 + 4 * k, mem.u32(L::kCameraPathPose + 4 * k));
}

template <class L>
void Game<L>::game_cam_stop_update() {
  U b = mem.u32(L::kCameraBehaviour);
  const I finish = mem.s8(L::kCameraFinish);
  // Finish modes 0 and 1 count the live enemies, 2 the present ones (the
  // dying too); the others keep the last behaviour.
  const auto fight = [&](U count) { b = mem.s16(count) != 0 || cam_places_held() ? 3 : 2; };
  if (finish == 0 || finish == 1) fight(L::kLiveEnemies);
  if (finish == 2) fight(L::kEnemyCount);
  if (mem.u32(L::kCameraHold) == 1) b = 6;
  if (b != 2) {
    mem.set8(L::kEnemyLeft, 0);
    mem.set8(L::kCameraTurnBack, 0);
  }
  if (mem.u8(L::kCameraTurnRequest) != 0 || mem.u8(L::kCameraTurnActive) != 0) b = 7;
  mem.set32(L::kCameraBehaviour, b);
  camera_call(mem.u32(kBehaviours + 4 * b), 0);
  mem.set32(cam_rec(0) + kPathTime, mem.u32(L::kCameraWalkTime));
}

template <class L>
void Game<L>::game_cam_stop_reset() {
  mem.set32(L::kCameraWalkTime, mem.u32(cam_rec(0) + kPathTime));
  mem.set32(L::kCameraFramesLeft, 0x7FFFFFFF);
  mem.set16(L::kCameraLookWeight, 512);
  mem.set32(L::kCameraSlot, 0);
  for (U at : {L::kEnemyLeft, L::kCameraTurnBack, L::kCameraTurnRequest, L::kCameraReturnRequest, L::kCameraTurnActive,
               L::kCameraFinish})
    mem.set8(at, 0);
  for (I seat = 0; seat < 2; ++seat) {
    const U at = player_rec(seat) + kBodyVisible;
    mem.set8(at, mem.u8(at) & 0xFE);
  }
}

template <class L>
void Game<L>::game_cam_nop() {
  text_cursor(0, 40);
  text_printf(kNopText, 0);
}

template <class L>
void Game<L>::game_cam_clear() {
  camera_call(mem.u32(kClearRoutines + 4 * static_cast<U>(mem.s8(L::kCameraFinish))), 0);
}

template <class L>
void Game<L>::game_cam_path_eye() {
  ease_to_path(*this, 0);
}

template <class L>
void Game<L>::game_cam_path_look() {
  ease_to_path(*this, 24);
}

template <class L>
void Game<L>::game_cam_position_hold() {
  for (U k = 0; k < 3; ++k) mem.set32(cam_rec(0) + 4 * k, mem.u32(L::kCameraPathPose + 4 * k));
}

template <class L>
void Game<L>::game_cam_clear_now() {
  mem.set8(L::kCameraTurnBack, 0);
  mem.set8(L::kEnemyLeft, 1);
  game_cam_path_eye();
  game_cam_path_look();
  camera_look_at(cam_rec(0), cam_rec(0) + 24, 0);
}

template <class L>
void Game<L>::game_cam_clear_turn_back() {
  LocalScope scope(*this);
  const U s = local_alloc(16), s0 = cam_rec(0);
  const bool turning = mem.u8(L::kCameraTurnBack) == 0 && mem.u8(L::kEnemyLeft) == 0;
  if (turning) mem.set8(L::kCameraTurnBack, 1);
  if (!turning && mem.u8(L::kEnemyLeft) == 1) {
    // Back on the path: slot 0 follows it exactly.
    camera_path_eval(mem.u32(L::kCameraPath), mem.f32(s0 + kPathTime), s0, s0 + 24, s + 8, s + 12);
  } else {
    game_cam_path_eye();
    game_cam_path_look();
    // The heading and pitch the path looks along and those of slot 0, both
    // folded to a pitch within a quarter turn.
    const auto angles = [&](U eye) {
      Gxu::Out a = cam_angles(mem.f32(eye + 24) - mem.f32(eye), mem.f32(eye + 28) - mem.f32(eye + 4),
                              mem.f32(eye + 32) - mem.f32(eye + 8));
      U heading = a.words[0], pitch = a.words[1];
      pm::fold(heading, pitch);
      return std::pair{heading, pitch};
    };
    const auto [th, tp] = angles(kTargetPose);
    mem.set32(kTargetPose + 12, tp);
    mem.set32(kTargetPose + 16, th);
    const auto [hc, pc] = angles(s0);
    const I dp = static_cast<std::int16_t>(tp - pc), dh = static_cast<std::int16_t>(th - hc);
    if (std::abs(dp) <= kOnPath && std::abs(dh) <= kOnPath) {
      mem.set8(L::kCameraTurnBack, 0);
      mem.set8(L::kEnemyLeft, 1);
    }
  }
  camera_look_at(s0, s0 + 24, 0);
}

template bool Game<A>::cam_places_held();
template void Game<A>::camera_frame_mode4();
template void Game<A>::camera_frame_mode6();
template void Game<A>::cam_stop_frame(bool);
template void Game<A>::camera_frame_mode7();
template void Game<A>::camera_frame_mode7_look();
template void Game<A>::game_cam_stop_update();
template void Game<A>::game_cam_stop_reset();
template void Game<A>::game_cam_nop();
template void Game<A>::game_cam_clear();
template void Game<A>::game_cam_path_eye();
template void Game<A>::game_cam_path_look();
template void Game<A>::game_cam_position_hold();
template void Game<A>::game_cam_clear_now();
template void Game<A>::game_cam_clear_turn_back();

}  // namespace vesk::port

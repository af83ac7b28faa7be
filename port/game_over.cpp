// The game-over mode, once no seat is left in play: a short scene of the
// players' characters with a camera that looks down on them, then the route
// map (game_over_map.cpp), the "game over" title and a wait that ends the game.
// Each sub-mode routine runs one frame and raises the sub-mode when it is done.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kSceneStarters = 0xCA790,
                        kTitleStarters = 0xCA7A8;  // starter lists of the two groups
constexpr std::uint32_t kGroup = 0x543640;         // the scene's, later the title's
constexpr std::uint32_t kCountDown = 0x520700;
constexpr std::uint32_t kSceneOrigin = A::kCameraPosition;  // x, y, z, a cleared word, the heading
constexpr std::uint32_t kSeatGameOverRoutine = 0xA87C0;     // state 6's routine word
constexpr std::uint32_t kSceneCamera = 0x97490;
constexpr std::uint32_t kStartsAccepted = 2;  // bit of the start flags word
constexpr std::int32_t kCountingDown = 4, kSeatGameOver = 6;
constexpr std::int32_t kSceneFrames = 360, kSceneEnd = 90, kSinkFrom = 275, kTitleFrames = 180;
constexpr std::uint32_t kTitleBank = 16, kTitlePicture = 262;
// Record fields: the seat's player task, the task's seat; the camera task's state.
constexpr std::uint32_t kPlayerTask = 164, kTaskSeat = 32, kCameraState = 80;
// The look point sinks toward the ground by a 41st of the distance a frame.
constexpr float kSinkNear = 0.024390243f, kSinkKeep = 0.9756098f;

}  // namespace

template <class L>
void Game<L>::game_over_start() {
  tilemap_clear_rect(0x1000000, 0, 0, 62, 48);
  tilemap_clear_rect(0x1004000, 0, 0, 62, 48);
  if (mem.u16(L::kFadeRunning) != 0) palette_fade_finish();
  sprite_slots_mark();
  heap_reset();
  player_char_models_set();
  for (U k = 0; k < 5; ++k) mem.set32(kSceneOrigin + 4 * k, 0);
  for (I seat = 0; seat < 2; ++seat) {
    if (seat_state(seat) != kCountingDown) continue;
    const U task = mem.u32(player_rec(seat) + kPlayerTask);
    mem.set32(player_rec(mem.s8(task + kTaskSeat)), static_cast<U>(kSeatGameOver));
    mem.set32(task, mem.u32(kSeatGameOverRoutine));
  }
  // The starters see the count-down as it was.
  mem.set32(kGroup, task_group_create(kSceneStarters));
  mem.set32(kCountDown, static_cast<U>(kSceneFrames));
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kStartsAccepted);
  sound_queue_reset();
  sound_send3(0xA00002);
  sound_send3(0xBE5000);
  sound_cue(0xA01003);
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
}

template <class L>
void Game<L>::game_over_scene() {
  gx(8);
  geo_frame_begin();
  geo_view_setup();
  task_group_run(mem.u32(kGroup));
  const I v = mem.s32(kCountDown);
  mem.set32(kCountDown, static_cast<U>(v - 1));
  if (v <= kSceneEnd) mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
}

template <class L>
void Game<L>::game_over_text() {
  if (mem.u16(L::kFadeRunning) != 0) palette_fade_finish();
  map_scroll_set(0);
  sprite_bank_load(kTitleBank, kTitlePicture);
  sprite_draw_anim(0x1004000, 1, 0, 0, 0, kTitlePicture);
  mem.set32(kGroup, task_group_create(kTitleStarters));
  mem.set32(kCountDown, static_cast<U>(kTitleFrames));
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
}

template <class L>
void Game<L>::game_over_wait() {
  const U left = mem.u32(kCountDown) - 1;
  mem.set32(kCountDown, left);
  if (left != 0) return;
  for (I seat = 0; seat < 2; ++seat)
    if (seat_state(seat) == kSeatGameOver) bookkeeping_play_end(seat);
  mem.set32(L::kCharacterSet, 0);
  bookkeeping_game_end();
  next_mode();
}

template <class L>
void Game<L>::game_over_state0_camera() {
  const U t = task_create(kSceneCamera, 88);
  camera_globals_reset();
  mem.set32(t + kCameraState, 0);
  game_over_camera(t);
}

template <class L>
auto Game<L>::game_over_cam_point(F x, F y, F z) -> std::array<F, 3> {
  gx(33);
  gx(136, {mem.u32(kSceneOrigin), mem.u32(kSceneOrigin + 4), mem.u32(kSceneOrigin + 8)});
  gx(21, {mem.u32(L::kCameraHeading)});
  const Gxu::Out p = gx(26, {fbits(x), fbits(y), fbits(z)});
  gx(6);
  return {std::bit_cast<F>(p.words[0]), std::bit_cast<F>(p.words[1]), std::bit_cast<F>(p.words[2])};
}

template <class L>
void Game<L>::game_over_camera(U task) {
  const U eye = cam_rec(0), look = eye + 24;
  if (mem.u32(task + kCameraState) == 0) {
    const auto e = game_over_cam_point(10, 5, 20), l = game_over_cam_point(0, 14, 6);
    for (U k = 0; k < 3; ++k) {
      mem.setf32(eye + 4 * k, e[k]);
      mem.setf32(look + 4 * k, l[k]);
    }
    mem.set32(task + kCameraState, 1);
  }
  if (mem.s32(kCountDown) <= kSinkFrom) {
    const F ground = game_over_cam_point(0, 0, 6)[1];
    mem.setf32(look + 4, ground * kSinkNear + mem.f32(look + 4) * kSinkKeep);
  }
  camera_look_at(eye, look, 0);
  camera_matrices_update();
}

template void Game<A>::game_over_start();
template void Game<A>::game_over_scene();
template void Game<A>::game_over_text();
template void Game<A>::game_over_wait();
template void Game<A>::game_over_state0_camera();
template std::array<Game<A>::F, 3> Game<A>::game_over_cam_point(F, F, F);
template void Game<A>::game_over_camera(U);

}  // namespace vesk::port

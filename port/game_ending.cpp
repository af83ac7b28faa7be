// The ending: its start and frames as sub-modes 7 and 8 of the game mode,
// and the objects its event lists spawn: the picture panel that slides in
// while the view narrows and slides out again, the scene props, the captions
// and the end picture, the result that picks the last scene by the scores,
// the window reset with the palette curve's fade-in, and a texture swap.
#include <utility>

#include "port/game.h"

namespace vesk::port {

namespace {

// The addresses here are emulated-memory locations read and written through mem; the routine
// addresses further down are words stored in an object to choose what runs on its next turn.
constexpr std::uint32_t kStarters = 0xAC280;     // the ending group's starter list
constexpr std::uint32_t kPanelPictures = 0xAC2A0;  // a word per panel picture
constexpr std::uint32_t kGroup = 0x53E390;
constexpr std::uint32_t kWindowLeft = A::kEndingWindowLeft, kWindowRight = A::kEndingWindowRight;
constexpr std::uint32_t kPlaces[] = {0x520AF9, 0x520B05};       // the seats' ranking places, negative for none
constexpr std::uint32_t kPlayEndBooked[] = {A::kPlayEndBooked, A::kPlayEndBooked + 1};
constexpr std::uint32_t kCurveSource = A::kPaletteSource, kCurve = A::kPaletteFaded;
// Counted in halfwords, so source and curve each span 12288 bytes.
constexpr std::uint32_t kCurveEntries = 6144;
constexpr std::uint32_t kFadeSerial = A::kFadeGeneration, kFadeStep = A::kFadeLevel, kCurveInUse = A::kFadedInUse,
                        kCurveUpdated = A::kRowUploadRequest;
constexpr std::uint32_t kPanelLayer = 0x1004000, kPanelLayerBytes = 6144;
constexpr std::uint32_t kStartsAccepted = 2;  // bit of the start flags word
constexpr std::uint8_t kNoPanelRegion = 3;
constexpr std::int32_t kWaiting = 9, kEnding = 7;
constexpr std::uint32_t kFadeTask = 0x189C0, kOpenFrame = 0x361C0, kCloseFrame = 0x36030, kSceneDraw = 0x35410,
                        kWindowWait = 0x1E580, kIdle = 0x55D0;
constexpr std::uint32_t kTimer = 80, kParameter = 112;  // object fields
constexpr float kFocal = 496.0f;
constexpr std::uint32_t kPanelErase = 481;

// A prop of an ending scene: drawn translated, turned about y (when angle is
// not negative) and scaled (when scale is not 0); a nested prop is drawn in
// the matrix of the one before it.
struct Prop {
  // Compared with the object's parameter, which picks the scene to draw.
  std::int32_t scene;
  std::uint32_t model;
  float x, y, z;
  // For kTurningProps this is no angle but a turn rate per camera frame, and the sign gives the
  // direction.
  std::int32_t angle;
  float scale;
  bool nested;
};
// The draw loop tests for exactly this value, so an angle of 0 would still send a turn command.
constexpr std::int32_t kNone = -1;
// Order matters: a nested prop has to follow its host directly and carry the same scene number,
// because the draw loop looks just one entry ahead.
constexpr Prop kProps[] = {
    {2, 6378, 572.818f, -54.711f, 1876.94f, kNone, 0, false},
    {2, 6379, 524.219f, -54.711f, 1876.94f, kNone, 0, false},
    {5, 5241, 826.82f, -20.7907f, 452.299f, kNone, 0, false},
    {6, 4799, 598.0f, -22.0f, 350.0f, kNone, 0, false},
    {6, 1318, 578.401f, -20.815f, 302.443f, kNone, 0, false},
    {7, 1300, 28.4f, -6.8f, 0.4f, 0x4000, 0, false},
    {7, 1306, -46.602f, -6.8f, -10.012f, 0x8000, 0, false},
    {7, 1310, -46.602f, -6.8f, 10.012f, 0x8000, 0, false},
    {9, 358, -58.829f, -1.052f, 244.144f, kNone, 0, false},
    {10, 1850, 15.0f, 0.0f, -70.0f, kNone, 10.0f, false},
    {10, 1851, -15.0f, 0.0f, -70.0f, kNone, 10.0f, false},
    {15, 2385, -16.0f, -25.0f, -1351.0f, 0x8000, 0, false},
    {15, 2384, -9.135f, 0.0f, -9.764f, 0x3000, 0, true},
    {17, 1854, 9.7f, 0.0f, 71.5f, 0x8000, 10.0f, false},
    {17, 1858, -9.7f, 0.0f, 71.5f, 0x8000, 10.0f, false},
    {66, 1333, 436.572f, -122.349f, 69.2906f, kNone, 0, false},
    {66, 1334, 436.576f, -122.349f, 55.6897f, kNone, 0, false},
};
// Scene 16's two props turn apart while path 141 passes 285 to 300 and are
// gone from 300.
constexpr Prop kTurningProps[] = {
    {16, 1850, 15.0f, 0.0f, -78.0f, -1024, 10.0f, false},
    {16, 1851, -15.0f, 0.0f, -78.0f, 1024, 10.0f, false},
};
constexpr std::uint32_t kTurnPath = 141;
constexpr float kTurnFrom = 285.0f, kTurnTo = 300.0f;

}  // namespace

// Sets up the whole ending and then runs its first frame in the same call. The sub-mode is raised
// before that frame, since the finish may set it to 9 or change the mode, and a later increment
// would spoil that value.
template <class L>
void Game<L>::game_ending_start() {
  if (mem.u16(L::kGreyUp) != 0) palette_restore_vblank();
  heap_reset();
  sprite_init();
  sprite_slots_mark();
  constexpr std::pair<I, I> kBanks[] = {{68, 469}, {82, 622}, {40, 367}, {46, 485}};
  for (auto [bank, set] : kBanks) sprite_bank_load(bank, set);
  mem.set8(L::kChapter, 6);
  // Two players give 2; otherwise the lone seat gives 1 or 0.
  const std::uint8_t branch = mem.s16(L::kPlayersInPlay) == 2 ? 2 : mem.u8(L::kLoneSeat) != 0 ? 1 : 0;
  mem.set8(L::kArea, branch);
  mem.set32(kWindowLeft, 8);
  mem.set32(kWindowRight, 504);
  // game_ending tests this word right after running the group, so a leftover value would finish
  // the ending on its first frame.
  mem.set16(L::kChapterEnded, 0);
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kStartsAccepted);
  sprite_draw_anim(kPanelLayer, 1, 0, 0, 0, 161);
  player_char_models_set();
  // A waiting seat keeps its state; the other seats go to state 7, whatever they were doing.
  for (I seat = 0; seat < 2; ++seat)
    if (seat_state(seat) != kWaiting) mem.set32(player_rec(seat), static_cast<U>(kEnding));
  mem.set32(kGroup, task_group_create(kStarters));
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
  game_ending();
}

// One frame: the frame setup and the focal length on both axes come before the group runs, as its
// objects draw during that run. The end word is read afterwards, so an object that sets it ends
// the mode in the same frame.
template <class L>
void Game<L>::game_ending() {
  gx(8);
  geo_frame_begin();
  gx(125, {fbits(kFocal), fbits(kFocal)});
  task_group_run(mem.u32(kGroup));
  if (mem.u16(L::kChapterEnded) != 0) game_ending_finish();
}

template <class L>
typename Game<L>::I Game<L>::game_ending_finish() {
  mem.set32(L::kCharacterSet, 0);
  // Has to come before the test of the places, which decides between the two ways out.
  rank_insert();
  if (mem.s8(kPlaces[0]) >= 0 || mem.s8(kPlaces[1]) >= 0) {
    // With a seat ranked, the bookkeeping, the clearing of the player counts and the mode change
    // below are all left undone here.
    mem.set16(L::kSubMode, 9);
    return 0;
  }
  // Seats are closed one by one before the game as a whole, the same order game_over_wait keeps.
  for (I seat = 0; seat < 2; ++seat)
    if (mem.u8(kPlayEndBooked[seat]) != 0) bookkeeping_play_end(seat);
  bookkeeping_game_end();
  mem.set16(L::kPlayersInPlay, 0);
  mem.set16(L::kPlayersPresent, 0);
  next_mode();
  return 0;
}

// Only prepares the slide: the first picture is drawn on the object's next turn, by the frame
// routine stored in its first word. In region 3 the object leaves at once and the window stays as
// it is.
template <class L>
void Game<L>::kind120_letterbox_open(U obj) {
  if (mem.u8(L::kRegion) == kNoPanelRegion) return task_exit();
  mem.set32(obj + kTimer, 0);
  mem.set32(obj, kOpenFrame);
}

template <class L>
void Game<L>::kind120_letterbox_open_frame(U obj) {
  // Runs from 0 to 31, as the exit test follows the draw. At 10 the right edge is 504 - 80 = 424
  // and the panel starts at column 53, clipped to columns 53 to 63; at 31 the edge is 256 and the
  // column 32.
  const I g = mem.s32(obj + kTimer);
  mem.set32(kWindowRight, static_cast<U>(504 - 8 * g));
  const I d = (504 - 8 * g) / 8;
  const U picture = mem.u32(kPanelPictures + 4 * static_cast<U>(mem.s16(obj + kParameter)));
  sprite_draw_clipped(kPanelLayer, 1, 0, d, 0, d, d + g, 0, 47, picture);
  mem.set32(obj + kTimer, static_cast<U>(g + 1));
  if (g > 30) task_exit();
}

// Chooses the route result: 1 when a seat in play has score rank 0, else 2 when the score, or the
// sum of both scores, is a multiple of 10, else 0. For two unranked seats with 1230 and 4570 the
// sum 5800 gives 2. Any player count other than 1 or 2 skips the rank and uses the lone seat's
// score.
template <class L>
void Game<L>::kind122_ending_score(U obj) {
  const I players = mem.s16(L::kPlayersInPlay);
  const auto score = [&](I seat) { return mem.s32(player_rec(seat) + 8); };
  const I lone = mem.u8(L::kLoneSeat) != 0 ? 1 : 0;
  std::uint8_t result = 0;
  if (players == 2) {
    if (score_rank_get(0, 2) == 0 || score_rank_get(1, 2) == 0)
      result = 1;
    else
      result = (score(0) + score(1)) % 10 == 0 ? 2 : 0;
  } else if (players == 1 && score_rank_get(lone, 1) == 0) {
    result = 1;
  } else {
    result = score(lone) % 10 == 0 ? 2 : 0;
  }
  // Stored ahead of the region test, so region 3 gets its result too although no panel closes
  // there.
  mem.set8(L::kRouteFlag, result);
  if (mem.u8(L::kRegion) == kNoPanelRegion) return task_exit();
  // The last count the opening drew, so closing starts from the same right edge, 256.
  mem.set32(obj + kTimer, 31);
  mem.set32(obj, kCloseFrame);
}

template <class L>
void Game<L>::kind122_letterbox_close_frame(U obj) {
  const I b = mem.s32(obj + kTimer);
  const I right = 504 - 8 * b;
  mem.set32(kWindowRight, static_cast<U>(right));
  // Column 32 is where the opening leaves the panel. The erase picture covers that whole place
  // first, then the clipped draw lays it at the column of the current edge.
  sprite_draw(kPanelLayer, 32, 0, kPanelErase);
  sprite_draw_clipped(kPanelLayer, 1, 0, right / 8, 0, right / 8, right / 8 + b, 0, 47, kPanelErase);
  mem.set32(obj + kTimer, static_cast<U>(b - 1));
  if (b < 0) task_exit();
}

// Remembers the event index at the start; the draw routine compares against it each frame and ends
// the scene when it has moved on.
template <class L>
void Game<L>::kind121_ending_scene(U obj) {
  mem.set32(obj + kTimer, static_cast<U>(mem.s8(L::kEventIndex)));
  mem.set32(obj, kSceneDraw);
}

template <class L>
void Game<L>::kind121_ending_scene_draw(U obj) {
  const I scene = mem.s16(obj + kParameter);
  // Each prop gets its own pushed matrix, with the translation first, then turn, then scale. With
  // keep set the push is left open, and the caller owes one more gx(6).
  const auto draw = [&](const Prop& p, bool turned, U angle, bool keep) {
    gx(5);
    gx(18, {fbits(p.x), fbits(p.y), fbits(p.z)});
    if (turned) gx(21, {angle});
    if (p.scale != 0.0f) gx(19, {fbits(p.scale), fbits(p.scale), fbits(p.scale)});
    geo_draw_model(p.model);
    if (!keep) gx(6);
  };
  // This scene has its own table and takes its motion from the camera. Away from path 141 the pair
  // is drawn unturned, whatever the camera frame.
  if (scene == 16) {
    const F f = mem.f32(L::kCameraFrame);
    const bool onPath = mem.u32(L::kCameraPath) == kTurnPath;
    if (!(onPath && f >= kTurnTo)) {
      const bool turning = onPath && f >= kTurnFrom;
      for (const Prop& p : kTurningProps)
        draw(p, turning, static_cast<U>(static_cast<I>((f - kTurnFrom) * static_cast<F>(p.angle))), false);
    }
  } else {
    for (std::size_t k = 0; k < std::size(kProps); ++k) {
      const Prop& p = kProps[k];
      if (p.scene != scene) continue;
      // A prop whose successor nests in it keeps its matrix until that one is drawn.
      const bool host = k + 1 < std::size(kProps) && kProps[k + 1].nested && kProps[k + 1].scene == scene;
      // A host leaves its matrix on the stack; the nested prop then pops its own here and the
      // host's on the next line. In a run of three, the third would hang from the first, not the
      // second.
      draw(p, p.angle != kNone, static_cast<U>(p.angle), host);
      if (p.nested) gx(6);
    }
  }
  if (mem.s32(obj + kTimer) != mem.s8(L::kEventIndex)) task_exit();
}

// Opens the window fully, then puts the panel picture at its open place with both captions over
// it. Each bank is loaded before its picture is drawn.
template <class L>
void Game<L>::kind105_ending_caption(U obj) {
  mem.set32(kWindowLeft, 8);
  mem.set32(kWindowRight, 504);
  if (mem.u8(L::kArea) == 6) sound_cue(0xA01207);
  sprite_draw(kPanelLayer, 32, 0, mem.u32(kPanelPictures + 4 * static_cast<U>(mem.s16(obj + kParameter))));
  sprite_bank_load(10, 484);
  sprite_bank_load(77, 624);
  sprite_draw_anim(kPanelLayer, 1, 0, 40, 34, 484);
  sprite_draw_anim(kPanelLayer, 1, 0, 38, 40, 624);
  palette_grey_build();
  task_exit();
}

template <class L>
void Game<L>::kind116_end_sprite(U) {
  sprite_bank_load(16, 262);
  sprite_draw_anim(kPanelLayer, 1, 0, 0, 0, 262);
  task_exit();
}

// Opens the window, starts the fade and waits before clearing the layer. The object's own
// parameter is overwritten with the wait count.
template <class L>
void Game<L>::kind110_letterbox(U obj) {
  mem.set32(kWindowLeft, 8);
  mem.set32(kWindowRight, 504);
  mem.set16(obj + kParameter, 2);
  palette_curve_fade_in_start();
  mem.set32(obj, kWindowWait);
}

template <class L>
void Game<L>::kind110_wait(U obj) {
  // The old value is tested, so with 2 stored the first two turns only count and the third clears
  // the layer.
  const std::uint16_t left = mem.u16(obj + kParameter);
  mem.set16(obj + kParameter, static_cast<std::uint16_t>(left - 1));
  if (left != 0) return;
  // Addresses with no host memory behind them are skipped.
  for (U a = kPanelLayer; a < kPanelLayer + kPanelLayerBytes; a += 4)
    if (mem.host(a) != nullptr) mem.set32(a, 0);
  task_exit();
}

template <class L>
void Game<L>::kind111_texture_area(U obj) {
  texture_area_load(static_cast<U>(mem.s16(obj + kParameter)), 161);
  task_exit();
}

// Starts a fade from black and draws step 0 at once. Raising the shared serial retires any earlier
// fade task, whose copy no longer matches. The new serial must be in the task before the direct
// call, or the step would end it immediately.
template <class L>
typename Game<L>::I Game<L>::palette_curve_fade_in_start() {
  const U t = task_create_child(kFadeTask, 52);
  const U serial = mem.u32(kFadeSerial) + 1;
  mem.set32(kFadeSerial, serial);
  mem.set32(t + 32, serial);
  mem.set32(kFadeStep, 0);
  palette_curve_fade_step(t);
  return 0;
}

// One step of 33: steps 0 to 31 write the source scaled by step/32, so 200 becomes 100 at step 16,
// and step 32 switches the faded curve off instead of copying it at full strength. The step then
// becomes 33, and the next turn exits.
template <class L>
void Game<L>::palette_curve_fade_step(U task) {
  if (mem.u32(task + 32) != mem.u32(kFadeSerial)) return task_exit();
  if (mem.s32(kFadeStep) >= 33) return task_exit();
  U f = mem.u32(kFadeStep);
  // Held at 0 while the table is rewritten and set again only after the step is complete, so a
  // half-written curve is not announced.
  mem.set16(kCurveUpdated, 0);
  if (f == 32) {
    mem.set16(kCurveInUse, 0);
    f = 33;
  } else {
    for (U i = 0; i < kCurveEntries; ++i)
      mem.set16(kCurve + 2 * i, static_cast<std::uint16_t>((mem.u8(kCurveSource + 2 * i) * f) >> 5));
    mem.set16(kCurveInUse, 1);
    ++f;
  }
  mem.set32(kFadeStep, f);
  mem.set16(kCurveUpdated, 1);
}

// Makes the idle routine the task's own for later turns and also runs it now, so the change costs
// no frame.
template <class L>
void Game<L>::player_st7_idle(U task) {
  mem.set32(task, kIdle);
  player_idle(task);
}

// The member templates are defined in this source file, so each needs an explicit instantiation
// for Game<A> to be linkable from elsewhere; a new routine needs its line here too.
template void Game<A>::game_ending_start();
template void Game<A>::game_ending();
template Game<A>::I Game<A>::game_ending_finish();
template void Game<A>::kind120_letterbox_open(U);
template void Game<A>::kind120_letterbox_open_frame(U);
template void Game<A>::kind122_ending_score(U);
template void Game<A>::kind122_letterbox_close_frame(U);
template void Game<A>::kind121_ending_scene(U);
template void Game<A>::kind121_ending_scene_draw(U);
template void Game<A>::kind105_ending_caption(U);
template void Game<A>::kind116_end_sprite(U);
template void Game<A>::kind110_letterbox(U);
template void Game<A>::kind110_wait(U);
template void Game<A>::kind111_texture_area(U);
template Game<A>::I Game<A>::palette_curve_fade_in_start();
template void Game<A>::palette_curve_fade_step(U);
template void Game<A>::player_st7_idle(U);

}  // namespace vesk::port

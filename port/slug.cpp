// The slug of kind 141: a single model, shot like a prop, that crawls along
// a cubic B-spline path of ROM control points, then leaps at the camera and
// hurts a seat; one shot gives 80 points and bursts it, the model squashing
// flat before it blinks out. Also what the spitters and the taran creature
// share with it: the spline's weights and the end of a single-model frame.
#include "port/game.h"

namespace vesk::port {

namespace {

// Runs one slug as a task whose first word names its current routine. kind141_slug sets up the
// record and hands over to the frame routine, which steps the path or the leap, draws the model
// and ends in slug_frame_end, where the slug joins the depth list and can be shot. A shot or a
// landed leap switches the task to the burst routine and calls slug_uncount once. The flag word at
// +88 carries the state between these steps, while +80 is first the animation frame and later the
// burst's clock.
constexpr std::uint32_t kFrame = 0x62290, kBurst = 0x62EB0;
constexpr std::uint32_t kPaths = 0xC5590;  // 72 bytes a set-up: nine (x, z) pairs
constexpr std::uint32_t kShotCue = 0xA01341;
// kShotBy0 and kShotBy1 are the bits that shot_hit_nearest sets, 2 and 4, so their values must
// stay in step with it.
constexpr std::uint32_t kHittable = 1u << 0, kShotBy0 = 1u << 1, kShotBy1 = 1u << 2, kLastOfLive = 1u << 20;
constexpr std::uint32_t kBursting = 1u << 28, kLeaping = 1u << 31;
constexpr std::uint32_t kModel = 2417, kTrail = 2494, kBurstModel = 2463;
constexpr std::int32_t kAnimationFrames = 44, kTrailFrames = 30, kStartDelay = 60;
constexpr float kStep = 0.01f, kShrink = 0.015f, kFlat = 0.1f;
constexpr std::int32_t kKillPoints = 80;

}  // namespace

// Writes four weights that add up to 1 to the given addresses. The end segments are special: at t
// = 0 segment 0 gives 1, 0, 0, 0, so the curve starts on its first control point, and segment 7
// mirrors this at t = 1.
template <class L>
void Game<L>::bspline_basis(I s, F t, U w0, U w1, U w2, U w3) {
  const F u = 1.0f - t, t2 = t * t, t3 = t2 * t, u2 = u * u, u3 = u2 * u;
  // The segment number goes up by two: 0 picks case 0, 2 picks case 1 and 14 picks case 7. Odd
  // numbers and those from 16 up use the inner weights.
  const I k = (s & 1) != 0 || s >= 16 ? 2 : s / 2;
  F w[4];
  switch (k) {
    case 0:
      w[0] = u3;
      w[1] = (-9.0f * t2 / 2.0f + 21.0f * t3 / 12.0f) + 3.0f * t;
      w[2] = 3.0f * t2 / 2.0f - 11.0f * t3 / 12.0f;
      w[3] = t3 / 6.0f;
      break;
    case 1:
      w[0] = u3 / 4.0f;
      w[1] = t / 4.0f + (7.0f * t3 / 12.0f - 5.0f * t2 / 4.0f) + 7.0f / 12.0f;
      w[2] = -t3 / 2.0f + t2 / 2.0f + t / 2.0f + 1.0f / 6.0f;
      w[3] = t3 / 6.0f;
      break;
    case 6:
      w[0] = u3 / 6.0f;
      w[1] = u / 2.0f + (u2 / 2.0f - u3 / 2.0f) + 1.0f / 6.0f;
      w[2] = u / 4.0f + (7.0f * u3 / 12.0f - 5.0f * u2 / 4.0f) + 7.0f / 12.0f;
      w[3] = t3 / 4.0f;
      break;
    case 7:
      w[0] = u3 / 6.0f;
      w[1] = 3.0f * u2 / 2.0f - 11.0f * u3 / 12.0f;
      w[2] = (-9.0f * u2 / 2.0f + 21.0f * u3 / 12.0f) + 3.0f * u;
      w[3] = t3;
      break;
    default:  // the inner segments 2 to 5
      w[0] = u3 / 6.0f;
      w[1] = (t / 2.0f - 1.0f) * t2 + 2.0f / 3.0f;
      w[2] = (t * u + 1.0f) * t / 2.0f + 1.0f / 6.0f;
      w[3] = t3 / 6.0f;
  }
  const U at[] = {w0, w1, w2, w3};
  for (U j = 0; j < 4; ++j) mem.setf32(at[j], w[j]);
}

template <class L>
void Game<L>::kind141_slug(U obj) {
  mem.set32(obj + 88, 0x401);
  mem.set32(obj + 84, kModel);
  const U r = rand();
  mem.setf32(obj + 144, 4.0f);
  mem.setf32(obj + 148, 0.5f);
  mem.setf32(obj + 120, 1.75f);
  mem.setf32(obj + 124, 1.1f);
  mem.set16(obj + 106, 1);
  for (U at : {748u, 780u, 752u, 828u, 832u}) mem.set32(obj + at, 0);
  // A random first frame from the 44 keeps slugs from crawling in step.
  mem.set32(obj + 80, static_cast<U>(static_cast<I>(r) % kAnimationFrames));
  enemy_counts_add(1);
  // 0xFF means that no attack slot is held; slug_uncount tests for it before freeing one.
  mem.set8(obj + 743, 0xFF);
  attack_slot_take_wide(obj);
  mem.set32(obj, kFrame);
}

// Takes a slug off the live count. With two live, the one that leaves gets kLastOfLive, the count
// falls to 1, and slug_frame_end then won't record its position as the last enemy's. Call it once
// per slug, or the count drifts.
template <class L>
void Game<L>::slug_uncount(U obj) {
  if (mem.s16(L::kLiveEnemies) >= 2) mem.set32(obj + 88, mem.u32(obj + 88) | kLastOfLive);
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
  if (mem.u8(obj + 743) != 0xFF) enemy_attack_slot_free(obj);
}

template <class L>
void Game<L>::kind141_slug_frame(U obj) {
  if (mem.s16(obj + 100) == 1) {
    const I c = mem.s32(obj + 752);
    mem.set32(obj + 752, static_cast<U>(c + 1));
    // Set-up 1 sits out its first 60 frames. It returns before drawing and before joining the
    // depth list, so it is neither seen nor hit.
    if (c < kStartDelay) return;
  }
  const U flags = mem.u32(obj + 88);
  // The bits come from the shot resolution after the previous frame's tasks. The rest of this
  // frame still runs, so the slug is drawn once more before the burst routine takes over.
  if ((flags & kHittable) != 0 && (flags & (kShotBy0 | kShotBy1)) != 0) {
    add_score(prop_shooter(obj), kKillPoints);  // nothing while scoring is off
    prop_spurt_spawn(obj);
    sound_cue(kShotCue);
    mem.set32(obj + 80, 0);
    mem.setf32(obj + 124, 0.0f);
    mem.set32(obj, kBurst);
    mem.set32(obj + 88, (mem.u32(obj + 88) & ~kHittable) | kBursting);
    slug_uncount(obj);
  }
  const U slot = mem.u32(L::kCameraSlot);
  const F cx = mem.f32(L::kCameraEye + 340 * slot), cz = mem.f32(L::kCameraEye + 8 + 340 * slot);
  // The slug approaches from lower x and leaps once it is less than 30 short of the eye. The flag
  // test lets this happen once; otherwise the animation would restart each frame.
  if (cx - mem.f32(obj + 32) < 30.0f && (mem.u32(obj + 88) & kLeaping) == 0) {
    mem.set32(obj + 80, 0);
    mem.set32(obj + 88, mem.u32(obj + 88) | kLeaping);
  }
  // A slug shot in this frame must not move on: a leap landing now would hurt a seat and uncount
  // it a second time.
  if ((mem.u32(obj + 88) & kBursting) == 0) {
    if ((mem.u32(obj + 88) & kLeaping) != 0)
      kind141_slug_leap(obj, cx, cz);
    else
      kind141_slug_path_step(obj);
  }
  const I c = mem.s32(obj + 80);
  // The counter goes through 44 before it returns to 0, so models 2417 to 2461 are drawn.
  mem.set32(obj + 80, c > kAnimationFrames - 1 ? 0 : static_cast<U>(c + 1));
  prop_light(mem.s16(obj + 106));
  gx(5);
  prop_place_xyz(obj);
  prop_scale(mem.f32(obj + 148));
  geo_draw_model(mem.u32(obj + 84) + mem.u32(obj + 80));
  if ((mem.u32(obj + 88) & kLeaping) != 0) {
    gx(20, {0x800});
    prop_scale(16.0f);
    geo_draw_model(kTrail + mem.u32(obj + 80) % kTrailFrames);
  }
  gx(6);
  prop_light0();
  slug_frame_end(obj);
}

// The leap along x toward the camera; within 3 of it the slug hits a seat.
template <class L>
void Game<L>::kind141_slug_leap(U obj, F cx, F cz) {
  // Just the heading follows z; the movement is in x and y. With a still camera, a leap begun 29.9
  // away lands in its 16th frame, at 29.9 - 16 * 1.75 = 1.9.
  mem.set32(obj + 48, vec_heading(cx - mem.f32(obj + 32), 0.0f, cz - mem.f32(obj + 40)));
  const F vy = mem.f32(obj + 124);
  mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  mem.setf32(obj + 32, mem.f32(obj + 32) + mem.f32(obj + 120));
  // The subtraction is done in double and rounded once to float; float arithmetic could change the
  // last bit.
  mem.setf32(obj + 124, static_cast<F>(static_cast<double>(vy) - 0.0125));
  if (!(cx - mem.f32(obj + 32) < 3.0f)) return;
  // With one player present that seat is hit; otherwise set-up 0 hits seat 1 and set-up 1 hits
  // seat 0.
  const I seat = mem.s16(L::kPlayersPresent) == 1 ? mem.u8(L::kLoneSeat) : 1 - mem.s16(obj + 100);
  player_hit(seat, 1, 4);
  mem.set32(obj + 80, 0);
  mem.set32(obj, kBurst);
  // kBursting stays clear, so the burst routine ends this slug on its first run without drawing a
  // burst.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
  slug_uncount(obj);
}

// A frame along the path: the point of the segment's four control points
// at the path parameter, the heading from the step.
template <class L>
void Game<L>::kind141_slug_path_step(U obj) {
  LocalScope scope(*this);
  const U w = local_alloc(16);
  const F x0 = mem.f32(obj + 32), z0 = mem.f32(obj + 40);
  mem.setf32(obj + 828, x0);
  mem.setf32(obj + 832, z0);
  const I s = mem.u8(obj + 748);
  const F t = mem.f32(obj + 780);
  bspline_basis(s, t, w, w + 4, w + 8, w + 12);
  // Adding 4 per segment unit moves one 8-byte pair for each step of two: segment 2 starts at the
  // second pair and uses pairs two to five.
  const U row = kPaths + 72 * static_cast<U>(mem.s16(obj + 100)) + 4 * static_cast<U>(s);
  const auto along = [&](U coordinate) {
    F p = mem.f32(w) * mem.f32(row + coordinate) + mem.f32(w + 4) * mem.f32(row + coordinate + 8);
    p = p + mem.f32(w + 8) * mem.f32(row + coordinate + 16);
    return p + mem.f32(w + 12) * mem.f32(row + coordinate + 24);
  };
  mem.setf32(obj + 32, along(0));
  const F next = t + kStep;
  mem.setf32(obj + 780, next);
  mem.setf32(obj + 40, along(4));
  if (next > 1.0f) {
    mem.setf32(obj + 780, 0.0f);
    mem.set32(obj + 748, static_cast<U>(s + 2));
    // The segments run 0, 2, 4, 6, so the leap starts at the end of the fourth if the camera
    // hasn't set it off before.
    if (s >= 5) {
      mem.set32(obj + 80, 0);
      mem.set32(obj + 88, mem.u32(obj + 88) | kLeaping);
    }
  }
  // In a segment's first frame the heading stays.
  if (mem.f32(obj + 780) != kStep)
    mem.set32(obj + 48, vec_heading(mem.f32(obj + 32) - x0, 0.0f, mem.f32(obj + 40) - z0));
}

template <class L>
void Game<L>::kind141_slug_burst(U obj) {
  const bool bursting = (mem.u32(obj + 88) & kBursting) != 0;
  // From 0.5 the scale takes 27 steps of 0.015 to pass 0.1, ending near 0.095. After that the
  // burst stays flat until the counter exceeds 80.
  if (mem.f32(obj + 148) > kFlat && bursting) {
    mem.setf32(obj + 148, mem.f32(obj + 148) - kShrink);
    return kind141_slug_burst_draw(obj);
  }
  if (mem.s32(obj + 80) <= 80 && bursting) return kind141_slug_burst_draw(obj);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kHittable | kBursting));
  // kEnemyCount falls here, when the task ends, whereas kLiveEnemies already fell in slug_uncount.
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
  task_exit();
}

template <class L>
void Game<L>::kind141_slug_burst_draw(U obj) {
  const F floor = mem.f32(L::kDefaultFloor);
  if (mem.f32(obj + 36) > floor) {
    const F vy = mem.f32(obj + 124) - 0.04f;
    mem.setf32(obj + 124, vy);
    mem.setf32(obj + 36, mem.f32(obj + 36) + vy);
  } else {
    mem.setf32(obj + 36, floor);
  }
  const I c = mem.s32(obj + 80);
  mem.set32(obj + 80, static_cast<U>(c + 1));
  const F s = mem.f32(obj + 148);
  // The flat burst blinks.
  if (c % 2 != 0 && s <= kFlat) return;
  prop_light(mem.s16(obj + 106));
  gx(5);
  prop_place_xyz(obj);
  // Width grows as height shrinks: 0.5 each way for the live slug, about 0.905 wide and 0.095 high
  // at the end.
  gx(19, {fbits(1.0f - s), fbits(s), fbits(1.0f - s)});
  geo_draw_model(kBurstModel);
  gx(6);
  prop_light0();
}

template <class L>
void Game<L>::slug_frame_end(U obj) {
  prop_view_pos(obj, mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40));
  for (U k = 0; k < 3; ++k) mem.set32(obj + 724 + 4 * k, mem.u32(obj + 32 + 4 * k));
  if (mem.s16(L::kLiveEnemies) <= 1 && (mem.u32(obj + 88) & kLastOfLive) == 0)
    for (U k = 0; k < 3; ++k) mem.set32(L::kLastEnemyPoint + 4 * k, mem.u32(obj + 724 + 4 * k));
  // Old shot bits go before the slug joins the list, so those set by the coming resolution last
  // until its next frame.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~(kShotBy0 | kShotBy1));
  depth_list_add(obj);
}

template void Game<A>::bspline_basis(I, F, U, U, U, U);
template void Game<A>::kind141_slug(U);
template void Game<A>::slug_uncount(U);
template void Game<A>::kind141_slug_frame(U);
template void Game<A>::kind141_slug_leap(U, F, F);
template void Game<A>::kind141_slug_path_step(U);
template void Game<A>::kind141_slug_burst(U);
template void Game<A>::kind141_slug_burst_draw(U);
template void Game<A>::slug_frame_end(U);

}  // namespace vesk::port

// Drifting leaves and a swimming fish. One object moves and draws 32 leaves:
// 24 drift and turn in the air, one random draw each a frame, in leaf order,
// and 8 lie still; it lasts 360 frames. The fish swims a closed quadratic
// B-spline through six ROM points, facing the way it moves, and keeps moving
// while hidden.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kGlow = 1u << 26;
constexpr std::int32_t kLeafFrames = 359, kLeaves = 32, kDrifting = 24;
constexpr float kNear = 12.5f;           // leaves nearer the middle than this get the second pass
constexpr float kRollUnits = 364.0889f;  // 16-bit angle units a half degree
constexpr std::uint32_t kFishPath = 0xAE800;  // points of three floats
constexpr std::int32_t kSegments = 4;
constexpr float kFishStep = 0.01f;
constexpr std::uint32_t kFishModel = 4946;
constexpr std::int32_t kFishLoop = 40;

}  // namespace

// A leaf's 24-byte record holds its position, then pitch, yaw and roll, while the one object lends
// its model, scale and flags to whichever leaf is being drawn. The 32 records fill 768 bytes and
// end exactly where the random words begin, so a 33rd leaf would run into those words.
template <class L>
void Game<L>::prop023_kokonoha_leaves(U leaves) {
  // The old count is the one tested: 0 to 359 draw, 360 ends the task.
  const I c = mem.s32(leaves + 80);
  mem.set32(leaves + 80, static_cast<U>(c + 1));
  if (c > kLeafFrames) return task_exit();
  for (I j = 0; j < kLeaves; ++j) {
    const U leaf = L::kLeafRecords + 24 * static_cast<U>(j);
    if (j < kDrifting) {
      // The old position is kept in the object because the pitch below comes from the step between
      // it and the new one.
      for (U k = 0; k < 3; ++k) mem.set32(leaves + 56 + 4 * k, mem.u32(leaf + 4 * k));
      const U phaseAt = L::kLeafWords + 4 * static_cast<U>(j);
      const U phase = mem.u32(phaseAt) + (rand() & 0x3FF) + 1024;
      mem.set32(phaseAt, phase);
      const U yaw = mem.u32(leaf + 16) + 768;
      mem.set32(leaf + 16, yaw);
      mem.setf32(leaf, mem.f32(leaf) + gx(27, {phase}).f(0));
      const F z = mem.f32(leaf + 8) + (gx(28, {phase}).f(0) + 0.5f);
      mem.setf32(leaf + 8, z);
      const F s = gx(27, {yaw}).f(0);
      mem.setf32(leaf + 4, mem.f32(leaf + 4) + 0.5f * s);
      // The roll follows the same wave as the height: s = 1 gives 364 units, about two degrees of
      // a 65536-unit turn.
      mem.set32(leaf + 20, static_cast<U>(util::truncToInt32(s * kRollUnits)));
      const U flags = mem.u32(leaves + 88);
      mem.set32(leaves + 88, z < kNear && z > -kNear ? flags | kGlow : flags & ~kGlow);
      const U p = gx(15, {fbits(mem.f32(leaf) - mem.f32(leaves + 56)), fbits(mem.f32(leaf + 4) - mem.f32(leaves + 60)),
                          fbits(z - mem.f32(leaves + 64))})
                      .words[1];
      // The signed cast must come before the scaling, so that a fold below zero stays a small
      // negative angle. A flipped pitch of 0x7000 folds to 0x1000 and is drawn as 0x1800.
      const U folded = prop_pitch_flipped(p) ? 0x8000 - p : p;
      const double tilted = static_cast<double>(static_cast<F>(static_cast<I>(folded))) * 1.5;
      mem.set32(leaf + 12, static_cast<U>(static_cast<I>(tilted)));
    } else {
      // The bit sits in the shared object, so without this the still leaves would inherit it from
      // the last drifting one.
      mem.set32(leaves + 88, mem.u32(leaves + 88) & ~kGlow);
    }
    prop_light0();
    gx(5);
    gx(18, {mem.u32(leaf), mem.u32(leaf + 4), mem.u32(leaf + 8)});
    gx(20, {mem.u32(leaf + 12)});
    gx(21, {mem.u32(leaf + 16)});
    gx(22, {mem.u32(leaf + 20)});
    prop_scale(mem.f32(leaves + 148));
    geo_draw_model(mem.u32(leaves + 84));
    if ((mem.u32(leaves + 88) & kGlow) != 0) prop_glow(mem.u32(leaves + 84));
    gx(6);
  }
}

template <class L>
void Game<L>::prop014_jinmengyo_fish(U fish) {
  F t = mem.f32(fish + 780);
  I k = mem.s32(fish + 760);
  prop_schedule_update(fish);
  for (U n = 0; n < 3; ++n) mem.set32(fish + 56 + 4 * n, mem.u32(fish + 32 + 4 * n));
  const F u = 1.0f - t;
  // The weights add up to 1 for any t. They run from (0.5, 0.5, 0) to (0, 0.5, 0.5), so a segment
  // starts where the one before it ended.
  const F w0 = 0.5f * (u * u), w1 = t * u + 0.5f, w2 = 0.5f * (t * t);
  const U p0 = kFishPath + 12 * static_cast<U>(k);
  for (U n = 0; n < 3; ++n)
    mem.setf32(fish + 32 + 4 * n, mem.f32(p0 + 4 * n) * w0 + mem.f32(p0 + 12 + 4 * n) * w1 + mem.f32(p0 + 24 + 4 * n) * w2);
  t += kFishStep;
  if (t > 1.0f) {
    k = k + 1 == kSegments ? 0 : k + 1;
    t = 0.0f;
  }
  mem.setf32(fish + 780, t);
  mem.set32(fish + 760, static_cast<U>(k));
  // A segment's first frame lands on about the same point as the last frame before it, a step too
  // small to give a direction, so the old facing stays. The exact compare works because t was just
  // 0 plus this step.
  if (t != kFishStep) {
    const Gxu::Out a = gx(15, {fbits(mem.f32(fish + 32) - mem.f32(fish + 56)), fbits(mem.f32(fish + 36) - mem.f32(fish + 60)),
                               fbits(mem.f32(fish + 40) - mem.f32(fish + 64))});
    const U p = a.words[1];
    const bool folded = prop_pitch_flipped(p);
    mem.set32(fish + 44, folded ? 0x8000 - p : p);
    // Folding the pitch needs the half turn in yaw with it; together they keep the same heading.
    mem.set32(fish + 48, a.words[0] + (folded ? 0x8000 : 0));
  }
  if (mem.s32(fish + 752) != 0 && mem.u8(fish + 742) == 0) {
    // The count moves on only in frames that draw, so the 40-model loop pauses while the fish is
    // hidden.
    const I c = mem.s32(fish + 80);
    mem.set32(fish + 80, static_cast<U>(c + 1));
    mem.set32(fish + 84, static_cast<U>(c % kFishLoop) + kFishModel);
    prop_draw(fish);
  }
}

template void Game<A>::prop023_kokonoha_leaves(U);
template void Game<A>::prop014_jinmengyo_fish(U);

}  // namespace vesk::port

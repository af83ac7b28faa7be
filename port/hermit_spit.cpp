// The Hermit's spit balls: each a task of its own that flies in a straight
// line from the spitting part toward a random point just in front of the
// camera, growing as it comes, and either lands on the screen (hitting a
// player, then staying 30 frames) or is shot down first (30 blinking frames).
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kBall = 0x86CB0, kBallShot = 0x87060;
constexpr U kBallSpeed = 0x85420, kShotRadius = 0xCA108;
constexpr U kSpitCue = 0xC9FD0, kBallShotCue = 0xC9FF8;
constexpr U kBallModel = 7062;
constexpr U kSpin = 1536;
constexpr F kScreenDepth = 10.0f;
constexpr I kScreenFrames = 30, kShotFrames = 30;
constexpr U kBlink = 0x4, kShotBits = 0x106;

// A view-space coordinate of the target from a random draw: within about
// half the span either side of the centre line, 10 units in front.
F spread(U r, F span) { return (static_cast<F>(r & 255) - 127.5f) * span / 496.0f; }

}  // namespace

template <class L>
void Game<L>::hermit_spit_launch(U obj) {
  const U rec = hermit_rec(obj);
  const U ball = task_create(kBall, 968);
  for (U k = 0; k < 3; ++k) mem.set32(ball + 32 + 4 * k, mem.u32(rec + 400 + 4 * k));
  mem.set16(ball + 102, 0);
  mem.setf32(ball + 148, mem.f32(obj + 148) * 0.3f);
  const U r1 = rand(), r2 = rand();
  const bool host = pc_path();
  const F vx = spread(host ? r2 : r1, 11.67f), vy = spread(host ? r1 : r2, 15.56f);
  const Gxu::Out t = boss_stored_xform(6, fbits(vx), fbits(vy), fbits(kScreenDepth));
  const auto d = [&](U k) { return fbits(t.f(static_cast<int>(k)) - mem.f32(ball + 32 + 4 * k)); };
  const Gxu::Out dir = boss_unit(d(0), d(1), d(2));
  const F speed = host ? 1.0f : mem.f32(kBallSpeed);
  for (U k = 0; k < 3; ++k) mem.setf32(ball + 120 + 4 * k, dir.f(static_cast<int>(k)) * speed);
}

template <class L>
void Game<L>::hermit_spit_ball(U ball) {
  switch (mem.s16(ball + 102)) {
    case 0:
      mem.set32(ball + 88, 1);
      mem.setf32(ball + 832, 0.0f);
      mem.set32(ball + 200, 0);
      mem.setf32(ball + 828, mem.f32(ball + 148) * 1.5f);
      hermit_view_point(ball);
      for (U at : {44u, 48u, 52u}) mem.set32(ball + at, rand());
      mem.set32(ball + 84, kBallModel);
      mem.set8(ball + 964, mem.u8(ball + 964) & ~kBlink);
      mem.set32(ball + 144, mem.u32(kShotRadius));
      mem.setf32(ball + 836, mem.f32(ball + 128) / mem.f32(ball + 160));
      sound_cue(mem.u32(kSpitCue));
      mem.set16(ball + 102, 1);
      [[fallthrough]];
    case 1: {
      LocalScope scope(*this);
      const U kept = local_alloc(16);
      for (U k = 0; k < 3; ++k) mem.set32(kept + 4 * k, mem.u32(ball + 152 + 4 * k));
      for (U k : {0u, 2u, 1u}) mem.setf32(ball + 32 + 4 * k, mem.f32(ball + 32 + 4 * k) + mem.f32(ball + 120 + 4 * k));
      mem.set32(ball + 44, mem.u32(ball + 44) + kSpin);
      mem.setf32(ball + 148, mem.f32(ball + 832) * mem.f32(ball + 828));
      mem.setf32(ball + 832, mem.f32(ball + 832) + mem.f32(ball + 836));
      // Not above the screen's depth (or not a number): the ball has arrived.
      if (hermit_view_point(ball) > kScreenDepth) break;
      point_clip_to_depth(ball + 152, kept, kScreenDepth);
      const Gxu::Out w = boss_stored_xform(6, mem.u32(ball + 152), mem.u32(ball + 156), mem.u32(ball + 160));
      for (U k = 0; k < 3; ++k) mem.set32(ball + 32 + 4 * k, w.words[k]);
      if (projectile_hit_player(ball + 152, 1, 4) == 0) return task_exit();
      mem.set8(mem.u32(L::kHermit) + 9, 0);
      mem.set32(ball + 796, kScreenFrames);
      mem.set8(ball + 964, mem.u8(ball + 964) | kBlink);
      mem.set16(ball + 102, 2);
      [[fallthrough]];
    }
    default:
      mem.set32(ball + 796, mem.u32(ball + 796) - 1);
      if (mem.s32(ball + 796) == 0) return task_exit();
  }
  if ((mem.u8(ball + 89) & 1) != 0) {
    sound_cue(mem.u32(kBallShotCue));
    mem.set32(ball, kBallShot);
    mem.set16(ball + 102, 0);
    return hermit_spit_ball_shot(ball);
  }
  hermit_spit_ball_draw(ball);
  mem.set32(ball + 88, mem.u32(ball + 88) & ~kShotBits);
  depth_list_add(ball);
}

template <class L>
void Game<L>::hermit_spit_ball_shot(U ball) {
  if (mem.s16(ball + 102) == 0) {
    mem.set32(ball + 748, kShotFrames);
    mem.set8(ball + 964, mem.u8(ball + 964) | kBlink);
    mem.set16(ball + 102, 1);
  }
  mem.set32(ball + 748, mem.u32(ball + 748) - 1);
  if (mem.s32(ball + 748) == 0) return task_exit();
  hermit_spit_ball_draw(ball);
}

template <class L>
void Game<L>::hermit_spit_ball_draw(U ball) {
  const U s = mem.u32(ball + 148);
  gx(5);
  gx(18, {mem.u32(ball + 32), mem.u32(ball + 36), mem.u32(ball + 40)});
  gx(134, {mem.u32(ball + 52), mem.u32(ball + 48), mem.u32(ball + 44)});
  gx(19, {s, s, s});
  // A blinking ball is left out of the frames of even count.
  if ((mem.u8(ball + 964) & kBlink) == 0 || (mem.u32(L::kSpriteFrame) & 1) != 0) geo_draw_model(mem.u32(ball + 84));
  const Gxu::Out t = gx(32);
  for (U k = 0; k < 3; ++k) mem.set32(ball + 56 + 4 * k, t.words[k]);
  gx(6);
}

template void Game<A>::hermit_spit_launch(U);
template void Game<A>::hermit_spit_ball(U);
template void Game<A>::hermit_spit_ball_shot(U);
template void Game<A>::hermit_spit_ball_draw(U);

}  // namespace vesk::port

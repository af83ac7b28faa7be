// The iron ball's own task: every frame it reads which motion its carrier
// plays and places itself by that motion's rule (held, swung, back to the
// hand, thrown), draws itself with its shadow, takes shots (it only sparks
// and clanks) and, while the carrier swings, leaves short-lived hit boxes
// along its path. Once the carrier dies it drops: a hop along camera 0's
// heading, two bounces, a rest on the floor, and the end (with its chain)
// as soon as it is out of sight.
#include <algorithm>
#include <bit>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kDrop = 0x48A50, kHitBox = 0x48C50;

// Program ROM: the ball's model by texture area, the hit-box clock step per
// draw, a hit box's lifetime, the spark's argument for a hit.
constexpr U kModels = 0xAFCF0, kClockStep = 0xAFD20, kBoxLife = 0xAFD24, kSparkArg = 0xAFD28;
constexpr U kClank = 0xA0120B;

// The ball's record and its state block (+892); +748 holds the drop's bounces
// left, or a hit box's frames left.
constexpr U kFlags = 88, kPhase = 102, kLeft = 748, kEaseLeft = 780, kClock = 796, kState = 892;
constexpr U kTarget = 928;
constexpr U kMotion = 2, kFrame = 4, kBallState = 8, kDrawnState = 10, kChain = 16;
constexpr U kHittable = 1, kStruck = 0x100, kShotBits = 0x106;
// The chain's end request.
constexpr U kChainEnd = 682;

// The carrier's fields: life, motions and frames, the dying and throw-kind
// bits, the swinging bit, the spawn parameters and the motion state.
constexpr U kLife = 112, kLayer1 = 208, kLayer1Before = 210, kFrame1 = 244, kLayer2 = 254, kLayer2Before = 256;
constexpr U kFrame2 = 264, kCarrierState = 800, kSwinging = 808, kSpawn = 872, kMotionState = 966;
constexpr std::uint8_t kBlend = 0x02, kSecondLayer = 0x20;
constexpr U kDying = 1, kStraightThrow = 2;
constexpr I kWindowAct = 3;

// The motions of the ball-and-chain skeleton that hold the ball and bring it
// back to the hand.
constexpr U kHeldPose = 457, kHandPose = 458;

// The ball's states and the phase counter each starts with.
enum : I { kSwing = 0, kThrown = 1, kBack = 2, kHeld = 3 };
enum class Rule { Held, Swing, Back, Throw };
struct MotionRule {
  U motion;
  I state, phase;
  Rule rule;
  U swing;  // the skeleton's motion that the swing follows
};
constexpr MotionRule kMotionRules[] = {
    // Carrying: held in the hands.
    {472, kHeld, 96, Rule::Held, 0},
    {474, kHeld, 96, Rule::Held, 0},
    {494, kHeld, 96, Rule::Held, 0},
    {497, kHeld, 96, Rule::Held, 0},
    {500, kHeld, 96, Rule::Held, 0},
    {502, kHeld, 96, Rule::Held, 0},
    {504, kHeld, 96, Rule::Held, 0},
    {505, kHeld, 96, Rule::Held, 0},
    // The wind-up, the swing up and the swing.
    {630, kSwing, 0, Rule::Swing, 456},
    {631, kSwing, 0, Rule::Swing, 457},
    {634, kSwing, 0, Rule::Swing, 458},
    // The pull back, and the throw.
    {632, kBack, 64, Rule::Back, 0},
    {633, kThrown, 32, Rule::Throw, 0},
};

// The drop: the hop's velocity before the turn, its fall, the bounce's
// rebound and the radius of the sight test.
constexpr F kHopUp = 1.0f, kHopAhead = 0.5f, kDropFall = -0.2f, kRebound = -0.5f, kSightRadius = 20.0f;
constexpr I kDropBounces = 2;
enum : I { kDropStart = 0, kFalling = 1, kResting = 2 };

}  // namespace

template <class L>
void Game<L>::iron_ball_follow(U ball) {
  const U c = mem.u32(ball + 24), block = mem.u32(ball + kState);
  const std::uint8_t ms = mem.u8(c + kMotionState);
  const bool blend = (ms & kBlend) != 0, second = (ms & kSecondLayer) != 0;
  const U motionAt = blend ? (second ? kLayer2Before : kLayer1Before) : (second ? kLayer2 : kLayer1);
  mem.set16(block + kMotion, mem.u16(c + motionAt));
  mem.set16(block + kFrame, mem.u16(c + (blend && second ? kFrame2 : kFrame1)));
  if (mem.s16(c + kLife) <= 0) mem.set32(c + kCarrierState, mem.u32(c + kCarrierState) | kDying);
  if ((mem.u32(c + kCarrierState) & kDying) != 0) {
    mem.set16(ball + kPhase, kDropStart);
    mem.set32(ball, kDrop);
    iron_ball_drop(ball);
    return;
  }
  const U m = mem.u16(block + kMotion);
  const auto row = std::find_if(std::begin(kMotionRules), std::end(kMotionRules),
                                [m](const MotionRule& r) { return r.motion == m; });
  if (row == std::end(kMotionRules)) return;
  iron_ball_pos_idle(ball, static_cast<U>(row->state), static_cast<U>(row->phase));
  switch (row->rule) {
    case Rule::Held: return iron_ball_pos_7(ball);
    case Rule::Swing: return iron_ball_pos_swing(ball, row->swing);
    case Rule::Back: return iron_ball_pos_6(ball);
    case Rule::Throw:
      if ((mem.u32(c + kCarrierState) & kStraightThrow) == 0) return iron_ball_pos_attack(ball);
      if (mem.u8(mem.u32(c + kSpawn) + 1) == kWindowAct) return iron_ball_pos_pull(ball);
      return iron_ball_pos_hit(ball);
  }
}

template <class L>
void Game<L>::iron_ball_pos_idle(U ball, U state, U phase) {
  const U block = mem.u32(ball + kState);
  if (mem.u16(block + kBallState) == static_cast<std::uint16_t>(state)) return;
  mem.set16(block + kBallState, static_cast<std::uint16_t>(state));
  mem.set16(ball + kPhase, static_cast<std::uint16_t>(phase));
}

// Held: at the end of the skeleton in its holding pose, placed once on
// entry (96) and again on the next frame (97).
template <class L>
void Game<L>::iron_ball_pos_7(U ball) {
  const I phase = mem.s16(ball + kPhase);
  if (phase == 96) mem.set16(ball + kPhase, 97);
  if (phase == 96 || phase == 97) {
    LocalScope scope(*this);
    const U at = local_alloc(12);
    iron_ball_node_pos(mem.u32(ball + 24), kHeldPose, 0, at);
    for (U k = 0; k < 3; ++k) mem.set32(ball + 32 + 4 * k, mem.u32(at + 4 * k));
  }
  iron_ball_draw(ball);
}

// Back to the hand: eases onto the skeleton's end in its hand pose so that
// it arrives on the last frame of the carrier's motion.
template <class L>
void Game<L>::iron_ball_pos_6(U ball) {
  const U c = mem.u32(ball + 24);
  if (mem.s16(ball + kPhase) == 64) {
    LocalScope scope(*this);
    const U at = local_alloc(12);
    iron_ball_node_pos(c, kHandPose, 0, at);
    for (U k = 0; k < 3; ++k) mem.set32(ball + kTarget + 4 * k, mem.u32(at + 4 * k));
    mem.setf32(ball + kEaseLeft, static_cast<F>(mem.s32(L::kMotionLengths + 4 * mem.u16(c + kLayer1))));
    mem.set16(ball + kPhase, 65);
  }
  const F n = std::max(0.0f, mem.f32(ball + kEaseLeft) - 1.0f);
  mem.setf32(ball + kEaseLeft, n);
  for (U k = 0; k < 3; ++k) {
    const U p = ball + 32 + 4 * k;
    mem.setf32(p, (mem.f32(p) * n + mem.f32(ball + kTarget + 4 * k)) / (1.0f + n));
  }
  iron_ball_draw(ball);
}

template <class L>
void Game<L>::iron_ball_draw(U ball) {
  const U block = mem.u32(ball + kState);
  mem.set16(block + kDrawnState, mem.u16(block + kBallState));
  const U before = mem.u32(ball + kClock), after = before + mem.u32(kClockStep);
  mem.set32(ball + kClock, after);
  if ((mem.u32(mem.u32(ball + 24) + kSwinging) & 1) != 0 && (before ^ after) >= 0x10000) {
    const U box = task_create(kHitBox, 968);
    mem.set32(box + kFlags, kHittable);
    mem.set32(box + 200, 0);
    mem.set32(box + 144, mem.u32(ball + 144));
    mem.set32(box + kLeft, mem.u32(kBoxLife));
    for (U k = 0; k < 6; ++k) mem.set32(box + 32 + 4 * k, mem.u32(ball + 32 + 4 * k));
    const Gxu::Out v = gx(26, {mem.u32(ball + 32), mem.u32(ball + 36), mem.u32(ball + 40)});
    for (U k = 0; k < 3; ++k) mem.set32(box + 56 + 4 * k, v.words[k]);
  }
  iron_ball_clank(ball);
  mem.set32(ball + kFlags, mem.u32(ball + kFlags) & ~kShotBits);
  depth_list_add(ball);
  const U model = static_cast<U>(static_cast<I>(mem.s16(kModels + 2 * mem.u32(L::kTextureArea))));
  gx(5);
  prop_translate(ball);
  geo_matrix_position(model, ball + 56);
  prop_glow(model);  // the shadow: the model again through the shadow projection
  gx(6);
  gx(116, {5});
  const Gxu::Out v = gx(26, {mem.u32(ball + 32), mem.u32(ball + 36), mem.u32(ball + 40)});
  for (U k = 0; k < 3; ++k) mem.set32(ball + 152 + 4 * k, v.words[k]);
  gx(6);
}

// A shot on the ball or one of its hit boxes sparks and clanks; nothing else.
template <class L>
void Game<L>::iron_ball_clank(U obj) {
  if ((mem.u32(obj + kFlags) & kStruck) == 0) return;
  hit_spark_spawn(obj, std::bit_cast<F>(mem.u32(kSparkArg)));
  sound_cue(kClank);
}

// A hit box stays where it was left and is listed for the shot tests until
// its frames run out.
template <class L>
void Game<L>::iron_ball_hitbox(U box) {
  iron_ball_clank(box);
  if (count_down(box + kLeft) == 1) task_exit();
  mem.set32(box + kFlags, mem.u32(box + kFlags) & ~kShotBits);
  depth_list_add(box);
  const F x = mem.f32(box + 32), y = mem.f32(box + 36), z = mem.f32(box + 40);
  if (pc_path()) {
    pc_matrix_transform8(x, y, z, box + 56, box + 60, box + 64);
    return;
  }
  const Gxu::Out v = gx(26, {fbits(x), fbits(y), fbits(z)});
  for (U k = 0; k < 3; ++k) mem.set32(box + 56 + 4 * k, v.words[k]);
}

template <class L>
void Game<L>::pm_ball_ahead(U angle, Gxu::Out& out) {
  pm::Matrix h;
  h.rotate_y(angle);
  out = {};
  for (F v : h.apply(0.0f, 0.0f, 1.0f)) out.putf(v);
}

// The carrier is dead: hop up and along camera 0's heading, bounce twice on
// the default floor, rest, and end with the chain once out of sight.
template <class L>
void Game<L>::iron_ball_drop(U ball) {
  I phase = mem.s16(ball + kPhase);
  if (phase == kDropStart) {
    // A turn about y keeps the upward part as it is.
    const std::array<F, 3> ahead = heading_ahead(mem.u32(L::kCameraYaw), kHopAhead);
    mem.setf32(ball + 120, ahead[0]);
    mem.setf32(ball + 124, ahead[1] + kHopUp);
    mem.setf32(ball + 128, ahead[2]);
    mem.setf32(ball + 132, 0.0f);
    mem.setf32(ball + 136, kDropFall);
    mem.setf32(ball + 140, 0.0f);
    setword(ball + kLeft, kDropBounces);
    mem.set16(ball + kPhase, phase = kFalling);
  }
  if (phase == kFalling) {
    const F vx = mem.f32(ball + 120) + mem.f32(ball + 132), vz = mem.f32(ball + 128) + mem.f32(ball + 140);
    mem.setf32(ball + 120, vx);
    mem.setf32(ball + 128, vz);
    mem.setf32(ball + 32, mem.f32(ball + 32) + vx);
    mem.setf32(ball + 40, mem.f32(ball + 40) + vz);
    const F y = mem.f32(ball + 36);
    F vy = mem.f32(ball + 124) + mem.f32(ball + 136);
    F next = y + vy;
    bool last = false;
    if (!(next > mem.f32(L::kDefaultFloor))) {
      vy *= kRebound;
      next = y + vy;
      last = count_down(ball + kLeft) == 1;
    }
    mem.setf32(ball + 124, vy);
    mem.setf32(ball + 36, next);
    if (!last) return iron_ball_draw(ball);
    mem.set16(ball + kPhase, phase = kResting);
  }
  if (phase == kResting && !iron_ball_seen(ball)) {
    const U block = mem.u32(ball + kState);
    mem.set16(mem.u32(block + kChain) + kChainEnd, 1);
    enemy_free_extras(ball);
    task_exit();
  }
  iron_ball_draw(ball);
}

// Whether a sphere of radius 20 about the ball can be seen with the current
// matrix; in PC Mode and boss mode by the host's own screen test.
template <class L>
bool Game<L>::iron_ball_seen(U ball) {
  const F x = mem.f32(ball + 32), y = mem.f32(ball + 36), z = mem.f32(ball + 40);
  if (!pc_path()) return gx(123, {fbits(x), fbits(y), fbits(z), fbits(kSightRadius)}).f(0) >= 0.0f;
  F vx, vy, vz;
  pc_matrix_transform(x, y, z, vx, vy, vz);
  return pm_sphere20_seen(vx, vy, vz);
}

template void Game<A>::iron_ball_follow(U);
template void Game<A>::iron_ball_pos_idle(U, U, U);
template void Game<A>::iron_ball_pos_7(U);
template void Game<A>::iron_ball_pos_6(U);
template void Game<A>::iron_ball_draw(U);
template void Game<A>::iron_ball_clank(U);
template void Game<A>::iron_ball_hitbox(U);
template void Game<A>::pm_ball_ahead(U, Gxu::Out&);
template void Game<A>::iron_ball_drop(U);
template bool Game<A>::iron_ball_seen(U);

}  // namespace vesk::port

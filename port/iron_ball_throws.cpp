// The iron ball's swing and its throws. Swinging, the ball hangs from the
// carrier's hand at the end of three joints of the ball-and-chain skeleton,
// posed by the carrier's own frame. Thrown, it flies at a random point in
// front of the camera and strikes a player there, flies straight ahead for
// 50 units, or flies until it breaks the window and then falls to the floor.
// Each throw tells the carrier once, on +804, that it is over, and the ball
// stays where it came to rest until the carrier's motion gives it another
// state.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Program ROM: the throw speed (units a frame); the window throw's turn from
// the carrier's heading, the distance at which it breaks the window and the
// factor on its horizontal speed afterwards.
constexpr U kThrowSpeed = 0xAFD2C;
constexpr U kWindowTurn = 0xAFD30, kWindowReach = 0xAFD34, kWindowDamping = 0xAFD38;
constexpr U kBallDraw = 0x48CF0;

// The ball's record: its carrier, position, phase counter, velocity, fall,
// view point through stored matrix 5, the part the swing hangs from, its
// state block and the throw's start.
constexpr U kCarrierAt = 24, kPosition = 32, kStep = 102, kVelocity = 120, kFall = 136;
constexpr U kView = 152, kDepth = 160, kSwingPart = 860, kStateBlock = 892, kStart = 916;
// The state block: the carrier's frame and the chain's record, whose two end
// flags the swing clears.
constexpr U kStateFrame = 4, kStateChain = 16;
constexpr U kChainHandFree = 676, kChainFlag678 = 678;
// The carrier: heading, hand matrix (view space) and the throw-over bit.
constexpr U kHeading = 48, kHandMatrix = 580, kSignal = 804;

// Phase counters of the swing and the throws.
constexpr I kSwingEntered = 0, kSwinging = 1;
constexpr I kThrown = 32, kFlying = 33, kFalling = 34, kOver = 63;

constexpr I kBallBody = 54;
constexpr U kFirstSwingJoint = 6;
constexpr F kNear = 10.0f;        // the depth at which the attack reaches the screen
constexpr F kFarDepth = 32768.0f;  // the previous depth of the attack's first flight frame
constexpr F kStraightReach = 50.0f;
// The view window that the attack's target falls in, and the view depth.
constexpr F kTargetWidth = 150.0f, kTargetHeight = 120.0f, kTargetScale = 10.0f, kTargetDivisor = 63240.0f;
constexpr F kTargetFactor = 1.5812777e-5f;  // 1 / 63240, as the host forms multiply
constexpr U kFallGravityBits = 0xBCDF0123;  // -49 / 1800
// The window's item flag, and its polygon group in the shot-blocking list
// (counted by byte +96 of the room-lists task).
constexpr U kWindowFlag = 0x40;
constexpr U kWindowGroup = 47, kBlockingCount = 96;

}  // namespace

// (0, 0, length) turned about y by a heading.
template <class L>
auto Game<L>::heading_ahead(U heading, F length) -> std::array<F, 3> {
  if (pc_path()) {
    pm::Matrix h;
    h.rotate_y(heading);
    return h.apply(0.0f, 0.0f, length);
  }
  gx(33);
  gx(21, {heading});
  const Gxu::Out v = gx(26, {0, 0, fbits(length)});
  gx(6);
  return {v.f(0), v.f(1), v.f(2)};
}

template <class L>
void Game<L>::iron_ball_move(U ball) {
  for (U k = 0; k < 3; ++k)
    mem.setf32(ball + kPosition + 4 * k, mem.f32(ball + kPosition + 4 * k) + mem.f32(ball + kVelocity + 4 * k));
}

template <class L>
void Game<L>::iron_ball_throw_over(U ball) {
  const U carrier = mem.u32(ball + kCarrierAt);
  mem.set32(carrier + kSignal, mem.u32(carrier + kSignal) | 1);
  mem.set16(ball + kStep, kOver);
}

// Hung from the hand: the hand matrix, then three joints of the skeleton
// below the part at +860, each turned by the carrier's frame of the
// ball-and-chain motion; the result taken to the world by stored matrix 1.
template <class L>
void Game<L>::iron_ball_pos_swing(U ball, U motion) {
  const U carrier = mem.u32(ball + kCarrierAt), state = mem.u32(ball + kStateBlock);
  U part = mem.u32(ball + kSwingPart);
  const U pose = motion_type_frame_record(kBallBody, static_cast<I>(motion), mem.s16(state + kStateFrame));
  if (mem.s16(ball + kStep) == kSwingEntered) {
    const U chain = mem.u32(state + kStateChain);
    mem.set16(chain + kChainHandFree, 0);
    mem.set16(chain + kChainFlag678, 0);
    mem.set16(ball + kStep, kSwinging);
  }
  const bool onHost = pc_path();
  pm::Matrix host = pm_copro_words_at(carrier + kHandMatrix);
  gx_matrix(127, carrier + kHandMatrix);
  for (U j = 0; j < 3; ++j) {
    node_joint_step(part + 4, pose, kFirstSwingJoint + j, onHost ? &host : nullptr);
    part = mem.u32(part + 28);
  }
  gx(5);
  gx(119, {1});
  const Gxu::Out p = gx(32);
  gx(6);
  gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(ball + kPosition + 4 * k, p.words[k]);
  if (onHost) {
    pm::Matrix world = pm_m1();
    world.mul(host.m.data());
    for (U k = 0; k < 3; ++k) mem.setf32(ball + kPosition + 4 * k, world.m[9 + k]);
  }
  call_routine(kBallDraw, ball);
}

// At the screen: aimed at a random point at depth 10 in camera 0's view,
// flying until its depth is 10 or less, then put back on depth 10 along its
// last step, where it strikes.
template <class L>
void Game<L>::iron_ball_pos_attack(U ball) {
  const I step = mem.s16(ball + kStep);
  if (step == kThrown) {
    const F a = static_cast<F>(rand() & 0xFF) - 127.5f;
    const F b = static_cast<F>(rand() & 0xFF) - 127.5f;
    F x = a * kTargetWidth * kTargetScale, y = b * kTargetHeight * kTargetScale;
    if (pc_path()) {
      x *= kTargetFactor;
      y *= kTargetFactor;
    } else {
      x /= kTargetDivisor;
      y /= kTargetDivisor;
    }
    const Gxu::Out t = boss_stored_xform(6, fbits(x), fbits(y), fbits(kNear));
    const Gxu::Out d = boss_unit(fbits(t.f(0) - mem.f32(ball + kPosition)), fbits(t.f(1) - mem.f32(ball + kPosition + 4)),
                                 fbits(t.f(2) - mem.f32(ball + kPosition + 8)));
    const F speed = mem.f32(kThrowSpeed);
    for (U k = 0; k < 3; ++k) mem.setf32(ball + kVelocity + 4 * k, d.f(static_cast<int>(k)) * speed);
    mem.setf32(ball + kDepth, kFarDepth);
    mem.set16(ball + kStep, kFlying);
  } else if (step != kFlying) {
    return call_routine(kBallDraw, ball);
  }
  iron_ball_move(ball);
  LocalScope scope(*this);
  const U previous = local_alloc(16);
  for (U k = 0; k < 3; ++k) mem.set32(previous + 4 * k, mem.u32(ball + kView + 4 * k));
  held_transform_stored(5, ball + kPosition, ball + kView);
  if (mem.f32(ball + kDepth) > kNear) return call_routine(kBallDraw, ball);
  point_clip_to_depth(ball + kView, previous, kNear);
  held_transform_stored(6, ball + kView, ball + kPosition);
  projectile_hit_player(ball + kView, 1, 4);
  iron_ball_throw_over(ball);
  call_routine(kBallDraw, ball);
}

// A throw's start: from where the ball is, at the throw speed along the
// heading.
template <class L>
void Game<L>::iron_ball_throw_start(U ball, U heading) {
  for (U k = 0; k < 3; ++k) mem.set32(ball + kStart + 4 * k, mem.u32(ball + kPosition + 4 * k));
  const std::array<F, 3> ahead = heading_ahead(heading, 1.0f);
  const F speed = mem.f32(kThrowSpeed);
  for (U k = 0; k < 3; ++k) mem.setf32(ball + kVelocity + 4 * k, ahead[k] * speed);
  mem.set16(ball + kStep, kFlying);
}

template <class L>
auto Game<L>::iron_ball_thrown_dist(U ball) -> F {
  if (pc_path()) return pm_ball_dist(ball);
  const U s = ball + kStart, p = ball + kPosition;
  return gx(31, {mem.u32(s), mem.u32(s + 4), mem.u32(s + 8), mem.u32(p), mem.u32(p + 4), mem.u32(p + 8)}).f(0);
}

template <class L>
auto Game<L>::pm_ball_dist(U ball) -> F {
  const F dx = mem.f32(ball + kPosition) - mem.f32(ball + kStart);
  const F dy = mem.f32(ball + kPosition + 4) - mem.f32(ball + kStart + 4);
  const F dz = mem.f32(ball + kPosition + 8) - mem.f32(ball + kStart + 8);
  return pm::fast_sqrt(dz * dz + (dx * dx + dy * dy));
}

// Straight ahead along the carrier's heading until 50 units from the start.
template <class L>
void Game<L>::iron_ball_pos_hit(U ball) {
  const I step = mem.s16(ball + kStep);
  if (step == kThrown) iron_ball_throw_start(ball, mem.u32(mem.u32(ball + kCarrierAt) + kHeading));
  if (step == kThrown || step == kFlying) {
    iron_ball_move(ball);
    if (iron_ball_thrown_dist(ball) >= kStraightReach) iron_ball_throw_over(ball);
  }
  call_routine(kBallDraw, ball);
}

// Through the window: straight ahead on a heading turned from the carrier's
// until the window's distance, where the window breaks and its polygons stop
// blocking shots; then a fall to the floor, slower across.
template <class L>
void Game<L>::iron_ball_pos_pull(U ball) {
  I step = mem.s16(ball + kStep);
  if (step == kThrown) {
    iron_ball_throw_start(ball, mem.u32(mem.u32(ball + kCarrierAt) + kHeading) + mem.u32(kWindowTurn));
    step = kFlying;
  }
  if (step == kFlying) {
    iron_ball_move(ball);
    if (iron_ball_thrown_dist(ball) < mem.f32(kWindowReach)) return call_routine(kBallDraw, ball);
    mem.set8(L::kItemFlags + kWindowFlag, 1);
    iron_ball_pos_pull_sub();
    const F damping = mem.f32(kWindowDamping);
    mem.setf32(ball + kVelocity, mem.f32(ball + kVelocity) * damping);
    mem.setf32(ball + kVelocity + 4, 0.0f);
    mem.setf32(ball + kVelocity + 8, mem.f32(ball + kVelocity + 8) * damping);
    mem.set32(ball + kFall, kFallGravityBits);
    mem.set16(ball + kStep, step = kFalling);
  }
  if (step == kFalling) {
    const F vy = mem.f32(ball + kVelocity + 4) + mem.f32(ball + kFall);
    mem.setf32(ball + kVelocity + 4, vy);
    mem.setf32(ball + kPosition, mem.f32(ball + kPosition) + mem.f32(ball + kVelocity));
    mem.setf32(ball + kPosition + 8, mem.f32(ball + kPosition + 8) + mem.f32(ball + kVelocity + 8));
    const F y = mem.f32(ball + kPosition + 4) + vy + vy;
    mem.setf32(ball + kPosition + 4, y);
    if (!(y > mem.f32(L::kDefaultFloor))) iron_ball_throw_over(ball);
  }
  call_routine(kBallDraw, ball);
}

// Takes the window's polygon group out of the shot-blocking list, keeping
// the order of the others.
template <class L>
void Game<L>::iron_ball_pos_pull_sub() {
  const U count = mem.u32(L::kRoomTask) + kBlockingCount;
  const U n = mem.u8(count);
  U kept = 0;
  for (U k = 0; k < n; ++k) {
    const U group = mem.u32(L::kSceneryListA + 4 * k);
    if (group != kWindowGroup) mem.set32(L::kSceneryListA + 4 * kept++, group);
  }
  mem.set8(count, static_cast<std::uint8_t>(kept));
}

template auto Game<A>::heading_ahead(U, F) -> std::array<F, 3>;
template void Game<A>::iron_ball_move(U);
template void Game<A>::iron_ball_throw_over(U);
template void Game<A>::iron_ball_pos_swing(U, U);
template void Game<A>::iron_ball_pos_attack(U);
template void Game<A>::iron_ball_throw_start(U, U);
template auto Game<A>::iron_ball_thrown_dist(U) -> F;
template auto Game<A>::pm_ball_dist(U) -> F;
template void Game<A>::iron_ball_pos_hit(U);
template void Game<A>::iron_ball_pos_pull(U);
template void Game<A>::iron_ball_pos_pull_sub();

}  // namespace vesk::port

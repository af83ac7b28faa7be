// Where a point of a skeleton lies at a chosen frame of a chosen motion,
// read from the body definition and the motion data alone, without building
// or posing a body: the carrier's hand at the start of its throw, the ball
// at the end of the ball-and-chain skeleton.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kHandPath = 0xAFDA0;  // the joint path to the carrier's hand
constexpr U kBallPath = 0xAFDC0;  // the joint path to the ball at the chain's end
constexpr I kBallBody = 54;       // the ball-and-chain body type
// A path names one part per level of the tree; a path in damaged data that
// never ends is cut after as many steps as a body's deepest tree can have.
constexpr U kMostPathSteps = 64;

}  // namespace

template <class L>
auto Game<L>::body_node_pos_at_frame(U obj, I type, U motion, I frame, U path, U out) -> I {
  U def = mem.u32(L::kBodyDefs + 4 * static_cast<U>(type));
  const U pose = motion_type_frame_record(type, static_cast<I>(motion), frame);
  const bool host = pc_path();
  pm::Matrix m;
  const auto step = [&](U offset, U joint) { node_joint_step(offset, pose, joint, host ? &m : nullptr); };

  gx(33);
  gx(18, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40)});
  gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
  const U scale = mem.u32(obj + 148);
  gx(19, {scale, scale, scale});
  if (host) {
    m.translate(mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40));
    m.rotate_z(mem.u32(obj + 52));
    m.rotate_y(mem.u32(obj + 48));
    m.rotate_x(mem.u32(obj + 44));
    for (int k = 0; k < 9; ++k) m.m[static_cast<std::size_t>(k)] *= mem.f32(obj + 148);
  }
  step(pose, 0);
  for (U k = 0; k < kMostPathSteps; ++k, path += 4) {
    const I child = mem.s16(path);
    if (child == -1) break;
    def = mem.u32(def + 28 + 4 * static_cast<U>(child));
    step(def + 4, static_cast<U>(mem.s16(path + 2)));
  }
  const Gxu::Out p = gx(32);
  mem.set32(out, p.words[0]);
  mem.set32(out + 4, p.words[1]);
  gx(6);
  mem.set32(out + 8, p.words[2]);
  if (host)
    for (U k = 0; k < 3; ++k) mem.setf32(out + 4 * k, m.m[9 + k]);
  return 0;
}

// Every offset enters with its z negated; each joint turns by its triple of
// the pose, about z by the negated third angle, then y, then x.
template <class L>
void Game<L>::node_joint_step(U offset, U pose, U joint, pm::Matrix* host) {
  gx(18, {mem.u32(offset), mem.u32(offset + 4), fbits(-mem.f32(offset + 8))});
  motion_joint_rotate(pose, joint);
  if (host == nullptr) return;
  host->translate(mem.f32(offset), mem.f32(offset + 4), -mem.f32(offset + 8));
  const U at = pose + 12 + 6 * joint;
  host->rotate_z(0u - mem.u16(at + 4));
  host->rotate_y(mem.u16(at + 2));
  host->rotate_x(mem.u16(at));
}

template <class L>
auto Game<L>::iron_ball_hand_pos(U obj, I type, U motion, I frame, U out) -> I {
  return body_node_pos_at_frame(obj, type, motion, frame, kHandPath, out);
}

template <class L>
auto Game<L>::iron_ball_node_pos(U obj, U motion, I frame, U out) -> I {
  return body_node_pos_at_frame(obj, kBallBody, motion, frame, kBallPath, out);
}

template auto Game<A>::body_node_pos_at_frame(U, I, U, I, U, U) -> I;
template void Game<A>::node_joint_step(U, U, U, pm::Matrix*);
template auto Game<A>::iron_ball_hand_pos(U, I, U, I, U) -> I;
template auto Game<A>::iron_ball_node_pos(U, U, I, U) -> I;

}  // namespace vesk::port

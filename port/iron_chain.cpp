// The iron ball's chain: a row of nodes joined by links of one length, the
// first on the carrier's hand, the last on the ball. Every frame the nodes
// between fall a little, keep some of their motion and are pulled back to
// link length by sweeps along the row; each link is drawn as a model
// stretched to its real length. Once the carrier dies the hand end goes
// free, the links grow longer and the chain follows the ball to the floor,
// ending when the ball asks it to.
#include <algorithm>
#include <array>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kChainTask = 0x48F20;
constexpr U kChainBytes = 696;
constexpr U kLinkModels = 0xAFD40;  // 11 entries: model numbers by texture area, model length
constexpr I kMostLinkModel = 10;

// The chain record.
constexpr U kLinkModel = 84, kLinkLength = 88, kLinks = 92, kNodes = 100, kChainNodeBytes = 36;
constexpr U kHandFree = 676, kUnused678 = 678, kSlackSet = 680, kEndRequest = 682;
constexpr U kCarrier = 684, kBall = 688, kFloor = 692;
// A node: position, three words cleared at the start, velocity.
constexpr U kNodeVelocity = 24;
// The record holds 16 nodes: a chain has at most 15 links.
constexpr I kMostLinks = 15;

// The carrier's hand matrix (view space, left by its drawing), its dying
// bit, and the ball's state block with the chain's record at +16.
constexpr U kHandMatrix = 580, kCarrierState = 800, kBallState = 892, kStateChain = 16;
constexpr std::array<F, 3> kHandPoint = {1.44f, 0.45f, 1.83f};
constexpr F kChainLength = 11.0f, kChainLink = 1.375f, kKeep = 0.65f;
constexpr double kSlackLength = 18.0, kGravity = 0.025;
constexpr U kCoilStep = 0x2AAB;  // a sixth of a turn, rounded up

using Points = std::array<std::array<F, 3>, 64>;

}  // namespace

template <class L>
auto Game<L>::chain_node(U chain, I k) -> U {
  return chain + kNodes + kChainNodeBytes * static_cast<U>(k);
}

template <class L>
auto Game<L>::chain_last(U chain) -> I {
  return std::clamp(mem.s32(chain + kLinks), 0, kMostLinks);
}

// The hand point through the hand matrix and a stored view-to-world matrix.
template <class L>
void Game<L>::chain_hand_node(U chain, U carrier, U stored) {
  gx(116, {stored});
  gx_matrix(9, carrier + kHandMatrix);
  const Gxu::Out p = gx(26, {fbits(kHandPoint[0]), fbits(kHandPoint[1]), fbits(kHandPoint[2])});
  for (U k = 0; k < 3; ++k) mem.set32(chain_node(chain, 0) + 4 * k, p.words[k]);
  gx(6);
}

template <class L>
void Game<L>::chain_ball_node(U chain) {
  const U ball = mem.u32(chain + kBall);
  for (U k = 0; k < 3; ++k) mem.set32(chain_node(chain, chain_last(chain)) + 4 * k, mem.u32(ball + 32 + 4 * k));
}

template <class L>
auto Game<L>::iron_chain_start(U carrier, U ball) -> I {
  const U chain = task_create(kChainTask, kChainBytes);
  mem.set32(mem.u32(ball + kBallState) + kStateChain, chain);
  mem.set32(chain + kCarrier, carrier);
  mem.set32(chain + kBall, ball);
  chain_hand_node(chain, carrier, 6);
  const U h = chain_node(chain, 0);
  iron_chain_init(chain, mem.f32(h), mem.f32(h + 4), mem.f32(h + 8), mem.f32(ball + 32), mem.f32(ball + 36),
                  mem.f32(ball + 40), kChainLength, kChainLink);
  return 0;
}

// Lays the nodes out in the frame where the ball is the origin and the hand
// lies on +z: straight from the hand while more than two links of distance
// are left, the rest coiled round the ball a link's length from it, each
// point a link from the one before.
template <class L>
void Game<L>::iron_chain_init(U chain, F hx, F hy, F hz, F bx, F by, F bz, F total, F link) {
  const I n = std::clamp(static_cast<I>(total / link), 1, kMostLinks);
  const F len = total / static_cast<F>(n);
  mem.set32(chain + kLinks, static_cast<U>(n));
  mem.setf32(chain + kLinkLength, len);
  const Gxu::Out v = gx(82, {fbits(hx - bx), fbits(hy - by), fbits(hz - bz)});
  const U heading = v.words[0], pitch = v.words[1];
  const F d = v.f(2);
  mem.set16(chain + kUnused678, 0);
  mem.set16(chain + kHandFree, 0);
  mem.set16(chain + kEndRequest, 0);
  mem.set32(chain + kFloor, mem.u32(L::kDefaultFloor));
  for (I k = n; k >= 0; --k)
    for (U w = 12; w <= 32; w += 4) mem.set32(chain_node(chain, k) + w, 0);

  Points p{};
  p[0] = {0, 0, d};  // p[n] stays on the ball, unless the straight part reaches it
  F r = d;
  I j = 1;
  for (; 2 * len < r && j <= 62; ++j) {
    r -= len;
    p[static_cast<std::size_t>(j)] = {0, 0, r};
  }
  const F c = r / 2 / len;
  const F s = gx(45, {fbits(1.0f - c * c)}).f(0);
  const U theta = gx(10, {fbits(c), fbits(s)}).words[0];
  for (I i = j; i < n; ++i) {
    const U a = theta + static_cast<U>(i - j) * kCoilStep;
    p[static_cast<std::size_t>(i)] = {0, gx(29, {a, fbits(len)}).f(0), gx(30, {a, fbits(len)}).f(0)};
  }

  gx(33);
  gx(21, {heading});
  gx(20, {pitch});
  for (I k = 0; k <= n; ++k) {
    const auto& q = p[static_cast<std::size_t>(k)];
    const Gxu::Out w = gx(26, {fbits(q[0]), fbits(q[1]), fbits(q[2])});
    const U node = chain_node(chain, k);
    mem.setf32(node, w.f(0) + bx);
    mem.setf32(node + 4, w.f(1) + by);
    mem.setf32(node + 8, w.f(2) + bz);
  }
  gx(6);
}

// Once the hand end is free the carrier's record is never read again: the
// carrier may have been freed and its block reused by then.
template <class L>
void Game<L>::iron_chain_task(U chain) {
  const U carrier = mem.u32(chain + kCarrier);
  if (mem.s16(chain + kHandFree) == 1 || (mem.u32(carrier + kCarrierState) & 1) != 0) {
    mem.set16(chain + kSlackSet, 0);
    iron_chain_slack(chain);
    return;
  }
  chain_hand_node(chain, carrier, 1);
  chain_ball_node(chain);
  iron_chain_simulate(chain);
}

template <class L>
void Game<L>::iron_chain_slack(U chain) {
  if (mem.s16(chain + kSlackSet) == 0) {
    mem.set16(chain + kUnused678, 0);
    mem.set16(chain + kHandFree, 1);
    mem.setf32(chain + kLinkLength, static_cast<F>(kSlackLength / chain_last(chain)));
    mem.set16(chain + kSlackSet, 1);
  }
  if (mem.s16(chain + kEndRequest) != 0) task_exit();
  chain_ball_node(chain);
  iron_chain_simulate(chain);
}

template <class L>
void Game<L>::iron_chain_simulate(U chain) {
  const I n = chain_last(chain);
  const bool handFree = mem.s16(chain + kHandFree) != 0;
  const F floor = mem.f32(chain + kFloor);
  Points old;
  for (I k = 0; k <= n; ++k)
    for (U c = 0; c < 3; ++c) old[static_cast<std::size_t>(k)][c] = mem.f32(chain_node(chain, k) + 4 * c);

  for (I k = handFree ? 0 : 1; k < n; ++k) {
    const U node = chain_node(chain, k);
    for (U c = 0; c < 3; ++c) {
      double x = static_cast<double>(mem.f32(node + 4 * c)) + static_cast<double>(kKeep * mem.f32(node + kNodeVelocity + 4 * c));
      if (c == 1) x -= kGravity;
      mem.setf32(node + 4 * c, static_cast<F>(x));
    }
    if (mem.f32(node + 4) < floor) mem.setf32(node + 4, floor);
  }

  if (!handFree) {
    iron_chain_constrain_fwd(chain, 0, n - 2);
    iron_chain_constrain_back(chain, 1, n - 1);
  } else {
    iron_chain_constrain_back(chain, 0, n - 1);
  }

  for (I k = 0; k <= n; ++k) {
    const U node = chain_node(chain, k);
    for (U c = 0; c < 3; ++c)
      mem.setf32(node + kNodeVelocity + 4 * c, mem.f32(node + 4 * c) - old[static_cast<std::size_t>(k)][c]);
  }

  const U area = mem.u32(L::kTextureArea);
  for (I k = 0; k < n; ++k) {
    const U a = chain_node(chain, k), b = chain_node(chain, k + 1);
    const Gxu::Out v = gx(132, {fbits(mem.f32(b) - mem.f32(a)), fbits(mem.f32(b + 4) - mem.f32(a + 4)),
                                fbits(mem.f32(b + 8) - mem.f32(a + 8))});
    const F len = v.f(2);
    gx(5);
    gx(18, {mem.u32(a), mem.u32(a + 4), mem.u32(a + 8)});
    gx(22, {v.words[0]});
    gx(21, {v.words[1]});
    const U entry = kLinkModels + 8 * static_cast<U>(static_cast<I>(std::min(len, static_cast<F>(kMostLinkModel))));
    const U model = static_cast<U>(static_cast<I>(mem.s16(mem.u32(entry) + 2 * area)));
    mem.set32(chain + kLinkModel, model);
    gx(19, {fbits(len / mem.f32(entry + 4)), fbits(1.0f), fbits(1.0f)});
    geo_draw_model(model);
    gx(6);
  }
}

// Moves each node k + 1 along the line from node k to a link's length from
// it; a node on the very place of the one before stays where it is.
template <class L>
void Game<L>::iron_chain_constrain_fwd(U chain, I first, I last) {
  for (I k = first; k <= last; ++k) chain_link_pull(chain, k, k + 1);
}

// The same from the ball's end: node k to a link's length from node k + 1.
template <class L>
void Game<L>::iron_chain_constrain_back(U chain, I first, I last) {
  for (I k = last; k >= first; --k) chain_link_pull(chain, k + 1, k);
}

template <class L>
void Game<L>::chain_link_pull(U chain, I from, I to) {
  const U a = chain_node(chain, from), b = chain_node(chain, to);
  const F dist = gx(31, {mem.u32(a), mem.u32(a + 4), mem.u32(a + 8), mem.u32(b), mem.u32(b + 4), mem.u32(b + 8)}).f(0);
  if (!(dist > 0.0f)) return;
  const F share = mem.f32(chain + kLinkLength) / dist;
  for (U c = 0; c < 3; ++c) {
    const F p = mem.f32(a + 4 * c);
    mem.setf32(b + 4 * c, p + (mem.f32(b + 4 * c) - p) * share);
  }
}

template auto Game<A>::chain_node(U, I) -> U;
template auto Game<A>::chain_last(U) -> I;
template void Game<A>::chain_hand_node(U, U, U);
template void Game<A>::chain_ball_node(U);
template auto Game<A>::iron_chain_start(U, U) -> I;
template void Game<A>::iron_chain_init(U, F, F, F, F, F, F, F, F);
template void Game<A>::iron_chain_task(U);
template void Game<A>::iron_chain_slack(U);
template void Game<A>::iron_chain_simulate(U);
template void Game<A>::iron_chain_constrain_fwd(U, I, I);
template void Game<A>::iron_chain_constrain_back(U, I, I);
template void Game<A>::chain_link_pull(U, I, I);

}  // namespace vesk::port

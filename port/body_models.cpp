// Part model switches: parts found by role or by joint index show another
// model; a switch by joint can also cut off everything below the part.
//
// The role of a node is byte 3 of its part table row, here indexed by the
// owner's body type.
#include "port/game.h"

namespace vesk::port {

namespace {

// The parameters and result of the searches by joint.
constexpr std::uint32_t kNodeModelFound = 0x5434A0;
constexpr std::uint32_t kSwitchJoint = 0x5434A4;
constexpr std::uint32_t kSwitchModel = 0x5434A8;

}  // namespace

template <class L>
void Game<L>::body_role_model_set(U obj, I role, U model) {
  const U root = mem.u32(obj + 200);
  for (U k = 0; k < node_children(root); ++k) body_role_model_set_rec(node_child(root, k), role, model);
}

template <class L>
void Game<L>::body_role_model_set_rec(U node, I role, U model) {
  const U bodyType = static_cast<U>(mem.s16(mem.u32(node + 64) + 204));
  if (mem.s8(part_row(bodyType, mem.u32(node + 56)) + 3) == static_cast<std::int8_t>(role)) mem.set32(node, model);
  for (U k = 0; k < node_children(node); ++k) body_role_model_set_rec(node_child(node, k), role, model);
}

template <class L>
auto Game<L>::body_node_model(U obj, I joint) -> U {
  mem.set32(kNodeModelFound, 0);
  body_node_model_rec(mem.u32(obj + 200), joint);
  return mem.u32(kNodeModelFound);
}

template <class L>
void Game<L>::body_node_model_rec(U node, I joint) {
  if (mem.u32(node + 56) == static_cast<U>(joint)) {
    mem.set32(kNodeModelFound, mem.u32(node));
    return;
  }
  for (U k = 0; k < node_children(node); ++k) body_node_model_rec(node_child(node, k), joint);
}

template <class L>
void Game<L>::body_part_set_model(U obj, I joint, U model) {
  mem.set32(kSwitchJoint, static_cast<U>(joint));
  mem.set32(kSwitchModel, model);
  body_part_set_model_rec(mem.u32(obj + 200));
  body_free_cut_parts(mem.u32(obj + 200));
}

template <class L>
void Game<L>::axe_hand_model_hide(U obj, I joint, U model) {
  mem.set32(kSwitchJoint, static_cast<U>(joint));
  mem.set32(kSwitchModel, model);
  body_part_set_model_rec(mem.u32(obj + 200));
}

template <class L>
void Game<L>::body_part_set_model_rec(U node) {
  if (mem.u32(node + 56) == mem.u32(kSwitchJoint)) {
    mem.set32(node, mem.u32(kSwitchModel));
    for (U k = 0; k < node_children(node); ++k) mem.set8(node + 40 + k, mem.u8(node + 40 + k) | 1);
    return;
  }
  for (U k = 0; k < node_children(node); ++k) body_part_set_model_rec(node_child(node, k));
}

template void Game<A>::body_role_model_set(U, I, U);
template void Game<A>::body_role_model_set_rec(U, I, U);
template auto Game<A>::body_node_model(U, I) -> U;
template void Game<A>::body_node_model_rec(U, I);
template void Game<A>::body_part_set_model(U, I, U);
template void Game<A>::axe_hand_model_hide(U, I, U);
template void Game<A>::body_part_set_model_rec(U);

}  // namespace vesk::port

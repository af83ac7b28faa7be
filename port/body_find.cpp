// Searches of a body's part tree, depth first with parents before their
// children and children in their array's order: the part of a role, and the
// role of the first part that a shot marked this frame.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kShotMark = 0x100;  // in a part's flags word +60

}  // namespace

template <class L>
auto Game<L>::body_find_part(U obj, U role) -> U {
  const U root = mem.u32(obj + 200);
  for (U k = 0; k < node_children(root); ++k)
    if (const U found = body_find_part_rec(node_child(root, k), role); found != 0) return found;
  return 0;
}

template <class L>
auto Game<L>::body_find_part_rec(U node, U role) -> U {
  if (mem.u32(node + 56) == role) return node;
  for (U k = 0; k < node_children(node); ++k)
    if (const U found = body_find_part_rec(node_child(node, k), role); found != 0) return found;
  return 0;
}

template <class L>
auto Game<L>::body_hit_part_find(U obj) -> I {
  const U root = mem.u32(obj + 200);
  for (U k = 0; k < node_children(root); ++k)
    if (const I found = body_hit_part_find_rec(node_child(root, k)); found != -1) return found;
  return -1;
}

template <class L>
auto Game<L>::body_hit_part_find_rec(U node) -> I {
  if ((mem.u32(node + 60) & kShotMark) != 0) return mem.s32(node + 56);
  for (U k = 0; k < node_children(node); ++k)
    if (const I found = body_hit_part_find_rec(node_child(node, k)); found != -1) return found;
  return -1;
}

template auto Game<A>::body_find_part(U, U) -> U;
template auto Game<A>::body_find_part_rec(U, U) -> U;
template auto Game<A>::body_hit_part_find(U) -> I;
template auto Game<A>::body_hit_part_find_rec(U) -> I;

}  // namespace vesk::port

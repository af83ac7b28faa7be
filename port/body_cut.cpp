// Severed parts and teardown: the cut pass that takes marked children out of
// a body's tree, the flying pieces that blown-off parts become, and the
// freeing of a body, its pose buffers, its body slot and its extra records.
//
// A child is marked for cutting by bit 0 of its per-child byte in its parent
// (parent+40+index). A detach lists the cut-off nodes from L::kDetached on,
// ended by 0.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kDetachedEnd = 0x53E3A8;  // the list's write position during a detach

}  // namespace

template <class L>
void Game<L>::part_tree_detach_severed(U node) {
  mem.set32(kDetachedEnd, L::kDetached);
  for (U i = 0; i < node_children(node); ++i) i = part_tree_detach_severed_rec(node_child(node, i), node, i);
  const U end = mem.u32(kDetachedEnd);
  mem.set32(end, 0);
  mem.set32(kDetachedEnd, end + 4);
}

// A full list leaves further marked nodes in the tree for the next detach,
// so that no detach writes past the list's end into the cut request.
template <class L>
auto Game<L>::part_tree_detach_severed_rec(U c, U p, U i) -> U {
  const U at = mem.u32(kDetachedEnd);
  const bool full = at >= L::kDetached + 4 * L::kDetachedMost;
  if (!(mem.u8(p + 40 + mem.u32(c + 48)) & 1)) {
    if (!full)
      for (U k = 0; k < node_children(c); ++k) k = part_tree_detach_severed_rec(node_child(c, k), c, k);
    return i;
  }
  if (full) return i;
  const U left = node_children(p) - 1;
  mem.set32(p + 52, left);
  if (left != 0) {
    const U list = mem.u32(p + 36);
    for (U k = i; k < left; ++k) {
      const U moved = mem.u32(list + 4 * k + 4);
      mem.set32(list + 4 * k, moved);
      mem.set8(p + 40 + k, mem.u8(p + 41 + k));
      mem.set32(moved + 48, mem.u32(moved + 48) - 1);
    }
    --i;
  } else {
    mem_free(mem.u32(p + 36));
    mem.set32(p + 36, 0);
  }
  mem.set32(at, c);
  mem.set32(kDetachedEnd, at + 4);
  return i;
}

// Repeats until a detach lists nothing, so that marks left by a full list
// are cut as well.
template <class L>
void Game<L>::body_free_cut_parts(U root) {
  for (;;) {
    part_tree_detach_severed(root);
    if (mem.u32(L::kDetached) == 0) return;
    for (U at = L::kDetached; mem.u32(at) != 0; at += 4) part_subtree_free(mem.u32(at));
  }
}

template <class L>
void Game<L>::part_tree_free_children(U node) {
  for (U k = 0; k < node_children(node); ++k) {
    const U c = node_child(node, k);
    part_tree_free_children(c);
    mem_free(c);
  }
  if (mem.u32(node + 36) != 0) mem_free(mem.u32(node + 36));
}

template <class L>
void Game<L>::part_subtree_free(U node) {
  part_tree_free_children(node);
  mem_free(node);
}

template <class L>
void Game<L>::severed_part_free(U task) {
  part_subtree_free(mem.u32(task + 200));
}

// The slot is cleared only while it still lists obj: a body built without a
// free slot has an old slot number that may be another body's.
template <class L>
void Game<L>::body_free_parts(U obj) {
  part_subtree_free(mem.u32(obj + 200));
  for (U field : {220u, 224u, 228u, 276u, 280u}) mem_free(mem.u32(obj + field));
  const U slot = body_slot_addr(mem.s8(obj + 742));
  if (mem.u32(slot) == obj) mem.set32(slot, 0);
}

template <class L>
void Game<L>::enemy_free_extras(U obj) {
  for (U k = 0; k < 4; ++k) {
    const U field = obj + 892 + 4 * k;
    if (mem.u32(field) != 0) {
      mem_free(mem.u32(field));
      mem.set32(field, 0);
    }
  }
}

// The piece keeps its owner's serial in +28 beside the owner in +24: the
// owner's record may be given to a new task before the piece looks again.
template <class L>
void Game<L>::severed_part_init(U task, U node) {
  const U owner = mem.u32(L::kBodyOwner);
  const U root = mem_alloc(kNodeBytes);
  mem.set32(task + 200, root);
  mem.set16(task + 208, mem.u16(owner + 208));
  mem.set32(task + 28, mem.u32(owner + 8));
  mem.set32(root + 32, 0);
  mem.set32(root + 52, 1);
  const U list = mem_alloc(4);
  mem.set32(list, node);
  mem.set32(root + 36, list);
  mem.set8(root + 40, 0);
  // Where the part's parent joint was, turned as it was, in world space.
  gx(116, {2});
  U m[12];
  for (U k = 0; k < 12; ++k) m[k] = mem.u32(node + 124 + 4 * k);
  Gxu::Out out;
  copro(9, m, 12, out);
  out = gx(32);
  for (U k = 0; k < 3; ++k) mem.set32(task + 32 + 4 * k, out.words[k]);
  out = gx(113);
  mem.set32(task + 52, out.words[0]);
  mem.set32(task + 48, out.words[1]);
  mem.set32(task + 44, out.words[2]);
  gx(6);
}

template <class L>
void Game<L>::severed_part_fall(U task) {
  const U owner = mem.u32(task + 24);
  const U serial = mem.u32(owner + 8);
  if (serial == 0 || serial != mem.u32(task + 28)) {
    part_subtree_free(mem.u32(task + 200));
    task_exit();
    return;
  }
  const F g = mem.f32(task + 136);
  const F floor = mem.f32(L::kDefaultFloor);
  F x = mem.f32(task + 32), y = mem.f32(task + 36), z = mem.f32(task + 40);
  F vx = mem.f32(task + 120), vy = mem.f32(task + 124), vz = mem.f32(task + 128);
  const bool onFloor = !(y > floor);
  if (!onFloor) {
    vy = vy + g;
    x = x + vx;
    z = z + vz;
    y = y + vy;
  } else {
    vx = 0.8f * vx;
    vz = 0.8f * vz;
    vy = g - 0.5f * vy;
    x = x + vx;
    z = z + vz;
    y = floor + vy;
  }
  mem.setf32(task + 32, x);
  mem.setf32(task + 36, y);
  mem.setf32(task + 40, z);
  mem.setf32(task + 120, vx);
  mem.setf32(task + 124, vy);
  mem.setf32(task + 128, vz);
  if (onFloor && mem.s32(task + 80) <= 4) {
    mem.set32(task + 80, mem.u32(task + 80) + 1);
    floor_blood_splat(x, y, z);
  }
  const I left = 5 - mem.s32(task + 80);
  mem.set32(task + 68, mem.u32(task + 68) + static_cast<U>(left * 4096 / 5));
  mem.set32(task + 76, mem.u32(task + 76) + static_cast<U>(left * 128 / 5));
  severed_part_draw(task);
}

template <class L>
void Game<L>::severed_part_draw(U task) {
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  mem.set32(L::kBodyOwner, task);
  gx(134, {mem.u32(task + 52), mem.u32(task + 48), mem.u32(task + 44)});
  const U scale = mem.u32(task + 148);
  gx(19, {scale, scale, scale});
  // Frame 0 of the owner's motion at the time of severing.
  mem.set32(L::kPosePointer, mem.u32(L::kMotionFrames + 4 * static_cast<U>(mem.s16(task + 208))));
  const U root = mem.u32(task + 200);
  for (U k = 0; k < node_children(root); ++k) part_node_draw_rec(node_child(root, k));
  gx(6);
}

template <class L>
void Game<L>::part_node_draw_rec(U node) {
  gx(5);
  gx(18, {mem.u32(node + 4), mem.u32(node + 8), fbits(-mem.f32(node + 12))});
  const U pose = mem.u32(L::kPosePointer) + 6 * mem.u32(node + 56);
  const U piece = mem.u32(L::kBodyOwner);
  const auto angle = [&](U at) { return static_cast<U>(static_cast<I>(mem.s16(pose + at))); };
  gx(134, {0u - angle(16), angle(14) + mem.u32(piece + 68), angle(12) + mem.u32(piece + 76)});
  geo_matrix_position(mem.u32(node), node + 92);
  for (U k = 0; k < node_children(node); ++k) part_node_draw_rec(node_child(node, k));
  gx(6);
}

template void Game<A>::part_tree_detach_severed(U);
template auto Game<A>::part_tree_detach_severed_rec(U, U, U) -> U;
template void Game<A>::body_free_cut_parts(U);
template void Game<A>::part_tree_free_children(U);
template void Game<A>::part_subtree_free(U);
template void Game<A>::severed_part_free(U);
template void Game<A>::body_free_parts(U);
template void Game<A>::enemy_free_extras(U);
template void Game<A>::severed_part_init(U, U);
template void Game<A>::severed_part_fall(U);
template void Game<A>::severed_part_draw(U);
template void Game<A>::part_node_draw_rec(U);

}  // namespace vesk::port

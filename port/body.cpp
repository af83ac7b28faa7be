// Bodies: the part tree of an object built from its body type's definition,
// its motion fields and pose buffers, its body slot and skin records, and the
// creature type's radii and damage counters.
//
// A definition (body or part) in the data ROM: +0 the model, +4..+12 the
// joint offset, +16 bit 0 angles in accumulated form, +20 the joint index,
// +24 the child count, +28 the children's definitions. A node keeps the same
// numbers at its own offsets (see part_init).
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kBodySlotCount = 14;

// The three floats of the heroine's extra skin record before its second block.
constexpr std::uint32_t kHeroineSkinHead[3] = {0x3DAC79DC, 0xBF540CD0, 0xBED34DBB};

}  // namespace

template <class L>
void Game<L>::body_init(U obj, I type, U motion) {
  const U def = mem.u32(L::kBodyDefs + 4 * static_cast<U>(type));
  const U root = mem_alloc(kNodeBytes);
  mem.set32(L::kBodyOwner, obj);
  for (U field : {256u, 210u, 254u, 208u}) mem.set16(obj + field, static_cast<std::uint16_t>(motion));
  mem.set16(obj + 204, static_cast<std::uint16_t>(type));
  mem.set32(obj + 200, root);

  const U tops = mem.u32(def + 24);
  mem.set32(root + 64, obj);
  mem.set32(root + 52, tops);
  mem.set32(root + 56, mem.u32(def + 20));
  mem.set32(root + 36, mem_alloc(4 * tops));

  mem.set32(obj + 248, 0);
  mem.set16(obj + 244, 0);
  mem.set32(obj + 328, 0);
  mem.set32(obj + 324, 0);
  mem.set8(obj + 966, 0);
  mem.set32(obj + 912, 0);
  mem.set16(obj + 736, 255);
  mem.set8(obj + 747, 255);
  mem.set32(obj + 284, L::kPartDrawHook);

  mem.set8(obj + 967, mem.u8(obj + 967) & 0xFD);
  const bool skinned = mem.s16(L::kSkinTemplateOf + 2 * static_cast<U>(type)) != -1;
  mem.set8(obj + 964, static_cast<std::uint8_t>((mem.u8(obj + 964) & 0x0E) | (skinned ? 0x10 : 0)));
  mem.set8(obj + 965, mem.u8(obj + 965) & 0x84);
  for (U k = 0; k < 9; ++k) mem.set32(obj + 288 + 4 * k, 0);

  // Five pose buffers of ((48J + 127) >> 3) bytes, the low two bits cleared.
  const U joints = mem.u32(L::kJointCounts + 4 * static_cast<U>(type));
  const U poseBytes = ((48 * joints + 127) >> 3) & ~3u;
  for (U field : {220u, 224u, 228u, 276u, 280u}) mem.set32(obj + field, mem_alloc(poseBytes));

  const U entry = L::kMotionFrames + 4 * static_cast<U>(mem.s16(obj + 208));
  mem.setf32(obj + 148, 1.0f);
  // With PC Mode's motion image the pose sources are its entries' addresses,
  // which the pose copy reads from the image.
  const U frames = pc_path() && !pmMotionImage.empty() ? entry : mem.u32(entry);
  mem.set32(obj + 216, frames);
  mem.set32(obj + 272, frames);

  mem.set32(root + 28, 0);
  for (U j = 0; j < tops; ++j) body_part_alloc(root, mem.u32(def + 28 + 4 * j), j);

  // A body without a slot keeps an old slot number in +742: its skin would
  // overwrite another body's records, so it gets none.
  if (!body_register(obj)) return;
  if (skinned) skin_template_copy(obj);
  if (mem.s16(obj + 204) == L::kHeroineBody) tamsel_skin_template_copy(obj);
}

template <class L>
bool Game<L>::body_register(U obj) {
  for (U s = 0; s < kBodySlotCount; ++s)
    if (mem.u32(L::kBodySlots + 4 * s) == 0) {
      mem.set32(L::kBodySlots + 4 * s, obj);
      mem.set8(obj + 742, static_cast<std::uint8_t>(s));
      return true;
    }
  for (I s = 0; s < extraBodySlots; ++s) {
    const U slot = body_slot_addr(16 + s);
    if (mem.u32(slot) == 0) {
      mem.set32(slot, obj);
      mem.set8(obj + 742, static_cast<std::uint8_t>(16 + s));
      return true;
    }
  }
  return false;
}

template <class L>
void Game<L>::part_init(U node, U parent, U def) {
  const U owner = mem.u32(L::kBodyOwner);
  mem.set32(node + 60, 0x201);
  mem.set32(node + 64, owner);
  const U model = mem.u32(def);
  mem.set32(node, model);
  const F scale = mem.f32(L::kBodyScales + 4 * static_cast<U>(mem.s16(owner + 204)));
  mem.setf32(node + 116, mem.f32(L::kHitSpheres + 12 + 16 * model) * scale);
  mem.set8(node + 120, 0);
  for (U k = 4; k <= 12; k += 4) mem.set32(node + k, mem.u32(def + k));
  mem.set32(node + 52, mem.u32(def + 24));
  mem.set32(node + 56, mem.u32(def + 20));
  std::uint8_t flags = mem.u8(node + 212) & ~(L::kNodeAccumulated | L::kNodeLayerOne);
  if (mem.u8(def + 16) & 1) flags |= L::kNodeAccumulated;
  const U children = node_children(node);
  mem.set32(node + 36, children != 0 ? mem_alloc(4 * children) : 0);
  const U parentDepth = mem.u32(parent + 28);
  mem.set32(node + 28, parentDepth + 1);
  // A top part follows layer 1 only unless it is the one side of the body
  // that the type's layer bit gives the second layer: joint 1's subtree with
  // the bit clear, every other top part with it set.
  const bool layerOne = parentDepth != 0
                            ? (mem.u8(parent + 212) & L::kNodeLayerOne) != 0
                            : (mem.u32(node + 56) == 1) == ((mem.u8(L::kLayerBits + static_cast<U>(mem.s16(owner + 204))) & 1) != 0);
  if (layerOne) flags |= L::kNodeLayerOne;
  mem.set8(node + 212, flags);
}

template <class L>
void Game<L>::body_part_alloc(U parent, U def, U k) {
  const U node = mem_alloc(kNodeBytes);
  mem.set32(mem.u32(parent + 36) + 4 * k, node);
  mem.set32(node + 48, k);
  mem.set8(parent + 40 + k, 0);
  mem.set32(node + 32, parent);
  part_init(node, parent, def);
  for (U i = 0; i < node_children(node); ++i) body_part_alloc(node, mem.u32(def + 28 + 4 * i), i);
}

template <class L>
void Game<L>::skin_template_copy(U obj) {
  const U t = static_cast<U>(mem.s16(L::kSkinTemplateOf + 2 * static_cast<U>(mem.s16(obj + 204))));
  const U to = mem.u32(L::kSkinBuffers) + L::kSkinRecordBytes * mem.u8(obj + 742) + 12;
  const U from = L::kSkinTemplates + 1600 * t;
  // A size the record cannot hold (a template table never filled) would run
  // over the following slots' records: the copy keeps to its own record.
  constexpr std::uint64_t kRecordWords = (L::kSkinRecordBytes - 12) / 4;
  const U words = static_cast<U>(std::min<std::uint64_t>(10ull * mem.u32(L::kSkinTemplateSizes + 4 * t) + 7, kRecordWords));
  for (U k = 0; k < words; ++k) mem.set32(to + 4 * k, mem.u32(from + 4 * k));
}

template <class L>
void Game<L>::tamsel_skin_template_copy(U obj) {
  const U record = L::kSkinRecordBytes * mem.u8(obj + 742);
  const U first = mem.u32(L::kSkinBuffers + 4) + record + 12;
  for (U k = 0; k < 27; ++k) mem.set32(first + 4 * k, mem.u32(L::kHeroineSkin1 + 4 * k));
  const U second = mem.u32(L::kSkinBuffers + 8) + record;
  for (U k = 0; k < 3; ++k) mem.set32(second + 12 + 4 * k, kHeroineSkinHead[k]);
  for (U k = 0; k < 44; ++k) mem.set32(second + 24 + 4 * k, mem.u32(L::kHeroineSkin2 + 4 * k));
}

template <class L>
void Game<L>::creature_type_setup(U obj) {
  const U type = mem.u32(L::kCreatureType);
  mem.set32(L::kBodyOwner, obj);
  mem.setf32(obj + 148, mem.f32(L::kBodyScales + 4 * type));
  mem.setf32(obj + 144, mem.f32(L::kBodyRadii + 4 * type));
  mem.set8(obj + 744, 255);
  mem.set16(obj + 106, 1);
  mem.set16(obj + 108, 3);
  mem.set8(obj + 743, 255);
  mem.set8(obj + 740, 0);
  mem.set8(obj + 741, 0);
  mem.set16(obj + 104, 0);
  mem.set16(obj + 110, 0);
  mem.set8(obj + 964, static_cast<std::uint8_t>((mem.u8(obj + 964) & 0xF3) | 0x08));
  mem.set8(obj + 967, mem.u8(obj + 967) | 0x08);
  obj_clear_37c(obj);
  part_tree_walk(mem.u32(obj + 200), [this](U node) { part_type_set(node); });
}

template <class L>
void Game<L>::creature_part_types_set(U node) {
  part_type_set(node);
  part_tree_walk(node, [this](U part) { part_type_set(part); });
}

// A node without a model keeps its counter.
template <class L>
void Game<L>::part_type_set(U node) {
  if (mem.u32(node) != 0)
    mem.set8(node + 121, mem.u8(part_row(mem.u32(L::kCreatureType), mem.u32(node + 56)) + 2));
}

template <class L>
void Game<L>::obj_clear_37c(U obj) {
  for (U k = 0; k < 4; ++k) mem.set32(obj + 892 + 4 * k, 0);
}

template void Game<A>::body_init(U, I, U);
template bool Game<A>::body_register(U);
template void Game<A>::part_init(U, U, U);
template void Game<A>::body_part_alloc(U, U, U);
template void Game<A>::skin_template_copy(U);
template void Game<A>::tamsel_skin_template_copy(U);
template void Game<A>::creature_type_setup(U);
template void Game<A>::creature_part_types_set(U);
template void Game<A>::part_type_set(U);
template void Game<A>::obj_clear_37c(U);

}  // namespace vesk::port

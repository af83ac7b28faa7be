// Part damage: what a part's new model means for the rest of the body, by
// creature type (children cut off with blood or silently, stumps, lost-part
// bits), and the blow-off that makes a head a flying piece.
//
// The routines act on the model that the part hit has just given the node;
// any model outside a routine's lists leaves the body as it was. obj is the
// owner, the word at L::kBodyOwner. Lost-part bits in obj+740: 0x01 the head
// (joint 2), 0x02 joint 3, 0x04 joint 6.
#include <algorithm>
#include <initializer_list>

#include "port/game.h"

namespace vesk::port {

namespace {

bool among(std::uint32_t model, std::initializer_list<std::uint32_t> models) {
  return std::find(models.begin(), models.end(), model) != models.end();
}

constexpr std::uint32_t kHeadRole = 1;
constexpr std::uint32_t kBlowOffFall = 0xBCDF0123;  // the float nearest -49 / 1800

}  // namespace

template <class L>
void Game<L>::part_child_sever(U node, U k, bool bleed) {
  mem.set8(node + 40 + k, mem.u8(node + 40 + k) | 1);
  if (!bleed) return;
  const U c = node_child(node, k);
  blood_drip_at(mem.f32(c + 92), mem.f32(c + 96), mem.f32(c + 100));
}

template <class L>
void Game<L>::part_child_sever_first(U node, U joint) {
  for (U k = 0; k < node_children(node); ++k)
    if (mem.u32(node_child(node, k) + 56) == joint) {
      part_child_sever(node, k, true);
      return;
    }
}

// Marks every child at one of the joints, with blood or without.
template <class L>
void Game<L>::part_children_sever(U node, std::initializer_list<U> joints, bool bleed) {
  for (U k = 0; k < node_children(node); ++k)
    if (among(mem.u32(node_child(node, k) + 56), joints)) part_child_sever(node, k, bleed);
}

template <class L>
void Game<L>::part_lost_bits(U bits) {
  const U obj = mem.u32(L::kBodyOwner);
  mem.set8(obj + 740, static_cast<std::uint8_t>(mem.u8(obj + 740) | bits));
}

template <class L>
void Game<L>::part_damage_head_off(U node) {
  part_lost_bits(0x07);
  for (U k = 0; k < node_children(node); ++k) {
    const U joint = mem.u32(node_child(node, k) + 56);
    if (joint == 2) part_child_sever(node, k, true);
    else if (joint == 6 || joint == 3) part_child_sever(node, k, false);
  }
  const U obj = mem.u32(L::kBodyOwner);
  mem.set8(obj + 967, mem.u8(obj + 967) & ~0x08);
}

// The routines whose only rule is the head-off rule, with their models.
#define VESK_HEAD_OFF(name, ...)                                    \
  template <class L>                                                \
  void Game<L>::name(U node) {                                      \
    if (among(mem.u32(node), {__VA_ARGS__})) part_damage_head_off(node); \
  }                                                                 \
  template void Game<A>::name(U);
VESK_HEAD_OFF(part_damage_type11_zom, 1120, 1466, 1935, 5021, 5867, 6464)
VESK_HEAD_OFF(part_damage_type16_zonbiman, 1968)
VESK_HEAD_OFF(part_damage_type12_debu, 5062, 4405, 1363, 4700, 4791, 5978, 5406, 5997, 6485)
VESK_HEAD_OFF(part_damage_type32_gilmoa, 4421, 4920, 5418, 6106)
VESK_HEAD_OFF(part_damage_type31_haris, 3576, 4475, 5520, 6205)
VESK_HEAD_OFF(part_damage_type24_mummy, 2405, 5639, 6725)
VESK_HEAD_OFF(part_damage_type57_mummy2, 2373, 5552, 6631)
#undef VESK_HEAD_OFF

template <class L>
void Game<L>::part_damage_type18_semu(U node) {
  if (!among(mem.u32(node), {383, 1408, 2730, 5250})) return;
  part_lost_bits(0x07);
  part_children_sever(node, {2, 3, 6}, true);
}

template <class L>
void Game<L>::part_damage_type53_tetuman(U node) {
  if (mem.u32(node) != 1842) return;
  part_lost_bits(0x02);
  part_children_sever(node, {3}, false);
}

template <class L>
void Game<L>::part_damage_type01_mon(U node) {
  const U m = mem.u32(node);
  if (among(m, {3213, 3264})) {
    part_lost_bits(0x06);
    part_children_sever(node, {6, 3}, true);
  } else if (among(m, {3214, 3242, 3265})) {
    part_lost_bits(0x01);
    part_child_sever_first(node, 2);
  } else if (m == 3241) {
    part_lost_bits(0x02);
    part_child_sever_first(node, 3);
  } else if (m == 3240) {
    part_lost_bits(0x04);
    part_child_sever_first(node, 6);
  }
}

template <class L>
void Game<L>::part_damage_type00_dkiller(U node) {
  if (among(mem.u32(node), {2127, 2156, 2177, 2188, 2954, 2975})) {
    part_lost_bits(0x01);
    part_child_sever(node, 0, true);
  }
  const U m = mem.u32(node);
  if (among(m, {2117, 2147, 2171, 2182, 2943, 2969})) {
    mem.set8(node + 40, mem.u8(node + 40) | 1);
    return;
  }
  if (m != 1) return;
  // Shot away: the parent becomes the creature's stump, one hit from its next step.
  static constexpr std::pair<U, U> kStumps[] = {{0, 2127}, {8, 2156}, {40, 2954}, {79, 2177}, {80, 2188}, {81, 2975}};
  const U parent = mem.u32(node + 32);
  mem.set8(parent + 121, 1);
  const U type = mem.u32(L::kCreatureType);
  for (const auto& [t, stump] : kStumps)
    if (t == type) mem.set32(parent, stump);
  mem.set8(parent + 120, 1);
}

template <class L>
void Game<L>::part_blow_off(I seat, U node) {
  const U type = mem.u32(L::kCreatureType);
  const I step = mem.s8(node + 120);
  const U joint = mem.u32(node + 56);
  mem.set32(node, step > 1 ? mem.u32(L::kBlowOffModels + 512 * type + 4 * static_cast<U>(step))
                           : mem.u32(L::kHitSphereLists + 900 * type + 20 * joint - 20));
  const U parent = mem.u32(node + 32);
  const U index = mem.u32(node + 48);
  mem.set8(parent + 40 + index, mem.u8(parent + 40 + index) | 1);
  part_tree_detach_severed(parent);
  const U owner = mem.u32(L::kBodyOwner);
  for (U at = L::kDetached; mem.u32(at) != 0; at += 4) {
    const U s = mem.u32(at);
    if (mem.u8(part_row(type, mem.u32(s + 56)) + 3) != kHeadRole) {
      part_subtree_free(s);
      continue;
    }
    const U t = task_create(L::kSeveredPartFall, 968);
    mem.set32(t + 24, owner);
    severed_part_init(t, s);
    mem.setf32(t + 148, mem.f32(L::kBodyScales + 4 * type));
    // Away from the shooter, 0.2 units a frame along the shooter's heading.
    const U heading = mem.u32(mem.u32(seat_record(seat) + 188) + 48);
    gx(33);
    gx(21, {heading + 0x8000});
    const Gxu::Out d = gx(26, {fbits(0), fbits(0), fbits(-0.2f)});
    gx(6);
    mem.set32(t + 136, kBlowOffFall);
    const I r = static_cast<I>(rand()) % 5;
    const F up = pc_path() ? 0.25f + static_cast<F>(r) * 0.01f : 0.25f + static_cast<F>(r) / 100.0f;
    mem.setf32(t + 124, up);
    mem.setf32(t + 120, -d.f(0));
    mem.setf32(t + 128, -d.f(2));
    mem.set32(t + 80, 0);
  }
}

template void Game<A>::part_child_sever(U, U, bool);
template void Game<A>::part_child_sever_first(U, U);
template void Game<A>::part_children_sever(U, std::initializer_list<U>, bool);
template void Game<A>::part_lost_bits(U);
template void Game<A>::part_damage_head_off(U);
template void Game<A>::part_damage_type18_semu(U);
template void Game<A>::part_damage_type53_tetuman(U);
template void Game<A>::part_damage_type01_mon(U);
template void Game<A>::part_damage_type00_dkiller(U);
template void Game<A>::part_blow_off(I, U);

}  // namespace vesk::port

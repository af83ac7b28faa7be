// Prop groups: objects that the event scripts spawn to lay out a set of props
// at once. Each runs once: it creates its children from its own spawn fields
// and a ROM table or a computed layout, leaves the work-memory records some
// children read, and ends. The children's draws are fixed in number and
// order, as every draw advances the one generator.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kKeepHeight = 1u << 12, kGlow = 1u << 26, kIgnoreHits = 1u << 30;
constexpr std::uint32_t kLifeItem = 1u << 5, kGoldCoin = 1u << 6;

// The ROM tables of the groups: rows of 28 bytes (a prop number or a model,
// a point, three angles), the pair lists of kind 139, the z list of kind 131,
// the ball offsets of kind 146 and the crate counts of kind 143.
constexpr std::uint32_t kRows147 = 0xAED50, kRows152 = 0xAF630, kRows148 = 0xAEA40, kRows154 = 0xAF8D0;
constexpr std::uint32_t kRows138 = 0xAA388, kRows138Bytes = 364, kRows138Most = 13;
constexpr std::uint32_t kPairs139 = 0xADF10, kPairs139Bytes = 112, kPairs139Most = 14;
constexpr std::uint32_t kZ131 = 0xAFBC0, kBalls146 = 0xAFB60, kCrates143 = 0xAFBB0;

// The children's routines.
constexpr std::uint32_t kClock = 0x3C0F0, kTable = 0x3B910, kHaguuu = 0x3D190, kDrip = 0x3CB50;
constexpr std::uint32_t kCrate = 0x3DCA0, kBall = 0x3CC90, kFuuu = 0x3C6B0, kLeaves = 0x3C770;
constexpr std::uint32_t kStatuePiece = 0x3EC90, kFruit = 0x3BC40, kDrop = 0x3F600;

}  // namespace

// A child of a group: a prop task of the number, cleared unless asked not to,
// set up from its prop row.
template <class L>
typename Game<L>::U Game<L>::prop_group_child(U routine, I prop, bool clear) {
  const U child = task_create(routine, 968);
  if (clear) task_clear_work(child);
  mem.set16(child + 204, static_cast<std::uint16_t>(prop));
  prop_init(child);
  return child;
}

template <class L>
void Game<L>::prop_group_copy(U child, U group) {
  mem.set16(child + 100, mem.u16(group + 100));
  mem.set16(child + 112, mem.u16(group + 112));
}

// The height children stand on: the group's own with its keep-height bit,
// else the floor.
template <class L>
typename Game<L>::F Game<L>::prop_group_base(U group) {
  return (mem.u32(group + 88) & kKeepHeight) != 0 ? mem.f32(group + 36) : mem.f32(L::kDefaultFloor);
}

namespace {

// A 28-byte row's point and angles onto a child, as they stand.
template <class G>
void rowPose(G& g, std::uint32_t child, std::uint32_t row) {
  for (std::uint32_t k = 0; k < 6; ++k) g.mem.set32(child + 32 + 4 * k, g.mem.u32(row + 4 + 4 * k));
}

// Kinds 147 and 152: rows of offsets from the group.
template <class G>
std::uint32_t offsetRow(G& g, std::uint32_t group, std::uint32_t routine, std::uint32_t row) {
  const std::uint32_t child = g.prop_group_child(routine, g.mem.s16(row));
  g.prop_group_copy(child, group);
  for (std::uint32_t k = 0; k < 3; ++k) {
    g.mem.setf32(child + 32 + 4 * k, g.mem.f32(group + 32 + 4 * k) + g.mem.f32(row + 4 + 4 * k));
    g.mem.set32(child + 44 + 4 * k, g.mem.u32(group + 44 + 4 * k) + g.mem.u32(row + 16 + 4 * k));
  }
  return child;
}

}  // namespace

template <class L>
void Game<L>::kind147_prop_group(U group) {
  if (models_pc()) return task_exit();
  for (U i = 0; i < 15; ++i) {
    const U child = offsetRow(*this, group, kTable, kRows147 + 28 * i);
    if (mem.s16(child + 204) == 4) mem.set32(child + 88, mem.u32(child + 88) | kIgnoreHits);
    if (mem.u32(child + 52) != 0) {
      mem.set32(child + 52, 0);
      mem.set16(child + 100, 28);
    }
  }
  task_exit();
}

template <class L>
void Game<L>::kind152_prop_group(U group) {
  if (pc_path()) return task_exit();
  for (U i = 0; i < 12; ++i) offsetRow(*this, group, kFruit, kRows152 + 28 * i);
  task_exit();
}

template <class L>
void Game<L>::kind148_prop_group(U group) {
  for (U i = 0; i < 4; ++i) {
    const U row = kRows148 + 28 * i;
    const U child = prop_group_child(kHaguuu, mem.s16(group + 204));
    mem.set32(child + 84, mem.u32(row));
    prop_group_copy(child, group);
    mem.setf32(child + 148, 1.0f);
    rowPose(*this, child, row);
    mem.set16(child + 106, 0);
  }
  task_exit();
}

template <class L>
void Game<L>::kind154_prop_group(U group) {
  const double offsets[] = {-750.365, 18.9159, 1158.45};
  for (U i = 0; i < 5; ++i) {
    const U row = kRows154 + 28 * i;
    const U child = prop_group_child(kDrop, mem.s16(group + 204));
    mem.set16(child + 112, mem.u16(group + 112));
    mem.set32(child + 84, mem.u32(row));
    for (U k = 0; k < 3; ++k) {
      mem.setf32(child + 32 + 4 * k, static_cast<F>(static_cast<double>(mem.f32(row + 4 + 4 * k)) + offsets[k]));
      mem.set32(child + 44 + 4 * k, mem.u32(row + 16 + 4 * k));
    }
    mem.setf32(child + 148, 1.0f);
    mem.setf32(child + 124, 0.0f);
    mem.setf32(child + 144, 60.0f);
    mem.set16(child + 100, mem.u16(group + 100));
  }
  task_exit();
}

// The list of a group number ends at a first word of -1; a block holds 13
// rows, so a list without its end stops there.
template <class L>
void Game<L>::kind138_prop_group(U group) {
  const U list = kRows138 + kRows138Bytes * static_cast<U>(static_cast<I>(mem.s16(group + 204)));
  for (U i = 0; i < kRows138Most; ++i) {
    const U row = list + 28 * i;
    if (i > 0 && mem.u32(row) == 0xFFFFFFFF) break;
    const I prop = mem.s16(row);
    const U child = prop_group_child(L::kPropDefault, prop);
    mem.set16(child + 206, 0);
    prop_group_copy(child, group);
    rowPose(*this, child, row);
    U flags = mem.u32(child + 88);
    if (mem.f32(child + 36) != 30.0f) flags |= kKeepHeight;
    mem.setf32(child + 36, mem.f32(child + 36) + mem.f32(prop_row_of(prop) + 44));
    if ((mem.u8(prop_row_of(prop) + 72) & 1) != 0) flags |= kGlow;
    if (prop != 2 && prop != 3 && prop != 34 && prop != 35 && prop != 43) flags |= kIgnoreHits;
    if (prop == 43) {
      const F x = mem.f32(child + 32);
      if (x == 82.9f) mem.set16(child + 206, 35);
      if (x == 97.3f) mem.set16(child + 206, 36);
    }
    if (prop == 2) flags |= kGoldCoin;
    mem.set32(child + 88, flags);
  }
  task_exit();
}

// The pair list ends at an x of -1.0; a block holds 14 pairs.
template <class L>
void Game<L>::kind139_prop_group(U group) {
  const I n = mem.s16(group + 204);
  const U list = kPairs139 + kPairs139Bytes * static_cast<U>(n);
  for (U j = 0; j < kPairs139Most; ++j) {
    const U pair = list + 8 * j;
    if (j > 0 && mem.f32(pair) == -1.0f) break;
    const U child = prop_group_child(L::kPropDefault, n);
    mem.set32(child + 84, 1672);
    prop_group_copy(child, group);
    mem.setf32(child + 36, 0.0f);
    mem.set32(child + 32, mem.u32(pair));
    mem.set32(child + 40, mem.u32(pair + 4));
    if (n == 49 && j == 2) mem.set32(child + 88, mem.u32(child + 88) | kLifeItem);
    if ((n == 50 && j == 0) || (n == 48 && j == 2)) mem.set32(child + 88, mem.u32(child + 88) | kGoldCoin);
  }
  task_exit();
}

template <class L>
void Game<L>::kind131_prop_group(U group) {
  if (pc_path()) return task_exit();
  for (U i = 0; i < 8; ++i) {
    const U child = prop_group_child(L::kPropDefault, 51);
    mem.set32(child + 84, 5276 + 2 * i);
    mem.set16(child + 112, mem.u16(group + 112));
    mem.set32(child + 32, 0x44974AEA);  // 1210.3411
    mem.set32(child + 36, 0xC26C0B43);  // -59.011
    mem.set16(child + 100, mem.u16(group + 100));
    mem.setf32(child + 40, (mem.f32(kZ131 + 4 * i) + -14.0f) + 249.749f);
  }
  task_exit();
}

template <class L>
void Game<L>::kind137_prop_group(U group) {
  if (pc_path()) return task_exit();
  mem.set8(L::kClockState, 0);
  mem.set8(L::kClockState + 1, 0);
  for (I j = 0; j < 3; ++j) {
    const U child = prop_group_child(kClock, mem.s16(group + 204));
    obj_copy_pose(child, group);
    mem.set16(child + 112, mem.u16(group + 112));
    mem.set8(child + 742, static_cast<std::uint8_t>(j));
    mem.set16(child + 100, mem.u16(group + 100));
    if (j == 0) {
      mem.set32(child + 796, 2048);
      mem.set32(child + 800, static_cast<U>(-32));
      mem.set32(child + 804, static_cast<U>(-2));
      mem.set32(child + 760, rand());
      mem.set32(child + 808, rand());
    }
    mem.setf32(child + 36, static_cast<F>(9 * j) + prop_group_base(group));
  }
  task_exit();
}

// Two rows of three across the group's heading, the second through its position.
template <class L>
void Game<L>::kind133_prop_grid(U group) {
  const U w = mem.u32(group + 48);
  const F s = pc_path() ? pc_trig(w, 0) : gx(27, {w}).f(0);
  const F c = pc_path() ? pc_trig(w, 1) : gx(28, {w}).f(0);
  const I prop = mem.s16(group + 204);
  for (I h = -1; h <= 0; ++h) {
    for (I j = -1; j <= 1; ++j) {
      const U child = prop_group_child(kFuuu, prop);
      obj_copy_pose(child, group);
      mem.set16(child + 112, mem.u16(group + 112));
      const F across = static_cast<F>(h) * 6.0f, along = static_cast<F>(j) * 8.0f;
      mem.setf32(child + 32, ((c * across) + mem.f32(group + 32)) - (s * along));
      mem.setf32(child + 36, prop_group_base(group) + mem.f32(prop_row_of(prop) + 44));
      mem.setf32(child + 40, (along * c) + ((s * across) + mem.f32(group + 40)));
      mem.set32(child + 88, mem.u32(child + 88) | kGlow);
    }
  }
  task_exit();
}

template <class L>
void Game<L>::kind144_prop_group(U group) {
  for (U j = 0; j < 4; ++j) {
    const U child = prop_group_child(kDrip, mem.s16(group + 204));
    const I r1 = static_cast<I>(rand());
    mem.setf32(child + 36, -37.0f);
    mem.setf32(child + 32, static_cast<F>(r1 % 60 - 137));
    const I r2 = static_cast<I>(rand());
    mem.setf32(child + 124, 0.0f);
    mem.set32(child + 44, 0);
    mem.set8(child + 742, static_cast<std::uint8_t>(j));
    mem.set32(child + 48, 0);
    mem.set32(child + 52, 0);
    mem.set32(child + 88, mem.u32(child + 88) | kGlow);
    mem.setf32(child + 40, static_cast<F>(r2 % 400 - 170));
  }
  task_exit();
}

// Three stacks of crates by the chapter's counts; each stack has marks for
// five levels, so a larger count stops at five.
template <class L>
void Game<L>::kind143_prop_group(U group) {
  const U chapter = mem.u8(L::kChapter);
  const bool second = chapter == 2;
  for (U j = 0; j < 3; ++j) {
    const U count = std::min<U>(mem.u8(kCrates143 + 3 * chapter + j), L::kCrateLevels);
    for (U b = 0; b < count; ++b) {
      const U child = prop_group_child(kCrate, second ? 109 : 24);
      obj_copy_pose(child, group);
      mem.set16(child + 112, mem.u16(group + 112));
      mem.set32(child + 808, j);
      mem.set8(child + 742, static_cast<std::uint8_t>(b));
      mem.set16(child + 100, mem.u16(group + 100));
      mem.setf32(child + 36, static_cast<F>(b) * 4.2f + mem.f32(L::kDefaultFloor));
      const F z = second ? mem.f32(group + 40) + static_cast<F>(9 * j) : mem.f32(group + 40) - static_cast<F>(j) * 6.5f;
      mem.setf32(child + 40, z);
      mem.setf32(L::kCrateZ + 4 * j, z);
      mem.setf32(child + 124, 0.0f);
      crate_drift(child);
      mem.set8(crate_mark(j, b), 1);
    }
  }
  task_exit();
}

// Five balls of a set (prop numbers 56 and 57); the records of other sets
// would lie over the leaves and the crate marks, so those make nothing.
template <class L>
void Game<L>::kind146_prop_group(U group) {
  if (pc_path()) return task_exit();
  const U set = (mem.u8(group + 204) - 56u) & 0xFF;
  if (set > 1) return task_exit();
  const I prop = mem.s16(group + 204);
  for (U u = 0; u < 5; ++u) {
    const U ball = L::kBallRecords + 120 * set + 24 * u;
    const U offset = kBalls146 + 40 * set + 8 * u;
    const U child = prop_group_child(kBall, prop);
    const U r1 = rand();
    mem.set32(child + 84, 2884 + 4 * (set + u) + r1 % 5);
    mem.set32(child + 824, r1 % 5);
    const F x = mem.f32(offset) + mem.f32(group + 32), z = mem.f32(offset + 4) + mem.f32(group + 40);
    mem.setf32(ball, x);
    mem.setf32(child + 32, x);
    mem.set32(ball + 4, mem.u32(group + 36));
    mem.set32(child + 36, mem.u32(group + 36));
    mem.setf32(ball + 8, z);
    mem.setf32(child + 40, z);
    mem.set32(child + 52, rand());
    mem.set16(child + 112, mem.u16(group + 112));
    mem.set32(child + 836, mem.u32(group + 32));
    mem.set32(child + 820, u);
    mem.setf32(ball + 12, 0.0f);
    mem.set32(child + 840, mem.u32(group + 40));
    mem.setf32(ball + 16, 0.0f);
    mem.setf32(ball + 20, 0.0f);
    mem.set16(child + 100, mem.u16(group + 100));
  }
  task_exit();
}

// One leaves prop and 32 leaf records: 24 around the group, 8 far away.
template <class L>
void Game<L>::kind136_prop_group(U group) {
  prop_group_child(kLeaves, mem.s16(group + 204), false);
  const F gx0 = mem.f32(group + 32), gy = mem.f32(group + 36), gz = mem.f32(group + 40);
  const auto r = [&](I m, I less) { return prop_scaled(static_cast<I>(rand() % static_cast<U>(m)) - less, 10); };
  for (U leaf = 0; leaf < 32; ++leaf) {
    const U rec = L::kLeafRecords + 24 * leaf;
    if (leaf < 24) {
      mem.setf32(rec, gx0 + r(61, 30));
      mem.setf32(rec + 4, (r(81, 30) + gy) + 4.0f);
      mem.setf32(rec + 12, 0.0f);
      mem.setf32(rec + 8, r(91, 30) + gz);
      mem.setf32(rec + 20, 0.0f);
      mem.set32(rec + 16, rand());
      mem.set32(L::kLeafWords + 4 * leaf, rand());
    } else {
      mem.setf32(rec, r(301, 150) + 160.0f);
      mem.setf32(rec + 4, mem.f32(L::kDefaultFloor) + 0.5f);
      mem.setf32(rec + 12, 0.0f);
      mem.setf32(rec + 8, r(51, 25) + 10.0f);
      mem.setf32(rec + 20, 0.0f);
      mem.set32(rec + 16, rand() % 65535);
    }
  }
  task_exit();
}

// Five statue pieces; their records are neither cleared nor set up from a row.
template <class L>
void Game<L>::kind151_prop_group(U group) {
  for (U j = 0; j < 5; ++j) {
    const U child = task_create(kStatuePiece, 968);
    mem.set16(child + 204, mem.u16(group + 204));
    mem.set32(child + 88, mem.u32(child + 88) | 0x1401);
    mem.setf32(child + 32, mem.f32(group + 32) + prop_scaled(static_cast<I>(rand() % 50), 10));
    mem.set32(child + 36, mem.u32(group + 36));
    const I rz = static_cast<I>(rand() % 50);
    mem.set32(child + 84, 5027 + (j & 1));
    mem.setf32(child + 124, 0.0f);
    mem.setf32(child + 128, 0.0f);
    mem.setf32(child + 40, prop_scaled(rz, 10) + mem.f32(group + 40));
    mem.setf32(child + 136, -0.01f - prop_scaled(static_cast<I>(rand() % 20), 1000));
    mem.set32(child + 796, static_cast<U>(static_cast<I>(rand() & 0x7FF) - 1024));
    mem.set32(child + 800, static_cast<U>(static_cast<I>(rand() & 0x7FF) - 1024));
    mem.setf32(child + 148, 0.4f);
    mem.set16(child + 106, 0);
    mem.setf32(child + 144, 2.5f);
  }
  task_exit();
}

template typename Game<A>::U Game<A>::prop_group_child(U, I, bool);
template void Game<A>::prop_group_copy(U, U);
template typename Game<A>::F Game<A>::prop_group_base(U);
template void Game<A>::kind137_prop_group(U);
template void Game<A>::kind139_prop_group(U);
template void Game<A>::kind147_prop_group(U);
template void Game<A>::kind148_prop_group(U);
template void Game<A>::kind144_prop_group(U);
template void Game<A>::kind143_prop_group(U);
template void Game<A>::kind146_prop_group(U);
template void Game<A>::kind131_prop_group(U);
template void Game<A>::kind133_prop_grid(U);
template void Game<A>::kind136_prop_group(U);
template void Game<A>::kind151_prop_group(U);
template void Game<A>::kind152_prop_group(U);
template void Game<A>::kind154_prop_group(U);
template void Game<A>::kind138_prop_group(U);

}  // namespace vesk::port

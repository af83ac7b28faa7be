// Drawing ror Azavedu: the boss's draw with its shadow, skin flag, motion
// advance and view position, and the part draw hooks the body drawing calls
// for each part. The armoured body's hook keeps the hit box on its part,
// records the hand matrices of the skin, the reference point and each part's
// matrix; once the armour is off the parts pick their models by their hit
// counts and the plate counters, and the chest and decorations add models.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kColumnModels = 0xCA920;   // six signed 16-bit models a role class
constexpr U kOffRoutines = 0xCABB0;    // the armour-off draw routine a role class
constexpr U kPairCounters = 0xCAC00;   // a pair part's plate counter number
constexpr U kNeighbours = 0xCA8D0;     // two signed 16-bit neighbour counters a pair number
constexpr U kDecorationLists = 0xCAA00;  // six signed bytes a role class, ended by -1
constexpr U kDecorations = 0xCAA70;    // 24 bytes a row: float x, y, z, angles a, b, c
constexpr U kReferenceClass = 0x14A4BC;
constexpr U kPlate = 0x9A2A0, kChest = 0x9A2E0, kWaist = 0x9A450, kPair = 0x9A550;
constexpr U kSkinFlag = 0x10;
constexpr U kShotBits = 0x106;
constexpr I kHandA = 8, kHandB = 9;
// The part matrices stop short of the armour hit word.
constexpr I kMatrixClasses = 19;
constexpr U kGlowFirst = 4250, kDecorationFirst = 4280, kWaistModel = 4223;
constexpr U kChestLeft = 4241, kChestRight = 4242, kChestLow = 4243;
constexpr float kHitBoxPoint[3] = {2.5f, -2.1f, -0.8f};
constexpr float kGlowPoint[3] = {1.7165f, -1.1432f, 1.556f};

}  // namespace

template <class L>
void Game<L>::chariot_draw(U obj) {
  mem.set32(obj + 80, mem.u32(obj + 80) + 1);
  shadow_setup(mem.f32(L::kDefaultFloor));
  chariot_skin_flag(obj);
  object_draw(obj);
  // The advance an act set moves the pose of the next draw.
  const U rec = chariot_rec(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + mem.u32(rec));
  mem.set32(rec, 0);
  const Gxu::Out v = boss_stored_xform(5, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40));
  for (U k = 0; k < 3; ++k) mem.set32(obj + 152 + 4 * k, v.words[k]);
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kShotBits);
  depth_list_add(obj);
}

template <class L>
void Game<L>::chariot_skin_flag(U obj) {
  const std::uint8_t flags = mem.u8(obj + 964);
  const bool skin = mem.s32(L::kChariotPlates + 4 * 10) > 0;
  mem.set8(obj + 964, static_cast<std::uint8_t>(skin ? flags | kSkinFlag : flags & ~kSkinFlag));
}

template <class L>
void Game<L>::chariot_part_draw_hook(U node) {
  const U obj = mem.u32(L::kBodyOwner);
  const I role = chariot_role_class(node);
  if (role == kHandA) {
    // The hit box sits on a point of this part, in world space.
    const U box = mem.u32(obj + 864);
    const auto [x, y, z] = kHitBoxPoint;
    Gxu::Out w;
    if (pc_path()) {
      const auto p = pm_cur().apply(x, y, z);
      w = boss_stored_xform(1, fbits(p[0]), fbits(p[1]), fbits(p[2]));
    } else {
      gx(5);
      gx(119, {1});
      w = gx(26, {fbits(x), fbits(y), fbits(z)});
      gx(6);
    }
    for (U k = 0; k < 3; ++k) mem.set32(box + 32 + 4 * k, w.words[k]);
  }
  chariot_hand_matrix(role);
  chariot_home_point(role);
  if (role >= 0 && role < kMatrixClasses) {
    const Gxu::Out m = gx(17);
    const U at = L::kChariotPartMatrices + 48 * static_cast<U>(role);
    for (U k = 0; k < 12; ++k) mem.set32(at + 4 * k, m.words[k]);
  }
  geo_draw_model(mem.u32(node));
}

// The hand matrices and the part matrix table take the coprocessor's current
// matrix on both paths: the parts' models are drawn with it, so the skin
// stretched between the hands and the armour pieces that leave from the
// plates start on the parts as drawn. (The hit box and the reference point
// are not drawn; they follow the host's matrix on the host path.)
template <class L>
void Game<L>::chariot_hand_matrix(I role) {
  if (role != kHandA && role != kHandB) return;
  const U to = mem.u32(L::kBodyOwner) + (role == kHandA ? 388 : 436);
  const Gxu::Out m = gx(17);
  for (U k = 0; k < 12; ++k) mem.set32(to + 4 * k, m.words[k]);
}

template <class L>
void Game<L>::chariot_home_point(I role) {
  if (role != mem.s32(kReferenceClass)) return;
  Gxu::Out t;
  if (pc_path()) {
    for (U k = 0; k < 3; ++k) t.putf(pm_cur().m[9 + k]);
  } else {
    t = gx(32);
  }
  const Gxu::Out w = boss_stored_xform(1, t.words[0], t.words[1], t.words[2]);
  const U obj = mem.u32(L::kBodyOwner);
  for (U k = 0; k < 3; ++k) mem.set32(obj + 724 + 4 * k, w.words[k]);
}

template <class L>
void Game<L>::chariot_part_draw_dispatch(U node) {
  const I role = chariot_role_class(node);
  const U routine = mem.u32(kOffRoutines + 4 * static_cast<U>(role));
  switch (routine) {
    case kPlate: return chariot_part_draw_plate(node);
    case kChest: return chariot_part_draw_chest(node);
    case kWaist: return chariot_part_draw_waist(node);
    case kPair: return chariot_part_draw_pair(node);
    default: return call_routine(routine, node);
  }
}

template <class L>
void Game<L>::chariot_plate_model(U node, I column) {
  const U row = kColumnModels + 12 * static_cast<U>(chariot_role_class(node));
  mem.set32(node, static_cast<U>(static_cast<I>(mem.s16(row + 2 * static_cast<U>(column)))));
  chariot_part_draw(node);
}

template <class L>
void Game<L>::chariot_part_draw_plate(U node) {
  const I h = mem.s8(node + 121);
  chariot_plate_model(node, h == 2 ? 0 : h == 1 ? 1 : 2);
}

// The chest by the counters of its halves (0, 1), its sides (3, 6) and the
// waist's second half (10); the extra models come first.
template <class L>
void Game<L>::chariot_part_draw_chest(U node) {
  const auto up = [&](U n) { return mem.s32(L::kChariotPlates + 4 * n) > 0; };
  const auto glow = [&] {
    gx(5);
    gx(18, {fbits(kGlowPoint[0]), fbits(kGlowPoint[1]), fbits(kGlowPoint[2])});
    geo_draw_model(kGlowFirst + static_cast<U>(mem.s32(L::kSpriteFrame) % 30));
    gx(6);
  };
  const bool a = up(0), b = up(1);
  I column = 0;
  if (!a && !b) {
    if (up(3)) geo_draw_model(kChestRight);
    if (up(6)) geo_draw_model(kChestLeft);
    glow();
    column = up(10) ? 4 : 1;
  } else if (a && !b) {
    if (up(6)) geo_draw_model(kChestLeft);
    glow();
    if (!up(10)) geo_draw_model(kChestLow);
    column = 3;
  } else if (!a && b) {
    if (up(3)) geo_draw_model(kChestRight);
    if (!up(10)) geo_draw_model(kChestLow);
    column = 2;
  } else {
    if (!up(10)) geo_draw_model(kChestLow);
  }
  chariot_plate_model(node, column);
}

template <class L>
void Game<L>::chariot_part_draw_waist(U node) {
  const auto up = [&](U n) { return mem.s32(L::kChariotPlates + 4 * n) > 0; };
  I column;
  if (up(9))
    column = 0;
  else if (up(14))
    column = up(11) ? 5 : 4;
  else if (up(11))
    column = 3;
  else
    column = up(10) ? 2 : 1;
  const bool skin = (mem.u8(mem.u32(L::kBodyOwner) + 964) & kSkinFlag) != 0;
  if (column != 1 && !skin) geo_draw_model(kWaistModel);
  chariot_plate_model(node, column);
}

template <class L>
void Game<L>::chariot_part_draw_pair(U node) {
  const auto up = [&](I n) { return n >= 0 && mem.s32(L::kChariotPlates + 4 * static_cast<U>(n)) > 0; };
  const I b = mem.s8(kPairCounters + static_cast<U>(chariot_role_class(node)));
  const U neighbours = kNeighbours + 4 * static_cast<U>(b);
  const bool f = up(mem.s16(neighbours)), i = up(mem.s16(neighbours + 2));
  chariot_plate_model(node, up(b) ? 0 : f && i ? 2 : f ? 4 : i ? 3 : 1);
}

template <class L>
void Game<L>::chariot_part_draw(U node) {
  const I role = chariot_role_class(node);
  chariot_hand_matrix(role);
  chariot_home_point(role);
  if (mem.s8(node + 121) > 0) {
    const U obj = mem.u32(L::kBodyOwner);
    const U list = kDecorationLists + 6 * static_cast<U>(role);
    for (U k = 0; k < 6; ++k) {
      const I n = mem.s8(list + k);
      if (n == -1) break;
      const U row = kDecorations + 24 * static_cast<U>(n);
      gx(5);
      gx(18, {mem.u32(row), mem.u32(row + 4), fbits(-mem.f32(row + 8))});
      gx(134, {0u - mem.u32(row + 20), mem.u32(row + 16), mem.u32(row + 12)});
      geo_draw_model(kDecorationFirst + static_cast<U>(mem.s32(obj + 80) % 30));
      gx(6);
    }
  }
  geo_draw_model(mem.u32(node));
}

template void Game<A>::chariot_draw(U);
template void Game<A>::chariot_skin_flag(U);
template void Game<A>::chariot_part_draw_hook(U);
template void Game<A>::chariot_hand_matrix(I);
template void Game<A>::chariot_home_point(I);
template void Game<A>::chariot_part_draw_dispatch(U);
template void Game<A>::chariot_plate_model(U, I);
template void Game<A>::chariot_part_draw_plate(U);
template void Game<A>::chariot_part_draw_chest(U);
template void Game<A>::chariot_part_draw_waist(U);
template void Game<A>::chariot_part_draw_pair(U);
template void Game<A>::chariot_part_draw(U);

}  // namespace vesk::port

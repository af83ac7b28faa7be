// The event operations that set up a scene's look and rules: the drawn zone,
// the room bounds, the floor height, the sky, the HUD state, the attack-place
// rule, the palette's colour rows, texture areas, sounds and the shadow
// light. None of them waits; each steps over its operands.
#include "port/game.h"

namespace vesk::port {

namespace {

// The address of the room-bounds table last loaded.
constexpr std::uint32_t kRoomTable = 0x543490;
// Colour rows 2 to 5: their default entries (signed halves), and a word a
// colour set, the address of its variants by blood setting.
constexpr std::uint32_t kDefaultRows = 0xC5870, kColourSets = 0xC5A40;
constexpr std::uint32_t kStatusCleared = 2;  // the status bit CLRGFST clears

}  // namespace

template <class L>
auto Game<L>::evt_operand(U k) -> U {
  return mem.u32(mem.u32(L::kScriptOp) + 4 * k);
}

template <class L>
void Game<L>::evt_advance(U bytes) {
  mem.set32(L::kScriptOp, mem.u32(L::kScriptOp) + bytes);
}

template <class L>
void Game<L>::evt_byte_op(U address) {
  mem.set8(address, static_cast<std::uint8_t>(evt_operand(1)));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_BGTB() {
  evt_byte_op(L::kCameraZone);
}

template <class L>
void Game<L>::evt_CHGSM() {
  evt_byte_op(L::kLetterboxTarget);
}

template <class L>
void Game<L>::evt_NCHGCF() {
  evt_byte_op(L::kSceneByte);
}

template <class L>
void Game<L>::evt_ATCMD() {
  evt_byte_op(L::kBothPlacesAttack);
}

template <class L>
void Game<L>::evt_SKYKD() {
  evt_byte_op(L::kScreenKind);
}

template <class L>
void Game<L>::evt_SKYTB() {
  evt_byte_op(L::kScreenLayerOn);
}

template <class L>
void Game<L>::evt_BSFT() {
  mem.set16(L::kClockHold, static_cast<std::uint16_t>(evt_operand(1)));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_WLTB() {
  const U a = evt_operand(1);
  for (U k = 0; k < 5; ++k) mem.set32(L::kRoomBounds + 4 * k, mem.u32(a + 4 * k));
  mem.set32(kRoomTable, a);
  mem.set32(L::kRoomBounds + 20, mem.u32(a + 20));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_CLRGFST() {
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kStatusCleared);
  evt_advance(4);
}

template <class L>
void Game<L>::evt_FKRTB() {
  mem.set32(L::kDefaultFloor, mem.u32(evt_operand(1)));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_SNDON() {
  sound_cue(evt_operand(1));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_GGSET() {
  const U set = evt_operand(1);
  if (set == 0xFFFFFFFF) {
    for (I row = 2; row < 6; ++row) {
      const I v = mem.s16(kDefaultRows + 2 * static_cast<U>(row - 2));
      if (v != -1) color_row_set(row, v);
    }
  } else {
    const U variants = mem.u32(kColourSets + 4 * set);
    const U chosen = mem.u32(variants + 4 * mem.u8(L::kBlood));
    const U first = mem.u32(variants), second = mem.u32(variants + 4);
    for (I row = 2; row < 6; ++row) {
      const U i = 2 * static_cast<U>(row - 2);
      const I v = mem.s16(chosen + i);
      if (v == -1) continue;
      color_row_set(row, v);
      // A row whose colour differs between the set's first two variants
      // follows the blood setting.
      if (mem.u16(first + i) != mem.u16(second + i)) ggset_blood_row(row);
    }
  }
  evt_advance(8);
}

template <class L>
void Game<L>::evt_GGCOL() {
  color_row_set(static_cast<I>(evt_operand(1)), static_cast<I>(evt_operand(2)));
  evt_advance(12);
}

template <class L>
void Game<L>::evt_TEXCHG() {
  texture_area_load(evt_operand(1), -1);
  evt_advance(8);
}

template <class L>
void Game<L>::evt_SHDWLT() {
  shadow_light_reset(evt_operand(1), evt_operand(2));
  evt_advance(12);
}

template <class L>
void Game<L>::shadow_light_reset(U a, U b) {
  mem.set32(L::kShadowLight, a);
  mem.set32(L::kShadowLight + 4, b);
  mem.set32(L::kShadowCache, a);
  mem.set32(L::kShadowCache + 4, b);
  gx(33);
  gx(21, {mem.u32(L::kShadowLight + 4)});
  gx(20, {mem.u32(L::kShadowLight)});
  const Gxu::Out v = gx(26, {0, 0, fbits(1.0f)});
  gx(6);
  // S flattens a point onto the plane y = 0 along the light.
  const F k = -1.0f / v.f(1);
  const std::array<F, 12> s = {1.0f, 0.0f, 0.0f, k * v.f(0), k * v.f(1) + 1.0f, k * v.f(2), 0.0f, 0.0f, 1.0f, 0, 0, 0};
  std::array<U, 12> words;
  for (U i = 0; i < 12; ++i) words[i] = fbits(s[i]);
  gx(5);
  Gxu::Out out;
  copro(9, words.data(), 12, out);
  gx(118, {1});
  gx(117, {3});
  gx(6);
  // The plane y = 0 ({nx, ny, nz, d}), then S from its last row on.
  for (U i = 0; i < 4; ++i) mem.setf32(L::kShadowPlane + 4 * i, i == 1 ? 1.0f : 0.0f);
  for (U i = 8; i < 12; ++i) mem.set32(L::kShadowMatrix + 4 * i, words[i]);
  for (U i = 0; i < 8; ++i) mem.set32(L::kShadowMatrix + 4 * i, words[i]);
}

template auto Game<A>::evt_operand(U) -> U;
template void Game<A>::evt_advance(U);
template void Game<A>::evt_byte_op(U);
template void Game<A>::evt_BGTB();
template void Game<A>::evt_CHGSM();
template void Game<A>::evt_NCHGCF();
template void Game<A>::evt_ATCMD();
template void Game<A>::evt_SKYKD();
template void Game<A>::evt_SKYTB();
template void Game<A>::evt_BSFT();
template void Game<A>::evt_WLTB();
template void Game<A>::evt_CLRGFST();
template void Game<A>::evt_FKRTB();
template void Game<A>::evt_SNDON();
template void Game<A>::evt_GGSET();
template void Game<A>::evt_GGCOL();
template void Game<A>::evt_TEXCHG();
template void Game<A>::evt_SHDWLT();
template void Game<A>::shadow_light_reset(U, U);

}  // namespace vesk::port

// The heroine's skin patches: two small polygon blocks that span the seams
// between two of her parts. Each draw carries the seam vertices from the
// frame of one part (matrix slot B, obj+676) into the frame of the other
// (slot A, obj+628), uploads both blocks to the geometrizer's polygon RAM
// and draws them there in slot A's frame.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kSlotA = 628, kSlotB = 676;
constexpr std::uint32_t kPolygonRamAt = 0x51E8CC;  // where the next polygon-RAM upload goes

// A patch: its skin buffer word, its seam vertices (three floats each, in
// slot B's frame) with their index words and slot map in the program ROM,
// its polygon count and the two header words of its draw.
struct SeamPatch {
  std::uint32_t buffer, vertices, count, indexWords, slotMap, polygons, head0, head1;
};
constexpr SeamPatch kPatches[] = {
    {BodyLayout::kSkinBuffers + 4, 0x21770, 2, 0x217E8, 0x217C0, 2, 0x80172, 0x8017E},
    {BodyLayout::kSkinBuffers + 8, 0x21790, 3, 0x217F0, 0x217D0, 4, 0x80182, 0x8019A},
};

}  // namespace

template <class L>
auto Game<L>::gx_matrix(I fn, U at) -> Gxu::Out {
  U words[12];
  for (U k = 0; k < 12; ++k) words[k] = mem.u32(at + 4 * k);
  Gxu::Out out;
  copro(fn, words, 12, out);
  return out;
}

// The seam vertices through B then the inverse of A, into their vertex slots
// (slot -1: the three words at record + 24).
template <class L>
void Game<L>::tamsel_skin_build(U obj) {
  gx_matrix(127, obj + kSlotA);
  gx(122);
  gx_matrix(9, obj + kSlotB);
  const I slot = mem.s8(obj + 742);
  for (const SeamPatch& p : kPatches) {
    const U record = mem.u32(p.buffer) + L::kSkinRecordBytes * static_cast<U>(slot);
    for (U k = 0; k < p.count; ++k) {
      const U v = p.vertices + 12 * k;
      const Gxu::Out w = gx(26, {mem.u32(v), mem.u32(v + 4), mem.u32(v + 8)});
      const I to = mem.s32(p.slotMap + 4 * mem.u32(p.indexWords + 4 * k));
      const U at = to == -1 ? record + 24 : record + 12 + 40 * static_cast<U>(to);
      for (U j = 0; j < 3; ++j) mem.set32(at + 4 * j, w.words[j]);
    }
  }
  gx(6);
}

template <class L>
void Game<L>::tamsel_skin_draw(U obj) {
  tamsel_skin_build(obj);
  const U g = mem.u32(kPolygonRamAt);
  const I slot = mem.s8(obj + 742);
  U at = g;
  for (const SeamPatch& p : kPatches) {
    at = geo_polygon_ram_write(mem.u32(p.buffer) + L::kSkinRecordBytes * static_cast<U>(slot) + 12, at, p.polygons);
    mem.set32(kPolygonRamAt, at);
  }
  gx(33);
  gx_matrix(9, obj + kSlotA);
  const Gxu::Out m = gx(17);
  hw_write32(L::kMatrixSelect, L::kMatrixSelectWord);
  for (U k = 0; k < 12; ++k) hw_write32(mem.u32(L::kGeoDataPort), m.words[k]);
  U block = g;
  for (const SeamPatch& p : kPatches) {
    hw_write32(L::kBlockDraw, L::kBlockDrawWord);
    const U port = mem.u32(L::kGeoDataPort);
    for (U w : {p.head0, p.head1, block, p.polygons}) hw_write32(port, w);
    block += 10 * p.polygons + 7;
  }
  gx(6);
}

template auto Game<A>::gx_matrix(I, U) -> Gxu::Out;
template void Game<A>::tamsel_skin_build(U);
template void Game<A>::tamsel_skin_draw(U);

}  // namespace vesk::port

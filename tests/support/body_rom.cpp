/*
 * Lays out body tables in emulated memory, so that game code reading them finds consistent
 * records. Part definitions and motion frames share one cursor, which only moves forward, and
 * their addresses go into tables indexed by body type or motion number. The other setters write
 * straight into fixed table slots. The heap walk at the end only reads.
 */
#include "tests/support/body_rom.h"

namespace vesk::test {

using L = port::A;

BodyRom::BodyRom(port::Mem& m) : mem(m) {
  mem.map(0x118000, 0x34000);
  mem.map(0x2F80000, 0x10000);
  for (U type = 0; type < 96; ++type) mem.set16(L::kSkinTemplateOf + 2 * type, 0xFFFF);
}

// Children are written first because the parent's record ends with their addresses. With the
// cursor at 0xD0000, two leaves take 0xD0000 and 0xD001C, and their parent lands at 0xD0038.
BodyRom::U BodyRom::writePart(const PartDef& part) {
  std::vector<U> children;
  for (const PartDef& c : part.children) children.push_back(writePart(c));
  const U at = next_;
  next_ += 28 + 4 * static_cast<U>(children.size());
  port::Mem& m = mem;
  m.set32(at, part.model);
  m.setf32(at + 4, part.x);
  m.setf32(at + 8, part.y);
  m.setf32(at + 12, part.z);
  m.set8(at + 16, part.accumulated ? 1 : 0);
  m.set32(at + 20, part.joint);
  m.set32(at + 24, static_cast<U>(children.size()));
  for (std::size_t k = 0; k < children.size(); ++k) m.set32(at + 28 + 4 * static_cast<U>(k), children[k]);
  return at;
}

BodyRom::U BodyRom::body(int type, U rootJoint, const std::vector<PartDef>& tops, U joints) {
  const U def = writePart({.model = 0, .joint = rootJoint, .children = tops});
  mem.set32(L::kBodyDefs + 4 * static_cast<U>(type), def);
  mem.set32(L::kJointCounts + 4 * static_cast<U>(type), joints);
  return def;
}

void BodyRom::layerBit(int type, bool set) { mem.set8(L::kLayerBits + static_cast<U>(type), set ? 1 : 0); }

void BodyRom::scale(int index, float value) { mem.setf32(L::kBodyScales + 4 * static_cast<U>(index), value); }

void BodyRom::bodyRadius(int creatureType, float value) {
  mem.setf32(L::kBodyRadii + 4 * static_cast<U>(creatureType), value);
}

void BodyRom::partRow(int index, U joint, std::uint8_t hits, std::uint8_t role, std::uint8_t hitClass) {
  // A row holds 31 joints of 8 bytes, so joint 31 would write into the next index's row.
  const U row = L::kPartTable + 248 * static_cast<U>(index) + 8 * joint;
  mem.set8(row + 2, hits);
  mem.set8(row + 3, role);
  mem.set8(row + 4, hitClass);
}

void BodyRom::hitSphere(U model, float x, float y, float z, float radius) {
  const U at = L::kHitSpheres + 16 * model;
  mem.setf32(at, x);
  mem.setf32(at + 4, y);
  mem.setf32(at + 8, z);
  mem.setf32(at + 12, radius);
}

void BodyRom::skinTemplate(int type, int number, U c, U first) {
  const U t = static_cast<U>(number);
  mem.set16(L::kSkinTemplateOf + 2 * static_cast<U>(type), static_cast<std::uint16_t>(number));
  mem.set32(L::kSkinTemplateSizes + 4 * t, c);
  // All 400 words are filled whatever c is.
  for (U k = 0; k < 400; ++k) mem.set32(L::kSkinTemplates + 1600 * t + 4 * k, first + k);
}

BodyRom::U BodyRom::motion(int number, const std::vector<std::vector<std::uint8_t>>& frames) {
  const U at = next_;
  for (const auto& frame : frames) {
    for (std::uint8_t b : frame) mem.set8(next_++, b);
    // The next frame starts on a word boundary: an 18-byte pose takes 20 bytes.
    next_ = (next_ + 3) & ~3u;
  }
  mem.set32(L::kMotionFrames + 4 * static_cast<U>(number), at);
  mem.set32(L::kMotionLengths + 4 * static_cast<U>(number), static_cast<U>(frames.size()));
  return at;
}

std::vector<std::uint32_t> heapBlocksInUse(port::Mem& mem) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t at = L::kHeapBase + 16; at < L::kHeapEnd - 4;) {
    const auto h = static_cast<std::int32_t>(mem.u32(at));
    if (h > 0) out.push_back(at + 12);
    // Sizes count 32-bit words, header included; a negative header is a free block, and bit 30 is
    // a flag, not size.
    const std::int32_t size = h < 0 ? -h : h & ~0x40000000;
    // A zero size would otherwise loop forever.
    if (size < 4) break;
    at += 4 * static_cast<std::uint32_t>(size);
  }
  return out;
}

}  // namespace vesk::test

// Skins: short polygon streams whose joint vertices follow a body's pose.
#include <algorithm>
#include <cstring>

#include "assets/arcade_source.h"
#include "assets/region_reader.h"

namespace vesk {

namespace {

constexpr std::uint64_t kPartTables = 0x1184E0;
// 31 slots of 8 bytes each; the kind is byte 3 of a slot.
constexpr std::uint64_t kPartTable = 248;
constexpr std::uint64_t kSkinBodies = 0x20E40;
constexpr std::uint64_t kSkinTexture = 0x20F00;
constexpr std::uint64_t kBodyPolygonCounts = 0xF8D220;
constexpr std::uint64_t kBodyStreams = 0xF803A0;
constexpr std::uint64_t kBodyJointPoints = 0xF8B2A0;
constexpr std::uint64_t kBodyJointIndexes = 0xF8CCE0;
constexpr std::uint64_t kBodySlotLists = 0xF8C260;
constexpr std::uint64_t kBodyCopies = 0xF8D290;
constexpr std::uint32_t kNoSkin = 0xFFFFFFFFu;
constexpr int kBodies = 28;

// The second variant of skin 34 lies in the program region.
constexpr std::int32_t kVariantSkin = 34;
constexpr std::uint64_t kVariantStream = 0x21640;
// The size that skinInfo works out for two polygons: 40 * 2 + 28 = 108.
constexpr std::uint64_t kVariantStreamBytes = 108;
constexpr std::uint64_t kVariantPoints[2] = {0x21770, 0x2177C};
constexpr std::uint64_t kVariantSlots = 0x217C0;
constexpr std::uint64_t kVariantSlotIndexes[2] = {0x217E8, 0x217EC};

// The highest slot (0-30) of a skin's part table whose kind is `kind`; -1 none.
std::int32_t lastSlotOfKind(const RegionReader& program, std::int32_t skin, std::uint8_t kind) {
  for (std::int32_t slot = 30; slot >= 0; --slot) {
    std::uint8_t k = 0;
    // The read must succeed before k is compared, so a slot outside the region matches no kind,
    // not even 0.
    if (program.read(kPartTables + kPartTable * static_cast<std::uint64_t>(skin) + 8ull * static_cast<std::uint64_t>(slot) + 3, k) &&
        k == kind)
      return slot;
  }
  return -1;
}

std::array<float, 3> point(const RegionReader& r, std::uint64_t at) {
  return {r.f32(at), r.f32(at + 4), r.f32(at + 8)};
}

// The stream offset of a vertex slot: 0 start vertex P, negative start
// vertex Q, g >= 1 corner A of polygon g.
std::uint64_t slotOffset(std::int32_t g) { return g == 0 ? 0 : g < 0 ? 12 : 40ull * static_cast<std::uint64_t>(g); }

void writePoint(std::vector<std::uint8_t>& stream, std::int32_t slot, const std::array<float, 3>& p) {
  // Slot 1 gives byte 40: 24 bytes of start corners, then the header and normal of the first
  // polygon (16 bytes). A slot past the end of the stream is ignored.
  const std::uint64_t at = slotOffset(slot);
  if (at + 12 <= stream.size()) std::memcpy(stream.data() + at, p.data(), 12);
}

}  // namespace

// Collects what buildMeshes and rebuildSkin need, with copies of the stream and joints, so that
// the skin no longer depends on the regions. On false, out may already be partly filled and must
// not be used.
bool ArcadeSource::skinInfo(std::int32_t skin, Skin& out, std::int32_t variant) {
  std::string error;
  // The unsigned cast also turns away negative skin numbers. The regions must be loaded before the
  // readers below are made over them.
  if (static_cast<std::uint32_t>(skin) > 99 || !ready || !loadRegions(error)) return false;
  const RegionReader program(maincpu), data(mainData);
  if (variant == 1) {
    if (skin != kVariantSkin) return false;
    // Lies outside the ordinary body numbers 0-27, so the variant cannot be mistaken for one of
    // them.
    out.body = 100;
    out.polygonCount = 2;
    out.uvStart = 0x80182;
    out.headerStart = 0x8019A;
    out.partA = lastSlotOfKind(program, skin, 14);
    out.partB = lastSlotOfKind(program, skin, 13);
    if (out.partA < 0 || out.partB < 0) return false;
    const std::uint8_t* stream = program.at(kVariantStream, kVariantStreamBytes);
    if (!stream) return false;
    out.polygonData.assign(stream, stream + kVariantStreamBytes);
    out.jointPoints.clear();
    out.jointSlots.clear();
    for (int j = 0; j < 2; ++j) {
      out.jointPoints.push_back(point(program, kVariantPoints[j]));
      out.jointSlots.push_back(program.i32(kVariantSlots + 4ull * program.u32(kVariantSlotIndexes[j])));
    }
    // A negative copyFrom switches off the copy step in rebuildSkin.
    out.copyFrom = out.copyTo = -2;
    return true;
  }
  std::uint16_t body = 0;
  if (!program.read(kSkinBodies + 2ull * static_cast<std::uint64_t>(skin), body) || body >= kBodies)
    return false;
  out.body = body;
  out.polygonCount = data.i32(kBodyPolygonCounts + 4ull * body);
  out.uvStart = program.get<std::uint32_t>(kSkinTexture + 8ull * static_cast<std::uint64_t>(skin), kNoSkin);
  out.headerStart = program.u32(kSkinTexture + 8ull * static_cast<std::uint64_t>(skin) + 4);
  // The limit also keeps a stream within its 0x640-byte place: 30 polygons take 1228 bytes.
  if (out.uvStart == kNoSkin || out.polygonCount < 1 || out.polygonCount > 30) return false;
  out.partA = lastSlotOfKind(program, skin, 8);
  out.partB = lastSlotOfKind(program, skin, 9);
  if (out.partA < 0 || out.partB < 0) return false;
  // 24 bytes of start corners, 40 for each polygon and one closing header word: 3 polygons take
  // 148 bytes. buildMeshes stops at that last word, as no whole polygon fits there.
  const std::uint64_t streamBytes = 40ull * static_cast<std::uint64_t>(out.polygonCount) + 28;
  const std::uint8_t* stream = data.at(kBodyStreams + 0x640ull * body, streamBytes);
  if (!stream) return false;
  out.polygonData.assign(stream, stream + streamBytes);
  out.jointPoints.clear();
  out.jointSlots.clear();
  for (std::int32_t j = 0; j < out.polygonCount / 2; ++j) {
    const std::uint64_t uj = static_cast<std::uint64_t>(j);
    out.jointPoints.push_back(point(data, kBodyJointPoints + 144ull * body + 12 * uj));
    const std::int32_t i = data.i32(kBodyJointIndexes + 48ull * body + 4 * uj);
    // Two lookups: the joint's index picks an entry of the body's slot list, and that entry is the
    // vertex slot to move.
    out.jointSlots.push_back(data.i32(kBodySlotLists + 96ull * body + 4ull * static_cast<std::uint64_t>(i)));
  }
  out.copyFrom = data.i32(kBodyCopies + 8ull * body);
  out.copyTo = data.i32(kBodyCopies + 8ull * body + 4);
  return true;
}

// buildMeshes reads the stage's colour words, which loadStage clears and refills; that is why the
// two must not overlap.
void ArcadeSource::rebuildSkin(std::int32_t stage, const Skin& skin,
                               const std::vector<std::array<float, 3>>& points, Model& model) const {
  // Works on a copy, so the skin keeps its original stream and each rebuild starts from the same
  // data.
  std::vector<std::uint8_t> stream = skin.polygonData;
  const std::size_t n = std::min(points.size(), skin.jointSlots.size());
  for (std::size_t j = 0; j < n; ++j) {
    const std::int32_t slot = skin.jointSlots[j];
    writePoint(stream, slot, points[j]);
    // One vertex can have a twin elsewhere in the stream; it gets the same point, so the two stay
    // together as the joint moves.
    if (skin.copyFrom >= 0 && skin.copyFrom == slot) writePoint(stream, skin.copyTo, points[j]);
  }
  // buildMeshes appends, so without this each rebuild would add another mesh on top of the old
  // pose.
  model.meshes.clear();
  buildMeshes(stage, stream, 0, skin.uvStart, skin.headerStart,
              static_cast<std::uint32_t>(std::max(skin.polygonCount, 0)), model);
}

}  // namespace vesk

// Arcade polygon streams into meshes: corners carried from polygon to
// polygon, texture points and headers from the texture region, colours from
// the set's colour words, and the sort keys of the board's depth order.
#include <algorithm>
#include <cstring>

#include "assets/arcade_source.h"
#include "assets/region_reader.h"

namespace vesk {

namespace {

using Corner = std::array<float, 3>;

// Addresses the region by 32-bit word index, not by byte, which is why each access multiplies by
// 4.
struct Stream {
  const RegionReader& r;
  std::uint32_t word(std::uint64_t index) const { return r.u32(4 * index); }
  float f(std::uint64_t index) const { return r.f32(4 * index); }
  Corner corner(std::uint64_t index) const { return {f(index), f(index + 1), f(index + 2)}; }
};

}  // namespace

// Walks the stream from word index start: corners P and Q (6 words), then 10 words a polygon:
// header, normal, A and B. uvStart and headerStart are indexes of 16-bit words in the texture
// region. The stage's colour words must be loaded and model.textureSet set beforehand; without
// colour sets no mesh is added.
void ArcadeSource::buildMeshes(std::int32_t stage, const std::vector<std::uint8_t>& data,
                               std::uint64_t start, std::uint32_t uvStart,
                               std::uint32_t headerStart, std::uint32_t polygonLimit,
                               Model& model) const {
  const std::uint64_t words = data.size() / 4;
  if (stage < 0 || stage >= kStages) return;
  const auto& sets = colorWords[static_cast<std::size_t>(stage)];
  if (start + 7 > words || sets.empty()) return;
  const auto& colours =
      sets[static_cast<std::size_t>(std::clamp<std::int32_t>(model.textureSet, 0,
                                                             static_cast<std::int32_t>(sets.size()) - 1))];
  const RegionReader region(data), tex(textures);
  const Stream s{region};
  // Texture words are 16-bit; indexes outside the region read as 0.
  auto texWord = [&](std::int64_t index) -> std::uint16_t {
    return index < 0 ? 0 : tex.u16(2 * static_cast<std::uint64_t>(index));
  };

  Corner P = s.corner(start), Q = s.corner(start + 3);
  Corner sortCorners[4] = {};
  std::uint8_t sortMode = 3;
  std::int64_t uvIndex = uvStart, headerIndex = headerStart;
  // Equal offsets mean that the stream has no texture points, so uvIndex is then neither read nor
  // advanced.
  const bool textured = uvStart != headerStart;

  Mesh mesh;
  std::uint64_t at = start + 6;
  for (std::uint64_t n = 0; n < std::uint64_t{polygonLimit} + 2; ++n, at += 10) {
    const std::uint32_t header = s.word(at);
    // Either of the low two bits keeps the stream going and bit 0 alone picks a quad: 2 is a
    // triangle, 1 or 3 a quad.
    if ((header & 3) == 0 || at + 10 > words) break;
    const bool quad = header & 1;
    const Corner normal = s.corner(at + 1), A = s.corner(at + 4);
    const Corner B = quad ? s.corner(at + 7) : Corner{};
    const Corner& L = quad ? B : A;
    const std::uint8_t mode = (header >> 10) & 3;
    // A polygon with a mode of its own replaces the remembered sort corners; one with mode 0 keeps
    // them and is sorted by those of an earlier polygon.
    if (mode != 0) {
      sortCorners[0] = Q, sortCorners[1] = P, sortCorners[2] = A, sortCorners[3] = L;
      sortMode = mode;
    }

    const int cornerCount = quad ? 4 : 3;
    const Corner* corners[4] = {&Q, &P, &A, &B};
    float u[4] = {}, v[4] = {};
    if (textured)
      for (int c = 0; c < cornerCount; ++c) {
        // Texture points are stored v first, in eighths: a raw 20 becomes 2.5.
        v[c] = texWord(uvIndex + 2 * c) / 8.0f;
        u[c] = texWord(uvIndex + 2 * c + 1) / 8.0f;
      }

    const std::uint16_t t0 = texWord(headerIndex), t1 = texWord(headerIndex + 1);
    const std::uint16_t t2 = texWord(headerIndex + 2), t3 = texWord(headerIndex + 3);
    const int width = 32 << (t0 & 7), height = 32 << ((t0 >> 3) & 7);
    std::uint16_t flags = 0;
    if (textured && (t0 & 0x4000)) flags |= vflag::TEXTURED;
    if (t0 & 0x100) flags |= vflag::MIRRORU;
    if (t0 & 0x200) flags |= vflag::MIRRORV;
    if (t0 & 0x2000) flags |= vflag::TRANSLUCENT;
    if (t0 & 0x8000) flags |= vflag::CHECKER;
    if (header & (1u << 17)) flags |= vflag::DOUBLESIDED;
    flags |= static_cast<std::uint16_t>(((header >> 18) & 31) << vflag::kLightShift);
    std::uint16_t layer = t2 >> 12 & 1;
    if (t0 & 0x1000) layer |= 0x100 | ((t0 >> 10) & 3) << 9 | ((t2 >> 13) & 7) << 11;
    const std::uint16_t pal = (t3 >> 6) & 0x3FF;
    std::uint16_t word = 0;
    if (!colours.empty()) {
      // A short colour table is wrapped by the modulo instead of being read past its end.
      const std::size_t i = pal + 0x1000u;
      word = colours[i < colours.size() ? i : i % colours.size()];
    }
    if (flags & vflag::TEXTURED) {
      bool inside = true;
      for (int c = 0; c < cornerCount; ++c)
        inside = inside && u[c] >= 0 && u[c] <= width && v[c] >= 0 && v[c] <= height;
      if (inside) flags |= vflag::INSIDERECT;
    }

    Vertex proto{};
    std::memcpy(proto.nrm, normal.data(), sizeof proto.nrm);
    proto.rect[0] = static_cast<std::uint16_t>((t2 & 0x3F) * 32);
    proto.rect[1] = static_cast<std::uint16_t>(((t2 >> 6) & 0x1F) * 32);
    proto.rect[2] = static_cast<std::uint16_t>(width);
    proto.rect[3] = static_cast<std::uint16_t>(height);
    proto.flags = flags;
    proto.color[0] = word & 31;
    proto.color[1] = (word >> 5) & 31;
    proto.color[2] = (word >> 10) & 31;
    proto.color[3] = t1 & 0xFF;
    proto.pal = pal;
    proto.lodCoef = static_cast<std::uint16_t>((header >> 27) & 31);

    static constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < (quad ? 2 : 1); ++t) {
      if (mode == 0) {
        Mesh::SortKey key;
        // Taken before the triangle's vertices are added, so it is the index of the triangle about
        // to be written.
        key.firstTriangle = static_cast<std::uint32_t>(mesh.vertices.size() / 3);
        std::memcpy(key.corners, sortCorners, sizeof key.corners);
        key.mode = sortMode;
        mesh.sortKeys.push_back(key);
      }
      for (int slot : kTriangles[t]) {
        Vertex vtx = proto;
        std::memcpy(vtx.pos, corners[slot]->data(), sizeof vtx.pos);
        vtx.uv[0] = u[slot];
        vtx.uv[1] = v[slot];
        // The fields must not overlap: bit 0 and bits 8-13 come from the texture header, bits 1-2
        // hold the mode, bit 3 or 4 tells which half of a quad this is. Layer 1, mode 2, second
        // half: 1 | 4 | 16 = 21.
        vtx.layer = static_cast<std::uint16_t>(layer | mode << 1 | (quad ? (t == 0 ? 8 : 16) : 0));
        mesh.vertices.push_back(vtx);
      }
    }

    // Picks the edge that the next polygon starts from, and must follow the vertex writes because
    // corners points at P and Q. For a quad, carry 0 or 2 continues from edge A-B, 1 keeps P and
    // continues from P-A, 3 keeps Q and continues from Q-B.
    const int carry = (header >> 8) & 3;
    if (!(carry & 1)) {
      P = A;
      Q = L;
    } else if (carry == 1) {
      Q = A;
    } else {
      P = L;
    }
    if (textured) uvIndex += quad ? 8 : 6;
    int step = (header >> 12) & 31;
    // The step is a signed 5-bit count of 4-word texture headers: 31 goes back one header, 0 uses
    // the same one again.
    if (step & 16) step -= 32;
    headerIndex += 4 * step;
  }
  // Added even when the first header ends the stream, so a model can hold a mesh without vertices.
  model.meshes.push_back(std::move(mesh));
}

}  // namespace vesk

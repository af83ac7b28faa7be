/*
 * Turns an RBH file into polygon lists and those lists into renderable meshes. readRbhObjects
 * loads the file, walks the object directory in BODY 1 and has readRecord decode the polygon
 * groups of an object's records, taking corner positions from BODY 2. It also gathers the texture
 * pages in use. buildPcModel runs later, once the pages are in a sorted list, because a vertex
 * stores its page's position in that list. Damaged objects are dropped one by one, while an
 * unknown polygon kind fails the whole read.
 */
#include "assets/rbh_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/pcfs.h"
#include "assets/piff.h"

namespace vesk {

namespace {

using piff::le16;
using piff::le32;
using piff::leFloat;

constexpr std::uint32_t kGroupsEnd = 0xFFFF0000u;
constexpr std::size_t kRecordSize = 24;

struct KindLayout {
  int corners;
  std::size_t size;
  bool textured;
};

// Polygon kinds 0 to 4: flat triangle, flat quadrilateral, textured
// triangle, (none), textured quadrilateral.
bool layoutOf(std::uint32_t kind, KindLayout& out) {
  // A flat record is its 16-bit corner indices and one more word: 3 * 2 + 2 = 8 bytes, or 10 for
  // four corners. A textured one has 8 bytes of texture point per corner from byte 12: 12 + 3 * 8
  // = 36, or 44.
  switch (kind) {
    case 0: out = {3, 8, false}; return true;
    case 1: out = {4, 10, false}; return true;
    case 2: out = {3, 36, true}; return true;
    case 4: out = {4, 44, true}; return true;
    default: return false;
  }
}

struct Body {
  const std::uint8_t* data;
  std::size_t size;
  // Comparing at first keeps size - at from wrapping, so offsets taken straight from the file can
  // be passed in.
  bool holds(std::size_t at, std::size_t n) const { return at <= size && size - at >= n; }
};

// One record's polygon groups into polys. False with the kind in badKind
// for a kind no reader knows; the object turns bad when its groups leave
// BODY 1.
bool readRecord(const Body& b1, const Body& b2, std::size_t record, std::vector<RawPoly>& polys, bool& good,
                std::uint32_t& badKind) {
  // The caller has checked that the record's bytes lie inside BODY 1. The second word is a byte
  // offset into BODY 2, where a vertex is three floats: 576 means vertex 48.
  const std::size_t polyData = le32(b1.data + record);
  const std::size_t firstVertex = le32(b1.data + record + 4) / 12;
  const std::size_t colours = le32(b1.data + record + 8);
  const std::size_t vertexCount = b2.size / 12;
  // A polygon offset outside BODY 1 means a record without polygons; the object stays good.
  if (polyData >= b1.size) return true;
  std::size_t at = polyData;
  if (!b1.holds(at, 8)) {
    good = false;
    return true;
  }
  while (le32(b1.data + at) != kGroupsEnd) {
    // For example, 0x00840002 is two polygons with bits 0x84 and kind 4. Their 88 bytes make the
    // length field 44, counted in 16-bit units, so the next group starts at at + 8 + 88.
    const std::uint32_t first = le32(b1.data + at);
    const std::size_t count = first & 0xFFFF;
    const std::uint16_t bits = std::uint16_t(first >> 16);
    const std::uint32_t kind = (first >> 16) & 0x3F;
    const std::size_t next = at + 8 + 2 * std::size_t(le16(b1.data + at + 6));
    // An empty group is stepped over before its kind is looked at, so an unknown kind matters only
    // when it has polygons.
    if (count) {
      KindLayout k;
      if (!layoutOf(kind, k)) {
        badKind = kind;
        return false;
      }
      std::size_t p = at + 8;
      for (std::size_t i = 0; i < count; ++i, p += k.size) {
        // Records must lie inside BODY 1; one that runs past it drops the object.
        if (!b1.holds(p, k.size)) {
          good = false;
          return true;
        }
        const std::uint8_t* r = b1.data + p;
        RawPoly poly;
        poly.count = k.corners;
        poly.textured = k.textured;
        poly.bits = bits;
        poly.page = le16(r + 2 * k.corners);
        bool inside = true;
        for (int c = 0; c < k.corners; ++c) {
          const std::size_t v = firstVertex + le16(r + 2 * c);
          if (v >= vertexCount) {
            inside = false;
            break;
          }
          for (int j = 0; j < 3; ++j) poly.pos[c][j] = leFloat(b2.data + 12 * v + 4 * j);
        }
        // A vertex index past the table costs only this polygon; the rest of the group is still
        // read.
        if (!inside) continue;
        if (k.textured) {
          // Both textured kinds keep their texture points from byte 12.
          for (int c = 0; c < k.corners; ++c) {
            poly.uv[c][0] = leFloat(r + 12 + 8 * c);
            poly.uv[c][1] = leFloat(r + 12 + 8 * c + 4);
          }
        } else {
          // For flat kinds page indexes a table of 4-byte colours in BODY 1. Black, or an entry
          // outside BODY 1, becomes the dark grey 0x080808.
          const std::size_t word = colours + 4 * std::size_t(poly.page);
          const std::uint32_t rgb = b1.holds(word, 4) ? le32(b1.data + word) & 0xFFFFFF : 0;
          poly.colour = rgb ? rgb : 0x080808;
        }
        polys.push_back(poly);
      }
    }
    // The loop condition reads the next header at once, so even the end marker needs 8 bytes here.
    if (!b1.holds(next, 8)) {
      good = false;
      return true;
    }
    at = next;
  }
  return true;
}

bool envSet(const char* name) { return std::getenv(name) != nullptr; }

}  // namespace

bool readRbhObjects(const std::string& path, int form, const std::set<std::uint32_t>* wanted,
                    std::vector<RawObject>& objects, std::set<std::uint16_t>& pages, std::string& error) {
  std::vector<std::uint8_t> file;
  if (!pcfs::readFile(path, file, &error)) return false;
  if (!piff::hasForm(file.data(), file.size(), "RBHF")) {
    error = path + ": not an RBHF file";
    return false;
  }
  const auto bodies = piff::chunks(file.data(), file.size(), "BODY");
  if (bodies.size() < 2) {
    error = path + ": missing BODY chunks";
    return false;
  }
  // A chunk may run past the file's end: only what lies inside counts.
  auto body = [&](const piff::Chunk& c) {
    // The subtraction cannot wrap, as chunks returns only offsets whose chunk header lies inside
    // the file. A Body points into file and must not outlive it.
    return Body{file.data() + c.offset, std::min<std::size_t>(c.size, file.size() - c.offset)};
  };
  const Body b1 = body(bodies[0]), b2 = body(bodies[1]);

  std::size_t at = 0;
  // An entry is a 16-bit id, the marker 0xFFFF and its record offsets; the first entry without the
  // marker ends the directory.
  while (b1.holds(at, 8) && le16(b1.data + at + 2) == 0xFFFF) {
    const std::uint32_t id = le16(b1.data + at);
    std::vector<std::size_t> records;
    at += 4;
    if (form == 8) {
      records.push_back(le32(b1.data + at));
      at += 4;
    } else {
      while (b1.holds(at, 4)) {
        const std::uint32_t r = le32(b1.data + at);
        at += 4;
        if (r == 0) break;
        records.push_back(r);
      }
    }
    // Unwanted objects are skipped only now, since at has to move past their offsets first.
    if ((wanted && !wanted->count(id)) || records.empty()) continue;
    RawObject object;
    object.id = id;
    bool good = true;
    for (std::size_t record : records) {
      if (!good) break;
      if (record == 0 || !b1.holds(record, kRecordSize)) continue;
      std::uint32_t kind = 0;
      if (!readRecord(b1, b2, record, object.polys, good, kind)) {
        error = path + ": unknown polygon group kind " + std::to_string(kind);
        return false;
      }
    }
    // One bad record drops the whole object, including polygons already read from its other
    // records. Pages are collected after this test, so a dropped object adds none.
    if (!good || object.polys.empty()) continue;
    for (const RawPoly& p : object.polys)
      if (p.textured) pages.insert(p.page);
    objects.push_back(std::move(object));
  }
  return true;
}

void buildPcModel(StageData& stage, const std::vector<std::uint16_t>& pages, const RawObject& object) {
  // Both environment settings are read once, on the first call; later changes have no effect.
  static const bool halfAlpha = envSet("VESK_PC_HALF_ALPHA");
  static const long dumpId = [] {
    const char* s = std::getenv("VESK_PC_DUMP_MODEL");
    return s ? std::strtol(s, nullptr, 16) : -1L;
  }();
  // An existing model of this id is kept, and the new meshes are added to those it has.
  auto [it, made] = stage.models.try_emplace(object.id);
  Model& model = it->second;
  model.id = object.id;
  Mesh plain, half;
  plain.textureSet = half.textureSet = 0;
  half.pass = 1;
  for (const RawPoly& p : object.polys) {
    if (dumpId == long(object.id))
      std::fprintf(stderr, "model %X: nv %d page %u hi %04X col %06X uv %.0f,%.0f %.0f,%.0f %.0f,%.0f %.0f,%.0f\n",
                   unsigned(object.id), p.count, unsigned(p.page), unsigned(p.bits), unsigned(p.colour), p.uv[0][0],
                   p.uv[0][1], p.uv[1][0], p.uv[1][1], p.uv[2][0], p.uv[2][1], p.uv[3][0], p.uv[3][1]);
    const float a[3] = {p.pos[1][0] - p.pos[0][0], p.pos[1][1] - p.pos[0][1], p.pos[1][2] - p.pos[0][2]};
    const float b[3] = {p.pos[2][0] - p.pos[0][0], p.pos[2][1] - p.pos[0][1], p.pos[2][2] - p.pos[0][2]};
    float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Polygons without area have a zero cross product and keep a zero normal instead of dividing
    // by zero.
    for (float& c : n) c = length > 0 ? c / length : 0;
    // With pages 3, 7 and 9, page 7 gives upper at index 2 and so layer 1. A page that is not
    // listed gets layer 0.
    const auto upper = std::upper_bound(pages.begin(), pages.end(), p.page);
    const bool listed = upper != pages.begin() && *(upper - 1) == p.page;
    const std::uint16_t layer = listed ? std::uint16_t(upper - pages.begin() - 1) : 0;
    const bool halfBit = (p.bits & 0x80) != 0;
    std::uint16_t flags = 0;
    if (p.textured) flags |= vflag::TEXTURED;
    if (p.bits & 0x200) flags |= vflag::DOUBLESIDED;
    if (halfBit && halfAlpha) flags |= vflag::HALFALPHA;
    // Without the setting, bit 0x80 changes nothing: such polygons join the plain mesh, and the
    // empty half mesh is not added.
    Mesh& mesh = halfBit && halfAlpha ? half : plain;
    auto corner = [&](int c) {
      Vertex v{};
      for (int j = 0; j < 3; ++j) {
        v.pos[j] = p.pos[c][j];
        v.nrm[j] = n[j];
      }
      v.uv[0] = p.textured ? p.uv[c][0] : 0;
      v.uv[1] = p.textured ? p.uv[c][1] : 0;
      v.rect[2] = v.rect[3] = 256;
      v.flags = flags;
      v.layer = layer;
      v.color[0] = p.textured ? 0 : std::uint8_t(p.colour >> 16);
      v.color[1] = p.textured ? 0 : std::uint8_t(p.colour >> 8);
      v.color[2] = p.textured ? 0 : std::uint8_t(p.colour);
      v.color[3] = 255;
      v.pal = 0xFFFF;
      v.lodCoef = 0;
      mesh.vertices.push_back(v);
    };
    // Vertices are written out per triangle, without an index list. A quadrilateral becomes 0, 1,
    // 2 and 0, 2, 3, six vertices that share the first three corners' normal.
    corner(0), corner(1), corner(2);
    if (p.count == 4) corner(0), corner(2), corner(3);
  }
  model.meshes.push_back(std::move(plain));
  if (!half.vertices.empty()) model.meshes.push_back(std::move(half));
  // The bounds come last, when the new meshes are already in the model.
  model.computeBounds();
}

}  // namespace vesk

#pragma once

// Writers of the PC edition's file formats for tests: PIFF containers, VMC
// texture pages (raw and packed) and RBH model files. Written from the
// formats' descriptions, apart from the readers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk::test {

void putLe16(std::string& s, std::uint32_t v);
void putLe32(std::string& s, std::uint32_t v);
void putFloat(std::string& s, float f);

// "PIFF", a word, the form id, then the chunks (id, data) back to back.
std::string piffFile(const std::string& form, const std::vector<std::pair<std::string, std::string>>& chunks);

// A VMC page: the 64-byte header (page number, width, height) and 65,536
// texels, row by row.
std::string vmcPage(std::uint32_t page, const std::vector<std::uint16_t>& texels, std::uint16_t width = 256,
                    std::uint16_t height = 256);

// One number of the packed form: bits 0-5 and the sign bit 6 in the first
// byte, 7-bit groups after it, bit 7 asking for another byte.
std::string packNumber(std::int64_t value);

// A PACK chunk's data: the bytes cut into a first block of firstBlock and
// then blocks of blockSize output bytes (the last may be shorter), each coded with literal runs and copies of repeated bytes,
// then the end mark (an output size of 0).
std::string packBytes(const std::string& bytes, std::size_t blockSize = 40000, std::size_t firstBlock = 40000);

// A whole VMC file of the pages given as (number, texels), BODY or PACK
// (the page header alone in the first block).
std::string vmcFile(const std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>>& pages, bool packed);

// RBH model files.
struct RbhPoly {
  int kind = 2;  // 0 flat triangle, 1 flat quad, 2 textured triangle, 4 textured quad
  std::uint16_t v[4] = {0, 1, 2, 3};
  std::uint16_t page = 0;  // the colour index of flat kinds
  float uv[4][2] = {};
};
struct RbhGroup {
  int kind = 2;
  std::uint16_t attributes = 0;  // bits 16-31 beside the kind: bit 7 half-transparent, bit 9 double-sided
  std::vector<RbhPoly> polys;
  int countOverride = -1;  // writes this polygon count instead
};
struct RbhRecord {
  std::uint32_t firstVertex = 0;
  std::vector<RbhGroup> groups;
  std::vector<std::uint32_t> colours;  // the record's colour table
};
struct RbhObject {
  std::uint16_t id = 0;
  std::uint16_t marker = 0xFFFF;
  std::vector<RbhRecord> records;
};

// BODY 1 (directory, records, polygon data, colour tables) and BODY 2 (the
// vertices); listForm writes record-offset lists ended by 0, else one
// offset per entry. extraChunks go between the two BODY chunks.
std::string rbhFile(const std::vector<RbhObject>& objects, const std::vector<std::array<float, 3>>& vertices,
                    bool listForm, const std::vector<std::pair<std::string, std::string>>& extraChunks = {});

// An RBH file whose BODY chunk header lies at offset 32 and its data at 40,
// the fixed layout of the sprite and camera files: a 12-byte chunk before.
std::string rbhWithBody(const std::string& body);

// SPRITE/SPR.RBH: the table of record offsets, then the records.
struct SprPart {
  std::int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::uint8_t u = 0, v = 0;
  std::uint16_t page = 0;
};
struct SprSprite {
  std::uint16_t header[4] = {};
  std::uint16_t width = 0, height = 0;
  std::vector<SprPart> parts;
  std::optional<std::uint32_t> partCount;  // written instead of the parts' count
};
std::string sprFile(const std::vector<SprSprite>& sprites);

// Palette files: the TBL table, one colour index per 16-bit texel (fill
// but for the entries given), and the PAL colours, four bytes each (the
// fourth not used), 256 of them unless more are given.
std::string paletteTable(std::uint8_t fill, const std::vector<std::pair<std::uint16_t, std::uint8_t>>& entries = {});
std::string paletteColours(const std::vector<std::array<std::uint8_t, 3>>& colours);

// CAM/ALLSTAGE/ROVIRA.RBH: the path table, each path's six track offsets,
// then the tracks (a key count, two spare bytes, the keys); offsets count
// from the BODY data.
struct RoviraKey {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};
using RoviraPath = std::array<std::vector<RoviraKey>, 6>;
std::string roviraFile(const std::vector<RoviraPath>& paths);

}  // namespace vesk::test

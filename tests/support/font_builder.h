#pragma once

// Writers of small synthetic font files in the real sfnt, glyf and CFF
// formats, for tests that need a font shaped to show one rule.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vesk::test {

// Big-endian byte writer.
struct Be {
  std::string s;
  Be& u8(unsigned v);
  Be& u16(unsigned v);
  Be& u32(uint32_t v);
  Be& raw(const std::string& bytes);
};

struct SfntTable {
  std::string tag;  // four characters
  std::string bytes;
};
// A font file with the table directory for these tables (no checksums).
std::string sfnt(const std::vector<SfntTable>& tables, uint32_t version = 0x00010000);

// A cmap subtable mapping code points to glyphs: format 4 or 12.
std::string cmapFormat4(const std::vector<std::pair<uint32_t, int>>& map);
std::string cmapFormat12(const std::vector<std::pair<uint32_t, int>>& map);
struct CmapRecord {
  int platform, encoding;
  std::string subtable;
};
std::string cmapTable(const std::vector<CmapRecord>& records);

struct TtPoint {
  int x, y;
  bool on = true;
};
using TtContour = std::vector<TtPoint>;

struct FontSpec {
  int unitsPerEm = 1000;
  int numHMetrics = -1;       // -1: one per glyph
  std::vector<int> advances;  // per metric; missing ones are 500
  int os2Version = -1;        // -1: no OS/2 table
  int os2CapHeight = 0;
  std::vector<std::pair<uint32_t, int>> cmap;  // format 4 at (3, 1)
  std::string cmapOverride;                    // a whole cmap table in place of the above
  int locFormat = 1;
};

// A TrueType font; each glyph is either contours or raw glyf bytes (composites).
struct TtGlyph {
  std::vector<TtContour> contours = {};
  std::string raw = {};
};
std::string trueTypeFont(const std::vector<TtGlyph>& glyphs, const FontSpec& spec);
std::string simpleGlyph(const std::vector<TtContour>& contours);

// A CFF font. With fdLocalSubrs set it is CID-keyed: one font dict per entry,
// `fdSelect` holding the raw FDSelect bytes; otherwise `localSubrs` belong to
// the one Private DICT.
struct CffSpec {
  std::vector<std::string> charStrings = {};
  std::vector<std::string> globalSubrs = {};
  std::vector<std::string> localSubrs = {};
  std::vector<std::vector<std::string>> fdLocalSubrs = {};
  std::string fdSelect = {};
  std::string topDictExtra = {};  // DICT bytes put before the offsets
};
std::string cffTable(const CffSpec& spec);
std::string cffFont(const CffSpec& cff, const FontSpec& spec);

// A CFF INDEX of these items.
std::string cffIndex(const std::vector<std::string>& items);
// Charstring operand bytes.
std::string csInt(int v);

}  // namespace vesk::test

// One TrueType / OpenType / CFF font file in memory: character map, advances,
// vertical metrics, glyph outlines and cached coverage bitmaps. The program's
// own reader; every read of the font bytes is bounds-checked, because players
// and translators drop font files into the data folders.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vesk::render {

class TtfFont {
 public:
  // The header of a CFF INDEX: item i occupies base + offset[i] .. base + offset[i + 1].
  struct Index {
    uint32_t pos = 0;
    uint32_t count = 0;
    uint32_t offSize = 0;
    uint32_t base = 0;
  };

  // A point in font units, y pointing up.
  struct Pt {
    float x = 0;
    float y = 0;
  };
  using Contour = std::vector<Pt>;
  using Contours = std::vector<Contour>;

  // One rasterised glyph: 8-bit coverage, row by row from the top, drawn with
  // its top-left pixel at (floor(pen x) + left, baseline + top).
  struct Bitmap {
    int32_t w = 0;
    int32_t h = 0;
    int32_t left = 0;
    int32_t top = 0;
    std::vector<uint8_t> pixels;
  };

  // Largest font file that load reads.
  static constexpr uintmax_t kMaxFileBytes = 64u << 20;

  TtfFont() = default;
  TtfFont(const TtfFont&) = delete;
  TtfFont& operator=(const TtfFont&) = delete;

  bool load(const std::string& path, std::string& err);
  bool loadMemory(std::vector<uint8_t> bytes, std::string& err);

  int glyphIndex(uint32_t codePoint) const;
  int advance(int glyph) const;
  int fdFor(int glyph) const;

  Index readIndex(uint32_t pos) const;
  bool indexItem(const Index& index, int i, uint32_t& start, uint32_t& end) const;

  // Appends the glyph's contours, curves flattened to `flatness` font units.
  void outline(int glyph, Contours& out, float flatness) const;
  void glyfOutline(int glyph, Contours& out, float flatness, int depth, const float m[6]) const;
  void cffOutline(int glyph, Contours& out, float flatness) const;

  // The coverage bitmap of a glyph at `scale` pixels per font unit, cached.
  const Bitmap& glyph(int glyph, float scale) const;

  std::vector<uint8_t> data;
  std::string path;
  uint32_t cmapOff = 0;
  uint32_t glyfOff = 0;
  uint32_t locaOff = 0;
  uint32_t hmtxOff = 0;
  uint32_t cffOff = 0;
  uint32_t cmapFormat = 0;
  int32_t locFormat = 0;
  int32_t numGlyphs = 0;
  int32_t numHMetrics = 0;
  int32_t unitsPerEm = 1000;
  int32_t capHeight = 700;
  Index charStrings;
  Index globalSubrs;
  std::vector<Index> localSubrs;
  uint32_t fdSelectOff = 0;
  bool cidKeyed = false;
  mutable std::map<uint64_t, Bitmap> cache;
  mutable std::mutex cacheLock;

 private:
  struct OutlineBudget;

  void glyfOutline(int glyph, Contours& out, float flatness, int depth, const float m[6],
                   OutlineBudget& budget) const;
  bool setUpCff(std::string& err);
  void chooseCmap();
};

}  // namespace vesk::render

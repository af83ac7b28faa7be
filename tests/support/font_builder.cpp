/*
 * Builds font files as byte strings from the inside out: Be appends big-endian numbers, the table
 * writers use it for their own layouts, and sfnt puts a directory in front of the padded tables.
 * trueTypeFont and cffFont share commonTables and differ in the outline tables they add. Offsets
 * are worked out before the bytes they point to are joined on, so each header and record size in
 * the sums must match what is written.
 */
#include "tests/support/font_builder.h"

#include <algorithm>

namespace vesk::test {

Be& Be::u8(unsigned v) {
  s += char(v & 0xFF);
  return *this;
}
// u8 masks its argument, so the high byte needs no mask here and bits above 16 are dropped.
Be& Be::u16(unsigned v) { return u8(v >> 8).u8(v); }
Be& Be::u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
Be& Be::raw(const std::string& bytes) {
  s += bytes;
  return *this;
}

std::string sfnt(const std::vector<SfntTable>& tables, uint32_t version) {
  Be out;
  out.u32(version).u16(unsigned(tables.size())).u16(0).u16(0).u16(0);
  // Offsets count from the start of the file, past a 12-byte header and 16 bytes per record: with
  // two tables the first body starts at 44.
  uint32_t offset = uint32_t(12 + 16 * tables.size());
  std::string body;
  for (const SfntTable& t : tables) {
    out.raw(t.tag.substr(0, 4))
        .u32(0)
        .u32(offset + uint32_t(body.size()))
        .u32(uint32_t(t.bytes.size()));
    // The record above already holds the unpadded length. Padding only moves the next table: after
    // a first table of 5 bytes, the second starts 8 bytes into the body.
    body += t.bytes;
    while (body.size() % 4) body += '\0';
  }
  return out.s + body;
}

// Gives each code point a segment of its own, whose start and end are equal. Code points must lie
// below 0xFFFF, as the fields have 16 bits and that value closes the table; larger ones need
// format 12.
std::string cmapFormat4(const std::vector<std::pair<uint32_t, int>>& map) {
  std::vector<std::pair<uint32_t, int>> m(map);
  std::sort(m.begin(), m.end());
  m.emplace_back(0xFFFF, 0);  // the closing segment (maps to 0 via delta 1)
  const unsigned segs = unsigned(m.size());
  Be b;
  // The length is 14 header bytes, 2 padding bytes and four 16-bit arrays: one mapping plus the
  // closing segment makes 16 + 8 * 2 = 32.
  b.u16(4).u16(16 + 8 * segs).u16(0).u16(2 * segs).u16(0).u16(0).u16(0);
  for (auto& [cp, g] : m) b.u16(cp);
  b.u16(0);
  for (auto& [cp, g] : m) b.u16(cp);
  // The delta is added modulo 65536. Code point 65 to glyph 3 stores 3 - 65 = -62 as 0xFFC2, and
  // 65 + 0xFFC2 wraps round to 3.
  for (auto& [cp, g] : m) b.u16(cp == 0xFFFF && g == 0 ? 1 : unsigned(g - int(cp)) & 0xFFFF);
  // A zero range offset tells the reader to use the delta alone, so no glyph array follows.
  for (size_t i = 0; i < m.size(); ++i) b.u16(0);
  return b.s;
}

std::string cmapFormat12(const std::vector<std::pair<uint32_t, int>>& map) {
  std::vector<std::pair<uint32_t, int>> m(map);
  // Groups must ascend by code point, since readers may search them by halves.
  std::sort(m.begin(), m.end());
  Be b;
  b.u16(12).u16(0).u32(uint32_t(16 + 12 * m.size())).u32(0).u32(uint32_t(m.size()));
  for (auto& [cp, g] : m) b.u32(cp).u32(cp).u32(uint32_t(g));
  return b.s;
}

std::string cmapTable(const std::vector<CmapRecord>& records) {
  Be b;
  b.u16(0).u16(unsigned(records.size()));
  // Subtable offsets count from the start of the cmap table, not of the file: with one record the
  // subtable is at 12.
  uint32_t offset = uint32_t(4 + 8 * records.size());
  std::string body;
  for (const CmapRecord& r : records) {
    b.u16(r.platform).u16(r.encoding).u32(offset + uint32_t(body.size()));
    body += r.subtable;
  }
  return b.s + body;
}

std::string simpleGlyph(const std::vector<TtContour>& contours) {
  Be b;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  // The bounding box stays all zeros; it is not computed from the points.
  b.u16(unsigned(contours.size())).u16(minX).u16(minY).u16(maxX).u16(maxY);
  int end = -1;
  // Stores the index of each contour's last point, counted over the whole glyph: contours of 4 and
  // 3 points give 3 and 6.
  for (const TtContour& c : contours) b.u16(unsigned(end += int(c.size())));
  b.u16(0);  // no instructions
  // Only the on-curve bit is ever set. With the short and repeat bits clear, every coordinate is a
  // full 16-bit delta, as written below.
  for (const TtContour& c : contours)
    for (const TtPoint& p : c) b.u8(p.on ? 1 : 0);
  for (int axis = 0; axis < 2; ++axis) {
    // Restarts for each axis but carries over from contour to contour: if one ends at x 100 and
    // the next begins at 40, the delta is -60, or 0xFFC4.
    int last = 0;
    for (const TtContour& c : contours) {
      for (const TtPoint& p : c) {
        const int v = axis ? p.y : p.x;
        b.u16(unsigned(v - last) & 0xFFFF);
        last = v;
      }
    }
  }
  return b.s;
}

namespace {

std::vector<SfntTable> commonTables(int numGlyphs, const FontSpec& spec) {
  // A count of 0 is kept as given, so hhea can state it; only a negative one means one metric per
  // glyph.
  const int metrics = spec.numHMetrics >= 0 ? spec.numHMetrics : numGlyphs;
  Be head;
  head.u32(0x00010000).u32(0).u32(0).u32(0x5F0F3CF5).u16(0).u16(unsigned(spec.unitsPerEm));
  head.raw(std::string(16, '\0')).u16(0).u16(0).u16(0).u16(0).u16(0).u16(0).u16(2);
  head.u16(unsigned(spec.locFormat)).u16(0);
  Be hhea;
  hhea.u32(0x00010000).raw(std::string(30, '\0')).u16(unsigned(metrics));
  Be maxp;
  maxp.u32(0x00005000).u16(unsigned(numGlyphs));
  Be hmtx;
  // At least one long metric is written: readers take one when hhea says none.
  for (int i = 0; i < std::max(metrics, 1); ++i)
    hmtx.u16(i < int(spec.advances.size()) ? unsigned(spec.advances[i]) : 500).u16(0);
  // Glyphs past the long metrics get only a side bearing and share the last advance: 5 glyphs with
  // 2 metrics take 2 * 4 + 3 * 2 = 14 bytes.
  for (int i = std::max(metrics, 1); i < numGlyphs; ++i) hmtx.u16(0);
  std::vector<SfntTable> t = {
      {"cmap",
       spec.cmapOverride.empty() ? cmapTable({{3, 1, cmapFormat4(spec.cmap)}}) : spec.cmapOverride},
      {"head", head.s},
      {"hhea", hhea.s},
      {"hmtx", hmtx.s},
      {"maxp", maxp.s}};
  if (spec.os2Version >= 0) {
    Be os2;
    // The version and 86 zero bytes put the cap height at byte 88, where OS/2 tables from version
    // 2 on keep it.
    os2.u16(unsigned(spec.os2Version))
        .raw(std::string(86, '\0'))
        .u16(unsigned(spec.os2CapHeight) & 0xFFFF);
    os2.raw(std::string(8, '\0'));
    t.push_back({"OS/2", os2.s});
  }
  return t;
}

}  // namespace

std::string trueTypeFont(const std::vector<TtGlyph>& glyphs, const FontSpec& spec) {
  std::string glyf;
  Be loca;
  auto locaEntry = [&](size_t at) {
    if (spec.locFormat) {
      loca.u32(uint32_t(at));
    } else {
      // The short format stores half the offset, which loses nothing because glyphs are padded to
      // 4 bytes.
      loca.u16(unsigned(at / 2));
    }
  };
  for (const TtGlyph& g : glyphs) {
    locaEntry(glyf.size());
    // Raw bytes win over contours. A glyph with neither adds nothing, so its two loca entries are
    // equal, which marks a glyph without an outline.
    glyf += g.raw.empty() && !g.contours.empty() ? simpleGlyph(g.contours) : g.raw;
    while (glyf.size() % 4) glyf += '\0';
  }
  // One entry more than there are glyphs, so that the last glyph has an end.
  locaEntry(glyf.size());
  auto t = commonTables(int(glyphs.size()), spec);
  t.push_back({"glyf", glyf});
  t.push_back({"loca", loca.s});
  return sfnt(t);
}

std::string cffIndex(const std::vector<std::string>& items) {
  Be b;
  b.u16(unsigned(items.size()));
  if (items.empty()) return b.s;
  // INDEX offsets start at 1, so total ends up as the last and largest offset, and it sets the
  // width of them all: 254 data bytes fit one-byte offsets, 255 need two.
  size_t total = 1;
  for (const auto& i : items) total += i.size();
  const unsigned offSize = total < 0x100 ? 1 : total < 0x10000 ? 2 : total < 0x1000000 ? 3 : 4;
  b.u8(offSize);
  auto offset = [&](size_t v) {
    for (int k = int(offSize) - 1; k >= 0; --k) b.u8(unsigned(v >> (8 * k)));
  };
  size_t at = 1;
  offset(at);
  for (const auto& i : items) offset(at += i.size());
  for (const auto& i : items) b.raw(i);
  return b.s;
}

std::string csInt(int v) {
  Be b;
  // One byte covers -107 to 107, so 100 becomes 239. Other values take three bytes and must fit a
  // signed 16-bit number: 500 becomes 28, 0x01, 0xF4.
  if (v >= -107 && v <= 107) return b.u8(unsigned(v + 139)).s;
  return b.u8(28).u16(unsigned(v) & 0xFFFF).s;
}

namespace {

// A DICT integer in the fixed five-byte form, so that sizes are known ahead.
std::string dictInt(int32_t v) { return Be().u8(29).u32(uint32_t(v)).s; }

// A Private DICT with Subrs placed right after it (when there are any).
std::string privateDict(const std::vector<std::string>& subrs, std::string& subrsIndex) {
  // The index is handed back separately, and the caller must append it straight after the DICT,
  // where the offset below points.
  subrsIndex = subrs.empty() ? std::string() : cffIndex(subrs);
  if (subrs.empty()) return dictInt(0) + "\x14";  // defaultWidthX 0 only
  const std::string dict = dictInt(0) + std::string(1, 20);
  // Subrs offsets count from the start of the Private DICT. The 6 covers this operand's five bytes
  // and its operator: 6 + 6 = 12, the size of the finished DICT.
  return dict + dictInt(int32_t(dict.size() + 6)) + std::string(1, 19);
}

}  // namespace

std::string cffTable(const CffSpec& spec) {
  const bool cid = !spec.fdLocalSubrs.empty();
  // Layout: header, Name, Top DICT, String, Global Subrs, CharStrings,
  // then the Private DICT(s) with their Subrs, the FDArray and the FDSelect.
  const std::string header = Be().u8(1).u8(0).u8(4).u8(4).s;
  const std::string names = cffIndex({"Test"});
  const std::string strings = cffIndex({});
  const std::string gsubrs = cffIndex(spec.globalSubrs);
  const std::string charStrings = cffIndex(spec.charStrings);
  // Top DICT operators of fixed size: ROS (cid), CharStrings, Private or FDArray/FDSelect.
  auto topDict = [&](int32_t cs, int32_t privSize, int32_t privOff, int32_t fdArray,
                     int32_t fdSelect) {
    std::string d = spec.topDictExtra;
    if (cid) d += dictInt(0) + dictInt(0) + dictInt(0) + "\x0c\x1e";
    d += dictInt(cs) + "\x11";
    if (cid) {
      d += dictInt(fdArray) + "\x0c\x24";
      d += dictInt(fdSelect) + "\x0c\x25";
    } else {
      d += dictInt(privSize) + dictInt(privOff) + "\x12";
    }
    return d;
  };
  // The Top DICT holds offsets that depend on its own size. As dictInt has a fixed width, a trial
  // with zeros is as long as the real one built at the end.
  const size_t topSize = cffIndex({topDict(0, 0, 0, 0, 0)}).size();
  const size_t csOff = header.size() + names.size() + topSize + strings.size() + gsubrs.size();
  size_t at = csOff + charStrings.size();
  std::string tail;
  int32_t privSize = 0, privOff = 0, fdArrayOff = 0, fdSelectOff = 0;
  if (!cid) {
    std::string subrs;
    const std::string priv = privateDict(spec.localSubrs, subrs);
    privSize = int32_t(priv.size());
    privOff = int32_t(at);
    tail = priv + subrs;
  } else {
    std::vector<std::string> fontDicts;
    for (const auto& subrsList : spec.fdLocalSubrs) {
      std::string subrs;
      const std::string priv = privateDict(subrsList, subrs);
      // tail has not grown yet, so its size gives the place where this Private DICT will land.
      fontDicts.push_back(dictInt(int32_t(priv.size())) + dictInt(int32_t(at + tail.size())) +
                          "\x12");
      tail += priv + subrs;
    }
    fdArrayOff = int32_t(at + tail.size());
    tail += cffIndex(fontDicts);
    fdSelectOff = int32_t(at + tail.size());
    tail += spec.fdSelect;
  }
  const std::string top =
      cffIndex({topDict(int32_t(csOff), privSize, privOff, fdArrayOff, fdSelectOff)});
  return header + names + top + strings + gsubrs + charStrings + tail;
}

std::string cffFont(const CffSpec& cff, const FontSpec& spec) {
  // The glyph count comes from the charstrings, so maxp and hmtx agree with the CFF table.
  auto t = commonTables(int(cff.charStrings.size()), spec);
  t.push_back({"CFF ", cffTable(cff)});
  return sfnt(t, 0x4F54544F);
}

}  // namespace vesk::test

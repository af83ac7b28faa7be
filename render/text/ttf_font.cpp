/*
 * Reads a font held in one byte buffer: finds its tables, picks a character map, and answers
 * glyph, advance and CFF INDEX lookups straight from the bytes. load fetches the file and passes
 * it to loadMemory, which records table offsets in members, then runs chooseCmap and, where there
 * is a CFF table, setUpCff. The lookups rest on those members, so they mean something only after a
 * successful load. A failed parse leaves data empty, which glyphIndex and advance answer with 0.
 */
#include "render/text/ttf_font.h"

#include <filesystem>

#include "render/text/cff_dict.h"
#include "render/text/font_bytes.h"
#include "util/fconv.h"
#include "util/file_io.h"

namespace vesk::render {

namespace {

using namespace fontbytes;
using util::truncToInt32;

// Packs four characters with the first in the highest byte, so tag("true") is 0x74727565. The
// array bound counts the terminator, hence shorter names need padding, as in "CFF ".
constexpr uint32_t tag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 |
         uint32_t(uint8_t(t[2])) << 8 | uint32_t(uint8_t(t[3]));
}

constexpr const char* kNotFont = "not a font file";
constexpr const char* kNotSfnt = "not a TrueType / OpenType font";
constexpr const char* kMissesTable =
    "the font misses a table this reader needs (cmap / head / maxp / hhea / hmtx / glyf or CFF)";
constexpr const char* kNoCmap = "the font has no Unicode cmap (format 4 / 12)";
constexpr const char* kBadCff = "bad CFF table";
constexpr const char* kNoCharStrings = "bad CFF table (no charstrings)";

// Score of a cmap subtable: 3 for full Unicode (format 12), 2 for the BMP (format 4).
int cmapScore(uint16_t format, uint16_t platform, uint16_t encoding) {
  // Platform 0 is Unicode; platform 3 is Windows, where encoding 10 covers all of Unicode and
  // encoding 1 the BMP.
  if (format == 12 && (platform == 0 || (platform == 3 && encoding == 10))) return 3;
  if (format == 4 && (platform == 0 || (platform == 3 && encoding == 1))) return 2;
  return 0;
}

}  // namespace

bool TtfFont::load(const std::string& filePath, std::string& err) {
  // A file too large to be a font is refused (by its size before it is read).
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(filePath, ec);
  std::vector<uint8_t> bytes;
  // The size is tested again after reading because file_size may have failed, in which case its
  // result is ignored.
  if ((!ec && size > kMaxFileBytes) || readWholeFile(filePath, bytes) != ReadResult::Ok ||
      bytes.size() > kMaxFileBytes) {
    err = "cannot open " + filePath;
    return false;
  }
  // Set before parsing, so path names this file even when loadMemory refuses its contents.
  path = filePath;
  return loadMemory(std::move(bytes), err);
}

bool TtfFont::loadMemory(std::vector<uint8_t> bytes, std::string& err) {
  data.clear();
  // The bitmaps belong to the previous font; a reference that glyph returned earlier dangles after
  // this.
  cache.clear();
  auto fail = [&](const char* message) {
    data.clear();
    err = message;
    return false;
  };
  if (bytes.size() < 12) return fail(kNotFont);
  uint64_t s = 0;
  // In a collection the word at byte 12 is the offset of the first font, the one used here;
  // otherwise the font starts at 0.
  if (bytes.size() >= 16 && u32(bytes, 0) == tag("ttcf")) s = u32(bytes, 12);
  if (!fits(bytes, s, 4)) return fail(kNotSfnt);
  const uint32_t version = u32(bytes, s);
  if (version != 0x00010000 && version != tag("OTTO") && version != tag("true"))
    return fail(kNotSfnt);

  // Zero means "table absent" from here on, so offsets of an earlier font must not survive.
  cmapOff = glyfOff = locaOff = hmtxOff = cffOff = 0;
  uint32_t headOff = 0, hheaOff = 0, maxpOff = 0, os2Off = 0;
  const uint16_t numTables = u16(bytes, s + 4);
  if (!fits(bytes, s, 6) || numTables == 0) return fail(kMissesTable);
  const struct {
    uint32_t tag;
    uint32_t* off;
  } wanted[] = {{tag("cmap"), &cmapOff}, {tag("head"), &headOff}, {tag("hhea"), &hheaOff},
                {tag("hmtx"), &hmtxOff}, {tag("maxp"), &maxpOff}, {tag("loca"), &locaOff},
                {tag("glyf"), &glyfOff}, {tag("CFF "), &cffOff},  {tag("OS/2"), &os2Off}};
  for (uint32_t i = 0; i < numTables; ++i) {
    // Records are 16 bytes after a 12-byte header, so record 2 starts at s + 44. The sum is 64-bit
    // and cannot wrap.
    const uint64_t record = s + 12 + 16 * uint64_t(i);
    const uint32_t offset = u32(bytes, record + 8);
    // A table that starts past the end counts as absent, and its offset stays 0.
    if (offset >= bytes.size()) continue;
    const uint32_t t = u32(bytes, record);
    for (const auto& w : wanted)
      if (w.tag == t) *w.off = offset;
  }
  // Outlines come from either CFF or glyf with loca; OS/2 is optional.
  if (!cmapOff || !headOff || !maxpOff || !hheaOff || !hmtxOff || !(cffOff || (glyfOff && locaOff)))
    return fail(kMissesTable);

  // chooseCmap, setUpCff and outline read the member, so the bytes must move in before they run.
  data = std::move(bytes);
  // The lower bound keeps divisions by unitsPerEm, as in TtfText::width, away from zero.
  unitsPerEm = std::max<int32_t>(u16(data, headOff + 18), 16);
  locFormat = s16(data, headOff + 50);
  numGlyphs = u16(data, maxpOff + 4);
  numHMetrics = u16(data, hheaOff + 34);
  // advance uses numHMetrics - 1 as its last record, which must not become negative.
  if (numHMetrics == 0) numHMetrics = 1;
  capHeight = 0;
  // OS/2 holds a cap height only from version 2 on.
  if (os2Off && u16(data, os2Off) >= 2) capHeight = s16(data, os2Off + 88);

  chooseCmap();
  if (cmapFormat == 0) return fail(kNoCmap);
  if (cffOff && !setUpCff(err)) {
    data.clear();
    return false;
  }

  // Without a stated cap height, the top of the outline of H serves, or 7/10 of the em (700 for
  // 1000) if that has no height. This needs the character map and the CFF set-up, so it comes
  // last.
  if (capHeight <= 0) {
    Contours h;
    outline(glyphIndex('H'), h, 1.0f);
    float top = 0;
    for (const Contour& c : h)
      for (const Pt& p : c) top = std::max(top, p.y);
    capHeight = top > 0 ? truncToInt32(top) : unitsPerEm * 7 / 10;
  }
  return true;
}

// Moves cmapOff from the cmap table to the chosen subtable, so it must run once per load, on a
// fresh table offset. cmapFormat stays 0 if no subtable scores.
void TtfFont::chooseCmap() {
  const uint32_t table = cmapOff;
  cmapFormat = 0;
  int best = 0;
  const uint16_t count = u16(data, table + 2);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t record = table + 4 + 8 * uint64_t(i);
    const uint64_t sub = table + uint64_t(u32(data, record + 4));
    const uint16_t format = u16(data, sub);
    const int score = cmapScore(format, u16(data, record), u16(data, record + 2));
    // The strict comparison keeps the first of equally scored subtables.
    if (score > best) {
      best = score;
      cmapOff = static_cast<uint32_t>(sub);
      cmapFormat = format;
    }
  }
}

int TtfFont::glyphIndex(uint32_t cp) const {
  if (data.empty()) return 0;
  const uint64_t sub = cmapOff;
  if (cmapFormat == 12) {
    // Format 12 is a binary search over sorted 12-byte groups of start, end and first glyph: a
    // group 0x41 to 0x5A with first glyph 36 maps 0x43 to 38.
    uint32_t lo = 0, hi = u32(data, sub + 12);
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      const uint64_t group = sub + 16 + 12 * uint64_t(mid);
      const uint32_t start = u32(data, group), end = u32(data, group + 4);
      if (cp < start) {
        hi = mid;
      } else if (cp > end) {
        lo = mid + 1;
      } else {
        return static_cast<int>(u32(data, group + 8) + (cp - start));
      }
    }
    return 0;
  }
  if (cp > 0xFFFF) return 0;
  const uint32_t segX2 = u16(data, sub + 6);
  const uint32_t segCount = segX2 / 2;
  // Four parallel arrays of segX2 bytes each; two padding bytes follow the end codes, hence 16
  // rather than 14 from the second array on.
  const uint64_t endCodes = sub + 14, startCodes = sub + 16 + segX2, deltas = sub + 16 + 2 * segX2,
                 rangeOffsets = sub + 16 + 3 * segX2;
  // Finds the first segment whose end code is not below cp; the start code then tells whether cp
  // lies in it or in the gap before it.
  uint32_t lo = 0, hi = segCount;
  while (lo < hi) {
    const uint32_t mid = (lo + hi) / 2;
    if (u16(data, endCodes + 2 * mid) < cp) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo >= segCount) return 0;
  const uint16_t start = u16(data, startCodes + 2 * lo);
  if (cp < start) return 0;
  const uint16_t delta = u16(data, deltas + 2 * lo);
  const uint64_t rangeAt = rangeOffsets + 2 * lo;
  const uint16_t rangeOffset = u16(data, rangeAt);
  // The sum is taken modulo 65536, which lets a delta act as negative: 65 + 65507 gives glyph 36.
  if (rangeOffset == 0) return static_cast<uint16_t>(cp + delta);
  // A range offset counts in bytes from its own position in the file, not from the start of the
  // table.
  const uint16_t id = u16(data, rangeAt + rangeOffset + 2 * uint64_t(cp - start));
  return id == 0 ? 0 : static_cast<uint16_t>(id + delta);
}

int TtfFont::advance(int glyph) const {
  if (data.empty()) return 0;
  // Glyphs past the last full record share its advance: with numHMetrics 3, glyph 10 reads record
  // 2, at hmtxOff + 8.
  const int i = std::min(glyph, numHMetrics - 1);
  return u16(data, hmtxOff + 4 * int64_t(i));
}

// Gives the Font DICT number of a glyph, which is also the position of that DICT's subroutines in
// localSubrs.
int TtfFont::fdFor(int glyph) const {
  if (!cidKeyed || fdSelectOff == 0) return 0;
  const uint64_t at = fdSelectOff;
  const uint8_t format = u8(data, at);
  if (format == 0) return u8(data, at + 1 + int64_t(glyph));
  if (format != 3) return 0;
  const uint16_t ranges = u16(data, at + 1);
  for (uint32_t i = 0; i < ranges; ++i) {
    const uint64_t range = at + 3 + 3 * uint64_t(i);
    // A range ends where the next one begins; after the last range, a closing glyph number stands
    // in the same place.
    const int first = u16(data, range), next = u16(data, range + 3);
    if (first <= glyph && glyph < next) return u8(data, range + 2);
  }
  return 0;
}

TtfFont::Index TtfFont::readIndex(uint32_t pos) const {
  const uint16_t count = u16(data, pos);
  if (!fits(data, pos, 2) || count == 0) return {pos, 0, 0, 0};
  const uint32_t offSize = u8(data, uint64_t(pos) + 2);
  // INDEX offsets count from 1, so base lies one byte before the items: pos 100, count 2 and
  // offSize 1 put the offsets at 103 to 105 and base at 105.
  return {pos, count, offSize, pos + 2 + offSize * (count + 1)};
}

bool TtfFont::indexItem(const Index& index, int i, uint32_t& start, uint32_t& end) const {
  if (i < 0 || uint32_t(i) >= index.count || index.offSize < 1 || index.offSize > 4) return false;
  const uint64_t offsets = uint64_t(index.pos) + 3;
  // Added in 64 bits, so a huge offset fails the size check below instead of wrapping. An empty
  // item passes, with start equal to end.
  const uint64_t s =
      uint64_t(index.base) + unsignedN(data, offsets + uint64_t(i) * index.offSize, index.offSize);
  const uint64_t e = uint64_t(index.base) +
                     unsignedN(data, offsets + (uint64_t(i) + 1) * index.offSize, index.offSize);
  if (e < s || e > data.size()) return false;
  start = static_cast<uint32_t>(s);
  end = static_cast<uint32_t>(e);
  return true;
}

bool TtfFont::setUpCff(std::string& err) {
  const uint32_t c = cffOff;
  // The structure after the INDEX at p.
  auto skipIndex = [&](uint32_t p) -> uint32_t {
    const uint16_t count = u16(data, p);
    if (count == 0) return p + 2;
    const uint32_t offSize = u8(data, uint64_t(p) + 2);
    // The last offset marks the end of the items: in an INDEX at 100 with count 2, offSize 1 and
    // last offset 9, the next structure starts at 114.
    return p + 2 + offSize * (count + 1) +
           unsignedN(data, uint64_t(p) + 3 + uint64_t(count) * offSize, offSize);
  };
  // The header gives its own size in byte 2. The Name, Top DICT, String and Global Subr INDEXes
  // follow in that order, each found only by skipping the one before.
  const uint32_t nameIndex = c + u8(data, uint64_t(c) + 2);
  const uint32_t topIndexPos = skipIndex(nameIndex);
  const uint32_t stringIndex = skipIndex(topIndexPos);
  globalSubrs = readIndex(skipIndex(stringIndex));

  const Index top = readIndex(topIndexPos);
  uint32_t topStart = 0, topEnd = 0;
  if (!indexItem(top, 0, topStart, topEnd)) {
    err = kBadCff;
    return false;
  }
  fdSelectOff = 0;
  cidKeyed = false;
  uint32_t charStringsOff = 0, privateSize = 0, privateOff = 0, fdArrayOff = 0;
  auto arg = [](const std::vector<double>& v, size_t i) {
    return static_cast<uint32_t>(truncToInt32(v[i]));
  };
  // Operators: 17 is CharStrings, 18 is Private (size, then offset), and escaped 30, 36 and 37 are
  // ROS, FDArray and FDSelect. ROS marks a CID-keyed font.
  walkCffDict(data, topStart, topEnd, [&](int op, const std::vector<double>& v) {
    if (op == 17 && v.size() >= 1) {
      charStringsOff = arg(v, 0);
    } else if (op == 18 && v.size() >= 2) {
      privateSize = arg(v, 0);
      privateOff = arg(v, 1);
    } else if (op == cffEscape(30)) {
      cidKeyed = true;
    } else if (op == cffEscape(36) && v.size() >= 1) {
      fdArrayOff = arg(v, 0);
    } else if (op == cffEscape(37) && v.size() >= 1) {
      fdSelectOff = c + arg(v, 0);
    }
  });

  charStrings = readIndex(c + charStringsOff);
  localSubrs.clear();
  // The Subrs INDEX of a Private DICT, whose offset counts from the Private DICT.
  auto privateSubrs = [&](uint32_t size, uint32_t offset) -> Index {
    uint32_t subrs = 0;
    const uint64_t from = uint64_t(c) + offset;
    walkCffDict(data, from, from + size, [&](int op, const std::vector<double>& v) {
      if (op == 19 && v.size() >= 1) subrs = arg(v, 0);
    });
    return subrs ? readIndex(c + offset + subrs) : Index{};
  };
  if (cidKeyed && fdArrayOff) {
    const Index fd = readIndex(c + fdArrayOff);
    for (uint32_t i = 0; i < fd.count; ++i) {
      uint32_t start = 0, end = 0;
      if (!indexItem(fd, static_cast<int>(i), start, end) || start == end) {
        // An empty entry holds the place, so that positions in localSubrs still match Font DICT
        // numbers.
        localSubrs.push_back(Index{});
        continue;
      }
      uint32_t size = 0, offset = 0;
      walkCffDict(data, start, end, [&](int op, const std::vector<double>& v) {
        if (op == 18 && v.size() >= 2) {
          size = arg(v, 0);
          offset = arg(v, 1);
        }
      });
      localSubrs.push_back(size ? privateSubrs(size, offset) : Index{});
    }
  } else {
    // A font without Font DICTs gets one entry at 0, the number fdFor returns when the font is not
    // CID-keyed.
    localSubrs.push_back(privateSize ? privateSubrs(privateSize, privateOff) : Index{});
  }
  if (charStrings.count == 0) {
    err = kNoCharStrings;
    return false;
  }
  return true;
}

}  // namespace vesk::render

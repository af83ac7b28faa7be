/*
 * Builds the PC edition's files in memory as byte strings, little-endian whatever machine runs the
 * tests. The put functions append to a string; the file builders fill tables and data side by side
 * and derive each offset from the sizes of the parts before it. piffFile wraps the VMC pages, raw
 * or packed, and the RBHF bodies, while the palette writers return bare tables. Nothing is kept
 * between calls.
 */
#include "tests/support/pc_writers.h"

#include <algorithm>
#include <cstring>

namespace vesk::test {

// Higher bits of v are dropped: 0x12345 gives the bytes 45 23.
void putLe16(std::string& s, std::uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}

void putLe32(std::string& s, std::uint32_t v) {
  putLe16(s, v & 0xFFFF);
  putLe16(s, v >> 16);
}

// 1.0f gives 00 00 80 3F.
void putFloat(std::string& s, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  putLe32(s, bits);
}

// Form and chunk ids are copied as they are and must be four characters long. Data of odd length
// gets no padding byte; the next id follows at once.
std::string piffFile(const std::string& form, const std::vector<std::pair<std::string, std::string>>& chunks) {
  std::string out = "PIFF";
  putLe32(out, 0x1234);
  out += form;
  for (const auto& [id, data] : chunks) {
    out += id;
    putLe32(out, std::uint32_t(data.size()));
    out += data;
  }
  return out;
}

// Page number at 4, width at 8, height at 10, texels from 64. The result has 131,136 bytes
// whatever width and height say: missing texels stay 0 and those past 65,536 are dropped.
std::string vmcPage(std::uint32_t page, const std::vector<std::uint16_t>& texels, std::uint16_t width,
                    std::uint16_t height) {
  std::string out;
  putLe32(out, 0);
  putLe32(out, page);
  putLe16(out, width);
  putLe16(out, height);
  out.resize(64 + 2 * 65536, '\0');
  for (std::size_t i = 0; i < 65536 && i < texels.size(); ++i) {
    out[64 + 2 * i] = char(texels[i] & 0xFF);
    out[65 + 2 * i] = char(texels[i] >> 8);
  }
  return out;
}

// 100 is 0x64: its low six bits, 0x24, get bit 7 because 1 is left over, giving A4 01. -5 fits one
// byte, 0x45.
std::string packNumber(std::int64_t value) {
  const bool negative = value < 0;
  std::uint64_t m = negative ? std::uint64_t(-value) : std::uint64_t(value);
  std::string out;
  std::uint8_t first = std::uint8_t(m & 0x3F) | (negative ? 0x40 : 0);
  m >>= 6;
  if (m) first |= 0x80;
  out += char(first);
  for (int groups = 1; m; ++groups) {
    // The first byte and three groups have taken 6 + 21 = 27 bits by now.
    if (groups == 4) {  // the fifth byte holds what is left, bit 7 clear
      out += char(m & 0x7F);
      break;
    }
    std::uint8_t b = std::uint8_t(m & 0x7F);
    m >>= 7;
    if (m) b |= 0x80;
    out += char(b);
  }
  return out;
}

std::string packBytes(const std::string& bytes, std::size_t blockSize, std::size_t firstBlock) {
  std::string out;
  // The step adds the size of the block just done before it changes to blockSize. A blockSize of 0
  // would never advance, and sizes above 65,535 do not fit the block's size field.
  for (std::size_t start = 0, size = firstBlock; start < bytes.size(); start += size, size = blockSize) {
    const std::string block = bytes.substr(start, size);
    std::string ops;
    std::size_t i = 0;
    std::string literal;
    auto flush = [&] {
      if (literal.empty()) return;
      ops += packNumber(std::int64_t(literal.size())) + literal;
      literal.clear();
    };
    while (i < block.size()) {
      // Bytes that repeat those 1 to 4 bytes back: a copy from there,
      // overlapping what it makes. The first block, which holds the page
      // header, is kept as it is.
      std::size_t run = 0, period = 0;
      for (std::size_t d = 1; d <= 4 && d <= i && start > 0; ++d) {
        std::size_t n = 0;
        while (i + n < block.size() && block[i + n] == block[i - d + n]) ++n;
        if (n > run) run = n, period = d;
      }
      // In a later block, "abababab" becomes the literal ab (02 61 62) and a copy of 6 bytes from
      // offset 0 (46 00). The negative count marks a copy, and its source counts from the block's
      // start.
      if (run >= 4) {
        // Pending literals precede the copy in the output, so they are written first.
        flush();
        ops += packNumber(-std::int64_t(run)) + packNumber(std::int64_t(i - period));
        i += run;
      } else {
        literal += block[i++];
      }
    }
    flush();
    putLe16(out, std::uint32_t(block.size()));
    putLe16(out, std::uint32_t(ops.size()));
    out += ops;
  }
  putLe16(out, 0);
  return out;
}

std::string vmcFile(const std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>>& pages, bool packed) {
  std::vector<std::pair<std::string, std::string>> chunks;
  for (const auto& [number, texels] : pages) {
    const std::string raw = vmcPage(number, texels);
    // Cutting at 64 makes five blocks of a page: 64, three of 40,000 and 11,072 bytes.
    chunks.push_back(packed ? std::make_pair(std::string("PACK"), packBytes(raw, 40000, 64)) : std::make_pair(std::string("BODY"), raw));
  }
  return piffFile("VVTP", chunks);
}

namespace {

// Kind 0 takes 8 bytes, kind 1 takes 10, kind 2 takes 36 and kind 4 takes 44. The filler puts the
// texture coordinates at offset 12 in both textured kinds.
void putPoly(std::string& s, const RbhPoly& p) {
  if (p.kind != 0 && p.kind != 1 && p.kind != 2 && p.kind != 4) {  // kinds no reader knows: 8 bytes
    s.append(8, '\0');
    return;
  }
  const int corners = (p.kind == 0 || p.kind == 2) ? 3 : 4;
  for (int c = 0; c < corners; ++c) putLe16(s, p.v[c]);
  putLe16(s, p.page);
  if (p.kind == 2) s.append(4, '\0');
  if (p.kind == 4) s.append(2, '\0');
  if (p.kind == 2 || p.kind == 4)
    for (int c = 0; c < corners; ++c) {
      putFloat(s, p.uv[c][0]);
      putFloat(s, p.uv[c][1]);
    }
}

}  // namespace

std::string rbhFile(const std::vector<RbhObject>& objects, const std::vector<std::array<float, 3>>& vertices,
                    bool listForm, const std::vector<std::pair<std::string, std::string>>& extraChunks) {
  // The directory comes first; its size is known before any offset.
  std::size_t dirSize = 0;
  // Without listForm an object has room for one offset, so it may hold at most one record; a
  // second would push the records away from the offsets worked out here.
  for (const RbhObject& o : objects) dirSize += 4 + 4 * (listForm ? o.records.size() + 1 : 1);
  dirSize += 4;  // an end entry without the marker
  std::string records, data;
  std::string dir;
  const std::size_t recordsAt = dirSize;
  std::size_t recordCount = 0;
  for (const RbhObject& o : objects) recordCount += o.records.size();
  // Records have a fixed size of 24 bytes, so the data's place is known before the first one is
  // written.
  const std::size_t dataAt = recordsAt + 24 * recordCount;
  for (const RbhObject& o : objects) {
    putLe16(dir, o.id);
    putLe16(dir, o.marker);
    for (const RbhRecord& r : o.records) {
      putLe32(dir, std::uint32_t(recordsAt + records.size()));
      const std::size_t polyAt = dataAt + data.size();
      for (const RbhGroup& g : r.groups) {
        std::string body;
        for (const RbhPoly& p : g.polys) {
          RbhPoly q = p;
          // One header covers the group, so its kind replaces the polygon's own.
          q.kind = g.kind;
          putPoly(body, q);
        }
        const std::uint32_t count = g.countOverride >= 0 ? std::uint32_t(g.countOverride) : std::uint32_t(g.polys.size());
        // Three polygons of kind 2 with attributes 0x80 give 0x00820003.
        putLe32(data, count | std::uint32_t(g.kind & 0x3F) << 16 | std::uint32_t(g.attributes) << 16);
        // The size counts 16-bit units: three textured triangles are 108 bytes, so the upper half
        // holds 54.
        putLe32(data, std::uint32_t((body.size() + 1) / 2) << 16);
        data += body;
        if (body.size() % 2) data += '\0';
      }
      putLe32(data, 0xFFFF0000u);
      putLe32(data, 0);
      const std::size_t coloursAt = dataAt + data.size();
      for (std::uint32_t c : r.colours) putLe32(data, c);
      putLe32(records, std::uint32_t(polyAt));
      putLe32(records, r.firstVertex * 12);
      putLe32(records, std::uint32_t(coloursAt));
      records.append(12, '\0');
    }
    if (!listForm && o.records.empty()) putLe32(dir, 0);
    if (listForm) putLe32(dir, 0);
  }
  putLe32(dir, 0);
  std::string body2;
  for (const auto& v : vertices)
    for (float f : v) putFloat(body2, f);
  std::vector<std::pair<std::string, std::string>> chunks = {{"INFO", std::string(12, 'i')}, {"BODY", dir + records + data}};
  chunks.insert(chunks.end(), extraChunks.begin(), extraChunks.end());
  chunks.push_back({"BODY", body2});
  return piffFile("RBHF", chunks);
}

// 12 bytes of file header and 8 + 12 for HEAD bring the BODY chunk to 32.
std::string rbhWithBody(const std::string& body) {
  return piffFile("RBHF", {{"HEAD", std::string(12, '\0')}, {"BODY", body}});
}

std::string sprFile(const std::vector<SprSprite>& sprites) {
  std::string table, records;
  const std::size_t start = 4 * sprites.size();
  for (const SprSprite& s : sprites) {
    // A record takes 16 bytes and 16 more per part. With two sprites, the first of one part, the
    // offsets are 8 and 40.
    putLe32(table, std::uint32_t(start + records.size()));
    putLe32(records, s.partCount.value_or(std::uint32_t(s.parts.size())));
    for (std::uint16_t h : s.header) putLe16(records, h);
    putLe16(records, s.width);
    putLe16(records, s.height);
    for (const SprPart& p : s.parts) {
      for (std::int16_t c : {p.x0, p.y0, p.x1, p.y1}) putLe16(records, std::uint16_t(c));
      records += char(p.u);
      records += char(p.v);
      putLe16(records, 0);
      putLe16(records, p.page);
      putLe16(records, 0);
    }
  }
  return rbhWithBody(table + records);
}

std::string paletteTable(std::uint8_t fill, const std::vector<std::pair<std::uint16_t, std::uint8_t>>& entries) {
  std::string table(65536, char(fill));
  for (const auto& [texel, index] : entries) table[texel] = char(index);
  return table;
}

std::string paletteColours(const std::vector<std::array<std::uint8_t, 3>>& colours) {
  std::string out;
  for (const auto& c : colours) out += std::string{char(c[0]), char(c[1]), char(c[2]), '\0'};
  if (out.size() < 1024) out.resize(1024, '\0');
  return out;
}

std::string roviraFile(const std::vector<RoviraPath>& paths) {
  std::string table, records, tracks;
  // Each path puts 28 bytes before the tracks: one table word and six track offsets.
  const std::size_t start = 4 * paths.size() + 24 * paths.size();
  for (const RoviraPath& p : paths) {
    putLe32(table, std::uint32_t(4 * paths.size() + records.size()));
    for (const auto& keys : p) {
      putLe32(records, std::uint32_t(start + tracks.size()));
      putLe16(tracks, std::uint32_t(keys.size()));
      putLe16(tracks, 0);
      for (const RoviraKey& k : keys)
        for (float v : {k.time, k.value, k.inTangent, k.outTangent}) putFloat(tracks, v);
    }
  }
  return rbhWithBody(table + records + tracks);
}

}  // namespace vesk::test

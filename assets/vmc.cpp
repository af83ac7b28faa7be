/*
 * Turns VVTP files of 256 x 256 pages into RGBA pages, raw texels or blood masks. The readers
 * check the form, then walk hands each BODY or PACK chunk to a visitor, which reads the page
 * header first and the texels only of pages it wants. Page numbers from the file pass through
 * pcVmcPageShift before they are compared with those asked for. Decoded pages go through
 * vmcTexelsToRgba and bleed, and text pages are replaced last from the Spanish file if one is set.
 * Mutexes guard the shift cache and the shared Spanish path; a thread's kept path goes before the
 * shared one.
 */
#include "assets/vmc.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "assets/pc_files.h"
#include "assets/pcfs.h"
#include "assets/piff.h"

namespace vesk {

namespace {

constexpr std::uint32_t kMaxChunk = 0x1000000;
// Passed to unpackVmcChunk as its limit, so it counts blocks, not bytes.
constexpr std::uint32_t kWholePage = 1048576;
// Compared with bit 15 masked off: red and blue at 31, green at 0.
constexpr std::uint16_t kTransparent = 0x7C1F;

bool readBytes(std::istream& in, void* to, std::size_t n) {
  in.read(static_cast<char*>(to), std::streamsize(n));
  return std::size_t(in.gcount()) == n;
}

// A number of the packed form: bits 0-5 and a sign in the first byte, then
// 7-bit groups; bit 7 of each byte says that another follows.
bool readNumber(const std::uint8_t* ops, std::size_t length, std::size_t& at, std::int64_t& value) {
  // Example: the bytes C1 02 give 1 from the low six bits of C1, a minus sign from its bit 6, and
  // 2 << 6 = 128 from the second byte, so the value is -129.
  if (at >= length) return false;
  std::uint8_t b = ops[at++];
  const bool negative = (b & 0x40) != 0;
  std::int64_t v = b & 0x3F;
  int shift = 6;
  for (int n = 1; b & 0x80; ++n) {
    if (at >= length) return false;
    b = ops[at++];
    // Four bytes carry 6 + 3 x 7 = 27 bits, so the fifth lands at bit 27 and must be the last. The
    // value can take 34 bits, more than a 32-bit integer holds.
    if (n == 4) {
      if (b & 0x80) return false;
      v |= std::int64_t(b) << 27;
      break;
    }
    v |= std::int64_t(b & 0x7F) << shift;
    shift += 7;
  }
  value = negative ? -v : v;
  return true;
}

struct Header {
  std::uint32_t page = 0;
  std::uint16_t width = 0, height = 0;
};

Header header(const std::uint8_t* h) { return {piff::le32(h + 4), piff::le16(h + 8), piff::le16(h + 10)}; }

// Only pages 1 to 511 move: with a shift of 7, page 1 becomes 8, while page 0 and pages from 512
// up keep their numbers.
std::uint32_t shifted(std::uint32_t page, int shift) { return page >= 1 && page <= 511 ? page + shift : page; }

// Transparent texels take the colour of their first opaque neighbour
// (right, left, below, above, wrapping at the edges), so that filtering
// draws no dark fringes; black when there is none.
void bleed(std::uint8_t* rgba) {
  constexpr int n = kVmcPageSide;
  // Adding n before the remainder wraps both edges: -1 becomes 255 and 256 becomes 0.
  auto at = [&](int x, int y) { return rgba + 4 * (((y + n) % n) * n + (x + n) % n); };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      std::uint8_t* t = at(x, y);
      if (t[3]) continue;
      const std::uint8_t* from = nullptr;
      for (const std::uint8_t* c : {at(x + 1, y), at(x - 1, y), at(x, y + 1), at(x, y - 1)})
        if (c[3]) {
          from = c;
          break;
        }
      // Alpha stays 0, so a filled texel is never taken as a source for a later one and the scan
      // order does not change the result.
      t[0] = from ? from[0] : 0;
      t[1] = from ? from[1] : 0;
      t[2] = from ? from[2] : 0;
    }
}

// Walks the chunks of a VMC stream after its header; visit(id is PACK,
// data start, size) returns false to stop. Unwanted chunks are skipped by
// seeking.
template <typename Visit>
void walk(std::istream& in, Visit visit) {
  for (;;) {
    std::uint8_t h[piff::kChunkHeaderSize];
    if (!readBytes(in, h, sizeof h)) return;
    const std::uint32_t size = piff::le32(h + 4);
    // A size over 16 MiB ends the walk quietly, as a short chunk header does; callers see only the
    // pages met so far.
    if (size > kMaxChunk) return;
    const std::streamoff start = in.tellg();
    const bool body = std::equal(h, h + 4, "BODY"), pack = std::equal(h, h + 4, "PACK");
    if ((body || pack) && size >= kVmcHeaderSize) {
      if (!visit(pack, start, size)) return;
    }
    // The visitor may have read to the file's end and set the stream's fail bit, which would make
    // the seek fail. Seeking from the saved start lets it leave the stream anywhere.
    in.clear();
    in.seekg(start + std::streamoff(size));
    if (!in) return;
  }
}

bool vvtp(std::istream& in) {
  std::uint8_t h[piff::kHeaderSize];
  return readBytes(in, h, sizeof h) && piff::hasForm(h, sizeof h, "VVTP");
}

// The page header of a chunk whose data start at the stream's position.
bool pageHeader(std::istream& in, bool pack, std::uint32_t size, Header& out) {
  std::vector<std::uint8_t> bytes;
  if (pack) {
    // The first block alone must hold the 64 header bytes. The stream is then past that block, so
    // a caller that wants the whole page has to seek back to the chunk's start.
    if (!unpackVmcChunk(in, size, bytes, 1) || bytes.size() < kVmcHeaderSize) return false;
  } else {
    bytes.resize(kVmcHeaderSize);
    // Leaves the stream on the first texel, where the readers of raw pages go on without seeking.
    if (!readBytes(in, bytes.data(), kVmcHeaderSize)) return false;
  }
  out = header(bytes.data());
  return true;
}

struct SpanishPath {
  std::mutex mutex;
  std::string path;
};

SpanishPath& spanish() {
  static SpanishPath s;
  return s;
}

// The copy this thread keeps, if any.
thread_local std::optional<std::string> keptSpanish;

}  // namespace

bool unpackVmcChunk(std::istream& in, std::uint32_t size, std::vector<std::uint8_t>& out, std::uint32_t limit) {
  // Each block is a 16-bit output size, a 16-bit length and that many bytes of operations; an
  // output size of 0 ends the chunk. `left` counts down the chunk's bytes so that no block reads
  // past them.
  out.clear();
  std::uint64_t left = size;
  std::vector<std::uint8_t> ops;
  for (std::uint32_t blocks = 0;;) {
    std::uint8_t word[2];
    if (left < 2 || !readBytes(in, word, 2)) return false;
    const std::uint32_t produce = piff::le16(word);
    if (produce == 0) return true;
    if (left < 4 || !readBytes(in, word, 2)) return false;
    const std::size_t length = piff::le16(word);
    if (left < 4 + length) return false;
    ops.resize(length);
    if (length && !readBytes(in, ops.data(), length)) return false;
    left -= 4 + length;

    const std::size_t base = out.size();
    std::size_t at = 0;
    for (;;) {
      std::int64_t v = 0;
      if (!readNumber(ops.data(), length, at, v)) return false;
      const std::size_t produced = out.size() - base;
      // A value of zero or more copies that many literal bytes from the operations; a negative one
      // repeats -v bytes of earlier output.
      if (v >= 0) {
        if (std::uint64_t(v) > length - at || produced + std::uint64_t(v) > produce) return false;
        out.insert(out.end(), ops.begin() + std::ptrdiff_t(at), ops.begin() + std::ptrdiff_t(at + std::size_t(v)));
        at += std::size_t(v);
      } else {
        std::int64_t distance = 0;
        if (!readNumber(ops.data(), length, at, distance) || distance < 0) return false;
        const std::uint64_t count = std::uint64_t(-v);
        // The offset counts forward from the start of this block's output, so a copy never reaches
        // into an earlier block.
        const std::uint64_t from = base + std::uint64_t(distance);
        if (from >= out.size() || produced + count > produce) return false;
        // Byte by byte, so that a copy may overlap what it makes; in whole
        // runs of the distance between source and end.
        std::size_t f = std::size_t(from);
        // Example: with the block's output at AB, a copy of 5 from offset 0 runs 2, 2 and 1 bytes
        // and leaves ABABABA. The gap between f and the end stays 2, as both advance by the same
        // run.
        for (std::uint64_t left = count; left > 0;) {
          const std::size_t run = std::size_t(std::min<std::uint64_t>(left, out.size() - f));
          const std::size_t end = out.size();
          out.resize(end + run);
          std::copy_n(out.begin() + std::ptrdiff_t(f), run, out.begin() + std::ptrdiff_t(end));
          f += run;
          left -= run;
        }
      }
      const std::size_t now = out.size() - base;
      if (now < produce) continue;
      // A block must fill its output size exactly and use up its operations at the same moment;
      // leftover operations mean bad data.
      if (at != length) return false;
      break;
    }
    // A limit of 0 is never met, as the count is at least 1 here, so it means no limit.
    if (++blocks == limit) return true;
  }
}

bool readVmcPages(const std::string& path, const std::vector<std::uint16_t>& pages,
                  std::vector<std::vector<std::uint8_t>>& out, std::string& error,
                  const std::vector<std::uint8_t>* table, const std::vector<std::uint8_t>* palette, bool quiet) {
  auto in = pcfs::openStream(path);
  if (!in) {
    error = "can't open " + path;
    return false;
  }
  if (!vvtp(*in)) {
    error = path + ": not a VVTP file";
    return false;
  }
  // A table or palette that is too short drops both, and the texels are widened from 5 bits
  // instead.
  if (table && palette && (table->size() < 65536 || palette->size() < 1024)) table = palette = nullptr;
  std::vector<std::uint8_t> magenta(kRgbaPageBytes);
  for (std::size_t i = 0; i < magenta.size(); i += 4) {
    magenta[i] = 255;
    magenta[i + 1] = 0;
    magenta[i + 2] = 255;
    magenta[i + 3] = 255;
  }
  out.assign(pages.size(), magenta);
  std::vector<bool> found(pages.size(), false);
  std::map<std::uint32_t, std::size_t> slot;  // page number -> last position asked
  for (std::size_t i = 0; i < pages.size(); ++i) slot[pages[i]] = i;
  const int shift = pcVmcPageShift(path);

  bool bad = false;
  std::vector<std::uint8_t> page;
  walk(*in, [&](bool pack, std::streamoff start, std::uint32_t size) {
    Header h;
    if (!pageHeader(*in, pack, size, h)) {
      // A PACK header that cannot be unpacked fails the whole read, while a short BODY header only
      // ends the walk and leaves the remaining pages as gaps.
      bad = pack;
      return !pack;  // a cut BODY header ends like a cut file
    }
    const auto it = slot.find(shifted(h.page, shift));
    if (it == slot.end() || h.width != 256 || h.height != 256 || (!pack && size < kVmcPageBytes)) return true;
    if (pack) {
      // Reading the header used up the first block, so unpacking starts again from the chunk's
      // start.
      in->clear();
      in->seekg(start);
      if (!unpackVmcChunk(*in, size, page, kWholePage) || page.size() < kVmcPageBytes) {
        bad = true;
        return false;
      }
    } else {
      // A page cut short by the file's end keeps zero texels (transparent).
      page.assign(kVmcPageBytes, 0);
      in->read(reinterpret_cast<char*>(page.data() + kVmcHeaderSize), std::streamsize(kVmcPageBytes - kVmcHeaderSize));
    }
    // The slot is not removed once filled, so if the file holds a page twice, the later chunk
    // wins.
    std::vector<std::uint8_t>& rgba = out[it->second];
    rgba.resize(kRgbaPageBytes);
    vmcTexelsToRgba(page.data() + kVmcHeaderSize, rgba.data(), table, palette);
    bleed(rgba.data());
    found[it->second] = true;
    return true;
  });
  if (bad) {
    error = path + ": bad PACK chunk";
    return false;
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (found[i]) continue;
    if (quiet)
      out[i].clear();
    else
      std::fprintf(stderr, "PC texture gap: page %u is not in %s (drawn magenta)\n", unsigned(pages[i]), path.c_str());
  }

  // The Spanish file is read quietly, so pages it lacks come back empty and leave the ones above
  // in place; if it cannot be read, its error is dropped and the call still succeeds. The test
  // against path keeps that inner call from laying the file over itself.
  const std::string es = pcSpanishTextures();
  if (!es.empty() && es != path) {
    std::vector<std::uint16_t> text;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pcSpanishTextPage(pages[i])) {
        text.push_back(pages[i]);
        where.push_back(i);
      }
    std::vector<std::vector<std::uint8_t>> replaced;
    std::string ignored;
    if (!text.empty() && readVmcPages(es, text, replaced, ignored, table, palette, true))
      for (std::size_t k = 0; k < where.size(); ++k)
        if (!replaced[k].empty()) out[where[k]] = std::move(replaced[k]);
  }
  return true;
}

void vmcTexelsToRgba(const std::uint8_t* texels, std::uint8_t* rgba, const std::vector<std::uint8_t>* table,
                     const std::vector<std::uint8_t>* palette) {
  const bool reduce = table && palette;
  // The buffer sizes are not checked here: texels must hold 131,072 bytes and rgba 262,144.
  for (int i = 0; i < kVmcPageSide * kVmcPageSide; ++i) {
    const std::uint16_t t = piff::le16(texels + 2 * i);
    std::uint8_t* o = rgba + 4 * i;
    // A texel is opaque only with bit 15 set, so zero-filled texels come out transparent.
    if (!(t & 0x8000) || (t & 0x7FFF) == kTransparent) {
      o[0] = o[1] = o[2] = o[3] = 0;
    } else if (reduce) {
      // The table is indexed by the whole texel, bit 15 included, and yields an entry of four
      // bytes, the fourth of which is not used.
      const std::uint8_t* p = palette->data() + 4 * (*table)[t];
      o[0] = p[0];
      o[1] = p[1];
      o[2] = p[2];
      o[3] = 255;
    } else {
      const int r = (t >> 10) & 31, g = (t >> 5) & 31, b = t & 31;
      // Repeating the top bits at the bottom spans the full range: 31 becomes 248 + 7 = 255, and
      // 16 becomes 128 + 4 = 132.
      o[0] = std::uint8_t(r << 3 | r >> 2);
      o[1] = std::uint8_t(g << 3 | g >> 2);
      o[2] = std::uint8_t(b << 3 | b >> 2);
      o[3] = 255;
    }
  }
}

// Pages are appended to out, which is not cleared. A cut page ends the walk, but the result is
// still true with the pages read before it.
bool readVmcRawPages(const std::string& path, const std::set<int>& wanted, std::vector<VmcRawPage>& out) {
  auto in = pcfs::openStream(path);
  if (!in || !vvtp(*in)) return false;
  const int shift = pcVmcPageShift(path);
  walk(*in, [&](bool pack, std::streamoff, std::uint32_t size) {
    if (pack) return true;
    Header h;
    if (!pageHeader(*in, false, size, h)) return false;
    const int page = int(shifted(h.page, shift));
    if (!wanted.count(page) || size < kVmcPageBytes || h.width != 256 || h.height != 256) return true;
    std::vector<std::uint8_t> texels(kVmcPageBytes - kVmcHeaderSize);
    if (!readBytes(*in, texels.data(), texels.size())) return false;
    out.emplace_back(page, std::move(texels));
    return true;
  });
  return true;
}

int pcVmcPageShift(const std::string& path) {
  static std::mutex lock;
  static std::map<std::string, int> known;
  // With the size in the key, a file replaced by one of another size is scanned afresh.
  const std::string key = path + "|" + std::to_string(pcfs::size(path));
  {
    std::lock_guard<std::mutex> hold(lock);
    const auto it = known.find(key);
    if (it != known.end()) return it->second;
  }
  // The scan runs without the lock, so slow reading does not hold up other threads; two of them
  // may scan the same file and store the same answer.
  std::set<std::uint32_t> numbers;
  bool vmc = false;
  if (auto in = pcfs::openStream(path); in && vvtp(*in)) {
    vmc = true;
    walk(*in, [&](bool pack, std::streamoff, std::uint32_t size) {
      Header h;
      if (!pageHeader(*in, pack, size, h)) return false;
      if (h.page >= 1 && h.page <= 511) numbers.insert(h.page);
      return true;
    });
  }
  // 330 distinct numbers from 1 to 330 leave no gaps, so exactly that run gives the shift. The
  // count is tested first because begin() of an empty set must not be read.
  const int shift = vmc && numbers.size() == 330 && *numbers.begin() == 1 && *numbers.rbegin() == 330 ? 7 : 0;
  if (shift)
    std::fprintf(stderr, "PC files: %s has the Japanese PC release's page numbers (read as the US release's)\n",
                 path.c_str());
  std::lock_guard<std::mutex> hold(lock);
  known[key] = shift;
  return shift;
}

void setPcSpanishTextures(const std::string& path) {
  std::lock_guard<std::mutex> hold(spanish().mutex);
  spanish().path = path;
}

std::string pcSpanishTextures() {
  // The kept copy belongs to this thread and needs no lock. A kept empty string counts too and
  // means no Spanish file.
  if (keptSpanish) return *keptSpanish;
  std::lock_guard<std::mutex> hold(spanish().mutex);
  return spanish().path;
}

// Saves the copy kept before, so these objects can nest. They must end in reverse order, on the
// thread that made them, for each to put back the right one.
SpanishTexturesKept::SpanishTexturesKept(std::string path) : outer_(std::move(keptSpanish)) {
  keptSpanish = std::move(path);
}

SpanishTexturesKept::~SpanishTexturesKept() { keptSpanish = std::move(outer_); }

// Takes numbers as they are after pcVmcPageShift. Both ends of a range belong to it: 330 and 332
// are text pages, 331 is not.
bool pcSpanishTextPage(std::uint32_t page) {
  static constexpr std::uint16_t kRanges[][2] = {
      {64, 64},   {94, 97},   {99, 100},  {139, 158}, {212, 218}, {223, 223}, {226, 226}, {230, 231},
      {234, 234}, {236, 238}, {245, 246}, {249, 250}, {273, 330}, {332, 336}};
  for (const auto& r : kRanges)
    if (page >= r[0] && page <= r[1]) return true;
  return false;
}

// Finds blood by comparing the red file with another colour's: texels that differ between them are
// blood. The early returns leave error untouched.
bool pcBloodPages(const std::string& pcDir, std::uint32_t colour, const std::vector<std::uint16_t>& pages,
                  std::vector<std::vector<std::uint8_t>>& out, std::string& error,
                  const std::vector<std::uint8_t>* table, const std::vector<std::uint8_t>* palette) {
  // Bit 24 marks a tint, so even black, 0x1000000, differs from a stock colour number. The range
  // test must come before kBloodFiles is indexed.
  const bool custom = (colour & 0x1000000u) != 0;
  if (pages.empty() || (!custom && (colour < 1 || colour > 4))) return false;
  const std::string folder = "ART/STAGE1/CREATURE/";
  const std::string red = pcPath(pcDir, folder + "B_RED.VMC");
  const std::string other = pcPath(pcDir, folder + (custom ? "B_GREEN" : kBloodFiles[colour]) + ".VMC");
  if (!pcfs::exists(red) || !pcfs::exists(other)) return false;
  std::vector<std::vector<std::uint8_t>> second;
  if (!readVmcPages(red, pages, out, error, table, palette, true) ||
      !readVmcPages(other, pages, second, error, table, palette, true))
    return false;
  const std::uint32_t tint = colour & 0xFFFFFFu;
  const int tr = int(tint >> 16), tg = int((tint >> 8) & 0xFF), tb = int(tint & 0xFF);
  for (std::size_t p = 0; p < out.size(); ++p) {
    std::vector<std::uint8_t>& a = out[p];
    const std::vector<std::uint8_t>& b = second[p];
    // A page missing from one file is empty there, so the sizes differ and the result is left
    // empty.
    if (a.size() != b.size()) {
      a.clear();
      continue;
    }
    for (std::size_t i = 0; i < a.size(); i += 4) {
      // With a table and palette given, the comparison sees reduced colours, so texels that fall
      // on the same entry do not count as blood.
      if (!a[i + 3] || !b[i + 3] || (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2])) {
        a[i + 3] = 0;
        continue;
      }
      if (custom) {
        // The red texel's strongest channel serves as its brightness. With tint 0x00FF80 and m =
        // 128 the result is 0, 128 and 128 x 128 / 255 = 64.
        const int m = std::max({a[i], a[i + 1], a[i + 2]});
        a[i] = std::uint8_t(tr * m / 255);
        a[i + 1] = std::uint8_t(tg * m / 255);
        a[i + 2] = std::uint8_t(tb * m / 255);
      } else {
        a[i] = b[i];
        a[i + 1] = b[i + 1];
        a[i + 2] = b[i + 2];
      }
    }
  }
  return true;
}

}  // namespace vesk

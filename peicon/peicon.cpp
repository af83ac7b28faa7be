#include "peicon/peicon.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "util/file_io.h"

namespace peicon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Resource types.
constexpr std::uint32_t kBitmap = 2, kIcon = 3, kGroupIcon = 14;
// Counts taken from a file are capped before use.
constexpr std::size_t kMostSections = 96, kMostEntries = 512;
// The entries one walk of a resource tree reads at most: a program's icons,
// bitmaps, dialogs and strings are a few hundred.
constexpr std::size_t kMostWalkEntries = 16384;
constexpr std::uint64_t kMostFileBytes = std::uint64_t{1} << 30;

// Little-endian fields; one that does not lie wholly inside reads 0.
std::uint32_t field(const Bytes& b, std::uint64_t at, int width) {
  if (at > b.size() || b.size() - at < std::uint64_t(width)) return 0;
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | b[at + std::uint64_t(i)];
  return v;
}
std::uint32_t u16(const Bytes& b, std::uint64_t at) { return field(b, at, 2); }
std::uint32_t u32(const Bytes& b, std::uint64_t at) { return field(b, at, 4); }

// One program file: its sections and the resources of its tree.
class Pe {
 public:
  struct Sec {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
  };
  // A directory entry: the name-or-id word whole (a named entry never equals
  // a small number), the offset from the resource root, and whether it is a
  // subdirectory.
  struct Ent {
    std::uint32_t id, offset;
    bool dir;
  };
  // A resource's first language: where its data lies in the file, or none
  // when its data entry points outside the file.
  struct Res {
    std::uint32_t type, id;
    bool inFile;
    std::uint64_t at, size;
  };

  bool load(Bytes bytes);
  std::vector<Ent> entries(std::uint32_t d) const;
  // The data of the first language of resource (type, id).
  bool find(std::uint32_t type, std::uint32_t id, Bytes& out) const;
  // Every resource with data, each (type, id) once, in the tree's order.
  const std::vector<Res>& resources() const { return resources_; }

 private:
  bool fileOffset(std::uint32_t rva, std::uint64_t& out) const;
  void walk();

  Bytes file_;
  std::vector<Sec> sections_;
  std::uint64_t root_ = 0;
  std::vector<Res> resources_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> byKey_;  // (type, id) to its resource
};

bool Pe::load(Bytes bytes) {
  file_ = std::move(bytes);
  if (file_.size() < 256 || file_[0] != 'M' || file_[1] != 'Z') return false;
  const std::uint64_t pe = u32(file_, 0x3C);
  if (pe + 4 > file_.size() || file_[pe] != 'P' || file_[pe + 1] != 'E' || file_[pe + 2] != 0 ||
      file_[pe + 3] != 0)
    return false;
  const std::uint32_t count = u16(file_, pe + 6), optional = u16(file_, pe + 20);
  if (pe + 26 > file_.size()) return false;
  const std::uint32_t magic = u16(file_, pe + 24);
  if (magic != 0x10B && magic != 0x20B) return false;
  const std::uint32_t resources = u32(file_, pe + (magic == 0x10B ? 136 : 152));
  const std::uint64_t table = pe + 24 + optional;
  for (std::size_t i = 0; i < std::min<std::size_t>(count, kMostSections); ++i) {
    const std::uint64_t s = table + 40 * i;
    sections_.push_back({u32(file_, s + 12), u32(file_, s + 8), u32(file_, s + 20), u32(file_, s + 16)});
  }
  if (resources == 0 || !fileOffset(resources, root_) || root_ >= file_.size()) return false;
  walk();
  return true;
}

// The tree is walked once: types, their names, the names' languages. A
// directory is read at most once, so entries that lead back up the tree
// (to the root, or to a type) end there, and the whole walk reads at most
// kMostWalkEntries entries, however the directories are laid out.
void Pe::walk() {
  std::set<std::uint32_t> seen{0};
  std::size_t budget = kMostWalkEntries;
  const auto visit = [&](const Ent& e) { return e.dir && budget > 0 && seen.insert(e.offset).second; };
  const auto read = [&](std::uint32_t d) {
    std::vector<Ent> list = entries(d);
    if (list.size() > budget) list.resize(budget);
    budget -= list.size();
    return list;
  };
  for (const Ent& t : read(0)) {
    if (!visit(t)) continue;
    for (const Ent& n : read(t.offset)) {
      if (!visit(n) || byKey_.count({t.id, n.id}) != 0) continue;
      for (const Ent& language : read(n.offset)) {
        if (language.dir) continue;
        // The first data entry is the resource's.
        const std::uint64_t entry = root_ + language.offset;
        const std::uint32_t size = u32(file_, entry + 4);
        std::uint64_t at = 0;
        const bool inFile = fileOffset(u32(file_, entry), at) && at < file_.size() && at + size <= file_.size();
        byKey_.emplace(std::pair{t.id, n.id}, resources_.size());
        resources_.push_back({t.id, n.id, inFile, at, size});
        break;
      }
    }
  }
}

// The first section in table order that holds the address.
bool Pe::fileOffset(std::uint32_t rva, std::uint64_t& out) const {
  for (const Sec& s : sections_) {
    const std::uint32_t end = s.virtualAddress + std::max(s.virtualSize, s.rawSize);
    if (s.virtualAddress <= rva && rva < end) {
      out = std::uint64_t(rva) - s.virtualAddress + s.rawOffset;
      return true;
    }
  }
  return false;
}

std::vector<Pe::Ent> Pe::entries(std::uint32_t d) const {
  const std::uint64_t at = root_ + d;
  const std::size_t n = std::min<std::size_t>(u16(file_, at + 12) + u16(file_, at + 14), kMostEntries);
  std::vector<Ent> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t offset = u32(file_, at + 20 + 8 * i);
    out.push_back({u32(file_, at + 16 + 8 * i), offset & 0x7FFFFFFFu, (offset >> 31) != 0});
  }
  return out;
}

bool Pe::find(std::uint32_t type, std::uint32_t id, Bytes& out) const {
  const auto key = byKey_.find({type, id});
  if (key == byKey_.end() || !resources_[key->second].inFile) return false;
  const Res& r = resources_[key->second];
  out.assign(file_.begin() + std::ptrdiff_t(r.at), file_.begin() + std::ptrdiff_t(r.at + r.size));
  return true;
}

// One image of the icon group, as the group describes it.
struct Entry {
  int width, height, bits;
  std::uint16_t id;
};

// The images of the file's first icon group, in stored order.
bool readGroup(const Pe& pe, std::vector<Entry>& out) {
  const std::vector<Pe::Ent> roots = pe.entries(0);
  const auto groups = std::find_if(roots.begin(), roots.end(), [](const Pe::Ent& e) { return e.id == kGroupIcon && e.dir; });
  if (groups == roots.end()) return false;
  const std::vector<Pe::Ent> names = pe.entries(groups->offset);
  Bytes group;
  if (names.empty() || !pe.find(kGroupIcon, names.front().id, group) || group.size() < 6) return false;
  // An image listed again is the same image: each is read once, and a
  // group lists at most as many as a directory holds.
  const std::uint32_t count = u16(group, 4);
  std::set<std::uint16_t> listed;
  for (std::uint32_t i = 0; i < count && out.size() < kMostEntries; ++i) {
    const std::uint64_t at = 6 + 14 * std::uint64_t(i);
    if (at + 14 > group.size()) break;
    const auto id = static_cast<std::uint16_t>(u16(group, at + 12));
    if (!listed.insert(id).second) continue;
    out.push_back({group[at] ? group[at] : 256, group[at + 1] ? group[at + 1] : 256, int(u16(group, at + 6)), id});
  }
  return !out.empty();
}

// A device-independent bitmap: the header's fields and where the palette and
// the rows begin.
struct Dib {
  std::uint32_t headerSize, compression;
  std::int64_t width, storedHeight;
  int bits;
  std::uint64_t paletteAt, pixelsAt, rowBytes;
};

bool validBits(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

Dib readDib(const Bytes& b, bool signedHeight) {
  Dib d{};
  d.headerSize = u32(b, 0);
  d.width = u32(b, 4);
  d.storedHeight = signedHeight ? std::int64_t(std::int32_t(u32(b, 8))) : std::int64_t(u32(b, 8));
  d.bits = int(u16(b, 14));
  d.compression = u32(b, 16);
  d.paletteAt = std::uint64_t(d.headerSize) + (d.compression == 3 ? 12 : 0);
  std::uint64_t colours = 0;
  if (d.bits <= 8) colours = u32(b, 32) ? u32(b, 32) : std::uint64_t{1} << d.bits;
  d.pixelsAt = d.paletteAt + 4 * colours;
  d.rowBytes = ((std::uint64_t(d.bits) * std::uint64_t(d.width) + 31) / 8) & ~std::uint64_t{3};
  return d;
}

// Decodes `rows` colour rows into `out` (already sized), output row r from
// stored row rowOf(r); false on a palette index outside the data. Sets
// `anyAlpha` when a 32-bit pixel has a non-zero alpha byte; `keepAlpha`
// writes 32-bit alpha bytes into the picture.
template <class RowOf>
bool decodeRows(const Bytes& b, const Dib& d, std::int64_t rows, RowOf rowOf, bool keepAlpha, Rgba& out,
                bool& anyAlpha) {
  const std::uint64_t w = std::uint64_t(d.width);
  for (std::int64_t r = 0; r < rows; ++r) {
    const std::uint8_t* row = b.data() + d.pixelsAt + d.rowBytes * std::uint64_t(rowOf(r));
    std::uint8_t* px = out.pixels.data() + std::uint64_t(r) * w * 4;
    for (std::uint64_t x = 0; x < w; ++x, px += 4) {
      if (d.bits <= 8) {
        const std::uint64_t bit = x * std::uint64_t(d.bits);
        const unsigned byte = row[bit / 8];
        const unsigned index = (byte >> (8 - d.bits - bit % 8)) & ((1u << d.bits) - 1);
        const std::uint64_t at = d.paletteAt + 4 * std::uint64_t(index);
        if (at + 3 >= b.size()) return false;
        px[0] = b[at + 2];
        px[1] = b[at + 1];
        px[2] = b[at];
        px[3] = 255;
      } else {
        const std::uint8_t* p = row + x * std::uint64_t(d.bits / 8);
        px[0] = p[2];
        px[1] = p[1];
        px[2] = p[0];
        if (d.bits == 32) {
          anyAlpha = anyAlpha || p[3] != 0;
          px[3] = keepAlpha ? p[3] : 255;
        } else {
          px[3] = 255;
        }
      }
    }
  }
  return true;
}

// One RT_ICON image: colour rows bottom first, then the AND mask.
bool decodeIcon(const Bytes& b, Rgba& out) {
  if (b.size() < 40) return false;
  const Dib d = readDib(b, false);
  const std::int64_t h = d.storedHeight / 2;
  // A stored height of 1 leaves no rows: nothing to show.
  if (d.headerSize < 40 || d.width < 1 || d.width > 1024 || d.storedHeight < 1 || d.storedHeight > 2048 || h < 1 ||
      !validBits(d.bits) || d.compression != 0)
    return false;
  const std::uint64_t colourEnd = d.pixelsAt + d.rowBytes * std::uint64_t(h);
  if (colourEnd > b.size()) return false;
  out.width = std::int32_t(d.width);
  out.height = std::int32_t(h);
  out.pixels.assign(std::size_t(d.width) * std::size_t(h) * 4, 0);
  bool anyAlpha = false;
  if (!decodeRows(b, d, h, [h](std::int64_t r) { return h - 1 - r; }, true, out, anyAlpha)) return false;
  if (d.bits == 32 && anyAlpha) return true;
  const std::uint64_t maskRow = ((std::uint64_t(d.width) + 31) / 8) & ~std::uint64_t{3};
  const bool maskFits = colourEnd + maskRow * std::uint64_t(h) <= b.size();
  for (std::int64_t r = 0; r < h; ++r)
    for (std::int64_t x = 0; x < d.width; ++x) {
      std::uint8_t& alpha = out.pixels[(std::size_t(r) * std::size_t(d.width) + std::size_t(x)) * 4 + 3];
      if (maskFits) {
        const std::uint8_t byte = b[colourEnd + maskRow * std::uint64_t(h - 1 - r) + std::uint64_t(x) / 8];
        alpha = (byte >> (7 - x % 8)) & 1 ? 0 : 255;
      } else {
        alpha = 255;
      }
    }
  return true;
}

// One RT_BITMAP resource, every pixel opaque.
bool decodeBitmap(const Bytes& b, Rgba& out) {
  if (b.size() < 40) return false;
  const Dib d = readDib(b, true);
  const std::int64_t h = d.storedHeight < 0 ? -d.storedHeight : d.storedHeight;
  if (d.headerSize < 40 || d.width < 1 || d.width > 4096 || h == 0 || h > 4096 || !validBits(d.bits) ||
      (d.compression != 0 && d.compression != 3))
    return false;
  if (d.pixelsAt + d.rowBytes * std::uint64_t(h) > b.size()) return false;
  out.width = std::int32_t(d.width);
  out.height = std::int32_t(h);
  out.pixels.assign(std::size_t(d.width) * std::size_t(h) * 4, 255);
  const bool topFirst = d.storedHeight < 0;
  bool anyAlpha = false;
  return decodeRows(b, d, h, [h, topFirst](std::int64_t r) { return topFirst ? r : h - 1 - r; }, false, out,
                    anyAlpha);
}

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

}  // namespace

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
  Bytes bytes;
  if (vesk::readWholeFile(path, bytes, kMostFileBytes) != vesk::ReadResult::Ok || bytes.empty()) return false;
  out = std::move(bytes);
  return true;
}

bool largestImage(std::vector<std::uint8_t> file, Rgba& out) {
  Pe pe;
  std::vector<Entry> group;
  if (!pe.load(std::move(file)) || !readGroup(pe, group)) return false;
  std::stable_sort(group.begin(), group.end(), [](const Entry& a, const Entry& b) {
    return a.width != b.width ? a.width > b.width : a.bits > b.bits;
  });
  for (const Entry& e : group) {
    Bytes image;
    if (!pe.find(kIcon, e.id, image) || image.size() < 40) continue;
    // PNG-compressed images are left to the .ico rebuild.
    if (image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G') continue;
    if (decodeIcon(image, out)) return true;
  }
  return false;
}

bool largestImage(const std::string& path, Rgba& out) {
  Bytes file;
  return readFile(path, file) && largestImage(std::move(file), out);
}

bool extractIco(std::vector<std::uint8_t> file, std::vector<std::uint8_t>& out) {
  Pe pe;
  std::vector<Entry> group;
  if (!pe.load(std::move(file)) || !readGroup(pe, group)) return false;
  std::vector<std::pair<Entry, Bytes>> kept;
  for (const Entry& e : group) {
    Bytes image;
    if (pe.find(kIcon, e.id, image)) kept.emplace_back(e, std::move(image));
  }
  if (kept.empty()) return false;
  out.clear();
  put16(out, 0);
  put16(out, 1);
  put16(out, std::uint32_t(kept.size()));
  std::uint32_t offset = 6 + 16 * std::uint32_t(kept.size());
  for (const auto& [e, image] : kept) {
    out.push_back(e.width >= 256 ? 0 : std::uint8_t(e.width));
    out.push_back(e.height >= 256 ? 0 : std::uint8_t(e.height));
    out.push_back(0);  // colour count
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, std::uint32_t(e.bits));
    put32(out, std::uint32_t(image.size()));
    put32(out, offset);
    offset += std::uint32_t(image.size());
  }
  for (const auto& kept1 : kept) out.insert(out.end(), kept1.second.begin(), kept1.second.end());
  return true;
}

bool extractIco(const std::string& path, std::vector<std::uint8_t>& out) {
  Bytes file;
  return readFile(path, file) && extractIco(std::move(file), out);
}

bool firstBitmap(std::vector<std::uint8_t> file, Rgba& out) {
  Pe pe;
  if (!pe.load(std::move(file))) return false;
  for (const Pe::Res& r : pe.resources()) {
    Bytes data;
    if (r.type == kBitmap && pe.find(kBitmap, r.id, data) && decodeBitmap(data, out)) return true;
  }
  return false;
}

}  // namespace peicon

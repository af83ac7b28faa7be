/*
 * Reads the ISO 9660 tree of a CD image and copies its files out. probe and extract both go
 * through list, which follows a cue sheet to its data file, finds where the user bytes of a sector
 * lie, checks the volume descriptor and lets walk collect the entries. The layout is kept in
 * Image, so it must be settled before the tree is read by sector number. extract then reads those
 * entries through the same Image. The cue functions work on names and folders alone and need no
 * open image.
 */
#include "game/checks/disc_image.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "game/checks/check_files.h"
#include "util/file_io.h"

namespace vesk::disc {

namespace {

namespace fs = std::filesystem;
using game::checks::lower;

constexpr int kUserBytes = 2048;
constexpr int kRawSector = 2352;
// Bounds the memory walk takes for one directory, whose size comes from the image itself: 16 MiB.
constexpr std::uint32_t kMaxDirectory = 16u << 20;
constexpr int kMaxDepth = 9;
constexpr std::uint32_t kDescriptorSector = 16;
constexpr std::uint64_t kMaxSheet = 1u << 20;  // a cue sheet is a few lines
// The sync pattern that opens each raw 2352-byte sector; a plain 2048-byte image does not start
// with it.
constexpr std::uint8_t kSync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};

// An open image and where the 2048 user bytes of a sector lie in it.
struct Image {
  std::FILE* file = nullptr;
  int sectorSize = kUserBytes;
  int dataOffset = 0;

  // Not copyable, because the destructor closes the stream and a copy would close it a second
  // time.
  Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() {
    if (file) std::fclose(file);
  }

  // False on a short read too, so a sector cut off by the end of the image counts as unreadable.
  // With raw sectors and offset 16, sector 16 starts at 16 * 2352 + 16 = 37648.
  bool readSector(std::uint64_t sector, std::uint8_t* out) const {
    const std::uint64_t at = sector * std::uint64_t(sectorSize) + std::uint64_t(dataOffset);
    return ::fseeko(file, off_t(at), SEEK_SET) == 0 && std::fread(out, 1, kUserBytes, file) == std::size_t(kUserBytes);
  }
};

struct Entry {
  std::string path;  // components joined by "/", as written on the disc
  std::uint32_t lba = 0;
  std::uint32_t size = 0;
};

// ISO 9660 stores these numbers in both byte orders, little-endian first, so reading at the
// field's start is enough.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::string extension(const std::string& path) { return lower(fs::path(path).extension().string()); }

bool pathExists(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  return !ec && fs::exists(st);
}

void stripCarriageReturn(std::string& text) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

// Directory extents already listed: a disc whose records point back at a
// directory (or many times at one) is listed once per directory, so a
// crafted image cannot make the walk go on without end.
using Walked = std::set<std::uint32_t>;

void walk(const Image& img, std::uint32_t lba, std::uint32_t size, const std::string& prefix, int depth,
          std::vector<Entry>& entries, Walked& walked) {
  // The root has depth 0, so directories at depths 0 to 8 are listed and deeper ones are left out
  // without an error.
  if (depth >= kMaxDepth || size > kMaxDirectory || size == 0) return;
  if (!walked.insert(lba).second) return;
  std::vector<std::uint8_t> dir;
  dir.reserve(size + kUserBytes);
  // Reads whole sectors, so dir can end up longer than size: a size of 2049 gives 4096 bytes. A
  // failed read drops this directory but keeps the entries found so far.
  for (std::uint64_t sector = lba; dir.size() < size; ++sector) {
    const std::size_t at = dir.size();
    dir.resize(at + kUserBytes);
    if (!img.readSector(sector, dir.data() + at)) return;
  }
  std::size_t p = 0;
  while (p < size && p < dir.size()) {
    const std::size_t length = dir[p];
    // A record does not cross a sector boundary, so a zero length means the rest of the sector is
    // padding. From p = 2000 the walk goes on at 2048.
    if (length == 0) {
      p = (p / kUserBytes + 1) * kUserBytes;
      continue;
    }
    // A record has 33 fixed bytes and at least one byte of name. After a bad length the start of
    // the next record is unknown, so the directory ends here.
    if (length < 34 || p + length > dir.size()) break;
    const std::uint8_t* rec = dir.data() + p;
    const std::uint32_t extent = le32(rec + 2), bytes = le32(rec + 10);
    const bool folder = rec[25] & 2;
    const std::size_t nameLength = std::min<std::size_t>(rec[32], length - 33);
    std::string name(reinterpret_cast<const char*>(rec + 33), nameLength);
    p += length;
    // The one-byte names 0 and 1 stand for the directory itself and its parent.
    if (nameLength == 1 && (name[0] == 0 || name[0] == 1)) continue;
    // Drops the version and then the dot of a name without extension: "README.;1" becomes
    // "README".
    if (const std::size_t version = name.find(';'); version != std::string::npos) name.resize(version);
    if (!name.empty() && name.back() == '.') name.pop_back();
    // The name becomes part of a path below the destination in extract, so one with a separator, a
    // colon or two dots in a row is left out, and a folder of that kind with all it holds.
    if (name.empty() || name.find("..") != std::string::npos || name.find_first_of("/:\\") != std::string::npos)
      continue;
    if (folder)
      walk(img, extent, bytes, prefix + name + "/", depth + 1, entries, walked);
    else
      entries.push_back({prefix + name, extent, bytes});
  }
}

// Opens the data file, settles the layout and lists the tree; the caller
// owns the image and so its stream.
bool list(const std::string& path, Image& img, std::vector<Entry>& entries, Info& info) {
  std::string data = path;
  if (extension(path) == ".cue") {
    std::string text;
    readWholeFile(path, text, kMaxSheet);
    std::istringstream sheet(text);
    std::string line, name;
    // Only the first line with FILE counts: the file system is looked for in the sheet's first
    // data file.
    while (std::getline(sheet, line)) {
      if (line.find("FILE") == std::string::npos) continue;
      name = cueFileName(line);
      break;
    }
    if (name.empty()) {
      info.error = "the .cue names no data file";
      return false;
    }
    data = cueFile(path, name);
  }
  img.file = openRegularFile(data);
  if (!img.file) {
    info.error = "cannot open " + fs::path(data).filename().string();
    return false;
  }
  std::uint8_t head[16];
  if (std::fread(head, 1, sizeof head, img.file) != sizeof head) {
    info.error = "the image is too small";
    return false;
  }
  // The user bytes follow 12 bytes of sync and 4 of header; byte 15 is the sector mode, and mode 2
  // puts 8 bytes of subheader before them.
  if (std::memcmp(head, kSync, sizeof kSync) == 0) {
    img.sectorSize = kRawSector;
    img.dataOffset = head[15] == 2 ? 24 : 16;
  }
  std::uint8_t pvd[kUserBytes];
  bool found = false;
  // The first guess may be wrong, so other layouts are tried until sector 16 holds a primary
  // volume descriptor (type 1, "CD001"). From 2048-byte sectors the order is 2048, raw with offset
  // 16, raw with offset 24; from a raw start the two offsets take turns.
  for (int attempt = 0; attempt < 3 && !found; ++attempt) {
    found = img.readSector(kDescriptorSector, pvd) && pvd[0] == 1 && std::memcmp(pvd + 1, "CD001", 5) == 0;
    if (found) break;
    if (img.sectorSize == kUserBytes) {
      img.sectorSize = kRawSector;
      img.dataOffset = 16;
    } else {
      img.dataOffset = img.dataOffset == 16 ? 24 : 16;
    }
  }
  if (!found) {
    info.error = "no ISO 9660 data track (an audio CD or another format)";
    return false;
  }

  std::uint8_t first[kUserBytes];
  if (img.readSector(0, first)) {
    if (std::memcmp(first, "ZEMA ZEMAVANTOR", 15) == 0) info.system = "vantor";
    if (std::memcmp(first, "ZEMA ZEMABRELIX", 15) == 0) info.system = "pellorn";
  }
  if (img.readSector(kDescriptorSector, pvd) && std::memcmp(pvd + 8, "PLAYSTATION", 11) == 0)
    info.system = "playstation";
  std::string volume(reinterpret_cast<const char*>(pvd + 40), 32);
  // For an all-blank identifier find_last_not_of gives npos, and npos + 1 is 0, so the whole text
  // is erased.
  volume.erase(volume.find_last_not_of(' ') + 1);
  info.volume = volume;

  Walked walked;
  // The root directory's record lies at byte 156 of the descriptor, with its extent at 2 and its
  // size at 10, as in the records walk reads.
  walk(img, le32(pvd + 156 + 2), le32(pvd + 156 + 10), "", 0, entries, walked);
  info.ok = true;
  for (const Entry& e : entries) info.bytes += e.size;
  info.files = std::int32_t(entries.size());
  return true;
}

}  // namespace

bool isDiscImage(const std::string& path) {
  const std::string ext = extension(path);
  return ext == ".iso" || ext == ".img" || ext == ".bin" || ext == ".cue";
}

std::string cueFileName(const std::string& line) {
  const std::size_t at = line.find("FILE");
  if (at == std::string::npos) return "";
  std::string name;
  // FILE "MY GAME.BIN" BINARY gives MY GAME.BIN, since quotes keep blanks; FILE GAME.BIN BINARY
  // gives GAME.BIN. The search starts at FILE, so a quote before it is ignored.
  const std::size_t open = line.find('"', at);
  const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close != std::string::npos && close > open + 1) {
    name = line.substr(open + 1, close - open - 1);
  } else {
    const std::size_t from = line.find_first_not_of(" \t", at + 4);
    if (from != std::string::npos) name = line.substr(from, line.find_first_of(" \t", from) - from);
  }
  stripCarriageReturn(name);
  return name;
}

std::string cueFile(const std::string& cuePath, std::string name) {
  stripCarriageReturn(name);
  std::replace(name.begin(), name.end(), '\\', '/');
  const fs::path folder = fs::path(cuePath).parent_path();
  const fs::path plain = folder / name;
  if (name.empty() || pathExists(plain)) return plain.string();
  fs::path at = folder;
  // Resolves the name one part at a time, each in the folder found for the part before. For
  // "CD\Game.bin" beside a folder "cd" holding "GAME.BIN", the result ends in cd/GAME.BIN.
  for (const fs::path& part : fs::path(name)) {
    fs::path next = at / part;
    if (!pathExists(next)) {
      const std::string wanted = lower(part.string());
      std::error_code ec;
      for (fs::directory_iterator it(at.empty() ? fs::path(".") : at, ec), end; !ec && it != end; it.increment(ec))
        if (lower(it->path().filename().string()) == wanted) {
          next = at / it->path().filename();
          break;
        }
    }
    at = next;
  }
  // When some part is not found, the name as written is returned, so the caller's error shows the
  // sheet's own spelling.
  return pathExists(at) ? at.string() : plain.string();
}

std::string cueFor(const std::string& path) {
  if (extension(path) == ".cue") return path;
  const std::string image = lower(fs::path(path).filename().string());
  const fs::path parent = fs::path(path).parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (extension(it->path().string()) != ".cue") continue;
    std::string text;
    // A sheet that cannot be read is passed over, and the search goes on with the folder's next
    // one.
    if (readWholeFile(it->path().string(), text, kMaxSheet) != ReadResult::Ok) continue;
    std::istringstream sheet(text);
    std::string line;
    while (std::getline(sheet, line))
      if (line.find("FILE") != std::string::npos && lower(line).find(image) != std::string::npos)
        return (parent / it->path().filename()).string();
  }
  return "";
}

Info probe(const std::string& path) {
  Info info;
  Image img;
  std::vector<Entry> entries;
  // The result can be dropped: info.ok and info.error already tell it.
  list(path, img, entries, info);
  return info;
}

bool extract(const std::string& path, const std::string& destination, const std::function<void(float)>& progress,
             std::string& error) {
  Info info;
  Image img;
  std::vector<Entry> entries;
  if (!list(path, img, entries, info)) {
    error = info.error;
    return false;
  }
  std::uint8_t buffer[kUserBytes];
  std::uint64_t written = 0;
  for (const Entry& e : entries) {
    const fs::path out = fs::path(destination) / e.path;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    // Each file whole or not at all, made afresh: never written through a
    // link planted at its name.
    bool opened = false, ended = false;
    std::string why;
    const bool copied = replaceFileWith(
        out.string(),
        [&](const FileSink& write) {
          opened = true;
          std::uint32_t left = e.size;
          for (std::uint32_t j = 0; left > 0; ++j) {
            // Sets ended so that the message below blames the image and not the disk.
            if (!img.readSector(std::uint64_t(e.lba) + j, buffer)) {
              ended = true;
              return false;
            }
            // The last sector is written only in part: 5000 bytes go out as 2048, 2048 and 904.
            const std::uint32_t n = std::min<std::uint32_t>(left, kUserBytes);
            if (!write({reinterpret_cast<const char*>(buffer), n})) return false;
            left -= n;
            written += n;
            // Reported at the first sector and then every 256 sectors, which is 512 KiB of the
            // file.
            if (progress && info.bytes != 0 && j % 256 == 0) progress(float(double(written) / double(info.bytes)));
          }
          return true;
        },
        why);
    if (!copied) {
      // opened stays false when the sink was never called, so a destination that could not be
      // created is told apart from a write that failed midway.
      error = ended    ? "the image ends inside " + e.path
              : opened ? "cannot write " + out.string() + " (disk full?)"
                       : "cannot write " + out.string();
      return false;
    }
  }
  // The reports above seldom fall on the last sector, and there are none for an empty tree, so the
  // end is reported here.
  if (progress) progress(1.0f);
  return true;
}

}  // namespace vesk::disc

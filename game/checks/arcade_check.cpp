/*
 * Turns a folder, zip or single file into region files in two passes over the ROM set. The first
 * pass settles which file or zip member stands for each ROM by size and CRC-32; the second reads
 * those bytes, verifies them again with SHA-1 and places them into zero-filled buffers, which are
 * then written out. Between the two, a stamp describing the source containers can show that the
 * regions on disk still fit, and the second pass is skipped. Search::found links the passes: its
 * index is the row in the set, its path the key into the map of opened zips. Only the two success
 * paths set report.ok.
 */
#include "game/checks/arcade_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "assets/crc32.h"
#include "assets/sha1.h"
#include "assets/zip.h"
#include "game/checks/check_files.h"
#include "util/file_io.h"

namespace vesk::game {

namespace {

namespace fs = std::filesystem;
using namespace checks;

// Begins with a space because it is appended straight after a finished sentence.
constexpr const char* kChoose = " Choose the folder or zip with your Dunmarrow (Kestro, Revision A) ROM files.";
constexpr const char* kStampName = "vesk_regions.stamp";
// The first line of every stamp; changing this text makes existing stamps differ, so regions are
// rebuilt.
constexpr const char* kStampHead = "vesk regions v2 (MAME vesk, Revision A)\n";

// The search tests path alone to tell whether a ROM was found, since entry is -1 both for a plain
// file and for nothing found.
struct Found {
  std::string path;  // the plain file or the zip; empty while not found
  int entry = -1;    // -1 for a plain file, else the member's index
};

std::string sizeAndCrc(std::uint64_t size, std::uint32_t crc) {
  char text[64];
  std::snprintf(text, sizeof text, "size %llu, CRC-32 %08x", (unsigned long long)size, crc);
  return text;
}

std::string hex8(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

// found and near run parallel to set.roms and offer indexes them unchecked, so both must have one
// element per ROM before the first call. The set is held by reference and must outlive the search.
struct Search {
  const RomSetSpec& set;
  std::vector<Found> found;
  std::vector<std::string> near;

  // A file or member offered with its size and CRC-32: the first exact
  // match in listing order wins, whatever its name; a file named like a
  // ROM that does not match leaves a note for the report.
  void offer(const std::string& container, int entry, const std::string& name, std::uint64_t size,
             std::uint32_t crc) {
    // The loop goes on after a match, so one file can fill several rows that expect the same
    // contents.
    for (std::size_t j = 0; j < set.roms.size(); ++j) {
      if (!found[j].path.empty()) continue;
      const RomFile& rom = set.roms[j];
      if (size == rom.size && crc == rom.crc32) {
        found[j] = {container, entry};
        near[j].clear();
      } else if (lower(baseName(name)) == rom.file) {
        // Unlike found, which keeps the first match, near keeps the last near miss offered for the
        // row.
        near[j] = entry >= 0 ? container + ": " + name + " (" + sizeAndCrc(size, crc) + ")"
                             : container + " (" + sizeAndCrc(size, crc) + ")";
      }
    }
  }
};

// Interleaved pairs: the ROM at o gives bytes 2k, 2k + 1 to o + 4k, o + 4k + 1.
void place(const RomFile& rom, const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& region) {
  // Neither branch checks bounds: the caller must have made sure that the ROM's bytes end inside
  // the region.
  if (rom.whole) {
    std::copy(bytes.begin(), bytes.end(), region.begin() + rom.offset);
    return;
  }
  std::uint8_t* out = region.data() + rom.offset;
  // A ROM at offset 2 puts its bytes 2 and 3 (k = 1) at 6 and 7, while its partner at offset 0
  // fills 4 and 5. The condition asks for a whole pair, so an odd last byte is not copied.
  for (std::size_t k = 0; 2 * k + 1 < bytes.size(); ++k) {
    out[4 * k] = bytes[2 * k];
    out[4 * k + 1] = bytes[2 * k + 1];
  }
}

// Gives a pointer into set.regions, or null for a name the set lacks; the caller then counts the
// ROM as not fitting.
const RegionSpec* regionOf(const RomSetSpec& set, const char* name) {
  for (const RegionSpec& r : set.regions)
    if (std::string(r.name) == name) return &r;
  return nullptr;
}

// The file's text; empty when it cannot be read (a stamp that is not
// there, or a folder in its place, vouches for nothing).
std::string readText(const std::string& path) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) text.clear();
  return text;
}

}  // namespace

// force bypasses only the reuse of stamped regions; the search runs either way. progress may be an
// empty function, so each call to it is guarded.
CheckReport checkArcadeSet(const RomSetSpec& set, const std::string& source, const std::string& regionsDir,
                           bool force, const CheckProgress& progress) {
  CheckReport report;
  if (source.empty()) {
    report.lines.push_back(std::string("Arcade ROMs: not chosen yet.") + kChoose);
    return report;
  }
  std::error_code ec;
  // A status that fails for another reason, such as a folder that may not be entered, is reported
  // like a missing path.
  if (!fs::exists(fs::status(source, ec)) || ec) {
    report.lines.push_back("Arcade ROMs: '" + source + "' not found." + kChoose);
    return report;
  }
  if (progress) progress("Looking for the arcade ROMs ...");

  // Plain files whose size no ROM has are skipped without being read.
  std::set<std::uint32_t> sizes;
  for (const RomFile& rom : set.roms) sizes.insert(rom.size);
  Search search{set, std::vector<Found>(set.roms.size()), std::vector<std::string>(set.roms.size())};
  // Opened zips are kept until the second pass, which reads members through them by the entry
  // index the search stored.
  std::map<std::string, ZipFile> zips;
  std::vector<std::string> unreadable;  // the zip reader's texts
  for (const std::string& path : listFiles(source)) {
    if (lower(fs::path(path).extension().string()) == ".zip") {
      ZipFile zip;
      std::string error;
      if (!zip.open(path, error)) {
        // The chosen zip itself: nothing of it can be looked at.
        if (path == source) {
          report.lines.push_back("Arcade ROMs: cannot read the zip: " + error);
          return report;
        }
        // Held back for now: if every ROM turns up elsewhere, these texts are not shown.
        unreadable.push_back("Arcade ROMs: cannot read the zip: " + error);
        continue;
      }
      for (std::size_t i = 0; i < zip.entries.size(); ++i) {
        const ZipFile::Entry& e = zip.entries[i];
        // The size and CRC-32 come from the zip's entry, so no member is unpacked here; the second
        // pass checks the real bytes.
        search.offer(path, int(i), e.name, e.size, e.crc);
      }
      // The key is the same path that was offered, which is why zips.at(f.path) finds its zip
      // later.
      zips.emplace(path, std::move(zip));
      continue;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // The upper limit is tested before narrowing to 32 bits: a file of 0x100080000 bytes would
    // otherwise be cut to 0x80000 and pass for a ROM of that size.
    if (ec || size >= (std::uintmax_t(1) << 32) || !sizes.count(std::uint32_t(size))) continue;
    std::vector<std::uint8_t> bytes;
    if (!readWhole(path, bytes)) continue;
    search.offer(path, -1, baseName(path), bytes.size(), crc32(bytes.data(), bytes.size(), 0));
  }

  const std::size_t rows = set.roms.size();
  const auto missing = std::count_if(search.found.begin(), search.found.end(),
                                     [](const Found& f) { return f.path.empty(); });
  // A zip of the folder that could not be read may hold what is missing.
  if (missing) report.lines = unreadable;
  for (std::size_t j = 0; j < rows; ++j) {
    if (!search.found[j].path.empty()) continue;
    const RomFile& rom = set.roms[j];
    // A note means that a file with the ROM's name was seen with other contents; without one,
    // nothing by that name or digest turned up.
    if (!search.near[j].empty())
      report.lines.push_back("WRONG   " + std::string(rom.file) + ": " + search.near[j] + "; expected size " +
                             std::to_string(rom.size) + ", CRC-32 " + hex8(rom.crc32) + " (MAME vesk, Revision A)");
    else
      report.lines.push_back("MISSING " + std::string(rom.file) + " (" + rom.region + ")");
  }
  // One missing ROM is enough to stop, and this happens before regionsDir is touched, so regions
  // and stamp of an earlier build stay as they are.
  if (missing) {
    report.lines.push_back(std::to_string(missing) + " of " + std::to_string(rows) +
                           " ROMs missing or different: these files are not MAME's vesk set (Dunmarrow, Revision A). "
                           "Other revisions (the prototype, the original release) are not supported.");
    return report;
  }

  // The stamp: every container once, in path order by elements.
  std::vector<fs::path> containers;
  for (const Found& f : search.found) containers.push_back(fs::path(f.path));
  // unique drops only neighbouring duplicates, so the sort must come first; a zip that holds every
  // ROM ends up as one stamp line. Sorting also keeps the stamp independent of the set's row
  // order.
  std::sort(containers.begin(), containers.end());
  containers.erase(std::unique(containers.begin(), containers.end()), containers.end());
  // Regions built against another digest table vouch for nothing checked
  // against this one.
  std::string stamp = kStampHead;
  if (!set.digests.empty()) stamp += "digests " + set.digests + "\n";
  for (const fs::path& c : containers)
    stamp += fs::absolute(c, ec).string() + "\t" + fileStamp(c.string()) + "\n";

  if (!force) {
    bool regionsThere = true;
    for (const RegionSpec& r : set.regions) {
      // Only the sizes of the region files are compared; what they contain rests on the stamp.
      const std::uintmax_t size = fs::file_size(fs::path(regionsDir) / (std::string(r.name) + ".bin"), ec);
      if (ec || size != r.size) regionsThere = false;
    }
    // The stamp is compared as a whole text, so a new head, another digest table, an added
    // container or a changed file stamp each lead to a rebuild.
    if (regionsThere && readText((fs::path(regionsDir) / kStampName).string()) == stamp) {
      report.ok = true;
      report.lines.push_back("Arcade ROMs: all " + std::to_string(rows) +
                             " match MAME's vesk (Revision A) (checked before; " + std::to_string(containers.size()) +
                             " source file(s) unchanged)");
      return report;
    }
  }

  std::map<std::string, std::vector<std::uint8_t>> regions;
  // Bytes that no ROM covers stay zero: in the built-in set, copro_data is 0x800000 long but its
  // two ROMs end at 0x100000.
  for (const RegionSpec& r : set.regions) regions[r.name].assign(r.size, 0);
  // Counting instead of returning lets one run report every ROM that fails.
  std::size_t wrong = 0;
  for (std::size_t j = 0; j < rows; ++j) {
    const RomFile& rom = set.roms[j];
    if (progress) progress("Checking " + std::string(rom.file) + " ...");
    const Found& f = search.found[j];
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool read = f.entry < 0 ? readWhole(f.path, bytes)
                                  : zips.at(f.path).read(zips.at(f.path).entries[std::size_t(f.entry)], bytes, error);
    const RegionSpec* region = regionOf(set, rom.region);
    // The last byte a ROM writes: offset + size - 1 whole, offset + 2 size - 3 interleaved.
    const std::uint64_t end = rom.whole ? std::uint64_t(rom.offset) + rom.size
                                        : std::uint64_t(rom.offset) + 2 * std::uint64_t(rom.size) - 2;
    // end is one past the last byte: offset 2 and size 0x80000 interleaved give 2 + 0x100000 - 2 =
    // 0x100000, which just fits a region of that size. The sum is made in 64 bits, so it cannot
    // wrap.
    const bool fits = region && end <= region->size;
    // fits was worked out from rom.size, so the length of the bytes must equal it before place may
    // run.
    if (read && fits && bytes.size() == rom.size && crc32(bytes.data(), bytes.size(), 0) == rom.crc32 &&
        sha1Hex(bytes.data(), bytes.size()) == rom.sha1) {
      place(rom, bytes, regions[rom.region]);
      continue;
    }
    ++wrong;
    report.lines.push_back("WRONG   " + std::string(rom.file) + ": " + f.path + ": " +
                           (error.empty() ? "its SHA-1 differs from MAME's vesk (Revision A)" : error));
  }
  if (wrong) {
    report.lines.push_back(std::to_string(wrong) +
                           " ROM(s) differ from MAME's vesk (Revision A): not the official arcade release.");
    return report;
  }

  // find, unlike operator[], adds no region when the set names one it does not have. mirrorRegion
  // must not be null, because the lookup makes a std::string of it.
  if (const auto it = regions.find(set.mirrorRegion); it != regions.end()) {
    std::vector<std::uint8_t>& r = it->second;
    for (int copy = 1; copy <= set.mirrorCopies; ++copy) {
      // Copy 0 would be the block itself. With the built-in set, copy 1 goes to 0x1900000 and copy
      // 7 to 0x1f00000, ending exactly at the region's 0x2000000. The ROMs must be in place by
      // now, or zeros would be copied.
      const std::size_t to = set.mirrorFrom + std::size_t(copy) * set.mirrorSize;
      if (to + set.mirrorSize > r.size()) break;
      std::copy_n(r.begin() + set.mirrorFrom, set.mirrorSize, r.begin() + std::ptrdiff_t(to));
    }
  }

  fs::create_directories(regionsDir, ec);
  // The old stamp goes first and the new one comes last: regions cut off
  // half-way through this build never pass for those a stamp vouches for.
  const std::string stampPath = (fs::path(regionsDir) / kStampName).string();
  ::unlink(stampPath.c_str());
  std::string error;
  for (const auto& [name, bytes] : regions) {
    const std::string path = (fs::path(regionsDir) / (name + ".bin")).string();
    if (!replaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error)) {
      report.lines.assign(1, "Cannot write " + path);
      // No stamp exists at this point, so the next call builds all regions again.
      return report;
    }
  }
  // Failing here is only a note and ok is still set, because the region files are already written.
  if (!replaceFile(stampPath, stamp, error))
    report.notes.push_back("Cannot write " + stampPath + " (" + error + "): the ROMs are checked again at the next start");
  report.ok = true;
  report.lines.push_back("Arcade ROMs: all " + std::to_string(rows) +
                         " match MAME's vesk (Revision A); regions built in " + regionsDir);
  return report;
}

CheckReport checkArcade(const std::string& source, const std::string& regionsDir, bool force,
                        const CheckProgress& progress) {
  return checkArcadeSet(arcadeRomSet(), source, regionsDir, force, progress);
}

}  // namespace vesk::game

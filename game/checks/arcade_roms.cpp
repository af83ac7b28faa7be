/*
 * Keeps the built-in ROM and region tables and serves them through one shared ActiveSet whose
 * digests can be replaced. readArcadeDigests parses a table strictly against kRoms, which stays
 * the fixed reference for names, order and places; useArcadeDigests then puts the digests into the
 * active set. The set and the id list handed out are views into that one object, so callers
 * holding them see a later replacement too, and it has to happen before others start reading.
 */
#include "game/checks/arcade_roms.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "assets/sha1.h"
#include "util/file_io.h"

namespace vesk::game {

// The CRC-32 and SHA-1 values are those MAME publishes for its "vesk" set.
const RomFile kRoms[29] = {
    {"epr-19696a.15", "maincpu", 0x000000, 0x080000, 0x42adc32e, "92931e8339dbba23d7ade178fcc56d37291411cb", 0},
    {"epr-19697a.16", "maincpu", 0x000002, 0x080000, 0x1e247cd5, "693e929d543bad880ea69d781155949f0aa246de", 0},
    {"epr-19694.13", "maincpu", 0x100000, 0x080000, 0xe85ca1a3, "3d688be98f78fe40c2af1e91df6decd500400ae9", 0},
    {"epr-19695.14", "maincpu", 0x100002, 0x080000, 0xcd52b461, "bc96ab2a4ba7f30c0b89814acc8931c8bf800a82", 0},
    {"mpr-19704.11", "main_data", 0x0000000, 0x400000, 0xaa80dbb0, "24e63f4392847f288971469cd10448536eb435d4", 0},
    {"mpr-19705.12", "main_data", 0x0000002, 0x400000, 0xf906843b, "bee4f43b3ad15d93a2f9f07b873c9cf5d228e2f9", 0},
    {"mpr-19702.9", "main_data", 0x0800000, 0x400000, 0xfc8aa3b7, "b64afb17d9c97277d8c4f20811f14f65a61cbb56", 0},
    {"mpr-19703.10", "main_data", 0x0800002, 0x400000, 0x208d993d, "e5c45ea5621f99661a87ffe88e24764d2bbcb51e", 0},
    {"mpr-19700.7", "main_data", 0x1000000, 0x400000, 0x0558cfd3, "94440839d3325176c2d03f39a78949d0ef040bba", 0},
    {"mpr-19701.8", "main_data", 0x1000002, 0x400000, 0x224a8929, "933770546d46abca400e7f524eff2ae89241e56d", 0},
    {"epr-19698.5", "main_data", 0x1800000, 0x080000, 0xe7a7b6ea, "77cb53f8730fdb55080b70910ab8c750d79acb02", 0},
    {"epr-19699.6", "main_data", 0x1800002, 0x080000, 0x8160b3d9, "9dab483c60624dddba8085e94a4325739592ec17", 0},
    {"epr-19707.29", "copro_data", 0x000000, 0x080000, 0x384fd133, "6d060378d0f801b04d12e7ee874f2fa0572992d9", 0},
    {"epr-19706.30", "copro_data", 0x000002, 0x080000, 0x1277531c, "08d3e733ba9989fcd32290634171c73f26ab6e2b", 0},
    {"mpr-19715.17", "polygons", 0x0000000, 0x400000, 0x3ff7dda7, "0a61b091bb0bc659f0cbca8ad401d0925a1dc2ea", 0},
    {"mpr-19711.21", "polygons", 0x0000002, 0x400000, 0x080d13f1, "4167428a2a903aea2c14631ccf924afb81338b89", 0},
    {"mpr-19714.18", "polygons", 0x0800000, 0x400000, 0x3e55ab49, "70b4c1627db80e6734112c02265495e2b4a53278", 0},
    {"mpr-19710.22", "polygons", 0x0800002, 0x400000, 0x80df1036, "3cc59bb4910aa5382e95762f63325c06b763bd23", 0},
    {"mpr-19713.19", "polygons", 0x1000000, 0x400000, 0x4d092cd3, "b6d0be283c25235249186751c7f025a7c38d2f36", 0},
    {"mpr-19709.23", "polygons", 0x1000002, 0x400000, 0xd08937bf, "c92571e35960f27dc8b0b059f12167026d0666d1", 0},
    {"mpr-19712.20", "polygons", 0x1800000, 0x400000, 0x41577943, "25a0d921c8662043c5860dc7a226d4895ff9fff6", 0},
    {"mpr-19708.24", "polygons", 0x1800002, 0x400000, 0x5cb790f2, "d3cae450186bc62fd746b14d6a05cb397efcfe40", 0},
    {"mpr-19718.27", "textures", 0x0000000, 0x400000, 0xa9de5924, "3ebac2aeb1467939337c9a5c87ad9c293560dae2", 0},
    {"mpr-19716.25", "textures", 0x0000002, 0x400000, 0x45c7dcce, "f602cabd879c69afee544848feafb9fb9f5d51e2", 0},
    {"mpr-19719.28", "textures", 0x0800000, 0x400000, 0x838f8343, "fe6622b5917f9a99c097fd60d9446ac6b481fa75", 0},
    {"mpr-19717.26", "textures", 0x0800002, 0x400000, 0x393e440b, "927ac9cad22f87b339cc86043678470ff139ce1f", 0},
    {"epr-19720.31", "audiocpu", 0x000000, 0x080000, 0xb367d21d, "1edaed489a3518ddad85728e416319f940ea02bb", 1},
    {"mpr-19721.32", "samples", 0x000000, 0x400000, 0xf5d8fa9a, "6836973a687c59dd80f8e6c30d33155e306be199", 1},
    {"mpr-19722.34", "samples", 0x400000, 0x400000, 0xa56fa539, "405a892bc368ba862ba71bda7525b421d6973c0e", 1},};

// The ROMs fill these sizes exactly, except in main_data, where the mirror copies fill the last
// 0x700000 bytes, and in copro_data, whose tail stays zero. A changed size also makes region files
// already on disk fail the check's size test.
const RegionSpec kRegions[7] = {
    {"maincpu", 0x200000},  {"main_data", 0x2000000}, {"copro_data", 0x800000}, {"polygons", 0x2000000},
    {"textures", 0x1000000}, {"audiocpu", 0x80000},    {"samples", 0x800000},
};

namespace {

// The set the check compares with: the built-in table's rows, with the
// digests in use.
struct ActiveSet {
  // Owns the text that roms[i].sha1 points to once other digests are in use, so it must not change
  // without setting those pointers again. It is empty while the built-in literals serve.
  std::vector<std::string> sha1;
  std::array<RomFile, 29> roms;
  std::array<ArcadeRomId, 29> ids;
  // The ROM span starts empty and is set by refresh. The numbers mean seven copies of the 0x100000
  // bytes at 0x1800000, the block filled by the last two main_data ROMs.
  RomSetSpec set{{}, kRegions, "main_data", 0x1800000, 0x100000, 7, {}};

  ActiveSet() {
    std::copy(std::begin(kRoms), std::end(kRoms), roms.begin());
    refresh();
  }
  // Must run after any change to roms: ids holds copies of the CRC-32 values, not references.
  void refresh() {
    for (std::size_t i = 0; i < roms.size(); ++i) ids[i] = {roms[i].file, roms[i].size, roms[i].crc32};
    // The span views this object's own array, so a copied ActiveSet would still view the
    // original's; use it through the reference from active().
    set.roms = roms;
  }
};

ActiveSet& active() {
  // Built on the first call and kept for the rest of the process, which keeps the pointers into it
  // valid.
  static ActiveSet set;
  return set;
}

// Lower-case hexadecimal: `digits` of them without a prefix, or (digits 0)
// up to 8 after an optional "0x".
bool hexNumber(const std::string& text, std::size_t digits, std::uint32_t& value) {
  // A nonzero digits asks for exactly that many characters; value may be left half-built when the
  // result is false.
  if (text.empty() || (digits && text.size() != digits)) return false;
  // With digits 8, "0x123456" has the right length but no prefix is skipped, so it fails at the x.
  std::size_t at = !digits && text.starts_with("0x") ? 2 : 0;
  // Turns away a bare "0x" and anything that would not fit 32 bits.
  if (at == text.size() || text.size() - at > 8) return false;
  value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    // Each digit moves the earlier ones up four bits: "0x1a" goes 0, 1, 0x1a.
    value = value << 4 | std::uint32_t(d);
  }
  return true;
}

// Capitals are refused because the check compares SHA-1 values as text, and the built-in ones are
// lower case.
bool sha1Form(const std::string& text) {
  return text.size() == 40 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Empty fields are kept, so n tabs always give n + 1 fields and an empty line gives one; the
// caller's count of 6 relies on this.
std::vector<std::string> tabFields(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

}  // namespace

const RomSetSpec& arcadeRomSet() { return active().set; }

bool readArcadeDigests(const std::string& file, ArcadeDigests& digests, std::string& error) {
  // The published table is some 3 KB; anything past 64 KB is not one.
  std::string text;
  if (readWholeFile(file, text, 64 * 1024) != ReadResult::Ok) {
    error = "the digest table " + file + " cannot be read";
    return false;
  }
  // Filled apart from digests, which therefore stays untouched when a fault is found.
  ArcadeDigests read;
  read.file = file;
  // Taken over the raw text, line ends included: the same rows saved with CRLF get another value,
  // and regions built from them another stamp.
  read.textSha1 = sha1Hex(text.data(), text.size());
  // line counts every line for the messages, row only the ROMs, so blank lines move them apart.
  std::size_t line = 0, row = 0;
  // Captures line by reference to report the current one, and returns false so that callers can
  // return its result directly.
  const auto fault = [&](const std::string& what) {
    error = "the digest table " + file + ", line " + std::to_string(line) + ": " + what;
    return false;
  };
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline ends at the text's end; at then passes the size and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string content = text.substr(at, end - at);
    at = end + 1;
    ++line;
    if (!content.empty() && content.back() == '\r') content.pop_back();
    if (line == 1) {
      if (content != "file\tregion\toffset\tsize\tcrc32\tsha1")
        return fault("not the header file, region, offset, size, crc32, sha1");
      continue;
    }
    if (content.empty()) continue;
    // Must come before kRoms[row] is read, which would otherwise run past the table.
    if (row == std::size(kRoms)) return fault("a row past the set's " + std::to_string(std::size(kRoms)) + " ROMs");
    const RomFile& rom = kRoms[row];
    const std::vector<std::string> f = tabFields(content);
    if (f.size() != 6) return fault(std::to_string(f.size()) + " fields where a row has 6");
    std::uint32_t offset = 0, size = 0, crc = 0;
    if (f[0] != rom.file) return fault(f[0] + " where the set has " + rom.file);
    // Offsets and sizes are compared as numbers, so "0x80000" and "080000" are the same; each is
    // parsed before its comparison, as || works from left to right.
    if (f[1] != rom.region || !hexNumber(f[2], 0, offset) || offset != rom.offset || !hexNumber(f[3], 0, size) ||
        size != rom.size) {
      char place[96];
      std::snprintf(place, sizeof place, "%s, offset 0x%06x, size 0x%06x", rom.region, rom.offset, rom.size);
      return fault(f[0] + ": not at the set's place (" + place + ")");
    }
    // Only the form is tested here, since the digests are what a table may change.
    if (!hexNumber(f[4], 8, crc)) return fault(f[0] + ": the CRC-32 is not 8 hexadecimal digits");
    if (!sha1Form(f[5])) return fault(f[0] + ": the SHA-1 is not 40 lower-case hexadecimal digits");
    read.crc32.push_back(crc);
    read.sha1.push_back(f[5]);
    ++row;
  }
  // Also catches an empty file, which never reaches the header test and ends with 0 rows.
  if (row != std::size(kRoms)) {
    error = "the digest table " + file + " holds " + std::to_string(row) + " of the set's " +
            std::to_string(std::size(kRoms)) + " ROMs";
    return false;
  }
  digests = std::move(read);
  return true;
}

void useArcadeDigests(const ArcadeDigests& digests) {
  ActiveSet& a = active();
  // The strings are copied before any c_str() is taken, so the active set does not depend on how
  // long the argument lives.
  a.sha1 = digests.sha1;
  for (std::size_t i = 0; i < a.roms.size() && i < a.sha1.size() && i < digests.crc32.size(); ++i) {
    a.roms[i].crc32 = digests.crc32[i];
    a.roms[i].sha1 = a.sha1[i].c_str();
  }
  // The path is part of the stamp, so the same table read from another place makes the regions be
  // built again.
  a.set.digests = digests.file + " " + digests.textSha1;
  // Comes last so that ids picks up the new CRC-32 values.
  a.refresh();
}

// The pointer stays valid for the whole run; a replacement of the digests rewrites the entries in
// place.
const ArcadeRomId* arcadeRomIds(int& count) {
  count = int(active().ids.size());
  return active().ids.data();
}

}  // namespace vesk::game

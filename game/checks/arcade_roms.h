// The accepted arcade ROM set (MAME's "vesk", Revision A): its 29 files and
// the 7 memory regions built from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vesk::game {

struct RomFile {
  const char* file;    // lower case, as in MAME's set
  const char* region;  // the kRegions row it fills
  std::uint32_t offset;
  std::uint32_t size;
  std::uint32_t crc32;
  const char* sha1;
  std::int32_t whole;  // 1: copied as one block; 0: 16-bit words interleaved with its partner
};

struct RegionSpec {
  const char* name;
  std::uint32_t size;
};

extern const RomFile kRoms[29];
extern const RegionSpec kRegions[7];

// A ROM set and its regions: the accepted one, or a test's. After placing
// the ROMs, `mirrorCopies` copies of the block [mirrorFrom, mirrorFrom +
// mirrorSize) of region `mirrorRegion` follow it.
struct RomSetSpec {
  std::span<const RomFile> roms;
  std::span<const RegionSpec> regions;
  const char* mirrorRegion;
  std::uint32_t mirrorFrom;
  std::uint32_t mirrorSize;
  int mirrorCopies;
  // Where the digests came from, kept in the stamp of the regions built
  // with them: empty for the built-in table.
  std::string digests;
};

// The accepted set, compared with the digests in use (the built-in ones
// unless useArcadeDigests gave others).
const RomSetSpec& arcadeRomSet();

// A digest table in the published table's form: a header line, then a row
// a ROM of file, region, offset, size, CRC-32 and SHA-1, tab-separated,
// the numbers in hexadecimal. Its rows are the built-in table's ROMs in
// their order; only their CRC-32 and SHA-1 are its own.
struct ArcadeDigests {
  std::string file;     // the table's path
  std::string textSha1;  // the SHA-1 of its text, which the regions' stamp keeps
  std::vector<std::uint32_t> crc32;
  std::vector<std::string> sha1;
};

// Reads FILE; false, with a line that names the file and the fault in
// error, when it cannot be read, or a row is missing, extra, out of order,
// names another ROM or place, or holds a digest of the wrong form.
bool readArcadeDigests(const std::string& file, ArcadeDigests& digests, std::string& error);

// From here on the check, and everything that finds the ROMs by their
// digests, compares with these in place of the built-in ones. Called once,
// at start-up, before any check runs.
void useArcadeDigests(const ArcadeDigests& digests);

struct ArcadeRomId {
  const char* file;
  std::uint32_t size;
  std::uint32_t crc32;
};

// The 29 identities in table order, with the digests in use.
const ArcadeRomId* arcadeRomIds(int& count);

}  // namespace vesk::game

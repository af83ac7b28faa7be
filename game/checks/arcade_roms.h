// The accepted arcade ROM set (MAME's "vesk", Revision A): its 29 files and
// the 7 memory regions built from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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
};

const RomSetSpec& arcadeRomSet();

struct ArcadeRomId {
  const char* file;
  std::uint32_t size;
  std::uint32_t crc32;
};

// The 29 identities in table order; built once, never freed.
const ArcadeRomId* arcadeRomIds(int& count);

}  // namespace vesk::game

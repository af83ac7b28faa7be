/*
 * Builds a shrunken ROM set of seeded pseudo-random bytes, with CRC-32 and SHA-1 values computed
 * from those bytes. The constructor fills roms and contents in step, so one index serves both when
 * write() puts the files on disk.
 */
#include "tests/support/rom_set.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "assets/crc32.h"
#include "assets/sha1.h"

namespace vesk::test {

SyntheticRomSet::SyntheticRomSet(std::uint32_t scale, unsigned seed) {
  std::mt19937 rng(seed);
  for (const game::RegionSpec& r : game::kRegions) regions.push_back({r.name, r.size / scale});
  for (const game::RomFile& r : game::kRoms) {
    std::string bytes(r.size / scale, '\0');
    for (char& c : bytes) c = char(rng());
    game::RomFile row = r;
    row.size = r.size / scale;
    // The low two bits stay unscaled: at scale 16, 0x100002 becomes 0x10002, where plain division
    // would give 0x10000.
    row.offset = (r.offset & ~3u) / scale + (r.offset & 3u);
    row.crc32 = crc32(bytes.data(), bytes.size(), 0);
    // The row holds only a pointer, so the string in text_ must stay put while the row is used.
    row.sha1 = text_.emplace_back(sha1Hex(bytes.data(), bytes.size())).c_str();
    roms.push_back(row);
    contents.push_back(std::move(bytes));
  }
  const game::RomSetSpec& real = game::arcadeRomSet();
  spec = {roms, regions, real.mirrorRegion, real.mirrorFrom / scale, real.mirrorSize / scale, real.mirrorCopies, {}};
}

std::string SyntheticRomSet::name(std::size_t j, bool renamed) const {
  // 7 and 29 share no factor, so indices 0 to 28 get distinct names; index 5 gives rom6.bin.
  return renamed ? "rom" + std::to_string(j * 7 % 29) + ".bin" : roms[j].file;
}

std::vector<std::string> SyntheticRomSet::write(const std::string& folder, bool renamed) const {
  std::vector<std::string> paths;
  for (std::size_t j = 0; j < roms.size(); ++j) {
    const std::string path = folder + "/" + name(j, renamed);
    std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary).write(contents[j].data(), std::streamsize(contents[j].size()));
    paths.push_back(path);
  }
  return paths;
}

}  // namespace vesk::test

// libFuzzer target: the data checks over files they did not make. The input
// is two parts (its first two bytes give the length of the first): the first
// becomes a file of the checked data, the second the check's cache file.
// - ROM set: a small set of three ROMs, all present and right, the first
//   part beside them as a zip to search; the regions are built, then the
//   second part replaces the regions' stamp and the check runs again.
//   The first part is also checked on its own, as a zip and as a lone file.
// - PC files: the first part lies in the game folder as a zip and as the
//   program file, the second part is the check's cache; the check runs twice,
//   the second time over the cache the first wrote.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/crc32.h"
#include "assets/sha1.h"
#include "fuzz/scratch.h"
#include "game/checks/arcade_check.h"
#include "game/checks/pc_check.h"

namespace {

using namespace vesk::game;

// Three 4-byte ROMs: two words interleaved and one whole block.
struct SmallSet {
  SmallSet() {
    const char* names[3] = {"a.ic1", "a.ic2", "b.ic3"};
    for (int i = 0; i < 3; ++i) {
      contents[i] = std::string(4, char('A' + i));
      sha1[i] = vesk::sha1Hex(contents[i].data(), 4);
      roms[i] = {names[i], i < 2 ? "main" : "data", i == 1 ? 2u : 0u, 4,
                 vesk::crc32(contents[i].data(), 4, 0), sha1[i].c_str(), i < 2 ? 0 : 1};
    }
    spec = {roms, regions, "data", 0, 4, 1, ""};
  }
  RomFile roms[3];
  RegionSpec regions[2] = {{"main", 8}, {"data", 8}};
  std::string contents[3], sha1[3];
  RomSetSpec spec;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const SmallSet set;
  if (size < 2) return 0;
  const std::size_t split = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  const std::string file(reinterpret_cast<const char*>(data + 2), split);
  const std::string cache(reinterpret_cast<const char*>(data + 2 + split), size - 2 - split);
  const auto& scratch = vesk::fuzz::scratch();
  scratch.clear();
  namespace fs = std::filesystem;

  const std::string roms = scratch.path("roms"), regions = scratch.path("regions");
  fs::create_directories(roms);
  for (int i = 0; i < 3; ++i) scratch.write(std::string("roms/") + set.roms[i].file, set.contents[i]);
  scratch.write("roms/more.zip", file);
  checkArcadeSet(set.spec, roms, regions, false, {});
  scratch.write("regions/vesk_regions.stamp", cache);
  checkArcadeSet(set.spec, roms, regions, false, {});
  checkArcadeSet(set.spec, roms + "/more.zip", scratch.path("regions2"), true, {});
  scratch.write("roms/lone.bin", file);
  checkArcadeSet(set.spec, roms + "/lone.bin", scratch.path("regions3"), true, {});

  const std::string pc = scratch.path("pc"), cachePath = scratch.path("pc.cache");
  fs::create_directories(pc);
  scratch.write("pc/QARNE.EXE", file);
  scratch.write("pc/pack.zip", file);
  scratch.write("pc.cache", cache);
  std::map<std::string, std::string> fileMap;
  checkPc(pc, cachePath, fileMap, {});
  checkPc(pc, cachePath, fileMap, {});
  checkPc(pc + "/pack.zip", cachePath, fileMap, {});
  return 0;
}

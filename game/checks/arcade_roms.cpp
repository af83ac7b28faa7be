#include "game/checks/arcade_roms.h"

#include <array>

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

const RegionSpec kRegions[7] = {
    {"maincpu", 0x200000},  {"main_data", 0x2000000}, {"copro_data", 0x800000}, {"polygons", 0x2000000},
    {"textures", 0x1000000}, {"audiocpu", 0x80000},    {"samples", 0x800000},
};

const RomSetSpec& arcadeRomSet() {
  static const RomSetSpec set{kRoms, kRegions, "main_data", 0x1800000, 0x100000, 7};
  return set;
}

const ArcadeRomId* arcadeRomIds(int& count) {
  static const std::array<ArcadeRomId, 29> ids = [] {
    std::array<ArcadeRomId, 29> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = {kRoms[i].file, kRoms[i].size, kRoms[i].crc32};
    return a;
  }();
  count = int(ids.size());
  return ids.data();
}

}  // namespace vesk::game

// The file tables of the PC edition check.
#pragma once

#include <cstdint>
#include <span>

namespace vesk::game {

struct PcFile {
  const char* path;    // relative, '/'-separated, in the CD's upper case
  std::uint64_t size;  // 0: not known
  const char* sha1;    // 40 lower-case hex digits; "": not known
};

extern const PcFile kPcFiles[156];
extern const PcFile kPcFilesEs[154];

// The US table and the Spanish release's; tests pass synthetic ones.
struct PcTables {
  std::span<const PcFile> us;
  std::span<const PcFile> es;
};

const PcTables& pcTables();

}  // namespace vesk::game

#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/checks/arcade_roms.h"

namespace vesk::test {

// A synthetic arcade ROM set shaped like the accepted one: the same 29 rows
// and 7 regions with every size and offset divided by `scale` (the partner
// of an interleaved pair stays 2 bytes on), random contents and their real
// CRC-32 and SHA-1.
struct SyntheticRomSet {
  explicit SyntheticRomSet(std::uint32_t scale = 256, unsigned seed = 1);

  // Writes every ROM into folder under name(j) (its own file name unless
  // renamed); returns the paths.
  std::vector<std::string> write(const std::string& folder, bool renamed = false) const;
  std::string name(std::size_t j, bool renamed) const;

  game::RomSetSpec spec;
  std::vector<game::RomFile> roms;
  std::vector<game::RegionSpec> regions;
  std::vector<std::string> contents;  // the bytes of row j

 private:
  std::deque<std::string> text_;  // owns the strings the rows point to
};

}  // namespace vesk::test

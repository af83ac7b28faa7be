// The sound board's program and sample ROM images, from built region files
// or from the arcade ROM set (a folder or a zip).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// program: 512 KB; samples: 8 MB. False with a reason in error.
bool loadSoundRoms(const std::string& regions, const std::string& roms,
                   std::vector<std::uint8_t>& program, std::vector<std::uint8_t>& samples,
                   std::string& error);

}  // namespace vesk

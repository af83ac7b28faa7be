// The prompt-icon cache: PNG files of the icon packs decoded once, shared by
// every thread that draws button prompts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

struct PromptIcon {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // R first, rows top to bottom
  bool ok = false;                 // read and of a size above 0
};

// The icon of a PNG file, read on first use; a file that cannot be read is
// kept as not ok (its reason written once to standard error). The entry
// stays valid, and is never read again, for the rest of the run.
const PromptIcon& promptIcon(const std::string& path);

}  // namespace vesk::game

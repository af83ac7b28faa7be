// libFuzzer target: the input as a file of the jukebox's arcade length
// cache; every length read is written as the jukebox shows it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch.h"
#include "game/audio/jukebox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = vesk::fuzz::scratch().write("jukebox_arcade_lengths_1.txt", data, size);
  std::string key;
  bool complete = false;
  for (const auto& [code, length] : vesk::game::Jukebox::readArcadeLengths(path, &key, &complete)) {
    if (!std::isfinite(length.total) || !std::isfinite(length.intro) || !std::isfinite(length.loop)) std::abort();
    length.text();
  }
  return 0;
}

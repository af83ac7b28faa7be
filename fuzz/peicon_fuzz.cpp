// libFuzzer target: the input as a Windows program file, its largest icon,
// its icon group rebuilt as an .ico file, and its first bitmap; a picture
// that comes back holds its width x height pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "peicon/peicon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  const auto whole = [](const peicon::Rgba& p) {
    if (p.width < 1 || p.height < 1 || p.pixels.size() != std::size_t(p.width) * std::size_t(p.height) * 4)
      std::abort();
  };
  peicon::Rgba icon, bitmap;
  if (peicon::largestImage(file, icon)) whole(icon);
  std::vector<std::uint8_t> ico;
  if (peicon::extractIco(file, ico) && ico.size() < 6) std::abort();
  if (peicon::firstBitmap(file, bitmap)) whole(bitmap);
  return 0;
}

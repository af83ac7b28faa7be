// libFuzzer target: the input as a JPEG. A picture that comes back holds its
// width x height opaque pixels; a refusal leaves the outputs as they were.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int width = -1, height = -1;
  std::vector<std::uint8_t> rgba{1, 2, 3};
  std::string error;
  if (!vesk::readJpegRgbaMem(data, size, "f.jpg", width, height, rgba, error)) {
    if (width != -1 || height != -1 || rgba.size() != 3 || error.rfind("f.jpg: ", 0) != 0) std::abort();
    return 0;
  }
  if (width < 1 || height < 1 || width > 8192 || height > 8192 ||
      rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    std::abort();
  for (std::size_t i = 3; i < rgba.size(); i += 4)
    if (rgba[i] != 255) std::abort();
  return 0;
}

// libFuzzer target: the input as a raw DEFLATE stream (its first two bytes
// choose the output length) and as a zip archive whose members are read.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/inflate.h"
#include "assets/zip.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 2) {
    std::vector<std::uint8_t> out(std::size_t(data[0] | data[1] << 8));
    vesk::inflateRaw(data + 2, size - 2, out.data(), out.size());
  }
  vesk::ZipFile zip;
  std::string error;
  if (zip.open(vesk::fuzz::scratch().write("input.zip", data, size), error))
    for (const auto& e : zip.entries) {
      std::vector<std::uint8_t> bytes;
      zip.read(e, bytes, error);
    }
  return 0;
}

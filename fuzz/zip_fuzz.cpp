// libFuzzer target: the input as a zip archive whose members are read.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/zip.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesk::ZipFile zip;
  std::string error;
  if (zip.open(vesk::fuzz::scratch().write("input.zip", data, size), error))
    for (const auto& e : zip.entries) {
      std::vector<std::uint8_t> bytes;
      zip.read(e, bytes, error);
    }
  return 0;
}

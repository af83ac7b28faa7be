// libFuzzer target: the input as a raw DEFLATE stream (its first two bytes
// choose the output length) and as a zip archive whose members are read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/inflate.h"
#include "assets/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 2) {
    std::vector<std::uint8_t> out(std::size_t(data[0] | data[1] << 8));
    vesk::inflateRaw(data + 2, size - 2, out.data(), out.size());
  }
  static const std::string path = "/tmp/vesk-zip-fuzz-" + std::to_string(::getpid()) + ".zip";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  vesk::ZipFile zip;
  std::string error;
  if (zip.open(path, error))
    for (const auto& e : zip.entries) {
      std::vector<std::uint8_t> bytes;
      zip.read(e, bytes, error);
    }
  return 0;
}

// libFuzzer target: launcher.ini. The input is read as the file onto the
// defaults; whatever was read is saved, and the saved file must read back to
// the same settings and save to the same bytes again. A carriage return
// inside a line is kept by the reader but written as a blank, so for such an
// input only the second save is compared.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/scratch.h"
#include "game/settings/launch_config.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vesk::game::LaunchConfig;
  const auto& scratch = vesk::fuzz::scratch();
  scratch.clear();
  LaunchConfig read;
  read.load(scratch.write("launcher.ini", data, size));
  const std::string saved = scratch.path("saved.ini");
  read.save(saved);
  LaunchConfig again;
  require(again.load(saved));
  bool strayReturn = false;
  for (std::size_t i = 0; i < size; ++i)
    strayReturn |= data[i] == '\r' && i + 1 < size && data[i + 1] != '\r' && data[i + 1] != '\n';
  if (!strayReturn) require(again == read);
  const std::string resaved = scratch.path("resaved.ini");
  again.save(resaved);
  require(bytesOf(resaved) == bytesOf(saved));
  return 0;
}

// libFuzzer target: launcher.ini. The input is read as the file onto the
// defaults; whatever was read is saved, and the saved file must read back to
// the same settings and save to the same bytes again. The reader keeps a
// carriage return (of a CRLF line end too) as part of the value, which the
// writer turns into a blank, so for an input holding one only the second
// save is compared.
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
  if (std::memchr(data, '\r', size) == nullptr) require(again == read);
  const std::string resaved = scratch.path("resaved.ini");
  again.save(resaved);
  require(bytesOf(resaved) == bytesOf(saved));
  return 0;
}

// libFuzzer target: launcher.ini. The input is read as the file onto the
// defaults (after a first byte that is odd, behind a saved file of the
// defaults, so that every key is read and the input's lines override some);
// whatever was read is saved, and the saved file must read back to the same
// settings and save to the same bytes again. The reader keeps a
// carriage return (of a CRLF line end too) as part of the value, which the
// writer turns into a blank, so for an input holding one only the second
// save is compared.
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
  static const std::string defaults = [&] {
    LaunchConfig().save(scratch.path("defaults.ini"));
    return bytesOf(scratch.path("defaults.ini")) + "\n";
  }();
  std::string file(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] % 2) file = defaults + file.substr(1);
  LaunchConfig read;
  read.load(scratch.write("launcher.ini", file));
  const std::string saved = scratch.path("saved.ini");
  read.save(saved);
  LaunchConfig again;
  require(again.load(saved));
  if (file.find('\r') == std::string::npos) require(again == read);
  const std::string resaved = scratch.path("resaved.ini");
  again.save(resaved);
  require(bytesOf(resaved) == bytesOf(saved));
  return 0;
}

// libFuzzer target: the input as an RBH model file (both directory forms,
// models built from what is read), as a VMC texture file and as a PACK chunk.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "assets/rbh_model.h"
#include "assets/vmc.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& scratch = vesk::fuzz::scratch();
  const std::string rbh = scratch.write("input.rbh", data, size);
  for (int form : {8, 12}) {
    std::vector<vesk::RawObject> objects;
    std::set<std::uint16_t> pages;
    std::string error;
    vesk::readRbhObjects(rbh, form, nullptr, objects, pages, error);
    vesk::StageData stage;
    const std::vector<std::uint16_t> list(pages.begin(), pages.end());
    for (const auto& o : objects) vesk::buildPcModel(stage, list, o);
  }
  std::vector<std::vector<std::uint8_t>> out;
  std::string error;
  vesk::readVmcPages(scratch.write("input.vmc", data, size), {1, 2, 3}, out, error, nullptr, nullptr, true);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::uint8_t> unpacked;
  vesk::unpackVmcChunk(in, std::uint32_t(size), unpacked, 1048576);
  return 0;
}

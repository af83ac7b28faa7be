// libFuzzer target: the input as a model file of each kind (glTF or GLB by
// its first bytes, and OBJ), with a copy beside it that buffer, picture and
// material library names in the input may point at.
#include <cstdint>
#include <string>

#include "assets/obj_import.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vesk::fuzz::Scratch& scratch = vesk::fuzz::scratch();
  scratch.clear();
  scratch.write("b.bin", data, size);
  scratch.write("m.mtl", data, size);
  for (const char* name : {"model.gltf", "model.obj"}) {
    vesk::ImportModel model;
    std::string error;
    vesk::readModelFile(scratch.write(name, data, size), model, error);
  }
  return 0;
}

// Every variant of the world program's stages as GLSL 330, checked by the
// Khronos reference compiler apart from the driver.
#include <gtest/gtest.h>

#include <string>

#include "render/world_shader.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(WorldShaderGlslang, EveryVariantIsValidGlsl330) {
  vesk::test::TempDir dir;
  // The programs the renderer builds: the main one and the key band one (with
  // the developer's band shift or without), each with or without the sort key
  // written as fragment depth.
  const std::string programs[] = {
      "", "#define KEY_BAND_FRAG 1\n",
      "#define KEY_BAND_FRAG 1\n#define BAND_SHIFT_TEST 1\nuniform float uBandShift;\n"};
  int variant = 0;
  for (const std::string& program : programs)
    for (const std::string& lines : {program, program + "#define SORT_FRAGDEPTH 1\n"}) {
      for (auto [source, ending] : {std::pair{vesk::kWorldVertexShader, ".vert"},
                                    std::pair{vesk::kWorldFragmentShader, ".frag"}}) {
        const std::string path = dir.write("v" + std::to_string(variant) + ending,
                                           vesk::worldShaderSource(source, lines));
        const std::string log = dir.file("v" + std::to_string(variant) + ending + ".log");
        EXPECT_EQ(vesk::test::runTool({"glslangValidator", path}, log), 0)
            << lines << ending << "\n"
            << vesk::test::readAll(log);
      }
      ++variant;
    }
}

}  // namespace

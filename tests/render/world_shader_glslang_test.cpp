// Every variant of the world program's stages, and every other stage the
// program compiles, as GLSL 330, checked by the Khronos reference compiler
// apart from the driver.
#include <gtest/gtest.h>

#include <string>

#include "tests/render/shader_sources.h"

namespace {

TEST(WorldShaderGlslang, EveryVariantIsValidGlsl330) {
  vesk::test::TempDir dir;
  for (const vesk::test::ShaderStage& stage : vesk::test::everyShaderStage()) {
    std::string log;
    EXPECT_TRUE(vesk::test::glslangAccepts(dir, stage.name, stage.source, log)) << stage.name << "\n" << log;
  }
}

}  // namespace

#pragma once

// Every GLSL stage the program compiles, for the suites that check them with
// the Khronos reference compiler (glslangValidator) apart from the driver.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "render/crt.h"
#include "render/fullscreen.h"
#include "render/gamma.h"
#include "render/overlay.h"
#include "render/world_shader.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

struct ShaderStage {
  std::string name;  // a file name whose ending tells the compiler the stage
  std::string source;
  std::string vertex;  // a fragment stage: the name of the vertex stage it is linked with
};

inline std::vector<ShaderStage> everyShaderStage() {
  std::vector<ShaderStage> stages;
  // The world programs the renderer builds: the main one and the key band
  // one (with the developer's band shift or without), each with or without
  // the sort key written as fragment depth, and some of their variants.
  const std::string programs[] = {
      "", "#define KEY_BAND_FRAG 1\n",
      "#define KEY_BAND_FRAG 1\n#define BAND_SHIFT_TEST 1\nuniform float uBandShift;\n"};
  int variant = 0;
  auto add = [&](const std::string& lines, const WorldVariant& fixed) {
    const std::string name = "world" + std::to_string(variant++);
    stages.push_back({name + ".vert", worldShaderSource(kWorldVertexShader, lines, fixed), ""});
    stages.push_back({name + ".frag", worldShaderSource(kWorldFragmentShader, lines, fixed), name + ".vert"});
  };
  for (const std::string& program : programs)
    for (const std::string& lines : {program, program + "#define SORT_FRAGDEPTH 1\n"}) add(lines, kGeneralVariant);
  // Variants of the main and the key band programs: every switch at its
  // usual value (the common draw), and every mode at 1 with the others
  // left uniforms.
  WorldVariant usual{}, modes{};
  for (std::size_t k = 0; k < kWorldSwitchCount; ++k) {
    const WorldSwitch& sw = kWorldSwitches[k];
    usual[k] = fixedBits(sw, sw.isFloat ? std::bit_cast<std::uint32_t>(sw.off)
                                        : static_cast<std::uint32_t>(static_cast<std::int32_t>(sw.off)));
    modes[k] = sw.every ? 1 : kUnfixed;
  }
  for (const std::string& lines : {programs[0], programs[1]})
    for (const WorldVariant* fixed : {&usual, &modes}) add(lines, *fixed);
  const char* const fullScreen = "fullscreen.vert";
  const char* const quad = "overlay_quad.vert";
  stages.insert(stages.end(), {{fullScreen, kFullScreenVertex, ""},
                               {"crt_lines.frag", kCrtLinesFragment, fullScreen},
                               {"crt_lines_near.frag", kCrtLinesNearFragment, fullScreen},
                               {"crt_signal.frag", kCrtSignalFragment, fullScreen},
                               {"crt_signal_near.frag", kCrtSignalNearFragment, fullScreen},
                               {"crt_glow.frag", kCrtGlowFragment, fullScreen},
                               {"crt_output.frag", kCrtOutputFragment, fullScreen},
                               {"gamma.frag", kGammaFragment, fullScreen},
                               {quad, kOverlayQuadVertex, ""},
                               {"overlay.frag", kOverlayFragment, quad},
                               {"skip_ring.frag", kSkipRingFragment, quad}});
  return stages;
}

// glslangValidator's verdict on a source written to dir/name (its ending
// names the stage; the version line chooses desktop GLSL or ES); the
// compiler's output in `log`.
inline bool glslangAccepts(const TempDir& dir, const std::string& name, const std::string& source,
                           std::string& log) {
  const std::string path = dir.write(name, source);
  const std::string logPath = path + ".log";
  const int status = runTool({"glslangValidator", path}, logPath);
  log = readAll(logPath);
  return status == 0;
}

}  // namespace vesk::test

// The GLSL 330 sources of the world program: the vertex stage places each
// vertex and carries the depth policies (depth tweaks, the key band, the
// arcade sort key) and the palette colours; the fragment stage shades the
// arcade shade sheets and the PC pages, with pack pictures, culling,
// translucency cut-outs, the side strips, the pre-pass and the debug colours.
// Compile-time switches, inserted after the first line by the renderer:
// SORT_FRAGDEPTH, KEY_BAND_FRAG and the test switch BAND_SHIFT_TEST. A
// variant of the program also has the uniforms it fixes (kWorldSwitches)
// declared as constants.
#pragma once

#include <string>

#include "render/world_uniforms.h"

namespace vesk {

extern const char* const kWorldVertexShader;
extern const char* const kWorldFragmentShader;

// A stage's source with the switch lines (each "#define NAME 1\n") inserted
// right after its first line.
std::string worldShaderSource(const char* source, const std::string& lines);
// The same for one variant: each switch the variant fixes declared a
// constant of its value in place of its uniform (where the stage has it).
std::string worldShaderSource(const char* source, const std::string& lines, const WorldVariant& variant);

}  // namespace vesk

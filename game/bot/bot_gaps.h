// Inside the CPU player: how far a screen point lies outside an object's
// hit spheres (negative inside), over its body's parts when shots are tested
// against them, else over its own sphere.
#pragma once

#include <cstdint>

namespace vesk::game {

class Runtime;

// 1e9 when the object has nothing to test.
float sphereGap(Runtime& runtime, std::uint32_t object, float x, float y);
// Lowers `gap` to the gaps of the part and its descendants.
void partGap(Runtime& runtime, std::uint32_t part, float x, float y, float& gap, int depth);

}  // namespace vesk::game

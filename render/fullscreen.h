// The vertex stage of the full-screen passes: a 4-vertex triangle strip that
// covers the viewport, its corners from the vertex index.
#pragma once

namespace vesk {

inline constexpr const char* kFullScreenVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

}  // namespace vesk

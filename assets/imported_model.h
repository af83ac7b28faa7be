// Models that a model pack brings as OBJ, glTF or GLB files, read into one
// form: a flat list of triangles with texture coordinates and a material
// index, and the materials. The stage replacement builder scales, rotates and
// moves them and turns them into drawable geometry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/stage_replacements.h"

namespace vesk {

struct ImportMaterial {
  std::string name;
  // A picture file the replacement builder loads itself, already confined to
  // the model's folder; empty when none.
  std::string picturePath;
  // A picture the reader decoded already (glTF pictures embedded in the file).
  std::shared_ptr<const ReplImage> picture;
  float colour[3] = {1, 1, 1};
};

struct ImportModel {
  struct Tri {
    float pos[9] = {};  // corners a, b, c: x, y, z in the file's own units and axes
    float uv[6] = {};   // corners a, b, c: u, v, with v growing upwards
    std::int32_t material = -1;  // index into materials, -1 for none
  };
  std::vector<Tri> tris;
  std::vector<ImportMaterial> materials;
};

// Limits of every model file reader.
inline constexpr std::uint64_t kModelFileLimit = 67108864;  // bytes of a file or of a data: URI
inline constexpr std::size_t kModelTriangleLimit = 1048576;

// dir joined with name, or "" when name is empty, absolute, holds a NUL byte
// or has a ".." element, or when a link on the way leads out of dir: files that a pack
// names stay inside its folder. The file need not exist, and the joined text
// is not normalised.
std::string importInsideDir(const std::string& dir, const std::string& name);

// The rotation matrix, row by row, of the angles in degrees about X, Y and Z:
// X first, then Y, then Z (R = Rz Ry Rx, for column vectors).
void importRotation(const float angles[3], float out[9]);

namespace detail {

// The whole file of at most 64 MB into bytes. Errors: path + ": cannot open",
// ": too large (64 MB at most)", ": cannot read".
bool readModelBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// The bytes of a glTF URI: a base64 data: URI, or a percent-encoded file name
// inside dir (the glTF file's folder).
bool uriBytes(const std::string& uri, const std::string& dir, std::vector<std::uint8_t>& bytes,
              std::string& error);

// A URI's %XX escapes turned into bytes ('+' stays '+').
std::string percentDecode(const std::string& uri);

}  // namespace detail

}  // namespace vesk

// The in-memory stage types that both data sources fill and the renderer
// draws: stages of models made of meshes of GPU vertices, texture sets,
// placements and zones, plus the per-category choice between the sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vesk {

// Arrays indexed by a source hold the PC entry first.
enum class Source : std::uint8_t { Pc = 0, Arcade = 1 };

enum class Category : std::uint8_t { World = 0, Zombies = 1, Bosses = 2, Effects = 3, Humans = 4 };
inline constexpr int kCategoryCount = 5;

// "PC" for Pc, "arcade" for any other value.
const char* sourceName(Source source);
// "world", "zombies", "bosses", "weapons/effects", "humans"; "?" above 4.
const char* categoryName(Category category);

// Model key of the player's gun without the hand, in either source's stage.
inline constexpr std::uint32_t kGunOnlyKey = 0xF1000719u;

// Polygon attribute bits of Vertex::flags.
namespace vflag {
inline constexpr std::uint16_t TEXTURED = 0x1;
inline constexpr std::uint16_t MIRRORU = 0x2;
inline constexpr std::uint16_t MIRRORV = 0x4;
inline constexpr std::uint16_t TRANSLUCENT = 0x8;
inline constexpr std::uint16_t CHECKER = 0x10;
inline constexpr std::uint16_t DOUBLESIDED = 0x20;
inline constexpr std::uint16_t HALFALPHA = 0x40;
inline constexpr std::uint16_t INSIDERECT = 0x80;
inline constexpr int kLightShift = 8;   // bits 8-12: light parameter 0-31
inline constexpr int kDecalShift = 13;  // bits 13-14: decal layer 0-3
}  // namespace vflag

// The GPU vertex. Its layout is a format: the renderer uploads arrays of it
// unchanged. rect, flags, layer, color, pal and lodCoef are per-polygon and
// equal in the three vertices of a triangle.
struct Vertex {
  float pos[3];
  float uv[2];  // texels, relative to the texture rectangle
  float nrm[3];
  std::uint16_t rect[4];  // x, y, width, height in texels of the sheet
  std::uint16_t flags;
  // PC: page index. Arcade: bit 0 bank, bits 1-2 sort mode, bit 3 first and
  // bit 4 second triangle of a quad, bits 8-13 micro-texture bits.
  std::uint16_t layer;
  // Arcade: 5-bit colour rows of red, green, blue and the luma base row.
  // PC: red, green, blue, alpha.
  std::uint8_t color[4];
  std::uint16_t pal;      // arcade palette entry 0-1023; 1024 or more: none
  std::uint16_t lodCoef;  // bits 0-4 LOD coefficient (31 none), 5-15 pack picture + 1
};
static_assert(sizeof(Vertex) == 52);
static_assert(offsetof(Vertex, uv) == 12 && offsetof(Vertex, nrm) == 20 &&
              offsetof(Vertex, rect) == 32 && offsetof(Vertex, flags) == 40 &&
              offsetof(Vertex, layer) == 42 && offsetof(Vertex, color) == 44 &&
              offsetof(Vertex, pal) == 48 && offsetof(Vertex, lodCoef) == 50);

struct Mesh {
  // Depth-sort information of one triangle of an arcade mesh.
  struct SortKey {
    std::uint32_t firstTriangle = 0;  // triangle index within the mesh
    float corners[4][3] = {};         // model-space corners of the deciding polygon
    std::uint8_t mode = 0;            // 1 nearest corner, 2 farthest, 3 none (farthest)
    std::uint16_t unused16 = 0;       // written as 0, read by nobody
    std::uint8_t unused8 = 0;
  };

  std::int32_t textureSet = -1;  // -1: the draw item's set, else the model's
  std::int32_t variant = -1;     // drawn only with this set; -1: with every set
  std::vector<Vertex> vertices;  // three per triangle
  std::uint8_t pass = 0;         // 0 ordinary, 1 half-transparent (PC)
  std::vector<SortKey> sortKeys;
  std::size_t keptVertexCount = 0;  // vertex count after the vertices were released
  std::vector<float> keptPositions;

  // Keep positions when the vertices are released after the upload.
  static inline bool keepMeshPositions = false;
};

struct Model {
  std::uint32_t id = 0;
  std::string name;
  std::vector<Mesh> meshes;
  float boundsMin[3] = {};
  float boundsMax[3] = {};
  std::int32_t textureSet = -1;
  std::vector<std::int32_t> sets;  // further sets a zone may ask for

  // Triangles drawn with the model's own set.
  std::size_t triangleCount() const;
  // Axis-aligned bounds over every vertex; unchanged without any vertex.
  void computeBounds();
};

struct Placement {
  std::uint32_t id = 0;     // object identity, the same in both sources
  std::uint32_t model = 0;  // key in the stage's models
  float pos[3] = {};
  float rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::int32_t row = -1;  // arcade placement-table row; -1 for PC
};

// p maps to m p + t; m is row-major.
struct Xform {
  float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float t[3] = {};
};

// a x b: b applied first.
Xform operator*(const Xform& a, const Xform& b);
// The inverse; the identity when |det| < 1e-12.
Xform inverse(const Xform& x);
void toPlacement(const Xform& x, Placement& out);
Xform fromPlacement(const Placement& p);

struct TextureSet {
  bool arcade = false;
  std::string name;
  std::int32_t width = 0, height = 0;
  std::vector<std::vector<std::uint8_t>> pages;
  std::vector<std::vector<std::uint8_t>> altPages;  // PC: second colouring
  std::vector<std::uint16_t> pageNumbers;           // PC: source page of each page
  std::vector<std::uint8_t> luma;                   // arcade: 128 x 128
  std::uint32_t tag = 0;                            // arcade: texture-set tag
  std::vector<std::uint8_t> xlat;                   // arcade: 96 rows of 256
  std::vector<std::uint16_t> basePalette;           // arcade: 1024 RGB555 entries
  bool lightKnown = false;
  float light[3] = {0, 1, 0};
  float diffuse[32] = {};
  float ambient[32] = {};
  float specScale[32] = {};
  float specCtl[32] = {};
};

struct StageData {
  struct Zone {
    float pos[3] = {};
    std::int32_t textureSet = -1;
  };
  struct Sky {
    std::uint32_t model = 0;
    std::int32_t textureSet = -1;
    float offset[3] = {};
  };

  Source source = Source::Pc;
  std::int32_t stage = 0;
  std::vector<Placement> placements;
  std::map<std::uint32_t, Model> models;
  std::vector<TextureSet> textureSets;
  std::map<std::uint32_t, Category> categories;
  std::vector<Zone> zones;
  std::vector<Sky> skies;
  std::vector<std::vector<std::int32_t>> zoneRows;  // arcade: rows drawn per draw zone

  Category categoryOf(std::uint32_t id) const;
  // Texture set of the nearest zone; -1 without zones.
  std::int32_t zoneVariant(const float* point) const;
};

struct SourceSelection {
  Source byCategory[kCategoryCount] = {Source::Pc, Source::Pc, Source::Pc, Source::Pc, Source::Pc};
  std::map<std::uint32_t, Source> overrides;

  Source preferred(std::uint32_t id, Category category) const;
  void setAll(Source source);
};

}  // namespace vesk

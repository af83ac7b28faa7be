// Texturing of the world program read back from frames on a real context
// and compared with the texturing rules worked out on the CPU here: the
// arcade path's bilinear and solid shades, its mip levels chosen from the
// pixel's depth, the microtexture, INSIDERECT; the PC path's filtering and
// clamped backgrounds; the per-model texture scroll; and pack pictures
// found, sampled and coloured in the fragment stage.
//
// The references below run in doubles on the pixel centre's inputs. The GPU
// interpolates texture coordinates and depth in 32-bit floats, so a pixel
// whose exact value sits on a step edge (a luma index, a level, the cover
// cut) may fall either way: each pixel is also worked out with its inputs
// moved by a hair, and any of those colours passes. A case fails when too
// many of its pixels are such edge pixels to judge it.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "tests/render/renderer_fixture.h"

namespace {

using namespace vesk;
using namespace vesk::test;

using Colour = std::array<int, 3>;

constexpr int kSheetW = 2048, kSheetH = 1024;
constexpr std::uint16_t kMirrorU = vflag::MIRRORU, kMirrorV = vflag::MIRRORV, kTranslucent = vflag::TRANSLUCENT,
                        kInsideRect = vflag::INSIDERECT;
constexpr std::uint16_t kMicro = 1 << 8;  // sheet word: microtexture on
constexpr Colour kClear = {255, 0, 255};   // the clear colour the tests draw over

Colour colourOf(const Rgb& c) { return {c.r, c.g, c.b}; }

// Compares every pixel of a kW x kH picture with want(x, y, e), the colour
// of pixel (x, y) (top row first) with the pixel's inputs moved by e: e[0]
// and e[1] in texels of u and v, e[2] in mip levels. tolerance: per channel.
template <typename Want>
void expectPicture(const std::vector<std::uint8_t>& image, Want&& want, const std::string& what, int tolerance = 0) {
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3)) << what;
  constexpr double kHair = 2e-4;
  int edges = 0, wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::set<Colour> allowed;
      for (int k = 0; k < 27; ++k) {
        const double e[3] = {(k % 3 - 1) * kHair, (k / 3 % 3 - 1) * kHair, (k / 9 - 1) * kHair};
        allowed.insert(want(x, y, e));
      }
      edges += allowed.size() > 1;
      const Rgb got = pixel(image, x, y);
      const bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const Colour& c) {
        return std::abs(c[0] - got.r) <= tolerance && std::abs(c[1] - got.g) <= tolerance &&
               std::abs(c[2] - got.b) <= tolerance;
      });
      if (!ok && wrong++ < 4) {
        const Colour& c = *allowed.begin();
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << got.r << " " << got.g << " " << got.b
                      << ", the rule gives " << c[0] << " " << c[1] << " " << c[2];
      }
    }
  EXPECT_EQ(wrong, 0) << what;
  EXPECT_LE(edges, kW * kH / 4) << what << ": too many pixels on a step edge to judge";
}

// --- Arcade shade sheets -------------------------------------------------

// The board's two shade sheets at their full size, with the fixture's luma
// and colour translation tables.
TextureSet fullSheets() {
  TextureSet t = ArcadeTables::set();
  t.width = kSheetW, t.height = kSheetH;
  t.pages.assign(2, std::vector<std::uint8_t>(std::size_t(kSheetW) * kSheetH, 0));
  return t;
}

// A textured arcade polygon's vertex: its texture rectangle on sheet `sheet`,
// colour rows 2, 5, 8 and luma row 1, no palette entry.
Vertex arcadeVertex(int x, int y, int w, int h, int sheet, std::uint16_t flags = 0, std::uint16_t lodCoef = 31) {
  Vertex v{};
  v.flags = static_cast<std::uint16_t>(kTextured | flags);
  v.rect[0] = static_cast<std::uint16_t>(x), v.rect[1] = static_cast<std::uint16_t>(y);
  v.rect[2] = static_cast<std::uint16_t>(w), v.rect[3] = static_cast<std::uint16_t>(h);
  v.layer = static_cast<std::uint16_t>(sheet);
  v.color[0] = 2, v.color[1] = 5, v.color[2] = 8, v.color[3] = 1;
  v.pal = 1024;
  v.lodCoef = lodCoef;
  return v;
}

// Mip level L of a polygon's texture lies at ((x - 2048) >> L) and 2047,
// ((y - 1024) >> L) and 1023, on the sheet of the polygon's sheet bit xor
// (L and 1).
int levelSheet(const Vertex& v, int L) { return (v.layer & 1) ^ (L & 1); }
int levelX(const Vertex& v, int L) { return ((v.rect[0] - 2048) >> L) & 2047; }
int levelY(const Vertex& v, int L) { return ((v.rect[1] - 1024) >> L) & 1023; }
int levelW(const Vertex& v, int L) { return std::max(v.rect[2] >> L, 1); }
int levelH(const Vertex& v, int L) { return std::max(v.rect[3] >> L, 1); }

void putLevel(TextureSet& set, const Vertex& v, int L, const std::function<int(int, int)>& shade) {
  for (int y = 0; y < levelH(v, L); ++y)
    for (int x = 0; x < levelW(v, L); ++x)
      set.pages[std::size_t(levelSheet(v, L))][std::size_t(levelY(v, L) + y) * kSheetW + std::size_t(levelX(v, L) + x)] =
          static_cast<std::uint8_t>(shade(x, y));
}

int wrap(int t, int size, bool mirror) {
  if (!mirror) return ((t % size) + size) % size;
  const int p = 2 * size, m = ((t % p) + p) % p;
  return m < size ? m : p - 1 - m;
}

int shadeAt(const TextureSet& set, const Vertex& v, int tx, int ty, int L) {
  const int x = wrap(tx, levelW(v, L), v.flags & kMirrorU), y = wrap(ty, levelH(v, L), v.flags & kMirrorV);
  return set.pages[std::size_t(levelSheet(v, L))]
                  [std::size_t(levelY(v, L) + y) * kSheetW + std::size_t(levelX(v, L) + x)];
}

struct Filtered {
  double shade, cover;
};

// a + (b - a) t: exact where a and b are equal, as a whole shade must stay
// whole for its luma entry.
double lerp(double a, double b, double t) { return a + (b - a) * t; }
double bilerp(const double v[4], double fx, double fy) {
  return lerp(lerp(v[0], v[1], fx), lerp(v[2], v[3], fx), fy);
}

// The bilinear shade of level L at (u, v); solid weighs each texel by
// whether it is covered (shade 15 is not).
Filtered bilinearShade(const TextureSet& set, const Vertex& vx, double u, double v, int L, bool solid) {
  double px = u / std::exp2(L) - 0.5, py = v / std::exp2(L) - 0.5;
  if (vx.flags & kInsideRect) {
    px = std::clamp(px, 0.0, double(levelW(vx, L) - 1));
    py = std::clamp(py, 0.0, double(levelH(vx, L) - 1));
  }
  const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
  const double fx = px - ix, fy = py - iy;
  double s[4], a[4];
  for (int k = 0; k < 4; ++k) {
    s[k] = shadeAt(set, vx, ix + (k & 1), iy + (k >> 1), L);
    a[k] = s[k] != 15;
  }
  const double cover = bilerp(a, fx, fy);
  if (!solid) return {bilerp(s, fx, fy), cover};
  // The mean of the covered shades by their bilinear weights, taken about
  // one of them.
  const double weight[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  double m = 0, sum = 0;
  for (int k = 0; k < 4; ++k) m = std::max(m, s[k] * a[k]);
  for (int k = 0; k < 4; ++k) sum += (s[k] - m) * weight[k] * a[k];
  return {cover > 0 ? m + sum / cover : 15, cover};
}

// The microtexture: a 128 x 128 tile on the other sheet, at a scale of
// 2^(2^min level), bilinear, wrapping inside the tile.
double microShade(const TextureSet& set, const Vertex& vx, double u, double v) {
  const int m = vx.layer;
  const double scale = std::exp2(std::exp2((m >> 9) & 3));
  const double px = u * scale - 0.5, py = v * scale - 0.5;
  const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
  const double fx = px - ix, fy = py - iy;
  const int x0 = ((m >> 11) & 1) * 128, y0 = ((m >> 12) & 3) * 128;
  const std::vector<std::uint8_t>& sheet = set.pages[std::size_t((m & 1) ^ 1)];
  auto at = [&](int x, int y) {
    return double(sheet[std::size_t(y0 + (y & 127)) * kSheetW + std::size_t(x0 + (x & 127))]);
  };
  const double texels[4] = {at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1)};
  return bilerp(texels, fx, fy);
}

// The mip level of a pixel at view depth z on a polygon whose plane lies
// planeDist from the camera: 2 log2 z - log2(coef 4 planeDist).
double lodOf(double z, double planeDist, int lodCoef, bool mip) {
  if (!mip) return 0;
  const double coef = (lodCoef & 31) < 31 ? 350.725 * std::pow(0.70710678, lodCoef & 15) : 0;
  const double dist = coef * 4 * planeDist;
  return dist > 0 ? 2 * std::log2(z) - std::log2(dist) : 100;
}

bool coverCut(double a, int transparency, int wx, int wy) {
  if (transparency != 2) return a < 0.5;
  static const int pattern[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return a < (pattern[wy & 3][wx & 3] + 0.5) / 16;
}

// The shade of a textured arcade pixel at (u, v) and mip level lod, or
// nothing where it is cut; (wx, wy) is the window pixel (bottom row 0).
std::optional<double> arcadeShade(const TextureSet& set, const Vertex& vx, double u, double v, double lod,
                                  const RenderOptions& o, int wx, int wy, bool fromPack = false) {
  const bool cut = (vx.flags & kTranslucent) && !fromPack;
  if (!o.filter) {
    const int s = shadeAt(set, vx, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), 0);
    if (cut && s == 15) return std::nullopt;
    return s;
  }
  const int maxLevel =
      std::max(static_cast<int>(std::lround(std::log2(std::min(vx.rect[2], vx.rect[3])))) - 1, 0);
  const int L = std::clamp(static_cast<int>(std::floor(lod)), 0, maxLevel);
  const bool solid = (vx.flags & kTranslucent) && o.transparency != 0 && !fromPack;
  Filtered f = bilinearShade(set, vx, u, v, L, solid);
  if (lod > 0 && L < maxLevel) {
    const Filtered f2 = bilinearShade(set, vx, u, v, L + 1, solid);
    const double fr = lod - std::floor(lod);
    if (solid) {
      const double w0 = f.cover * (1 - fr), w1 = f2.cover * fr;
      f.shade = w0 + w1 > 0 ? lerp(f.shade, f2.shade, w1 / (w0 + w1)) : 15;
    } else {
      f.shade = lerp(f.shade, f2.shade, fr);
    }
    f.cover = lerp(f.cover, f2.cover, fr);
  } else if (lod < 0 && (vx.layer & kMicro)) {
    const double fr = std::min(std::floor(std::floor(-lod * 128) / std::exp2((vx.layer >> 9) & 3)), 127.0) / 256;
    f.shade = lerp(f.shade, microShade(set, vx, u, v), fr);
  }
  if (cut && coverCut(f.cover, o.transparency, wx, wy)) return std::nullopt;
  return f.shade;
}

// The board's colour of a shade through the luma row and colour rows.
Colour arcadeColour(double shade, const Vertex& vx, double polyLuma = 255) {
  const int idx = vx.color[3] * 128 + static_cast<int>(shade * 8);
  const int b = std::min(static_cast<int>(ArcadeTables::luma(idx) * polyLuma / 256), 63);
  return colourOf(ArcadeTables::colour(b, vx.color[0], vx.color[1], vx.color[2]));
}

// A quad facing the camera over the whole view at depth z.
Mesh facing(float z, float u1, float v1, const Vertex& base) {
  return quad(z, -z * kAspect, z * kAspect, -z, z, u1, v1, base);
}
// Its texture coordinates at the centre of pixel (x, y), top row first.
double facingU(int x, double u1) { return (x + 0.5) / kW * u1; }
double facingV(int y, double v1) { return (y + 0.5) / kH * v1; }

// 1 / 4 of coefficient 15 and of coefficient 0: lod = log2(z / 4 coef) on a
// quad facing the camera.
double depthForLod(double lod, int lodCoef) { return 4 * 350.725 * std::pow(0.70710678, lodCoef & 15) * std::exp2(lod); }

class RendererDrawTexturing : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    options.clearColor[0] = 1, options.clearColor[2] = 1;
  }
  // The colour of an arcade pixel, the clear colour where it is cut.
  Colour arcadePixel(const Vertex& vx, double u, double v, double lod, int x, int y) const {
    const std::optional<double> shade = arcadeShade(s.textureSets[0], vx, u, v, lod, options, x, kH - 1 - y);
    return shade ? arcadeColour(*shade, vx) : kClear;
  }
};

// Level 0 filtered: four texels mixed by the position's fractions, wrapping
// plainly or mirrored at the texture's edges, held inside with INSIDERECT;
// on translucent polygons the cover decides the cut, and Clean Edges and
// Dithered weigh only covered texels into the shade.
TEST_F(RendererDrawTexturing, BilinearShadesOfLevelZero) {
  s.source = Source::Arcade;
  s.textureSets.push_back(fullSheets());
  const int shades[2][4] = {{3, 9, 15, 6}, {12, 0, 7, 15}};
  const Vertex mixed = arcadeVertex(96, 64, 4, 2, 1);
  putLevel(s.textureSets[0], mixed, 0, [&](int x, int y) { return shades[y][x]; });
  // Textures of one shade: 3 throughout, and 6 with two see-through texels.
  const Vertex even = arcadeVertex(128, 128, 4, 4, 0), holed = arcadeVertex(160, 128, 4, 4, 0);
  putLevel(s.textureSets[0], even, 0, [](int, int) { return 3; });
  putLevel(s.textureSets[0], holed, 0, [](int x, int y) { return x == y % 2 ? 15 : 6; });
  struct Case {
    const char* what;
    const Vertex* texture;
    std::uint16_t flags;
    int transparency;
  };
  const Case cases[] = {
      {"plain wrap", &mixed, 0, 0},
      {"mirrored", &mixed, kMirrorU | kMirrorV, 0},
      {"inside the rectangle", &mixed, kInsideRect, 0},
      {"translucent, Smooth", &mixed, kTranslucent, 0},
      {"translucent, Clean Edges", &mixed, kTranslucent, 1},
      {"translucent, Dithered", &mixed, kTranslucent, 2},
      {"translucent mirrored inside the rectangle, Clean Edges", &mixed, kTranslucent | kMirrorU | kInsideRect, 1},
      {"one shade stays that shade", &even, 0, 0},
      {"covered texels of one shade stay that shade, Clean Edges", &holed, kTranslucent, 1},
  };
  constexpr float u1 = 7.3f, v1 = 3.7f;
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    const Vertex& t = *c.texture;
    addModel(s, id++, facing(10, u1, v1, arcadeVertex(t.rect[0], t.rect[1], t.rect[2], t.rect[3], t.layer, c.flags)));
  }
  r.upload(s);
  options.filter = 1;

  id = 1;
  for (const Case& c : cases) {
    const Vertex vx = s.models.at(id).meshes[0].vertices[0];
    options.transparency = c.transparency;
    const std::vector<std::uint8_t> image = r.drawToImage({item(s, id++)}, straightAhead(), kW, kH, options);
    expectPicture(image, [&](int x, int y, const double* e) {
      return arcadePixel(vx, facingU(x, u1) + e[0], facingV(y, v1) + e[1], 0, x, y);
    }, c.what);
  }
}

// Mip levels: on a quad facing the camera the level is log2(z / 4 coef),
// the same for every pixel. A level between two blends them by its
// fraction (solid on translucent polygons under Clean Edges); past the last
// level, or without a coefficient, the last level alone shows; without
// uMip level 0 does.
TEST_F(RendererDrawTexturing, MipLevelsChosenByDepth) {
  s.source = Source::Arcade;
  s.textureSets.push_back(fullSheets());
  TextureSet& sheets = s.textureSets[0];
  // An 8 x 8 texture (levels 0 to 2) and a 4 x 4 one (levels 0 and 1),
  // each level with shades of its own.
  const Vertex big = arcadeVertex(64, 32, 8, 8, 0), small = arcadeVertex(192, 160, 4, 4, 1);
  putLevel(sheets, big, 0, [](int x, int y) { return (x * 3 + y * 5) % 16; });
  putLevel(sheets, big, 1, [](int x, int y) { return (x * 7 + y * 2 + 4) % 16; });
  putLevel(sheets, big, 2, [](int x, int y) { return (x * 11 + y * 13 + 1) % 16; });
  putLevel(sheets, small, 0, [](int x, int y) { return (x + y * 4) % 16; });
  putLevel(sheets, small, 1, [](int x, int y) { return 14 - x * 5 - y * 3; });
  // Levels of one shade, 9, the second with see-through texels.
  const Vertex even = arcadeVertex(320, 256, 8, 8, 0);
  for (int L = 0; L < 3; ++L) putLevel(sheets, even, L, [L](int x, int y) { return L == 1 && x == y ? 15 : 9; });
  struct Case {
    const char* what;
    const Vertex* texture;
    std::uint16_t flags;
    int transparency;
    int lodCoef;
    double lod;  // wanted on the facing quad; with coefficient 31 the depth
    bool mip;
  };
  const Case cases[] = {
      {"level 1 of a 4 x 4 texture, its last", &small, 0, 0, 15, 1.45, true},
      {"between levels 0 and 1", &big, 0, 0, 15, 0.3, true},
      {"between levels 1 and 2", &big, 0, 0, 15, 1.6, true},
      {"past the last level", &big, 0, 0, 15, 3.4, true},
      {"no coefficient: the last level", &big, 0, 0, 31, 10, true},
      {"without uMip: level 0", &big, 0, 0, 15, 1.6, false},
      {"translucent levels 1 and 2, Clean Edges", &big, kTranslucent, 1, 15, 1.6, true},
      {"translucent levels 0 and 1, Smooth", &big, kTranslucent, 0, 15, 0.55, true},
      {"coefficient 9 between levels 0 and 1", &big, 0, 0, 9, 0.7, true},
      {"levels of one shade blend to that shade", &even, 0, 0, 15, 1.35, true},
      {"covered texels of one shade, Clean Edges", &even, kTranslucent, 1, 15, 0.4, true},
  };
  constexpr float u1 = 8 * 1.37f, v1 = 8 * 0.71f;
  std::uint32_t id = 1;
  std::vector<float> depths;
  for (const Case& c : cases) {
    const Vertex& t = *c.texture;
    const float z = c.lodCoef == 31 ? static_cast<float>(c.lod) : static_cast<float>(depthForLod(c.lod, c.lodCoef));
    depths.push_back(z);
    addModel(s, id++, facing(z, u1, v1, arcadeVertex(t.rect[0], t.rect[1], t.rect[2], t.rect[3], t.layer & 1, c.flags,
                                                     static_cast<std::uint16_t>(c.lodCoef))));
  }
  r.upload(s);
  options.filter = 1;

  id = 1;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const Vertex vx = s.models.at(id).meshes[0].vertices[0];
    options.mip = c.mip;
    options.transparency = c.transparency;
    const std::vector<std::uint8_t> image = r.drawToImage({item(s, id++)}, straightAhead(), kW, kH, options);
    const double lod = lodOf(depths[k], depths[k], c.lodCoef, c.mip);
    if (c.mip && c.lodCoef != 31) {
      EXPECT_NEAR(lod, c.lod, 1e-4) << c.what;
    }
    expectPicture(image, [&](int x, int y, const double* e) {
      return arcadePixel(vx, facingU(x, u1) + e[0], facingV(y, v1) + e[1], lod + e[2], x, y);
    }, c.what);
  }
}

// A plane tilted away from the camera: its distance along its normal is
// the same everywhere, so the level follows 2 log2 of each pixel's own view
// depth (1 / gl_FragCoord.w) and changes from row to row, through levels 0,
// 1 and 2 of the 8 x 8 texture.
TEST_F(RendererDrawTexturing, MipLevelsFollowEachPixelsDepthOnATiltedPlane) {
  s.source = Source::Arcade;
  s.textureSets.push_back(fullSheets());
  TextureSet& sheets = s.textureSets[0];
  const Vertex base = arcadeVertex(64, 32, 8, 8, 0, 0, 13);
  putLevel(sheets, base, 0, [](int x, int y) { return (x * 3 + y * 5) % 16; });
  putLevel(sheets, base, 1, [](int x, int y) { return (x * 7 + y * 2 + 4) % 16; });
  putLevel(sheets, base, 2, [](int x, int y) { return (x * 11 + y * 13 + 1) % 16; });
  // Bottom edge at y -h, depth z0; top edge at y +h, depth z1.
  constexpr double z0 = 3, z1 = 60, h = 80, a = 1.5 * kAspect * z1;
  constexpr float u1 = 8 * 3.3f, v1 = 8 * 4.1f;
  Mesh m = quad(0, -a, a, -h, h, u1, v1, base);
  const double nl = std::hypot(z1 - z0, 2 * h);
  const double n[3] = {0, -(z1 - z0) / nl, 2 * h / nl};
  for (Vertex& v : m.vertices) {
    v.pos[2] = static_cast<float>(z0 + (v.pos[1] + h) / (2 * h) * (z1 - z0));
    for (int k = 0; k < 3; ++k) v.nrm[k] = static_cast<float>(n[k]);
  }
  const double planeDist = std::abs(n[1] * -h + n[2] * z0);
  addModel(s, 1, std::move(m));
  r.upload(s);
  options.filter = 1;
  options.mip = 1;

  // The ray through a pixel centre meets the plane at parameter t of its
  // height: view depth z, texture coordinates from where it meets.
  struct Hit {
    double z, u, v;
  };
  auto hit = [&](int x, int y) {
    const double nx = 2 * (x + 0.5) / kW - 1, ny = 1 - 2 * (y + 0.5) / kH;
    const double t = (ny * z0 + h) / (2 * h - ny * (z1 - z0));
    const double z = z0 + (z1 - z0) * t;
    return Hit{z, (nx * kAspect * z + a) / (2 * a) * u1, (1 - t) * v1};
  };
  const double lodBottom = lodOf(hit(0, kH - 1).z, planeDist, base.lodCoef, true);
  const double lodTop = lodOf(hit(0, 0).z, planeDist, base.lodCoef, true);
  ASSERT_LT(lodBottom, 1) << "the plane starts in level 0";
  ASSERT_GT(lodTop, 2) << "and reaches past level 2";

  const std::vector<std::uint8_t> image = r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
  expectPicture(image, [&](int x, int y, const double* e) {
    const Hit p = hit(x, y);
    return arcadePixel(base, p.u + e[0], p.v + e[1], lodOf(p.z, planeDist, base.lodCoef, true) + e[2], x, y);
  }, "tilted plane");
}

// Below level 0 (a polygon nearer than its level-0 depth) the microtexture
// blends in: its tile on the other sheet, at a scale of 2^(2^min level), by
// min(floor(floor(-lod 128) / 2^min level), 127) / 256. Not without its bit
// in the sheet word, and not without uMip (the level is then 0).
TEST_F(RendererDrawTexturing, MicrotextureAtNegativeLevels) {
  s.source = Source::Arcade;
  s.textureSets.push_back(fullSheets());
  TextureSet& sheets = s.textureSets[0];
  const Vertex texture = arcadeVertex(64, 32, 8, 8, 0);
  putLevel(sheets, texture, 0, [](int x, int y) { return (x * 3 + y * 5) % 16; });
  // Every tile of sheet 1 with shades of its own place.
  for (int ty = 0; ty < 4; ++ty)
    for (int tx = 0; tx < 2; ++tx)
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
          sheets.pages[1][std::size_t(ty * 128 + y) * kSheetW + std::size_t(tx * 128 + x)] =
              static_cast<std::uint8_t>((x * 5 + y * 3 + tx * 7 + ty * 2) % 16);
  auto word = [](int minLevel, int tx, int ty, bool on) {
    return static_cast<std::uint16_t>((on ? kMicro : 0) | minLevel << 9 | tx << 11 | ty << 12);
  };
  struct Case {
    const char* what;
    std::uint16_t micro;  // the sheet word's microtexture bits
    int lodCoef;
    double lod;
    bool mip;
  };
  const Case cases[] = {
      {"tile (1, 2), min level 0, lod -0.53", word(0, 1, 2, true), 15, -0.53, true},
      {"far below level 0: the blend stops at 127 / 256", word(0, 1, 2, true), 0, -7.13, true},
      {"tile (0, 3), min level 1: scale 4, half the blend", word(1, 0, 3, true), 15, -1.21, true},
      {"tile (1, 1), min level 2: scale 16", word(2, 1, 1, true), 15, -2.37, true},
      {"microtexture bit clear", word(0, 1, 2, false), 15, -0.53, true},
      {"without uMip", word(0, 1, 2, true), 15, -0.53, false},
  };
  constexpr float u1 = 8 * 1.37f, v1 = 8 * 0.71f;
  std::uint32_t id = 1;
  std::vector<float> depths;
  for (const Case& c : cases) {
    Vertex v = arcadeVertex(64, 32, 8, 8, 0, 0, static_cast<std::uint16_t>(c.lodCoef));
    v.layer |= c.micro;
    depths.push_back(static_cast<float>(depthForLod(c.lod, c.lodCoef)));
    addModel(s, id++, facing(depths.back(), u1, v1, v));
  }
  r.upload(s);
  options.filter = 1;

  id = 1;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const Vertex vx = s.models.at(id).meshes[0].vertices[0];
    options.mip = c.mip;
    const std::vector<std::uint8_t> image = r.drawToImage({item(s, id++)}, straightAhead(), kW, kH, options);
    const double lod = lodOf(depths[k], depths[k], c.lodCoef, c.mip);
    expectPicture(image, [&](int x, int y, const double* e) {
      return arcadePixel(vx, facingU(x, u1) + e[0], facingV(y, v1) + e[1], lod + e[2], x, y);
    }, c.what);
  }
}

// --- The per-model texture scroll --------------------------------------

// uvScroll moves an arcade model's texture coordinates by whole texels
// (here (-1, 1), wrapping); a model without an entry in the same frame is
// not moved, nor is a PC model of the same id.
TEST_F(RendererDrawTexturing, UvScrollMovesArcadeModelsOnly) {
  s.source = Source::Arcade;
  s.textureSets.push_back(fullSheets());
  const Vertex base = arcadeVertex(0, 0, 4, 2, 0);
  putLevel(s.textureSets[0], base, 0, [](int x, int y) { return 1 + x + 4 * y; });
  addModel(s, 1, quad(10, -10 * kAspect, 0, -10, 10, 4, 2, base));  // left half
  addModel(s, 2, quad(10, 0, 10 * kAspect, -10, 10, 4, 2, base));   // right half
  r.upload(s);
  r.uvScroll[1] = {-1.0f, 1.0f};
  r.uvScroll[7] = {0.5f, 0.5f};  // a model not drawn
  const std::vector<std::uint8_t> image =
      r.drawToImage({item(s, 1), item(s, 2)}, straightAhead(), kW, kH, options);
  expectPicture(image, [&](int x, int y, const double* e) {
    const bool left = x < kW / 2;
    const double u = (x % (kW / 2) + 0.5) / (kW / 2) * 4 + e[0] + (left ? -1 : 0);
    const double v = facingV(y, 2) + e[1] + (left ? 1 : 0);
    return arcadePixel(base, u, v, 0, x, y);
  }, "arcade");

  StageData pc;
  TextureSet page;
  page.width = 4, page.height = 1;
  for (int x = 0; x < 4; ++x) page.pages.resize(1), page.pages[0].insert(page.pages[0].end(), {std::uint8_t(60 * x), 0, 0, 255});
  pc.textureSets.push_back(page);
  Vertex pv = pcFlat(0, 0, 0);
  pv.flags = kTextured;
  Model pm;
  pm.id = 1;
  pm.textureSet = 0;
  pm.meshes.push_back(facing(10, 4, 1, pv));
  pc.models[1] = pm;
  r.upload(pc);
  const std::vector<std::uint8_t> pcImage = r.drawToImage({item(pc, 1)}, straightAhead(), kW, kH, options);
  r.release(pc);
  expectPicture(pcImage, [&](int x, int, const double* e) {
    return Colour{60 * (static_cast<int>(std::floor(facingU(x, 4) + e[0])) & 3), 0, 0};
  }, "pc");
  r.uvScroll.clear();
}

}  // namespace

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
constexpr std::uint16_t kMirrorU = vflag::MIRRORU, kMirrorV = vflag::MIRRORV,
                        kTranslucent = vflag::TRANSLUCENT, kInsideRect = vflag::INSIDERECT;
constexpr std::uint16_t kMicro = 1 << 8;  // sheet word: microtexture on
constexpr Colour kClear = {255, 0, 255};  // the clear colour the tests draw over

Colour colourOf(const Rgb& c) { return {c.r, c.g, c.b}; }

// Compares every pixel of a kW x kH picture with want(x, y, e), the colour
// of pixel (x, y) (top row first) with the pixel's inputs moved by e: e[0]
// and e[1] in texels of u and v, e[2] in mip levels. tolerance: per channel.
template <typename Want>
void expectPicture(const std::vector<std::uint8_t>& image, Want&& want, const std::string& what,
                   int tolerance = 0) {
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
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << got.r << " " << got.g
                      << " " << got.b << ", the rule gives " << c[0] << " " << c[1] << " " << c[2];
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
Vertex arcadeVertex(int x, int y, int w, int h, int sheet, std::uint16_t flags = 0,
                    std::uint16_t lodCoef = 31) {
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
      set.pages[std::size_t(levelSheet(v, L))]
               [std::size_t(levelY(v, L) + y) * std::size_t(set.width) +
                std::size_t(levelX(v, L) + x)] = static_cast<std::uint8_t>(shade(x, y));
}

int wrap(int t, int size, bool mirror) {
  if (!mirror) return ((t % size) + size) % size;
  const int p = 2 * size, m = ((t % p) + p) % p;
  return m < size ? m : p - 1 - m;
}

int shadeAt(const TextureSet& set, const Vertex& v, int tx, int ty, int L) {
  const int x = wrap(tx, levelW(v, L), v.flags & kMirrorU),
            y = wrap(ty, levelH(v, L), v.flags & kMirrorV);
  return set
      .pages[std::size_t(levelSheet(v, L))][std::size_t(levelY(v, L) + y) * std::size_t(set.width) +
                                            std::size_t(levelX(v, L) + x)];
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
Filtered bilinearShade(const TextureSet& set, const Vertex& vx, double u, double v, int L,
                       bool solid) {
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
std::optional<double> arcadeShade(const TextureSet& set, const Vertex& vx, double u, double v,
                                  double lod, const RenderOptions& o, int wx, int wy) {
  const bool cut = vx.flags & kTranslucent;
  if (!o.filter) {
    const int s =
        shadeAt(set, vx, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), 0);
    if (cut && s == 15) return std::nullopt;
    return s;
  }
  const int maxLevel =
      std::max(static_cast<int>(std::lround(std::log2(std::min(vx.rect[2], vx.rect[3])))) - 1, 0);
  const int L = std::clamp(static_cast<int>(std::floor(lod)), 0, maxLevel);
  const bool solid = cut && o.transparency != 0;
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
    const double fr =
        std::min(std::floor(std::floor(-lod * 128) / std::exp2((vx.layer >> 9) & 3)), 127.0) / 256;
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

// The depth at which a quad facing the camera has level lod: there the
// plane's distance is the depth, and lod = log2(z / (4 coef)).
double depthForLod(double lod, int lodCoef) {
  return 4 * 350.725 * std::pow(0.70710678, lodCoef & 15) * std::exp2(lod);
}

class RendererDrawTexturing : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    options.clearColor[0] = 1, options.clearColor[2] = 1;
  }
  // The colour of an arcade pixel, the clear colour where it is cut.
  Colour arcadePixel(const Vertex& vx, double u, double v, double lod, int x, int y) const {
    const std::optional<double> shade =
        arcadeShade(s.textureSets[0], vx, u, v, lod, options, x, kH - 1 - y);
    return shade ? arcadeColour(*shade, vx) : kClear;
  }

  // A quad facing the camera at depth z with this polygon's vertex: its
  // level is the same for every pixel.
  struct Facing {
    std::string what;
    Vertex vertex;
    float z;
    bool mip;
    int transparency;
  };
  // Draws each quad alone, filtered, and compares it with the rule.
  void expectFacingQuads(const std::vector<Facing>& quads, float u1, float v1) {
    std::uint32_t id = 1;
    for (const Facing& q : quads) addModel(s, id++, facing(q.z, u1, v1, q.vertex));
    r.upload(s);
    options.filter = 1;
    id = 1;
    for (const Facing& q : quads) {
      options.mip = q.mip;
      options.transparency = q.transparency;
      const std::vector<std::uint8_t> image =
          r.drawToImage({item(s, id++)}, straightAhead(), kW, kH, options);
      const double lod = lodOf(q.z, q.z, q.vertex.lodCoef, q.mip);
      expectPicture(
          image,
          [&](int x, int y, const double* e) {
            return arcadePixel(q.vertex, facingU(x, u1) + e[0], facingV(y, v1) + e[1], lod + e[2],
                               x, y);
          },
          q.what);
    }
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
      {"translucent mirrored inside the rectangle, Clean Edges", &mixed,
       kTranslucent | kMirrorU | kInsideRect, 1},
      {"one shade stays that shade", &even, 0, 0},
      {"covered texels of one shade stay that shade, Clean Edges", &holed, kTranslucent, 1},
  };
  constexpr float u1 = 7.3f, v1 = 3.7f;
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    const Vertex& t = *c.texture;
    addModel(s, id++,
             facing(10, u1, v1,
                    arcadeVertex(t.rect[0], t.rect[1], t.rect[2], t.rect[3], t.layer, c.flags)));
  }
  r.upload(s);
  options.filter = 1;

  id = 1;
  for (const Case& c : cases) {
    const Vertex vx = s.models.at(id).meshes[0].vertices[0];
    options.transparency = c.transparency;
    const std::vector<std::uint8_t> image =
        r.drawToImage({item(s, id++)}, straightAhead(), kW, kH, options);
    expectPicture(
        image,
        [&](int x, int y, const double* e) {
          return arcadePixel(vx, facingU(x, u1) + e[0], facingV(y, v1) + e[1], 0, x, y);
        },
        c.what);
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
  for (int L = 0; L < 3; ++L)
    putLevel(sheets, even, L, [L](int x, int y) { return L == 1 && x == y ? 15 : 9; });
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
  std::vector<Facing> quads;
  for (const Case& c : cases) {
    const Vertex& t = *c.texture;
    const float z = c.lodCoef == 31 ? static_cast<float>(c.lod)
                                    : static_cast<float>(depthForLod(c.lod, c.lodCoef));
    if (c.lodCoef != 31) {
      EXPECT_NEAR(lodOf(z, z, c.lodCoef, true), c.lod, 1e-4) << c.what;
    }
    quads.push_back({c.what,
                     arcadeVertex(t.rect[0], t.rect[1], t.rect[2], t.rect[3], t.layer & 1, c.flags,
                                  static_cast<std::uint16_t>(c.lodCoef)),
                     z, c.mip, c.transparency});
  }
  expectFacingQuads(quads, 8 * 1.37f, 8 * 0.71f);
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

  const std::vector<std::uint8_t> image =
      r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
  expectPicture(
      image,
      [&](int x, int y, const double* e) {
        const Hit p = hit(x, y);
        return arcadePixel(base, p.u + e[0], p.v + e[1],
                           lodOf(p.z, planeDist, base.lodCoef, true) + e[2], x, y);
      },
      "tilted plane");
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
  std::vector<Facing> quads;
  for (const Case& c : cases) {
    Vertex v = arcadeVertex(64, 32, 8, 8, 0, 0, static_cast<std::uint16_t>(c.lodCoef));
    v.layer |= c.micro;
    quads.push_back({c.what, v, static_cast<float>(depthForLod(c.lod, c.lodCoef)), c.mip, 0});
  }
  expectFacingQuads(quads, 8 * 1.37f, 8 * 0.71f);
}

// --- RGBA pictures: PC pages and pack pictures -------------------------

using Rgba = std::array<double, 4>;

std::shared_ptr<ReplImage> rgbaPicture(int w, int h,
                                       const std::function<std::array<int, 4>(int, int)>& texel) {
  auto p = std::make_shared<ReplImage>();
  p->width = w, p->height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c : texel(x, y)) p->rgba.push_back(static_cast<std::uint8_t>(c));
  return p;
}

Rgba texelOf(const ReplImage& p, int x, int y, bool mirrorU, bool mirrorV) {
  const std::size_t at = 4 * (std::size_t(wrap(y, p.height, mirrorV)) * std::size_t(p.width) +
                              std::size_t(wrap(x, p.width, mirrorU)));
  return {p.rgba[at] / 255.0, p.rgba[at + 1] / 255.0, p.rgba[at + 2] / 255.0,
          p.rgba[at + 3] / 255.0};
}

// The picture at texel position (px, py): the texel there, or the four
// texels around it mixed bilinearly.
Rgba samplePicture(const ReplImage& p, double px, double py, bool filtered, bool mirrorU = false,
                   bool mirrorV = false) {
  if (!filtered)
    return texelOf(p, static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)), mirrorU,
                   mirrorV);
  const double qx = px - 0.5, qy = py - 0.5;
  const int ix = static_cast<int>(std::floor(qx)), iy = static_cast<int>(std::floor(qy));
  Rgba out{};
  for (int c = 0; c < 4; ++c) {
    const double v[4] = {texelOf(p, ix, iy, mirrorU, mirrorV)[c],
                         texelOf(p, ix + 1, iy, mirrorU, mirrorV)[c],
                         texelOf(p, ix, iy + 1, mirrorU, mirrorV)[c],
                         texelOf(p, ix + 1, iy + 1, mirrorU, mirrorV)[c]};
    out[c] = bilerp(v, qx - ix, qy - iy);
  }
  return out;
}

Colour bytesOf(const Rgba& c) {
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {byte(c[0]), byte(c[1]), byte(c[2])};
}

// A PC page set of one picture, and a textured PC vertex on page 0.
TextureSet pcPages(const ReplImage& page, const ReplImage* grey = nullptr) {
  TextureSet t;
  t.width = page.width, t.height = page.height;
  t.pages.push_back(page.rgba);
  if (grey) t.altPages.push_back(grey->rgba);
  return t;
}
Vertex pcTextured() {
  Vertex v = pcFlat(0, 0, 0);
  v.flags = kTextured;
  return v;
}

// PC pages filtered by the frame's pcBilinear, set by set: each set keeps
// the filter it was last drawn with, its grey pages their own, so a set
// drawn for the first time, or again after a change, takes the frame's.
// The hardware's bilinear weights are 8-bit on llvmpipe: within 2 of the
// exact mix.
TEST_F(RendererDrawTexturing, PcFilteringFollowsTheFrameSetBySet) {
  const auto first = rgbaPicture(2, 2, [](int x, int y) {
    return std::array<int, 4>{200 - 150 * x, 40 + 160 * y, 30, 255};
  });
  const auto second = rgbaPicture(2, 2, [](int x, int y) {
    return std::array<int, 4>{20, 230 - 200 * x * y, 60 + 170 * x, 255};
  });
  const auto grey = rgbaPicture(2, 2, [](int x, int y) {
    return std::array<int, 4>{90 + 100 * y, 90 + 100 * x, 90, 255};
  });
  s.textureSets.push_back(pcPages(*first));
  s.textureSets.push_back(pcPages(*second, grey.get()));
  constexpr float u1 = 2 * 1.3f, v1 = 2 * 0.9f;
  addModel(s, 1, quad(10, -10 * kAspect, 0, -10, 10, u1, v1, pcTextured()));
  Mesh right = quad(10, 0, 10 * kAspect, -10, 10, u1, v1, pcTextured());
  right.textureSet = 1;
  addModel(s, 2, std::move(right));
  r.upload(s);
  struct Frame {
    const char* what;
    bool left, right, bilinear, grey;
  };
  const Frame frames[] = {
      {"set 0 bilinear", true, false, true, false},
      {"set 1 joins, bilinear", true, true, true, false},
      {"both nearest", true, true, false, false},
      {"grey pages bilinear", false, true, true, true},
      {"grey pages nearest", false, true, false, true},
      {"pages nearest again", false, true, false, false},
      {"both bilinear again", true, true, true, false},
  };
  for (const Frame& f : frames) {
    std::vector<DrawItem> items;
    if (f.left) items.push_back(item(s, 1));
    if (f.right) items.push_back(item(s, 2));
    options.pcBilinear = f.bilinear;
    options.grey = f.grey;
    const std::vector<std::uint8_t> image = r.drawToImage(items, straightAhead(), kW, kH, options);
    expectPicture(
        image,
        [&](int x, int y, const double* e) {
          const bool left = x < kW / 2;
          if (left ? !f.left : !f.right) return kClear;
          const ReplImage& page = left ? *first : f.grey ? *grey : *second;
          const double u = (x % (kW / 2) + 0.5) / (kW / 2) * u1 + e[0], v = facingV(y, v1) + e[1];
          return bytesOf(samplePicture(page, u, v, f.bilinear));
        },
        f.what, 2);
  }
}

// Background items sample PC pages held half a texel inside the page (no
// wrap at the edges); other items wrap, and their pixels farther than 4000
// are dropped. Bilinear within 2 (the hardware's 8-bit weights).
TEST_F(RendererDrawTexturing, PcBackgroundsHoldTheirPagesAndKeepFarPixels) {
  const auto page = rgbaPicture(2, 1, [](int x, int) {
    return std::array<int, 4>{220 - 210 * x, 20 + 10 * x, 10 + 220 * x, 255};
  });
  s.textureSets.push_back(pcPages(*page));
  struct Case {
    const char* what;
    bool background, bilinear;
    float z;
  };
  const Case cases[] = {
      {"background, bilinear: held inside", true, true, 10},
      {"background, nearest", true, false, 10},
      {"bilinear, wrapping", false, true, 10},
      {"nearest, wrapping", false, false, 10},
      {"farther than 4000: dropped", false, false, 5000},
      {"a background farther than 4000 stays", true, false, 5000},
      {"3000 away: drawn", false, false, 3000},
  };
  constexpr double u0 = -1.3, u1 = 4.4;
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    Mesh m = facing(c.z, static_cast<float>(u1), 1, pcTextured());
    for (Vertex& v : m.vertices) v.uv[0] += static_cast<float>(u0);
    addModel(s, id++, std::move(m));
  }
  r.upload(s);
  id = 1;
  for (const Case& c : cases) {
    DrawItem d = item(s, id++);
    d.background = c.background;
    options.pcBilinear = c.bilinear;
    const std::vector<std::uint8_t> image = r.drawToImage({d}, straightAhead(), kW, kH, options);
    expectPicture(
        image,
        [&](int x, int y, const double* e) {
          if (!c.background && c.z > 4000) return kClear;
          double u = u0 + facingU(x, u1) + e[0], v = facingV(y, 1) + e[1];
          if (c.background) u = std::clamp(u, 0.5, 1.5), v = 0.5;
          return bytesOf(samplePicture(*page, u, v, c.bilinear));
        },
        c.what, 2);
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
  expectPicture(
      image,
      [&](int x, int y, const double* e) {
        const bool left = x < kW / 2;
        const double u = (x % (kW / 2) + 0.5) / (kW / 2) * 4 + e[0] + (left ? -1 : 0);
        const double v = facingV(y, 2) + e[1] + (left ? 1 : 0);
        return arcadePixel(base, u, v, 0, x, y);
      },
      "arcade");

  StageData pc;
  pc.textureSets.push_back(pcPages(*rgbaPicture(4, 1, [](int x, int) {
    return std::array<int, 4>{60 * x, 0, 0, 255};
  })));
  addModel(pc, 1, facing(10, 4, 1, pcTextured()));
  r.upload(pc);
  const std::vector<std::uint8_t> pcImage =
      r.drawToImage({item(pc, 1)}, straightAhead(), kW, kH, options);
  r.release(pc);
  expectPicture(
      pcImage,
      [&](int x, int, const double* e) {
        return Colour{60 * (static_cast<int>(std::floor(facingU(x, 4) + e[0])) & 3), 0, 0};
      },
      "pc");
  r.uvScroll.clear();
}

// --- Pack pictures -------------------------------------------------------

// The texture key of an arcade texture: sheet bit, the rectangle's place in
// 32-texel steps and the size class log2(size) - 5 of each side.
std::uint32_t textureKey(int x, int y, int w, int h, int sheet) {
  auto sizeClass = [](int size) {
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(std::log2(size)) - 5, 0, 7));
  };
  return std::uint32_t(sheet) << 17 | std::uint32_t((x >> 5) & 63) << 11 |
         std::uint32_t((y >> 5) & 31) << 6 | sizeClass(w) << 3 | sizeClass(h);
}
std::uint32_t textureKey(const Vertex& v) {
  return textureKey(v.rect[0], v.rect[1], v.rect[2], v.rect[3], v.layer & 1);
}

constexpr std::int32_t kNone = 1000;  // a picture index past the stage's pictures: no reference

// The grey look: the sepia colour of the picture's mean level.
Colour greyLook(const Rgba& c, const RenderOptions& o) {
  const int level = static_cast<int>(std::lround((c[0] + c[1] + c[2]) * 255 / 3));
  const std::uint8_t* sepia = o.sepia[std::clamp(level >> 2, 0, 63)];
  return {sepia[0], sepia[1], sepia[2]};
}

double luma(const Rgba& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

// A pack picture over an arcade texture: it replaces the texels (its alpha
// below 0.5 drops the pixel and stands in for the polygon's translucency)
// and is coloured by the game's pixel c0: without a reference it is lit
// (times polyLuma / 255); an edit near its reference adds only the edit,
// scaled by k = min((luma(c0) + 0.02) / (luma(ref) + 0.02), 4), so an
// unedited export gives the game's own colour; one far from it is scaled
// by k; the grey look greys it.
TEST_F(RendererDrawTexturing, PackPicturesColouredByTheGamesPixel) {
  s.source = Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  // A translucent polygon: shade 15 texels would drop its pixels.
  const Vertex vx = arcadeVertex(128, 96, 4, 4, 0, kTranslucent);
  putLevel(s.textureSets[0], vx, 0,
           [](int x, int y) { return (x + y) % 3 == 0 ? 15 : 2 + x * 3 + y; });
  constexpr float u1 = 4 * 1.7f, v1 = 4 * 1.3f;
  addModel(s, 1, facing(10, u1, v1, vx));
  const auto edited = rgbaPicture(4, 4, [](int x, int y) {
    const int alpha = x == 1 && y == 1 ? 0 : x == 2 && y == 1 ? 127 : x == 3 && y == 2 ? 128 : 255;
    return std::array<int, 4>{40 + 50 * x, 30 + 60 * y, 200 - 40 * x, alpha};
  });
  const auto exported = rgbaPicture(4, 4, [](int x, int y) {
    return std::array<int, 4>{35 + 50 * x, 40 + 55 * y, 190 - 40 * x, 255};
  });
  for (int i = 0; i < 64; ++i)
    options.sepia[i][0] = std::uint8_t(4 * i), options.sepia[i][1] = std::uint8_t(3 * i),
    options.sepia[i][2] = std::uint8_t(2 * i);
  struct Case {
    const char* what;
    std::int32_t reference;
    bool nearReference, lit, grey;
  };
  const Case cases[] = {
      {"no reference", kNone, false, false, false},
      {"no reference, lit", kNone, false, true, false},
      {"an edit near its reference", 1, true, false, false},
      {"an edit near its reference, lit", 1, true, true, false},
      {"a picture far from its reference", 1, false, false, false},
      {"grey look", kNone, false, false, true},
  };
  const std::vector<std::uint8_t> game = [&] {
    r.upload(s);
    std::vector<std::uint8_t> image = r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
    r.release(s);
    return image;
  }();
  for (const Case& c : cases) {
    StageReplacements repl;
    repl.pictures = {edited, exported};
    repl.sets = {{{textureKey(vx), 0, c.reference, c.nearReference}}};
    r.upload(s, repl);
    options.lighting = c.lit;
    options.ambient = 0.5f;
    options.lightDir[0] = 0, options.lightDir[1] = 1, options.lightDir[2] = 1;
    options.grey = c.grey;
    const double polyLuma = c.lit ? 255 * (0.5 + 0.5 * std::sqrt(0.5)) : 255;
    const std::vector<std::uint8_t> image =
        r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
    r.release(s);
    expectPicture(
        image,
        [&](int x, int y, const double* e) {
          const double u = facingU(x, u1) + e[0], v = facingV(y, v1) + e[1];
          const Rgba p = samplePicture(*edited, u, v, false);
          if (p[3] < 0.5) return kClear;
          const int shade = shadeAt(s.textureSets[0], vx, static_cast<int>(std::floor(u)),
                                    static_cast<int>(std::floor(v)), 0);
          const Colour g = arcadeColour(shade, vx, polyLuma);
          const Rgba c0 = {g[0] / 255.0, g[1] / 255.0, g[2] / 255.0, 1};
          Rgba out{};
          if (c.reference == kNone) {
            for (int k = 0; k < 3; ++k) out[k] = std::min(p[k] * polyLuma / 255, 1.0);
          } else {
            const Rgba ref = samplePicture(*exported, u, v, false);
            const double scale = std::min((luma(c0) + 0.02) / (luma(ref) + 0.02), 4.0);
            for (int k = 0; k < 3; ++k)
              out[k] = std::clamp(c.nearReference ? c0[k] + (p[k] - ref[k]) * scale : p[k] * scale,
                                  0.0, 1.0);
          }
          return c.grey ? greyLook(out, options) : bytesOf(out);
        },
        c.what, 1);
  }
  // The game's own picture of the translucent polygon for comparison: an
  // unedited export draws it exactly, where the texture is covered.
  StageReplacements repl;
  repl.pictures = {exported};
  repl.sets = {{{textureKey(vx), 0, 0, 1}}};
  r.upload(s, repl);
  options = RenderOptions{};
  options.clearColor[0] = 1, options.clearColor[2] = 1;
  const std::vector<std::uint8_t> unedited =
      r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
  int same = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Colour own = colourOf(pixel(game, x, y));
      if (own == kClear) continue;  // cut without the pack
      ASSERT_EQ(colourOf(pixel(unedited, x, y)), own) << x << "," << y;
      ++same;
    }
  EXPECT_GT(same, kW * kH / 3);
}

// How a picture is read: at floor(p) only without filtering and at the
// replaced texture's size; bilinear otherwise (twice the size, another
// shape, or with the filter on); wrapping or mirrored like the texture.
TEST_F(RendererDrawTexturing, PackPicturesSampledAtTheirOwnSize) {
  s.source = Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  auto colours = [](int x, int y) {
    return std::array<int, 4>{20 + 29 * x, 240 - 31 * y, (x * 67 + y * 41) % 256, 255};
  };
  struct Case {
    const char* what;
    int w, h;
    bool filter;
    std::uint16_t flags;
  };
  const Case cases[] = {
      {"twice the size, filter off", 8, 8, false, 0},
      {"the same size, filter on", 4, 4, true, 0},
      {"the same size, filter off, mirrored", 4, 4, false, kMirrorU | kMirrorV},
      {"three by five, mirrored", 3, 5, false, kMirrorU | kMirrorV},
      {"twice the size, mirrored across u", 8, 8, false, kMirrorU},
  };
  constexpr float u1 = 4 * 1.7f, v1 = 4 * 1.3f;
  StageReplacements repl;
  repl.sets.resize(1);
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    // Each case a texture of its own at its own key.
    const Vertex vx = arcadeVertex(32 * static_cast<int>(id), 0, 4, 4, 0, c.flags);
    addModel(s, id, facing(10, u1, v1, vx));
    repl.pictures.push_back(rgbaPicture(c.w, c.h, colours));
    repl.sets[0].push_back({textureKey(vx), static_cast<std::int32_t>(id - 1), kNone, 0});
    ++id;
  }
  r.upload(s, repl);
  id = 1;
  for (const Case& c : cases) {
    options.filter = c.filter;
    const std::vector<std::uint8_t> image =
        r.drawToImage({item(s, id)}, straightAhead(), kW, kH, options);
    const ReplImage& pic = *repl.pictures[id - 1];
    expectPicture(
        image,
        [&](int x, int y, const double* e) {
          const double px = (facingU(x, u1) + e[0]) / 4 * c.w,
                       py = (facingV(y, v1) + e[1]) / 4 * c.h;
          const bool bilinear = c.filter || c.w != 4 || c.h != 4;
          return bytesOf(
              samplePicture(pic, px, py, bilinear, c.flags & kMirrorU, c.flags & kMirrorV));
        },
        c.what, 1);
    ++id;
  }
}

// The lookup: the map texel at the polygon's texture key (its sheet bit,
// place and size classes, up to 2048 x 1024), one picture each; a texture
// without an entry keeps the game's texels.
TEST_F(RendererDrawTexturing, PackLookupFindsEachTextureKey) {
  s.source = Source::Arcade;
  s.textureSets.push_back(fullSheets());
  struct Case {
    int x, y, w, h, sheet;
    bool entry;
  };
  const Case cases[] = {
      {0, 0, 32, 32, 0, true},     {32, 0, 32, 32, 0, true},      {0, 0, 32, 32, 1, true},
      {64, 96, 64, 128, 0, true},  {256, 512, 256, 512, 1, true}, {1024, 0, 1024, 1024, 0, true},
      {0, 0, 2048, 1024, 1, true}, {2016, 992, 32, 32, 0, true},  {512, 0, 16, 8, 1, true},
      {96, 0, 32, 32, 0, false},
  };
  StageReplacements repl;
  repl.sets.resize(1);
  std::set<std::uint32_t> keys;
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    addModel(s, id, facing(10, 1, 1, arcadeVertex(c.x, c.y, c.w, c.h, c.sheet)));
    const std::uint32_t key = textureKey(c.x, c.y, c.w, c.h, c.sheet);
    EXPECT_TRUE(keys.insert(key).second) << "the cases' keys differ";
    if (c.entry) {
      repl.sets[0].push_back({key, static_cast<std::int32_t>(repl.pictures.size()), kNone, 0});
      const int n = static_cast<int>(id);
      repl.pictures.push_back(rgbaPicture(1, 1, [n](int, int) {
        return std::array<int, 4>{n * 20, 250 - n * 20, n * 7, 255};
      }));
    }
    ++id;
  }
  r.upload(s, repl);
  id = 1;
  for (const Case& c : cases) {
    const Vertex vx = s.models.at(id).meshes[0].vertices[0];
    const int n = static_cast<int>(id);
    const Colour want = c.entry ? Colour{n * 20, 250 - n * 20, n * 7} : arcadeColour(0, vx);
    const std::vector<std::uint8_t> image =
        r.drawToImage({item(s, id++)}, straightAhead(), kW, kH, options);
    expectPicture(
        image, [&](int, int, const double*) { return want; },
        "texture " + std::to_string(c.w) + " x " + std::to_string(c.h) + " at " +
            std::to_string(c.x) + "," + std::to_string(c.y) + " on sheet " +
            std::to_string(c.sheet));
  }
}

// A per-colour picture n (the pair of texture key and palette entry that
// the pack names) reaches the polygons of that entry only, through
// n + 1 in their lod word; the texture's other polygons take the picture
// of its texture key, and the entry on another texture nothing.
TEST_F(RendererDrawTexturing, PerColourPicturesFollowThePaletteEntry) {
  s.source = Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  Vertex five = arcadeVertex(128, 96, 4, 4, 0), six = five,
         elsewhere = arcadeVertex(192, 96, 4, 4, 0);
  five.pal = 5, six.pal = 6, elsewhere.pal = 5;
  addModel(s, 1, quad(10, -10 * kAspect, 0, -10, 10, 4, 4, five));
  addModel(s, 2, quad(10, 0, 10 * kAspect, -10, 10, 4, 4, six));
  addModel(s, 3, facing(10, 4, 4, elsewhere));
  StageReplacements repl;
  repl.pictures = {rgbaPicture(1, 1,
                               [](int, int) {
                                 return std::array<int, 4>{10, 220, 30, 255};
                               }),
                   rgbaPicture(1, 1, [](int, int) {
                     return std::array<int, 4>{20, 40, 240, 255};
                   })};
  repl.colourOnly[std::uint64_t{textureKey(five)} << 10 | 5] = 3;
  repl.sets = {
      {{StageReplacements::kColourKeyBase + 3, 0, kNone, 0}, {textureKey(five), 1, kNone, 0}}};
  r.upload(s, repl);

  const std::vector<std::uint8_t> image =
      r.drawToImage({item(s, 1), item(s, 2)}, straightAhead(), kW, kH, options);
  expectPicture(
      image,
      [](int x, int, const double*) {
        return x < kW / 2 ? Colour{10, 220, 30} : Colour{20, 40, 240};
      },
      "entry 5 and entry 6 of one texture");
  // Entry 5's colour rows from the set's palette: 3, 7, 11; shade 0.
  Vertex rows = elsewhere;
  rows.color[0] = 3, rows.color[1] = 7, rows.color[2] = 11;
  const Colour game = arcadeColour(0, rows);
  expectPicture(
      r.drawToImage({item(s, 3)}, straightAhead(), kW, kH, options),
      [&](int, int, const double*) { return game; }, "entry 5 of another texture");
}

// Each texture set has maps of its own, switched with the set inside one
// frame: set 0's picture has a reference (an edit near it), set 1's none,
// set 2 no pictures at all, all three at the same texture key.
TEST_F(RendererDrawTexturing, PackMapsFollowTheTextureSet) {
  s.source = Source::Arcade;
  const Vertex vx = arcadeVertex(64, 64, 4, 4, 0);
  for (int k = 0; k < 3; ++k) {
    s.textureSets.push_back(ArcadeTables::set());
    putLevel(s.textureSets.back(), vx, 0, [](int, int) { return 4; });
  }
  for (std::uint32_t id = 1; id <= 3; ++id) {
    const float x0 = -10 * kAspect + 5 * kAspect * static_cast<float>(id - 1);
    Mesh m = quad(10, x0, x0 + 5 * kAspect, -10, 10, 4, 4, vx);
    m.textureSet = static_cast<std::int32_t>(id - 1);
    addModel(s, id, std::move(m));
  }
  auto solid = [](int r, int g, int b) {
    return rgbaPicture(1, 1, [=](int, int) { return std::array<int, 4>{r, g, b, 255}; });
  };
  StageReplacements repl;
  repl.pictures = {solid(200, 100, 50), solid(150, 120, 60), solid(30, 60, 240)};
  repl.sets = {{{textureKey(vx), 0, 1, 1}}, {{textureKey(vx), 2, kNone, 0}}, {}};
  r.upload(s, repl);

  const Colour game = arcadeColour(4, vx);
  const Rgba c0 = {game[0] / 255.0, game[1] / 255.0, game[2] / 255.0, 1};
  const Rgba edit = {200 / 255.0, 100 / 255.0, 50 / 255.0, 1},
             ref = {150 / 255.0, 120 / 255.0, 60 / 255.0, 1};
  const double k = std::min((luma(c0) + 0.02) / (luma(ref) + 0.02), 4.0);
  Rgba edited{};
  for (int c = 0; c < 3; ++c) edited[c] = c0[c] + (edit[c] - ref[c]) * k;
  const Colour want[4] = {bytesOf(edited), {30, 60, 240}, game, kClear};
  expectPicture(
      r.drawToImage({item(s, 1), item(s, 2), item(s, 3)}, straightAhead(), kW, kH, options),
      [&](int x, int, const double*) { return want[x / (kW / 4)]; }, "three sets", 1);
}

// PC pack pictures: the page's picture at its page key, nearest only at
// the page's size without pcBilinear, held inside on backgrounds, dropped
// below alpha 0.5, greyed by the grey look.
TEST_F(RendererDrawTexturing, PcPackPictures) {
  const auto page = rgbaPicture(4, 4, [](int, int) { return std::array<int, 4>{0, 0, 0, 255}; });
  s.textureSets.push_back(pcPages(*page));
  s.textureSets.push_back(pcPages(*page));
  const auto holed = rgbaPicture(4, 4, [](int x, int y) {
    return std::array<int, 4>{37 + 61 * x + 13 * y, 211 - 47 * y + 7 * x, 100 + 23 * x * y,
                              x == 1 && y == 2 ? 0 : 255};
  });
  const auto large = rgbaPicture(8, 8, [](int x, int y) {
    return std::array<int, 4>{27 * x + 11 + 3 * y, 31 * y + 5 * x, 250 - 23 * x, 255};
  });
  constexpr float u1 = 4 * 1.63f, v1 = 4 * 1.17f;
  addModel(s, 1, facing(10, u1, v1, pcTextured()));
  Mesh other = facing(10, u1, v1, pcTextured());
  other.textureSet = 1;
  addModel(s, 2, std::move(other));
  StageReplacements repl;
  repl.pictures = {holed, large};
  repl.sets = {{{0, 0, kNone, 0}}, {{0, 1, kNone, 0}}};
  r.upload(s, repl);
  for (int i = 0; i < 64; ++i)
    options.sepia[i][0] = std::uint8_t(4 * i), options.sepia[i][1] = std::uint8_t(2 * i),
    options.sepia[i][2] = std::uint8_t(i);
  struct Case {
    const char* what;
    std::uint32_t model;
    bool bilinear, background, grey;
  };
  const Case cases[] = {
      {"the page's size, nearest", 1, false, false, false},
      {"the page's size, bilinear", 1, true, false, false},
      {"twice the page's size, nearest: bilinear anyway", 2, false, false, false},
      {"background, bilinear: held inside", 1, true, true, false},
      {"grey look", 1, false, false, true},
  };
  for (const Case& c : cases) {
    DrawItem d = item(s, c.model);
    d.background = c.background;
    options.pcBilinear = c.bilinear;
    options.grey = c.grey;
    const ReplImage& pic = c.model == 1 ? *holed : *large;
    const std::vector<std::uint8_t> image = r.drawToImage({d}, straightAhead(), kW, kH, options);
    expectPicture(
        image,
        [&](int x, int y, const double* e) {
          double px = (facingU(x, u1) + e[0]) / 4 * pic.width,
                 py = (facingV(y, v1) + e[1]) / 4 * pic.height;
          if (c.background)
            px = std::clamp(px, 0.5, pic.width - 0.5), py = std::clamp(py, 0.5, pic.height - 0.5);
          const Rgba p = samplePicture(pic, px, py, c.bilinear || pic.width != 4);
          if (p[3] < 0.5) return kClear;
          return c.grey ? greyLook(p, options) : bytesOf(p);
        },
        c.what, 1);
  }
}

// The depth pre-pass drops the same pixels as the colour pass: the cover of
// two blended levels of a translucent polygon, and a pack picture's holes.
TEST_F(RendererDrawTexturing, DepthPrepassDropsWhatTheColourPassDrops) {
  s.source = Source::Arcade;
  s.textureSets.push_back(fullSheets());
  TextureSet& sheets = s.textureSets[0];
  const Vertex cut = arcadeVertex(64, 32, 8, 8, 0, kTranslucent, 15);
  putLevel(sheets, cut, 0, [](int x, int y) { return (x + y) % 3 ? 15 : 4 + x; });
  putLevel(sheets, cut, 1, [](int x, int y) { return (x * y) % 2 ? 15 : 9; });
  putLevel(sheets, cut, 2, [](int x, int y) { return x == y ? 15 : 2; });
  const Vertex packed = arcadeVertex(256, 32, 4, 4, 0, kTranslucent);
  Vertex back{};
  back.pal = 5;
  back.lodCoef = 31;
  const float z = static_cast<float>(depthForLod(1.6, 15));
  addModel(s, 1, quad(z, -z * kAspect, 0, -z, z, 8 * 1.37f, 8 * 1.41f, cut));
  addModel(s, 2, quad(z, 0, z * kAspect, -z, z, 4 * 1.3f, 4 * 1.1f, packed));
  addModel(s, 3, facing(3 * z, 1, 1, back));
  StageReplacements repl;
  repl.pictures = {rgbaPicture(4, 4, [](int x, int y) {
    return std::array<int, 4>{60 * x, 60 * y, 90, (x + y) % 2 ? 0 : 255};
  })};
  repl.sets = {{{textureKey(packed), 0, kNone, 0}}};
  r.upload(s, repl);
  options.filter = 1;
  options.mip = 1;
  options.transparency = 1;
  Camera camera = straightAhead();
  camera.keyBand = 0;  // the main program, which draws the pre-pass
  const std::vector<DrawItem> items = {item(s, 1), item(s, 2), item(s, 3)};

  const std::vector<std::uint8_t> plain = r.drawToImage(items, camera, kW, kH, options);
  const std::uint64_t plainCalls = r.drawCalls;
  vesk::setDepthPrepass(true);
  const std::vector<std::uint8_t> prepassed = r.drawToImage(items, camera, kW, kH, options);
  vesk::setDepthPrepass(false);
  EXPECT_EQ(r.drawCalls - plainCalls, 2 * plainCalls) << "drawn twice: depth, then colours";
  EXPECT_EQ(prepassed, plain);
  // The untextured quad behind: entry 5's rows at brightness 255 >> 2.
  const Colour behind = colourOf(ArcadeTables::colour(63, 3, 7, 11));
  int through = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) through += colourOf(pixel(plain, x, y)) == behind;
  EXPECT_GT(through, kW * kH / 8) << "the quad behind shows through the cut pixels";
  EXPECT_LT(through, kW * kH * 7 / 8);
}

}  // namespace

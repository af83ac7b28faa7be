// The frame-drawing suites' shared fixture: one renderer on a real
// context, a small stage that each test fills, quads over the view, a
// framebuffer to read colour and depth from, the arcade tables whose values
// are simple functions of their place, and checks run in a fresh copy of the
// program for switches read once per process.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "render/gl.h"
#include "render/renderer.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "util/black_level.h"

namespace vesk::test {

constexpr int kW = 32, kH = 16;
constexpr float kAspect = float(kW) / kH;
constexpr std::uint16_t kTextured = 1;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::string text(const Rgb& c) {
  // Appended piece by piece: GCC 12 at -O3 warns wrongly about a literal
  // put before a string.
  std::string out = "(";
  out.append(std::to_string(c.r)).append(", ").append(std::to_string(c.g)).append(", ");
  return out.append(std::to_string(c.b)).append(")");
}
// How gtest prints an Rgb.
inline void PrintTo(const Rgb& c, std::ostream* os) { *os << text(c); }

inline Rgb pixel(const std::vector<std::uint8_t>& image, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 3;
  return {image[at], image[at + 1], image[at + 2]};
}

// A quad at depth z over x0..x1, y0..y1 (world units) whose texture
// coordinates run from (0, 0) at the top left to (u1, v1) at the bottom
// right, every vertex a copy of base otherwise.
inline Mesh quad(float z, float x0, float x1, float y0, float y1, float u1, float v1, const Vertex& base) {
  auto corner = [&](float x, float y) {
    Vertex v = base;
    v.pos[0] = x, v.pos[1] = y, v.pos[2] = z;
    v.uv[0] = (x - x0) / (x1 - x0) * u1;
    v.uv[1] = (y1 - y) / (y1 - y0) * v1;
    v.nrm[0] = 0, v.nrm[1] = 0, v.nrm[2] = -1;
    return v;
  };
  Mesh m;
  m.vertices = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y0), corner(x1, y1), corner(x0, y1)};
  m.textureSet = 0;
  return m;
}

// The mesh with every triangle given an arcade sort key of the given mode
// whose four corners lie on the view axis at depths keyZ, keyZ + step,
// keyZ + 2 step and keyZ + 3 step (for the camera straight ahead).
inline Mesh keyedAt(Mesh m, float keyZ, std::uint8_t mode = 1, float step = 0) {
  for (std::uint32_t tri = 0; tri < m.vertices.size() / 3; ++tri) {
    Mesh::SortKey k;
    k.firstTriangle = tri;
    k.mode = mode;
    for (int c = 0; c < 4; ++c) k.corners[c][2] = keyZ + static_cast<float>(c) * step;
    m.sortKeys.push_back(k);
  }
  return m;
}

// An untextured arcade quad in palette entry pal at depth z, over the view
// of straightAhead() and past it, with sort mode `mode` in its layer word.
inline Mesh arcadeQuad(float z, int mode, std::uint16_t pal = 5) {
  Vertex v{};
  v.pal = pal;
  v.layer = static_cast<std::uint16_t>(mode << 1);
  return quad(z, -2 * z * kAspect, 2 * z * kAspect, -2 * z, 2 * z, 1, 1, v);
}

// The camera at the origin looking along +z with a 90 degree vertical
// field: the view at depth z spans x in ±z·aspect and y in ±z.
inline Camera straightAhead() {
  Camera c;
  c.fovY = 2 * std::atan(1.0f);
  c.nearPlane = 0.1f;
  return c;
}

// The checks of a test that runs in a fresh copy of the test program, for
// the switches that the renderer reads from the environment once per
// process, at its first draw. Each mismatch is a line on the standard error;
// the copy exits with 0 when there was none.
class FreshProcessChecks {
 public:
  void expect(bool ok, const std::string& what) {
    if (!ok) lines_ += what + "\n";
  }
  [[noreturn]] void finish() const {
    std::fputs(lines_.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(lines_.empty() ? 0 : 1);
  }

 private:
  std::string lines_;
};

// Runs checks(FreshProcessChecks&) in a fresh copy of the program with the
// environment variable name set to value: the copy runs the test again up
// to this call and then only the checks, so nothing before the call may
// draw.
template <typename Body>
void inFreshProcess(const char* name, const char* value, Body checks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [&] {
    setenv(name, value, 1);
    FreshProcessChecks check;
    checks(check);
    check.finish();
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// One renderer for each suite: llvmpipe compiles a program's code on its
// first draw, which is the slow part.
class RendererFixture : public vesk::test::GlTest {
 protected:
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
    GlTest::TearDownTestSuite();
  }
  static Renderer& sharedRenderer() {
    if (!shared) {
      EXPECT_EQ(gl::load(), nullptr);
      shared = new Renderer;
      std::string error;
      EXPECT_TRUE(shared->init(error)) << error;
    }
    return *shared;
  }
  void SetUp() override {
    GlTest::SetUp();
    r.drawCalls = r.triangles = 0;
  }
  void TearDown() override {
    vesk::setDrawDepth(0);
    r.release(s);
    r.setPaletteAnimation(nullptr);
    EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  void addModel(StageData& s, std::uint32_t id, Mesh mesh) {
    Model m;
    m.id = id;
    m.name = 'm' + std::to_string(id);
    m.textureSet = 0;
    m.meshes.push_back(std::move(mesh));
    s.models[id] = std::move(m);
  }
  DrawItem item(const StageData& s, std::uint32_t id) const {
    DrawItem d;
    d.stage = &s;
    d.model = &s.models.at(id);
    d.placement = &identity;
    d.variant = -1;
    return d;
  }

  static inline Renderer* shared = nullptr;
  Renderer& r = sharedRenderer();
  StageData s;  // the test's stage, released after the test
  Placement identity;
  RenderOptions options;
};


// An arcade set: a 256 x 256 shade sheet pair, a luma table and a colour
// translation table whose values are simple functions of their place.
struct ArcadeTables {
  static int luma(int idx) { return idx % 64; }
  static int xlat(int brightness, int row) { return (row * 7 + brightness * 3) & 255; }
  static TextureSet set() {
    TextureSet t;
    t.arcade = true;
    t.width = 256, t.height = 256;
    t.pages.assign(2, std::vector<std::uint8_t>(256 * 256, 0));
    const std::uint8_t shades[2][2] = {{3, 9}, {14, 6}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) t.pages[0][static_cast<std::size_t>(y * 256 + x)] = shades[y][x];
    for (int i = 0; i < 128 * 128; ++i) t.luma.push_back(static_cast<std::uint8_t>(luma(i)));
    for (int row = 0; row < 96; ++row)
      for (int b = 0; b < 256; ++b) t.xlat.push_back(static_cast<std::uint8_t>(xlat(b, row)));
    t.basePalette.assign(1024, 0);
    t.basePalette[1] = 1 | (2 << 5) | (3 << 10);
    t.basePalette[2] = 20 | (21 << 5) | (22 << 10);
    t.basePalette[3] = 10 | (11 << 5) | (12 << 10);
    t.basePalette[5] = 3 | (7 << 5) | (11 << 10);
    return t;
  }
  // The board's colour of a pixel of brightness b and colour rows r, g, bl.
  static Rgb colour(int b, int r, int g, int bl) { return {xlat(b, r), xlat(b, 32 + g), xlat(b, 64 + bl)}; }
};

// A flat PC quad over the whole view, of the given colour.
inline Vertex pcFlat(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Vertex v{};
  v.color[0] = r, v.color[1] = g, v.color[2] = b, v.color[3] = 255;
  v.pal = 1024;
  v.lodCoef = 31;
  return v;
}
inline Vertex pcFlat(const Rgb& c) {
  return pcFlat(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b));
}

// A textured PC polygon of page 0.
inline Vertex pcTextured() {
  Vertex v{};
  v.flags = kTextured;
  v.pal = 1024;
  v.lodCoef = 31;
  return v;
}

inline TextureSet onePcPage() {
  TextureSet t;
  t.width = 1, t.height = 1;
  t.pages.push_back({0, 0, 0, 255});
  return t;
}

}  // namespace vesk::test

// The renderer's developer views and VR eyes on a real context: the tie
// switch that moves each triangle's depth by a hashed sign, the colours that
// show triangle numbers and sort depths, and a VR eye's own matrix, field of
// view, position, eye-only items and side strips.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>

#include "tests/render/renderer_fixture.h"

namespace {

using namespace vesk;
using namespace vesk::test;

// Probes inside the two triangles of a quad over the whole view: the first
// triangle holds the bottom right, the second the top left. Window pixels
// (row 0 at the bottom) for depth reads, image pixels (top row first) for
// colours.
struct Probe {
  int x, windowY;
  std::uint32_t triangle;
  int imageY() const { return kH - 1 - windowY; }
};
constexpr Probe kProbes[] = {{28, 2, 0}, {3, 13, 1}};

// The tie's sign of triangle t of item i: away from the eye (+1) when bit 15
// of t * 2654435761 + i * 40503 in 32 bits is 0, else toward it.
int tieSign(std::uint32_t t, std::uint32_t item) {
  const std::uint32_t h = t * 2654435761u + item * 40503u;
  return ((h >> 15) & 1u) == 0 ? 1 : -1;
}

// The eye record as the VR scene hands it over: the world-to-eye matrix's
// 16 floats, the four tangents, the near distance.
static_assert(sizeof(VrEye) == 21 * sizeof(float));
static_assert(offsetof(VrEye, tanLeft) == 16 * sizeof(float) &&
              offsetof(VrEye, tanDown) == 19 * sizeof(float) &&
              offsetof(VrEye, nearPlane) == 20 * sizeof(float));

// An eye at (7, 1, -2) looking along world -x (its right is world +z, its up
// world +y) with a field of view off its axis, and the placement that puts
// the eye's own coordinates into the world.
struct SideEye {
  static constexpr float kPos[3] = {7, 1, -2};
  // The rotation's rows: right, up, forward.
  static constexpr float kRot[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
  static constexpr float kLeft = -0.5f, kRight = 1.5f, kUp = 0.25f, kDown = -0.75f, kNear = 0.5f;

  // Row r, column c of the world-to-eye matrix: the rotation, then -R * pos.
  static float matrix(int r, int c) {
    if (r == 3) return c == 3 ? 1.0f : 0.0f;
    if (c < 3) return kRot[r][c];
    return -(kRot[r][0] * kPos[0] + kRot[r][1] * kPos[1] + kRot[r][2] * kPos[2]);
  }
  static VrEye eye() {
    VrEye e;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) e.worldToEye[c * 4 + r] = matrix(r, c);
    e.tanLeft = kLeft, e.tanRight = kRight, e.tanUp = kUp, e.tanDown = kDown;
    e.nearPlane = kNear;
    return e;
  }
  // World = pos + the rotation's transpose times the eye's coordinates.
  static Placement placement() {
    Placement p;
    for (int k = 0; k < 3; ++k) p.pos[k] = kPos[k];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) p.rot[r * 3 + c] = kRot[c][r];
    return p;
  }
};

// An eye at the origin looking along +z with the view of straightAhead().
VrEye straightEye() {
  VrEye e;
  for (int k = 0; k < 4; ++k) e.worldToEye[k * 5] = 1;
  e.tanLeft = -kAspect, e.tanRight = kAspect, e.tanUp = 1, e.tanDown = -1;
  return e;
}

// A side-strip item over a VR eye's whole view at depth 10 (red) and,
// behind it, an ordinary item over the left half (green), seen by an eye of
// tangents ±2 across and ±1.5 up from the origin along +z. In the eye a side
// item shows where its world point lies outside the game camera's frustum:
// that of the flat view with the arcade picture's width (x scale
// fy * 192 / 248) and the camera's shift. With a zone of its own
// (VESK_VR_SIDE_OLD) it is drawn first and the main zone covers it.
constexpr float kSideTanX = 2, kSideTanY = 1.5f, kSideZ = 10;
constexpr Rgb kSideColour = {200, 40, 40}, kMainColour = {40, 200, 40};

Rgb sideEyePixel(int x, int y, float shift, bool ownZone) {
  const float px = ((x + 0.5f) / kW * 2 - 1) * kSideTanX * kSideZ;
  const float py = (1 - (y + 0.5f) / kH * 2) * kSideTanY * kSideZ;
  const float gx = 192.0f / 248 * px + shift * kSideZ, gy = py, gw = kSideZ;  // focal scale fy 1
  const bool side = !(std::abs(gx) < gw && std::abs(gy) < gw), main = x < kW / 2;
  if (ownZone && main) return kMainColour;
  return side ? kSideColour : main ? kMainColour : Rgb{0, 0, 0};
}

class RendererDrawDebug : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    away.pos[0] = 1000;
  }
  void TearDown() override {
    r.debugTie = 0;
    r.debugIds = false;
    r.vrEye = nullptr;
    vesk::setDepthPrepass(false);
    RendererFixture::TearDown();
  }
  // The side-strip scene of sideEyePixel drawn in its eye; the mismatches
  // with sideEyePixel, one line each.
  std::string sideEyeMismatches(bool ownZone) {
    s.textureSets.push_back(onePcPage());
    const float z = kSideZ, halfW = kSideTanX * z, halfH = kSideTanY * z;
    addModel(s, 1, quad(z, -halfW, halfW, -halfH, halfH, 1, 1, pcFlat(kSideColour)));
    addModel(s, 2, quad(2 * z, -2 * halfW, 0, -2 * halfH, 2 * halfH, 1, 1, pcFlat(kMainColour)));
    r.upload(s);
    DrawItem side = item(s, 1);
    side.sideOnly = true;
    VrEye eye = straightEye();
    eye.tanLeft = -kSideTanX, eye.tanRight = kSideTanX;
    eye.tanUp = kSideTanY, eye.tanDown = -kSideTanY;
    std::string out;
    for (const float shift : {0.0f, 0.25f}) {
      Camera camera = straightAhead();
      camera.shift[0] = shift;
      r.vrEye = &eye;
      const std::vector<std::uint8_t> image =
          r.drawToImage({item(s, 2), side}, camera, kW, kH, options);
      r.vrEye = nullptr;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const Rgb got = pixel(image, x, y), want = sideEyePixel(x, y, shift, ownZone);
          if (got != want)
            out += "shift " + std::to_string(shift) + " at " + std::to_string(x) + "," +
                   std::to_string(y) + ": " + text(got) + ", want " + text(want) + "\n";
        }
    }
    return out;
  }

  Placement away;  // out of view
};

// debugTie moves the depth of each triangle by debugTie * 0.000002 in
// normalized device units, half that in the depth buffer, the sign hashed
// from the triangle and the item's list index.
TEST_F(RendererDrawDebug, TieMovesEachTrianglesDepthByItsHashedSign) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(1, -kAspect, kAspect, -1, 1, 1, 1, pcFlat(90, 90, 90)));
  r.upload(s);
  Camera camera = straightAhead();
  camera.keyBand = 0;
  GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  auto depthsOf = [&](std::size_t index, int tie) {
    std::vector<DrawItem> items(index + 1, item(s, 1));
    for (std::size_t i = 0; i < index; ++i) items[i].placement = &away;
    r.debugTie = tie;
    r.draw(items, camera, kW, kH, options);
    std::vector<double> depths;
    for (const Probe& p : kProbes) depths.push_back(GlTarget::depth(p.x, p.windowY));
    return depths;
  };
  const std::vector<double> untied = depthsOf(0, 0);
  for (const std::size_t index : {0u, 1u, 2u, 5u})
    for (const int tie : {1, -2}) {
      const std::vector<double> tied = depthsOf(index, tie);
      for (std::size_t k = 0; k < std::size(kProbes); ++k) {
        const double want = tieSign(kProbes[k].triangle, static_cast<std::uint32_t>(index)) * tie *
                            0.000001 * 16777215;
        EXPECT_NEAR(tied[k] - untied[k], want, 2.0)
            << "item " << index << " tie " << tie << " triangle " << kProbes[k].triangle;
      }
    }
}

// Coplanar items of one quad: without the tie the last drawn wins each
// pixel (depth test less-or-equal); with it, the nearest after the move,
// the later of equals.
TEST_F(RendererDrawDebug, TieDecidesBetweenCoplanarItems) {
  s.textureSets.push_back(onePcPage());
  const Rgb colours[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
  for (std::uint32_t m = 0; m < 4; ++m)
    addModel(s, m + 1, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(colours[m])));
  r.upload(s);
  std::vector<DrawItem> items;
  for (std::uint32_t m = 1; m <= 4; ++m) items.push_back(item(s, m));
  Camera camera = straightAhead();
  camera.keyBand = 0;
  bool anEarlierItemWins = false;
  for (const int tie : {0, 1, -1}) {
    r.debugTie = tie;
    const std::vector<std::uint8_t> image = r.drawToImage(items, camera, kW, kH, options);
    for (const Probe& p : kProbes) {
      std::uint32_t winner = 0;
      for (std::uint32_t i = 1; i < 4; ++i)
        if (tieSign(p.triangle, i) * tie <= tieSign(p.triangle, winner) * tie) winner = i;
      anEarlierItemWins |= winner != 3;
      const Rgb got = pixel(image, p.x, p.imageY());
      EXPECT_EQ(got, colours[winner])
          << "tie " << tie << " triangle " << p.triangle << ": item " << winner << " wins";
    }
  }
  EXPECT_TRUE(anEarlierItemWins) << "the cases show a move";
}

// The tie switch and the identity colours draw without the depth pre-pass
// (each item once); the tie alone leaves the colours the items' own.
TEST_F(RendererDrawDebug, TieAndIdsDrawWithoutThePrepass) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(10, -10 * kAspect, 0, -10, 10, 1, 1, pcFlat(200, 30, 30)));
  addModel(s, 2, quad(10, 0, 10 * kAspect, -10, 10, 1, 1, pcFlat(30, 200, 30)));
  r.upload(s);
  Camera camera = straightAhead();
  camera.keyBand = 0;  // the main program, which may draw the pre-pass
  vesk::setDepthPrepass(true);
  struct Case {
    const char* what;
    int tie;
    bool ids;
    std::uint64_t drawCalls;
    Rgb left, right;
  };
  const Case cases[] = {{"pre-pass", 0, false, 4, {200, 30, 30}, {30, 200, 30}},
                        {"tie", 3, false, 2, {200, 30, 30}, {30, 200, 30}},
                        {"identity colours", 0, true, 2, {0, 0, 0}, {1, 0, 0}},
                        {"both", 1, true, 2, {0, 0, 0}, {1, 0, 0}}};
  for (const Case& c : cases) {
    r.debugTie = c.tie;
    r.debugIds = c.ids;
    r.drawCalls = 0;
    const std::vector<std::uint8_t> image =
        r.drawToImage({item(s, 1), item(s, 2)}, camera, kW, kH, options);
    EXPECT_EQ(r.drawCalls, c.drawCalls) << c.what;
    EXPECT_EQ(pixel(image, 5, 8), c.left) << c.what;
    EXPECT_EQ(pixel(image, 26, 8), c.right) << c.what;
  }
}

// A VR eye draws through its own world-to-eye matrix and the off-axis
// projection of its tangents, with its own near distance; culling looks
// from the eye's position, not from the game camera's.
TEST_F(RendererDrawDebug, VrEyeProjectsThroughItsMatrixAndTangents) {
  s.textureSets.push_back(onePcPage());
  // In the eye's coordinates at depth 10: tangents 0 to 1.8 across, 0 to 0.3 up.
  Mesh m = quad(10, 0, 18, 0, 3, 1, 1, pcFlat(30, 160, 90));
  for (Vertex& v : m.vertices) v.nrm[2] = 1;  // facing away from the eye: kept by culling
  addModel(s, 1, std::move(m));
  r.upload(s);
  const VrEye eye = SideEye::eye();
  const Placement inWorld = SideEye::placement();
  DrawItem d = item(s, 1);
  d.placement = &inWorld;
  Camera camera = straightAhead();
  camera.pos[0] = -20;  // on the quad's culled side
  options.cull = 1;
  r.vrEye = &eye;
  const std::vector<std::uint8_t> image = r.drawToImage({d}, camera, kW, kH, options);
  r.vrEye = nullptr;
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));

  const float sx = 2 / (SideEye::kRight - SideEye::kLeft), sy = 2 / (SideEye::kUp - SideEye::kDown);
  const float ox = -(SideEye::kRight + SideEye::kLeft) / (SideEye::kRight - SideEye::kLeft);
  const float oy = -(SideEye::kUp + SideEye::kDown) / (SideEye::kUp - SideEye::kDown);
  const float n = SideEye::kNear, a = (n + 20000) / (20000 - n), b = 40000 * n / (20000 - n);
  const float projection[4][4] = {{sx, 0, ox, 0}, {0, sy, oy, 0}, {0, 0, a, -b}, {0, 0, 1, 0}};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float want = 0;
      for (int k = 0; k < 4; ++k) want += projection[row][k] * SideEye::matrix(k, col);
      EXPECT_NEAR(r.viewProj[col * 4 + row], want, 1e-5f) << "row " << row << " column " << col;
    }

  // The ray through a pixel's centre has the tangents (ndc - offset) / scale.
  int drawn = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float tx = ((x + 0.5f) / kW * 2 - 1 - ox) / sx,
                  ty = (1 - (y + 0.5f) / kH * 2 - oy) / sy;
      const bool inside = tx > 0 && tx < 1.8f && ty > 0 && ty < 0.3f;
      const Rgb got = pixel(image, x, y);
      ASSERT_EQ(got, (inside ? Rgb{30, 160, 90} : Rgb{0, 0, 0})) << x << "," << y;
      drawn += inside;
    }
  EXPECT_EQ(drawn, (kW - kW / 4) * (kH / 4));
}

// VESK_NEAR sets the near distance over both the camera's and a VR eye's;
// it is clamped to 0.01..1 like theirs.
TEST_F(RendererDrawDebug, NearFromTheEnvironmentOverridesTheEyes) {
  inFreshProcess("VESK_NEAR", "0.25", [&](FreshProcessChecks& check) {
    const VrEye eye = SideEye::eye();
    for (const bool inEye : {false, true}) {
      r.vrEye = inEye ? &eye : nullptr;
      r.drawToImage({}, straightAhead(), kW, kH, options);
      r.vrEye = nullptr;
      const float n = 0.25f, a = (n + 20000) / (20000 - n), b = 40000 * n / (20000 - n);
      // The depth row is A times the view's forward row, minus B.
      for (int c = 0; c < 4; ++c) {
        const float forward = inEye ? SideEye::matrix(2, c) : c == 2 ? 1.0f : 0.0f;
        const float want = a * forward - (c == 3 ? b : 0), got = r.viewProj[c * 4 + 2];
        check.expect(std::abs(got - want) < 1e-5f,
                     std::string(inEye ? "eye" : "camera") + ", column " + std::to_string(c) +
                         ": " + std::to_string(got) + ", want " + std::to_string(want));
      }
    }
  });
}

// Items meant only for a VR eye are left out of the flat view.
TEST_F(RendererDrawDebug, VrOnlyItemsDrawOnlyInAnEye) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(10, -10 * kAspect, 0, -10, 10, 1, 1, pcFlat(200, 30, 30)));
  addModel(s, 2, quad(10, 0, 10 * kAspect, -10, 10, 1, 1, pcFlat(30, 200, 30)));
  r.upload(s);
  DrawItem eyeOnly = item(s, 2);
  eyeOnly.vrOnly = true;
  const VrEye eye = straightEye();
  for (const bool inEye : {false, true}) {
    r.vrEye = inEye ? &eye : nullptr;
    const std::vector<std::uint8_t> image =
        r.drawToImage({item(s, 1), eyeOnly}, straightAhead(), kW, kH, options);
    EXPECT_EQ(pixel(image, 5, 8), (Rgb{200, 30, 30})) << "in eye " << inEye;
    EXPECT_EQ(pixel(image, 26, 8), (inEye ? Rgb{30, 200, 30} : Rgb{0, 0, 0})) << "in eye " << inEye;
  }
}

TEST_F(RendererDrawDebug, SideStripsInAnEyeShowOutsideTheGameCamera) {
  EXPECT_EQ(sideEyeMismatches(false), "");
  int side = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) side += sideEyePixel(x, y, 0, false) == kSideColour;
  EXPECT_GT(side, 0) << "the side item shows";
  EXPECT_LT(side, kW * kH) << "the game camera's view hides it";
}

TEST_F(RendererDrawDebug, SideStripsInAnEyeGetTheirOwnZoneWithTheOldSwitch) {
  inFreshProcess("VESK_VR_SIDE_OLD", "1", [&](FreshProcessChecks& check) {
    const std::string mismatches = sideEyeMismatches(true);
    check.expect(mismatches.empty(), mismatches);
  });
}

// VESK_IDSHOT_TRI (not beginning with 'z') with debugIds: each pixel shows
// its triangle's number in the stage (red the low byte, green the next,
// blue's low 6 bits the next) and the sort mode in blue's top 2 bits, 0
// where the polygon's key is not used.
TEST_F(RendererDrawDebug, TriangleColoursShowNumberAndSortMode) {
  inFreshProcess("VESK_IDSHOT_TRI", "1", [&](FreshProcessChecks& check) {
    s.source = vesk::Source::Arcade;
    s.textureSets.push_back(ArcadeTables::set());
    // Triangles before the quads. The arcade stage's keys stay within the
    // smallest buffer texture GL 3.3 allows (65,536 texels, four a
    // triangle); the PC quad, which reads no keys, lies past triangle 65,535.
    auto filler = [](std::size_t triangles) {
      Mesh m;
      m.textureSet = 0;
      m.vertices.assign(3 * triangles, Vertex{});
      return m;
    };
    addModel(s, 1, filler(300));
    addModel(s, 2, arcadeQuad(10, 1));  // triangles 300 and 301
    addModel(s, 3, arcadeQuad(10, 3));
    addModel(s, 4, arcadeQuad(10, 2));
    addModel(s, 5, arcadeQuad(10, 2));
    s.models[5].name = "onnatama";  // a head: its key is not used
    StageData pc;
    pc.textureSets.push_back(onePcPage());
    addModel(pc, 1, filler(65535));
    addModel(pc, 2, quad(10, -20, 20, -10, 10, 1, 1, pcFlat(9, 9, 9)));
    r.upload(s);
    r.upload(pc);
    options.clearColor[0] = options.clearColor[1] = options.clearColor[2] = 1;
    struct Case {
      const char* what;
      int drawDepth;
      float keyBand;
      DrawItem item;
      std::uint32_t firstTriangle;
      int mode;
    };
    const Case cases[] = {{"mode 1, Arcade Sort", 1, -1, item(s, 2), 300, 1},
                          {"mode 3, Arcade Sort", 1, -1, item(s, 3), 302, 3},
                          {"mode 2, key band", 0, -1, item(s, 4), 304, 2},
                          {"mode 2, no band", 0, 0, item(s, 4), 304, 0},
                          {"head model, Arcade Sort", 1, -1, item(s, 5), 306, 0},
                          {"pc", 1, -1, item(pc, 2), 65535, 0}};
    r.debugIds = true;
    for (const Case& c : cases) {
      vesk::setDrawDepth(c.drawDepth);
      Camera camera = straightAhead();
      camera.keyBand = c.keyBand;
      const std::vector<std::uint8_t> image = r.drawToImage({c.item}, camera, kW, kH, options);
      for (const Probe& p : kProbes) {
        const std::uint32_t t = c.firstTriangle + p.triangle;
        const Rgb want = {int(t & 255), int((t >> 8) & 255),
                          int(((t >> 16) & 63) | (unsigned(c.mode) << 6))};
        const Rgb got = pixel(image, p.x, p.imageY());
        check.expect(got == want, std::string(c.what) + ", triangle " + std::to_string(t) + ": " +
                                      text(got) + ", want " + text(want));
      }
    }
    r.debugIds = false;
    const Rgb got = pixel(r.drawToImage({item(s, 2)}, straightAhead(), kW, kH, options), 9, 9);
    check.expect(got == ArcadeTables::colour(63, 3, 7, 11), "without debugIds: " + text(got));
  });
}

// VESK_IDSHOT_TRI beginning with 'z' with debugIds: each pixel shows its
// polygon's sort depth kz as k = kz * 64 clamped to 24 bits (red the low
// byte), 0 where the polygon has no key; a VR eye measures it from its own
// position along its own forward axis.
TEST_F(RendererDrawDebug, SortDepthColoursShowTheKeyDepth) {
  inFreshProcess("VESK_IDSHOT_TRI", "zdepth", [&](FreshProcessChecks& check) {
    s.source = vesk::Source::Arcade;
    s.textureSets.push_back(ArcadeTables::set());
    addModel(s, 1, arcadeQuad(10, 0));
    addModel(s, 2, keyedAt(arcadeQuad(10, 0), 1000.5f, 1, 500));  // nearest corner
    addModel(s, 3, keyedAt(arcadeQuad(10, 0), 50000, 2, 50000));  // farthest corner
    addModel(s, 4, arcadeQuad(10, 3));
    Vertex v{};
    v.pal = 5;
    addModel(s, 5, quad(12.5f, -20, 30, -15, 15, 1, 1, v));  // in the side eye's coordinates
    StageData pc;
    pc.textureSets.push_back(onePcPage());
    addModel(pc, 1, quad(10, -20, 20, -10, 10, 1, 1, pcFlat(9, 9, 9)));
    r.upload(s);
    r.upload(pc);
    const VrEye eye = SideEye::eye();
    const Placement inWorld = SideEye::placement();
    DrawItem seen = item(s, 5);
    seen.placement = &inWorld;
    options.clearColor[2] = 1;
    struct Case {
      const char* what;
      int drawDepth;
      float keyBand;
      DrawItem item;
      bool inEye;
      double kz;
    };
    const Case cases[] = {{"mode 0: the polygon's own depth", 1, -1, item(s, 1), false, 10},
                          {"mode 1: the nearest corner", 1, -1, item(s, 2), false, 1000.5},
                          {"mode 2: the farthest corner", 1, -1, item(s, 3), false, 200000},
                          {"mode 3: no key, clamped", 1, -1, item(s, 4), false, 1e10},
                          {"key band", 0, -1, item(s, 1), false, 10},
                          {"no band: no key", 0, 0, item(s, 1), false, -1},
                          {"pc: no key", 1, -1, item(pc, 1), false, -1},
                          {"vr eye", 1, -1, seen, true, 12.5}};
    r.debugIds = true;
    for (const Case& c : cases) {
      vesk::setDrawDepth(c.drawDepth);
      Camera camera = straightAhead();
      camera.keyBand = c.keyBand;
      r.vrEye = c.inEye ? &eye : nullptr;
      const std::vector<std::uint8_t> image = r.drawToImage({c.item}, camera, kW, kH, options);
      const auto k = static_cast<std::uint32_t>(std::clamp(c.kz * 64, 0.0, 16777215.0));
      const Rgb want = {int(k & 255), int((k >> 8) & 255), int((k >> 16) & 255)};
      for (const Probe& p : kProbes) {
        const Rgb got = pixel(image, p.x, p.imageY());
        check.expect(got == want, std::string(c.what) + ": " + text(got) + ", want " + text(want));
      }
    }
  });
}

}  // namespace

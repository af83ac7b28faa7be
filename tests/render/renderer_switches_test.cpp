// The developer switches of the environment that the frame drawing reads
// once per process, at its first draw: each is set in a fresh copy of the
// test program and compared there with the drawing without it.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "tests/render/renderer_fixture.h"

namespace {

using namespace vesk;
using namespace vesk::test;

class RendererDrawSwitches : public RendererFixture {
 protected:
  void TearDown() override {
    vesk::setDepthPrepass(false);
    RendererFixture::TearDown();
  }
  std::vector<std::uint8_t> frame(const std::vector<DrawItem>& items, const Camera& camera) {
    return r.drawToImage(items, camera, kW, kH, options);
  }
};

constexpr Rgb kColour = {10, 220, 30};

// A polygon nearer than the near distance (0.1) is kept by depth clamping;
// VESK_NO_DEPTH_CLAMP lets the near plane cut it away.
TEST_F(RendererDrawSwitches, NoDepthClampCutsAtTheNearPlane) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(0.05f, -0.1f * kAspect, 0.1f * kAspect, -0.1f, 0.1f, 1, 1, pcFlat(kColour)));
  r.upload(s);
  inFreshProcess("VESK_NO_DEPTH_CLAMP", "1", [&](FreshProcessChecks& check) {
    const Rgb got = pixel(frame({item(s, 1)}, straightAhead()), 5, 5);
    check.expect(got == Rgb{0, 0, 0}, "cut away: " + text(got));
  });
  EXPECT_EQ(pixel(frame({item(s, 1)}, straightAhead()), 5, 5), kColour);
}

// VESK_CAM_ZOOM multiplies the focal scale, at least by 0.2.
TEST_F(RendererDrawSwitches, CamZoomScalesTheFocalLengthFromAFifth) {
  inFreshProcess("VESK_CAM_ZOOM", "0.1", [&](FreshProcessChecks& check) {
    r.drawToImage({}, straightAhead(), kW, kH, options);
    check.expect(
        std::abs(r.viewProj[5] - 0.2f) < 1e-6f && std::abs(r.viewProj[0] - 0.2f / kAspect) < 1e-6f,
        "x, y scales " + std::to_string(r.viewProj[0]) + ", " + std::to_string(r.viewProj[5]));
  });
  r.drawToImage({}, straightAhead(), kW, kH, options);
  EXPECT_NEAR(r.viewProj[5], 1, 1e-6f);
  EXPECT_NEAR(r.viewProj[0], 1 / kAspect, 1e-6f);
}

// VESK_KEY_BAND above 0 replaces the camera's key band: with band 0.5 the
// depths are drawn halfway toward the keys, and the farther quad, keyed
// nearer, covers the nearer one. The camera's band 0 alone lets depth
// decide; its band 0.5 gives the switch's picture.
TEST_F(RendererDrawSwitches, KeyBandOverridesTheCamerasBand) {
  // The nearer quad (entry 1, depth 10) is keyed at 50, the farther (entry
  // 2, depth 12) at 5.
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  addModel(s, 1, keyedAt(arcadeQuad(10, 0, 1), 50));
  addModel(s, 2, keyedAt(arcadeQuad(12, 0, 2), 5));
  r.upload(s);
  const Rgb near = ArcadeTables::colour(63, 1, 2, 3), far = ArcadeTables::colour(63, 20, 21, 22);
  const std::vector<DrawItem> items = {item(s, 1), item(s, 2)};
  Camera camera = straightAhead();
  camera.keyBand = 0;
  inFreshProcess("VESK_KEY_BAND", "0.5", [&](FreshProcessChecks& check) {
    const Rgb got = pixel(frame(items, camera), 9, 9);
    check.expect(got == far, "band 0.5 over the camera's 0: " + text(got) + ", want " + text(far));
  });
  EXPECT_EQ(pixel(frame(items, camera), 9, 9), near);
  camera.keyBand = 0.5f;
  EXPECT_EQ(pixel(frame(items, camera), 9, 9), far);
}

// VESK_SORT_EXACT: a renderer made with it writes Arcade Sort's keys as
// fragment depths, unrounded: clamp(log2(max(kz, 0.0001)) + 13, 0, 28) / 28
// of the depth range.
TEST_F(RendererDrawSwitches, SortExactWritesUnroundedKeys) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  struct Case {
    float kz;
    std::uint8_t mode;
  };
  const Case cases[] = {{10, 1}, {1000, 1}, {0.00005f, 1}, {10, 3}};
  for (std::uint32_t i = 0; i < std::size(cases); ++i)
    addModel(s, i + 1, keyedAt(arcadeQuad(10, 0), cases[i].kz, cases[i].mode));
  inFreshProcess("VESK_SORT_EXACT", "1", [&](FreshProcessChecks& check) {
    Renderer exact;
    std::string error;
    check.expect(exact.init(error), "init: " + error);
    exact.upload(s);
    vesk::setDrawDepth(1);
    GlTarget target(kW, kH);
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
      exact.draw({item(s, i + 1)}, straightAhead(), kW, kH, options);
      const double kz = cases[i].mode == 3 ? 1e10 : cases[i].kz;
      const double want =
          std::clamp(std::log2(std::max(kz, 0.0001)) + 13, 0.0, 28.0) / 28 * 16777215;
      const double got = GlTarget::depth(kW / 2, kH / 2);
      check.expect(std::abs(got - want) <= 2, "kz " + std::to_string(kz) + ": depth " +
                                                  std::to_string(got) + ", want " +
                                                  std::to_string(want));
    }
  });
}

// VESK_PREPASS overrides the wanted pre-pass: true exactly when it begins
// with '1', so "0" turns a wanted pre-pass off (one draw call, not two).
TEST_F(RendererDrawSwitches, PrepassSwitchOverridesTheSetting) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(10, -20, 20, -10, 10, 1, 1, pcFlat(kColour)));
  r.upload(s);
  Camera camera = straightAhead();
  camera.keyBand = 0;  // the main program, which may draw the pre-pass
  vesk::setDepthPrepass(true);
  inFreshProcess("VESK_PREPASS", "0", [&](FreshProcessChecks& check) {
    frame({item(s, 1)}, camera);
    check.expect(r.drawCalls == 1, "draw calls " + std::to_string(r.drawCalls));
  });
  frame({item(s, 1)}, camera);
  EXPECT_EQ(r.drawCalls, 2u);
}

// VESK_SIDE_OLD: side strips without the coverage test. The side zone is
// drawn first, outside the centred 496 : 384 picture (which holds the
// columns 6 to 26), and the main zone over it, so the strips show even where the
// picture leaves its edge columns empty. With the test, those open rows
// stay black.
TEST_F(RendererDrawSwitches, SideOldDrawsTheStripsWithoutCoverage) {
  s.textureSets.push_back(onePcPage());
  const Rgb side = {200, 0, 0};
  addModel(s, 1, quad(10, -5, 5, -10, 10, 1, 1, pcFlat(kColour)));  // columns 12 to 19
  addModel(s, 2, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(side)));
  r.upload(s);
  DrawItem strip = item(s, 2);
  strip.sideOnly = true;
  const std::vector<DrawItem> items = {item(s, 1), strip};
  auto want = [&](int x, bool old) {
    if (x >= 12 && x < 20) return kColour;
    return old && (x <= 5 || x >= 27) ? side : Rgb{0, 0, 0};
  };
  inFreshProcess("VESK_SIDE_OLD", "1", [&](FreshProcessChecks& check) {
    const std::vector<std::uint8_t> image = frame(items, straightAhead());
    for (int x = 0; x < kW; ++x)
      check.expect(pixel(image, x, 8) == want(x, true), "column " + std::to_string(x) + ": " +
                                                            text(pixel(image, x, 8)) + ", want " +
                                                            text(want(x, true)));
  });
  const std::vector<std::uint8_t> image = frame(items, straightAhead());
  for (int x = 0; x < kW; ++x) EXPECT_EQ(pixel(image, x, 8), want(x, false)) << "column " << x;
}

}  // namespace

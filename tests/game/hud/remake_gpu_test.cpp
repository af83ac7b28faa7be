// The remake look's GPU layers on Mesa, read back from a 640 x 480 window
// (a 640-unit page, one window pixel a unit): the backdrop's passes, the
// premultiplied layers, the splatter's cross-fade on an injected clock, the
// parts and the hand's shadows, the idle fade, what each change uploads,
// the tile masks against whole layers, lost GL objects and the dither.
#include <gtest/gtest.h>

#include <functional>

#include "game/frontend/remake_layers.h"
#include "game/hud/hud.h"
#include "render/gl.h"
#include "tests/game/hud/hud_fixture.h"

namespace vesk::game {
namespace {

using Layers = Frontend::RemakeLayers;

// The time in milliseconds that the tests set by hand. It stands outside clockNow because the HUD
// is given a plain function, and SetUp puts it back to 0.
std::int64_t gNow = 0;
std::int64_t clockNow() { return gNow; }

std::vector<std::uint8_t> solid(int w, int h, std::array<std::uint8_t, 4> c) {
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) std::copy(c.begin(), c.end(), px.begin() + std::ptrdiff_t(i));
  return px;
}

// lowbias32 from its published constants.
std::uint32_t lowbias32(std::uint32_t h) {
  // The arithmetic is unsigned and wraps modulo 2^32, which the hash relies on. Zero stays zero
  // through all the steps.
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Each test fills layers, draws with frame() and checks the pixels read back. The layers point at
// pictures owned by the test, so those must live until the last frame that uses them. The backdrop
// starts switched off, leaving the clear colour visible under the other layers; tests of the
// backdrop set noBackdrop to 0.
class RemakeGpu : public test::HudGlTest {
 protected:
  void SetUp() override {
    HudGlTest::SetUp();
    hud.remakeClock = clockNow;
    gNow = 0;
    Hud::fullLayers = false;
    layers.noBackdrop = 1;
  }
  void TearDown() override {
    // The switch is static and outlives the fixture, so a test that turned it on must not pass it
    // on to the next one.
    Hud::fullLayers = false;
    HudGlTest::TearDown();
  }
  // The HUD keeps its textures, versions and fade times from one call to the next, so the order of
  // frames within a test matters.
  std::vector<std::uint8_t> frame(std::array<std::uint8_t, 3> clear = {0, 0, 0}) {
    target.clear(clear[0], clear[1], clear[2]);
    hud.drawRemake(layers, 640, 480, fitInWindow(float(layers.logicalWidth), 480, 640, 480));
    return target.rgba();
  }
  static std::array<int, 3> at(const std::vector<std::uint8_t>& pic, int x, int y) {
    return {test::channelAt(pic, 640, x, y, 0), test::channelAt(pic, 640, x, y, 1), test::channelAt(pic, 640, x, y, 2)};
  }
  static void near(const std::array<int, 3>& got, const std::array<int, 3>& want, int tolerance, const std::string& what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[std::size_t(k)], want[std::size_t(k)], tolerance) << what << " channel " << k;
  }
  // The counter is a running total, so the result is a difference. The change is made before the
  // first reading, and only what the draw itself sends is counted.
  std::uint64_t uploaded(const std::function<void()>& change) {
    change();
    const std::uint64_t before = Hud::remakeUploadBytes;
    frame();
    return Hud::remakeUploadBytes - before;
  }
  test::GlTarget target{640, 480};
  Layers layers;
};

TEST_F(RemakeGpu, BackdropPasses) {
  layers.noBackdrop = 0;
  const std::vector<std::uint8_t> grey(4, 100), rgba = solid(2, 2, {200, 100, 50, 255});
  unsigned tex = 0;
  gl::GenTextures(1, &tex);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  const std::vector<std::uint8_t> light = solid(1, 1, {200, 200, 200, 255});
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, light.data());
  // GL's default minifying filter expects mipmaps. With one level only, the texture would be
  // incomplete and would not sample as its colour.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  struct Case {
    const char* what;
    const std::uint8_t* pixels;
    std::uint8_t grey;
    unsigned texture;
    float alpha;
    std::array<int, 3> centre;
  };
  // Greyed (0.8 of the luma, 0.2 of the colour) and darkened to 0.62.
  for (const Case& c : {Case{"grey picture", grey.data(), 1, 0, 1, {50, 50, 50}},
                        Case{"RGBA picture", rgba.data(), 0, 0, 1, {87, 74, 68}},
                        Case{"dark fill", nullptr, 0, 0, 1, {11, 11, 11}},
                        Case{"texture over the dark fill at half", nullptr, 0, tex, 0.5f, {68, 67, 67}}}) {
    layers.backdropPixels = c.pixels;
    layers.backdropGrey = c.grey;
    layers.backdropW = layers.backdropH = 2;
    // Grows with each case, so no two pictures share a stamp.
    layers.backdropStamp += 1;
    layers.backdropTexture = c.texture;
    layers.backdropAlpha = c.alpha;
    // Cleared to blue, so a backdrop that let the clear colour through would fail on the blue
    // channel.
    const auto pic = frame({0, 0, 255});
    near(at(pic, 320, 240), c.centre, 1, c.what);
    // The vignette darkens the corners.
    EXPECT_LT(at(pic, 2, 2)[0], at(pic, 320, 240)[0] + 1) << c.what;
  }
  gl::DeleteTextures(1, &tex);
}

TEST_F(RemakeGpu, TheStaticLayerIsPremultipliedAndPatchedByItsDirtyRectangle) {
  std::vector<std::uint8_t> base = solid(64, 48, {255, 0, 0, 128});
  layers.base = &base;
  layers.baseW = 64;
  layers.baseH = 48;
  layers.baseVersion = 1;
  EXPECT_EQ(uploaded([] {}), 64u * 48 * 4);
  // Half-opaque red over blue: 128 red and half the blue.
  const auto pic = frame({0, 0, 200});
  near(at(pic, 320, 240), {128, 0, 100}, 2, "premultiplied");

  struct Case {
    const char* what;
    std::uint64_t version;
    std::array<int, 4> dirty;
    int w;
    std::uint64_t bytes;
  };
  // The rectangle is left, top, right, bottom with the last two exclusive: {8, 8, 24, 16} is 16 x
  // 8 pixels. It is used only when the version is one past the last one drawn; after a jump, a new
  // size or a rectangle that clips to nothing, the whole layer is sent. Each case builds on the
  // version left by the case before it.
  for (const Case& c : {Case{"one step", 2, {8, 8, 24, 16}, 64, 16 * 8 * 4}, Case{"unchanged", 2, {8, 8, 24, 16}, 64, 0},
                        Case{"a jump by two", 4, {8, 8, 24, 16}, 64, 64 * 48 * 4},
                        Case{"clamped", 5, {-10, -10, 4, 4}, 64, 4 * 4 * 4},
                        Case{"clamped to nothing", 6, {70, 0, 80, 10}, 64, 64 * 48 * 4},
                        Case{"a new size", 7, {0, 0, 4, 4}, 32, 32 * 48 * 4}}) {
    const std::uint64_t bytes = uploaded([&] {
      if (c.w != layers.baseW) base = solid(c.w, 48, {255, 0, 0, 128});
      layers.baseW = c.w;
      layers.baseVersion = c.version;
      std::copy(c.dirty.begin(), c.dirty.end(), layers.baseDirty);
    });
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
  // The patch shows: green in the changed rectangle, the rest as it was.
  base = solid(32, 48, {255, 0, 0, 255});
  // The jump from 7 to 20 sends the whole red layer, so the patch that follows lands on known
  // pixels.
  layers.baseVersion = 20;
  frame();
  for (int y = 8; y < 16; ++y)
    for (int x = 8; x < 24; ++x) std::copy_n(std::array<std::uint8_t, 4>{0, 255, 0, 255}.begin(), 4, base.begin() + (y * 32 + x) * 4);
  layers.baseVersion = 21;
  std::copy_n(std::array<int, 4>{8, 8, 24, 16}.begin(), 4, layers.baseDirty);
  const auto patched = frame();
  // A 32 x 48 layer on the 640 x 480 page makes each texel 20 x 10 pixels. This point is texel
  // (16, 12), inside the patch; the next is texel (4, 30), outside it.
  near(at(patched, 20 * 16, 12 * 10), {0, 255, 0}, 1, "patched");
  near(at(patched, 4 * 20, 30 * 10), {255, 0, 0}, 1, "kept");
}

TEST_F(RemakeGpu, TheSplatterCrossFadesOverThreeHundredFiftyMilliseconds) {
  std::vector<std::uint8_t> red = solid(8, 8, {255, 0, 0, 255}), green = solid(8, 8, {0, 255, 0, 255});
  layers.splatter = &red;
  layers.splatterW = layers.splatterH = 8;
  layers.splatterVersion = 1;
  struct Step {
    std::int64_t now;
    const std::vector<std::uint8_t>* picture;
    std::uint64_t version;
    std::array<int, 3> centre;
  };
  // A fade starts at the frame that first sees a new version, so the steps must run in order. The
  // first picture fades in from nothing. At 1175 ms, halfway, red has faded to half and lies under
  // half-opaque green: 255 x 0.5 x 0.5 is about 64.
  for (const Step& s : {Step{0, &red, 1, {0, 0, 0}}, Step{175, &red, 1, {128, 0, 0}}, Step{350, &red, 1, {255, 0, 0}},
                        Step{1000, &green, 2, {255, 0, 0}}, Step{1175, &green, 2, {64, 128, 0}},
                        Step{1350, &green, 2, {0, 255, 0}}, Step{5000, &green, 2, {0, 255, 0}}}) {
    gNow = s.now;
    layers.splatter = s.picture;
    layers.splatterVersion = s.version;
    near(at(frame(), 320, 240), s.centre, 2, "at " + std::to_string(s.now) + " ms");
  }
}

TEST_F(RemakeGpu, PartsAndTheHandWithTwoShadows) {
  // The base is fully transparent, so it adds no colour. At 64 x 48 on this page, one unit of a
  // part's position is ten window pixels.
  std::vector<std::uint8_t> base = solid(64, 48, {0, 0, 0, 0});
  layers.base = &base;
  layers.baseW = 64;
  layers.baseH = 48;
  std::vector<Layers::Part> parts = {{solid(10, 10, {0, 0, 255, 255}), 20, 10, 10, 10, 1, 0}};
  // The last number shifts the part to the right: x 30 plus 5 starts it at window pixel 350, so
  // 345 still shows the clear colour. At half opacity, yellow over 200 gives (255 + 200) / 2,
  // about 228, and a blue of 100.
  std::vector<Layers::Part> moving = {{solid(10, 10, {255, 255, 0, 255}), 30, 30, 10, 10, 0.5f, 5},
                                      {solid(10, 10, {255, 255, 255, 255}), 0, 0, 10, 10, 0, 0}};
  layers.parts = &parts;
  layers.animParts = &moving;
  const std::vector<std::uint8_t> hand = solid(20, 20, {255, 255, 255, 128});
  layers.hand = &hand;
  layers.handW = layers.handH = 20;
  layers.handPos[0] = 500;
  layers.handPos[1] = 50;
  const auto pic = frame({200, 200, 200});
  near(at(pic, 250, 150), {0, 0, 255}, 1, "still part");
  near(at(pic, 400, 350), {228, 228, 100}, 2, "moving part at half, shifted");
  near(at(pic, 345, 350), {200, 200, 200}, 1, "left of the shifted part");
  near(at(pic, 5, 5), {200, 200, 200}, 1, "a part of no opacity");
  // The hand opaque (its visible pixels made solid), 18 x 18 at (500, 50);
  // just past its edge both shadows (25 % each), 1.6 and 2.2 pixels down.
  near(at(pic, 508, 58), {255, 255, 255}, 1, "hand");
  // Two layers of 25 % black leave 200 x 0.75 x 0.75 = 112.5. The hand ends at 68 and its shadows
  // at 69.6 and 70.2, so row 69 lies under both and row 71 under neither.
  near(at(pic, 508, 69), {113, 113, 113}, 2, "two shadows");
  near(at(pic, 508, 71), {200, 200, 200}, 1, "past the shadows");
  near(at(pic, 519, 58), {113, 113, 113}, 2, "two shadows on the right");
  // The idle fade hides all but the backdrop.
  layers.idleFade = 1;
  layers.noBackdrop = 0;
  const auto faded = frame();
  Layers bare;
  bare.idleFade = 1;
  // frame() draws the member layers, so the bare set is swapped in for one draw and swapped back
  // afterwards.
  std::swap(bare, layers);
  const auto backdropOnly = frame();
  std::swap(bare, layers);
  EXPECT_TRUE(faded == backdropOnly);
}

TEST_F(RemakeGpu, TileMasksFillOnlyWhatShowsAndDrawTheSameAsWholeLayers) {
  std::vector<std::uint8_t> base = solid(640, 480, {0, 0, 0, 0});
  layers.base = &base;
  layers.baseW = 640;
  layers.baseH = 480;
  layers.baseVersion = 1;
  std::uint64_t before = Hud::remakeFillPixels;
  frame();
  // A layer with no visible pixel costs no fill at all.
  EXPECT_EQ(Hud::remakeFillPixels - before, 0u);
  // A soft spot in one corner and a line across the middle.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      base[std::size_t(y * 640 + x) * 4] = 255;
      // Opacity climbs from 0 in the first column to 234 in the last, so the spot has a soft edge
      // that a mask could cut off.
      base[std::size_t(y * 640 + x) * 4 + 3] = std::uint8_t(6 * x);
    }
  for (int x = 0; x < 640; ++x) base[std::size_t(240 * 640 + x) * 4 + 1] = base[std::size_t(240 * 640 + x) * 4 + 3] = 200;
  // More than one step past version 1, so the whole layer is sent and no dirty rectangle is
  // needed.
  layers.baseVersion = 5;
  before = Hud::remakeFillPixels;
  const auto masked = frame({10, 20, 30});
  const std::uint64_t maskedFill = Hud::remakeFillPixels - before;
  Hud::fullLayers = true;
  before = Hud::remakeFillPixels;
  const auto whole = frame({10, 20, 30});
  EXPECT_EQ(Hud::remakeFillPixels - before, 640u * 480);
  // Equality is exact: a missing tile would leave a gap, and tiles that overlapped would blend the
  // half-opaque pixels twice.
  EXPECT_TRUE(masked == whole);
  EXPECT_LT(maskedFill, 640u * 480 / 2);
  EXPECT_GT(maskedFill, 0u);
}

TEST_F(RemakeGpu, LostGlObjectsAreMadeAgain) {
  std::vector<std::uint8_t> base = solid(64, 48, {0, 255, 0, 255});
  layers.base = &base;
  layers.baseW = 64;
  layers.baseH = 48;
  layers.noBackdrop = 0;
  const auto before = frame();
  // The objects are deleted behind the HUD's back, so it still holds their old names. The
  // textures' contents go as well while the versions stay the same, so the next frame has to send
  // the pictures again to match. GL ignores a texture name of 0, so layers not drawn here do no
  // harm in the loop.
  gl::DeleteProgram(hud.progBackdrop);
  gl::DeleteProgram(hud.progLayer);
  gl::DeleteVertexArrays(1, &hud.vao);
  for (unsigned* t : {&hud.texBackdrop, &hud.texStatic, &hud.texSlide[0], &hud.texSlide[1], &hud.texHand})
    gl::DeleteTextures(1, t);
  testing::internal::CaptureStderr();
  const auto after = frame();
  // The whole of stderr is compared, so the loss must be reported exactly once.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "remake menu: its GL objects were gone (programs 0 0, vao 0): made again\n");
  EXPECT_TRUE(after == before);
  // The suite's later copies take the vertex array made again.
  test::HudGlTest::base->vao = hud.vao;
}

TEST_F(RemakeGpu, TheDitherIsLowbias32OfThePixel) {
  // The reference function against values worked from its constants.
  EXPECT_EQ(lowbias32(0), 0u);
  EXPECT_EQ(lowbias32(1664525u), 0x31B0E60Au);
  EXPECT_EQ(lowbias32(1013904223u), 0x04A4AF1Cu);
  // The hash input for pixel (5, 7), put together as in the loop below.
  EXPECT_EQ(lowbias32(5 * 1664525u + 7 * 1013904223u), 0xB1BCABAEu);
  // The dark fill with no multiply and an add of 100.5 is 100.5 plus the
  // dither near the centre (no vignette there): its sign decides 100 or 101.
  layers.noBackdrop = 0;
  for (float& m : layers.backdropMul) m = 0;
  for (float& a : layers.backdropAdd) a = 100.5f;
  const auto pic = frame();
  int checked = 0;
  for (int row = 220; row < 260; ++row)
    for (int x = 300; x < 340; ++x) {
      // GL counts rows from the bottom and the picture read back from the top, so row 220 is GL
      // row 259.
      const std::uint32_t glY = std::uint32_t(479 - row);
      const std::uint32_t h = lowbias32(std::uint32_t(x) * 1664525u + glY * 1013904223u);
      const int low = int(h & 0xFFFF);
      // The low 16 bits of the hash are the dither, and 0x8000 is its middle. Values within 64 of
      // it move the colour by less than a thousandth of a step, where rounding may go either way.
      if (std::abs(low - 0x8000) < 64) continue;  // too near 100.5 to tell
      ++checked;
      ASSERT_EQ(test::channelAt(pic, 640, x, row, 0), low >= 0x8000 ? 101 : 100) << x << "," << row;
    }
  // The square has 1600 pixels and the skipped band is about 0.2 % of the range, so the bound
  // shows that nearly all of them were compared.
  EXPECT_GT(checked, 1500);
}

}  // namespace
}  // namespace vesk::game

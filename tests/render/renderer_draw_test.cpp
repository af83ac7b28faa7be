// The world program on a real context: building it, and frames drawn
// through it read back and compared with the shading formulas worked out
// on the CPU (PC pages, arcade shade sheets through the luma and colour
// translation tables, palettes, depth, translucency).
#include "tests/render/renderer_fixture.h"

namespace {

using namespace vesk;
using namespace vesk::test;

class RendererDraw : public RendererFixture {};

TEST_F(RendererDraw, InitBuildsTheProgramsWithoutErrors) {
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
  Renderer other;
  std::string error;
  EXPECT_TRUE(other.init(error));
  EXPECT_TRUE(error.empty()) << error;
  other.shutdown();
}

// Every game and every live menu background makes a renderer and shuts it
// down while the context lives on: nothing it made may stay behind, not
// even the coverage texture that the side strips grew to the view's size.
TEST_F(RendererDraw, ShutdownLeavesNoTextureBehind) {
  auto textures = [] {
    std::vector<GLuint> names;
    for (GLuint n = 1; n < 65536; ++n)
      if (gl::IsTexture(n)) names.push_back(n);
    return names;
  };
  const std::vector<GLuint> before = textures();
  {
    Renderer view;
    std::string error;
    ASSERT_TRUE(view.init(error)) << error;
    StageData stage;
    stage.textureSets.push_back(onePcPage());
    addModel(stage, 1, quad(10, -15, 15, -10, 10, 1, 1, pcFlat(0, 200, 0)));
    view.upload(stage);
    DrawItem strip = item(stage, 1);
    strip.sideOnly = true;
    ASSERT_FALSE(view.drawToImage({strip}, straightAhead(), kW, kH, options).empty());
    view.shutdown();
  }
  EXPECT_EQ(textures(), before);
}

// A 2 x 2 RGBA page drawn nearest over the whole view: each quarter of the
// picture is one texel, exactly.
TEST_F(RendererDraw, PcPageTexelsFillTheirQuarters) {
  const std::uint8_t texels[4][4] = {{200, 10, 20, 255}, {30, 180, 40, 255}, {50, 60, 170, 255}, {250, 240, 5, 255}};
  TextureSet t;
  t.width = 2, t.height = 2;
  t.pages.emplace_back(&texels[0][0], &texels[0][0] + 16);
  s.textureSets.push_back(t);
  addModel(s, 1, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 2, 2, pcTextured()));
  r.upload(s);

  const std::vector<std::uint8_t> image = r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* want = texels[(y < kH / 2 ? 0 : 2) + (x < kW / 2 ? 0 : 1)];
      const Rgb got = pixel(image, x, y);
      ASSERT_EQ(got.r, want[0]) << x << "," << y;
      ASSERT_EQ(got.g, want[1]) << x << "," << y;
      ASSERT_EQ(got.b, want[2]) << x << "," << y;
    }
  EXPECT_EQ(r.drawCalls, 1u);
  EXPECT_EQ(r.triangles, 2u);
}

TEST_F(RendererDraw, ArcadeShadesGoThroughLumaAndTranslationTables) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  Vertex base{};
  base.flags = kTextured;
  base.rect[0] = 0, base.rect[1] = 0, base.rect[2] = 2, base.rect[3] = 2;
  base.color[0] = 4, base.color[1] = 9, base.color[2] = 17, base.color[3] = 3;  // rows and luma base
  base.pal = 1024;
  base.lodCoef = 31;
  addModel(s, 1, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 2, 2, base));
  r.upload(s);

  const std::vector<std::uint8_t> image = r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
  const int shades[2][2] = {{3, 9}, {14, 6}};
  for (int qy = 0; qy < 2; ++qy)
    for (int qx = 0; qx < 2; ++qx) {
      // No lighting: polyLuma 255.
      const int lum = ArcadeTables::luma(base.color[3] * 128 + shades[qy][qx] * 8);
      const int b = std::min(static_cast<int>(static_cast<float>(lum) * 255.0f / 256.0f), 63);
      const Rgb want = ArcadeTables::colour(b, base.color[0], base.color[1], base.color[2]);
      for (int y = qy * kH / 2; y < (qy + 1) * kH / 2; ++y)
        for (int x = qx * kW / 2; x < (qx + 1) * kW / 2; ++x) {
          const Rgb got = pixel(image, x, y);
          ASSERT_EQ(got.r, want.r) << x << "," << y;
          ASSERT_EQ(got.g, want.g) << x << "," << y;
          ASSERT_EQ(got.b, want.b) << x << "," << y;
        }
    }
}

// Untextured arcade polygons of palette entry 5: the set's palette, then an
// animated entry with bit 15 over it, then the animation cleared again.
TEST_F(RendererDraw, PaletteEntriesAndTheirAnimation) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  Vertex base{};
  base.pal = 5;
  base.lodCoef = 31;
  addModel(s, 1, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, base));
  r.upload(s);

  struct Case {
    const char* what;
    std::uint16_t animated;  // entry 5's animated word
    int r, g, b;             // the colour rows that result
  };
  const Case cases[] = {
      {"set palette", 0, 3, 7, 11},
      {"animated entry", static_cast<std::uint16_t>(0x8000 | 20 | (1 << 5) | (30 << 10)), 20, 1, 30},
      {"animated word without bit 15", 20 | (1 << 5) | (30 << 10), 3, 7, 11},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> words(1024, 0);
    words[5] = c.animated;
    r.setPaletteAnimation(words.data());
    const std::vector<std::uint8_t> image = r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
    ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
    const Rgb want = ArcadeTables::colour(255 >> 2, c.r, c.g, c.b);  // untextured: polyLuma >> 2
    for (int y = 0; y < kH; y += 5)
      for (int x = 0; x < kW; x += 7) {
        const Rgb got = pixel(image, x, y);
        EXPECT_EQ(got.r, want.r) << c.what;
        EXPECT_EQ(got.g, want.g) << c.what;
        EXPECT_EQ(got.b, want.b) << c.what;
      }
  }
  r.setPaletteAnimation(nullptr);
  const Rgb got = pixel(r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options), 3, 3);
  EXPECT_EQ(got.r, ArcadeTables::xlat(63, 3)) << "null clears the animation";
}

// Flat-coloured PC quads: the nearer one wins whatever the list order; a PC
// item with fade 0.5 goes to the translucent pass and blends half over.
TEST_F(RendererDraw, DepthDecidesAndFadedPcItemsBlend) {
  s.textureSets.push_back([] {
    TextureSet t;
    t.width = 1, t.height = 1;
    t.pages.push_back({0, 0, 0, 255});
    return t;
  }());
  auto flat = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Vertex v{};
    v.color[0] = r, v.color[1] = g, v.color[2] = b, v.color[3] = 255;
    v.pal = 1024;
    v.lodCoef = 31;
    return v;
  };
  addModel(s, 1, quad(20, -20 * kAspect, 20 * kAspect, -20, 20, 1, 1, flat(0, 200, 0)));  // far, everywhere
  addModel(s, 2, quad(5, -5 * kAspect, 0, -5, 5, 1, 1, flat(200, 0, 0)));                 // near, left half
  addModel(s, 3, quad(8, 0, 8 * kAspect, -8, 0, 1, 1, flat(0, 0, 250)));                  // bottom right quarter
  r.upload(s);
  DrawItem faded = item(s, 3);
  faded.fade = 0.5f;
  options.clearColor[0] = 1.0f;  // red clear shows where nothing drew

  const std::vector<std::uint8_t> image =
      r.drawToImage({faded, item(s, 2), item(s, 1)}, straightAhead(), kW, kH, options);
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
  struct Probe {
    int x, y;
    Rgb want;
  };
  // Half of (0, 0, 250) over (0, 200, 0): alpha 0.5 in 8 bits is 128/255.
  const float alpha = 128.0f / 255.0f;
  const Rgb blended = {0, static_cast<int>(std::lround(200 * (1 - alpha))), static_cast<int>(std::lround(250 * alpha))};
  const Probe probes[] = {{3, 3, {200, 0, 0}}, {3, 12, {200, 0, 0}}, {28, 3, {0, 200, 0}}, {28, 12, blended}};
  for (const Probe& p : probes) {
    const Rgb got = pixel(image, p.x, p.y);
    EXPECT_NEAR(got.r, p.want.r, 1) << p.x << "," << p.y;
    EXPECT_NEAR(got.g, p.want.g, 1) << p.x << "," << p.y;
    EXPECT_NEAR(got.b, p.want.b, 1) << p.x << "," << p.y;
  }
}

// readBack's rows come top first: a quad over the upper half of a 3 x 2
// picture lands in the first row of the bytes.
TEST_F(RendererDraw, ReadBackGivesTopRowFirst) {
  s.textureSets.push_back([] {
    TextureSet t;
    t.width = 1, t.height = 1;
    t.pages.push_back({0, 0, 0, 255});
    return t;
  }());
  Vertex v{};
  v.color[0] = 10, v.color[1] = 220, v.color[2] = 30, v.color[3] = 255;
  v.pal = 1024;
  addModel(s, 1, quad(10, -100, 100, 0, 100, 1, 1, v));
  r.upload(s);
  const std::vector<std::uint8_t> image = r.drawToImage({item(s, 1)}, straightAhead(), 3, 2, options);
  ASSERT_EQ(image.size(), 18u);
  const std::vector<std::uint8_t> top = {10, 220, 30, 10, 220, 30, 10, 220, 30};
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 9), top);
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 9, image.end()), std::vector<std::uint8_t>(9, 0));
  EXPECT_TRUE(Renderer::readBack(0, 5).empty());
}

// A quad of sort mode 1 (nearest corner) at view depth kz under Arcade
// Sort stores the board's 16-bit key zv as its depth: (zv + 0.25) / 2^24 in
// the depth range [0, 1/256], which a 24-bit depth buffer holds as zv. Keys
// nearer than a drawable quad, or behind the eye, come from key records on
// a quad at depth 10: the keys cover 2^-10 to 2^17 units.
TEST_F(RendererDraw, ArcadeSortStoresTheBoardsKeyAsDepth) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  struct Case {
    float kz;
    int mode;
    unsigned zv;
  };
  const Case cases[] = {{1.0f, 1, 0x400},       {3.9f, 1, 0xF99},          {4.0f, 1, 0x1000},
                        {100.0f, 1, 0x5900},    {65536.0f, 1, 0xF000},     {131072.0f, 1, 0xFFFF},
                        {200000.0f, 1, 0xFFFF}, {10.0f, 3, 0xFFFF},        {0.0009765625f, 1, 1},
                        {0.00048828125f, 1, 0}, {0.0001f, 1, 0},           {0.0f, 1, 0},
                        {-5.0f, 1, 0}};
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    const bool record = c.kz < 1;
    const Mesh m = arcadeQuad(record ? 10 : c.kz, record ? 0 : c.mode);
    addModel(s, id++, record ? keyedAt(m, c.kz, static_cast<std::uint8_t>(c.mode)) : m);
  }
  r.upload(s);
  vesk::setDrawDepth(1);

  GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  id = 1;
  for (const Case& c : cases) {
    r.draw({item(s, id++)}, straightAhead(), kW, kH, options);
    EXPECT_EQ(GlTarget::depth(kW / 2, kH / 2), c.zv) << "kz " << c.kz << " mode " << c.mode;
  }
}

// Equal keys under Arcade Sort: the arcade items from index 127 up are
// drawn first, then 126 down to 0, and the one drawn last wins the tie. Of
// 130 items at one depth only 126, 127, 128 and 129 are in view: 126 shows
// (in list order 129 would).
TEST_F(RendererDraw, ArcadeSortDrawOrderDecidesEqualKeys) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  addModel(s, 1, arcadeQuad(10, 1, 1024));
  Placement away;
  away.pos[0] = 1000;  // out of view
  std::vector<DrawItem> items(130, item(s, 1));
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].placement = i >= 126 ? &identity : &away;
    items[i].flat = i == 126 ? 1 : i == 129 ? 2 : 3;
  }
  r.upload(s);
  vesk::setDrawDepth(1);
  const Rgb got = pixel(r.drawToImage(items, straightAhead(), kW, kH, options), 10, 10);
  const Rgb want = ArcadeTables::colour(63, 1, 2, 3);
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
  EXPECT_EQ(r.drawCalls, 130u);
}

// Under Arcade Sort a polygon whose key record says mode 3 sorts behind
// every keyed polygon, even one near the far plane, whatever the list order.
TEST_F(RendererDraw, ModeThreeKeySortsBehindEverything) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  addModel(s, 1, arcadeQuad(5, 3, 1));      // near, no key: sorts last
  addModel(s, 2, arcadeQuad(15000, 1, 2));  // far, nearest-corner key
  r.upload(s);
  vesk::setDrawDepth(1);
  const Rgb far = ArcadeTables::colour(63, 20, 21, 22);
  for (const bool keylessFirst : {true, false}) {
    const std::vector<DrawItem> items = keylessFirst ? std::vector<DrawItem>{item(s, 1), item(s, 2)}
                                                     : std::vector<DrawItem>{item(s, 2), item(s, 1)};
    const Rgb got = pixel(r.drawToImage(items, straightAhead(), kW, kH, options), 12, 6);
    EXPECT_EQ(got.r, far.r) << "mode 3 item first: " << keylessFirst;
    EXPECT_EQ(got.g, far.g) << "mode 3 item first: " << keylessFirst;
    EXPECT_EQ(got.b, far.b) << "mode 3 item first: " << keylessFirst;
  }
}

// With the polygon's key written as its fragment depth (VESK_SORT_FRAGDEPTH,
// read when the renderer is made) the depth is zv * 256 + 2 * min(index, 127)
// + 1 of 2^24 - 1: the items from index 127 on share one item number.
TEST_F(RendererDraw, FragmentDepthKeysShareItemNumber127) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  addModel(s, 1, arcadeQuad(10, 1));
  ASSERT_EQ(setenv("VESK_SORT_FRAGDEPTH", "1", 1), 0);
  Renderer keyDepth;
  std::string error;
  const bool built = keyDepth.init(error);
  unsetenv("VESK_SORT_FRAGDEPTH");
  ASSERT_TRUE(built) << error;
  keyDepth.upload(s);
  vesk::setDrawDepth(1);
  Placement away;
  away.pos[0] = 1000;
  constexpr unsigned kZv10 = 0x2400;  // the board's key of view depth 10
  GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  for (const std::size_t shown : {0u, 1u, 126u, 127u, 128u, 129u}) {
    std::vector<DrawItem> items(130, item(s, 1));
    for (std::size_t i = 0; i < items.size(); ++i)
      items[i].placement = i == shown ? &identity : &away;
    keyDepth.draw(items, straightAhead(), kW, kH, options);
    const unsigned want = kZv10 * 256 + 2 * std::min<unsigned>(shown, 127) + 1;
    EXPECT_EQ(GlTarget::depth(kW / 2, kH / 2), want) << "item " << shown;
  }
  keyDepth.release(s);
  keyDepth.shutdown();
}

// A ramp maps white to its last stop and black to its first; ramps other
// than 0 and 1 are off.
TEST_F(RendererDraw, RampsMapBrightnessToTheirStops) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(255, 255, 255)));
  addModel(s, 2, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(0, 0, 0)));
  addModel(s, 3, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(90, 60, 30)));
  r.upload(s);
  for (int k = 0; k < 5; ++k)
    for (int c = 0; c < 3; ++c) r.rampStops[1][k][c] = 0.1f * static_cast<float>(k + c + 1);
  struct Case {
    std::uint32_t model;
    std::int8_t ramp;
    Rgb want;
  };
  auto stop = [&](int k) {
    return Rgb{static_cast<int>(std::lround(r.rampStops[1][k][0] * 255)),
               static_cast<int>(std::lround(r.rampStops[1][k][1] * 255)),
               static_cast<int>(std::lround(r.rampStops[1][k][2] * 255))};
  };
  const Case cases[] = {{1, 1, stop(4)}, {2, 1, stop(0)}, {3, 5, {90, 60, 30}}, {3, -3, {90, 60, 30}}};
  for (const Case& c : cases) {
    DrawItem d = item(s, c.model);
    d.ramp = c.ramp;
    const Rgb got = pixel(r.drawToImage({d}, straightAhead(), kW, kH, options), 5, 5);
    EXPECT_NEAR(got.r, c.want.r, 1) << "model " << c.model << " ramp " << int(c.ramp);
    EXPECT_NEAR(got.g, c.want.g, 1) << "model " << c.model << " ramp " << int(c.ramp);
    EXPECT_NEAR(got.b, c.want.b, 1) << "model " << c.model << " ramp " << int(c.ramp);
  }
}

// Identity colours: item 300 draws red 44, green 1; its description line.
TEST_F(RendererDraw, DebugIdsColourItemsAndDescribeThem) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 7, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(9, 9, 9)));
  r.upload(s);
  Placement away;
  away.pos[0] = 1000;
  std::vector<DrawItem> items(301, item(s, 7));
  for (std::size_t i = 0; i < 300; ++i) items[i].placement = &away;
  items[300].decal = true;
  r.debugIds = true;
  const Rgb got = pixel(r.drawToImage(items, straightAhead(), kW, kH, options), 4, 4);
  r.debugIds = false;
  EXPECT_EQ(got.r, 44);
  EXPECT_EQ(got.g, 1);
  EXPECT_EQ(got.b, 0);
  ASSERT_EQ(r.idNames.size(), 301u);
  EXPECT_EQ(r.idNames[300], "pc 0x7 (m7) placement 0 at 0.0 0.0 0.0 variant -1 fade 1.00 decal");
}

// The depth pre-pass draws the same picture: opaque items twice (depth,
// then colours on equal depth), translucent ones once.
TEST_F(RendererDraw, DepthPrepassDrawsTheSamePicture) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(20, -20 * kAspect, 20 * kAspect, -20, 20, 1, 1, pcFlat(0, 200, 0)));
  addModel(s, 2, quad(5, -5 * kAspect, 0, -5, 5, 1, 1, pcFlat(200, 0, 0)));
  addModel(s, 3, quad(8, 0, 8 * kAspect, -8, 0, 1, 1, pcFlat(0, 0, 250)));
  r.upload(s);
  std::vector<DrawItem> items = {item(s, 3), item(s, 2), item(s, 1)};
  items[0].fade = 0.5f;
  Camera camera = straightAhead();
  camera.keyBand = 0;  // the main program: the pre-pass is allowed

  const std::vector<std::uint8_t> plain = r.drawToImage(items, camera, kW, kH, options);
  EXPECT_EQ(r.drawCalls, 3u);
  vesk::setDepthPrepass(true);
  const std::vector<std::uint8_t> prepassed = r.drawToImage(items, camera, kW, kH, options);
  vesk::setDepthPrepass(false);
  EXPECT_EQ(r.drawCalls, 3u + 5u);
  EXPECT_EQ(prepassed, plain);

  // The game camera's default band (0.2) uses the key band program, which
  // draws no pre-pass.
  vesk::setDepthPrepass(true);
  r.drawToImage(items, straightAhead(), kW, kH, options);
  vesk::setDepthPrepass(false);
  EXPECT_EQ(r.drawCalls, 3u + 5u + 3u);
}

// The near distance is clamped to 0.01..1 before the depth terms
// A = (n + 20000) / (20000 - n) and B = 40000 n / (20000 - n).
TEST_F(RendererDraw, NearPlaneIsClampedInTheProjection) {
  struct Case {
    float nearPlane, used;
  };
  const Case cases[] = {{0.0f, 0.01f}, {0.5f, 0.5f}, {5.0f, 1.0f}};
  for (const Case& c : cases) {
    Camera camera = straightAhead();
    camera.nearPlane = c.nearPlane;
    r.drawToImage({}, camera, kW, kH, options);
    const float a = (c.used + 20000) / (20000 - c.used), b = 40000 * c.used / (20000 - c.used);
    EXPECT_FLOAT_EQ(r.viewProj[10], a) << c.nearPlane;  // z row, forward column
    EXPECT_FLOAT_EQ(r.viewProj[14], -b) << c.nearPlane;
    EXPECT_FLOAT_EQ(r.viewProj[11], 1) << c.nearPlane;  // w = view depth
  }
}

// Side strips use the colour buffer's alpha for their coverage test; the
// draw sets it back to 1 everywhere.
TEST_F(RendererDraw, SideStripsLeaveAlphaOne) {
  s.textureSets.push_back(onePcPage());
  // The main item covers columns 4 to 28, the side item the whole view.
  addModel(s, 1, quad(10, -15, 15, -10, 10, 1, 1, pcFlat(0, 200, 0)));
  addModel(s, 2, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(200, 0, 0)));
  r.upload(s);
  DrawItem side = item(s, 2);
  side.sideOnly = true;
  DrawItem faded = item(s, 1);
  faded.fade = 0.25f;
  GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  r.draw({faded, side}, straightAhead(), kW, kH, options);
  const std::vector<std::uint8_t> image = target.rgba();
  for (std::size_t i = 3; i < image.size(); i += 4) ASSERT_EQ(image[i], 255) << "pixel " << i / 4;
  // The picture spans the centred 496 : 384 width (columns 5.67 to 26.33).
  // The side item shows outside it where the main zone left the pixel
  // empty and drew the picture's edge column of the row (6); never inside.
  auto red = [&](int x) { return image[std::size_t(kH / 2 * kW + x) * 4]; };
  EXPECT_EQ(red(2), 200) << "side strip at column 2";
  EXPECT_EQ(red(4), 0) << "column 4: the main zone drew there";
  EXPECT_EQ(red(16), 0) << "centre column 16";
}

// Shade 15 is the see-through texel of translucent arcade textures: dropped
// on a translucent polygon without the filter, drawn (through entry 15's
// luma) on an opaque one. The output curve with black level 0 changes
// nothing but rounding.
TEST_F(RendererDraw, ShadeFifteenAndTheOutputCurve) {
  s.source = vesk::Source::Arcade;
  TextureSet t = ArcadeTables::set();
  t.pages[0][0] = 15;
  s.textureSets.push_back(t);
  constexpr std::uint16_t kTranslucent = 8;
  Vertex base{};
  base.rect[2] = 1, base.rect[3] = 1;
  base.color[0] = 2, base.color[1] = 5, base.color[2] = 8, base.color[3] = 1;
  base.pal = 1024;
  base.lodCoef = 31;
  base.flags = kTextured;
  addModel(s, 1, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, base));
  base.flags = kTextured | kTranslucent;
  addModel(s, 2, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, base));
  r.upload(s);
  options.clearColor[2] = 1.0f;

  const int lum = ArcadeTables::luma(1 * 128 + 15 * 8);
  const Rgb opaque = ArcadeTables::colour(std::min(static_cast<int>(float(lum) * 255.0f / 256.0f), 63), 2, 5, 8);
  struct Case {
    const char* what;
    std::uint32_t model;
    bool boardGamma;
    Rgb want;
  };
  const Case cases[] = {{"opaque", 1, false, opaque},
                        {"translucent", 2, false, {0, 0, 255}},
                        {"opaque, output curve at black 0", 1, true, opaque}};
  const int black = vesk::blackLevel();
  vesk::setBlackLevel(0);
  for (const Case& c : cases) {
    options.boardGamma = c.boardGamma;
    const Rgb got = pixel(r.drawToImage({item(s, c.model)}, straightAhead(), kW, kH, options), 7, 7);
    EXPECT_NEAR(got.r, c.want.r, 1) << c.what;
    EXPECT_NEAR(got.g, c.want.g, 1) << c.what;
    EXPECT_NEAR(got.b, c.want.b, 1) << c.what;
  }
  vesk::setBlackLevel(black);
}

// Which pass an item goes to shows in the depth buffer: the opaque pass
// writes depth, the translucent one does not. A decal is opaque under Arcade
// Sort and translucent under Depth Buffer; fade 0.5 makes a PC item
// translucent but leaves an arcade item opaque.
TEST_F(RendererDraw, DecalsAndFadesChooseTheirPass) {
  StageData pc;
  pc.textureSets.push_back(onePcPage());
  Model pm;
  pm.id = 1;
  pm.textureSet = 0;
  pm.meshes.push_back(quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, pcFlat(50, 50, 50)));
  pc.models[1] = pm;
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  Vertex v{};
  v.pal = 5;
  v.layer = 1 << 1;
  addModel(s, 1, quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, v));
  r.upload(s);
  r.upload(pc);

  struct Case {
    const char* what;
    bool arcade, decal, arcadeSort;
    float fade;
    bool writesDepth;
  };
  const Case cases[] = {
      {"arcade decal, Arcade Sort", true, true, true, 1, true},
      {"arcade decal, Depth Buffer", true, true, false, 1, false},
      {"arcade fade 0.5", true, false, false, 0.5f, true},
      {"pc fade 0.5", false, false, false, 0.5f, false},
      {"pc, plain", false, false, false, 1, true},
  };
  GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  for (const Case& c : cases) {
    DrawItem d = c.arcade ? item(s, 1) : item(pc, 1);
    d.decal = c.decal;
    d.fade = c.fade;
    vesk::setDrawDepth(c.arcadeSort ? 1 : 0);
    r.draw({d}, straightAhead(), kW, kH, options);
    EXPECT_EQ(GlTarget::depth(kW / 2, kH / 2) != 0xFFFFFFu, c.writesDepth) << c.what;
  }
  r.release(pc);
}

// Two overlapping arcade quads whose sort keys contradict their depths: the
// nearer one has a key far away. Depth Buffer (band 0) shows the nearer;
// Arcade Sort shows the one with the nearer key.
TEST_F(RendererDraw, ArcadeSortFollowsKeysNotDepths) {
  s.source = vesk::Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  auto keyed = [&](std::uint32_t id, float z, float keyZ, std::uint16_t pal) {
    Vertex v{};
    v.pal = pal;
    addModel(s, id, keyedAt(quad(z, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, v), keyZ));
  };
  keyed(1, 10, 50, 1);  // near, keyed far
  keyed(2, 20, 5, 2);   // far, keyed near
  r.upload(s);
  Camera camera = straightAhead();
  camera.keyBand = 0;
  const std::vector<DrawItem> items = {item(s, 1), item(s, 2)};
  struct Case {
    int drawDepth;
    Rgb want;
  };
  const Case cases[] = {{0, ArcadeTables::colour(63, 1, 2, 3)}, {1, ArcadeTables::colour(63, 20, 21, 22)}};
  for (const Case& c : cases) {
    vesk::setDrawDepth(c.drawDepth);
    const Rgb got = pixel(r.drawToImage(items, camera, kW, kH, options), 9, 9);
    EXPECT_EQ(got.r, c.want.r) << "draw depth " << c.drawDepth;
    EXPECT_EQ(got.g, c.want.g) << "draw depth " << c.drawDepth;
    EXPECT_EQ(got.b, c.want.b) << "draw depth " << c.drawDepth;
  }

  // A free camera with the default band turns Arcade Sort off: the same
  // picture as Depth Buffer with band 0.05.
  Camera free = straightAhead();
  free.freeCam = true;
  vesk::setDrawDepth(1);
  const std::vector<std::uint8_t> freeSorted = r.drawToImage(items, free, kW, kH, options);
  vesk::setDrawDepth(0);
  free.keyBand = 0.05f;
  EXPECT_EQ(freeSorted, r.drawToImage(items, free, kW, kH, options));
  EXPECT_EQ(pixel(freeSorted, 9, 9).r, cases[0].want.r);
}

// Dithered transparency: every pixel of this quad samples halfway between
// an opaque texel (shade 3) and a see-through one (15), cover 0.5. The 4 x 4
// pattern value B at the pixel drops it when 0.5 < (B + 0.5) / 16, so
// values 8 and up drop it and 7 and below keep it.
TEST_F(RendererDraw, DitheredCutFollowsTheOrderedPattern) {
  s.source = vesk::Source::Arcade;
  TextureSet t = ArcadeTables::set();
  t.pages[0][0] = 3, t.pages[0][1] = 15, t.pages[0][256] = 3, t.pages[0][257] = 15;
  s.textureSets.push_back(t);
  Vertex v{};
  v.flags = kTextured | 8;  // translucent
  v.rect[2] = 2, v.rect[3] = 2;
  v.color[0] = 2, v.color[1] = 5, v.color[2] = 8, v.color[3] = 1;
  v.pal = 1024;
  v.lodCoef = 31;
  Mesh m = quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 1, 1, v);
  for (Vertex& corner : m.vertices) corner.uv[0] = 1.0f, corner.uv[1] = 0.5f;
  addModel(s, 1, std::move(m));
  r.upload(s);
  options.filter = 1;
  options.transparency = 2;
  options.clearColor[0] = 1.0f;

  const int lum = ArcadeTables::luma(1 * 128 + 3 * 8);
  const Rgb drawn = ArcadeTables::colour(std::min(static_cast<int>(float(lum) * 255.0f / 256.0f), 63), 2, 5, 8);
  ASSERT_NE(drawn.r, 255);
  const std::vector<std::uint8_t> image = r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options);
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
  const int pattern[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  int kept = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int glY = kH - 1 - y;  // the pattern runs on window pixels, bottom row 0
      const bool keep = pattern[glY & 3][x & 3] <= 7;
      const Rgb got = pixel(image, x, y);
      ASSERT_EQ(got.r, keep ? drawn.r : 255) << x << "," << y;
      kept += keep;
    }
  EXPECT_EQ(kept, kW * kH / 2);
}

// A checkered polygon draws the pixels whose window coordinates add up to
// an even number and lets the world behind it show through the others, in
// the depth pre-pass too.
TEST_F(RendererDraw, CheckeredPolygonsDrawEveryOtherPixel) {
  s.textureSets.push_back(onePcPage());
  addModel(s, 1, quad(20, -20 * kAspect, 20 * kAspect, -20, 20, 1, 1, pcFlat(0, 200, 0)));
  Vertex checker = pcFlat(200, 0, 0);
  checker.flags = 16;
  addModel(s, 2, quad(5, -5 * kAspect, 5 * kAspect, -5, 5, 1, 1, checker));
  r.upload(s);
  Camera camera = straightAhead();
  camera.keyBand = 0;  // the pre-pass is allowed
  for (const bool prepass : {false, true}) {
    SCOPED_TRACE(prepass);
    vesk::setDepthPrepass(prepass);
    const std::vector<std::uint8_t> image = r.drawToImage({item(s, 2), item(s, 1)}, camera, kW, kH, options);
    vesk::setDepthPrepass(false);
    ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool odd = ((x + kH - 1 - y) & 1) != 0;
        ASSERT_EQ(pixel(image, x, y), (odd ? Rgb{0, 200, 0} : Rgb{200, 0, 0})) << x << "," << y;
      }
  }
}

}  // namespace


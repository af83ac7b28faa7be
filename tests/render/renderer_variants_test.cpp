// The world program's variants: each stage's source with a variant's
// switches as constants, and frames of every kind of draw state drawn
// through the variants and through the general programs alone, which must
// give the same bytes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/world_shader.h"
#include "tests/render/renderer_fixture.h"

namespace vesk::test {
namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A variant declares each switch it fixes a constant of its value, in each
// stage that has the uniform, and leaves every other declaration alone; the
// general variant is the plain source.
TEST(WorldShaderVariants, FixedSwitchesBecomeConstantsOfTheirValues) {
  const std::string lines = "#define KEY_BAND_FRAG 1\n";
  EXPECT_EQ(worldShaderSource(kWorldFragmentShader, lines, kGeneralVariant),
            worldShaderSource(kWorldFragmentShader, lines));
  WorldVariant v = kGeneralVariant;
  auto at = [&](WorldUniform u) -> std::int64_t& {
    for (std::size_t k = 0; k < kWorldSwitchCount; ++k)
      if (kWorldSwitches[k].uniform == u) return v[k];
    ADD_FAILURE() << kWorldUniformNames[u] << " is no switch";
    return v[0];
  };
  at(uShading) = 1;
  at(uRamp) = static_cast<std::uint32_t>(-1);
  at(uBodyHue) = std::bit_cast<std::uint32_t>(-1.0f);
  at(uDissolve) = std::bit_cast<std::uint32_t>(0.375f);
  const std::string fragment = worldShaderSource(kWorldFragmentShader, lines, v);
  const std::string vertex = worldShaderSource(kWorldVertexShader, lines, v);
  EXPECT_EQ(fragment.rfind("#version 330 core\n#define KEY_BAND_FRAG 1\n", 0), 0u);
  for (const std::string* stage : {&fragment, &vertex}) {
    EXPECT_EQ(count(*stage, "const int uShading = 1;"), 1u);
    EXPECT_EQ(count(*stage, "uniform int uShading;"), 0u);
    EXPECT_EQ(count(*stage, "const float uBodyHue = -1.000000000e+00;"), 1u);
    EXPECT_EQ(count(*stage, "uniform int uLighting;"), stage == &fragment ? 1u : 0u);
  }
  EXPECT_EQ(count(fragment, "const int uRamp = -1;"), 1u);
  EXPECT_EQ(count(fragment, "const float uDissolve = 3.750000000e-01;"), 1u);
  EXPECT_EQ(count(vertex, "uRamp"), 0u);
}

// What a switch fixes: a mode at each value, another switch only at its
// usual value.
TEST(WorldShaderVariants, SwitchesFixTheirModesOrTheirUsualValue) {
  const WorldSwitch mode{uTransp, false, true, 0}, tint{uPcTint, false, false, 0}, hue{uBodyHue, true, false, -1};
  EXPECT_EQ(fixedBits(mode, 2), 2);
  EXPECT_EQ(fixedBits(tint, 0), 0);
  EXPECT_EQ(fixedBits(tint, 0x1234), kUnfixed);
  EXPECT_EQ(fixedBits(hue, std::bit_cast<std::uint32_t>(-1.0f)), std::bit_cast<std::uint32_t>(-1.0f));
  EXPECT_EQ(fixedBits(hue, std::bit_cast<std::uint32_t>(0.5f)), kUnfixed);
}

// A frame's state, changed from the plain frame.
struct Frame {
  const char* what;
  std::function<void(RenderOptions&, Camera&, std::vector<DrawItem>&)> change;
  int drawDepth = 0;
  bool prepass = false;
};

class RendererDrawVariants : public RendererFixture {
 protected:
  void TearDown() override {
    r.release(pc);
    r.generalPrograms = false;
    r.debugIds = false;
    r.debugTie = 0;
    setDepthPrepass(false);
    RendererFixture::TearDown();
  }
  StageData pc;
};

// Arcade shade sheets (lit, filtered, translucent, flat) and PC pages (one
// with a texel under half alpha, one without; an item past the far cut, a
// flat one) under each setting and item state the variants fix: the bytes
// drawn through the variants are those of the general programs.
TEST_F(RendererDrawVariants, EveryStateDrawsWhatTheGeneralProgramsDraw) {
  s.source = Source::Arcade;
  s.textureSets.push_back(ArcadeTables::set());
  s.textureSets[0].lightKnown = true;
  for (int k = 0; k < 32; ++k) {
    s.textureSets[0].diffuse[k] = 180;
    s.textureSets[0].ambient[k] = 40;
    s.textureSets[0].specScale[k] = 30;
    s.textureSets[0].specCtl[k] = static_cast<float>(k % 4);
  }
  Vertex shaded{};
  shaded.flags = kTextured;
  shaded.rect[2] = shaded.rect[3] = 2;
  shaded.color[0] = 4, shaded.color[1] = 9, shaded.color[2] = 17, shaded.color[3] = 3;
  shaded.pal = 1024;
  shaded.lodCoef = 3;
  Vertex translucent = shaded;
  translucent.flags |= 8;
  Vertex flat{};
  flat.pal = 2;
  addModel(s, 1, keyedAt(quad(10, -10 * kAspect, 2, -10, 10, 3, 3, shaded), 12));
  addModel(s, 2, keyedAt(quad(14, -2, 14 * kAspect, -14, 6, 5, 2, translucent), 9));
  addModel(s, 3, keyedAt(quad(20, -20 * kAspect, 20 * kAspect, -20, 20, 1, 1, flat), 30));

  TextureSet holed;
  holed.width = holed.height = 2;
  holed.pages.push_back({200, 40, 10, 255, 30, 220, 60, 100, 90, 90, 240, 128, 250, 250, 0, 254});
  holed.altPages.push_back({120, 120, 120, 255, 90, 90, 90, 100, 140, 140, 140, 128, 160, 160, 160, 254});
  TextureSet opaque;
  opaque.width = 2, opaque.height = 1;
  opaque.pages.push_back({10, 200, 30, 255, 220, 20, 90, 250});
  pc.textureSets = {holed, opaque};
  auto pcModel = [&](std::uint32_t id, Mesh m, int set) {
    m.textureSet = set;
    addModel(pc, id, std::move(m));
  };
  pcModel(10, quad(12, -12 * kAspect, 4, -12, 8, 2.5f, 2, pcTextured()), 0);
  pcModel(11, quad(8, -3, 8 * kAspect, -3, 8, 3, 1.5f, pcTextured()), 1);
  pcModel(12, quad(5000, -5000 * kAspect, 5000 * kAspect, -5000, 5000, 4, 4, pcTextured()), 1);
  pcModel(13, quad(16, -16 * kAspect, 0, -2, 16, 1, 1, pcFlat(30, 90, 200)), 0);
  r.upload(s);
  r.upload(pc);
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 5; ++k)
      for (int c = 0; c < 3; ++c) r.rampStops[i][k][c] = static_cast<float>(k * 0.2 + c * 0.05 + i * 0.1);
  Placement turned;
  turned.pos[0] = 1.5f;
  turned.rot[0] = 0.8f, turned.rot[2] = 0.6f, turned.rot[6] = -0.6f, turned.rot[8] = 0.8f;

  auto pcItem = [&](std::uint32_t id) {
    DrawItem d = item(pc, id);
    return d;
  };
  auto every = [](std::vector<DrawItem>& items, const std::function<void(DrawItem&)>& f) {
    for (DrawItem& d : items) f(d);
  };
  // Several states a frame, so that each value of each switch is drawn
  // once, apart from the switches it turns off (the grey look turns off the
  // rainbow's paths, Arcade Sort the key band's).
  const Frame frames[] = {
      {"plain", [](RenderOptions&, Camera&, std::vector<DrawItem>&) {}},
      {"plain depth, lit, board gamma, Dithered, culled", [](RenderOptions& o, Camera& c, std::vector<DrawItem>&) {
         c.keyBand = 0;
         o.lighting = 1, o.ambient = 0.25f, o.lightDir[0] = 0.3f, o.lightDir[2] = -0.9f, o.boardGamma = 1;
         o.transparency = 2, o.cull = 1;
       }},
      {"filtered, mipmapped, Clean Edges, grey look", [](RenderOptions& o, Camera&, std::vector<DrawItem>&) {
         o.filter = 1, o.mip = 1, o.transparency = 1, o.pcBilinear = 1, o.grey = 1;
         for (int k = 0; k < 64; ++k) o.sepia[k][0] = o.sepia[k][1] = o.sepia[k][2] = static_cast<std::uint8_t>(4 * k);
       }},
      {"automatic transparency, rainbow per item, blood rows, faded, dissolving, ramped",
       [](RenderOptions& o, Camera&, std::vector<DrawItem>& items) {
         o.transparencyAuto = 1, o.filter = 1;
         o.rainbow = 1, o.rainbowPhase = 0.3f, o.bloodRowMask = 0x16;
         items[0].bloodHue = 2.5f;
         items[0].fade = 0.5f, items[1].dissolve = 0.4f, items[4].ramp = 0, items[5].ramp = 1, items[4].fade = 0.7f;
       }},
      {"one hue from the game's table, tinted, hued, flat, palette over, pulled, pushed, turned",
       [&](RenderOptions& o, Camera&, std::vector<DrawItem>& items) {
         o.rainbow = 2, o.rainbowGame = 1, o.rainbowSync = 5;
         for (int k = 0; k < 90; ++k) o.rainbowTable[k][0] = o.rainbowTable[k][1] = static_cast<float>(k) / 90;
         items[4].pcTint = 0x3C1F, items[0].bloodHue = 0.4f, items[1].flat = 2, items[2].palOver = 0x801F;
         items[0].floorPull = 1, items[0].floorY = 5, items[1].floorPull = 2, items[2].floorPull = 3;
         items[4].push = 2, items[5].placement = &turned, items[0].depthBias = 0.001f;
       }},
      {"custom colour, decals, backgrounds, keyless, keyed, side strips",
       [&](RenderOptions& o, Camera&, std::vector<DrawItem>& items) {
         o.rainbow = 3, o.bloodRgb[0] = 0.9f, o.bloodRgb[1] = 0.2f;
         items[1].decal = true, items[6].background = true, items[2].keyless = true, items[4].pcKeyed = true;
         every(items, [](DrawItem& d) { d.sideOnly = true; });
         items[0].sideOnly = items[4].sideOnly = false;
       }},
      {"Arcade Sort", [](RenderOptions&, Camera&, std::vector<DrawItem>&) {}, 1},
      {"depth pre-pass", [](RenderOptions&, Camera& c, std::vector<DrawItem>&) { c.keyBand = 0; }, 0, true},
      {"debug ids and ties", [&](RenderOptions&, Camera&, std::vector<DrawItem>&) {
         r.debugIds = true, r.debugTie = 1;
       }},
  };
  for (const Frame& f : frames) {
    RenderOptions o;
    Camera camera = straightAhead();
    std::vector<DrawItem> items = {item(s, 1), item(s, 2), item(s, 3), pcItem(10), pcItem(11), pcItem(12), pcItem(13)};
    f.change(o, camera, items);
    setDrawDepth(f.drawDepth);
    setDepthPrepass(f.prepass);
    auto frame = [&](bool general) {
      r.generalPrograms = general;
      return r.drawToImage(items, camera, kW, kH, o);
    };
    const std::size_t before = r.programCount();
    const std::vector<std::uint8_t> variants = frame(false);
    const std::size_t built = r.programCount();
    EXPECT_GT(built, before) << f.what << ": the frame's variants are new";
    EXPECT_EQ(frame(true), variants) << f.what;
    EXPECT_EQ(frame(false), variants) << f.what;
    EXPECT_EQ(r.programCount(), built) << f.what << ": a variant is built once";
    r.debugIds = false, r.debugTie = 0;
  }
}

}  // namespace
}  // namespace vesk::test

// The world program's lighting and colour steps on a real context: the
// board's per-polygon lighting with its highlight, an item's own light, the
// simple light factor, the Ruvarad Ezavo palette entry, blood rows, the
// wound tint, the grey look with its sepia table on both paths, and the PC
// path's marked blood texels and tint. Every picture is compared with the
// shading formulas worked out here on the CPU.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/render/renderer_fixture.h"

namespace {

using namespace vesk;
using namespace vesk::test;

using Colour = std::array<float, 3>;

float fract(float x) { return x - std::floor(x); }
float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
float maxOf(const Colour& c) { return std::max(c[0], std::max(c[1], c[2])); }

void expectColour(const Rgb& got, const Colour& want, const std::string& what) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  EXPECT_NEAR(got.r, byte(want[0]), 1) << what;
  EXPECT_NEAR(got.g, byte(want[1]), 1) << what;
  EXPECT_NEAR(got.b, byte(want[2]), 1) << what;
}

// Where the item of the colour tests stands: its offset moves the per-item
// hue.
constexpr float kOffset[3] = {5, -3, 30};

// A quad over the whole view at depth 10, for an item placed at `at`.
Mesh wholeView(const Vertex& v, const float* at = nullptr) {
  const float zero[3] = {};
  if (!at) at = zero;
  return quad(10 - at[2], -10 * kAspect - at[0], 10 * kAspect - at[0], -10 - at[1], 10 - at[1], 1,
              1, v);
}

// The world point under pixel (x, y) (top row first) of a quad at depth 10
// seen through straightAhead().
std::array<float, 3> worldAt(int x, int y) {
  return {((static_cast<float>(x) + 0.5f) / kW * 2 - 1) * 10 * kAspect,
          (1 - (static_cast<float>(y) + 0.5f) / kH * 2) * 10, 10};
}

// The game's 90-colour rainbow for the table mode: no colour reaches 1, so
// the blood rows' scaling by the brightest channel shows.
void fillGameTable(RenderOptions& o) {
  for (int i = 0; i < 90; ++i) {
    o.rainbowTable[i][0] = 0.5f * static_cast<float>(i) / 89;
    o.rainbowTable[i][1] = 0.5f - 0.5f * static_cast<float>(i) / 89;
    o.rainbowTable[i][2] = 0.25f + 0.002f * static_cast<float>(i);
  }
}

void fillSepia(RenderOptions& o) {
  for (int i = 0; i < 64; ++i) {
    o.sepia[i][0] = static_cast<std::uint8_t>(i * 4);
    o.sepia[i][1] = static_cast<std::uint8_t>(255 - i * 4);
    o.sepia[i][2] = static_cast<std::uint8_t>((i * 53) & 255);
  }
}

// The hue's colour: three triangle waves a third of a turn apart.
Colour hueColour(float h) {
  const float shift[3] = {0, 2.0f / 3, 1.0f / 3};
  Colour c;
  for (int k = 0; k < 3; ++k)
    c[k] = std::clamp(std::abs(fract(h + shift[k]) * 6 - 3) - 1, 0.0f, 1.0f);
  return c;
}

// The Ruvarad Ezavo colour of an item at `offset` with the blood hue
// `bodyHue`; (1, 1, 1) when the frame has none.
Colour rainbowOf(const RenderOptions& o, const float* offset, float bodyHue) {
  if (o.rainbow == 3) return {o.bloodRgb[0], o.bloodRgb[1], o.bloodRgb[2]};
  if (o.rainbow != 1 && o.rainbow != 2) return {1, 1, 1};
  const float perItem[3] = {0.0043f, 0.0029f, 0.0061f};
  float h = o.rainbowPhase + (o.rainbow == 1 ? dot3(offset, perItem) : 0);
  if (bodyHue >= 0 && bodyHue < 1)
    h = bodyHue;
  else if (bodyHue >= 2 && o.rainbow == 1)
    h = o.rainbowPhase + fract(bodyHue);
  if (o.rainbowGame != 1) return hueColour(h);
  const float s = fract(h) * 90;
  const int i = static_cast<int>(s) % 90, j = (i + 1) % 90;
  const float f = s - std::floor(s);
  Colour c;
  for (int k = 0; k < 3; ++k)
    c[k] = o.rainbowTable[i][k] + (o.rainbowTable[j][k] - o.rainbowTable[i][k]) * f;
  return c;
}

// What the vertex stage hands on of an arcade polygon: its colour rows and
// whether it is the blood entry drawn in the rainbow colour.
struct ArcadePolygon {
  int rows[3];
  bool rainbowEntry;
};

ArcadePolygon arcadePolygon(const TextureSet& t, const std::vector<std::uint16_t>& animated,
                            int pal, const int* ownRows, const RenderOptions& o) {
  ArcadePolygon p{{ownRows[0], ownRows[1], ownRows[2]}, false};
  if (pal >= 1024) return p;
  auto rows555 = [&](std::uint16_t w) {
    p.rows[0] = w & 31, p.rows[1] = (w >> 5) & 31, p.rows[2] = (w >> 10) & 31;
  };
  rows555(t.basePalette[static_cast<std::size_t>(pal)]);
  if (o.grey == 1 && (pal < 8 || pal >= 24)) {
    const int g = ((p.rows[0] + p.rows[1] + p.rows[2]) / 3) & 0x1E;
    p.rows[0] = p.rows[1] = p.rows[2] = g;
  }
  const bool synced = o.rainbowSync >= 0 && o.rainbow != 0 && o.rainbow != 3 && pal == 1023;
  const std::uint16_t word = animated[static_cast<std::size_t>(synced ? o.rainbowSync : pal)];
  if (word & 0x8000) rows555(word);
  p.rainbowEntry = pal == 1023 && o.grey == 0 && o.rainbowSync < 0 && o.rainbow != 0;
  return p;
}

// The board's colour of a pixel of brightness b: the translation table's
// rows, the rainbow entry, blood rows, the grey look, the output curve, the
// wound tint and the fade.
Colour arcadeColour(const TextureSet& t, const RenderOptions& o, int b, const ArcadePolygon& p,
                    const Colour& rainbow, float bodyHue, int black, float fade = 1) {
  auto byte = [&](int row) {
    return static_cast<int>(t.xlat[static_cast<std::size_t>(row * 256 + b)]);
  };
  auto x = [&](int row) { return static_cast<float>(byte(row)) / 255; };
  Colour c = {x(p.rows[0]), x(32 + p.rows[1]), x(64 + p.rows[2])};
  if (p.rainbowEntry)
    for (int k = 0; k < 3; ++k) c[k] = x(32 * k) + (x(32 * k + 31) - x(32 * k)) * rainbow[k];
  int coloured = 0;
  if ((o.rainbow == 1 || o.rainbow == 2) && o.bloodRowMask != 0 && o.grey == 0 && bodyHue < 6) {
    const float top = std::max(maxOf(rainbow), 0.001f);
    for (int k = 0; k < 3; ++k) {
      const int r = p.rows[k];
      if (r >= 32 || ((static_cast<unsigned>(o.bloodRowMask) >> r) & 1) == 0) continue;
      const float x0 = x(r), x1 = x(32 + r), x2 = x(64 + r);
      const float lo = std::min(x0, std::min(x1, x2)), hi = std::max(x0, std::max(x1, x2));
      c[k] = (lo + (hi - lo) * rainbow[k] / top) * top;
      ++coloured;
    }
  }
  if (o.grey == 1)
    for (int k = 0; k < 3; ++k) {
      const int s = byte(p.rows[k]) + byte(32 + p.rows[k]) + byte(64 + p.rows[k]);
      c[k] = static_cast<float>(o.sepia[std::clamp((s / 3) >> 2, 0, 63)][k]) / 255;
    }
  if (o.boardGamma)
    for (float& v : c) {
      const float lo = static_cast<float>(black);
      v = std::max((std::round(v * 255) - lo) / (255 - lo), 0.0f);
    }
  if (o.rainbow != 0 && bodyHue >= 0 && bodyHue < 4 && o.grey == 0 && coloured < 3) {
    const float m = std::max(c[1], c[2]);
    const float s = (c[0] - m) / std::max(c[0], 0.001f);
    const float weight =
        smoothstep(0.55f, 0.75f, s) * (c[0] >= 0.06f ? 1.0f : 0.0f) *
        (1 - smoothstep(0.15f, 0.3f, std::abs(c[1] - c[2]) / std::max(c[0], 0.001f)));
    const Colour tinted = {m + (c[0] - m) * rainbow[0], m + (c[0] - m) * rainbow[1],
                           m + (c[0] - m) * rainbow[2]};
    for (int k = 0; k < 3; ++k) c[k] += (tinted[k] - c[k]) * weight;
  }
  for (float& v : c) v *= fade;
  return c;
}

// The PC edition's grey look of a colour.
Colour greyLook(const RenderOptions& o, const Colour& c) {
  const int level = static_cast<int>(std::lround((c[0] + c[1] + c[2]) * 255 / 3));
  const auto& s = o.sepia[std::clamp(level >> 2, 0, 63)];
  return {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f};
}

class RendererDrawShading : public RendererFixture {
 protected:
  // One arcade colour case: a flat polygon of palette entry pal (1024: its
  // own rows) under the frame's rainbow, grey and curve settings.
  struct ColourCase {
    const char* what;
    int pal = 1024;
    int rows[3] = {};
    int rainbow = 0;
    float bodyHue = -1;
    int mask = 0;  // blood rows
    std::uint8_t grey = 0;
    std::uint8_t table = 0;  // the game's rainbow table
    int sync = -1;           // the animated entry the blood follows
    std::uint8_t curve = 0;  // the board's output curve
    float phase = 0.1f;
  };

  // The arcade set of the colour cases: the fixture's tables with rows 1 and
  // 2 of brightness 63 made into two dark reds either side of the wound
  // tint's brightness edge, palette entries either side of the grey look's
  // animated range, the blood entry 1023, and animated words for the blood
  // entry to follow.
  void drawColourCases(const std::vector<ColourCase>& cases) {
    s.source = vesk::Source::Arcade;
    TextureSet t = ArcadeTables::set();
    const std::uint8_t dark[3] = {14, 2, 1}, justRed[3] = {16, 2, 1};
    for (int k = 0; k < 3; ++k) {
      t.xlat[static_cast<std::size_t>((32 * k + 1) * 256 + 63)] = dark[k];
      t.xlat[static_cast<std::size_t>((32 * k + 2) * 256 + 63)] = justRed[k];
    }
    for (const int entry : {7, 8, 12, 23, 24})
      t.basePalette[static_cast<std::size_t>(entry)] = 20 | (2 << 5) | (9 << 10);
    t.basePalette[1022] = 7 | (8 << 5) | (9 << 10);
    t.basePalette[1023] = 2 | (4 << 5) | (6 << 10);
    s.textureSets.push_back(t);
    std::vector<std::uint16_t> animated(1024, 0);
    animated[1009] = 0x8000 | 20 | (25 << 5) | (30 << 10);
    animated[1023] = 11 | (12 << 5) | (13 << 10);  // no bit 15: the set's entry stays
    r.setPaletteAnimation(animated.data());

    std::uint32_t id = 1;
    for (const ColourCase& c : cases) {
      Vertex v{};
      v.pal = static_cast<std::uint16_t>(c.pal);
      v.lodCoef = 31;
      for (int k = 0; k < 3; ++k) v.color[k] = static_cast<std::uint8_t>(c.rows[k]);
      addModel(s, id++, wholeView(v, kOffset));
    }
    r.upload(s);
    Placement placed;
    std::copy(kOffset, kOffset + 3, placed.pos);
    fillGameTable(options);
    fillSepia(options);
    options.bloodRgb[0] = 0.2f, options.bloodRgb[1] = 0.5f, options.bloodRgb[2] = 0.9f;

    id = 1;
    for (const ColourCase& c : cases) {
      options.rainbow = c.rainbow;
      options.bloodRowMask = c.mask;
      options.grey = c.grey;
      options.rainbowGame = c.table;
      options.rainbowSync = c.sync;
      options.boardGamma = c.curve;
      options.rainbowPhase = c.phase;
      DrawItem d = item(s, id++);
      d.placement = &placed;
      d.bloodHue = c.bodyHue;
      const std::vector<std::uint8_t> image = r.drawToImage({d}, straightAhead(), kW, kH, options);
      ASSERT_EQ(image.size(), std::size_t(kW * kH * 3)) << c.what;
      const ArcadePolygon p = arcadePolygon(t, animated, c.pal, c.rows, options);
      const Colour want = arcadeColour(t, options, 63, p, rainbowOf(options, kOffset, c.bodyHue),
                                       c.bodyHue, vesk::blackLevel());
      expectColour(pixel(image, 5, 4), want, c.what);
      expectColour(pixel(image, 26, 12), want, c.what);
    }
  }
};

// The board's lighting of a polygon from its set's tables: diffuse and
// ambient of its parameter index, a highlight raised to the power that the
// control value gives, a light that reaches only the side it comes from,
// clamped to 0..255; the simple light factor when the set's lighting is not
// known; full brightness without lighting. The shading normal leans to the
// right, so the pixels right of world x 13.3 see the polygon from behind.
TEST_F(RendererDrawShading, BoardLightingFollowsTheSetsTables) {
  s.source = vesk::Source::Arcade;
  TextureSet tables = ArcadeTables::set();
  for (int i = 0; i < 32; ++i) {
    tables.diffuse[i] = 100.5f + 3.0f * static_cast<float>(i);
    tables.ambient[i] = 10.25f + static_cast<float>(i);
    tables.specScale[i] = 41.3f + 5.0f * static_cast<float>(i);
    tables.specCtl[i] = static_cast<float>(i % 8);
  }
  tables.diffuse[31] = 400;   // past 255
  tables.ambient[30] = -200;  // below 0
  tables.luma[3 * 8] = 60;    // shade 3 of luma row 0
  constexpr float kNormal[3] = {0.6f, 0, -0.8f};
  struct Case {
    const char* what;
    bool lighting, known, textured;
    int index;
    float light[3];
    float normalLength = 1;  // the simple light factor normalizes it
  };
  const Case cases[] = {
      {"lighting off", false, true, false, 2, {-0.5f, 0.1f, 0.7f}},
      {"simple light factor", true, false, false, 2, {-0.5f, 0.1f, 0.7f}, 1.25f},
      {"normal shorter than 0.1", true, false, false, 2, {-0.5f, 0.1f, 0.7f}, 0.05f},
      {"control 2: highlight squared", true, true, false, 2, {-0.5f, 0.1f, 0.7f}},
      {"control 1: highlight as it is", true, true, false, 1, {-0.5f, 0.1f, 0.7f}},
      {"control 4: fourth power", true, true, false, 4, {-0.5f, 0.1f, 0.7f}},
      {"control 7: eighth power", true, true, false, 7, {-0.5f, 0.1f, 0.7f}},
      {"control 0: no highlight", true, true, false, 8, {-0.5f, 0.1f, 0.7f}},
      {"light from the other side", true, true, false, 2, {0.5f, 0.1f, -0.7f}},
      {"clamped at 255", true, true, false, 31, {-0.5f, 0.1f, 0.7f}},
      {"clamped at 0", true, true, false, 30, {-0.5f, 0.1f, 0.7f}},
      {"textured: through the luma table", true, true, true, 2, {-0.5f, 0.1f, 0.7f}},
      {"textured, simple light factor", true, false, true, 2, {-0.5f, 0.1f, 0.7f}, 1.25f},
  };
  const int ownRows[3] = {4, 9, 17};
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    TextureSet t = tables;
    t.lightKnown = c.known;
    std::copy(c.light, c.light + 3, t.light);
    s.textureSets.push_back(t);
    Vertex v{};
    v.flags =
        static_cast<std::uint16_t>((c.textured ? kTextured : 0) | (c.index << vflag::kLightShift));
    v.rect[2] = 1, v.rect[3] = 1;
    v.pal = c.textured ? 1024 : 5;
    v.lodCoef = 31;
    for (int k = 0; k < 3; ++k) v.color[k] = static_cast<std::uint8_t>(ownRows[k]);
    Mesh m = wholeView(v);
    for (Vertex& corner : m.vertices)
      for (int k = 0; k < 3; ++k) corner.nrm[k] = kNormal[k] * c.normalLength;
    m.textureSet = static_cast<std::int32_t>(id - 1);
    addModel(s, id++, std::move(m));
  }
  r.upload(s);
  const float lightDir[3] = {0, 3, -4};  // normalized by the draw
  std::copy(lightDir, lightDir + 3, options.lightDir);
  options.ambient = 0.25f;

  const float camFwd[3] = {0, 0, 1};
  id = 1;
  for (const Case& c : cases) {
    options.lighting = c.lighting;
    const TextureSet& t = s.textureSets[id - 1];
    const std::vector<std::uint8_t> image =
        r.drawToImage({item(s, id++)}, straightAhead(), kW, kH, options);
    ASSERT_EQ(image.size(), std::size_t(kW * kH * 3)) << c.what;
    for (const int x : {4, 30}) {
      const std::array<float, 3> toPixel = worldAt(x, 8);
      float polyLuma = 255;
      if (c.lighting && !c.known && c.normalLength >= 0.1f) {
        const float dir[3] = {0, 0.6f, -0.8f};
        polyLuma = 255 * (options.ambient + (1 - options.ambient) * std::abs(dot3(kNormal, dir)));
      } else if (c.lighting && c.known) {
        const float dotl = dot3(kNormal, c.light), dotp = dot3(kNormal, toPixel.data());
        const float l = dotl * dotp < 0 ? 0 : std::abs(dotl);
        float spec = 0;
        const int ctl = static_cast<int>(t.specCtl[c.index]);
        if (ctl != 0) {
          float reflected[3];
          for (int k = 0; k < 3; ++k) reflected[k] = 2 * dotl * kNormal[k] - c.light[k];
          spec = std::max(dot3(reflected, camFwd), 0.0f);
          for (const int step : {ctl >> 1, ctl >> 2, (ctl + 1) >> 3})
            if (step != 0) spec *= spec;
          spec *= t.specScale[c.index];
        }
        polyLuma = std::floor(
            std::clamp(l * t.diffuse[c.index] + t.ambient[c.index] + spec, 0.0f, 255.0f));
      }
      const int b = c.textured ? std::min(static_cast<int>(60 * polyLuma / 256), 63)
                               : static_cast<int>(polyLuma) >> 2;
      const ArcadePolygon p{
          {c.textured ? ownRows[0] : 3, c.textured ? ownRows[1] : 7, c.textured ? ownRows[2] : 11},
          false};
      const Colour want = arcadeColour(t, options, b, p, {1, 1, 1}, -1, vesk::blackLevel());
      expectColour(pixel(image, x, 8), want,
                   std::string(c.what) + " at column " + std::to_string(x));
    }
  }
}

// An item's own light replaces its set's light vector for that item only:
// the next item of the same set is lit by the set's vector again.
TEST_F(RendererDrawShading, OwnLightStaysWithItsItem) {
  s.source = vesk::Source::Arcade;
  TextureSet t = ArcadeTables::set();
  t.lightKnown = true;
  t.light[0] = 0, t.light[1] = 0, t.light[2] = 0.6f;  // lights the side the camera sees
  t.diffuse[0] = 101, t.ambient[0] = 10.5f;
  s.textureSets.push_back(t);
  Vertex v{};
  v.pal = 5;
  v.lodCoef = 31;
  addModel(s, 1, quad(10, -10 * kAspect, 0, -10, 10, 1, 1, v));  // left half
  addModel(s, 2, quad(10, 0, 10 * kAspect, -10, 10, 1, 1, v));   // right half
  r.upload(s);
  options.lighting = 1;
  DrawItem own = item(s, 1);
  own.ownLight = true;
  own.light[2] = -1;  // from behind: ambient only
  const std::vector<std::uint8_t> image =
      r.drawToImage({own, item(s, 2)}, straightAhead(), kW, kH, options);
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
  const ArcadePolygon p{{3, 7, 11}, false};
  // polyLuma: 10.5 (ambient) with the own light, 0.6 x 101 + 10.5 = 71.1 with the set's.
  expectColour(pixel(image, 6, 8), arcadeColour(t, options, 10 >> 2, p, {1, 1, 1}, -1, 64),
               "the own light");
  expectColour(pixel(image, 26, 8), arcadeColour(t, options, 71 >> 2, p, {1, 1, 1}, -1, 64),
               "the set's light");
}

// Palette entry 1023 is the blood entry: with Ruvarad Ezavo on, each channel
// runs from its row 0 to its row 31 by the rainbow colour (per item, one
// hue, the creature's hue, the game's table, the custom colour); the grey
// look, a synced animated entry and Ruvarad Ezavo off leave the entry's
// own colour.
TEST_F(RendererDrawShading, RuvaradEzavoEntryTakesTheRainbowColour) {
  drawColourCases({
      {.what = "off: the entry's own colour", .pal = 1023},
      {.what = "one hue", .pal = 1023, .rainbow = 2},
      {.what = "a hue per item", .pal = 1023, .rainbow = 1},
      {.what = "the custom colour", .pal = 1023, .rainbow = 3},
      {.what = "the creature's own hue", .pal = 1023, .rainbow = 1, .bodyHue = 0.7f},
      {.what = "cycling with an offset", .pal = 1023, .rainbow = 1, .bodyHue = 2.25f},
      {.what = "one hue ignores the cycling offset", .pal = 1023, .rainbow = 2, .bodyHue = 2.25f},
      {.what = "a hue of 1 to 2 counts as none", .pal = 1023, .rainbow = 1, .bodyHue = 1.5f},
      {.what = "the game's table", .pal = 1023, .rainbow = 2, .table = 1},
      {.what = "the table wraps around", .pal = 1023, .rainbow = 2, .table = 1, .phase = 0.995f},
      {.what = "synced to an animated entry", .pal = 1023, .rainbow = 2, .sync = 1009},
      {.what = "sync needs a rainbow mode", .pal = 1023, .rainbow = 3, .sync = 1009},
      {.what = "another entry", .pal = 1022, .rainbow = 2},
  });
}

// Blood rows: a channel whose colour row is marked in the mask runs over the
// span of that row's three translated values, in the rainbow colour scaled
// by its brightest channel; only for Ruvarad Ezavo per item or one hue,
// without the grey look, and for creature hues below 6.
TEST_F(RendererDrawShading, BloodRowsTakeTheRainbowColour) {
  const int red = (1 << 4) | (1 << 17);
  drawColourCases({
      {.what = "red and blue rows", .rows = {4, 9, 17}, .rainbow = 2, .mask = red},
      {.what = "a hue per item", .rows = {4, 9, 17}, .rainbow = 1, .mask = red},
      {.what = "all three rows", .rows = {4, 9, 17}, .rainbow = 2, .mask = red | (1 << 9)},
      {.what = "the table, scaled by its top",
       .rows = {4, 9, 17},
       .rainbow = 2,
       .mask = red,
       .table = 1},
      {.what = "row 31, the mask's top bit",
       .rows = {31, 9, 17},
       .rainbow = 2,
       .mask = static_cast<int>(0x80000000u)},
      {.what = "blood rows only (hue 4 to 6)",
       .rows = {4, 9, 17},
       .rainbow = 1,
       .bodyHue = 5.5f,
       .mask = red},
      {.what = "wounds as painted (hue 6 up)",
       .rows = {4, 9, 17},
       .rainbow = 1,
       .bodyHue = 6.5f,
       .mask = red},
      {.what = "no mask", .rows = {4, 9, 17}, .rainbow = 2},
      {.what = "the custom colour", .rows = {4, 9, 17}, .rainbow = 3, .mask = red},
      {.what = "Ruvarad Ezavo off", .rows = {4, 9, 17}, .mask = red},
  });
}

// The wound tint moves the reds of a creature (a strong red over equal
// green and blue) toward the rainbow colour, after the output curve; not
// with Ruvarad Ezavo off, without a creature hue of 0 to 4, or when blood
// rows coloured all three channels.
TEST_F(RendererDrawShading, WoundTintRecoloursReds) {
  drawColourCases({
      {.what = "a deep red: weight 1", .rows = {5, 20, 25}, .rainbow = 3, .bodyHue = 0.5f},
      {.what = "less red: about half", .rows = {5, 25, 30}, .rainbow = 3, .bodyHue = 0.5f},
      {.what = "green and blue apart", .rows = {5, 19, 30}, .rainbow = 3, .bodyHue = 0.5f},
      {.what = "green and blue far apart", .rows = {5, 15, 30}, .rainbow = 3, .bodyHue = 0.5f},
      {.what = "too dark", .rows = {1, 1, 1}, .rainbow = 3, .bodyHue = 0.5f},
      {.what = "just bright enough", .rows = {2, 2, 2}, .rainbow = 3, .bodyHue = 0.5f},
      {.what = "the creature's hue", .rows = {5, 20, 25}, .rainbow = 2, .bodyHue = 0.5f},
      {.what = "cycling (hue 2 to 4)", .rows = {5, 20, 25}, .rainbow = 1, .bodyHue = 3.5f},
      {.what = "blood rows only (hue 4 to 6)", .rows = {5, 20, 25}, .rainbow = 1, .bodyHue = 4.5f},
      {.what = "no creature hue", .rows = {5, 20, 25}, .rainbow = 3},
      {.what = "Ruvarad Ezavo off", .rows = {5, 20, 25}, .bodyHue = 0.5f},
      {.what = "after two blood rows",
       .rows = {5, 20, 25},
       .rainbow = 2,
       .bodyHue = 0.0f,
       .mask = (1 << 5) | (1 << 20)},
      {.what = "not after three",
       .rows = {5, 20, 25},
       .rainbow = 2,
       .bodyHue = 0.0f,
       .mask = (1 << 5) | (1 << 20) | (1 << 25)},
      {.what = "after the output curve",
       .rows = {5, 20, 25},
       .rainbow = 3,
       .bodyHue = 0.5f,
       .curve = 1},
  });
}

// The grey look on the arcade path: palette entries below 8 and from 24 up
// are greyed to even rows first, 8 to 23 keep theirs; then each channel
// takes its sepia colour from the mean of its row's three translated
// values. Ruvarad Ezavo, blood rows and the wound tint give way to it.
TEST_F(RendererDrawShading, ArcadeGreyLookUsesTheSepiaTable) {
  const int red = (1 << 5) | (1 << 20);
  drawColourCases({
      {.what = "entry 5 greyed", .pal = 5, .grey = 1},
      {.what = "entry 7 greyed", .pal = 7, .grey = 1},
      {.what = "entry 8 keeps its rows", .pal = 8, .grey = 1},
      {.what = "entry 23 keeps its rows", .pal = 23, .grey = 1},
      {.what = "entry 24 greyed", .pal = 24, .grey = 1},
      {.what = "the polygon's own rows", .rows = {4, 9, 17}, .grey = 1},
      {.what = "the blood entry", .pal = 1023, .rainbow = 2, .grey = 1},
      {.what = "blood rows and wound tint",
       .rows = {5, 20, 25},
       .rainbow = 2,
       .bodyHue = 0.5f,
       .mask = red,
       .grey = 1},
      {.what = "before the output curve", .pal = 12, .grey = 1, .curve = 1},
      {.what = "grey off", .pal = 5},
  });
}

// A PC page of eight texels, one a column band of four pixels: alpha 254
// to 243 marks blood texels, which move toward the rainbow colour by
// (1 - alpha) x 51; then the item's tint takes each texel's brightest
// channel; then the grey look. Flat polygons take neither the blood nor
// the tint.
TEST_F(RendererDrawShading, PcBloodTexelsTintAndGreyLook) {
  const std::uint8_t texels[8][4] = {{200, 100, 50, 255}, {200, 100, 50, 254}, {200, 100, 50, 252},
                                     {200, 100, 50, 250}, {120, 180, 60, 245}, {120, 180, 60, 243},
                                     {120, 180, 60, 242}, {120, 180, 60, 127}};
  TextureSet t;
  t.width = 8, t.height = 1;
  t.pages.emplace_back(&texels[0][0], &texels[0][0] + 32);
  s.textureSets.push_back(t);
  Mesh page = wholeView(pcTextured(), kOffset);
  for (Vertex& corner : page.vertices) corner.uv[0] *= 8;
  addModel(s, 1, std::move(page));
  addModel(s, 2, wholeView(pcFlat(90, 60, 29), kOffset));
  r.upload(s);
  Placement placed;
  std::copy(kOffset, kOffset + 3, placed.pos);
  fillSepia(options);
  options.rainbowPhase = 0.1f;
  options.bloodRgb[0] = 0.2f, options.bloodRgb[1] = 0.5f, options.bloodRgb[2] = 0.9f;
  options.clearColor[2] = 1;  // where the cut leaves a texel out

  constexpr std::uint16_t kTint = 31 | (16 << 5) | (4 << 10);
  struct Case {
    const char* what;
    int rainbow;
    float bodyHue;
    std::uint16_t tint;
    std::uint8_t grey;
  };
  const Case cases[] = {
      {"Ruvarad Ezavo off: as painted", 0, -1, 0, 0},
      {"one hue", 2, -1, 0, 0},
      {"a hue per item", 1, -1, 0, 0},
      {"the creature's own hue", 2, 0.3f, 0, 0},
      {"the custom colour leaves the texels", 3, -1, 0, 0},
      {"tint", 0, -1, kTint, 0},
      {"blood, then the tint", 2, -1, kTint, 0},
      {"grey look", 0, -1, 0, 1},
      {"tint, then the grey look", 2, -1, kTint, 1},
  };
  for (const Case& c : cases) {
    options.rainbow = c.rainbow;
    options.grey = c.grey;
    std::vector<DrawItem> items = {item(s, 1), item(s, 2)};
    for (DrawItem& d : items) d.placement = &placed, d.bloodHue = c.bodyHue, d.pcTint = c.tint;
    const Colour rainbow = rainbowOf(options, kOffset, c.bodyHue);
    const std::vector<std::uint8_t> textured =
        r.drawToImage({items[0]}, straightAhead(), kW, kH, options);
    ASSERT_EQ(textured.size(), std::size_t(kW * kH * 3)) << c.what;
    for (int k = 0; k < 8; ++k) {
      const std::string what = std::string(c.what) + ", texel " + std::to_string(k);
      const Rgb got = pixel(textured, 4 * k + 2, 8);
      const float alpha = texels[k][3] / 255.0f;
      if (alpha < 0.5f) {
        expectColour(got, {0, 0, 1}, what + " (cut)");
        continue;
      }
      Colour want = {texels[k][0] / 255.0f, texels[k][1] / 255.0f, texels[k][2] / 255.0f};
      if (alpha > 0.95f && alpha < 0.999f && c.rainbow != 0 && c.rainbow != 3) {
        const float f = std::clamp((1 - alpha) * 51, 0.0f, 1.0f);
        for (int ch = 0; ch < 3; ++ch) want[ch] += (want[ch] * rainbow[ch] - want[ch]) * f;
      }
      if (c.tint) {
        const float top = maxOf(want);
        const int tint[3] = {c.tint & 31, (c.tint >> 5) & 31, (c.tint >> 10) & 31};
        for (int ch = 0; ch < 3; ++ch) want[ch] = static_cast<float>(tint[ch]) / 31 * top;
      }
      if (c.grey) want = greyLook(options, want);
      expectColour(got, want, what);
    }
    const Colour flat = {90 / 255.0f, 60 / 255.0f, 29 / 255.0f};
    expectColour(pixel(r.drawToImage({items[1]}, straightAhead(), kW, kH, options), 9, 9),
                 c.grey ? greyLook(options, flat) : flat, std::string(c.what) + ", flat polygon");
  }
}

// A PC set that brings grey copies of its pages draws those as they are
// under the grey look, not through the sepia table.
TEST_F(RendererDrawShading, PcGreyPagesAreDrawnAsTheyAre) {
  TextureSet t;
  t.width = 1, t.height = 1;
  t.pages.push_back({200, 10, 20, 255});
  t.altPages.push_back({70, 71, 72, 255});
  s.textureSets.push_back(t);
  addModel(s, 1, wholeView(pcTextured()));
  r.upload(s);
  fillSepia(options);
  struct Case {
    std::uint8_t grey;
    Rgb want;
  };
  for (const Case& c : {Case{0, {200, 10, 20}}, Case{1, {70, 71, 72}}}) {
    options.grey = c.grey;
    const Rgb got = pixel(r.drawToImage({item(s, 1)}, straightAhead(), kW, kH, options), 16, 8);
    EXPECT_EQ(got.r, c.want.r) << "grey " << int(c.grey);
    EXPECT_EQ(got.g, c.want.g) << "grey " << int(c.grey);
    EXPECT_EQ(got.b, c.want.b) << "grey " << int(c.grey);
  }
}

}  // namespace

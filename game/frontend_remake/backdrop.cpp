// The remake look's backdrop: PC sprite 209 behind every remake page, slowly
// zooming and panning, greyed, darkened, tinted towards the accent colour
// and shaded by a vignette. CPU mode draws it at one RGB pixel a logical
// unit (the compositor scales it up under the page); layered mode describes
// it to the GPU. Also the backdrop layers under the classic Gallery and
// Scenes pages, the offline picture of front-end screenshots, the base
// picture of the settings previews, and the classic pages' backdrop over a
// picture in memory (the paused game's).
#include <algorithm>
#include <cmath>
#include <string>

#include "game/frontend/frontend.h"
#include "game/frontend/remake_layers.h"
#include "game/frontend_remake/row_pool.h"
#include "render/png.h"

namespace vesk::game {

namespace {

constexpr int kHeight = 480;                             // logical units
constexpr float kFlat[3] = {20, 16, 16};                 // no picture: this colour
constexpr int kShadeEdge = 48;                           // the shade's fade, units
constexpr float kShadeAlpha = 150;

// The view of the picture at a moment: the scale from picture pixels to
// logical units and the top-left corner of the view in scaled pixels.
struct Motion {
  double k = 1, offX = 0, offY = 0;
};

Motion motionAt(unsigned clockMs, int width, int aw, int ah) {
  const double t = clockMs / 1000.0;
  const double zoom = 1.08 + 0.04 * std::sin(0.05 * t);
  aw = std::max(aw, 1);
  ah = std::max(ah, 1);
  Motion m;
  m.k = std::max(double(width) / aw, double(kHeight) / ah) * zoom;
  const double spareW = aw * m.k - width, spareH = ah * m.k - kHeight;
  m.offX = spareW * (0.5 + 0.45 * std::sin(0.031 * t));
  m.offY = spareH * (0.5 + 0.45 * std::cos(0.023 * t));
  return m;
}

// The picture of tw x th, centred and cut to the menu's aspect, as texture
// coordinates with v running upwards: (u0, v0, u1, v1).
void coverCrop(int tw, int th, int width, float uv[4]) {
  const double ta = double(tw) / th, ca = double(width) / kHeight;
  const double hx = ta > ca ? 0.5 * ca / ta : 0.5, hy = ta > ca ? 0.5 : 0.5 * ta / ca;
  uv[0] = float(0.5 - hx);
  uv[1] = float(0.5 + hy);
  uv[2] = float(0.5 + hx);
  uv[3] = float(0.5 - hy);
}

// The two neighbours and the weight of the second along one axis of the
// bilinear sample at s (picture pixels) of an axis n pixels long.
struct Tap {
  int a = 0, b = 0;
  float f = 0;
};
Tap tapAt(double s, int n) {
  Tap t;
  t.a = s < 0 ? 0 : std::min(static_cast<int>(s), n - 1);
  t.b = std::min(t.a + 1, n - 1);
  t.f = static_cast<float>(std::clamp(s - t.a, 0.0, 1.0));
  return t;
}

void makeVignette(std::vector<std::uint8_t>& out, int width) {
  out.assign(std::size_t(width) * kHeight, 255);
  const double half = width / 2.0;
  for (int j = 0; j < kHeight; ++j)
    for (int i = 0; i < width; ++i) {
      const double dy = (j - 240) / 240.0, dx = (i - half) / half;
      const double k = (std::sqrt(0.8 * dx * dx + dy * dy) - 0.35) / 0.85;
      if (k >= 0)
        out[std::size_t(j) * width + i] =
            static_cast<std::uint8_t>((1 - 0.6 * std::pow(std::min(k, 1.0), 1.4)) * 255 + 0.5);
    }
}

// Puts `value` in `slot` for the rest of the scope and the old value back at
// its end.
template <class T>
struct Saved {
  T& slot;
  T old;
  Saved(T& s, T value) : slot(s), old(s) { slot = value; }
  ~Saved() { slot = old; }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;
};

}  // namespace

void Frontend::backdropTint(bool strong, float mul[3], float add[3]) const {
  backdropTintFor(accentColour, strong, mul, add);
}

void Frontend::backdropTintFor(unsigned accent, bool strong, float mul[3], float add[3]) {
  const float a = strong ? 1.0f : 0.3f;
  if (accent == kAccentRed) {
    mul[0] = 1 + 0.5f * a;
    mul[1] = mul[2] = 1 - 0.45f * a;
    add[0] = 14 * a;
    add[1] = add[2] = 0;
    return;
  }
  for (int c = 0; c < 3; ++c) {
    const float g = static_cast<float>((accent >> (16 - 8 * c)) & 0xFF) / 160.0f;
    mul[c] = (0.95f * g + 0.55f - 1) * a + 1;
    add[c] = 14 * g * a;
  }
}

bool Frontend::backdropStrong() const { return pageId != kMainMenu && pageId != kQuit && !quietBackdrop; }

bool Frontend::rBackground() {
  if (backdropArt.empty()) {
    backdropArt = menuSprites.image(209);
    logoPixels = menuSprites.image(212);
    logoW = menuSprites.width(212);
    logoH = menuSprites.height(212);
    if (logoW <= 0 || logoH <= 0 || logoPixels.size() < std::size_t(logoW) * std::size_t(logoH) * 4) logoW = 0;
    wordmarkW = 0;
    std::string error;
    if (!wordmarkFile.empty() && !readPngRgba(wordmarkFile, wordmarkW, wordmarkH, wordmarkPixels, error))
      wordmarkW = 0;
  }
  const int aw = menuSprites.width(209), ah = menuSprites.height(209);
  const bool usable = aw > 0 && ah > 0 && backdropArt.size() >= std::size_t(aw) * std::size_t(ah) * 4;
  const int width = logicalWidth;
  if (width <= 0) return false;
  if (vignetteWidth != width) {
    vignetteWidth = width;
    makeVignette(vignette, width);
  }
  const bool strong = backdropStrong();
  const Motion m = motionAt(clockMs, width, aw, ah);
  float mul[3], add[3];
  backdropTint(strong, mul, add);

  if (layered) {
    RemakeLayers& l = *layers;
    std::copy(mul, mul + 3, l.backdropMul);
    std::copy(add, add + 3, l.backdropAdd);
    l.backdropAlpha = std::clamp(liveFade, 0.0f, 1.0f);
    l.fromTexture = liveFromTexture;
    if (liveFromTexture != 0 && liveFromW > 0 && liveFromH > 0) coverCrop(liveFromW, liveFromH, width, l.fromUv);
    l.fromPicture = 0;
    l.backdropGrey = 0;
    if (liveTexture != 0 && liveW > 0 && liveH > 0) {
      l.backdropTexture = liveTexture;
      l.backdropW = liveW;
      l.backdropH = liveH;
      l.backdropPixels = nullptr;
      l.backdropStamp = 0;
      coverCrop(liveW, liveH, width, l.backdropUv);
      return false;
    }
    l.backdropAlpha = 1.0f;
    l.backdropTexture = 0;
    if (liveWaiting) {
      l.backdropPixels = nullptr;
      l.backdropW = l.backdropH = 0;
      l.backdropStamp = 0;
      l.fromPicture = 1;
      return false;
    }
    l.backdropPixels = usable ? backdropArt.data() : nullptr;
    l.backdropW = usable ? aw : 0;
    l.backdropH = usable ? ah : 0;
    l.backdropStamp = usable ? 1 : 0;
    const double sw = std::max(aw, 1), sh = std::max(ah, 1);
    l.backdropUv[0] = float(m.offX / m.k / sw);
    l.backdropUv[1] = float(m.offY / m.k / sh);
    l.backdropUv[2] = float((width + m.offX) / m.k / sw);
    l.backdropUv[3] = float((kHeight + m.offY) / m.k / sh);
    return false;
  }

  // The live picture, when its pixels are here, is a still one (no step of
  // the clock in the key), centred and cut to the menu's aspect as layered
  // mode shows it, its rows bottom first; else the drifting sprite.
  const bool still = livePixels != nullptr && liveW > 0 && liveH > 0;
  const std::uint64_t key = std::uint64_t(width) << 48 | (still ? 2u : std::uint64_t(clockMs / 50) * 4) |
                            (strong ? 1u : 0u);
  const std::size_t bytes = std::size_t(width) * kHeight * 3;
  if (key == backdropKey && accentColour == backdropKeyAccent && backdropRgb.size() == bytes) return false;
  backdropKey = key;
  backdropKeyAccent = accentColour;
  backdropRgb.resize(bytes);

  const std::uint8_t* art = still ? livePixels : backdropArt.data();
  const int pw = still ? liveW : aw, ph = still ? liveH : ah;
  const bool sampled = still || usable;
  Motion view = m;
  if (still) {
    view.k = std::max(double(width) / pw, double(kHeight) / ph);
    view.offX = (pw * view.k - width) / 2;
    view.offY = (ph * view.k - kHeight) / 2;
  }
  // The sample columns are the same on every row and the sample rows the
  // same in every column.
  std::vector<Tap> cols(std::size_t(std::max(width, 0))), rowTaps(kHeight);
  if (sampled) {
    for (int i = 0; i < width; ++i) cols[std::size_t(i)] = tapAt((i + view.offX) / view.k - 0.5, pw);
    for (int j = 0; j < kHeight; ++j) {
      Tap& t = rowTaps[std::size_t(j)] = tapAt((j + view.offY) / view.k - 0.5, ph);
      if (still) {
        t.a = ph - 1 - t.a;
        t.b = ph - 1 - t.b;
      }
    }
  }
  std::uint8_t* out = backdropRgb.data();
  forRows(0, kHeight, static_cast<unsigned long>(width) * kHeight, [&](int j) {
    const Tap& ty = rowTaps[std::size_t(j)];
    std::uint8_t* line = out + std::size_t(j) * width * 3;
    const std::uint8_t* shade = vignette.data() + std::size_t(j) * width;
    for (int i = 0; i < width; ++i) {
      float rgb[3] = {kFlat[0], kFlat[1], kFlat[2]};
      if (sampled) {
        const Tap& tx = cols[std::size_t(i)];
        const std::uint8_t* p00 = art + (std::size_t(ty.a) * pw + tx.a) * 4;
        const std::uint8_t* p01 = art + (std::size_t(ty.a) * pw + tx.b) * 4;
        const std::uint8_t* p10 = art + (std::size_t(ty.b) * pw + tx.a) * 4;
        const std::uint8_t* p11 = art + (std::size_t(ty.b) * pw + tx.b) * 4;
        for (int c = 0; c < 3; ++c) {
          const float top = p00[c] + (p01[c] - p00[c]) * tx.f;
          const float bottom = p10[c] + (p11[c] - p10[c]) * tx.f;
          rgb[c] = top + (bottom - top) * ty.f;
        }
      }
      const float lum = 0.3f * rgb[0] + 0.59f * rgb[1] + 0.11f * rgb[2];
      const float v = shade[i] / 255.0f;
      for (int c = 0; c < 3; ++c) {
        const float graded = ((0.2f * rgb[c] + 0.8f * lum) * 0.62f * mul[c] + add[c]) * v;
        line[i * 3 + c] = static_cast<std::uint8_t>(std::clamp(graded, 0.0f, 255.0f));
      }
    }
  });
  return true;
}

Frontend::RemakeLayers* Frontend::backdropLayers() {
  const Saved<int> width(logicalWidth, remakeWidth);
  accentColour = remakeBloodColour(false);
  {
    const Saved<bool> gpu(layered, true);
    const Saved<bool> quiet(quietBackdrop, true);
    rBackground();
  }
  RemakeLayers& l = *layers;
  const int h = static_cast<int>(std::lround(kHeight * scale));
  const int w = static_cast<int>(std::lround(remakeWidth * scale));
  splatterInto(l, remakeWidth, w, h);
  l.base = nullptr;
  l.parts = nullptr;
  l.animParts = nullptr;
  l.hand = nullptr;
  l.noBackdrop = 0;
  // Its colours are the CPU's (the rainbow's step of the moment included):
  // no tint of a remake frame before it.
  l.tintOn = 0;
  l.baseW = w;
  l.baseH = h;
  l.logicalWidth = remakeWidth;
  l.idleFade = 0;
  return &l;
}

std::vector<std::uint8_t> Frontend::backdropPicture(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 3, 0);
  const int view = remakeWidth;
  const Saved<int> width(logicalWidth, view);
  const Saved<bool> gpu(layered, false);
  const Saved<bool> quiet(quietBackdrop, true);
  accentColour = remakeBloodColour(false);
  backdropKey = ~std::uint64_t{0};
  rBackground();
  if (view <= 0 || backdropRgb.size() != std::size_t(view) * kHeight * 3) return out;
  // The page splatter over it, made here on the calling thread.
  const std::vector<std::uint8_t> splatter = splatterLayer(view, scale, splatterSeed, accentColour);
  const int sw = static_cast<int>(std::lround(view * scale)), sh = static_cast<int>(std::lround(kHeight * scale));
  const bool splattered = sw > 0 && sh > 0 && splatter.size() >= std::size_t(sw) * std::size_t(sh) * 4;
  const double fit = std::min(double(h) / kHeight, double(w) / view);
  if (!(fit > 0)) return out;
  const double top = (h - kHeight * fit) / 2, left = (w - view * fit) / 2;
  for (int r = 0; r < h; ++r) {
    const double p = (r + 0.5 - top) / fit;
    if (p < 0 || p >= kHeight) continue;
    const std::uint8_t* line = backdropRgb.data() + std::size_t(p) * view * 3;
    const int splatRow = std::min(sh - 1, static_cast<int>(p * scale));
    for (int c = 0; c < w; ++c) {
      const double x = (c + 0.5 - left) / fit;
      if (x < 0 || x >= view) continue;
      const std::uint8_t* b = line + std::size_t(x) * 3;
      std::uint8_t* o = out.data() + (std::size_t(r) * w + c) * 3;
      if (!splattered) {
        std::copy_n(b, 3, o);
        continue;
      }
      const int splatCol = std::min(sw - 1, static_cast<int>(x * scale));
      const std::uint8_t* s = splatter.data() + (std::size_t(splatRow) * sw + splatCol) * 4;
      const unsigned a = s[3];
      for (int i = 0; i < 3; ++i) o[i] = static_cast<std::uint8_t>((s[i] * a + (255 - a) * b[i] + 127) / 255);
    }
  }
  return out;
}

void Frontend::drawBackdropShade(Widget&) {
  std::vector<std::uint8_t>* into = target ? target : canvas;
  const int width = logicalWidth;
  if (!into || width <= 0 || into->size() < std::size_t(width) * kHeight * 4) return;
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    const float t = std::clamp(static_cast<float>(std::min(x, width - 1 - x)) / kShadeEdge, 0.0f, 1.0f);
    alpha[std::size_t(x)] = static_cast<std::uint8_t>((3 - 2 * t) * kShadeAlpha * t * t);
  }
  std::uint8_t* p = into->data();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < width; ++x) p[(std::size_t(y) * width + x) * 4 + 3] = alpha[std::size_t(x)];
}

void Frontend::drawLiveBackdrop() {
  const int width = logicalWidth;
  if (!canvas || width <= 0 || canvas->size() < std::size_t(width) * kHeight * 4) return;
  accentColour = remakeBloodColour(false);
  {
    const Saved<bool> cpu(layered, false);
    const Saved<bool> quiet(quietBackdrop, true);
    rBackground();
  }
  if (backdropRgb.size() != std::size_t(width) * kHeight * 3) return;
  const std::uint8_t* from = backdropRgb.data();
  std::uint8_t* to = canvas->data();
  for (std::size_t i = 0, n = std::size_t(width) * kHeight; i < n; ++i, from += 3, to += 4) {
    std::copy_n(from, 3, to);
    to[3] = 255;
  }
}

void Frontend::loadPreviewBg() {
  if (previewBgTried) return;
  previewBgTried = true;
  for (const std::string& file : previewBgFiles) {
    std::string error;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    if (file.empty() || !readPngRgba(file, w, h, pixels, error) || w <= 0 || h <= 0) continue;
    previewBg = std::move(pixels);
    previewBgW = w;
    previewBgH = h;
    return;
  }
  previewBg = menuSprites.image(209);
  previewBgW = menuSprites.width(209);
  previewBgH = menuSprites.height(209);
  if (previewBgW <= 0 || previewBgH <= 0 ||
      previewBg.size() < std::size_t(previewBgW) * std::size_t(previewBgH) * 4) {
    previewBg.clear();
    previewBgW = previewBgH = 0;
  }
}

}  // namespace vesk::game

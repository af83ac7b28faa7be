// Drawing the PC sprites: lookups, pictures of their own, clipped drawing
// into RGBA pictures, the general tint and the blood texel tint.
#include <algorithm>
#include <cstdio>

#include "assets/pc_sprites.h"
#include "assets/vmc.h"

namespace vesk::assets {

namespace {

constexpr int kSide = 256;
constexpr std::size_t kPageTexels = 65536;

// Null for a page that is absent or not full size, so the callers can index 65,536 texels without
// further checks and skip the piece otherwise.
const PcSprites::Page* present(const std::map<int, PcSprites::Page>& map, int page) {
  const auto it = map.find(page);
  return it != map.end() && it->second.size() == kPageTexels ? &it->second : nullptr;
}

// Cuts off the fraction; callers add 0.5 first to round.
std::uint8_t clamped(float v) { return std::uint8_t(std::min(std::max(v, 0.0f), 255.0f)); }

// The columns or rows k of a part, from 0 to its extent, whose texel
// (start + k) stays on the page and whose place (at + k) lies in [low, high).
struct Span {
  int begin, end;
};
// An extent of 10 from texel 250, placed at -3 with bounds 0 and 640, gives begin 3 and end
// min(10, 6, 643) = 6. When nothing is visible end equals begin, so loops do not run.
Span span(int extent, int start, long long at, long long low, long long high) {
  long long b = std::max<long long>(0, low - at), e = std::min<long long>({extent, kSide - start, high - at});
  return {int(b), int(std::max(b, e))};
}

}  // namespace

// Sprite numbers start at 1. One absent page is enough to make the sprite undrawable from pages.
bool PcSprites::drawableFromPages(int n) const {
  if (n < 1 || std::size_t(n) >= sprites.size() || pages.empty()) return false;
  const Sprite& s = sprites[std::size_t(n)];
  if (s.parts.empty()) return false;
  return std::all_of(s.parts.begin(), s.parts.end(), [&](const Piece& p) { return pages.count(p.page) != 0; });
}

bool PcSprites::drawable(int n) const { return images.count(n) || drawableFromPages(n); }

int PcSprites::width(int n) const {
  if (const auto it = images.find(n); it != images.end()) return it->second.width;
  return n >= 1 && std::size_t(n) < sprites.size() ? sprites[std::size_t(n)].width : 0;
}

int PcSprites::height(int n) const {
  if (const auto it = images.find(n); it != images.end()) return it->second.height;
  return n >= 1 && std::size_t(n) < sprites.size() ? sprites[std::size_t(n)].height : 0;
}

// Takes the smallest piece coordinates, or (0, 0) without pieces; the offsets of added pictures
// have no part in it.
void PcSprites::origin(int n, int& x, int& y) const {
  x = y = 0;
  if (n < 1 || std::size_t(n) >= sprites.size() || sprites[std::size_t(n)].parts.empty()) return;
  const std::vector<Piece>& parts = sprites[std::size_t(n)].parts;
  x = y = 0x7FFF;
  for (const Piece& p : parts) {
    x = std::min<int>(x, p.x0);
    y = std::min<int>(y, p.y0);
  }
}

bool PcSprites::onPage(int n, const std::function<bool(int)>& test) const {
  if (n < 1 || std::size_t(n) >= sprites.size()) return false;
  for (const Piece& p : sprites[std::size_t(n)].parts)
    if (test(p.page)) return true;
  return false;
}

// An added picture is returned as stored. Otherwise the pieces are put on a transparent canvas in
// their order, later ones covering earlier ones; neither tint is applied here.
std::vector<std::uint8_t> PcSprites::image(int n) const {
  if (const auto it = images.find(n); it != images.end()) return it->second.rgba;
  const int w = width(n), h = height(n);
  if (n < 1 || std::size_t(n) >= sprites.size() || w <= 0 || h <= 0) return {};
  std::vector<std::uint8_t> out(std::size_t(w) * std::size_t(h) * 4, 0);
  const Sprite& s = sprites[std::size_t(n)];
  for (const Piece& p : s.parts) {
    const Page* page = present(drawPages(), p.page);
    if (!page) continue;
    const Span rows = span(p.y1 - p.y0, p.v, p.y0, 0, h), cols = span(p.x1 - p.x0, p.u, p.x0, 0, w);
    for (int j = rows.begin; j < rows.end; ++j)
      for (int i = cols.begin; i < cols.end; ++i) {
        const auto* t = reinterpret_cast<const std::uint8_t*>(&(*page)[std::size_t((p.v + j) * kSide + p.u + i)]);
        // Transparent texels are skipped so that an earlier piece shows through.
        if (!t[3]) continue;
        std::uint8_t* o = out.data() + 4 * (std::size_t(p.y0 + j) * std::size_t(w) + std::size_t(p.x0 + i));
        std::copy(t, t + 4, o);
        if (s.shade)
          for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(s.shade * t[c] / 255);
      }
  }
  return out;
}

// Sizes below 1 or too few bytes are refused before images is touched, so an earlier picture stays
// and rgba is not moved from.
void PcSprites::addImage(int n, int w, int h, std::vector<std::uint8_t>&& rgba, int ox, int oy) {
  if (w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * std::size_t(h) * 4) return;
  Image& image = images[n];
  image.width = w;
  image.height = h;
  image.ox = ox;
  image.oy = oy;
  image.rgba = std::move(rgba);
}

void PcSprites::draw(std::vector<std::uint8_t>& picture, int n, int x, int y) const {
  draw(picture, n, x, y, 0, 0, 640, 480, 640);
}

void PcSprites::draw(std::vector<std::uint8_t>& picture, int n, int x, int y, int left, int top, int right,
                     int bottom, int stride) const {
  // The row count comes from the buffer size, and the clip rectangle is cut to it and to stride,
  // so pixel() is called only for places inside picture. A stride of 0 or less gives no rows and
  // draws nothing.
  const long long rows = stride > 0 ? (long long)(picture.size() / (std::size_t(stride) * 4)) : 0;
  const long long l = std::max(left, 0), t = std::max(top, 0);
  const long long r = std::min(right, stride), b = std::min<long long>(bottom, rows);
  if (l >= r || t >= b) return;
  auto pixel = [&](long long X, long long Y) { return picture.data() + 4 * (Y * stride + X); };

  if (const auto it = images.find(n); it != images.end()) {
    const Image& im = it->second;
    const long long ax = (long long)x + im.ox, ay = (long long)y + im.oy;
    const long long j0 = std::max(0LL, t - ay), j1 = std::min<long long>(im.height, b - ay);
    const long long i0 = std::max(0LL, l - ax), i1 = std::min<long long>(im.width, r - ax);
    for (long long j = j0; j < j1; ++j)
      for (long long i = i0; i < i1; ++i) {
        const std::uint8_t* s = im.rgba.data() + 4 * (j * im.width + i);
        const int a = s[3];
        if (!a) continue;
        std::uint8_t* d = pixel(ax + i, ay + j);
        // Blends by the source alpha: 200 over 100 with alpha 128 gives (25600 + 12700) / 255 =
        // 150. Shade and tints do not reach added pictures.
        for (int c = 0; c < 3; ++c) d[c] = std::uint8_t((s[c] * a + (255 - a) * d[c]) / 255);
        d[3] = 255;
      }
    return;
  }

  if (n < 1 || std::size_t(n) >= sprites.size() || drawPages().empty()) return;
  const Sprite& s = sprites[std::size_t(n)];
  for (const Piece& p : s.parts) {
    const Page* page = present(drawPages(), p.page);
    if (!page) continue;
    const std::uint8_t* mask = nullptr;
    // The brown pages are drawn without the mask, so there the general tint applies to blood
    // texels as well.
    if (bloodTintOn && !useBrown)
      if (const auto m = bloodMasks.find(p.page); m != bloodMasks.end()) mask = m->second.data();
    const Span js = span(p.y1 - p.y0, p.v, (long long)y + p.y0, t, b);
    const Span is = span(p.x1 - p.x0, p.u, (long long)x + p.x0, l, r);
    for (int j = js.begin; j < js.end; ++j)
      for (int i = is.begin; i < is.end; ++i) {
        const std::size_t at = std::size_t((p.v + j) * kSide + p.u + i);
        const auto* texel = reinterpret_cast<const std::uint8_t*>(&(*page)[at]);
        if (!texel[3]) continue;
        std::uint8_t* d = pixel((long long)x + p.x0 + i, (long long)y + p.y0 + j);
        std::copy(texel, texel + 4, d);
        if (s.shade)
          for (int c = 0; c < 3; ++c) d[c] = std::uint8_t(s.shade * texel[c] / 255);
        // A blood texel takes the blood tint instead of the general one, not both.
        if (mask && mask[at])
          tintTexel(d, 2, bloodTint);
        else if (tintMode)
          tintTexel(d, tintMode, tint);
      }
  }
}

void PcSprites::setTint(int mode, const float* rgb) {
  tintMode = rgb ? mode : 0;
  if (rgb) std::copy(rgb, rgb + 3, tint);
}

void PcSprites::tintTexel(std::uint8_t* px, int mode, const float* rgb) {
  const int R = px[0], G = px[1], B = px[2];
  // Mode 1 moves the red excess over the other channels into the tint: (200, 40, 30) with tint (0,
  // 1, 0) has m = 40 and d = 160 and becomes (40, 200, 30).
  if (mode == 1) {
    const int m = std::max(G, B);
    if (R <= m) return;
    const float d = float(R - m);
    px[0] = clamped(rgb[0] * d + float(m) + 0.5f);
    px[1] = clamped(rgb[1] * d + float(G) + 0.5f);
    px[2] = clamped(rgb[2] * d + float(B) + 0.5f);
    return;
  }
  // Near-grey texels and browns such as (200, 120, 60) fail both tests and keep their colour; with
  // red at 230 or more, green may exceed half the red.
  const bool reddish = G + 16 < R && B + 16 < R && (2 * G < R || R >= 230);
  const bool bluish = R + 16 < B && G + 16 < B;
  if (!reddish && !bluish) return;
  const float luma = (0.299f * float(R) + 0.587f * float(G) + 0.114f * float(B)) / 255.0f;
  const float s = std::min(std::max(0.5f * luma + 0.5f * float(std::max({R, G, B})) / 255.0f, 0.0f), 1.0f) * 4.0f;
  // i stops at 3 so that p[i + 1] exists; at s = 4 the fraction f is 1 and the result is p[4].
  const int i = std::min(int(s), 3);
  const float f = s - float(i);
  for (int c = 0; c < 3; ++c) {
    const float k = rgb[c];
    // Five steps from near black through the tint itself to near white. For (200, 40, 30), s is
    // about 2.25, so tint (0, 1, 0) gives (29, 255, 29).
    const float p[5] = {0.08f * k, 0.4f * k, k, k + 0.45f * (1 - k), k + 0.85f * (1 - k)};
    px[c] = clamped((p[i] + (p[i + 1] - p[i]) * f) * 255.0f + 0.5f);
  }
}

// Needs the pages from load, since the masks are built on the first call with a colour and cover
// the pages present then. Null only switches the tint off and keeps the masks.
void PcSprites::setBloodTexelTint(const float* rgb) {
  bloodTintOn = rgb != nullptr;
  if (!rgb) return;
  std::copy(rgb, rgb + 3, bloodTint);
  if (masksBuilt) return;
  masksBuilt = true;  // once per load, whether the build succeeds or not
  std::vector<std::uint16_t> numbers;
  for (const auto& [page, texels] : pages) numbers.push_back(std::uint16_t(page));
  const std::vector<std::uint8_t>* table = tbl.empty() ? nullptr : &tbl;
  const std::vector<std::uint8_t>* colours = tbl.empty() ? nullptr : &pal;
  std::vector<std::vector<std::uint8_t>> green, blue;
  std::string error;
  // The same pages are decoded in two blood colours, to be compared below. If either fails no
  // masks are added, and blood texels get the general tint.
  if (!pcBloodPages(pcDir, 1, numbers, green, error, table, colours) ||
      !pcBloodPages(pcDir, 2, numbers, blue, error, table, colours) || green.size() != numbers.size() ||
      blue.size() != numbers.size())
    return;
  std::size_t marked = 0;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    std::vector<std::uint8_t> mask(kPageTexels, 0);
    bool any = false;
    const std::vector<std::uint8_t>& g = green[k];
    const std::vector<std::uint8_t>& bl = blue[k];
    for (std::size_t t = 0; t < kPageTexels && 4 * t + 3 < g.size() && 4 * t + 3 < bl.size(); ++t) {
      const std::uint8_t* a = g.data() + 4 * t;
      const std::uint8_t* c = bl.data() + 4 * t;
      if (a[3] && (a[0] != c[0] || a[1] != c[1] || a[2] != c[2])) {
        mask[t] = 1;
        any = true;
        ++marked;
      }
    }
    // Pages without blood get no entry, which draw treats as no mask.
    if (any) bloodMasks[int(numbers[k])] = std::move(mask);
  }
  std::fprintf(stderr, "PC sprites: %zu blood texels for Ruvarad Ezavo\n", marked);
}

}  // namespace vesk::assets

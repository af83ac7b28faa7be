// The remake settings page's previews: under a focused row whose choices
// change how the game looks, a picture of each choice (the current one
// framed in red), either as a strip or as one large picture that shows the
// choices in turn beside enlarged details of the spot where they differ
// most. Also the sight pictures of crosshair choices, drawn centred on their
// hotspot.
//
// The pictures are made elsewhere (PNG files, or pictures the game holds in
// memory); they are fetched once per key and kept in `previewPictures`.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/canvas.h"
#include "game/hud/sight_art.h"
#include "render/png.h"

namespace vesk::game {

namespace {

constexpr unsigned kFrameLit = 0xC01810;
constexpr unsigned kFrameDark = 0x0C0808;
constexpr unsigned kPlaceholder = 0x181212;
constexpr unsigned kPlaceholderInk = 0x6A625C;
constexpr unsigned kCaptionLit = 0xE0261C;
constexpr unsigned kCaption = 0xC4BDB5;
constexpr unsigned kZoomOutline = 0xF0E8D0;
constexpr float kGap = 6;
// In-memory pictures are large: a miss empties the cache once it holds this
// many pictures.
constexpr std::size_t kMostMemPictures = 25;
// A pixel differs between two choices from this sum of channel differences.
constexpr int kDifferent = 25;
const std::string kMemPrefix = "mem:";

// The caption size for a text `tw` wide in a box `room` wide: z, or smaller
// (never below 7) when it does not fit.
float captionSize(float z, float tw, float room) {
  return room + 4 < tw ? std::max(7.0f, z * (room + 4) / tw) : z;
}

// items[m], or nothing for a choice the list does not have.
const std::string& textOf(const std::vector<std::string>& list, int m) {
  static const std::string kNone;
  return m >= 0 && m < static_cast<int>(list.size()) ? list[std::size_t(m)] : kNone;
}

// The zoom window's corner: where gw x gh pixels hold the most pixels in
// which a later picture differs from the first, stepping by 2; the centred
// window when the pictures are smaller than it.
std::pair<int, int> zoomWindow(const std::vector<const Frontend::PreviewPic*>& pics, int gw, int gh) {
  const int W = pics.front()->width, H = pics.front()->height;
  std::pair<int, int> at{(W - gw) / 2, (H - gh) / 2};
  if (H < gh || W < gw) return at;
  const std::size_t stride = std::size_t(W) + 1;
  std::vector<long long> sums(stride * (std::size_t(H) + 1), 0);
  const std::uint8_t* first = pics.front()->pixels.data();
  for (int y = 0; y < H; ++y) {
    long long rowSum = 0;
    for (int x = 0; x < W; ++x) {
      const std::size_t i = (std::size_t(y) * std::size_t(W) + std::size_t(x)) * 4;
      int v = 0;
      for (std::size_t p = 1; p < pics.size(); ++p) {
        const std::uint8_t* o = pics[p]->pixels.data() + i;
        const int d = std::abs(o[0] - first[i]) + std::abs(o[1] - first[i + 1]) + std::abs(o[2] - first[i + 2]);
        v += d >= kDifferent;
      }
      rowSum += v;
      sums[(std::size_t(y) + 1) * stride + std::size_t(x) + 1] = sums[std::size_t(y) * stride + std::size_t(x) + 1] + rowSum;
    }
  }
  const auto sat = [&](int x, int y) { return sums[std::size_t(y) * stride + std::size_t(x)]; };
  long long best = -1;
  for (int wy = 0; wy <= H - gh; wy += 2)
    for (int wx = 0; wx <= W - gw; wx += 2) {
      const long long sum = sat(wx + gw, wy + gh) - sat(wx, wy + gh) - sat(wx + gw, wy) + sat(wx, wy);
      if (sum > best) {
        best = sum;
        at = {wx, wy};
      }
    }
  return at;
}

// The picture behind `key`, or null for none: fetched once and kept, a PNG
// file that cannot be read kept as an empty record (not tried again), an
// in-memory picture that is not there yet not kept (asked for again).
// `emptied` is set when the fetch emptied the cache.
Frontend::PreviewPic* previewPicture(Frontend& f, const std::string& key, bool& emptied) {
  if (key.empty()) return nullptr;
  auto found = f.previewPictures.find(key);
  if (found == f.previewPictures.end()) {
    Frontend::PreviewPic pic;
    if (key.compare(0, kMemPrefix.size(), kMemPrefix) == 0) {
      if (f.previewPictures.size() >= kMostMemPictures) {
        f.previewPictures.clear();
        emptied = true;
      }
      const auto make = f.previewRender;
      if (!make || !make(key.substr(kMemPrefix.size()), pic.pixels, pic.width, pic.height)) return nullptr;
    } else {
      std::string error;
      if (!readPngRgba(key, pic.width, pic.height, pic.pixels, error)) pic = Frontend::PreviewPic{};
    }
    found = f.previewPictures.emplace(key, std::move(pic)).first;
  }
  Frontend::PreviewPic& pic = found->second;
  // A picture with fewer bytes than its size says is no picture.
  if (pic.width < 1 || pic.height < 1 ||
      pic.pixels.size() / 4 / std::size_t(pic.width) < std::size_t(pic.height))
    return nullptr;
  return &pic;
}

}  // namespace

void Frontend::rSightArt(const SightArt& art, float x, float y, float maxSize) {
  const int w = art.width, h = art.height;
  if (w <= 0 || h <= 0 || art.pixels.size() < std::size_t(w) * std::size_t(h) * 4) return;
  const float s = scale;
  const int dw = art.drawWidth, dh = art.drawHeight;
  const float largest = static_cast<float>(std::max(dw, dh));
  float g = 1;
  if (maxSize > 0 && largest > maxSize * s) g = maxSize * s / largest;
  const int ow = std::max(1, static_cast<int>(std::lround(static_cast<float>(dw) * g)));
  const int oh = std::max(1, static_cast<int>(std::lround(static_cast<float>(dh) * g)));
  const int ox = static_cast<int>(std::lround(static_cast<float>(art.hotX) * g));
  const int oy = static_cast<int>(std::lround(static_cast<float>(art.hotY) * g));
  const bool smooth = g != 1 || h != dh || w != dw || art.smooth;
  const int left = static_cast<int>(std::floor(x * s)) - ox, top = static_cast<int>(std::floor(y * s)) - oy;
  const std::uint8_t* src = art.pixels.data();
  const auto tap = [src, w](int sx, int sy) { return src + (std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4; };
  for (int r = 0; r < oh; ++r) {
    const float v = (static_cast<float>(r) + 0.5f) * static_cast<float>(h) / static_cast<float>(oh);
    for (int q = 0; q < ow; ++q) {
      const float u = (static_cast<float>(q) + 0.5f) * static_cast<float>(w) / static_cast<float>(ow);
      float colour[3] = {0, 0, 0};
      float alpha = 0;
      if (!smooth) {
        const std::uint8_t* p = tap(std::clamp(static_cast<int>(u), 0, w - 1), std::clamp(static_cast<int>(v), 0, h - 1));
        for (int c = 0; c < 3; ++c) colour[c] = p[c];
        alpha = static_cast<float>(p[3]) / 255.0f;
      } else {
        const float su = std::clamp(u - 0.5f, 0.0f, static_cast<float>(w - 1));
        const float sv = std::clamp(v - 0.5f, 0.0f, static_cast<float>(h - 1));
        const int x0 = static_cast<int>(su), y0 = static_cast<int>(sv);
        const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
        const float fx = su - static_cast<float>(x0), fy = sv - static_cast<float>(y0);
        const std::uint8_t* taps[4] = {tap(x0, y0), tap(x1, y0), tap(x0, y1), tap(x1, y1)};
        const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        for (int t = 0; t < 4; ++t) {
          const float k = weights[t] * static_cast<float>(taps[t][3]) / 255.0f;
          alpha += k;
          for (int c = 0; c < 3; ++c) colour[c] += k * static_cast<float>(taps[t][c]);
        }
        if (alpha > 0)
          for (float& c : colour) c /= alpha;
      }
      if (alpha <= 0.003f) continue;
      const unsigned rgb = packRgb(static_cast<unsigned>(std::lround(colour[0])), static_cast<unsigned>(std::lround(colour[1])),
                                   static_cast<unsigned>(std::lround(colour[2])));
      rBlend(left + q, top + r, rgb, std::min(alpha, 1.0f));
    }
  }
}

namespace {

// What one drawing of a preview works with: the front end, the row, its
// current choice and the shown choices' picture keys.
struct PreviewDraw {
  Frontend& f;
  const Frontend::Extra& row;
  int current;
  float s;

  void fill(float x, float y, float w, float h, unsigned colour) const {
    for (int py = truncPx(y * s); py < truncPx((y + h) * s); ++py)
      for (int px = truncPx(x * s); px < truncPx((x + w) * s); ++px) f.rBlend(px, py, colour, 1);
  }
  void frame(float x, float y, float w, float h, bool lit) const {
    fill(x - 2, y - 2, w + 4, h + 4, lit ? kFrameLit : kFrameDark);
  }
  void placeholder(float x, float y, float w, float h, const std::string& key) const {
    fill(x, y, w, h, kPlaceholder);
    const bool coming = !key.empty() || !row.preview(-1).empty();
    f.rText(coming ? "Making the picture..." : "No picture", x + w / 2, y + h / 2 - 6, 11, kPlaceholderInk, 1, 0, 0,
            0);
  }
  // A caption centred on x, shrunk to fit `room` units and moved down by
  // half the size it lost.
  void caption(const std::string& text, float x, float y, float room, unsigned colour, float z0) const {
    const float z = captionSize(z0, f.rTextWidth(text, z0), room);
    f.rText(text, x, y + (z0 - z) / 2, z, colour, 1, 0, 0, 2);
  }
  unsigned captionColour(int m) const { return m == current ? kCaptionLit : kCaption; }
};

}  // namespace

std::vector<int> Frontend::previewChoicesShown(const Extra& row, int& current) {
  current = row.index ? row.index() : -1;
  if (current < 0 && row.value) {
    const std::string v = row.value();
    const auto it = std::find(row.items.begin(), row.items.end(), v);
    if (it != row.items.end()) current = static_cast<int>(it - row.items.begin());
  }
  std::vector<int> shown;
  const int count = static_cast<int>(row.items.size());
  if (!row.previewItems.empty()) {
    shown.assign(row.previewItems.begin(), row.previewItems.end());
    if (std::find(shown.begin(), shown.end(), current) == shown.end()) current = shown.front();
  } else if (count > 3) {
    shown.push_back(current > 0 ? current : 0);
  } else {
    for (int i = 0; i < count; ++i) shown.push_back(i);
  }
  return shown;
}

void Frontend::drawRPreview(Widget& w) {
  if (!previewRows || w.row < 0 || w.row >= static_cast<int>(previewRows->size())) return;
  const Extra& e = (*previewRows)[std::size_t(w.row)];
  if (!e.preview || e.items.size() < 2) return;
  int ix, iy, iw, ih;
  absRect(&w, ix, iy, iw, ih);
  const float x = static_cast<float>(ix), y = static_cast<float>(iy);
  const float bw = static_cast<float>(iw), bh = static_cast<float>(ih);

  int c = -1;
  const std::vector<int> shown = previewChoicesShown(e, c);
  const int n = std::max(1, static_cast<int>(shown.size()));
  const float fn = static_cast<float>(n);
  const float D = bh - 30, F = 16 * D / 9;
  const PreviewDraw d{*this, e, c, scale};

  if (e.previewCaptions.size() < e.items.size() || shown.size() < 2) {
    const float pw = std::min(F, std::max(1.0f, (bw - 12 - (fn - 1) * kGap) / fn));
    const float total = fn * pw + 12 + (fn - 1) * kGap;
    const float x0 = x + (bw - total) / 2;
    rTorn(x0, y, total, bh, w.row + 17, false, 0.96f);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const int m = shown[i];
      const float px = x0 + 6 + static_cast<float>(i) * (pw + kGap), py = y + 6;
      const std::string key = e.preview(m);
      bool emptied = false;
      const PreviewPic* pic = previewPicture(*this, key, emptied);
      d.frame(px, py, pw, D, m == c);
      if (pic)
        rImage(pic->pixels, pic->width, pic->height, px, py, pw, D, 1);
      else
        d.placeholder(px, py, pw, D, key);
      d.caption(textOf(e.items, m), px + pw / 2, py + D + 5, pw, d.captionColour(m), 12);
    }
    return;
  }

  // The detail arrangement.
  const float pw = std::min(1.5f * D, (bw - 24 - F - (fn - 1) * kGap) / fn);
  const float total = fn * pw + F + 24 + (fn - 1) * kGap;
  const float x0 = x + (bw - total) / 2;
  rTorn(x0, y, total, bh, w.row + 17, false, 0.96f);
  const float bx = x0 + 6, by = y + 6;

  std::vector<std::string> keys;
  for (const int m : shown) keys.push_back(e.preview(m));
  // A fetch may empty the cache and with it the pictures fetched before:
  // then they are fetched again, and looked up without fetching at the last.
  std::vector<PreviewPic*> pics(shown.size(), nullptr);
  bool emptied = true;
  for (int round = 0; round < 2 && emptied; ++round) {
    emptied = false;
    for (std::size_t i = 0; i < keys.size(); ++i) pics[i] = previewPicture(*this, keys[i], emptied);
  }
  if (emptied)
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto it = previewPictures.find(keys[i]);
      pics[i] = it != previewPictures.end() && it->second.width >= 1 ? &it->second : nullptr;
    }

  const int k = scale < 2 ? 3 : 4;
  bool allSame = true;
  for (const PreviewPic* p : pics)
    allSame = allSame && p && p->width == pics[0]->width && p->height == pics[0]->height &&
              p->pixels.size() == pics[0]->pixels.size();
  int gw = 0, gh = 0, wx = 0, wy = 0;
  if (allSame) {
    PreviewPic& first = *pics[0];
    const int a = truncPx(pw * scale) / k, b = truncPx(D * scale) / k;
    gw = a < 8 ? 8 : std::min(a, first.width);
    gh = b < 8 ? 8 : std::min(b, first.height);
    std::string cropKey = std::to_string(gw);
    cropKey.append("x").append(std::to_string(gh));
    for (const std::string& key : keys) cropKey.append("|").append(key);
    auto found = first.crops.find(cropKey);
    if (found == first.crops.end()) {
      const std::vector<const PreviewPic*> set(pics.begin(), pics.end());
      found = first.crops.emplace(cropKey, zoomWindow(set, gw, gh)).first;
    }
    wx = found->second.first;
    wy = found->second.second;
  }

  // The large picture: the shown choices in turn, a second each.
  const std::size_t turn = (clockMs / 1000) % shown.size();
  const int m = shown[turn];
  d.frame(bx, by, F, D, m == c);
  if (const PreviewPic* pic = pics[turn]) {
    rImage(pic->pixels, pic->width, pic->height, bx, by, F, D, 1);
    if (allSame) {
      const float W = static_cast<float>(pic->width), H = static_cast<float>(pic->height);
      const int X0 = truncPx((bx + static_cast<float>(wx) * F / W) * scale);
      const int X1 = truncPx((bx + static_cast<float>(wx + gw) * F / W) * scale);
      const int Y0 = truncPx((by + static_cast<float>(wy) * D / H) * scale);
      const int Y1 = truncPx((by + static_cast<float>(wy + gh) * D / H) * scale);
      for (int X = X0; X <= X1; ++X) {
        rBlend(X, Y0, kZoomOutline, 0.9f);
        rBlend(X, Y1, kZoomOutline, 0.9f);
      }
      for (int Y = Y0; Y <= Y1; ++Y) {
        rBlend(X0, Y, kZoomOutline, 0.9f);
        rBlend(X1, Y, kZoomOutline, 0.9f);
      }
    }
  } else {
    d.placeholder(bx, by, F, D, keys[turn]);
  }
  d.caption(textOf(e.items, m), bx + F / 2, by + D + 4, F, d.captionColour(m), 11);
  d.caption(textOf(e.previewCaptions, m), bx + F / 2, by + D + 15, F, kCaption, 9);

  // The details, k canvas pixels a picture pixel.
  const int cols = truncPx(pw * scale), rows = truncPx(D * scale);
  for (std::size_t j = 0; j < shown.size(); ++j) {
    const int mj = shown[j];
    const float px = bx + F + 12 + static_cast<float>(j) * (pw + kGap), py = by;
    d.frame(px, py, pw, D, mj == c);
    if (allSame) {
      const PreviewPic& pic = *pics[j];
      const int left = truncPx(px * scale), top = truncPx(py * scale);
      for (int r = 0; r < rows; ++r) {
        const int sy = std::clamp(r / k + wy, 0, pic.height - 1);
        for (int q = 0; q < cols; ++q) {
          const int sx = std::clamp(q / k + wx, 0, pic.width - 1);
          const std::uint8_t* p = pic.pixels.data() + (std::size_t(sy) * std::size_t(pic.width) + std::size_t(sx)) * 4;
          rBlend(left + q, top + r, packRgb(p[0], p[1], p[2]), 1);
        }
      }
    } else {
      d.placeholder(px, py, pw, D, keys[j]);
    }
    d.caption(textOf(e.items, mj), px + pw / 2, py + D + 4, pw, d.captionColour(mj), 11);
    d.caption(textOf(e.previewCaptions, mj), px + pw / 2, py + D + 15, pw, kCaption, 9);
  }
}

}  // namespace vesk::game

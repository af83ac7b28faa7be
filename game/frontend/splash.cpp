// The splash screens' pictures: the two custom slots, a splash mod's folder,
// a custom picture fitted into the canvas, and the TITLE picture scaled for
// the remake canvas.
#include "game/frontend/splash.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>

#include "render/image_file.h"

namespace vesk::game {

namespace {

// Fills two picture slots from a folder and paints the splash screens onto an RGBA canvas.
// loadSplashFolder hands each picture it reads to setCustomSplash, and splashCustomDraw later
// picks the slot by splashStage, so slot 0 is "logo" and slot 1 "splash". The fitted result is
// kept in the slot beside its source. splashRemake takes the other path: it draws a TITLE sprite
// once into a cached 640 x 480 picture and scales that on each call. Both leave the canvas alone
// when it is too small.
constexpr std::array<const char*, 2> kNames = {"logo", "splash"};
constexpr std::array<const char*, 6> kExtensions = {".png", ".jpg", ".jpeg", ".PNG", ".JPG", ".JPEG"};

// To the nearest integer, halves away from zero.
long nearest(double v) { return std::lround(v); }

// A black picture of w x h, opaque.
std::vector<std::uint8_t> blackPicture(long w, long h) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h * 4), 0);
  for (std::size_t i = 3; i < p.size(); i += 4) p[i] = 255;
  return p;
}

void appendEntry(std::string& report, const std::string& entry) {
  if (!report.empty()) report += "; ";
  report += entry;
}

// A custom picture fitted into a W x H picture that is already black: shrunk
// with a box filter or enlarged with a bilinear one, colours premultiplied
// by their alpha so that transparent parts come out black.
void fitPicture(const Frontend::SplashSlot& s, long W, long H, std::vector<std::uint8_t>& out) {
  const int w = s.width, h = s.height;
  // The smaller ratio keeps the whole picture in view, and the rest stays as black bars. An 800 x
  // 400 picture in 640 x 480 gives f = min(0.8, 1.2) = 0.8, so it becomes 640 x 320 with oy = 80.
  // Width and height must be above 0, which setCustomSplash ensures for a filled slot.
  const double f = std::min(static_cast<double>(W) / w, static_cast<double>(H) / h);
  // At least one pixel remains of a very thin picture, and rounding can't push it past the canvas.
  // The clamp needs W and H of 1 or more, which splashCustomDraw checks first.
  const long dw = std::clamp(nearest(f * w), 1L, W), dh = std::clamp(nearest(f * h), 1L, H);
  const long ox = (W - dw) / 2, oy = (H - dh) / 2;
  const double m = 1 / f;
  const auto src = [&](int x, int y) { return s.pixels.data() + 4 * (static_cast<std::size_t>(y) * w + x); };
  for (long j = 0; j < dh; ++j) {
    std::uint8_t* row = out.data() + 4 * (static_cast<std::size_t>(oy + j) * W + ox);
    for (long n = 0; n < dw; ++n) {
      std::uint8_t* d = row + 4 * n;
      if (f < 1) {
        const int c0 = static_cast<int>(n * m), r0 = static_cast<int>(j * m);
        // The box runs from c0 up to but not including c1 and holds at least one column. With m =
        // 2.5, target pixel 0 averages columns 0 and 1, and pixel 1 averages columns 2 to 4.
        const int c1 = std::min(std::max(static_cast<int>((n + 1) * m), c0 + 1), w);
        const int r1 = std::min(std::max(static_cast<int>((j + 1) * m), r0 + 1), h);
        const long count = static_cast<long>(std::max(c1 - c0, 0)) * std::max(r1 - r0, 0);
        long sum[3] = {0, 0, 0};
        for (int y = r0; y < r1; ++y)
          for (int x = c0; x < c1; ++x) {
            const std::uint8_t* p = src(x, y);
            for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3] / 255;
          }
        // Only the three colours are written; the alpha stays at the 255 that blackPicture put
        // there.
        for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(count > 0 ? sum[c] / count : 0);
      } else {
        const auto axis = [m](long i, int size, int& i0, int& i1, double& fi) {
          // Samples at pixel centres and holds the edges. At double size m is 0.5, so target 0
          // gives -0.25, held at 0, target 1 gives 0.25 and target 2 gives 0.75.
          const double v = std::clamp((i + 0.5) * m - 0.5, 0.0, static_cast<double>(size - 1));
          // Stopping at size - 2 keeps the second neighbour inside the picture: at the last pixel
          // the weight becomes 1 instead. An axis one pixel long uses pixel 0 twice with weight 0.
          i0 = std::min(static_cast<int>(v), std::max(size - 2, 0));
          i1 = std::min(i0 + 1, size - 1);
          fi = size == 1 ? 0 : v - i0;
        };
        int x0, x1, y0, y1;
        double fx, fy;
        axis(n, w, x0, x1, fx);
        axis(j, h, y0, y1, fy);
        const auto p = [&](int x, int y, int c) {
          const std::uint8_t* q = src(x, y);
          return q[c] * q[3] / 255.0;
        };
        for (int c = 0; c < 3; ++c) {
          const double top = std::lerp(p(x0, y0, c), p(x1, y0, c), fx);
          const double bottom = std::lerp(p(x0, y1, c), p(x1, y1, c), fx);
          d[c] = static_cast<std::uint8_t>(std::clamp(nearest(std::lerp(top, bottom, fy)), 0L, 255L));
        }
      }
    }
  }
}

}  // namespace

void Frontend::setCustomSplash(int slot, std::vector<std::uint8_t> pixels, int w, int h) {
  if (slot < 0 || slot > 1) return;
  SplashSlot& s = splashSlot[slot];
  // Resetting the whole slot also drops the scaled copy, so a new picture of the same size is
  // never shown as the old one. Sizes of 0 or too few pixels leave the slot empty.
  s = SplashSlot{};
  if (w > 0 && h > 0 && pixels.size() >= static_cast<std::size_t>(w) * h * 4) {
    s.pixels = std::move(pixels);
    s.width = w;
    s.height = h;
  }
}

int loadSplashFolder(Frontend& fe, const std::string& folder, std::string& report) {
  report.clear();
  int count = 0;
  for (int slot = 0; slot < 2; ++slot) {
    // Emptied first, so a picture from an earlier folder doesn't linger when this one has none for
    // the slot.
    fe.setCustomSplash(slot, {}, 0, 0);
    for (const char* ext : kExtensions) {
      const std::string name = std::string(kNames[static_cast<std::size_t>(slot)]) + ext;
      const std::string path = folder + "/" + name;
      // A name that doesn't open is passed over without an entry in the report.
      if (!std::ifstream(path, std::ios::binary)) continue;
      // The first file that opens is this slot's, whether it reads or not.
      int w = 0, h = 0;
      std::vector<std::uint8_t> pixels;
      std::string error;
      if (!readImageRgba(path, w, h, pixels, error)) {
        appendEntry(report, error);
      } else {
        fe.setCustomSplash(slot, std::move(pixels), w, h);
        appendEntry(report, name + " " + std::to_string(w) + " x " + std::to_string(h));
        ++count;
      }
      break;
    }
  }
  if (report.empty()) report = "no splash.png / splash.jpg or logo.png / logo.jpg in " + folder;
  return count;
}

void Frontend::splashCustomDraw(std::vector<std::uint8_t>& out) {
  if (splashStage < 0 || splashStage > 1) return;
  SplashSlot& s = splashSlot[splashStage];
  if (s.pixels.empty()) return;
  const long W = nearest(static_cast<float>(remakeWidth) * scale), H = nearest(480.0f * scale);
  if (W <= 0 || H <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(W * H * 4);
  // A larger canvas is accepted, but only its first W * H pixels are written.
  if (out.size() < bytes) return;
  // Resampled only when the canvas size changes; every other frame copies.
  if (s.scaledWidth != W || s.scaledHeight != H || s.scaled.size() != bytes) {
    s.scaled = blackPicture(W, H);
    fitPicture(s, W, H, s.scaled);
    s.scaledWidth = static_cast<int>(W);
    s.scaledHeight = static_cast<int>(H);
  }
  std::copy(s.scaled.begin(), s.scaled.end(), out.begin());
}

void Frontend::splashRemake(std::vector<std::uint8_t>& out) {
  // Cached by sprite number, before the canvas is checked, so a change of canvas size needs no new
  // sprite drawing.
  auto it = splashCache.find(splashSprite);
  if (it == splashCache.end()) {
    std::vector<std::uint8_t> picture = blackPicture(640, 480);
    titleSprites.draw(picture, splashSprite, 0, 0);
    it = splashCache.emplace(splashSprite, std::move(picture)).first;
  }
  const std::vector<std::uint8_t>& pic = it->second;
  const long W = nearest(static_cast<float>(logicalWidth) * scale), H = nearest(480.0f * scale);
  if (W <= 0 || H <= 0 || out.size() < static_cast<std::size_t>(W * H * 4)) return;
  const auto at = [&](int x, int y) { return pic.data() + 4 * (static_cast<std::size_t>(y) * 640 + x); };
  // The first splash's side bars continue its left edge.
  std::array<std::uint8_t, 3> border = {0, 0, 0};
  if (splashSprite == 161) std::copy(at(8, 240), at(8, 240) + 3, border.begin());
  const float c = static_cast<float>(H) / 480.0f;
  // The height sets the scale, and d is the width of each side bar. A 1280 x 720 canvas gives c =
  // 1.5 and d = 160: column 159 maps to about -0.83 and takes the border colour, column 160 to
  // about -0.17 and shows the picture. On a canvas narrower than 4:3, d is negative and both sides
  // are cut equally.
  const float d = (static_cast<float>(W) - 640.0f * c) / 2.0f;
  for (long j = 0; j < H; ++j) {
    const float sy = std::clamp((static_cast<float>(j) + 0.5f) / c - 0.5f, 0.0f, 479.0f);
    // Row 478 at most, so y0 + 1 stays in the picture; at sy = 479 the weight fy is 1.
    const int y0 = std::min(static_cast<int>(sy), 478);
    const float fy = sy - static_cast<float>(y0);
    std::uint8_t* row = out.data() + 4 * static_cast<std::size_t>(j * W);
    for (long k = 0; k < W; ++k) {
      std::uint8_t* px = row + 4 * k;
      px[3] = 255;
      float sx = (static_cast<float>(k) + 0.5f - d) / c - 0.5f;
      if (sx < -0.5f || sx > 639.5f) {
        std::copy(border.begin(), border.end(), px);
        continue;
      }
      sx = std::clamp(sx, 0.0f, 639.0f);
      const int x0 = std::min(static_cast<int>(sx), 638);
      const float fx = sx - static_cast<float>(x0);
      for (int ch = 0; ch < 3; ++ch) {
        const float top = std::lerp(float(at(x0, y0)[ch]), float(at(x0 + 1, y0)[ch]), fx);
        const float bottom = std::lerp(float(at(x0, y0 + 1)[ch]), float(at(x0 + 1, y0 + 1)[ch]), fx);
        px[ch] = static_cast<std::uint8_t>(std::clamp(nearest(std::lerp(top, bottom, fy)), 0L, 255L));
      }
    }
  }
}

}  // namespace vesk::game

/*
 * Turns a seat's sight settings into an RGBA picture with a draw size and a hot spot. The last
 * function picks one of two routes by style: a PC sprite with a built-in arcade sight as its
 * fallback, or shapes computed pixel by pixel and the player's own pictures. Both routes make the
 * pixels first, then pass them through colourSeatArt, then hand them to fill. A custom picture
 * that fails to load still leaves a usable cross in the result, but the call returns false with
 * the reason.
 */
#include "game/hud/sight_art.h"

#include <algorithm>
#include <cmath>

#include "game/hud/sprite_pictures.h"
#include "render/png.h"
#include "render/recolour.h"

namespace vesk::game {

namespace {

using Pixels = std::vector<std::uint8_t>;

// The PC edition's sights of the first and second seats.
constexpr int kSightSprites[2] = {1118, 1119};
// Seats other than the first share the blue entry. The third and fourth need it blue, since their
// ramp is applied to blue-dominant pixels.
constexpr std::uint8_t kArcadeSight[2][3] = {{255, 40, 30}, {40, 110, 255}};
constexpr std::uint8_t kArtOutline[3] = {20, 0, 8};
constexpr std::uint8_t kArcadeOutline[3] = {40, 0, 20};
// An even side puts the centre between pixels 17 and 18, hence the 17.5 in builtInArcadeSight.
constexpr int kArcadeSide = 36;

std::uint32_t packed(const std::uint8_t* rgb) {
  return std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
}

int rnd(double x) { return static_cast<int>(std::lround(x)); }

const std::uint8_t* seatColour(int colourSeat) { return kPlayerRgb[colourSeat == 0 ? 0 : 1]; }

// Every pixel to one colour by its brightness.
void colourArt(Pixels& px, std::uint32_t rgb) {
  if (px.size() < 4) return;
  // Starts at 1 so that wholly black art does not divide by zero below.
  int most = 1;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    if (px[i + 3]) most = std::max({most, int(px[i]), int(px[i + 1]), int(px[i + 2])});
  const float c[3] = {float(rgb >> 16 & 0xFF), float(rgb >> 8 & 0xFF), float(rgb & 0xFF)};
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    if (!px[i + 3]) continue;
    // Brightness is relative to the brightest visible pixel: with a peak of 200, a pixel of 100
    // gets half the colour, so 255 becomes 128.
    const float v = float(std::max({px[i], px[i + 1], px[i + 2]})) / float(most);
    for (int k = 0; k < 3; ++k)
      px[i + std::size_t(k)] = static_cast<std::uint8_t>(std::min(c[k] * v + 0.5f, 255.0f));
  }
}

// The colour choice of every art: one colour by brightness, or for the
// third and fourth seats the blue art through their ramp.
void colourSeatArt(Pixels& px, std::uint32_t rgb, int colourSeat, bool recolourable) {
  // An rgb of 0 means no colour was chosen. Art that may not be recoloured ignores the choice, yet
  // still takes the ramp for seats 2 and 3.
  if (rgb && recolourable) {
    colourArt(px, rgb);
    return;
  }
  if (colourSeat != 2 && colourSeat != 3) return;
  Recolour r;
  r.mode = Recolour::kRamp;
  r.rampSelect = Recolour::kBlueDominant;
  std::copy(&kPlayerRamp[colourSeat - 2][0][0], &kPlayerRamp[colourSeat - 2][0][0] + 15,
            &r.ramp[0][0]);
  recolourRgba(px.data(), px.size() / 4, r);
}

// There is no bounds check: x and y must lie within 0 to n - 1.
void setPixel(Pixels& px, int n, int x, int y, const std::uint8_t* rgb) {
  std::uint8_t* p = px.data() + (std::size_t(y) * std::size_t(n) + std::size_t(x)) * 4;
  std::copy(rgb, rgb + 3, p);
  p[3] = 255;
}

// A mask of n x n cells into shape pixels, with an outline on the cells
// beside the shape (left, right, above, below).
template <class Inside>
Pixels outlined(int n, const std::uint8_t* shape, const std::uint8_t* outline,
                const Inside& inside) {
  std::vector<std::uint8_t> mask(std::size_t(n) * std::size_t(n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      mask[std::size_t(y) * std::size_t(n) + std::size_t(x)] = inside(x, y);
  // Cells beyond the edge count as outside, so a shape that touches the border has no outline
  // there; shapes must leave a pixel of margin.
  const auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < n && y < n &&
           mask[std::size_t(y) * std::size_t(n) + std::size_t(x)];
  };
  Pixels px(mask.size() * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (in(x, y))
        setPixel(px, n, x, y, shape);
      else if (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1))
        setPixel(px, n, x, y, outline);
    }
  return px;
}

Pixels builtInArcadeSight(int colourSeat) {
  // One arm pointing at the centre: a runs along it and b across. Its half-width grows from 0 at a
  // = 4 to 3 at a = 16, so at a = 6.5 it is 2 pixels wide and at 15.5 it is 6.
  const auto wedge = [](double a, double b) {
    return a >= 4 && a <= 16 && std::fabs(b) <= (a - 4) / 4;
  };
  return outlined(kArcadeSide, kArcadeSight[colourSeat == 0 ? 0 : 1], kArcadeOutline,
                  [&](int x, int y) {
                    const double u = 17.5 - x, v = 17.5 - y;
                    return wedge(u, v) || wedge(-u, v) || wedge(v, u) || wedge(-v, u);
                  });
}

// The simple cross of radius R and line width w, its bars' ends open.
Pixels simpleCross(int R, int w, const std::uint8_t* shape) {
  // The bar covers exactly w pixels; an even width puts the extra one right of or below the
  // centre. With w = 2 it spans R to R + 1, with w = 3 R - 1 to R + 1.
  const int n = 2 * R + 1, lo = R - (w - 1) / 2, hi = R + w / 2;
  Pixels px(std::size_t(n) * std::size_t(n) * 4, 0);
  const auto band = [&](int x, int y, int a, int b) {
    const bool vertical = x >= a && x <= b && y >= 1 && y <= 2 * R - 1;
    const bool horizontal = y >= a && y <= b && x >= 1 && x <= 2 * R - 1;
    return vertical || horizontal;
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The shape is tested first because the wider outline band contains it.
      if (band(x, y, lo, hi))
        setPixel(px, n, x, y, shape);
      else if (band(x, y, lo - 1, hi + 1))
        setPixel(px, n, x, y, kArtOutline);
    }
  return px;
}

bool readCustom(const std::string& path, int& w, int& h, Pixels& px, std::string& error) {
  if (!readPngRgba(path, w, h, px, error)) return false;
  if (w > kMostCustomSide || h > kMostCustomSide) {
    error = path + ": larger than 1024 x 1024";
    return false;
  }
  return true;
}

// The hot spot is in drawn pixels, not picture pixels, so it follows the scaled size.
void fill(SightArt& art, Pixels&& px, int w, int h, int dw, int dh, bool smooth) {
  art.pixels = std::move(px);
  art.width = w;
  art.height = h;
  art.drawWidth = dw;
  art.drawHeight = dh;
  art.hotX = dw / 2;
  art.hotY = dh / 2;
  art.smooth = smooth;
}

}  // namespace

// Returns false, with art untouched, when the PC look has no loaded sprites or the cut is empty.
// With null sprites and pcStyle 0 it cannot fail, which seatSightArt's fallback relies on.
bool sightSpriteArt(const assets::PcSprites* sprites, int pcStyle, int colourSeat, int height,
                    SightArt& art, std::uint32_t rgb) {
  Pixels px;
  int w = kArcadeSide, h = kArcadeSide;
  const bool loaded = sprites && !sprites->pages.empty();
  if (sprites && (pcStyle == 1 || loaded)) {
    if (!loaded) return false;
    Pixels canvas(std::size_t(640) * 480 * 4, 0);
    sprites->draw(canvas, kSightSprites[colourSeat == 0 ? 0 : 1], 320, 240);
    SeatImg cut = crop(canvas, 640, 480);
    if (cut.rgba.empty()) return false;
    // The arcade's look: the sprite in the arcade sight's colour.
    if (pcStyle != 1) colourArt(cut.rgba, packed(kArcadeSight[colourSeat == 0 ? 0 : 1]));
    px = std::move(cut.rgba);
    w = cut.w;
    h = cut.h;
  } else if (!sprites && pcStyle == 1) {
    return false;
  } else {
    px = builtInArcadeSight(colourSeat);
  }
  // Must follow the arcade tint above, so that the ramp sees the blue art and a chosen colour
  // replaces both.
  colourSeatArt(px, rgb, colourSeat, true);
  // Sizes are for a 480-line picture: a side of 36 at height 1080 is drawn as 81.
  fill(art, std::move(px), w, h, std::max(1, rnd(double(w) * height / 480)),
       std::max(1, rnd(double(h) * height / 480)), true);
  return true;
}

bool sightPixelArt(int style, int size, int thickness, const CustomSight* set, int height,
                   int colourSeat, SightArt& art, std::string* error, std::uint32_t rgb) {
  if (style < kSightCross || style > 10) style = kSightCross;
  const float f = sightSizeFactor(size);
  const int step = style == 10 ? std::max(thickness - 1, 0) : thickness;
  const int w = std::max(rnd(double(sightThicknessPx(step)) * height / 1080), step >= 1 ? 2 : 1);
  // The radius is 12 pixels at 480 lines: height 1080 with a factor of 1 gives 27, so a picture 55
  // pixels wide.
  const int R = std::max(rnd(12.0 * height / 480 * f), 4);
  const std::uint8_t* shape = seatColour(colourSeat);

  if (style == kSightCustom) {
    std::string why = "not found";
    bool ok = set != nullptr;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    Pixels p1, p2;
    if (ok) ok = readCustom(set->picture, w1, h1, p1, why);
    if (ok) {
      if (set->picture2.empty() || set->shared) {
        p2 = p1;
        w2 = w1;
        h2 = h1;
      } else {
        // Both pictures are read whichever seat asks, so a bad second picture also sends the first
        // seat to the cross.
        ok = readCustom(set->picture2, w2, h2, p2, why);
      }
    }
    if (ok) {
      Pixels used = colourSeat == 0 ? std::move(p1) : std::move(p2);
      const int uw = colourSeat == 0 ? w1 : w2, uh = colourSeat == 0 ? h1 : h2;
      // A shared picture is multiplied by the seat's colour: white becomes that colour, and black
      // stays black.
      if (set->shared)
        for (std::size_t i = 0; i + 3 < used.size(); i += 4)
          for (int k = 0; k < 3; ++k)
            used[i + std::size_t(k)] =
                static_cast<std::uint8_t>(used[i + std::size_t(k)] * shape[k] / 255);
      // Custom pictures are drawn pixel for pixel at height 1080 and factor 1. The first picture's
      // size sets the drawn size for both, so the seats' sights match.
      const double s = double(height) / 1080 * f;
      const int dw = std::max(1, rnd(w1 * s)), dh = std::max(1, rnd(h1 * s));
      colourSeatArt(used, rgb, colourSeat, set->shared);
      fill(art, std::move(used), uw, uh, dw, dh, !(dw == w1 && dh == h1));
      return true;
    }
    if (error) *error = why;
    sightPixelArt(kSightCross, size, thickness, nullptr, height, colourSeat, art, nullptr, rgb);
    return false;
  }

  const int n = 2 * R + 1;
  Pixels px;
  if (style == kSightCross) {
    px = simpleCross(R, w, shape);
  } else {
    // An even width moves the centre half a pixel, so w = 2 covers columns R and R + 1 as in
    // simpleCross. O stops short of the border to leave room for the outline.
    const double c = R + (w % 2 == 0 ? 0.5 : 0.0), O = R - 1, hw = std::max(0.5, w / 2.0);
    px = outlined(n, shape, kArtOutline, [&](int x, int y) {
      const double dx = std::fabs(x - c), dy = std::fabs(y - c), d = std::hypot(dx, dy);
      const double dot = w / 2.0 + 1;
      switch (style) {
        case kSightRing:
          return std::fabs(d - 0.8 * O) <= std::max(0.75, hw) || d <= dot;
        // The absolute distances mirror one corner into four: a square with open mid-sides and a
        // centre dot. Adding hw to b's upper limit closes the corners.
        case 6: {
          const auto arm = [&](double a, double b) {
            return a >= 0.85 * O - hw && a <= 0.85 * O + hw && b >= 0.425 * O && b <= 0.85 * O + hw;
          };
          return arm(dx, dy) || arm(dy, dx) || d <= dot;
        }
        // A cross whose bars start a quarter of the way out, leaving the centre open.
        case 7:
          return (dx <= hw && dy >= 0.25 * O && dy <= O) || (dy <= hw && dx >= 0.25 * O && dx <= O);
        // A thicker cross with a crossbar at each end; w = 2 gives t = 2.1, so bars 4 pixels wide.
        case 10: {
          const double t = 1.6 * hw + 0.5;
          const auto cap = [&](double a, double b) {
            return a <= 0.45 * O && b >= O - 2 * hw && b <= O;
          };
          return (dx <= t && dy <= O) || (dy <= t && dx <= O) || cap(dx, dy) || cap(dy, dx);
        }
        default:
          return false;
      }
    });
  }
  colourSeatArt(px, rgb, colourSeat, true);
  // Already built at window size, so it is drawn one to one without smoothing.
  fill(art, std::move(px), n, n, n, n, false);
  art.hotX = art.hotY = R;
  return true;
}

bool seatSightArt(const SeatSight& sight, bool pcModels, const assets::PcSprites* sprites,
                  const std::vector<CustomSight>& sets, int colourSeat, int height, SightArt& art,
                  std::string* error) {
  const int style = drawnSightStyle(sight.style);
  const std::uint32_t rgb = sightColourRgb(sight.colour);
  if (style == kSightOff) {
    art = SightArt();
    return true;
  }
  // Depends on the order of the style constants: those up to kSightPc take the sprite route.
  if (style <= kSightPc) {
    const int pcStyle = style == kSightPc || (style == kSightAuto && pcModels) ? 1 : 0;
    // A failed sprite falls back to the built-in arcade sight, so this route reports no error.
    if (!sightSpriteArt(sprites, pcStyle, colourSeat, height, art, rgb))
      sightSpriteArt(nullptr, 0, colourSeat, height, art, rgb);
    return true;
  }
  if (style == kSightCustom)
    return sightPixelArt(style, sight.size, sight.thickness, findSight(sets, sight.custom), height,
                         colourSeat, art, error, rgb);
  return sightPixelArt(style, sight.size, sight.thickness, nullptr, height, colourSeat, art, error,
                       rgb);
}

}  // namespace vesk::game

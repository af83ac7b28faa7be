// The tile pattern of a 2D picture and its sideways extension.
#include "game/hud/tile_extend.h"

#include <algorithm>
#include <cstring>

namespace vesk::game {

namespace {

// Marks a distance not yet known; step keeps it from wrapping round to 0, which would mean
// transparent.
constexpr std::uint16_t kFar = 65535;

// The top byte is alpha, so any alpha above 0 counts as opaque.
bool opaque(std::uint32_t px) { return px > 0xFFFFFF; }

std::uint16_t step(std::uint16_t d) { return d == kFar ? kFar : static_cast<std::uint16_t>(d + 1); }

std::uint32_t at(const std::uint32_t* pixels, int width, int x, int y) {
  return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

}  // namespace

// Tries every multiple of 8 up to half the side and scores how often opaque pixels equal those one
// period further on, in thousandths. Returns 0 when no period is convincing.
int tilePeriod(const std::uint32_t* pixels, int width, int height, bool vertical) {
  const int n = vertical ? height : width;
  if (n < 16) return 0;
  // A period needs more compared pairs than 1/64 of the picture's pixels, 1024 for 256 x 256, or a
  // few chance matches could win.
  const long long enough = static_cast<long long>(width) * height / 64;
  std::vector<std::pair<int, long long>> scores;
  long long best = 0;
  for (int p = 8; p <= n / 2; p += 8) {
    long long both = 0, same = 0;
    for (int y = 0; y < height - (vertical ? p : 0); y += 2)
      for (int x = 0; x < width - (vertical ? 0 : p); x += 2) {
        const std::uint32_t a = at(pixels, width, x, y);
        const std::uint32_t b =
            vertical ? at(pixels, width, x, y + p) : at(pixels, width, x + p, y);
        if (!opaque(a) || !opaque(b)) continue;
        ++both;
        same += a == b;
      }
    const long long score = both > enough ? same * 1000 / both : 0;
    scores.emplace_back(p, score);
    best = std::max(best, score);
  }
  // Under 60 percent equal pairs the picture does not count as tiled.
  if (best < 600) return 0;
  // Multiples of the true period match about as well, so the smallest one within 95 percent of the
  // best is taken: with 32 scoring 900 and 64 scoring 920, the answer is 32.
  for (const auto& [p, score] : scores)
    if (score * 100 >= best * 95) return p;
  return 0;
}

// Steps along rows and columns from each pixel to the nearest transparent one. The picture's
// border does not count as transparent, so a fully opaque picture stays at kFar.
void tileDistances(const std::uint32_t* pixels, int width, int height,
                   std::vector<std::uint16_t>& out) {
  out.resize(std::size_t(width) * std::size_t(height));
  const auto d = [&](int x, int y) -> std::uint16_t& {
    return out[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!opaque(at(pixels, width, x, y))) {
        d(x, y) = 0;
        continue;
      }
      std::uint16_t v = kFar;
      if (y > 0) v = std::min(v, step(d(x, y - 1)));
      if (x > 0) v = std::min(v, step(d(x - 1, y)));
      d(x, y) = v;
    }
  // The first pass knew only the pixels above and to the left; this one runs backwards so that the
  // right and lower neighbours are final when read.
  for (int y = height - 1; y >= 0; --y)
    for (int x = width - 1; x >= 0; --x) {
      std::uint16_t& v = d(x, y);
      if (v == 0) continue;
      if (x + 1 < width) v = std::min(v, step(d(x + 1, y)));
      if (y + 1 < height) v = std::min(v, step(d(x, y + 1)));
    }
}

int tileCandidates(const std::uint32_t* pixels, const std::uint16_t* distances, int width,
                   int height, int y, int d, int periodX, int periodY, TileCandidate* out) {
  // % keeps the sign in C++, so a column left of the picture needs the second step: d = -3 with
  // period 32 gives 29. periodX must be above 0 and no larger than the width.
  const int s = ((d % periodX) + periodX) % periodX;
  const int r = periodY ? y % periodY : y;
  // Without a vertical period the step is the whole height, so only row y itself is read.
  const int v = periodY ? periodY : height;
  const int copies = (width - s - 1) / periodX;
  int n = 0;
  for (int k = 0; k <= copies && n < kMaxTileCandidates; ++k) {
    // Copies nearest the extended side come first, so the limit drops the far ones. For width 100
    // and s = 29 the left side reads columns 29, 61, 93 and the right side the reverse.
    const int col = d < 0 ? s + k * periodX : s + (copies - k) * periodX;
    for (int row = r; row < height && n < kMaxTileCandidates; row += v) {
      const std::size_t i = std::size_t(row) * std::size_t(width) + std::size_t(col);
      if (distances[i] != 0) out[n++] = {distances[i], pixels[i]};
    }
  }
  return n;
}

std::uint32_t tileChoice(const TileCandidate* candidates, int n) {
  std::uint32_t chosen = 0;
  long best = -1;
  for (int i = 0; i < n; ++i) {
    long score = std::min<long>(candidates[i].distance, 4095);
    // Pixels under 8 steps from a transparent one get no votes and win only when no deeper
    // candidate exists.
    if (candidates[i].distance >= 8) {
      long alike = 0;
      for (int j = 0; j < n; ++j)
        alike += candidates[j].distance >= 8 && candidates[j].colour == candidates[i].colour;
      // The shift puts votes above any distance: three alike at distance 10 score 12298, two at
      // 4095 only 12287. Distance decides between equal votes.
      score += alike << 12;
    }
    // A tie keeps the earlier candidate, which tileCandidates took from the nearer copy. With no
    // candidates the result is 0, transparent.
    if (score > best) {
      best = score;
      chosen = candidates[i].colour;
    }
  }
  return chosen;
}

// Writes a picture ext columns wider at each side, the new columns filled from the tile pattern.
// `distances` is the caller's buffer and is overwritten.
void tileWiden(const std::uint32_t* pixels, int width, int height, int ext, int periodX,
               int periodY, bool sidesOnly, std::vector<std::uint16_t>& distances,
               std::vector<std::uint8_t>& out) {
  tileDistances(pixels, width, height, distances);
  const int nw = width + 2 * ext;
  out.assign(std::size_t(nw) * std::size_t(height) * 4, 0);
  TileCandidate candidates[kMaxTileCandidates];
  for (int y = 0; y < height; ++y)
    for (int c = 0; c < nw; ++c) {
      const int d = c - ext;
      std::uint32_t px = 0;
      if (d >= 0 && d < width) {
        // Leaves the middle transparent, as assign set it, for when only the new sides are wanted.
        if (sidesOnly) continue;
        px = at(pixels, width, d, y);
      } else {
        const int n = tileCandidates(pixels, distances.data(), width, height, y, d, periodX,
                                     periodY, candidates);
        px = tileChoice(candidates, n);
      }
      std::memcpy(out.data() + (std::size_t(y) * std::size_t(nw) + std::size_t(c)) * 4, &px, 4);
    }
}

}  // namespace vesk::game

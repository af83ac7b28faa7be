// Widening a 2D picture sideways by its own tile pattern: the repeat period
// of the picture, and each added pixel taken from the copies of its place in
// the pattern, preferring colours that lie deep inside opaque areas.
// Pixels are RGBA8 read as 32-bit words whose top byte is the alpha.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::game {

// The repeat period in pixels (a multiple of 8) along x, or along y when
// vertical; 0 when the picture has none it can trust.
int tilePeriod(const std::uint32_t* pixels, int width, int height, bool vertical);

// A copy of a pixel's place in the pattern: its distance from the nearest
// transparent pixel and its colour.
struct TileCandidate {
  std::uint16_t distance;
  std::uint32_t colour;
};
inline constexpr int kMaxTileCandidates = 64;

// Per pixel the 4-neighbour steps to the nearest transparent pixel (0 for a
// transparent one, 65535 when none is reached; the border is not one).
void tileDistances(const std::uint32_t* pixels, int width, int height,
                   std::vector<std::uint16_t>& out);

// The opaque copies of source column phase s and row y of an added pixel,
// walked from the left edge (or the right), at most kMaxTileCandidates.
int tileCandidates(const std::uint32_t* pixels, const std::uint16_t* distances, int width,
                   int height, int y, int d, int periodX, int periodY, TileCandidate* out);

// The chosen colour: deep pixels count by how often their colour occurs;
// 0 (transparent) when there is no candidate.
std::uint32_t tileChoice(const TileCandidate* candidates, int n);

// The picture widened by ext columns on each side into out (width + 2 ext
// wide); with sidesOnly the middle stays transparent.
void tileWiden(const std::uint32_t* pixels, int width, int height, int ext, int periodX,
               int periodY, bool sidesOnly, std::vector<std::uint16_t>& distances,
               std::vector<std::uint8_t>& out);

}  // namespace vesk::game

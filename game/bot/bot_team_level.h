// The CPU teammates' levels: one row of timing and accuracy values for each
// team level from 1 (the weakest) to 4 (the strongest); row 0 is unused.
#pragma once

#include <array>
#include <cstdint>

namespace vesk::game {

struct TeamLevel {
  std::int32_t reactionFrames;  // base reaction to a new target
  float reactionSpread;         // deviation of the reaction's logarithm
  float distraction;            // chance of 12 to 40 frames more reaction
  float maxStep;                // largest sight movement a frame
  float gain;                   // share of the distance the sight covers a frame
  float swingAlong, swingAcross;  // aim error along and across the sight's path
  std::int32_t holdMin, holdMax;  // frames the sight rests before the error is redrawn
  float jitter;                   // deviation of a redrawn aim error
  float spotSpread;               // deviation of the offset inside a spot, in radii
  float scatter;                  // deviation of a shot around the sight
  float sloppy;                   // chance a frame to fire with the sight a little off
  std::int32_t burstMin, burstMax;
  std::int32_t burstGapMin, burstGapMax;
  std::int32_t pauseMin, pauseMax;
  float longPause;  // chance of 30 to 90 frames more after a burst
  std::int32_t emptyMin, emptyMax;
  float emptySlow;     // chance of 30 to 90 frames more before reloading an empty gun
  std::int32_t calm;   // frames without a threat before a part-empty gun is reloaded
  float follow;        // share of a spot's own movement the sight follows
};

inline constexpr std::array<TeamLevel, 5> kTeamLevel{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {32, 0.35f, 0.25f, 7, 0.12f, 0.26f, 0.11f, 8, 16, 14, 0.75f, 5, 0.045f, 1, 3, 12, 18, 34, 64, 0.2f, 24, 48, 0.4f, 90, 0.85f},
    {23, 0.30f, 0.15f, 10, 0.16f, 0.19f, 0.08f, 6, 12, 10, 0.65f, 3.5f, 0.035f, 2, 3, 9, 14, 20, 40, 0.12f, 14, 28, 0.25f, 60, 0.85f},
    {11, 0.22f, 0.04f, 18, 0.28f, 0.10f, 0.04f, 3, 7, 3.5f, 0.42f, 1.6f, 0.015f, 2, 4, 6, 9, 8, 16, 0.03f, 6, 12, 0.05f, 30, 0.95f},
    {8, 0.18f, 0, 24, 0.35f, 0.07f, 0.03f, 2, 5, 2, 0.30f, 1, 0.008f, 3, 5, 5, 7, 4, 10, 0, 4, 8, 0, 25, 1.0f},
}};

// The row of a team level, limited to 1..4.
inline const TeamLevel& teamLevelRow(int level) { return kTeamLevel[static_cast<std::size_t>(level < 1 ? 1 : level > 4 ? 4 : level)]; }

}  // namespace vesk::game

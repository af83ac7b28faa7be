// The ranking page's tables that a game's end opens, by their index in the
// page's list (the eight arcade tables come first).
#pragma once

namespace vesk {

inline constexpr int kPcModeRankTable = 8;
inline constexpr int kQwelRankTable = 14;  // the typing mode's, plus the Whizzo Mode level
inline constexpr int kSurvivalRankTable = 18;
inline constexpr int kHordeRankTable = 19;

}  // namespace vesk

// The arcade sound codes that have a row in the PC edition's cue table,
// kept as the runs in which consecutive codes map to consecutive rows and
// expanded once into the table of {code, row} sorted by code.
#pragma once

#include <array>
#include <cstdint>

namespace vesk::game {

// Both ends are inclusive, so a run of one code has first equal to last.
struct CueRun {
  std::uint32_t first, last;  // codes
  int row;                    // of the first code
};

// Runs must stay ascending by code and must not overlap, because the expansion copies their order
// and that alone keeps kCueMap sorted. Rows are written out for each run: 0xA01000 to 0xA0100E is
// 15 codes on rows 8 to 22, and the next run starts at 23. Rows need not be dense; 3 to 5 and 7
// have no code.
inline constexpr CueRun kCueRuns[] = {
    {0xA00002, 0xA00002, 2},     {0xA00301, 0xA00301, 6},     {0xA01000, 0xA0100E, 8},
    {0xA01101, 0xA01102, 23},    {0xA01109, 0xA01109, 25},    {0xA0110B, 0xA0110C, 26},
    {0xA01200, 0xA01200, 28},    {0xA01207, 0xA0120E, 29},    {0xA01212, 0xA01213, 37},
    {0xA01217, 0xA01218, 39},    {0xA0121B, 0xA0121F, 41},    {0xA01221, 0xA0122B, 46},
    {0xA0122D, 0xA0122E, 57},    {0xA01230, 0xA01235, 59},    {0xA01239, 0xA0123A, 65},
    {0xA0123C, 0xA01244, 67},    {0xA01249, 0xA0124A, 76},    {0xA0124E, 0xA0124E, 78},
    {0xA01250, 0xA01251, 79},    {0xA01254, 0xA01255, 81},    {0xA01257, 0xA01257, 83},
    {0xA01259, 0xA01259, 84},    {0xA0125B, 0xA0125C, 85},    {0xA0125F, 0xA0125F, 87},
    {0xA01261, 0xA01261, 88},    {0xA01263, 0xA01263, 89},    {0xA01269, 0xA01269, 90},
    {0xA0126C, 0xA0126C, 91},    {0xA01300, 0xA01300, 92},    {0xA01303, 0xA01304, 93},
    {0xA01312, 0xA01314, 95},    {0xA01317, 0xA0131A, 98},    {0xA0131C, 0xA0131C, 102},
    {0xA0131E, 0xA0132C, 103},   {0xA0132E, 0xA0132E, 118},   {0xA01330, 0xA01332, 119},
    {0xA01335, 0xA01335, 122},   {0xA01338, 0xA01339, 123},   {0xA0133B, 0xA0133B, 125},
    {0xA0133D, 0xA0133D, 126},   {0xA01341, 0xA01345, 127},   {0xA01347, 0xA01347, 132},
    {0xA01349, 0xA0134B, 133},   {0xA0134D, 0xA01352, 136},   {0xA01354, 0xA0135D, 142},
    {0xA01360, 0xA01363, 152},   {0xA01366, 0xA01367, 156},   {0xA01401, 0xA01408, 158},
    {0xA0140A, 0xA0140F, 166},   {0xA01411, 0xA01415, 172},   {0xA01418, 0xA0141E, 177},
    {0xA01420, 0xA0142B, 184},   {0xA0142D, 0xA0143E, 196},   {0xA01440, 0xA01468, 214},
    {0xA0146A, 0xA01475, 255},
};

struct CueCode {
  std::uint32_t code;
  int row;
};

// Counted at compile time to size the array below exactly; the + 1 is for the inclusive last code.
// The present runs give 261.
inline constexpr int kCueMapRows = [] {
  int n = 0;
  for (const CueRun& r : kCueRuns) n += static_cast<int>(r.last - r.first + 1);
  return n;
}();

// Uses the same run lengths as the count, so `at` ends exactly at kCueMapRows and no zeroed entry
// is left over. Code 0xA0110C, the second of the run that starts at 0xA0110B on row 26, gets row
// 27.
inline constexpr std::array<CueCode, kCueMapRows> kCueMap = [] {
  std::array<CueCode, kCueMapRows> map{};
  int at = 0;
  for (const CueRun& r : kCueRuns)
    for (std::uint32_t c = r.first; c <= r.last; ++c) map[static_cast<size_t>(at++)] = {c, r.row + static_cast<int>(c - r.first)};
  return map;
}();

}  // namespace vesk::game

#pragma once

#include <cstdint>

namespace vesk::bench {

// Every heap allocation of the bench program is counted (the program replaces
// operator new), so that a benchmark can report how many its loop made and
// how many bytes were live at most while it ran.
std::uint64_t allocations();
std::uint64_t liveBytes();
std::uint64_t peakBytes();
// Starts a new peak from the bytes live now.
void resetPeak();

}  // namespace vesk::bench

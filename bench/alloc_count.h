#pragma once

#include <cstdint>

namespace vesk::bench {

// Every heap allocation of the bench program is counted (the program replaces
// operator new), so that a benchmark can report how many its loop made.
std::uint64_t allocations();

}  // namespace vesk::bench

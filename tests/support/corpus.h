#pragma once

#include <cstddef>
#include <string>

namespace vesk::test {

// Deterministic bytes of mixed kinds, as game files hold them: text with
// repeated words, 16-bit texel runs, little-endian tables and random noise,
// in pieces of a few KiB.
std::string mixedCorpus(std::size_t size, unsigned seed = 1);

}  // namespace vesk::test

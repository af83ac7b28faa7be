#pragma once

#include <cstddef>
#include <string>

namespace vesk::test {

// Deterministic bytes of mixed kinds, as game files hold them: text with
// repeated words, 16-bit texel runs, little-endian tables and random noise,
// in pieces of a few KiB.
std::string mixedCorpus(std::size_t size, unsigned seed = 1);

// Deterministic prose: sentences of words drawn from a made-up vocabulary
// of a few thousand words, the common ones far more often than the rare
// (as in natural language), wrapped at 72 columns into paragraphs.
std::string plainText(std::size_t size, unsigned seed = 1);

// Deterministic bytes shaped like a compiled program: machine code from a
// skewed set of instruction patterns with nearby addresses and small
// immediates, alignment padding, pointer tables, string tables and packed
// resources (noise).
std::string programBytes(std::size_t size, unsigned seed = 1);

}  // namespace vesk::test

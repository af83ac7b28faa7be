#pragma once

// Camera paths in synthetic coprocessor data: key blocks with a well-formed
// search header and paths made of them.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "tests/support/game_host.h"

namespace vesk::test {

struct PathKey {
  float time, value, in, out;
};

// A key block with a well-formed search header: 2^d + 1 keys.
inline std::vector<std::uint32_t> pathBlock(const std::vector<PathKey>& keys) {
  std::uint32_t n = 1, d = 0;
  while (n + 1 < keys.size()) n *= 2, ++d;
  std::vector<std::uint32_t> w{(d << 16) | n};
  for (const PathKey& k : keys)
    for (float f : {k.time, k.value, k.in, k.out}) w.push_back(std::bit_cast<std::uint32_t>(f));
  return w;
}

// A straight channel: value a + s frame, keys at frames 0, 50 and 100.
inline std::vector<PathKey> straightKeys(float a, float s) {
  return {{0, a, s, s}, {50, a + 50 * s, s, s}, {100, a + 100 * s, s, s}};
}

// Path p in the data words: its channel table at word t and eight channels,
// channel j a block at words from b + 64 j (the channels given repeat).
inline void writePath(std::vector<std::uint32_t>& data, std::uint32_t p, std::uint32_t t, std::uint32_t b,
                      const std::vector<std::vector<PathKey>>& channels) {
  data[p] = t;
  for (std::uint32_t j = 0; j < 8; ++j) {
    data[t + j] = b + 64 * j;
    const auto w = pathBlock(channels[j % channels.size()]);
    std::copy(w.begin(), w.end(), data.begin() + b + 64 * j);
  }
}

// Path p in a small data area: its channel table at word t, all eight
// channels the one key block at word b.
inline void writeOneBlockPath(std::vector<std::uint32_t>& data, std::uint32_t p, std::uint32_t t, std::uint32_t b,
                              const std::vector<PathKey>& keys) {
  data[p] = t;
  for (std::uint32_t j = 0; j < 8; ++j) data[t + j] = b;
  const auto w = pathBlock(keys);
  std::copy(w.begin(), w.end(), data.begin() + b);
}

// The times at which the recorded calls evaluated a path (coprocessor
// function 110); the record is cleared.
inline std::vector<float> pathTimesEvaluated(TestHost& host) {
  std::vector<float> times;
  for (const auto& c : host.coproCalls)
    if (c.fn == 110) times.push_back(std::bit_cast<float>(c.args[1]));
  host.coproCalls.clear();
  return times;
}

}  // namespace vesk::test

#include "tests/support/corpus.h"

#include <cstdint>
#include <random>

namespace vesk::test {

std::string mixedCorpus(std::size_t size, unsigned seed) {
  static const char* const kWords[] = {"zombie", "mansion", "chapter", "the", "of", "door", "stage",
                                       "texture", "model", "boss", "hallway", "and", "light", "gun"};
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(size + 8192);
  while (out.size() < size) {
    const std::size_t piece = 1024 + rng() % 8192;
    switch (rng() % 4) {
      case 0:
        for (std::size_t n = 0; n < piece; ++n) {
          out += kWords[rng() % std::size(kWords)];
          out += (rng() % 9) ? ' ' : '\n';
        }
        break;
      case 1: {
        std::uint16_t texel = std::uint16_t(rng());
        for (std::size_t n = 0; n < piece; n += 2) {
          if (rng() % 16 == 0) texel = std::uint16_t(rng());
          out += char(texel & 0xFF);
          out += char(texel >> 8);
        }
        break;
      }
      case 2:
        for (std::uint32_t n = 0; n < piece / 4; ++n) {
          const std::uint32_t v = n * 12 + (rng() % 4);
          for (int b = 0; b < 4; ++b) out += char((v >> (8 * b)) & 0xFF);
        }
        break;
      default:
        for (std::size_t n = 0; n < piece / 4; ++n) out += char(rng());
        break;
    }
  }
  out.resize(size);
  return out;
}

}  // namespace vesk::test

/*
 * Generators that fill a string from a seeded mt19937 by one scheme: append whole pieces until the
 * wanted size is reached, then cut off the excess. An added, dropped or reordered draw therefore
 * changes the bytes after it. plainText and programBytes weight their choices through skewed(), so
 * the order of a table sets how common its entries are, and programBytes calls plainText for its
 * string tables.
 */
#include "tests/support/corpus.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace vesk::test {

std::string mixedCorpus(std::size_t size, unsigned seed) {
  static const char* const kWords[] = {"zombie", "mansion", "chapter", "the", "of", "door", "stage",
                                       "texture", "model", "boss", "hallway", "and", "light", "gun"};
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(size + 8192);
  while (out.size() < size) {
    // From 1024 to 9215. The text case counts words with it, not bytes, so its runs come out about
    // six times longer than the others.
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
          // A new value comes once in 16 texels on average, which leaves runs of equal byte pairs
          // for a compressor to find.
          if (rng() % 16 == 0) texel = std::uint16_t(rng());
          out += char(texel & 0xFF);
          out += char(texel >> 8);
        }
        break;
      }
      case 2:
        for (std::uint32_t n = 0; n < piece / 4; ++n) {
          // Entries climb by about 12 with a jitter of 0 to 3: entry 2 lies between 24 and 27. The
          // high bytes barely change from entry to entry.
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

namespace {

// An index below n, small ones far more likely: the integer part of
// n * u^3 for u uniform in [0, 1), close to the word frequencies of prose.
std::size_t skewed(std::mt19937& rng, std::size_t n) {
  const double u = std::uniform_real_distribution<double>(0, 1)(rng);
  // Half of all draws fall in the first eighth of the range: with n = 4000, u = 0.5 gives 500. The
  // min keeps the index valid should the product round up to n.
  return std::min(n - 1, std::size_t(double(n) * u * u * u));
}

}  // namespace

std::string plainText(std::size_t size, unsigned seed) {
  static const char* const kSyllables[] = {"a",  "an", "ar", "be", "ca", "de", "di", "el", "en", "er", "es", "fa",
                                           "ga", "he", "i",  "in", "is", "ka", "la", "le", "li", "lo", "ma", "me",
                                           "mo", "na", "ne", "no", "o",  "on", "or", "pa", "ra", "re", "ri", "ro",
                                           "sa", "se", "st", "ta", "te", "th", "ti", "to", "u",  "un", "ve", "wi"};
  std::mt19937 rng(seed);
  std::vector<std::string> words(4000);
  for (std::string& w : words) {
    // One syllable for u below about 0.63, so short words dominate, and never none: the capital
    // below needs a first letter.
    const std::size_t syllables = 1 + skewed(rng, 4);
    for (std::size_t k = 0; k < syllables; ++k) w += kSyllables[rng() % std::size(kSyllables)];
  }
  std::string out;
  out.reserve(size + 256);
  std::size_t column = 0;
  bool sentenceStart = true;
  while (out.size() < size) {
    std::string w = words[skewed(rng, words.size())];
    if (sentenceStart) w[0] = char(w[0] - 'a' + 'A');
    sentenceStart = false;
    const std::uint32_t r = rng() % 100;
    if (r < 6) {
      w += '.';
      sentenceStart = true;
    } else if (r < 12) {
      w += ',';
    }
    // The 1 is the space before the word. At column 66 a five-letter word still fits (66 + 5 + 1 =
    // 72), a six-letter one starts a new line.
    if (column + w.size() + 1 > 72) {
      out += '\n';
      column = 0;
      if (sentenceStart && rng() % 4 == 0) out += '\n';  // a paragraph ends
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += w;
    column += w.size();
  }
  out.resize(size);
  return out;
}

std::string programBytes(std::size_t size, unsigned seed) {
  // Instruction patterns: opcode bytes, then the kinds of operand that
  // follow (r: a register byte, i: a small immediate, d: a 32-bit
  // displacement into the program), the common patterns first.
  struct Pattern {
    // Appended as a C string, so an opcode holding a zero byte would be cut short there.
    const char* opcode;
    const char* operands;
  };
  static const Pattern kPatterns[] = {
      {"\x48\x89", "r"},  {"\x48\x8b", "r"}, {"\x89", "r"},     {"\x8b", "r"},     {"\xe8", "d"},
      {"\x48\x83", "ri"}, {"\x85", "r"},     {"\x74", "i"},     {"\x75", "i"},     {"\x0f\x84", "d"},
      {"\x48\x8d", "rd"}, {"\xc3", ""},      {"\x55", ""},      {"\x5d", ""},      {"\x41\x57", ""},
      {"\x31", "r"},      {"\xb8", "d"},     {"\xe9", "d"},     {"\x0f\xb6", "r"}, {"\xc7\x45", "ri"},
      {"\xf3\x0f\x10", "r"}, {"\x66\x0f\xef", "r"}, {"\x48\xc1", "ri"}, {"\x39", "r"}, {"\xeb", "i"}};
  static const std::uint8_t kRegisters[] = {0xc0, 0xc7, 0x45, 0x44, 0x5d, 0xe5, 0x7d, 0xd8, 0x4c, 0x24};
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(size + 8192);
  const auto le32 = [&](std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out += char((v >> (8 * b)) & 0xFF);
  };
  while (out.size() < size) {
    // Of 16 draws, 10 give a function, 2 a pointer table, 1 zeros, 2 a string table and 1 noise.
    const std::uint32_t kind = rng() % 16;
    if (kind < 10) {  // a function
      const std::size_t instructions = 8 + rng() % 200;
      for (std::size_t n = 0; n < instructions; ++n) {
        // With 25 patterns the first is taken about a third of the time (u below 0.34), the last
        // about once in 75.
        const Pattern& p = kPatterns[skewed(rng, std::size(kPatterns))];
        out += p.opcode;
        for (const char* o = p.operands; *o; ++o) {
          if (*o == 'r') out += char(kRegisters[skewed(rng, std::size(kRegisters))]);
          // Half the immediates are multiples of 8 from 0 to 120, the other half any byte.
          if (*o == 'i') out += char(rng() % 2 ? rng() % 16 * 8 : rng());
          // Stores a position within 2 KiB of the current one, not a distance from it. Near the
          // start the sum wraps: 100 - 2048 becomes 0xFFFFF864.
          if (*o == 'd') le32(std::uint32_t(out.size()) + rng() % 4096 - 2048);
        }
      }
      while (out.size() % 16) out += '\xcc';  // alignment padding
    } else if (kind < 12) {  // a table of pointers into the program
      std::uint32_t at = 0x400000 + std::uint32_t(rng() % (1u << 20));
      // The pointers rise strictly, by 16 to 128 each, so neighbours share their high bytes.
      for (std::size_t n = 16 + rng() % 256; n; --n) le32(at += 16 * (1 + rng() % 8));
    } else if (kind < 13) {  // zero-filled data
      out.append(256 + rng() % 4096, '\0');
    } else if (kind < 15) {  // a string table
      const std::string text = plainText(64 + rng() % 1024, unsigned(rng()));
      for (char c : text) out += c == '\n' || (c == ' ' && rng() % 4 == 0) ? '\0' : c;
    } else {  // a packed resource
      for (std::size_t n = 512 + rng() % 8192; n; --n) out += char(rng());
    }
  }
  out.resize(size);
  return out;
}

}  // namespace vesk::test

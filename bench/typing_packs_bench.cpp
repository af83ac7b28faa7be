// The typing packs' reader on two valid packs of the size players make, each
// against reading the same files' bytes: lists without a pack.ini (2.5 MB
// in three files, sorted by name and by length) and a text served in order
// (40 KB of prose, its pieces joining the lists, beside a list of words).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/against_the_bytes.h"
#include "game/typing/typing_pack.h"
#include "tests/support/temp_dir.h"

namespace {

// Made-up words of 2 to 11 lower-case letters, the same on every run.
class Words {
 public:
  std::string next() {
    std::string word(2 + pick(10), ' ');
    for (char& c : word) c = char('a' + pick(26));
    return word;
  }
  // Lines of `words` words each (one word a line when 1) until `bytes`.
  std::string lines(std::size_t bytes, int words) {
    std::string text;
    while (text.size() < bytes) {
      for (int i = 0; i < words; ++i) text += next() + (i + 1 < words ? ' ' : '\n');
    }
    return text;
  }

 private:
  std::uint32_t pick(std::uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 16) % n;
  }
  std::uint32_t state_ = 12345;
};

struct Packs {
  vesk::test::TempDir dir;
  Words words;
  std::vector<std::string> listFiles = {dir.write("lists/words.txt", words.lines(1 << 20, 1)),
                                        dir.write("lists/phrases.txt", words.lines(1 << 19, 3)),
                                        dir.write("lists/mixed.txt", words.lines(1 << 20, 1) + words.lines(1 << 18, 4))};
  std::vector<std::string> textFiles = {dir.write("tale/pack.ini", "name = A tale\norder = text\ntext = story.txt\n"),
                                        dir.write("tale/story.txt", words.lines(40 << 10, 9)),
                                        dir.write("tale/words.txt", words.lines(64 << 10, 1))};
};

const Packs& packs() {
  static const Packs p;
  return p;
}

void readPack(benchmark::State& state, const std::string& folder, const std::vector<std::string>& files) {
  vesk::bench::againstTheBytes(state, files, [&] {
    vesk::game::TypingPack pack;
    return vesk::game::typingPackRead(packs().dir.file(folder), pack) && !pack.lists.empty();
  });
}

void BM_ReadTypingPackOfLists(benchmark::State& state) { readPack(state, "lists", packs().listFiles); }
BENCHMARK(BM_ReadTypingPackOfLists)->Unit(benchmark::kMillisecond);

void BM_ReadTypingPackOfATextInOrder(benchmark::State& state) { readPack(state, "tale", packs().textFiles); }
BENCHMARK(BM_ReadTypingPackOfATextInOrder)->Unit(benchmark::kMillisecond);

}  // namespace

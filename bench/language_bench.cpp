// Translation look-ups against plain string work: tr with no language
// against a string copy, a cached answer against a bare hash-map find, built
// texts against a file of templates, an adversarial template, and the
// language list over a folder of files against reading the files alone.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "lang/language.h"
#include "lang/pattern.h"
#include "tests/support/temp_dir.h"
#include "util/file_io.h"

namespace {

namespace lang = vesk::lang;

const std::string kText = "Difficulty, lives, volumes and all settings";

void BM_TrWithoutLanguage(benchmark::State& state) {
  lang::set("en");
  for (auto _ : state) benchmark::DoNotOptimize(lang::tr(kText));
}
BENCHMARK(BM_TrWithoutLanguage);

void BM_StringCopyReference(benchmark::State& state) {
  for (auto _ : state) {
    std::string copy = kText;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_StringCopyReference);

// A language of 50 templates and a few exact texts, in a folder of its own.
struct German {
  vesk::test::TempDir dir;
  German() {
    std::string file = kText + " = Schwierigkeit, Leben\n";
    for (int i = 0; i < 50; ++i)
      file += "Item " + std::to_string(i) + " of {n}: {what} = Teil " + std::to_string(i) + " von {n}: {what}\n";
    dir.write("data/lang/de.txt", file);
    lang::setDataDirs({dir.path().string()});
    lang::set("de");
  }
  ~German() {
    lang::set("en");
    lang::setDataDirs({});
  }
};

void BM_TrCacheHit(benchmark::State& state) {
  German de;
  lang::tr(kText);
  for (auto _ : state) benchmark::DoNotOptimize(lang::tr(kText));
}
BENCHMARK(BM_TrCacheHit);

void BM_UnorderedMapFindReference(benchmark::State& state) {
  std::unordered_map<std::string, std::string> map{{kText, "Schwierigkeit, Leben"}};
  for (auto _ : state) benchmark::DoNotOptimize(map.find(kText)->second);
}
BENCHMARK(BM_UnorderedMapFindReference);

void BM_TrThousandBuiltTexts(benchmark::State& state) {
  German de;
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) texts.push_back("Item " + std::to_string(i % 60) + " of " + std::to_string(i) + ": x");
  int round = 0;
  for (auto _ : state) {
    // A fresh suffix each round keeps the cache from answering.
    const std::string suffix = std::to_string(round++);
    for (const std::string& t : texts) benchmark::DoNotOptimize(lang::tr(t + suffix));
  }
}
BENCHMARK(BM_TrThousandBuiltTexts);

void BM_AdversarialTemplate(benchmark::State& state) {
  lang::Pattern p;
  lang::parsePattern("{a}{b}{c}{d}{e}{f}{g}{h}!", p);
  const std::string text(2000, 'x');
  std::vector<std::string> caps;
  for (auto _ : state) benchmark::DoNotOptimize(lang::matchPattern(p, text, caps));
}
BENCHMARK(BM_AdversarialTemplate)->Unit(benchmark::kMillisecond);

// Thirty small language files under `folder`; their paths.
std::vector<std::string> thirtyFiles(const vesk::test::TempDir& dir, const std::string& folder) {
  const std::string text = "lang.name = L\n" + kText + " = x\nStart = Begin\n";
  std::vector<std::string> paths;
  for (int i = 0; i < 30; ++i) {
    std::string name = folder;
    name += std::to_string(i);
    name += ".txt";
    paths.push_back(dir.write(name, text));
  }
  return paths;
}

void BM_AvailableThirtyFiles(benchmark::State& state) {
  vesk::test::TempDir dir;
  thirtyFiles(dir, "data/lang/l");
  lang::setDataDirs({dir.path().string()});
  for (auto _ : state) benchmark::DoNotOptimize(lang::available());
  lang::setDataDirs({});
}
BENCHMARK(BM_AvailableThirtyFiles)->Unit(benchmark::kMicrosecond);

void BM_ReadThirtyFilesReference(benchmark::State& state) {
  vesk::test::TempDir dir;
  const std::vector<std::string> paths = thirtyFiles(dir, "l");
  for (auto _ : state) {
    for (const std::string& p : paths) {
      std::string bytes;
      vesk::readWholeFile(p, bytes);
      benchmark::DoNotOptimize(bytes);
    }
  }
}
BENCHMARK(BM_ReadThirtyFilesReference)->Unit(benchmark::kMicrosecond);

}  // namespace

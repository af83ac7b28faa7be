// The player's score and statistics files saved whole and durably (name.new
// written and flushed to the disk, renamed over the old file, the folder
// flushed), against the in-place write of the same bytes that they replace
// (opened with truncation, written, flushed and closed): ratio is the save's
// time over the in-place write's. qwel_stats.txt is saved at every
// statistics sync; its frame_share, with 200 word lines, is the save's part
// of the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "game/modes/boss_times.h"
#include "game/modes/pc_mode_scores.h"
#include "game/modes/survival_scores.h"
#include "game/typing/typing_record.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;

// The lifetime record at its largest: every key missed, 200 missed words.
vesk::game::TypingRecord makeFullRecord() {
  vesk::game::TypingRecord r;
  r.games = 120;
  r.letters = 4'000'000;
  r.misses = 90'000;
  r.words = 800'000;
  r.typingMs = 3.6e8;
  for (int c = 33; c <= 126; ++c) r.keyMisses[c] = std::uint32_t(c * 7);
  for (int i = 0; i < 200; ++i) r.wordMisses["prompt" + std::to_string(i)] = std::uint32_t(i + 1);
  return r;
}
const vesk::game::TypingRecord& fullRecord() {
  static const vesk::game::TypingRecord record = makeFullRecord();
  return record;
}

const struct {
  const char* name;
  std::function<bool(const std::string&)> save;
} kFiles[] = {
    {"bosstimes.cfg", [](const std::string& p) { return vesk::game::BossTimes().save(p); }},
    {"pcmode_scores.txt", [](const std::string& p) { return vesk::game::PcModeScores().save(p); }},
    {"survival_scores.txt", [](const std::string& p) { return vesk::game::SurvivalScores().save(p); }},
    {"qwel_stats.txt", [](const std::string& p) { return fullRecord().save(p); }},
};

bool writeInPlace(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool flushed = std::fflush(f) == 0;
  return std::fclose(f) == 0 && written && flushed;
}

std::string readBytes(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

void BM_ScoreFileSave(benchmark::State& state) {
  const auto& file = kFiles[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(file.name);
  std::string folder = (std::filesystem::temp_directory_path() / "vesk-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  const std::string path = folder + "/" + file.name, inPlace = folder + "/in_place";
  if (!file.save(path)) {
    state.SkipWithError("the save failed");
    return;
  }
  const std::string bytes = readBytes(path);
  double saveSeconds = 0, inPlaceSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(file.save(path));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(writeInPlace(inPlace, bytes));
    const auto t2 = Clock::now();
    saveSeconds += std::chrono::duration<double>(t1 - t0).count();
    inPlaceSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["save_ms"] = 1e3 * saveSeconds / n;
  state.counters["in_place_ms"] = 1e3 * inPlaceSeconds / n;
  state.counters["ratio"] = saveSeconds / inPlaceSeconds;
  state.counters["frame_share"] = 1e3 * saveSeconds / n / kFrameMs;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScoreFileSave)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

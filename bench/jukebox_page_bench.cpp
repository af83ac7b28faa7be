// The Jukebox page's refresh, once a frame while the page is open: a fresh
// record from the jukebox, its signature and one comparison with what the
// page shows, against building the signature alone.
#include <benchmark/benchmark.h>

#include <functional>

#include "game/frontend/jukebox_page.h"

namespace {

using vesk::game::JukeboxText;

// What the jukebox hands the page a frame: a list of 40 rows playing.
JukeboxText record() {
  JukeboxText t;
  t.categories = {"Music", "Effects", "Voices"};
  for (int i = 0; i < 40; ++i) t.rows.emplace_back("Chapter " + std::to_string(i) + " (the arcade's own)", "0xA01001");
  t.cursor = 12;
  t.playing = 12;
  t.source = "Arcade";
  t.now = "Playing: Chapter 12 (the arcade's own)";
  t.time = "1:05 / 3:10";
  t.detail = "Sound command 0xA0100C, MUSIC_STG1";
  t.mode = "Loop all";
  t.progress = 342;
  return t;
}

void BM_JukeboxRefresh(benchmark::State& state) {
  const JukeboxText shown = record();
  const std::function<JukeboxText()> hook = [&shown] { return shown; };
  vesk::game::JukeboxSigs sigs;
  sigs.built(shown, false, true);
  for (auto _ : state) benchmark::DoNotOptimize(sigs.refresh(hook(), true, false));
}
BENCHMARK(BM_JukeboxRefresh);

void BM_JukeboxSignatureAlone(benchmark::State& state) {
  const JukeboxText shown = record();
  for (auto _ : state) benchmark::DoNotOptimize(vesk::game::jukeboxSigOf(shown));
}
BENCHMARK(BM_JukeboxSignatureAlone);

}  // namespace

// Setting a 40-row page up for the menus over a game: once on fresh rows
// (the reference), and again on rows already set up 10,000 times, as a
// page is on every wheel notch and drag of a long session; and one call of
// a held row's note after one and after 10,000 set-ups.
#include <benchmark/benchmark.h>

#include <string>

#include "game/menu_pages/menu_pages.h"

namespace {

using vesk::game::Frontend;
using vesk::game::Rows;

// Forty rows: every fourth one held in a game, each with a note of its own.
Rows page() {
  Rows rows(40);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Frontend::Extra& r = rows[i];
    r.label = i % 4 == 0 ? "Language" : "Row " + std::to_string(i);
    r.help = "What the row does";
    r.value = [] { return std::string("On"); };
    r.activate = [] {};
    r.note = [] { return std::string(); };
  }
  return rows;
}

Rows setUp(int times) {
  Rows rows = page();
  for (int i = 0; i < times; ++i) vesk::game::menuInGameRows(rows, "Gameplay", false);
  return rows;
}

void BM_InGameRowsFreshReference(benchmark::State& state) {
  const Rows fresh = page();
  for (auto _ : state) {
    state.PauseTiming();
    Rows rows = fresh;
    state.ResumeTiming();
    vesk::game::menuInGameRows(rows, "Gameplay", false);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_InGameRowsFreshReference);

void BM_InGameRowsAfter10000(benchmark::State& state) {
  Rows rows = setUp(10'000);
  for (auto _ : state) {
    vesk::game::menuInGameRows(rows, "Gameplay", false);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_InGameRowsAfter10000);

void BM_InGameNote(benchmark::State& state) {
  const Rows rows = setUp(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(rows[0].note());
}
BENCHMARK(BM_InGameNote)->Arg(1)->Arg(10'000);

}  // namespace

// Frames per second of SoundBoard::render on a small sound program, idle,
// with all 32 slots playing, and with 32 slots and a 128-step effect
// program; each against real time (44100 frames a second), with the
// allocations made while rendering (none are expected).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/sound_board.h"
#include "bench/alloc_count.h"

namespace {

std::vector<uint8_t> program() {
  std::ifstream in(std::string(VESK_M68K_PROGRAMS) + "/tone.bin", std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void renderBoard(benchmark::State& state, std::vector<uint32_t> commands) {
  vesk::audio::SoundBoard board;
  std::string error;
  if (!board.load(program(), {}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<float> out(2 * 441);
  board.render(out.data(), 441, 1.0f);
  for (uint32_t c : commands) board.command(c);
  board.render(out.data(), 441, 1.0f);  // the commands arrive and run
  int64_t frames = 0;
  uint64_t allocations = vesk::bench::allocations();
  for (auto _ : state) {
    board.render(out.data(), 441, 1.0f);
    frames += 441;
    benchmark::DoNotOptimize(out.data());
  }
  // Rendering allocates nothing.
  state.counters["allocations"] = static_cast<double>(vesk::bench::allocations() - allocations);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

void BM_SoundBoardIdle(benchmark::State& state) { renderBoard(state, {}); }
void BM_SoundBoard32Slots(benchmark::State& state) { renderBoard(state, {0xA20000}); }
void BM_SoundBoard32SlotsAndEffects(benchmark::State& state) { renderBoard(state, {0xA20000, 0xA50000}); }
BENCHMARK(BM_SoundBoardIdle);
BENCHMARK(BM_SoundBoard32Slots);
BENCHMARK(BM_SoundBoard32SlotsAndEffects);

}  // namespace

// The arcade length measurement on its worst cases, a music code of notes
// that never repeat (600 s listened to, a repeat search every second) and
// an effect of the same kind (60 s), against the sound's real time and
// against rendering the same sound alone. The game's four workers measure
// 15 such music codes and 244 effects within the 900 s it waits for them,
// so the measurement must run at about 6.7 times real time or faster.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/sound_board.h"
#include "game/audio/jukebox.h"

namespace {

// The board with the tests' songs; false (the benchmark skipped) when it
// does not load.
bool loadSongs(vesk::audio::SoundBoard& board, benchmark::State& state) {
  std::ifstream in(std::string(VESK_M68K_PROGRAMS) + "/songs.bin", std::ios::binary);
  const std::vector<uint8_t> songs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (board.load(songs, {}, error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

constexpr uint32_t kNoiseMusic = 0xA0100E, kNoiseEffect = 0xA01109;

void measure(benchmark::State& state, uint32_t code, bool music) {
  vesk::audio::SoundBoard board;
  if (!loadSongs(board, state)) return;
  double sound = 0;
  for (auto _ : state) {
    const auto length = vesk::game::Jukebox::measureArcade(board, code, music);
    sound += length.total;
    state.SetLabel(length.text());
  }
  state.counters["x_real_time"] = benchmark::Counter(sound, benchmark::Counter::kIsRate);
}

// The same seconds of the same code rendered in 10 ms blocks, with nothing
// searched: what the board alone costs.
void render(benchmark::State& state, uint32_t code, double seconds) {
  vesk::audio::SoundBoard board;
  if (!loadSongs(board, state)) return;
  std::vector<float> block(2 * 441);
  double sound = 0;
  for (auto _ : state) {
    board.reset();
    board.command(code);
    for (int b = 0; b < static_cast<int>(seconds * 100); ++b) board.render(block.data(), 441, 1.0f);
    sound += seconds;
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["x_real_time"] = benchmark::Counter(sound, benchmark::Counter::kIsRate);
}

void BM_MeasureMusicThatNeverRepeats(benchmark::State& state) { measure(state, kNoiseMusic, true); }
void BM_MeasureEffectThatNeverRepeats(benchmark::State& state) { measure(state, kNoiseEffect, false); }
void BM_RenderMusicAlone(benchmark::State& state) { render(state, kNoiseMusic, 600); }
void BM_RenderEffectAlone(benchmark::State& state) { render(state, kNoiseEffect, 60); }
BENCHMARK(BM_MeasureMusicThatNeverRepeats)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RenderMusicAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MeasureEffectThatNeverRepeats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderEffectAlone)->Unit(benchmark::kMillisecond);

}  // namespace

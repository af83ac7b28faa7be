// The audio object's mixer and decoders against real time: one 1024-frame
// block of 16 sample voices, a looping music track and the sound board
// (23.2 ms of sound each), with the allocations made while mixing (none
// are expected once the buffers have grown); MP3 and Ogg decoding of
// 2048-frame blocks; the extra sounds' resampler per output frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "game/audio/audio.h"
#include "game/audio/music.h"
#include "game/audio/resample.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;
using vesk::game::Music;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Ten seconds of a two-tone stereo signal as a 16-bit WAV, by sox.
std::string signalWav(const vesk::test::TempDir& dir) {
  const std::string wav = dir.file("signal.wav");
  vesk::test::runTool({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "10", "sine", "440",
                       "sine", "1000", "vol", "0.5"});
  return wav;
}

void BM_AudioMix1024(benchmark::State& state) {
  vesk::test::TempDir dir;
  const std::string wav = signalWav(dir);
  std::filesystem::create_directories(dir.file("pc/Music"));
  std::filesystem::copy_file(wav, dir.file("pc/Music/Track02.wav"));
  Audio audio;
  std::string err;
  audio.init(dir.file("pc"), false, err);
  for (int i = 0; i < 16; ++i) {
    Audio::SampleInfo r{};
    r.volume = 200;
    r.length = 20000;
    r.rate = 11025 + 1000 * static_cast<std::uint32_t>(i);
    r.present = 1;
    r.flags = 1;  // loops
    audio.samples.push_back(r);
  }
  audio.bank.resize(20000);
  for (size_t i = 0; i < audio.bank.size(); ++i) audio.bank[i] = static_cast<std::uint8_t>(128 + 100 * std::sin(i * 0.05));
  for (int i = 0; i < 16; ++i) audio.play(i, nullptr, 0);
  audio.playTrack(2, true);
  if (!audio.startBoard(fileBytes(std::string(VESK_M68K_PROGRAMS) + "/tone.bin"), {}, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  audio.cue(0xA04000);
  std::vector<float> out(2 * 1024);
  audio.mix(out.data(), 1024);  // the buffers grow once
  std::int64_t frames = 0;
  const std::uint64_t allocations = vesk::bench::allocations();
  for (auto _ : state) {
    audio.mix(out.data(), 1024);
    frames += 1024;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocations"] = static_cast<double>(vesk::bench::allocations() - allocations);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AudioMix1024)->Unit(benchmark::kMicrosecond);

void decodeBlocks(benchmark::State& state, const char* ending) {
  vesk::test::TempDir dir;
  const std::string wav = signalWav(dir), coded = dir.file(std::string("signal") + ending);
  if (std::string(ending) == ".mp3")
    vesk::test::runTool({"lame", "--quiet", "-b", "192", wav, coded});
  else
    vesk::test::runTool({"oggenc", "-Q", "-q", "6", "-o", coded, wav});
  auto music = Music::open(fileBytes(coded), coded);
  if (!music) {
    state.SkipWithError("cannot open the encoded signal");
    return;
  }
  std::vector<float> block(2 * Music::kBlock);
  std::int64_t frames = 0;
  for (auto _ : state) {
    int n = music->decode(block.data());
    if (n == 0) {
      music->rewind();
      n = music->decode(block.data());
    }
    frames += n;
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
}

void BM_DecodeMp3(benchmark::State& state) { decodeBlocks(state, ".mp3"); }
void BM_DecodeOgg(benchmark::State& state) { decodeBlocks(state, ".ogg"); }
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeOgg)->Unit(benchmark::kMicrosecond);

// One second at 44100 Hz down to the board's 22050 and the PC's 11025: the
// cost grows with the taps, 32 × max(ratio, 1) an output frame.
void BM_Resample(benchmark::State& state) {
  const double ratio = 44100.0 / static_cast<double>(state.range(0));
  std::vector<float> in(44100);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * i / 44100.0));
  std::int64_t taps = 0;
  for (auto _ : state) {
    const auto out = vesk::game::resample(in, ratio);
    taps += static_cast<std::int64_t>(out.size()) * 32 * static_cast<std::int64_t>(std::max(ratio, 1.0));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["taps/s"] = benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Resample)->Arg(22050)->Arg(11025)->Unit(benchmark::kMillisecond);

}  // namespace

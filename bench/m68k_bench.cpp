// Emulated 68000 clocks per second on a compiled program (CRC-32, a sort,
// multiply, divide and packed decimal, restarted whenever it stops),
// against the sound board's real-time need of 256 clocks x 44100 frames a
// second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/m68k/cpu.h"

namespace {

constexpr double kRealTimeClocks = 256.0 * 44100.0;

class Ram final : public vesk::m68k::Bus {
 public:
  Ram() : mem(1 << 20, 0) {
    std::ifstream in(std::string(VESK_M68K_PROGRAMS) + "/work.bin", std::ios::binary);
    std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::copy(image.begin(), image.end(), mem.begin());
  }
  uint32_t read8(uint32_t a) override { return a < mem.size() ? mem[a] : 0; }
  uint32_t read16(uint32_t a) override { return a + 1 < mem.size() ? (mem[a] << 8 | mem[a + 1]) : 0; }
  void write8(uint32_t a, uint32_t v) override {
    if (a < mem.size()) mem[a] = static_cast<uint8_t>(v);
  }
  void write16(uint32_t a, uint32_t v) override {
    if (a + 1 < mem.size()) mem[a] = static_cast<uint8_t>(v >> 8), mem[a + 1] = static_cast<uint8_t>(v);
  }
  std::vector<uint8_t> mem;
};

void BM_M68kCompiledProgram(benchmark::State& state) {
  Ram ram;
  vesk::m68k::Cpu cpu(ram);
  cpu.reset();
  int64_t clocks = 0;
  for (auto _ : state) {
    // One sound-board frame's budget per call, as the board runs it.
    for (int frame = 0; frame < 441; ++frame) {
      clocks += cpu.execute(256);
      if (cpu.stopped()) cpu.reset();
    }
  }
  state.counters["clocks/s"] = benchmark::Counter(static_cast<double>(clocks), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(clocks) / kRealTimeClocks, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M68kCompiledProgram);

}  // namespace

// The sound board on a small sound program assembled by Debian's m68k cross
// assembler (board_programs/tone.S): loading and byte order, the command
// FIFO's pacing into the MIDI input, rendering, the memory map, the two
// kinds of chip interrupt, and a tone whose pitch and pan are measured.

#include "audio/sound_board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/m68k/m68k.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::audio::SoundBoard;

std::vector<uint8_t> image(const char* name) {
  std::string bytes = vesk::test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / (std::string(name) + ".bin"));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> swapped(std::vector<uint8_t> v) {
  for (size_t i = 0; i + 1 < v.size(); i += 2) std::swap(v[i], v[i + 1]);
  return v;
}

// The program's counters in sound RAM, read through the board's own map.
unsigned int ramWord(unsigned int address) { return m68k_read_memory_16(address); }

std::vector<float> run(SoundBoard& board, int frames, float gain = 1.0f) {
  std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
  board.render(out.data(), frames, gain);
  return out;
}

// Loads the tone program and lets it set itself up.
void start(SoundBoard& board, const std::vector<uint8_t>& program, const std::vector<uint8_t>& samples = {}) {
  std::string error;
  ASSERT_TRUE(board.load(program, samples, error)) << error;
  run(board, 100);
}

TEST(SoundBoard, LoadFailsWithItsTextsAndOnlyOneBoardLives) {
  std::string error;
  auto first = std::make_unique<SoundBoard>();
  EXPECT_FALSE(first->load(std::vector<uint8_t>(15, 0), {}, error));
  EXPECT_EQ(error, "sound board: no program ROM");
  EXPECT_FALSE(first->loaded());
  EXPECT_EQ(first->samplesRun(), 0u);
  ASSERT_TRUE(first->load(image("tone"), {}, error));
  {
    SoundBoard second;
    EXPECT_FALSE(second.load(image("tone"), {}, error));
    EXPECT_EQ(error, "sound board: one board per process");
    EXPECT_FALSE(second.loaded());
  }
  EXPECT_TRUE(first->load(image("tone"), {}, error)) << "the same board may load again";
  first.reset();
  SoundBoard third;
  EXPECT_TRUE(third.load(image("tone"), {}, error)) << error;
}

TEST(SoundBoard, EitherByteOrderGivesTheSameSound) {
  std::vector<uint8_t> samples = {1, 2, 3};
  std::vector<float> native, other;
  {
    SoundBoard board;
    start(board, image("tone"), samples);
    board.command(0xA00400);
    native = run(board, 3000);
    EXPECT_EQ(m68k_read_memory_8(0x800000), 1u);
  }
  {
    SoundBoard board;
    start(board, swapped(image("tone")), swapped(samples));
    board.command(0xA00400);
    other = run(board, 3000);
    // The swapped sample image is swapped back; its odd last byte becomes 0.
    EXPECT_EQ(m68k_read_memory_8(0x800000), 1u);
    EXPECT_EQ(m68k_read_memory_8(0x800002), 0u);
  }
  EXPECT_EQ(native, other);
  float peak = 0;
  for (float v : native) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.05f);
}

// A board starts from the processor's power-on state, whatever a board
// before it in the same process left in the registers.
TEST(SoundBoard, ANewBoardStartsFromPowerOnWhateverRanBefore) {
  std::vector<float> after[2];
  for (int before : {1, 12345}) {
    {
      SoundBoard earlier;
      start(earlier, image("tone"));
      earlier.command(0xA00400);
      run(earlier, before);
    }
    SoundBoard board;
    std::string error;
    ASSERT_TRUE(board.load(image("tone"), {}, error)) << error;
    for (int r = M68K_REG_D0; r <= M68K_REG_A6; ++r)
      EXPECT_EQ(m68k_get_reg(nullptr, static_cast<m68k_register_t>(r)), 0u) << "register " << r << " after " << before;
    run(board, 100);
    board.command(0xA00400);
    after[before == 1 ? 0 : 1] = run(board, 3000);
  }
  EXPECT_EQ(after[0], after[1]);
}

TEST(SoundBoard, CommandsEnterTheMidiInputOneByteEveryFourteenFrames) {
  SoundBoard board;
  start(board, image("tone"));
  const uint32_t codes[3] = {0xA11234, 0xA15678, 0xA19ABC};
  for (uint32_t c : codes) board.command(c);
  std::vector<int> arrivals;
  unsigned int seen = ramWord(0x1002);
  for (int frame = 0; frame < 200; ++frame) {
    run(board, 1);
    if (ramWord(0x1002) != seen) arrivals.push_back(frame), seen = ramWord(0x1002);
  }
  EXPECT_EQ(arrivals, (std::vector<int>{0, 14, 28, 42, 56, 70, 84, 98, 112}));
  const uint8_t want[9] = {0xA1, 0x12, 0x34, 0xA1, 0x56, 0x78, 0xA1, 0x9A, 0xBC};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m68k_read_memory_8(0x1100 + i), want[i]) << i;
  EXPECT_EQ(ramWord(0x1004), 3u);
}

TEST(SoundBoard, RenderAddsAndGainZeroOnlyRuns) {
  std::vector<float> twice(2 * 2000, 0.0f), first, second;
  {
    SoundBoard board;
    start(board, image("tone"));
    board.command(0xA00400);
    board.render(twice.data(), 2000, 1.0f);
    board.render(twice.data(), 2000, 1.0f);
  }
  {
    SoundBoard board;
    start(board, image("tone"));
    board.command(0xA00400);
    first = run(board, 2000);
    second = run(board, 2000);
    std::vector<float> kept(2 * 500, 0.25f);
    uint64_t before = board.samplesRun();
    board.render(kept.data(), 500, 0.0f);
    EXPECT_EQ(kept, std::vector<float>(2 * 500, 0.25f));
    EXPECT_EQ(board.samplesRun(), before + 500);
    board.render(kept.data(), 0, 1.0f);
    EXPECT_EQ(board.samplesRun(), before + 500);
  }
  for (size_t i = 0; i < twice.size(); ++i) ASSERT_EQ(twice[i], first[i] + second[i]) << i;
}

TEST(SoundBoard, LongReadAtTheEndOfTheProgramWindow) {
  std::vector<uint8_t> program = image("tone");
  program.resize(0x80000, 0);
  program[0x7FFFE] = 0xBE;
  program[0x7FFFF] = 0xEF;
  SoundBoard board;
  start(board, program);
  EXPECT_EQ(m68k_read_memory_32(0x67FFFE), 0xBEEF0000u);
  EXPECT_EQ(m68k_read_memory_32(0x600000), 0x0007F000u);
  EXPECT_EQ(m68k_read_memory_16(0x680000), 0u);
  m68k_write_memory_16(0x600000, 0x1234);  // the ROM stays as it is
  EXPECT_EQ(m68k_read_memory_16(0x600000), 0x0007u);
}

TEST(SoundBoard, LevelHeldInterruptsRepeatAndDmaEndsAreAcknowledged) {
  SoundBoard board;
  start(board, image("tone"));
  board.command(0xA30000);  // timer A: its handler clears it on the fifth entry
  run(board, 1000);
  EXPECT_EQ(ramWord(0x1006), 5u);
  board.command(0xA40000);  // a DMA of length 0: its end clears on acknowledge
  run(board, 200);
  EXPECT_EQ(ramWord(0x1008), 1u);
}

// A program of random words still runs, faults and renders without harm
// (the sanitizers of the test build watch the board, chip and core).
TEST(SoundBoard, RandomProgramsRunWithoutHarm) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::vector<uint8_t> program(0x4000);
    for (uint8_t& b : program) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    const uint8_t vectors[8] = {0x00, 0x07, 0xF0, 0x00, 0x00, 0x60, 0x00, 0x10};
    std::copy(std::begin(vectors), std::end(vectors), program.begin());
    SoundBoard board;
    std::string error;
    ASSERT_TRUE(board.load(program, program, error)) << error;
    board.command(0xA00401);
    std::vector<float> out = run(board, 2000);
    for (float v : out) ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
    EXPECT_EQ(board.samplesRun(), 2000u);
  }
}

// Commands come from another thread while the board renders: every byte
// arrives, in order.
TEST(SoundBoardThreads, CommandsFromAnotherThreadWhileRendering) {
  SoundBoard board;
  start(board, image("tone"));
  std::thread sender([&board] {
    for (uint32_t i = 0; i < 20; ++i) {
      board.command(0xA10000 | i << 8 | (i ^ 0x5A));
      std::this_thread::yield();
    }
  });
  std::vector<float> out(2 * 64);
  for (int chunk = 0; chunk < 20; ++chunk) board.render(out.data(), 64, 1.0f);
  sender.join();
  run(board, 1000);
  EXPECT_EQ(ramWord(0x1002), 60u);
  for (uint32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(m68k_read_memory_8(0x1100 + 3 * i), 0xA1u) << i;
    EXPECT_EQ(m68k_read_memory_8(0x1101 + 3 * i), i) << i;
    EXPECT_EQ(m68k_read_memory_8(0x1102 + 3 * i), i ^ 0x5A) << i;
  }
}

// Radix-2 FFT, in place.
void fft(std::vector<std::complex<double>>& a) {
  size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> x = 1;
      for (size_t k = 0; k < len / 2; ++k, x *= w) {
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * x;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

TEST(SoundBoard, ToneHasItsPitchAndPan) {
  SoundBoard board;
  start(board, image("tone"));
  board.command(0xA00401);  // pan 4: left 12 dB down; octave 1
  std::vector<float> out = run(board, 2 * 44100);
  const size_t n = 65536, from = 2 * 44100 - n;
  std::vector<std::complex<double>> left(n);
  double sumL = 0, sumR = 0;
  for (size_t i = 0; i < n; ++i) {
    double l = out[2 * (from + i)], r = out[2 * (from + i) + 1];
    double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    left[i] = l * hann;
    sumL += l * l;
    sumR += r * r;
  }
  fft(left);
  size_t peak = 1;
  for (size_t k = 1; k < n / 2; ++k) if (std::abs(left[k]) > std::abs(left[peak])) peak = k;
  double a = std::abs(left[peak - 1]), b = std::abs(left[peak]), c = std::abs(left[peak + 1]);
  double bin = static_cast<double>(peak) + 0.5 * (a - c) / (a - 2 * b + c);
  double hz = bin * 44100.0 / static_cast<double>(n);
  double want = 2 * 44100.0 / 64;  // a 64-sample wave at two samples a frame
  EXPECT_NEAR(hz, want, want * 0.005);
  double db = 10 * std::log10(sumR / sumL);
  EXPECT_NEAR(db, 12.0, 0.1);
}

}  // namespace

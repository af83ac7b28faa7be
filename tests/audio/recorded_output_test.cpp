// The chip's and the board's output, sample for sample, against streams
// recorded from an earlier build (tests/data/scsp_stream.txt): a stream of
// register accesses and MIDI bytes played into the chip alone, and the tone
// program on the board with a schedule of commands, also with a wait for
// each of the processor's accesses. Each 1000 frames of
// output (and of the values the stream's reads gave) have their CRC-32 in
// the file, for both chip models, so a change that alters a single sample
// names the span it is in.
//
// VESK_RECORD_SCSP_STREAM=<file> writes a new stream and its checksums there
// instead of comparing; only for a deliberate change of the chip's sound.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/scsp.h"
#include "audio/sound_board.h"
#include "tests/audio/scsp_chip.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk::audio;

constexpr int kChunk = 1000;
constexpr int kStreamFrames = 40000;
constexpr int kBoardFrames = 24000;
constexpr int kModels[2] = {63, 0};
constexpr const char* kWait = "100";  // clocks a counted access waits

struct Access {
  int frame;
  char kind;  // 'w' a write, 'r' a read, 'm' a MIDI byte in
  uint32_t address;
  uint16_t value, mask;
};

// The board's commands for the tone program: a tone, the busy case of 32
// slots, the 128-step effect program, a timer, a DMA, a release and a low
// busy case on top.
struct Command {
  int frame;
  uint32_t code;
};
constexpr Command kBoardCommands[] = {
    {100, 0xA00400}, {2000, 0xA01E02}, {3000, 0xA20000}, {6000, 0xA50000}, {9000, 0xA30000},
    {12000, 0xA40000}, {15000, 0xA10000}, {17000, 0xA2000E}, {21000, 0xA10000}};

struct Lcg {
  uint32_t seed;
  uint32_t next() { return seed = seed * 1103515245u + 12345u, seed >> 8; }
  uint32_t below(uint32_t n) { return next() % n; }
};

void fillRam(std::vector<uint8_t>& ram, uint32_t seed) {
  Lcg g{seed};
  for (auto& b : ram) b = static_cast<uint8_t>(g.next());
}

// A stream that reaches every part of the chip: slots set up with biased
// random registers and keyed on and off, pokes at playing slots, the sound
// stack, the common registers, the timers, MIDI, and effect programs loaded,
// started and changed step by step while they run.
std::vector<Access> makeStream(uint32_t seed) {
  Lcg g{seed};
  std::vector<Access> s;
  auto w = [&](int f, uint32_t a, uint32_t v) { s.push_back({f, 'w', a, static_cast<uint16_t>(v), 0xFFFF}); };
  auto program = [&](int f) {
    w(f, 0x402, g.next() & 0x1FF);  // ring buffer length and base
    for (uint32_t i = 0; i < 64; ++i) w(f, 0x700 + 2 * i, g.next());
    for (uint32_t i = 0; i < 32; ++i) w(f, 0x780 + 2 * i, g.next());
    uint32_t steps = 1 + g.below(128);
    for (uint32_t i = 0; i < 128; ++i) {
      bool used = i < steps;
      uint32_t ira = g.below(0x32);
      w(f, 0x800 + 8 * i, used ? g.next() : 0);
      w(f, 0x802 + 8 * i, used ? (g.next() & 0xE03F) | ira << 6 : 0);
      w(f, 0x804 + 8 * i, used ? g.next() : 0);
      w(f, 0x806 + 8 * i, used ? g.next() : 0);
    }
    w(f, 0xBF0, 0);
  };
  auto setUp = [&](int f, uint32_t slot) {
    uint32_t base = slot * 0x20;
    uint32_t sa = g.below(0x80000);
    uint32_t lsa = g.below(0x400), lea = lsa + g.below(0x800);
    uint32_t ssctl = g.below(8) == 0 ? 1 : g.below(16) == 0 ? 2 + g.below(2) : 0;
    w(f, base + 0, 0x800 | (g.next() & 0x660) | ssctl << 7 | (sa >> 16));
    w(f, base + 2, sa & 0xFFFF);
    w(f, base + 4, lsa);
    w(f, base + 6, lea);
    w(f, base + 8, g.next());
    w(f, base + 10, g.next());
    w(f, base + 12, (g.next() & 0x300 & (g.below(4) == 0 ? 0x300 : 0)) | g.below(48));
    w(f, base + 14, g.below(3) == 0 ? g.next() : 0);
    w(f, base + 16, (g.next() & 0x7BFF) | (g.below(2) ? 0x4000 : 0));
    w(f, base + 18, g.below(2) ? g.next() : 0);
    w(f, base + 20, g.next() & 0x7F);
    w(f, base + 22, g.next() | 0x8000);
  };
  program(0);
  w(0, 0x400, 0x000F);
  for (int f = 1; f < kStreamFrames; ++f) {
    if (f % 4000 == 0) program(f);
    if (f % 700 == 350) {
      // A few steps of the running program change without a restart.
      for (int k = 0; k < 4; ++k) w(f, 0x800 + 2 * g.below(512), g.next());
    }
    if (g.below(150) == 0) {
      for (int k = 0; k < 6; ++k) setUp(f, g.below(32));
      w(f, g.below(32) * 0x20, 0x1800 | (g.next() & 0x67F));
    }
    if (g.below(500) == 0) {
      uint32_t slot = g.below(32) * 0x20;
      w(f, slot, 0x1000 | (g.next() & 0x67F));  // a key-off of this slot, the others as they are
    }
    if (g.below(40) == 0) {
      static const uint32_t kPokes[] = {6, 8, 10, 12, 14, 16, 18, 20, 22};
      w(f, g.below(32) * 0x20 + kPokes[g.below(9)], g.next());
    }
    if (g.below(60) == 0) w(f, 0x600 + 2 * g.below(64), g.next());
    if (g.below(900) == 0) w(f, 0x400, (g.next() & 0x100) | (0x8 + g.below(8)));
    if (g.below(300) == 0) w(f, 0x408, g.below(32) << 11);
    if (g.below(50) == 0) s.push_back({f, 'r', 0x408, 0, 0});
    if (g.below(2000) == 0) {
      w(f, 0x41E, 0x00C8);  // timers A, B and MIDI in enabled
      w(f, 0x418, g.next() & 0x7FF);
      w(f, 0x41A, g.next() & 0x7FF);
    }
    if (g.below(700) == 0) {
      s.push_back({f, 'm', 0, static_cast<uint16_t>(g.next() & 0xFF), 0});
      s.push_back({f + 1, 'r', 0x404, 0, 0});
    }
    if (g.below(400) == 0) s.push_back({f, 'r', 0x600 + 2 * g.below(64), 0, 0});
    if (g.below(400) == 0) s.push_back({f, 'r', 0xEC0 + 2 * g.below(16), 0, 0});
  }
  return s;
}

struct Recording {
  uint32_t ramSeed = 0;
  std::vector<Access> stream;
  std::map<std::string, std::vector<uint32_t>> crcs;  // "chip 63", "board 0", ...
};

std::string key(const char* what, int model) { return std::string(what) + " " + std::to_string(model); }

// The chip alone through the stream; the CRC-32 of each 1000 frames.
std::vector<uint32_t> playChip(const Recording& r, int model) {
  vesk::test::Chip c(model);
  fillRam(c.ram, r.ramSeed);
  std::vector<uint32_t> crcs;
  uLong crc = ::crc32(0, nullptr, 0);
  size_t next = 0;
  for (int f = 0; f < kStreamFrames; ++f) {
    for (; next < r.stream.size() && r.stream[next].frame == f; ++next) {
      const Access& a = r.stream[next];
      if (a.kind == 'w') {
        c.chip.write(a.address / 2, a.value, a.mask);
      } else if (a.kind == 'm') {
        c.chip.receive(static_cast<uint8_t>(a.value));
      } else {
        uint16_t v = c.chip.read(a.address / 2);
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(&v), sizeof v);
      }
    }
    c.frame();
    const float out[2] = {c.left, c.right};
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(out), sizeof out);
    if ((f + 1) % kChunk == 0) crcs.push_back(static_cast<uint32_t>(crc)), crc = ::crc32(0, nullptr, 0);
  }
  return crcs;
}

std::vector<uint8_t> toneProgram() {
  std::string bytes = vesk::test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "tone.bin");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The board with the tone program and its command schedule; `wait` clocks
// added for each access of the processor to RAM or the chip (VESK_SCSP_WAIT).
std::vector<uint32_t> playBoard(int model, const char* wait = nullptr) {
  vesk_scsp_fix = model;
  if (wait) setenv("VESK_SCSP_WAIT", wait, 1);
  SoundBoard board;
  std::string error;
  EXPECT_TRUE(board.load(toneProgram(), {}, error)) << error;
  if (wait) unsetenv("VESK_SCSP_WAIT");
  std::vector<uint32_t> crcs;
  std::vector<float> out(2 * kChunk);
  size_t next = 0;
  for (int f = 0; f < kBoardFrames; f += kChunk) {
    std::fill(out.begin(), out.end(), 0.0f);
    // Commands reach the board at their frame: render up to it, then queue.
    int done = 0;
    for (; next < std::size(kBoardCommands) && kBoardCommands[next].frame < f + kChunk; ++next) {
      int at = kBoardCommands[next].frame - f;
      board.render(out.data() + 2 * done, at - done, 1.0f);
      done = at;
      board.command(kBoardCommands[next].code);
    }
    board.render(out.data() + 2 * done, kChunk - done, 1.0f);
    crcs.push_back(static_cast<uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size() * sizeof(float)))));
  }
  vesk_scsp_read_environment();
  return crcs;
}

Recording readRecording(const std::string& path) {
  Recording r;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string tag;
    l >> tag;
    if (tag == "ram") {
      l >> std::hex >> r.ramSeed;
    } else if (tag == "w" || tag == "r" || tag == "m") {
      Access a{0, tag[0], 0, 0, 0};
      uint32_t value = 0, mask = 0;
      l >> std::dec >> a.frame >> std::hex >> a.address >> value >> mask;
      a.value = static_cast<uint16_t>(value), a.mask = static_cast<uint16_t>(mask);
      r.stream.push_back(a);
    } else if (tag == "chip" || tag == "board" || tag == "wait") {
      int model;
      l >> std::dec >> model;
      uint32_t crc;
      while (l >> std::hex >> crc) r.crcs[key(tag.c_str(), model)].push_back(crc);
    }
  }
  return r;
}

void writeRecording(const std::string& path) {
  Recording r;
  r.ramSeed = 0x5C5Du;
  r.stream = makeStream(0xB0A4Du);
  std::ofstream out(path);
  out << "# Sound chip accesses and their output, recorded (see recorded_output_test.cpp).\n"
         "# ram SEED: sound RAM from the test's generator; w FRAME ADDRESS VALUE MASK, r FRAME ADDRESS,\n"
         "# m FRAME 0 BYTE 0: accesses before that frame; chip/board MODEL CRC...: CRC-32 of each 1000 frames.\n";
  out << "ram " << std::hex << r.ramSeed << "\n";
  for (const Access& a : r.stream)
    out << a.kind << ' ' << std::dec << a.frame << ' ' << std::hex << a.address << ' ' << a.value << ' ' << a.mask
        << '\n';
  for (int model : kModels) {
    out << "chip " << std::dec << model;
    for (uint32_t c : playChip(r, model)) out << ' ' << std::hex << c;
    out << "\nboard " << std::dec << model;
    for (uint32_t c : playBoard(model)) out << ' ' << std::hex << c;
    out << '\n';
  }
  out << "wait 63";
  for (uint32_t c : playBoard(63, kWait)) out << ' ' << std::hex << c;
  out << '\n';
}

void expectSame(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << what << ": frames " << i * kChunk << " to " << (i + 1) * kChunk - 1 << " differ";
}

class RecordedOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (const char* path = std::getenv("VESK_RECORD_SCSP_STREAM")) writeRecording(path);
    recording_ = readRecording(vesk::test::dataPath("scsp_stream.txt"));
  }
  static Recording recording_;
};
Recording RecordedOutput::recording_;

TEST_F(RecordedOutput, ChipPlaysTheStreamAsRecorded) {
  ASSERT_GT(recording_.stream.size(), 1000u);
  for (int model : kModels) expectSame(playChip(recording_, model), recording_.crcs[key("chip", model)], key("chip", model));
}

TEST_F(RecordedOutput, BoardPlaysTheToneProgramAsRecorded) {
  for (int model : kModels) expectSame(playBoard(model), recording_.crcs[key("board", model)], key("board", model));
}

// Every access counted, reads of RAM too: the waits move the program's
// timing, and so its sound, as recorded.
TEST_F(RecordedOutput, BoardWithAWaitPerAccessPlaysAsRecorded) {
  expectSame(playBoard(63, kWait), recording_.crcs[key("wait", 63)], key("wait", 63));
}

}  // namespace

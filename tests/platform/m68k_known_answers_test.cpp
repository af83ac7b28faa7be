// Runs the 68000 single-instruction suite: for every instruction form, 400
// recorded runs of the real chip with the registers, memory and clocks
// before and after. Each must match exactly.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/m68k/cpu.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::m68k::Cpu;

// Replays recorded single steps of the processor and reports every register, listed memory byte
// and clock count that differs. Each suite file becomes one parameterised test: its gzipped text
// is parsed into cases, and each case is loaded into a fresh Cpu, stepped once and compared. All
// cases share one large memory, so a run must leave it zeroed for the next.
std::filesystem::path suiteDir() { return vesk::test::dataPath("m68000"); }

// A flat 24-bit memory; the bytes a test touches are cleared after it.
class FlatBus final : public vesk::m68k::Bus {
 public:
  FlatBus() : mem(1 << 24, 0) {}
  uint32_t read8(uint32_t a) override { return mem[a]; }
  // The high byte comes first, so 0x12 then 0x34 reads as 0x1234. The second address wraps, so a
  // word at 0xFFFFFF takes its low byte from address 0.
  uint32_t read16(uint32_t a) override { return mem[a] << 8 | mem[(a + 1) & 0xFFFFFF]; }
  void write8(uint32_t a, uint32_t v) override {
    mem[a] = static_cast<uint8_t>(v);
    written.push_back(a);
  }
  void write16(uint32_t a, uint32_t v) override {
    write8(a, v >> 8);
    write8((a + 1) & 0xFFFFFF, v);
  }
  // Undoes only the logged writes, as refilling 16 MB after each case would be slow; an address
  // logged twice is merely zeroed twice.
  void clear() {
    for (uint32_t a : written) mem[a] = 0;
    written.clear();
  }
  std::vector<uint8_t> mem;
  std::vector<uint32_t> written;
};

struct State {
  // The order is that of the suite's lines, and run() relies on it: a0-a6 sit at 8-14, usp at 15,
  // ssp at 16, sr at 17. There is no a7 entry, because it is one of the two stack pointers.
  uint32_t r[21]{};  // d0-d7 a0-a6 usp ssp sr pc prefetch0 prefetch1
  std::vector<std::pair<uint32_t, uint8_t>> memory;
};

struct Case {
  std::string name;
  State before, after;
  int cycles = 0;
};

// Takes the rest of the line as hex address=byte pairs: "1f00=4e" gives {0x1F00, 0x4E}.
std::vector<std::pair<uint32_t, uint8_t>> parseMemory(std::istringstream& in) {
  std::vector<std::pair<uint32_t, uint8_t>> out;
  std::string item;
  while (in >> item) {
    auto eq = item.find('=');
    out.emplace_back(std::stoul(item.substr(0, eq), nullptr, 16),
                     static_cast<uint8_t>(std::stoul(item.substr(eq + 1), nullptr, 16)));
  }
  return out;
}

std::vector<Case> readSuite(const std::filesystem::path& file) {
  std::vector<Case> cases;
  gzFile gz = gzopen(file.c_str(), "rb");
  // An unreadable file yields no cases, which the test's count of 400 turns into a failure.
  if (!gz) return cases;
  char buf[65536];
  while (gzgets(gz, buf, sizeof buf)) {
    std::string line(buf);
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "T") {
      cases.emplace_back();
      // Drops the leading "T " and the trailing newline, three characters in all. The tags below
      // fill the case added here, so a T line has to come before them.
      cases.back().name = line.substr(2, line.size() - 3);
    } else if (tag == "I" || tag == "F") {
      State& s = tag == "I" ? cases.back().before : cases.back().after;
      // std::hex stays set on the stream, but each line gets its own, so the N line's count is
      // still read as decimal.
      for (uint32_t& v : s.r) in >> std::hex >> v;
    } else if (tag == "IM") {
      cases.back().before.memory = parseMemory(in);
    } else if (tag == "FM") {
      cases.back().after.memory = parseMemory(in);
    } else if (tag == "N") {
      in >> cases.back().cycles;
    }
  }
  gzclose(gz);
  return cases;
}

// Runs one case; returns what differs, empty when it matches.
std::string run(FlatBus& bus, const Case& t) {
  for (auto [a, v] : t.before.memory) bus.mem[a] = v;
  Cpu cpu(bus);
  const uint32_t* r = t.before.r;
  for (int i = 0; i < 8; ++i) cpu.d[i] = r[i];
  for (int i = 0; i < 7; ++i) cpu.a[i] = r[8 + i];
  cpu.a[7] = r[16];  // start in supervisor mode on the SSP, then set SR
  cpu.setSr(0x2700);
  cpu.setUsp(r[15]);
  // Last of the stack steps: if the recorded SR has the supervisor bit 0x2000 clear, a7 must now
  // be the user stack pointer, so both pointers have to be in place already.
  cpu.setSr(static_cast<uint16_t>(r[17]));
  cpu.pc = r[18];
  cpu.ir = static_cast<uint16_t>(r[19]);
  cpu.irc = static_cast<uint16_t>(r[20]);
  int cycles = cpu.step();

  uint32_t got[21];
  for (int i = 0; i < 8; ++i) got[i] = cpu.d[i];
  for (int i = 0; i < 7; ++i) got[8 + i] = cpu.a[i];
  got[15] = cpu.usp();
  got[16] = cpu.ssp();
  got[17] = cpu.sr();
  got[18] = cpu.pc;
  got[19] = cpu.ir;
  got[20] = cpu.irc;
  static const char* names[21] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "a0", "a1", "a2",
                                  "a3", "a4", "a5", "a6", "usp", "ssp", "sr", "pc", "ir", "irc"};
  std::string diff;
  char text[96];
  for (int i = 0; i < 21; ++i) {
    if (got[i] != t.after.r[i]) {
      std::snprintf(text, sizeof text, " %s=%x(want %x)", names[i], got[i], t.after.r[i]);
      diff += text;
    }
  }
  for (auto [a, v] : t.after.memory) {
    if (bus.mem[a] != v) {
      std::snprintf(text, sizeof text, " [%x]=%x(want %x)", a, bus.mem[a], v);
      diff += text;
    }
  }
  if (cycles != t.cycles) {
    std::snprintf(text, sizeof text, " cycles=%d(want %d)", cycles, t.cycles);
    diff += text;
  }
  // The starting bytes went straight into mem and are not in the bus's log, so they are cleared
  // separately, and only after the comparison.
  for (auto [a, v] : t.before.memory) bus.mem[a] = 0;
  bus.clear();
  return diff;
}

std::vector<std::string> suiteFiles() {
  std::vector<std::string> files;
  std::error_code error;  // a missing suite leaves the list empty: HasEveryForm says so
  for (const auto& e : std::filesystem::directory_iterator(suiteDir(), error)) {
    std::string name = e.path().filename().string();
    if (name.ends_with(".txt.gz")) files.push_back(name.substr(0, name.size() - 7));
  }
  // Directory order is unspecified; sorting keeps the order of the tests stable.
  std::sort(files.begin(), files.end());
  return files;
}

class KnownAnswers : public testing::TestWithParam<std::string> {};

TEST_P(KnownAnswers, EveryRecordedRunMatches) {
  std::vector<Case> cases = readSuite(suiteDir() / (GetParam() + ".txt.gz"));
  ASSERT_EQ(cases.size(), 400u);
  // Static, so the 16 MB are allocated once for all the forms.
  static FlatBus bus;
  int failed = 0;
  for (const Case& t : cases) {
    std::string diff = run(bus, t);
    if (diff.empty()) continue;
    // Details stop after five cases, but the count goes on for the final check.
    if (++failed <= 5) ADD_FAILURE() << t.name << ":" << diff;
  }
  EXPECT_EQ(failed, 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Forms, KnownAnswers, testing::ValuesIn(suiteFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "ADD.b" would become "ADD_b".
                           for (char& ch : n) if (ch == '.') ch = '_';
                           return n;
                         });

TEST(KnownAnswersSuite, HasEveryForm) { EXPECT_EQ(suiteFiles().size(), 127u); }

}  // namespace

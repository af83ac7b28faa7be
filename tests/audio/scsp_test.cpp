// The sound chip on its own: its tables against their formulas (computed
// independently by scsp_tables.py), the register map's side effects, the
// slots, the envelope, the timers and interrupts, DMA, MIDI and the effect
// processor.

#include "audio/scsp.h"
#include "audio/sound_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/audio/scsp_chip.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk::audio;
using vesk::test::Chip;

std::map<std::string, std::vector<long>> referenceTables() {
  std::map<std::string, std::vector<long>> tables;
  std::ifstream in(vesk::test::dataPath("scsp_tables.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string name;
    s >> name;
    long v;
    while (s >> v) tables[name].push_back(v);
  }
  return tables;
}

TEST(ScspTables, MatchTheirFormulas) {
  auto ref = referenceTables();
  ASSERT_FALSE(ref["pan"].empty());
  Chip c;
  const scsp_device& d = c.chip;
  const std::vector<long>& pan = ref["pan"];
  for (size_t i = 0; i + 2 < pan.size(); i += 3) {
    ASSERT_EQ(d.LPANTABLE[pan[i]], pan[i + 1]) << "left pan entry " << std::hex << pan[i];
    ASSERT_EQ(d.RPANTABLE[pan[i]], pan[i + 2]) << "right pan entry " << std::hex << pan[i];
  }
  auto same = [&](const char* name, const int* table, size_t n) {
    ASSERT_EQ(ref[name].size(), n) << name;
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(table[i], ref[name][i]) << name << " [" << i << "]";
  };
  same("eg", d.EG_TABLE, 1024);
  same("attack", d.ARTABLE, 64);
  same("decay", d.DRTABLE, 64);
  same("plfo_saw", d.PLFO_SAW, 256);
  same("plfo_square", d.PLFO_SQR, 256);
  same("plfo_triangle", d.PLFO_TRI, 256);
  same("plfo_noise", d.PLFO_NOI, 256);
  same("alfo_saw", d.ALFO_SAW, 256);
  same("alfo_square", d.ALFO_SQR, 256);
  same("alfo_triangle", d.ALFO_TRI, 256);
  same("alfo_noise", d.ALFO_NOI, 256);
  for (int s = 0; s < 8; ++s) {
    same(("pscale" + std::to_string(s)).c_str(), d.PSCALES[s], 256);
    same(("ascale" + std::to_string(s)).c_str(), d.ASCALES[s], 256);
  }
  for (int f = 0; f < 32; ++f) {
    c.slot(0, 9, static_cast<uint16_t>(f << 10 | 1 << 5 | 1));
    EXPECT_EQ(c.chip.Slots[0].PLFO.phase_step, ref["lfo_step"][f]) << f;
    EXPECT_EQ(c.chip.Slots[0].ALFO.phase_step, ref["lfo_step"][f]) << f;
  }
  // Spot values the formulas give by hand.
  EXPECT_EQ(d.EG_TABLE[1023], 4096);
  EXPECT_EQ(d.ARTABLE[62], 0x4000000);
  EXPECT_EQ(d.PLFO_TRI[63], 126);
  EXPECT_EQ(d.PLFO_TRI[192], -127);
  EXPECT_EQ(d.LPANTABLE[0xE000], 16384);
}

TEST(ScspRegisters, AccessesHaveTheirSideEffects) {
  Chip c;
  // Every write reads first: a byte or word write to 0x404 pops one MIDI byte.
  for (uint8_t b : {0x11, 0x22, 0x33}) c.chip.receive(b);
  c.chip.write(0x404 / 2, 0xAB00, 0xFF00);
  EXPECT_EQ(c.r(0x404) & 0xFF, 0x22);
  c.w(0x404, 0);
  EXPECT_EQ(c.chip.MidiR, c.chip.MidiW);

  struct Case {
    const char* what;
    uint32_t address;
    uint16_t preset, data, mask, read;
  } cases[] = {
      {"odd byte of a slot word", 0x02, 0x1234, 0x00AB, 0x00FF, 0x12AB},
      {"even byte of a slot word", 0x02, 0x1234, 0xAB00, 0xFF00, 0xAB34},
      {"a stack word", 0x600, 0, 0x8001, 0xFFFF, 0x8001},
      {"an effect coefficient", 0x702, 0, 0x1234, 0xFFFF, 0x1234},
      {"MADRS through its mirror", 0x7C2, 0, 0x5678, 0xFFFF, 0x5678},
      {"TEMP ignores writes", 0xC00, 0, 0x1234, 0xFFFF, 0},
      {"EFREG ignores writes", 0xEC0, 0, 0x1234, 0xFFFF, 0},
      {"EXTS read 0", 0xEE0, 0, 0x1234, 0xFFFF, 0},
      {"EXTS read 0 (second)", 0xEE2, 0, 0x1234, 0xFFFF, 0},
      {"the gap reads 0", 0x430, 0, 0x1234, 0xFFFF, 0},
      {"above the map reads 0", 0xF00, 0, 0x1234, 0xFFFF, 0},
  };
  for (const Case& k : cases) {
    if (k.preset) c.w(k.address, k.preset);
    c.chip.write(k.address / 2, k.data, k.mask);
    EXPECT_EQ(c.r(k.address), k.read) << k.what;
  }
  EXPECT_EQ(c.r(0x782), 0x5678) << "MADRS and its mirror are one word";

  // Master volume: 1.0 until written, then volume / 15.
  Chip v;
  EXPECT_EQ(v.chip.left_gain(), 1.0f);
  v.w(0x400, 0);
  EXPECT_EQ(v.chip.left_gain(), 0.0f);
  v.w(0x400, 15);
  EXPECT_EQ(v.chip.right_gain(), 1.0f);
  v.w(0x400, 5);
  EXPECT_FLOAT_EQ(v.chip.left_gain(), 1.0f / 3.0f);
}

TEST(ScspMidi, InputQueueAndItsInterrupt) {
  Chip c;
  c.w(0x426, 0x0008);  // MIDI at level 2
  c.w(0x41E, 0x0008);
  c.irqs.clear();
  for (uint8_t b : {0xA0, 0x12, 0x34}) c.chip.receive(b);
  EXPECT_EQ(c.irqs.front(), std::make_pair(2, 1));
  EXPECT_TRUE(c.r(0x420) & 0x08);
  c.irqs.clear();
  EXPECT_EQ(c.r(0x404) & 0xFF, 0xA0);
  EXPECT_EQ(c.r(0x404) & 0xFF, 0x12);
  EXPECT_TRUE(c.irqs.empty());
  EXPECT_EQ(c.r(0x404) & 0xFF, 0x34);
  EXPECT_EQ(c.irqs, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_FALSE(c.r(0x420) & 0x08);
  // A fourth read does not advance and raises nothing.
  uint8_t read = c.chip.MidiR;
  c.irqs.clear();
  c.r(0x404);
  EXPECT_EQ(c.chip.MidiR, read);
  for (const auto& [level, state] : c.irqs) EXPECT_EQ(state, 0);
}

// A slot playing a constant 16-bit wave from RAM address 0x1000.
void wave(Chip& c, int16_t value, size_t samples = 256) {
  for (size_t i = 0; i < samples; ++i) {
    c.ram[0x1000 + 2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    c.ram[0x1000 + 2 * i + 1] = static_cast<uint8_t>(value);
  }
}

void setUpSlot(Chip& c, int s, uint16_t word0, uint16_t lsa, uint16_t lea, uint16_t word6 = 0x0100) {
  c.slot(s, 1, 0x1000);
  c.slot(s, 2, lsa);
  c.slot(s, 3, lea);
  c.slot(s, 4, 0x001F);  // instant attack
  c.slot(s, 5, 0x3C00);  // no key scaling, DL 0
  c.slot(s, 6, word6);   // SDIR by default: the raw sample comes out
  c.slot(s, 8, 0);       // one sample a frame
  c.slot(s, 0, word0);
}

TEST(ScspSlots, StepsFromOctaveAndFrequency) {
  Chip c;
  struct {
    int oct, fns;
    uint32_t step;
  } cases[] = {{0, 0, 0x1000}, {7, 0x3FF, 0xFFE00}, {-8, 0, 0x10}, {-1, 0x200, 0xC00}, {1, 0, 0x2000}, {-3, 0, 0x200}};
  for (const auto& k : cases) {
    c.slot(3, 8, static_cast<uint16_t>((k.oct & 0xF) << 11 | k.fns));
    EXPECT_EQ(c.chip.Slots[3].step, k.step) << "OCT " << k.oct << " FNS " << k.fns;
  }
}

TEST(ScspSlots, PitchLfoOnTheHighestStepKeepsAllItsBits) {
  Chip c;
  setUpSlot(c, 0, 0x1800, 0, 0xFFFF);
  c.slot(0, 8, 0x7 << 11 | 0x3FF);     // step 0xFFE00
  c.slot(0, 9, 1 << 8 | 7 << 5);       // square pitch LFO at full depth: +494 cents
  c.chip.UpdateSlot(c.chip.Slots[0]);
  uint64_t factor = static_cast<uint64_t>(c.chip.PSCALES[7][255]) * 16;
  ASSERT_GT(factor * 0xFFE00, 0xFFFFFFFFull);
  EXPECT_EQ(c.chip.Slots[0].cur_addr, (factor * 0xFFE00) >> 12);
}

TEST(ScspSlots, SampleSignControl) {
  struct {
    int sbctl;
    int32_t out;
  } cases[] = {{0, 0x1234}, {1, 0x6DCB}, {2, static_cast<int16_t>(0x9234)}, {3, -0x1235}};
  for (const auto& k : cases) {
    Chip c;
    wave(c, 0x1234);
    setUpSlot(c, 0, static_cast<uint16_t>(0x1800 | k.sbctl << 9 | 0x20), 0, 200);
    EXPECT_EQ(c.chip.UpdateSlot(c.chip.Slots[0]), k.out) << "SBCTL " << k.sbctl;
  }
}

std::vector<uint32_t> range(uint32_t from, uint32_t to) {  // inclusive, either way
  std::vector<uint32_t> v;
  for (uint32_t i = from;; i = from <= to ? i + 1 : i - 1) {
    v.push_back(i);
    if (i == to) break;
  }
  return v;
}

std::vector<uint32_t> join(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST(ScspSlots, LoopModesOverFortyFrames) {
  struct {
    int lpctl;
    std::vector<uint32_t> positions;
  } cases[] = {
      {0, range(1, 19)},
      {1, join({range(1, 19), range(10, 19), range(10, 19), {10}})},
      // The look-ahead meets LSA or LEA a frame earlier and turns the slot
      // round before the phase does.
      {2, join({range(1, 9), range(18, 10), range(19, 10), range(19, 10), range(19, 18)})},
      {3, join({range(1, 19), range(18, 10), range(11, 19), range(18, 16)})},
  };
  for (const auto& k : cases) {
    Chip c;
    wave(c, 100);
    setUpSlot(c, 0, static_cast<uint16_t>(0x1800 | k.lpctl << 5), 10, 20);
    std::vector<uint32_t> seen;
    for (int f = 0; f < 40 && c.chip.Slots[0].active; ++f) {
      c.chip.UpdateSlot(c.chip.Slots[0]);
      if (c.chip.Slots[0].active) seen.push_back(c.chip.Slots[0].cur_addr >> 12);
    }
    if (k.lpctl == 0) seen.push_back(c.chip.Slots[0].cur_addr >> 12);
    EXPECT_EQ(seen, k.positions) << "LPCTL " << k.lpctl;
  }
}

TEST(ScspSlots, OneShotStopsWhenItsLookAheadReachesTheEnd) {
  Chip c;
  wave(c, 100);
  setUpSlot(c, 0, 0x1800, 0, 100);
  int frames = 0;
  while (c.chip.Slots[0].active && frames < 200) c.chip.UpdateSlot(c.chip.Slots[0]), ++frames;
  EXPECT_EQ(frames, 99);
  EXPECT_EQ(c.chip.Slots[0].cur_addr >> 12, 99u);
  EXPECT_EQ(c.chip.Slots[0].udata[0] & 0x800, 0);
}

TEST(ScspSlots, KeyOnExecuteAppliesEverySlotsKeyBit) {
  Chip c;
  wave(c, 100);
  for (int s : {0, 1, 2}) setUpSlot(c, s, 0x0820, 0, 200);
  c.slot(0, 0, 0x1820);  // one KYONEX keys all three
  for (int s : {0, 1, 2}) EXPECT_EQ(c.chip.Slots[s].EG.state, SCSP_ATTACK) << s;
  for (int f = 0; f < 5; ++f) c.frame();
  uint32_t position = c.chip.Slots[2].cur_addr;
  c.slot(1, 0, 0x0020);  // slot 1's key bit off, no KYONEX yet
  EXPECT_NE(c.chip.Slots[1].EG.state, SCSP_RELEASE);
  c.slot(7, 0, 0x1000);  // KYONEX on another slot releases every clear one
  EXPECT_EQ(c.chip.Slots[1].EG.state, SCSP_RELEASE);
  EXPECT_NE(c.chip.Slots[0].EG.state, SCSP_RELEASE);
  EXPECT_EQ(c.chip.Slots[2].cur_addr, position) << "a playing slot is not restarted";
  EXPECT_EQ(c.chip.Slots[7].udata[0] & 0x1000, 0) << "KYONEX clears itself";
}

TEST(ScspSlots, FrequencyModulationFromTheStack) {
  // A ramp: sample i reads i * 8, so the output names the sample read.
  struct {
    const char* what;
    int fix, mdl;
    int32_t sample;
  } cases[] = {
      {"plain, level 10: 256 samples on", 0, 10, 256 * 8},
      {"plain, level 4: still 4 samples", 0, 4, 4 * 8},
      {"accurate, level 10", 1, 10, 256 * 8},
      {"accurate, level 4: none below 5", 1, 4, 0},
      {"accurate, 68000-written words doubled", 1 | 32, 10, 512 * 8},
  };
  for (const auto& k : cases) {
    Chip c(k.fix);
    for (int i = 0; i < 1024; ++i) {
      uint16_t v = static_cast<uint16_t>(i * 8);
      c.ram[0x1000 + 2 * i] = static_cast<uint8_t>(v >> 8);
      c.ram[0x1000 + 2 * i + 1] = static_cast<uint8_t>(v);
    }
    c.w(0x600 + 2 * 5, 0x4000);  // stack words 5 and 6, as the 68000 writes them
    c.w(0x600 + 2 * 6, 0x4000);
    setUpSlot(c, 0, 0x1820, 0, 1000);
    c.slot(0, 7, static_cast<uint16_t>(k.mdl << 12 | 5 << 6 | 6));
    EXPECT_EQ(c.chip.UpdateSlot(c.chip.Slots[0]), k.sample) << k.what;
  }
}

TEST(ScspSlots, StackWriteInhibitKeepsTheProcessorsWord) {
  for (bool inhibit : {false, true}) {
    Chip c(63);
    wave(c, 0x1000);
    c.w(0x600, 0x1234);
    ASSERT_EQ(vesk_stack_cpu[0], 1);
    setUpSlot(c, 0, 0x1820, 0, 200, static_cast<uint16_t>(0x0100 | (inhibit ? 0x200 : 0)));
    c.chip.UpdateSlot(c.chip.Slots[0]);
    if (inhibit) {
      EXPECT_EQ(c.r(0x600), 0x1234);
      EXPECT_EQ(vesk_stack_cpu[0], 1);
    } else {
      EXPECT_NE(c.r(0x600), 0x1234);
      EXPECT_EQ(vesk_stack_cpu[0], 0);
    }
  }
}

// The envelope of slot 0 keyed on with words 4 and 5.
Chip& keyed(Chip& c, uint16_t word4, uint16_t word5) {
  wave(c, 100);
  c.slot(0, 1, 0x1000);
  c.slot(0, 3, 200);
  c.slot(0, 4, word4);
  c.slot(0, 5, word5);
  c.slot(0, 0, 0x1820);
  return c;
}

TEST(ScspEnvelope, Transitions) {
  {  // DL 0: the first decay hands over on its first frame
    Chip c;
    keyed(c, 0x001F | 0x10 << 6, 0x3C00);
    c.chip.EG_Update(c.chip.Slots[0]);
    EXPECT_EQ(c.chip.Slots[0].EG.state, SCSP_DECAY1);
    c.chip.EG_Update(c.chip.Slots[0]);
    EXPECT_EQ(c.chip.Slots[0].EG.state, SCSP_DECAY2);
  }
  {  // DL 31: only below 0x200000
    Chip c;
    keyed(c, 0x001F | 0x1F << 6, 0x3C00 | 0x1F << 5);
    SCSP_SLOT& s = c.chip.Slots[0];
    int32_t before = 0;
    for (int f = 0; f < 5000 && s.EG.state != SCSP_DECAY2; ++f) before = s.EG.volume, c.chip.EG_Update(s);
    EXPECT_EQ(s.EG.state, SCSP_DECAY2);
    EXPECT_LT(s.EG.volume, 0x200000);
    EXPECT_GE(before, 0x200000);
  }
  for (int fix : {0, 63}) {  // D2R 0 holds in the second decay
    Chip c(fix);
    keyed(c, 0x001F, 0x3C00);
    SCSP_SLOT& s = c.chip.Slots[0];
    for (int f = 0; f < 200; ++f) c.frame();
    ASSERT_EQ(s.EG.state, SCSP_DECAY2) << fix;
    int32_t level = s.EG.volume;
    for (int f = 0; f < 2000; ++f) c.frame();
    EXPECT_EQ(s.EG.volume, level) << fix;
  }
  {  // the hold flag: 4092 through the attack, then the real level
    Chip c;
    keyed(c, 0x0008 | 0x20, 0x3C00);
    SCSP_SLOT& s = c.chip.Slots[0];
    int out = 0, frames = 0;
    while (s.EG.state == SCSP_ATTACK && frames < 100000) {
      out = c.chip.EG_Update(s), ++frames;
      if (s.EG.state == SCSP_ATTACK) {
        ASSERT_EQ(out, 4092) << frames;
      }
    }
    EXPECT_GT(frames, 10);
    EXPECT_EQ(c.chip.EG_Update(s), (s.EG.volume >> 14) & ~3);
  }
  {  // key off: release to 0, the slot stops and clears its key bit
    Chip c;
    keyed(c, 0x001F, 0x3C00 | 0x1F);
    c.slot(0, 0, 0x1000);
    EXPECT_EQ(c.chip.Slots[0].EG.state, SCSP_RELEASE);
    for (int f = 0; f < 2000 && c.chip.Slots[0].active; ++f) c.frame();
    EXPECT_FALSE(c.chip.Slots[0].active);
    EXPECT_EQ(c.chip.Slots[0].EG.volume, 0);
  }
}

TEST(ScspEnvelope, ExponentialAttackPacedByTheFrameCounter) {
  vesk_sc = 0x40;
  EXPECT_EQ(1 + __builtin_ctz(vesk_sc), 7);
  Chip c(63);  // the accurate attack: AR 31 and key rate 1 start at full level
  keyed(c, 0x001F, 0x0400);
  EXPECT_EQ(c.chip.Slots[0].EG.volume, 0x3FF0000);
  Chip below(63);  // AR 31 without key scaling starts low
  keyed(below, 0x001F, 0x3C00);
  EXPECT_EQ(below.chip.Slots[0].EG.volume, (0x3FF - 640) << 16);
  Chip slow(63);  // AR 0 never rises
  keyed(slow, 0x0000, 0x3C00);
  for (int f = 0; f < 1000; ++f) slow.chip.EG_Update(slow.chip.Slots[0]), ++vesk_sc;
  EXPECT_EQ(slow.chip.Slots[0].EG.volume, (0x3FF - 640) << 16);
  Chip rising(63);  // AR 20 climbs and reaches full level
  keyed(rising, 0x0014, 0x3C00);
  int frames = 0;
  while (rising.chip.Slots[0].EG.state == SCSP_ATTACK && frames < 100000) {
    rising.frame(), ++frames;
  }
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 100000);
}

TEST(ScspTimers, FireOnTheirFrames) {
  struct {
    const char* what;
    int fix;
    uint32_t sc;
    uint16_t word;
    int frames;
  } cases[] = {
      {"T 0, plain", 0, 0, 0x0000, 256},
      {"T 0, exact", 63, 0, 0x0000, 256},
      {"prescale 8, exact, sc 0", 63, 0, 0x0300, 2048},
      {"prescale 8, exact, sc 5", 63, 5, 0x0300, 2048 - 5},
      {"prescale 8, exact, sc 13", 63, 13, 0x0300, 2048 - 5},
      {"T 0x80, exact", 63, 0, 0x0080, 128},
  };
  for (const auto& k : cases) {
    Chip c(k.fix);
    vesk_sc = k.sc;
    c.w(0x418, k.word);
    EXPECT_EQ(c.framesToFire(5000), k.frames) << k.what;
    EXPECT_TRUE(c.r(0x420) & 0x40) << k.what;
    EXPECT_EQ(c.r(0x418) & 0xFF, 0xFF) << k.what;
  }
}

TEST(ScspTimers, CountFFKeepsARunningTimerAndResetRaisesAFiredOneAgain) {
  Chip c(63);
  c.w(0x41A, 0x0080);  // timer B, 128 frames
  for (int f = 0; f < 50; ++f) c.frame();
  c.w(0x41A, 0x00FF);
  EXPECT_EQ(c.chip.TimCnt[1], 0xFF00);
  EXPECT_EQ(c.framesToFire(500), 78);
  EXPECT_TRUE(c.r(0x420) & 0x80);
  c.w(0x422, 0x0080);  // reset without arming again
  EXPECT_TRUE(c.r(0x420) & 0x80);
  c.w(0x420, 0x0000);  // the pending word itself can be written
  EXPECT_EQ(c.r(0x420), 0);
}

TEST(ScspInterrupts, LevelsAndPriorities) {
  Chip c(63);
  c.w(0x424, 0x0040);  // timer A level 1 | ...
  c.w(0x426, 0x0088);  // timers B/C level 2, MIDI level 2
  c.w(0x428, 0x0088);  // timers B/C and MIDI +4
  EXPECT_EQ(c.chip.IrqTimA, 1);
  EXPECT_EQ(c.chip.IrqTimBC, 6);
  EXPECT_EQ(c.chip.IrqMidi, 6);
  c.w(0x41E, 0x01C8);
  c.irqs.clear();
  c.w(0x418, 0x0000);
  c.framesToFire(300);
  EXPECT_EQ(c.irqs.back(), std::make_pair(1, 1));
  c.irqs.clear();
  c.w(0x422, 0x0040);
  EXPECT_EQ(c.irqs.front(), std::make_pair(1, 0));
}

TEST(ScspDma, TransfersAndTheirInterrupt) {
  Chip c;
  c.w(0x424, 0x0010);  // DMA level 5
  c.w(0x428, 0x0010);
  c.w(0x41E, 0x0010);
  c.irqs.clear();
  c.w(0x416, 0x1000);  // length 0
  EXPECT_EQ(c.irqs, (std::vector<std::pair<int, int>>{{5, 2}}));
  EXPECT_EQ(c.r(0x416) & 0x1000, 0);

  // Memory to registers: slot 3's word 1, and the DMA words themselves kept.
  c.ram[0x2000] = 0xBE, c.ram[0x2001] = 0xEF;
  c.w(0x412, 0x2000);
  c.w(0x414, 0x0000 | 0x062);
  c.w(0x416, 0x1002);
  EXPECT_EQ(c.r(0x62), 0xBEEF);
  c.ram[0x3000] = 0x12, c.ram[0x3001] = 0x34;
  c.ram[0x3002] = 0x56, c.ram[0x3003] = 0x78;
  c.ram[0x3004] = 0x9A, c.ram[0x3005] = 0xBC;
  c.w(0x412, 0x3000);
  c.w(0x414, 0x0412);
  c.w(0x416, 0x1006);
  EXPECT_EQ(c.r(0x412), 0x3000);
  EXPECT_EQ(c.r(0x414), 0x0412);
  EXPECT_EQ(c.r(0x416), 0x0006);

  // Registers to memory, and the gate that zeroes.
  c.w(0x600, 0x4321);
  c.w(0x412, 0x4000);
  c.w(0x414, 0x0600);
  c.w(0x416, 0x3002);
  EXPECT_EQ(c.ram[0x4000], 0x43);
  EXPECT_EQ(c.ram[0x4001], 0x21);
  c.w(0x412, 0x4000);
  c.w(0x416, 0x7002);
  EXPECT_EQ(c.ram[0x4000], 0);
  EXPECT_EQ(c.ram[0x4001], 0);
}

TEST(ScspDsp, FloatFormat) {
  struct {
    int32_t value;
    uint16_t packed;
    int32_t back;
  } cases[] = {
      {0, 0x6000, 0},           {1, 0x6001, 1},          {0x7FFFFF, 0x07FF, 0x7FF800}, {-1, 0xE7FF, -1},
      {-0x800000, 0x8000, -0x800000}, {0x400000, 0x0000, 0x400000}, {0x123456, 0x111A, 0x123400},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(scsp_pack(k.value), k.packed) << std::hex << k.value;
    EXPECT_EQ(scsp_unpack(k.packed), k.back) << std::hex << k.value;
  }
}

// Every word of the format: the sign, below it the hidden bit (the sign's
// opposite unless the exponent is 12 or more) and the 11-bit mantissa, as a
// signed 24-bit value shifted right by the exponent (at most 11); packing
// what a word unpacks to gives a word that unpacks the same.
TEST(ScspDsp, EveryFloatWordUnpacks) {
  int wrong = 0;
  for (uint32_t w = 0; w < 0x10000; ++w) {
    int sign = w >> 15, exponent = (w >> 11) & 0xF;
    int hidden = exponent >= 12 ? sign : !sign;
    int32_t v = static_cast<int32_t>((sign ? 0xFF800000u : 0u) | static_cast<uint32_t>(hidden) << 22 | (w & 0x7FF) << 11);
    int32_t expected = v >> std::min(exponent, 11);
    int32_t got = scsp_unpack(static_cast<uint16_t>(w));
    if (got != expected || scsp_unpack(scsp_pack(got)) != got) {
      if (++wrong <= 5) ADD_FAILURE() << std::hex << w << ": " << got << ", expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ScspDsp, ProgramLengthEarlyStopAndOddStepMemory) {
  SCSPDSP dsp;
  dsp.Init();
  dsp.MPRO[5 * 4 + 2] = 0x0001;
  dsp.Start();
  EXPECT_EQ(dsp.LastStep, 6);
  EXPECT_FALSE(dsp.Stopped);

  // Steps 0-1 send MIXS[0] times a coefficient to EFREG 0; step 3 reads
  // input 50, which ends the frame: DEC stays and MIXS keep their sends.
  dsp.Init();
  dsp.COEF[1] = 0x4000;
  dsp.MPRO[0 * 4 + 1] = 0x8000 | 1 << 13 | 32 << 6;  // X = MIXS[0], Y = COEF
  dsp.MPRO[0 * 4 + 3] = 1 << 9;
  dsp.MPRO[1 * 4 + 1] = 32 << 6;
  dsp.MPRO[1 * 4 + 2] = 0x1000 | 3 << 4;  // EFREG 0 += SHIFTED
  dsp.MPRO[2 * 4 + 1] = 32 << 6;
  dsp.MPRO[3 * 4 + 1] = 50 << 6;
  dsp.MPRO[5 * 4 + 1] = 32 << 6;
  dsp.Start();
  dsp.SetSample(0x1000, 0, 0);
  dsp.Step();
  EXPECT_NE(dsp.EFREG[0], 0);
  EXPECT_EQ(dsp.DEC, 0u);
  EXPECT_EQ(dsp.MIXS[0], 0x1000);
  dsp.SetSample(5, 0, 0);
  EXPECT_EQ(dsp.MIXS[0], 0x1005);
  // Frames that keep stopping early keep adding; the sum wraps, never traps.
  for (int f = 0; f < 600; ++f) dsp.SetSample(0x7FFFFF, 0, 0), dsp.Step();
  EXPECT_EQ(dsp.DEC, 0u);

  // Memory writes: step 0 (even) is ignored, step 1 (odd) writes.
  std::vector<uint8_t> ram(0x80000, 0xAA);
  dsp.Init();
  dsp.SCSPRAM = ram.data();
  dsp.SCSPRAM_LENGTH = static_cast<uint32_t>(ram.size());
  dsp.MADRS[0] = 0x10;
  dsp.MADRS[1] = 0x20;
  dsp.MPRO[0 * 4 + 2] = 0x8000 | 0x4000;  // TABLE, MWT
  dsp.MPRO[0 * 4 + 3] = 0 << 2;
  dsp.MPRO[1 * 4 + 2] = 0x8000 | 0x4000;
  dsp.MPRO[1 * 4 + 3] = 1 << 2;
  dsp.Start();
  dsp.Step();
  EXPECT_EQ(ram[0x20], 0xAA);
  EXPECT_EQ(ram[0x40], 0x60) << "0 packs to 0x6000";
  EXPECT_EQ(ram[0x41], 0x00);
  EXPECT_EQ(dsp.DEC, 0xFFFFFFFFu);
}

// A MEMS value written in the step that reads it as its input is taken as
// it came from memory; later steps read it sign-extended from 24 bits. A
// 16-bit word read without the float format is 0x00800000 either way in
// MEMS, but +0x800000 to its own step and -0x800000 after.
TEST(ScspDsp, MemsWrittenAndReadInOneStep) {
  std::vector<uint8_t> ram(0x1000, 0);
  ram[0x20] = 0x80;
  SCSPDSP dsp;
  dsp.Init();
  dsp.SCSPRAM = ram.data();
  dsp.SCSPRAM_LENGTH = static_cast<uint32_t>(ram.size());
  dsp.MADRS[0] = 0x10;
  dsp.COEF[1] = 8;  // Y = 1
  uint16_t* m = dsp.MPRO;
  m[1 * 4 + 2] = 0x8000 | 0x2000;         // step 1: read the table word at MADRS 0,
  m[1 * 4 + 3] = 0x8000;                  // not in the float format
  m[2 * 4 + 1] = 0xA000 | 0 << 6 | 0x20;  // step 2: MEMS 0 written and read, X = input, Y = COEF
  m[2 * 4 + 2] = 0x0002;                  // B = 0
  m[2 * 4 + 3] = 1 << 9;
  m[3 * 4 + 2] = 0x1000 | 0 << 8 | 3 << 4 | 0x0002;  // step 3: EFREG 0 += step 2's result
  m[4 * 4 + 1] = 0xA000 | 0 << 6;         // step 4: MEMS 0 as input
  m[4 * 4 + 2] = 0x0002;
  m[4 * 4 + 3] = 1 << 9;
  m[5 * 4 + 2] = 0x1000 | 1 << 8 | 3 << 4 | 0x0002;  // step 5: EFREG 1 += step 4's result
  dsp.Start();
  dsp.Step();
  EXPECT_EQ(dsp.MEMS[0], 0x00800000);
  EXPECT_EQ(dsp.EFREG[0], 8);
  EXPECT_EQ(dsp.EFREG[1], -8);
}

// Steps alike but for their effect output add each to its own; a TEMP
// word written in one frame is read back in the next at its address plus
// one (DEC has stepped down), also where the address wraps past 127.
TEST(ScspDsp, StepsAddToTheirOwnOutputsAndTempDelaysByAFrame) {
  SCSPDSP dsp;
  dsp.Init();
  dsp.COEF[1] = 0x4000;  // Y = 0.5: MIXS 0x1000 gives an ACC of 0x8000
  uint16_t* m = dsp.MPRO;
  for (int i = 0; i < 4; ++i) {
    m[i * 4 + 1] = 0x8000 | 1 << 13 | 32 << 6;             // X = MIXS[0], Y = COEF 1
    m[i * 4 + 2] = 0x1000 | (i & 1) << 8 | 3 << 4 | 0x0002;  // EFREG 0, 1, 0, 1 += SHIFTED; B = 0
    m[i * 4 + 3] = 1 << 9;
  }
  dsp.Start();
  dsp.SetSample(0x1000, 0, 0);
  dsp.Step();
  // Each step's SHIFTED is the ACC before it: 0 for step 0, 0x8000 after.
  EXPECT_EQ(dsp.EFREG[0], 0x80);
  EXPECT_EQ(dsp.EFREG[1], 0x100);

  dsp.Init();
  dsp.COEF[1] = 0x4000;
  std::fill(std::begin(dsp.MPRO), std::end(dsp.MPRO), 0);
  m[0 * 4 + 1] = 0x8000 | 1 << 13 | 32 << 6;  // step 0: ACC = MIXS[0] * COEF 1
  m[0 * 4 + 2] = 3 << 4 | 0x0002;
  m[0 * 4 + 3] = 1 << 9;
  m[1 * 4 + 0] = 0x0080;                      // step 1: TEMP[0 + DEC] = SHIFTED
  m[1 * 4 + 2] = 3 << 4 | 0x0002;
  m[2 * 4 + 0] = 1 << 8;                      // step 2: ACC = TEMP[1 + DEC]
  m[2 * 4 + 2] = 3 << 4;
  m[3 * 4 + 2] = 0x1000 | 3 << 4 | 0x0002;    // step 3: EFREG 0 += SHIFTED
  dsp.Start();
  for (int frame = 0; frame < 300; ++frame) {
    dsp.SetSample(0x1000, 0, 0);
    dsp.Step();
    ASSERT_EQ(dsp.EFREG[0], frame == 0 ? 0 : 0x80) << "frame " << frame << ", DEC " << dsp.DEC;
  }
}

// Whatever a sound program writes, the chip stays inside its memory and
// its arithmetic (the sanitizers of the test build watch both).
TEST(ScspRobustness, RandomRegisterWritesBetweenFrames) {
  for (int fix : {0, 63}) {
    Chip c(fix);
    vesk_stack_mul[0] = vesk_stack_mul[1] = 1000;
    uint32_t seed = 0xC0FFEE + static_cast<uint32_t>(fix);
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (size_t i = 0; i < c.ram.size(); i += 2) c.ram[i] = static_cast<uint8_t>(next());
    for (int frame = 0; frame < 10000; ++frame) {
      for (int k = 0; k < 8; ++k) {
        uint32_t address = next() & 0xFFE;
        uint16_t value = static_cast<uint16_t>(next());
        c.chip.write(address / 2, value, (next() & 1) ? 0xFFFF : 0x00FF);
        if (next() % 64 == 0) c.chip.receive(static_cast<uint8_t>(next()));
      }
      c.frame();
      ASSERT_GE(c.left, -1.0f);
      ASSERT_LE(c.left, 1.0f);
    }
    for (uint32_t a = 0; a < 0x1000; a += 2) c.r(a);
    vesk_stack_mul[0] = vesk_stack_mul[1] = 2;
  }
}

TEST(ScspMix, OutputClampsIn16And18Bits) {
  // Two effect returns at full send and centre pan add 4 times their
  // value each; a stopped effect processor keeps its outputs.
  struct {
    int16_t a, b;
    bool wide;
    float left;
  } cases[] = {
      {16384, 16384, false, 32767.0f / 32768.0f},  // 0x20000 >> 2 clamps at 0x7FFF
      {-16384, -16385, false, -1.0f},              // -0x20004
      {16384, 16384, true, 131071.0f / 131072.0f},
      {-16384, -16385, true, -1.0f},
      {100, 0, false, 100.0f / 32768.0f},
      {100, 0, true, 400.0f / 131072.0f},
  };
  for (const auto& k : cases) {
    Chip c;
    c.w(0x400, static_cast<uint16_t>(15 | (k.wide ? 0x100 : 0)));
    c.slot(0, 11, 0x00F0);
    c.slot(1, 11, 0x00F0);
    c.chip.DSP.EFREG[0] = k.a;
    c.chip.DSP.EFREG[1] = k.b;
    c.frame();
    EXPECT_EQ(c.left, k.left) << k.a << " + " << k.b << (k.wide ? " in 18 bits" : "");
    EXPECT_EQ(c.right, k.left);
  }
}

TEST(ScspMix, PanSendAndSolo) {
  for (int solo : {-1, 0x1000, 0x2000}) {
    Chip c;
    vesk_scsp_solo = solo;
    wave(c, 0x2000);
    setUpSlot(c, 0, 0x1820, 0, 200, 0x0000);
    c.slot(0, 11, 0xE000 | 0x1F << 8);  // DISDL 7, pan 0x1F: right silent
    for (int f = 0; f < 10; ++f) c.frame();
    if (solo == 0x2000) {
      EXPECT_EQ(c.left, 0.0f);
    } else {
      EXPECT_GT(c.left, 0.1f) << solo;
    }
    EXPECT_EQ(c.right, 0.0f) << solo;
  }
  vesk_scsp_solo = -1;
}

// Slots that all run in one plain mode are mixed without a dispatch each.
// Slot 1 in one plain mode and the others in another (slot 2 playing, the
// rest keyed off): every mode for all, and mode 0 beside every other either
// way. The chip sounds frame for frame as it does with slot 0 made a
// general slot, which has every slot go its own way.
TEST(ScspMix, SlotsInOneModeOrManySoundTheSame) {
  auto word0 = [](int mode) { return static_cast<uint16_t>((mode & 1) << 4 | (mode >> 1) << 5); };
  std::vector<std::pair<int, int>> modes;
  for (int m = 0; m < 8; ++m) {
    modes.emplace_back(m, m);
    if (m) modes.emplace_back(0, m), modes.emplace_back(m, 0);
  }
  for (auto [first, rest] : modes) {
    Chip alike, apart;
    for (Chip* c : {&alike, &apart}) {
      for (size_t i = 0; i < 0x200; ++i) c->ram[0x1000 + i] = static_cast<uint8_t>(i * 37 + (i >> 3));
      for (int s = 0; s < 32; ++s) c->slot(s, 0, word0(rest));
      for (int s : {1, 2}) {
        setUpSlot(*c, s, static_cast<uint16_t>(0x0800 | word0(s == 1 ? first : rest)), 0x10, 0x50, 0);
        c->slot(s, 11, static_cast<uint16_t>(0xA000 | (s == 1 ? 0x08 : 0x18) << 8));  // DISDL 5, apart in pan
      }
    }
    apart.slot(0, 6, 0x0100);  // SDIR: a general slot
    for (Chip* c : {&alike, &apart}) c->slot(1, 0, static_cast<uint16_t>(0x1800 | word0(first)));  // KYONEX
    bool heard = false;
    for (int f = 0; f < 300; ++f) {
      alike.frame();
      apart.frame();
      ASSERT_EQ(alike.left, apart.left) << "modes " << first << " and " << rest << ", frame " << f;
      ASSERT_EQ(alike.right, apart.right) << "modes " << first << " and " << rest << ", frame " << f;
      heard |= alike.left != 0.0f;
    }
    EXPECT_TRUE(heard) << "modes " << first << " and " << rest;
  }
}

}  // namespace

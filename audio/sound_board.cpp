// The sound board: its memory map for the 68000, loading and byte order,
// reset, the command FIFO into the chip's MIDI input, the lockstep render
// loop, interrupts between the chip and the processor, and the developer
// traces.

#include "audio/sound_board.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "audio/scsp.h"
#include "platform/m68k/m68k.h"

namespace vesk::audio {

// Six switch bits, all set by default. VESK_SCSP_MAME names the bits to clear, so "5" gives ~5 &
// 63 = 58 and "all" gives 0.
int vesk_scsp_fix = 63;
int vesk_scsp_solo = -1;
int vesk_stack_mul[2] = {2, 2};

// Each setting is written on every call, also when its variable is absent, so a second call leaves
// nothing over from the first.
void vesk_scsp_read_environment() {
  const char* mame = std::getenv("VESK_SCSP_MAME");
  if (!mame) vesk_scsp_fix = 63;
  else if (std::strcmp(mame, "all") == 0) vesk_scsp_fix = 0;
  else vesk_scsp_fix = ~std::atoi(mame) & 63;
  // Read as hexadecimal: "1F" gives 31. Without the variable the value is -1.
  const char* solo = std::getenv("VESK_SCSP_SOLO");
  vesk_scsp_solo = solo ? static_cast<int>(std::strtol(solo, nullptr, 16)) : -1;
  vesk_stack_mul[0] = vesk_stack_mul[1] = 2;
  int a, b;
  const char* mul = std::getenv("VESK_SCSP_STACKMUL");
  // Both numbers must parse, or the pair stays at 2, 2: "4,1" is taken and "4" is not.
  if (mul && std::sscanf(mul, "%d,%d", &a, &b) == 2) vesk_stack_mul[0] = a, vesk_stack_mul[1] = b;
}

namespace {
// The comma expression runs the reader while globals are initialised. The settings above have
// constant initial values, so they are already in place and are not overwritten afterwards.
[[maybe_unused]] const bool kSettingsRead = (vesk_scsp_read_environment(), true);
}  // namespace

void vesk_scsp_set_chip(int chip) {
  // The variable wins by merely being set, whatever it holds. Model 1 gives 0, the same as "all".
  if (!std::getenv("VESK_SCSP_MAME")) vesk_scsp_fix = chip == 1 ? 0 : 63;
}

namespace {

constexpr uint32_t kRamSize = 0x80000;
constexpr uint32_t kProgramWindow = 0x80000;  // the program ROM at 0x600000
// 512 clocks per 44100 Hz frame. The processor gets 256 of them, which makes 11.2896 MHz.
constexpr uint32_t kClock = 22579200;
constexpr int kCyclesPerFrame = 256;
constexpr int kMidiGap = 13;  // frames between two MIDI bytes, less one
constexpr double kFrameSeconds = 1.0 / 44100.0;

// The processor core calls free functions that carry no board pointer, so they find the board
// here. load sets it and the destructor of the same board clears it.
SoundBoard::Impl* g_board = nullptr;

bool inRegisters(uint32_t a) { return (a & 0xFFF000) == 0x100000; }

}  // namespace

// The chip, its interrupt callback and the processor's read windows all hold raw pointers into
// this object. It must therefore stay where it was allocated, and ram and program must not be
// resized after reset.
struct SoundBoard::Impl {
  std::vector<uint8_t> ram = std::vector<uint8_t>(kRamSize, 0);
  std::vector<uint8_t> program, samples;
  machine_config config;
  std::unique_ptr<scsp_device> chip;
  // One bit per interrupt level, so level 6 is 0x40. autoAck marks those pending levels that the
  // processor's acknowledge clears by itself.
  uint32_t pending = 0, autoAck = 0;
  // Processor cycles already spent from the coming frame's 256: the overrun of the last slice plus
  // the wait cycles.
  int32_t carry = 0;
  int32_t midiCountdown = 0;
  uint64_t frames = 0;
  uint64_t midiReads = 0, irqRequests = 0, midiBytes = 0;
  std::mutex fifoMutex;
  std::deque<uint8_t> fifo;
  // Follows fifo.size() and changes only under fifoMutex, but is read without it, so a frame with
  // nothing queued takes no lock.
  std::atomic<int32_t> fifoCount{0};
  // Developer switches and their state.
  bool traceBoard = false, traceTimerB = false, traceKeys = false;
  bool lastTimerBPending = false, timerBSeen = false;
  uint64_t timerBFrame = 0, accesses = 0, accessesAtTimerB = 0;
  int waitPerAccess = 0;
  int32_t waitCycles = 0;
  bool keyed[32] = {};
  // One bit per 16 bytes of RAM, 32768 in all, set once the wave starting there has been printed.
  std::vector<uint64_t> dumpedWaves = std::vector<uint64_t>(32768 / 64, 0);
  int stackWrites = 0;

  // The processor's windows point into this board's memory.
  ~Impl() {
    m68k_set_read_window(0, 0, 0, nullptr);
    m68k_set_read_window(1, 0, 0, nullptr);
  }

  Impl() {
    traceBoard = std::getenv("VESK_TRACE_BOARD") != nullptr;
    traceTimerB = std::getenv("VESK_TRACE_TIMERB") != nullptr;
    traceKeys = std::getenv("VESK_SCSP_KEYS") != nullptr;
    if (const char* w = std::getenv("VESK_SCSP_WAIT")) waitPerAccess = std::atoi(w);
  }

  // Wait cycles gather here during a slice and render charges them to the next one. With neither
  // switch on, the count stays at 0.
  void countAccess() {
    if (waitPerAccess == 0 && !traceTimerB) return;
    ++accesses;
    waitCycles += waitPerAccess;
  }

  // Reads past the end of an image give 0, so a short image needs no padding to be read.
  static uint32_t imageByte(const std::vector<uint8_t>& image, uint32_t offset) {
    return offset < image.size() ? image[offset] : 0;
  }
  static uint32_t imageWord(const std::vector<uint8_t>& image, uint32_t offset) {
    return offset + 1 < image.size() ? (image[offset] << 8 | image[offset + 1]) : 0;
  }

  uint32_t read8(uint32_t a) {
    // The 68000 has 24 address lines, so the top byte of the address is dropped.
    a &= 0xFFFFFF;
    if (a < kRamSize) {
      countAccess();
      return ram[a];
    }
    if (inRegisters(a)) {
      countAccess();
      if ((a & ~1u) == 0x100404) ++midiReads;
      // Chip registers are 16-bit words: 0x100411 is word 0x208, low half. A byte read still reads
      // the whole word from the chip, with whatever that read sets off there.
      uint16_t w = chip->read((a >> 1) & 0x7FF);
      return (a & 1) ? (w & 0xFF) : (w >> 8);
    }
    if (a >= 0x600000 && a < 0x680000) return imageByte(program, a - 0x600000);
    if (a >= 0x800000) return imageByte(samples, a - 0x800000);
    return 0;
  }

  uint32_t read16(uint32_t a) {
    a &= 0xFFFFFF;
    // Tests the second byte's address, so a word that starts on the last RAM byte does not run off
    // the vector.
    if (a + 1 < kRamSize) {
      countAccess();
      return ram[a] << 8 | ram[a + 1];
    }
    if (inRegisters(a)) {
      countAccess();
      if ((a & ~1u) == 0x100404) ++midiReads;
      return chip->read((a >> 1) & 0x7FF);
    }
    if (a >= 0x600000 && a < 0x680000) return imageWord(program, a - 0x600000);
    if (a >= 0x800000) return imageWord(samples, a - 0x800000);
    return 0;
  }

  uint32_t read32(uint32_t a) {
    a &= 0xFFFFFF;
    // Short cut for a long that lies wholly inside the program image. It must agree with
    // imageWord, as other longs go through two word reads.
    if (a >= 0x600000 && a < 0x680000 && a - 0x600000 + 3 < program.size()) {
      uint32_t o = a - 0x600000;
      return static_cast<uint32_t>(program[o]) << 24 | program[o + 1] << 16 | program[o + 2] << 8 | program[o + 3];
    }
    // High word first, as on the 68000's 16-bit bus, so a long in RAM counts as two accesses.
    uint32_t hi = read16(a);
    return hi << 16 | read16((a + 2) & 0xFFFFFF);
  }

  // Writes outside RAM and the registers match neither branch and are dropped, which keeps the ROM
  // images unchanged.
  void write8(uint32_t a, uint32_t v) {
    a &= 0xFFFFFF;
    v &= 0xFF;
    // Called before the access is counted, so the timer-B line does not include the write it
    // reports.
    tapTimerWrite(a, v);
    if (a < kRamSize) {
      countAccess();
      ram[a] = static_cast<uint8_t>(v);
    } else if (inRegisters(a)) {
      countAccess();
      bool even = !(a & 1);
      // The mask names the half being written: a byte at an even address goes to bits 15-8 with
      // 0xFF00, one at an odd address to bits 7-0.
      chip->write((a >> 1) & 0x7FF, static_cast<uint16_t>(even ? v << 8 : v), even ? 0xFF00 : 0x00FF);
      // Must follow the chip's write, since it looks at the slots as they then stand. The bit it
      // tests lies in the high byte, so an odd address passes 0.
      tapKeys(a, even ? v << 8 : 0);
    }
  }

  void write16(uint32_t a, uint32_t v) {
    a &= 0xFFFFFF;
    v &= 0xFFFF;
    tapTimerWrite(a, v);
    if (a + 1 < kRamSize) {
      countAccess();
      ram[a] = static_cast<uint8_t>(v >> 8);
      ram[a + 1] = static_cast<uint8_t>(v);
    } else if (inRegisters(a)) {
      countAccess();
      chip->write((a >> 1) & 0x7FF, static_cast<uint16_t>(v), 0xFFFF);
      tapKeys(a, v);
    }
  }

  // The chip's interrupt request: state 1 holds a level until cleared,
  // state 2 until the 68000 acknowledges it, state 0 clears it.
  void interrupt(int level, int state) {
    // Level 0 means no interrupt on the 68000, and 7 is the highest.
    if (level < 1 || level > 7) return;
    uint32_t bit = 1u << level;
    if (state != 0) {
      pending |= bit;
      if (state == 2) autoAck |= bit;
      ++irqRequests;
    } else {
      pending &= ~bit;
      autoAck &= ~bit;
    }
    updateIrq();
  }

  // Gives the processor the highest pending level, or 0 to drop the request. With pending at 0x44,
  // levels 6 and 2, it asks for 6, and for 2 once 6 is cleared.
  void updateIrq() {
    int level = 0;
    for (int l = 7; l >= 1; --l) {
      if (pending & (1u << l)) {
        level = l;
        break;
      }
    }
    m68k_set_irq(static_cast<unsigned int>(level));
  }

  // Runs when the processor takes an interrupt. A state 2 level is withdrawn here, which lets a
  // lower pending one through; a state 1 level stays up until the chip sends state 0. The
  // autovector answer makes the processor pick its handler by level.
  static int acknowledge(int level) {
    if (g_board && level >= 1 && level <= 7 && (g_board->autoAck & (1u << level))) {
      g_board->autoAck &= ~(1u << level);
      g_board->pending &= ~(1u << level);
      g_board->updateIrq();
    }
    return M68K_INT_ACK_AUTOVECTOR;
  }

  // The order matters: RAM gets its vectors, the chip is rebuilt on that RAM, and only then does
  // the processor reset, since it fetches its stack pointer and start address from RAM. The frame
  // counter runs on.
  void reset() {
    std::fill(ram.begin(), ram.end(), 0);
    // The 68000 reads its first stack pointer at address 0 and its first PC at 4, both in RAM
    // here. load has refused programs under 16 bytes.
    std::copy(program.begin(), program.begin() + 16, ram.begin());
    chip.reset();
    chip = std::make_unique<scsp_device>(config, "scsp", nullptr, kClock);
    chip->set_rom(ram.data(), kRamSize);
    chip->set_irq_callback([this](int level, int state) { interrupt(level, state); });
    chip->device_start();
    chip->device_reset();
    // Cleared after the chip has started, so a request raised during its start is not kept.
    pending = 0;
    carry = 0;
    autoAck = 0;
    midiCountdown = 0;
    {
      // command may be pushing from another thread.
      std::lock_guard<std::mutex> lock(fifoMutex);
      fifo.clear();
      fifoCount = 0;
    }
    m68k_init();
    m68k_set_cpu_type(M68K_CPU_TYPE_68000);
    m68k_set_int_ack_callback(acknowledge);
    // RAM and program reads skip the memory map, unless each access of the
    // RAM is counted (a wait per access, the timer-B trace).
    bool counted = waitPerAccess != 0 || traceTimerB;
    // A length of 0 closes the window, which sends RAM reads through read8 and read16, where they
    // are counted.
    m68k_set_read_window(0, 0, counted ? 0 : kRamSize, ram.data());
    m68k_set_read_window(1, 0x600000, static_cast<uint32_t>(std::min<size_t>(program.size(), kProgramWindow)),
                         program.data());
    m68k_pulse_reset();
    m68k_set_irq(0);
    traceSteps();
  }

  // VESK_TRACE_BOARD_STEPS: the first N instructions after reset, each
  // program counter once, then the processor starts again.
  void traceSteps() {
    const char* n = std::getenv("VESK_TRACE_BOARD_STEPS");
    long steps = n ? std::strtol(n, nullptr, 10) : 0;
    if (steps <= 0) return;
    // One bit for each 24-bit address, 2 MB, held only while tracing.
    std::vector<bool> seen(1u << 24);
    for (long i = 0; i < steps; ++i) {
      unsigned int pc = m68k_get_reg(nullptr, M68K_REG_PC) & 0xFFFFFF;
      if (!seen[pc]) {
        seen[pc] = true;
        std::printf("[board step] pc %06X op %04X a7 %08X d0 %08X\n", pc, read16(pc),
                    m68k_get_reg(nullptr, M68K_REG_A7), m68k_get_reg(nullptr, M68K_REG_D0));
      }
      // The core finishes an instruction once begun, so a budget of one cycle runs one
      // instruction. The chip makes no frames meanwhile.
      m68k_execute(1);
    }
    m68k_pulse_reset();
  }

  void render(float* out, int count, float gain) {
    // A stream of a single sample: the chip writes one frame at a time into frame, between slices
    // of the processor.
    sound_stream stream;
    float frame[2];
    stream.frames = frame;
    stream.samples = 1;
    for (int i = 0; i < count; ++i) {
      // 1. MIDI: one byte every 14 frames at most.
      if (midiCountdown > 0) {
        // After a byte the countdown is 13. The next 13 frames bring it to 0 and the 14th may send
        // again, so a three-byte command needs 28 frames from first byte to last.
        --midiCountdown;
      } else if (fifoCount.load(std::memory_order_acquire) != 0) {
        std::unique_lock<std::mutex> lock(fifoMutex);
        if (!fifo.empty()) {
          uint8_t byte = fifo.front();
          fifo.pop_front();
          --fifoCount;
          // Released before the chip takes the byte, so callers of command wait only for the
          // queue.
          lock.unlock();
          chip->receive(byte);
          ++midiBytes;
          midiCountdown = kMidiGap;
        }
      }
      // 2. The processor's share of the frame.
      int32_t budget = kCyclesPerFrame - carry;
      // The core can overrun by part of an instruction: with 262 cycles used of 256, 6 are carried
      // and the next budget is 250. Waits can push carry past 255; the processor then sits the
      // frame out, and a carry of 300 gives budget -44, 0 used and 44 left.
      int32_t used = carry <= 255 ? m68k_execute(budget) : 0;
      carry = std::max(used - budget, 0) + waitCycles;
      waitCycles = 0;
      // 3. The chip's timers.
      for (const auto& t : chip->timers()) {
        if (!t->armed) continue;
        t->remaining -= kFrameSeconds;
        // The small tolerance absorbs the rounding of repeated subtraction, which could otherwise
        // delay a timer by a whole frame.
        if (t->remaining <= 1e-12) t->fire();
      }
      // 4. Timer-B trace.
      if (traceTimerB) {
        bool on = chip->read(0x210) & 0x80;
        // Only the change from off to on starts a measurement.
        if (on && !lastTimerBPending) {
          timerBSeen = true;
          // frames is raised at the end of the loop, so this frame's number is one more. A write
          // in the next slice is then reported as +1.
          timerBFrame = frames + 1;
          accessesAtTimerB = accesses;
        }
        lastTimerBPending = on;
      }
      // 5. MIDI output goes nowhere.
      if (chip->transmit_pending()) {
        chip->clear_transmit_pending();
        chip->tra_complete();
      }
      // 6, 7. One chip frame, added in.
      chip->sound_stream_update(stream);
      out[2 * i] += frame[0] * chip->left_gain() * gain;
      out[2 * i + 1] += frame[1] * chip->right_gain() * gain;
      ++frames;
      ramDump();
      if (traceBoard && frames % 44100 == 0) {
        std::printf(
            "[board %llus] pc %06X sr %04X irq %X out %.4f scieb %04X scipd %04X scilv %04X %04X %04X fifo %zu "
            "midi in %llu read %llu irqs %llu\n",
            static_cast<unsigned long long>(frames / 44100), m68k_get_reg(nullptr, M68K_REG_PC) & 0xFFFFFF,
            m68k_get_reg(nullptr, M68K_REG_SR), pending, frame[0], chip->udata[0x1E >> 1],
            chip->udata[0x20 >> 1], chip->udata[0x24 >> 1], chip->udata[0x26 >> 1], chip->udata[0x28 >> 1],
            static_cast<size_t>(fifoCount.load()), static_cast<unsigned long long>(midiBytes),
            static_cast<unsigned long long>(midiReads), static_cast<unsigned long long>(irqRequests));
      }
    }
  }

  // VESK_BOARD_RAMDUMP: the RAM and the chip's registers every 5 seconds.
  void ramDump() {
    // Static, so the variable is read once per process, at the first frame rendered.
    static const char* prefix = std::getenv("VESK_BOARD_RAMDUMP");
    if (!prefix || frames % 220500 != 0) return;
    std::string name = prefix + std::to_string(frames / 44100) + ".bin";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    // The file is the 512 KB of RAM followed by 2048 register words, high byte first: 528384
    // bytes.
    std::fwrite(ram.data(), 1, ram.size(), f);
    for (uint32_t w = 0; w < 2048; ++w) {
      // The common words as stored: a read through the chip would pop MIDI.
      uint16_t v = (w >= 0x200 && w < 0x218) ? chip->udata[w - 0x200] : chip->r16(w * 2);
      uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
      std::fwrite(b, 1, 2, f);
    }
    std::fclose(f);
  }

  void tapTimerWrite(uint32_t a, uint32_t v) {
    // At most 400 such lines for each loaded board; a reset does not start the count again.
    if (traceKeys && a >= 0x100600 && a <= 0x1006FF && stackWrites < 400) {
      ++stackWrites;
      std::printf("SCSP STACK write %03X = %04X t %.4f pc %06X\n", a & 0x6FF, v,
                  static_cast<double>(frames) / 44100.0, m68k_get_reg(nullptr, M68K_REG_PPC) & 0xFFFFFF);
    }
    if (traceTimerB && timerBSeen && (a & ~1u) == 0x10041A) {
      uint64_t since = frames + 1 - timerBFrame;
      std::printf("TIMERB fire %llu write +%llu samples, %d cycles, %llu accesses, value %04X\n",
                  static_cast<unsigned long long>(timerBFrame), static_cast<unsigned long long>(since),
                  static_cast<int>(since * kCyclesPerFrame) + m68k_cycles_run(),
                  static_cast<unsigned long long>(accesses - accessesAtTimerB), v);
      // Only the first write after each firing is reported.
      timerBSeen = false;
    }
  }

  // VESK_SCSP_KEYS: a line for each slot keyed on by a KYONEX write.
  void tapKeys(uint32_t a, uint32_t word) {
    // The address mask leaves just the first word of each 32-byte slot below 0x400: 0x100060, slot
    // 3, passes and 0x100062 does not.
    if (!traceKeys || !(word & 0x1000) || (a & 0xC1E) != 0) return;
    double t = static_cast<double>(frames) / 44100.0;
    // One such write acts on the key bits of all slots, so all 32 are compared with their state at
    // the previous one.
    for (int i = 0; i < 32; ++i) {
      const SCSP_SLOT& s = chip->Slots[i];
      bool on = s.udata[0] & 0x800;
      if (on && !keyed[i]) {
        if (!s.PCM8B() && s.LEA() < 128 && s.SA() < kRamSize) {
          // SA 0x12340 is unit 0x1234, so bit 52 of word 72. Waves that start within the same 16
          // bytes share a bit, and only the first is printed.
          uint64_t& bits = dumpedWaves[(s.SA() >> 4) >> 6];
          uint64_t bit = 1ull << ((s.SA() >> 4) & 63);
          if (!(bits & bit)) {
            bits |= bit;
            std::printf("SCSP WAVE %05X:", s.SA());
            for (uint32_t k = 0; k < s.LEA() + 2; ++k) {
              uint32_t p = (s.SA() + 2 * k) % kRamSize;
              std::printf(" %d", static_cast<int16_t>(ram[p] << 8 | ram[(p + 1) % kRamSize]));
            }
            std::printf("\n");
          }
        }
        // Playback rate in Hz: OCT 1 with FNS 512 gives 2 x 44100 x 1.5 = 132300.
        double rate = std::pow(2.0, s.OCT()) * 44100.0 * (1.0 + s.FNS() / 1024.0);
        std::printf("SCSP KEY t %.4f MDXSL %d MDYSL %d LSA %04X LPCTL %d SBCTL %d DISDL %d DIPAN %d IMXL %d ISEL %d "
                    "r6 %04X r9 %04X ",
                    t, s.MDXSL(), s.MDYSL(), s.LSA(), s.LPCTL(), s.SBCTL(), s.DISDL(), s.DIPAN(), s.IMXL(),
                    s.ISEL(), s.udata[6], s.udata[9]);
        std::printf("slot %d %s rate %.0f SA %05X LEA %04X TL %d AR %d D1R %d D2R %d RR %d KRS %d OCT %d MDL %d\n", i,
                    s.PCM8B() ? "8-bit" : "16-bit", rate, s.SA(), s.LEA(), s.TL(), s.AR(), s.D1R(), s.D2R(), s.RR(),
                    s.KRS(), s.OCT(), s.MDL());
      }
      keyed[i] = on;
    }
  }
};

// Defined here and not in the header because unique_ptr needs the complete Impl to destroy it.
SoundBoard::SoundBoard() = default;

SoundBoard::~SoundBoard() {
  // Runs before impl_ is destroyed, so the memory functions below stop finding the board first.
  if (g_board == impl_.get()) g_board = nullptr;
}

bool SoundBoard::load(const std::vector<uint8_t>& program, const std::vector<uint8_t>& samples, std::string& error) {
  // Loading again into the board that already holds the processor is allowed.
  if (g_board && g_board != impl_.get()) {
    error = "sound board: one board per process";
    return false;
  }
  // Covers the vectors that reset copies and the two bytes that tell the byte order.
  if (program.size() < 16) {
    error = "sound board: no program ROM";
    return false;
  }
  auto state = std::make_unique<Impl>();
  // The reset PC's high half says the byte order: 0x0060-0x0067 is the
  // program window as the 68000 sees it; anything else is byte-swapped.
  bool native = program[4] == 0 && (program[5] & 0xF8) == 0x60;
  auto copy = [native](const std::vector<uint8_t>& in) {
    std::vector<uint8_t> out(in);
    if (native) return out;
    // Bytes 12 34 become 34 12. A last byte without a partner is zeroed below.
    for (size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
    if (out.size() & 1) out.back() = 0;
    return out;
  };
  state->program = copy(program);
  // Zeros up to the end of the program window, as the memory map reads past
  // the image, so the 68000 reads all of the window from memory.
  if (state->program.size() < kProgramWindow) state->program.resize(kProgramWindow, 0);
  // The samples carry no mark of their own and follow the order found in the program.
  state->samples = copy(samples);
  // Destroys the board loaded before, whose destructor closes the read windows. The reset that
  // opens the new ones must come after.
  impl_ = std::move(state);
  g_board = impl_.get();
  impl_->reset();
  return true;
}

void SoundBoard::reset() {
  if (impl_) impl_->reset();
}

void SoundBoard::command(uint32_t code) {
  if (!impl_) return;
  // Held over all three bytes, so commands from two threads cannot mix. Code 0x123456 is queued as
  // 12, 34, 56 and bits 31-24 are dropped.
  std::lock_guard<std::mutex> lock(impl_->fifoMutex);
  impl_->fifo.push_back(static_cast<uint8_t>(code >> 16));
  impl_->fifo.push_back(static_cast<uint8_t>(code >> 8));
  impl_->fifo.push_back(static_cast<uint8_t>(code));
  impl_->fifoCount += 3;
}

void SoundBoard::render(float* out, int frames, float gain) {
  if (!impl_ || frames <= 0) return;
  impl_->render(out, frames, gain);
}

uint64_t SoundBoard::samplesRun() const { return impl_ ? impl_->frames : 0; }

}  // namespace vesk::audio

// The processor's memory, for the one loaded board.
using vesk::audio::g_board;

// Without a loaded board reads give 0 and writes do nothing.
unsigned int m68k_read_memory_8(unsigned int a) { return g_board ? g_board->read8(a) : 0; }
unsigned int m68k_read_memory_16(unsigned int a) { return g_board ? g_board->read16(a) : 0; }
unsigned int m68k_read_memory_32(unsigned int a) { return g_board ? g_board->read32(a) : 0; }
void m68k_write_memory_8(unsigned int a, unsigned int v) {
  if (g_board) g_board->write8(a, v);
}
void m68k_write_memory_16(unsigned int a, unsigned int v) {
  if (g_board) g_board->write16(a, v);
}
void m68k_write_memory_32(unsigned int a, unsigned int v) {
  if (g_board) {
    // High word first, the same order as read32, so the chip gets a long as two word writes.
    g_board->write16(a, v >> 16);
    g_board->write16((a + 2) & 0xFFFFFF, v & 0xFFFF);
  }
}

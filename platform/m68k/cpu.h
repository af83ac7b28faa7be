#pragma once

// The 68000 processor: registers, the two-word prefetch queue, bus access
// with the 24-bit address bus, and the entry points that run it.
//
// The model follows the chip's bus: every read or write of a word is one bus
// cycle of 4 clocks, a long is two, and each instruction adds the internal
// clocks the programmer's reference gives for it. The prefetch queue holds
// the opcode (ir) and the word after it (irc); pc is the address of the next
// word to fetch, so an instruction starts at pc - 4.

#include <array>
#include <cstdint>

namespace vesk::m68k {

// What the processor sees of the machine around it. Addresses are already
// masked to 24 bits; values are zero-extended.
class Bus {
 public:
  virtual ~Bus() = default;
  virtual uint32_t read8(uint32_t address) = 0;
  virtual uint32_t read16(uint32_t address) = 0;
  virtual uint32_t read32(uint32_t address) { return read16(address) << 16 | read16((address + 2) & 0xFFFFFF); }
  virtual void write8(uint32_t address, uint32_t value) = 0;
  virtual void write16(uint32_t address, uint32_t value) = 0;
  virtual void write32(uint32_t address, uint32_t value) {
    write16(address, value >> 16);
    write16((address + 2) & 0xFFFFFF, value & 0xFFFF);
  }
  // Interrupt acknowledge for a level: a vector number, or kAutovector.
  virtual uint32_t acknowledge(int level);
};

inline constexpr uint32_t kAutovector = 0xFFFFFFFF;

// Status register bits.
enum : uint16_t {
  kC = 0x0001, kV = 0x0002, kZ = 0x0004, kN = 0x0008, kX = 0x0010,
  kIpl = 0x0700, kS = 0x2000, kT = 0x8000,
  kSrMask = 0xA71F,
};

// Exception vectors.
enum Vector : uint32_t {
  kVecAddressError = 3, kVecIllegal = 4, kVecZeroDivide = 5, kVecChk = 6, kVecTrapv = 7,
  kVecPrivilege = 8, kVecTrace = 9, kVecLineA = 10, kVecLineF = 11, kVecSpurious = 24,
  kVecAutovector = 24, kVecTrap = 32,
};

// Whether condition `cc` (0-15, T to LE) holds for the flags N, Z, V and C
// given as bits 3-0.
constexpr bool conditionHolds(int cc, uint32_t nzvc) {
  bool c = nzvc & 1, v = nzvc & 2, z = nzvc & 4, n = nzvc & 8;
  switch (cc) {
    case 0: return true;
    case 1: return false;
    case 2: return !c && !z;
    case 3: return c || z;
    case 4: return !c;
    case 5: return c;
    case 6: return !z;
    case 7: return z;
    case 8: return !v;
    case 9: return v;
    case 10: return !n;
    case 11: return n;
    case 12: return n == v;
    case 13: return n != v;
    case 14: return !z && n == v;
    default: return z || n != v;
  }
}

// Each condition as the set of the 16 flag values it holds for, so a test
// is one shift.
inline constexpr std::array<uint16_t, 16> kConditionTable = [] {
  std::array<uint16_t, 16> t{};
  for (int cc = 0; cc < 16; ++cc)
    for (uint32_t f = 0; f < 16; ++f)
      if (conditionHolds(cc, f)) t[cc] = static_cast<uint16_t>(t[cc] | 1u << f);
  return t;
}();

class Cpu;
// Instruction handlers take the processor and the opcode.
using Handler = void (*)(Cpu&, uint32_t opcode);
// The decode table: one handler for each of the 65536 opcodes.
const Handler* decodeTable();
// The same with the generic handler of each instruction form, which names
// the form; the decode table runs copies of some of them specialised to
// their addressing modes.
const Handler* formHandlers();

// Raised by a word or long access at an odd address; the execute loop turns
// it into the address-error exception.
struct AddressError {
  uint32_t address;
  bool write;
  bool program;
};

class Cpu {
 public:
  explicit Cpu(Bus& bus);

  // Reset: supervisor mode, interrupts masked, SSP and PC from addresses 0
  // and 4, the prefetch queue filled.
  void reset();
  // Runs instructions until at least `budget` clocks have passed (the last
  // instruction may pass it); returns the clocks used.
  int execute(int budget);
  // Runs exactly one instruction (or one exception or interrupt entry, or
  // one stopped wait of 4 clocks); returns its clocks.
  int step();
  // The interrupt level presented on the IPL pins, 0 to 7. Level 7 cannot
  // be masked and is taken on each change to it.
  void setIrq(int level);
  // Clocks used so far in the current execute() or step().
  int cyclesRun() const { return static_cast<int>(cycles_); }

  // Registers.
  uint32_t d[8]{};
  uint32_t a[8]{};  // a[7] is the active stack pointer
  uint32_t pc = 0;  // address of the next prefetch
  uint16_t ir = 0, irc = 0;
  uint32_t ppc = 0;  // address of the instruction that ran last
  uint16_t opcode = 0;  // the instruction running now
  // The chip moves its program counter a step before or after the bus
  // cycle of a fetch; an address error stacks pc - 2 + faultPcBias.
  int faultPcBias = 0;

  uint16_t sr() const { return sr_; }
  void setSr(uint16_t value);  // switches stack pointers when S changes
  uint32_t usp() const { return (sr_ & kS) ? otherSp_ : a[7]; }
  uint32_t ssp() const { return (sr_ & kS) ? a[7] : otherSp_; }
  void setUsp(uint32_t v) { ((sr_ & kS) ? otherSp_ : a[7]) = v; }
  void setSsp(uint32_t v) { ((sr_ & kS) ? a[7] : otherSp_) = v; }
  bool stopped() const { return stopped_; }
  bool halted() const { return halted_; }
  int irqLevel() const { return irqLevel_; }

  // ---- used by the instruction bodies ----
  Bus& bus() { return *bus_; }
  void idle(int clocks) { cycles_ += clocks; }
  bool supervisor() const { return sr_ & kS; }

  // Host memory that reads of a stretch of addresses come from directly,
  // big-endian, instead of through the bus: for memory whose reads have no
  // side effects. Two windows; a size of 0 is none.
  struct ReadWindow {
    uint32_t start = 0, size = 0;
    const uint8_t* bytes = nullptr;
  };
  void setReadWindow(int which, ReadWindow window);

  // Where a read of S bytes at x comes from in the windows, or null.
  template <int S>
  const uint8_t* windowBytes(uint32_t x) const {
    // A page that a window covers whole: one look-up. An aligned long
    // crosses a page only from its last two bytes.
    const uint32_t offset = x & (kPageSize - 1);
    if (const uint8_t* page = pages_[x >> kPageBits]; page && (S != 4 || offset <= kPageSize - 4)) return page + offset;
    for (const ReadWindow& w : windows_) {
      // In 64 bits, an address below the window's start is far past its end.
      if (uint64_t{x - w.start} + S <= w.size) return w.bytes + (x - w.start);
    }
    return nullptr;
  }
  template <int S>
  static uint32_t bigEndian(const uint8_t* b) {
    if constexpr (S == 1) return b[0];
    else if constexpr (S == 2) return uint32_t{b[0]} << 8 | b[1];
    else return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
  }

  template <int S>
  uint32_t read(uint32_t address, bool program = false) {
    if constexpr (S != 1) {
      if (address & 1) throw AddressError{address, false, program};
    }
    uint32_t x = address & 0xFFFFFF;
    if (const uint8_t* b = windowBytes<S>(x)) {
      cycles_ += S == 4 ? 8 : 4;
      uint32_t v = bigEndian<S>(b);
      if (watching_) [[unlikely]] watchRead(b, S, v);
      return v;
    }
    ++busAccesses_;
    if constexpr (S == 1) {
      cycles_ += 4;
      return bus_->read8(x);
    } else if constexpr (S == 2) {
      cycles_ += 4;
      return bus_->read16(x);
    } else {
      cycles_ += 8;
      return bus_->read32(x);
    }
  }
  template <int S>
  void write(uint32_t address, uint32_t value) {
    if constexpr (S != 1) {
      if (address & 1) throw AddressError{address, true, false};
    }
    uint32_t x = address & 0xFFFFFF;
    ++busAccesses_;
    if constexpr (S == 1) {
      cycles_ += 4;
      bus_->write8(x, value & 0xFF);
    } else if constexpr (S == 2) {
      cycles_ += 4;
      bus_->write16(x, value & 0xFFFF);
    } else {
      cycles_ += 8;
      bus_->write32(x, value);
    }
  }

  // The word in irc is consumed and the next one fetched.
  uint16_t fetchExt() {
    uint16_t w = irc;
    irc = static_cast<uint16_t>(read<2>(pc, true));
    pc += 2;
    return w;
  }
  uint32_t fetchExtLong() {
    uint32_t hi = fetchExt();
    return hi << 16 | fetchExt();
  }
  // Ends an instruction: the next opcode moves in and one word is fetched.
  void prefetch() {
    ir = irc;
    irc = static_cast<uint16_t>(read<2>(pc, true));
    pc += 2;
  }
  // Refills the queue from a new program counter.
  void jump(uint32_t target) {
    ir = static_cast<uint16_t>(read<2>(target, true));
    irc = static_cast<uint16_t>(read<2>(target + 2, true));
    pc = target + 4;
  }

  void push16(uint32_t v) { a[7] -= 2; write<2>(a[7], v); }
  void push32(uint32_t v) { a[7] -= 4; write<4>(a[7], v); }
  uint32_t pop16() { uint32_t v = read<2>(a[7]); a[7] += 2; return v; }
  uint32_t pop32() { uint32_t v = read<4>(a[7]); a[7] += 4; return v; }

  // Effective addresses (ea.h).
  template <int S> uint32_t eaAddress(int mode, int reg, bool& refill);
  template <int S> uint32_t eaAddress(int mode, int reg);
  template <int S> uint32_t readEa(int mode, int reg, uint32_t& address);
  template <int S> void writeEa(int mode, int reg, uint32_t address, uint32_t value);
  uint32_t indexed(uint32_t base);

  // Flags (alu.h sets them through these).
  void setCcr(uint16_t ccr) { sr_ = static_cast<uint16_t>((sr_ & 0xFF00) | (ccr & 0x1F)); }
  uint16_t ccr() const { return sr_ & 0x1F; }
  bool flag(uint16_t f) const { return sr_ & f; }
  bool condition(int cc) const { return (kConditionTable[cc & 15] >> (sr_ & 0xF)) & 1; }

  // Exceptions (exceptions.cpp). `stackedPc` is what the frame holds.
  void exception(uint32_t vector, uint32_t stackedPc);
  void privilegeViolation();
  void illegal(uint32_t vector = kVecIllegal);
  void stop(uint16_t newSr);

  // A taken branch back to the top of a loop, the queue refilled there:
  // whole passes of a loop that waits are counted rather than run.
  void loopBack();

 private:
  void addressError(const AddressError& e);
  void interrupt(int level);
  // An NMI, or a level above the mask: kept in interruptPending_.
  void updateInterruptPending();
  void runOne();

  Bus* bus_;
  ReadWindow windows_[2];
  // The 24-bit space in pages: where a window covers a page whole, the host
  // bytes of its first address, else null.
  static constexpr int kPageBits = 16;
  static constexpr uint32_t kPageSize = 1u << kPageBits;
  std::array<const uint8_t*, (1u << 24) / kPageSize> pages_{};
  const Handler* table_;
  uint16_t sr_ = 0x2700;
  uint32_t otherSp_ = 0;
  int irqLevel_ = 0;
  bool nmiPending_ = false;
  bool interruptPending_ = false;
  bool stopped_ = false;
  bool halted_ = false;
  bool tracePending_ = false;
  int64_t cycles_ = 0;
  int64_t budget_ = 0;
  // Reads and writes that went to the bus.
  uint64_t busAccesses_ = 0;
  // The state at the top of the loop last branched back to, with the bus
  // accesses until then; the clocks there while its next pass is watched.
  struct LoopTop {
    uint32_t d[8], a[8], pc, otherSp;
    uint16_t ir, irc, sr;
  };
  LoopTop loopTop_{};
  LoopTop loopState() const;
  bool inLoopState(const LoopTop& t) const;
  bool loopSeen_ = false;
  uint64_t loopAccesses_ = 0;
  int64_t loopCycles_ = 0;
  // The window reads of the pass watched from the top, by their bytes in
  // the windows (loopReadCount_ past kLoopReads: too many to keep).
  struct LoopRead {
    const uint8_t* bytes;
    uint32_t value;
    int size;
  };
  static constexpr int kLoopReads = 32;
  LoopRead loopReads_[kLoopReads]{};
  int loopReadCount_ = 0;
  bool watching_ = false;
  // The pass came back unchanged: its clocks, whether its reads are kept,
  // and whether it is known to wait in this execute().
  int64_t loopPass_ = 0;
  bool loopReadsKept_ = false;
  bool loopCurrent_ = false;
  void watchRead(const uint8_t* bytes, int size, uint32_t value) {
    if (loopReadCount_ < kLoopReads) loopReads_[loopReadCount_] = {bytes, value, size};
    ++loopReadCount_;
  }
  bool loopReadsHold() const;
  // The watched pass's instruction boundaries: the state after each
  // instruction, from the end of the branch back at its top, with the clocks
  // from the top (loopStepCount_ past kLoopSteps: too many to keep). With
  // them a call can end on the boundary where single steps would end it,
  // and the next call go on from there, without running the pass.
  struct LoopStep {
    LoopTop state;
    uint32_t ppc;
    uint16_t opcode;
    int faultPcBias;
    int64_t clocks;
  };
  static constexpr int kLoopSteps = 16;
  LoopStep loopSteps_[kLoopSteps]{};
  int loopStepCount_ = 0;
  bool loopStepsKept_ = false;
  // The boundary the last execute() ended on in a waiting pass, or -1.
  int parkedAt_ = -1;
  void keepLoopStep() {
    if (loopStepCount_ < kLoopSteps) loopSteps_[loopStepCount_] = {loopState(), ppc, opcode, faultPcBias, cycles_ - loopCycles_};
    ++loopStepCount_;
  }
  void takeLoopStep(int k);
  void waitFromTop();
  bool resumeWait();
};

}  // namespace vesk::m68k

// The processor's run loop, reset, status register and condition codes.

#include "platform/m68k/cpu.h"

#include <algorithm>
#include <utility>

namespace vesk::m68k {

uint32_t Bus::acknowledge(int) { return kAutovector; }

Cpu::Cpu(Bus& bus) : bus_(&bus), table_(decodeTable()) {}

void Cpu::reset() {
  halted_ = stopped_ = tracePending_ = nmiPending_ = false;
  sr_ = static_cast<uint16_t>(kS | kIpl);
  updateInterruptPending();
  try {
    a[7] = read<4>(0);
    uint32_t start = read<4>(4);
    jump(start);
  } catch (const AddressError&) {
    halted_ = true;  // an odd reset vector halts the processor
  }
  ppc = pc - 4;
}

void Cpu::setReadWindow(int which, ReadWindow window) {
  windows_[which & 1] = window;
  // A loop's reads are kept by their bytes in the windows.
  loopSeen_ = watching_ = loopReadsKept_ = loopCurrent_ = false;
  // A page is read from a window that covers it whole, and from window 1
  // only where window 0 does not reach (window 0 is looked at first).
  pages_.fill(nullptr);
  auto covers = [](const ReadWindow& w, uint64_t from, uint64_t to) {
    return w.bytes && w.start <= from && to <= uint64_t{w.start} + w.size;
  };
  auto touches = [](const ReadWindow& w, uint64_t from, uint64_t to) {
    return w.size && from < uint64_t{w.start} + w.size && w.start < to;
  };
  for (uint32_t page = 0; page < pages_.size(); ++page) {
    uint64_t from = uint64_t{page} * kPageSize, to = from + kPageSize;
    if (covers(windows_[0], from, to)) pages_[page] = windows_[0].bytes + (from - windows_[0].start);
    else if (covers(windows_[1], from, to) && !touches(windows_[0], from, to))
      pages_[page] = windows_[1].bytes + (from - windows_[1].start);
  }
}

void Cpu::setSr(uint16_t value) {
  value &= kSrMask;
  if ((value ^ sr_) & kS) std::swap(a[7], otherSp_);
  sr_ = value;
  updateInterruptPending();
}

void Cpu::setIrq(int level) {
  level &= 7;
  if (level == 7 && irqLevel_ != 7) nmiPending_ = true;
  irqLevel_ = level;
  updateInterruptPending();
}

void Cpu::updateInterruptPending() { interruptPending_ = nmiPending_ || irqLevel_ > ((sr_ & kIpl) >> 8); }

void Cpu::runOne() {
  try {
    // A trace, an interrupt and a STOP, in that order, tested at once first.
    if (tracePending_ | interruptPending_ | stopped_) {
      if (tracePending_) {
        tracePending_ = false;
        exception(kVecTrace, pc - 4);
      } else if (interruptPending_) {
        int level = nmiPending_ ? 7 : irqLevel_;
        nmiPending_ = false;
        updateInterruptPending();
        interrupt(level);
      } else {
        cycles_ = budget_ > cycles_ ? budget_ : cycles_ + 4;
      }
      return;
    }
    bool trace = sr_ & kT;
    ppc = pc - 4;
    uint32_t op = ir;
    opcode = static_cast<uint16_t>(op);
    faultPcBias = 0;
    table_[op](*this, op);
    if (trace) tracePending_ = true;
  } catch (const AddressError& e) {
    addressError(e);
  }
}

// A pass of a loop that reads only window memory, writes nothing and comes
// back to the loop's top with every register as it was will run again the
// same way, clock for clock, until an interrupt or the end of the budget;
// no interrupt can arrive meanwhile but through the bus. So once a pass has
// been seen to do that, the whole passes that still fit within the budget
// are counted instead of run, and the processor goes on from the same top
// as if it had run them. Between two execute() calls the machine may change
// the window memory: a pass seen in an earlier call counts again only if
// every read it made (its own fetches too) still gives what it gave then.
void Cpu::loopBack() {
  LoopTop& top = loopTop_;
  bool same = loopSeen_ && busAccesses_ == loopAccesses_ && pc == top.pc && ir == top.ir && irc == top.irc &&
              sr_ == top.sr && otherSp_ == top.otherSp && std::equal(d, d + 8, top.d) && std::equal(a, a + 8, top.a);
  if (same && watching_) {
    watching_ = false;
    loopPass_ = cycles_ - loopCycles_;
    loopReadsKept_ = loopReadCount_ <= kLoopReads;
    loopCurrent_ = true;
  } else if (same && !loopCurrent_ && loopReadsKept_) {
    loopCurrent_ = loopReadsHold();
  }
  if (same && loopCurrent_) {
    bool waits = !(tracePending_ | interruptPending_ | stopped_ | halted_) && !(sr_ & kT);
    // The passes that end before the budget does.
    if (waits && budget_ > cycles_ && loopPass_ > 0) cycles_ += (budget_ - 1 - cycles_) / loopPass_ * loopPass_;
    return;
  }
  // A new top, or one whose memory has changed: the next pass is watched.
  std::copy(d, d + 8, top.d);
  std::copy(a, a + 8, top.a);
  top.pc = pc;
  top.otherSp = otherSp_;
  top.ir = ir;
  top.irc = irc;
  top.sr = sr_;
  loopSeen_ = true;
  loopAccesses_ = busAccesses_;
  loopCycles_ = cycles_;
  loopReadCount_ = 0;
  loopReadsKept_ = false;
  loopCurrent_ = false;
  watching_ = true;
}

bool Cpu::loopReadsHold() const {
  for (int i = 0; i < loopReadCount_; ++i) {
    const LoopRead& r = loopReads_[i];
    const uint8_t* b = r.bytes;
    uint32_t v = r.size == 1 ? bigEndian<1>(b) : r.size == 2 ? bigEndian<2>(b) : bigEndian<4>(b);
    if (v != r.value) return false;
  }
  return true;
}

int Cpu::execute(int budget) {
  cycles_ = 0;
  budget_ = budget;
  // A pass watched across two calls may have read memory changed between
  // them: it is watched again.
  if (watching_) loopSeen_ = watching_ = false;
  loopCurrent_ = false;
  if (halted_) return budget;
  do {
    runOne();
  } while (cycles_ < budget_ && !halted_);
  if (halted_ && cycles_ < budget) cycles_ = budget;
  budget_ = 0;
  return static_cast<int>(cycles_);
}

int Cpu::step() {
  cycles_ = 0;
  budget_ = 0;
  if (halted_) return 4;
  runOne();
  return static_cast<int>(cycles_);
}

}  // namespace vesk::m68k

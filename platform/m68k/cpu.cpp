// The processor's run loop, reset, status register and condition codes.

#include "platform/m68k/cpu.h"

#include <cstring>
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
  loopSeen_ = watching_ = loopReadsKept_ = loopCurrent_ = loopStepsKept_ = false;
  parkedAt_ = -1;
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
    } else {
      bool trace = sr_ & kT;
      ppc = pc - 4;
      uint32_t op = ir;
      opcode = static_cast<uint16_t>(op);
      faultPcBias = 0;
      table_[op](*this, op);
      if (trace) tracePending_ = true;
    }
  } catch (const AddressError& e) {
    addressError(e);
  }
  if (watching_) [[unlikely]] keepLoopStep();
}

Cpu::LoopTop Cpu::loopState() const {
  LoopTop t;
  std::memcpy(t.d, d, sizeof t.d);
  std::memcpy(t.a, a, sizeof t.a);
  t.pc = pc;
  t.otherSp = otherSp_;
  t.ir = ir;
  t.irc = irc;
  t.sr = sr_;
  return t;
}

bool Cpu::inLoopState(const LoopTop& t) const {
  // Every register at once, without a branch for each.
  uint32_t differ = (pc ^ t.pc) | (otherSp_ ^ t.otherSp) | static_cast<uint32_t>((ir ^ t.ir) | (irc ^ t.irc) | (sr_ ^ t.sr));
  for (int i = 0; i < 8; ++i) differ |= (d[i] ^ t.d[i]) | (a[i] ^ t.a[i]);
  return differ == 0;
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
  bool same = loopSeen_ && busAccesses_ == loopAccesses_ && inLoopState(loopTop_);
  if (same && watching_) {
    watching_ = false;
    loopPass_ = cycles_ - loopCycles_;
    loopReadsKept_ = loopReadCount_ <= kLoopReads;
    loopStepsKept_ = loopStepCount_ <= kLoopSteps;
    loopCurrent_ = true;
  } else if (same && !loopCurrent_ && loopReadsKept_) {
    loopCurrent_ = loopReadsHold();
  }
  if (same && loopCurrent_) {
    if (!(tracePending_ | interruptPending_ | stopped_ | halted_) && !(sr_ & kT)) waitFromTop();
    return;
  }
  // A new top, or one whose memory has changed: the next pass is watched.
  loopTop_ = loopState();
  loopSeen_ = true;
  loopAccesses_ = busAccesses_;
  loopCycles_ = cycles_;
  loopReadCount_ = 0;
  loopReadsKept_ = false;
  loopStepCount_ = 0;
  loopStepsKept_ = false;
  loopCurrent_ = false;
  watching_ = true;
}

// At the top of a loop that waits, cycles_ clocks into the call: the passes
// that end before the budget does are counted, and where the pass's
// boundaries are kept the processor is put on the one where single steps
// end the call (the next pass's branch back if none before it is reached).
void Cpu::waitFromTop() {
  if (budget_ > cycles_ && loopPass_ > 0) cycles_ += (budget_ - 1 - cycles_) / loopPass_ * loopPass_;
  if (!loopStepsKept_) return;
  int k = 0;
  while (k < loopStepCount_ && cycles_ + loopSteps_[k].clocks < budget_) ++k;
  if (k == loopStepCount_) k = 0, cycles_ += loopPass_;
  cycles_ += loopSteps_[k].clocks;
  takeLoopStep(k);
}

void Cpu::takeLoopStep(int k) {
  const LoopStep& s = loopSteps_[k];
  std::memcpy(d, s.state.d, sizeof d);
  std::memcpy(a, s.state.a, sizeof a);
  pc = s.state.pc;
  otherSp_ = s.state.otherSp;
  ir = s.state.ir;
  irc = s.state.irc;
  sr_ = s.state.sr;
  ppc = s.ppc;
  opcode = s.opcode;
  faultPcBias = s.faultPcBias;
  parkedAt_ = k;
}

// A call that starts where the last one ended, on a boundary of a waiting
// pass, with the processor and every read of the pass as they were: single
// steps would run the rest of the pass and wait on; so is it counted.
bool Cpu::resumeWait() {
  const int at = parkedAt_;
  parkedAt_ = -1;
  if (at < 0 || !loopSeen_ || !loopReadsKept_ || !loopStepsKept_ || busAccesses_ != loopAccesses_) return false;
  if ((tracePending_ | interruptPending_ | stopped_ | halted_) || (sr_ & kT)) return false;
  if (!inLoopState(loopSteps_[at].state) || !loopReadsHold()) return false;
  const int64_t from = loopSteps_[at].clocks;
  for (int k = at + 1; k < loopStepCount_; ++k) {
    if (loopSteps_[k].clocks - from >= budget_) {
      cycles_ = loopSteps_[k].clocks - from;
      takeLoopStep(k);
      return true;
    }
  }
  // The branch back at the end of the pass.
  cycles_ = loopPass_ - from;
  loopCurrent_ = true;
  waitFromTop();
  return true;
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
  if (!resumeWait()) {
    do {
      runOne();
    } while (cycles_ < budget_ && !halted_);
  }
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

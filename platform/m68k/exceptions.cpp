// Exception processing: the group 0 address error with its 14-byte frame,
// the group 1 and 2 exceptions with their 6-byte frames, interrupts with
// their acknowledge cycle, and STOP.

#include "platform/m68k/cpu.h"
#include "platform/m68k/timing.h"

namespace vesk::m68k {

void Cpu::exception(uint32_t vector, uint32_t stackedPc) {
  uint16_t old = sr_;
  setSr(static_cast<uint16_t>((sr_ | kS) & ~kT));
  stopped_ = false;
  idle(kExceptionClocks);
  push32(stackedPc);
  push16(old);
  jump(read<4>(vector * 4));
}

void Cpu::privilegeViolation() { exception(kVecPrivilege, pc - 4); }

void Cpu::illegal(uint32_t vector) { exception(vector, pc - 4); }

void Cpu::stop(uint16_t newSr) {
  setSr(newSr);
  stopped_ = true;
  if (budget_ > cycles_) cycles_ = budget_;
}

void Cpu::interrupt(int level) {
  // A STOP leaves the queue on its own immediate word: it resumes after it.
  uint32_t resume = stopped_ ? pc : pc - 4;
  stopped_ = false;
  uint16_t old = sr_;
  setSr(static_cast<uint16_t>(((sr_ | kS) & ~(kT | kIpl)) | (level << 8)));
  idle(kInterruptClocks);
  uint32_t vector = bus_->acknowledge(level);
  idle(4);
  if (vector == kAutovector) vector = kVecAutovector + level;
  else if (vector > 255) vector = kVecSpurious;
  push32(resume);
  push16(old);
  jump(read<4>(vector * 4));
}

void Cpu::addressError(const AddressError& e) {
  uint16_t old = sr_;
  setSr(static_cast<uint16_t>((sr_ | kS) & ~kT));
  stopped_ = false;
  uint16_t fc = static_cast<uint16_t>(((old & kS) ? 4 : 0) | (e.program ? 2 : 1));
  uint16_t access = static_cast<uint16_t>((ir & 0xFFE0) | (e.write ? 0 : 0x10) | fc);
  try {
    idle(kAddressErrorClocks);
    push32(pc - 2 + faultPcBias);
    push16(old);
    push16(ir);
    push32(e.address);
    push16(access);
    jump(read<4>(kVecAddressError * 4));
  } catch (const AddressError&) {
    halted_ = true;  // a second fault while stacking the first halts the processor
  }
}

}  // namespace vesk::m68k

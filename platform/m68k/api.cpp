// The process-wide processor of the C-style interface: a Cpu on a bus that
// calls the machine's memory functions.

#include "platform/m68k/m68k.h"

#include "platform/m68k/cpu.h"

namespace {

using vesk::m68k::Cpu;

class MachineBus final : public vesk::m68k::Bus {
 public:
  uint32_t read8(uint32_t address) override { return m68k_read_memory_8(address) & 0xFF; }
  uint32_t read16(uint32_t address) override { return m68k_read_memory_16(address) & 0xFFFF; }
  uint32_t read32(uint32_t address) override { return m68k_read_memory_32(address); }
  void write8(uint32_t address, uint32_t value) override { m68k_write_memory_8(address, value); }
  void write16(uint32_t address, uint32_t value) override { m68k_write_memory_16(address, value); }
  void write32(uint32_t address, uint32_t value) override { m68k_write_memory_32(address, value); }
  uint32_t acknowledge(int level) override {
    return ack ? static_cast<uint32_t>(ack(level)) : vesk::m68k::kAutovector;
  }
  int (*ack)(int) = nullptr;
};

MachineBus g_bus;

// Made on first use, not before main: a Cpu takes the decode table, and a
// program that never starts a sound board never builds it.
Cpu& cpu() {
  static Cpu processor(g_bus);
  return processor;
}

}  // namespace

// A machine that starts its processor gets a power-on one: registers,
// status, interrupt level, read windows and clocks all as new, so nothing of
// an earlier machine in this process carries over.
void m68k_init() { cpu() = Cpu(g_bus); }

void m68k_set_cpu_type(unsigned int) {}

void m68k_set_int_ack_callback(int (*callback)(int level)) { g_bus.ack = callback; }

void m68k_pulse_reset() { cpu().reset(); }

void m68k_set_irq(unsigned int level) { cpu().setIrq(static_cast<int>(level)); }

int m68k_execute(int cycles) { return cpu().execute(cycles); }

int m68k_cycles_run() { return cpu().cyclesRun(); }

void m68k_set_read_window(int window, unsigned int start, unsigned int size, const unsigned char* bytes) {
  cpu().setReadWindow(window, {start, bytes ? size : 0, bytes});
}

unsigned int m68k_get_reg(void*, m68k_register_t reg) {
  int r = static_cast<int>(reg);
  if (r >= 0 && r < 8) return cpu().d[r];
  if (r >= 8 && r < 16) return cpu().a[r - 8];
  switch (reg) {
    case M68K_REG_PC: return cpu().pc - 4;
    case M68K_REG_SR: return cpu().sr();
    case M68K_REG_PPC: return cpu().ppc;
    default: return 0;
  }
}

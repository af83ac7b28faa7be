#pragma once

// The sound board's processor behind a C-style interface: one process-wide
// 68000 whose memory is the machine's m68k_read_memory_* and
// m68k_write_memory_* functions. The machine that links this defines those
// six functions (24-bit addresses, big-endian values, zero-extended reads).
// vesk::m68k::Cpu (platform/m68k/cpu.h) is the same processor as an object.

// Register numbers for m68k_get_reg.
enum m68k_register_t {
  M68K_REG_D0 = 0, M68K_REG_D1, M68K_REG_D2, M68K_REG_D3, M68K_REG_D4, M68K_REG_D5, M68K_REG_D6, M68K_REG_D7,
  M68K_REG_A0, M68K_REG_A1, M68K_REG_A2, M68K_REG_A3, M68K_REG_A4, M68K_REG_A5, M68K_REG_A6, M68K_REG_A7,
  M68K_REG_PC = 16,
  M68K_REG_SR = 17,
  M68K_REG_PPC = 29,
};

inline constexpr unsigned int M68K_CPU_TYPE_68000 = 1;
// An acknowledge answer that asks for the level's autovector.
inline constexpr int M68K_INT_ACK_AUTOVECTOR = -1;

// Supplied by the machine.
unsigned int m68k_read_memory_8(unsigned int address);
unsigned int m68k_read_memory_16(unsigned int address);
unsigned int m68k_read_memory_32(unsigned int address);
void m68k_write_memory_8(unsigned int address, unsigned int value);
void m68k_write_memory_16(unsigned int address, unsigned int value);
void m68k_write_memory_32(unsigned int address, unsigned int value);

// Prepares the processor's tables and puts the processor in its power-on
// state: registers 0, no read windows, no interrupt level; reset follows.
void m68k_init();
// Only the plain 68000 (type 1) exists; other types are ignored.
void m68k_set_cpu_type(unsigned int type);
// Called with the level when an interrupt is taken; answers a vector number
// or M68K_INT_ACK_AUTOVECTOR (all bits set).
void m68k_set_int_ack_callback(int (*callback)(int level));
// Resets the processor: SSP and PC from addresses 0 and 4.
void m68k_pulse_reset();
// The interrupt level seen from now on, 0 to 7.
void m68k_set_irq(unsigned int level);
// Runs at least `cycles` clocks; returns the clocks run.
int m68k_execute(int cycles);
// A register's value; the context must be null (the one processor).
unsigned int m68k_get_reg(void* context, m68k_register_t reg);
// Clocks run so far in the current m68k_execute.
int m68k_cycles_run();
// Host memory that the processor reads addresses start to start + size - 1
// from directly (big-endian), without calling m68k_read_memory_*: for
// memory whose reads have no side effects. Window 0 or 1; a size of 0 or a
// null pointer removes it.
void m68k_set_read_window(int window, unsigned int start, unsigned int size, const unsigned char* bytes);

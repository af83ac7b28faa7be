#include "game/runtime/runtime.h"

#include <cstring>

#include "game/runtime/boot.h"

namespace vesk::game {

std::uint32_t RuntimeBounds::boundsAddress(const char* name) {
  if (std::strcmp(name, "palette_animation_step") == 0) return 0x24020;
  if (std::strcmp(name, "player_continue_nop") == 0) return 0x94F20;
  return 0;
}

Runtime::Runtime(port::Mem& m, port::Gxu& g) : RuntimeBounds(m, g) {}

Runtime::~Runtime() = default;

void Runtime::missing(const char* name, U address) {
  boundary.missing(name, address);
  // A creature whose set-up is missing cannot run: its task is removed, but
  // the event runner itself goes on.
  if (guards && (std::strcmp(name, "body_init") == 0 || std::strcmp(name, "creature_type_setup") == 0)) {
    if (mem.u32(mem.u32(port::A::kCurrentTask)) == 0x66AD0) return;
    throw Halt{};
  }
}

Runtime::I Runtime::pm_model_drawable(U model) {
  return pcModelDrawable && pcModelDrawable(static_cast<I>(model)) ? 1 : 0;
}

bool Runtime::models_pc_humans() const { return mixedModels == 1 ? (mixMask & 1) != 0 : pcModels; }

Runtime::I Runtime::game_over_timer_tick() {
  mem.set32(0x5433E4, mem.u32(0x5433E4) - 1);
  return 0;
}

void Runtime::geo_send_words(U a, U b, U c) {
  // The only block the game sends that the runtime understands: the end of a
  // fade to full brightness.
  if (a == 0 && b == 0x1F && c == 0x7A0) {
    fade = 255;
    return;
  }
  missing("geo_send_words", 0x1A80);
}

void Runtime::apply_settings() {
  boot::Settings s{difficulty, lives, blood, freePlay};
  boot::applySettings(mem, s);
  lives = s.lives;
}

void boot_work_ram(Runtime& runtime) {
  boot::bootWorkRam(runtime.mem, [&runtime] { runtime.apply_settings(); });
}

namespace {

constexpr std::uint32_t kBank2 = 0x1802000;
constexpr std::uint32_t kBank2Bytes = 2048;
constexpr std::uint32_t kBank2Words = kBank2Bytes / 2;

// Copies a palette list (a count, then that many colour words) into bank 2
// from word `first` upward; words that would fall past the bank are dropped.
void copyPaletteList(port::Mem& m, std::uint32_t list, std::uint32_t first) {
  const std::uint32_t count = m.u16(list);
  for (std::uint32_t i = 0; i < count && first + i < kBank2Words; ++i)
    m.set16(kBank2 + 2 * (first + i), m.u16(list + 2 + 2 * i));
}

}  // namespace

void Runtime::palette_ram_map() {
  if (!mem.host(kBank2)) mem.map(kBank2, kBank2Bytes);
}

void Runtime::palette_init_bank2() {
  palette_ram_map();
  copyPaletteList(mem, mem.u32(0xA9960), 0);
  copyPaletteList(mem, mem.u32(0xA9964), 500);
}

}  // namespace vesk::game

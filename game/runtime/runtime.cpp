#include "game/runtime/runtime.h"

#include <cstring>

#include "game/runtime/boot.h"
#include "game/runtime/if_built.h"

namespace vesk::game {

std::uint32_t RuntimeBounds::boundsAddress(const char* name) {
  if (std::strcmp(name, "palette_animation_step") == 0) return 0x24020;
  if (std::strcmp(name, "player_continue_nop") == 0) return 0x94F20;
  return 0;
}

Runtime::Runtime(port::Mem& m, port::Gxu& g)
    : RuntimeBounds(m, g),
      cellSprite(4 * 4096),
      cellClip(4 * 4096),
      cellSide(4 * 4096),
      cellKind(4 * 4096),
      textMask(4096) {}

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
  mem.set32(port::A::kGameOverHold, mem.u32(port::A::kGameOverHold) - 1);
  return 0;
}

void Runtime::geo_frame_begin() {
  if (!VESK_IF_BUILT(palette_animation())) missing("palette_animation", 0);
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

}  // namespace vesk::game

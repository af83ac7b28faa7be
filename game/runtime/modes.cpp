// The top-level mode dispatch of a game frame: which of the attract, the
// game, the name entry and the game-over routines run, and the set-mode hook
// that logs each change of mode.
#include "game/runtime/if_built.h"
#include "game/runtime/mode_steps.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

void Runtime::set_mode(I mode) {
  modeBeforeSet = mem.s16(A::kMode);
  RuntimeBounds::set_mode(mode);
  if (logLine) logLine("game mode " + std::to_string(mode));
}

void Runtime::evt_spawned(U object, U kind) { modes::spawned(*this, object, kind); }

void Runtime::prop_broken(U object) { modes::propBroken(*this, object); }

void Runtime::survival_hits(U task, U seats, I killer, U heads) { modes::survivalHits(*this, task, seats, killer, heads); }

Runtime::I Runtime::weapon_world_ray(const F* from, const F* dir, F length, F& hit) {
  return modes::worldRay(*this, from, dir, length, hit);
}

void Runtime::weapon_kill(U object, I how) { modes::kill(*this, object, how); }

void Runtime::palette_fade_finish() {
  if (mem.u16(A::kFadeRunning) == 0) return;
  mem.set32(A::kFadeLevel, 32);
  mem.set8(A::kRowUploadRequest, 1);
  mem.set16(A::kPaletteUploadRequest, 0);
  mem.set16(A::kFadeRunning, 0);
  mem.set32(A::kPaletteUploads, 0);
  mem.set16(A::kFadedInUse, 0);
  mem.set32(A::kRowUploads, 0);
  mem.set16(A::kFlushHeld, 0);
}

// A routine of a later subsystem runs when it is built and is reported as
// missing until then.
#define VESK_MODE_ROUTINE(name, call) \
  if (!VESK_IF_BUILT(call)) missing(name, 0)

void Runtime::game_mode_frame() {
  switch (mem.u16(A::kMode)) {
    case 4:
      switch (mem.u16(A::kSubMode)) {
        case 0: attract_game_new(); break;
        case 9: game_name_entry_start(); break;
        case 10: game_name_entry(); break;
        default: VESK_MODE_ROUTINE("mode4_game", mode4_game()); break;
      }
      break;
    case 5: mode5_game_over(); break;
    default: attract_frame(); break;
  }
}

void Runtime::mode5_game_over() {
  const U s = mem.u16(A::kSubMode);
  if (survivalRunning && s == 2) {
    // Survival has no route map: the game-over screen holds for 300 frames.
    if (mem.u16(A::kFadeRunning) != 0) palette_fade_finish();
    VESK_MODE_ROUTINE("sprite_slots_mark", sprite_slots_mark());
    heap_reset();
    mem.set32(A::kGameOverHold, 300);
    mem.set16(A::kSubMode, 3);
  } else if (survivalRunning && s == 3) {
    port::Gxu::Out out{};
    copro(8, nullptr, 0, out);
    geo_frame_begin();
    geo_view_setup();
    const I left = static_cast<I>(mem.u32(A::kGameOverHold));
    mem.set32(A::kGameOverHold, static_cast<U>(left > 0 ? left - 1 : 0));
    if (left <= 1) mem.set16(A::kSubMode, 4);
  } else {
    switch (s) {
      case 0: VESK_MODE_ROUTINE("game_over_start", game_over_start()); return;
      case 1: VESK_MODE_ROUTINE("game_over_scene", game_over_scene()); return;
      case 2: VESK_MODE_ROUTINE("game_over_map_start", game_over_map_start()); return;
      case 3: VESK_MODE_ROUTINE("game_over_map", game_over_map()); break;
      case 4: VESK_MODE_ROUTINE("game_over_text", game_over_text()); break;
      default: VESK_MODE_ROUTINE("game_over_wait", game_over_wait()); return;
    }
  }
  layerWordsCopy();
}

#undef VESK_MODE_ROUTINE

void Runtime::layerWordsCopy() {
  // The 2D layer's scroll words, when the board's 2D memory is there.
  if (!mem.host(0x100A000)) return;
  for (U i = 0; i < 16; i += 2) mem.set16(0x100A000 + i, mem.u16(port::A::kLayerRegisterImage + i));
}

}  // namespace vesk::game

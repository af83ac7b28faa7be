/*
 * Carries the cheat switches over to the runtime, notes whether the current game has used them,
 * and refills the guns. It compares the mode with that of the call before to notice a new game, so
 * it has to be called regularly, outside play as well.
 */
#include "game/session/cheats.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstring>

#include "game/runtime/runtime.h"
#include "game/session/gun_rules.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

bool wasPlay = false;
bool onlineSaid = false;

}  // namespace

void applyCheats(Runtime& rt, bool online) {
  auto& c = cheats();
  // A static initialiser runs once, so the environment sets the switches at the first call only
  // and a later change of them stands.
  static const bool fromEnvironment = [&c] {
    if (const char* v = SDL_getenv("VESK_CHEATS")) {
      if (std::strstr(v, "invinc")) c[kCheatInvincible] = 1;
      if (std::strstr(v, "ammo")) c[kCheatInfiniteAmmo] = 1;
    }
    return true;
  }();
  (void)fromEnvironment;
  if (online && (c[kCheatInvincible] || c[kCheatInfiniteAmmo])) {
    if (!onlineSaid) std::printf("cheats: off (online game)\n");
    onlineSaid = true;
    // The switches themselves are cleared, so the cheats stay off after the online game until they
    // are set again.
    c[kCheatInvincible] = c[kCheatInfiniteAmmo] = 0;
    c[kCheatOnline] = 1;
  }
  const bool play = rt.mem.s16(port::A::kMode) == 4;
  // A new game starts clean unless infinite rounds and lives are still on.
  if (play && !wasPlay) rt.cheatUsed = rt.infiniteSeats != 0;
  wasPlay = play;
  const bool on = !online && play;
  rt.invincible = on && c[kCheatInvincible];
  rt.infiniteAmmo = on && c[kCheatInfiniteAmmo];
  // cheatUsed stays set when the cheats are switched off in mid-game, and it limits the message to
  // one a game.
  if ((rt.invincible || rt.infiniteAmmo) && !rt.cheatUsed) {
    std::printf("cheats: on at frame %llu (invincibility %d, infinite ammo %d): no high scores this game\n",
                static_cast<unsigned long long>(rt.frameNumber), rt.invincible, rt.infiniteAmmo);
    rt.cheatUsed = true;
  }
  if (!rt.infiniteAmmo || rt.mem.u32(port::A::kAmmoInUse) == 0) return;
  for (int seat = 0; seat < rt.seat_count(); ++seat) {
    const std::uint32_t record = rt.seat_record(seat);
    const int full = rt.pm_full_rounds(seat);
    // A seat out of play is left alone, and a full gun is not written to.
    if (rt.mem.u8(record + gun::kState) != gun::kInPlay || rt.mem.u8(record + gun::kRounds) >= full) continue;
    rt.mem.set8(record + gun::kRounds, static_cast<std::uint8_t>(full));
    rt.mem.set8(record + gun::kReloadPrompt, 0);
  }
}

}  // namespace vesk::game

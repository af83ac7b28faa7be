// What the weapon set reads and writes of the running game: the player
// records of the seats, the magazine a reload fills to, the shot pattern,
// whether shooting is allowed. Private to the weapon set's sources.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game::weapon_game {

// Player record: state (5 playing), lives, bullets in the gun, the
// gun-empty flag.
inline constexpr std::uint32_t kState = 0x00, kLives = 0x0C, kBullets = 0x3D, kEmpty = 0x3E;
inline constexpr std::int32_t kPlaying = 5;
// The game's reload sound and the sound of a pickup taken.
inline constexpr std::uint32_t kReloadCue = 0xA01200, kPickupCue = 0xA01351;
// The hand weapon's models and its bolt and blast models live in this
// stage's data.
inline constexpr std::uint32_t kHandModel = 0x1C6C, kBoltModels = 0x1CAB, kBoltModelCount = 15;
inline constexpr int kHandStage = 12;

inline std::uint32_t record(const Runtime& rt, int seat) { return rt.seat_record(seat); }

// The camera is a matrix B (row by row) and a vector T: a world point w is
// seen at Bᵀ·w + T.
inline std::array<float, 3> toView(const std::array<float, 12>& c, const std::array<float, 3>& w) {
  std::array<float, 3> v;
  for (std::size_t j = 0; j < 3; ++j) v[j] = c[j] * w[0] + c[3 + j] * w[1] + c[6 + j] * w[2] + c[9 + j];
  return v;
}
inline bool playing(const Runtime& rt, int seat) {
  return static_cast<std::int32_t>(rt.mem.u32(record(rt, seat) + kState)) == kPlaying;
}
inline std::int32_t lives(const Runtime& rt, int seat) {
  return static_cast<std::int32_t>(rt.mem.u32(record(rt, seat) + kLives));
}
inline int bullets(const Runtime& rt, int seat) { return rt.mem.u8(record(rt, seat) + kBullets); }
// The gun's bullets, and the empty flag with them.
inline void setGun(Runtime& rt, int seat, int n) {
  const std::uint32_t p = record(rt, seat);
  n = std::clamp(n, 0, 99);
  rt.mem.set8(p + kBullets, static_cast<std::uint8_t>(n));
  rt.mem.set8(p + kEmpty, n == 0 ? 1 : 0);
}
// The game's magazine size for the seat's reloads; 0 the arcade's own.
inline void setMagazine(Runtime& rt, int seat, int n) { rt.fullRoundsOverride[static_cast<std::size_t>(seat & 3)] = n; }
// The seat's shot pattern cleared, its hits scaled by `damage` percent.
inline void clearPattern(Runtime& rt, int seat, int damage) {
  auto& p = rt.weaponSeats[static_cast<std::size_t>(seat & 3)];
  p = {};
  p.damagePercent = damage;
}
// Shots count while the game plays with shots live.
inline bool shootingAllowed(const Runtime& rt) {
  return rt.mem.u16(port::A::kMode) == 4 && rt.mem.u32(port::A::kShotsLive) != 0;
}
inline void log(Runtime& rt, const std::string& line) {
  if (rt.logLine) rt.logLine(line);
}

}  // namespace vesk::game::weapon_game

// The runtime's steps that involve the extra game modes (Boss Mode, survival,
// horde and the weapons of survival and horde, PC Mode's stages), written
// once over the host that holds the mode objects as `bossMode`, `survival`,
// `horde` and `weapons` and PC Mode's stages as `pmStageKept`. A step whose
// mode object the host does not have yet is left out; once the object is
// there, each call is made as written, so a mode whose operations do not
// match breaks the build instead of being skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game/modes/pc_mode_scores.h"
#include "port/layout.h"

namespace vesk::game::modes {

template <class H>
concept HasBossMode = requires(H& h) { h.bossMode.id; };
template <class H>
concept HasSurvival = requires(H& h) { h.survival.state; };
template <class H>
concept HasHorde = requires(H& h) { h.horde.size; };
template <class H>
concept HasWeapons = requires(H& h) { h.weapons.mode; };
template <class H>
concept HasPcModeStages = requires(H& h) { h.pmStageKept; };

inline constexpr std::uint32_t kRecordLives = 12;  // in a seat's player record

// Each lead-in runs at most this many extra arcade frames in one tick.
inline constexpr int kMostLeadInFrames = 40000;

// Runs arcade frames back to back while `more()` holds, the game is in play
// (mode 4) and has not ended.
template <class H, class More>
void leadIn(H& h, More more) {
  for (int extra = 0; extra < kMostLeadInFrames && more() && h.mem.u16(port::A::kMode) == 4 && h.gameEnded == 0;
       ++extra)
    h.frame_one();
}

template <class H>
int survivalState(H& h) {
  if constexpr (HasSurvival<H>)
    return static_cast<int>(h.survival.state);
  else
    return 0;
}

// Whether the horde test switch is on; asked once per process.
template <class H>
bool hordeTesting() {
  static const bool on = std::remove_reference_t<decltype(std::declval<H&>().horde)>::testing();
  return on;
}

template <class H>
bool hordeOn(H& h) {
  if constexpr (HasHorde<H>)
    return h.horde.size > 0 || hordeTesting<H>();
  else
    return false;
}

// What follows a tick's first arcade frame: the Boss Mode lead-in to its
// boss, Boss Mode's clock, survival's lead-in into its arena and its tick,
// the horde's tick, the weapons' step after the frame, and PC Mode's stage
// of each seat, which follows the game while the seat has lives.
template <class H>
void afterFirstFrame(H& h) {
  leadIn(h, [&] { return h.boss_next_on() != 0; });
  if constexpr (HasBossMode<H>)
    if (h.bossMode.id >= 2 && h.bossMode.id <= 6) h.bossMode.tick(h, h.bossMode.stepMs);
  if constexpr (HasSurvival<H>)
    if (h.survival.state != 0) {
      leadIn(h, [&] { return h.survival.state == 1; });
      h.survival.tick(h);
    }
  if constexpr (HasHorde<H>)
    if (hordeOn(h)) h.horde.tick(h);
  if constexpr (HasWeapons<H>) {
    const int mode = static_cast<int>(h.weapons.mode);
    if (mode != 0) {
      // Survival's weapons are in play while its arena is; the drop weapons
      // while the game is.
      bool inPlay = false;
      if (mode != 1)
        inPlay = h.mem.u16(port::A::kMode) == 4;
      else if constexpr (HasSurvival<H>)
        inPlay = h.survival.arenaStarted && h.survival.state != 4;
      h.weapons.active = inPlay;
      h.weapons.afterFrame(h);
    }
  }
  if constexpr (HasPcModeStages<H>)
    if (h.pm_on())
      for (int s = 0; s < h.seat_count(); ++s)
        pcModeStage(h.mem.u8(port::A::kChapter), h.mem.s32(h.seat_record(s) + kRecordLives),
                    h.pmStageKept[static_cast<std::size_t>(s)]);
}

// A creature task that a stage's spawn table made: captured by survival
// during its lead-in, otherwise copied by the horde.
template <class H>
void spawned(H& h, std::uint32_t object, std::uint32_t kind) {
  if constexpr (HasSurvival<H>)
    if (h.survival.state == 1) {
      h.survival.captured(h, object, kind);
      return;
    }
  if constexpr (HasHorde<H>)
    if (survivalState(h) == 0 && hordeOn(h)) h.horde.spawned(h, object, kind);
}

template <class H>
void propBroken(H& h, std::uint32_t object) {
  if constexpr (HasHorde<H>) h.horde.propBroken(h, object);
}

template <class H, class... Args>
void survivalHits(H& h, Args... args) {
  if constexpr (HasSurvival<H>) h.survival.hits(h, args...);
}

template <class H, class F>
std::int32_t worldRay(H& h, const F* from, const F* dir, F length, F& hit) {
  if constexpr (HasWeapons<H>)
    return h.weapons.worldRay(h, from, dir, length, hit);
  else
    return 0;
}

template <class H>
void kill(H& h, std::uint32_t object, std::int32_t how) {
  if constexpr (HasWeapons<H>) h.weapons.kill(h, object, how);
  if constexpr (HasHorde<H>) h.horde.killed(h, object, how);
}

// True when survival takes over the event runner for this frame: then no
// route choice, no event guard and no script runs.
template <class H>
bool eventFrameTaken(H& h) {
  if constexpr (HasSurvival<H>)
    return h.survival.state != 0 && h.survival.eventFrame(h);
  else
    return false;
}

// True when survival's or else the weapons' sound filter takes the command.
template <class H>
bool cueTaken(H& h, std::uint32_t code) {
  if constexpr (HasSurvival<H>)
    if (h.survival.state != 0 && h.survival_cue(code)) return true;
  if constexpr (HasWeapons<H>)
    if (static_cast<int>(h.weapons.mode) != 0 && h.weapons.cue(h, code)) return true;
  return false;
}

// A seat's gun input as the game gets it: survival's shop and then the
// weapons see it first, and either may use up the shot.
template <class H>
auto gunInput(H& h, int seat) {
  auto in = h.gunInput[static_cast<std::size_t>(seat)];
  if constexpr (HasSurvival<H>)
    if (h.survival.state != 0) h.survival.gunInput(h, seat, in.fire, in.onScreen, in.extra, in.x, in.y);
  if constexpr (HasWeapons<H>)
    if (static_cast<int>(h.weapons.mode) != 0) h.weapons.gunInput(h, seat, in.fire, in.onScreen, in.extra, in.x, in.y);
  return in;
}

// Texts drawn during survival's lead-in leave no trace.
template <class H>
bool textHeld(H& h) {
  return survivalState(h) == 1;
}

}  // namespace vesk::game::modes

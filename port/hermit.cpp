// The Hermit, the spider of Chapter 3 that fights from the wall of its web and
// then from the floor: the entry with its record and companion tasks, the
// entrance, the fight start, and the frame that reads the act script, keeps
// the holds and runs the act; the position pins and the view point.
//
// The Hermit's record (444 bytes, address at +892 and in kHermit): +0 the
// motion advance of this frame, +1 the draw-kind switch, +2 and +3 the
// position in the act script and its number, +4 the attacking role class (27
// none), +5 dropped to the floor, +6 entrance done, +7 combat at the last end
// of a wait, +8 the hit flash, +9 the spit counter, +10 the hit points at the
// entry, +12 the drop threshold, +400 the spit origin, +412 the distance
// table, +416 the spit table, +420 the script table, +440 the act saved while
// waiting.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr I kBody = 64;
constexpr U kPartHook = 0x87560, kLifeBar = 0x878E0, kTitle = 0x87770;
constexpr U kEntrance = 0x85550, kFightStart = 0x85640, kFrame = 0x85700;
constexpr I kEntranceMotion = 61, kHoldMotion = 63, kRiseMotion = 62, kHoldFrames = 180;
constexpr U kEntranceDone = 125, kFightStarted = 127;  // stage flags
constexpr U kWallStart = 0xCA000, kWallTurns = 0xCA010;
constexpr U kFloorPin = 0xCA110, kWallPinX = 0xCA11C, kWallPinZ = 0xCA124;
constexpr I kNoAttack = 27;
constexpr I kWait = 33, kWaitGuard = 34, kDrop = 31;

// The attacks and the lunge, which the typing mode can hold back.
bool holdable(I act) { return (act >= 11 && act <= 15) || act == 21; }

}  // namespace

template <class L>
void Game<L>::boss_hermit(U obj) {
  mem.set32(L::kCreatureType, kBody);
  const U spawn = mem.u32(obj + 860);
  body_init(obj, kBody, kEntranceMotion);
  mem.set32(obj + 284, kPartHook);
  creature_type_setup(obj);
  for (U at : {132u, 120u, 136u, 124u, 140u, 128u}) mem.set32(obj + at, 0);
  const U rec = mem_alloc(444);
  mem.set32(obj + 892, rec);
  mem.set32(L::kHermit, rec);
  mem.set16(obj + 108, mem.u16(obj + 108) & ~2u);
  mem.set8(obj + 966, mem.u8(obj + 966) | 1);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.u16(L::kEnemyCount) + 1));
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) + 1));
  attack_slot_take_wide(obj);
  mem.set16(obj + 102, 0);
  mem.set32(obj + 88, 1);
  mem.set8(rec + 1, 0);
  mem.set8(rec + 6, 0);
  mem.set8(rec + 8, 0);
  mem.set8(rec + 7, 1);
  mem.set16(rec + 10, mem.u16(obj + 112));
  mem.set8(rec + 9, 1);
  mem.set16(rec + 12, mem.u16(spawn));
  for (U routine : {kLifeBar, kTitle}) mem.set16(task_create(routine, 968) + 102, 0);
  mem.set32(obj, kEntrance);
  hermit_entrance(obj);
}

template <class L>
void Game<L>::hermit_entrance(U obj) {
  const U rec = hermit_rec(obj);
  switch (mem.s16(obj + 102)) {
    case 0:
      mem.set16(obj + 102, 1);
      [[fallthrough]];
    case 1:
      if (!hermit_motion_end(obj, 1)) break;
      mem.set8(rec + 6, 1);
      mem.set32(obj + 804, kHoldFrames);
      set_motion(obj, kHoldMotion);
      mem.set16(obj + 102, 2);
      [[fallthrough]];
    case 2:
      mem.set32(obj + 804, mem.u32(obj + 804) - 1);
      if (mem.s32(obj + 804) != 0) break;
      set_motion(obj, kRiseMotion);
      mem.set16(obj + 102, 3);
      [[fallthrough]];
    case 3:
      if (!hermit_motion_end(obj)) break;
      mem.set8(L::kItemFlags + kEntranceDone, 1);
      mem.set32(obj, kFightStart);
      return hermit_frame_outer(obj);
    default: break;
  }
  mem.set8(rec, 1);
  hermit_hits_and_draw(obj);
}

template <class L>
void Game<L>::hermit_frame_outer(U obj) {
  mem.set32(L::kHermitCamera, 2);
  for (U k = 0; k < 3; ++k) mem.set32(obj + 32 + 4 * k, mem.u32(kWallStart + 4 * k));
  mem.set32(obj + 44, mem.u32(kWallStart + 12));
  mem.set16(obj + 102, 0);
  mem.set16(obj + 96, 0);
  mem.set8(obj + 966, mem.u8(obj + 966) & ~1u);
  mem.set32(obj + 48, mem.u32(kWallTurns));
  mem.set32(obj + 52, mem.u32(kWallTurns + 4));
  const U rec = hermit_rec(obj);
  const U spawn = mem.u32(obj + 860);
  for (U at : {0u, 1u, 2u, 3u, 5u, 425u}) mem.set8(rec + at, 0);
  for (U at : {424u, 426u}) mem.set8(rec + at, 1);
  mem.set8(rec + 4, kNoAttack);
  mem.set32(rec + 412, mem.u32(spawn + 4));
  mem.set32(rec + 416, mem.u32(spawn + 8));
  mem.set32(rec + 420, spawn + 12);
  mem.setf32(rec + 428, 542.0f);
  mem.setf32(rec + 436, 2462.0f);
  mem.set8(L::kItemFlags + kFightStarted, 1);
  mem.set32(obj, kFrame);
  hermit_frame(obj);
}

template <class L>
void Game<L>::hermit_frame(U obj) {
  const U rec = hermit_rec(obj);
  const auto act = [&] { return mem.s16(obj + 96); };
  const auto wait = [&](I as) {
    mem.set16(rec + 440, static_cast<std::uint16_t>(act()));
    mem.set16(obj + 96, static_cast<std::uint16_t>(as));
  };
  if (act() == 0) {
    hermit_next_act(obj);
    if (combat_active() == 0) {
      const I a = act();
      if ((a >= 11 && a <= 14) || a == 20 || a == 21) wait(kWait);
      else if (a == 15 || a == 23) wait(kWaitGuard);
    }
    if (holdable(act()) && boss_held(obj)) wait(kWait);
  }
  if ((act() == kWait || act() == kWaitGuard) && combat_active() != 0 && mem.u8(rec + 7) != 0) {
    const I saved = mem.s16(rec + 440);
    if (!(holdable(saved) && boss_held(obj))) {
      mem.set16(obj + 102, 0);
      mem.set16(obj + 96, static_cast<std::uint16_t>(saved));
    }
  }
  hermit_run_act(obj);
  if (mem.s16(obj + 112) < mem.s16(rec + 12) && mem.u8(rec + 5) == 0) {
    mem.set8(rec + 5, 1);
    mem.set16(obj + 102, 0);
    mem.set16(obj + 96, kDrop);
  }
}

// Entries are read one after another while they are control entries (25 to
// 30 and 35), each choosing the script to read on; the first other act is
// the one to run.
template <class L>
void Game<L>::hermit_next_act(U obj) {
  const U rec = hermit_rec(obj);
  for (I reads = 0; reads < kScriptReadsMost; ++reads) {
    const I act = boss_script_next(obj, rec + 2, rec + 3, mem.u32(rec + 420));
    const I p1 = mem.s32(obj + 796), p2 = mem.s32(obj + 800), p3 = mem.s32(obj + 804);
    if (act < 25 || act > 35 || (act >= 31 && act <= 34)) return;
    const F d = mem.f32(obj + 160);
    I next = p1;
    switch (act) {
      case 25: next = d <= 100.0f ? p1 : p2; break;
      case 26: next = d <= 100.0f ? p1 : d <= 150.0f ? p2 : p3; break;
      case 27: next = mem.f32(mem.u32(rec + 412) + 4 * static_cast<U>(p1)) >= d ? p2 : p3; break;
      case 28: next = rand() % 2 == 0 ? p1 : p2; break;
      case 29: {
        const U r = rand() % 3;
        next = r == 0 ? p1 : r == 1 ? p2 : p3;
        break;
      }
      case 30: next = p1 < mem.s16(obj + 112) ? p3 : p2; break;
      default: break;  // 35: p1
    }
    mem.set8(rec + 3, static_cast<std::uint8_t>(next));
    mem.set8(rec + 2, 0);
  }
  // A script that only chooses scripts: the next frame reads on.
  mem.set16(obj + 96, 0);
  if (actScriptLoop == 0) actScriptLoop = 1;
}

template <class L>
void Game<L>::hermit_run_act(U obj) {
  const I act = mem.s16(obj + 96);
  if (act == 1) return hermit_act1_pose(obj);
  if (act >= 2 && act <= 7) return hermit_act_walk(obj);
  if (act >= 8 && act <= 10) return hermit_act_step(obj);
  if (act >= 11 && act <= 15) return hermit_act_attack(obj);
  if (act >= 16 && act <= 19) return hermit_act_turn(obj);
  switch (act) {
    case 20: return hermit_act20_spit(obj);
    case 21: return hermit_act21_lunge(obj);
    case 22: return hermit_act22_guard(obj);
    case 23: return hermit_act23_guard_hold(obj);
    case 24: return hermit_act24_guard_end(obj);
    case kDrop: return hermit_act31_drop(obj);
    case 32: return hermit_act32_hit_reaction(obj);
    case kWait:
    case kWaitGuard: return hermit_act_wait_combat(obj);
    default: return;  // 0 and the control acts: neither hit-tested nor drawn
  }
}

template <class L>
void Game<L>::hermit_action_done(U obj) {
  if (mem.u8(hermit_rec(obj) + 5) != 0) {
    mem.set32(obj + 32, mem.u32(kFloorPin));
    mem.set32(obj + 36, mem.u32(kFloorPin + 4));
  } else {
    mem.set32(obj + 32, mem.u32(kWallPinX));
    mem.set32(obj + 40, mem.u32(kWallPinZ));
  }
}

template <class L>
auto Game<L>::hermit_view_point(U obj) -> F {
  const Gxu::Out v = boss_stored_xform(5, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40));
  for (U k = 0; k < 3; ++k) mem.set32(obj + 152 + 4 * k, v.words[k]);
  return mem.f32(obj + 160);
}

template void Game<A>::boss_hermit(U);
template void Game<A>::hermit_entrance(U);
template void Game<A>::hermit_frame_outer(U);
template void Game<A>::hermit_frame(U);
template void Game<A>::hermit_next_act(U);
template void Game<A>::hermit_run_act(U);
template void Game<A>::hermit_action_done(U);
template Game<A>::F Game<A>::hermit_view_point(U);

}  // namespace vesk::port

// Guard zombies: the enemies that the event script places for a staged scene.
// A guard enters with a body, counts and a waiting place, then runs the act
// of its set-up number: most acts link it to a researcher or hostage, its
// prey, whom it runs after and bites, marking the prey at the bite frame;
// once the prey is gone the scripted frame hands the guard to the common
// enemy AI as soon as a player is in play.
#include <array>

#include "port/game.h"

namespace vesk::port {

// Moves each guard through its scene by writing a new routine into the first word of its record.
// enemy_guard does the set-up and picks the first routine from the act table; the run-after
// routines walk to the linked record and swap in the bite, which marks the prey on one exact
// frame. When the prey is gone the scripted frame takes over and later calls enemy_scripted_to_ai.
// Place, enemy count and body parts are taken at set-up, so the ways out have to give them back. A
// function stored in gPreyHold can hold a guard that has arrived back from its bite.
std::atomic<bool (*)(std::uint32_t)> gPreyHold{nullptr};

namespace {

using U = std::uint32_t;
using I = std::int32_t;

// Routines.
constexpr U kBite = 0x53AA0, kScriptedFrame = 0x53910, kOpeningWalk = 0x561A0, kEnemyMain = 0x77410;
constexpr U kAct16Frame = 0x541A0, kAct16FrameB = 0x56120, kCh2FrameEnd = 0x560F0, kLiftRide = 0x53810;
// ROM: motions of the acts and of the opening's bite; the error text of a
// guard without prey.
constexpr U kOpeningBiteMotion = 0xC1490, kNoPreyText = 0x55040;
// The grey picture's word of the previous frame.
constexpr U kGreyBefore = 0x5433B0;

// Record fields and bits.
constexpr U kCounter = 80, kFlags = 88, kState = 92, kStep = 96, kSetup = 100, kDrawFlags = 108, kLife = 112;
constexpr U kMotion = 208, kFrame = 244, kPlays = 246, kTick = 248, kSecondTick = 268, kBodyPoint = 376;
constexpr U kLostParts = 740, kPlace = 743, kScene = 748, kPreyIndex = 800, kWalkLevel = 816, kBiteFrame = 824;
constexpr U kRunSpeed = 840, kSpawnParams = 860, kSpawnCopy = 872, kPrey = 912;
constexpr U kReacting = 1u << 28;
constexpr U kRiding = 0x40, kLooksAtCamera = 0x80;             // +964
constexpr U kLooksAtPrey = 0x01, kActFlag = 0x02, kNoRootMove = 0x08, kLastFrame = 0x10;  // +965
constexpr U kSecondLayer = 0x20;                               // +966

// The stage flags the scenes use.
constexpr U kReleaseFlag = 0x31, kDummyStaged = 0x8D, kDummyGoes = 0x8E, kCh2Fight = 0x98;

// Bounds both the prey index into the humans list and act 20's scan of the body slots.
constexpr I kHumans = 14;
constexpr I kOpeningAct = 8;
// The lift of act 15 starts at -280, so it must sink by more than 58 before its guard may be
// handed to the AI; at exactly -338 it still counts as high.
constexpr float kLowestRide = -338.0f;

// A motion of the act table: none, a number, a ROM word, the spawn's life
// word, by body type, or the walk of the common enemy.
enum class Start : std::uint8_t { kNone, kNumber, kRom, kLife, kByType, kWalk };

// How motion is read depends on start: a motion number for kNumber, an address to read the number
// from for kRom. The other kinds ignore it, so the 644 in act 2's row has no effect; the body type
// decides there.
struct ActRow {
  bool link;
  U routine;
  Start start;
  U motion;
  I from = 0, blend = -1;  // blend -1: started at once
};

// Acts 1 to 20; further set-ups by act in enemy_guard.
constexpr std::array<ActRow, 20> kActs{{
    {false, 0x55FA0, Start::kLife, 0},
    {true, 0x55F40, Start::kByType, 644},
    {false, 0x55CF0, Start::kRom, 0xC1454},
    {false, 0x560E0, Start::kNone, 0},
    {false, 0x55DE0, Start::kRom, 0xC1458},
    {true, 0x543B0, Start::kNumber, 648},
    {true, 0x54720, Start::kNumber, 552, 60, 1},
    {true, 0x56250, Start::kRom, 0xC1450},
    {true, 0x53EA0, Start::kNumber, 644},
    {true, 0x53EA0, Start::kNumber, 336},
    {true, 0x53EA0, Start::kNumber, 644},
    {true, 0x55EC0, Start::kNumber, 535},
    {true, 0x54090, Start::kNumber, 644},
    {true, 0x54960, Start::kNumber, 584},
    {true, 0x54D60, Start::kNumber, 597},
    {true, 0x54290, Start::kNumber, 644},
    {true, 0x54B40, Start::kNumber, 597, 110, 2},
    {true, 0x54B40, Start::kNumber, 597, 0, 30},
    {false, kEnemyMain, Start::kWalk, 0},
    {false, 0x56020, Start::kNumber, 644},
}};
// Serves set-up numbers outside 1 to 20, with the same routine and start as act 19.
constexpr ActRow kOtherAct{false, kEnemyMain, Start::kWalk, 0};

// The three run-after routines.
struct RunAfter {
  // Passed to walk_to; a nonzero return from there is what starts the bite.
  float reach;
  U arrived, lost;
  bool stageRules;  // the first: chapter 2's stage rules for the prey and the depth list
  bool ownBite;     // the third: its own bite motion
};
// Indexed by the variant number that the three run-after methods pass, so the order of the rows
// matters.
constexpr RunAfter kRunAfter[] = {
    {8.0f, kBite, kScriptedFrame, true, false},
    {16.0f, kBite, kScriptedFrame, false, false},
    {16.0f, kAct16Frame, kAct16FrameB, false, true},
};

}  // namespace

template <class L>
bool Game<L>::guard_stage(I chapter, I list) {
  return mem.u8(L::kChapter) == chapter && mem.u8(L::kArea) == list;
}

// The hit part, frame damage and creature type are shared words, not fields of the guard. They are
// set afresh so that enemy_part_hits does not work with what another creature left in them.
template <class L>
void Game<L>::guard_part_hits(U obj) {
  mem.set8(L::kHitPart, 0);
  mem.set16(L::kFrameDamage, 0);
  setword(L::kCreatureType, mem.s16(obj + 204));
  enemy_part_hits(obj);
}

// Bit 0 of the flags is read after the hits are worked out, so a hit that clears it ends the
// guard's frame at once: callers return on false, before walking, drawing or changing routine.
template <class L>
bool Game<L>::guard_hit_step(U obj) {
  guard_part_hits(obj);
  enemy_scripted_hit(obj);
  return (mem.u32(obj + kFlags) & 1) != 0;
}

// A riding guard is drawn against its own height, which the scripted frame copies from the lift;
// the others use the default floor. The ticks advance only here, so a frame that skips this step
// does not count.
template <class L>
void Game<L>::guard_draw_step(U obj) {
  death_draw(obj, (mem.u8(obj + 964) & kRiding) != 0 ? mem.f32(obj + 36) : mem.f32(L::kDefaultFloor));
  if ((mem.u8(obj + 966) & kSecondLayer) != 0) mem.set32(obj + kSecondTick, mem.u32(obj + kSecondTick) + 1);
  mem.set32(obj + kTick, mem.u32(obj + kTick) + 1);
}

template <class L>
void Game<L>::guard_depth_add(U obj) {
  // Chapter 2's first scene keeps its guards out of the shots until the fight.
  if (guard_stage(2, 0) && mem.u8(L::kItemFlags + kCh2Fight) == 0) return;
  depth_list_add(obj);
}

// Callers set the bite motion first, so that the lookup sees the record with that motion. The
// stored frame is the one the bite routine waits for.
template <class L>
void Game<L>::guard_bite_slot(U obj, U routine) {
  mem.set32(obj, routine);
  setword(obj + kBiteFrame, pc_bite_frame_lookup(obj));
}

// Zero is tested first, so the fields are read only through a real link.
template <class L>
bool Game<L>::guard_prey_gone(U prey) {
  return prey == 0 || mem.u32(prey + 12) == 0 || (mem.u32(prey + kFlags) & 1) == 0;
}

// Does nothing while the prey is still there; passing 0 as prey forces the change. Only the
// guard's side of the link is cleared, and the prey's own link word is left as it is.
template <class L>
void Game<L>::guard_prey_lost(U obj, U prey, U routine) {
  if (!guard_prey_gone(prey)) return;
  mem.set32(obj + kPrey, 0);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~kNoRootMove);
  set_motion_blend(obj, 497, 60, 8);
  mem.set32(obj, routine);
}

// The place is read as a signed byte, so the 0xFF stored at the end reads back as -1 and a second
// call frees nothing. Entries are 20 bytes apart: place 3 clears the byte at offset 60.
template <class L>
void Game<L>::guard_place_free(U obj) {
  if (const I place = mem.s8(obj + kPlace); place >= 0 && place < 16)
    mem.set8(L::kAttackPlaces + 20 * static_cast<U>(place), 0);
  mem.set8(obj + kPlace, 0xFF);
}

// Counts the guard out and frees its place, but keeps its body and task, which go on under another
// routine. On true the caller must return, or it would go on to change the routine or list the
// guard for drawing.
template <class L>
bool Game<L>::guard_ch2_release(U obj) {
  if (!guard_stage(2, 0) || mem.u8(L::kItemFlags + kReleaseFlag) == 0) return false;
  enemy_counts_add(-1);
  guard_place_free(obj);
  mem.set32(obj, kCh2FrameEnd);
  return true;
}

// Gives back the place, the count and the parts before task_exit; guard_run_unlinked ends with the
// same four steps.
template <class L>
void Game<L>::guard_leave(U obj) {
  guard_place_free(obj);
  enemy_counts_add(-1);
  body_free_parts(obj);
  task_exit();
}

template <class L>
void Game<L>::guard_no_prey(U obj) {
  // The entry has counted the guard, given it a place and a body: all of it
  // is undone before the halt, so that a script waiting on the enemy count
  // does not wait forever.
  guard_place_free(obj);
  enemy_counts_add(-1);
  body_free_parts(obj);
  text_cursor(10, 10);
  text_printf(kNoPreyText, 0);
  debug_halt();
}

// The index is unsigned and checked against 14 before the list is read, so a bad one gives no prey
// instead of a stray address. Index 3 reads the word at offset 12. The link goes both ways, and a
// second guard linked to the same prey replaces the first in the prey's word.
template <class L>
void Game<L>::guard_link_prey(U obj) {
  const U index = mem.u32(obj + kPreyIndex);
  const U prey = index < kHumans ? mem.u32(L::kHumansList + 4 * index) : 0;
  if (prey == 0) return guard_no_prey(obj);
  mem.set32(obj + kPrey, prey);
  mem.set32(prey + kPrey, obj);
}

// Picks the motion by the step word, so enemy_guard must have stored the step before calling this:
// 2 for act 19, 1 for numbers outside the table.
template <class L>
void Game<L>::guard_walk_motion(U obj) {
  set_motion_blend(obj, enemy_motion_row(obj, mem.s16(obj + kStep)), 0, 8);
  enemy_target_distance(obj);
}

// Unpacks a short spawn record before the common entry reads the fields: byte 0 is the type, byte
// 1 the act, the halfword at 2 the prey index. Bytes 3 and 9 followed by halfword 5 give type 3,
// act 9, prey 5.
template <class L>
void Game<L>::enemy_guard_b(U obj) {
  const U p = mem.u32(obj + kSpawnParams);
  mem.set32(obj + kSpawnCopy, p);
  mem.set16(obj + 204, mem.u8(p));
  mem.set16(obj + kSetup, mem.u8(p + 1));
  mem.set32(obj + kPreyIndex, mem.u16(p + 2));
  enemy_guard(obj);
}

// The order matters: body and type first, then count and place, the link, the routine, the act's
// own fields and last the motion, which may depend on the step stored just before.
template <class L>
void Game<L>::enemy_guard(U obj) {
  const I type = mem.s16(obj + 204), act = mem.s16(obj + kSetup);
  setword(L::kCreatureType, type);
  body_init(obj, type, 0x206);
  mem.setf32(obj + kRunSpeed, 0);
  const U record = L::kSlotRecords + L::kSlotRecordBytes * mem.u8(obj + 742);
  // Clears the low three bits before the switch, where acts 3, 10 and 11 set the lowest one again.
  mem.set8(record + 40, mem.u8(record + 40) & ~0x07u);
  mem.set32(record + 4, 0);
  mem.set32(record + 28, 0);
  creature_type_setup(obj);
  if (guard_stage(1, 12)) mem.set16(obj + kDrawFlags, mem.u16(obj + kDrawFlags) & ~2u);
  enemy_counts_add(1);
  enemy_slot_take(obj);

  // Act 7 takes row 6: motion 552 with from 60 and blend 1. Zero, negative numbers and 21 upwards
  // take kOtherAct.
  const ActRow& row = act >= 1 && act <= 20 ? kActs[static_cast<U>(act - 1)] : kOtherAct;
  if (row.link) {
    guard_link_prey(obj);
  } else if (act == 20) {
    // The person of body type 2 in the lowest people-list slot.
    U person = 0;
    for (I s = 0; s < kHumans && person == 0; ++s) {
      const U p = mem.u32(L::kBodySlots + 4 * static_cast<U>(s));
      if (p != 0 && mem.s16(p + 204) == 2) person = p;
    }
    // Leaves before a routine or motion is stored, since guard_no_prey has already undone the
    // set-up.
    if (person == 0) return guard_no_prey(obj);
    mem.set32(obj + kPrey, person);
    mem.set32(person + kPrey, obj);
  }
  mem.set32(obj, row.routine);
  const U slotFlags = record + 40;
  switch (act) {
    case 1:
    case 20: setword(obj + kScene, mem.s8(L::kEventIndex)); break;
    case 3:
      mem.set32(obj + kCounter, 180);
      mem.set8(slotFlags, mem.u8(slotFlags) | 1);
      break;
    case 7:
    case 14:
    case 17:
    case 18: mem.set16(obj + kStep, 0); break;
    // Toggled, not set, so the result depends on what the set-up above left. The bite routine
    // later sets this same bit outright once the prey is gone.
    case 8: mem.set16(obj + kDrawFlags, mem.u16(obj + kDrawFlags) ^ 1u); break;
    case 10:
      mem.set8(slotFlags, mem.u8(slotFlags) | 1);
      mem.setf32(obj + kRunSpeed, 0.3f);
      break;
    case 11: mem.set8(slotFlags, mem.u8(slotFlags) | 1); break;
    case 12: mem.set8(obj + 965, mem.u8(obj + 965) | kActFlag); break;
    // Guard and prey both keep the lift at +24, so this relies on the link made above. The riding
    // bit makes the scripted frame take its height from the lift.
    case 15: {
      const U lift = task_create_child(kLiftRide, 968);
      task_clear_work(lift);
      for (U w : {44u, 48u, 52u}) mem.set32(lift + w, 0);
      mem.setf32(lift + 32, 687.0f);
      mem.setf32(lift + 36, -280.0f);
      mem.setf32(lift + 40, 394.0f);
      mem.set32(obj + 24, lift);
      mem.set32(mem.u32(obj + kPrey) + 24, lift);
      mem.set16(obj + kStep, 0);
      mem.set8(obj + 964, mem.u8(obj + 964) | kRiding);
      break;
    }
    case 19:
      mem.set16(obj + kState, 1);
      mem.set16(obj + kStep, 2);
      // The act is already held in a local, so storing 0 here does not disturb the rest of the
      // set-up.
      mem.set16(obj + kSetup, 0);
      setword(obj + kWalkLevel, 1);
      mem.set16(obj + kDrawFlags, mem.u16(obj + kDrawFlags) & ~2u);
      break;
    default:
      // Acts 2, 4, 5, 6, 9, 13 and 16 need nothing extra and keep their number. Numbers outside
      // the table are rewritten to 0, or to 1 for type 29.
      if (act >= 1 && act <= 20) break;
      mem.set16(obj + kSetup, type == 29 ? 1 : 0);
      mem.set16(obj + kState, 1);
      mem.set16(obj + kStep, 1);
      break;
  }
  U motion = row.motion;
  switch (row.start) {
    case Start::kNone: return;
    case Start::kWalk: return guard_walk_motion(obj);
    case Start::kRom: motion = mem.u32(row.motion); break;
    // For act 1 the life word carries a motion number.
    case Start::kLife: motion = mem.u16(obj + kLife); break;
    case Start::kByType: motion = type == 73 ? 649 : type == 3 ? 559 : 644; break;
    case Start::kNumber: break;
  }
  if (row.blend < 0)
    set_motion(obj, motion);
  else
    set_motion_blend(obj, motion, row.from, row.blend);
  if (act == 6) mem.set8(obj + 965, mem.u8(obj + 965) | kLooksAtPrey);
}

// Shared body of the three run-after routines. It walks the guard to its prey, starts the bite on
// arrival, then draws, and checks last whether the prey is gone.
template <class L>
void Game<L>::guard_run_after(U obj, I variant) {
  const RunAfter& r = kRunAfter[variant];
  const U prey = mem.u32(obj + kPrey);
  // Without this branch a guard with no prey would go on to guard_prey_lost and change to the
  // scripted frame at once.
  if (r.stageRules && prey == 0 && pc_path()) return guard_run_unlinked(obj);
  if (!guard_hit_step(obj)) return;
  // Set-up 2 in chapter 2, area 2 gets a far smaller turn value than the rest, 384 against 32768.
  const U turn = r.stageRules && mem.s16(obj + kSetup) == 2 && guard_stage(2, 2) ? 0x180 : 0x8000;
  // Loaded once, so the null test and the call use the same pointer even if another thread changes
  // it in between. The hold is asked only after walk_to reports arrival, so a held guard still
  // walks.
  const auto hold = gPreyHold.load();
  if (prey != 0 && walk_to(obj, mem.f32(prey + 32), mem.f32(prey + 40), turn, r.reach) != 0 &&
      (hold == nullptr || !hold(obj))) {
    if (r.ownBite && mem.s16(obj + 204) == 63) {
      set_motion_blend(obj, 586, 0, 8);
      guard_bite_slot(obj, r.arrived);
    } else if (r.ownBite) {
      // Unlike guard_bite_start, this does not look at lost parts when it chooses 612.
      set_motion_blend(obj, 612, 42, 4);
      guard_bite_slot(obj, r.arrived);
    } else {
      guard_bite_start(obj, r.arrived);
    }
  }
  // The set-up stores a speed of 0, except for act 10, which stores 0.3.
  move_along_heading(obj, mem.f32(obj + kRunSpeed));
  guard_draw_step(obj);
  // Chapter 2's fight takes the first routine's prey away.
  const bool fight = r.stageRules && guard_stage(2, 0) && mem.u8(L::kItemFlags + kCh2Fight) != 0;
  // Runs after the arrival test, so if the prey vanishes on the very frame the guard arrives, the
  // lost routine replaces the bite just stored.
  guard_prey_lost(obj, fight ? 0 : prey, r.lost);
  if (r.stageRules)
    guard_depth_add(obj);
  else
    depth_list_add(obj);
}

// PC Mode and boss mode may give the first run-after routine a guard without
// prey: it stands and waits for the camera as act 5 does, and leaves once it
// is out of view.
template <class L>
void Game<L>::guard_run_unlinked(U obj) {
  pc_debug_print();
  if (!guard_hit_step(obj)) return;
  move_along_heading(obj, mem.f32(obj + kRunSpeed));
  guard_draw_step(obj);
  guard_depth_add(obj);
  pc_debug_print();
  enemy_act5_wait_stop(obj);
  // The negated form keeps the guard when the result is not a number; it leaves only on a result
  // truly below zero.
  if (!(pc_view_test(mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40), mem.f32(obj + 144)) < 0)) return;
  pc_debug_print();
  guard_place_free(obj);
  enemy_counts_add(-1);
  body_free_parts(obj);
  task_exit();
}

// Lost part bit 2 selects 608 in place of 612, the same pair that the bite routine swaps if the
// part goes during the bite.
template <class L>
void Game<L>::guard_bite_start(U obj, U next) {
  set_motion_blend(obj, (mem.u8(obj + kLostParts) & 2) != 0 ? 608 : 612, 42, 4);
  guard_bite_slot(obj, next);
}

template <class L>
void Game<L>::ENGuardZombieRunAfterResearcher(U obj) {
  guard_run_after(obj, 0);
}

template <class L>
void Game<L>::ENGuardZombieRunAfterResearcher2(U obj) {
  guard_run_after(obj, 1);
}

template <class L>
void Game<L>::ENGuardZombieRunAfterResearcher_St3_00(U obj) {
  guard_run_after(obj, 2);
}

// Plays the bite, marks the prey once the bite frame comes, and hands over to the scripted frame
// when the prey is gone and the motion may be cut.
template <class L>
void Game<L>::ENGuardZombieBiteAgent(U obj) {
  const U prey = mem.u32(obj + kPrey);
  if (!guard_hit_step(obj)) return;
  guard_draw_step(obj);
  const bool opening = guard_stage(0, 0) && mem.s16(obj + kSetup) == kOpeningAct;
  const bool preyActive = !guard_prey_gone(prey);
  // Tested for equality, so the mark and the voice belong to this one frame and to prey that is
  // still active.
  if (mem.s16(obj + kFrame) == sword(obj + kBiteFrame) && preyActive) {
    if (opening) {
      const F x = mem.f32(obj + kBodyPoint) + 3.0f, y = mem.f32(obj + kBodyPoint + 4), z = mem.f32(obj + kBodyPoint + 8);
      F at[3];
      if (pc_path()) {
        pc_matrix_push();
        pcm_load_camera();
        pc_matrix_transform3(x, y, z, at[0], at[1], at[2]);
        pcm_pop();
      } else {
        // Function 116 pushes the matrix and loads slot 1, 26 transforms the point and 6 pops. The
        // push and pop must stay paired, or the caller's matrix is not restored.
        gx(116, {1});
        const Gxu::Out out = gx(26, {fbits(x), fbits(y), fbits(z)});
        gx(6);
        for (U k = 0; k < 3; ++k) at[k] = out.f(static_cast<I>(k));
      }
      hit_effect_at(at[0], at[1], at[2]);
    }
    mem.set32(prey + kFlags, mem.u32(prey + kFlags) | kReacting);
    enemy_voice(obj, 3);
  }
  if (!preyActive || (guard_stage(2, 0) && mem.u8(L::kItemFlags + kCh2Fight) != 0)) {
    mem.set32(obj + kPrey, 0);
    mem.set16(obj + kDrawFlags, mem.u16(obj + kDrawFlags) | 1u);
  }
  if (guard_ch2_release(obj)) return;
  // A lost arm changes the bite to the other arm's.
  constexpr std::array<std::array<I, 3>, 4> kArmChanges{{{2, 612, 608}, {2, 603, 602}, {4, 608, 612}, {4, 602, 603}}};
  // Only one lost arm changes the bite: with both bits set the value is 6, which no row matches.
  // Bit 2 during motion 612 gives 608, bit 4 during 608 gives 612. The bite frame is looked up
  // again because it belongs to the motion.
  const I arms = mem.u8(obj + kLostParts) & 6, motion = mem.s16(obj + kMotion);
  for (const auto& [lost, from, to] : kArmChanges) {
    if (arms != lost || motion != from) continue;
    set_motion_blend(obj, static_cast<U>(to), 30, 12);
    setword(obj + kBiteFrame, pc_bite_frame_lookup(obj));
    break;
  }
  // A bite that has not yet passed its frame may be cut at once; a later one plays to its last
  // frame. With bite frame 40, frame 30 ends now and frame 41 waits for the last-frame bit.
  const bool done = mem.s16(obj + kFrame) <= sword(obj + kBiteFrame) || (mem.u8(obj + 965) & kLastFrame) != 0;
  if (mem.u32(obj + kPrey) == 0 && done) {
    mem.set8(obj + 965, mem.u8(obj + 965) & ~kNoRootMove);
    if (mem.s16(obj + 204) == 63) {
      set_motion_blend(obj, 584, 50, 8);
    } else if (opening) {
      set_motion_blend(obj, 475, 50, 8);
      mem.set8(obj + 964, mem.u8(obj + 964) | kLooksAtCamera);
    } else {
      set_motion_blend(obj, 497, 75, 4);
    }
    mem.set32(obj, kScriptedFrame);
  }
  guard_depth_add(obj);
}

// Keeps a guard idle after its act until all conditions for the AI hold together.
template <class L>
void Game<L>::enguard_scripted_frame(U obj) {
  const U ride = mem.u32(obj + 24);
  if (!guard_hit_step(obj)) return;
  if (!(guard_stage(0, 0) && mem.s16(obj + kSetup) == kOpeningAct)) turn_toward_camera(obj, 0x200);
  const bool riding = (mem.u8(obj + 964) & kRiding) != 0;
  if (riding) {
    // Must come before the draw step, which uses this height for a riding guard.
    mem.setf32(obj + 36, mem.f32(ride + 36));
    shadow_setup(mem.f32(obj + 36));
  }
  guard_draw_step(obj);
  // A player must be in play, a ride must have come down, and chapter 2's
  // first scene must have begun its fight.
  const bool played = mem.s16(obj + kFrame) > 85 || mem.s16(obj + kPlays) > 0;
  const bool someone = seat_state(0) == 5 || seat_state(1) == 5;
  const bool stillHigh = riding && mem.f32(obj + 36) >= kLowestRide;
  const bool staged = guard_stage(2, 0) && mem.u8(L::kItemFlags + kCh2Fight) == 0;
  if (played && someone && !stillHigh && !staged) {
    mem.set8(obj + 965, mem.u8(obj + 965) & ~kActFlag);
    enemy_scripted_to_ai(obj);
  }
  // Checked even after the hand-over above, so a set release flag has the last word on the
  // routine.
  if (guard_ch2_release(obj)) return;
  guard_depth_add(obj);
}

// While the picture is grey, or the dummy is staged but not yet sent off, it is only drawn: it
// does not walk and its ticks stand still. The type word is set here because no hit step does it.
template <class L>
void Game<L>::ENGuardOpeningDummy(U obj) {
  setword(L::kCreatureType, mem.s16(obj + 204));
  const I grey = mem.s16(L::kGreyUp);
  const U prey = mem.u32(obj + kPrey);
  const U flags = L::kItemFlags;
  if (grey != 0 || (mem.u8(flags + kDummyStaged) != 0 && mem.u8(flags + kDummyGoes) == 0)) {
    body_draw(obj);
  } else {
    if (mem.u32(kGreyBefore) != 0) sound_cue(0xA01319);  // the first frame in colour
    // The result is ignored: arrival starts no bite here, that is left to opening_dummy_walk.
    if (prey != 0) walk_to(obj, mem.f32(prey + 32), mem.f32(prey + 40), 0x8000, 6.0f);
    guard_draw_step(obj);
  }
  // Comes after the drawing, so the new position first shows on the next frame. The height is
  // kept.
  if (mem.u8(flags + kDummyGoes) != 0) {
    mem.setf32(obj + 32, -95.0f);
    mem.setf32(obj + 40, -1285.0f);
    mem.set32(obj, kOpeningWalk);
  }
  // Stored last, since the sound test above needs the previous frame's value to fire only on the
  // change to colour.
  setword(kGreyBefore, grey);
}

template <class L>
void Game<L>::opening_dummy_walk(U obj) {
  setword(L::kCreatureType, mem.s16(obj + 204));
  const U prey = mem.u32(obj + kPrey);
  if (prey != 0 && walk_to(obj, mem.f32(prey + 32), mem.f32(prey + 40), 0x8000, 8.0f) != 0) {
    set_motion_blend(obj, mem.u32(kOpeningBiteMotion), 0, 8);
    // Stays set through the bite; the bite routine clears it when it changes to the scripted
    // frame.
    mem.set8(obj + 965, mem.u8(obj + 965) | kNoRootMove);
    guard_bite_slot(obj, kBite);
  }
  guard_draw_step(obj);
}

// The method bodies are visible only here, so a method called from elsewhere needs its line in
// this list, or the program does not link.
template bool Game<A>::guard_stage(I, I);
template void Game<A>::guard_part_hits(U);
template bool Game<A>::guard_hit_step(U);
template void Game<A>::guard_draw_step(U);
template void Game<A>::guard_depth_add(U);
template void Game<A>::guard_bite_slot(U, U);
template bool Game<A>::guard_prey_gone(U);
template void Game<A>::guard_prey_lost(U, U, U);
template void Game<A>::guard_place_free(U);
template bool Game<A>::guard_ch2_release(U);
template void Game<A>::guard_leave(U);
template void Game<A>::guard_no_prey(U);
template void Game<A>::guard_link_prey(U);
template void Game<A>::guard_walk_motion(U);
template void Game<A>::guard_bite_start(U, U);
template void Game<A>::guard_run_after(U, I);
template void Game<A>::guard_run_unlinked(U);
template void Game<A>::enemy_guard_b(U);
template void Game<A>::enemy_guard(U);
template void Game<A>::ENGuardZombieRunAfterResearcher(U);
template void Game<A>::ENGuardZombieRunAfterResearcher2(U);
template void Game<A>::ENGuardZombieRunAfterResearcher_St3_00(U);
template void Game<A>::ENGuardZombieBiteAgent(U);
template void Game<A>::enguard_scripted_frame(U);
template void Game<A>::ENGuardOpeningDummy(U);
template void Game<A>::opening_dummy_walk(U);

}  // namespace vesk::port

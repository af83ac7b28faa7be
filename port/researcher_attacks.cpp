// Researcher attacks: the guards staged to go for the researcher they are
// linked to once their set-up motion ends. Act 6 bites once, turns away and
// collapses by itself; acts 14, 15, 17 and 18 hand the bite to the bite
// routine, act 15 riding the lift down with its prey; act 7's chainsaw
// strokes push the researcher back, and once he is gone the guard walks off
// to its spawn record's point and becomes a common enemy.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

// Routines.
constexpr U kBite = 0x53AA0, kScriptedFrame = 0x53910, kScriptedDead = 0x1C670;
constexpr U kAct6Frame = 0x56360, kAct6Bite = 0x56320, kSawStroke = 0x54540, kSawLeave = 0x54FE0;

// Record fields and bits.
constexpr U kCounter = 80, kFlags = 88, kStep = 96, kDrawFlags = 108, kMotion = 208, kFrame = 244, kPlays = 246;
constexpr U kLostParts = 740, kShooter = 747, kBiteFrame = 824, kRunSpeed = 840, kSpawnCopy = 872, kPrey = 912;
constexpr U kReacting = 1u << 28;
constexpr U kLooksAtCamera = 0x80;                  // +964
constexpr U kNoRootMove = 0x08, kLastFrame = 0x10;  // +965
constexpr U kBlending = 0x02;                       // +966
constexpr U kArmAtJoint3 = 0x02, kArmAtJoint6 = 0x04;  // +740

// The lift: its model, the lowest height it moves to, its step a frame.
constexpr U kLiftModel = 0x1686;
constexpr float kLiftBottom = -338.2f, kLiftStep = 0.2f, kLiftRadius = 15.0f;

// The saw pushes a researcher this close back by this much every frame.
constexpr float kSawNear = 6.0f, kSawPush = 0.6f;
// A waiting saw guard becomes a target at this frame of its set-up motion.
constexpr I kSawShown = 115;

// The stage flag of chapter 2's fight.
constexpr U kCh2Fight = 0x98;

// Acts 14 and 17/18: the run after the set-up, the motion once the prey is
// lost, the reach; the second lists itself as an attacker and bites by arm.
struct ResearcherAttack {
  U run, lost;
  float reach;
  bool listed;
};
constexpr ResearcherAttack kAttacks[] = {{572, 584, 16.0f, false}, {649, 597, 24.0f, true}};

}  // namespace

template <class L>
bool Game<L>::guard_held(U obj) {
  const auto hold = gPreyHold.load();
  return hold != nullptr && hold(obj);
}

template <class L>
bool Game<L>::guard_bite_lands(U obj, U prey) {
  return mem.s16(obj + kFrame) == sword(obj + kBiteFrame) && (mem.u8(obj + 966) & kBlending) == 0 && prey != 0 &&
         (mem.u32(prey + kFlags) & 1) != 0;
}

template <class L>
void Game<L>::guard_bite_mark(U obj, U prey) {
  mem.set32(prey + kFlags, mem.u32(prey + kFlags) | kReacting);
  enemy_voice(obj, 3);
}

template <class L>
bool Game<L>::guard_motion_ended(U obj) {
  return (mem.u8(obj + 965) & kLastFrame) != 0;
}

template <class L>
bool Game<L>::guard_walk_to_prey(U obj, U prey, F reach) {
  return prey != 0 && walk_to(obj, mem.f32(prey + 32), mem.f32(prey + 40), 0x8000, reach) != 0 && !guard_held(obj);
}

template <class L>
void Game<L>::act6_turn_away(U obj, I frames) {
  turn_motion_set_speed(obj, 648, 0, frames, 0x8000);
  mem.set32(obj, kAct6Frame);
}

template <class L>
void Game<L>::enemy_act6_attack_researcher(U obj) {
  const U prey = mem.u32(obj + kPrey);
  if (!guard_hit_step(obj)) return;
  switch (mem.s16(obj + kStep)) {
    case 0:
      if (guard_walk_to_prey(obj, prey, 15.0f)) {
        set_motion_blend(obj, 612, 30, 4);
        mem.set16(obj + kStep, 1);
        setword(obj + kBiteFrame, pc_bite_frame_lookup(obj));
      }
      move_along_heading(obj, mem.f32(obj + kRunSpeed));
      if (guard_prey_gone(prey)) {
        mem.set32(obj + kPrey, 0);
        act6_turn_away(obj, 16);
      }
      break;
    case 1:
      if (guard_bite_lands(obj, prey)) {
        guard_bite_mark(obj, prey);
        mem.set16(obj + kStep, 2);
      }
      if (guard_prey_gone(prey)) {
        mem.set32(obj + kPrey, 0);
        act6_turn_away(obj, 24);
      }
      break;
    case 2:
      if (guard_motion_ended(obj)) act6_turn_away(obj, 24);
      break;
    default: break;
  }
  guard_draw_step(obj);
  depth_list_add(obj);
}

template <class L>
void Game<L>::enemy_act6_frame(U obj) {
  if (!guard_hit_step(obj)) return;
  if (mem.s16(obj + kPlays) >= 0) {
    // Out of the fight: no longer a target nor a live enemy; the enemy count
    // keeps it until the scripted death takes its body away.
    mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~1u);
    guard_place_free(obj);
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.u16(L::kLiveEnemies) - 1));
    mem.set32(obj + kCounter, 0);
    mem.set32(obj, kAct6Bite);
  }
  guard_draw_step(obj);
  depth_list_add(obj);
}

template <class L>
void Game<L>::enemy_act6_bite(U obj) {
  guard_part_hits(obj);  // shots mark the parts but no longer hurt
  if (mem.s16(obj + kPlays) == 3) {
    mem.set8(obj + kShooter, 0xFF);  // a collapse credits no seat
    mem.set32(obj, kScriptedDead);
  }
  guard_draw_step(obj);
  depth_list_add(obj);
}

// Acts 14, 17 and 18: wait for the set-up motion, run to the prey, bite.
template <class L>
void Game<L>::guard_attack_researcher(U obj, I variant) {
  const ResearcherAttack& a = kAttacks[variant];
  const U prey = mem.u32(obj + kPrey);
  if (!guard_hit_step(obj)) return;
  if (mem.s16(obj + kStep) == 0) {
    if (guard_motion_ended(obj)) {
      set_motion_blend(obj, a.run, 0, 4);
      mem.set16(obj + kStep, 1);
    }
  } else if (mem.s16(obj + kStep) == 1 && guard_walk_to_prey(obj, prey, a.reach)) {
    if (a.listed && mem.u8(L::kArea) == 1)
      set_motion_blend(obj, 620, 30, 16);
    else
      set_motion_blend(obj, a.listed ? guard_arm_bite(obj) : 586, 0, 8);
    guard_bite_slot(obj, kBite);
  }
  guard_draw_step(obj);
  const bool fight = guard_stage(2, 0) && mem.u8(L::kItemFlags + kCh2Fight) != 0;
  if (guard_prey_gone(prey) || fight) {
    if (a.listed) {
      mem.set32(obj + kPrey, 0);
      mem.set8(obj + 965, mem.u8(obj + 965) & ~kNoRootMove);
      set_motion_blend(obj, a.lost, 60, 8);
    } else {
      if (mem.s16(obj + kMotion) != static_cast<I>(a.lost)) set_motion_blend(obj, a.lost, 0, 4);
      mem.set32(obj + kPrey, 0);
    }
    mem.set32(obj, kScriptedFrame);
  }
  if (guard_ch2_release(obj)) return;
  guard_depth_add(obj);
  if (a.listed) attacker_list_add(obj);
}

template <class L>
typename Game<L>::U Game<L>::guard_arm_bite(U obj) {
  return (mem.u8(obj + kLostParts) & kArmAtJoint6) != 0 ? 603 : 602;
}

template <class L>
void Game<L>::enemy_act14_attack_researcher(U obj) {
  guard_attack_researcher(obj, 0);
}

template <class L>
void Game<L>::enemy_act17_attack_researcher(U obj) {
  guard_attack_researcher(obj, 1);
}

template <class L>
void Game<L>::enemy_act15_attack_researcher(U obj) {
  const U lift = mem.u32(obj + 24), prey = mem.u32(obj + kPrey);
  if (!guard_hit_step(obj)) return;
  if (mem.s16(obj + kStep) == 0) {
    if (guard_motion_ended(obj) && mem.s16(obj + kPlays) == 1) {
      set_motion_blend(obj, 649, 0, 4);
      mem.set16(obj + kStep, 1);
    }
  } else if (mem.s16(obj + kStep) == 1 && guard_walk_to_prey(obj, prey, 24.0f)) {
    set_motion_blend(obj, guard_arm_bite(obj), 0, 8);
    guard_bite_slot(obj, kBite);
  }
  mem.setf32(obj + 36, mem.f32(lift + 36));
  guard_draw_step(obj);
  if (guard_prey_gone(prey)) {
    if (mem.s16(obj + kMotion) != 597) set_motion_blend(obj, 597, 0, 4);
    mem.set32(obj + kPrey, 0);
    mem.set32(obj, kScriptedFrame);
  }
  depth_list_add(obj);
}

template <class L>
void Game<L>::elevator_ride(U lift) {
  gx(5);
  gx(18, {mem.u32(lift + 32), mem.u32(lift + 36), mem.u32(lift + 40)});
  gx(134, {mem.u32(lift + 52), mem.u32(lift + 48), mem.u32(lift + 44)});
  geo_draw_model(kLiftModel);
  gx(6);
  // At the bottom it stays drawn, out of the shots' way.
  if (mem.f32(lift + 36) < kLiftBottom) return;
  mem.set32(lift + kFlags, 0x401);
  mem.setf32(lift + 144, kLiftRadius);
  const F y = mem.f32(lift + 36) - kLiftStep;
  mem.setf32(lift + 36, y);
  const Gxu::Out at = gx(26, {mem.u32(lift + 32), fbits(y - kLiftRadius), fbits(mem.f32(lift + 40) - kLiftRadius)});
  for (U k = 0; k < 3; ++k) mem.setf32(lift + 56 + 4 * k, at.f(static_cast<I>(k)));
  depth_list_add(lift);
}

template <class L>
void Game<L>::enemy_act7_chainsaw_attack(U obj) {
  const U prey = mem.u32(obj + kPrey);
  if (!guard_hit_step(obj)) return;
  // A stroke starts at once: the guard is not drawn in that frame.
  const auto stroke = [&](U motion, I from, I blend) {
    set_motion_blend(obj, motion, from, blend);
    guard_bite_slot(obj, kSawStroke);
  };
  if (mem.s16(obj + kStep) == 0) {
    if (guard_motion_ended(obj)) {
      set_motion_blend(obj, 553, 0, 4);
      mem.set16(obj + kStep, 1);
    }
  } else if (mem.s16(obj + kStep) == 1 && prey != 0) {
    const F x = mem.f32(prey + 32), z = mem.f32(prey + 40);
    if ((mem.u8(obj + kLostParts) & kArmAtJoint3) == 0) {
      if (walk_to(obj, x, z, 0x8000, 8.0f) != 0 && !guard_held(obj)) return stroke(549, 24, 8);
    } else if (walk_to(obj, x, z, 0x8000, 11.0f) != 0) {
      // One-armed, it reaches again in the same frame from farther off.
      if (!guard_held(obj)) return stroke(540, 40, 24);
    } else if (walk_to(obj, x, z, 0x8000, 14.0f) != 0 && !guard_held(obj)) {
      return stroke(540, 30, 12);
    }
  }
  guard_draw_step(obj);
  if (!guard_prey_gone(prey)) {
    if (mem.u8(L::kHitPart) == 3) set_motion_blend(obj, 524, 0, 8);
  } else {
    if (mem.s16(obj + kMotion) != 553) set_motion_blend(obj, 553, 0, 4);
    mem.set32(obj + kPrey, 0);
    mem.set32(obj, kSawLeave);
    mem.set8(obj + 964, mem.u8(obj + 964) | kLooksAtCamera);
  }
  if (mem.s16(obj + kStep) != 0 || mem.s16(obj + kFrame) >= kSawShown) depth_list_add(obj);
}

template <class L>
void Game<L>::enemy_act7_frame(U obj) {
  const U prey = mem.u32(obj + kPrey);
  if (!guard_hit_step(obj)) return;
  guard_draw_step(obj);
  const bool oneArmed = (mem.u8(obj + kLostParts) & kArmAtJoint3) != 0;
  const I motion = mem.s16(obj + kMotion);
  if (guard_bite_lands(obj, prey) && ((motion == 549 && !oneArmed) || (motion == 540 && oneArmed)))
    guard_bite_mark(obj, prey);
  if (prey != 0 && (mem.u32(prey + kFlags) & 1) != 0) {
    const F d = gx(31, {mem.u32(obj + 32), 0, mem.u32(obj + 40), mem.u32(prey + 32), 0, mem.u32(prey + 40)}).f(0);
    if (d < kSawNear) mem.setf32(prey + 40, mem.f32(prey + 40) - kSawPush);
  } else {
    mem.set32(obj + kPrey, 0);
    mem.set16(obj + kDrawFlags, mem.u16(obj + kDrawFlags) | 1u);
  }
  // An arm cut off late in the two-armed stroke goes on with the one-armed.
  if (motion == 549 && mem.s16(obj + kFrame) > 39 && oneArmed) {
    set_motion_blend(obj, 540, 30, 12);
    setword(obj + kBiteFrame, pc_bite_frame_lookup(obj));
  }
  if (mem.s16(obj + kFrame) > sword(obj + kBiteFrame) && !guard_motion_ended(obj)) {
    depth_list_add(obj);
    return;
  }
  if (mem.u32(obj + kPrey) == 0) {
    mem.set8(obj + 965, mem.u8(obj + 965) & ~kNoRootMove);
    set_motion_blend(obj, 497, 75, 4);
    mem.set32(obj, kScriptedFrame);
  }
  depth_list_add(obj);
}

template <class L>
void Game<L>::enemy_act7_frame_b(U obj) {
  const U p = mem.u32(obj + kSpawnCopy);
  if (!guard_hit_step(obj)) return;
  if (walk_to(obj, mem.f32(p + 4), mem.f32(p + 12), 0x8000, 8.0f) != 0) enemy_scripted_to_ai(obj);
  guard_draw_step(obj);
  depth_list_add(obj);
}

template bool Game<A>::guard_held(U);
template bool Game<A>::guard_bite_lands(U, U);
template void Game<A>::guard_bite_mark(U, U);
template bool Game<A>::guard_motion_ended(U);
template bool Game<A>::guard_walk_to_prey(U, U, F);
template void Game<A>::act6_turn_away(U, I);
template void Game<A>::enemy_act6_attack_researcher(U);
template void Game<A>::enemy_act6_frame(U);
template void Game<A>::enemy_act6_bite(U);
template void Game<A>::guard_attack_researcher(U, I);
template Game<A>::U Game<A>::guard_arm_bite(U);
template void Game<A>::enemy_act14_attack_researcher(U);
template void Game<A>::enemy_act17_attack_researcher(U);
template void Game<A>::enemy_act15_attack_researcher(U);
template void Game<A>::elevator_ride(U);
template void Game<A>::enemy_act7_chainsaw_attack(U);
template void Game<A>::enemy_act7_frame(U);
template void Game<A>::enemy_act7_frame_b(U);

}  // namespace vesk::port

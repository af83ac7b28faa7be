// The agile creatures' cycle between attacks and their bites: the approach,
// the thinking state with the monkeys' and the knife throwers' choices, the
// turn and the stance; the choice of a seat and an aim point before the
// camera, the leap at it with the bite and the way home, and the clinging
// bite of set-up 7.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStepCue = 0xA01225, kStanceCue = 0xA01263, kMonkeyCue = 0xA01323, kBiteCue = 0xA0125B;
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::uint32_t kBiteLeap = 1u << 31;  // +88: a clinging bite's leap in the air

// The numbers serve twice: as the state in +92 and, through kind70_status_set, as the status.
// State 4 compares that status with 6 and 7 to learn whether the creature came from a wall, so
// both uses need the same values.
constexpr std::int16_t kBite = 4, kLeapBite = 5, kWallX = 6, kWallZ = 7, kTurn = 9, kStance = 10;
constexpr std::int16_t kClingBite = 17, kKnifeThrow = 23, kRoll = 24, kCeiling = 29;

bool monkey(std::int32_t type) { return type == 1 || type == 9 || type == 38; }
bool moody(std::int32_t type) { return type == 59 || type == 92 || type == 93; }
// Rubin, drake and kageta walk home after a bite; the others leap.
bool walker(std::int32_t type) { return type == 18 || type == 37 || type == 68 || type == 87; }

}  // namespace

// Step +96 goes back to 0 along with the new state, because the state routines do their set-up at
// step 0 and would otherwise start in the middle. The status is not touched here; a caller that
// needs it changed calls kind70_status_set as well.
template <class L>
void Game<L>::kind70_state_set(U obj, I state) {
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, static_cast<std::uint16_t>(state));
}

// The arc flag (+966 bit 0) and +965 bit 3, cleared as a creature starts
// walking or thinking again.
template <class L>
void Game<L>::kind70_walk_flags_clear(U obj) {
  mem.set8(obj + 966, mem.u8(obj + 966) & ~0x01);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x08);
}

// The height difference is passed as zero, so a camera above or below the creature does not enter
// into the direction.
template <class L>
void Game<L>::kind70_face_camera_flat(U obj) {
  const U c = L::kCameraPosition;
  kind70_face(obj, mem.f32(c) - mem.f32(obj + 32), 0.0f, mem.f32(c + 8) - mem.f32(obj + 40));
}

template <class L>
void Game<L>::kind70_st02_approach(U obj) {
  const I step = mem.s16(obj + 96);
  // Step 0 runs on into the walking part within the same call, so even the first frame can reach
  // the bite. Steps other than 0 and 1 do nothing.
  if (step == 0) {
    camera_side_set(obj);
    kind70_st02_sub(obj);
    kind70_walk_flags_clear(obj);
    set_motion_blend(obj, 448, 0, 4);
    mem.set16(obj + 96, 1);
  } else if (step != 1) {
    return;
  }
  const I frame = mem.s16(obj + 244);
  if (frame == 30 || frame == 24) sound_cue(kStepCue);
  kind70_face_camera_flat(obj);
  // Strictly below 25: at exactly 25.0 the walk goes on.
  if (kind70_camera_distance(obj) < 25.0f) kind70_state_set(obj, kBite);
}

// Holds the creature until the thinker of its body type picks another state. A type outside the
// five groups below gets no motion and no thinker here, so nothing in this routine moves it on.
template <class L>
void Game<L>::kind70_st03_think(U obj) {
  const I type = mem.s16(obj + 204), step = mem.s16(obj + 96);
  if (step == 0) {
    camera_side_set(obj);
    kind70_face_camera(obj);
    kind70_walk_flags_clear(obj);
    if (monkey(type) || moody(type))
      set_motion_blend(obj, 448, 0, 4);
    else if (type == 18 || type == 37)
      set_motion_blend(obj, 137, 0, 4);
    else if (type == 68 || type == 87)
      set_motion_blend(obj, 123, 0, 4);
    mem.set16(obj + 96, 1);
  } else if (step != 1) {
    return;
  }
  const I frame = mem.s16(obj + 244);
  // The frame numbers belong to motion 448; the types that think in motions 137 and 123 must not
  // sound the step at them.
  if (mem.s16(obj + 208) == 448 && (frame == 30 || frame == 24)) sound_cue(kStepCue);
  if (monkey(type))
    kind70_think_monkey(obj);
  else if (type == 18)
    kind70_think_rubin(obj);
  else if (type == 37)
    kind70_think_drake(obj);
  else if (moody(type))
    kind70_think_moody(obj);
  else if (type == 68 || type == 87)
    kind70_think_kageta(obj);
}

// A choice of the monkeys' and moody's thinking: the decided flag, the state
// (the creature stops when it leaves state 3) and its status word; the state
// starts over from step 0.
template <class L>
void Game<L>::kind70_choice_set(U obj, I state, bool decided) {
  // While +816 is 1 the thinkers throw no more dice, so a decision to wait lasts until the
  // creature is closer than 25 and kind70_bite_when_close clears it. With 0 the next visit to the
  // thinking state rolls again.
  mem.set32(obj + 816, decided ? 1 : 0);
  mem.set16(obj + 92, static_cast<std::uint16_t>(state));
  if (state != 3) obj_stop(obj);
  kind70_status_set(obj, state);
  // If state 3 was kept, this zero makes kind70_st03_think repeat its set-up in the next frame,
  // turning to the camera and blending into the motion afresh.
  mem.set16(obj + 96, 0);
}

// Close to the camera the bite follows whatever was chosen.
template <class L>
void Game<L>::kind70_bite_when_close(U obj, F d) {
  if (!(d < 25.0f)) return;
  // The thinkers call this after their own choice, so it overrides one made in the same frame. At
  // distance 20 a monkey may roll wall state 6 but leaves with state and status both 4, and state
  // 4 then takes the plain leap.
  kind70_state_set(obj, kBite);
  mem.set32(obj + 816, 0);
  kind70_status_set(obj, kBite);
}

template <class L>
void Game<L>::kind70_think_monkey(U obj) {
  const F d = kind70_camera_distance(obj);
  if (mem.s32(obj + 816) == 0 && d < 60.0f) {
    const U r = rand() % 8;
    const std::uint8_t bits = mem.u8(obj + 741);
    I state = mem.s16(obj + 92);
    I decided = 1;
    if (r == 0) {
      state = kTurn;
      decided = 0;
    } else if (r != 1 && (r % 2 == 0 ? (bits & 0x04) != 0 : (bits & 0x02) != 0)) {
      state = r % 2 == 0 ? kWallX : kWallZ;
      decided = 0;
    }
    kind70_choice_set(obj, state, decided != 0);
  }
  kind70_bite_when_close(obj, d);
}

// Of the eight results 0 turns, 1 and 2 wait if quiet is set, and the rest try a throw. With too
// many knives in flight, or no player in play, the try becomes a turn.
template <class L>
void Game<L>::kind70_think_knife(U obj, bool quiet) {
  // The knife models of the two hands by body type.
  struct Knives {
    I type;
    U first, second;
  };
  static constexpr Knives kKnives[] = {{37, 384, 386}, {87, 6654, 6655}, {68, 6229, 6230}};
  const I type = mem.s16(obj + 204);
  const F d = kind70_camera_distance(obj);
  if (mem.s32(obj + 816) == 0 && d < 60.0f) {
    const U r = rand() % 8;
    // The count is shared by all creatures: type 37 throws when no knife is in the air, types 68
    // and 87 when there is at most one.
    const I limit = type == 37 ? 1 : 2;
    if (r == 0) {
      kind70_state_set(obj, kTurn);
    } else if ((r == 1 || r == 2) && quiet) {
      mem.set32(obj + 816, 1);
    } else if (mem.s32(L::kKnivesInFlight) < limit && mem.s16(L::kPlayersInPlay) != 0) {
      // +800 names the hand for kind70_st23_knife_throw: 0 leads to motion 133, 1 to motion 129,
      // and -1 means that neither node carries its knife model. With both knives present node 8
      // wins.
      mem.set32(obj + 800, static_cast<U>(-1));
      for (const Knives& k : kKnives) {
        if (k.type != type) continue;
        if (body_node_model(obj, 8) == k.first)
          mem.set32(obj + 800, 0);
        else if (body_node_model(obj, 5) == k.second)
          mem.set32(obj + 800, 1);
      }
      // Closer than 25 the bite below would replace the throw at once, so it is not chosen. A
      // creature without a knife settles to wait.
      if (d >= 25.0f && mem.s32(obj + 800) != -1)
        kind70_state_set(obj, kKnifeThrow);
      else
        mem.set32(obj + 816, 1);
    } else {
      kind70_state_set(obj, kTurn);
    }
    kind70_status_set(obj, mem.s16(obj + 92));
  }
  if (d < 25.0f) {
    kind70_state_set(obj, kBite);
    mem.set32(obj + 816, 0);
  }
}

// No decided flag here: the first frame under 60 leads out of the thinking state whatever the
// roll. Result 0 turns, 1 to 3 try a wall, 4 to 7 roll; a try with neither wall bit set also ends
// in the roll.
template <class L>
void Game<L>::kind70_think_rubin(U obj) {
  if (!(kind70_camera_distance(obj) < 60.0f)) return;
  const U r = rand() % 8;
  I state = kRoll;
  if (r == 0) {
    state = kTurn;
  } else if (r <= 3) {
    const U r2 = rand();
    const std::uint8_t bits = mem.u8(obj + 741);
    // With both bits the second number decides, and its parity runs the other way from the
    // monkeys': even gives state 7, odd gives state 6.
    if ((bits & 0x06) == 0x06)
      state = r2 % 2 == 0 ? kWallZ : kWallX;
    else if ((bits & 0x04) != 0)
      state = kWallX;
    else if ((bits & 0x02) != 0)
      state = kWallZ;
  }
  kind70_state_set(obj, state);
  kind70_status_set(obj, state);
}

template <class L>
void Game<L>::kind70_think_moody(U obj) {
  const F d = kind70_camera_distance(obj);
  if (mem.s32(obj + 816) == 0 && d < 60.0f) {
    const U s = rand() % 8;
    const std::uint8_t bits = mem.u8(obj + 741);
    I state = mem.s16(obj + 92);
    // Result 1 is the one that waits. A missing wall bit falls back to the ceiling: 4 with bit
    // 0x04 gives state 6, without it state 29.
    if (s == 0)
      state = kTurn;
    else if (s == 2 || s == 3)
      state = kCeiling;
    else if (s == 4 || s == 6)
      state = (bits & 0x04) != 0 ? kWallX : kCeiling;
    else if (s == 5 || s == 7)
      state = (bits & 0x02) != 0 ? kWallZ : kCeiling;
    kind70_choice_set(obj, state, s == 1);
  }
  kind70_bite_when_close(obj, d);
}

template <class L>
void Game<L>::kind70_think_drake(U obj) {
  kind70_think_knife(obj, false);
}

template <class L>
void Game<L>::kind70_think_kageta(U obj) {
  kind70_think_knife(obj, true);
}

template <class L>
void Game<L>::kind70_st09_turn(U obj) {
  if (mem.s16(obj + 96) == 0) {
    // Bit 0x04 stays set for the length of the turn and is dropped once the motion has ended.
    mem.set8(obj + 965, mem.u8(obj + 965) | 0x04);
    set_motion_blend(obj, 445, 0, 4);
    mem.set16(obj + 96, 1);
  }
  if (mem.s16(obj + 96) != 1 || (mem.u8(obj + 965) & kMotionEnded) == 0) return;
  sound_cue(kStepCue);
  kind70_after_hit_state(obj);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
}

template <class L>
void Game<L>::kind70_st10_stance(U obj) {
  const I type = mem.s16(obj + 204);
  if (mem.s16(obj + 96) == 0) {
    obj_stop(obj);
    if (type == 37 || type == 18) {
      set_motion_blend(obj, 135, 0, 4);
      mem.set32(obj + 80, 45);
      sound_cue(kStanceCue);
    } else if (monkey(type)) {
      set_motion_blend(obj, (rand() & 1) != 0 ? 417 : 434, 0, 4);
      mem.set32(obj + 80, 999);
    } else if (moody(type)) {
      set_motion_blend(obj, 331, 0, 4);
      mem.set32(obj + 80, 999);
    }
    mem.set16(obj + 96, 1);
  }
  if (mem.s16(obj + 96) == 1) {
    const I motion = mem.s16(obj + 208), frame = mem.s16(obj + 244);
    if (monkey(type) && ((motion == 417 && frame == 9) || (motion == 434 && frame == 30))) sound_cue(kMonkeyCue);
    bool stays = false;
    if ((mem.u8(obj + 965) & kMotionEnded) == 0) {
      const I left = mem.s32(obj + 80);
      mem.set32(obj + 80, static_cast<U>(left - 1));
      // Whichever comes first ends the stance, the motion or the count in +80. From 45 the values
      // 45 down to 2 hold it for 44 calls, and the 45th, reading 1, leaves.
      stays = left >= 2;
    }
    if (!stays) kind70_after_hit_state(obj);
  }
  kind70_face_camera(obj);
}

// ---- Bites.

template <class L>
void Game<L>::kind70_arc_to(U obj, F x, F y, F z, I frames) {
  // The arc starts from where the creature is at this moment, so a caller that also moves it must
  // do so before this call.
  jump_arc_set(obj, mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), fbits(x), fbits(y), fbits(z), frames);
}

template <class L>
void Game<L>::kind70_st04_wall(U obj) {
  // +92 already holds 4 here, so the status is what still tells a leap from a wall from a plain
  // one.
  const I status = kind70_status(obj);
  if (mem.s16(obj + 96) == 0) {
    if (status == kWallZ)
      set_motion_blend(obj, 428, 0, 4);
    else if (status == kWallX)
      set_motion_blend(obj, 429, 0, 4);
    else
      set_motion(obj, (rand() & 1) != 0 ? 417 : 433);
    obj_stop(obj);
    mem.set16(obj + 96, 1);
  }
  if (mem.s16(obj + 96) == 1) {
    pick_target_player(obj);
    const std::uint8_t seat = mem.u8(obj + 744);
    // With no seat yet, step 1 is tried again in the next frame. The test has to stand before the
    // mark, since 0xFF is no index into the seats.
    if (seat == 0xFF) return;
    mem.set8(L::kSeatTargets + seat, 1);
    kind70_wall_attack_target(obj);
    mem.set16(obj + 96, 2);
  }
  if (mem.s16(obj + 96) != 2) return;
  if (status == kWallX) {
    set_motion(obj, 425);
  } else if (status == kWallZ) {
    set_motion(obj, 426);
  } else {
    kind70_face_camera(obj);
    set_motion(obj, 443);
  }
  sound_cue(kBiteCue);
  // The new state starts just after the leap motion has been set, and both bite states wait for a
  // frame of it before they leave the ground.
  kind70_state_set(obj, mem.s16(obj + 100) == 7 ? kClingBite : kLeapBite);
}

// Steps 0 to 3 are common: take-off, leap, bite and fall. Types accepted by walker() then go home
// on foot in steps 7 to 9, the others by a leap in steps 4 to 6. The steps are separate ifs, so
// one that ends with next() runs on into the following one in the same call.
template <class L>
void Game<L>::kind70_st05_bite(U obj) {
  const I status = kind70_status(obj);
  const bool fromWall = status == kWallX || status == kWallZ;
  const auto step = [&] { return mem.s16(obj + 96); };
  const auto next = [&] { mem.set16(obj + 96, static_cast<std::uint16_t>(step() + 1)); };
  // Read as signed, so 0xFF becomes -1 and is rejected by seatInPlay with everything else but 0
  // and 1.
  const auto seat = [&] { return static_cast<I>(static_cast<std::int8_t>(mem.u8(obj + 744))); };
  const auto seatInPlay = [&] { return seat() == 0 || seat() == 1; };
  const F floor = mem.f32(L::kDefaultFloor);
  if (step() == 0) {
    if (mem.s16(obj + 244) < 8) return;
    kind70_arc_to(obj, mem.f32(obj + 928), mem.f32(obj + 932), mem.f32(obj + 936), 23);
    next();
  }
  if (step() == 1) {
    // A leap from a wall hits in the air, at frame 27; a plain one hits in step 2, after the arc
    // has ended. The fromWall tests keep one leap from using both.
    if (fromWall && mem.s16(obj + 244) == 27 && seatInPlay()) player_hit(seat(), 1, 0);
    if (jump_arc_velocity(obj) != 1) return;
    set_motion_blend(obj, 430, 0, 4);
    next();
  }
  if (step() == 2) {
    if (!fromWall && seatInPlay()) player_hit(seat(), 1, 1);
    kind70_arc_to(obj, mem.f32(obj + 916), floor, mem.f32(obj + 924), 49);
    set_motion_blend(obj, 410, 0, 4);
    next();
  }
  if (step() == 3) {
    if (jump_arc_velocity(obj) != 1) return;
    sound_cue(kStepCue);
    kind70_seat_release(obj);
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kBiteLeap);
    mem.setf32(obj + 36, floor);
    if (walker(mem.s16(obj + 204))) {
      mem.set16(obj + 96, 7);
      return;
    }
    set_motion(obj, 445);
    next();
  }
  if (step() == 4) {
    // Motion 445 has to reach frame 13 before the arc home begins, and frame 57 in step 6 before
    // the stance takes over.
    if (mem.s16(obj + 244) < 13) return;
    kind70_arc_to(obj, mem.f32(obj + 940), mem.f32(obj + 944), mem.f32(obj + 948), 36);
    next();
  }
  if (step() == 5) {
    if (jump_arc_velocity(obj) != 1) return;
    sound_cue(kStepCue);
    next();
  }
  if (step() == 6) {
    if (mem.s16(obj + 244) < 57) return;
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
    mem.setf32(obj + 36, floor);
    kind70_state_set(obj, kStance);
    return;
  }
  if (step() == 7) {
    set_motion_blend(obj, 118, 0, 4);
    mem.set8(obj + 966, mem.u8(obj + 966) & ~0x01);
    mem.set8(obj + 965, static_cast<std::uint8_t>((mem.u8(obj + 965) & ~0x04) | 0x08));
    mem.setf32(obj + 36, floor);
    next();
  }
  if (step() == 8) {
    if ((mem.u8(obj + 965) & kMotionEnded) != 0) sound_cue(kStepCue);
    const I frame = mem.s16(obj + 244);
    // Ground is covered in frames 8 to 26 of the motion. Outside them the speed is zeroed, or the
    // last one would carry the creature on.
    if (frame < 8 || frame > 26) {
      mem.setf32(obj + 120, 0.0f);
      mem.setf32(obj + 128, 0.0f);
      return;
    }
    const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
    const F hx = mem.f32(obj + 940), hz = mem.f32(obj + 948);
    const auto v = kind70_unit(hx - x, mem.f32(obj + 944) - y, hz - z);
    // The height counts in the unit vector but is then dropped. A home 30 and 40 away on the level
    // gives 0.6 and 0.8, so speeds of 2.4 and 3.2, four units in all.
    velocity_set(obj, {v[0] * 4.0f, 0.0f, v[2] * 4.0f});
    // The vector points from home to the creature, against the movement, so it goes home
    // backwards.
    kind70_face(obj, x - hx, y, z - hz);
    // One move covers up to 4 units, so within 4 on both axes the creature is put exactly on its
    // home place instead of stepping past it.
    if (std::abs(x - hx) > 4.0f || std::abs(z - hz) > 4.0f) return;
    mem.setf32(obj + 120, 0.0f);
    mem.setf32(obj + 128, 0.0f);
    mem.setf32(obj + 32, hx);
    mem.setf32(obj + 40, hz);
    next();
  }
  if (step() == 9) {
    if ((mem.u8(obj + 965) & kMotionEnded) == 0) return;
    kind70_face_camera_flat(obj);
    sound_cue(kStepCue);
    kind70_state_set(obj, kStance);
    kind70_walk_flags_clear(obj);
  }
}

// The unit vector of (x, y, z): the host's fast inverse square root, or the
// coprocessor's function 12.
template <class L>
auto Game<L>::kind70_unit(F x, F y, F z) -> std::array<F, 3> {
  if (pc_path()) {
    const F inv = 1.0f / pc_fast_sqrt(x * x + y * y + z * z);
    return {x * inv, y * inv, z * inv};
  }
  const Gxu::Out out = gx(12, {fbits(x), fbits(y), fbits(z)});
  return {out.f(0), out.f(1), out.f(2)};
}

template <class L>
void Game<L>::kind70_st17_bite_b(U obj) {
  const auto step = [&] { return mem.s16(obj + 96); };
  // The value is tested before it is lowered, so a count of n holds for n + 1 calls: 25 in step 2
  // gives 26 waiting calls, and 0 in step 3 gives one.
  const auto countDown = [&] {
    const I left = mem.s32(obj + 80);
    mem.set32(obj + 80, static_cast<U>(left - 1));
    return left >= 0;
  };
  if (step() == 0) {
    if (mem.s16(obj + 244) < 6) return;
    kind70_arc_to(obj, mem.f32(obj + 928), mem.f32(obj + 932), mem.f32(obj + 936), 23);
    mem.set32(obj + 88, mem.u32(obj + 88) | kBiteLeap);
    mem.set16(obj + 96, 1);
  }
  if (step() == 1) {
    if (jump_arc_velocity(obj) != 1) return;
    mem.set32(obj + 80, 25);
    set_motion_blend(obj, 430, 0, 8);
    mem.set16(obj + 96, 2);
  }
  if (step() == 2) {
    if (countDown()) return;
    const I seat = static_cast<std::int8_t>(mem.u8(obj + 744));
    if (seat == 0 || seat == 1) player_hit(seat, 1, 1);
    mem.set32(obj + 80, 0);
    mem.set16(obj + 96, 3);
  }
  if (step() == 3) {
    // The aim point is worked out again in each frame of the cling and the creature is put on it.
    // This has to come before the count is tested, because the arc home starts from the position
    // written here.
    kind70_wall_attack_target(obj);
    for (U k = 0; k < 12; k += 4) mem.set32(obj + 32 + k, mem.u32(obj + 928 + k));
    if (countDown()) return;
    kind70_arc_to(obj, mem.f32(obj + 940), mem.f32(obj + 944), mem.f32(obj + 948), 49);
    set_motion_blend(obj, 410, 0, 8);
    mem.set16(obj + 96, 4);
  }
  if (step() != 4 || jump_arc_velocity(obj) != 1) return;
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kBiteLeap);
  kind70_seat_release(obj);
  mem.setf32(obj + 36, mem.f32(obj + 944));
  // Back to state 4 and not to the stance, so the creature picks a seat and bites again with no
  // thinking in between.
  kind70_state_set(obj, kBite);
  mem.set8(obj + 965, mem.u8(obj + 965) & ~0x04);
}

// The members are templates defined in this source file, so other files can link to them only
// through these instantiations; a member added above needs its own line here.
template void Game<A>::kind70_state_set(U, I);
template void Game<A>::kind70_walk_flags_clear(U);
template void Game<A>::kind70_face_camera_flat(U);
template void Game<A>::kind70_st02_approach(U);
template void Game<A>::kind70_st03_think(U);
template void Game<A>::kind70_choice_set(U, I, bool);
template void Game<A>::kind70_bite_when_close(U, F);
template void Game<A>::kind70_think_monkey(U);
template void Game<A>::kind70_think_knife(U, bool);
template void Game<A>::kind70_think_rubin(U);
template void Game<A>::kind70_think_moody(U);
template void Game<A>::kind70_think_drake(U);
template void Game<A>::kind70_think_kageta(U);
template void Game<A>::kind70_st09_turn(U);
template void Game<A>::kind70_st10_stance(U);
template void Game<A>::kind70_arc_to(U, F, F, F, I);
template void Game<A>::kind70_st04_wall(U);
template void Game<A>::kind70_st05_bite(U);
template auto Game<A>::kind70_unit(F, F, F) -> std::array<F, 3>;
template void Game<A>::kind70_st17_bite_b(U);

}  // namespace vesk::port

// The common enemy AI: the state machine by which a fighting enemy walks up
// to the players, waits its turn in the attack place table, picks an attack,
// strikes a seat, backs off and waits again; the frame's turn toward the
// target point and move; and the motion upkeep after a hit reaction or at
// the end of a motion.
#include <cmath>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

// Null means no hold. Otherwise the function is asked with the enemy's address, and true makes
// enemy_ai_pick_target refuse a target for that frame.
std::atomic<bool (*)(std::uint32_t)> gAttackHold{nullptr};

namespace {

using U = std::uint32_t;
using I = std::int32_t;

// Row 0 is standing, 1 walking, 2 walking at walk level 1, 3 backing off and 4 the strike, whose
// motion comes from the attack record while its speed comes from here.
constexpr U kMotionRows = 0xC6B60;    // [type][set-up]: rows of (motion, walk speed)
constexpr U kWalkByLevel = 0x757B8;   // walk motion by walk level
constexpr U kStandByLevel = 0x757D8;  // stand motion by walk level
constexpr U kAttackRows = 0xC6D30;    // [type][set-up]: rows of 10 attack numbers by attack level
// As read below, a record holds the strike motion at 0, the closing-in motion at 4 and speed at 8,
// the reach at 12, the frame of the hit at 16, a value for player_hit at 20 and a mask at 21.
constexpr U kAttacks = 0xC6F10;       // [type][set-up]: 24-byte attack records
constexpr U kHurtChance = 0x765F0;    // percent, by creature type and chapter

// Record fields.
constexpr U kFlags = 88, kState = 92, kMotionIndex = 96, kSetup = 100, kType = 204, kMotion = 208;
constexpr U kMotionFrame = 244, kAttackMode = 740, kAttack = 741, kPlace = 743, kTarget = 744, kDelay = 748;
constexpr U kAttackAtOnce = 772, kWalkLevel = 816, kTargetMode = 820, kWantedPlace = 824, kTargetPoint = 928;
constexpr U kMotionFlags = 965, kPlayerPoint = 188;
constexpr U kHitReaction = 1u << 28, kUninterruptible = 1u << 31, kRouteEnemy = 1u << 21;
constexpr U kMotionEnded = 0x10, kHurtGait = 0x20;

// AI states.
enum : I { kArrive = 1, kQueue, kApproach, kWaitPlace, kAtPlace, kWaitAttack, kCloseIn, kStrike, kBackOff };

// The word at table[type][set-up].
U typeSetupTable(Mem& mem, U table, U obj) {
  const U byType = mem.u32(table + 4 * static_cast<U>(mem.s16(obj + kType)));
  return mem.u32(byType + 4 * static_cast<U>(mem.s16(obj + kSetup)));
}

U rowAddress(Mem& mem, U obj, I row) {
  return typeSetupTable(mem, kMotionRows, obj) + 8 * static_cast<U>(row);
}

U rowMotion(Mem& mem, U obj, I row) { return mem.u32(rowAddress(mem, obj, row)); }

}  // namespace

// From walk level 2 up, the level tables replace rows 0 and 1 of the type. Other rows are kept, so
// an enemy backing off on row 3 looks the same at any level.
template <class L>
std::uint32_t walkMotion(Mem& mem, std::uint32_t enemy) {
  const I level = mem.s32(enemy + kWalkLevel), index = mem.s16(enemy + kMotionIndex);
  if (level >= 2 && index == 1) return mem.u32(kWalkByLevel + 4 * static_cast<U>(level));
  if (level >= 2 && index == 0) return mem.u32(kStandByLevel + 4 * static_cast<U>(level));
  return rowMotion(mem, enemy, index);
}
template std::uint32_t walkMotion<A>(Mem&, std::uint32_t);

namespace pm {

// Finds the two inputs of enemy_turn_step: the wanted heading, and the cosine between the facing
// and the direction to the target. Height plays no part in the direction, as its y is passed as 0.
std::int32_t enemy_turn(std::int32_t heading, const std::array<float, 3>& position,
                        const std::array<float, 3>& target, bool backwards, bool steady) {
  Matrix turn;
  turn.rotate_y(static_cast<U>(heading));
  const auto axis = turn.apply(0, 0, 10);
  const float dx = target[0] - position[0], dz = target[2] - position[2];
  // Headings are 16-bit with 0x8000 as half a turn. An atan2 result of 0x400 becomes -0x4000,
  // which the mask turns into 0xC000.
  const I want = (-16 * atan2(dx, dz)) & 0xFFFF;
  return enemy_turn_step(heading, want, vec_cos(axis[0], axis[1], axis[2], dx, 0, dz), backwards, steady);
}

// Closes a fraction of the gap that shrinks as the target lies further off the facing. Going
// forwards, a cosine of 1 gives k = 0 and the whole gap, 0.5 gives k = 30 and a 31st, and 0 or
// less gives a 61st.
std::int32_t enemy_turn_step(std::int32_t heading, std::int32_t want, float c, bool backwards, bool steady) {
  // A cosine rounded above 1 counts as 1: a negative k would overshoot.
  float k = c <= 0 ? 60.0f : c >= 1 ? 0.0f : (1.0f - c) * 60.0f;
  // With a floor of 4, a steady turn covers at most a fifth of the gap forwards and a 17th
  // backwards, so it never snaps to the target.
  if (steady && k < 4) k = 4;
  if (!backwards) {
    // The 16-bit cast picks the shorter way round: from 0xFF00 to 0x0100 the difference is +0x200,
    // not almost a full turn back.
    const auto s = static_cast<std::int16_t>(static_cast<U>(want) - static_cast<U>(heading));
    return util::truncToInt32(static_cast<float>(heading) + static_cast<float>(s) / (k + 1));
  }
  // Backwards, it is the back that is turned toward the wanted heading. Flipping 0x8000 gives the
  // back's heading, and flipping it again at the end returns the front's.
  const I back = (heading & 0xFFFF) ^ 0x8000;
  const auto s = static_cast<std::int16_t>(static_cast<U>(want) - static_cast<U>(back));
  return (util::truncToInt32(static_cast<float>(back) + static_cast<float>(s) / (4 * k + 1)) & 0xFFFF) ^ 0x8000;
}

}  // namespace pm

template <class L>
typename Game<L>::U Game<L>::enemy_motion_row(U obj, I row) {
  return rowMotion(mem, obj, row);
}

// Both ways measure on the floor plane only, so an enemy above or below its target point counts as
// near it.
template <class L>
typename Game<L>::F Game<L>::enemy_distance(F x1, F z1, F x2, F z2) {
  if (pc_path()) return pm::fast_sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
  return floor_distance(x1, z1, x2, z2);
}

template <class L>
typename Game<L>::F Game<L>::floor_distance(F x1, F z1, F x2, F z2) {
  return gx(31, {fbits(x1), 0, fbits(z1), fbits(x2), 0, fbits(z2)}).f(0);
}

// The same turn as pm::enemy_turn with its vectors worked out through gx. Both end in
// enemy_turn_step, so a change to the turning rate belongs there.
template <class L>
void Game<L>::enemy_turn_a(U obj, bool backwards, bool steady) {
  const I heading = sword(obj + 48);
  Gxu::Out out;
  gx(33);
  gx(21, {static_cast<U>(heading)});
  out = gx(26, {0, 0, fbits(10)});
  gx(6);
  const F ax = out.f(0), ay = out.f(1), az = out.f(2);
  const F dx = mem.f32(obj + kTargetPoint) - mem.f32(obj + 32), dz = mem.f32(obj + kTargetPoint + 8) - mem.f32(obj + 40);
  const I want = static_cast<I>(gx(15, {fbits(dx), 0, fbits(dz)}).words[0]) & 0xFFFF;
  const F c = gx(137, {fbits(ax), fbits(ay), fbits(az), fbits(dx), 0, fbits(dz)}).f(0);
  setword(obj + 48, pm::enemy_turn_step(heading, want, c, backwards, steady));
}

template <class L>
typename Game<L>::U Game<L>::enemy_ai_stand_motion(U obj) {
  const I level = sword(obj + kWalkLevel);
  return level > 1 ? mem.u32(kStandByLevel + 4 * static_cast<U>(level)) : rowMotion(mem, obj, 0);
}

// Walk level 1 uses row 2 and every other level index 1, which from level 2 up only supplies the
// speed, as the motion comes from the level table. The blend's third argument is drawn from 0 to
// 9, where the other blends here pass 0.
template <class L>
void Game<L>::enemy_ai_walk_start(U obj) {
  const I level = sword(obj + kWalkLevel);
  mem.set16(obj + kMotionIndex, level == 1 ? 2 : 1);
  const U motion =
      level > 1 ? mem.u32(kWalkByLevel + 4 * static_cast<U>(level)) : rowMotion(mem, obj, mem.s16(obj + kMotionIndex));
  set_motion_blend(obj, motion, static_cast<I>(rand() % 10), 10);
}

// Takes row 0 of the type whatever the walk level is, unlike enemy_ai_stand_motion.
template <class L>
void Game<L>::enemy_ai_stand_at_place(U obj) {
  mem.set16(obj + kMotionIndex, 0);
  mem.set16(obj + kState, kWaitAttack);
  set_motion_blend(obj, rowMotion(mem, obj, 0), 0, 10);
}

// On refusal the result is 255 and ok is false, so callers must test ok before using the seat as
// an index. With one player in play the seat is the lone one; otherwise the enemy's place number
// is the seat, so place 1 goes for seat 1. The seat is not marked here, which is left to
// enemy_ai_mark_target.
template <class L>
typename Game<L>::I Game<L>::enemy_ai_pick_target(U obj, bool& ok) {
  ok = false;
  // Loaded once, so the pointer tested is the pointer called even if another thread changes it in
  // between.
  const auto hold = gAttackHold.load();
  if (hold != nullptr && hold(obj)) return 255;
  const I seat = mem.s16(L::kPlayersInPlay) == 1 ? mem.s8(L::kLoneSeat) : mem.s8(obj + kPlace);
  if (mem.u8(L::kSeatTargets + static_cast<U>(seat)) != 0) return 255;
  ok = true;
  return seat;
}

template <class L>
void Game<L>::enemy_ai_pick_attack(U obj) {
  const U r = rand();
  const U rows = typeSetupTable(mem, kAttackRows, obj);
  // The low three bits of the mode choose a row of ten and the draw a column: mode 3 with r = 0x57
  // gives column 5, so byte 35.
  mem.set8(obj + kAttack, mem.u8(rows + 10 * (mem.u8(obj + kAttackMode) & 7u) + (r >> 4) % 10));
}

template <class L>
typename Game<L>::U Game<L>::enemy_ai_attack_record(U obj) {
  return typeSetupTable(mem, kAttacks, obj) + static_cast<U>(24 * mem.s8(obj + kAttack));
}

// The kStrike state alone already keeps hit reactions out. The mark also holds back the set-up
// fall-back in enemy_main, and enemy_ai_motion clears it when the strike motion ends.
template <class L>
void Game<L>::enemy_ai_strike(U obj, bool mark) {
  set_motion_blend(obj, mem.u32(enemy_ai_attack_record(obj)), 0, 5);
  mem.set16(obj + kState, kStrike);
  mem.set16(obj + kMotionIndex, 4);
  if (mark) mem.set32(obj + kFlags, mem.u32(obj + kFlags) | kUninterruptible);
  enemy_voice(obj, 3);
}

// The mark keeps other enemies off the seat until the strike motion ends or enemy_seat_release
// runs. The seat is also kept in the enemy, since both need it to find the mark again.
template <class L>
void Game<L>::enemy_ai_mark_target(U obj, I seat) {
  mem.set8(obj + kTarget, static_cast<std::uint8_t>(seat));
  mem.set8(L::kSeatTargets + static_cast<U>(seat), 1);
}

template <class L>
void Game<L>::enemy_ai_motion_set(U obj, U motion) {
  // A motion already playing is not restarted. The record holds 16 bits of the motion number, so
  // the comparison is cut to 16 bits too.
  if (static_cast<std::int16_t>(motion) != mem.s16(obj + kMotion)) set_motion_blend(obj, motion, 0, 5);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kHitReaction);
}

// Keeps the target point on a moving player: mode 1 follows the lone seat, mode 2 the seat
// numbered by the wanted place. In other modes the point stays where it was put.
template <class L>
void Game<L>::kind11_leap_move(U obj) {
  const I mode = sword(obj + kTargetMode);
  if (mode != 1 && mode != 2) return;
  const I seat = mode == 2 ? sword(obj + kWantedPlace) : mem.s8(L::kLoneSeat);
  const U point = mem.u32(player_rec(seat) + kPlayerPoint);
  mem.setf32(obj + kTargetPoint, mem.f32(point + 32));
  mem.setf32(obj + kTargetPoint + 8, mem.f32(point + 40));
}

// The usual path is arrive, perhaps queue, approach, take a place, close in if out of reach,
// strike, back off and wait for the next attack. The step from kStrike to kBackOff is made in
// enemy_ai_motion, when the strike motion ends. Every state runs the turn and move at the end,
// except when a route enemy removes itself.
template <class L>
void Game<L>::enemy_ai(U obj) {
  // Measured when called, so it has to come after kind11_leap_move has renewed the target point.
  const auto d = [&] {
    return enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(obj + kTargetPoint),
                          mem.f32(obj + kTargetPoint + 8));
  };
  const auto standStep = [&] {
    mem.set16(obj + kMotionIndex, 0);
    set_motion_blend(obj, enemy_ai_stand_motion(obj), 0, 10);
  };
  const I playersInPlay = mem.s16(L::kPlayersInPlay);
  const bool shaking = mem.u32(L::kShakeTimer) != 0;
  switch (mem.s16(obj + kState)) {
    case kArrive:
      kind11_leap_move(obj);
      if (sword(obj + kDelay) != 0 || d() > 70) break;
      // Places 0 to 3 may come closer; higher ones stop at this distance until their place number
      // drops to 3 or less.
      if (mem.s8(obj + kPlace) > 3) {
        mem.set16(obj + kState, kQueue);
        standStep();
      } else {
        mem.set16(obj + kState, kApproach);
      }
      break;
    case kQueue:
      kind11_leap_move(obj);
      if (mem.s8(obj + kPlace) > 3) break;
      mem.set16(obj + kState, kApproach);
      enemy_ai_walk_start(obj);
      break;
    case kApproach:
      kind11_leap_move(obj);
      if (d() > 40) break;
      if (enemy_attack_slot_take(obj) != 0) {
        mem.set16(obj + kState, kAtPlace);
      } else {
        mem.set16(obj + kState, kWaitPlace);
        standStep();
      }
      break;
    case kWaitPlace:
      enemy_target_distance(obj);
      if (enemy_attack_slot_take(obj) == 0) break;
      mem.set16(obj + kState, kAtPlace);
      enemy_ai_walk_start(obj);
      break;
    case kAtPlace: {
      kind11_leap_move(obj);
      const F dist = d();
      if (dist > 25) break;
      bool ok;
      const I seat = enemy_ai_pick_target(obj, ok);
      // An enemy that may not attack now still keeps its place and goes on to kWaitAttack, where
      // it tries again.
      if (!ok || shaking || playersInPlay == 0) {
        enemy_ai_stand_at_place(obj);
        break;
      }
      if (mem.u32(obj + kAttackAtOnce) != 0) {
        // enemy_ai_pick_attack also draws once, so both branches move the random sequence on by
        // one.
        rand();  // drawn and not used
        mem.set32(obj + kAttackAtOnce, 0);
        mem.set8(obj + kAttack, 7);
      } else {
        enemy_ai_pick_attack(obj);
      }
      const U attack = enemy_ai_attack_record(obj);
      if (dist > mem.f32(attack + 12)) {
        if (static_cast<std::int16_t>(mem.u32(attack + 4)) != mem.s16(obj + kMotion))
          set_motion_blend(obj, mem.u32(attack + 4), 0, 10);
        mem.set16(obj + kState, kCloseIn);
      } else {
        enemy_ai_strike(obj, false);
      }
      enemy_ai_mark_target(obj, seat);
      break;
    }
    case kWaitAttack: {
      enemy_target_distance(obj);
      // Moving up to the wanted place when it is free; places outside the
      // table are never touched.
      const I wanted = sword(obj + kWantedPlace), held = mem.s8(obj + kPlace);
      const U wantedPlace = L::kAttackPlaces + 20 * static_cast<U>(wanted);
      // The 20-byte entries hold a taken mark at 0 and the owner at 4. With place 2 held and place
      // 0 wanted and free, entry 2 is cleared and entry 0 gets the mark and this enemy. This comes
      // before the target is picked, because the place number can decide the seat.
      const bool inTable = wanted >= 0 && wanted < 13 && held >= 0 && held < 13;
      if (inTable && held != wanted && mem.u8(wantedPlace) == 0) {
        const U heldPlace = L::kAttackPlaces + 20 * static_cast<U>(held);
        mem.set8(heldPlace, 0);
        mem.set32(heldPlace + 4, 0);
        mem.set8(wantedPlace, 1);
        mem.set32(wantedPlace + 4, obj);
        mem.set8(obj + kPlace, static_cast<std::uint8_t>(wanted));
      }
      const F dist = d();
      bool ok;
      const I seat = enemy_ai_pick_target(obj, ok);
      const U r = rand();
      // A lone player is attacked from place 1 only while no other enemy
      // lives, unless the script allows both places.
      const bool second = playersInPlay == 1 && mem.s8(obj + kPlace) == 1 && mem.u8(L::kBothPlacesAttack) == 0 &&
                          mem.s16(L::kLiveEnemies) > 1;
      // The draw gives a waiting enemy one chance in 32 each frame. It is made even when another
      // condition forbids the attack.
      if ((r >> 4) % 32 != 1 || !ok || shaking || playersInPlay == 0 || second) break;
      enemy_ai_pick_attack(obj);
      const U attack = enemy_ai_attack_record(obj);
      if (dist > mem.f32(attack + 12)) {
        set_motion_blend(obj, mem.u32(attack + 4), 0, 10);
        mem.set16(obj + kState, kCloseIn);
        // The enemy was standing on row 0 here, so the index moves to the walking row; the closing
        // speed itself comes from the attack record.
        mem.set16(obj + kMotionIndex, 1);
      } else {
        enemy_ai_strike(obj, true);
      }
      enemy_ai_mark_target(obj, seat);
      break;
    }
    case kCloseIn:
      kind11_leap_move(obj);
      if (d() <= mem.f32(enemy_ai_attack_record(obj) + 12)) enemy_ai_strike(obj, true);
      break;
    case kStrike: {
      kind11_leap_move(obj);
      const U attack = enemy_ai_attack_record(obj);
      // The hit lands on this single frame of the strike motion, so one strike hits once at most.
      if (mem.s16(obj + kMotionFrame) != mem.s32(attack + 16)) break;
      const U mask = mem.u8(attack + 21);
      // The strike does nothing when the mode has all the mask's bits: mask 3 misses at mode 3 but
      // hits at mode 1. A mask of 0 never hits, and a mask with a bit above 7 always does.
      if ((mem.u8(obj + kAttackMode) & mask & 7) == mask) break;
      const I seat = mem.s8(obj + kTarget);
      if ((mem.u32(obj + kFlags) & kRouteEnemy) != 0) {
        player_hit(seat, 0, mem.s8(attack + 20));
        // Returning here skips the turn and move, since the enemy's parts have been freed.
        return kind10_remove(obj);
      }
      player_hit(seat, 1, mem.s8(attack + 20));
      break;
    }
    case kBackOff: {
      // The camera stands in for the player when the number in play is neither 1 nor 2.
      F px = mem.f32(L::kCameraPosition), pz = mem.f32(L::kCameraPosition + 8);
      if (playersInPlay == 1 || playersInPlay == 2) {
        const I seat = playersInPlay == 1 ? mem.s8(L::kLoneSeat) : sword(obj + kWantedPlace);
        const U point = mem.u32(player_rec(seat) + kPlayerPoint);
        px = mem.f32(point + 32);
        pz = mem.f32(point + 40);
      }
      if (enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), px, pz) < 25) break;
      enemy_ai_stand_at_place(obj);
      // While backing off, the point was the enemy's own place. Setting it to the player makes the
      // standing enemy face the player again.
      mem.setf32(obj + kTargetPoint, px);
      mem.setf32(obj + kTargetPoint + 4, 0);
      mem.setf32(obj + kTargetPoint + 8, pz);
      break;
    }
    default: break;
  }
  enemy_ai_tail(obj);
}

template <class L>
void Game<L>::enemy_turn_toward(U obj, bool backwards, bool hostSteady) {
  if (!pc_path()) return enemy_turn_a(obj, backwards, false);
  const std::array<F, 3> position{mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40)};
  const std::array<F, 3> target{mem.f32(obj + kTargetPoint), mem.f32(obj + kTargetPoint + 4),
                                mem.f32(obj + kTargetPoint + 8)};
  setword(obj + 48, pm::enemy_turn(sword(obj + 48), position, target, backwards, hostSteady));
}

template <class L>
void Game<L>::enemy_ai_tail(U obj) {
  // While the delay runs the enemy walks straight ahead on its present heading. Only the turn
  // waits, not the move.
  if (sword(obj + kDelay) != 0) {
    setword(obj + kDelay, sword(obj + kDelay) - 1);
  } else {
    enemy_turn_toward(obj, mem.s16(obj + kMotionIndex) == 3, true);
  }
  // This uses the state chosen earlier in the same frame, so an enemy that has just begun closing
  // in moves at the attack's speed at once.
  const F speed = mem.s16(obj + kState) == kCloseIn ? mem.f32(enemy_ai_attack_record(obj) + 8)
                                                     : mem.f32(rowAddress(mem, obj, mem.s16(obj + kMotionIndex)) + 4);
  if (speed == 0) return;
  gx(33);
  gx(21, {mem.u32(obj + 48)});
  const Gxu::Out step = gx(26, {0, 0, fbits(speed)});
  gx(6);
  mem.setf32(obj + 32, mem.f32(obj + 32) + step.f(0));
  mem.setf32(obj + 40, mem.f32(obj + 40) + step.f(2));
}

// Acts in two parts: a reacting enemy may fall into the walk of level 1 at once, and the rest
// waits for the end of the current motion. Without it the kHitReaction bit would stay set and the
// reaction would not give way to the state's motion.
template <class L>
void Game<L>::enemy_ai_motion(U obj) {
  const I state = mem.s16(obj + kState);
  const auto reaction = [&] { return (mem.u32(obj + kFlags) & kHitReaction) != 0; };
  const auto endReaction = [&] { mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kHitReaction); };
  if ((mem.u8(obj + kMotionFlags) & kHurtGait) != 0 && reaction()) {
    const U r = rand();
    const U chance = mem.u8(kHurtChance + 4 * static_cast<U>(mem.s16(obj + kType)) + static_cast<U>(mem.s8(L::kChapter)));
    // A chance of 30 passes for remainders 0 to 29. Level 1 replaces any higher level, and in
    // states that are not walking up it shows only at the next walk.
    if (r % 100 < chance) {
      setword(obj + kWalkLevel, 1);
      if (state == kArrive || state == kApproach || state == kAtPlace) {
        mem.set16(obj + kMotionIndex, 2);
        set_motion_blend(obj, rowMotion(mem, obj, 2), 0, 5);
        endReaction();
      }
    }
  }
  if ((mem.u8(obj + kMotionFlags) & kMotionEnded) == 0 || state < kArrive || state > kBackOff) return;
  switch (state) {
    case kArrive:
    case kApproach:
      if (!reaction()) break;
      // Blended in even if the same motion is already playing, unlike enemy_ai_motion_set.
      set_motion_blend(obj, walkMotion<L>(mem, obj), 0, 5);
      endReaction();
      break;
    case kQueue:
    case kWaitPlace:
      if (reaction()) enemy_ai_motion_set(obj, walkMotion<L>(mem, obj));
      break;
    case kCloseIn:
      if (reaction()) enemy_ai_motion_set(obj, mem.u32(enemy_ai_attack_record(obj) + 4));
      break;
    // Needs no reaction: the end of the strike motion itself frees the seat for other enemies,
    // drops the mark and sends the enemy back.
    case kStrike: {
      const I seat = mem.s8(obj + kTarget);
      mem.set8(L::kSeatTargets + static_cast<U>(seat), 0);
      mem.set8(obj + kTarget, 0xFF);
      mem.set16(obj + kState, kBackOff);
      mem.set16(obj + kMotionIndex, 3);
      mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kUninterruptible);
      set_motion_blend(obj, rowMotion(mem, obj, 3), 0, 10);
      const U place = L::kAttackPlaces + 20 * static_cast<U>(mem.s8(obj + kPlace));
      // The place's own point becomes the target, and row 3 makes enemy_ai_tail turn the back
      // toward it.
      mem.setf32(obj + kTargetPoint, mem.f32(place + 8));
      mem.setf32(obj + kTargetPoint + 8, mem.f32(place + 16));
      break;
    }
    default:  // at the place, waiting to attack, backing off
      if (reaction()) enemy_ai_motion_set(obj, rowMotion(mem, obj, mem.s16(obj + kMotionIndex)));
      break;
  }
}

template Game<A>::U Game<A>::enemy_motion_row(U, I);
template Game<A>::F Game<A>::enemy_distance(F, F, F, F);
template Game<A>::F Game<A>::floor_distance(F, F, F, F);
template void Game<A>::enemy_turn_a(U, bool, bool);
template Game<A>::U Game<A>::enemy_ai_stand_motion(U);
template void Game<A>::enemy_ai_walk_start(U);
template void Game<A>::enemy_ai_stand_at_place(U);
template Game<A>::I Game<A>::enemy_ai_pick_target(U, bool&);
template void Game<A>::enemy_ai_pick_attack(U);
template Game<A>::U Game<A>::enemy_ai_attack_record(U);
template void Game<A>::enemy_ai_strike(U, bool);
template void Game<A>::enemy_ai_mark_target(U, I);
template void Game<A>::enemy_ai_motion_set(U, U);
template void Game<A>::kind11_leap_move(U);
template void Game<A>::enemy_ai(U);
template void Game<A>::enemy_turn_toward(U, bool, bool);
template void Game<A>::enemy_ai_tail(U);
template void Game<A>::enemy_ai_motion(U);

}  // namespace vesk::port

// The dogs of kind 97: the entry with its pack record, the pack list, the
// motions by state, the frame with its hits, death and dust; the four states
// (bite, wait, approach, circle) and the places and choices they share; the
// steering, knockback and leap geometry; the five entrances.
#include <cmath>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// Both tables hold routine addresses that dog_call turns into method calls: the entry indexes the
// first with the setup number at obj + 100, dog_frame the second with the state at obj + 92.
constexpr std::uint32_t kSetupRoutines = 0xC9730, kStateRoutines = 0xC9750;
// The motions of a state by index: state 0 a word every 16 bytes, the
// others a word each; the hit reactions by reaction index.
constexpr std::uint32_t kBiteMotions = 0xC96D0, kWaitMotions = 0xC9670, kRunMotions = 0xC9680;
constexpr std::uint32_t kCircleMotions = 0xC96A0, kReactionMotions = 0xC96C0;
// Addresses inside the two tables, not motion numbers: reaction index 3 (3 * 4 = 12) and circle
// index 4 (4 * 4 = 16).
constexpr std::uint32_t kLungeReaction = kReactionMotions + 12, kTurnBackMotion = kCircleMotions + 16;
// The pack: the list of its dogs (14 words, packed from the front), their
// count, and a 44-byte record a body slot.
constexpr std::uint32_t kPackList = 0x520870, kPackCount = 0x520820, kPackRecords = A::kSlotRecords;
constexpr std::uint32_t kPackSlots = 14;
// The leap's launch speed (float) and angle, set and read in one frame.
constexpr std::uint32_t kLeapSpeed = A::kLaunchSpeed, kLeapAngle = A::kLaunchAngle;

// Values for the routine word at obj + 0. Storing one there hands the object over to that routine.
constexpr std::uint32_t kScriptedDead = 0x1C670, kDogFrame = 0x7EA80, kDust = 0x7EBB0;
constexpr std::uint32_t kSetup0 = 0x7CB90, kSetup1 = 0x7CBA0, kSetup2 = 0x7CC00, kSetup3 = 0x7CC60;
constexpr std::uint32_t kSetup4 = 0x7CCC0, kRunIn = 0x7D2B0, kJumpIn = 0x7D330, kLeapDown = 0x7D460;
constexpr std::uint32_t kLookAround = 0x7D780;
constexpr std::uint32_t kBite = 0x7DCB0, kApproach = 0x7DED0, kWait = 0x7E270, kCircle = 0x7E620;

constexpr std::uint32_t kWallCue = 0xA0125B, kLungeCue = 0xA01358, kDeathCue = 0xA01359;
// Bits of the flag word at obj + 88. dog_hits trades kHitNow for kReacting, and clears kHittable
// at death, which also drops the dog from the pack list.
constexpr std::uint32_t kHittable = 0x1, kHitNow = 0x100, kOthersCount = 0x100000, kReacting = 0x10000000;
constexpr std::uint32_t kMotionEnded = 0x10, kLatchedEnd = 0x8;  // +965
constexpr std::uint32_t kLooking = 0x1, kBlending = 0x2;          // +966
constexpr std::int32_t kBiteMotion = 109, kBreakMotion = 107;
constexpr std::int32_t kInPlay = 5;  // a seat's state word while it plays
constexpr float kGravity = 0.054444443f;

// The slots of the pack record that hold the motion index of states 0 to 3.
constexpr std::uint32_t kStateSlots[4] = {8, 16, 20, 24};

// Angles run 65536 to the turn, so a sector around zero is the two ends of the range joined by
// "or". With 6143 and 59392 it passes about 34 degrees to either side of straight ahead.
bool facesWithin(std::uint32_t a, std::uint32_t low, std::uint32_t high) { return a <= low || a >= high; }

}  // namespace

// Routine words in memory stay plain addresses. The nine known here become method calls, and any
// other goes on to call_routine, so a table entry may also name a routine outside the dogs.
template <class L>
void Game<L>::dog_call(U routine, U obj) {
  switch (routine) {
    case kSetup0: return dog_set0_pack(obj);
    case kSetup1: return dog_set1_run_in(obj);
    case kSetup2: return dog_set2_jump_in(obj);
    case kSetup3: return dog_set3(obj);
    case kSetup4: return dog_set4_look_around(obj);
    case kBite: return dog_st0_bite(obj);
    case kApproach: return dog_st2_leap(obj);
    case kWait: return dog_st1(obj);
    case kCircle: return dog_st3_circle(obj);
    default: return call_routine(routine, obj);
  }
}

// ---- The pack record, the pack list and the motions by state.

// Slots of the people list have their records in work memory; the extra
// body slots (16 and up) would fall on other work there, so theirs are kept
// in the game object.
template <class L>
auto Game<L>::dog_word(U obj, U offset) -> U {
  // The byte at obj + 742 picks the record. The offset is in bytes and has to be a multiple of 4,
  // because the extra records are arrays of words indexed by offset / 4.
  const std::uint8_t slot = mem.u8(obj + 742);
  if (slot < kPackSlots) return mem.u32(kPackRecords + 44 * U{slot} + offset);
  return dogPacksExtra[slot - kPackSlots][offset / 4];
}

template <class L>
void Game<L>::dog_word_set(U obj, U offset, U value) {
  const std::uint8_t slot = mem.u8(obj + 742);
  if (slot < kPackSlots)
    mem.set32(kPackRecords + 44 * U{slot} + offset, value);
  else
    dogPacksExtra[slot - kPackSlots][offset / 4] = value;
}

// The index is not checked against the table's length, and any state outside 0 to 2 reads the
// circle table, so callers test the state first.
template <class L>
auto Game<L>::dog_motion_of(I state, I index) -> U {
  const U k = static_cast<U>(index);
  switch (state) {
    case 0: return mem.u32(kBiteMotions + 16 * k);
    case 1: return mem.u32(kWaitMotions + 4 * k);
    case 2: return mem.u32(kRunMotions + 4 * k);
    default: return mem.u32(kCircleMotions + 4 * k);
  }
}

template <class L>
void Game<L>::dog_motion_set(U obj, I state, I index, I blend) {
  dog_set_motion_step(obj, state, index, 0, blend);
}

// Changes state and motion together. All four slots are set to -1 before the new index goes in, so
// a single slot is live afterwards, and the state routines branch on it. A state outside 0 to 3
// leaves every slot at -1 and the running motion as it was.
template <class L>
void Game<L>::dog_set_motion_step(U obj, I state, I index, I start, I blend) {
  mem.set16(obj + 92, static_cast<std::uint16_t>(state));
  for (U slot : kStateSlots) dog_word_set(obj, slot, 0xFFFFFFFF);
  if (state < 0 || state > 3) return;
  dog_word_set(obj, kStateSlots[state], static_cast<U>(index));
  set_motion_blend(obj, dog_motion_of(state, index), start, blend);
}

// Restarts the motion of whatever state is stored, keeping its index, or taking 0 where the slot
// holds -1. The entrances end through this: the entry has already chosen state 2 with index 0 or
// state 3 with index 3, and that choice takes effect here.
template <class L>
void Game<L>::dog_motion_by_state(U obj) {
  const I state = mem.s16(obj + 92);
  if (state < 0 || state > 3) return;
  for (I s = 0; s < 4; ++s)
    if (s != state) dog_word_set(obj, kStateSlots[s], 0xFFFFFFFF);
  if (static_cast<I>(dog_word(obj, kStateSlots[state])) == -1) dog_word_set(obj, kStateSlots[state], 0);
  set_motion_blend(obj, dog_motion_of(state, static_cast<I>(dog_word(obj, kStateSlots[state]))), 0, 4);
}

// Clears and fills the list in one pass. That works because count never exceeds k, so a stored
// entry lies behind the next one to be cleared. Dogs in body slots 0, 3 and 5 become entries 0, 1
// and 2, and each keeps its number at offset 36 of its record.
template <class L>
auto Game<L>::dog_pack_list_build() -> I {
  I count = 0;
  for (U k = 0; k < kPackSlots; ++k) {
    mem.set32(kPackList + 4 * k, 0);
    const U o = mem.u32(L::kBodySlots + 4 * k);
    if (o == 0) continue;
    const I type = mem.s16(o + 204);
    const bool kin = type == 0 || type == 8 || type == 40 || type == 79 || type == 80 || type == 81;
    if (!kin || (mem.u32(o + 88) & kHittable) == 0) continue;
    mem.set32(kPackList + 4 * static_cast<U>(count), o);
    dog_word_set(o, 36, static_cast<U>(count));
    ++count;
  }
  return count;
}

// Refreshes the stored count along with the list. Code that reads kPackCount directly sees the
// pack as of the last call, so a death shows there only after another rebuild.
template <class L>
auto Game<L>::dog_pack_rebuild() -> I {
  const I count = dog_pack_list_build();
  mem.set32(kPackCount, static_cast<U>(count));
  return count;
}

// Sine by default, cosine on request. The two paths compute by different means, so results may
// differ in the last bits; keep both when changing a formula that uses them.
template <class L>
auto Game<L>::dog_trig(U angle, bool cosine) -> F {
  if (pc_path()) return pc_trig(angle, cosine ? 1 : 0);
  return gx(cosine ? 28 : 27, {angle}).f(0);
}

// ---- The entry and the frame.

template <class L>
void Game<L>::kind97_ddog_kenfis(U obj) {
  // The setup record: byte 0 is the type, byte 1 the setup number, the halfword at 2 the leap
  // angle, the floats at 4 the landing point and those at 16 the home point the circle state runs
  // to. Its address is kept at obj + 872 for the later frames.
  const U s = mem.u32(obj + 860);
  mem.set32(obj + 872, s);
  mem.set16(obj + 204, mem.u8(s));
  mem.set16(obj + 100, mem.u8(s + 1));
  const I type = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(type));
  body_init(obj, type, mem.u32(kRunMotions));
  // Has to run before the seat is chosen, since it writes the pack number at offset 36 that the
  // choice reads.
  dog_pack_rebuild();
  // With two players the pack numbers 0, 1, 2, 3 give the seats 0, 1, 0, 1, so neighbours in the
  // list go for different players.
  const U seat = mem.s16(L::kPlayersInPlay) == 2 ? static_cast<U>(static_cast<I>(dog_word(obj, 36)) % 2)
                                                  : U{mem.u8(L::kLoneSeat)};
  mem.set8(obj + 744, static_cast<std::uint8_t>(seat));
  dog_word_set(obj, 32, seat);
  dog_word_set(obj, 4, 0);
  // Cleared ahead of the setup call below, because most setups store their motion index in slot
  // 20.
  for (U slot : kStateSlots) dog_word_set(obj, slot, 0xFFFFFFFF);
  mem.set8(obj + 964, mem.u8(obj + 964) | 0x80);
  dog_call(mem.u32(kSetupRoutines + 4 * U{mem.u16(obj + 100)}), obj);
  creature_type_setup(obj);
  enemy_counts_add(1);
  attack_slot_take_wide(obj);
  // Overrides the state the setup routine has just stored. A lone dog goes straight to the
  // approach; a dog in a pack starts by turning toward its home point (circle index 3).
  if (mem.s32(kPackCount) == 1) {
    mem.set16(obj + 92, 2);
    dog_word_set(obj, 20, 0);
  } else {
    mem.set16(obj + 92, 3);
    dog_word_set(obj, 24, 3);
  }
}

template <class L>
void Game<L>::dog_frame(U obj) {
  enemy_frame_begin(obj);
  const I motion = mem.s16(obj + 208), frame = mem.s16(obj + 244);
  // Single frames of three motions. Each match starts one dust task, which gets a copy of the
  // dog's place and angles and so stays behind when the dog moves on.
  const bool dust = (motion == kBreakMotion && frame == 23) || (motion == kBiteMotion && frame == 21) ||
                    (motion == 207 && (frame == 6 || frame == 32));
  if (dust) {
    const U t = task_create(kDust, 88);
    for (U k = 32; k <= 52; k += 4) mem.set32(t + k, mem.u32(obj + k));
    mem.set32(t + 80, 0);
  }
  // dog_hits sets this count to 4 later in the frame, so the push starts on the next one and lasts
  // four frames of 1.5 units, 6 in all.
  if (const U left = dog_word(obj, 4); left != 0) {
    dog_word_set(obj, 4, left - 1);
    dog_knockback(obj, 1.5f);
  }
  if (mem.u8(L::kItemFlags + 37) != 0 && mem.u8(L::kItemFlags + 38) == 0 && mem.u8(L::kChapter) == 0) {
    sound_cue(kWallCue);
    // A life of 0 sends dog_hits, called just below, into its death branch in this same frame,
    // provided the frame's damage is not negative.
    mem.set16(obj + 112, 0);
  }
  dog_hits(obj);
  // A dog that died in dog_hits has already been handed to another routine. Going on would run a
  // state routine that could replace its death motion.
  if (mem.u32(obj) == kScriptedDead) return;
  // The state routine rests while a hit reaction plays; dog_hits alone decides when the reaction
  // is over and which state follows.
  if ((mem.u32(obj + 88) & kReacting) == 0) dog_call(mem.u32(kStateRoutines + 4 * U{mem.u16(obj + 92)}), obj);
  enemy_frame_end(obj);
  depth_list_add(obj);
}

// Works in two parts: first the reaction is started or ended, then the frame's damage is taken. A
// hit during a reaction starts no new one, but its damage still counts.
template <class L>
void Game<L>::dog_hits(U obj) {
  const U flags = mem.u32(obj + 88);
  const I motion = mem.s16(obj + 208);
  if ((flags & kHitNow) != 0 && (flags & kReacting) == 0) {
    mem.set32(obj + 88, (flags & ~kHitNow) | kReacting);
    // Struck in the middle of a bite, the dog takes reaction 3, which has its own way out below
    // and gets no knockback.
    if (motion == kBiteMotion) {
      dog_word_set(obj, 28, 3);
    } else {
      const U a = static_cast<U>(angle_to_camera(obj)) & 0xFFFF;
      // Picks the reaction by the side the camera is on: 0x1800 to 0x7000 gives 1, 0x9000 to
      // 0xE800 gives 2. Both the front and the back (0x8000, say) give 0.
      dog_word_set(obj, 28, a >= 0x1800 && a <= 0x7000 ? 1 : a >= 0x9000 && a <= 0xE800 ? 2 : 0);
      dog_word_set(obj, 4, 4);
    }
    set_motion(obj, mem.u32(kReactionMotions + 4 * dog_word(obj, 28)));
  } else if ((flags & kReacting) != 0) {
    if (static_cast<U>(motion) != mem.u32(kLungeReaction)) {
      if (mem.s16(obj + 244) > 19) {
        mem.set16(obj + 92, 2);
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
        // The draw gives 0 or 1, and xor 3 makes that run motion 3 or 2. dog_st2_leap carries
        // either one straight ahead until it ends, then starts run motion 0.
        dog_motion_set(obj, 2, static_cast<I>((rand() & 1) ^ 3), 8);
      }
    } else if (mem.s16(obj + 244) >= 60) {
      mem.set16(obj + 92, 3);
      // Flipping the top bit of the 16-bit heading is a half turn: 0x2000 becomes 0xA000. The
      // slots and the motion are set by hand here, with circle index 4, the run to the home point.
      mem.set32(obj + 48, mem.u32(obj + 48) ^ 0x8000);
      mem.set32(obj + 88, mem.u32(obj + 88) & ~kReacting);
      for (U slot : {8u, 16u, 20u}) dog_word_set(obj, slot, 0xFFFFFFFF);
      dog_word_set(obj, 24, 4);
      set_motion(obj, mem.u32(kTurnBackMotion));
    }
  }
  const I life = mem.s16(obj + 112) - mem.s16(L::kFrameDamage);
  mem.set16(obj + 112, static_cast<std::uint16_t>(life));
  if (life > 0) return;
  // Without this the dying dog would stay in the pack list, and dogs in the wait state would go on
  // counting it.
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
  const U a = static_cast<U>(angle_to_camera(obj)) & 0xFFFF;
  // Four quarter-turn sectors centred on the axes. An angle of 0x9000 falls in 0x6000 to 0x9FFF
  // and gives 114; the front sector, which wraps through zero, is the fallback 106.
  const U death = a >= 0xA000 && a < 0xE000 ? 116 : a >= 0x2000 && a < 0x6000 ? 115 : a >= 0x6000 && a < 0xA000 ? 114 : 106;
  set_motion_blend(obj, death, 0, 4);
  mem.set32(obj + 80, 0);
  mem.set32(obj, kScriptedDead);
  // Tested before the count goes down, so it asks whether others remain besides this dog. With two
  // alive the flag is set, with one it is not; after the decrement the same test would miss the
  // case of two.
  if (mem.s16(L::kLiveEnemies) > 1) mem.set32(obj + 88, mem.u32(obj + 88) | kOthersCount);
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
  sound_cue(kDeathCue);
}

// Draws one model a frame, counting at task + 80. The counter is read before it is raised, so the
// models run from 716 to 734 and the task ends after its nineteenth frame.
template <class L>
void Game<L>::dog_dust(U task) {
  gx(5);
  gx(18, {mem.u32(task + 32), mem.u32(task + 36), mem.u32(task + 40)});
  gx(134, {mem.u32(task + 52), mem.u32(task + 48), mem.u32(task + 44)});
  geo_draw_model(716 + mem.u32(task + 80));
  gx(6);
  const U n = mem.u32(task + 80);
  mem.set32(task + 80, n + 1);
  if (static_cast<I>(n) >= 18) task_exit();
}

// ---- The states and what they share.

template <class L>
void Game<L>::dog_place_move(U obj, I from, I to) {
  // A place is a 20-byte record with a used byte at 0 and its holder at 4. The old place is freed
  // and the new one claimed in one go, so the dog holds exactly one. Callers check that "to" is
  // free and "from" is a real place.
  const U old = L::kAttackPlaces + 20 * static_cast<U>(from), place = L::kAttackPlaces + 20 * static_cast<U>(to);
  mem.set32(old + 4, 0);
  mem.set8(old, 0);
  mem.set8(obj + 743, static_cast<std::uint8_t>(to));
  mem.set32(place + 4, obj);
  mem.set8(place, 1);
}

// Places 0 and 1 are the front, 2 and 3 the back. The byte is signed, so a negative place returns
// here too instead of indexing before the table. When both front places are taken the dog keeps
// the one it has.
template <class L>
void Game<L>::dog_take_front_slot(U obj) {
  const I place = mem.s8(obj + 743);
  if (place < 2) return;
  const auto used = [&](I p) { return mem.u8(L::kAttackPlaces + 20 * static_cast<U>(p)) != 0; };
  if (!used(0))
    dog_place_move(obj, place, 0);
  else if (!used(1))
    dog_place_move(obj, place, 1);
}

// The reverse move, made by the wait and circle states on every frame so that a front place frees
// up for an attacker. If both back places are taken, the dog stays in front and tries again next
// frame.
template <class L>
void Game<L>::dog_back_slot(U obj) {
  const I place = mem.s8(obj + 743);
  if (place != 0 && place != 1) return;
  const auto used = [&](I p) { return mem.u8(L::kAttackPlaces + 20 * static_cast<U>(p)) != 0; };
  if (!used(2))
    dog_place_move(obj, place, 2);
  else if (!used(3))
    dog_place_move(obj, place, 3);
}

// Leaves the attack for the circle state, turning one way or the other. With retarget and two
// players the target seat flips between 0 and 1, so a dog that has bitten goes for the other
// player next.
template <class L>
void Game<L>::dog_after_attack(U obj, bool retarget) {
  if (retarget) {
    const I players = mem.s16(L::kPlayersInPlay);
    if (players == 1) dog_word_set(obj, 32, static_cast<U>(I{mem.s8(L::kLoneSeat)}));
    if (players == 2) dog_word_set(obj, 32, dog_word(obj, 32) == 0 ? 1 : 0);
  }
  // The number is drawn before the lone-dog test, so each call uses up one even when the test
  // settles the direction. A lone dog of setup 4 takes index 3 regardless of the coin.
  const bool coin = (crand() & 1) != 0;
  if (coin || (mem.s16(obj + 100) == 4 && mem.s32(kPackCount) == 1)) {
    dog_motion_set(obj, 3, 3, 4);
    // The value at obj + 232 carries the same sign as the turn chosen: index 3 steps the heading
    // by -1024, index 2 by 640. The pairs set in dog_st3_circle keep to this as well.
    mem.set32(obj + 232, static_cast<U>(-1792));
  } else {
    dog_motion_set(obj, 3, 2, 4);
    mem.set32(obj + 232, 1792);
  }
}

// Tells a waiting dog whether it may start. A dog in state 0 or 2 blocks the rest, and since the
// state is stored the moment a dog starts, the next dog asking in the same frame is refused. Dogs
// coming out of a hit reaction enter state 2 without asking.
template <class L>
auto Game<L>::dog_pack_ready() -> bool {
  const I count = dog_pack_rebuild();
  if (count < 2) return true;
  for (U k = 0; k < static_cast<U>(count); ++k) {
    const I state = mem.s16(mem.u32(kPackList + 4 * k) + 92);
    if (state == 0 || state == 2) return false;
  }
  return true;
}

// A step of the heading and a stride along it: a small circle.
template <class L>
void Game<L>::dog_turn_walk(U obj, I step, F stride) {
  // A step of 1024 closes the circle in 65536 / 1024 = 64 frames, and a stride of 0.25 makes it 16
  // units round. The mask keeps the heading within 16 bits after negative steps.
  const U heading = (mem.u32(obj + 48) + static_cast<U>(step)) & 0xFFFF;
  mem.set32(obj + 48, heading);
  mem.setf32(obj + 32, mem.f32(obj + 32) + stride * dog_trig(0xFFFF - heading, false));
  mem.setf32(obj + 40, mem.f32(obj + 40) + stride * dog_trig(0xFFFF - heading, true));
}

template <class L>
void Game<L>::dog_st1_turn(U obj, I step) {
  // No walking while the motion still blends, though the facing test runs all the same. The sector
  // is 12288 units wide against a step of 1024, so a turning dog cannot step over it.
  if ((mem.u8(obj + 966) & kBlending) == 0) dog_turn_walk(obj, step, 0.25f);
  if (facesWithin(static_cast<U>(angle_to_camera(obj)) & 0xFFFF, 6143, 59392)) dog_motion_set(obj, 1, 0, 8);
}

template <class L>
void Game<L>::dog_st3_turn(U obj, I step) {
  if ((mem.u8(obj + 966) & kBlending) == 0) dog_turn_walk(obj, step, 0.25f);
  const U home = mem.u32(obj + 872);
  // Same turn as in the wait state, but toward the home point instead of the camera; once it lies
  // ahead, index 4 starts the run there.
  const U b = dog_angle_to_target(obj, mem.f32(home + 16), mem.f32(home + 20), mem.f32(home + 24)) & 0xFFFF;
  if (facesWithin(b, 6143, 59392)) dog_motion_set(obj, 3, 4, 8);
}

// Measured on x and z alone, so a difference in height does not count toward the ranges tested by
// the states.
template <class L>
auto Game<L>::dog_camera_distance(U obj) -> F {
  return enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(L::kCameraPosition), mem.f32(L::kCameraPosition + 8));
}

template <class L>
void Game<L>::dog_st0_bite(U obj) {
  // The target seat is shown at obj + 744 only during the bite; the other three states put 0xFF
  // there.
  mem.set8(obj + 744, static_cast<std::uint8_t>(dog_word(obj, 32)));
  dog_take_front_slot(obj);
  if (mem.s16(obj + 208) != kBiteMotion) return;
  // A motion of no frames counts its time as it is, where the board's
  // division had no remainder to give.
  const U frames = motion_frames(kBiteMotion), time = mem.u32(obj + 248);
  const U t = frames != 0 ? time % frames : time;
  // The bite lands on this one frame of the motion, and only if the seat is still in play at that
  // moment and the attack is not held. After frame 49 the dog leaves, whether or not it hit.
  if (t == 42) {
    const I seat = static_cast<std::int8_t>(mem.u8(obj + 744));
    if (mem.s32(seat_record(seat)) == kInPlay && !attack_held(obj)) player_hit(seat, 1, 1);
    return;
  }
  if (t > 49) dog_after_attack(obj, true);
}

template <class L>
void Game<L>::dog_st1(U obj) {
  mem.set8(obj + 744, 0xFF);
  dog_back_slot(obj);
  // Indexes 2 and 3 turn in place toward the camera, 0 and 1 wait for a chance to attack. The
  // value is unsigned, so an unset slot (-1) counts as greater than 1 and does nothing.
  const U m = dog_word(obj, 16);
  if (m == 2) return dog_st1_turn(obj, 1024);
  if (m == 3) return dog_st1_turn(obj, -1024);
  if (m > 1) return;
  if (dog_pack_ready()) {
    dog_motion_set(obj, 2, 0, 8);
    if (mem.s16(L::kPlayersInPlay) == 1) dog_word_set(obj, 32, static_cast<U>(I{mem.s8(L::kLoneSeat)}));
  } else if (m == 1 && (mem.u8(obj + 965) & kMotionEnded) != 0) {
    // Index 1 plays once and falls back to index 0.
    dog_motion_set(obj, 1, 0, 8);
  }
}

template <class L>
void Game<L>::dog_st2_leap(U obj) {
  mem.set8(obj + 744, 0xFF);
  const U a = static_cast<U>(angle_to_camera(obj)) & 0xFFFF;
  // Motion 107 gives way to run motion 1 once the camera is within 45 degrees of straight ahead.
  // In all other cases the dog keeps turning toward it.
  if (facesWithin(a, 0x2000, 0xE000) && mem.s16(obj + 208) == kBreakMotion)
    dog_motion_set(obj, 2, 1, 8);
  else
    turn_toward_camera(obj, 256);
  dog_take_front_slot(obj);
  const bool two = mem.s16(L::kPlayersInPlay) == 2;
  const auto run = [&](F speed) {
    // With two players each seat has its own spot 5 units in front of the camera, 8 to one side
    // for seat 0 and 8 to the other for seat 1.
    if (two)
      dog_st2_move(obj, dog_word(obj, 32) == 0 ? -8.0f : 8.0f, 5.0f, speed);
    else
      walk_to_attack_position(obj, speed);
  };
  const U motion = mem.u16(obj + 208);
  const auto run_motion = [&](U k) { return motion == mem.u32(kRunMotions + 4 * k); };
  if (run_motion(1)) {
    run(0.6f);
  } else if (run_motion(0)) {
    run(0.9f);
  } else if (run_motion(3) || run_motion(2)) {
    // The motions that follow a hit reaction: the dog moves along its heading instead of making
    // for an attack position.
    move_along_heading(obj, 0.6f);
    if ((mem.u8(obj + 965) & kMotionEnded) != 0) dog_motion_set(obj, 2, 0, 4);
  }
  // Within 24 units the attack is decided at once, whichever run motion is playing. If the
  // target's seat is not in play the dog turns away without a bite and keeps its target.
  if (dog_camera_distance(obj) > 24.0f) return;
  const I seat = static_cast<I>(dog_word(obj, 32));
  if (mem.s32(seat_record(seat)) != kInPlay) return dog_after_attack(obj, false);
  sound_cue(kLungeCue);
  // The bite motion is entered at step 20 instead of its beginning.
  dog_set_motion_step(obj, 0, 0, 20, 8);
  if (two) mem.set32(obj + 232, seat != 0 ? 256 : static_cast<U>(-256));
}

template <class L>
void Game<L>::dog_st3_circle(U obj) {
  mem.set8(obj + 744, 0xFF);
  dog_back_slot(obj);
  const U home = mem.u32(obj + 872);
  const F hx = mem.f32(home + 16), hy = mem.f32(home + 20), hz = mem.f32(home + 24);
  const bool ended = (mem.u8(obj + 965) & kMotionEnded) != 0;
  // The index is the phase of the circle: 0 backs away from the attack position, 1 closes in, 2
  // and 3 turn toward home, 4 runs there. Each phase ends by setting another index or going over
  // to the wait state.
  switch (static_cast<I>(dog_word(obj, 24))) {
    case 0:
      walk_to_attack_position(obj, -1.0f);
      // A lone dog turns back to the camera (wait index 2); one with company simply waits.
      if (ended) dog_motion_set(obj, 1, dog_pack_rebuild() == 1 ? 2 : 0, 8);
      return;
    case 1:
      walk_to_attack_position(obj, 1.0f);
      if (dog_camera_distance(obj) < 50.0f) dog_motion_set(obj, 1, 0, 8);
      return;
    case 2: return dog_st3_turn(obj, 640);
    case 3: return dog_st3_turn(obj, -1024);
    case 4: {
      const U b = dog_angle_to_target(obj, hx, hy, hz) & 0xFFFF;
      // A home point more than 0x1000 (22.5 degrees) off straight ahead brings back a turning
      // phase on the nearer side. The steering below still runs this frame, and arriving there
      // replaces the turn just chosen.
      if (b >= 0x8000 && b <= 0xEFFF) {
        dog_motion_set(obj, 3, 3, 8);
        mem.set32(obj + 232, static_cast<U>(-896));
      } else if (b >= 0x1000 && b <= 0x7FFF) {
        dog_motion_set(obj, 3, 2, 8);
        mem.set32(obj + 232, 896);
      }
      if (!dog_st3_steer(obj, hx, hz, 1.35f)) return;
      // As in dog_after_attack, the draw comes first and a lone dog of setup 4 is held to one
      // direction, here index 2.
      if ((rand() & 1) == 0 && !(mem.s16(obj + 100) == 4 && mem.s32(kPackCount) == 1)) {
        dog_motion_set(obj, 1, 3, 8);
        mem.set32(obj + 232, static_cast<U>(-896));
      } else {
        dog_motion_set(obj, 1, 2, 8);
        mem.set32(obj + 232, 896);
      }
      return;
    }
    default: return;
  }
}

// ---- Steering, knockback and arcs.

template <class L>
auto Game<L>::dog_log_sq(F x) -> F {
  const double l = std::log(static_cast<double>(x));
  if (pc_path()) return static_cast<F>(l * l);
  // The factor and divisor cancel on paper, but each rounds, and the result is cut to float before
  // squaring. Simplifying this line could change the last bits and with them the truncated turn
  // limits.
  const F f = static_cast<F>(l * 0.6931471805599453 / 0.6931471805599453);
  return f * f;
}

// The unit vector of (dx, dy, dz) as the direction of the move.
template <class L>
void Game<L>::dog_direction_set(U obj, F dx, F dy, F dz) {
  // Leaves the unit vector in the three floats at obj + 120. dog_set3_frame uses the first two of
  // these for its own speeds, so the two uses must not mix within one leap.
  if (pc_path()) {
    const F inv = 1.0f / pc_fast_sqrt(dx * dx + dy * dy + dz * dz);
    velocity_set(obj, {dx * inv, dy * inv, dz * inv});
    return;
  }
  const Gxu::Out unit = gx(12, {fbits(dx), fbits(dy), fbits(dz)});
  for (U k = 0; k < 3; ++k) mem.set32(obj + 120 + 4 * k, unit.words[k]);
}

template <class L>
auto Game<L>::dog_angle_to_target(U obj, F x, F y, F z) -> U {
  // Negated angles and a negated position undo the dog's own placement: the point is first moved
  // relative to the dog, then turned into its axes. The heading of the result is the bearing from
  // the dog, 0 being straight ahead. The order of the calls matters.
  const U pitch = 0u - mem.u32(obj + 44), heading = 0u - mem.u32(obj + 48), roll = 0u - mem.u32(obj + 52);
  const F px = -mem.f32(obj + 32), py = -mem.f32(obj + 36), pz = -mem.f32(obj + 40);
  F v[3];
  if (pc_path()) {
    pc_matrix_push();
    pcm_identity();
    pc_matrix_rotate_x11(pitch);
    pmx_rotate_y(heading);
    pc_matrix_rotate_z11(roll);
    pc_matrix_translate11(px, py, pz);
    pc_matrix_transform(x, y, z, v[0], v[1], v[2]);
    pcm_pop();
  } else {
    gx(33);
    gx(20, {pitch});
    gx(21, {heading});
    gx(22, {roll});
    gx(18, {fbits(px), fbits(py), fbits(pz)});
    const Gxu::Out out = gx(26, {fbits(x), fbits(y), fbits(z)});
    gx(6);
    for (int k = 0; k < 3; ++k) v[k] = out.f(k);
  }
  return vec_heading(v[0], v[1], v[2]) & 0xFFFF;
}

template <class L>
bool Game<L>::dog_st3_steer(U obj, F x, F z, F speed) {
  const F d = enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), x, z);
  // The most the heading may change this frame. At distance 10 the squared logarithm is about
  // 5.302 and the limit 1236 units, near 7 degrees; at distance 100 it is 309.
  const U limit = static_cast<U>(util::truncToInt32(6553.6f / dog_log_sq(d)));
  const F dx = x - mem.f32(obj + 32), dz = z - mem.f32(obj + 40);
  dog_direction_set(obj, dx, 0.0f, dz);
  const U u = vec_heading(dx, 0.0f, dz) & 0xFFFF;
  if (pc_path()) mem.set16(obj + 50, 0);
  const U current = mem.u32(obj + 48) & 0xFFFF;
  // Three ways to measure the gap between the headings: directly, and through zero from either
  // side. If the limit covers any of them the heading snaps to the goal.
  const I c = static_cast<I>(limit), r = static_cast<I>(current - u);
  const I ah = r < 0 ? -r : r, ai = r - 0x10000 < 0 ? 0x10000 - r : r - 0x10000, rp = r + 0x10000;
  U heading = u;
  if (c < ah && c < ai && c < rp) {
    // Chooses the shorter way round. From 0x0100 to 0xFF00 the direct gap is 65024 but the gap
    // through zero is 512, so a limit of 309 goes down to -53. The word wraps, and the mask above
    // brings it back to 16 bits next frame.
    const bool down = current < u ? rp < ah : !(ai < ah);
    heading = down ? current - limit : current + limit;
  }
  mem.set32(obj + 48, heading);
  if (pc_path()) {
    move_along_heading(obj, speed);
  } else {
    gx(33);
    gx(134, {mem.u32(obj + 52), mem.u32(obj + 48), mem.u32(obj + 44)});
    const Gxu::Out out = gx(26, {0, 0, fbits(speed)});
    gx(6);
    for (U k = 0; k < 3; ++k) mem.setf32(obj + 32 + 4 * k, mem.f32(obj + 32 + 4 * k) + out.f(static_cast<int>(k)));
  }
  // Arrival is counted within two strides, 2.7 units at a speed of 1.35, so the dog does not
  // overshoot the point and circle it.
  return enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), x, z) < 2.0f * speed;
}

template <class L>
bool Game<L>::dog_set4_path(U obj, F x, F y, F z, F speed) {
  const F d = enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), x, z);
  const F sq = dog_log_sq(d);
  // 36 divided by the squared logarithm, taken as degrees and turned into angle units. That comes
  // to 6553.6 / sq, the same limit as in dog_st3_steer.
  const I limit = pc_path() ? util::truncToInt32(36.0f / sq * 65536.0f / 360.0f)
                            : util::truncToInt32(36.0 / static_cast<double>(sq) * 65536.0 / 360.0);
  const F dx = x - mem.f32(obj + 32), dy = y - mem.f32(obj + 36), dz = z - mem.f32(obj + 40);
  dog_direction_set(obj, dx, dy, dz);
  angle_turn_toward(obj, vec_heading(dx, dy, dz), static_cast<U>(limit));
  move_along_heading(obj, speed);
  // dog_set4_frame ignores this result and ends the leap by height.
  return enemy_distance(mem.f32(obj + 32), mem.f32(obj + 40), x, z) < 2.0f * speed;
}

template <class L>
void Game<L>::dog_st2_move(U obj, F side, F ahead, F speed) {
  // Builds the spot by moving to the camera, turning by its yaw, then moving by side and ahead;
  // the translation of that matrix is the target. With yaw 0, a camera at x 100, z 50 and offsets
  // -8 and 5, it is x 92, z 55.
  const F cx = mem.f32(L::kCameraPosition), cz = mem.f32(L::kCameraPosition + 8);
  const U yaw = mem.u32(L::kCameraYaw);
  F t[3];
  if (pc_path()) {
    pc_matrix_push();
    pcm_identity();
    pc_matrix_translate12(cx, 0.0f, cz);
    pc_matrix_rotate_z11(0);
    pmx_rotate_y(yaw);
    pc_matrix_rotate_x11(0);
    pc_matrix_translate12(side, 0.0f, ahead);
    for (int k = 0; k < 3; ++k) t[k] = pcm(9 + k);
    pcm_pop();
  } else {
    gx(33);
    gx(18, {fbits(cx), 0, fbits(cz)});
    gx(134, {0, yaw, 0});
    gx(18, {fbits(side), 0, fbits(ahead)});
    const Gxu::Out out = gx(32);
    gx(6);
    for (int k = 0; k < 3; ++k) t[k] = out.f(k);
  }
  const F dx = t[0] - mem.f32(obj + 32), dz = t[2] - mem.f32(obj + 40);
  dog_direction_set(obj, dx, 0.0f, dz);
  angle_turn_toward(obj, vec_heading(dx, 0.0f, dz), 256);
  move_along_heading(obj, speed);
}

template <class L>
void Game<L>::dog_knockback(U obj, F dist) {
  // Takes the heading from the camera to the dog and pushes dist units along it, so straight away
  // from the camera. The rotation is about the upright axis alone, which leaves the height as it
  // was.
  const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
  const F cx = mem.f32(L::kCameraPosition), cy = mem.f32(L::kCameraPosition + 4), cz = mem.f32(L::kCameraPosition + 8);
  F p[3], push[3];
  if (pc_path()) {
    pc_matrix_push();
    pcm_identity();
    pc_matrix_translate11(-cx, -cy, -cz);
    pc_matrix_transform(x, y, z, p[0], p[1], p[2]);
    const U h = vec_heading(p[0], p[1], p[2]);
    pcm_identity();
    pmx_rotate_y(h);
    pc_matrix_transform(0.0f, 0.0f, dist, push[0], push[1], push[2]);
    pcm_pop();
  } else {
    gx(33);
    gx(18, {fbits(-cx), fbits(-cy), fbits(-cz)});
    const Gxu::Out at = gx(26, {fbits(x), fbits(y), fbits(z)});
    const U h = vec_heading(at.f(0), at.f(1), at.f(2));
    gx(16);
    gx(21, {h});
    const Gxu::Out out = gx(26, {0, 0, fbits(dist)});
    gx(6);
    for (int k = 0; k < 3; ++k) push[k] = out.f(k);
  }
  mem.setf32(obj + 32, x + push[0]);
  mem.setf32(obj + 36, y + push[1]);
  mem.setf32(obj + 40, z + push[2]);
}

template <class L>
auto Game<L>::dog_set3_fall(F x0, F y0, F z0, F x1, F y1, F z1, U angle) -> F {
  const F d = enemy_distance(x0, z0, x1, z1);
  const F s = dog_trig(angle, false), c = dog_trig(angle, true);
  // The speed that carries a thrown body over distance d and up or down to y1 at the given angle,
  // in units per frame. For level ground, d = 10 and 45 degrees, v2 is 0.5444 and the speed about
  // 0.738. The negated test below also catches a value that is not a number.
  F v2 = -kGravity * d * d / (2.0f * c * ((y1 - y0) * c - s * d));
  // A landing point the angle cannot reach leaps with no speed rather than
  // the square root of a negative number.
  if (!(v2 >= 0.0f)) v2 = 0.0f;
  return pc_path() ? pc_fast_sqrt(v2) : gx(45, {fbits(v2)}).f(0);
}

// ---- The entrances.

template <class L>
void Game<L>::dog_set_in(U obj, I index, U routine, bool reset) {
  // Stores the index without clearing the other slots, as the entry has done that just before. The
  // entry then overwrites the state, and for a lone dog slot 20 too.
  mem.set16(obj + 92, 2);
  dog_word_set(obj, 20, static_cast<U>(index));
  set_motion_blend(obj, mem.u32(kRunMotions + 4 * static_cast<U>(index)), 0, 3);
  // The step counter that the entrance frames with several steps switch on.
  if (reset) mem.set16(obj + 96, 0);
  mem.set32(obj, routine);
}

template <class L>
void Game<L>::dog_set0_pack(U obj) {
  // No entrance: the dog runs its normal frame from the start.
  mem.set32(obj, kDogFrame);
}

template <class L>
void Game<L>::dog_set1_run_in(U obj) {
  dog_set_in(obj, 5, kRunIn, false);
}

template <class L>
void Game<L>::dog_set2_jump_in(U obj) {
  dog_set_in(obj, 5, kJumpIn, false);
}

template <class L>
void Game<L>::dog_set3(U obj) {
  dog_set_in(obj, 4, kLeapDown, true);
}

template <class L>
void Game<L>::dog_set4_look_around(U obj) {
  mem.set16(obj + 92, 2);
  // Index 0 is not the motion started here; dog_set4_frame reads it back when the look is over and
  // the leap begins.
  dog_word_set(obj, 20, 0);
  set_motion_blend(obj, 110, 0, 3);
  mem.set16(obj + 96, 0);
  mem.set32(obj, kLookAround);
}

template <class L>
void Game<L>::dog_entrance_draw(U obj) {
  // Draws and advances the motion's time at obj + 248 by hand. The entrance frames do not call
  // dog_hits, so an entering dog neither reacts to hits nor loses life through it.
  body_draw(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::dog_set1_frame(U obj) {
  dog_entrance_draw(obj);
  // The dog holds still until the camera mode is 2, then enters the approach whatever state the
  // entry chose.
  if (mem.s32(L::kCameraMode) != 2) return;
  mem.set16(obj + 92, 2);
  dog_word_set(obj, 8, 0);
  set_motion_blend(obj, mem.u32(kRunMotions + 4 * dog_word(obj, 20)), 0, 3);
  mem.set32(obj, kDogFrame);
}

template <class L>
void Game<L>::dog_set2_frame(U obj) {
  dog_entrance_draw(obj);
  // Step 0 waits for the camera, 1 plays motion 112 to its end, 2 flies the arc with motion 113
  // while moving 1 unit a frame along the heading.
  switch (mem.u16(obj + 96)) {
    case 0:
      if (mem.s32(L::kCameraMode) != 2) return;
      set_motion_blend(obj, 112, 0, 3);
      mem.set16(obj + 96, 1);
      return;
    case 1:
      if ((mem.u8(obj + 965) & kMotionEnded) == 0) return;
      set_motion(obj, 113);
      mem.set16(obj + 96, 2);
      return;
    case 2: {
      move_along_heading(obj, 1.0f);
      // Frames counted from the top of the arc. At frame 10 this is -15, and 225 / 30 = 7.5 below
      // the peak leaves the dog 13.33 above the floor.
      const I f = mem.s16(obj + 244) - 25;
      const F floor = mem.f32(L::kDefaultFloor);
      // An arc that leaves and meets the floor at frames 0 and 50 and peaks
      // 20.833333 above it at frame 25.
      if (pc_path())
        mem.setf32(obj + 36, (floor + 20.833333f) - static_cast<F>(f * f * 0.03333333333333333));
      else
        mem.setf32(obj + 36, static_cast<F>((static_cast<double>(floor) + 20.833333) - static_cast<double>(f * f) / 30.0));
      if ((mem.u8(obj + 965) & kMotionEnded) == 0) return;
      // Takes up the state and motion chosen at the entry.
      dog_motion_by_state(obj);
      mem.set16(obj + 96, 0);
      mem.set32(obj, kDogFrame);
      return;
    }
    default: return;
  }
}

template <class L>
void Game<L>::dog_set3_frame(U obj) {
  object_draw(obj);
  switch (mem.u16(obj + 96)) {
    case 0: {
      const U s = mem.u32(obj + 872);
      const F px = mem.f32(obj + 32), py = mem.f32(obj + 36), pz = mem.f32(obj + 40);
      const F lx = mem.f32(s + 4), ly = mem.f32(s + 8), lz = mem.f32(s + 12);
      if (pc_path()) {
        pc_vec_angles9(lx - px, 0.0f, lz - pz, obj + 48, obj + 44);
      } else {
        const Gxu::Out out = gx(15, {fbits(lx - px), 0, fbits(lz - pz)});
        const U pitch = out.words[1];
        // True when the top two bits of the 16-bit pitch differ, that is from 0x4000 to 0xBFFF,
        // past the vertical. The same direction is then written with the heading turned half
        // round: a pitch of 0x7000 becomes 0x1000.
        const bool folds = (((pitch >> 15) ^ (pitch >> 14)) & 1) != 0;
        mem.set32(obj + 48, folds ? out.words[0] + 0x8000 : out.words[0]);
        mem.set32(obj + 44, folds ? 0x8000 - pitch : pitch);
      }
      // The angle has to be stored before the next line, which reads it back to work out the
      // speed.
      mem.set32(kLeapAngle, mem.u16(s + 2));
      mem.setf32(kLeapSpeed, dog_set3_fall(px, py, pz, lx, ly, lz, mem.u32(kLeapAngle)));
      set_motion(obj, 113);
      const F v = mem.f32(kLeapSpeed);
      const U angle = mem.u32(kLeapAngle);
      // The launch speed split in two: along the ground at obj + 120, upward at obj + 124. The
      // next step moves by the first and lets gravity wear down the second.
      mem.setf32(obj + 120, v * dog_trig(angle, true));
      mem.setf32(obj + 124, v * dog_trig(angle, false));
      mem.set16(obj + 96, 1);
      return;
    }
    case 1: {
      move_along_heading(obj, mem.f32(obj + 120));
      const std::uint8_t ends = mem.u8(obj + 965);
      // The latch follows the ended bit, and while it is set the time below stands still, which
      // holds the motion at its end if the fall lasts longer.
      const std::uint8_t latched = (ends & kMotionEnded) != 0 ? (ends | kLatchedEnd) : (ends & ~kLatchedEnd);
      mem.set8(obj + 965, latched);
      if ((latched & kLatchedEnd) == 0) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
      const F floor = mem.f32(L::kDefaultFloor), y = mem.f32(obj + 36), vy = mem.f32(obj + 124);
      // Looks at the height the dog is about to have, so it is set on the floor instead of passing
      // through. At 0.5 above the floor with a speed of -0.7 it lands this frame.
      if (y + vy < floor) {
        mem.setf32(obj + 36, floor);
        set_motion(obj, 112);
        // From here the time word serves as a countdown: step 2 takes 1 off each frame and hands
        // over to the normal frame after eight.
        mem.set32(obj + 248, 8);
        mem.set16(obj + 96, 2);
        mem.set8(obj + 965, mem.u8(obj + 965) & ~kLatchedEnd);
      } else {
        // Moves with the old speed first and applies gravity after, so the first frame of the leap
        // uses the full launch speed.
        mem.setf32(obj + 36, y + vy);
        mem.setf32(obj + 124, pc_path() ? static_cast<F>(static_cast<double>(vy) - 0.05444444444444444) : vy - kGravity);
      }
      return;
    }
    case 2: {
      const U left = mem.u32(obj + 248) - 1;
      mem.set32(obj + 248, left);
      if (left != 0) return;
      dog_motion_by_state(obj);
      mem.set32(obj, kDogFrame);
      return;
    }
    default: return;
  }
}

template <class L>
void Game<L>::dog_set4_frame(U obj) {
  dog_entrance_draw(obj);
  const auto facing = [&] {
    // True within about 34 degrees of facing the camera.
    const U a = static_cast<U>(angle_to_camera(obj)) & 0xFFFF;
    return a < 0x1800 || a > 0xE7FF;
  };
  switch (mem.u16(obj + 96)) {
    case 0:
      mem.set8(obj + 966, mem.u8(obj + 966) | kLooking);
      if (mem.s16(obj + 244) != 30) return;
      set_motion_blend(obj, mem.u32(kRunMotions + 4 * dog_word(obj, 20)), 0, 3);
      mem.set16(obj + 96, 1);
      return;
    case 1: {
      const U s = mem.u32(obj + 872);
      const F px = mem.f32(s + 4), py = mem.f32(s + 8), pz = mem.f32(s + 12);
      mem.set32(obj + 44, 0xE800);
      dog_set4_path(obj, px, py, pz, 1.0f);
      // The leap goes on until the dog drops below the landing height. It is then set exactly on
      // it and levelled, as the pitch was tilted for the way down.
      if (!(mem.f32(obj + 36) < py)) return;
      mem.setf32(obj + 36, py);
      mem.set32(obj + 44, 0);
      if (facing()) return dog_set4_done(obj);
      mem.set16(obj + 96, 2);
      mem.set8(obj + 966, mem.u8(obj + 966) | kLooking);
      set_motion_blend(obj, 101, 0, 3);
      return;
    }
    case 2: {
      // Circles at 1024 units a frame until it faces the camera. The sector tested is far wider
      // than one step, so at most about one full round of 64 frames is needed.
      dog_turn_walk(obj, -1024, 0.3f);
      if (facing()) dog_set4_done(obj);
      return;
    }
    default: return;
  }
}

// Common end of the fourth entrance, reached straight from the landing or after the turn. It
// clears the looking bit that the earlier steps set, before the normal frame takes over.
template <class L>
void Game<L>::dog_set4_done(U obj) {
  dog_motion_by_state(obj);
  mem.set32(obj, kDogFrame);
  mem.set8(obj + 966, mem.u8(obj + 966) & ~kLooking);
}
// The template bodies live in this source file, so each method that other sources call for Game<A>
// must be instantiated here. A new dog method needs its own line, or such calls will not link.
template void Game<A>::dog_call(U, U);
template auto Game<A>::dog_word(U, U) -> U;
template void Game<A>::dog_word_set(U, U, U);
template auto Game<A>::dog_motion_of(I, I) -> U;
template void Game<A>::dog_motion_set(U, I, I, I);
template void Game<A>::dog_set_motion_step(U, I, I, I, I);
template void Game<A>::dog_motion_by_state(U);
template auto Game<A>::dog_pack_list_build() -> I;
template auto Game<A>::dog_pack_rebuild() -> I;
template auto Game<A>::dog_trig(U, bool) -> F;
template void Game<A>::kind97_ddog_kenfis(U);
template void Game<A>::dog_frame(U);
template void Game<A>::dog_hits(U);
template void Game<A>::dog_dust(U);
template void Game<A>::dog_place_move(U, I, I);
template void Game<A>::dog_take_front_slot(U);
template void Game<A>::dog_back_slot(U);
template void Game<A>::dog_after_attack(U, bool);
template auto Game<A>::dog_pack_ready() -> bool;
template void Game<A>::dog_turn_walk(U, I, F);
template void Game<A>::dog_st1_turn(U, I);
template void Game<A>::dog_st3_turn(U, I);
template auto Game<A>::dog_camera_distance(U) -> F;
template void Game<A>::dog_st0_bite(U);
template void Game<A>::dog_st1(U);
template void Game<A>::dog_st2_leap(U);
template void Game<A>::dog_st3_circle(U);
template auto Game<A>::dog_log_sq(F) -> F;
template void Game<A>::dog_direction_set(U, F, F, F);
template auto Game<A>::dog_angle_to_target(U, F, F, F) -> U;
template bool Game<A>::dog_st3_steer(U, F, F, F);
template bool Game<A>::dog_set4_path(U, F, F, F, F);
template void Game<A>::dog_st2_move(U, F, F, F);
template void Game<A>::dog_knockback(U, F);
template auto Game<A>::dog_set3_fall(F, F, F, F, F, F, U) -> F;
template void Game<A>::dog_set_in(U, I, U, bool);
template void Game<A>::dog_set0_pack(U);
template void Game<A>::dog_set1_run_in(U);
template void Game<A>::dog_set2_jump_in(U);
template void Game<A>::dog_set3(U);
template void Game<A>::dog_set4_look_around(U);
template void Game<A>::dog_entrance_draw(U);
template void Game<A>::dog_set1_frame(U);
template void Game<A>::dog_set2_frame(U);
template void Game<A>::dog_set3_frame(U);
template void Game<A>::dog_set4_frame(U);
template void Game<A>::dog_set4_done(U);

}  // namespace vesk::port

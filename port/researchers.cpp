// The kind-64 researchers: the rescuable people whom the event scripts put in
// a room. Each runs one of nine scene sets, chosen by its set-up number (+100),
// as states of one shared state table; a state routine reads its sub-step
// (+96) and falls through the steps that follow within one call, and a state
// change does not end the call, so a later check of the same frame may change
// the state again.
//
// This file holds what every set shares (the entry, the routine switch, the
// frame, the common start, the fall from a hanging pose, the gift hand-over,
// the scene end and the struck state 29) and the sets themselves: hanging
// (0, and 2 on a ladder), waiting (3, with 7 in a cell), crawling (4, with 8
// out of reach), seated (1 and 6) and held up (5).
//
// Fields: +80 the countdown and the mouth counter, +124/+136 the fall's speed
// and acceleration, +424..+432 the struck splash's point, +736 the draw fade,
// +743 the attack place, +804 the status bits, +808 the sex word, +812 the
// state that the struck state returns to, +824 the draw zone at the start,
// +964 bit 7 the walk to the camera has begun, +965 bit 4 the motion has
// ended, +966 bit 0 the body crawls.
#include "port/game.h"

namespace vesk::port {

namespace {

// Program ROM: the first routine of each set, the state table, and the point
// that the held-up researcher is led to.
constexpr std::uint32_t kSetups = 0xC6950, kStates = 0xC68D0, kHoldUpPoint = 0xC6980;
// Address written into the record's first word by kind64_researcher_init. The state routines stay
// reachable through the state number at +92, so changing state leaves that word alone.
constexpr std::uint32_t kFrameRoutine = 0x6DBD0;

// Bits of the word at +88: bit 0 is switched by the sets as a researcher comes into or goes out of
// play, bit 8 marks a shot, and bit 25 makes the frame skip object_draw.
constexpr std::uint32_t kHittable = 1u << 0, kShotNow = 1u << 8, kNoDraw = 1u << 25;
// Status bits (+804).
constexpr std::uint32_t kHarmed = 0x2, kPlaceGivenUp = 0x800, kStarted = 0x40000,
                        kLeaving = 0x2000000, kShotOrStruck = 0x4000000;
constexpr std::uint8_t kWalksUp = 0x80, kCrawls = 0x01;
// The attack places form an array of 13 records of 20 bytes, whose first byte kind64_slot_free
// clears. Place 12 thus starts 240 bytes in, and an index of 13 or more, such as 0xFF, means no
// place.
constexpr std::uint32_t kPlaces = 13, kPlaceBytes = 20;
// Values of the letterbox target: a rescue writes 5, the end of a scene writes 1, and a 2 found at
// the end of a scene is left as it is.
constexpr std::uint8_t kLetterboxWide = 5, kLetterboxOff = 1, kLetterboxKept = 2;
constexpr std::int16_t kShortcutArea = 14, kCountedArea = 9;

// The stage flags that each set waits on and raises.
namespace flag {
// Sets 0 and 2.
constexpr std::uint32_t kClimbedUp = 7, kSet0Fall = 8, kLadderEnd = 11, kLadderFall = 12,
                        kGiveUpPlace = 26, kSet0Remove = 49;
// Sets 3, 4, 7 and 8.
constexpr std::uint32_t kRemoving = 14, kRemoving2 = 16, kStepForward = 18, kRemove = 20,
                        kSecondMotion = 21, kJoin = 57, kCellReact = 63, kCellOpen = 64;
// Sets 1 and 6.
constexpr std::uint32_t kSet6End = 7, kSet6Remove = 8, kSet1End = 9, kSet1React = 10,
                        kSet1Remove = 54;
// Set 5.
constexpr std::uint32_t kMessage = 55, kHoldUpEnd = 56;
}  // namespace flag

// Cues: the climb to safety, the cry of a crawler while enemies remain, the
// seated researcher's thanks and the held-up researcher's cry.
constexpr std::uint32_t kLandCue = 0xA01223, kClimbCue = 0xA01332, kCrawlCue = 0xA01327,
                        kThanksCue = 0xA0132A, kHeldCue = 0xA01338;

// -0.0272222: the fall's acceleration, as the program's float.
constexpr std::uint32_t kFallAcceleration = 0xBCDF0123;
// Set 5 becomes hittable once its x is below -133 and counts as arrived within 1.5 of its target
// point. The reach of 15 is the PC path's test for standing before the camera in kind64_gift.
constexpr float kHittableX = -133.0f, kReachedTarget = 1.5f, kCameraReach = 15.0f;

// The motion step counter taken back by the frame's step: the pose holds.
void hold(Mem& mem, std::uint32_t obj) { mem.set32(obj + 248, mem.u32(obj + 248) - 1); }
// Clears bit 0 alone, so a shot bit already set in the same word survives and can still be read by
// the state that follows.
void unhittable(Mem& mem, std::uint32_t obj) {
  mem.set32(obj + 88, mem.u32(obj + 88) & ~kHittable);
}
// Bits are added and the rest kept: later states read them to learn how the researcher got there,
// for example kLeaving after a rescue or kShotOrStruck after a hit.
void status_add(Mem& mem, std::uint32_t obj, std::uint32_t bits) {
  mem.set32(obj + 804, mem.u32(obj + 804) | bits);
}

// The end of a researcher: its body's parts freed, its task ended.
template <class G>
void removed(G& game, std::uint32_t obj) {
  // The parts are freed first, while the record still belongs to a running task; ending the task
  // is the last step.
  game.body_free_parts(obj);
  game.task_exit();
}

// A rescue: the letterbox widened, the rescuer's bonus and the counters.
template <class L, class G>
void rescue_start(G& game) {
  // This overwrites a 2 as well, so a script that wants the letterbox kept past the scene has to
  // write its 2 after the rescue has begun.
  game.mem.set8(L::kLetterboxTarget, kLetterboxWide);
  game.researcher_rescue_bonus();
  game.hostage_count_rescue();
}

// The letterbox closed, unless the script keeps it.
template <class L>
void letterbox_off(Mem& mem, std::uint8_t was) {
  // The caller passes the value in, so it decides whether the target is read before or after it
  // raises its stage flag.
  if (was != kLetterboxKept) mem.set8(L::kLetterboxTarget, kLetterboxOff);
}

// A removal state that ends the scene with one stage flag and holds the
// pose until another.
template <class G>
void end_then_hold(G& game, std::uint32_t obj, std::uint32_t end, std::uint32_t remove) {
  // kind64_scene_end itself moves the sub-step from 0 to 1, which is why nothing here writes +96.
  // The fall into step 1 holds the pose from the first frame and can remove the researcher in that
  // same call if the second flag is already up.
  switch (game.mem.s16(obj + 96)) {
    case 0:
      game.kind64_scene_end(obj, end);
      [[fallthrough]];
    case 1:
      hold(game.mem, obj);
      if (game.stage_flag(remove)) removed(game, obj);
      return;
    default:
      return;
  }
}

}  // namespace

// Entry of a freshly spawned researcher. It runs the first routine of the chosen set at once with
// sub-step 0; that routine calls kind64_researcher_init, which installs kind64_frame for the
// frames after, and then writes its own state number to +92, because it was reached through
// kSetups and not through the state table.
template <class L>
void Game<L>::kind64_kenkyu_researchers(U obj) {
  // The number is used as an index without a range check, so the spawn data must keep it within 0
  // to 8.
  const U set = static_cast<U>(mem.s16(obj + 100));
  mem.set16(obj + 96, 0);
  kind64_call(mem.u32(kSetups + 4 * set), obj);
}

// Turns a program address from either ROM table into the method that carries it out. The cases are
// keyed by address and not by state number, so a new state needs both its table entry and a case
// here; other addresses go to call_routine.
template <class L>
void Game<L>::kind64_call(U routine, U obj) {
  switch (routine) {
    // These two addresses stand for states that do nothing; the frame around them still draws the
    // body and steps its motion.
    case 0x6DBC0:
    case 0x6DC20:
      return;
    case 0x6DC30:
      return kind64_set0_hanging(obj);
    case 0x6DE10:
      return kind64_st03_hang(obj);
    case 0x6DF10:
      return kind64_st04_climb_up(obj);
    case 0x6E020:
      return kind64_st05_remove(obj);
    case 0x6E9C0:
      return kind64_set3(obj);
    case 0x6EBE0:
      return kind64_st07_rescue(obj);
    case 0x6EE00:
      return kind64_st08_remove(obj);
    case 0x6EEC0:
      return kind64_set4_crawl(obj);
    case 0x6F140:
      return kind64_st10_run(obj);
    case 0x6F1E0:
      return kind64_st11_remove(obj);
    case 0x6E0A0:
      return kind64_set1_sno(obj);
    case 0x6E200:
      return kind64_st13_shot(obj);
    case 0x6E290:
      return kind64_st14_rescue(obj);
    case 0x6E540:
      return kind64_st15_remove(obj);
    case 0x6E5D0:
      return kind64_set2_hanging_ladder(obj);
    case 0x6E750:
      return kind64_st17_hang(obj);
    case 0x6E850:
      return kind64_st18_ladder(obj);
    case 0x6E930:
      return kind64_st19_remove(obj);
    case 0x6F5D0:
      return kind64_set5_hold_up(obj);
    case 0x6F8F0:
      return kind64_st21_talk(obj);
    case 0x6F970:
      return kind64_st22_message(obj);
    case 0x6FB40:
      return kind64_set6_sno(obj);
    case 0x6FCB0:
      return kind64_st24_shot(obj);
    case 0x6FD60:
      return kind64_st25_rescue(obj);
    case 0x6FF50:
      return kind64_st26_remove(obj);
    case 0x6F280:
      return kind64_set7_cell(obj);
    case 0x6F480:
      return kind64_set8_crawl(obj);
    case 0x6FFE0:
      return kind64_st29_struck(obj);
    default:
      return call_routine(routine, obj);
  }
}

// One frame of a researcher: the state routine first, then drawing, the motion step and the two
// lists. A change of state made by the routine shows its effect in the next frame, since +92 is
// read once, here.
template <class L>
void Game<L>::kind64_frame(U obj) {
  // State numbers up to 29 are used. The table starts 0x80 bytes before kSetups, which leaves room
  // for 32 entries of four bytes.
  kind64_call(mem.u32(kStates + 4 * static_cast<U>(mem.s16(obj + 92))), obj);
  // The flag word is read after the state routine, so a state that sets the no-draw bit hides the
  // body in the same frame.
  if ((mem.u32(obj + 88) & kNoDraw) == 0) object_draw(obj);
  // A state that called hold() has already taken one off, so the sum is unchanged: from 40, hold
  // gives 39 and this gives 40 again. At 0 the unsigned wrap to 0xFFFFFFFF comes back to 0 in the
  // same way.
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
  depth_list_add(obj);
  // While a hanging researcher has given up its place it stays off the attacker list, though it is
  // still in the depth list.
  if ((mem.u32(obj + 804) & kPlaceGivenUp) == 0) attacker_list_add(obj);
}

// The common start, run from step 0 of each set. It makes the body from the type at +204, counts
// the researcher and takes an enemy slot, so it must run once per researcher; sets 7 and 8 join
// another set at step 1 for that reason. The caller chooses motion, heading and state number
// afterwards.
template <class L>
void Game<L>::kind64_researcher_init(U obj) {
  const I body = mem.s16(obj + 204);
  mem.set32(L::kCreatureType, static_cast<U>(body));
  body_init(obj, body, 218);
  creature_type_setup(obj);
  mem.set16(L::kRescueCounters + 2,
            static_cast<std::uint16_t>(mem.u16(L::kRescueCounters + 2) + 1));
  // The bit is added to +804 and not assigned, so status bits that the record already holds are
  // kept.
  status_add(mem, obj, kStarted);
  // In area 14 no slot is taken at the start; a set that needs one there has to take it itself
  // later.
  if (mem.s8(L::kArea) != kShortcutArea) enemy_slot_take(obj);
  mem.set16(obj + 104, 0);
  // From the next frame on the task runs kind64_frame instead of the entry.
  mem.set32(obj, kFrameRoutine);
  // The zone is widened with its sign to 32 bits, matching the comparison in kind64_st19_remove,
  // which removes the researcher once the current zone differs from this one.
  mem.set32(obj + 824, static_cast<U>(static_cast<I>(mem.s8(L::kCameraZone))));
  // The sex word: body type 49 is a man only where the PC edition's bodies
  // are drawn; the types not listed keep what the spawn gave.
  switch (body) {
    // The word is 0 for a man and 1 for the second group. It is passed to
    // researcher_scream_penalty and picks the struck motion in state 29. Types 18 and 24 are in
    // neither group and so keep the spawn's value.
    case 17:
    case 19:
    case 20:
    case 21:
    case 22:
      mem.set32(obj + 808, 0);
      break;
    case 23:
    case 25:
    case 26:
    case 27:
      mem.set32(obj + 808, 1);
      break;
    case 49:
      if (pc_path()) mem.set32(obj + 808, 0);
      break;
    default:
      break;
  }
}

// Takes the differences target minus researcher and writes the heading at once, with no limit on
// the turn, unlike angle_turn_toward. The other two angles are left alone.
template <class L>
void Game<L>::kind64_face(U obj, F dx, F dy, F dz) {
  mem.set32(obj + 48, vec_heading(dx, dy, dz));
}

// Despite the 2 in its name the result is the distance and not its square: differences of 3 and 4
// give the root of 25, about 5. Height is left out, so two points above each other are 0 apart.
template <class L>
auto Game<L>::pc_floor_distance2(F x1, F z1, F x2, F z2) -> F {
  const F dx = x2 - x1, dz = z2 - z1;
  return pc_fast_sqrt(dx * dx + dz * dz);
}

// Unlike an enemy's, the researcher's place index stays as it was.
template <class L>
void Game<L>::kind64_slot_free(U obj) {
  // An index of 13 or more is ignored, so a researcher marked 0xFF can be passed here freely. As
  // the index is kept, a second call clears the same place byte again.
  const U place = mem.u8(obj + 743);
  if (place < kPlaces) mem.set8(L::kAttackPlaces + kPlaceBytes * place, 0);
}

// Picks the state for the next frame and starts it at step 0. The caller's own switch goes on
// running, so code after this call still acts, and a kind64_sub_next there would advance the new
// state's step and not the old one's.
template <class L>
void Game<L>::kind64_to(U obj, I state) {
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, static_cast<std::uint16_t>(state));
}

// Works on whatever +96 holds now, so its result depends on whether kind64_to has reset the step
// earlier in the same call.
template <class L>
void Game<L>::kind64_sub_next(U obj) {
  mem.set16(obj + 96, static_cast<std::uint16_t>(mem.s16(obj + 96) + 1));
}

// Charges the harm to its cause. The flags are the caller's copy of +88: with the shot bit it
// counts as the player's hit, otherwise, as when a stage flag lets the researcher fall, it is the
// scream penalty for its sex.
template <class L>
void Game<L>::kind64_hurt(U obj, U flags) {
  if ((flags & kShotNow) != 0)
    researcher_hit_by_player(obj);
  else
    researcher_scream_penalty(obj, mem.u32(obj + 808), 0);
}

// Set 0's fall. It differs from set 2's in the sign of the half turn made on landing and in the
// removal state that follows, 5 here and 19 there.
template <class L>
void Game<L>::kind64_st03_hang(U obj) {
  kind64_fall(obj, 0x8000, 5);
}

// -0x8000 has the same low 16 bits as 0x8000 but the opposite sign, so the full 32-bit value
// passed on differs from set 0's.
template <class L>
void Game<L>::kind64_st17_hang(U obj) {
  kind64_fall(obj, static_cast<U>(-0x8000), 19);
}

// The fall from a hanging pose, integrated one step per frame: speed grows by the acceleration,
// then height by the speed. The drops are about 0.027, 0.054 and 0.082 in the first three frames,
// so ten frames make about 1.5. After landing, the motion plays out and the state changes to next.
template <class L>
void Game<L>::kind64_fall(U obj, U turn, I next) {
  switch (mem.s16(obj + 96)) {
    case 0:
      mem.set32(obj + 136, kFallAcceleration);
      mem.setf32(obj + 124, 0.0f);
      // The pose is put at frame 70, where hold() keeps it during the fall; the landing motion is
      // started with the same 70.
      mem.set16(obj + 244, 70);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1: {
      const F speed = mem.f32(obj + 124) + mem.f32(obj + 136);
      mem.setf32(obj + 124, speed);
      const F y = mem.f32(obj + 36) + speed;
      mem.setf32(obj + 36, y);
      // The body also drifts by 0.01 along z in each frame of the fall.
      mem.setf32(obj + 40, mem.f32(obj + 40) - 0.01f);
      hold(mem, obj);
      const F floor = mem.f32(L::kDefaultFloor);
      // Reaching the floor exactly counts as landing. The last step may go below it, so the height
      // is set to the floor before the landing motion starts.
      if (y > floor) return;
      sound_cue(kLandCue);
      mem.setf32(obj + 36, floor);
      turn_motion_set_speed(obj, 211, 70, 8, turn);
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    }
    case 2:
      if (!hostage_motion_done(obj)) return;
      kind64_to(obj, next);
      // Cancels the step that the frame adds after this routine, so the finished pose does not run
      // on before the next state takes over.
      hold(mem, obj);
      return;
    default:
      return;
  }
}

// Four sub-steps from base on: walk to the camera, hold out the gift, speak, done. It returns true
// in the call that reaches base + 3 and in each call after, so the caller can wait there for its
// own condition. State 7 uses base 1 (steps 1 to 4) and state 14 base 2 (steps 2 to 5); each must
// route all four steps here.
template <class L>
bool Game<L>::kind64_gift(U obj, I base, U cue, U mouth, U closed) {
  // The step is read once. The tests below use this old value, so a call that enters at base and
  // reaches the camera runs on through the next blocks, as a falling switch would; each range test
  // admits the earlier steps for that reason.
  const I sub = mem.s16(obj + 96);
  if (sub == base) {
    turn_toward_camera(obj, 0x800);
    bool reached;
    // The PC path turns a second time, by 0xC0, and measures the floor distance itself; the other
    // path leaves the test to researcher_reached_camera.
    if (pc_path()) {
      turn_toward_camera(obj, 0xC0);
      reached =
          pc_floor_distance2(mem.f32(obj + 32), mem.f32(obj + 40), mem.f32(L::kCameraPosition),
                             mem.f32(L::kCameraPosition + 8)) < kCameraReach;
    } else {
      reached = researcher_reached_camera(obj) != 0;
    }
    if (!reached) return false;
    set_motion_blend(obj, 235, 0, 2);
    body_role_model_set(obj, 6, 787);
    mem.set16(obj + 96, static_cast<std::uint16_t>(base + 1));
  }
  if (sub <= base + 1 && sub >= base) {
    // The cue is tied to motion frame 5, not to the start of the step, so a motion that skips that
    // frame would stay silent.
    if (mem.s16(obj + 244) == 5) sound_cue(cue);
    hostage_lips32(obj, closed, mouth);
    if (!hostage_motion_done(obj)) return false;
    // Reached in the one call in which the motion ends; the step then moves on, so a single gift
    // appears.
    researcher_gift_spawn(obj);
    set_motion_blend(obj, 236, 0, 2);
    body_role_model_set(obj, 6, 1243);
    mem.set16(obj + 96, static_cast<std::uint16_t>(base + 2));
  }
  if (sub <= base + 2 && sub >= base) {
    // The mouth models run through 15 numbers, each shown for two frames: counter 0 and 1 give
    // mouth + 0, 28 and 29 give mouth + 14, and 30 starts over. With mouth 847 that is 847 to 861.
    const I m = mem.s32(obj + 80) % 30;
    body_role_model_set(obj, 1, mouth + static_cast<U>(m / 2));
    mem.set32(obj + 80, mem.u32(obj + 80) + 1);
    if (!hostage_motion_done(obj)) return false;
    set_motion_blend(obj, 274, 0, 4);
    mem.set16(obj + 96, static_cast<std::uint16_t>(base + 3));
    return true;
  }
  // A step outside base to base + 3 falls through all blocks and gives false.
  return sub == base + 3;
}

// Takes the researcher out of play, frees the camera, raises flag n and closes the letterbox. It
// ends by advancing the sub-step, so it is meant for step 0 of a removal state that falls into
// step 1.
template <class L>
void Game<L>::kind64_scene_end(U obj, U n) {
  unhittable(mem, obj);
  // Read before the flag is raised, so the choice to close the letterbox rests on the value from
  // before the signal.
  const std::uint8_t letterbox = mem.u8(L::kLetterboxTarget);
  mem.set32(L::kCameraHold, 0);
  stage_flag_set(n);
  kind64_slot_free(obj);
  letterbox_off<L>(mem, letterbox);
  kind64_sub_next(obj);
}

// Plays the reaction to a hit, then goes to the state number stored at +812. Whoever sends a
// researcher here must set +812 first: sets 3 and 7 store 8, sets 4 and 8 store 11, set 5 stores
// 22.
template <class L>
void Game<L>::kind64_st29_struck(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0: {
      // Set 5 raises the count of people present at its start; when it is hit, this is where area
      // 9 takes it back.
      if (mem.s8(L::kArea) == kCountedArea)
        mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) - 1));
      const U flags = mem.u32(obj + 88);
      status_add(mem, obj, kShotOrStruck);
      // Motion 248 is the one the crawler of set 4 plays while enemies remain. From it some
      // reactions start directly, without the blend of 8.
      const bool fromStand = mem.s16(obj + 208) == 248;
      if ((flags & kShotNow) != 0) {
        if (fromStand)
          set_motion(obj, 211);
        else
          set_motion_blend(obj, 211, 0, 8);
        researcher_hit_by_player(obj);
      } else {
        kind64_struck_effect(obj);
        // The OR merges two areas into one test: 6 | 8 and 14 | 8 are both 14, so this holds in
        // areas 6 and 14 of chapter 0.
        const bool cellar = mem.u8(L::kChapter) == 0 && (mem.u8(L::kArea) | 8) == 14;
        // There sex 0 gets its own motion 233, and sex 1 coming from motion 248 starts 211 without
        // a blend; the other cases blend into 211.
        if (cellar && mem.u32(obj + 808) == 0)
          set_motion_blend(obj, 233, 0, 8);
        else if (cellar && mem.u32(obj + 808) == 1 && fromStand)
          set_motion(obj, 211);
        else
          set_motion_blend(obj, 211, 0, 8);
        researcher_scream_penalty(obj, mem.u32(obj + 808), 0);
      }
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    }
    case 1:
      if (!hostage_motion_done(obj)) return;
      // The step must be 0 again so that the next state runs its opening step, which raises the
      // scene's end flags.
      mem.set16(obj + 96, 0);
      hold(mem, obj);
      mem.set16(obj + 92, mem.u16(obj + 812));
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::kind64_struck_effect(U obj) {
  // The struck point is kept relative to a stored transform and is turned into a position when the
  // splash is made, which is then shifted by 4 along z.
  const Gxu::Out p =
      boss_stored_xform(1, mem.u32(obj + 424), mem.u32(obj + 428), mem.u32(obj + 432));
  hit_effect_at(p.f(0), p.f(1), p.f(2) + 4.0f);
}

// Sets 0 and 2: hanging from an edge or a ladder until shot, signalled or the
// room is cleared.

template <class L>
void Game<L>::kind64_set0_hanging(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      mem.set32(obj + 48, 0x8000);
      set_motion_blend(obj, 218, 0, 8);
      // The state number is stored here because the entry called this routine directly. From the
      // next frame the state table leads back to it at step 1.
      mem.set16(obj + 92, 2);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1: {
      const U status = mem.u32(obj + 804);
      // Giving up the place happens once per status bit: the place is freed, the index becomes
      // 0xFF so that later calls of kind64_slot_free do nothing, and the bit keeps the researcher
      // off the attacker list.
      if (stage_flag(flag::kGiveUpPlace) && (status & kPlaceGivenUp) == 0) {
        kind64_slot_free(obj);
        mem.set8(obj + 743, 0xFF);
        mem.set32(obj + 804, status | kPlaceGivenUp);
      }
      const U flags = mem.u32(obj + 88);
      if ((flags & kShotNow) != 0 || stage_flag(flag::kSet0Fall)) {
        status_add(mem, obj, kHarmed);
        kind64_hurt(obj, flags);
        kind64_to(obj, 3);
      }
      // With no live enemies left the place is taken back before the rescue, so the index at +743
      // and the attacker list are in use again.
      if (mem.u16(L::kLiveEnemies) == 0 && (mem.u32(obj + 804) & kPlaceGivenUp) != 0) {
        enemy_slot_take(obj);
        mem.set32(obj + 804, mem.u32(obj + 804) & ~kPlaceGivenUp);
      }
      // Tested last, so an empty room wins: a researcher shot in the same frame has had its harm
      // charged, yet goes to the climb (state 4) and not to the fall (state 3).
      if (mem.u16(L::kEnemyCount) != 0) return;
      kind64_to(obj, 4);
      return;
    }
    default:
      return;
  }
}

// The rescue of set 0: the bonus and count come at once, the end flag after 60 calls, and state 5
// follows when the climbing motion is done. It does not widen the letterbox, unlike the rescues
// that use rescue_start.
template <class L>
void Game<L>::kind64_st04_climb_up(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      researcher_rescue_bonus();
      hostage_count_rescue();
      unhittable(mem, obj);
      mem.set16(obj + 108, mem.u16(obj + 108) & ~2u);
      set_motion_blend(obj, 288, 0, 8);
      mem.set32(obj + 48, 0x8000);
      sound_cue(kClimbCue);
      mem.set32(obj + 80, 60);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1: {
      // The old value is tested, and the first count happens in the same call that sets 60. The
      // values seen are 60, 59 and so on to 1, so the 60th call goes on.
      const I left = mem.s32(obj + 80);
      mem.set32(obj + 80, static_cast<U>(left - 1));
      if (left > 1) return;
      unhittable(mem, obj);
      stage_flag_set(flag::kClimbedUp);
      kind64_slot_free(obj);
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    }
    case 2:
      if (!hostage_motion_done(obj)) return;
      kind64_to(obj, 5);
      hold(mem, obj);
      return;
    default:
      return;
  }
}

// The end of set 0, reached both from the climb and from the fall. The climb has already raised
// kClimbedUp and freed the place; the fall has not, so step 0 does both again for either path.
template <class L>
void Game<L>::kind64_st05_remove(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      unhittable(mem, obj);
      kind64_slot_free(obj);
      stage_flag_set(flag::kClimbedUp);
      mem.set32(L::kCameraHold, 0);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      hold(mem, obj);
      if (!stage_flag(flag::kSet0Remove)) return;
      removed(*this, obj);
      return;
    default:
      return;
  }
}

// The ladder version of set 0, with no giving up of the place. The stage flag stands in for a
// shot, and an empty room, tested last, again replaces the fall (17) by the rescue (18).
template <class L>
void Game<L>::kind64_set2_hanging_ladder(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      mem.set32(obj + 48, 0x8000);
      set_motion(obj, 218);
      mem.set16(obj + 736, 225);
      mem.set16(obj + 92, 16);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1: {
      const U flags = mem.u32(obj + 88);
      if ((flags & kShotNow) != 0 || stage_flag(flag::kLadderFall)) {
        status_add(mem, obj, kHarmed);
        kind64_hurt(obj, flags);
        kind64_to(obj, 17);
      }
      if (mem.u16(L::kEnemyCount) == 0) kind64_to(obj, 18);
      return;
    }
    default:
      return;
  }
}

// The ladder rescue is timed and not tied to its motion: counting from 120 in the call that sets
// it, the 120th call goes on to state 19. The place is freed at once and the body is moved by -1
// in x and z before the new motion starts.
template <class L>
void Game<L>::kind64_st18_ladder(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      rescue_start<L>(*this);
      sound_cue(kClimbCue);
      unhittable(mem, obj);
      mem.setf32(obj + 32, mem.f32(obj + 32) - 1.0f);
      mem.setf32(obj + 40, mem.f32(obj + 40) - 1.0f);
      set_motion_blend(obj, 225, 0, 4);
      kind64_slot_free(obj);
      mem.set32(obj + 80, 120);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1: {
      const I left = mem.s32(obj + 80);
      mem.set32(obj + 80, static_cast<U>(left - 1));
      if (left > 1) return;
      kind64_to(obj, 19);
      return;
    }
    default:
      return;
  }
}

// Reached after the rescue and after the fall of set 2. The pose is held until the camera enters a
// zone other than the one at the start, so the body is not taken away while the camera is still in
// that zone.
template <class L>
void Game<L>::kind64_st19_remove(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_scene_end(obj, flag::kLadderEnd);
      [[fallthrough]];
    case 1:
      hold(mem, obj);
      if (static_cast<I>(mem.s8(L::kCameraZone)) == mem.s32(obj + 824)) return;
      removed(*this, obj);
      return;
    default:
      return;
  }
}

// Sets 3 and 4 wait or crawl until the event script's signals; sets 7 and 8
// join them when their stage flags come.

template <class L>
void Game<L>::kind64_set3(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      set_motion(obj, 253);
      mem.set16(obj + 92, 6);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      // In this waiting step harm is seen through the status bit alone, as the shot bit is thrown
      // away below.
      if ((mem.u32(obj + 804) & kHarmed) != 0) {
        mem.set32(obj + 812, 8);
        kind64_to(obj, 29);
      }
      if (stage_flag(flag::kRemove)) kind64_to(obj, 8);
      if (!stage_flag(flag::kStepForward)) {
        // Until the script calls the researcher forward, the shot bit is cleared in each frame, so
        // an early shot is not left over for kind64_hit_check to find later.
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kShotNow);
        return;
      }
      kind64_sub_next(obj);
      // Done once, on the change from step 1 to step 2, as the later steps enter below this line.
      mem.setf32(obj + 40, mem.f32(obj + 40) + 1.0f);
      [[fallthrough]];
    case 2:
      // The check may choose state 29 and reset the step, after which the code below can still
      // advance it. While the shot or harm bit stands, the check in step 3 chooses 29 again and
      // puts the step back to 0.
      kind64_hit_check(obj);
      hold(mem, obj);
      if (!stage_flag(flag::kSecondMotion)) return;
      set_motion_blend(obj, 247, 0, 8);
      kind64_sub_next(obj);
      [[fallthrough]];
    case 3:
      kind64_hit_check(obj);
      return;
    default:
      return;
  }
}

// Shared by the later steps of set 3. A hit prepares the struck state with state 8 to follow; with
// no live enemies and the motion finished, the rescue (7) replaces that choice, being tested last.
template <class L>
void Game<L>::kind64_hit_check(U obj) {
  if ((mem.u32(obj + 88) & kShotNow) != 0 || (mem.u32(obj + 804) & kHarmed) != 0) {
    mem.set32(obj + 812, 8);
    kind64_to(obj, 29);
  }
  if (mem.u16(L::kLiveEnemies) != 0) return;
  if (hostage_motion_done(obj)) kind64_to(obj, 7);
}

// The rescue of sets 3 and 7. Step 0 starts the walk to the camera, then kind64_gift works through
// steps 1 to 4, starting in the same call because it reads +96 afresh. Once the gift is given, the
// closing motion runs to frame 20 before the researcher turns to leave.
template <class L>
void Game<L>::kind64_st07_rescue(U obj) {
  const I sub = mem.s16(obj + 96);
  if (sub == 0) {
    rescue_start<L>(*this);
    // This bit tells state 8 to let the researcher walk off instead of holding its pose.
    status_add(mem, obj, kLeaving);
    set_motion_blend(obj, 255, 0, 2);
    mem.set8(obj + 964, mem.u8(obj + 964) | kWalksUp);
    mem.set16(obj + 96, 1);
  }
  if (sub < 0 || sub > 4) return;
  if (!kind64_gift(obj, 1, kClimbCue, 847, 830)) return;
  if (mem.s16(obj + 244) < 20) return;
  set_motion_blend(obj, 255, 0, 2);
  kind64_to(obj, 8);
}

// The end of sets 3 and 7 for two kinds of arrival: a rescued researcher keeps moving while it
// turns toward 0x9800, by 0x800 a call, and one that was struck or sent here by the script is
// frozen.
template <class L>
void Game<L>::kind64_st08_remove(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_scene_end(obj, flag::kRemoving);
      stage_flag_set(flag::kRemoving2);
      [[fallthrough]];
    case 1:
      if ((mem.u32(obj + 804) & kLeaving) != 0)
        angle_turn_toward(obj, 0x9800, 0x800);
      else
        hold(mem, obj);
      // Either the script's flag or a value below zero at +64 ends it. If set 3 came here because
      // of that flag and it is still up, removal follows in the first call.
      if (!stage_flag(flag::kRemove) && !(mem.f32(obj + 64) < 0.0f)) return;
      removed(*this, obj);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::kind64_set4_crawl(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      set_motion(obj, 228);
      mem.set16(obj + 92, 9);
      // The crawl bit stays set until the rising motion of step 3 has ended.
      mem.set8(obj + 966, mem.u8(obj + 966) | kCrawls);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if ((mem.u32(obj + 804) & kHarmed) != 0) {
        mem.set32(obj + 812, 11);
        kind64_to(obj, 29);
      }
      if (stage_flag(flag::kRemove)) kind64_to(obj, 11);
      if (!stage_flag(flag::kStepForward)) {
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kShotNow);
        return;
      }
      kind64_sub_next(obj);
      [[fallthrough]];
    case 2:
      kind64_set4_next(obj);
      // The frame number is rewritten on each call and the step taken back, so the crawler stays
      // at frame 59 until the second flag starts motion 222.
      mem.set16(obj + 244, 59);
      hold(mem, obj);
      if (!stage_flag(flag::kSecondMotion)) return;
      set_motion_blend(obj, 222, 0, 4);
      kind64_sub_next(obj);
      [[fallthrough]];
    case 3:
      kind64_set4_next(obj);
      if (!hostage_motion_done(obj)) return;
      mem.set8(obj + 966, mem.u8(obj + 966) & ~kCrawls);
      // With enemies left the researcher cries out and goes on to motion 248; with none left it
      // keeps the finished pose, which step 4 holds.
      if (mem.u16(L::kEnemyCount) != 0) {
        sound_cue(kCrawlCue);
        set_motion(obj, 248);
      }
      kind64_sub_next(obj);
      [[fallthrough]];
    case 4:
      if (mem.u16(L::kEnemyCount) == 0) hold(mem, obj);
      kind64_set4_next(obj);
      return;
    default:
      return;
  }
}

// The counterpart of kind64_hit_check for sets 4 and 8. It tests the enemy count instead of the
// live enemies and does not wait for the motion to end, so the rescue (10) starts as soon as the
// count is 0, even over a hit of the same frame.
template <class L>
void Game<L>::kind64_set4_next(U obj) {
  if ((mem.u32(obj + 88) & kShotNow) != 0 || (mem.u32(obj + 804) & kHarmed) != 0) {
    mem.set32(obj + 812, 11);
    kind64_to(obj, 29);
  }
  if (mem.u16(L::kEnemyCount) != 0) return;
  kind64_to(obj, 10);
}

// Lasts a single call: both steps run through, and the next frame is already state 11.
template <class L>
void Game<L>::kind64_st10_run(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      rescue_start<L>(*this);
      status_add(mem, obj, kLeaving);
      sound_cue(kThanksCue);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      set_motion(obj, 255);
      kind64_to(obj, 11);
      return;
    default:
      return;
  }
}

// The end of sets 4 and 8. It does not use kind64_scene_end because the letterbox here closes at
// removal and not when the flags are raised.
template <class L>
void Game<L>::kind64_st11_remove(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      unhittable(mem, obj);
      stage_flag_set(flag::kRemoving);
      stage_flag_set(flag::kRemoving2);
      kind64_slot_free(obj);
      mem.set32(L::kCameraHold, 0);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      // A struck researcher is frozen; a rescued one lacks this bit, and its running motion goes
      // on until the script removes it.
      if ((mem.u32(obj + 804) & kShotOrStruck) != 0) hold(mem, obj);
      if (!stage_flag(flag::kRemove)) return;
      letterbox_off<L>(mem, mem.u8(L::kLetterboxTarget));
      removed(*this, obj);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::kind64_set7_cell(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      set_motion(obj, 253);
      mem.set16(obj + 92, 27);
      // In the cell the researcher cannot be hit; the bit returns in step 3, when both the join
      // flag and the open flag are up.
      unhittable(mem, obj);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!stage_flag(flag::kCellReact)) return;
      set_motion_blend(obj, 254, 0, 4);
      body_role_model_set(obj, 6, 871);
      kind64_sub_next(obj);
      [[fallthrough]];
    case 2:
      if (!hostage_motion_done(obj)) return;
      set_motion_blend(obj, 253, 0, 4);
      body_role_model_set(obj, 6, 875);
      kind64_sub_next(obj);
      [[fallthrough]];
    case 3:
      if (!stage_flag(flag::kJoin) || !stage_flag(flag::kCellOpen)) return;
      set_motion_blend(obj, 244, 0, 4);
      body_role_model_set(obj, 6, 871);
      mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
      enemy_slot_take(obj);
      mem.set16(obj + 92, 6);
      // Joins set 3's state 6 at step 1. Step 0 would run kind64_researcher_init again, making a
      // second body and counting the researcher twice.
      mem.set16(obj + 96, 1);
      return;
    default:
      return;
  }
}

// Starts like set 4, with motion 228 and the crawl bit, but cannot be hit. On the join flag it
// becomes hittable, takes a slot and enters state 9 at step 1, past the common start that it has
// already run.
template <class L>
void Game<L>::kind64_set8_crawl(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      set_motion(obj, 228);
      mem.set16(obj + 92, 28);
      unhittable(mem, obj);
      mem.set8(obj + 966, mem.u8(obj + 966) | kCrawls);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!stage_flag(flag::kJoin)) return;
      mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
      enemy_slot_take(obj);
      mem.set16(obj + 92, 9);
      mem.set16(obj + 96, 1);
      return;
    default:
      return;
  }
}

// Sets 1 and 6 sit among the zombies; set 1 hands over a gift when rescued,
// set 6 gives a voice message.

template <class L>
void Game<L>::kind64_react(U obj) {
  // Shared by states 13 and 24. A shot by the player and harm by another cause differ in the
  // motion (263 or 262) and in who is charged.
  if ((mem.u32(obj + 88) & kShotNow) != 0) {
    set_motion_blend(obj, 263, 0, 8);
    researcher_hit_by_player(obj);
  } else {
    set_motion_blend(obj, 262, 0, 8);
    researcher_scream_penalty(obj, mem.u32(obj + 808), 0);
  }
}

template <class L>
void Game<L>::kind64_set1_sno(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      set_motion_blend(obj, 264, 0, 8);
      mem.set16(obj + 92, 12);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      // The stage flag has the same effect as a shot here; kind64_react tells them apart in state
      // 13 by reading the shot bit again.
      if ((mem.u32(obj + 88) & kShotNow) != 0 || stage_flag(flag::kSet1React)) {
        kind64_to(obj, 13);
        status_add(mem, obj, kHarmed);
      }
      // Tested last, so if the live enemies are gone and the motion has ended, the rescue (14)
      // replaces a reaction chosen just above.
      if (mem.u16(L::kLiveEnemies) == 0 && hostage_motion_done(obj)) kind64_to(obj, 14);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::kind64_st13_shot(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_react(obj);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!hostage_motion_done(obj)) return;
      kind64_to(obj, 15);
      hold(mem, obj);
      return;
    default:
      return;
  }
}

// The whole rescue of set 1 in one state: rise, walk up, gift (steps 2 to 5 inside kind64_gift),
// then leave. It also ends the scene and removes the researcher, so state 15 is left to the one
// that was hurt.
template <class L>
void Game<L>::kind64_st14_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      rescue_start<L>(*this);
      set_motion_blend(obj, 260, 0, 8);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!hostage_motion_done(obj)) return;
      mem.set32(obj + 48, 0x4000);
      set_motion(obj, 255);
      mem.set8(obj + 964, mem.u8(obj + 964) | kWalksUp);
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    case 2:
    case 3:
    case 4:
    case 5:
      if (!kind64_gift(obj, 2, kThanksCue, 1199, 1193)) return;
      if (mem.s16(obj + 244) < 20) return;
      set_motion_blend(obj, 255, 0, 2);
      unhittable(mem, obj);
      kind64_slot_free(obj);
      // The word that counted mouth models during the gift becomes the countdown for walking off;
      // it has to be set here, as the gift leaves its own count in it.
      mem.set32(obj + 80, 60);
      mem.set16(obj + 96, 6);
      [[fallthrough]];
    case 6: {
      // The turn toward 0x5800 goes on for the 60 calls of the countdown, the first of them in the
      // call that sets it.
      angle_turn_toward(obj, 0x5800, 0x800);
      const I left = mem.s32(obj + 80);
      mem.set32(obj + 80, static_cast<U>(left - 1));
      if (left > 1) return;
      stage_flag_set(flag::kSet1End);
      letterbox_off<L>(mem, mem.u8(L::kLetterboxTarget));
      removed(*this, obj);
      return;
    }
    default:
      return;
  }
}

// The hurt researcher of set 1 ends the scene at once but lies in its held pose until kSet1Remove.
template <class L>
void Game<L>::kind64_st15_remove(U obj) {
  end_then_hold(*this, obj, flag::kSet1End, flag::kSet1Remove);
}

template <class L>
void Game<L>::kind64_set6_sno(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      kind64_researcher_init(obj);
      body_role_model_set(obj, 1, 828);
      // Raised once here and lowered once on either way out, in step 0 of state 24 or of state 25.
      mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) + 1));
      set_motion_blend(obj, 264, 0, 8);
      mem.set16(obj + 92, 23);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if ((mem.u32(obj + 88) & kShotNow) != 0 || (mem.u32(obj + 804) & kHarmed) != 0)
        kind64_to(obj, 24);
      // An empty room, tested last, turns a reaction chosen just above into the rescue.
      if (mem.u16(L::kEnemyCount) == 0) kind64_to(obj, 25);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::kind64_st24_shot(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) - 1));
      status_add(mem, obj, kShotOrStruck);
      kind64_react(obj);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!hostage_motion_done(obj)) return;
      kind64_to(obj, 26);
      hold(mem, obj);
      return;
    default:
      return;
  }
}

// Set 6's rescue: rise, speak while facing the camera, then walk off until the script removes the
// researcher. Unlike kind64_scene_end it leaves kCameraHold alone.
template <class L>
void Game<L>::kind64_st25_rescue(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      rescue_start<L>(*this);
      mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) - 1));
      status_add(mem, obj, kLeaving);
      set_motion_blend(obj, 257, 0, 8);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      if (!hostage_motion_done(obj)) return;
      voice_message(28);
      mem.set32(obj + 48, 0x4000);
      set_motion(obj, 276);
      // The height difference is passed as 0, so the researcher faces the camera along the floor.
      kind64_face(obj, mem.f32(L::kCameraPosition) - mem.f32(obj + 32), 0.0f,
                  mem.f32(L::kCameraPosition + 8) - mem.f32(obj + 40));
      mem.set16(obj + 96, 2);
      [[fallthrough]];
    case 2: {
      if (mem.s16(obj + 244) < 20) return;
      set_motion_blend(obj, 255, 0, 2);
      unhittable(mem, obj);
      const std::uint8_t letterbox = mem.u8(L::kLetterboxTarget);
      stage_flag_set(flag::kSet6End);
      kind64_slot_free(obj);
      letterbox_off<L>(mem, letterbox);
      mem.set16(obj + 96, 3);
      [[fallthrough]];
    }
    case 3:
      angle_turn_toward(obj, 0x7800, 0x800);
      if (!stage_flag(flag::kSet6Remove)) return;
      removed(*this, obj);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::kind64_st26_remove(U obj) {
  end_then_hold(*this, obj, flag::kSet6End, flag::kSet6Remove);
}

// Set 5: held up and led toward a point of the room; hittable once it has come
// far enough; freed when the enemies are gone, and in the end giving its
// message.

template <class L>
void Game<L>::kind64_set5_hold_up(U obj) {
  // The step at entry decides the path below. As it stays 0 in the first call, the approach
  // already runs in the frame of the common start. From step 2 on the approach is skipped, while
  // the tests for a hit, the end flag and the enemy count still run.
  const I sub = mem.s16(obj + 96);
  if (sub == 0) {
    kind64_researcher_init(obj);
    mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) + 1));
    unhittable(mem, obj);
    // The common start may just have taken a slot; it is given back at once, so the held-up
    // researcher occupies no attack place.
    kind64_slot_free(obj);
    set_motion(obj, 271);
    mem.set16(obj + 736, 225);
    mem.set16(obj + 92, 20);
    mem.set16(obj + 96, 1);
  }
  if (sub < 0) return;
  if (sub <= 1) {
    const F x = mem.f32(obj + 32), z = mem.f32(obj + 40);
    // The test of the bit makes this happen once: at x = -133 nothing changes yet, at -133.5 the
    // cry sounds and the bit is set, and later frames pass over it.
    if (x < kHittableX && (mem.u32(obj + 88) & kHittable) == 0) {
      sound_cue(kHeldCue);
      mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
    }
    const F tx = mem.f32(kHoldUpPoint), ty = mem.f32(kHoldUpPoint + 4),
            tz = mem.f32(kHoldUpPoint + 8);
    // The heading is aimed anew in each frame of the approach; this routine writes no position
    // itself.
    kind64_face(obj, tx - x, ty - mem.f32(obj + 36), tz - z);
    const F d = pc_path() ? pc_floor_distance2(x, z, tx, tz) : hostage_floor_distance(obj, tx, tz);
    // Arrival is within 1.5 on the floor: 1 off in both x and z is about 1.41 and counts. The
    // researcher then takes a fixed heading and motion 231, and step 2 stops the aiming.
    if (d <= kReachedTarget) {
      mem.set32(obj + 48, static_cast<U>(-0x4000));
      set_motion_blend(obj, 231, 0, 8);
      kind64_sub_next(obj);
    }
  }
  // The three tests from here on overrule each other in order: a hit chooses 29, the end flag
  // replaces it by 22, and an empty room replaces either by 21 and takes the route flag back to 0.
  if ((mem.u32(obj + 88) & kShotNow) != 0 || (mem.u32(obj + 804) & kHarmed) != 0) {
    mem.set8(L::kRouteFlag, 1);
    mem.set16(obj + 96, 0);
    mem.set32(obj + 812, 22);
    mem.set16(obj + 92, 29);
  }
  if (stage_flag(flag::kHoldUpEnd)) kind64_to(obj, 22);
  if (mem.u16(L::kEnemyCount) != 0) return;
  mem.set8(L::kRouteFlag, 0);
  kind64_to(obj, 21);
}

// Counts the rescue and starts the talking motion in a single call; the message itself belongs to
// state 22, which a struck researcher also reaches but without speaking.
template <class L>
void Game<L>::kind64_st21_talk(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      rescue_start<L>(*this);
      mem.set16(L::kPeoplePresent, static_cast<std::uint16_t>(mem.u16(L::kPeoplePresent) - 1));
      set_motion(obj, 268);
      [[fallthrough]];
    case 1:
      kind64_to(obj, 22);
      return;
    default:
      return;
  }
}

template <class L>
void Game<L>::kind64_st22_message(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      unhittable(mem, obj);
      stage_flag_set(flag::kMessage);
      kind64_slot_free(obj);
      mem.set32(L::kCameraHold, 0);
      mem.set16(obj + 96, 1);
      [[fallthrough]];
    case 1:
      // A hurt researcher holds its pose and stays silent. The unhurt one moves its lips, turns
      // with the camera and speaks, all timed by the camera's frame.
      if ((mem.u32(obj + 88) & kShotNow) == 0 && (mem.u32(obj + 804) & kHarmed) == 0) {
        hostage_lips32(obj, 830, 847);
        const F frame = mem.f32(L::kCameraFrame);
        // Both times are exact comparisons, so the camera's frame has to land on 45 and 80
        // themselves; a step from 44.5 to 45.5 would bring no message.
        if (frame == 45.0f) voice_message(16);
        if (frame == 80.0f) letterbox_off<L>(mem, mem.u8(L::kLetterboxTarget));
        kind64_face(obj, mem.f32(L::kCameraPosition) - mem.f32(obj + 32),
                    mem.f32(L::kCameraPosition + 4) - mem.f32(obj + 36),
                    mem.f32(L::kCameraPosition + 8) - mem.f32(obj + 40));
      } else {
        hold(mem, obj);
      }
      if (!stage_flag(flag::kHoldUpEnd)) return;
      removed(*this, obj);
      return;
    default:
      return;
  }
}

// The member templates are defined in this source file, so a method called from another one links
// only if it is instantiated here; a new method needs its line in this list.
template void Game<A>::kind64_kenkyu_researchers(U);
template void Game<A>::kind64_call(U, U);
template void Game<A>::kind64_frame(U);
template void Game<A>::kind64_researcher_init(U);
template void Game<A>::kind64_face(U, F, F, F);
template typename Game<A>::F Game<A>::pc_floor_distance2(F, F, F, F);
template void Game<A>::kind64_slot_free(U);
template void Game<A>::kind64_to(U, I);
template void Game<A>::kind64_sub_next(U);
template void Game<A>::kind64_hurt(U, U);
template void Game<A>::kind64_st03_hang(U);
template void Game<A>::kind64_st17_hang(U);
template void Game<A>::kind64_fall(U, U, I);
template bool Game<A>::kind64_gift(U, I, U, U, U);
template void Game<A>::kind64_scene_end(U, U);
template void Game<A>::kind64_st29_struck(U);
template void Game<A>::kind64_struck_effect(U);
template void Game<A>::kind64_set0_hanging(U);
template void Game<A>::kind64_st04_climb_up(U);
template void Game<A>::kind64_st05_remove(U);
template void Game<A>::kind64_set2_hanging_ladder(U);
template void Game<A>::kind64_st18_ladder(U);
template void Game<A>::kind64_st19_remove(U);
template void Game<A>::kind64_set3(U);
template void Game<A>::kind64_hit_check(U);
template void Game<A>::kind64_st07_rescue(U);
template void Game<A>::kind64_st08_remove(U);
template void Game<A>::kind64_set4_crawl(U);
template void Game<A>::kind64_set4_next(U);
template void Game<A>::kind64_st10_run(U);
template void Game<A>::kind64_st11_remove(U);
template void Game<A>::kind64_set7_cell(U);
template void Game<A>::kind64_set8_crawl(U);
template void Game<A>::kind64_react(U);
template void Game<A>::kind64_set1_sno(U);
template void Game<A>::kind64_st13_shot(U);
template void Game<A>::kind64_st14_rescue(U);
template void Game<A>::kind64_st15_remove(U);
template void Game<A>::kind64_set6_sno(U);
template void Game<A>::kind64_st24_shot(U);
template void Game<A>::kind64_st25_rescue(U);
template void Game<A>::kind64_st26_remove(U);
template void Game<A>::kind64_set5_hold_up(U);
template void Game<A>::kind64_st21_talk(U);
template void Game<A>::kind64_st22_message(U);

}  // namespace vesk::port

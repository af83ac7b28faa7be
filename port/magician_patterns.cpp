// The Magician's state routines after the set-up: the descent with the
// title and the life bar, the flight home that picks the next pattern, and
// the three patterns (fireballs from four hover positions, swoops that end
// in a lunge, a barrage of shots from the body); the flight with its
// afterimages, and the tracker that holds the attack places while a pattern
// runs.
#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kPatterns = 0xC69C0, kFireHover = 0xC69F0, kSwoopHover = 0xC6A20;
// The swoop list ends with -1. A lunge row is 8 bytes, the factor as a float and then the wait as
// an integer.
constexpr U kSeries = 0xC6A50, kLunges = 0xC6A60;  // swoops a series; speed factor and wait a lunge count
constexpr U kNoPatternText = 0x71F20;
constexpr U kTitleSprites = 0x1004000, kLifeBar = 0x52C30;
constexpr U kAfterimage = 0x75410, kTracker = 0x75530;
constexpr U kAfterimageColour = 0x180248E, kHomeColour = 0xFEC0, kSwoopColour = 0x801F;
constexpr U kFlightCue = 0xA01473, kStrikeCue = 0xA01463, kLungeEndCue = 0xA01466, kCastCue = 0xA01474,
            kCastingCue = 0xA01475;
constexpr U kInvulnerable = 0x8;
constexpr I kNextPattern = 3, kAttack = 5;
constexpr I kFlinchMotion = 76, kStandMotion = 86, kStrikeMotion = 66, kCastMotion = 90, kRestMotion = 92;
constexpr I kVolleyMotions[] = {85, 84, 83};
constexpr I kTitleFrames = 180, kLandedFrames = 75, kHomeWait = 60, kRestFrames = 299;
constexpr F kSinkAcceleration = -0.01f, kSinkMost = -0.4f, kAboveFloor = 3.0f, kHomeSpeed = 4.0f;
constexpr F kStrikeReach = 74.8f;  // frames of flight left when the strike motion starts
constexpr I kStrikeFrame = 47, kCastFrom = 60, kCastingFrom = 244;
constexpr U kAfterimageModel = 7200;
constexpr I kAfterimageFade = 5, kAfterimageLast = 90;
constexpr I kLungeActs = 9, kLungeSetup = 10, kLunge = 11;

// Stage flags of the fight, offsets from the first stage flag.
enum : U {
  kDescending = 0x60,   // set when the descent begins
  kDescent = 0x61,      // set while the boss descends
  kTitleCue = 0xD5,     // the title may show
  kFightBegun = 0xD6,   // set when the fight begins
};

}  // namespace

// Sets the velocity in obj + 120 towards the three floats at target, and reports whether each axis
// was within one step before the move. At speed 4, differences of 3, -4 and 2 count as arrived; 3,
// 5 and 0 do not. The velocity is set even on arrival, so a caller that wants to halt must call
// obj_stop.
template <class L>
bool Game<L>::magician_fly_to(U obj, U target, F speed) {
  const F d[3] = {mem.f32(target) - mem.f32(obj + 32), mem.f32(target + 4) - mem.f32(obj + 36),
                  mem.f32(target + 8) - mem.f32(obj + 40)};
  const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
  for (U k = 0; k < 3; ++k) mem.setf32(obj + 120 + 4 * k, u.f(static_cast<int>(k)) * speed);
  return speed >= std::abs(d[0]) && speed >= std::abs(d[1]) && speed >= std::abs(d[2]);
}

template <class L>
void Game<L>::magician_flight_trail(U obj) {
  const U n = mem.u32(obj + 760) + 1;
  mem.set32(obj + 760, n);
  const U period = mem.u8(mem.u32(obj + 860) + 15);
  // A period of 0 has only 0 for its multiple.
  if (period != 0 ? n % period == 0 : n == 0) magician_afterimage_spawn(obj);
}

// Steps one place up or down a ring of four, so the same hover is not picked twice running: from 0
// it goes to 1 or 3. The row is an offset added to the camera's position at this moment; the
// target does not follow the camera afterwards.
template <class L>
void Game<L>::magician_hover_next(U obj, U table) {
  I index = mem.s32(obj + 800) + 2 * (rand() % 2) - 1;
  if (index < 0) index = 3;
  if (index > 3) index = 0;
  mem.set32(obj + 800, static_cast<U>(index));
  const U row = table + 12 * static_cast<U>(index);
  for (U k = 0; k < 12; k += 4) mem.setf32(obj + 928 + k, mem.f32(L::kCameraPosition + k) + mem.f32(row + k));
}

template <class L>
bool Game<L>::magician_players_in_play() {
  return player_in_play(0) == 1 || player_in_play(1) == 1;
}

// State routine with its act in obj + 96; acts fall through when their wait is over, so the next
// begins in the same call.
template <class L>
void Game<L>::magician_descend(U obj) {
  const auto next = [&](I act) { mem.set16(obj + 96, static_cast<std::uint16_t>(act)); };
  switch (mem.s16(obj + 96)) {
    case 0:
      mem.set8(L::kItemFlags + kDescending, 1);
      mem.set8(L::kItemFlags + kDescent, 1);
      mem.set32(obj + 804, mem.u32(obj + 804) | kInvulnerable);
      magician_face_camera(obj);
      next(1);
      [[fallthrough]];
    case 1:
      // The boss hangs here, invulnerable, until the stage flag comes up.
      if (mem.u8(L::kItemFlags + kTitleCue) == 0) return;
      boss_event(1);
      mem.set32(obj + 748, kTitleFrames);
      sprite_place(kTitleSprites, 1, 0, 34, 6, 457);
      sprite_place(kTitleSprites, 1, 0, 7, 30, 226);
      next(2);
      [[fallthrough]];
    case 2:
      if (count_down(obj + 748) > 1) return;
      sprite_draw(kTitleSprites, 34, 6, 457);
      sprite_draw(kTitleSprites, 7, 30, 226);
      boss_event(2);
      mem.setf32(obj + 136, kSinkAcceleration);
      next(3);
      [[fallthrough]];
    case 3: {
      // From rest, 0.01 a frame reaches the limit in about 40 frames. The acceleration is zeroed
      // as well, or the speed would pass -0.4 again on the next frame.
      if (mem.f32(obj + 124) < kSinkMost) {
        mem.setf32(obj + 136, 0.0f);
        mem.setf32(obj + 124, kSinkMost);
      }
      const F ground = mem.f32(L::kDefaultFloor) + kAboveFloor;
      if (mem.f32(obj + 36) > ground) return;
      obj_stop(obj);
      // A step can end below the limit, so the height is set to exactly 3 above the floor before
      // the life bar appears.
      mem.setf32(obj + 36, ground);
      mem.set16(task_create(kLifeBar, 968) + 96, 0);
      mem.set32(obj + 748, kLandedFrames);
      next(4);
      [[fallthrough]];
    }
    case 4:
      if (count_down(obj + 748) > 1) return;
      mem.set8(L::kItemFlags + kFightBegun, 1);
      // The landing place becomes home: magician_next_pattern flies back to obj + 916 after each
      // pattern.
      for (U k = 0; k < 12; k += 4) mem.set32(obj + 916 + k, mem.u32(obj + 32 + k));
      // One before the first row, since magician_next_pattern adds 1 before reading the table.
      mem.set32(obj + 816, 0xFFFFFFFF);
      mem.set32(obj + 804, mem.u32(obj + 804) & ~kInvulnerable);
      mem.set8(L::kItemFlags + kDescent, 0);
      boss_aggression_init(obj);
      mem.set16(obj + 92, kNextPattern);
      // Enters the next state at its act 4, past the flinch and the flight home, because the boss
      // is already there. Act 0 would make him flinch first.
      next(4);
      return;
    default: return;
  }
}

// Acts leave the switch with break, not return, so the boss faces the camera on every call,
// waiting or flying.
template <class L>
void Game<L>::magician_next_pattern(U obj) {
  const auto next = [&](I act) { mem.set16(obj + 96, static_cast<std::uint16_t>(act)); };
  switch (mem.s16(obj + 96)) {
    case 0:
      // Holds through the flight home; act 4 lifts it just before the next pattern begins.
      mem.set32(obj + 804, mem.u32(obj + 804) | kInvulnerable);
      obj_stop(obj);
      set_motion_blend(obj, kFlinchMotion, 0, 4);
      next(1);
      [[fallthrough]];
    case 1:
      if (!motion_ended(obj)) break;
      set_motion_blend(obj, kStandMotion, 0, 4);
      mem.set32(obj + 748, kHomeWait);
      next(2);
      [[fallthrough]];
    case 2:
      if (count_down(obj + 748) > 1) break;
      sound_cue(kFlightCue);
      next(3);
      [[fallthrough]];
    case 3:
      magician_flight_trail(obj);
      if (!magician_fly_to(obj, obj + 916, kHomeSpeed)) break;
      obj_stop(obj);
      next(4);
      [[fallthrough]];
    case 4: {
      hw_write32(kAfterimageColour, kHomeColour);
      mem.set32(obj + 804, mem.u32(obj + 804) & ~kInvulnerable);
      const U row = mem.u32(obj + 816) + 1;
      mem.set32(obj + 816, row);
      const I state = mem.s32(kPatterns + 8 * row);
      // The act is reset before the state is stored, so the new state starts at its act 0. If the
      // table gives -1 the state stays as it is, and the same reset sends the boss round the
      // flight again.
      next(0);
      if (state == -1) {
        // The arcade program's own message for a table without a pattern;
        // the boss flies home and tries the same row again.
        text_cursor(10, 20);
        text_printf(kNoPatternText, 0);
        mem.set32(obj + 816, row - 1);
      } else {
        mem.set16(obj + 92, static_cast<std::uint16_t>(state));
      }
      break;
    }
    default: break;
  }
  magician_face_camera(obj);
}

// One round is a hover, a volley and a wait until obj + 796 falls below 1. The round repeats until
// the hit checks change the state.
template <class L>
void Game<L>::magician_fireballs(U obj) {
  const auto next = [&](I act) { mem.set16(obj + 96, static_cast<std::uint16_t>(act)); };
  const U spawn = mem.u32(obj + 860);
  switch (mem.s16(obj + 96)) {
    case 0:
      mem.set32(obj + 796, 0);
      // Minus one, so the first volley is 0. Act 4 has to read this word as signed: taken as
      // unsigned it would not be below 2.
      mem.set32(obj + 812, 0xFFFFFFFF);
      mem.set32(obj + 800, 0);
      // obj + 772 is above zero while a tracker runs, which keeps a restarted pattern from adding
      // a second one.
      if (mem.s32(obj + 772) < 1) magician_tracker_spawn(obj);
      next(1);
      [[fallthrough]];
    case 1:
      magician_hover_next(obj, kFireHover);
      sound_cue(kFlightCue);
      next(2);
      [[fallthrough]];
    case 2:
      magician_flight_trail(obj);
      if (!magician_fly_to(obj, obj + 928, mem.f32(spawn + 36))) break;
      obj_stop(obj);
      next(3);
      [[fallthrough]];
    case 3:
      if (!magician_players_in_play()) break;
      next(4);
      [[fallthrough]];
    case 4: {
      const I volley = mem.s32(obj + 812) < 2 ? mem.s32(obj + 812) + 1 : 0;
      mem.set32(obj + 812, static_cast<U>(volley));
      set_motion_blend(obj, static_cast<U>(kVolleyMotions[volley]), 0, 4);
      // Volley 2 throws two of each hand's; the others two of one, two more
      // with two players.
      const I kinds[3][2] = {{0, 0}, {1, 1}, {0, 1}};
      const bool four = volley == 2 || mem.s16(L::kPlayersInPlay) == 2;
      // k / 2 gives each kind to two neighbouring shots: volley 2 throws 0, 0, 1, 1, while volley
      // 1 throws 1, 1 alone or four of kind 1 with two players.
      for (I k = 0; k < (four ? 4 : 2); ++k) magician_fireball_spawn(obj, static_cast<U>(kinds[volley][k / 2]));
      next(5);
      [[fallthrough]];
    }
    case 5:
      if (!motion_ended(obj)) break;
      set_motion_blend(obj, kStandMotion, 0, 4);
      next(6);
      [[fallthrough]];
    case 6:
      if (mem.s32(obj + 796) < 1) next(1);
      break;
    default: break;
  }
  magician_face_camera(obj);
}

// Acts 1 to 4 fly the swoops of a series and acts 10 and 11 the lunge. magician_hit_check_b and
// magician_tracker recognise a lunge by an act above 9, so new swoop acts must stay below that.
template <class L>
void Game<L>::magician_attack(U obj) {
  const auto next = [&](I act) { mem.set16(obj + 96, static_cast<std::uint16_t>(act)); };
  const U spawn = mem.u32(obj + 860);
  const U lunge = kLunges + 8 * mem.u32(obj + 776);
  switch (mem.s16(obj + 96)) {
    case 0:
      for (U at : {800u, 808u, 812u, 776u}) mem.set32(obj + at, 0);
      hw_write32(kAfterimageColour, kSwoopColour);
      next(1);
      [[fallthrough]];
    case 1: {
      // Tested on every swoop, not just at the start, because the tracker ends itself during a
      // lunge and a new one is needed afterwards.
      if (mem.s32(obj + 772) < 1) magician_tracker_spawn(obj);
      const I n = mem.s32(obj + 808) + 1;
      mem.set32(obj + 808, static_cast<U>(n));
      // The count is raised before the test, so an entry of 3 gives two swoops and then the lunge.
      if (n >= mem.s32(kSeries + 4 * mem.u32(obj + 812))) {
        if (boss_held(obj)) {
          // While the boss is held back the count returns to its old value: he flies another swoop
          // and the lunge is tried again after it.
          mem.set32(obj + 808, static_cast<U>(n - 1));
        } else {
          mem.set32(obj + 808, 0);
          const U series = mem.u32(obj + 812) + 1;
          // Moves to the next series, or back to the first when the list's -1 is reached.
          mem.set32(obj + 812, mem.s32(kSeries + 4 * series) == -1 ? 0 : series);
          obj_stop(obj);
          next(kLungeSetup);
          break;
        }
      }
      magician_hover_next(obj, kSwoopHover);
      sound_cue(kFlightCue);
      if (mem.s16(obj + 208) == kStrikeMotion && motion_ended(obj)) set_motion_blend(obj, kStandMotion, 0, 4);
      next(2);
      [[fallthrough]];
    }
    case 2:
      magician_flight_trail(obj);
      if (!magician_fly_to(obj, obj + 928, mem.f32(spawn + 60) * mem.f32(lunge))) break;
      obj_stop(obj);
      next(3);
      mem.set32(obj + 748, mem.u32(lunge + 4));
      [[fallthrough]];
    case 3:
      if (count_down(obj + 748) > 1) break;
      next(4);
      [[fallthrough]];
    case 4:
      // Without a player in play the boss waits at his hover and starts no new swoop.
      if (magician_players_in_play()) next(1);
      break;
    case kLungeSetup:
      magician_lunge_setup(obj);
      next(kLunge);
      [[fallthrough]];
    case kLunge: magician_lunge(obj); break;
    default: break;
  }
  magician_face_camera(obj);
}

// The target starts from a point 5 above the camera and is shifted by 4 in z between the two
// stored transforms. It is fixed here once, so later camera movement does not bend the lunge.
template <class L>
void Game<L>::magician_lunge_setup(U obj) {
  const Gxu::Out p =
      boss_stored_xform(0, mem.u32(L::kCameraPosition), fbits(mem.f32(L::kCameraPosition + 4) + 5.0f),
                        mem.u32(L::kCameraPosition + 8));
  const Gxu::Out t = boss_stored_xform(1, p.words[0], p.words[1], fbits(p.f(2) + 4.0f));
  for (U k = 0; k < 3; ++k) mem.set32(obj + 928 + 4 * k, t.words[k]);
  mem.set8(obj + 741, 0);
  // Runs from 0 to 7 and then back to 0, choosing the row that sets the speed and the wait of the
  // swoops that follow.
  mem.set32(obj + 776, mem.u32(obj + 776) > 6 ? 0 : mem.u32(obj + 776) + 1);
  // The aggression is copied at the start, so the speed chosen here and the strike's starting
  // frame agree even if obj + 102 changes during the flight.
  const I aggressive = mem.s16(obj + 102);
  mem.set32(obj + 752, static_cast<U>(aggressive));
  mem.setf32(obj + 844, mem.f32(mem.u32(obj + 860) + (aggressive != 0 ? 68 : 72)));
}

template <class L>
void Game<L>::magician_lunge(U obj) {
  const F speed = mem.f32(obj + 844);
  magician_fly_to(obj, obj + 928, speed);
  F distance = 0.0f;
  // Both branches measure the same distance from the boss to the target, in plain arithmetic or
  // through the gx command.
  if (pc_path()) {
    const F dx = mem.f32(obj + 928) - mem.f32(obj + 32), dy = mem.f32(obj + 932) - mem.f32(obj + 36),
            dz = mem.f32(obj + 936) - mem.f32(obj + 40);
    distance = pm::fast_sqrt(dx * dx + dy * dy + dz * dz);
  } else {
    distance = gx(31, {mem.u32(obj + 32), mem.u32(obj + 36), mem.u32(obj + 40), mem.u32(obj + 928),
                       mem.u32(obj + 932), mem.u32(obj + 936)})
                   .f(0);
  }
  // Frames left at this speed: at speed 2 a distance of 148 gives 74 and starts the strike, while
  // 150 gives 75 and does not yet. Requiring the standing motion keeps the strike from starting
  // over on later frames.
  const F left = distance / speed;
  // The strike motion starts later into itself when the boss is aggressive.
  for (const auto& [variant, frame] : {std::pair{0, 9}, std::pair{1, 15}})
    if (mem.s32(obj + 752) == variant && left <= kStrikeReach && mem.s16(obj + 208) == kStandMotion)
      set_motion_blend(obj, kStrikeMotion, frame, 4);
  if (mem.s16(obj + 208) != kStrikeMotion) return;
  if (mem.s32(obj + 796) < 1) magician_fireball_spawn(obj, 2);
  const I frame = mem.s16(obj + 244);
  // An exact match, so the blow falls when the motion reads frame 47 and not again on the frames
  // after it. Both seats are hit if both are in play.
  if (frame == kStrikeFrame) {
    sound_cue(kStrikeCue);
    for (I seat : {0, 1})
      if (player_in_play(seat) == 1) player_hit(seat, 1, 4);
  }
  // magician_fly_to sets a velocity at the top of every call, so from the strike frame on it has
  // to be cancelled each time, after that call.
  if (frame > kStrikeFrame - 1) obj_stop(obj);
  if (!motion_ended(obj)) return;
  sound_cue(kLungeEndCue);
  set_motion_blend(obj, kStandMotion, 0, 4);
  // Act 1 of magician_attack, where the next series of swoops begins.
  mem.set16(obj + 96, 1);
}

template <class L>
void Game<L>::magician_barrage(U obj) {
  const auto next = [&](I act) { mem.set16(obj + 96, static_cast<std::uint16_t>(act)); };
  switch (mem.s16(obj + 96)) {
    case 0:
      obj_stop(obj);
      mem.set32(obj + 748, 0);
      mem.set32(obj + 796, 0);
      mem.set32(obj + 812, 0xFFFFFFFF);
      mem.set32(obj + 804, mem.u32(obj + 804) & ~kInvulnerable);
      next(1);
      [[fallthrough]];
    case 1:
      // A new cast waits until the count of shots is back at 0 and somebody is playing.
      if (mem.s32(obj + 796) != 0 || !magician_players_in_play()) break;
      set_motion_blend(obj, kCastMotion, 0, 4);
      // The first cast is number 0; later ones run from 1 to 7 and return to 1, so 0 does not come
      // back within this pattern.
      mem.set32(obj + 812, mem.s32(obj + 812) < 7 ? mem.u32(obj + 812) + 1 : 1);
      sound_cue(kCastCue);
      next(2);
      [[fallthrough]];
    case 2: {
      const U n = mem.u32(obj + 748) + 1;
      mem.set32(obj + 748, n);
      const I frame = mem.s16(obj + 244);
      // One try every third call, past motion frame 60 and below the limit in the spawn record. A
      // missing part gives no shot, and the next try draws a new number.
      if (n % 3 == 0 && mem.s32(obj + 796) < mem.u8(mem.u32(obj + 860) + 19) && frame > kCastFrom) {
        const U part = body_find_part(obj, static_cast<U>(2 * (rand() & 7) + 1));
        if (part != 0) {
          // Must come before the count is raised, since a count of 0 marks the first shot.
          if (mem.s32(obj + 796) == 0) magician_barrage_spawn(obj);
          mem.set32(obj + 796, mem.u32(obj + 796) + 1);
          magician_barrage_shot(obj, part);
        }
      }
      if (frame > kCastingFrom) sound_cue(kCastingCue);
      if (!motion_ended(obj)) break;
      set_motion_blend(obj, kRestMotion, 0, 4);
      mem.set32(obj + 748, 0);
      next(3);
      [[fallthrough]];
    }
    case 3: {
      const I before = mem.s32(obj + 748);
      mem.set32(obj + 748, static_cast<U>(before + 1));
      // The old value is compared, so the rest ends on its 300th call, counting the one that fell
      // through from act 2.
      if (before < kRestFrames) break;
      set_motion_blend(obj, kStandMotion, 0, 4);
      next(1);
      break;
    }
    default: break;
  }
  magician_face_camera(obj);
}

// Copies the boss's position, the three words at obj + 44 and his fade level, so the image stays
// behind as he flies on.
template <class L>
void Game<L>::magician_afterimage_spawn(U obj) {
  const U task = task_create(kAfterimage, 968);
  task_clear_work(task);
  mem.set32(task + 860, obj);
  mem.set32(task + 88, 1);
  for (U k = 0; k < 12; k += 4) {
    mem.set32(task + 32 + k, mem.u32(obj + 724 + k));
    mem.set32(task + 44 + k, mem.u32(obj + 44 + k));
  }
  mem.set32(task + 84, kAfterimageModel);
  mem.setf32(task + 148, 1.0f);
  mem.set16(task + 736, mem.u16(obj + 736));
}

// The level drops by 5 a call and the task ends at 90 without drawing: from 105 it is drawn at 100
// and 95, then goes.
template <class L>
void Game<L>::magician_afterimage(U task) {
  const I fade = mem.s16(task + 736) - kAfterimageFade;
  mem.set16(task + 736, static_cast<std::uint16_t>(fade));
  if (fade <= kAfterimageLast) {
    mem.set16(task + 736, kAfterimageLast);
    return task_exit();
  }
  magician_effect_matrix(task);
  draw_fade_begin(fade);
  geo_draw_model(kAfterimageModel);
  geo_send_words(0, 31, 1952);
  gx(6);
}

// Raises obj + 772, which the patterns test before asking for a tracker. The row and the swoop
// count are copied so that magician_tracker can notice when the boss's own change.
template <class L>
void Game<L>::magician_tracker_spawn(U obj) {
  const U task = task_create(kTracker, 968);
  task_clear_work(task);
  mem.set32(obj + 772, mem.u32(obj + 772) + 1);
  const U spawn = mem.u32(obj + 860);
  mem.set32(task + 860, obj);
  mem.set32(task + 796, 0);
  mem.set32(task + 88, 1);
  mem.set32(task + 800, mem.u8(spawn + 20));
  mem.set32(task + 808, mem.u32(obj + 808));
  mem.set32(task + 748, 0);
  mem.set32(task + 816, mem.u32(obj + 816));
  mem.set32(task + 752, mem.u8(spawn + 21));
  mem.set32(task + 32, mem.u32(obj + 32));
  mem.set32(task + 36, mem.u32(obj + 36));
  mem.set8(task + 743, 255);
  mem.set16(task + 96, 0);
  mem.set32(task + 40, mem.u32(obj + 40));
  enemy_slot_take(task);
  attack_slot_front_take(task);
}

// The tracker ends when the boss has no points left, moves to another pattern row or lunges.
// Clearing boss + 772 allows a new tracker, and the slot must be freed before the task exits.
template <class L>
void Game<L>::magician_tracker(U task) {
  const U boss = mem.u32(task + 860);
  const bool lunging = mem.s16(boss + 92) == kAttack && mem.s16(boss + 96) > kLungeActs;
  if (mem.s16(boss + 112) <= 0 || mem.u32(boss + 816) != mem.u32(task + 816) || lunging) {
    mem.set32(boss + 772, 0);
    mem.set32(task + 88, mem.u32(task + 88) & ~1u);
    enemy_attack_slot_free(task);
    return task_exit();
  }
  // A new swoop starts the rounds again but leaves the running timer alone.
  if (mem.u32(boss + 808) != mem.u32(task + 808)) {
    mem.set32(task + 808, mem.u32(boss + 808));
    mem.set32(task + 796, 0);
  }
  const U before = mem.u32(task + 748);
  mem.set32(task + 748, before + 1);
  // The old value is compared, so a setting of 4 gives a round every fifth call. With three rounds
  // needed, the position is refreshed every 15 calls, unless a swoop resets them; in between, the
  // tracker stays where it last saw the boss.
  if (static_cast<I>(before) >= mem.s32(task + 752)) {
    mem.set32(task + 748, 0);
    mem.set32(task + 796, mem.u32(task + 796) + 1);
    if (mem.s32(task + 796) >= mem.s32(task + 800)) {
      mem.set32(task + 796, 0);
      for (U k = 0; k < 12; k += 4) mem.set32(task + 32 + k, mem.u32(boss + 724 + k));
    }
  }
  for (U k = 0; k < 12; k += 4) mem.set32(task + 724 + k, mem.u32(task + 32 + k));
  attacker_list_add(task);
}

template bool Game<A>::magician_fly_to(U, U, F);
template void Game<A>::magician_flight_trail(U);
template void Game<A>::magician_hover_next(U, U);
template bool Game<A>::magician_players_in_play();
template void Game<A>::magician_descend(U);
template void Game<A>::magician_next_pattern(U);
template void Game<A>::magician_fireballs(U);
template void Game<A>::magician_attack(U);
template void Game<A>::magician_lunge_setup(U);
template void Game<A>::magician_lunge(U);
template void Game<A>::magician_barrage(U);
template void Game<A>::magician_afterimage_spawn(U);
template void Game<A>::magician_afterimage(U);
template void Game<A>::magician_tracker_spawn(U);
template void Game<A>::magician_tracker(U);

}  // namespace vesk::port

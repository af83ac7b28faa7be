// The Hangedman's flight moves: the flap that sends the bat swarm, the
// rejoin, the hover on its path around the camera, the return to it after a
// claw attack, the flight up and away at low hit points in the escape event
// and the reappearance in step with the event script; the point of a camera
// path placed around the camera, the angles of a direction and the turn of
// the pitch word toward an angle.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Indexed by the word at +800, which the claw attack keeps between 0 and 7.
constexpr U kHoverWaits = 0xC11A0;  // ROM: the hover's wait before a claw target, by +800
constexpr U kHoverPath = 66;
constexpr U kRejoined = 0x51EA01, kHidden = 0x51EA02, kArrived = 0x51EA07;
constexpr U kMayReturn = 0x51EA09, kMaySpeak = 0x51EA06, kMayDive = 0x51EA08;  // set by the event script
constexpr U kCallCue = 0xA01109, kLeaveCue = 0xA0120D, kRushCue = 0xA0134F, kFlyCue = 0xA01350;
constexpr U kWingCue = 0xA01263, kLaughCue = 0xA01226, kSeatLine = 0xA01457;
constexpr I kEscapeEvent = 15;
// Bits of +804, except the last, which belongs to the word at +88. kUnlisted is set while he is
// behind the camera, hidden or between places.
constexpr U kNoHarm = 0x8, kUnlisted = 0x800, kCountHeld = 0x20000000, kHidingBit = 0x2000000;
constexpr I kFly = 22, kCall = 23, kCallEnd = 25, kTurn = 26, kClaw = 29, kRecoil = 35;
constexpr I kRejoining = 5, kHovering = 6, kClawing = 7, kFleeing = 9, kHiding = 10;
constexpr I kApproaching = 11;
constexpr F kHoverEnd = 219;
constexpr std::array<F, 3> kFleeTo{1300, 1000, -1500}, kReturnTo{1376.18f, 49, -913.5f};
constexpr std::array<F, 3> kArrival{1420, -90, -599};
constexpr U kReturnFromZ = 0xC4543B3Bu;  // -848.9255
constexpr F kReturnFromX = 1362.428f, kReturnFromY = 114.8272f;

// The hover's point around the camera: the rotation about y and the path
// point scaled and moved, by the path the geometry runs on, the wave and the
// event.
struct HoverRow {
  bool host, wave, escape;
  // The angle uses 65536 for a full turn, so 0xC000 in the host rows and 0xFFFFC000 in the others
  // are the same direction.
  U angle;
  F scale, dx, dy, dz;
};
// All eight combinations of the three flags are present. The search in hangedman_hover_point has
// no end test and relies on that, so a row may be changed but not dropped.
constexpr HoverRow kHoverRows[] = {
    {true, true, true, 0xC000, 2, 0, 30, 100},           {true, true, false, 0x4000, 2, 0, -5, 100},
    {true, false, true, 0xF800, 2, 30, 20, 100},         {true, false, false, 0x8000, 2, 70, 10, 100},
    {false, true, true, 0xFFFFC000u, 3, 0, 30, 100},     {false, true, false, 0x4000, 3, 0, -5, 100},
    {false, false, true, 0xFFFFF800u, 3, 0, 20, 100},    {false, false, false, 0x8000, 3, 40, 10, 100},
};

}  // namespace

// Calls the bats in waves until the number at +812 runs out, then sends the rest off and passes to
// the rejoin. +741 is 1 while more bats may attack and 0 otherwise.
template <class L>
void Game<L>::hangedman_flap(U obj) {
  const auto motion = [&](I m) { set_motion_blend(obj, static_cast<U>(m), 0, 4); };
  const auto finished = [&] { return (mem.u8(obj + 965) & 0x10) != 0; };
  const auto step = [&](I s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  const auto countDown = [&] {
    const I was = mem.s32(obj + 760);
    mem.set32(obj + 760, static_cast<U>(was - 1));
    return was;
  };
  for (;;) {
    switch (mem.s16(obj + 96)) {
      case 0:
        mem.set8(obj + 741, 0);
        mem.set32(obj + 760, 0);
        step(1);
        break;
      case 1:
        pick_target_player(obj);
        // With no player to target it waits here and picks again on the next frame.
        if (mem.u8(obj + 744) == 255) return;
        // The swarm is used up: the bats are told to leave and step 10 winds the state down from
        // the next frame.
        if (mem.s32(obj + 812) <= 0) {
          sound_cue(kLeaveCue);
          mem.set8(L::kBatsLeave, 1);
          return step(10);
        }
        if (countDown() > 1) return;
        motion(kCall);
        mem.set32(obj + 760, 60);
        return step(5);
      case 5: {
        mem.set32(obj + 80, mem.u32(obj + 80) + 1);
        // The 60 frames of the call are counted by their new value, so the cue at 20 sounds on the
        // 40th frame.
        const I left = countDown() - 1;
        if (left == 20) sound_cue(kCallCue);
        if (left > 0) return;
        // The attackers are counted from 0 for this wave, so the reset must come before +741 opens
        // it.
        mem.set32(L::kAttackers, 0);
        mem.set8(obj + 741, 1);
        // The table row is the number of players less one, with at least one assumed: 0 and 1
        // players use row 0, 2 players row 1.
        mem.set32(obj + 816, static_cast<U>(std::max<I>(mem.s16(L::kPlayersInPlay), 1) - 1));
        step(6);
        break;
      }
      case 6: {
        // A row is five words, 20 bytes. Two players on wave 3 read at 20 + 12 = 32 bytes into the
        // table.
        const I limit = mem.s32(L::kSwarmLimits + 20 * mem.u32(obj + 816) + 4 * mem.u32(obj + 800));
        const I diving = mem.s32(L::kAttackers);
        // The wave closes when the limit is reached or when every bat left is already attacking.
        // This step does not open it again.
        if (!(diving < limit && diving != mem.s32(obj + 812))) mem.set8(obj + 741, 0);
        if (!finished()) return;
        motion(kCallEnd);
        // Closed in any case when the motion ends, even if the limit was not reached.
        mem.set8(obj + 741, 0);
        step(7);
        break;
      }
      case 7:
        if (!finished()) return;
        motion(kFly);
        step(8);
        break;
      case 8:
        // The next round starts once the attackers of this one are all done.
        if (mem.s32(L::kAttackers) <= 0) step(0);
        return;
      case 10:
        motion(kFly);
        mem.set32(obj + 760, 120);
        // He cannot hurt anyone during the 120 frames of the wind-down; the rejoin takes this bit
        // off again.
        mem.set32(obj + 804, mem.u32(obj + 804) | kNoHarm);
        step(11);
        break;
      case 11:
        if (countDown() > 1) return;
        step(0);
        mem.set16(obj + 92, kRejoining);
        return;
      default: return;
    }
  }
}

// Takes two frames. The first drops him from the live count and gives up his attack place, the
// second counts him in, takes a new place and goes to the claw.
template <class L>
void Game<L>::hangedman_rejoin(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      mem.set8(kRejoined, 1);
      mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
      mem.set32(obj + 804, mem.u32(obj + 804) | kUnlisted);
      if (mem.u8(obj + 743) != 255) mem.set8(L::kAttackPlaces + 20 * mem.u8(obj + 743), 0);
      mem.set16(obj + 96, 1);
      return;
    case 1:
      mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) + 1));
      mem.set8(obj + 743, 255);
      mem.set32(obj + 804, mem.u32(obj + 804) & ~kUnlisted);
      enemy_slot_take(obj);
      mem.set8(obj + 741, 0);
      // The claw raises the count before using it, so -1 makes the first claw number 0.
      mem.set32(obj + 800, static_cast<U>(-1));
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, kClawing);
      mem.set32(obj + 804, mem.u32(obj + 804) & ~kNoHarm);
      return;
    default: return;
  }
}

// Sets the position from the path on every frame and counts down to the next claw. Low hit points
// in the escape event divert it to the flight away before the countdown is reached.
template <class L>
void Game<L>::hangedman_hover(U obj) {
  mem.set32(obj + 80, mem.u32(obj + 80) + 2);
  const U spawn = mem.u32(obj + 860);
  const U wait = kHoverWaits + 4 * mem.u32(obj + 800);
  switch (mem.s16(obj + 96)) {
    case 0:
      obj_stop(obj);
      // Starts one unit before the path, so a step of 1 would put the first frame at time 0.
      mem.setf32(obj + 780, -1.0f);
      mem.set8(obj + 966, mem.u8(obj + 966) | 0x1);
      mem.set8(obj + 965, mem.u8(obj + 965) | 0x8);
      mem.set8(obj + 741, 255);
      mem.set16(obj + 96, 1);
      mem.set32(obj + 760, mem.u32(wait));
      break;
    case 1: break;
    default: return;
  }
  const I motion = mem.s16(obj + 208);
  // The claw or turn motion brought along from the state before is allowed to finish before he
  // goes back to flying.
  if ((motion == kClaw || motion == kTurn) && (mem.u8(obj + 965) & 0x10) != 0) set_motion_blend(obj, kFly, 0, 4);
  F t = mem.f32(obj + 780) + mem.f32(spawn + 36);
  if (!(t < kHoverEnd)) t = 0;
  mem.setf32(obj + 780, t);
  hangedman_hover_point(obj, kHoverPath, fbits(t), obj + 32);
  hangedman_face_camera(obj);
  // Below this share he stops attacking: he stays on the path, harmless, until the camera reaches
  // the frame in his spawn record, and then flees. The return keeps the claw countdown from
  // running meanwhile.
  if (mem.u8(L::kArea) == kEscapeEvent && mem.s16(obj + 112) < hangedman_share(obj, 7)) {
    mem.set32(obj + 804, mem.u32(obj + 804) | kNoHarm);
    if (mem.f32(L::kCameraFrame) >= mem.f32(spawn + 32)) {
      mem.set16(obj + 96, 0);
      mem.set16(obj + 92, kFleeing);
    }
    return;
  }
  const I was = mem.s32(obj + 760);
  mem.set32(obj + 760, static_cast<U>(was - 1));
  if (was > 1) return;
  // Held at the moment of attack: the timer goes to 1, so the attempt is repeated on the next
  // frame. With no target, below, the whole wait starts over instead.
  if (boss_held(obj)) return mem.set32(obj + 760, 1);
  pick_target_player(obj);
  if (mem.u8(obj + 744) == 255) return mem.set32(obj + 760, mem.u32(wait));
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, kClawing);
}

// Gives the world position of a path point around the camera and writes it to out. The hover
// passes its own position, the return a target at +928. The time comes in as the bits of a float.
template <class L>
void Game<L>::hangedman_hover_point(U obj, U path, U time, U out) {
  LocalScope scope(*this);
  const U at = local_alloc(48);
  camera_path_eval(path, std::bit_cast<F>(boss_path_frame(time)), at, at + 12, at + 24, at + 28);
  const bool host = pc_path();
  const I wave = mem.s32(obj + 800);
  // The claw's pacing uses the same rule, so this marks the counts on which he hovers at the other
  // angle: odd ones on the host, 1, 3, 4 and 6 otherwise.
  const bool marked = host ? (wave & 1) != 0 : ((wave & 5) == 1 || (wave & 5) == 4);
  const bool escape = mem.u8(L::kArea) == kEscapeEvent;
  const HoverRow* row = kHoverRows;
  while (row->host != host || row->wave != marked || row->escape != escape) ++row;
  // Scales the path point, then moves it: with scale 2 and a move of 30, a path height of 10
  // becomes 50.
  const auto v = [&](U k, F d) { return fbits(row->scale * mem.f32(at + 4 * k) + d); };
  const U cam[3] = {mem.u32(L::kCameraPosition), mem.u32(L::kCameraPosition + 4), mem.u32(L::kCameraPosition + 8)};
  if (!host) gx(33);
  const Gxu::Out p = boss_xform(cam, 0, 0, row->angle, v(0, row->dx), v(1, row->dy), v(2, row->dz));
  if (!host) gx(6);
  for (U k = 0; k < 3; ++k) mem.set32(out + 4 * k, p.words[k]);
}

// The opening of a flight to a point, the return's and the dive
// approach's: the first frame stops and sounds; every frame the counter,
// the flight after a claw motion, and off the attacker list while behind
// the camera (a depth of exactly 0 leaves it). False past sub-state 1.
template <class L>
bool Game<L>::hangedman_flight_open(U obj) {
  switch (mem.s16(obj + 96)) {
    case 0:
      obj_stop(obj);
      sound_cue(kFlyCue);
      mem.set16(obj + 96, 1);
      break;
    case 1: break;
    default: return false;
  }
  mem.set32(obj + 80, mem.u32(obj + 80) + 2);
  // He may arrive here with the claw still swinging; the motion is changed once it has finished,
  // while the flight already goes on.
  if (mem.s16(obj + 208) == kClaw && (mem.u8(obj + 965) & 0x10) != 0) set_motion_blend(obj, kFly, 0, 4);
  const F depth = mem.f32(obj + 64);
  if (depth < 0) mem.set32(obj + 804, mem.u32(obj + 804) | kUnlisted);
  if (depth > 0) mem.set32(obj + 804, mem.u32(obj + 804) & ~kUnlisted);
  return true;
}

// Flies to the start of the hover path. The target is found again each frame because it hangs on
// the camera, and arrival is being within one step of it on all axes.
template <class L>
void Game<L>::hangedman_return(U obj) {
  if (!hangedman_flight_open(obj)) return;
  hangedman_hover_point(obj, kHoverPath, fbits(0.0f), obj + 928);
  std::array<F, 3> d;
  for (U k = 0; k < 3; ++k) d[k] = mem.f32(obj + 928 + 4 * k) - mem.f32(obj + 32 + 4 * k);
  const F speed = mem.f32(mem.u32(obj + 860) + 48);
  const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
  for (U k = 0; k < 3; ++k) {
    mem.setf32(obj + 120 + 4 * k, u.f(static_cast<int>(k)) * speed);
    mem.setf32(obj + 132 + 4 * k, 0.0f);
  }
  hangedman_face_camera(obj);
  if (std::abs(d[0]) > speed || std::abs(d[1]) > speed || std::abs(d[2]) > speed) return;
  // With the claw count held, the bar on harm is lifted on each return to the hover; otherwise it
  // is left as it was.
  if ((mem.u32(obj + 804) & kCountHeld) != 0) mem.set32(obj + 804, mem.u32(obj + 804) & ~kNoHarm);
  set_motion_blend(obj, kTurn, 0, 4);
  mem.set16(obj + 96, 0);
  mem.set16(obj + 92, kHovering);
}

// Recoil, climb, then flight to a far point. It steers by acceleration, not velocity, so speed
// builds up, and the timer, not arrival, ends the last part.
template <class L>
void Game<L>::hangedman_flee(U obj) {
  const auto target = [&](U k) { return mem.f32(obj + 928 + 4 * k); };
  const auto accelerate = [&](F x, F y, F z, F k) {
    const Gxu::Out u = boss_unit(fbits(x), fbits(y), fbits(z));
    for (U j = 0; j < 3; ++j) mem.setf32(obj + 132 + 4 * j, u.f(static_cast<int>(j)) * k);
  };
  for (;;) {
    switch (mem.s16(obj + 96)) {
      case 0:
        obj_stop(obj);
        for (U k = 0; k < 3; ++k) mem.setf32(obj + 928 + 4 * k, kFleeTo[k]);
        // Set here but first counted in step 3, so the 180 frames begin after the climb.
        mem.set32(obj + 760, 180);
        mem.set32(obj + 804, mem.u32(obj + 804) | kNoHarm);
        sound_cue(kLeaveCue);
        sound_cue(kRushCue);
        set_motion_blend(obj, kRecoil, 0, 4);
        mem.set16(obj + 96, 1);
        break;
      case 1:
        if ((mem.u8(obj + 965) & 0x10) == 0) return;
        set_motion_blend(obj, kFly, 0, 4);
        sound_cue(kRushCue);
        mem.set16(obj + 96, 2);
        break;
      case 2:
        mem.set32(obj + 80, mem.u32(obj + 80) + 1);
        // With x and z at 0 the unit vector points straight up or down, so the climb stays
        // vertical until he is at height 1000.
        accelerate(0, target(1) - mem.f32(obj + 36), 0, 0.1f);
        hangedman_face_camera(obj);
        if (mem.f32(obj + 36) < target(1)) return;
        mem.set16(obj + 96, 3);
        break;
      case 3: {
        mem.set32(obj + 80, mem.u32(obj + 80) + 1);
        std::array<F, 3> d;
        for (U k = 0; k < 3; ++k) d[k] = target(k) - mem.f32(obj + 32 + 4 * k);
        accelerate(d[0], d[1], d[2], 0.2f);
        // From here he faces along his flight; until now he was kept turned to the camera.
        mem.set32(obj + 48, vec_heading(d[0], d[1], d[2]));
        const I was = mem.s32(obj + 760);
        mem.set32(obj + 760, static_cast<U>(was - 1));
        if (was > 1) return;
        [[fallthrough]];
      }
      case 4:
        mem.set16(obj + 96, 0);
        mem.set16(obj + 92, kHiding);
        return;
      default: return;
    }
  }
}

// Each wait is for a flag that the event script sets, and the flags raised here tell how far he
// has come. Steps 3 to 5 can follow one another in a single frame if the script is already ahead.
template <class L>
void Game<L>::hangedman_wait_reappear(U obj) {
  const auto flag = [&](U at) { return mem.u8(at) == 1; };
  const auto step = [&](I s) { mem.set16(obj + 96, static_cast<std::uint16_t>(s)); };
  const auto place = [&](U at, const std::array<F, 3>& p) {
    for (U k = 0; k < 3; ++k) mem.setf32(obj + at + 4 * k, p[k]);
  };
  for (;;) {
    switch (mem.s16(obj + 96)) {
      case 0:
        mem.set8(kHidden, 1);
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
        mem.set32(obj + 804, mem.u32(obj + 804) | kUnlisted);
        // The place is given up only if he holds one; 255 means he has none.
        if (mem.u8(obj + 743) != 255) mem.set8(L::kAttackPlaces + 20 * mem.u8(obj + 743), 0);
        mem.set32(obj + 88, mem.u32(obj + 88) | kHidingBit);
        return step(1);
      case 1:
        if (!flag(kMayReturn)) return;
        mem.set8(obj + 743, 255);
        mem.set32(obj + 804, mem.u32(obj + 804) & ~kUnlisted);
        // The slot is taken before he is made visible again below, with +743 at 255 first to mark
        // that he holds no place.
        enemy_slot_take(obj);
        mem.setf32(obj + 32, kReturnFromX);
        mem.setf32(obj + 36, kReturnFromY);
        mem.set32(obj + 40, kReturnFromZ);
        place(928, kReturnTo);
        mem.set32(obj + 816, 0);
        obj_stop(obj);
        mem.set32(obj + 88, mem.u32(obj + 88) & ~kHidingBit);
        step(2);
        [[fallthrough]];
      case 2: {
        mem.set32(obj + 80, mem.u32(obj + 80) + 2);
        std::array<F, 3> d;
        for (U k = 0; k < 3; ++k) d[k] = mem.f32(obj + 928 + 4 * k) - mem.f32(obj + 32 + 4 * k);
        const Gxu::Out u = boss_unit(fbits(d[0]), fbits(d[1]), fbits(d[2]));
        for (U k = 0; k < 3; ++k) {
          mem.setf32(obj + 132 + 4 * k, u.f(static_cast<int>(k)) * 0.1f);
          const F v = mem.f32(obj + 120 + 4 * k);
          // Each axis is limited to 2 on its own, so a diagonal flight can still be faster than 2
          // overall.
          if (std::abs(v) > 2) mem.setf32(obj + 120 + 4 * k, v < 0 ? -2.0f : 2.0f);
        }
        hangedman_face_camera(obj);
        // +816 lets the pair of cues sound once, when he first comes nearer than 195.
        if (mem.s32(obj + 816) == 0 && mem.f32(obj + 64) < 195) {
          mem.set32(obj + 816, 1);
          sound_cue(kWingCue);
          sound_cue(kRushCue);
        }
        // Only z decides: it falls from about -849 toward -913.5, and he has arrived when it is no
        // longer above that target.
        if (mem.f32(obj + 40) > mem.f32(obj + 936)) return;
        mem.set32(obj + 816, 0);
        obj_stop(obj);
        // He is then put at a different spot, the one from which the dive later starts.
        place(32, kArrival);
        hangedman_face_camera(obj);
        mem.set8(kArrived, 1);
        mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) + 1));
        mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) + 1));
        step(3);
        break;
      }
      case 3: {
        if (!flag(kMaySpeak)) return;
        sound_cue(kLaughCue);
        const I seat = mem.s16(L::kPlayersInPlay) == 2 ? static_cast<I>((rand() & 1) ^ 1)
                                                        : (mem.u8(L::kLoneSeat) != 0 ? 1 : 0);
        // Three cues apart for each look: a look of 2 gives 0xA01457 + 6 = 0xA0145D.
        sound_cue(kSeatLine + 3 * static_cast<U>(look_seat(seat)));
        step(4);
        break;
      }
      case 4:
        if (!flag(kMayDive)) return;
        mem.set32(obj + 760, 60);
        step(5);
        break;
      case 5: {
        const I was = mem.s32(obj + 760);
        if (was == 45) sound_cue(kWingCue);
        mem.set32(obj + 760, static_cast<U>(was - 1));
        if (was > 1) return;
        mem.setf32(obj + 780, -1.0f);
        // Clears the dive kind (+800), its saved kind (+812), the circle's heading (+192) and the
        // cue mark (+816), so the dive begins on the backward circle.
        for (U at : {800u, 816u, 192u, 812u}) mem.set32(obj + at, 0);
        step(0);
        mem.set8(obj + 741, 255);
        mem.set16(obj + 92, kApproaching);
        mem.set32(obj + 804, mem.u32(obj + 804) & ~kNoHarm);
        return;
      }
      default: return;
    }
  }
}

// Both paths give the two angles through the references; the gx result is put through pm::fold
// here, the host result is passed on as it comes.
template <class L>
void Game<L>::hangedman_angles(F x, F y, F z, U& heading, U& pitch) {
  if (pc_path()) return pm::vec_angles(x, y, z, heading, pitch);
  const Gxu::Out a = gx(15, {fbits(x), fbits(y), fbits(z)});
  heading = a.words[0];
  pitch = a.words[1];
  pm::fold(heading, pitch);
}

// Ties between the two ways round take the one that does not cross 0; the
// result is not wrapped to 16 bits.
template <class L>
void Game<L>::hangedman_turn_toward(U obj, U target, U step) {
  // Both angles are cut to 16 bits first, so an unwrapped result of an earlier call is put right
  // when it is read: 65500 + 512 = 66012 comes back as 476.
  const I c = static_cast<I>(mem.u32(obj + 44) & 0xFFFF), g = static_cast<I>(target & 0xFFFF);
  const I s = static_cast<I>(step);
  // If the target is within one step either way round, the angle is set to it exactly, which stops
  // it from swinging back and forth.
  if (std::abs(c - g) > s && g - c + 0x10000 > s && c - g + 0x10000 > s) {
    // Takes the shorter way round: from 0xF000 to 0x1000 is 57344 down but 8192 up through 0, so
    // it goes up.
    const bool up = c < g ? !(g - c > c + 0x10000 - g) : c - g > g + 0x10000 - c;
    return mem.set32(obj + 44, static_cast<U>(up ? c + s : c - s));
  }
  mem.set32(obj + 44, static_cast<U>(g));
}

template void Game<A>::hangedman_flap(U);
template void Game<A>::hangedman_rejoin(U);
template void Game<A>::hangedman_hover(U);
template void Game<A>::hangedman_hover_point(U, U, U, U);
template bool Game<A>::hangedman_flight_open(U);
template void Game<A>::hangedman_return(U);
template void Game<A>::hangedman_flee(U);
template void Game<A>::hangedman_wait_reappear(U);
template void Game<A>::hangedman_angles(F, F, F, U&, U&);
template void Game<A>::hangedman_turn_toward(U, U, U);

}  // namespace vesk::port

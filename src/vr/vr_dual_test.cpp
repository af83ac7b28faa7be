/*
 * Plays two pistols tick by tick and books what each pull did. A step first compares the magazines
 * with the last tick, then settles the pull made earlier, and only then lets go, aims, pulls and
 * reads the new gun input. A pull is thus judged by the difference between two steps, and the
 * pending fields carry it across. The automatic gun's point on the screen steers the aim, while
 * its own on-screen fire is cleared in favour of the hands' input.
 */
#include "src/vr/vr_dual_test.h"

#include "game/runtime/runtime.h"
#include "src/start/vr_gun_input.h"
#include "src/start/vr_self_test.h"

namespace vesk {
namespace {

constexpr std::uint32_t kInPlay = 5;
constexpr std::uint32_t kRecordRounds = 61;
constexpr int kEmptyTicksBeforeReload = 60;
constexpr int kAimPhases = 3;  // the aim is held 3 ticks, the pulse in the second

// The second gun's hits (its shots in one-gun play).
int leftHits(const game::Runtime& rt) { return rt.weaponPending[0].hit; }

}  // namespace

void VrDualTest::step(game::Runtime& rt, VrDualHands& hands) {
  if (!hands.dual(rt)) return;
  const std::uint32_t record = rt.seat_record(0);
  const int right = rt.mem.u8(record + kRecordRounds);
  const bool inPlay = rt.mem.u32(record) == kInPlay;
  if (rt.vrDual) {
    leftSeen = true;
    const int left = rt.vrLeftRounds;
    // Below 0 there is no earlier tick to compare with. A magazine that grew while the other
    // stayed the same counts as a reload of that gun alone.
    if (inPlay && leftLast >= 0) {
      if (leftLast < left && rightLast == right) ++leftReloads;
      if (rightLast < right && leftLast == left) ++rightReloads;
      if (left == 0 && right != 0) ++emptyTicks;
    }
    if (left == 0 && inPlay) {
      // The run is counted up to 60 first, so the request falls on the 61st empty tick in a row,
      // and the count starts over.
      if (emptyRun >= kEmptyTicksBeforeReload) {
        gVrTestLeftReload = true;
        emptyRun = 0;
      } else {
        ++emptyRun;
      }
    } else {
      emptyRun = 0;
    }
    leftLast = left;
    rightLast = right;
    // These are the runtime's own counts, so they are copied, not added up.
    leftSpent = rt.vrLeftShots;
    leftOwnReloads = rt.vrLeftReloads;
  }
  // A gun's rounds: the left one's own magazine while there is a second gun.
  const auto rounds = [&rt, right](int hand) { return hand == kLeft && rt.vrDual ? rt.vrLeftRounds : right; };
  if (pendingHand >= 0) {
    const auto h = static_cast<std::size_t>(pendingHand);
    if (pendingRounds > rounds(pendingHand)) ++spent[h];
    // The seat's hits are split: if they rose by 3 and the second gun's by 1, the hand gets 2 and
    // leftHitsInPulls gets 1.
    const int d = leftHits(rt) - pendingLeftHits;
    hits[h] += rt.seatHits[0] - pendingSeatHits - d;
    leftHitsInPulls += d;
    pendingHand = -1;
  }
  if (releasePending) {
    hands.trigger(kLeft, 0);
    hands.trigger(kRight, 0);
    releasePending = false;
  }
  game::Runtime::GunInput& gun = rt.gunInput[0];
  if (aimPhase == 0 && gun.fire && gun.onScreen) {
    aimPhase = kAimPhases;
    aimX = gun.x;
    aimY = gun.y;
  }
  if (aimPhase > 0)
    hands.aim(aimX, aimY);
  else
    hands.aim(gun.x, gun.y);
  if (aimPhase == 2) {
    const int n = pulses++;
    // The remainder is 0 for the right gun alone, 1 for the left alone and 2 for both.
    if (n % 3 != 1) hands.trigger(kRight, 1);
    if (n % 3 != 0) hands.trigger(kLeft, 1);
    releasePending = true;
  }
  if (aimPhase > 0) --aimPhase;
  // A pull off the screen (a reload) stays; anything else is the hands'.
  if (gun.fire && !gun.onScreen) return;
  gun.fire = 0;
  hands.gunInput(rt);
  if (gVrShotHand >= 0 && gVrShotHand <= kBoth && rt.gunInput[0].fire) {
    pendingHand = gVrShotHand;
    ++pulls[static_cast<std::size_t>(pendingHand)];
    // For a pull of both hands this is the right gun's count, so spent follows that magazine
    // alone.
    pendingRounds = rounds(pendingHand);
    pendingSeatHits = rt.seatHits[0];
    pendingLeftHits = leftHits(rt);
  }
}

void VrDualTest::fill(VrTestCounts& c) const {
  const auto shots = [this](int hand) {
    const auto h = static_cast<std::size_t>(hand);
    return VrTestCounts::Shots{pulls[h], spent[h], hits[h]};
  };
  c.leftAlone = shots(kLeft);
  c.rightAlone = shots(kRight);
  c.both = shots(kBoth);
  c.bothLeftHits = leftHitsInPulls;
  c.dualMagazines = leftSeen;
  c.leftRoundsSpent = static_cast<unsigned>(leftSpent);
  c.leftOwnReloads = static_cast<unsigned>(leftOwnReloads);
  c.emptyTicks = emptyTicks;
  c.reloadsLeftAlone = leftReloads;
  c.reloadsRightAlone = rightReloads;
}

VrDualTest& vrDualTest() {
  static VrDualTest test;
  return test;
}

}  // namespace vesk

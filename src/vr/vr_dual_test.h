// The two-gun test of a headless VR run (--vr-preview-test with two
// pistols): once the automatic fire has shot on the screen, both guns aim
// at that point and pull in turn, the right, the left, then both, each
// pulse let go the tick after; each pull's rounds and hits are credited to
// its hand, the left gun is reloaded once it has stood empty 60 ticks, and
// the guns' magazines are watched. The record goes into the VR test's
// report.
#pragma once

#include <array>
#include <cstdint>

namespace vesk {

namespace game {
class Runtime;
}  // namespace game
struct VrTestCounts;

// What the test drives of the VR scene.
class VrDualHands {
 public:
  virtual ~VrDualHands() = default;
  // Whether two pistols are wanted this tick (the scene's dual flag).
  virtual bool dual(game::Runtime& rt) = 0;
  // A hand's trigger (0 the left, 1 the right) pulled to a level.
  virtual void trigger(int hand, float value) = 0;
  // Both guns aimed at an arcade point whatever the hands do.
  virtual void aim(float x, float y) = 0;
  // The tick's gun input of player 1 from the hands.
  virtual void gunInput(game::Runtime& rt) = 0;
};

struct VrDualTest {
  enum Hand { kLeft = 0, kRight = 1, kBoth = 2 };
  // By hand: pulls, rounds spent and hits credited; the second gun's hits
  // during those pulls.
  std::array<int, 3> pulls{}, spent{}, hits{};
  int leftHitsInPulls = 0;
  // The pull waiting for its outcome: its hand (-1 none), the rounds of its
  // gun, seat 0's hits and the second gun's hits when it was made.
  int pendingHand = -1, pendingRounds = 0, pendingSeatHits = 0, pendingLeftHits = 0;
  bool releasePending = false;
  int pulses = 0;  // pulses scripted
  int aimPhase = 0;
  float aimX = 0, aimY = 0;
  // The magazines: the second gun seen, ticks with the left empty and the
  // right loaded, reloads of one gun alone, the run of empty left ticks,
  // the rounds of each gun last tick, and the runtime's second-gun counts.
  bool leftSeen = false;
  int emptyTicks = 0, leftReloads = 0, rightReloads = 0, emptyRun = 0;
  int leftLast = -1, rightLast = -1;
  int leftSpent = 0, leftOwnReloads = 0;

  // One tick, after the tick's input was written.
  void step(game::Runtime& rt, VrDualHands& hands);
  // Into the report's two-gun fields.
  void fill(VrTestCounts& counts) const;
};

// The run's record, kept for the process.
VrDualTest& vrDualTest();

}  // namespace vesk

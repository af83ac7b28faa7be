// What the typing mode asks of the CPU player: what kind of object a task
// is, how much of a threat it is and where it shows on the screen, how fast
// it comes closer, whether a hostage stands in front of it, and where its
// body parts are. The CPU player fills these when it is built into the
// program; an empty one answers that there is nothing: no kind, no threat,
// no point on the screen.
#pragma once

#include <cstdint>
#include <functional>

namespace vesk::game {

class Runtime;

struct TypingBot {
  // Kinds of object.
  enum Kind : int {
    kNone = -1,
    kEnemy = 0,
    kProjectile = 1,
    kBoss = 2,
    kHostage = 3,
    kDecoy = 4,
    kDying = 5,
    kProp = 6,
  };

  // The kind of the task.
  std::function<int(Runtime&, std::uint32_t task)> kindOf;
  // The threat score of the task (0 for hostages, decoys, dying things and
  // props), whether it can be hurt and its aim point on the screen.
  std::function<float(Runtime&, std::uint32_t task, bool& damageable, float& x, float& y)> threat;
  // Once a frame: follows the targetable tasks from frame to frame.
  std::function<void(Runtime&, std::uint64_t frame)> trackFrame;
  // The followed approach speed of a task in depth units a frame; 0 for a
  // task it does not follow.
  std::function<float(std::uint32_t task)> speed;
  // A hostage stands near the screen point in front of the task.
  std::function<bool(Runtime&, std::uint32_t task, float x, float y)> hostageCovers;
  // The screen point that hits the task (the selector picks one of the final
  // boss's weak parts), within the margin across; false off the screen.
  std::function<bool(Runtime&, std::uint32_t task, int selector, float& x, float& y, float margin)> aimPoint;
  // The screen point of the task's index-th damageable body part on screen,
  // largest first; false when none is.
  std::function<bool(Runtime&, std::uint32_t task, int index, float& x, float& y)> partAim;
  // Marks the task's largest damageable body part as hit by the seat;
  // false when it has none.
  std::function<bool(Runtime&, std::uint32_t task, int seat)> partHit;

  int kind(Runtime& rt, std::uint32_t task) const { return kindOf ? kindOf(rt, task) : kNone; }
  float threatOf(Runtime& rt, std::uint32_t task, bool& damageable, float& x, float& y) const {
    damageable = false;
    return threat ? threat(rt, task, damageable, x, y) : 0.0f;
  }
  void track(Runtime& rt, std::uint64_t frame) const {
    if (trackFrame) trackFrame(rt, frame);
  }
  float speedOf(std::uint32_t task) const { return speed ? speed(task) : 0.0f; }
  bool covers(Runtime& rt, std::uint32_t task, float x, float y) const {
    return hostageCovers && hostageCovers(rt, task, x, y);
  }
  bool aim(Runtime& rt, std::uint32_t task, int selector, float& x, float& y, float margin) const {
    return aimPoint && aimPoint(rt, task, selector, x, y, margin);
  }
  bool part(Runtime& rt, std::uint32_t task, int index, float& x, float& y) const {
    return partAim && partAim(rt, task, index, x, y);
  }
  bool hitPart(Runtime& rt, std::uint32_t task, int seat) const { return partHit && partHit(rt, task, seat); }
};

}  // namespace vesk::game

// Horde walkers and trails: a lane copy is a clone of its original at the
// original's starting point, which the game's own enemy logic would leave
// standing there. While the original walks, its path is recorded as a trail
// of x, z points; each let-out copy is set walking and kept on that trail:
// pulled back when it strays, turned along it, and at its end handed on to
// another lane's trail or let go. The same walk measures how fast each
// creature template walks, for the copies' choice of another type.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/modes/horde.h"
#include "game/modes/horde_parts.h"

namespace vesk::game {

using namespace horde;

namespace {

// The game's walk motions: by walk mode from 2 up, else per type the
// motion sets of its actions (+8 the walk, +16 the walk of walk mode 1).
constexpr U kWalkByMode = 0x757B8, kMotionRows = 0xC6B60;
constexpr float kAtHome = 6, kPioneerHome = 16, kSnap = 0.3f, kJoin = 3;

bool walkingState(I state) { return state == 1 || state == 3 || state == 5; }

}  // namespace

void HordeMode::trailsTick(Runtime& rt) {
  port::Mem& mem = rt.mem;
  for (Lane& l : lanes) {
    if (l.trailDone) continue;
    if (!alive(rt, l.trailTask, static_cast<U>(l.trailSerial))) {
      l.trailDone = true;
      continue;
    }
    if (mem.u32(l.trailTask) != kEnemyMain) continue;
    if (mem.s16(l.trailTask + kAiState) > 6 || l.trail.size() / 2 >= kMostTrail) {
      l.trailDone = true;
      continue;
    }
    const float x = mem.f32(l.trailTask + kX), z = mem.f32(l.trailTask + kZ);
    if (l.trail.empty()) {
      l.trail.push_back(l.x);
      l.trail.push_back(l.z);
    }
    const float lx = l.trail[l.trail.size() - 2], lz = l.trail.back();
    if (std::hypot(x - lx, z - lz) >= 1.0f) {
      l.trail.push_back(x);
      l.trail.push_back(z);
    }
  }
}

void HordeMode::walkersTick(Runtime& rt) {
  port::Mem& mem = rt.mem;
  const auto letGo = [&](Walker& w) {
    w.lane = -1;
    ++trailFreed;
    freed(w.task);
  };
  for (Walker& w : walkers) {
    if (w.task == 0) continue;
    if (!alive(rt, w.task, static_cast<U>(w.serial))) {
      w.task = 0;
      continue;
    }
    const U task = w.task;
    float x = mem.f32(task + kX), z = mem.f32(task + kZ);
    const float y = mem.f32(task + kY);
    const U routine = mem.u32(task);
    I state = mem.s16(task + kAiState);
    const bool walking = routine == kEnemyMain;
    const float home = std::hypot(x - w.homeX, z - w.homeZ);
    if (w.lane >= 0 && walking && state == 2 && home < kAtHome) mem.set32(task + kHeading, static_cast<U>(w.heading));
    if (w.pioneer && walking && walkingState(state) && home < kPioneerHome)
      mem.set32(task + kHeading, static_cast<U>(w.heading));
    // The measured position is the one the frame left, before any pull.
    const float seenX = x, seenZ = z;

    if (w.lane >= 0) {
      if (w.generation == laneGeneration && walking && state == 2) {
        state = 3;
        const I walkMode = mem.s32(task + kWalkMode);
        mem.set16(task + kAiState, 3);
        mem.set16(task + kSubState, walkMode == 1 ? 2 : 1);
        U motion = 0;
        if (walkMode >= 2) {
          motion = mem.u32(kWalkByMode + 4 * static_cast<U>(walkMode));
        } else {
          const U table = mem.u32(kMotionRows + 4 * static_cast<U>(mem.s16(task + kType)));
          const U set = mem.u32(table + 4 * static_cast<U>(mem.s16(task + kAction)));
          motion = mem.u32(set + (walkMode == 1 ? 16 : 8));
        }
        rt.set_motion_blend(task, motion, static_cast<I>(next() % 10), 10);
        ++restarts;
      }
      if (w.generation != laneGeneration || static_cast<std::size_t>(w.lane) >= lanes.size()) {
        w.lane = -1;
        freed(task);
      }
    }

    if (w.lane >= 0 && walking) {
      const Lane& l = lanes[static_cast<std::size_t>(w.lane)];
      const int n = static_cast<int>(l.trail.size() / 2);
      const auto point = [&](const Lane& of, int k) {
        return std::pair<float, float>{of.trail[2 * static_cast<std::size_t>(k)],
                                       of.trail[2 * static_cast<std::size_t>(k) + 1]};
      };
      if (n <= 1) {
        if (l.trailDone) letGo(w);
      } else {
        const int first = std::max(w.trailIndex, 3) - 3, last = std::min(w.trailIndex + 10, n - 2);
        int best = -1;
        float bestD = 1e30f, bestT = 0, rx = 0, rz = 0, segX = 0, segZ = 0;
        for (int j = first; j <= last; ++j) {
          const auto [ax, az] = point(l, j);
          const auto [bx, bz] = point(l, j + 1);
          const float dx = bx - ax, dz = bz - az, len2 = dx * dx + dz * dz;
          float t = len2 > 1e-6f ? ((x - ax) * dx + (z - az) * dz) / len2 : 0.0f;
          t = std::clamp(t, 0.0f, 1.0f);
          const float qx = ax + t * dx, qz = az + t * dz;
          const float d = std::hypot(x - qx, z - qz);
          if (d < bestD - 0.0001f) {
            best = j;
            bestD = d;
            bestT = t;
            rx = qx;
            rz = qz;
            segX = dx;
            segZ = dz;
          }
        }
        if (best >= 0 && best == n - 2 && bestT == 1.0f && l.trailDone) {
          int winner = -1, winnerK = 0, most = 3;
          for (std::size_t o = 0; o < lanes.size(); ++o) {
            const Lane& other = lanes[o];
            const int points = static_cast<int>(other.trail.size() / 2);
            if (points < 4) continue;
            for (int k = 0; k < points - 3; ++k) {
              const auto [px, pz] = point(other, k);
              if (std::hypot(px - x, pz - z) > kJoin) continue;
              if (points - k > most) {
                most = points - k;
                winner = static_cast<int>(o);
                winnerK = k;
              }
              break;
            }
          }
          if (winner >= 0) {
            w.lane = winner;
            w.trailIndex = winnerK;
            ++trailSwitches;
          } else {
            const bool attacks = alive(rt, l.trailTask, static_cast<U>(l.trailSerial));
            letGo(w);
            if (tracing())
              std::printf("HFREE %llu task %X at %.1f %.1f trail %d camera %.0f original %s\n",
                          static_cast<unsigned long long>(rt.frameNumber), task, static_cast<double>(x),
                          static_cast<double>(z), n, static_cast<double>(cameraDistance(rt, x, z)),
                          attacks ? "attacks" : "gone");
          }
        } else if (best >= 0) {
          w.trailIndex = best;
          if (bestD > kSnap) {
            x = rx + (kSnap / bestD) * (x - rx);
            z = rz + (kSnap / bestD) * (z - rz);
            mem.setf32(task + kX, x);
            mem.setf32(task + kZ, z);
            ++trailSnaps;
          }
          if (walkingState(state) && segX * segX + segZ * segZ > 0.0001f)
            mem.set32(task + kHeading, headingOf(segX, segZ));
        }
      }
    }

    if (w.hasLast && walking && w.templateIndex >= 0 && static_cast<std::size_t>(w.templateIndex) < templates.size()) {
      const float step = std::hypot(seenX - w.lastX, seenZ - w.lastZ);
      if (step > 0.01f && step < 3.0f) {
        Template& t = templates[static_cast<std::size_t>(w.templateIndex)];
        t.walked += step;
        t.steps += 1;
      }
    }
    w.lastX = seenX;
    w.lastY = y;
    w.lastZ = seenZ;
    w.hasLast = true;
  }
  if (rt.frameNumber % 600 == 0) std::erase_if(walkers, [](const Walker& w) { return w.task == 0; });
}

}  // namespace vesk::game

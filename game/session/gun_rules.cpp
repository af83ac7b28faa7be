/*
 * Turns a gun's raw point into a usable aim and into reloads at the screen edge. The edge is that
 * of gGunArea, so gunVisibleArea has to be kept current for a window that hangs off its display.
 * edgeReloadNow remembers per seat whether the last tick was at the edge, and edgeReloadReset
 * clears that memory.
 */
#include "game/session/gun_rules.h"

#include <algorithm>
#include <array>

#include "game/runtime/runtime.h"
#include "game/session/gun_area.h"

namespace vesk::game {
namespace {

std::array<bool, 4> wasAtEdge{};

}  // namespace

void gunPoint(const GunState& gun, int w, int h, float& x, float& y) {
  x = gun.x;
  y = gun.y;
  if (!gun.touch) return;
  // The inner max keeps the upper bound from falling below 0.5 in a window of no size, as
  // std::clamp needs ordered bounds.
  x = std::clamp(x, 0.5f, std::max(0.5f, static_cast<float>(w) - 0.5f));
  y = std::clamp(y, 0.5f, std::max(0.5f, static_cast<float>(h) - 0.5f));
}

bool gunAtEdge(const GunState& gun, int w, int h) {
  if (gun.touch) return false;
  const util::Area a = gGunArea.w > 0 ? gGunArea : util::Area{0, 0, w, h};
  const auto left = static_cast<float>(a.x), top = static_cast<float>(a.y);
  // With an area from 0 to 640, x counts as the edge below 1 or above 638.
  return gun.x < left + 1 || gun.x > left + static_cast<float>(a.w) - 2 || gun.y < top + 1 ||
         gun.y > top + static_cast<float>(a.h) - 2;
}

bool edgeReloadNow(Runtime& rt, int seat, bool atEdge, bool enabled) {
  bool& was = wasAtEdge[static_cast<std::size_t>(seat & 3)];
  if (!atEdge) {
    was = false;
    return false;
  }
  const bool first = !was;
  // Recorded before the other conditions are tested: a gun that reached the edge while reloading
  // was not possible must leave it and return before it can reload.
  was = true;
  if (!enabled || !first || !gun::reloadsOffered(rt)) return false;
  const std::uint32_t record = rt.seat_record(seat);
  return rt.mem.u8(record + gun::kState) == gun::kInPlay && rt.mem.u8(record + gun::kRounds) < rt.pm_full_rounds(seat);
}

void edgeReloadReset() { wasAtEdge = {}; }

void keyAim(GunState& gun, const std::array<bool, 4>& keys, int w, int h) {
  if (!(keys[0] || keys[1] || keys[2] || keys[3])) return;
  // A 1920-wide window gives steps of 21.3 units on both axes. Opposite keys cancel out, but still
  // clear the touch flag.
  const float step = static_cast<float>(w) / 90;
  gun.x = std::clamp(gun.x + (float(keys[3]) - float(keys[2])) * step, 0.0f, static_cast<float>(w));
  gun.y = std::clamp(gun.y + (float(keys[1]) - float(keys[0])) * step, 0.0f, static_cast<float>(h));
  gun.touch = false;
}

}  // namespace vesk::game

/*
 * Advances the two menu pages that need real time. FiringRange::pass places the guns on its first
 * run, lets the pads and then the keys move them, and hands each seat's state to the page; leave
 * ends the visit, so the next pass starts afresh. JukeboxClock turns clock readings into music
 * steps.
 */
#include "src/menus/menu_steps.h"

#include <algorithm>

namespace vesk {
namespace {

constexpr float kGunRow[4] = {0.30f, 0.43f, 0.56f, 0.69f};
constexpr float kGunHeight = 0.72f;
constexpr double kMaxRangeDt = 0.1, kMaxJukeboxDt = 0.25, kFrame = 1.0 / 60;

}  // namespace

void FiringRange::pass(const RangeHooks& hooks, RangeKeys& keys, int width, int height, std::uint64_t now,
                       std::array<RangeInput, 4>& out) {
  const bool first = !active;
  if (first) {
    for (int seat = 0; seat < 4; ++seat)
      guns[seat] = {kGunRow[seat] * static_cast<float>(width), kGunHeight * static_cast<float>(height)};
    hitsWas = {};
  }
  active = true;
  out = {};
  // The first pass has no earlier tick to measure from, and the cap keeps a long stall from
  // throwing the guns across the page.
  const double dt = first ? 0 : std::min(static_cast<double>(now - tick) / 1e9, kMaxRangeDt);
  if (hooks.aim) hooks.aim(guns, width, height, dt);
  if (hooks.apply) hooks.apply(guns, width, height);

  const bool keyboard = hooks.keyboardDrives && hooks.keyboardDrives();
  const double keyDt = dt > 0 ? dt : kFrame;
  for (int seat = 0; seat < 4; ++seat) {
    const bool pad = hooks.hasPad && hooks.hasPad(seat);
    const bool byKeys = !pad && keyboard && hooks.aimBound && hooks.aimBound(seat);
    game::GunState& gun = guns[seat];
    if (byKeys) {
      const auto& aim = keys.aim[seat];  // up, down, left, right
      // The speed is width / 90 per sixtieth of a second: at width 900 and 1/60 s the step is 10,
      // and at 1/30 s it is 20.
      const float step = static_cast<float>(width / 90.0 * 60 * keyDt);
      gun.x = std::clamp(gun.x + (aim[3] - aim[2]) * step, 0.0f, static_cast<float>(width));
      gun.y = std::clamp(gun.y + (aim[1] - aim[0]) * step, 0.0f, static_cast<float>(height));
      if (!gun.trigger) gun.trigger = keys.fire[seat];
    }
    if (pad || byKeys) {
      RangeInput& r = out[seat];
      r.active = true;
      r.x = gun.x;
      r.y = gun.y;
      if (hooks.toCanvas) hooks.toCanvas(r.x, r.y);
      r.fire = gun.trigger;
      // The press is used up once handed to the page, so one trigger pull gives fire on one pass.
      gun.trigger = gun.reload = false;
    }
    if (hooks.hits) {
      const int hits = hooks.hits(seat);
      if (hits > hitsWas[seat] && hooks.rumble) hooks.rumble(seat, 0.35f, 0.3f, 120);
      hitsWas[seat] = hits;
    }
  }
  keys.fire = {};
  tick = now;
}

void FiringRange::leave(RangeKeys& keys, std::array<RangeInput, 4>& out) {
  out = {};
  keys.on = false;
  keys.clearAim();
  active = false;
}

double JukeboxClock::step(std::uint64_t now, bool streamPlays) {
  // A last of 0 means no reading yet and gives no step, rather than the whole clock value cut to
  // the cap.
  const double dt = last == 0 ? 0 : std::min(static_cast<double>(now - last) / 1e9, kMaxJukeboxDt);
  last = now;
  return streamPlays ? kFrame : dt;
}

}  // namespace vesk

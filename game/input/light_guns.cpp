/*
 * Gathers input from several mice and light guns, gives each device a seat and writes the result
 * into the seats' GunState. evdevEvent collects raw events until a sync report, then hands the
 * finished frame to absolute, relative and buttons, which seat the device through place and store
 * the input in its Dev. apply turns that into window coordinates and one-shot presses, then clears
 * it. configure has to run first, as place seats devices by the inputs and names it copies.
 * Assignment and calibration divert trigger pulls from the game.
 */
#include "game/input/light_guns.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "game/input/evdev_reader.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

constexpr int kGunInput = 3, kMouseInput = 0;
// A calibration's two readings must lie further apart than this on each axis.
constexpr float kSpan = 0.05f;
// The point a gun reports when it sees no screen.
constexpr float kOffScreen = -0.05f;
// Linux input events: types, codes, and the key value of a repeat.
constexpr std::int32_t kEvSyn = 0, kEvKey = 1, kEvRel = 2, kEvAbs = 3;
constexpr std::int32_t kSynReport = 0, kSynDropped = 3, kAxisX = 0, kAxisY = 1, kRepeat = 2;
constexpr std::int32_t kBtnLeft = 272, kBtnMiddle = 274;

// The distance is unsigned, so a device with a reversed axis passes too. apply divides by these
// differences and relies on this test to keep them away from zero.
bool spans(const std::array<float, 4>& c) {
  return std::fabs(c[2] - c[0]) > kSpan && std::fabs(c[3] - c[1]) > kSpan;
}

}  // namespace

LightGuns::LightGuns() {
  // These are the positions of the two targets themselves, so the mapping in apply leaves readings
  // unchanged until a calibration is made: (0.5 - 0.1) * 0.8 / 0.8 + 0.1 = 0.5.
  for (auto& c : cal) c = {0.1f, 0.1f, 0.9f, 0.9f};
}

// Defined here because destroying reader_ needs the complete EvdevReader.
LightGuns::~LightGuns() = default;

void LightGuns::configure(const LaunchConfig& cfg) {
  const int inputs[4] = {cfg.p1input, cfg.p2input, cfg.p3input, cfg.p4input};
  for (std::size_t s = 0; s < 4; ++s) {
    // Seats 2 and 3 come into play together, from three players up.
    const bool seated = s < 2 || cfg.players >= 3;
    useGun[s] = seated && inputs[s] == kGunInput;
    useMouse[s] = seated && inputs[s] == kMouseInput;
    cal[s] = cfg.gunCal[s];
    deviceName[s] = cfg.gunDev[s];
  }
}

bool LightGuns::active() const {
  // A mouse on one of the first two seats does not count by itself; that takes evdevMiceOn.
  return std::find(useGun.begin(), useGun.end(), true) != useGun.end() || useMouse[2] || useMouse[3] ||
         rawMiceOn;
}

bool LightGuns::inUse() const { return active() || calibrating >= 0; }

LightGuns::Dev& LightGuns::dev(std::uint64_t id) {
  for (Dev& d : devices)
    if (d.id == id) return d;
  Dev& d = devices.emplace_back();
  d.id = id;
  return d;
}

bool LightGuns::known(const std::string& key) const {
  return std::any_of(devices.begin(), devices.end(), [&](const Dev& d) { return d.key == key; });
}

// A seat has one device at most. The one that loses it can be seated again by place at its next
// input.
void LightGuns::take(Dev& d, int seat) {
  for (Dev& other : devices)
    if (other.seat == seat) other.seat = -1;
  d.seat = seat;
}

// Looks first for a seat assigned to this device by name, which it takes even from another device,
// then for the first free, unassigned seat of its kind. A device that has a seat keeps it.
void LightGuns::place(Dev& d) {
  if (d.seat >= 0) return;
  if (!d.key.empty()) {
    for (int s = 0; s < 4; ++s) {
      const auto k = static_cast<std::size_t>(s);
      if (deviceName[k] != d.key || !(useGun[k] || useMouse[k])) continue;
      take(d, s);
      SDL_Log("light guns: player %d: its assigned device %s (%llu)", s + 1, d.name.c_str(),
              static_cast<unsigned long long>(d.id));
      return;
    }
  }
  for (int s = 0; s < 4; ++s) {
    const auto k = static_cast<std::size_t>(s);
    // Guns go only to gun seats and mice only to mouse seats; the assignment by name above accepts
    // either kind.
    if (!(d.absolute ? useGun[k] : useMouse[k])) continue;
    // A seat assigned to a device by name waits for that device, connected
    // or not.
    if (!deviceName[k].empty()) continue;
    if (std::any_of(devices.begin(), devices.end(), [&](const Dev& o) { return o.seat == s; })) continue;
    d.seat = s;
    SDL_Log("light guns: player %d: %s device %llu", s + 1, d.absolute ? "absolute (gun)" : "relative (mouse)",
            static_cast<unsigned long long>(d.id));
    return;
  }
}

void LightGuns::absolute(std::uint64_t id, float x, float y) {
  Dev& d = dev(id);
  d.absolute = true;
  // A button event may have seated the device as a mouse before its first position arrived. It
  // gives up such a seat now, unless the seat is a gun's or was assigned to it by name, and place
  // looks again.
  if (!d.seenAbsolute) {
    d.seenAbsolute = true;
    if (d.seat >= 0) {
      const auto k = static_cast<std::size_t>(d.seat);
      if (!useGun[k] && d.key != deviceName[k]) d.seat = -1;
    }
  }
  place(d);
  d.x = x;
  d.y = y;
}

void LightGuns::relative(std::uint64_t id, float dx, float dy) {
  Dev& d = dev(id);
  // Once a device has sent a position, its relative motion is ignored.
  if (d.absolute) return;
  place(d);
  // Summed, since several reports can arrive before the next apply.
  d.dx += dx;
  d.dy += dy;
}

void LightGuns::buttons(std::uint64_t id, std::int32_t bits) {
  Dev& d = dev(id);
  if (assignSeat < 0) {
    place(d);
    if (bits & kTriggerDown) {
      if (calibrating >= 0)
        calibrationShot(d);
      else
        d.fire = true;
    }
    if (bits & kRightDown) d.reloadPress = true;
    if (bits & kMiddleDown) d.joinPress = true;
    return;
  }
  // Only a trigger pull picks the device; other buttons leave the assignment waiting. The pull is
  // used up here and fires no shot.
  if (!(bits & kTriggerDown)) return;
  const int seat = assignSeat;
  assignSeat = -1;
  // A device that was never described gets a key from its id, such as "raw:7", so that the seat
  // can still be tied to it.
  if (d.key.empty()) d.key = "raw:" + std::to_string(d.id);
  if (d.name.empty()) d.name = d.absolute ? "Light Gun" : "Mouse";
  // A device belongs to one seat, so its key is removed from the others before the new seat gets
  // it.
  for (std::string& name : deviceName)
    if (name == d.key) name.clear();
  deviceName[static_cast<std::size_t>(seat)] = d.key;
  for (Dev& other : devices)
    if (other.seat == seat) other.seat = -1;
  // place does nothing for a seated device, so the old seat is dropped first.
  d.seat = -1;
  place(d);
  lastAssignment = {seat, d.key, d.name};
  SDL_Log("light guns: player %d assigned: %s (%s)", seat + 1, d.name.c_str(), d.key.c_str());
}

void LightGuns::calibrationShot(Dev& d) {
  // Shots from other seats' devices and from mice are swallowed while a calibration runs.
  if (calibrating < 0 || d.seat != calibrating || !d.absolute) return;
  const auto k = static_cast<std::size_t>(calibrating);
  auto& s = shots[k];
  // The first shot fills elements 0 and 1, the second 2 and 3: top left x, y, then bottom right x,
  // y.
  s[static_cast<std::size_t>(shotIndex) * 2] = d.x;
  s[static_cast<std::size_t>(shotIndex) * 2 + 1] = d.y;
  if (++shotIndex < 2) return;
  if (spans(s)) {
    cal[k] = s;
    calChanged = true;
    SDL_Log("light guns: player %d calibrated: (%.3f, %.3f) (%.3f, %.3f)", calibrating + 1, static_cast<double>(s[0]),
            static_cast<double>(s[1]), static_cast<double>(s[2]), static_cast<double>(s[3]));
  } else {
    SDL_Log("light guns: player %d: the two shots were too close together; calibration kept as it was",
            calibrating + 1);
  }
  shotIndex = 0;
  // Goes on to the next higher gun seat, also after a rejected pair; with none left, -1 ends the
  // calibration.
  int next = -1;
  for (int seat = calibrating + 1; seat < 4 && next < 0; ++seat)
    if (useGun[static_cast<std::size_t>(seat)]) next = seat;
  calibrating = next;
}

void LightGuns::describe(std::uint64_t id, const std::string& key, const std::string& name) {
  Dev& d = dev(id);
  d.key = key;
  d.name = name;
}

bool LightGuns::connected(const std::string& key) const { return !key.empty() && known(key); }

std::uint64_t LightGuns::deviceOf(int seat) const {
  for (const Dev& d : devices)
    if (d.seat == seat) return d.id;
  return 0;
}

// Without a gun seat nothing starts.
void LightGuns::startCalibration() {
  for (int seat = 0; seat < 4; ++seat) {
    if (!useGun[static_cast<std::size_t>(seat)]) continue;
    calibrating = seat;
    shotIndex = 0;
    SDL_Log("light guns: calibration (player %d first)", seat + 1);
    return;
  }
}

// The target is at 10 % of the width and height for the first shot and 90 % for the second, the
// points apply maps the readings to.
bool LightGuns::calibrationTarget(float& x, float& y) const {
  if (calibrating < 0) return false;
  x = y = shotIndex == 0 ? 0.1f : 0.9f;
  return true;
}

std::vector<std::string> LightGuns::calibrationLines() const {
  if (calibrating < 0) return {};
  return {"LIGHT GUN CALIBRATION", "",
          "Player " + std::to_string(calibrating + 1) + ": shoot the centre of the target (" +
              (shotIndex == 0 ? "top left" : "bottom right") + ")",
          "", "Esc: cancel"};
}

void LightGuns::reset() {
  devices.clear();
  rawMice.clear();
  calibrating = -1;
  shotIndex = 0;
  rawMiceOn = false;
}

// `seats` must hold four elements. While paused or calibrating the points still move, but presses
// are discarded.
void LightGuns::apply(Runtime& rt, GunState* seats, bool paused, int w, int h) {
  // The point may leave the picture by 5 % of the height on every side, 50 pixels at height 1000,
  // so that a gun can aim off the screen.
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h), margin = 0.05f * fh;
  for (Dev& d : devices) {
    if (d.seat >= 0) {
      const auto k = static_cast<std::size_t>(d.seat);
      GunState& g = seats[k];
      if (d.absolute) {
        float px = d.x, py = d.y;
        const auto& c = cal[k];
        if (calibrating < 0 && spans(c)) {
          // Maps the calibrated readings to 0.1 and 0.9. With readings 0.2 and 0.8, a reading of
          // 0.35 gives 0.15 * 0.8 / 0.6 + 0.1 = 0.3.
          px = (px - c[0]) * 0.8f / (c[2] - c[0]) + 0.1f;
          py = (py - c[1]) * 0.8f / (c[3] - c[1]) + 0.1f;
        }
        g.x = px * fw;
        g.y = py * fh;
      } else {
        g.x += d.dx;
        g.y += d.dy;
      }
      g.x = std::clamp(g.x, -margin, fw + margin);
      g.y = std::clamp(g.y, -margin, fh + margin);
      if (!paused && calibrating < 0) {
        if (d.fire) g.trigger = true;
        if (d.reloadPress) g.reload = true;
        if (d.joinPress) {
          if (join)
            join(d.seat);
          else
            rt.player_join(d.seat);
        }
      }
    }
    // Cleared for every device, with or without a seat and also while paused, so that no old press
    // or motion takes effect later.
    d.dx = d.dy = 0;
    d.fire = d.reloadPress = d.joinPress = false;
  }
}

LightGuns::Raw& LightGuns::rawOf(std::uint64_t id) {
  for (Raw& r : raw)
    if (r.id == id) return r;
  Raw& r = raw.emplace_back();
  r.id = id;
  return r;
}

void LightGuns::evdevRange(std::uint64_t id, std::int32_t minX, std::int32_t maxX, std::int32_t minY,
                           std::int32_t maxY) {
  Raw& r = rawOf(id);
  r.minX = minX;
  r.maxX = maxX;
  r.minY = minY;
  r.maxY = maxY;
  // Starts at the minimum corner, which evdevEvent reads as off the screen until a real position
  // comes.
  r.curX = minX;
  r.curY = minY;
}

void LightGuns::evdevEvent(std::uint64_t id, std::int32_t type, std::int32_t code, std::int32_t value) {
  Raw& r = rawOf(id);
  // After the kernel reports lost events, the rest of the frame is incomplete and is skipped up to
  // and including the next sync report.
  if (r.dropped) {
    if (type == kEvSyn && code == kSynReport) r.dropped = false;
    return;
  }
  switch (type) {
    case kEvAbs:
      if (code == kAxisX) r.curX = value;
      if (code == kAxisY) r.curY = value;
      // evdev sends only axes that changed, so the other keeps its last value and one axis is
      // enough for a position.
      if (code == kAxisX || code == kAxisY) r.absFrame = true;
      return;
    case kEvRel:
      if (code == kAxisX) r.relX += static_cast<float>(value);
      if (code == kAxisY) r.relY += static_cast<float>(value);
      return;
    case kEvKey: {
      if (value == kRepeat) return;
      const int button = code - kBtnLeft;
      if (button < 0 || button > kBtnMiddle - kBtnLeft) return;
      // Each button has two bits, press and then release: left down is 1, right down 4, middle up
      // 2 << 4 = 32. A click that starts and ends within one frame keeps both.
      r.buttonBits |= (value ? 1 : 2) << (2 * button);
      return;
    }
    case kEvSyn:
      break;
    default:
      return;
  }
  if (code == kSynDropped) {
    r.relX = r.relY = 0;
    r.buttonBits = 0;
    r.absFrame = false;
    r.dropped = true;
    return;
  }
  if (code != kSynReport) return;
  const bool use = inUse();
  const bool moved = r.relX != 0 || r.relY != 0;
  const std::int32_t bits = r.buttonBits;
  // Delivering may add raw records: nothing of r is read after it.
  const Raw frame = r;
  // Motion and buttons belong to one frame and start afresh; the axis positions stay for the next
  // one.
  r.relX = r.relY = 0;
  r.buttonBits = 0;
  r.absFrame = false;
  if (use) {
    if (frame.absFrame) {
      float x = kOffScreen, y = kOffScreen;
      // The minimum corner on both axes is how a gun says it sees no screen. Otherwise the reading
      // is scaled to 0 to 1: 250 in a range of 0 to 1000 gives 0.25.
      if (frame.maxX > frame.minX && frame.maxY > frame.minY && !(frame.curX == frame.minX && frame.curY == frame.minY)) {
        x = static_cast<float>(frame.curX - frame.minX) / static_cast<float>(frame.maxX - frame.minX);
        y = static_cast<float>(frame.curY - frame.minY) / static_cast<float>(frame.maxY - frame.minY);
      }
      absolute(id, x, y);
    } else if (moved) {
      relative(id, frame.relX, frame.relY);
    }
    // Buttons come after the position, so that a calibration shot uses the point of its own frame.
    if (bits != 0) buttons(id, bits);
  } else if ((moved || (bits & (kTriggerDown | kRightDown | kMiddleDown)) != 0) &&
             std::find(rawMice.begin(), rawMice.end(), id) == rawMice.end()) {
    // While nothing needs these devices, only the ids of those that moved or were pressed are
    // noted, once each, in order of first use.
    rawMice.push_back(id);
  }
}

void LightGuns::evdevMiceOn() {
  if (rawMiceOn) return;
  rawMiceOn = true;
  // Input stored before the switch is dropped so that it does not show up as a jump or a shot.
  for (Dev& d : devices) {
    d.dx = d.dy = 0;
    d.fire = d.reloadPress = d.joinPress = false;
  }
  // Seats are given in the order the devices were first used, so the first one used gets the first
  // free mouse seat.
  for (const std::uint64_t id : rawMice) place(dev(id));
}

void LightGuns::evdevPoll(bool on) {
  if (!on) return;
  // The reader is made at the first call with `on` set, so evdevFolder has to be set before that.
  if (!reader_) reader_ = std::make_unique<EvdevReader>(evdevFolder);
  reader_->poll(*this);
}

// Empty as long as no reader has been made.
std::string LightGuns::readError() const { return reader_ ? reader_->error() : std::string(); }

}  // namespace vesk::game

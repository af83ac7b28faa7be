/*
 * Turns the state of up to four remotes into gun seats, pause input, a menu pointer, calibration,
 * button binding and rumble. Refresh copies the backend's poll into remotes, and the other methods
 * work on that copy, so it comes first in a frame. Button presses are consumed by clearing
 * pressed: CaptureCalibration and CaptureBinding need to run before Apply, which uses up whatever
 * is left. Rumble runs the other way: PulseRumble sets a deadline, and the next Refresh switches
 * the motor.
 */
#include "game/input/wiimotes.h"

#include <algorithm>

#include "game/input/pause.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using port::A;
using wii::AimPoint;

constexpr std::int16_t kModePlaying = 4;  // the mode word while a game is played
constexpr std::int32_t kInPlay = 5;       // a player record's state while its player plays
constexpr int kLongestPulseMs = 500;
constexpr int kLifeLostMs = 300, kScoreMs = 70, kReloadMs = 90;

// The aim smoothing factors of 0, 1 and 2: a smoothed point moves this part
// of the remaining way each frame (single-precision values, widened).
constexpr double kSmoothing[3] = {1.0, double(0.65f), double(0.35f)};

// The binding capture takes one pressed button, in this order.
constexpr std::uint16_t kCapturePriority[] = {wii::kB, wii::kA, wii::kPlus, wii::kHome,
                                              wii::kOne, wii::kTwo, wii::kMinus};

bool slotIndex(int k) { return k >= 0 && k < 4; }

}  // namespace

Wiimotes::Wiimotes() = default;

// Ends the backend while every other member still exists, whatever their order of declaration.
Wiimotes::~Wiimotes() { backend.reset(); }

bool Wiimotes::live(int k) const {
  const wii::Remote& r = remotes[std::size_t(k)];
  return r.connected && r.known;
}

AimPoint Wiimotes::target(int k) const {
  const wii::Remote& r = remotes[std::size_t(k)];
  const AimPoint raw = {r.x, r.y};
  const wii::AimCalibration& c = settings.profiles[std::size_t(k)].calibration;
  AimPoint mapped = raw;
  // Apply may have written an unusable point before it returned false, so the raw aim is put back.
  if (c.valid && !c.Apply(raw, mapped)) mapped = raw;
  return mapped;
}

double Wiimotes::smoothing(int k) const {
  // The clamp keeps an out-of-range setting from reading past the table.
  return kSmoothing[std::clamp(settings.profiles[std::size_t(k)].smoothing, 0, 2)];
}

// The first point is taken as it is, so the aim does not glide in from a stale place. After that,
// from 0.2 towards 0.6 at factor 0.65 the calls give 0.46, then 0.551. The step is per call, so
// the feel depends on the frame rate.
void Wiimotes::smooth(AimPoint& point, bool& started, const AimPoint& to, int k) const {
  if (!started) {
    point = to;
    started = true;
    return;
  }
  const double f = smoothing(k);
  point.x += f * (to.x - point.x);
  point.y += f * (to.y - point.y);
}

void Wiimotes::makeTransport() {
  if (!backend) backend = makeBackend();
}

// Brings the backend into line with the settings and asks for a reconnect if support is on. While
// support is off no backend is created, but an existing one is still told to stop.
void Wiimotes::steer() {
  if (inert) return;
  if (backend) {
    backend->Enable(settings.enabled, settings.continuous);
  } else if (settings.enabled) {
    makeTransport();
    backend->Enable(settings.enabled, settings.continuous);
  }
  if (settings.enabled && backend) backend->Reconnect();
}

bool Wiimotes::Load(const std::string& path) {
  const bool read = settings.Load(path);
  // Runs after a failed read too; the settings are then the ones from before.
  steer();
  return read;
}

bool Wiimotes::Save(const std::string& path) const { return settings.Save(path); }

// Passes changed settings on without the reconnect that steer() adds.
void Wiimotes::Configure() {
  if (inert || (!backend && !settings.enabled)) return;
  makeTransport();
  backend->Enable(settings.enabled, settings.continuous);
}

void Wiimotes::Scan() {
  if (inert) return;
  // A scan switches support on by itself; the changed setting reaches the file when Save is
  // called.
  settings.enabled = true;
  makeTransport();
  backend->Enable(true, settings.continuous);
  backend->Scan();
}

void Wiimotes::Reconnect() { steer(); }

void Wiimotes::Refresh() {
  if (!backend) return;
  const wii::PollState polled = backend->Poll();
  searching = polled.searching;
  noPermission = polled.noPermission;
  transportFlag = polled.transportFlag;
  status = polled.status;
  for (std::size_t k = 0; k < 4; ++k) {
    // Presses that no method consumed since the last Refresh are merged with the new ones, so none
    // is lost if a frame skips its handlers. A disconnected remote loses its pending presses.
    const std::uint16_t unconsumed = remotes[k].pressed;
    remotes[k] = polled.remotes[k];
    remotes[k].pressed = polled.remotes[k].connected ? std::uint16_t(polled.remotes[k].pressed | unconsumed) : 0;
  }
  const time_point now = clock->now();
  for (std::size_t k = 0; k < 4; ++k) {
    const bool on = settings.enabled && settings.rumble && remotes[k].connected && now < rumbleUntil[k];
    // Dropping the deadline keeps a pulse from resuming when a remote reconnects or rumble is
    // switched back on.
    if (!on) rumbleUntil[k] = time_point{};
    // The backend hears about changes alone, not about every frame.
    if (on != rumbleOn[k]) {
      backend->SetRumble(int(k), on);
      rumbleOn[k] = on;
    }
  }
}

void Wiimotes::ClearEdges() {
  for (wii::Remote& r : remotes) r.pressed = 0;
}

// Lets go of the trigger if a remote was holding it; a hold set by anything else stays.
void Wiimotes::ReleaseHeld(std::array<GunState, 4>& states, int k) {
  if (!held[std::size_t(k)]) return;
  states[std::size_t(k)].held = false;
  held[std::size_t(k)] = false;
}

void Wiimotes::Idle(std::array<GunState, 4>& states) {
  ClearEdges();
  for (int k = 0; k < 4; ++k) ReleaseHeld(states, k);
}

void Wiimotes::PulseRumble(int k, int ms) {
  if (!slotIndex(k) || ms <= 0 || !settings.enabled || !settings.rumble) return;
  const time_point until = clock->now() + std::chrono::milliseconds(std::min(ms, kLongestPulseMs));
  // The later deadline wins, so a short pulse cannot cut a long one: 70 ms requested 100 ms into a
  // 300 ms pulse changes nothing.
  rumbleUntil[std::size_t(k)] = std::max(rumbleUntil[std::size_t(k)], until);
}

bool Wiimotes::StartCalibration(int k) {
  if (!slotIndex(k) || !settings.enabled || !live(k)) return false;
  calibSlot = k;
  calibStep = 0;
  calibInvalid = false;
  calibBusy = {};
  // With B up there is no release left to wait for. With B down an existing block stays.
  if (!(remotes[std::size_t(k)].buttons & wii::kB)) blockedSlot = -1;
  // The press that opened the calibration must not count as its first capture or as a cancel.
  remotes[std::size_t(k)].pressed = 0;
  return true;
}

// The blocked slot stays out of play until its B is released, or the press that cancelled would go
// on as a shot where B is Fire.
void Wiimotes::endCalibration(int blocked) {
  blockedSlot = blocked;
  calibSlot = -1;
  calibStep = 0;
}

void Wiimotes::CancelCalibration() {
  if (calibSlot >= 0) endCalibration(calibSlot);
}

// Advances the calibration by one frame. The block is examined first, before this frame's own end
// can set a new one.
void Wiimotes::CaptureCalibration() {
  calibBusy = {};
  if (blockedSlot >= 0) {
    const wii::Remote& b = remotes[std::size_t(blockedSlot)];
    if (!b.connected || !(b.buttons & wii::kB)) blockedSlot = -1;
  }
  if (calibSlot < 0) return;
  const int k = calibSlot;
  wii::Remote& r = remotes[std::size_t(k)];
  if (!live(k)) return endCalibration(k);
  // Set for the whole frame, since endCalibration clears calibSlot; fireHeld and Apply would
  // otherwise act on the very press that ended the calibration.
  calibBusy[std::size_t(k)] = true;
  if (r.pressed & wii::kB) {
    endCalibration(k);
  } else if ((r.pressed & wii::kA) && r.irValid) {
    // The raw aim is stored, not target(), because Fit maps raw aims; a point that had gone
    // through the old matrix would distort the new one.
    calibPoints[std::size_t(calibStep)] = {r.x, r.y};
    if (++calibStep == 4) {
      if (settings.profiles[std::size_t(k)].calibration.Fit(calibPoints)) {
        calibrationChanged = true;
        calibInvalid = false;
        endCalibration(k);
      } else {
        // Starts again at the first target, with the earlier calibration still in force. The step
        // also has to leave 4, as it indexes arrays of four entries.
        calibStep = 0;
        calibInvalid = true;
      }
    }
  }
  r.pressed = 0;
}

bool Wiimotes::CalibrationTarget(float& x, float& y) const {
  if (calibSlot < 0) return false;
  x = float(wii::kCalibrationTargets[std::size_t(calibStep)].x);
  y = float(wii::kCalibrationTargets[std::size_t(calibStep)].y);
  return true;
}

std::vector<std::string> Wiimotes::CalibrationLines() const {
  if (calibSlot < 0) return {};
  std::vector<std::string> lines = {
      "WII REMOTE CALIBRATION",
      "",
      "Player " + std::to_string(calibSlot + 1) + ": point at the " +
          wii::kCalibrationTargetNames[std::size_t(calibStep)] + " target",
      "Press A when both IR dots are visible",
      "B or Esc: cancel",
  };
  if (calibInvalid) lines.push_back("Calibration geometry invalid; repeat the four points");
  return lines;
}

bool Wiimotes::BeginBinding(int k, int action) {
  if (!slotIndex(k) || !slotIndex(action) || !settings.enabled || !live(k)) return false;
  // shownSlot and shownAction outlast the capture, so that BindingText can still show a message
  // such as the disconnect on the right row.
  bindSlot = shownSlot = k;
  bindAction = shownAction = action;
  bindMessage.clear();
  bindingsChanged = false;
  remotes[std::size_t(k)].pressed = 0;
  return true;
}

void Wiimotes::CaptureBinding() {
  // MenuPointer stays off until the newly bound button is let go, so the same press does not also
  // work the menu.
  if (releaseSlot >= 0) {
    const wii::Remote& r = remotes[std::size_t(releaseSlot)];
    if (!r.connected || !(r.buttons & releaseButton)) {
      releaseSlot = -1;
      releaseButton = 0;
    }
  }
  if (bindSlot < 0) return;
  wii::Remote& r = remotes[std::size_t(bindSlot)];
  if (!live(bindSlot)) {
    bindMessage = "Remote disconnected";
    bindSlot = bindAction = -1;
    r.pressed = 0;
    return;
  }
  const auto* button = std::find_if(std::begin(kCapturePriority), std::end(kCapturePriority),
                                    [&](std::uint16_t b) { return r.pressed & b; });
  // Nothing bindable was pressed, a D-pad press included, so the capture keeps waiting.
  if (button == std::end(kCapturePriority)) return;
  wii::Profile& profile = settings.profiles[std::size_t(bindSlot)];
  // Success ends the capture; a refusal leaves bindSlot set, so the player can try another button
  // while the message names the action that holds this one.
  if (wii::AssignButton(profile, bindAction, *button)) {
    bindMessage.clear();
    releaseSlot = bindSlot;
    releaseButton = *button;
    bindSlot = bindAction = -1;
    bindingsChanged = true;
  } else {
    bindMessage = "Button unavailable";
    for (int other = 0; other < 4; ++other)
      if (other != bindAction && profile.buttons[std::size_t(other)] == *button) {
        bindMessage = std::string("Already used by ") + wii::kActionNames[std::size_t(other)];
        break;
      }
  }
  r.pressed = 0;
}

void Wiimotes::CancelBinding() {
  if (slotIndex(bindSlot)) remotes[std::size_t(bindSlot)].pressed = 0;
  bindSlot = bindAction = shownSlot = shownAction = -1;
  bindMessage.clear();
}

// A running capture comes first, then a message left on the row, then the name of the bound
// button.
std::string Wiimotes::BindingText(int k, int action) const {
  if (k == bindSlot && action == bindAction && bindSlot >= 0)
    return bindMessage.empty() ? "Press a button..." : bindMessage;
  if (k == shownSlot && action == shownAction && shownSlot >= 0 && !bindMessage.empty()) return bindMessage;
  if (!slotIndex(k) || !slotIndex(action)) return "Unknown";
  return wii::ButtonName(settings.profiles[std::size_t(k)].buttons[std::size_t(action)]);
}

bool Wiimotes::MenuPointer(float& x, float& y, int* slot) {
  if (!settings.enabled || calibSlot >= 0 || bindSlot >= 0 || blockedSlot >= 0 || releaseSlot >= 0) {
    // The pointer jumps to the new aim when it returns instead of sliding from where it was.
    menuAimStarted = {};
    return false;
  }
  // The lowest slot with a usable aim drives the pointer, and the search stops there.
  for (int k = 0; k < 4; ++k) {
    if (!live(k) || !remotes[std::size_t(k)].irValid) {
      menuAimStarted[std::size_t(k)] = false;
      continue;
    }
    AimPoint& p = menuAim[std::size_t(k)];
    smooth(p, menuAimStarted[std::size_t(k)], target(k), k);
    // The smoothed point itself stays unclamped; limits are put on the result alone.
    x = float(std::clamp(p.x, 0.0, 1.0));
    y = float(std::clamp(p.y, 0.0, 1.0));
    if (slot) *slot = k;
    return true;
  }
  return false;
}

// Reads the polled buttons directly, so it does not depend on Apply having run.
bool Wiimotes::fireHeld(int k) const {
  if (!slotIndex(k) || !settings.enabled || k == calibSlot || k == blockedSlot || calibBusy[std::size_t(k)])
    return false;
  const wii::Remote& r = remotes[std::size_t(k)];
  return r.connected && (r.buttons & settings.profiles[std::size_t(k)].buttons[wii::kFire]);
}

void Wiimotes::Apply(Runtime& runtime, std::array<GunState, 4>& states, Pause& pause, PauseInput& pauseInput,
                     int width, int height) {
  if (inert || !settings.enabled) {
    // Forgets the rumble baselines, so scores that change while support is off cause no pulse
    // later.
    watching = {};
    Idle(states);
    return;
  }
  const bool playing = runtime.mem.s16(A::kMode) == kModePlaying;
  const auto inPlay = [&](int k) {
    return runtime.mem.s32(runtime.seat_record(seatPlayer[std::size_t(k)])) == kInPlay;
  };
  for (int k = 0; k < 4; ++k) {
    const std::size_t s = std::size_t(k);
    const wii::Profile& profile = settings.profiles[s];
    wii::Remote& r = remotes[s];
    GunState& seat = states[s];
    if (!live(k)) {
      watching[s] = false;
      if (k == calibSlot) endCalibration(k);
      // Pauses once per disconnection and for a slot that had been connected before. The handled
      // mark is set even when no pause was due, so a game started afterwards is not interrupted by
      // the old loss.
      if (pauseOnDisconnect && wasConnected[s] && !disconnectHandled[s] && playing && inPlay(k) && !pause.open)
        pause.focus(false);
      disconnectHandled[s] = true;
      r.pressed = 0;
      ReleaseHeld(states, k);
      continue;
    }
    disconnectHandled[s] = false;
    wasConnected[s] = true;
    // The trigger is let go as well, or a shot held when the calibration began would go on firing.
    if (k == calibSlot || k == blockedSlot || calibBusy[s]) {
      r.pressed = 0;
      ReleaseHeld(states, k);
      continue;
    }
    if (r.buttons & profile.buttons[wii::kFire]) {
      seat.held = true;
      held[s] = true;
    } else if (held[s]) {
      seat.held = false;
      held[s] = false;
    }
    if (r.irValid) {
      smooth(aim[s], aimStarted[s], target(k), k);
      // The margin is a twentieth of the height on both axes, which lets the aim leave the screen
      // a little: at 1920 x 1080 it is 54, so x runs from -54 to 1974.
      const float h = float(height), margin = 0.05f * h;
      seat.x = std::clamp(float(width) * float(aim[s].x), -margin, float(width) + margin);
      seat.y = std::clamp(h * float(aim[s].y), -margin, h + margin);
      seat.touch = false;
    } else {
      // Without IR the seat keeps its last position, and the next good aim starts afresh.
      aimStarted[s] = false;
    }
    const auto pressed = [&](std::uint16_t bits) { return (r.pressed & bits) != 0; };
    if (pause.open) {
      pauseInput.up |= pressed(wii::kUp);
      pauseInput.down |= pressed(wii::kDown);
      // A and Minus work in the pause menu whatever the profile says, so a changed layout cannot
      // lock a player out. The |= joins the input of all remotes.
      pauseInput.select |= pressed(std::uint16_t(profile.buttons[wii::kConfirm] | wii::kA));
      pauseInput.toggle |= pressed(std::uint16_t(profile.buttons[wii::kStartPause] | wii::kMinus));
    } else {
      if (pressed(profile.buttons[wii::kFire])) seat.trigger = true;
      if (pressed(profile.buttons[wii::kReload])) seat.reload = true;
      if (pressed(profile.buttons[wii::kStartPause])) {
        // Start pauses for someone in play and otherwise joins; join takes the slot, while
        // player_join takes the player seated there.
        if (playing && inPlay(k))
          pauseInput.toggle = true;
        else if (join)
          join(k);
        else
          runtime.player_join(seatPlayer[s]);
      }
    }
    // Consumed here, so that the next frame does not act on the same press again.
    r.pressed = 0;
  }
  rumbleRules(runtime);
}

// Compares each player's record with the values of the previous frame and requests at most one
// pulse: a lost life beats a score, which beats a reload. Lives going from 3 to 2 while the score
// rises gives the 300 ms pulse alone.
void Wiimotes::rumbleRules(Runtime& runtime) {
  for (std::size_t k = 0; k < 4; ++k) {
    if (!live(int(k))) {
      watching[k] = false;
      continue;
    }
    const int player = seatPlayer[k];
    const std::uint32_t record = runtime.seat_record(player);
    const std::int32_t lives = runtime.mem.s32(record + 12), score = runtime.mem.s32(record + 8);
    const std::int32_t reloads = reloadCount ? reloadCount(player) : 0;
    if (watching[k] && settings.rumble && runtime.mem.s32(record) == kInPlay) {
      if (lives < lastLives[k])
        PulseRumble(int(k), kLifeLostMs);
      else if (score > lastScore[k])
        PulseRumble(int(k), kScoreMs);
      else if (reloads != lastReloads[k])
        PulseRumble(int(k), kReloadMs);
    }
    // The baseline moves on even when rumble is off or the player is out of play, so old changes
    // are not felt later; the first frame after a gap records without a pulse.
    watching[k] = true;
    lastLives[k] = lives;
    lastScore[k] = score;
    lastReloads[k] = reloads;
  }
}

}  // namespace vesk::game

/*
 * Opens SDL gamepads, gives them to player seats and turns their events into aim, shots, reloads
 * and menu input. Events mostly set flags on the pad they came from; apply spends those flags, on
 * the pause menu while it is open and on the guns otherwise, and then clears them. Menus that read
 * keys go through menuKey instead, which translates pad events into key events. refresh matches
 * the open pads with SDL's list, and assign then hands out seats and updates lights, sensors and
 * trigger effects. refresh does nothing until start has succeeded.
 */
#include "game/input/pads.h"

#include <algorithm>
#include <cmath>

#include "game/input/pad_style.h"
#include "game/input/pause.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

using A = port::A;

constexpr std::uint64_t kMs = 1'000'000;  // ns
constexpr std::int32_t kModePlay = 4, kStateInPlay = 5;
constexpr float kAxisFull = 32767.0f;
// Raw axis values out of 32767: about 0.49 for a trigger polled as held, about 0.92 for one
// already pulled when the pad is opened.
constexpr int kTriggerHeld = 16000, kTriggerAtConnect = 30000;
constexpr std::uint64_t kStaleWindow = 300 * kMs;
// The longest press that still counts as a tap. A tap on a hold input recentres the aim when it is
// let go.
constexpr std::uint64_t kNorthTap = 200 * kMs, kStickTap = 150 * kMs;
// A stick direction begins beyond 0.6 and ends within 0.3. The gap keeps a stick resting near one
// limit from repeating the move.
constexpr float kStickOn = 0.6f, kStickOff = 0.3f;

// The press bits of shootMask and press.
enum : std::uint32_t { kR2 = 1, kL2 = 2, kR1 = 4, kL1 = 8, kSouth = 16, kEast = 32, kWest = 64 };
// Indexed by the shoot setting; 0 and 1 both mean the right trigger. shootMask adds the right
// shoulder and south to whichever is chosen.
constexpr std::uint32_t kShootChoices[6] = {kR2, kR2, kL2, kR1, kL1, kSouth};
// The pad inputs of the seven press bits, in bit order.
constexpr int kPressInputs[7] = {7, 6, 5, 4, 0, 1, 2};

// Pad action numbers of PadBinds.
enum { kFire, kReload, kStart, kPause, kRecentre, kGyroHold, kPrecise };

constexpr std::array<std::array<Uint8, 3>, 4> kSeatColours = {
    {{255, 0, 0}, {0, 64, 255}, {0, 255, 0}, {255, 200, 0}}};
// The DualSense's effect packet: right trigger only, its effect at byte 10.
constexpr int kEffectBytes = 47;
constexpr Uint8 kEffectRightTrigger = 0x04, kTriggerWeapon = 0x25, kTriggerOff = 0x05;
constexpr Uint8 kWeaponZones = 0x24;  // resistance from zone 2 to zone 5
// Indexed by the adaptive setting, 0 to 3; 0 sends the off effect instead and does not use its
// entry.
constexpr Uint8 kWeaponStrength[4] = {0, 2, 4, 7};

// Each motor gets the chosen strength times its own share: kEnemy at Strong gives 0.65 * 0.5 =
// 0.325 on the low motor and 0.65 on the high one, for 70 ms.
struct RumbleRule {
  float strength[3];  // Light, Medium, Strong
  float low, high;    // of the strength
  int ms;
};
constexpr RumbleRule kHit = {{0.45f, 0.70f, 1.0f}, 1.0f, 0.8f, 300};
constexpr RumbleRule kEnemy = {{0.20f, 0.40f, 0.65f}, 0.5f, 1.0f, 70};
constexpr RumbleRule kReloadRumble = {{0.20f, 0.35f, 0.55f}, 1.0f, 0.5f, 90};

bool motionStyle(int style) { return style == Pads::kMotion || style == Pads::kMotionStick; }

bool gyroAutoType(SDL_GamepadType t) {
  return t == SDL_GAMEPAD_TYPE_PS4 || t == SDL_GAMEPAD_TYPE_PS5 ||
         t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO ||
         t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT ||
         t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT ||
         t == SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR;
}

// Clears the one-shot flags only. Lasting states such as gyroHold, precise, the trigger latches
// and stickV must survive, because their release is still to come.
void clearEdges(Pads::Pad& p) {
  p.shot = p.reloadEdge = p.start = p.back = p.recentre = false;
  p.menuUp = p.menuDown = p.select = p.east = p.touchClick = p.shook = false;
}

bool isButtonEvent(Uint32 type) {
  return type == SDL_EVENT_GAMEPAD_BUTTON_DOWN || type == SDL_EVENT_GAMEPAD_BUTTON_UP;
}

// Starts from a zeroed event and keeps the source's timestamp, so the key carries the time of the
// pad input.
SDL_Event keyFor(const SDL_Event& from, bool down, SDL_Scancode code, SDL_Keycode key) {
  SDL_Event out{};
  out.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  out.common.timestamp = from.common.timestamp;
  out.key.scancode = code;
  out.key.key = key;
  out.key.down = down;
  return out;
}

}  // namespace

Pads::Pads() {
  // Nothing seen yet: the first frame only looks.
  lastLives.fill(-1);
  lastScore.fill(-1);
  lastReloads.fill(-1);
}

Pads::~Pads() = default;

void Pads::configure(const LaunchConfig& config) {
  const std::array<int, 4> inputs = {config.p1input, config.p2input, config.p3input,
                                     config.p4input};
  // An input value of 2 gives the seat to a pad. Seats 2 and 3 also need a player count of at
  // least 3.
  for (int s = 0; s < 4; ++s) use[s] = inputs[s] == 2 && (s < 2 || config.players >= 3);
  bool adaptiveChanged = false;
  // Must be compared before the new settings overwrite the old ones.
  for (int s = 0; s < 4; ++s) adaptiveChanged |= settings[s].adaptive != config.pads[s].adaptive;
  settings = config.pads;
  binds = config.padBinds;
  // Before start the settings are only stored; the first refresh that opens a pad runs assign with
  // them.
  if (!started) return;
  if (adaptiveChanged) {
    // -2 equals no seat and not the seatless -1 either, so feedback sees a change and sends the
    // trigger effect again.
    for (Pad& p : pads) p.feedbackSeat = -2;
  }
  assign();
}

// May be called again while running: the subsystem is set up once, and the list of pads is
// refreshed each time.
bool Pads::start() {
  if (!started) {
    if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) {
      SDL_Log("pads: no gamepad support (%s)", SDL_GetError());
      return false;
    }
    started = true;
  }
  refresh();
  return true;
}

void Pads::stop() {
  for (Pad& p : pads) {
    // Losing the seat first makes feedback send the trigger's off effect to a DualSense that had
    // one, which must happen while the pad is still open.
    p.seat = -1;
    feedback(p);
    SDL_CloseGamepad(p.pad);
  }
  pads.clear();
  if (started) SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
  started = false;
}

// Brings the open pads in line with SDL's list: closes those that left, opens those that came, and
// reassigns seats only if something changed. It erases from and adds to the pads vector, so a Pad
// pointer taken earlier must not be used afterwards.
void Pads::refresh() {
  if (!started) return;
  ++generation;
  int n = 0;
  SDL_JoystickID* ids = SDL_GetGamepads(&n);
  // The ids are copied because SDL's array has to be freed by the caller. A null array gives an
  // empty list, which drops the open pads.
  const std::vector<SDL_JoystickID> now(ids, ids + (ids ? n : 0));
  SDL_free(ids);
  bool changed = false;
  for (auto it = pads.begin(); it != pads.end();) {
    if (std::find(now.begin(), now.end(), it->id) != now.end() && SDL_GamepadConnected(it->pad)) {
      ++it;
      continue;
    }
    std::string whose;
    if (it->seat >= 0) whose = std::string(" (player ") + std::to_string(it->seat + 1) + "'s)";
    SDL_Log("pads: %s (%u) disconnected%s", it->name.c_str(), it->id, whose.c_str());
    if (it->seat >= 0) {
      // The seat's notice shows from here until a pad takes the seat or the seat falls out of use.
      // Clearing lostHandled lets apply react to this loss once.
      lost[it->seat] = true;
      lostHandled[it->seat] = false;
    }
    SDL_CloseGamepad(it->pad);
    // erase returns the next element, so the loop advances only for pads that stay.
    it = pads.erase(it);
    changed = true;
  }
  for (SDL_JoystickID id : now) {
    if (find(id) || (virtualOnly && !SDL_IsJoystickVirtual(id))) continue;
    const std::size_t before = pads.size();
    open(id);
    // open can fail without adding a pad, so the size tells whether there is a new one to seat.
    changed |= pads.size() != before;
  }
  if (changed) assign();
}

// Adds the pad without giving it a seat; assign does that afterwards. A failure is logged and
// leaves the list as it was.
void Pads::open(SDL_JoystickID id) {
  SDL_Gamepad* g = SDL_OpenGamepad(id);
  if (!g) {
    SDL_Log("pads: cannot open gamepad %u: %s", id, SDL_GetError());
    return;
  }
  Pad p;
  p.id = id;
  p.pad = g;
  p.type = SDL_GetGamepadType(g);
  p.prompt = padStyleOf(id);
  const char* name = SDL_GetGamepadName(g);
  p.name = name && *name ? name : "gamepad";
  p.hasGyro = SDL_GamepadHasSensor(g, SDL_SENSOR_GYRO);
  p.hasAccel = SDL_GamepadHasSensor(g, SDL_SENSOR_ACCEL);
  p.hasTouchpad = SDL_GetNumGamepadTouchpads(g) > 0;
  p.gyroRate = p.hasGyro ? SDL_GetGamepadSensorDataRate(g, SDL_SENSOR_GYRO) : 0;
  p.connected = SDL_GetTicksNS();
  p.generation = generation;
  for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b) {
    // One bit per button already down. staleButton swallows the release of each and then clears
    // its bit.
    if (SDL_GetGamepadButton(g, static_cast<SDL_GamepadButton>(b))) p.heldAtConnect |= 1u << b;
  }
  // A trigger pulled on arrival starts as pressed, so trigger sees no new press until it has been
  // let go once.
  p.triggers[0] = SDL_GetGamepadAxis(g, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) > kTriggerAtConnect;
  p.triggers[1] = SDL_GetGamepadAxis(g, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) > kTriggerAtConnect;
  if (p.heldAtConnect || p.triggers[0] || p.triggers[1]) {
    SDL_Log("pads: %s: buttons held as it came (0x%X, triggers %d %d): ignored until let go",
            p.name.c_str(), p.heldAtConnect, p.triggers[0] ? 1 : 0, p.triggers[1] ? 1 : 0);
  }
  const char* typeText = SDL_GetGamepadStringForType(p.type);
  SDL_Log("pads: %s (%u, %s, prompts %s) connected:%s%s%s", p.name.c_str(), id,
          typeText ? typeText : "unknown", padStyleName(p.prompt), p.hasGyro ? " gyro" : "",
          p.hasAccel ? " accelerometer" : "", p.hasTouchpad ? " touchpad" : "");
  // Moves the pad into the vector, so p must not be read after this.
  pads.push_back(std::move(p));
}

// Pads keep their seats as long as those are in use, so one player's reconnect does not move
// another. If seat 0 loses its pad while seat 1 keeps one, the next free pad goes to seat 0.
void Pads::assign() {
  for (Pad& p : pads) {
    // Seats out of use are freed before the others are filled, so that their pads can be handed
    // out in the same call.
    if (p.seat >= 0 && !use[p.seat]) p.seat = -1;
  }
  for (int s = 0; s < 4; ++s) {
    if (!use[s]) {
      lost[s] = false;
      continue;
    }
    if (padFor(s)) continue;
    for (Pad& p : pads) {
      if (p.seat >= 0) continue;
      p.seat = s;
      lost[s] = false;
      SDL_Log("pads: player %d: %s (%u)", s + 1, p.name.c_str(), p.id);
      break;
    }
  }
  for (Pad& p : pads) {
    SDL_SetGamepadPlayerIndex(p.pad, p.seat);
    // Sensors run only for a seated pad whose effective style aims by motion. That style depends
    // on the seat, so this has to follow the seating above.
    const bool want = p.seat >= 0 && p.hasGyro && motionStyle(styleOfPad(p));
    if (want != p.sensorsOn) {
      if (!SDL_SetGamepadSensorEnabled(p.pad, SDL_SENSOR_GYRO, want) && want)
        SDL_Log("pads: %s: the gyro cannot be turned on (%s)", p.name.c_str(), SDL_GetError());
      if (p.hasAccel) SDL_SetGamepadSensorEnabled(p.pad, SDL_SENSOR_ACCEL, want);
      // Set even when SDL refused, so a gyro that cannot start is logged once and not at each
      // later assign.
      p.sensorsOn = want;
      clearMotion(p);
    }
    feedback(p);
  }
}

// Sends only when the seat differs from the last one sent, which keeps repeated assigns from
// resending packets. configure resets feedbackSeat when a setting inside the packet changes.
void Pads::feedback(Pad& p) {
  if (p.seat == p.feedbackSeat) return;
  p.feedbackSeat = p.seat;
  if (p.seat >= 0) {
    const auto& c = kSeatColours[static_cast<std::size_t>(p.seat)];
    SDL_SetGamepadLED(p.pad, c[0], c[1], c[2]);
  }
  if (p.type != SDL_GAMEPAD_TYPE_PS5) return;
  // A seatless pad gets 0, which switches off the effect left by its last seat.
  const int adaptive = p.seat >= 0 ? std::clamp(settings[p.seat].adaptive, 0, 3) : 0;
  Uint8 packet[kEffectBytes] = {};
  packet[0] = kEffectRightTrigger;
  if (adaptive > 0) {
    packet[10] = kTriggerWeapon;
    packet[11] = kWeaponZones;
    packet[12] = 0x00;
    packet[13] = kWeaponStrength[adaptive];
  } else {
    packet[10] = kTriggerOff;
  }
  if (SDL_SendGamepadEffect(p.pad, packet, kEffectBytes)) {
    if (p.seat >= 0) ++triggerEffects[p.seat];
  } else if (adaptive > 0) {
    SDL_Log("pads: %s: no adaptive trigger (%s)", p.name.c_str(), SDL_GetError());
  }
}

// Gives the style the pad can really carry out: a motion style without a gyro, or the touch style
// without a touchpad, becomes classic. A setting outside the listed styles picks motion with stick
// for the gyro pads in gyroAutoType and classic for the rest.
int Pads::styleOfPad(const Pad& p) const {
  if (p.seat < 0) return kClassic;
  const int set = settings[p.seat].style;
  switch (set) {
    case kClassic:
      return kClassic;
    case kMotion:
    case kMotionStick:
      return p.hasGyro ? set : kClassic;
    case kTouchStyle:
      return p.hasTouchpad ? kTouchStyle : kClassic;
    default:
      return p.hasGyro && gyroAutoType(p.type) ? kMotionStick : kClassic;
  }
}

const PadStyle& Pads::record(const Pad& p) const {
  const int seat = std::max(p.seat, 0);
  // Styles count from 1 and the records from 0, hence the minus one. A seatless pad borrows seat
  // 0's record so that the index stays valid.
  return settings[seat].kinds[static_cast<std::size_t>(styleOfPad(p) - 1)];
}

// Builds the set of shooting inputs. With shoot at 2 it is kL2 | kR1 | kSouth = 2 + 4 + 16 = 22.
std::uint32_t Pads::shootMask(const Pad& p) const {
  const int shoot = std::clamp(p.seat >= 0 ? record(p).shoot : 0, 0, 5);
  return kShootChoices[shoot] | kR1 | kSouth;
}

// Each of the seven press inputs that does not shoot reloads. With a mask of 22, the left trigger
// (2) shoots and the right trigger (1) reloads.
void Pads::press(Pad& p, std::uint32_t mask) {
  if (mask & shootMask(p))
    p.shot = true;
  else if (mask & 0x7F)
    p.reloadEdge = true;
}

bool Pads::ownBinds(const Pad& p) const { return p.seat >= 0 && binds[p.seat].custom; }

// Runs the seat's own bindings for one input. The caller must have checked ownBinds, since the
// seat indexes binds here. One input may carry several actions, so each is tested by itself.
void Pads::bound(Pad& p, int input, bool down, std::uint64_t time) {
  // A negative input has no place in the masks, and shifting by it would be undefined.
  if (input < 0) return;
  const auto& masks = binds[p.seat].masks;
  const auto has = [&](int action) { return (masks[action] >> input) & 1u; };
  if (down) {
    // A bound fire input also selects, so it works in the pause menu as well.
    if (has(kFire)) p.shot = p.select = true;
    if (has(kReload)) p.reloadEdge = true;
    if (has(kStart)) p.start = true;
    if (has(kPause)) p.back = true;
    if (has(kRecentre)) p.recentre = true;
    if (has(kGyroHold)) {
      p.gyroHold = true;
      p.gyroHoldTime = time;
    }
    if (has(kPrecise)) {
      p.precise = true;
      p.preciseTime = time;
    }
    return;
  }
  // The flag is tested too, so a release without a press seen here cannot recentre. With a press
  // at 0 ms, a release at 120 ms recentres and one at 250 ms merely ends the hold.
  if (has(kGyroHold) && p.gyroHold) {
    p.gyroHold = false;
    if (time - p.gyroHoldTime <= kNorthTap) p.recentre = true;
  }
  if (has(kPrecise) && p.precise) {
    p.precise = false;
    if (time - p.preciseTime <= kStickTap) p.recentre = true;
  }
}

// Returns true for a button event to be ignored. A press that comes too early is noted in
// heldAtConnect so that its release is swallowed with it. Since the call changes that mask, one
// event must not pass through it twice.
bool Pads::staleButton(const SDL_Event& e) {
  if (!isButtonEvent(e.type)) return false;
  Pad* p = find(e.gbutton.which);
  // The mask has 32 bits; a higher button number would make the shift below undefined.
  if (!p || e.gbutton.button >= 32) return false;
  const std::uint32_t bit = 1u << e.gbutton.button;
  if (e.type == SDL_EVENT_GAMEPAD_BUTTON_UP) {
    if (!(p->heldAtConnect & bit)) return false;
    p->heldAtConnect &= ~bit;
    return true;
  }
  if (!settled(p->id, e.common.timestamp) || (p->heldAtConnect & bit)) {
    p->heldAtConnect |= bit;
    return true;
  }
  return false;
}

// False for an unknown pad. The time test compares the event's timestamp with the open time, both
// in nanoseconds on SDL's clock; virtualOnly turns that test off.
bool Pads::settled(SDL_JoystickID id, std::uint64_t time) const {
  const Pad* p = const_cast<Pads*>(this)->find(id);
  if (!p) return false;
  const bool fresh = p->generation + 1 >= generation;
  const bool early = !virtualOnly && time < p->connected + kStaleWindow;
  return !fresh && !early;
}

// Returns true for whatever lies in SDL's joystick and gamepad range, even if it changed nothing,
// so the caller can stop there.
bool Pads::event(const SDL_Event& e) {
  if (e.type < 0x600 || e.type > 0x6FF) return false;
  if (e.type == SDL_EVENT_GAMEPAD_ADDED || e.type == SDL_EVENT_GAMEPAD_REMOVED ||
      e.type == SDL_EVENT_GAMEPAD_REMAPPED) {
    refresh();
    return true;
  }
  if (staleButton(e)) return true;
  const std::uint64_t time = e.common.timestamp;
  switch (e.type) {
    case SDL_EVENT_GAMEPAD_AXIS_MOTION: {
      Pad* p = find(e.gaxis.which);
      if (!p) break;
      const float v = static_cast<float>(e.gaxis.value) / kAxisFull;
      if (e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER) trigger(*p, 0, v, time);
      if (e.gaxis.axis == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) trigger(*p, 1, v, time);
      if (e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFTY) {
        // stickV latches the direction, so a held stick moves the menu one step. At 0.7 menuDown
        // is set; a dip to 0.5 and back to 0.7 does nothing, while a return below 0.3 allows the
        // next step.
        if (v < -kStickOn && p->stickV != -1) {
          p->stickV = -1;
          p->menuUp = true;
        } else if (v > kStickOn && p->stickV != 1) {
          p->stickV = 1;
          p->menuDown = true;
        } else if (v > -kStickOff && v < kStickOff) {
          p->stickV = 0;
        }
      }
      break;
    }
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
      if (Pad* p = find(e.gbutton.which)) button(*p, e.gbutton, time);
      break;
    case SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN:
    case SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION:
    case SDL_EVENT_GAMEPAD_TOUCHPAD_UP:
      if (Pad* p = find(e.gtouchpad.which); p && e.gtouchpad.touchpad == 0)
        touch(*p, e.gtouchpad, time);
      break;
    case SDL_EVENT_GAMEPAD_SENSOR_UPDATE:
      // Sensor events may still be queued after the sensors were turned off; sensorsOn drops them.
      if (Pad* p = find(e.gsensor.which); p && p->sensorsOn) {
        if (e.gsensor.sensor == SDL_SENSOR_ACCEL)
          accel(*p, e.gsensor.data, e.gsensor.sensor_timestamp);
        if (e.gsensor.sensor == SDL_SENSOR_GYRO)
          gyro(*p, e.gsensor.data, e.gsensor.sensor_timestamp);
      }
      break;
    default:
      break;
  }
  return true;
}

// Turns the analog value into press and release edges. Setting 3 presses at 0.15 and releases
// below 0.15 * 0.6 = 0.09, so a finger trembling around one point cannot fire again and again.
void Pads::trigger(Pad& p, int side, float v, std::uint64_t time) {
  const float on = p.seat >= 0 ? std::clamp(settings[p.seat].trigger, 1, 9) * 0.05f : 0.15f;
  const float off = on * 0.6f;
  bool& pressed = p.triggers[static_cast<std::size_t>(side)];
  const int input = side ? 7 : 6;
  if (!pressed && v >= on) {
    pressed = true;
    if (ownBinds(p)) {
      bound(p, input, true, time);
    } else {
      const std::uint32_t bit = side ? kR2 : kL2;
      press(p, bit);
      // A trigger selects in menus only if it is also one that shoots.
      if (bit & shootMask(p)) p.select = true;
    }
  } else if (pressed && v < off) {
    pressed = false;
    if (ownBinds(p)) bound(p, input, false, time);
  }
}

void Pads::button(Pad& p, const SDL_GamepadButtonEvent& b, std::uint64_t time) {
  const bool down = b.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  if (down && weaponSwitch && p.seat >= 0) {
    int step = 0;
    if (b.button == SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER || b.button == SDL_GAMEPAD_BUTTON_DPAD_RIGHT)
      step = 1;
    if (b.button == SDL_GAMEPAD_BUTTON_LEFT_SHOULDER || b.button == SDL_GAMEPAD_BUTTON_DPAD_LEFT)
      step = -1;
    if (step != 0) {
      // Steps add up until they are taken, so two quick presses count as two. The return keeps the
      // press from also shooting, reloading or reaching the bindings.
      weaponStep[p.seat] += step;
      return;
    }
  }
  // The menus' presses and the touchpad's click, whatever the bindings.
  if (down) {
    switch (b.button) {
      case SDL_GAMEPAD_BUTTON_SOUTH:
        p.select = true;
        break;
      case SDL_GAMEPAD_BUTTON_EAST:
        p.east = true;
        break;
      case SDL_GAMEPAD_BUTTON_DPAD_UP:
        p.menuUp = true;
        break;
      case SDL_GAMEPAD_BUTTON_DPAD_DOWN:
        p.menuDown = true;
        break;
      case SDL_GAMEPAD_BUTTON_TOUCHPAD:
        // clicked outlives the frame, since clearEdges clears touchClick but leaves it alone.
        p.touchClick = p.clicked = true;
        break;
      default:
        break;
    }
  }
  // Own bindings replace the fixed layout below entirely.
  if (ownBinds(p)) {
    bound(p, padInputOf(b.button), down, time);
    return;
  }
  // In the fixed layout a release matters only for the two hold inputs, where a short press also
  // recentres.
  if (!down) {
    if (b.button == SDL_GAMEPAD_BUTTON_LEFT_STICK && p.precise) {
      if (time - p.preciseTime <= kStickTap) p.recentre = true;
      p.precise = false;
    }
    if (b.button == SDL_GAMEPAD_BUTTON_NORTH && p.gyroHold) {
      if (time - p.gyroHoldTime <= kNorthTap) p.recentre = true;
      p.gyroHold = false;
    }
    return;
  }
  switch (b.button) {
    case SDL_GAMEPAD_BUTTON_SOUTH:
      press(p, kSouth);
      break;
    case SDL_GAMEPAD_BUTTON_EAST:
      press(p, kEast);
      break;
    case SDL_GAMEPAD_BUTTON_WEST:
      press(p, kWest);
      break;
    case SDL_GAMEPAD_BUTTON_NORTH:
      p.gyroHold = true;
      p.gyroHoldTime = time;
      break;
    case SDL_GAMEPAD_BUTTON_BACK:
      p.back = true;
      break;
    case SDL_GAMEPAD_BUTTON_START:
      p.start = true;
      break;
    case SDL_GAMEPAD_BUTTON_LEFT_STICK:
      p.precise = true;
      p.preciseTime = time;
      break;
    case SDL_GAMEPAD_BUTTON_RIGHT_STICK:
      p.recentre = true;
      break;
    case SDL_GAMEPAD_BUTTON_LEFT_SHOULDER:
      press(p, kL1);
      break;
    case SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER:
      press(p, kR1);
      break;
    default:
      break;
  }
}

// Fills out and returns true only when the event becomes a key; otherwise out is left untouched.
// It keeps its stick directions in keyV and keyH, apart from the stickV that event uses.
bool Pads::menuKey(const SDL_Event& e, SDL_Event& out) {
  if (e.type == SDL_EVENT_GAMEPAD_ADDED || e.type == SDL_EVENT_GAMEPAD_REMOVED) {
    refresh();
    return false;
  }
  if (staleButton(e)) return false;
  if (isButtonEvent(e.type)) {
    const bool down = e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    struct Key {
      int button;
      SDL_Scancode code;
      SDL_Keycode key;
    };
    static constexpr Key kKeys[] = {
        {SDL_GAMEPAD_BUTTON_SOUTH, SDL_SCANCODE_RETURN, SDLK_RETURN},
        {SDL_GAMEPAD_BUTTON_START, SDL_SCANCODE_RETURN, SDLK_RETURN},
        {SDL_GAMEPAD_BUTTON_EAST, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
        {SDL_GAMEPAD_BUTTON_BACK, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
        {SDL_GAMEPAD_BUTTON_DPAD_UP, SDL_SCANCODE_UP, SDLK_UP},
        {SDL_GAMEPAD_BUTTON_DPAD_DOWN, SDL_SCANCODE_DOWN, SDLK_DOWN},
        {SDL_GAMEPAD_BUTTON_DPAD_LEFT, SDL_SCANCODE_LEFT, SDLK_LEFT},
        {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    };
    for (const Key& k : kKeys) {
      if (k.button == e.gbutton.button) {
        out = keyFor(e, down, k.code, k.key);
        return true;
      }
    }
    return false;
  }
  if (e.type != SDL_EVENT_GAMEPAD_AXIS_MOTION) return false;
  Pad* p = find(e.gaxis.which);
  const bool vertical = e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFTY;
  if (!p || (!vertical && e.gaxis.axis != SDL_GAMEPAD_AXIS_LEFTX)) return false;
  int& dir = vertical ? p->keyV : p->keyH;
  const float v = static_cast<float>(e.gaxis.value) / kAxisFull;
  // Between the two limits the old direction stays, so no key is sent there.
  const int want = v < -kStickOn                       ? -1
                   : v > kStickOn                      ? 1
                   : (v > -kStickOff && v < kStickOff) ? 0
                                                       : dir;
  if (want == dir) return false;
  // Moving up to -0.8 gives want -1 and an Up press. Back at 0.1 want is 0, and the old -1 still
  // tells that Up is the key to release.
  const int shown = want != 0 ? want : dir;  // the direction entered or left
  dir = want;
  const SDL_Scancode code = vertical ? (shown < 0 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN)
                                     : (shown < 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT);
  const SDL_Keycode key =
      vertical ? (shown < 0 ? SDLK_UP : SDLK_DOWN) : (shown < 0 ? SDLK_LEFT : SDLK_RIGHT);
  out = keyFor(e, want != 0, code, key);
  return true;
}

// Puts seated guns at the centre and drops pending input. The last values go back to -1 so that a
// restarted score or life count does not rumble.
void Pads::reset(GunState* seats, int w, int h) {
  lastLives.fill(-1);
  lastScore.fill(-1);
  lastReloads.fill(-1);
  for (Pad& p : pads) {
    if (p.seat >= 0) {
      seats[p.seat].x = static_cast<float>(w) / 2;
      seats[p.seat].y = static_cast<float>(h) / 2;
    }
    p.gyroAngle = {};
    p.touchMotion = {};
    clearEdges(p);
  }
}

void Pads::recentre(Pad& p, GunState& seat, int w, int h) {
  seat.x = static_cast<float>(w) / 2;
  seat.y = static_cast<float>(h) / 2;
  p.gyroAngle = {};
  const float g = std::hypot(p.gravity[0], p.gravity[1], p.gravity[2]);
  // A very short vector gives no dependable direction and would make the division blow up, so the
  // old reference stays. (0, 2, 0) is stored as (0, 1, 0).
  if (g > 0.5f) {
    for (int i = 0; i < 3; ++i) p.reference[i] = p.gravity[i] / g;
  }
}

// Spends what the events collected since the last call. Losses come first, then each seated pad's
// flags, the held fire state, and last the rumble from changes in the game's records.
void Pads::apply(Runtime& rt, GunState* seats, Pause& pause, PauseInput& in, int w, int h) {
  const bool inPlay = rt.mem.u16(A::kMode) == kModePlay;
  for (int s = 0; s < 4; ++s) {
    if (!lost[s] || lostHandled[s]) continue;
    // Marked even when no pause follows, so a loss outside play does not pause a later game.
    lostHandled[s] = true;
    if (inPlay && pauseOnDisconnect && !pause.open) pause.focus(false);
  }
  const auto playerState = [&](int s) { return rt.mem.s32(rt.seat_record(seatPlayer[s])); };
  for (Pad& p : pads) {
    if (p.seat < 0) continue;
    GunState& g = seats[p.seat];
    if (pause.open) {
      in.up |= p.menuUp;
      in.down |= p.menuDown;
      in.select |= p.select;
      in.toggle |= p.start || p.back || p.east;
      // Motion gathered while paused is thrown away, so the aim does not jump on resuming.
      p.gyroAngle = {};
      p.touchMotion = {};
      clearEdges(p);
      continue;
    }
    const PadStyle& r = record(p);
    if (touchOf(p.seat) == kPointer && p.fingerDown) {
      // Without a set area, its width being below 1, the whole w by h surface is used.
      const float ax = area[2] >= 1 ? static_cast<float>(area[0]) : 0;
      const float ay = area[2] >= 1 ? static_cast<float>(area[1]) : 0;
      const float aw = area[2] >= 1 ? static_cast<float>(area[2]) : static_cast<float>(w);
      const float ah = area[2] >= 1 ? static_cast<float>(area[3]) : static_cast<float>(h);
      const float margin = 0.05f * static_cast<float>(h);
      // The pad's range is stretched by a tenth around its middle, so the finger reaches the edges
      // before the pad's rim: 0.5 stays 0.5 and 1.0 becomes 1.05. On 1920 by 1080 that is 2016,
      // held to 1920 + 54 = 1974 by the margin.
      g.x = std::clamp((p.filtered[0] * 1.1f - 0.05f) * aw + ax, ax - margin, ax + aw + margin);
      g.y = std::clamp((p.filtered[1] * 1.1f - 0.05f) * ah + ay, ay - margin, ay + ah + margin);
    }
    if (p.shot || (p.touchClick && r.touchclick == 1)) g.trigger = true;
    if (p.reloadEdge || (p.touchClick && r.touchclick == 0)) g.reload = true;
    const bool playerIn = playerState(p.seat) == kStateInPlay;
    // A shake reloads only in play, for a player who is in, and while kShotsLive is not zero.
    if (p.shook && inPlay && playerIn && rt.mem.u32(A::kShotsLive) != 0) g.reload = true;
    if (p.recentre) recentre(p, g, w, h);
    if (p.start) {
      // Start pauses for a player in play and otherwise asks to join, through the join hook if one
      // is set.
      if (inPlay && playerIn)
        in.toggle = true;
      else if (join)
        join(p.seat);
      else
        rt.player_join(p.seat);
    }
    if (p.back && inPlay) in.toggle = true;
    clearEdges(p);
  }
  // The fire level follows the seat's pads: set while one holds its fire
  // input, let go once when they release it (a mouse of the seat may hold
  // it otherwise).
  for (int s = 0; s < 4; ++s) {
    const bool firing = !pause.open && fireHeld(s);
    if (firing || fireWasHeld[s]) seats[s].held = firing;
    fireWasHeld[s] = firing;
  }
  for (int s = 0; s < 4; ++s) {
    const std::uint32_t rec = rt.seat_record(seatPlayer[s]);
    const std::int32_t lives = rt.mem.s32(rec + 12), score = rt.mem.s32(rec + 8);
    const std::int32_t reloads = reloadsOf ? reloadsOf(seatPlayer[s]) : 0;
    // After a reset the values are all -1 and there is nothing to compare with, so the first pass
    // only records them.
    const bool known = lastLives[s] >= 0 || lastScore[s] >= 0 || lastReloads[s] >= 0;
    if (known && rt.mem.s32(rec) == kStateInPlay) {
      const PadSettings& set = settings[s];
      // Returns whether it rumbled. The chain below stops at the first success, so a hit wins over
      // an enemy and an enemy over a reload. An effect set to 0 returns false and lets the next
      // one have its turn.
      const auto fire = [&](const RumbleRule& rule, int level) {
        if (level < 1) return false;
        const float k = rule.strength[std::min(level, 3) - 1];
        rumble(s, rule.ms, rule.low * k, rule.high * k);
        return true;
      };
      (lives < lastLives[s] && fire(kHit, set.rumblehit)) ||
          (score > lastScore[s] && fire(kEnemy, set.rumbleenemy)) ||
          (reloads != lastReloads[s] && fire(kReloadRumble, set.rumblereload));
    }
    // Stored whatever the state, so changes made while the player is out of play cause no rumble
    // later.
    lastLives[s] = lives;
    lastScore[s] = score;
    lastReloads[s] = reloads;
  }
}

void Pads::rumble(int seat, int ms, float low, float high) {
  // Clamping comes before the conversion, because a float outside the range of Uint16 has no
  // defined result.
  const auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535); };
  for (Pad& p : pads) {
    if (p.seat != seat) continue;
    SDL_RumbleGamepad(p.pad, motor(low), motor(high), static_cast<Uint32>(std::max(ms, 0)));
    if (seat >= 0 && seat < 4) ++rumbles[seat];
  }
}

// Reads SDL's present state instead of the flags. It searches for the pad itself because skipHeld
// passes -1 for a seatless pad, which padFor refuses; only the first match is read.
bool Pads::fireHeld(int seat) const {
  const Pad* p = nullptr;
  for (const Pad& q : pads) {
    if (q.seat == seat) {
      p = &q;
      break;
    }
  }
  if (!p) return false;
  const auto held = [&](int input) {
    if (input == 6 || input == 7) {
      const auto axis = input == 6 ? SDL_GAMEPAD_AXIS_LEFT_TRIGGER : SDL_GAMEPAD_AXIS_RIGHT_TRIGGER;
      return SDL_GetGamepadAxis(p->pad, axis) > kTriggerHeld;
    }
    for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b) {
      if (padInputOf(b) == input)
        return SDL_GetGamepadButton(p->pad, static_cast<SDL_GamepadButton>(b));
    }
    return false;
  };
  if (ownBinds(*p)) {
    for (int i = 0; i < kPadInputs; ++i) {
      if (((binds[p->seat].masks[kFire] >> i) & 1u) && held(i)) return true;
    }
    return false;
  }
  const int shoot = p->seat >= 0 ? record(*p).shoot : 0;
  // Must agree with shootMask. Inputs 5 and 0 shoot under each setting, so the shoot values 3
  // (right shoulder) and 5 (south) need no test of their own.
  return held(5) || held(0) || ((shoot <= 1) && held(7)) || (shoot == 2 && held(6)) ||
         (shoot == 4 && held(4));
}

// Looks at each open pad for south or the right trigger whatever its bindings, then at the fire
// inputs of the seats.
bool Pads::skipHeld() const {
  for (const Pad& p : pads)
    if (p.pad && (SDL_GetGamepadButton(p.pad, SDL_GAMEPAD_BUTTON_SOUTH) ||
                  SDL_GetGamepadAxis(p.pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) > kTriggerHeld))
      return true;
  // A pad without a seat counts too (seat -1).
  for (int seat = -1; seat < 4; ++seat)
    if (fireHeld(seat)) return true;
  return false;
}

// Writes the fixed layout as binding masks, following the seat's present shoot choice, or the
// right trigger if it has no pad. That default gives kFire inputs 7, 5 and 0 (0xA1) and kReload
// inputs 6, 4, 1 and 2 (0x56).
PadBinds Pads::defaultBinds(int seat) const {
  const Pad* p = padFor(seat);
  const std::uint32_t shoots = p ? shootMask(*p) : (kR2 | kR1 | kSouth);
  PadBinds b;
  for (int bit = 0; bit < 7; ++bit) {
    const std::uint32_t input = 1u << kPressInputs[bit];
    // Bits 5 and 6, east and west, are not shoot choices and go to reload.
    const bool shot = bit < 5 && (shoots & (1u << bit));
    b.masks[shot ? kFire : kReload] |= input;
  }
  b.masks[kStart] = 1u << 10;
  b.masks[kPause] = 1u << 11;
  b.masks[kRecentre] = 1u << 9;
  b.masks[kGyroHold] = 1u << 3;
  b.masks[kPrecise] = 1u << 8;
  return b;
}

std::vector<std::string> Pads::notice() const {
  std::vector<std::string> lines;
  for (int s = 0; s < 4; ++s) {
    if (lost[s])
      lines.push_back(std::string("PLAYER ") + std::to_string(s + 1) +
                      ": CONTROLLER DISCONNECTED - connect it again");
  }
  return lines;
}

// The pointer goes into the pads vector and is good only until the next refresh or stop.
Pads::Pad* Pads::find(SDL_JoystickID id) {
  for (Pad& p : pads) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Seat -1 finds nothing, although seatless pads carry that very number.
Pads::Pad* Pads::padFor(int seat) {
  for (Pad& p : pads) {
    if (p.seat == seat && seat >= 0) return &p;
  }
  return nullptr;
}

const Pads::Pad* Pads::padFor(int seat) const { return const_cast<Pads*>(this)->padFor(seat); }

SDL_JoystickID Pads::padOf(int seat) const {
  const Pad* p = padFor(seat);
  // 0 is not a valid joystick id in SDL, so it can stand for no pad.
  return p ? p->id : 0;
}

int Pads::playerOf(SDL_JoystickID id) const {
  const Pad* p = const_cast<Pads*>(this)->find(id);
  // -1 means either an unknown pad or one without a seat.
  return p ? p->seat : -1;
}

std::string Pads::padName(int seat) const {
  const Pad* p = padFor(seat);
  return p ? p->name : std::string();
}

SDL_GamepadType Pads::padType(int seat) const {
  const Pad* p = padFor(seat);
  return p ? p->type : SDL_GAMEPAD_TYPE_UNKNOWN;
}

int Pads::promptStyle(int seat) const {
  const Pad* p = padFor(seat);
  return p ? p->prompt : 0;
}

int Pads::styleOf(int seat) const {
  const Pad* p = padFor(seat);
  return p ? styleOfPad(*p) : 0;
}

// Settles what the touchpad does. A pad without one is off whatever the setting, and an explicit
// setting wins over the automatic choice. Automatic gives a pointer in the touch style, a trackpad
// on PS4 and PS5 pads, and off elsewhere.
int Pads::touchOf(int seat) const {
  const Pad* p = padFor(seat);
  if (!p || !p->hasTouchpad) return kTouchOff;
  const int set = record(*p).touch;
  if (set != kTouchAuto) return set;
  if (styleOfPad(*p) == kTouchStyle) return kPointer;
  return p->type == SDL_GAMEPAD_TYPE_PS4 || p->type == SDL_GAMEPAD_TYPE_PS5 ? kTrackpad : kTouchOff;
}

}  // namespace vesk::game

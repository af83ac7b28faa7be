/*
 * Builds SDL virtual gamepads, feeds them input and records what SDL sends back. attach() clears
 * the record, describes the pad, attaches and opens it; the callbacks then write into the same
 * VPad through the userdata pointer. Input methods set a value and run a joystick update so that
 * it takes effect at once. Motion readings share one running timestamp, which moves forward with
 * each reading sent.
 */
#include "game/input/virtual_pad.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vesk::game {
namespace {

// Indexed by Kind, so the rows must stay in the enum's order.
constexpr VPad::Model kModels[] = {{"Test DualSense", 0x054C, 0x0CE6, true, true},
                                   {"Test Xbox pad", 0x045E, 0x0B12, false, false},
                                   {"Test Switch Pro", 0x057E, 0x2009, false, true}};

const SDL_VirtualJoystickTouchpadDesc kTouchpad{2, {}};
const SDL_VirtualJoystickSensorDesc kMotion[2] = {{SDL_SENSOR_GYRO, 60}, {SDL_SENSOR_ACCEL, 60}};

VPad& padOf(void* user) { return *static_cast<VPad*>(user); }

}  // namespace

const char* VPad::name(Kind kind) { return kModels[kind].name; }

bool VPad::attach(Kind kind) { return attach(kModels[kind]); }

bool VPad::attach(const Model& m) {
  // Attaching again first releases the previous pad, so a VPad holds at most one.
  detach();
  rumbles = effects = 0;
  low = high = 0;
  effect.fill(0);
  // LED bytes run from 0 to 255, so -1 means that no colour has arrived since the attach.
  ledR = ledG = ledB = -1;
  sensorTime = kFirstSensorTime;

  SDL_VirtualJoystickDesc d;
  SDL_INIT_INTERFACE(&d);
  d.type = SDL_JOYSTICK_TYPE_GAMEPAD;
  d.naxes = 6;
  d.nbuttons = 26;
  d.vendor_id = m.vendor;
  d.product_id = m.product;
  d.name = m.name;
  if (m.touchpad) {
    d.ntouchpads = 1;
    d.touchpads = &kTouchpad;
  }
  if (m.sensors) {
    d.nsensors = 2;
    d.sensors = kMotion;
  }
  // SDL keeps this address for the callbacks, so the object must stay where it is while attached;
  // the deleted copy operations help to ensure that.
  d.userdata = this;
  d.Rumble = [](void* u, Uint16 lo, Uint16 hi) {
    VPad& p = padOf(u);
    ++p.rumbles;
    p.low = lo;
    p.high = hi;
    return true;
  };
  d.SetLED = [](void* u, Uint8 r, Uint8 g, Uint8 b) {
    VPad& p = padOf(u);
    p.ledR = r;
    p.ledG = g;
    p.ledB = b;
    return true;
  };
  d.SendEffect = [](void* u, const void* data, int size) {
    VPad& p = padOf(u);
    ++p.effects;
    const auto* bytes = static_cast<const Uint8*>(data);
    // A negative size counts as 0 and a longer packet is cut to kEffectBytes, so the copy stays
    // inside the array.
    const std::size_t n = std::min<std::size_t>(size > 0 ? std::size_t(size) : 0, kEffectBytes);
    // Clearing first keeps the tail of a longer earlier packet from showing behind a shorter one.
    p.effect.fill(0);
    std::copy(bytes, bytes + n, p.effect.begin());
    return true;
  };
  d.SetSensorsEnabled = [](void*, bool) { return true; };
  id = SDL_AttachVirtualJoystick(&d);
  if (id == 0) return false;
  joystick = SDL_OpenJoystick(id);
  if (!joystick) {
    // A pad that cannot be opened does not stay attached, where the pads
    // would find and seat it with nothing to drive it; SDL's error is the
    // open's.
    const std::string error = SDL_GetError();
    detach();
    // The message was copied before detach(), whose SDL calls may replace it. The "%s" keeps
    // percent signs in it from being read as formats.
    SDL_SetError("%s", error.c_str());
    return false;
  }
  // A trigger at rest reads its lowest value.
  SDL_SetJoystickVirtualAxis(joystick, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, -32768);
  SDL_SetJoystickVirtualAxis(joystick, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
  SDL_UpdateJoysticks();
  return true;
}

void VPad::detach() {
  if (joystick) SDL_CloseJoystick(joystick);
  // The id is tested apart from the joystick because a pad can be attached but not opened, as when
  // attach() fails halfway.
  if (id) SDL_DetachVirtualJoystick(id);
  joystick = nullptr;
  id = 0;
}

void VPad::button(int b, bool down) {
  if (!joystick) return;
  SDL_SetJoystickVirtualButton(joystick, b, down);
  SDL_UpdateJoysticks();
}

void VPad::axis(int a, Sint16 value) {
  if (!joystick) return;
  SDL_SetJoystickVirtualAxis(joystick, a, value);
  SDL_UpdateJoysticks();
}

void VPad::trigger(int a, float fraction) {
  const float v = std::round(fraction * 65535.0f - 32768.0f);
  // Fraction 0 gives -32768, 0.25 gives -16384 and 1 gives 32767. Clamping before the cast
  // matters, since converting an out-of-range float to an integer is undefined.
  axis(a, static_cast<Sint16>(std::clamp(v, -32768.0f, 32767.0f)));
}

void VPad::touch(float x, float y, bool down) {
  if (!joystick) return;
  SDL_SetJoystickVirtualTouchpad(joystick, 0, 0, down, x, y, down ? 1.0f : 0.0f);
  SDL_UpdateJoysticks();
}

void VPad::motion(const float* accel, const float* gyro) {
  if (!joystick) return;
  if (accel) SDL_SendJoystickVirtualSensorData(joystick, SDL_SENSOR_ACCEL, sensorTime, accel, 3);
  if (gyro) SDL_SendJoystickVirtualSensorData(joystick, SDL_SENSOR_GYRO, sensorTime, gyro, 3);
  // Time moves on even when both readings are null, so a skipped frame leaves a gap in the
  // timestamps.
  sensorTime += kFrameStep;
  SDL_UpdateJoysticks();
}

void VPad::gyroN(float x, float y, float z, const float* accel) {
  if (!joystick) return;
  const float v[3] = {x, y, z};
  if (accel) SDL_SendJoystickVirtualSensorData(joystick, SDL_SENSOR_ACCEL, sensorTime, accel, 3);
  for (int i = 0; i < 4; ++i) {
    SDL_SendJoystickVirtualSensorData(joystick, SDL_SENSOR_GYRO, sensorTime, v, 3);
    // Updating inside the loop delivers each reading on its own. Four steps of 4,166,666 ns come
    // to 16,666,664 ns, 3 ns short of kFrameStep.
    SDL_UpdateJoysticks();
    sensorTime += kFastStep;
  }
}

}  // namespace vesk::game

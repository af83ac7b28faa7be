// SDL virtual gamepads for the input tests: a DualSense, an Xbox pad and a
// Switch Pro controller as the gamepad self-test makes them, with what their
// rumble, light-bar and effect callbacks received.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vesk::test {

struct VirtualPad {
  enum Kind { kDualSense = 0, kXbox = 1, kSwitchPro = 2 };

  SDL_JoystickID id = 0;
  SDL_Joystick* joystick = nullptr;
  int rumbles = 0, effects = 0;
  Uint16 low = 0, high = 0;
  std::vector<Uint8> effect;  // the first 47 bytes of the last packet
  int ledR = -1, ledG = -1, ledB = -1;
  std::uint64_t sensorTime = 1'000'000'000;  // ns, for the next reading

  VirtualPad() = default;
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad() { detach(); }

  // Attaches and opens the pad; false with SDL's error set.
  bool attach(Kind kind) {
    detach();
    static const SDL_VirtualJoystickTouchpadDesc touchpad{2, {}};
    static const SDL_VirtualJoystickSensorDesc motion[2] = {{SDL_SENSOR_GYRO, 60},
                                                            {SDL_SENSOR_ACCEL, 60}};
    struct Model {
      const char* name;
      Uint16 vendor, product;
      bool touch, sensors;
    };
    static constexpr Model kModels[] = {{"Test DualSense", 0x054C, 0x0CE6, true, true},
                                        {"Test Xbox pad", 0x045E, 0x0B12, false, false},
                                        {"Test Switch Pro", 0x057E, 0x2009, false, true}};
    const Model& m = kModels[kind];
    SDL_VirtualJoystickDesc d;
    SDL_INIT_INTERFACE(&d);
    d.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    d.naxes = 6;
    d.nbuttons = 26;
    d.vendor_id = m.vendor;
    d.product_id = m.product;
    d.name = m.name;
    if (m.touch) {
      d.ntouchpads = 1;
      d.touchpads = &touchpad;
    }
    if (m.sensors) {
      d.nsensors = 2;
      d.sensors = motion;
    }
    d.userdata = this;
    d.Rumble = [](void* u, Uint16 lo, Uint16 hi) {
      auto* p = static_cast<VirtualPad*>(u);
      ++p->rumbles;
      p->low = lo;
      p->high = hi;
      return true;
    };
    d.SetLED = [](void* u, Uint8 r, Uint8 g, Uint8 b) {
      auto* p = static_cast<VirtualPad*>(u);
      p->ledR = r;
      p->ledG = g;
      p->ledB = b;
      return true;
    };
    d.SendEffect = [](void* u, const void* data, int size) {
      auto* p = static_cast<VirtualPad*>(u);
      ++p->effects;
      const auto* bytes = static_cast<const Uint8*>(data);
      p->effect.assign(bytes, bytes + (size < 47 ? size : 47));
      return true;
    };
    d.SetSensorsEnabled = [](void*, bool) { return true; };
    rumbles = effects = 0;
    ledR = ledG = ledB = -1;
    sensorTime = 1'000'000'000;
    id = SDL_AttachVirtualJoystick(&d);
    if (id == 0) return false;
    joystick = SDL_OpenJoystick(id);
    if (!joystick) return false;
    // A trigger at rest reads its lowest value.
    SDL_SetJoystickVirtualAxis(joystick, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, -32768);
    SDL_SetJoystickVirtualAxis(joystick, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
    SDL_UpdateJoysticks();
    return true;
  }

  void detach() {
    if (joystick) SDL_CloseJoystick(joystick);
    if (id) SDL_DetachVirtualJoystick(id);
    joystick = nullptr;
    id = 0;
  }

  void button(int b, bool down) {
    SDL_SetJoystickVirtualButton(joystick, b, down);
    SDL_UpdateJoysticks();
  }
  void axis(int a, Sint16 value) {
    SDL_SetJoystickVirtualAxis(joystick, a, value);
    SDL_UpdateJoysticks();
  }
};

}  // namespace vesk::test

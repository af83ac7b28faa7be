// SDL virtual gamepads of the input self-tests: a DualSense, an Xbox pad and
// a Switch Pro controller that Pads finds and reads like real ones, with
// what their rumble, light-bar and effect callbacks received.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>

namespace vesk::game {

struct VPad {
  enum Kind { kDualSense = 0, kXbox = 1, kSwitchPro = 2 };
  static constexpr std::size_t kEffectBytes = 47;
  static constexpr std::uint64_t kFirstSensorTime = 1'000'000'000;  // ns
  static constexpr std::uint64_t kFrameStep = 16'666'667;           // ns, one reading a 60 Hz frame
  static constexpr std::uint64_t kFastStep = 4'166'666;             // ns, a 240 Hz sensor

  SDL_JoystickID id = 0;
  SDL_Joystick* joystick = nullptr;
  int rumbles = 0, effects = 0;
  Uint16 low = 0, high = 0;
  std::array<Uint8, kEffectBytes> effect{};  // the start of the last packet
  int ledR = -1, ledG = -1, ledB = -1;
  std::uint64_t sensorTime = kFirstSensorTime;  // for the next reading

  VPad() = default;
  VPad(const VPad&) = delete;
  VPad& operator=(const VPad&) = delete;
  ~VPad() { detach(); }

  // The name a kind presents itself with.
  // What a pad presents itself as: gamepad type, 6 axes, 26 buttons.
  struct Model {
    const char* name;
    Uint16 vendor, product;
    bool touchpad, sensors;  // one two-finger touchpad; gyro and accelerometer at 60 Hz
  };

  static const char* name(Kind kind);
  // Resets the record, attaches a pad of `kind` (or of any model) and opens
  // it; false with SDL's error set, and nothing attached.
  bool attach(Kind kind);
  bool attach(const Model& model);
  // Closes the joystick if open and detaches the pad if attached.
  void detach();

  // Each change is followed by a joystick update, so the pad's events and
  // callbacks come at once. A pad that is not open ignores them.
  void button(int b, bool down);
  void axis(int a, Sint16 value);
  // A trigger at a fraction of its travel (0 let go, 1 fully pressed).
  void trigger(int a, float fraction);
  void touch(float x, float y, bool down);
  // A frame's motion readings (null: none of that sensor), both stamped
  // `sensorTime`, which then steps one 60 Hz frame.
  void motion(const float* accel, const float* gyro);
  // The same gyro reading four times over one frame, as a 240 Hz sensor,
  // and the frame's accelerometer reading (null: none) with the first.
  void gyroN(float x, float y, float z, const float* accel = nullptr);
};

}  // namespace vesk::game

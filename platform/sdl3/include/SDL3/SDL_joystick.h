/*
 * Identifies and opens joysticks, and lets the program make virtual ones that are then read like
 * hardware. To make one, prepare an SDL_VirtualJoystickDesc with SDL_INIT_INTERFACE, fill it and
 * attach it, which gives an id. The setters want a handle, so that id must be opened before axes,
 * buttons, touchpads or sensor readings can be fed in. Detaching goes by the id again, not by the
 * handle.
 */
#pragma once
#include <SDL3/SDL_sensor.h>
#include <SDL3/SDL_stdinc.h>

#include <cstring>

namespace vesk::sdl3 {

// A joystick's instance id, never reused while the program runs; 0 is none.
using SDL_JoystickID = Uint32;
struct SDL_Joystick;

enum SDL_JoystickType {
  SDL_JOYSTICK_TYPE_UNKNOWN,
  SDL_JOYSTICK_TYPE_GAMEPAD,
  SDL_JOYSTICK_TYPE_WHEEL,
  SDL_JOYSTICK_TYPE_ARCADE_STICK,
  SDL_JOYSTICK_TYPE_FLIGHT_STICK,
  SDL_JOYSTICK_TYPE_DANCE_PAD,
  SDL_JOYSTICK_TYPE_GUITAR,
  SDL_JOYSTICK_TYPE_DRUM_KIT,
  SDL_JOYSTICK_TYPE_ARCADE_PAD,
  SDL_JOYSTICK_TYPE_THROTTLE,
  SDL_JOYSTICK_TYPE_COUNT
};

struct SDL_VirtualJoystickTouchpadDesc {
  Uint16 nfingers;
  // Fills the struct to 8 bytes: one Uint16 in use and three spare.
  Uint16 padding[3];
};

struct SDL_VirtualJoystickSensorDesc {
  SDL_SensorType type;
  float rate;  // readings a second
};

// A joystick made by the program. With zero masks the buttons and axes
// follow the gamepad's own order.
struct SDL_VirtualJoystickDesc {
  Uint32 version;  // sizeof(SDL_VirtualJoystickDesc), set by SDL_INIT_INTERFACE
  Uint16 type;     // SDL_JoystickType
  Uint16 padding;
  Uint16 vendor_id, product_id;
  // ntouchpads and nsensors give the lengths of the touchpads and sensors arrays below, so each
  // count must match its array.
  Uint16 naxes, nbuttons, nballs, nhats, ntouchpads, nsensors;
  Uint16 padding2[2];
  Uint32 button_mask, axis_mask;
  const char* name;
  const SDL_VirtualJoystickTouchpadDesc* touchpads;
  const SDL_VirtualJoystickSensorDesc* sensors;
  // Handed back as the first argument of every callback below, so whatever it points to must live
  // as long as the joystick can call them.
  void* userdata;
  void (*Update)(void* userdata);
  void (*SetPlayerIndex)(void* userdata, int player_index);
  bool (*Rumble)(void* userdata, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble);
  bool (*RumbleTriggers)(void* userdata, Uint16 left_rumble, Uint16 right_rumble);
  bool (*SetLED)(void* userdata, Uint8 red, Uint8 green, Uint8 blue);
  bool (*SendEffect)(void* userdata, const void* data, int size);
  bool (*SetSensorsEnabled)(void* userdata, bool enabled);
  void (*Cleanup)(void* userdata);
};

// The new joystick's id, or 0 with the error set.
SDL_JoystickID SDL_AttachVirtualJoystick(const SDL_VirtualJoystickDesc* desc);
bool SDL_DetachVirtualJoystick(SDL_JoystickID instance_id);
bool SDL_IsJoystickVirtual(SDL_JoystickID instance_id);
bool SDL_SetJoystickVirtualAxis(SDL_Joystick* joystick, int axis, Sint16 value);
bool SDL_SetJoystickVirtualButton(SDL_Joystick* joystick, int button, bool down);
bool SDL_SetJoystickVirtualTouchpad(SDL_Joystick* joystick, int touchpad, int finger, bool down,
                                    float x, float y, float pressure);
// num_values counts floats, not bytes: a three-axis reading passes 3.
bool SDL_SendJoystickVirtualSensorData(SDL_Joystick* joystick, SDL_SensorType type,
                                       Uint64 sensor_timestamp, const float* data, int num_values);

SDL_Joystick* SDL_OpenJoystick(SDL_JoystickID instance_id);
void SDL_CloseJoystick(SDL_Joystick* joystick);
SDL_JoystickID SDL_GetJoystickID(SDL_Joystick* joystick);
// Reads every open joystick and queues their events.
void SDL_UpdateJoysticks(void);

const char* SDL_GetJoystickNameForID(SDL_JoystickID instance_id);
Uint16 SDL_GetJoystickVendorForID(SDL_JoystickID instance_id);
Uint16 SDL_GetJoystickProductForID(SDL_JoystickID instance_id);

}  // namespace vesk::sdl3

#ifndef VESK_SDL3_LAYER
// Must run before any field is filled in, since it zeroes the whole struct and then stores its
// size as the version. The argument is a pointer and is evaluated twice, so it should have no side
// effects. The do/while makes the macro a single statement, usable in an unbraced if.
#define SDL_INIT_INTERFACE(iface)              \
  do {                                         \
    std::memset((iface), 0, sizeof(*(iface))); \
    (iface)->version = sizeof(*(iface));       \
  } while (0)
#endif

/*
 * Defines the event record that the queue hands out and the calls that fill, read and clear that
 * queue. A caller polls or waits into an SDL_Event, looks at its type, and then reads the one
 * union member that belongs to that type. Window, keyboard, mouse, finger and drop events name a
 * window, while gamepad events name a pad by its joystick id instead. Some events hold pointers to
 * text that the record does not own, so a copy of the event does not keep that text alive.
 */
#pragma once
#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_mouse.h>
#include <SDL3/SDL_touch.h>
#include <SDL3/SDL_video.h>

namespace vesk::sdl3 {

// Numbers run on from each explicit start, so a new name put inside a group shifts those after it.
// The fixed Uint32 base keeps the field as wide as the plain Uint32 type of the other structs.
enum SDL_EventType : Uint32 {
  SDL_EVENT_FIRST = 0,
  SDL_EVENT_QUIT = 0x100,
  // SDL2 has one window event with a sub-code; here each change is a type of its own, running from
  // 0x202 to 0x210 for a close request.
  SDL_EVENT_WINDOW_SHOWN = 0x202,
  SDL_EVENT_WINDOW_HIDDEN,
  SDL_EVENT_WINDOW_EXPOSED,
  SDL_EVENT_WINDOW_MOVED,
  SDL_EVENT_WINDOW_RESIZED,
  SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED,
  SDL_EVENT_WINDOW_METAL_VIEW_RESIZED,
  SDL_EVENT_WINDOW_MINIMIZED,
  SDL_EVENT_WINDOW_MAXIMIZED,
  SDL_EVENT_WINDOW_RESTORED,
  SDL_EVENT_WINDOW_MOUSE_ENTER,
  SDL_EVENT_WINDOW_MOUSE_LEAVE,
  SDL_EVENT_WINDOW_FOCUS_GAINED,
  SDL_EVENT_WINDOW_FOCUS_LOST,
  SDL_EVENT_WINDOW_CLOSE_REQUESTED,
  SDL_EVENT_KEY_DOWN = 0x300,
  SDL_EVENT_KEY_UP,
  SDL_EVENT_TEXT_EDITING,
  SDL_EVENT_TEXT_INPUT,
  SDL_EVENT_MOUSE_MOTION = 0x400,
  SDL_EVENT_MOUSE_BUTTON_DOWN,
  SDL_EVENT_MOUSE_BUTTON_UP,
  SDL_EVENT_MOUSE_WHEEL,
  SDL_EVENT_JOYSTICK_AXIS_MOTION = 0x600,
  SDL_EVENT_GAMEPAD_AXIS_MOTION = 0x650,
  SDL_EVENT_GAMEPAD_BUTTON_DOWN,
  SDL_EVENT_GAMEPAD_BUTTON_UP,
  SDL_EVENT_GAMEPAD_ADDED,
  SDL_EVENT_GAMEPAD_REMOVED,
  SDL_EVENT_GAMEPAD_REMAPPED,
  SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN,
  SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION,
  SDL_EVENT_GAMEPAD_TOUCHPAD_UP,
  SDL_EVENT_GAMEPAD_SENSOR_UPDATE,
  SDL_EVENT_FINGER_DOWN = 0x700,
  SDL_EVENT_FINGER_UP,
  SDL_EVENT_FINGER_MOTION,
  SDL_EVENT_FINGER_CANCELED,
  SDL_EVENT_DROP_FILE = 0x1000,
  SDL_EVENT_DROP_TEXT,
  SDL_EVENT_DROP_BEGIN,
  SDL_EVENT_DROP_COMPLETE,
  SDL_EVENT_DROP_POSITION,
  SDL_EVENT_USER = 0x8000,
  // With SDL_EVENT_FIRST this spans the whole range, so SDL_FlushEvents(SDL_EVENT_FIRST,
  // SDL_EVENT_LAST) covers every type.
  SDL_EVENT_LAST = 0xFFFF,
};

struct SDL_CommonEvent {
  Uint32 type;
  Uint32 reserved;
  // One millisecond is 1,000,000 here, so a time in milliseconds must be scaled before the two are
  // compared.
  Uint64 timestamp;  // nanoseconds
};

struct SDL_QuitEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
};

// The meaning of data1 and data2 hangs on the type: a move carries the new x and y, a resize the
// new width and height.
struct SDL_WindowEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  Sint32 data1;
  Sint32 data2;
};

// The scancode tells where the key sits and key what it means on the layout: on a French keyboard
// SDL_SCANCODE_Q comes with SDLK_A. A held key sends further down events with repeat set, so
// one-shot actions must test it.
struct SDL_KeyboardEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  SDL_KeyboardID which;
  SDL_Scancode scancode;
  SDL_Keycode key;
  SDL_Keymod mod;
  Uint16 raw;
  bool down;
  bool repeat;
};

struct SDL_TextInputEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  const char* text;  // valid until the next poll
};

// The x and y give the place in the window, and xrel and yrel the movement since the last motion,
// which is what relative mouse mode needs.
struct SDL_MouseMotionEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  SDL_MouseID which;
  SDL_MouseButtonFlags state;
  float x, y, xrel, yrel;
};

struct SDL_MouseButtonEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  SDL_MouseID which;
  Uint8 button;
  bool down;
  Uint8 clicks;
  Uint8 padding;
  float x, y;
};

struct SDL_MouseWheelEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  SDL_MouseID which;
  float x, y;
  SDL_MouseWheelDirection direction;
  float mouse_x, mouse_y;
  Sint32 integer_x, integer_y;
};

// A pad's stick or trigger (-32768 to 32767; triggers 0 to 32767).
struct SDL_GamepadAxisEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_JoystickID which;
  Uint8 axis;  // SDL_GamepadAxis
  Uint8 padding1, padding2, padding3;
  Sint16 value;
  Uint16 padding4;
};

struct SDL_GamepadButtonEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_JoystickID which;
  Uint8 button;  // SDL_GamepadButton
  bool down;
  Uint8 padding1, padding2;
};

// Positions and motion as fractions of the window, 0 to 1.
// A pad added (its id), removed or given a new mapping.
struct SDL_GamepadDeviceEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_JoystickID which;
};

// A finger on a pad's touchpad; positions 0 to 1.
struct SDL_GamepadTouchpadEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_JoystickID which;
  Sint32 touchpad;
  Sint32 finger;
  float x, y, pressure;
};

// One reading of a pad's sensor; sensor_timestamp in nanoseconds.
struct SDL_GamepadSensorEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_JoystickID which;
  Sint32 sensor;  // SDL_SensorType
  float data[3];
  Uint64 sensor_timestamp;
};

// Positions and motion are fractions, so they must be multiplied by the window's size: x 0.25 in a
// window 1280 wide is 320.
struct SDL_TouchFingerEvent {
  SDL_EventType type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_TouchID touchID;
  SDL_FingerID fingerID;
  float x, y, dx, dy, pressure;
  SDL_WindowID windowID;
};

// User types are numbered from 0x8000 up and need no enumerator, hence the plain Uint32. The queue
// carries data1 and data2 as bare pointers, so what they point to must outlive the wait in the
// queue.
struct SDL_UserEvent {
  Uint32 type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  Sint32 code;
  void* data1;
  void* data2;
};

// A file dropped on a window: its path (valid until the next drop) and
// where it was dropped (SDL2 gives no place: the pointer's position).
struct SDL_DropEvent {
  Uint32 type;
  Uint32 reserved;
  Uint64 timestamp;
  SDL_WindowID windowID;
  float x;
  float y;
  const char* source;
  const char* data;
};

// Every struct here starts with type, reserved and timestamp at the same offsets, so type can be
// read before the right member is known.
union SDL_Event {
  Uint32 type;
  SDL_CommonEvent common;
  SDL_QuitEvent quit;
  SDL_WindowEvent window;
  SDL_KeyboardEvent key;
  SDL_TextInputEvent text;
  SDL_MouseMotionEvent motion;
  SDL_MouseButtonEvent button;
  SDL_MouseWheelEvent wheel;
  SDL_GamepadAxisEvent gaxis;
  SDL_GamepadButtonEvent gbutton;
  SDL_GamepadDeviceEvent gdevice;
  SDL_GamepadTouchpadEvent gtouchpad;
  SDL_GamepadSensorEvent gsensor;
  SDL_TouchFingerEvent tfinger;
  SDL_UserEvent user;
  SDL_DropEvent drop;
  Uint8 padding[128];
};
// The padding member sets the size; a struct that outgrows 128 bytes stops the build here.
static_assert(sizeof(SDL_Event) == 128);

void SDL_PumpEvents(void);
bool SDL_PollEvent(SDL_Event* event);
bool SDL_WaitEventTimeout(SDL_Event* event, Sint32 timeoutMS);
// Queues an event; quit, key, mouse, finger (but a cancel), dropped-file
// and user events are carried.
bool SDL_PushEvent(SDL_Event* event);
void SDL_FlushEvents(Uint32 minType, Uint32 maxType);

}  // namespace vesk::sdl3

/*
 * Serves SDL3's gamepad calls from SDL2's game controllers. An SDL_Gamepad pointer is SDL2's own
 * controller pointer under another type, cast back before each SDL2 call, so no wrapper object
 * exists. Calls that take an instance id mostly turn it into SDL2's device index first, while
 * calls on an open pad use the pointer. Sensor and touchpad queries look first for the extras kept
 * for a virtual joystick, and ask SDL2 only when there are none. SDL2's status codes come back as
 * SDL3's true and false.
 */
#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {
namespace {

::SDL_GameController* to2(SDL_Gamepad* gamepad) {
  // Valid only for pointers that came from SDL_OpenGamepad or SDL_GetGamepadFromID, which make the
  // opposite cast.
  return reinterpret_cast<::SDL_GameController*>(gamepad);
}

// A pad SDL2 calls virtual, named by the model its ids belong to.
SDL_GamepadType virtualType(Uint16 vendor, Uint16 product) {
  struct Model {
    Uint16 vendor, product;
    SDL_GamepadType type;
  };
  // Both ids must match. No pair appears twice, so the order of the rows doesn't matter.
  static constexpr Model kModels[] = {
      {0x045E, 0x028E, SDL_GAMEPAD_TYPE_XBOX360},
      {0x054C, 0x0268, SDL_GAMEPAD_TYPE_PS3},
      {0x054C, 0x05C4, SDL_GAMEPAD_TYPE_PS4},
      {0x054C, 0x09CC, SDL_GAMEPAD_TYPE_PS4},
      {0x054C, 0x0CE6, SDL_GAMEPAD_TYPE_PS5},
      {0x054C, 0x0DF2, SDL_GAMEPAD_TYPE_PS5},
      {0x057E, 0x2006, SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT},
      {0x057E, 0x2007, SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT},
      {0x057E, 0x2009, SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO},
  };
  for (const Model& m : kModels) {
    if (m.vendor == vendor && m.product == product) return m.type;
  }
  // For pairs not in the table the vendor alone decides: 0x045E with an unlisted product counts as
  // Xbox One, and any other vendor as a standard pad.
  return vendor == 0x045E ? SDL_GAMEPAD_TYPE_XBOXONE : SDL_GAMEPAD_TYPE_STANDARD;
}

// SDL2's controller types in SDL3's numbering.
SDL_GamepadType typeFrom2(::SDL_GameControllerType type, Uint16 vendor, Uint16 product) {
  // The two enums number their types differently, so a plain cast would give wrong types. Vendor
  // and product matter only in the virtual case.
  switch (type) {
    case ::SDL_CONTROLLER_TYPE_XBOX360:
      return SDL_GAMEPAD_TYPE_XBOX360;
    case ::SDL_CONTROLLER_TYPE_XBOXONE:
      return SDL_GAMEPAD_TYPE_XBOXONE;
    case ::SDL_CONTROLLER_TYPE_PS3:
      return SDL_GAMEPAD_TYPE_PS3;
    case ::SDL_CONTROLLER_TYPE_PS4:
      return SDL_GAMEPAD_TYPE_PS4;
    case ::SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
      return SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_PRO;
    case ::SDL_CONTROLLER_TYPE_VIRTUAL:
      return virtualType(vendor, product);
    case ::SDL_CONTROLLER_TYPE_PS5:
      return SDL_GAMEPAD_TYPE_PS5;
    // These models have no type of their own in SDL3, so they are reported as standard pads rather
    // than as unknown.
    case ::SDL_CONTROLLER_TYPE_AMAZON_LUNA:
    case ::SDL_CONTROLLER_TYPE_GOOGLE_STADIA:
    case ::SDL_CONTROLLER_TYPE_NVIDIA_SHIELD:
      return SDL_GAMEPAD_TYPE_STANDARD;
    case ::SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
      return SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_LEFT;
    case ::SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
      return SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT;
    case ::SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return SDL_GAMEPAD_TYPE_NINTENDO_SWITCH_JOYCON_PAIR;
    // Takes in SDL2's own unknown type and any type not named above.
    default:
      return SDL_GAMEPAD_TYPE_UNKNOWN;
  }
}

}  // namespace

// The list has room for all joysticks plus an ending zero, though only gamepads go in. If devices
// 0 and 2 of three are gamepads, it holds their two ids and then zeros, and the count is 2. The
// caller releases it with SDL_free.
SDL_JoystickID* SDL_GetGamepads(int* count) {
  const int n = sdl2::SDL_NumJoysticks();
  auto* ids = static_cast<SDL_JoystickID*>(
      SDL_calloc(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, sizeof(SDL_JoystickID)));
  int found = 0;
  // Testing ids here lets a failed allocation fall through to a count of 0 and a null result. A
  // negative n also skips the loop.
  for (int i = 0; ids && i < n; ++i) {
    if (sdl2::SDL_IsGameController(i)) ids[found++] = idFrom2(sdl2::SDL_JoystickGetDeviceInstanceID(i));
  }
  if (count) *count = found;
  return ids;
}

bool SDL_IsGamepad(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  // A negative index means that no connected device has this id, and it must not reach SDL2.
  return index >= 0 && sdl2::SDL_IsGameController(index);
}

SDL_Gamepad* SDL_OpenGamepad(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  // The comma sets the error, drops SDL_SetError's bool and returns null, as the function needs a
  // pointer.
  if (index < 0) return SDL_SetError("Joystick %u is not connected", instance_id), nullptr;
  // SDL2 counts opens of the same controller, so each successful open needs its own
  // SDL_CloseGamepad.
  return reinterpret_cast<SDL_Gamepad*>(sdl2::SDL_GameControllerOpen(index));
}

void SDL_CloseGamepad(SDL_Gamepad* gamepad) {
  if (gamepad) sdl2::SDL_GameControllerClose(to2(gamepad));
}

// Finds only a pad that is already open and opens nothing itself; otherwise the result is null.
SDL_Gamepad* SDL_GetGamepadFromID(SDL_JoystickID instance_id) {
  return reinterpret_cast<SDL_Gamepad*>(sdl2::SDL_GameControllerFromInstanceID(idTo2(instance_id)));
}

bool SDL_GamepadConnected(SDL_Gamepad* gamepad) {
  return gamepad && sdl2::SDL_GameControllerGetAttached(to2(gamepad)) == ::SDL_TRUE;
}

SDL_JoystickID SDL_GetGamepadID(SDL_Gamepad* gamepad) {
  if (!gamepad) return 0;
  return idFrom2(sdl2::SDL_JoystickInstanceID(sdl2::SDL_GameControllerGetJoystick(to2(gamepad))));
}

const char* SDL_GetGamepadName(SDL_Gamepad* gamepad) {
  return gamepad ? sdl2::SDL_GameControllerName(to2(gamepad)) : nullptr;
}

const char* SDL_GetGamepadNameForID(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  return index < 0 ? nullptr : sdl2::SDL_GameControllerNameForIndex(index);
}

// Goes from pad to id to device index, because the type, vendor and product are all read by index.
// A pad whose id no longer has an index therefore reads as unknown, even while it is still open.
SDL_GamepadType SDL_GetGamepadType(SDL_Gamepad* gamepad) {
  return SDL_GetGamepadTypeForID(SDL_GetGamepadID(gamepad));
}

const char* SDL_GetGamepadStringForType(SDL_GamepadType type) {
  // Indexed by the enum's value, so the texts must stay in the order of SDL_GamepadType. A type
  // added without a text would give null.
  static constexpr const char* kTexts[SDL_GAMEPAD_TYPE_COUNT] = {
      "unknown", "standard",  "xbox360",    "xboxone",     "ps3",       "ps4",
      "ps5",     "switchpro", "joyconleft", "joyconright", "joyconpair"};
  return type >= 0 && type < SDL_GAMEPAD_TYPE_COUNT ? kTexts[type] : nullptr;
}

SDL_GamepadType SDL_GetGamepadTypeForID(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  if (index < 0) return SDL_GAMEPAD_TYPE_UNKNOWN;
  return typeFrom2(sdl2::SDL_GameControllerTypeForIndex(index), sdl2::SDL_JoystickGetDeviceVendor(index),
                   sdl2::SDL_JoystickGetDeviceProduct(index));
}

Uint16 SDL_GetGamepadVendor(SDL_Gamepad* gamepad) {
  return gamepad ? sdl2::SDL_GameControllerGetVendor(to2(gamepad)) : 0;
}

Uint16 SDL_GetGamepadProduct(SDL_Gamepad* gamepad) {
  return gamepad ? sdl2::SDL_GameControllerGetProduct(to2(gamepad)) : 0;
}

int SDL_GetGamepadPlayerIndex(SDL_Gamepad* gamepad) {
  // Player numbers start at 0, so -1 stands for none.
  return gamepad ? sdl2::SDL_GameControllerGetPlayerIndex(to2(gamepad)) : -1;
}

bool SDL_SetGamepadPlayerIndex(SDL_Gamepad* gamepad, int player_index) {
  if (!gamepad) return SDL_SetError("Parameter 'gamepad' is invalid");
  sdl2::SDL_GameControllerSetPlayerIndex(to2(gamepad), player_index);
  // SDL2's setter returns nothing, so true says only that the request was made.
  return true;
}

bool SDL_GetGamepadButton(SDL_Gamepad* gamepad, SDL_GamepadButton button) {
  // SDL2 has no buttons past the touchpad; SDL3's numbers agree up to it.
  if (!gamepad || button < 0 || button > SDL_GAMEPAD_BUTTON_TOUCHPAD) return false;
  return sdl2::SDL_GameControllerGetButton(to2(gamepad),
                                       static_cast<::SDL_GameControllerButton>(button)) != 0;
}

Sint16 SDL_GetGamepadAxis(SDL_Gamepad* gamepad, SDL_GamepadAxis axis) {
  // A null pad or an axis out of range reads as 0, the same as a stick at rest.
  if (!gamepad || axis < 0 || axis >= SDL_GAMEPAD_AXIS_COUNT) return 0;
  return sdl2::SDL_GameControllerGetAxis(to2(gamepad), static_cast<::SDL_GameControllerAxis>(axis));
}

bool SDL_RumbleGamepad(SDL_Gamepad* gamepad, Uint16 low_frequency_rumble,
                       Uint16 high_frequency_rumble, Uint32 duration_ms) {
  // SDL2 returns 0 on success, hence the comparison. A pad without rumble gives false, as does a
  // null one.
  return gamepad && sdl2::SDL_GameControllerRumble(to2(gamepad), low_frequency_rumble,
                                               high_frequency_rumble, duration_ms) == 0;
}

bool SDL_SetGamepadLED(SDL_Gamepad* gamepad, Uint8 red, Uint8 green, Uint8 blue) {
  return gamepad && sdl2::SDL_GameControllerSetLED(to2(gamepad), red, green, blue) == 0;
}

bool SDL_SendGamepadEffect(SDL_Gamepad* gamepad, const void* data, int size) {
  return gamepad && sdl2::SDL_GameControllerSendEffect(to2(gamepad), data, size) == 0;
}

bool SDL_GamepadHasSensor(SDL_Gamepad* gamepad, SDL_SensorType type) {
  if (!gamepad) return false;
  // For a virtual pad its extras settle the matter: a sensor missing there is reported as absent,
  // without asking SDL2.
  if (const VirtualExtras* v = virtualExtras(SDL_GetGamepadID(gamepad))) {
    for (const auto& s : v->sensors) {
      if (s.type == type) return true;
    }
    return false;
  }
  return sdl2::SDL_GameControllerHasSensor(to2(gamepad), static_cast<::SDL_SensorType>(type)) ==
         ::SDL_TRUE;
}

bool SDL_SetGamepadSensorEnabled(SDL_Gamepad* gamepad, SDL_SensorType type, bool enabled) {
  if (!gamepad) return SDL_SetError("Parameter 'gamepad' is invalid");
  const SDL_JoystickID id = SDL_GetGamepadID(gamepad);
  if (VirtualExtras* v = virtualExtras(id)) {
    for (std::size_t i = 0; i < v->sensors.size(); ++i) {
      if (v->sensors[i].type != type) continue;
      // The enabled flags run parallel to the sensors, so the index of the match serves both
      // lists, and the two must stay equally long and in the same order. Only the first sensor of
      // the type is switched.
      v->enabled[i] = enabled;
      // Called after the flag is stored, so that whatever reacts to the change finds the new
      // state.
      virtualSensorsChanged(id);
      return true;
    }
    return SDL_SetError("Gamepad has no such sensor");
  }
  return sdl2::SDL_GameControllerSetSensorEnabled(to2(gamepad), static_cast<::SDL_SensorType>(type),
                                              enabled ? ::SDL_TRUE : ::SDL_FALSE) == 0;
}

float SDL_GetGamepadSensorDataRate(SDL_Gamepad* gamepad, SDL_SensorType type) {
  if (!gamepad) return 0;
  if (const VirtualExtras* v = virtualExtras(SDL_GetGamepadID(gamepad))) {
    for (const auto& s : v->sensors) {
      if (s.type == type) return s.rate;
    }
    // A rate of 0 stands for a sensor the virtual pad doesn't have.
    return 0;
  }
  return sdl2::SDL_GameControllerGetSensorDataRate(to2(gamepad), static_cast<::SDL_SensorType>(type));
}

int SDL_GetNumGamepadTouchpads(SDL_Gamepad* gamepad) {
  if (!gamepad) return 0;
  // The list has one entry for each touchpad, holding its number of fingers, so its length is the
  // number of touchpads.
  if (const VirtualExtras* v = virtualExtras(SDL_GetGamepadID(gamepad)))
    return static_cast<int>(v->fingers.size());
  return sdl2::SDL_GameControllerGetNumTouchpads(to2(gamepad));
}

int SDL_GetNumGamepadTouchpadFingers(SDL_Gamepad* gamepad, int touchpad) {
  if (!gamepad) return 0;
  if (const VirtualExtras* v = virtualExtras(SDL_GetGamepadID(gamepad))) {
    // The index is checked at both ends before the cast to an unsigned type, which would turn -1
    // into a huge number. With fingers {2}, touchpad 0 gives 2 and touchpad 1 gives 0.
    return touchpad >= 0 && touchpad < static_cast<int>(v->fingers.size())
               ? v->fingers[static_cast<std::size_t>(touchpad)]
               : 0;
  }
  return sdl2::SDL_GameControllerGetNumTouchpadFingers(to2(gamepad), touchpad);
}

}  // namespace vesk::sdl3

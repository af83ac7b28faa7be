/*
 * Carries SDL3's joystick calls, above all its virtual joysticks, over to SDL2. Attaching one
 * wraps the caller's description in a record that SDL2 gets as userdata, so SDL2's callbacks can
 * be passed on to SDL3-style ones, and files the record under the joystick's id. SDL2's virtual
 * joysticks take no touchpad or sensor input, so those readings are turned into events, wait in a
 * queue and go out when the joysticks are updated. Lookups by id first search for SDL2's device
 * index. The records and the queue are shared by the whole process and have no lock here.
 */
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {
namespace {

// A virtual joystick of the layer: SDL3's description (its callbacks return
// bool, SDL2's an int) and what SDL2 does not keep for it.
struct Virtual {
  // A shallow copy: pointers inside it, userdata among them, still refer to the caller's memory.
  SDL_VirtualJoystickDesc desc{};
  // The finger count of each touchpad, and the sensors with their on/off switches. The sensors and
  // enabled lists run in parallel, so one index serves both.
  VirtualExtras extras;
  // Whether any sensor was on when the switches were last looked at; lets SetSensorsEnabled be
  // called on a change only.
  bool sensorsOn = false;
};

// The records by instance id. Each sits behind a unique_ptr because SDL2 holds its address as
// userdata, and that address must stay the same when the record moves into the map.
std::map<SDL_JoystickID, std::unique_ptr<Virtual>>& virtuals() {
  static std::map<SDL_JoystickID, std::unique_ptr<Virtual>> all;
  return all;
}

// Touchpad and sensor events waiting for the next joystick update.
std::vector<::SDL_Event>& pending() {
  static std::vector<::SDL_Event> events;
  return events;
}

// SDL2 may take a virtual pad's vendor and product for a known model and
// give it that model's mapping; SDL3 maps a virtual pad's buttons and axes
// in the gamepad's own order, so the layer sets that mapping.
void mapInGamepadOrder(int index, const SDL_VirtualJoystickDesc& desc) {
  // A pad with a button or axis mask is left alone, since its inputs need not follow the plain
  // order that is written below.
  if (desc.type != SDL_JOYSTICK_TYPE_GAMEPAD || desc.button_mask || desc.axis_mask) return;
  static constexpr const char* kButtons[] = {"a",
                                             "b",
                                             "x",
                                             "y",
                                             "back",
                                             "guide",
                                             "start",
                                             "leftstick",
                                             "rightstick",
                                             "leftshoulder",
                                             "rightshoulder",
                                             "dpup",
                                             "dpdown",
                                             "dpleft",
                                             "dpright",
                                             "misc1",
                                             "paddle1",
                                             "paddle2",
                                             "paddle3",
                                             "paddle4",
                                             "touchpad"};
  static constexpr const char* kAxes[] = {"leftx",  "lefty",       "rightx",
                                          "righty", "lefttrigger", "righttrigger"};
  // 32 hex digits and the terminating zero.
  char guid[33];
  sdl2::SDL_JoystickGetGUIDString(sdl2::SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
  // Builds SDL2's mapping text: guid, name, then one entry per input. An unnamed pad with two
  // buttons and one axis gets "<guid>,Virtual,a:b0,b:b1,leftx:a0,".
  std::string mapping = std::string(guid) + "," + (desc.name ? desc.name : "Virtual") + ",";
  // The order of the names is the mapping: entry i stands for button i. Buttons past the end of
  // the list stay unmapped, and so do axes past theirs.
  for (int i = 0; i < desc.nbuttons && i < static_cast<int>(std::size(kButtons)); ++i)
    mapping += std::string(kButtons[i]) + ":b" + std::to_string(i) + ",";
  for (int i = 0; i < desc.naxes && i < static_cast<int>(std::size(kAxes)); ++i)
    mapping += std::string(kAxes[i]) + ":a" + std::to_string(i) + ",";
  sdl2::SDL_GameControllerAddMapping(mapping.c_str());
}

// SDL2's callbacks report success as 0 and failure as -1.
int result(bool ok) { return ok ? 0 : -1; }

// The functions from here to vEffect are what SDL2 calls. Each gets the record back from the user
// pointer and calls the matching SDL3 callback with the caller's own userdata. Callbacks may be
// null: update and player index then do nothing, while the others report failure, so SDL2 learns
// that the pad can't do it.
void SDLCALL vUpdate(void* user) {
  auto* v = static_cast<Virtual*>(user);
  if (v->desc.Update) v->desc.Update(v->desc.userdata);
}
void SDLCALL vPlayerIndex(void* user, int index) {
  auto* v = static_cast<Virtual*>(user);
  if (v->desc.SetPlayerIndex) v->desc.SetPlayerIndex(v->desc.userdata, index);
}
int SDLCALL vRumble(void* user, Uint16 low, Uint16 high) {
  auto* v = static_cast<Virtual*>(user);
  return result(v->desc.Rumble && v->desc.Rumble(v->desc.userdata, low, high));
}
int SDLCALL vRumbleTriggers(void* user, Uint16 left, Uint16 right) {
  auto* v = static_cast<Virtual*>(user);
  return result(v->desc.RumbleTriggers && v->desc.RumbleTriggers(v->desc.userdata, left, right));
}
int SDLCALL vLed(void* user, Uint8 r, Uint8 g, Uint8 b) {
  auto* v = static_cast<Virtual*>(user);
  return result(v->desc.SetLED && v->desc.SetLED(v->desc.userdata, r, g, b));
}
int SDLCALL vEffect(void* user, const void* data, int size) {
  auto* v = static_cast<Virtual*>(user);
  return result(v->desc.SendEffect && v->desc.SendEffect(v->desc.userdata, data, size));
}

::SDL_Joystick* to2(SDL_Joystick* joystick) { return reinterpret_cast<::SDL_Joystick*>(joystick); }

// Finds the record behind an open joystick. Gives null for a null handle and for a joystick that
// was not attached through this layer, such as a real pad.
Virtual* virtualOf(SDL_Joystick* joystick) {
  if (!joystick) return nullptr;
  auto it = virtuals().find(idFrom2(sdl2::SDL_JoystickInstanceID(to2(joystick))));
  return it == virtuals().end() ? nullptr : it->second.get();
}

}  // namespace

// SDL2 addresses devices by an index that shifts as they come and go, while SDL3 uses a lasting
// id. The index is therefore searched anew for each call and should not be kept; -1 means not
// connected.
int deviceIndexOf(SDL_JoystickID id) {
  const int n = sdl2::SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    if (idFrom2(sdl2::SDL_JoystickGetDeviceInstanceID(i)) == id) return i;
  }
  return -1;
}

// The pointer leads into the record, so it is valid only until the joystick is detached.
VirtualExtras* virtualExtras(SDL_JoystickID id) {
  auto it = virtuals().find(id);
  return it == virtuals().end() ? nullptr : &it->second->extras;
}

// To be called after a sensor's switch in the extras has changed. The pad has one callback for all
// its sensors, so it hears only of the first going on and the last going off: with two sensors,
// switching on the second calls nothing.
void virtualSensorsChanged(SDL_JoystickID id) {
  auto it = virtuals().find(id);
  if (it == virtuals().end()) return;
  Virtual& v = *it->second;
  bool on = false;
  for (bool e : v.extras.enabled) on = on || e;
  if (on == v.sensorsOn) return;
  // Stored before the callback runs, so a nested call from there already sees the new state.
  v.sensorsOn = on;
  if (v.desc.SetSensorsEnabled) v.desc.SetSensorsEnabled(v.desc.userdata, on);
}

// The queue is swapped out before the events are pushed. An event watch may run during the push
// and queue more, which would otherwise upset the loop; such events wait for the next flush.
void flushVirtualEvents() {
  std::vector<::SDL_Event> events;
  events.swap(pending());
  for (::SDL_Event& e : events) sdl2::SDL_PushEvent(&e);
}

bool virtualEventsWaiting() { return !pending().empty(); }

SDL_JoystickID SDL_AttachVirtualJoystick(const SDL_VirtualJoystickDesc* desc) {
  // The comma drops SDL_SetError's false and returns 0, SDL3's invalid id.
  if (!desc) return SDL_SetError("Parameter 'desc' is invalid"), 0;
  auto v = std::make_unique<Virtual>();
  v->desc = *desc;
  for (int i = 0; i < desc->ntouchpads && desc->touchpads; ++i)
    v->extras.fingers.push_back(desc->touchpads[i].nfingers);
  // Sensors start switched off, so their readings are dropped until someone enables them.
  for (int i = 0; i < desc->nsensors && desc->sensors; ++i) {
    v->extras.sensors.push_back(desc->sensors[i]);
    v->extras.enabled.push_back(false);
  }
  ::SDL_VirtualJoystickDesc d2{};
  d2.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d2.type = desc->type;
  d2.naxes = desc->naxes;
  d2.nbuttons = desc->nbuttons;
  d2.nhats = desc->nhats;
  d2.vendor_id = desc->vendor_id;
  d2.product_id = desc->product_id;
  d2.button_mask = desc->button_mask;
  d2.axis_mask = desc->axis_mask;
  d2.name = desc->name;
  // SDL2 hands this pointer to every callback, so the record must outlive the attached device.
  d2.userdata = v.get();
  d2.Update = vUpdate;
  d2.SetPlayerIndex = vPlayerIndex;
  d2.Rumble = vRumble;
  d2.RumbleTriggers = vRumbleTriggers;
  d2.SetLED = vLed;
  d2.SendEffect = vEffect;
  const int index = sdl2::SDL_JoystickAttachVirtualEx(&d2);
  // The record is freed on return, and SDL2's error text stays in place for the caller.
  if (index < 0) return 0;
  // The mapping needs the device's GUID, so it can be set only once the device is attached.
  mapInGamepadOrder(index, *desc);
  const SDL_JoystickID id = idFrom2(sdl2::SDL_JoystickGetDeviceInstanceID(index));
  // Moves the ownership only; the record stays at the address that SDL2 was given.
  virtuals()[id] = std::move(v);
  return id;
}

bool SDL_DetachVirtualJoystick(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  auto it = virtuals().find(instance_id);
  if (index < 0 || it == virtuals().end())
    return SDL_SetError("Joystick %u is not virtual", instance_id);
  const bool ok = sdl2::SDL_JoystickDetachVirtual(index) == 0;
  // Comes after the detach and before the erase, because the callback and its userdata are read
  // from the record.
  if (it->second->desc.Cleanup) it->second->desc.Cleanup(it->second->desc.userdata);
  virtuals().erase(it);
  return ok;
}

bool SDL_IsJoystickVirtual(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  return index >= 0 && sdl2::SDL_JoystickIsVirtual(index) == ::SDL_TRUE;
}

bool SDL_SetJoystickVirtualAxis(SDL_Joystick* joystick, int axis, Sint16 value) {
  return sdl2::SDL_JoystickSetVirtualAxis(to2(joystick), axis, value) == 0;
}

bool SDL_SetJoystickVirtualButton(SDL_Joystick* joystick, int button, bool down) {
  return sdl2::SDL_JoystickSetVirtualButton(to2(joystick), button, down ? SDL_PRESSED : SDL_RELEASED) ==
         0;
}

bool SDL_SetJoystickVirtualTouchpad(SDL_Joystick* joystick, int touchpad, int finger, bool down,
                                    float x, float y, float pressure) {
  Virtual* v = virtualOf(joystick);
  if (!v) return SDL_SetError("Not a virtual joystick");
  // The finger is checked against the count of its own touchpad, so the touchpad's range has to be
  // tested first.
  if (touchpad < 0 || touchpad >= static_cast<int>(v->extras.fingers.size()) || finger < 0 ||
      finger >= v->extras.fingers[static_cast<std::size_t>(touchpad)])
    return SDL_SetError("Parameter 'finger' is invalid");
  // The finger's last state decides between down, motion and up.
  static std::map<std::pair<SDL_JoystickID, int>, bool> touching;
  const SDL_JoystickID id = idFrom2(sdl2::SDL_JoystickInstanceID(to2(joystick)));
  // One number for touchpad and finger: touchpad 1, finger 2 gives 258. A finger not seen before
  // starts as not touching.
  bool& was = touching[{id, touchpad * 256 + finger}];
  // Lifting a finger that isn't down succeeds without an event.
  if (!down && !was) return true;
  ::SDL_Event e{};
  e.type = !down ? ::SDL_CONTROLLERTOUCHPADUP
           : was ? ::SDL_CONTROLLERTOUCHPADMOTION
                 : ::SDL_CONTROLLERTOUCHPADDOWN;
  was = down;
  e.ctouchpad.which = idTo2(id);
  e.ctouchpad.touchpad = touchpad;
  e.ctouchpad.finger = finger;
  e.ctouchpad.x = x;
  e.ctouchpad.y = y;
  e.ctouchpad.pressure = pressure;
  // Only queued here; the event goes out with the next flush.
  pending().push_back(e);
  return true;
}

bool SDL_SendJoystickVirtualSensorData(SDL_Joystick* joystick, SDL_SensorType type,
                                       Uint64 sensor_timestamp, const float* data, int num_values) {
  Virtual* v = virtualOf(joystick);
  if (!v) return SDL_SetError("Not a virtual joystick");
  for (std::size_t i = 0; i < v->extras.sensors.size(); ++i) {
    // Only the first sensor of the given type is considered.
    if (v->extras.sensors[i].type != type) continue;
    if (!v->extras.enabled[i]) return true;  // readings of a switched-off sensor are dropped
    ::SDL_Event e{};
    e.type = ::SDL_CONTROLLERSENSORUPDATE;
    e.csensor.which = sdl2::SDL_JoystickInstanceID(to2(joystick));
    e.csensor.sensor = type;
    // The event has room for three values; with fewer, the rest stay zero.
    for (int k = 0; k < num_values && k < 3; ++k) e.csensor.data[k] = data[k];
    // SDL3 counts nanoseconds and SDL2 microseconds: 1500000 becomes 1500.
    e.csensor.timestamp_us = sensor_timestamp / 1000;
    pending().push_back(e);
    return true;
  }
  return SDL_SetError("Joystick has no such sensor");
}

SDL_Joystick* SDL_OpenJoystick(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  if (index < 0) return SDL_SetError("Joystick %u is not connected", instance_id), nullptr;
  return reinterpret_cast<SDL_Joystick*>(sdl2::SDL_JoystickOpen(index));
}

void SDL_CloseJoystick(SDL_Joystick* joystick) {
  if (joystick) sdl2::SDL_JoystickClose(to2(joystick));
}

SDL_JoystickID SDL_GetJoystickID(SDL_Joystick* joystick) {
  return joystick ? idFrom2(sdl2::SDL_JoystickInstanceID(to2(joystick))) : 0;
}

void SDL_UpdateJoysticks(void) {
  // The update comes first because it can run the pads' Update callbacks, and touches or readings
  // queued there then go out in the same round.
  sdl2::SDL_JoystickUpdate();
  flushVirtualEvents();
}

const char* SDL_GetJoystickNameForID(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  return index < 0 ? nullptr : sdl2::SDL_JoystickNameForIndex(index);
}

Uint16 SDL_GetJoystickVendorForID(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  return index < 0 ? 0 : sdl2::SDL_JoystickGetDeviceVendor(index);
}

Uint16 SDL_GetJoystickProductForID(SDL_JoystickID instance_id) {
  const int index = deviceIndexOf(instance_id);
  return index < 0 ? 0 : sdl2::SDL_JoystickGetDeviceProduct(index);
}

}  // namespace vesk::sdl3

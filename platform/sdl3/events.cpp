#include "platform/sdl3/sdl2.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace vesk::sdl3 {
namespace {

constexpr Uint64 kNsPerMs = 1'000'000;

// SDL2's mouse 0 is the system mouse; its touch id is SDL3's. An event
// pushed with SDL3's mouse 0 travels through SDL2's queue under an id SDL2
// never gives, so that it comes back as it went.
constexpr Uint32 kPushedMouse0 = 0xFFFFFFF0u;
SDL_MouseID mouseFrom2(Uint32 which) {
  return which == 0 ? kSystemMouseId : which == kPushedMouse0 ? 0 : which;
}
Uint32 mouseTo2(SDL_MouseID which) {
  return which == kSystemMouseId ? 0 : which == 0 ? kPushedMouse0 : which;
}

// SDL2 window events are one type with a sub-code; SDL3 gives each its own type.
struct WindowEventPair {
  Uint8 sdl2;
  Uint32 sdl3;
};
constexpr WindowEventPair kWindowEvents[] = {
    {::SDL_WINDOWEVENT_SHOWN, SDL_EVENT_WINDOW_SHOWN},
    {::SDL_WINDOWEVENT_HIDDEN, SDL_EVENT_WINDOW_HIDDEN},
    {::SDL_WINDOWEVENT_EXPOSED, SDL_EVENT_WINDOW_EXPOSED},
    {::SDL_WINDOWEVENT_MOVED, SDL_EVENT_WINDOW_MOVED},
    {::SDL_WINDOWEVENT_RESIZED, SDL_EVENT_WINDOW_RESIZED},
    {::SDL_WINDOWEVENT_SIZE_CHANGED, SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED},
    {::SDL_WINDOWEVENT_MINIMIZED, SDL_EVENT_WINDOW_MINIMIZED},
    {::SDL_WINDOWEVENT_MAXIMIZED, SDL_EVENT_WINDOW_MAXIMIZED},
    {::SDL_WINDOWEVENT_RESTORED, SDL_EVENT_WINDOW_RESTORED},
    {::SDL_WINDOWEVENT_ENTER, SDL_EVENT_WINDOW_MOUSE_ENTER},
    {::SDL_WINDOWEVENT_LEAVE, SDL_EVENT_WINDOW_MOUSE_LEAVE},
    {::SDL_WINDOWEVENT_FOCUS_GAINED, SDL_EVENT_WINDOW_FOCUS_GAINED},
    {::SDL_WINDOWEVENT_FOCUS_LOST, SDL_EVENT_WINDOW_FOCUS_LOST},
    {::SDL_WINDOWEVENT_CLOSE, SDL_EVENT_WINDOW_CLOSE_REQUESTED},
};
Uint32 windowEventType(Uint8 sdl2) {
  for (const WindowEventPair& w : kWindowEvents)
    if (w.sdl2 == sdl2) return w.sdl3;
  return 0;
}
const WindowEventPair* windowEventOf(Uint32 sdl3) {
  for (const WindowEventPair& w : kWindowEvents)
    if (w.sdl3 == sdl3) return &w;
  return nullptr;
}

// The fields that SDL2's and SDL3's finger events name alike.
template <class From, class To>
void copyFinger(const From& in, To& out) {
  out.x = in.x;
  out.y = in.y;
  out.dx = in.dx;
  out.dy = in.dy;
  out.pressure = in.pressure;
  out.windowID = in.windowID;
}

// SDL2's motion events carry whole pixels; SDL3's carry fractions. A pushed
// motion keeps its fractions here until it comes back out of the queue,
// matched by its whole-pixel fields, so that a synthetic pointer lands where
// it was put. A pushed motion that never comes back (flushed) is dropped once
// a later one matches, and the list stays short.
struct PushedMotion {
  ::SDL_MouseMotionEvent whole;
  float x, y, xrel, yrel;
};
std::mutex gMotionLock;
std::deque<PushedMotion> gPushedMotions;
constexpr std::size_t kMostPushedMotions = 256;

bool sameWhole(const ::SDL_MouseMotionEvent& a, const ::SDL_MouseMotionEvent& b) {
  return a.windowID == b.windowID && a.which == b.which && a.x == b.x && a.y == b.y && a.xrel == b.xrel &&
         a.yrel == b.yrel;
}

void keepFractions(const SDL_Event& in, const ::SDL_Event& out) {
  const std::lock_guard<std::mutex> hold(gMotionLock);
  if (gPushedMotions.size() >= kMostPushedMotions) gPushedMotions.pop_front();
  gPushedMotions.push_back({out.motion, in.motion.x, in.motion.y, in.motion.xrel, in.motion.yrel});
}

void restoreFractions(const ::SDL_MouseMotionEvent& in, SDL_MouseMotionEvent& out) {
  const std::lock_guard<std::mutex> hold(gMotionLock);
  for (auto it = gPushedMotions.begin(); it != gPushedMotions.end(); ++it) {
    if (!sameWhole(it->whole, in)) continue;
    out.x = it->x;
    out.y = it->y;
    out.xrel = it->xrel;
    out.yrel = it->yrel;
    gPushedMotions.erase(gPushedMotions.begin(), it + 1);
    return;
  }
}

// The text of the last text event, kept until the next poll as SDL3 promises.
thread_local char gText[sizeof(::SDL_TextInputEvent::text)];

// SDL2 stamps an event in milliseconds from its own start, which comes
// later than this layer's, and later still on a loaded machine. Its start
// on the layer's clock is found once after each start of SDL2, whose clock
// starts anew with it: then every stamp counts on the clock of
// SDL_GetTicksNS, as in SDL3, and events keep their order and the times
// between them. The start found is never later than the true one (by 1 ms
// at most), so no stamp lies ahead of SDL_GetTicksNS; with SDL2's whole
// milliseconds a stamp is at most 2 ms early.
constexpr Uint64 kStartUnknown = ~Uint64{0};
std::atomic<Uint64> gSdl2Start{kStartUnknown};

Uint64 stampFrom2(Uint32 stamp) {
  Uint64 start = gSdl2Start.load();
  if (start == kStartUnknown) {
    const Uint64 now = SDL_GetTicksNS();
    const Uint64 ticks = (static_cast<Uint64>(sdl2::SDL_GetTicks()) + 1) * kNsPerMs;
    start = now > ticks ? now - ticks : 0;
    gSdl2Start.store(start);
  }
  return start + static_cast<Uint64>(stamp) * kNsPerMs;
}

// Converts one SDL2 event; false for the kinds the program does not see.
bool fromSdl2(const ::SDL_Event& in, SDL_Event& out) {
  std::memset(&out, 0, sizeof out);
  out.common.timestamp = stampFrom2(in.common.timestamp);
  switch (in.type) {
    case ::SDL_QUIT:
      out.type = SDL_EVENT_QUIT;
      return true;
    case ::SDL_WINDOWEVENT:
      out.type = windowEventType(in.window.event);
      out.window.windowID = in.window.windowID;
      out.window.data1 = in.window.data1;
      out.window.data2 = in.window.data2;
      return out.type != 0;
    case ::SDL_KEYDOWN:
    case ::SDL_KEYUP:
      out.type = in.type == ::SDL_KEYDOWN ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
      out.key.windowID = in.key.windowID;
      out.key.scancode = scancodeFrom2(in.key.keysym.scancode);
      out.key.key = keycodeFrom2(in.key.keysym.sym);
      out.key.mod = in.key.keysym.mod;
      out.key.down = in.key.state == SDL_PRESSED;
      out.key.repeat = in.key.repeat != 0;
      return true;
    case ::SDL_TEXTINPUT:
      out.type = SDL_EVENT_TEXT_INPUT;
      out.text.windowID = in.text.windowID;
      std::memcpy(gText, in.text.text, sizeof gText);
      gText[sizeof gText - 1] = 0;
      out.text.text = gText;
      return true;
    case ::SDL_MOUSEMOTION:
      out.type = SDL_EVENT_MOUSE_MOTION;
      out.motion.windowID = in.motion.windowID;
      out.motion.which = mouseFrom2(in.motion.which);
      out.motion.state = in.motion.state;
      out.motion.x = static_cast<float>(in.motion.x);
      out.motion.y = static_cast<float>(in.motion.y);
      out.motion.xrel = static_cast<float>(in.motion.xrel);
      out.motion.yrel = static_cast<float>(in.motion.yrel);
      restoreFractions(in.motion, out.motion);
      return true;
    case ::SDL_MOUSEBUTTONDOWN:
    case ::SDL_MOUSEBUTTONUP:
      out.type = in.type == ::SDL_MOUSEBUTTONDOWN ? SDL_EVENT_MOUSE_BUTTON_DOWN
                                                  : SDL_EVENT_MOUSE_BUTTON_UP;
      out.button.windowID = in.button.windowID;
      out.button.which = mouseFrom2(in.button.which);
      out.button.button = in.button.button;
      out.button.down = in.button.state == SDL_PRESSED;
      out.button.clicks = in.button.clicks;
      out.button.x = static_cast<float>(in.button.x);
      out.button.y = static_cast<float>(in.button.y);
      return true;
    case ::SDL_MOUSEWHEEL:
      out.type = SDL_EVENT_MOUSE_WHEEL;
      out.wheel.windowID = in.wheel.windowID;
      out.wheel.which = mouseFrom2(in.wheel.which);
      out.wheel.x = in.wheel.preciseX;
      out.wheel.y = in.wheel.preciseY;
      out.wheel.direction = static_cast<SDL_MouseWheelDirection>(in.wheel.direction);
      out.wheel.mouse_x = static_cast<float>(in.wheel.mouseX);
      out.wheel.mouse_y = static_cast<float>(in.wheel.mouseY);
      out.wheel.integer_x = in.wheel.x;
      out.wheel.integer_y = in.wheel.y;
      return true;
    case ::SDL_CONTROLLERAXISMOTION:
      out.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
      out.gaxis.which = idFrom2(in.caxis.which);
      out.gaxis.axis = in.caxis.axis;
      out.gaxis.value = in.caxis.value;
      return true;
    case ::SDL_CONTROLLERBUTTONDOWN:
    case ::SDL_CONTROLLERBUTTONUP:
      out.type = in.type == ::SDL_CONTROLLERBUTTONDOWN ? SDL_EVENT_GAMEPAD_BUTTON_DOWN
                                                       : SDL_EVENT_GAMEPAD_BUTTON_UP;
      out.gbutton.which = idFrom2(in.cbutton.which);
      out.gbutton.button = in.cbutton.button;
      out.gbutton.down = in.cbutton.state == SDL_PRESSED;
      return true;
    case ::SDL_CONTROLLERDEVICEADDED:
      // SDL2 names an added pad by its device index, SDL3 by its id.
      out.type = SDL_EVENT_GAMEPAD_ADDED;
      out.gdevice.which = idFrom2(sdl2::SDL_JoystickGetDeviceInstanceID(in.cdevice.which));
      return out.gdevice.which != 0;
    case ::SDL_CONTROLLERDEVICEREMOVED:
    case ::SDL_CONTROLLERDEVICEREMAPPED:
      out.type = in.type == ::SDL_CONTROLLERDEVICEREMOVED ? SDL_EVENT_GAMEPAD_REMOVED
                                                          : SDL_EVENT_GAMEPAD_REMAPPED;
      out.gdevice.which = idFrom2(in.cdevice.which);
      return true;
    case ::SDL_CONTROLLERTOUCHPADDOWN:
    case ::SDL_CONTROLLERTOUCHPADMOTION:
    case ::SDL_CONTROLLERTOUCHPADUP:
      out.type = in.type == ::SDL_CONTROLLERTOUCHPADDOWN     ? SDL_EVENT_GAMEPAD_TOUCHPAD_DOWN
                 : in.type == ::SDL_CONTROLLERTOUCHPADMOTION ? SDL_EVENT_GAMEPAD_TOUCHPAD_MOTION
                                                             : SDL_EVENT_GAMEPAD_TOUCHPAD_UP;
      out.gtouchpad.which = idFrom2(in.ctouchpad.which);
      out.gtouchpad.touchpad = in.ctouchpad.touchpad;
      out.gtouchpad.finger = in.ctouchpad.finger;
      out.gtouchpad.x = in.ctouchpad.x;
      out.gtouchpad.y = in.ctouchpad.y;
      out.gtouchpad.pressure = in.ctouchpad.pressure;
      return true;
    case ::SDL_CONTROLLERSENSORUPDATE:
      out.type = SDL_EVENT_GAMEPAD_SENSOR_UPDATE;
      out.gsensor.which = idFrom2(in.csensor.which);
      out.gsensor.sensor = in.csensor.sensor;
      for (int k = 0; k < 3; ++k) out.gsensor.data[k] = in.csensor.data[k];
      // The reading's own time where the pad gives one, else the event's.
      out.gsensor.sensor_timestamp = in.csensor.timestamp_us
                                         ? in.csensor.timestamp_us * 1000
                                         : out.common.timestamp;
      return true;
    case ::SDL_FINGERDOWN:
    case ::SDL_FINGERUP:
    case ::SDL_FINGERMOTION:
      out.type = in.type == ::SDL_FINGERDOWN ? SDL_EVENT_FINGER_DOWN
                 : in.type == ::SDL_FINGERUP ? SDL_EVENT_FINGER_UP
                                             : SDL_EVENT_FINGER_MOTION;
      out.tfinger.touchID = static_cast<SDL_TouchID>(in.tfinger.touchId);
      out.tfinger.fingerID = static_cast<SDL_FingerID>(in.tfinger.fingerId);
      copyFinger(in.tfinger, out.tfinger);
      return true;
    case ::SDL_DROPFILE: {
      // SDL2 hands over its own copy of the path and no place.
      static std::string dropped;
      dropped = in.drop.file ? in.drop.file : "";
      sdl2::SDL_free(in.drop.file);
      int x = 0, y = 0;
      sdl2::SDL_GetMouseState(&x, &y);
      out.type = SDL_EVENT_DROP_FILE;
      out.drop.windowID = in.drop.windowID;
      out.drop.x = static_cast<float>(x);
      out.drop.y = static_cast<float>(y);
      out.drop.data = dropped.c_str();
      return true;
    }
    case ::SDL_DROPCOMPLETE:
      out.type = SDL_EVENT_DROP_COMPLETE;
      out.drop.windowID = in.drop.windowID;
      return true;
    default:
      if (in.type >= ::SDL_USEREVENT) {
        out.user.type = in.user.type;
        out.user.windowID = in.user.windowID;
        out.user.code = in.user.code;
        out.user.data1 = in.user.data1;
        out.user.data2 = in.user.data2;
        return true;
      }
      return false;
  }
}

bool toSdl2(const SDL_Event& in, ::SDL_Event& out) {
  std::memset(&out, 0, sizeof out);
  out.common.timestamp = static_cast<Uint32>(in.common.timestamp / kNsPerMs);
  switch (in.type) {
    case SDL_EVENT_QUIT:
      out.type = ::SDL_QUIT;
      return true;
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
      out.type = in.type == SDL_EVENT_KEY_DOWN ? ::SDL_KEYDOWN : ::SDL_KEYUP;
      out.key.windowID = in.key.windowID;
      out.key.state = in.type == SDL_EVENT_KEY_DOWN ? SDL_PRESSED : SDL_RELEASED;
      out.key.repeat = in.key.repeat;
      out.key.keysym.scancode = static_cast<::SDL_Scancode>(scancodeTo2(in.key.scancode));
      out.key.keysym.sym = keycodeTo2(in.key.key);
      out.key.keysym.mod = in.key.mod;
      return true;
    case SDL_EVENT_TEXT_INPUT:
      // SDL2 carries the text in the event itself, cut to its 31 bytes.
      out.type = ::SDL_TEXTINPUT;
      out.text.windowID = in.text.windowID;
      sdl2::SDL_strlcpy(out.text.text, in.text.text ? in.text.text : "", sizeof out.text.text);
      return true;
    case SDL_EVENT_MOUSE_MOTION:
      out.type = ::SDL_MOUSEMOTION;
      out.motion.windowID = in.motion.windowID;
      out.motion.which = mouseTo2(in.motion.which);
      out.motion.state = in.motion.state;
      out.motion.x = static_cast<Sint32>(in.motion.x);
      out.motion.y = static_cast<Sint32>(in.motion.y);
      out.motion.xrel = static_cast<Sint32>(in.motion.xrel);
      out.motion.yrel = static_cast<Sint32>(in.motion.yrel);
      return true;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
      out.type = in.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? ::SDL_MOUSEBUTTONDOWN : ::SDL_MOUSEBUTTONUP;
      out.button.windowID = in.button.windowID;
      out.button.which = mouseTo2(in.button.which);
      out.button.button = in.button.button;
      out.button.state = in.type == SDL_EVENT_MOUSE_BUTTON_DOWN ? SDL_PRESSED : SDL_RELEASED;
      out.button.clicks = in.button.clicks;
      out.button.x = static_cast<Sint32>(in.button.x);
      out.button.y = static_cast<Sint32>(in.button.y);
      return true;
    case SDL_EVENT_MOUSE_WHEEL:
      out.type = ::SDL_MOUSEWHEEL;
      out.wheel.windowID = in.wheel.windowID;
      out.wheel.which = mouseTo2(in.wheel.which);
      out.wheel.preciseX = in.wheel.x;
      out.wheel.preciseY = in.wheel.y;
      out.wheel.x = static_cast<Sint32>(in.wheel.x);
      out.wheel.y = static_cast<Sint32>(in.wheel.y);
      out.wheel.direction = in.wheel.direction;
      return true;
    case SDL_EVENT_FINGER_DOWN:
    case SDL_EVENT_FINGER_UP:
    case SDL_EVENT_FINGER_MOTION:
      out.type = in.type == SDL_EVENT_FINGER_DOWN ? ::SDL_FINGERDOWN
                 : in.type == SDL_EVENT_FINGER_UP ? ::SDL_FINGERUP
                                                  : ::SDL_FINGERMOTION;
      out.tfinger.touchId = static_cast<::SDL_TouchID>(in.tfinger.touchID);
      out.tfinger.fingerId = static_cast<::SDL_FingerID>(in.tfinger.fingerID);
      copyFinger(in.tfinger, out.tfinger);
      return true;
    case SDL_EVENT_DROP_FILE:
      out.type = ::SDL_DROPFILE;
      out.drop.windowID = in.drop.windowID;
      out.drop.file = sdl2::SDL_strdup(in.drop.data ? in.drop.data : "");
      return true;
    default:
      if (const WindowEventPair* w = windowEventOf(in.type)) {
        out.type = ::SDL_WINDOWEVENT;
        out.window.event = w->sdl2;
        out.window.windowID = in.window.windowID;
        out.window.data1 = in.window.data1;
        out.window.data2 = in.window.data2;
        return true;
      }
      if (in.type >= SDL_EVENT_USER && in.type <= SDL_EVENT_LAST) {
        out.user.type = in.user.type;
        out.user.windowID = in.user.windowID;
        out.user.code = in.user.code;
        out.user.data1 = in.user.data1;
        out.user.data2 = in.user.data2;
        return true;
      }
      return false;
  }
}

}  // namespace

void sdl2ClockRestarts() { gSdl2Start.store(kStartUnknown); }

void SDL_PumpEvents(void) {
  sdl2::SDL_PumpEvents();
  flushVirtualEvents();
}

bool SDL_PollEvent(SDL_Event* event) {
  // Waiting touchpad and sensor events of virtual joysticks follow what a
  // read of the joysticks queues, as the pad's own events would.
  if (virtualEventsWaiting()) SDL_UpdateJoysticks();
  ::SDL_Event in;
  SDL_Event scratch;
  while (sdl2::SDL_PollEvent(&in)) {
    if (fromSdl2(in, event ? *event : scratch)) return true;
  }
  return false;
}

bool SDL_WaitEventTimeout(SDL_Event* event, Sint32 timeoutMS) {
  const Uint64 end = SDL_GetTicks() + static_cast<Uint64>(timeoutMS < 0 ? 0 : timeoutMS);
  ::SDL_Event in;
  SDL_Event scratch;
  for (;;) {
    const Uint64 now = SDL_GetTicks();
    const int wait = timeoutMS < 0 ? -1 : static_cast<int>(now >= end ? 0 : end - now);
    if (!sdl2::SDL_WaitEventTimeout(&in, wait)) return false;
    if (fromSdl2(in, event ? *event : scratch)) return true;
  }
}

bool SDL_PushEvent(SDL_Event* event) {
  ::SDL_Event out;
  if (!event || !toSdl2(*event, out)) return SDL_SetError("Event kind not carried by the layer");
  if (event->type == SDL_EVENT_MOUSE_MOTION) keepFractions(*event, out);
  return sdl2::SDL_PushEvent(&out) == 1;
}

void SDL_FlushEvents(Uint32 minType, Uint32 maxType) {
  // The layer's types do not match SDL2's numbering one for one, so a range
  // that touches window events flushes SDL2's single window event type too.
  Uint32 lo = minType, hi = maxType;
  if (lo <= SDL_EVENT_WINDOW_CLOSE_REQUESTED && hi >= SDL_EVENT_WINDOW_SHOWN) {
    sdl2::SDL_FlushEvent(::SDL_WINDOWEVENT);
  }
  sdl2::SDL_FlushEvents(lo, hi);
}

}  // namespace vesk::sdl3

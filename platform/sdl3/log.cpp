/*
 * Sends SDL3's log calls through SDL2's logger and shifts the priorities between the two scales. A
 * message goes to SDL2, which filters it by priority and hands it either to its own output
 * function or to the trampoline, which calls the SDL3 callback that was set. The callback, its
 * userdata and SDL2's own output sit in one shared record, made on first use.
 */
#include "platform/sdl3/sdl2.h"

#include <mutex>

namespace vesk::sdl3 {
namespace {

// SDL3 added a TRACE priority below VERBOSE; everything above it moved up one.
::SDL_LogPriority toSdl2(SDL_LogPriority p) {
  // TRACE has no counterpart and is logged as VERBOSE. The others drop by one: INFO is 4 in SDL3
  // and 3 in SDL2.
  if (p <= SDL_LOG_PRIORITY_TRACE) return ::SDL_LOG_PRIORITY_VERBOSE;
  if (p >= SDL_LOG_PRIORITY_CRITICAL) return ::SDL_LOG_PRIORITY_CRITICAL;
  return static_cast<::SDL_LogPriority>(p - 1);
}

// The way back adds one, so a message logged as TRACE reaches the callback as VERBOSE.
SDL_LogPriority fromSdl2(::SDL_LogPriority p) { return static_cast<SDL_LogPriority>(p + 1); }

// SDL2's own output function, taken before anyone replaces it.
struct Outputs {
  ::SDL_LogOutputFunction sdl2Default = nullptr;
  // The constructor reads this and the function above from SDL2, so the record must exist before
  // the trampoline is installed. Otherwise the trampoline itself would be saved as the default.
  void* sdl2DefaultData = nullptr;
  SDL_LogOutputFunction callback = nullptr;
  void* userdata = nullptr;
  std::mutex mutex;
  Outputs() { sdl2::SDL_LogGetOutputFunction(&sdl2Default, &sdl2DefaultData); }
};

Outputs& outputs() {
  static Outputs o;
  return o;
}

// Ignores the userdata it is given and uses the one saved with SDL2's function.
void defaultOutput(void*, int category, SDL_LogPriority priority, const char* message) {
  Outputs& o = outputs();
  if (o.sdl2Default) o.sdl2Default(o.sdl2DefaultData, category, toSdl2(priority), message);
}

void trampoline(void*, int category, ::SDL_LogPriority priority, const char* message) {
  Outputs& o = outputs();
  SDL_LogOutputFunction cb;
  void* data;
  {
    // The pair is copied under the lock and called outside it. The mutex isn't recursive, so a
    // callback that sets or asks for the output function would otherwise deadlock.
    std::lock_guard lock(o.mutex);
    cb = o.callback;
    data = o.userdata;
  }
  if (cb) cb(data, category, fromSdl2(priority), message);
}

}  // namespace

void SDL_LogMessageV(int category, SDL_LogPriority priority, const char* fmt, va_list ap) {
  // Called only for its effect: it makes sure SDL2's own output has been saved.
  outputs();
  sdl2::SDL_LogMessageV(category, toSdl2(priority), fmt, ap);
}

void SDL_LogMessage(int category, SDL_LogPriority priority, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  SDL_LogMessageV(category, priority, fmt, ap);
  va_end(ap);
}

// Variadic arguments can't be passed on as they are, so each function opens its own va_list and
// goes through SDL_LogMessageV.
#define VESK_LOG_AT(name, priority)                              \
  void name(int category, const char* fmt, ...) {               \
    va_list ap;                                                  \
    va_start(ap, fmt);                                           \
    SDL_LogMessageV(category, priority, fmt, ap);                \
    va_end(ap);                                                  \
  }
VESK_LOG_AT(SDL_LogTrace, SDL_LOG_PRIORITY_TRACE)
VESK_LOG_AT(SDL_LogVerbose, SDL_LOG_PRIORITY_VERBOSE)
VESK_LOG_AT(SDL_LogDebug, SDL_LOG_PRIORITY_DEBUG)
VESK_LOG_AT(SDL_LogInfo, SDL_LOG_PRIORITY_INFO)
VESK_LOG_AT(SDL_LogWarn, SDL_LOG_PRIORITY_WARN)
VESK_LOG_AT(SDL_LogError, SDL_LOG_PRIORITY_ERROR)
VESK_LOG_AT(SDL_LogCritical, SDL_LOG_PRIORITY_CRITICAL)
#undef VESK_LOG_AT

void SDL_Log(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  SDL_LogMessageV(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO, fmt, ap);
  va_end(ap);
}

void SDL_SetLogPriorities(SDL_LogPriority priority) { sdl2::SDL_LogSetAllPriority(toSdl2(priority)); }
void SDL_SetLogPriority(int category, SDL_LogPriority priority) {
  sdl2::SDL_LogSetPriority(category, toSdl2(priority));
}
SDL_LogPriority SDL_GetLogPriority(int category) { return fromSdl2(sdl2::SDL_LogGetPriority(category)); }
void SDL_ResetLogPriorities(void) { sdl2::SDL_LogResetPriorities(); }

SDL_LogOutputFunction SDL_GetDefaultLogOutputFunction(void) { return defaultOutput; }

void SDL_GetLogOutputFunction(SDL_LogOutputFunction* callback, void** userdata) {
  Outputs& o = outputs();
  std::lock_guard lock(o.mutex);
  // No stored callback means the default is in use. It is reported as defaultOutput with null
  // userdata, a pair that can be passed back to restore it.
  if (callback) *callback = o.callback ? o.callback : defaultOutput;
  if (userdata) *userdata = o.callback ? o.userdata : nullptr;
}

void SDL_SetLogOutputFunction(SDL_LogOutputFunction callback, void* userdata) {
  Outputs& o = outputs();
  {
    std::lock_guard lock(o.mutex);
    // The default is stored as null, so both null and defaultOutput bring back SDL2's own function
    // without the detour through the trampoline.
    o.callback = callback == defaultOutput ? nullptr : callback;
    o.userdata = userdata;
  }
  if (o.callback)
    sdl2::SDL_LogSetOutputFunction(trampoline, nullptr);
  else
    sdl2::SDL_LogSetOutputFunction(o.sdl2Default, o.sdl2DefaultData);
}

}  // namespace vesk::sdl3

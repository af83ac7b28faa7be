/*
 * Declares printf-style logging in which a message carries a category and a priority. Priorities
 * can be set per category or for all at once, and an output callback, passed along with its
 * userdata pointer, receives the text already formatted.
 */
#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

enum SDL_LogCategory {
  SDL_LOG_CATEGORY_APPLICATION,
  SDL_LOG_CATEGORY_ERROR,
  SDL_LOG_CATEGORY_ASSERT,
  SDL_LOG_CATEGORY_SYSTEM,
  SDL_LOG_CATEGORY_AUDIO,
  SDL_LOG_CATEGORY_VIDEO,
  SDL_LOG_CATEGORY_RENDER,
  SDL_LOG_CATEGORY_INPUT,
  SDL_LOG_CATEGORY_TEST,
  SDL_LOG_CATEGORY_GPU,
  // Custom categories start at 19, as in SDL2; GPU takes 9.
  SDL_LOG_CATEGORY_CUSTOM = 19,
};

// Rising severity, so priorities compare as numbers. TRACE shifts the later values from SDL2's: 2
// is VERBOSE here but DEBUG there, so a plain cast between the two would mislabel messages.
enum SDL_LogPriority {
  SDL_LOG_PRIORITY_INVALID,
  SDL_LOG_PRIORITY_TRACE,
  SDL_LOG_PRIORITY_VERBOSE,
  SDL_LOG_PRIORITY_DEBUG,
  SDL_LOG_PRIORITY_INFO,
  SDL_LOG_PRIORITY_WARN,
  SDL_LOG_PRIORITY_ERROR,
  SDL_LOG_PRIORITY_CRITICAL,
  SDL_LOG_PRIORITY_COUNT,
};

using SDL_LogOutputFunction = void (*)(void* userdata, int category, SDL_LogPriority priority,
                                       const char* message);

// The attribute numbers give the format's position and the first checked argument, counted from 1.
void SDL_Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void SDL_LogTrace(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void SDL_LogVerbose(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void SDL_LogDebug(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void SDL_LogInfo(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void SDL_LogWarn(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void SDL_LogError(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void SDL_LogCritical(int category, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void SDL_LogMessage(int category, SDL_LogPriority priority, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
// The 0 means only the format text is checked, since a va_list's arguments can't be seen at
// compile time.
void SDL_LogMessageV(int category, SDL_LogPriority priority, const char* fmt, va_list ap)
    __attribute__((format(printf, 3, 0)));

void SDL_SetLogPriorities(SDL_LogPriority priority);
void SDL_SetLogPriority(int category, SDL_LogPriority priority);
SDL_LogPriority SDL_GetLogPriority(int category);
void SDL_ResetLogPriorities(void);

SDL_LogOutputFunction SDL_GetDefaultLogOutputFunction(void);
void SDL_GetLogOutputFunction(SDL_LogOutputFunction* callback, void** userdata);
void SDL_SetLogOutputFunction(SDL_LogOutputFunction callback, void* userdata);

}  // namespace vesk::sdl3

#pragma once
#include <SDL3/SDL_properties.h>
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// A child process started from an argument vector, never through a shell.
struct SDL_Process;

// The argument vector: a null-ended array of texts, the program first
// (looked for on PATH when it names no folder).
#define SDL_PROP_PROCESS_CREATE_ARGS_POINTER "SDL.process.create.args"
// With true the child's standard input and output are /dev/null.
#define SDL_PROP_PROCESS_CREATE_BACKGROUND_BOOLEAN "SDL.process.create.background"
// The child's process id, in SDL_GetProcessProperties.
#define SDL_PROP_PROCESS_PID_NUMBER "SDL.process.pid"

// Null, with SDL_GetError's text, when no argument vector is given or the
// program cannot be started.
SDL_Process* SDL_CreateProcessWithProperties(SDL_PropertiesID props);
SDL_PropertiesID SDL_GetProcessProperties(SDL_Process* process);
// Whether the child has ended, waiting for it when block is true; its exit
// code (or minus the signal that ended it) goes to exitcode.
bool SDL_WaitProcess(SDL_Process* process, bool block, int* exitcode);
// Sends the child SIGTERM, or SIGKILL when force is true.
bool SDL_KillProcess(SDL_Process* process, bool force);
// Frees the handle; a child still running goes on running.
void SDL_DestroyProcess(SDL_Process* process);

}  // namespace vesk::sdl3

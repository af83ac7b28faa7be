/*
 * Starts and watches child processes with POSIX calls, since SDL2 has no process API. The
 * arguments come in as properties, and the process gets a property group of its own that holds its
 * pid. A wait that finds the child ended stores its exit code, and later waits and kills go by
 * that record.
 */
#include "platform/sdl3/sdl2.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace vesk::sdl3 {

struct SDL_Process {
  pid_t pid = -1;
  SDL_PropertiesID props = 0;
  // Set once the child has been waited for. The system may then give its pid to another process,
  // so the pid must not be used for waiting or killing any more.
  bool ended = false;
  int exitcode = 0;
};

SDL_Process* SDL_CreateProcessWithProperties(SDL_PropertiesID props) {
  char* const* args =
      static_cast<char* const*>(SDL_GetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, nullptr));
  // The list must hold at least the program's name and end with a null pointer.
  if (!args || !args[0]) {
    sdl2::SDL_SetError("a process needs its arguments");
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A background process reads nothing and its output is dropped; others share the parent's
  // streams.
  if (SDL_GetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_BACKGROUND_BOOLEAN, false)) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  // Searches PATH for the program. The error is returned rather than put in errno, hence
  // strerror(failed) below.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    sdl2::SDL_SetError("can't start %s: %s", args[0], std::strerror(failed));
    return nullptr;
  }
  auto* process = new SDL_Process;
  process->pid = pid;
  process->props = SDL_CreateProperties();
  SDL_SetNumberProperty(process->props, SDL_PROP_PROCESS_PID_NUMBER, pid);
  return process;
}

SDL_PropertiesID SDL_GetProcessProperties(SDL_Process* process) { return process ? process->props : 0; }

bool SDL_WaitProcess(SDL_Process* process, bool block, int* exitcode) {
  if (!process) return false;
  while (!process->ended) {
    int status = 0;
    // Without blocking, 0 means the child is still running, and the caller gets false.
    const pid_t got = ::waitpid(process->pid, &status, block ? 0 : WNOHANG);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) return false;
    process->ended = true;
    // An exit with 3 gives 3, an end by signal 9 gives -9, and a failed wait gives -1.
    process->exitcode = got < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  if (exitcode) *exitcode = process->exitcode;
  return true;
}

bool SDL_KillProcess(SDL_Process* process, bool force) {
  if (!process || process->ended) return false;
  return ::kill(process->pid, force ? SIGKILL : SIGTERM) == 0;
}

// Frees the record and its properties only; a running child is neither stopped nor waited for.
void SDL_DestroyProcess(SDL_Process* process) {
  if (!process) return;
  SDL_DestroyProperties(process->props);
  delete process;
}

}  // namespace vesk::sdl3

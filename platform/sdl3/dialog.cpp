// File and folder dialogs through the desktop's dialog program: zenity
// (GNOME and most desktops) or kdialog (KDE), found on PATH and started
// from an argument vector. The program runs on a detached thread that reads
// the chosen path from its output and calls the callback.
#include "platform/sdl3/sdl2.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace vesk::sdl3 {
namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    // An empty entry is the current folder.
    std::string candidate(end > start ? std::string_view(folders).substr(start, end - start) : ".");
    candidate.push_back('/');
    candidate.append(program);
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// "zip;7z" as the glob list of each program: "*.zip *.7z".
std::string globs(const char* pattern) {
  std::string out, list = pattern ? pattern : "*";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string ext = list.substr(start, end - start);
    if (!ext.empty()) {
      if (!out.empty()) out += ' ';
      if (ext == "*") {
        out += '*';
      } else {
        out += "*.";
        out += ext;
      }
    }
    start = end + 1;
  }
  return out.empty() ? "*" : out;
}

// The argument vector of the first dialog program found; empty when none.
std::vector<std::string> dialogArgs(bool folder, const SDL_DialogFileFilter* filters, int nfilters,
                                    const char* start) {
  const std::string location = start ? start : "";
  if (onPath("zenity")) {
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (folder) args.emplace_back("--directory");
    if (!location.empty()) {
      std::string start = "--filename=";
      start += location;
      args.push_back(std::move(start));
    }
    for (int i = 0; i < nfilters && filters; ++i) {
      std::string filter = "--file-filter=";
      filter += filters[i].name ? filters[i].name : "";
      filter += " | ";
      filter += globs(filters[i].pattern);
      args.push_back(filter);
    }
    return args;
  }
  if (onPath("kdialog")) {
    std::vector<std::string> args = {"kdialog", folder ? "--getexistingdirectory" : "--getopenfilename",
                                     location.empty() ? "." : location};
    if (!folder && filters && nfilters > 0) {
      std::string filter;
      for (int i = 0; i < nfilters; ++i) {
        if (!filter.empty()) filter += '\n';
        filter += globs(filters[i].pattern);
        filter += '|';
        filter += filters[i].name ? filters[i].name : "";
      }
      args.push_back(filter);
    }
    return args;
  }
  return {};
}

// Runs the program and reads its standard output; the exit status, or -1
// when it could not be started.
int run(const std::vector<std::string>& args, std::string& output) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return -1;
  }
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the dialog program and hands its answer to the callback.
void answer(SDL_DialogFileCallback callback, void* userdata, const std::vector<std::string>& args) {
  std::string output;
  const int status = run(args, output);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  if (status < 0 || status > 1) {
    sdl2::SDL_SetError("the file dialog failed");
    callback(userdata, nullptr, -1);
    return;
  }
  // Only the first chosen path: these dialogs choose one.
  const std::string first = output.substr(0, output.find('\n'));
  const char* chosen[2] = {first.c_str(), nullptr};
  const char* none[1] = {nullptr};
  callback(userdata, status == 0 && !first.empty() ? chosen : none, status == 0 ? 0 : -1);
}

void show(SDL_DialogFileCallback callback, void* userdata, bool folder, const SDL_DialogFileFilter* filters,
          int nfilters, const char* start) {
  std::vector<std::string> args = dialogArgs(folder, filters, nfilters, start);
  if (args.empty()) {
    sdl2::SDL_SetError("no file dialog program (zenity or kdialog) was found");
    callback(userdata, nullptr, -1);
    return;
  }
  std::thread([callback, userdata, args = std::move(args)] {
    answer(callback, userdata, args);
    // SDL keeps an error text per thread; this thread is not SDL's own.
    sdl2::SDL_TLSCleanup();
  }).detach();
}

}  // namespace

void SDL_ShowOpenFileDialog(SDL_DialogFileCallback callback, void* userdata, SDL_Window*,
                            const SDL_DialogFileFilter* filters, int nfilters, const char* default_location,
                            bool) {
  if (callback) show(callback, userdata, false, filters, nfilters, default_location);
}

void SDL_ShowOpenFolderDialog(SDL_DialogFileCallback callback, void* userdata, SDL_Window*,
                              const char* default_location, bool) {
  if (callback) show(callback, userdata, true, nullptr, 0, default_location);
}

}  // namespace vesk::sdl3

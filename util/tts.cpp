/*
 * Speaks texts one at a time through the first command-line speech program it finds. The first
 * query or text starts a worker thread, which searches PATH, publishes the result in the shared
 * state and then takes texts off a queue; callers wait for that search, not for the speech. One
 * mutex guards the state, and one condition variable serves both ways: the search result for
 * callers, a new text or the stop for the worker.
 */
#include "util/tts.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace vesk::util::tts {
namespace {

constexpr char kDefaultSearchPath[] = "/usr/bin:/bin:/usr/local/bin";
// Texts waiting behind the one being spoken, which has already left the queue. With three waiting,
// a fourth pushes out the oldest.
constexpr std::size_t kMaxWaiting = 3;

// The programs in the order they are looked for, with the options each is
// started with; the text follows them as one argument.
struct SpeechProgram {
  const char* name;
  std::vector<const char*> options;
};
const SpeechProgram kPrograms[] = {
    {"say", {"-r", "220"}},
    {"spd-say", {"-w"}},
    {"espeak-ng", {"-s", "190"}},
    {"espeak", {"-s", "190"}},
};

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> queue;
  std::thread worker;
  bool stop = false;
  int state = -1;  // -1 not searched yet, 1 a program found, 0 none
  const SpeechProgram* program = nullptr;
  std::string path;
};

// Never destroyed, so that the worker may outlive every caller.
State& st() {
  static State* state = new State;
  return *state;
}

// Runs the program with the text as its last argument and waits for it; a
// program that cannot be started is passed over.
void say(const SpeechProgram& program, const std::string& path, const std::string& text) {
  std::vector<std::string> args{program.name};
  for (const char* option : program.options) args.emplace_back(option);
  args.push_back(text);
  std::vector<char*> argv;
  // Pointers are taken only once args is complete, since a growing vector moves its strings and
  // would leave them dangling.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return;
  int status;
  // A signal can interrupt the wait, so it is repeated until the child has ended and is reaped.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

bool runnable(const std::string& path) {
  struct stat st;
  // The regular-file test matters because a folder can pass the X_OK check too.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

struct Found {
  const SpeechProgram* program = nullptr;
  std::string path;
};

Found search(const char* searchPath) {
  const std::string_view folders = searchPath ? searchPath : kDefaultSearchPath;
  // Programs form the outer loop, so their order in the table outranks the order of folders: "say"
  // in the last folder wins over "espeak" in the first.
  for (const SpeechProgram& program : kPrograms) {
    for (std::size_t start = 0; start <= folders.size();) {
      // The last folder has no colon after it, so end becomes the text's size and start then steps
      // past it, which ends the loop. Empty parts, as in "/bin::/usr/bin", are skipped.
      const std::size_t end = std::min(folders.find(':', start), folders.size());
      if (end > start) {
        std::string candidate(folders.substr(start, end - start));
        candidate += '/';
        candidate += program.name;
        if (runnable(candidate)) return {&program, candidate};
      }
      start = end + 1;
    }
  }
  return {};
}

void work() {
  State& s = st();
  {
    std::lock_guard lock(s.mutex);
    const Found found = search(std::getenv("PATH"));
    s.program = found.program;
    s.path = found.path;
    s.state = found.program ? 1 : 0;
  }
  s.changed.notify_all();
  for (;;) {
    std::string text;
    {
      std::unique_lock lock(s.mutex);
      s.changed.wait(lock, [&] { return s.stop || !s.queue.empty(); });
      if (s.stop || s.state != 1) return;
      text = std::move(s.queue.front());
      s.queue.pop_front();
    }
    if (text.empty()) continue;
    // A leading '-' would make the program take the text for an option.
    if (text[0] == '-') text = " " + text;
    // Runs without the lock, so callers can queue more texts meanwhile.
    say(*s.program, s.path, text);
  }
}

void ensure() {
  State& s = st();
  std::unique_lock lock(s.mutex);
  if (!s.worker.joinable() && !s.stop) s.worker = std::thread(work);
  if (s.stop && !s.worker.joinable()) s.state = 0;
  s.changed.wait(lock, [&] { return s.state >= 0; });
}

}  // namespace

Program findProgram(const char* searchPath) {
  const Found found = search(searchPath);
  return found.program ? Program{found.program->name, found.path} : Program{};
}

bool available() {
  ensure();
  std::lock_guard lock(st().mutex);
  return st().state == 1;
}

std::string backend() {
  ensure();
  State& s = st();
  std::lock_guard lock(s.mutex);
  return s.state == 1 ? s.program->name : "";
}

void speak(const std::string& text) {
  if (!available()) return;
  State& s = st();
  {
    std::lock_guard lock(s.mutex);
    s.queue.push_back(text);
    while (s.queue.size() > kMaxWaiting) s.queue.pop_front();
  }
  s.changed.notify_all();
}

void shutdown() {
  State& s = st();
  {
    std::lock_guard lock(s.mutex);
    s.stop = true;
    s.queue.clear();
  }
  s.changed.notify_all();
  std::lock_guard lock(s.mutex);
  // Detached, not joined, so shutdown does not wait for a text still being spoken.
  if (s.worker.joinable()) s.worker.detach();
}

}  // namespace vesk::util::tts

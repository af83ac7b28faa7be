/*
 * Finds programs and starts them with fork and execv, without a shell in between. launch and
 * runHidden prepare alike: findProgram gives the full path, splitArgs cuts the argument text, and
 * the pointer array is finished before the fork. launch then forks twice and lets the program go,
 * while runHidden keeps its child, polls it and kills its group at the limit. The shortcut and
 * folder functions just give fixed answers.
 */
#include "util/winshell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vesk::winshell {

namespace detail {

// The text a "b c"d "" gives three arguments: a, b cd and an empty one. begun is what keeps the
// empty one, since a quote sets it without adding a character.
std::vector<std::string> splitArgs(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  bool begun = false, quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      begun = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (begun) out.push_back(current);
      current.clear();
      begun = quoted = false;
    } else {
      current += c;
      begun = true;
    }
  }
  if (begun) out.push_back(current);
  return out;
}

}  // namespace detail

namespace {

// The argument vector: the program's full path, then the split arguments.
// Made before fork, so the child allocates nothing.
std::vector<std::string> argumentsOf(const std::string& path, const std::string& text) {
  std::vector<std::string> args{path};
  for (std::string& a : detail::splitArgs(text)) args.push_back(std::move(a));
  return args;
}

// The pointers execv takes, into `args`, which outlives them; null-ended.
std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

bool isExecutableFile(const std::string& path) {
  struct stat st {};
  // access alone would also accept a folder, whose execute bit means search permission.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

pid_t waitRetrying(pid_t pid, int& status, int flags) {
  pid_t r;
  do {
    r = ::waitpid(pid, &status, flags);
  } while (r < 0 && errno == EINTR);
  return r;
}

}  // namespace

std::string findProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* env = std::getenv("PATH");
  const std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    // Empty entries, as between the colons of "/a::/b", are skipped rather than read as the
    // current folder.
    if (end > start) {
      std::string candidate = path.substr(start, end - start);
      candidate += '/';
      candidate += name;
      if (isExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return "";
}

bool launch(const std::string& program, const std::string& arguments, const std::string& folder) {
  const std::string found = findProgram(program);
  if (found.empty()) return false;
  std::vector<std::string> args = argumentsOf(found, arguments);
  std::vector<char*> argv = argvOf(args);
  const char* dir = folder.empty() ? nullptr : folder.c_str();
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::setsid();
    const pid_t grandchild = ::fork();
    // The middle process leaves at once, so the program loses its parent and is adopted, and the
    // caller's wait is short. Its status tells just whether the second fork worked.
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    // By now launch may already have answered true, so a folder that cannot be entered does not
    // reach the caller.
    if (dir && ::chdir(dir) != 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (waitRetrying(child, status, 0) < 0) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int runHidden(const std::string& program, const std::string& arguments, int seconds) {
  const std::string found = findProgram(program);
  if (found.empty()) return -1;
  std::vector<std::string> args = argumentsOf(found, arguments);
  std::vector<char*> argv = argvOf(args);
  // Parent and child both call setpgid, so the group exists before the parent can kill it,
  // whichever of them runs first.
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::setpgid(0, 0);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // With a standard stream closed in the parent, open can return 0, 1 or 2; closing that would
      // undo the redirection.
      if (null > 2) ::close(null);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::setpgid(child, child);
  // Time is counted in poll steps, not read from a clock; the limit is
  // checked before each sleep, so a limit of 0 kills a child still running
  // at the first poll.
  const long long limitMs = static_cast<long long>(seconds) * 1000;
  long long spentMs = 0;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(child, &status, WNOHANG);
    if (r == child) {
      if (!WIFEXITED(status)) return -1;
      const int code = WEXITSTATUS(status);
      return code == 127 ? -1 : code;
    }
    if (r < 0 && errno != EINTR) return -1;
    if (spentMs >= limitMs) {
      // The group, so that whatever the tool started goes too.
      ::kill(-child, SIGKILL);
      // Collects the killed child, which would otherwise stay as a zombie.
      waitRetrying(child, status, 0);
      return -1;
    }
    ::usleep(20000);
    // With a limit of 1 second, 50 sleeps bring this to 1000 and the next poll kills a child still
    // running.
    spentMs += 20;
  }
}

std::string selfExePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  const std::filesystem::path canonical = std::filesystem::canonical(exe, ec);
  // canonical fails when the link's target no longer exists, for instance after the file was
  // deleted; the link's own text is then returned.
  return ec ? exe.string() : canonical.string();
}

std::string desktopFolder() { return ""; }
std::string startMenuFolder() { return ""; }

namespace {
constexpr const char* kNoShortcuts = "shortcuts: not supported on Linux yet (start bin/vesk from the installed folder)";
}

int createShortcut(const std::string&, bool, const std::string&, bool, std::string& message) {
  message = kNoShortcuts;
  return kShortcutFailed;
}

int createShortcutTo(const std::string&, const std::string&, const std::string&,
                     const std::string&, std::string&, std::string& message,
                     const std::string&) {
  message = kNoShortcuts;
  return kShortcutFailed;
}

void dialogFrame(void*, bool) {}

}  // namespace vesk::winshell

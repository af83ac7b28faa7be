#include "util/crash_report.h"

#include <SDL3/SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string_view>

#include "util/log.h"
#include "util/log_state.h"
#include "util/signal_safe_text.h"

// Everything that runs inside a handler is async-signal-safe: texts are built
// in fixed buffers, files are written with open and write, the stack is named
// with backtrace_symbols_fd. The message box comes last, once the report is on
// disk, under an alarm that ends the process should the box never return.

namespace vesk::util {
namespace {

constexpr char kTitle[] = "Dunmarrow: Ossuvane";
constexpr char kAbortReason[] = "abort() (an assertion or a fatal runtime error)";
constexpr char kTerminateReason[] =
    "std::terminate() (an unhandled exception ended the program)";
constexpr std::size_t kAltStackBytes = 262144;
constexpr int kMaxFrames = 48;
// Reports of one second at most: crash-...-HHMMSS.txt, then -2 to -99.
constexpr unsigned kMaxReportNumber = 99;
// Seconds a handler may take for its report, and then for the player's box,
// before an alarm ends the process the way the crash would have ended it.
constexpr unsigned kReportSeconds = 10;
constexpr unsigned kBoxSeconds = 300;

struct CrashSignal {
  int signal;
  const char* name;
};
constexpr CrashSignal kCrashSignals[] = {
    {SIGSEGV, " (segmentation fault)"},
    {SIGBUS, " (bus error)"},
    {SIGILL, " (illegal instruction)"},
    {SIGFPE, " (arithmetic error)"},
};

using Name = SignalSafeText<64>;
using Reason = SignalSafeText<160>;
using LongText = SignalSafeText<8192>;

alignas(16) char gAltStack[kAltStackBytes];
char gCrashDir[4096];
bool gCrashDirKept = false;
bool gCrashBox = false;
std::atomic_flag gSignalOnce = ATOMIC_FLAG_INIT;
std::atomic_flag gAbortOnce = ATOMIC_FLAG_INIT;
int gSelfTest = -1;  // the first byte of VESK_CRASH_TEST, -1 until read
// The local time's offset from UTC, noted outside the handlers, where the
// time zone may be looked up.
std::atomic<long> gUtcOffset{0};
// How the process ends after a report: by this signal, or with exit code 4.
volatile sig_atomic_t gEndSignal = 0;

void noteUtcOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  gUtcOffset.store(tm.tm_gmtoff);
}

struct LocalTime {
  long long year;
  unsigned month, day, hour, minute, second;
};

// The local time from the clock and the noted offset, by the civil calendar
// (days since 1970-01-01 to year, month and day).
LocalTime localTimeNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long t = now.tv_sec + gUtcOffset.load();
  long long days = t / 86400;
  long long secs = t % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const auto s = static_cast<unsigned>(secs);
  return {yoe + era * 400 + (month <= 2), month, doy - (153 * mp + 2) / 5 + 1, s / 3600,
          s / 60 % 60, s % 60};
}

// Ends the process as the crash ends it: by its signal's default action, or
// with exit code 4 after abort() and the terminate handler. No exit handlers
// run.
[[noreturn]] void endProcess() {
  const int sig = gEndSignal;
  if (sig == 0) ::_exit(4);
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

void onAlarm(int) { endProcess(); }

void armAlarm(unsigned seconds) {
  struct sigaction sa {};
  sa.sa_handler = onAlarm;
  sa.sa_flags = SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGALRM, &sa, nullptr);
  ::alarm(seconds);
}

// One line a frame: the module's file name and the offset into it (or the bare
// address), then the system's symbol text.
void writeStack(int fd, void* const* frames, int count) {
  if (count <= 0) {
    writeAll(fd, "  (no stack)\n", 13);
    return;
  }
  for (int i = 0; i < count; ++i) {
    LongText line;
    line.add("  #").dec(static_cast<unsigned>(i), 2).add(' ');
    Dl_info info;
    if (::dladdr(frames[i], &info) && info.dli_fname && info.dli_fname[0]) {
      const char* slash = std::strrchr(info.dli_fname, '/');
      line.add(slash ? slash + 1 : info.dli_fname)
          .add("+0x")
          .hex(reinterpret_cast<std::uintptr_t>(frames[i]) -
                   reinterpret_cast<std::uintptr_t>(info.dli_fbase),
               true);
    } else {
      line.pointer(frames[i]);
    }
    line.add("  ").writeTo(fd);
    ::backtrace_symbols_fd(&frames[i], 1, fd);
  }
}

// The report's name, crash-YYYYMMDD-HHMMSS.txt, or with -2, -3, ... before
// the .txt for later reports of that second; and its path.
void reportPath(Name& name, LongText& path, const LocalTime& now, unsigned number) {
  name.clear();
  name.add("crash-")
      .dec(static_cast<std::uint64_t>(now.year), 4)
      .dec(now.month, 2)
      .dec(now.day, 2)
      .add('-')
      .dec(now.hour, 2)
      .dec(now.minute, 2)
      .dec(now.second, 2);
  if (number > 1) name.add('-').dec(number);
  name.add(".txt");
  path.clear();
  path.add(gCrashDir).add(name.c_str());
}

// A report being written: this process's own file until it is whole.
void temporaryName(LongText& temp) {
  temp.add(gCrashDir).add("crash-").dec(static_cast<std::uint64_t>(::getpid())).add(".new");
}

// Writes the report; true when it is on disk at `path`. Removes the run
// marker and says where the report went on the error stream and in the log.
// The report is written whole under a name of this process's own and then
// linked to its name, so that a report cut short by a kill never takes a
// report's name and two reports of one second keep both.
bool writeReport(const char* reason, void* const* frames, int count, LongText& path) {
  const LocalTime now = localTimeNow();
  Name name;
  unsigned number = 1;
  for (;; ++number) {
    reportPath(name, path, now, number);
    if (number >= kMaxReportNumber || ::access(path.c_str(), F_OK) != 0) break;
  }
  LongText temp;
  temporaryName(temp);
  int fd = -1;
  if (gCrashDirKept) {
    ::unlink(temp.c_str());  // left by an earlier process of this id
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  }
  bool written = false;
  if (fd >= 0) {
    LongText head;
    head.add("Dunmarrow: Ossuvane crash report\n").add(name.c_str()).add("\n\n").add(reason);
    // A run without a log file (a headless run) names an empty path and
    // lists the lines it kept in memory.
    head.add("\n\nLast log lines (the whole log: ").add(logstate::logPath()).add("):\n");
    head.writeTo(fd);
    logstate::writeRecent(fd);
    writeAll(fd, "\nStack (module + offset):\n", 26);
    writeStack(fd, frames, count);
    writeAll(fd, "\n", 1);
    written = ::close(fd) == 0;
    // A name taken meanwhile (another process's report) moves this one on.
    while (written && ::link(temp.c_str(), path.c_str()) != 0) {
      if (errno != EEXIST || ++number > kMaxReportNumber) {
        // A file system without links: the name, if still free, by rename.
        written = errno != EEXIST && ::access(path.c_str(), F_OK) != 0 && ::rename(temp.c_str(), path.c_str()) == 0;
        break;
      }
      reportPath(name, path, now, number);
    }
    ::unlink(temp.c_str());
  }
  logstate::dropMarker();

  LongText said;
  said.add("CRASH: ").add(reason).add(" (report: ").add(written ? path.c_str() : "not written");
  said.add(")\n");
  said.writeTo(2);
  if (const int log = logstate::logFd(); log >= 0) {
    Name time;
    time.dec(now.hour, 2).add(':').dec(now.minute, 2).add(':').dec(now.second, 2).add("  ");
    time.writeTo(log);
    said.writeTo(log);
  }
  return written;
}

void tellPlayer(bool written, const LongText& path) {
  if (!gCrashBox) return;
  armAlarm(kBoxSeconds);
  LongText text;
  text.add("Sorry, the game stopped because of an error.\n\n");
  if (written)
    text.add("A crash report was saved here:\n").add(path.c_str());
  else
    text.add("No crash report could be written.");
  text.add(
      "\n\nIf you report the problem, please attach that file and vesk.log from the same folder "
      "(they contain no game files). Starting the game again usually works.");
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
}

// The report with the stack as it is here, the handler's own frames included.
void reportCrash(const char* reason) {
  armAlarm(kReportSeconds);
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  LongText path;
  const bool written = writeReport(reason, frames, count, path);
  tellPlayer(written, path);
}

void crashSignal(int sig, siginfo_t* info, void*) {
  gEndSignal = sig;
  if (!gSignalOnce.test_and_set()) {
    const char* name = "";
    for (const CrashSignal& s : kCrashSignals)
      if (s.signal == sig) name = s.name;
    Reason reason;
    reason.add("signal ").dec(static_cast<unsigned>(sig)).add(name).add(" at ");
    reason.pointer(info ? info->si_addr : nullptr);
    reportCrash(reason.c_str());
  }
  endProcess();
}

[[noreturn]] void abortOrTerminate(const char* reason) {
  gEndSignal = 0;
  if (!gAbortOnce.test_and_set()) reportCrash(reason);
  ::_exit(4);
}

void onAbort(int) { abortOrTerminate(kAbortReason); }

void onTerminate() { abortOrTerminate(kTerminateReason); }

// The self-tests' crash: a write through the null address. Both the pointer
// and the write are volatile: the optimiser may neither assume the pointer's
// value nor drop a store that nothing reads back, so the fault happens in
// every build. The sanitizers would stop it before the fault, so they stay
// out of this function. Each call is followed by a signal fence, which keeps
// it a call rather than a tail jump: the caller's frame stays on the
// report's stack.
[[gnu::noinline]] __attribute__((no_sanitize("address", "undefined"))) void provokeSegfault() {
  volatile int* volatile target = nullptr;
  *target = 1;
}

// Removes the reports left half-written by processes that are gone (one
// ended by a kill while it wrote): crash-<process id>.new.
void removeLeftoverReports(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with("crash-") || !name.ends_with(".new")) continue;
    const std::string_view digits = std::string_view(name).substr(6, name.size() - 10);
    long long pid = 0;
    const auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (error != std::errc() || at != digits.data() + digits.size() || pid <= 0) continue;
    const bool gone = pid > INT_MAX || pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (gone) std::filesystem::remove(it->path(), ec);
  }
}

}  // namespace

void installCrashReport(const std::string& folder, bool showBox) {
  removeLeftoverReports(folder);
  gCrashDirKept = folder.size() < sizeof gCrashDir;
  const std::size_t n = gCrashDirKept ? folder.size() : 0;
  std::memcpy(gCrashDir, folder.data(), n);
  gCrashDir[n] = 0;
  gCrashBox = showBox;
  noteUtcOffset();

  // The first backtrace loads the unwinder, which allocates: not in a handler.
  void* warmUp[1];
  ::backtrace(warmUp, 1);
  // So does the first SDL call, which loads SDL (the box's) where the program
  // has not yet needed it.
  if (showBox) SDL_WasInit(0);

  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  ::sigaltstack(&stack, nullptr);
  for (const CrashSignal& s : kCrashSignals) {
    struct sigaction sa {};
    sa.sa_sigaction = crashSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(s.signal, &sa, nullptr);
  }
  struct sigaction sa {};
  sa.sa_handler = onAbort;
  sa.sa_flags = SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGABRT, &sa, nullptr);
  std::set_terminate(onTerminate);

  if (const char* test = SDL_getenv("VESK_CRASH_TEST"); test && test[0] == '1') {
    provokeSegfault();
    asm volatile("" ::: "memory");  // no tail call: this frame stays on the stack
  }
}

int fatalError(const std::string& message, bool showBox) {
  SDL_Log("cannot start: %s", message.c_str());
  if (showBox) {
    std::string text = message;
    if (const std::string log = logFile(); !log.empty()) text += "\n\nDetails: " + log;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
  }
  return 1;
}

void crashHandlerCheck() {
  if (gSelfTest < 0) {
    const char* test = SDL_getenv("VESK_CRASH_TEST");
    gSelfTest = test ? static_cast<unsigned char>(test[0]) : 0;
  }
  noteUtcOffset();
  if (gSelfTest == '2') {
    provokeSegfault();
    asm volatile("" ::: "memory");  // no tail call: this frame stays on the stack
  }
  if (gSelfTest == '3') ::_exit(9);
}

}  // namespace vesk::util

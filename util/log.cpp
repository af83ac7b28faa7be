/*
 * Mirrors SDL's log into a file and, at the next start, reports a run that left its marker behind.
 * logToFile locks the marker, opens the log and installs logOut, then reports on the run before
 * and writes its own marker line. From there logOut passes each message to the file, the ring of
 * recent lines and the earlier output. The functions in logstate read atomics and plain arrays
 * without gLogMutex.
 */
#include "util/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <string_view>

#include "util/file_io.h"
#include "util/log_state.h"
#include "util/signal_safe_text.h"

namespace vesk::util {
namespace {

constexpr char kLogName[] = "vesk.log";
constexpr char kPrevLogName[] = "vesk.prev.log";
constexpr char kMarkerName[] = "vesk.running";
constexpr int kRecentLines = 60;
constexpr std::size_t kPrevLogLines = 80;
// A recent line longer than this keeps only its start; the file has it whole.
constexpr std::size_t kRecentLineBytes = 2048;
constexpr std::size_t kPathBytes = 4096;

#ifdef _WIN32
constexpr char kPreviousRunText[] =
    "Dunmarrow: Ossuvane crash report\n%s\n\nThe previous run (started %s) stopped without "
    "closing normally and without a crash report\nof its own: a crash Windows ends at once (heap "
    "corruption, a graphics driver failure), the\ngame ended from outside (Task Manager, a "
    "debugger), or the PC turned off.\n\nLast lines of that run's log (the whole log: "
    "%svesk.prev.log):\n";
#else
constexpr char kPreviousRunText[] =
    "Dunmarrow: Ossuvane crash report\n%s\n\nThe previous run (started %s) stopped without "
    "closing normally and without a crash report\nof its own: a crash the system ends at once "
    "(heap corruption, a graphics driver failure), the\ngame ended from outside (a task manager, "
    "a debugger), or the computer turned off.\n\nLast lines of that run's log (the whole log: "
    "%svesk.prev.log):\n";
#endif

// The recent lines live in fixed slots, so that a crash handler can read them
// without following pointers that another thread may be changing.
struct RecentLine {
  char text[kRecentLineBytes];
  std::atomic<std::size_t> size{0};
};

// Held by logOut around the file and the ring, and by logToFile around the set-up. It is not
// recursive, so nothing under it may log through SDL once logOut is installed.
std::mutex gLogMutex;
bool gStarted = false;
std::string gLogPath;
std::FILE* gLog = nullptr;
RecentLine gRecent[kRecentLines];
std::atomic<int> gRecentFirst{0};
std::atomic<int> gRecentCount{0};
SDL_LogOutputFunction gDefaultOut = nullptr;
void* gDefaultData = nullptr;

// What the crash handlers read, kept as plain characters and flags.
std::atomic<int> gLogFd{-1};
// Each path is filled before the atomic that announces it, gLogFd or gMarkerOwn, so a handler that
// sees the atomic set finds the path complete.
char gLogPathC[kPathBytes];
char gMarkerC[kPathBytes];
std::atomic<bool> gMarkerOwn{false};

void copyPath(char (&to)[kPathBytes], const std::string& from) {
  // A path of 4096 bytes or more becomes the empty string, as a cut-off one would name some other
  // file; 4095 bytes still leave room for the final zero.
  const std::size_t n = from.size() < kPathBytes ? from.size() : 0;
  std::memcpy(to, from.data(), n);
  to[n] = 0;
}

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

std::string dateTime(const std::tm& tm) {
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

void keepRecent(const std::string& line) {
  const int first = gRecentFirst.load();
  const int count = gRecentCount.load();
  // While the ring fills, this is the next free slot; once it is full, the oldest. With first 5
  // and count 60, (5 + 60) % 60 gives slot 5, and first moves on to 6.
  RecentLine& slot = gRecent[(first + count) % kRecentLines];
  if (count == kRecentLines)
    gRecentFirst.store((first + 1) % kRecentLines);
  else
    gRecentCount.store(count + 1);
  const std::size_t n = std::min(line.size(), kRecentLineBytes);
  // Zero while the bytes change, so a handler that loads the size now gets an empty line, not new
  // text under the old length.
  slot.size.store(0);
  std::memcpy(slot.text, line.data(), n);
  slot.size.store(n);
}

// Moves the last run's log aside and opens this run's; under gLogMutex.
void openLog(const std::string& folder) {
  const std::string path = folder + kLogName;
  const std::string prev = folder + kPrevLogName;
  if (exists(path)) {
    std::remove(prev.c_str());
    std::rename(path.c_str(), prev.c_str());
  }
  gLog = std::fopen(path.c_str(), "wbe");
  if (!gLog) return;
  std::fprintf(gLog, "Dunmarrow: Ossuvane log, started %s (SDL %d.%d.%d)\n",
               dateTime(localNow()).c_str(), SDL_MAJOR_VERSION, SDL_MINOR_VERSION,
               SDL_MICRO_VERSION);
  // The header must leave the stdio buffer before the descriptor is handed out, or text written
  // straight to the descriptor could land ahead of it.
  std::fflush(gLog);
  gLogPath = path;
  copyPath(gLogPathC, path);
  gLogFd.store(fileno(gLog));
}

// The start text of a marker "pid start\n": what follows the process id and
// the white space after it, up to the end of the line.
std::string startTextOf(std::string_view marker) {
  // For "41 noon\n" the three loops stop at index 3 and the result is "noon"; a marker of only
  // digits gives an empty text.
  std::size_t i = 0;
  while (i < marker.size() && std::isspace(static_cast<unsigned char>(marker[i]))) ++i;
  while (i < marker.size() && std::isdigit(static_cast<unsigned char>(marker[i]))) ++i;
  while (i < marker.size() && std::isspace(static_cast<unsigned char>(marker[i]))) ++i;
  const std::size_t end = std::min(marker.find('\n', i), marker.size());
  return std::string(marker.substr(i, end - i));
}

// The last lines of a file, without their '\r' characters.
std::deque<std::string> lastLines(const std::string& path, std::size_t keep) {
  std::deque<std::string> lines;
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) return lines;
  std::string line;
  auto push = [&] {
    lines.push_back(std::move(line));
    line.clear();
    if (lines.size() > keep) lines.pop_front();
  };
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n')
      push();
    else if (c != '\r')
      line += static_cast<char>(c);
  }
  if (!line.empty()) push();
  std::fclose(f);
  return lines;
}

void reportPreviousRun(const std::string& folder, const std::string& startText) {
  const std::tm tm = localNow();
  char name[64];
  std::snprintf(name, sizeof name, "crash-%04d%02d%02d-%02d%02d%02d-previous-run.txt",
                tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  const std::deque<std::string> lines = lastLines(folder + kPrevLogName, kPrevLogLines);
  const char* started = startText.empty() ? "?" : startText.c_str();
  // The first snprintf only measures; the second is allowed one byte more for its zero, which
  // falls on the string's own terminator.
  std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, kPreviousRunText, name, started, folder.c_str())),
                   '\0');
  std::snprintf(text.data(), text.size() + 1, kPreviousRunText, name, started, folder.c_str());
  for (const std::string& line : lines) text += "  " + line + "\n";
  std::string error;
  if (!replaceFile(folder + name, text, error)) return;
  SDL_Log("crash report: the previous run ended without one: %s%s", folder.c_str(), name);
}

void dropMarkerAtExit() { logstate::dropMarker(); }

// Writes this run's line into the marker, whose lock the descriptor holds
// (and keeps holding until the process ends).
void ownMarker(int fd, const std::string& path) {
  const std::string line =
      std::to_string(static_cast<unsigned long>(::getpid())) + " " + dateTime(localNow()) + "\n";
  // The new line replaces the old marker text in full; if that fails, closing the descriptor gives
  // up the lock and this run owns no marker.
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) {
    ::close(fd);
    return;
  }
  copyPath(gMarkerC, path);
  gMarkerOwn.store(true);
  std::atexit(dropMarkerAtExit);
}

}  // namespace

void logToFile(const std::string& folder) {
  const std::string marker = folder + kMarkerName;
  bool markerExisted = false;
  int markerFd = -1;
  {
    std::lock_guard lock(gLogMutex);
    if (gStarted) return;
    gStarted = true;
    // A running instance holds the marker's lock. A process id in the marker
    // proves nothing: the id may belong to another program by now.
    markerExisted = exists(marker);
    markerFd = ::open(marker.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    bool otherRunning = false;
    // Only EWOULDBLOCK means that another instance holds the lock; after a different flock error
    // this run carries on with the marker.
    if (markerFd >= 0 && ::flock(markerFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(markerFd);
      markerFd = -1;
      otherRunning = true;
    }
    // The running instance's log stays as it is.
    if (!otherRunning) openLog(folder);
    // Fetched before logOut goes in: fetched afterwards it would be logOut itself, which would
    // then call itself without end.
    SDL_GetLogOutputFunction(&gDefaultOut, &gDefaultData);
    SDL_SetLogOutputFunction(logOut, nullptr);
  }
  // The lock is free from here on, as reportPreviousRun needs: its SDL_Log comes back through
  // logOut, which takes gLogMutex.
  if (markerFd < 0) return;
  if (markerExisted) {
    char text[256];
    const ssize_t n = ::pread(markerFd, text, sizeof text - 1, 0);
    reportPreviousRun(folder, startTextOf(std::string_view(text, n > 0 ? n : 0)));
  }
  ownMarker(markerFd, marker);
}

std::string logFile() {
  std::lock_guard lock(gLogMutex);
  return gLogPath;
}

std::string clock() {
  const std::tm tm = localNow();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

void logOut(void*, int category, SDL_LogPriority priority, const char* message) {
  SDL_LogOutputFunction out;
  void* data;
  {
    std::lock_guard lock(gLogMutex);
    const std::string line = clock() + "  " + (message ? message : "");
    if (gLog) {
      std::fwrite(line.data(), 1, line.size(), gLog);
      std::fputc('\n', gLog);
      // Flushed line by line, so that what was logged is still in the file if the process is
      // killed.
      std::fflush(gLog);
    }
    keepRecent(line);
    out = gDefaultOut;
    data = gDefaultData;
  }
  // Called without the lock, so an output that logs in turn does not deadlock.
  if (out) out(data, category, priority, message);
}

namespace logstate {

int logFd() { return gLogFd.load(); }

const char* logPath() { return gLogPathC; }

void writeRecent(int fd) {
  const int first = gRecentFirst.load();
  const int count = gRecentCount.load();
  for (int i = 0; i < count; ++i) {
    const RecentLine& line = gRecent[(first + i) % kRecentLines];
    writeAll(fd, "  ", 2);
    writeAll(fd, line.text, std::min(line.size.load(), kRecentLineBytes));
    writeAll(fd, "\n", 1);
  }
}

void dropMarker() {
  // The exchange lets just one caller through: a crash handler and the exit hook may both get
  // here, and a second unlink could take a marker that a later run has made.
  if (gMarkerOwn.exchange(false)) ::unlink(gMarkerC);
}

}  // namespace logstate
}  // namespace vesk::util

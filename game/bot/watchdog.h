// The watchdog of unattended runs: once a game frame it looks for the first
// sign of trouble (nothing advancing for a minute, runaway task or draw
// counts, a broken task ring, a value that is not finite) and keeps it as a
// one-line reason; and the crash handler that turns a crash or an abort into
// one result line and its own exit status.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::game {

class Runtime;

struct Watchdog {
  std::uint64_t progressFrame = 0;  // frame of the last change of the progress fingerprint
  std::uint64_t progressHash = 0;
  std::uint64_t maxTasks = 0;
  std::uint64_t maxShootable = 0;
  std::uint64_t maxDraw = 0;
  std::string reason;  // the first problem found; empty while all is well
  std::uint64_t reasonFrame = 0;

  // The check of one game frame. A frame number below the last progress (a
  // restored state) starts the softlock count there.
  void check(Runtime& runtime);
  // The records in the task ring, with their positions checked when asked.
  std::uint64_t countTasks(Runtime& runtime, bool checkNan);

 private:
  void trip(const std::string& text, std::uint64_t frame);
};

// From now on a crash prints "ROBUST: result=crash signal=%d frame=%llu"
// and ends the process with status 3, an abort "ROBUST: result=assert
// frame=%llu" with status 4; `frame` is the caller's frame counter (may be
// null). The handlers run on a stack of their own, so a stack overflow gets
// its line too; they replace the crash report's handlers of normal runs.
void installCrashHandler(const unsigned long long* frame);
void crashSignal(int signal);
void abortHandler(int signal);

}  // namespace vesk::game

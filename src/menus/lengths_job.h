// The jukebox's arcade music lengths, measured by four child copies of the
// program (each started with --jukebox-lengths and its part, 0 to 3), which
// write their quarters of the lengths into the settings folder.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "src/loop/loop_clock.h"

namespace vesk {

// A folder argument without its trailing '/' and '\' characters, but never
// shorter than one character.
std::string trimFolder(std::string folder);

class LengthsJob {
 public:
  static constexpr std::uint64_t kWaitNs = 900'000'000'000ULL;  // 15 minutes

  LengthsJob() = default;
  LengthsJob(const LengthsJob&) = delete;
  LengthsJob& operator=(const LengthsJob&) = delete;
  ~LengthsJob();

  // Starts the four children from the program in programFolder (the running
  // program's own folder, from /proc/self/exe), or "./" without one. A child
  // that cannot start is left out; the log tells how many run.
  void start(const std::string& settings, const std::string& regions, const std::string& romSet,
             const char* programFolder = SDL_GetBasePath());
  bool started() const { return started_; }
  // Reaps the children that have ended; whether any still runs.
  bool running();
  // Waits for every child, at most 15 minutes of the clock; false when some
  // still run at the deadline (they stay listed and go on running).
  bool wait(LoopClock& clock);
  // The children still listed.
  std::size_t count() const { return children_.size(); }
  // Ends the listed children (SIGTERM to each of them alone).
  void stop();

 private:
  bool started_ = false;
  std::vector<SDL_Process*> children_;
};

// The jukebox test's wait for the lengths: "jukebox test: arcade lengths
// ready in %.1f s (%s)" with the seconds and the settings folder, or, at the
// deadline, how many children still run; those are ended and false comes
// back.
bool awaitArcadeLengths(LengthsJob& job, LoopClock& clock, const std::string& settings, std::FILE* out);

}  // namespace vesk

#pragma once

#include <SDL3/SDL.h>

#include <string>
#include <vector>

namespace vesk::test {

// Collects every SDL log line while it lives (from any thread; the newest
// of nested captures takes them) and puts the previous output function back
// when it goes. SDL's output reaches the captures through one sink of the
// process, which is never freed: a line that a worker logs while its
// capture goes finds the sink, and once the destructor has returned no
// line reaches the capture.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  // Whether some line equals text exactly.
  bool has(const std::string& text) const;
  // The number of lines that begin with prefix.
  int count(const std::string& prefix) const;
  void clear();

 private:
  static void output(void* sink, int category, SDL_LogPriority priority, const char* message);
  SDL_LogOutputFunction previous_ = nullptr;
  void* previousData_ = nullptr;
  // Guarded by the sink's mutex.
  std::vector<std::string> lines_;
};

}  // namespace vesk::test

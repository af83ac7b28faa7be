#pragma once

#include <SDL3/SDL.h>

#include <mutex>
#include <string>
#include <vector>

namespace vesk::test {

// Collects every SDL log line while it lives (from any thread) and puts the
// previous output function back when it goes.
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
  static void output(void* self, int category, SDL_LogPriority priority, const char* message);
  SDL_LogOutputFunction previous_ = nullptr;
  void* previousData_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace vesk::test

#include "tests/support/log_capture.h"

#include <algorithm>

namespace vesk::test {

LogCapture::LogCapture() {
  SDL_GetLogOutputFunction(&previous_, &previousData_);
  SDL_SetLogOutputFunction(output, this);
}

LogCapture::~LogCapture() { SDL_SetLogOutputFunction(previous_, previousData_); }

void LogCapture::output(void* self, int, SDL_LogPriority, const char* message) {
  auto* c = static_cast<LogCapture*>(self);
  std::lock_guard lock(c->mutex_);
  c->lines_.emplace_back(message);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::has(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

int LogCapture::count(const std::string& prefix) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return l.compare(0, prefix.size(), prefix) == 0;
  }));
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace vesk::test

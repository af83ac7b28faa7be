#include "tests/support/log_capture.h"

#include <algorithm>
#include <mutex>

namespace vesk::test {
namespace {

// The captures that live, oldest first, and the mutex over them and their
// lines. SDL is never called with the mutex held: an SDL that holds a lock
// of its own while it calls the output function would otherwise meet the
// two locks in both orders.
struct Sink {
  std::mutex mutex;
  std::vector<std::vector<std::string>*> captures;
};

Sink& sink() {
  static Sink* const s = new Sink;  // never freed: a late line may still come
  return *s;
}

}  // namespace

LogCapture::LogCapture() {
  SDL_GetLogOutputFunction(&previous_, &previousData_);
  {
    const std::lock_guard lock(sink().mutex);
    sink().captures.push_back(&lines_);
  }
  SDL_SetLogOutputFunction(output, &sink());
}

LogCapture::~LogCapture() {
  {
    const std::lock_guard lock(sink().mutex);
    std::erase(sink().captures, &lines_);
  }
  SDL_SetLogOutputFunction(previous_, previousData_);
}

void LogCapture::output(void* data, int category, SDL_LogPriority priority, const char* message) {
  auto& s = *static_cast<Sink*>(data);
  {
    const std::lock_guard lock(s.mutex);
    if (!s.captures.empty()) {
      s.captures.back()->emplace_back(message);
      return;
    }
  }
  // Every capture went while the line was on its way (or a logger that
  // forwards to the sink outlived them): SDL's own output takes it.
  SDL_GetDefaultLogOutputFunction()(nullptr, category, priority, message);
}

std::vector<std::string> LogCapture::lines() const {
  const std::lock_guard lock(sink().mutex);
  return lines_;
}

bool LogCapture::has(const std::string& text) const {
  const std::lock_guard lock(sink().mutex);
  return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

int LogCapture::count(const std::string& prefix) const {
  const std::lock_guard lock(sink().mutex);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return l.compare(0, prefix.size(), prefix) == 0;
  }));
}

void LogCapture::clear() {
  const std::lock_guard lock(sink().mutex);
  lines_.clear();
}

}  // namespace vesk::test

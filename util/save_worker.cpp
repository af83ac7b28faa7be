/*
 * Keeps the newest bytes for each path in a map, from which one thread writes them out in path
 * order. The mutex covers the map, the stop flag and the failure count, but is released during the
 * write.
 */
#include "util/save_worker.h"

#include <SDL3/SDL.h>

#include <utility>

namespace vesk {

void SaveWorker::save(const std::string& path, std::string bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_[path] = std::move(bytes);
  if (!thread_.joinable()) {
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
  }
  changed_.notify_one();
}

void SaveWorker::finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable()) return;
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

std::size_t SaveWorker::failures() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

void SaveWorker::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and all is written
    // Taking the entry out of the map lets a save of the same path during the write queue a new
    // entry, written afterwards.
    auto next = waiting_.extract(waiting_.begin());
    lock.unlock();
    std::string error;
    const bool saved = replaceFile(next.key(), next.mapped(), error, flush_);
    if (!saved) SDL_Log("cannot save %s: %s", next.key().c_str(), error.c_str());
    lock.lock();
    if (!saved) ++failures_;
  }
}

}  // namespace vesk

/*
 * Passes pictures from the caller to one worker thread through a queue guarded by a mutex. One
 * condition variable serves both directions, room in the queue and work for the thread, while
 * halving and encoding run without the lock.
 */
#include "src/loop/picture_writer.h"

#include <SDL3/SDL.h>

#include "render/png.h"

namespace vesk {

std::vector<std::uint8_t> halvedPicture(const std::vector<std::uint8_t>& rgb, int width, int height) {
  const int w = width / 2, h = height / 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x)) * 3 + static_cast<std::size_t>(c)]);
  };
  // Adding 2 before dividing rounds to nearest: 1, 1, 2, 2 gives 8 / 4 = 2. An odd last row or
  // column is left out, so 5 x 3 becomes 2 x 1.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3 +
            static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
            (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 2) /
            4);
  return out;
}

void PictureWriter::write(Picture picture) {
  std::unique_lock lock(mutex_);
  start();
  changed_.wait(lock, [this] { return queue_.size() < capacity_; });
  queue_.push_back(std::move(picture));
  // All waiters are woken because callers waiting for room share the condition variable with the
  // thread.
  changed_.notify_all();
}

bool PictureWriter::offer(Picture picture) {
  std::unique_lock lock(mutex_);
  start();
  if (queue_.size() >= capacity_) {
    lock.unlock();
    SDL_Log("recording: the writer is %zu pictures behind; %s dropped", capacity_, picture.path.c_str());
    return false;
  }
  queue_.push_back(std::move(picture));
  changed_.notify_all();
  return true;
}

void PictureWriter::start() {
  if (thread_.joinable()) return;
  // Still set from an earlier finish(), the flag would end the new thread as soon as its queue ran
  // empty.
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
}

void PictureWriter::finish() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    stopping_ = true;
  }
  changed_.notify_all();
  // Joined without the mutex, which the thread needs to take the remaining pictures.
  thread_.join();
}

std::size_t PictureWriter::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

void PictureWriter::run() {
  for (;;) {
    Picture p;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue here means stopping; pictures still queued are written first.
      if (queue_.empty()) return;
      p = std::move(queue_.front());
      queue_.pop_front();
    }
    changed_.notify_all();
    if (p.halve) {
      p.rgb = halvedPicture(p.rgb, p.width, p.height);
      p.width /= 2;
      p.height /= 2;
    }
    if (!(save_ ? save_(p.path, p.width, p.height, p.rgb) : writePng(p.path, p.width, p.height, p.rgb))) {
      SDL_Log("recording: could not write %s", p.path.c_str());
      std::lock_guard lock(mutex_);
      ++failures_;
    }
  }
}

}  // namespace vesk

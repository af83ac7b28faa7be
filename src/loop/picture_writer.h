// Pictures written to PNG files on one thread of their own, so the game
// pass does not wait for the disk: a bounded queue (a full queue makes the
// caller wait, or drops the offered picture), drained and joined when the
// writer ends. Each file is written whole under its name or not at all.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesk {

// An RGB picture, top row first, halved: each output pixel the rounded mean
// (a + b + c + d + 2) / 4 of a 2 x 2 block per channel; the width and
// height halved, rounding down.
std::vector<std::uint8_t> halvedPicture(const std::vector<std::uint8_t>& rgb, int width, int height);

class PictureWriter {
 public:
  struct Picture {
    std::string path;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    bool halve = false;  // written at half the size
  };

  // How a picture reaches its file: a PNG, unless a test stands in.
  using Save = std::function<bool(const std::string& path, int width, int height,
                                  const std::vector<std::uint8_t>& rgb)>;

  explicit PictureWriter(std::size_t capacity = 8, Save save = {})
      : capacity_(capacity), save_(std::move(save)) {}
  ~PictureWriter() { finish(); }
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // Queues a picture; waits while the queue is full. The thread starts
  // with the first picture.
  void write(Picture picture);
  // Queues a picture unless the queue is full; a dropped picture is logged.
  // The recording offers its pictures, so a slow disk costs pictures, not
  // the game's pace.
  bool offer(Picture picture);
  // Writes every queued picture and joins the thread; the writer may be
  // used again afterwards.
  void finish();
  // Pictures that could not be written so far.
  std::size_t failures() const;

 private:
  // Starts the thread unless it runs (the mutex held).
  void start();
  void run();

  std::size_t capacity_;
  Save save_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Picture> queue_;
  bool stopping_ = false;
  std::size_t failures_ = 0;
  std::thread thread_;
};

}  // namespace vesk

// Files saved whole on one thread of their own, so that the frame does not
// wait for the disk: each save replaces its file through replaceFile, and a
// save that still waits when a newer one of the same file comes is dropped
// for it (the newer bytes hold all of it). Drained and joined by finish()
// and when the worker ends.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "util/file_io.h"

namespace vesk {

class SaveWorker {
 public:
  explicit SaveWorker(Flush flush = Flush::Durable) : flush_(flush) {}
  ~SaveWorker() { finish(); }
  SaveWorker(const SaveWorker&) = delete;
  SaveWorker& operator=(const SaveWorker&) = delete;

  // Hands the file's next bytes over; never waits for a write. The thread
  // starts with the first save.
  void save(const std::string& path, std::string bytes);
  // Writes every waiting save and joins the thread; the worker may be used
  // again afterwards.
  void finish();
  // Saves that could not be written so far (each is logged).
  std::size_t failures() const;

 private:
  void run();

  Flush flush_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> waiting_;
  bool stopping_ = false;
  std::size_t failures_ = 0;
  std::thread thread_;
};

}  // namespace vesk

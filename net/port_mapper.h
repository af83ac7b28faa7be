#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vesk::net {

// Where a host would ask its router to forward the game's UDP port. There is
// no router client: the mapper reports, on a worker thread of its own, what
// the player has to do, or in a dry run what it would have asked.
class PortMapper {
 public:
  enum class Mode { Off = 0, On = 1, DryRun = 2 };
  // status values
  static constexpr int kOff = 0, kAsking = 1, kDryRunDone = 2, kNotAvailable = 3;

  PortMapper() = default;
  ~PortMapper() { stop(); }
  PortMapper(const PortMapper&) = delete;
  PortMapper& operator=(const PortMapper&) = delete;

  // Ends a previous worker, then reports the mode for the port, starting a
  // worker unless the mode is Off.
  void start(uint16_t port, Mode mode);
  // Ends the worker; harmless at any time.
  void stop();
  std::string message() const;
  void setMessage(const std::string& text);
  // The worker's body.
  void run();

  std::atomic<int> status{kOff};
  std::atomic<uint32_t> mappedAddress{0};  // the router's address once mapped; never set here
  // Finds this PC's LAN address (localLanAddress unless replaced).
  std::function<uint32_t()> lanAddress;

 private:
  std::thread thread;
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::string text;
  uint16_t port = 0;
  Mode mode = Mode::Off;
};

}  // namespace vesk::net

// What the Wii Remote transport stands on: the HID devices of the system
// (listed with their vendor, product and a stable identity; opened, read
// with a time-out, written and closed) and the clock of its timers, both
// seams so that a remote can be played on the other end of a socket pair
// under a clock the test moves.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vesk::game::wii {

struct HidInfo {
  std::string path;  // what open() takes
  std::uint16_t vendor = 0, product = 0;
  std::string identity;  // stable across reconnections: the Bluetooth address where known
};

// A Wii Remote is vendor 0x057E, product 0x0306 (the first model) or
// 0x0330 (the Wii Remote Plus).
bool IsRemote(const HidInfo& info);

// One opened HID device.
class HidDevice {
 public:
  virtual ~HidDevice() = default;
  // Waits up to timeoutMs for an input report (id first) and reads it:
  // its length, 0 when none came, -1 when the device is gone.
  virtual int read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) = 0;
  // Sends an output report (id first); false when it did not go out whole.
  virtual bool write(const std::uint8_t* report, std::size_t length) = 0;
};

// A device behind a file descriptor that keeps report boundaries (a hidraw
// node, a sequenced-packet socket); the descriptor is closed with it.
class FdHidDevice final : public HidDevice {
 public:
  explicit FdHidDevice(int fd) : fd_(fd) {}
  ~FdHidDevice() override;
  FdHidDevice(const FdHidDevice&) = delete;
  FdHidDevice& operator=(const FdHidDevice&) = delete;
  int read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) override;
  bool write(const std::uint8_t* report, std::size_t length) override;

 private:
  int fd_;
};

class HidBus {
 public:
  virtual ~HidBus() = default;
  // The HID devices of the system now.
  virtual std::vector<HidInfo> list() = 0;
  // Opens one; none when it cannot be opened.
  virtual std::unique_ptr<HidDevice> open(const HidInfo& info) = 0;
  // The last open failed because the system refused access to the device
  // (no udev rule for it, most often).
  virtual bool accessRefused() const { return false; }
};

// The transport's one clock, for every timer it keeps.
class Clock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  using duration = std::chrono::steady_clock::duration;
  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // Waits on the condition until the deadline or until done() holds (the
  // lock held at each test); done()'s value at the end.
  virtual bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         time_point deadline, const std::function<bool()>& done) = 0;
  // Sleeps for a while, or less when stop is raised.
  virtual void sleepFor(duration d, const std::atomic<bool>& stop) = 0;
};

// The system's steady clock.
std::shared_ptr<Clock> steadyClock();

}  // namespace vesk::game::wii

/*
 * Supplies the system side of the transport: reports over a file descriptor and timing from the
 * steady clock. FdHidDevice waits with poll before it reads and sorts the outcomes into a report,
 * nothing yet, or a lost device, so that its user can tell a quiet remote from a vanished one.
 */
#include "game/input/wii_transport.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace vesk::game::wii {
namespace {

class SteadyClock final : public Clock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
  bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, time_point deadline,
                 const std::function<bool()>& done) override {
    // This form of wait_until repeats the test after a spurious wake-up and returns the value of
    // done() at the end, so a time-out with done() true still gives true.
    return cv.wait_until(lock, deadline, done);
  }
  void sleepFor(duration d, const std::atomic<bool>& stop) override {
    // In short slices, so that a stop is not kept waiting.
    const time_point end = now() + d;
    while (!stop && now() < end)
      std::this_thread::sleep_for(std::min<duration>(end - now(), std::chrono::milliseconds(5)));
  }
};

}  // namespace

bool IsRemote(const HidInfo& info) {
  return info.vendor == 0x057E && (info.product == 0x0306 || info.product == 0x0330);
}

FdHidDevice::~FdHidDevice() {
  if (fd_ >= 0) ::close(fd_);
}

int FdHidDevice::read(std::uint8_t* buffer, std::size_t capacity, int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs);
  // A signal counts as no report, so a call may return 0 before its time-out has passed.
  if (ready < 0) return errno == EINTR ? 0 : -1;
  if (ready == 0) return 0;
  if (!(p.revents & POLLIN)) return -1;  // hung up or failed with nothing left to read
  const ssize_t n = ::read(fd_, buffer, capacity);
  if (n > 0) return int(n);
  // On a non-blocking descriptor poll can announce data that is gone by the time of the read; that
  // is no loss of the device.
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  return -1;  // the end of the stream or a vanished device
}

bool FdHidDevice::write(const std::uint8_t* report, std::size_t length) {
  ssize_t n;
  do n = ::write(fd_, report, length);
  while (n < 0 && errno == EINTR);
  // A report has to go out in one piece, so a short count is a failure and the rest is not sent. A
  // full queue on a non-blocking descriptor fails as well.
  return n == ssize_t(length);
}

std::shared_ptr<Clock> steadyClock() {
  // One clock shared by all callers, created on the first call; the language makes that creation
  // thread-safe.
  static const std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
  return clock;
}

}  // namespace vesk::game::wii

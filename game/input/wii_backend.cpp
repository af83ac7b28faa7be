#include "game/input/wii_backend.h"

#include <thread>
#include <utility>
#include <vector>

#include "game/input/wii_hidraw.h"

namespace vesk::game::wii {
namespace {

using namespace std::chrono_literals;
using time_point = Clock::time_point;

constexpr auto kPassWait = 300ms;    // between the back end's passes
constexpr auto kAfterSearch = 750ms;  // more after a search pass
constexpr auto kSearchTime = 20s;     // how long a scan request searches
constexpr auto kSilent = 300ms;       // no aim, nothing held after this long without input
constexpr auto kLost = 5s;            // the device is closed after this long without input
constexpr auto kStatusEvery = 10s;    // a status request (battery) this often
// The kernel's own driver may switch a remote's reporting mode when its
// input devices open: reports the decoder refuses for this long bring the
// IR set-up and the mode again, at most once in kSetupAgainEvery.
constexpr auto kSetupAgainAfter = 100ms;
constexpr auto kSetupAgainEvery = 1s;
constexpr int kSliceMs = 10;  // a reader waits for input this long at a time
constexpr std::size_t kReportBuffer = 64;

// One opened remote and its reader thread.
class Device {
 public:
  Device(std::string id, int slot, std::unique_ptr<HidDevice> hid, std::shared_ptr<Clock> clock)
      : identity(std::move(id)), slot(slot), hid_(std::move(hid)), clock_(std::move(clock)) {}
  ~Device() {
    stop = true;
    if (reader_.joinable()) reader_.join();
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  void start() {
    connected = true;
    reader_ = std::thread([this] { run(); });
  }

  const std::string identity;
  std::atomic<bool> stop{false}, connected{false};
  const int slot;
  std::atomic<bool> rumble{false};  // set by the main thread, sent by the reader
  std::mutex mutex;                 // guards remote
  Remote remote;

 private:
  std::uint8_t rumbleBit() const { return rumble ? 1 : 0; }
  bool send(const ShortReport& r) { return hid_->write(r.bytes.data(), r.length); }

  // The IR camera and the reporting mode; false on a failed send or a stop.
  bool setUp() {
    if (!send(irEnableReport(kIrEnable1, rumble)) || !send(irEnableReport(kIrEnable2, rumble)) || stop)
      return false;
    for (const RegisterWrite& w : kIrSetup) {
      auto report = WriteRegister(w.address, w.data.data(), w.length);
      report[1] = std::uint8_t(report[1] | rumbleBit());
      if (!hid_->write(report.data(), report.size())) return false;
      clock_->sleepFor(std::chrono::milliseconds(kIrSetupPauseMs), stop);
      if (stop) return false;
    }
    return send(modeReport(rumble)) && !stop;
  }

  void run() {
    if (!setUp()) {
      hid_.reset();
      connected = false;
      return;
    }
    time_point lastInput = clock_->now(), lastStatus = lastInput, lastSetUp = lastInput;
    time_point refusedSince{};
    bool refusing = false, sentRumble = false;
    int ledSlot = -1;
    std::uint8_t buffer[kReportBuffer];
    for (;;) {
      if (slot != ledSlot) {
        if (!send(ledReport(slot, rumble))) break;
        ledSlot = slot;
      }
      const bool r = rumble;
      if (r != sentRumble) {
        if (!send(rumbleReport(r))) break;
        sentRumble = r;
      }
      const int n = hid_->read(buffer, sizeof buffer, kSliceMs);
      if (n < 0) break;  // the device is gone
      time_point now = clock_->now();
      if (n > 0 && std::size_t(n) < kReportBuffer) {
        bool accepted;
        {
          std::lock_guard<std::mutex> hold(mutex);
          accepted = DecodeReport(buffer, std::size_t(n), remote);
        }
        lastInput = now;
        if (accepted) {
          refusing = false;
        } else if (!refusing) {
          refusing = true;
          refusedSince = now;
        } else if (now - refusedSince >= kSetupAgainAfter && now - lastSetUp >= kSetupAgainEvery) {
          if (!setUp()) break;
          now = clock_->now();
          lastSetUp = now;
          refusing = false;
        }
      }
      if (now - lastInput > kLost) break;
      if (now - lastStatus > kStatusEvery) {
        if (!send(statusRequest(rumble))) break;
        lastStatus = now;
      }
      if (now - lastInput > kSilent) {
        std::lock_guard<std::mutex> hold(mutex);
        remote.irValid = false;
        remote.buttons = 0;
      }
      if (stop) break;
    }
    rumble = false;
    if (sentRumble) send(rumbleReport(false));
    send(ledReport(-1, false));
    hid_.reset();
    connected = false;
  }

  std::unique_ptr<HidDevice> hid_;  // the reader thread's alone
  std::shared_ptr<Clock> clock_;
  std::thread reader_;
};

class NativeBackend final : public Backend {
 public:
  NativeBackend(std::unique_ptr<HidBus> bus, std::shared_ptr<Clock> clock)
      : bus_(std::move(bus)), clock_(std::move(clock)) {
    thread_ = std::thread([this] { run(); });
  }

  ~NativeBackend() override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
    std::array<std::shared_ptr<Device>, 4> devices;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      devices.swap(devices_);
    }
  }

  void Enable(bool enabled, bool continuous) override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      enabled_ = enabled;
      continuous_ = continuous;
      if (!enabled) disableRequested_ = true;
    }
    cv_.notify_all();
  }

  void Scan() override {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      scanRequested_ = true;
    }
    cv_.notify_all();
  }

  void SetRumble(int slot, bool on) override {
    if (slot < 0 || slot > 3) return;
    std::shared_ptr<Device> device;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      device = devices_[std::size_t(slot)];
    }
    if (device) device->rumble = on;
  }

  PollState Poll() override {
    PollState state;
    std::lock_guard<std::mutex> hold(mutex_);
    for (std::size_t k = 0; k < 4; ++k) {
      Remote& out = state.remotes[k];
      out.known = !identities_[k].empty();
      Device* device = devices_[k].get();
      if (!device) continue;
      std::lock_guard<std::mutex> holdDevice(device->mutex);
      Remote& in = device->remote;
      out.irValid = in.irValid;
      out.buttons = in.buttons;
      out.pressed = in.pressed;
      out.battery = in.battery;
      out.dots = in.dots;
      out.x = in.x;
      out.y = in.y;
      out.connected = device->connected;
      in.pressed = 0;
    }
    state.searching = searching_;
    state.noPermission = noPermission_;
    state.status = status_;
    return state;
  }

 private:
  bool woken() const { return stop_ || scanRequested_ || disableRequested_; }

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      clock_->waitUntil(cv_, lock, clock_->now() + kPassWait, [this] { return woken(); });
      if (stop_) break;
      std::array<std::shared_ptr<Device>, 4> dropped;
      if (disableRequested_) {
        dropped.swap(devices_);
        for (std::string& id : identities_) id.clear();
        noPermission_ = false;
      }
      disableRequested_ = false;
      const time_point now = clock_->now();
      if (scanRequested_) {
        searchUntil_ = now + kSearchTime;
        scanRequested_ = false;
      }
      searching_ = enabled_ && (continuous_ || now < searchUntil_);
      status_ = !enabled_ ? kStatusOff : searching_ ? kStatusSearching : kStatusIdle;
      const bool search = searching_;
      lock.unlock();
      for (auto& d : dropped) d.reset();  // joins their readers, outside the lock
      if (search) searchOnce();
      lock.lock();
      if (search && !stop_)
        clock_->waitUntil(cv_, lock, clock_->now() + kAfterSearch, [this] { return woken(); });
      if (stop_) break;
    }
  }

  // The slot for a listed remote, or -1: its own remembered slot when that
  // has no talking device; none when it talks in its slot already; else the
  // first slot that never had a remote.
  int slotFor(const std::string& identity) const {
    for (std::size_t k = 0; k < 4; ++k)
      if (identities_[k] == identity && !(devices_[k] && devices_[k]->connected)) return int(k);
    for (const std::string& id : identities_)
      if (id == identity) return -1;
    for (std::size_t k = 0; k < 4; ++k)
      if (identities_[k].empty()) return int(k);
    return -1;
  }

  void searchOnce() {
    bool refused = false;
    for (const HidInfo& info : bus_->list()) {
      if (!IsRemote(info) || info.identity.empty()) continue;
      int slot;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!enabled_ || stop_) return;
        slot = slotFor(info.identity);
      }
      if (slot < 0) continue;
      std::unique_ptr<HidDevice> hid = bus_->open(info);
      if (!hid) {
        refused = refused || bus_->accessRefused();
        continue;  // tried again on the next pass
      }
      auto device = std::make_shared<Device>(info.identity, slot, std::move(hid), clock_);
      device->start();
      std::shared_ptr<Device> older;
      {
        std::lock_guard<std::mutex> hold(mutex_);
        std::string& id = identities_[std::size_t(slot)];
        if (enabled_ && (id.empty() || id == info.identity)) {
          older = std::move(devices_[std::size_t(slot)]);
          devices_[std::size_t(slot)] = std::move(device);
          id = info.identity;
        }
      }
      // A device that lost its slot meanwhile, and the slot's older one, go
      // here, outside the lock.
    }
    std::lock_guard<std::mutex> hold(mutex_);
    noPermission_ = refused;
  }

  std::unique_ptr<HidBus> bus_;
  std::shared_ptr<Clock> clock_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::array<std::shared_ptr<Device>, 4> devices_;
  std::array<std::string, 4> identities_;
  bool enabled_ = false, continuous_ = false, scanRequested_ = false, disableRequested_ = false;
  bool searching_ = false, noPermission_ = false;
  time_point searchUntil_{};
  std::string status_ = kStatusFresh;
  std::thread thread_;  // last: started once everything else is made
};

}  // namespace

std::unique_ptr<Backend> CreateBackend(std::unique_ptr<HidBus> bus, std::shared_ptr<Clock> clock) {
  return std::make_unique<NativeBackend>(std::move(bus), std::move(clock));
}

std::unique_ptr<Backend> CreateBackend() { return CreateBackend(std::make_unique<HidrawBus>(), steadyClock()); }

}  // namespace vesk::game::wii

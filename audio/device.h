#pragma once

// The small device framework the sound chip is written against: a device
// with a clock and timers, a sound output, a wave memory and a serial port.
// Only what the chip uses exists.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vesk::audio {

class machine_config {};

// A one-shot timer: armed with a remaining time, counted down by its owner,
// fired once.
class emu_timer {
 public:
  explicit emu_timer(std::function<void(int)> handler) : handler_(std::move(handler)) {}
  void adjust(double seconds, int param, bool armed) {
    remaining = seconds;
    this->param = param;
    this->armed = armed;
  }
  void fire() {
    armed = false;
    handler_(param);
  }
  bool armed = false;
  double remaining = 0;
  int param = 0;

 private:
  std::function<void(int)> handler_;
};

class device_t {
 public:
  explicit device_t(uint32_t clock) : clock_(clock) {}
  virtual ~device_t() = default;
  virtual void device_start() {}
  virtual void device_reset() {}
  virtual void device_post_load() {}
  virtual void device_clock_changed() {}

  uint32_t clock() const { return clock_; }
  const std::vector<std::unique_ptr<emu_timer>>& timers() const { return timers_; }

  // A timer whose handler calls the object's member with its parameter; the
  // name is for the reader only.
  template <class T>
  emu_timer* timer_alloc(void (T::*member)(int), const char* /*name*/, T* object) {
    timers_.push_back(std::make_unique<emu_timer>([object, member](int param) { (object->*member)(param); }));
    return timers_.back().get();
  }

 protected:
  uint32_t random_ = 0x1234567;  // the pseudo-random state

 private:
  uint32_t clock_;
  std::vector<std::unique_ptr<emu_timer>> timers_;
};

// The frames one update fills: left and right floats, `samples` of them.
struct sound_stream {
  float* frames = nullptr;
  int samples = 0;
};

class device_sound_interface {
 public:
  virtual ~device_sound_interface() = default;
  virtual void sound_stream_update(sound_stream& stream) = 0;
  float left_gain() const { return gain_[0]; }
  float right_gain() const { return gain_[1]; }

 protected:
  float gain_[2] = {1.0f, 1.0f};
};

// The wave memory: 20-bit addresses, big-endian.
class device_rom_interface {
 public:
  virtual ~device_rom_interface() = default;
  virtual void rom_bank_pre_change() {}
  void set_rom(uint8_t* base, uint32_t bytes) {
    rom_ = base;
    rom_size_ = base ? bytes : 0;
  }

 protected:
  uint8_t* rom_ = nullptr;
  uint32_t rom_size_ = 0;  // 0 without memory
};

class device_serial_interface {
 public:
  virtual ~device_serial_interface() = default;
  virtual void tra_callback() = 0;
  virtual void tra_complete() = 0;
  virtual void rcv_complete() = 0;
  // A byte arrives at the receiver.
  void receive(uint8_t byte) {
    received_ = byte;
    rcv_complete();
  }
  bool transmit_pending() const { return transmit_pending_; }
  void clear_transmit_pending() { transmit_pending_ = false; }

 protected:
  uint8_t received_ = 0;
  uint8_t transmit_ = 0;
  bool transmit_pending_ = false;
};

}  // namespace vesk::audio

#pragma once

// A sound chip on its own for the tests, driven the way the board drives it.

#include <cstdint>
#include <utility>
#include <vector>

#include "audio/scsp.h"
#include "audio/sound_board.h"

namespace vesk::test {

// A chip on 512 KB of RAM, with its interrupt requests recorded and its
// timers counted down a frame at a time as the board does.
struct Chip {
  explicit Chip(int fix = 0) {
    vesk::audio::vesk_scsp_fix = fix;
    vesk::audio::vesk_scsp_solo = -1;
    vesk::audio::vesk_sc = 0;
    chip.set_rom(ram.data(), static_cast<uint32_t>(ram.size()));
    chip.set_irq_callback([this](int level, int state) { irqs.emplace_back(level, state); });
    chip.device_start();
    chip.device_reset();
  }
  // The process-wide settings go back to what the environment says.
  ~Chip() { vesk::audio::vesk_scsp_read_environment(); }
  void w(uint32_t address, uint16_t v) { chip.write(address / 2, v, 0xFFFF); }
  uint16_t r(uint32_t address) { return chip.read(address / 2); }
  // One board frame; returns true when a timer fired in it.
  bool frame() {
    bool fired = false;
    for (const auto& t : chip.timers()) {
      if (!t->armed) continue;
      t->remaining -= 1.0 / 44100.0;
      if (t->remaining <= 1e-12) t->fire(), fired = true;
    }
    float out[2];
    vesk::audio::sound_stream stream{out, 1};
    chip.sound_stream_update(stream);
    left = out[0], right = out[1];
    return fired;
  }
  // Frames until a timer fires, at most `limit`.
  int framesToFire(int limit) {
    for (int f = 1; f <= limit; ++f) if (frame()) return f;
    return -1;
  }
  // Slot registers: word `reg` of slot `slot`.
  void slot(int slot, int reg, uint16_t v) { w(slot * 0x20 + reg * 2, v); }

  std::vector<uint8_t> ram = std::vector<uint8_t>(0x80000, 0);
  vesk::audio::machine_config config;
  vesk::audio::scsp_device chip{config, "scsp", nullptr, 22579200};
  std::vector<std::pair<int, int>> irqs;
  float left = 0, right = 0;
};

}  // namespace vesk::test

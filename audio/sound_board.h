#pragma once

// The emulated arcade sound board: a 68000 running the ROM set's sound
// program out of 512 KB of sound RAM, the SCSP sound chip playing samples
// from the same RAM, and the program and sample ROM images. The game's
// 24-bit sound commands reach the program as MIDI bytes; the board runs the
// processor and the chip in lockstep, 256 clocks per 44100 Hz frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vesk::audio {

class SoundBoard {
 public:
  SoundBoard();
  ~SoundBoard();
  SoundBoard(const SoundBoard&) = delete;
  SoundBoard& operator=(const SoundBoard&) = delete;

  // Loads the two ROM images (either byte order) and resets the board. On
  // failure `error` says why and the board is unchanged.
  bool load(const std::vector<uint8_t>& program, const std::vector<uint8_t>& samples, std::string& error);
  // Restarts a loaded board from its images; queued commands are lost.
  void reset();
  // Queues a sound command (bits 23-0), from any thread.
  void command(uint32_t code);
  // Runs `frames` output frames and adds them, times `gain`, into `out`
  // (left, right pairs).
  void render(float* out, int frames, float gain);
  bool loaded() const { return impl_ != nullptr; }
  // Frames rendered since the first load.
  uint64_t samplesRun() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Chooses the chip model for the process from the Sound Chip setting: 1 is
// the plain model, anything else all corrections (unless VESK_SCSP_MAME).
void vesk_scsp_set_chip(int chip);
// Reads VESK_SCSP_MAME, VESK_SCSP_SOLO and VESK_SCSP_STACKMUL into the
// chip settings; runs once before main, and again for tests.
void vesk_scsp_read_environment();

}  // namespace vesk::audio

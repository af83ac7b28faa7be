// The ring between the board thread and the output: 16384 stereo frames
// rendered ahead, the two clocks (frames produced and consumed since the
// last reset), the commands that fall due on the produced clock, and the
// output's side with its priming, underruns and their fades. The owner
// holds one lock around every call; the underrun counters are atomic so
// that they can be read without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace vesk::game {

class BoardRing {
 public:
  static constexpr std::uint64_t kSize = 16384;

  BoardRing() : frames_(2 * kSize, 0.0f) {}

  // Starts over with `ahead` frames of lead; `primed` skips the priming (the
  // ring test asks for exactly what it needs).
  void start(int ahead, bool primed);
  // Empties the ring and the command queue and restarts both clocks.
  void reset();

  // The producer's side.
  // Queues a command to fall due `ahead` frames after what was consumed.
  void queue(std::uint32_t code) { commands_.push_back({consumed_ + static_cast<std::uint64_t>(ahead_), code}); }
  // Moves the commands due at or before `produced` into `out`, in order.
  void takeDue(std::vector<std::uint32_t>& out);
  // Every queued command, due or not, in order.
  void takeAll(std::vector<std::uint32_t>& out);
  // The frame the next rendered chunk must end at: `target` bounded by
  // `most` frames, the room left and the next queued command.
  std::uint64_t chunkEnd(std::uint64_t target, std::uint64_t most) const;
  void write(const float* stereo, std::uint64_t frames);

  // The output's side: `frames` frames into `out`. A dry ring decays the
  // last frame instead of clicking to silence. True when it primed again
  // after an underrun (its length is then in the report counter).
  bool take(float* out, int frames);

  int ahead() const { return ahead_; }
  std::uint64_t produced() const { return produced_; }
  std::uint64_t consumed() const { return consumed_; }
  std::uint64_t fill() const { return fill_; }
  bool room() const { return fill_ < kSize; }

  std::atomic<std::uint64_t> underruns{0};       // count
  std::atomic<std::uint64_t> underrunTotal{0};   // frames missing in all
  std::atomic<std::uint64_t> underrunReport{0};  // frames of finished underruns not yet logged

 private:
  std::vector<float> frames_;
  std::uint64_t read_ = 0, fill_ = 0, produced_ = 0, consumed_ = 0;
  int ahead_ = 0;
  std::deque<std::pair<std::uint64_t, std::uint32_t>> commands_;  // {due frame, code}
  bool primed_ = false;
  bool inUnderrun_ = false;
  float lastOut_[2] = {0, 0};
  int fadeIn_ = 0;
  std::uint64_t underrunFrames_ = 0;
};

}  // namespace vesk::game

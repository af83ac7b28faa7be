/*
 * Keeps rendered stereo frames in a circular buffer and holds commands against the produced clock.
 * chunkEnd stops a chunk at the next due frame, write advances the clock to it, and takeDue then
 * releases the command, so it lands on its exact frame. take drains the other end and runs the
 * priming and underrun states.
 */
#include "game/audio/board_ring.h"

#include <algorithm>

namespace vesk::game {

namespace {
constexpr std::uint64_t kMostPriming = 441;  // 10 ms
constexpr int kFadeIn = 64;
}  // namespace

void BoardRing::start(int ahead, bool primed) {
  ahead_ = ahead;
  std::fill(frames_.begin(), frames_.end(), 0.0f);
  reset();
  primed_ = primed;
  inUnderrun_ = false;
  underrunFrames_ = 0;
  fadeIn_ = 0;
  lastOut_[0] = lastOut_[1] = 0;
}

// Leaves the priming, fade and underrun state alone; start sets those after calling it.
void BoardRing::reset() {
  read_ = fill_ = produced_ = consumed_ = 0;
  commands_.clear();
}

void BoardRing::takeDue(std::vector<std::uint32_t>& out) {
  // Testing the front is enough: due frames never decrease along the queue, as consumed_ only
  // grows and ahead_ changes only in start, which empties the queue.
  while (!commands_.empty() && commands_.front().first <= produced_) {
    out.push_back(commands_.front().second);
    commands_.pop_front();
  }
}

void BoardRing::takeAll(std::vector<std::uint32_t>& out) {
  for (const auto& c : commands_) out.push_back(c.second);
  commands_.clear();
}

std::uint64_t BoardRing::chunkEnd(std::uint64_t target, std::uint64_t most) const {
  // With 1000 produced, most 512 and 16000 filled, the room of 384 gives 1384; a command due at
  // 1200 makes it 1200. An overdue command gives an end at or before produced_, so call takeDue
  // first.
  std::uint64_t end = std::min({target, produced_ + most, produced_ + kSize - fill_});
  if (!commands_.empty()) end = std::min(end, commands_.front().first);
  return end;
}

// The caller must keep frames within the room left; more would overwrite unread ones.
void BoardRing::write(const float* stereo, std::uint64_t frames) {
  for (std::uint64_t i = 0; i < frames; ++i) {
    const std::uint64_t at = (read_ + fill_ + i) % kSize;
    frames_[2 * at] = stereo[2 * i];
    frames_[2 * at + 1] = stereo[2 * i + 1];
  }
  fill_ += frames;
  produced_ += frames;
}

bool BoardRing::take(float* out, int frames) {
  bool reprimed = false;
  const auto want = static_cast<std::uint64_t>(frames);
  // A lead of 2000 waits for 441 frames, a lead of 0 for one.
  if (!primed_ && fill_ >= std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(ahead_, 1)), kMostPriming)) {
    primed_ = true;
    if (inUnderrun_) {
      underrunReport += underrunFrames_;
      inUnderrun_ = false;
      fadeIn_ = kFadeIn;
      reprimed = true;
    }
  }
  std::uint64_t n = 0;
  if (primed_) {
    n = std::min(want, fill_);
    for (std::uint64_t i = 0; i < n; ++i) {
      float gain = 1.0f;
      // The gain climbs from 0 through 1/64 to 63/64 over 64 frames.
      if (fadeIn_ > 0) gain = 1.0f - static_cast<float>(fadeIn_--) / kFadeIn;
      const std::uint64_t at = (read_ + i) % kSize;
      lastOut_[0] = out[2 * i] = frames_[2 * at] * gain;
      lastOut_[1] = out[2 * i + 1] = frames_[2 * at + 1] * gain;
    }
    read_ = (read_ + n) % kSize;
    fill_ -= n;
    consumed_ += n;
    // Dropping primed_ holds output back until the ring has refilled to the threshold, instead of
    // playing scraps.
    if (n < want) {
      primed_ = false;
      inUnderrun_ = true;
      underrunFrames_ = 0;
      ++underruns;
    }
  }
  for (std::uint64_t i = n; i < want; ++i) {
    // About a tenth of the level is left after 22 frames.
    lastOut_[0] = out[2 * i] = lastOut_[0] * 0.9f;
    lastOut_[1] = out[2 * i + 1] = lastOut_[1] * 0.9f;
  }
  // Silence before the first priming is not counted, since inUnderrun_ is still false then.
  if (inUnderrun_) {
    underrunFrames_ += want - n;
    underrunTotal += want - n;
  }
  return reprimed;
}

}  // namespace vesk::game

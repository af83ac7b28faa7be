// The checkpoint file of automated windowed runs (--checkpoints): named
// points of a game that, once reached, name the next screenshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk {

struct Checkpoint {
  // kind -3 waits for a game mode and sub-mode, -2 counts frames after the
  // chapter is cleared, 0 or more is an event number.
  static constexpr int kClear = -2, kMode = -3;
  std::string name;
  int kind = 0;
  std::int64_t frames = 0;  // frames (or ticks, for kMode) to wait
  bool reached = false;
  int mode = -1, subMode = -1;
};

// One line: "name mode M S TICKS", "name event E FRAMES" or "name clear
// FRAMES"; none for a comment, a short line or any other line.
std::optional<Checkpoint> checkpointOf(const char* line);

// Every checkpoint of the file in order; none when it cannot be opened.
std::vector<Checkpoint> readCheckpoints(const std::string& path);

}  // namespace vesk

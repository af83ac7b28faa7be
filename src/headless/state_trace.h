// The state trace of a headless run (VESK_STATE_TRACE, VESK_STATE_CAM): one
// line a game frame of the game's state, and of its camera, counted from
// the frame at which the game proper began, so that two runs, or a run and
// the replay of its gun input, can be compared line by line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vesk {

namespace game {
class Runtime;
}  // namespace game

struct StateTrace {
  std::int64_t gameFrame0 = -1;  // the frame counter at the game proper's first frame
  std::string tracePath, camPath;
  int digits = 2;  // decimals of the objects' positions
  std::FILE* out = nullptr;
  std::FILE* camOut = nullptr;
  bool opened = false, camOpened = false;

  // Reads VESK_STATE_TRACE, VESK_STATE_CAM and VESK_STATE_DIGITS.
  void configure();
  // After each tick (frameBefore: the counter before it): the game proper's
  // first frame found, then a line into each open file.
  void step(game::Runtime& rt, std::uint64_t frameBefore);
  // The trace's line of the frame (without the camera's) and the camera's
  // lines; camHomes adds its H line, allTasks lists every task in it.
  std::string line(game::Runtime& rt) const;
  std::string camLines(game::Runtime& rt, bool camHomes, bool allTasks) const;
  void close();
};

}  // namespace vesk

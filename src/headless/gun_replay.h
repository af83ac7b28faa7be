// The gun replay of a headless run (VESK_GUN_REPLAY): player 1's gun pulled
// at listed frames of the game proper, at a point of the screen or off it,
// so that a recorded or hand-made sequence of shots plays again and two
// runs' state traces can be compared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk {

namespace game {
class Runtime;
}  // namespace game

// One shot: the trace frame (0 is the game proper's first frame), the
// point in the gun input's screen units, and whether it hits the screen
// (1) or pulls the gun off it (anything else).
struct GunReplayEvent {
  std::int64_t frame = 0;
  float x = 0, y = 0;
  std::int32_t onScreen = 0;
};

// The largest replay file read: far beyond any game's worth of shots.
constexpr std::uintmax_t kGunReplayMaxBytes = 64u << 20;

struct GunReplay {
  std::vector<GunReplayEvent> events;  // in file order
  std::size_t next = 0;                // the first event not passed yet
  int livesMin = 0;                    // VESK_LIVES_MIN: player 1's lives kept at least this

  // Reads a replay text: four numbers an event (frame, x, y, on-screen)
  // separated by white space. Reading stops at the first text that is not
  // an event, or a point that is not a finite number; the events before it
  // stay. The number of events read; a message in `error` when the text
  // stopped early.
  std::size_t parse(const std::string& text, std::string& error);
  // Loads VESK_GUN_REPLAY: false, doing nothing, when it is unset or empty.
  // Otherwise prints "gun replay PATH: N events" (0 for a file that cannot
  // be read, with a line saying why) and returns true.
  bool load(const char* path, std::FILE* out);
  // The input of one tick: both front seats' guns let go, player 1's lives
  // kept up, and at the event of the frame this tick makes, player 1's shot.
  // gameFrame0 is the frame counter at which the game proper began (-1 not
  // yet), frameBefore the counter before this tick.
  void step(game::Runtime& rt, std::int64_t gameFrame0, std::uint64_t frameBefore);
};

}  // namespace vesk

// The placement variants of the four-player cut scenes: a variant (letters B
// to H) gives each extra body a seat text, read into a SeatPlan.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vesk::game {

// One extra body's placement in a variant.
struct SeatPlan {
  bool on = false;
  int src = -1;     // 0 player 1's body, 1 player 2's, -1 the seat's own
  int delay = 0;    // records behind the current one
  int hold = -1;    // the record to freeze at; -1 follows with the delay
  int from = 0;     // first record at which the seat shows
  int until = 0x40000000;
  int cam = -1;     // the record whose camera fixes the offsets; -1 the shot's first
  float out = 0;    // sideways, on the outer side of the source body
  float up = 0;
  float away = 0;   // away from the camera
  float yaw = 0;    // degrees about the body's up axis
  bool fix = false;  // offsets from one fixed camera, level, apart from the others
  float gap = 7.0f;  // the distance a fixed body keeps from the others
  std::vector<int> hide;  // shots in which the seat shows nothing
  bool world = false;     // the offset is (wx, 0, wz) in the world
  float wx = 0, wz = 0;
  bool mirror = false;
  bool operator==(const SeatPlan&) const = default;
};

// Reads a seat text: comma-separated tokens ("off", "fix", "mirror",
// "key:value"); any token shows the seat.
SeatPlan parseSeat(const std::string& text);

// A built-in variant of a scene: body 3's seat text, a bar, body 4's.
struct SceneVariant {
  int scene;
  int letter;
  const char* text;
};
extern const std::array<SceneVariant, 86> kVariants;

}  // namespace vesk::game

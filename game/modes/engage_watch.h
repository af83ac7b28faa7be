// The engagement watch of survival and horde: it notices creatures that the
// common enemy routine never brings to the players (their AI does not run,
// they sit in a state the AI does not act on, or they stop getting nearer
// their target) and sends them away through the game's own removal routine,
// so that such a creature cannot hold up a wave for ever.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

class Runtime;

struct EngageWatch {
  // Frames without progress before a creature counts as stuck.
  static constexpr std::uint64_t kStuckFrames = 300;

  // One creature seen: its task and identity word, the nearest it came to
  // its target since the last reset, and the frame of that progress.
  struct E {
    std::uint32_t task = 0;
    std::uint32_t serial = 0;
    float nearest = 1.0e9f;
    std::uint64_t sinceFrame = 0;
  };

  // Creatures sent away; the owners count them.
  std::int32_t sentAway = 0;
  // The creatures seen, in the order first seen.
  std::vector<E> entries;

  // Empty while the creature is fine or has not been stuck for 300 frames;
  // otherwise why it is stuck (and that again on every call until it makes
  // progress).
  std::string check(const Runtime& runtime, std::uint32_t task, std::uint32_t serial);
  // Sends the creature away: the game removes it at its next run.
  static void retire(Runtime& runtime, std::uint32_t task);
  // Drops every entry of a task, whatever its serial.
  void forget(std::uint32_t task);
};

}  // namespace vesk::game

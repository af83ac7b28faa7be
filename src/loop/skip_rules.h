// When a cut-scene may be skipped: at all (a trigger pull while shots are
// not live), and by holding fire (the hold-to-skip), read from the game's
// mode words and the letterbox bars.
#pragma once

#include <cstdint>

namespace vesk {
namespace port {
class Mem;
}  // namespace port
struct MainLoop;

// The bit of the game's mode flags that keeps a hold from skipping.
constexpr std::uint8_t kHoldBlockedFlag = 0x20;

// What of the session keeps a skip away: an online game, the attract, the
// cut-scene viewer; for the hold-to-skip also its setting, the typing mode
// (which ignores the game's own skip word) and a reward scene.
struct SkipFacts {
  bool online = false, attract = false, viewer = false;
  bool holdSkip = false, typing = false, reward = false;
};

// A cut-scene of the game itself plays: mode 4, shots not live, the
// letterbox bars showing.
bool canSkipCutscene(port::Mem& mem, int letterbox, const SkipFacts& f);
// The hold-to-skip also needs its setting, no reward scene, the game's skip
// word clear (but in the typing mode) and the mode flags' bit 0x20 clear.
bool canHoldSkip(port::Mem& mem, int letterbox, const SkipFacts& f);
// The session's reward flag after a tick: set while the letterbox byte is
// 5, kept until it becomes 2 or the game leaves mode 4.
bool rewardSceneAfter(bool reward, port::Mem& mem);

// The two tests over the running loop and its game.
bool canSkipCutscene(const MainLoop& l);
bool canHoldSkip(const MainLoop& l);

}  // namespace vesk

// The input test's fields of the second game's later stretches: the
// opening's cut-scene script, the window edges with touch, pen and mouse,
// the shot flash and light-gun aids, Photo Mode, the start checks and the
// pad and binding case runners.
#pragma once

#include <cstdint>

namespace vesk {

struct LaterGameFields {
  // The checks the pad and binding self-tests recorded.
  int padCases = 0, bindCases = 0;
  // The music setting before the M key in play.
  std::uint8_t musicWas = 0;
  // The window-edges series runs (it checks the reload sound once a window
  // size); player 1's reloads and the reload sound's cues at its block's start.
  bool edgeSeries = false;
  int edgeReloadBase = 0;
  std::uint64_t edgeSoundBase = 0;
  // The live Shot Flash setting while the flash series forces it on.
  int savedFlash = 0;
  // Photo Mode's start: the game-frame counter, the state hash and player
  // 1's shots.
  std::uint64_t photoFrame = 0, photoHash = 0;
  int photoShots = 0;
  // The opening's cut-scene script: the wait count when its phase began, and
  // the passes with a ring, a skip or an allowed skip where none may be.
  int openingMark = 0;
  int ringFrames = 0;
};

}  // namespace vesk

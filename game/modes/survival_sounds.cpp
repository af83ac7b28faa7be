// Survival's sounds: its own folder of sound files, and the silence of the
// lead-in, whose last music start is kept for the arena's start.
#include <string>

#include "game/audio/audio.h"
#include "game/modes/survival.h"
#include "game/modes/weapon_defs.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

std::string survivalSoundDir() {
  static const std::string dir = modeDataDir("survival");
  return dir;
}

bool Runtime::survival_cue(U code) {
  if (survival.state != 1) return false;
  if (audio && audio->isMusicStart(code)) survivalMusic = code;
  return true;
}

}  // namespace vesk::game

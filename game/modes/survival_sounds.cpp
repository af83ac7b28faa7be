// Survival's sounds: its own folder of sound files, and the silence of the
// lead-in, whose last music start is kept for the arena's start.
#include <mutex>
#include <optional>
#include <string>

#include "game/audio/audio.h"
#include "game/modes/survival.h"
#include "game/modes/weapon_defs.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

namespace {

// The folder once found; a mutex, for games may run on more than one thread.
struct SoundDir {
  std::mutex lock;
  std::optional<std::string> dir;
};
SoundDir& soundDir() {
  static SoundDir kept;
  return kept;
}

}  // namespace

std::string survivalSoundDir() {
  SoundDir& kept = soundDir();
  const std::lock_guard<std::mutex> hold(kept.lock);
  if (!kept.dir) kept.dir = modeDataDir("survival");
  return *kept.dir;
}

void forgetSurvivalSoundDir() {
  SoundDir& kept = soundDir();
  const std::lock_guard<std::mutex> hold(kept.lock);
  kept.dir.reset();
}

bool Runtime::survival_cue(U code) {
  if (survival.state != 1) return false;
  if (audio && audio->isMusicStart(code)) survivalMusic = code;
  return true;
}

}  // namespace vesk::game

// The typing mode's three sounds (a correct key, a wrong key, a finished
// word): each from its own WAV file where a data root has one, else from
// the PC edition's cue that the settings name for it.
#include <cstdio>
#include <cstdlib>

#include "game/audio/audio.h"
#include "game/typing/typing.h"

namespace vesk::game {
namespace {

bool soundsMuted() {
  static const bool muted = std::getenv("VESK_QWEL_NOSOUND") != nullptr;
  return muted;
}
bool listCues() {
  static const bool on = std::getenv("VESK_QWEL_SOUNDLIST") != nullptr;
  return on;
}

// Kinds of a cue row that play a sample, which the extra-sound player can
// cut a stand-in from.
constexpr int kSampleRow = 1, kFileRow = 4;

}  // namespace

void Typing::soundTo(Audio* audio, const std::string& name) {
  if (soundsMuted() || audio == nullptr || !config.sounds) return;
  int row = config.dingCue;
  float volume = config.dingVolume;
  if (name == "key") {
    row = config.keyCue;
    volume = config.keyVolume;
  } else if (name == "miss") {
    row = config.missCue;
    volume = config.missVolume;
  }
  if (listCues() && reportedSounds.insert("#list").second) audio->reportCues(config.soundPeak);

  const auto dir = soundDirs.find(name);
  const std::string folder = dir == soundDirs.end() ? std::string("data/typing") : dir->second;
  const bool inTable = row >= 0 && std::size_t(row) < audio->cues.size();
  const int kind = inTable ? audio->cues[std::size_t(row)].kind : 0;
  const bool passRow = kind == kSampleRow || kind == kFileRow;
  const bool played =
      audio->playExtra(folder, name, passRow ? row : -1, 1.0f, 1.0f, volume, config.soundPeak);
  if (!passRow && !played && row >= 0) audio->pcCue(row);

  if (!reportedSounds.insert(name).second) return;
  std::string source;
  if (played && audio->extraSource(name) == "file") {
    source = folder;
    source.append("/").append(name).append(".wav");
  } else if (played) {
    source = "PC cue " + std::to_string(row);
  } else if (row < 0) {
    source = "none";
  } else {
    source = "PC cue " + std::to_string(row);
    source.append(" (").append(audio->describe(row)).append(")");
  }
  std::printf("QWEL sound %s: %s\n", name.c_str(), source.c_str());
}

}  // namespace vesk::game

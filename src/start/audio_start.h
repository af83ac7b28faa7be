// The session's audio output (re)started before a game boots: the Spanish
// voices and texture pages, the sound settings, the device or a WAV capture,
// and the emulated arcade sound board or the PC edition's sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/start/ticks.h"

namespace vesk {
namespace game {
class Audio;
}
struct Startup;

// The sound board's program and sample images: read on the first start that
// needs them and kept for the session, so a later start of the board reads
// no file.
struct SoundImages {
  std::vector<std::uint8_t> program, samples;
};

// The session's sound images, read from the region files or the ROM set
// the first time they are asked for; false with the reason in error.
bool soundImagesRead(Startup& s, std::string& error);

// Starts the sound board of `audio` from the session's images, read on the
// first start that needs them; false with the reason in error.
bool startBoardFromRoms(Startup& s, game::Audio& audio, std::string& error);

// Starts the audio of the PC folder; the session's audio-running flag then
// says whether an output is open. clock: what decides the game's tick rate
// besides the game-speed setting.
void startAudio(Startup& s, const std::string& pcFolder, const TickClock& clock);

}  // namespace vesk

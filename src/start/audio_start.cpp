/*
 * Rebuilds the session's sound from its settings at every startAudio call. Voices, texture pages
 * and chip are set before the output opens, gains and WAV capture after it, and the sound board
 * comes last. A failed init ends the start without sound, while a failed board only leaves the PC
 * sound in use.
 */
#include "src/start/audio_start.h"

#include <SDL3/SDL.h>

#include "assets/vmc.h"
#include "audio/sound_board.h"
#include "game/audio/audio.h"
#include "game/checks/spanish_release.h"
#include "lang/language.h"
#include "src/start/dev_switches.h"
#include "src/start/sound_roms.h"
#include "src/start/startup.h"

namespace vesk {

bool soundImagesRead(Startup& s, std::string& error) {
  SoundImages& images = s.soundImages;
  // A filled program image stands for both images. While it is empty, each call tries the load
  // again.
  return !images.program.empty() ||
         loadSoundRoms(s.run.regions, s.settings.arcade, images.program, images.samples, error);
}

bool startBoardFromRoms(Startup& s, game::Audio& audio, std::string& error) {
  if (!soundImagesRead(s, error)) return false;
  return audio.startBoard(s.soundImages.program, s.soundImages.samples, error);
}

void startAudio(Startup& s, const std::string& pcFolder, const TickClock& clock) {
  game::Audio& audio = *s.audio;
  const game::LaunchConfig& c = s.settings;
  if (s.audioRunning) audio.shutdown();
  // Cleared before init, so the early return on a failure leaves no stale true.
  s.audioRunning = false;
  audio.musicNumbering = c.musicnumbering;
  // The package's own data/music is one of the places its tracks are found.
  audio.packageDir = s.root;

  const std::string& lang = lang::code();
  const std::string voices =
      game::spanishVoiceOn(c.voice, lang) ? game::spanishVoiceDir(pcFolder, c.spanishpc, s.root) : "";
  // Also called with an empty folder, so a restart with the voices off replaces the earlier
  // choice.
  audio.setVoiceDir(voices);
  setPcSpanishTextures(game::spanishTextureVmc(lang, pcFolder, c.spanishpc, s.root));
  if (const std::string pages = pcSpanishTextures(); !pages.empty())
    SDL_Log("[files] the Spanish texture text pages from %s", pages.c_str());
  audio.reloadVoice = c.reloadvoice;
  audio::vesk_scsp_set_chip(c.soundchip);
  if (!voices.empty())
    SDL_Log("[sound] the Spanish voices (Castilian Spanish, Spain) from %s", voices.c_str());

  // A frame count, mute or a WAV path each keeps the device closed, yet init still runs.
  const bool openDevice = s.run.frames == -1 && !s.run.mute && s.run.audioWav.empty();
  std::string error;
  if (!audio.init(pcFolder, openDevice, error)) {
    SDL_Log("no sound: %s", error.c_str());
    return;
  }
  s.audioRunning = true;
  // A volume of 100 gives a gain of 0.8 here and 0.6 for music; 50 gives 0.4 and 0.3.
  audio.sfxGain = static_cast<float>(c.sfxvolume * 0.8 / 100);
  audio.musicGain = static_cast<float>(c.musicvolume * 0.6 / 100);
  audio.musicOn = c.music != 0;
  const double rate = gameTickHz(c.gamespeed, clock);
  audio.wavFps = rate > 1 ? rate : 60;
  audio.traceSound = devSwitch("VESK_TRACE_SOUND") != nullptr;
  if (!s.run.audioWav.empty() && !audio.openWav(s.run.audioWav, error))
    SDL_Log("no WAV output: %s", error.c_str());

  if (c.sound == 2) {
    audio.stopBoard();
    return;
  }
  // A failed openWav may have left its message here.
  error.clear();
  if (startBoardFromRoms(s, audio, error))
    SDL_Log("[sound] the arcade sound board (68000 + SCSP)");
  else
    SDL_Log("[sound] the PC sound (arcade sound board: %s)", error.c_str());
}

}  // namespace vesk

// The menus' arcade songs on the emulated sound board. The board may be
// idle while the menus run (the PC sounds chosen, or the board stopped for
// the jukebox), so a song starts it on demand; the song that the menus then
// own stops the board again when it ends.
#include <SDL3/SDL.h>

#include <string>

#include "game/audio/audio.h"
#include "src/start/arcade_choice.h"
#include "src/start/audio_start.h"
#include "src/menus/menu_music.h"
#include "src/start/startup.h"

namespace vesk {
namespace {

// The board is reset by the silencing; its first command waits this long.
constexpr std::uint64_t kSongDelayNs = 250'000'000;

// Starts the board from the session's sound ROM images, read on the first
// start that needs them; false with the reason in error.
bool startBoardForSong(Startup& s, std::string& error) {
  if (s.run.regions.empty()) chooseArcadeRoms(s, error);
  std::string why;
  if (startBoardFromRoms(s, *s.audio, why)) return true;
  // The choice's reason, when it failed, says more than the missing files.
  if (error.empty()) error = why;
  return false;
}

}  // namespace

void playMenuSong(MenuMusic& music, Startup& s, std::uint32_t code, std::uint64_t now) {
  music.audio = s.audio.get();
  music.stop();
  if (!s.audioRunning || !music.audio || s.settings.music == 0) return;
  game::Audio& audio = *music.audio;
  if (!audio.boardOn) {
    std::string error;
    if (!startBoardForSong(s, error)) {
      SDL_Log("menu music: no arcade sound board (%s)", error.c_str());
      return;
    }
    music.boardStarted = true;
  }
  audio.stopMusic();
  audio.stopAll();
  audio.resetBoard();
  music.playing = true;
  music.due = code;
  music.dueAt = now + kSongDelayNs;
}

}  // namespace vesk

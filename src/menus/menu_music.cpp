/*
 * Picks what a front-end sound cue plays and looks after an arcade song on the sound board. cue()
 * tries the PC edition's own cue first and falls back to playSong where a track cannot play. The
 * playing, boardStarted and due fields, set by playSong's wiring, are what tick() and stop() act
 * on.
 */
#include "src/menus/menu_music.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>

#include "game/audio/audio.h"

namespace vesk {
namespace {

// The PC edition's cue rows that are the menus' songs.
constexpr std::array<int, 9> kSongCues = {8, 9, 10, 12, 14, 16, 19, 21, 22};
constexpr int kTrackCue = 3, kStopCue = 5;
constexpr int kFirstArcadeCue = 1000;
constexpr std::uint32_t kArcadeSongs = 0xA01000;

bool songCue(int cue) { return std::find(kSongCues.begin(), kSongCues.end(), cue) != kSongCues.end(); }

}  // namespace

void MenuMusic::cue(int cue) {
  if (audio && audio->traceSound) SDL_Log("[sound] front end: PC cue %d %s", cue, audio->describe(cue).c_str());
  const auto playArcade = [this](std::uint32_t code) {
    if (playSong) playSong(code);
  };
  if (cue >= kFirstArcadeCue) {
    // Cue 1002 becomes code 0xA01002. This needs no audio object here, so it comes before the null
    // check.
    playArcade(kArcadeSongs + static_cast<std::uint32_t>(cue - kFirstArcadeCue));
    return;
  }
  if (!audio) return;
  if (cue < 0) {
    audio->pcCue(cue);
    return;
  }
  // Cue 8 maps to 0xA01000 and cue 22 to 0xA0100E. The value means something only for cues 8 to
  // 22, the only ones that use it below.
  const std::uint32_t arcadeSong = kArcadeSongs - 8 + static_cast<std::uint32_t>(cue);
  const game::Audio::Cue* row =
      static_cast<std::size_t>(cue) < audio->cues.size() ? &audio->cues[static_cast<std::size_t>(cue)] : nullptr;
  const int kind = row ? row->kind : 0;
  const bool song = songCue(cue);
  if (song) {
    if (!sound) {
      if (!silenceLogged) SDL_Log("menu music: no sound at all (the \"no sound:\" line above says why)");
      silenceLogged = true;
      return;
    }
    if (kind != kTrackCue) {
      SDL_Log("menu music: QARNE.EXE's cue %d is not a song (type %d, another version of QARNE.EXE?): the "
              "arcade's song %#x",
              cue, kind, arcadeSong);
      playArcade(arcadeSong);
      return;
    }
  }
  if (cue >= 8 && cue <= 22 && kind == kTrackCue && !audio->hasMusicTrack(row->value)) {
    SDL_Log("menu music: no CD file for track %d: the arcade's song %#x", row->value, arcadeSong);
    playArcade(arcadeSong);
    return;
  }
  // A track or stop cue ends the arcade song first, so that the two never sound together; other
  // cues leave it playing.
  if (kind == kTrackCue || kind == kStopCue) stop();
  audio->pcCue(cue);
  // A song cue that gets this far has a track row, so row is not null.
  if (song && row->value != -1 && !audio->musicPlaying()) {
    SDL_Log("menu music: the CD file for track %d did not play: the arcade's song %#x", row->value, arcadeSong);
    playArcade(arcadeSong);
  }
}

void MenuMusic::stop() {
  if (!playing) return;
  if (audio) {
    if (audio->boardOn) audio->resetBoard();
    audio->boardGain = -1.0f;
    // A board that was already running before the song is left running.
    if (boardStarted) audio->stopBoard();
  }
  playing = boardStarted = false;
  due = 0;
}

void MenuMusic::tick(int musicVolume, std::uint64_t now) {
  if (!playing || !audio) return;
  audio->boardGain = static_cast<float>(musicVolume) / 100.0f;
  if (toFile) audio->renderFrame();
  // The code goes out on the first tick at or after dueAt, and clearing it keeps it from being
  // sent again.
  if (due != 0 && now >= dueAt) {
    audio->cue(due);
    due = 0;
  }
}

}  // namespace vesk

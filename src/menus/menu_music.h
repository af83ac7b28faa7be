// The menus' music: the song of the front end's sound cues (a CD track of
// the PC edition, else the arcade's song on the sound board), kept up once
// per front-end frame and stopped before a game takes the audio.
#pragma once

#include <cstdint>
#include <functional>

namespace vesk {
namespace game {
class Audio;
}
struct Startup;

struct MenuMusic {
  game::Audio* audio = nullptr;
  bool sound = false;   // an output is open
  bool toFile = false;  // the audio writes its output to a file
  // Plays an arcade song on the board (the front end's wiring does this,
  // setting the state below).
  std::function<void(std::uint32_t code)> playSong;

  std::uint32_t due = 0;     // a sound code due at dueAt (ns), 0 none
  std::uint64_t dueAt = 0;
  bool playing = false;      // the arcade song plays
  bool boardStarted = false; // the song started the sound board
  bool silenceLogged = false;

  // The front end's sound cue: PC cues, CD-track songs with the arcade's
  // song in place of one that cannot play, arcade songs from 1000 up.
  void cue(int cue);
  // Stops the arcade song while it plays.
  void stop();
  // Once a front-end frame: the board's volume and a due code.
  void tick(int musicVolume, std::uint64_t now);
};

// Plays arcade sound code `code` as the menus' song on the sound board:
// ends the song before, starts the board when the game's audio does not use
// it (the ROM images read once a process), silences everything and queues
// the code for a quarter second after `now` (ns of the loop's clock), so
// that the board is quiet when it arrives. Nothing plays without sound or
// with the music off; a board that cannot start is logged.
void playMenuSong(MenuMusic& music, Startup& s, std::uint32_t code, std::uint64_t now);

}  // namespace vesk

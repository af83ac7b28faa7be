// The Jukebox page's action codes, which its controls, keys and pad buttons
// send and the session's jukebox carries out.
#pragma once

namespace vesk::game {

// A row, a category or a seek carry their number in the code.
enum JukeboxCode : int {
  kJukeboxPrevious = 0,
  kJukeboxPlay = 1,
  kJukeboxStop = 2,
  kJukeboxNext = 3,
  kJukeboxLoopMode = 4,
  kJukeboxSource = 5,
  kJukeboxLeave = 6,
  kJukeboxMusicDown = 7,
  kJukeboxMusicUp = 8,
  kJukeboxEffectsDown = 9,
  kJukeboxEffectsUp = 10,
  kJukeboxPageBefore = 11,
  kJukeboxPageNext = 12,
  kJukeboxFirstCategory = 20,  // + category
  kJukeboxFirstRow = 100,      // + row
  kJukeboxFirstSeek = 10000,   // + thousandths
};

}  // namespace vesk::game

// The Jukebox page in the session: the jukebox the page lists and plays,
// opened from the main menu with the menu song stopped, its catalogue built
// afresh each time, its arcade lengths measured once a run by child
// processes and picked up as they arrive; the page's record and action
// codes turned into the jukebox's operations; and the menu pass's share of
// the page (its clock, its refresh, its keys).
#pragma once

#include <cstdint>

#include "game/audio/jukebox.h"
#include "src/lengths_job.h"
#include "src/menu_keys.h"

namespace vesk {
struct FrontendWiring;
struct MenuPassHooks;

struct JukeboxWiring {
  game::Jukebox jukebox;
  LengthsJob lengths;               // started once a run, with the arcade source
  bool boardStarted = false;        // the sound board runs because the jukebox started it
  bool opened = false;              // the page was opened in this run
  std::uint64_t openedAt = 0;       // the loop's clock at the last opening
  std::uint64_t lengthsReadAt = 0;  // the clock at the last reading of the lengths files
};

// What the Jukebox page's keys need to know of the jukebox.
JukeboxView jukeboxView(const FrontendWiring& wiring);
// The menu pass's hooks of the Jukebox page over the wiring's jukebox.
void installJukeboxPass(MenuPassHooks& hooks, FrontendWiring& wiring);

}  // namespace vesk

// The Jukebox page in the session: the jukebox the page lists and plays,
// opened from the main menu with the menu song stopped, its catalogue built
// afresh each time, its arcade lengths measured once a run by child
// processes and picked up as they arrive; the page's record and action
// codes turned into the jukebox's operations; and the menu pass's share of
// the page (its clock, its refresh, its keys).
#pragma once

#include <cstdint>
#include <string>

#include "game/audio/jukebox.h"
#include "src/menus/lengths_job.h"
#include "src/loop/menu_keys.h"

namespace vesk {
struct FrontendWiring;
struct MainLoop;
struct MenuPassHooks;

struct JukeboxWiring {
  game::Jukebox jukebox;
  LengthsJob lengths;               // started once a run, with the arcade source
  bool boardStarted = false;        // the sound board runs because the jukebox started it
  bool opened = false;              // the page was opened in this run
  std::uint64_t openedAt = 0;       // the loop's clock at the last opening
  std::uint64_t lengthsReadAt = 0;  // the clock at the last reading of the lengths files
};

// VESK_JUKEBOX_SHOT: "source,category,track[,frames[,file]]" ("arcade" or
// the PC sounds; 60 frames when fewer than four fields; the file under the
// settings folder by default). The page opens on that track, and its
// picture after that many frames of the page ends the run.
struct JukeboxShot {
  int source = game::Jukebox::kPc, category = 0, track = 0, frames = 60;
  std::string file;
  int seen = -1;  // frames of the page since it opened; -1 before
  bool operator==(const JukeboxShot&) const = default;
};
JukeboxShot parseJukeboxShot(const std::string& value, const std::string& settingsFolder);
// One menu frame of the shot (page: the page shown): the page opened with
// the track playing, then on the wanted frame of the page its picture, the
// line and the end of the run; without a Jukebox (no sound) the run ends
// with code 1, as it does when the picture cannot be written.
void jukeboxShotFrame(JukeboxShot& shot, FrontendWiring& wiring, MainLoop& l, int page);

// What the Jukebox page's keys need to know of the jukebox.
JukeboxView jukeboxView(const FrontendWiring& wiring);
// The menu pass's hooks of the Jukebox page over the wiring's jukebox.
void installJukeboxPass(MenuPassHooks& hooks, FrontendWiring& wiring);

}  // namespace vesk

// The jukebox's command-line runs: --jukebox-lengths measures the arcade
// lengths of one part (a child of the menus' lengths job), --jukebox-test
// plays every entry offline and reports what was heard.
#pragma once

#include "src/start/start_hooks.h"

namespace vesk {
class LoopClock;
struct Startup;

// The length measurement's hooks, over the jukebox's cache files.
void bindJukeboxTools(StartHooks& hooks);

// The jukebox self-test of --jukebox-test NAME: its own audio over the PC
// files, the arcade sound board when the ROM set gives one (its lengths
// measured first), the report and WAV files in the folder NAME. 0, 2 when
// the test found a fault, 1 when the audio cannot start or the lengths'
// children did not end within their 900 s (they are ended then). The wait
// runs on clock and the children are the program in programFolder: the
// window's clock and the program's own folder when null.
int jukeboxTestRun(Startup& s, LoopClock* clock = nullptr, const char* programFolder = nullptr);

}  // namespace vesk

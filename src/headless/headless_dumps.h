// The dumps and tallies at the end of a headless run: the last frame's draw
// list (VESK_DUMP_DRAWLIST), the game's tasks with the event and camera
// state (VESK_DUMP_TASKS), the audio's counts of what it played, and the
// table of the arcade sound codes heard (VESK_SOUND_TABLE). Each is one
// text, empty lines and all, as the report prints it.
#pragma once

#include <string>

namespace vesk {

namespace game {
class Audio;
class Runtime;
}  // namespace game

// The skin draws, the two players' bodies and the model draws.
std::string drawListDump(game::Runtime& rt);
// The event and camera state, then at most 400 tasks of the ring.
std::string taskDump(game::Runtime& rt);
// The PC cues played with their calls, the arcade codes that have no PC
// cue and the cues that had nothing to mix, each list in ascending order;
// the headings alone without an audio.
std::string soundCounts(const game::Audio* audio);
// Each arcade code heard, its calls and its PC cue.
std::string soundTable(const game::Audio& audio);

}  // namespace vesk

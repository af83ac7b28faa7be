// The typing mode across games and program runs: the one typing state and
// scripted typist of the run, the player's statistics over all games
// (qwel_stats.txt) and where each in-order text was left (qwel_text.txt),
// both in the settings folder, the most-missed words and keys for practice,
// and the start of a practice drill. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "game/typing/typing.h"
#include "game/typing/typing_drill.h"
#include "game/typing/typing_record.h"

namespace vesk {

// The typing state (none until a typing game or a practice starts) and the
// scripted typist of test and scripted runs (none in a normal game).
extern std::unique_ptr<game::Typing> gTyping;
extern std::unique_ptr<game::Typist> gTypist;
// The statistics of this run, and over all games as qwel_stats.txt holds
// them (read once a run); the part of the current game's already added.
extern game::TypingRecord gQwelSession, gQwelLife;
extern bool gQwelLifeRead;
extern game::TypingStats gQwelTaken;
// A practice drill runs (from the missed words), its time account in
// milliseconds, and whether its words are spoken.
extern bool gQwelDrill, gQwelDrillMisses, gQwelTts;
extern double gQwelDrillMs;
// The practice self-test's option value; empty in normal runs.
extern std::string gQwelPracticeTest;
// The folder, ending in "/", where the two files live: the settings folder
// when none was chosen.
extern std::string gQwelFolder;
// That folder, the settings folder once asked for when none was chosen.
const std::string& qwelFolder();

// Whether the player's two files are read and written: not in a typing
// test or scripted play (nor while their typist exists) unless
// VESK_QWEL_STATS asks for it.
bool qwelFilesKept();
// The practice material of VESK_QWEL_PRACTICE, "word,word;label": the
// words before the first ';' (empty items dropped) and the label after it
// (empty without a ';'); false, both empty, when the switch is unset.
bool qwelPracticeSwitch(std::vector<std::string>& words, std::string& label);
// The chosen pack ids: of VESK_QWEL_PACKS when set, else of the settings.
std::vector<std::string> qwelPacksFor(const game::LaunchConfig& settings);
// The in-order texts' positions kept in qwel_text.txt; none when it cannot
// be read.
std::map<std::string, std::uint64_t> qwelTextRead();
// Keeps the typing state's position in its in-order text.
void qwelTextSave();
// Reads qwel_stats.txt into the all-games record, once a run.
void qwelStatsRead();
// Adds what the current game gained since the last call to both records
// and hands qwel_stats.txt's new text to the save worker, which replaces
// the file whole off the frame.
void qwelStatsSync();
// Hands the all-games record's text to the save worker, after every save
// handed over before: the statistics page's reset goes this way, so that
// no sync queued before it can put the old totals back.
void qwelStatsSave();
// Waits until every statistics save handed over is written.
void qwelStatsWait();
// The all-games record's missed words and letters a to z, most missed first.
void qwelMisses(std::vector<std::string>& words, std::string& keys);
// Starts a practice drill run at the settings' difficulty over the word
// lists, or the dictionary file when one is named (seed 0: one from the
// clock); false, logged, when the word lists did not load.
bool qwelPracticeBegin(const game::LaunchConfig& settings, const std::string& dictionary, bool fromMisses,
                       std::uint64_t seed);

}  // namespace vesk

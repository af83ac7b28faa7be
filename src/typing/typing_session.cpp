/*
 * Carries the player's typing progress from game to game: the place reached in each in-order text,
 * and the statistics and misses over all games. Counts reach the records as differences:
 * gQwelTaken marks what was already added of the current game, and a sync adds what came since.
 * Text positions are written on the calling thread, statistics by a worker. A practice drill first
 * settles what the last game left, then starts its run and clears the mark.
 */
#include "src/typing/typing_session.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "game/typing/typing_pack.h"
#include "lang/language.h"
#include "src/start/dev_switches.h"
#include "src/start/folders.h"
#include "src/typing/typing_loop.h"
#include "util/file_io.h"
#include "util/save_worker.h"

namespace vesk {

std::unique_ptr<game::Typing> gTyping;
std::unique_ptr<game::Typist> gTypist;
game::TypingRecord gQwelSession, gQwelLife;
bool gQwelLifeRead = false;
game::TypingStats gQwelTaken;
bool gQwelDrill = false, gQwelDrillMisses = false, gQwelTts = false;
double gQwelDrillMs = 0;
std::string gQwelPracticeTest;
std::string gQwelFolder;

namespace {

std::string textFile() { return qwelFolder() + "qwel_text.txt"; }
std::string statsFile() { return qwelFolder() + "qwel_stats.txt"; }

// The statistics' durable saves, flushed to the disk around the rename, on
// a thread of their own: the flush costs about a frame.
SaveWorker& statsSaves() {
  static SaveWorker saves(Flush::Durable);
  return saves;
}

}  // namespace

bool qwelFilesKept() {
  return (!gTypist && !gQwelTest && !gQwelPlay) || devSwitchOn("VESK_QWEL_STATS");
}

bool qwelPracticeSwitch(std::vector<std::string>& words, std::string& label) {
  words.clear();
  label.clear();
  const char* given = devSwitch("VESK_QWEL_PRACTICE");
  if (given == nullptr) return false;
  const std::string_view value(given);
  const std::size_t semicolon = value.find(';');
  if (semicolon != std::string_view::npos) label = value.substr(semicolon + 1);
  // Without a ';' the position is npos and substr takes the whole value. "bat,,door;doors" gives
  // the words bat and door and the label doors.
  std::istringstream items{std::string(value.substr(0, semicolon))};
  for (std::string item; std::getline(items, item, ',');)
    if (!item.empty()) words.push_back(item);
  return true;
}

const std::string& qwelFolder() {
  if (gQwelFolder.empty()) gQwelFolder = cacheDir();
  return gQwelFolder;
}

std::vector<std::string> qwelPacksFor(const game::LaunchConfig& settings) {
  const char* chosen = devSwitch("VESK_QWEL_PACKS");
  return game::typingPackIds(chosen != nullptr ? std::string(chosen) : settings.qwel_packs);
}

std::map<std::string, std::uint64_t> qwelTextRead() {
  std::map<std::string, std::uint64_t> positions;
  std::string text;
  if (readWholeFile(textFile(), text) != ReadResult::Ok) return positions;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The last '=' splits the line, so a key may hold one itself: "a=b=7" is key "a=b" at 7. Lines
    // without a key are skipped.
    const auto eq = line.rfind('=');
    if (eq == std::string::npos || eq == 0) continue;
    const char* digits = line.c_str() + eq + 1;
    while (*digits == ' ' || *digits == '\t') ++digits;
    std::uint64_t position = 0;
    // Reading stops at the first character that is no digit: "12x" gives 12, and no digits give 0.
    for (; *digits >= '0' && *digits <= '9'; ++digits) position = position * 10 + std::uint64_t(*digits - '0');
    positions[line.substr(0, eq)] = position;
  }
  return positions;
}

void qwelTextSave() {
  if (!gTyping || gTyping->textKey.empty() || !qwelFilesKept()) return;
  // The file is read again so that the other texts' positions are written back along with this
  // one.
  auto positions = qwelTextRead();
  // A text not listed yet stands at 0.
  std::uint64_t& saved = positions[gTyping->textKey];
  // An unchanged position costs no write, but a missing file is still made, even for a text
  // standing at 0.
  if (saved == gTyping->textPos && fileExists(textFile())) return;
  saved = gTyping->textPos;
  std::string out;
  for (const auto& [id, position] : positions) out.append(id).append("=").append(std::to_string(position)).append("\n");
  std::string error;
  if (!replaceFile(textFile(), out, error)) SDL_Log("Keyfright 0: %s", error.c_str());
}

void qwelStatsRead() {
  if (gQwelLifeRead) return;
  gQwelLife.load(statsFile());
  // Set whatever load came to. A second load could bring back a file that the worker has not
  // replaced yet, and lose newer totals.
  gQwelLifeRead = true;
}

void qwelStatsSync() {
  if (!gTyping || !qwelFilesKept()) return;
  // Comes before the early return below, so the position is kept even when no count has changed.
  qwelTextSave();
  qwelStatsRead();
  const game::TypingStats now = gTyping->stats;
  if (now.letters == gQwelTaken.letters && now.misses == gQwelTaken.misses && now.words == gQwelTaken.words) return;
  // The session's add gets a copy of the mark, so that the all-games add still measures from the
  // same point: with 100 letters taken and 130 now, both gain 30.
  game::TypingStats taken = gQwelTaken;
  gQwelSession.add(now, taken);
  gQwelLife.add(now, gQwelTaken);
  qwelStatsSave();
}

void qwelStatsSave() { statsSaves().save(statsFile(), gQwelLife.text()); }

void qwelStatsWait() { statsSaves().finish(); }

void qwelMisses(std::vector<std::string>& words, std::string& keys) {
  qwelStatsRead();
  std::vector<std::pair<std::string, std::uint32_t>> missed(gQwelLife.wordMisses.begin(), gQwelLife.wordMisses.end());
  std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  words.clear();
  for (auto& [word, count] : missed) words.push_back(word);
  std::string letters;
  for (char c = 'a'; c <= 'z'; ++c)
    if (gQwelLife.keyMisses[std::uint8_t(c)] != 0) letters += c;
  // Equal counts keep their alphabetical order: a missed 2 times, e and t 5 times each, gives
  // "eta".
  std::stable_sort(letters.begin(), letters.end(), [](char a, char b) {
    return gQwelLife.keyMisses[std::uint8_t(a)] > gQwelLife.keyMisses[std::uint8_t(b)];
  });
  keys = letters;
}

bool qwelPracticeBegin(const game::LaunchConfig& settings, const std::string& dictionary, bool fromMisses,
                       std::uint64_t seed) {
  if (!gTyping) gTyping = std::make_unique<game::Typing>();
  game::Typing& t = *gTyping;
  // Saved before load, after which textKey and textPos are those of the newly loaded text.
  qwelTextSave();
  std::string error;
  if (!t.load(lang::dataDirs(), error, dictionary, qwelPacksFor(settings))) {
    SDL_Log("Keyfright 0 Practice: %s", error.c_str());
    return false;
  }
  // The kept position goes back before qwelStatsSync, which saves textPos too and could otherwise
  // write the freshly loaded one over it.
  if (!t.textKey.empty()) {
    const auto positions = qwelTextRead();
    if (const auto kept = positions.find(t.textKey); kept != positions.end()) t.textPos = kept->second;
  }
  qwelStatsSync();
  // Setting the lowest bit keeps the clock's seed from being 0: 1000 ms gives 1001. Clearing the
  // mark afterwards relies on the new run counting from zero.
  t.start(std::clamp(settings.difficulty, 0, 4), seed != 0 ? seed : (SDL_GetTicks() | 1));
  gQwelTaken = {};

  std::vector<std::string> words;
  std::string label;
  // The switch's words take the place of the recorded misses, but only in a drill from misses;
  // otherwise they are dropped. The label is not passed on.
  if (!qwelPracticeSwitch(words, label) && fromMisses) qwelMisses(words, label);
  if (!fromMisses) words.clear();
  t.setPractice(words, "");
  t.mutators = {};
  t.drillStart(fromMisses);
  // Reached only once the lists have loaded, so a failed start leaves the drill's flags as they
  // were.
  gQwelDrill = true;
  gQwelDrillMisses = fromMisses;
  gQwelDrillMs = 0;
  gQwelTts = (settings.qwel_tts != 0 || devSwitchOn("VESK_QWEL_TTS")) && gQwelPracticeTest.empty();
  SDL_Log("Keyfright 0 Practice: %s, %d words%s", t.drillFromMisses ? "your misses" : "the word packs",
          t.drillTotal, fromMisses && !t.drillFromMisses ? " (no misses yet: the word packs)" : "");
  return true;
}

}  // namespace vesk

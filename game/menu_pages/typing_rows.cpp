// The typing mode's pages: its options, the word packs, the game variants,
// the typing statistics with their reset, and the results of a practice
// drill.
#include <cstdio>
#include <utility>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/typing/typing.h"
#include "game/typing/typing_pack.h"
#include "game/typing/typing_record.h"
#include "lang/language.h"
#include "util/tts.h"

namespace vesk::game {
namespace {

// The id that stands for the game's own words in the qwel_packs setting; packSummary and packRow
// compare against it.
constexpr const char* kBuiltin = "builtin";
// The floated-off words listed on the practice results, about this long.
constexpr std::size_t kLostListChars = 40;
constexpr const char* kKeysHelp = "The letters you should have typed when you missed, most first";
constexpr const char* kWordsHelp = "The prompts you missed letters in most often";
constexpr const char* kStatsHelp =
    "This session: since the game started. All games: kept in the settings folder (qwel_stats.txt)";

const char* onOff(bool on) { return on ? "On" : "Off"; }

// A row showing "On" or "Off" that flips `flag` and then reports the change.
Frontend::Extra& toggle(Rows& rows, const char* label, std::uint8_t& flag, const char* help,
                        const std::function<void()>& changed) {
  // Both callbacks keep a reference to `flag`, so the setting must outlive the row. Any non-zero
  // value reads "On" and goes to 0 at the next click, which leaves only 0 or 1 stored.
  Frontend::Extra& row = addRow(
      rows, label, [&flag] { return std::string(onOff(flag != 0)); },
      [&flag, changed] {
        flag = flag != 0 ? 0 : 1;
        if (changed) changed();
      },
      help);
  row.items = {"Off", "On"};
  return row;
}

// A display-only row.
Frontend::Extra& info(Rows& rows, std::string label, std::function<std::string()> value, std::string help) {
  // The action is an empty function rather than none, and the row takes no arrows.
  Frontend::Extra& row = addRow(rows, std::move(label), std::move(value), [] {}, std::move(help));
  row.noArrows = true;
  return row;
}

// The first id is read without a test, so this counts on typingPackIds giving at least one id for
// whatever the setting holds, an empty one included.
std::string packSummary(const std::string& setting) {
  const auto ids = typingPackIds(setting);
  if (ids.size() >= 2) return "Mixed";
  return ids[0] == kBuiltin ? "Built-in Words" : ids[0];
}

// Has to name every variant of the Mutators page: one left out here would leave the "Mutators" row
// at "Off" while that variant is on.
bool anyVariant(const TypingMutators& m) {
  return m.longWords || m.shortWords || m.oneLife || m.noBackspace || m.doubleSpeed || m.reversed;
}

std::string orNone(std::string text, const char* none) { return text.empty() ? std::string(none) : text; }

// `format` must take exactly one double. Text beyond 31 characters is cut off by snprintf.
std::string number(const char* format, double v) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// A pack's row: on while its id is chosen; the last chosen one stays.
void packRow(Rows& rows, LaunchConfig& config, const std::function<void()>& changed, const std::string& id,
             const std::string& label, const std::string& help) {
  Frontend::Extra& row = addRow(
      rows, label,
      [&config, id] {
        // The setting is parsed at each read instead of being kept in the row, so all pack rows
        // follow a change made by one of them.
        const auto ids = typingPackIds(config.qwel_packs);
        return std::string(onOff(std::find(ids.begin(), ids.end(), id) != ids.end()));
      },
      [&config, changed, id] {
        auto ids = typingPackIds(config.qwel_packs);
        const auto at = std::find(ids.begin(), ids.end(), id);
        // An id not yet chosen is added at the end; a chosen one is removed only while another
        // remains. With "builtin" and "a" chosen, a click on "a" leaves "builtin", and a click on
        // "builtin" then changes nothing, though the setting is still written back and the change
        // reported.
        if (at == ids.end())
          ids.push_back(id);
        else if (ids.size() >= 2)
          ids.erase(at);
        config.qwel_packs = typingPackCsv(ids);
        if (changed) changed();
      },
      help);
  row.items = {"Off", "On"};
  row.rawLabel = id != kBuiltin;
}

void mutatorRow(Rows& rows, LaunchConfig& config, const std::function<void()>& changed, const char* label,
                bool TypingMutators::*flag, const char* help) {
  // `flag` is a pointer to member, so one function serves every variant. The setting itself stays
  // text: each read parses it, and each click parses, flips one flag and writes the text again.
  Frontend::Extra& row = addRow(
      rows, label, [&config, flag] { return std::string(onOff(TypingMutators::parse(config.qwel_mutators).*flag)); },
      [&config, changed, flag] {
        TypingMutators m = TypingMutators::parse(config.qwel_mutators);
        m.*flag = !(m.*flag);
        // Long and short words exclude each other: switching one on switches the other off.
        // Switching one off leaves the other as it is, so both can be off.
        if (flag == &TypingMutators::longWords && m.longWords) m.shortWords = false;
        if (flag == &TypingMutators::shortWords && m.shortWords) m.longWords = false;
        config.qwel_mutators = m.csv();
        if (changed) changed();
      },
      help);
  row.items = {"Off", "On"};
}

}  // namespace

// Five letters count as one word: 250 letters in 60000 ms are 50 words in one minute. The negated
// test also sends a NaN time to 0, which `typingMs <= 0` would let through.
float typingWpm(std::uint32_t letters, double typingMs) {
  if (!(typingMs > 0)) return 0;
  return float(letters) / 5 / float(typingMs / 60000.0);
}

float typingAccuracy(std::uint32_t letters, std::uint32_t misses) {
  // The sum is made in 64 bits, since two large 32-bit counts could wrap. With no keys at all the
  // accuracy is 100; 95 letters and 5 misses give 95.
  const std::uint64_t keys = std::uint64_t(letters) + misses;
  return keys == 0 ? 100.0f : float(letters) * 100 / float(keys);
}

std::string typingTime(double typingMs) {
  // Fractions of a second are dropped. 125000 ms are 125 s and read "2 min 05 s"; from 3600 s on
  // the seconds go too, so 3725000 ms read "1 h 02 min".
  const long long s = static_cast<long long>(typingMs / 1000), m = s / 60;
  char text[48];
  if (s <= 3599)
    std::snprintf(text, sizeof text, "%lld min %02lld s", m, s - 60 * m);
  else
    std::snprintf(text, sizeof text, "%lld h %02lld min", m / 60, m % 60);
  return text;
}

// The rows keep references to `config` and `pages`, so both must outlive them; `changed` is copied
// into each toggle. As `pages` is not copied, a click runs the page opener it holds at that
// moment, and does nothing if that one is empty.
Rows qwelMenuRows(LaunchConfig& config, std::function<void()> changed, const TypingPages& pages) {
  Rows rows;
  toggle(rows, "Live WPM / Accuracy", config.qwel_live,
         "Your words per minute and accuracy so far, under PERFECT, while you type", changed);
  toggle(rows, "Practice Your Misses", config.qwel_practice,
         "The words and keys you missed most (your statistics) come up more often in your next games", changed);
  addRow(
      rows, "Word Packs", [&config] { return packSummary(config.qwel_packs); },
      [&pages] {
        if (pages.packs) pages.packs();
      },
      "Your own word lists (data/typing/packs): pick one or mix several, the built-in words too");
  addRow(
      rows, "Mutators", [&config] { return std::string(onOff(anyVariant(TypingMutators::parse(config.qwel_mutators)))); },
      [&pages] {
        if (pages.mutators) pages.mutators();
      },
      "Game variants: long or short words only, one life, no Backspace, double speed, reversed words");
  // The row that toggle returns gets its note here. The system voice is looked up each time the
  // note is read, and the note is empty when one is found.
  toggle(rows, "Speak the Words", config.qwel_tts,
         "Accessibility: each new word is read out by your system's own voice (Windows speech; say or espeak "
         "elsewhere)",
         changed)
      .note = [] {
    return util::tts::available() ? std::string()
                                  : std::string("No system voice found (Windows speech, say, spd-say or espeak)");
  };
  addRow(
      rows, "Statistics", [] { return page("Open"); },
      [&pages] {
        if (pages.stats) pages.stats();
      },
      "Words per minute, accuracy, words and your most missed keys and words: this session and all games");
  return rows;
}

Rows qwelPackRows(LaunchConfig& config, std::function<void()> changed, std::vector<TypingPack>& packList) {
  // The folders are scanned each time the page is built, and the caller's list is replaced by the
  // result. The pack rows' callbacks hold copies of the ids, not references into that list.
  packList = typingPacksScan(lang::dataDirs());
  Rows rows;
  packRow(rows, config, changed, kBuiltin, "Built-in Words", "The game's own English words, phrases and boss sentences");
  for (const TypingPack& pack : packList) packRow(rows, config, changed, pack.id, pack.name, pack.describe());
  if (packList.empty()) {
    Frontend::Extra& none = addRow(
        rows, "No packs found", [] { return std::string(); }, {},
        "Put word lists (.txt, one word or phrase a line) or pack folders in data/typing/packs");
    none.noArrows = true;
  }
  return rows;
}

Rows qwelMutatorRows(LaunchConfig& config, std::function<void()> changed) {
  using M = TypingMutators;
  // The rows appear in this table's order. Its flags are the same six that anyVariant tests, so a
  // new variant belongs in both places.
  static constexpr struct {
    const char* label;
    bool M::*flag;
    const char* help;
  } kVariants[] = {
      {"Long Words Only", &M::longWords,
       "Every creature gets a long word, the tough ones long phrases (no high score table)"},
      {"Short Words Only", &M::shortWords, "Every creature gets a short word (no high score table)"},
      {"One Life", &M::oneLife, "The game starts with one life and keeps at most one (no high score table)"},
      {"No Backspace", &M::noBackspace,
       "A word once begun cannot be dropped: Escape and Backspace do nothing (no high score table)"},
      {"Double Speed", &M::doubleSpeed,
       "The creatures and the whole game twice as fast, your typing as it is (no high score table)"},
      {"Reversed Words", &M::reversed, "Every word and sentence is typed backwards (no high score table)"},
  };
  Rows rows;
  for (const auto& v : kVariants) mutatorRow(rows, config, changed, v.label, v.flag, v.help);
  return rows;
}

// The callbacks read `session` and `life` through references, so the numbers follow play while the
// page is open, and both records must outlive the rows. readLife runs before any row is made.
Rows qwelStatsRows(TypingRecord& session, TypingRecord& life, const std::function<void()>& readLife,
                   std::function<void()> saveLife) {
  if (readLife) readLife();
  // Static because the Reset row's two callbacks use it after this function has returned; it is
  // shared by every build of the page.
  static bool armed = false;
  Rows rows;
  for (TypingRecord* record : {&session, &life}) {
    const bool all = record == &life;
    const std::string prefix = all ? "All Games: " : "Session: ";
    // A reference to the record itself, not to the loop's pointer: the callbacks below capture `r`
    // by reference and go on reading the right record after the loop has ended.
    TypingRecord& r = *record;
    info(rows, prefix + "WPM", [&r] { return number("%.1f", typingWpm(r.letters, r.typingMs)); }, kStatsHelp);
    info(rows, prefix + "Accuracy", [&r] { return number("%.1f %%", typingAccuracy(r.letters, r.misses)); },
         kStatsHelp);
    info(rows, prefix + "Words", [&r] { return std::to_string(r.words); }, kStatsHelp);
    if (all) {
      info(rows, "All Games: Games Played", [&r] { return std::to_string(r.games); }, kStatsHelp);
      info(rows, "All Games: Time Typing", [&r] { return typingTime(r.typingMs); }, kStatsHelp);
    }
    info(rows, prefix + "Most Missed Keys", [&r] { return orNone(r.topKeys(3), "None yet"); }, kKeysHelp);
    info(rows, prefix + "Most Missed Words", [&r] { return orNone(r.topWords(2), "None yet"); }, kWordsHelp);
  }
  // Building the page disarms the reset, so a first click made on an earlier visit cannot turn the
  // next single click into a reset.
  armed = false;
  addRow(
      rows, "Reset Statistics", [] { return std::string(armed ? "Click again to reset" : "Reset"); },
      [&session, &life, saveLife = std::move(saveLife)] {
        // The first click only arms the row and changes its text. The second clears both records
        // and runs saveLife last, so that it finds them already empty.
        if (!armed) {
          armed = true;
          return;
        }
        armed = false;
        session = {};
        life = {};
        if (saveLife) saveLife();
      },
      "Clears this session's and all games' typing statistics (click twice)");
  return rows;
}

// A null `typing` gives an empty page. Otherwise every text is worked out here once, so the rows
// keep no pointer to `typing` and stay valid after the drill is gone.
Rows qwelPracticeRows(const Typing* typing, std::function<void()> again) {
  Rows rows;
  if (typing == nullptr) return rows;
  const TypingStats& s = typing->stats;
  // The drill's stats go into a record of their own because topKeys and topWords are asked of a
  // TypingRecord; the session's and all games' records are not touched.
  TypingRecord r;
  TypingStats none{};
  r.add(s, none);
  const std::string heading =
      typing->drillFromMisses ? "Practice: the words you missed most" : "Practice: the word packs you chose";
  const std::string wpm = number("%.1f", typingWpm(s.letters, s.typingMs));
  const std::string accuracy = number("%.1f %%", typingAccuracy(s.letters, s.misses));
  const std::string typed = std::to_string(typing->drillDone) + " / " + std::to_string(typing->drillTotal);
  std::string lost = "0";
  if (typing->drillLost != 0) {
    std::string list;
    for (const auto& [word, count] : typing->drillLostWords) {
      // The length is tested before a word is added, so no word is cut and the list may pass 40
      // characters: at 38 one more word still goes in, and after it the rest are skipped. The
      // count in front of the list is drillLost, which need not equal the number of words shown.
      if (list.size() >= kLostListChars) continue;
      if (!list.empty()) list += ", ";
      list += word;
    }
    lost = std::to_string(typing->drillLost);
    lost.append(" (").append(list).append(")");
  }
  const std::string keys = orNone(r.topKeys(3), "None"), words = orNone(r.topWords(2), "None");
  // Turns a text into a value callback that owns its copy.
  const auto fixed = [](std::string text) { return [text] { return text; }; };
  info(rows, "WPM", fixed(wpm), heading);
  info(rows, "Accuracy", fixed(accuracy), heading);
  info(rows, "Words Typed", fixed(typed), heading);
  info(rows, "Words Missed", fixed(lost), "The words that floated off the screen before you typed them");
  info(rows, "Wrong Keys", fixed(std::to_string(s.misses)), heading);
  info(rows, "Most Missed Keys", fixed(keys), kKeysHelp);
  info(rows, "Most Missed Words", fixed(words), kWordsHelp);
  addRow(rows, "Practice Again", fixed(""), std::move(again), "Another round of the same practice");
  return rows;
}

}  // namespace vesk::game

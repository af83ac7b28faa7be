/*
 * Tours the menu pages with text recording on and works from what was drawn. An export runs one
 * tour, joins its texts with fixed lists and the arcade subtitles, and writes a language file. A
 * check runs two tours, the first in English to learn the keys and the second in the language
 * under test to find texts that do not fit or have no translation. Both share the lang module's
 * active language and its recording switch, so the order of setting a language, recording and
 * touring matters. langTool registers the patterns first, then exports, then checks.
 */
#include "src/tools/lang_tools.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>

#include "game/frontend/frontend.h"
#include "game/menu_pages/frontend_shot.h"
#include "game/menu_pages/menu_pages.h"
#include "game/modes/survival_arenas.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "src/start/dev_tools.h"
#include "src/start/folders.h"
#include "src/menus/lang_pages.h"
#include "src/start/run_options.h"
#include "util/file_io.h"

namespace vesk {
namespace {

// Texts with placeholders, registered so that a drawn text made from one is
// recorded under its template.
constexpr const char* kTourPatterns[] = {
    "P{n} PAUSED", "P{n} P{n2} PAUSED", "Player {n}", "Chapter {n}", "Track {n}", "Stage {n}",
    "Experimental: {help}", "Player {n}: Human", "Player {n}: CPU Easy", "Player {n}: CPU Normal",
    "Player {n}: CPU Hard", "Player {n}: CPU Expert", "Player {n} - Extra", "{page}  {n} / {n2}",
    "Continues {n}", "CHAPTER {n} CLEAR", "Chapter {n} is not finished yet. Thank you for playing.",
    "Damage {n}", "Survival Arena: {arena}", "Survival - {arena}", "Survival: {arena}",
    "Horde - {size}",
};

// Each VESK_LANG_NOTE entry of the included list becomes one element of this array, so a note
// added there reaches the export without a change here.
constexpr const char* kNotes[] = {
#define VESK_LANG_NOTE(text) text,
#include "src/menus/lang_notes.inc"
#undef VESK_LANG_NOTE
};

// The survival texts that only a running arena shows.
constexpr const char* kSurvivalTexts[] = {
    "Survival Arena: {arena}", "Survival - {arena}", "Survival: {arena}", "Survival Arena",
    "Horde - {size}", "Where everyone fights the rounds",
};

// Limits the MISSING lines that are printed; the count in the closing line still covers the keys
// beyond it.
constexpr int kMissingShown = 400;

// Where the arcade program keeps its cut-scene subtitles: 256 entries of two
// lines of 48 characters.
constexpr std::size_t kSubtitleStart = 832257, kSubtitleEntry = 96, kSubtitleLine = 48;
// After this many blank entries in a row the table is taken to have ended, even if fewer than 256
// were read.
constexpr int kSubtitleEntries = 256, kSubtitleEmptyRun = 8;

// Counts bytes, not characters. With asciiOnly false, each byte from 0x80 up counts, so one
// accented letter of two UTF-8 bytes already gives 2.
int letterBytes(std::string_view text, bool asciiOnly) {
  int n = 0;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (!asciiOnly && b >= 0x80)) ++n;
  }
  return n;
}

// An empty text is blank too, as the search then finds nothing.
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// One subtitle line, read like a C string of at most 48 characters; empty
// when a character is not printable ASCII.
std::string subtitleLine(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::string line;
  for (std::size_t i = at; i < bytes.size() && i < at + kSubtitleLine && bytes[i] != 0; ++i) {
    // One unprintable byte drops the whole line, including what was read before it, so program
    // data that is not text does not come out as a half line.
    if (bytes[i] < 32 || bytes[i] > 126) return {};
    line += static_cast<char>(bytes[i]);
  }
  return line;
}

// One tour with recording on; the English keys of the texts recorded.
struct Tour {
  int screens = 0;
  std::vector<std::string> texts;
};
// The recorded texts are fetched before recording is switched off. The tour gets an empty picture
// folder, so this pass is for the texts alone.
Tour recordedTour(const std::string& pc, const std::vector<game::LangPage>& pages) {
  lang::record(true);
  Tour t;
  t.screens = game::langTour(pc, "", pages, false,
                             [](game::Frontend& f, const std::string&) { f.recordTexts(); });
  t.texts = lang::recorded();
  lang::record(false);
  return t;
}

// Activates the language, tours the menus, gathers the keys and writes the file. The order of the
// add calls is the order of the file, and a key found twice stays where it came first.
int exportLanguage(std::FILE* out, std::FILE* err, const game::LaunchConfig& config,
                   const std::string& code, const std::string& langOut,
                   const std::string& regionsDir, const std::vector<game::LangPage>& pages) {
  std::string error;
  // English is activated with an empty code, and a failure to set it does not stop the export; for
  // another code it does.
  if (!lang::set(code == "en" ? std::string() : code, &error) && code != "en") {
    std::fprintf(err, "export-lang: %s\n", error.c_str());
    return 1;
  }
  const Tour tour = recordedTour(config.pc, pages);

  ExportKeys keys;
  // Has to come before the first add, since a key already in the taken set is not listed.
  for (const lang::Info& info : lang::available())
    if (info.code != "en" && !info.preview.empty()) keys.taken.insert(info.preview);
  for (const std::string& text : tour.texts) keys.add(lang::keyOf(text));
  for (const char* note : kNotes) keys.add(note);
  for (const game::SurvivalArena& arena : game::survivalArenas()) keys.add(arena.title);
  for (const char* text : kSurvivalTexts) keys.add(text);
  // If the arcade program cannot be read the table is empty, and the export goes on without
  // subtitles.
  const auto subtitles = subtitleTable(regionsDir + "/maincpu.bin");

  // Without a given path the file goes under the first data folder, or the current folder if there
  // is none: "en" gives data/lang/en.txt, "fr" gives data/lang/fr.all.txt.
  std::string file = langOut;
  if (file.empty()) {
    const auto& dirs = lang::dataDirs();
    file = (dirs.empty() ? std::string(".") : dirs.front()) + "/data/lang/" +
           (code == "en" ? std::string("en.txt") : code + ".all.txt");
  }
  // An error here is not looked at, because exportFile reports a file it cannot write.
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  if (!lang::exportFile(file, keys.list, subtitles, error)) {
    std::fprintf(err, "export-lang: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(out, "export-lang: %zu keys + %zu subtitle lines from %d screens -> %s\n",
               keys.list.size(), subtitles.size(), tour.screens, file.c_str());
  return 0;
}

// Compares an English tour with a tour in the language. The findings are printed and counted but
// do not change the result: it is 1 only when the language cannot be activated.
int checkLanguage(std::FILE* out, std::FILE* err, const game::LaunchConfig& config,
                  const std::string& language, const std::string& shots,
                  const std::vector<game::LangPage>& pages) {
  const bool english = language == "en";
  // English must be active for the first tour, so that the keys are collected before the language
  // under test replaces the texts.
  lang::set("");
  std::vector<std::string> englishKeys;
  for (const std::string& text : recordedTour(config.pc, pages).texts)
    englishKeys.push_back(lang::keyOf(text));

  std::string error;
  if (!english && !lang::set(language, &error)) {
    std::fprintf(err, "lang-check: %s\n", error.c_str());
    return 1;
  }
  std::error_code ignored;
  if (!shots.empty()) std::filesystem::create_directories(shots, ignored);

  int tooWide = 0, cut = 0;
  std::map<std::string, std::string> reported;  // text -> the screen it was first reported on
  // The second recording serves the search for shortened texts below, which English does not need.
  lang::record(!english);
  const int screens = game::langTour(
      config.pc, shots, pages, true, [&](game::Frontend& f, const std::string& screen) {
        f.recordTexts();
        for (const game::Frontend::Overflow& o : f.overflows) {
          // A text is reported once, for the screen where it first failed, however many screens
          // repeat it.
          if (!reported.emplace(o.text, screen).second) continue;
          // A negative amount marks a text cut through a letter; otherwise the amount is the
          // number of pixels by which it is too wide.
          if (o.amount < 0) {
            std::fprintf(out, "BROKEN   %-28s  %s\n", screen.c_str(), o.text.c_str());
            ++cut;
          } else {
            std::fprintf(out, "OVERFLOW %-28s %4d px  %s\n", screen.c_str(), o.amount, o.text.c_str());
            ++tooWide;
          }
        }
      });
  const std::vector<std::string> shown = lang::recorded();
  lang::record(false);

  // English texts that the program shortened with "..." before they reached
  // the translation: the translated whole is lost.
  if (!english) {
    for (const std::string& text : shown) {
      // Looks at texts of five bytes or more that end in "..." and have no translation of their
      // own. Five bytes leave at least two before the dots to compare.
      if (text.size() < 5 || !text.ends_with("...") || lang::tr(text) != text) continue;
      const std::string_view head(text.data(), text.size() - 3);
      for (const std::string& key : englishKeys) {
        // The key must be longer than the head, begin with it and have a translation. "Load
        // gam..." has the head "Load gam"; a translated key "Load game" matches, so its
        // translation did not reach the screen.
        if (key.size() <= head.size() || !key.starts_with(head) || lang::tr(key) == key) continue;
        std::fprintf(out, "BROKEN   %-28s  %s (cut in English: the translation of \"%s\" lost)\n", "",
                     text.c_str(), key.c_str());
        ++cut;
        // One matching key is enough, so a shortened text counts once even if several keys begin
        // alike.
        break;
      }
    }
  }

  int missing = 0;
  std::set<std::string> seen;
  for (const std::string& key : englishKeys) {
    // Language names, keys with fewer than two ASCII letters and repeats are left out, so the
    // count is of distinct keys.
    if (game::isMenuLanguageName(key) || letterBytes(key, true) < 2 || !seen.insert(key).second)
      continue;
    // A key counts as translated when either tr or fmt without values changes it. English itself
    // has nothing to miss.
    if (english || lang::tr(key) != key || lang::fmt(key, {}) != key) continue;
    if (missing < kMissingShown) std::fprintf(out, "MISSING %s\n", key.c_str());
    ++missing;
  }
  std::fprintf(out,
               "lang-check %s: %d screens, %d texts too wide, %d texts cut through a letter, %d keys "
               "not translated%s\n",
               language.c_str(), screens, tooWide, cut, missing,
               shots.empty() ? "" : (" (screens: " + shots + ")").c_str());
  return 0;
}

}  // namespace

// The insertion into taken is the last test, so a key refused for another reason is not marked as
// taken. "X" is refused for its single letter; "OK" is listed the first time and refused the
// second.
void ExportKeys::add(const std::string& key) {
  if (key.starts_with('#') || game::isMenuLanguageName(key) || letterBytes(key, false) < 2 ||
      key.find(":\\") != std::string::npos || key.find(":/") != std::string::npos ||
      !taken.insert(key).second)
    return;
  list.push_back(key);
}

// Walks the fixed-size entries and keeps the entry's index in the key, so skipped entries do not
// renumber the later ones. Entry 3 begins at 832257 + 3 * 96 = 832545 and its second line at
// 832593, giving "sub.3.1" and "sub.3.2".
std::vector<std::pair<std::string, std::string>> subtitleTable(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> table;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!readFile(path, bytes, error)) return table;
  int emptyRun = 0;
  for (int i = 0; i < kSubtitleEntries && emptyRun < kSubtitleEmptyRun; ++i) {
    const std::size_t at = kSubtitleStart + kSubtitleEntry * static_cast<std::size_t>(i);
    const std::string first = subtitleLine(bytes, at);
    // The first line decides: when it is blank the entry is skipped without reading the second.
    if (blank(first)) {
      ++emptyRun;
      continue;
    }
    const std::string key = "sub." + std::to_string(i);
    table.emplace_back(key + ".1", first);
    if (const std::string second = subtitleLine(bytes, at + kSubtitleLine); !blank(second))
      table.emplace_back(key + ".2", second);
    // Only blank entries that follow one another count towards the end, so a short gap in the
    // table is passed over.
    emptyRun = 0;
  }
  return table;
}

// Runs the export and the check as asked, in that order; a failed export ends the run before the
// check.
int langTool(std::FILE* out, std::FILE* err, const game::LaunchConfig& config,
             const std::string& exportLang, const std::string& langOut,
             const std::string& langCheck, const std::string& langShots,
             const std::string& regionsDir, const std::vector<game::LangPage>& pages) {
  // The patterns have to be known before a tour draws, or a text such as "Track 3" would not be
  // recorded under "Track {n}".
  for (const char* pattern : kTourPatterns) lang::addPattern(pattern);
  // The final 1 makes this replace a value already in the environment. It is set before the tours
  // begin.
  if (!regionsDir.empty()) setenv("VESK_FE_REGIONS", regionsDir.c_str(), 1);

  if (!exportLang.empty())
    if (const int code = exportLanguage(out, err, config, exportLang, langOut, regionsDir, pages); code != 0)
      return code;
  // Asking for pictures alone also runs the check, since the pictures are taken on its second
  // tour.
  if (langCheck.empty() && langShots.empty()) return 0;
  std::string language = langCheck;
  // Pictures without a named language use the active one; an empty code stands for English.
  if (language.empty()) language = lang::code().empty() ? "en" : lang::code();
  const int code = checkLanguage(out, err, config, language, langShots, pages);
  std::fflush(out);
  return code;
}

int langToolRun(const RunOptions& run, const game::LaunchConfig& settings) {
  return langTool(stdout, stderr, settings, run.exportLang, run.langOut, run.langCheck, run.langShots,
                  menuRegionsGuess(run.regions, cacheDir(), run.root), langTourPages());
}

}  // namespace vesk

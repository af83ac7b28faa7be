// The translators' tools: --export-lang writes a language-file template of
// every English text the menus show (found by touring every page in both
// looks), the texts the tour cannot reach and the cut-scene subtitles of the
// arcade program; --lang-check tours every page in a language and reports
// texts too wide for their box, texts cut through a letter, English texts
// shortened before they could be translated and keys without a
// translation; --lang-shots also keeps a picture of every screen.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

namespace game {
class LaunchConfig;
struct LangPage;
}
struct RunOptions;

// The export's keys in the order found, each once; those already taken
// (the installed languages' sample lines) never reach it.
struct ExportKeys {
  std::vector<std::string> list;
  std::set<std::string> taken;
  // Skips a comment ('#'), a language row's label, a text with fewer than
  // two letters, a path or a web address (":\" or ":/") and a key taken.
  void add(const std::string& key);
};

// The cut-scene lines of an arcade program file as (key, English line):
// "sub.<entry>.1" and "sub.<entry>.2"; none for a file that does not open.
std::vector<std::pair<std::string, std::string>> subtitleTable(const std::string& path);

// The whole tool; 0 on success, 1 when a language cannot be activated or the
// export cannot be written (the message on err). Each option value is empty
// when not given; regionsDir is the arcade regions folder for the menus'
// pictures; `pages` are toured after the fixed ones.
int langTool(std::FILE* out, std::FILE* err, const game::LaunchConfig& config,
             const std::string& exportLang, const std::string& langOut,
             const std::string& langCheck, const std::string& langShots,
             const std::string& regionsDir, const std::vector<game::LangPage>& pages);
// The same for the run's options and settings folder, with the gallery's
// and the online menu's sample pages.
int langToolRun(const RunOptions& run, const game::LaunchConfig& settings);

}  // namespace vesk

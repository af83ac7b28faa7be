/*
 * Keeps one parsed subtitle file in memory for the current language and answers lookups from it. A
 * single State holds the settings, the search folders, the loaded file's path and time, and its
 * entries. The setters only change that state, and a changed folder raises a generation number.
 * find and fileInUse run refresh first, which looks at the disk at once after a language or folder
 * change and otherwise about once a second. parse and parseTime touch no state, so they also work
 * alone.
 */
#include "lang/subtitle_file.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "lang/language.h"
#include "util/file_io.h"

namespace vesk::subs {
namespace {

namespace fs = std::filesystem;

// While language and folders stay the same, lookups closer together than this are answered without
// touching the disk.
constexpr int64_t kRecheckMs = 1000;

int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct State {
  int mode = 2;
  int sizePercent = 100;
  std::vector<std::string> modDirs;
  std::string prefDir;
  std::string loadedCode = "?";
  std::string loadedPath;
  int64_t loadedTime = 0;
  uint64_t langGen = 0;
  // Starts one ahead of seenDirsGen, so the first refresh always loads, whatever the language is.
  uint64_t dirsGen = 1;
  uint64_t seenDirsGen = 0;
  // With a clock that starts at 0, 0 - (-1000) is not below kRecheckMs, so even then the first
  // look is due.
  int64_t lastCheckMs = -1000;
  Clock clock = steadyMs;
  Entries entries;
};

State& state() {
  static State s;
  return s;
}

std::string trimAll(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// \n a line break, \\ one backslash; any other backslash stays.
std::string unescapeText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The increment below consumes the second character too, so two backslashes and an n give one
    // backslash and an n, not a line break. A backslash at the very end has no partner and stays.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[++i] == 'n' ? '\n' : '\\';
      continue;
    }
    out += text[i];
  }
  return out;
}

// The trailing %c is a trap: "1.1" converts two values and passes, while "1.1x" converts three and
// is refused. "3.2" gives 3 * 2 + 2 - 1 = 7, so keys run from 0 to 511 and find must use the same
// formula.
bool lineKey(const std::string& word, int& key) {
  int event = 0;
  int line = 0;
  char extra = 0;
  if (std::sscanf(word.c_str(), "%d.%d%c", &event, &line, &extra) != 2) return false;
  if (event < 0 || event > 255 || (line != 1 && line != 2)) return false;
  key = event * 2 + line - 1;
  return true;
}

std::string withoutPercent(const std::string& value) {
  return !value.empty() && value.back() == '%' ? value.substr(0, value.size() - 1) : value;
}

// Option names match in any case, but the values "bottom" and "top" only in lower case. False
// means an unknown name or an unusable value, and makes parse drop the whole line.
bool applyOption(const std::string& word, Entry& e) {
  const size_t eq = word.find('=');
  const std::string name = word.substr(0, eq);
  const bool hasValue = eq != std::string::npos;
  const std::string value = hasValue ? word.substr(eq + 1) : "";
  auto is = [&](const char* n) { return strcasecmp(name.c_str(), n) == 0; };
  if (is("hide")) {
    e.hide = true;
    return true;
  }
  if (is("size")) {
    if (value.empty()) return false;
    const long n = std::strtol(withoutPercent(value).c_str(), nullptr, 10);
    e.sizePercent = static_cast<int>(std::clamp<long>(n, 10, 400));
    return true;
  }
  // Without a value the text is empty, parseTime reads no number and the option is refused.
  if (is("start")) return parseTime(value, e.start);
  if (is("end")) return parseTime(value, e.end);
  if (is("pos")) {
    if (value == "bottom" || value == "top") {
      e.place = value == "bottom" ? 1 : 2;
      return true;
    }
    // strtod would also take a sign, "inf" or "nan"; asking for a digit or a dot first keeps those
    // out. "pos=85.5%" ends as place 3 with placeY 85.5.
    if (value.empty() || !(std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.')) return false;
    const double y = std::strtod(withoutPercent(value).c_str(), nullptr);
    e.placeY = static_cast<float>(std::clamp(std::isnan(y) ? 0.0 : y, 0.0, 100.0));
    e.place = 3;
    return true;
  }
  return false;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// The first existing subtitle file for a code.
std::string choose(const State& s, const std::string& code) {
  std::vector<fs::path> candidates;
  // The order is the priority: mod folders as listed, then the settings folder, then the data
  // roots. Only the first file found is used; files are not merged.
  for (const std::string& dir : s.modDirs) candidates.push_back(fs::path(dir) / "subtitles" / (code + ".txt"));
  if (!s.prefDir.empty()) candidates.push_back(fs::path(s.prefDir) / "subtitles" / (code + ".txt"));
  for (const std::string& root : lang::dataDirs())
    candidates.push_back(fs::path(root) / "data" / "subtitles" / (code + ".txt"));
  for (const fs::path& p : candidates) {
    std::error_code ec;
    // The error_code form makes a folder that cannot be read count as no file instead of throwing.
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

// Brings entries up to date. It may clear them, which ends the life of every Entry pointer find
// gave out before.
void refresh() {
  State& s = state();
  const std::string& code = lang::code();
  const uint64_t langGen = lang::gen();
  // True when only the passing of time could call for a new look; a change of language or folders
  // skips the wait below.
  const bool timed = code == s.loadedCode && langGen == s.langGen && s.dirsGen == s.seenDirsGen;
  const int64_t now = s.clock();
  if (timed && now - s.lastCheckMs < kRecheckMs) return;
  s.lastCheckMs = now;
  const std::string path = choose(s, code);
  int64_t time = 0;
  if (!path.empty()) {
    std::error_code ec;
    const auto t = fs::last_write_time(path, ec);
    if (!ec) time = static_cast<int64_t>(t.time_since_epoch().count());
  }
  // Same file with the same write time: the entries stay, and so do pointers to them. A time that
  // cannot be read counts as 0.
  if (timed && path == s.loadedPath && time == s.loadedTime) return;
  s.loadedCode = code;
  s.langGen = langGen;
  s.seenDirsGen = s.dirsGen;
  s.loadedPath = path;
  s.loadedTime = time;
  s.entries.clear();
  if (path.empty()) return;
  std::string bytes;
  readWholeFile(path, bytes);
  std::vector<std::string> errors;
  s.entries = parse(bytes, &errors);
  if (!trace() && errors.empty()) return;
  std::fprintf(stderr, "subs: %s: %zu line(s)\n", path.c_str(), s.entries.size());
  for (const std::string& e : errors) std::fprintf(stderr, "subs: %s\n", e.c_str());
}

}  // namespace

// placeY is left out because it only counts with place 3, which is already not neutral. Blanks
// around either text make no difference.
bool Entry::neutral(const std::string& baseText) const {
  return !hide && start == 0 && end == 0 && sizePercent == 100 && place == 0 &&
         (!hasText || trimAll(text) == trimAll(baseText));
}

// Times count 60 frames a second: "0.5s" is 30 and "250ms" is 250 * 60 / 1000 = 15. On false,
// frames keeps its old value.
bool parseTime(const std::string& text, int& frames) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  if (end == begin) return false;
  const std::string unit(end);
  double f = 0;
  if (unit.empty() || unit == "f")
    f = v;
  else if (unit == "s")
    f = v * 60;
  else if (unit == "ms")
    f = v * 60 / 1000;
  else
    return false;
  // A value no int holds (inf, nan, 1e30s) is no time at all.
  const double r = std::round(f);
  // Checked before the cast, since converting a double outside the range of int is undefined.
  if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) return false;
  frames = static_cast<int>(r);
  return true;
}

Entries parse(const std::string& text, std::vector<std::string>* errors) {
  Entries out;
  size_t start = 0;
  // A last line without a line feed ends at the text's size, and start then moves one past it,
  // which ends the loop.
  for (int number = 1; start <= text.size(); ++number) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(start, lf - start);
    start = lf + 1;
    // The UTF-8 byte order mark would otherwise stick to the first key or hide a leading "#".
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    line = trimAll(line);
    if (line.empty() || line[0] == '#') continue;
    Entry e;
    std::string keyPart = line;
    // The blanks tell the separator from an option's "=": "1.2 size=150 = Hello" splits before
    // Hello. Later separators belong to the text.
    if (const size_t sep = line.find(" = "); sep != std::string::npos) {
      keyPart = line.substr(0, sep);
      e.hasText = true;
      e.text = unescapeText(line.substr(sep + 3));
    } else if (line.back() == '=') {
      // Trimming took the blank after a closing "=", so the search above missed it. Such a line
      // carries options but no text of its own.
      keyPart = line.substr(0, line.size() - 1);
    }
    auto fail = [&](const std::string& message) {
      if (errors) errors->push_back("line " + std::to_string(number) + ": " + message);
    };
    const std::vector<std::string> w = words(keyPart);
    int key = 0;
    if (w.empty() || !lineKey(w[0], key)) {
      fail("not <event>.<line> (e.g. 1.1): " + (w.empty() ? std::string() : w[0]));
      continue;
    }
    bool ok = true;
    // Goes on after a bad option so that each one is reported.
    for (size_t i = 1; i < w.size(); ++i) {
      if (applyOption(w[i], e)) continue;
      fail("unknown option: " + w[i]);
      ok = false;
    }
    // A later line with the same key replaces the earlier one whole, options included.
    if (ok) out[key] = e;
  }
  return out;
}

void configure(int mode, int size) {
  state().mode = std::clamp(mode, 0, 2);
  state().sizePercent = std::clamp(size, 25, 400);
}

int mode() { return state().mode; }

int sizePercent() { return state().sizePercent; }

const char* modeName(int mode) { return mode == 0 ? "Off" : mode == 1 ? "Original" : "Custom"; }

const std::vector<int>& sizeSteps() {
  static const std::vector<int> steps{75, 100, 125, 150, 175, 200};
  return steps;
}

void setModDirs(const std::vector<std::string>& dirs) {
  // An unchanged list leaves the generation alone, so repeated calls cause no reload.
  if (dirs == state().modDirs) return;
  state().modDirs = dirs;
  ++state().dirsGen;
}

void setPrefDir(const std::string& dir) {
  if (dir == state().prefDir) return;
  state().prefDir = dir;
  ++state().dirsGen;
}

// The pointer leads into the shared entries and holds only until a later refresh reloads them, so
// use it at once.
const Entry* find(int event, int line) {
  if (line != 1 && line != 2) return nullptr;
  refresh();
  const auto it = state().entries.find(event * 2 + line - 1);
  return it == state().entries.end() ? nullptr : &it->second;
}

const std::string& fileInUse() {
  refresh();
  return state().loadedPath;
}

bool trace() {
  static const bool on = [] {
    const char* v = std::getenv("VESK_TRACE_SUBS");
    return v && v[0] != '\0' && v[0] != '0';
  }();
  return on;
}

// Null brings back the steady clock.
void setClock(Clock clock) { state().clock = clock ? clock : steadyMs; }

}  // namespace vesk::subs

/*
 * Reads language files into FileTables and lists the languages found under the data roots.
 * parseFile cuts a file into lines, and parseLine files each one by its key as header, cut-scene
 * line, template or plain text. The root list lives in the shared state, and its order decides
 * which file wins when two roots hold the same code.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>

#include "lang/language.h"
#include "lang/language_state.h"
#include "util/file_io.h"

namespace vesk::lang {
namespace {

namespace fs = std::filesystem;

struct EnglishName {
  std::string_view code;
  std::string_view name;
};
constexpr std::array<EnglishName, 24> kEnglish = {{
    {"ar", "Arabic"},     {"he", "Hebrew"},     {"ja", "Japanese"}, {"ko", "Korean"},  {"zh", "Chinese"},
    {"fr", "French"},     {"de", "German"},     {"es", "Spanish"},  {"it", "Italian"}, {"pt", "Portuguese"},
    {"ru", "Russian"},    {"pl", "Polish"},     {"nl", "Dutch"},    {"tr", "Turkish"}, {"fa", "Persian"},
    {"ur", "Urdu"},       {"hi", "Hindi"},      {"bn", "Bengali"},  {"th", "Thai"},    {"vi", "Vietnamese"},
    {"id", "Indonesian"}, {"uk", "Ukrainian"},  {"sv", "Swedish"},  {"el", "Greek"},
}};

// Looked up as a key in each language file; a file without exactly this text gets an empty
// preview.
constexpr std::string_view kPreview = "Difficulty, lives, volumes and all settings";

std::string englishName(const std::string& code) {
  for (const EnglishName& e : kEnglish)
    if (e.code == code) return std::string(e.name);
  return {};
}

std::string headerOr(const FileTables& t, const std::string& key, const std::string& otherwise) {
  const auto it = t.header.find(key);
  return it == t.header.end() ? otherwise : it->second;
}

void parseLine(std::string line, FileTables& into) {
  line = trim(line);
  if (line.empty() || line[0] == '#') return;
  // The spaced form is tried first so that a key may itself hold an equals sign: "a=b = c" gives
  // key "a=b" and value "c". Trimming turns "key = " into "key =", which the second search splits
  // into an empty value.
  size_t split = line.find(" = ");
  size_t skip = 3;
  if (split == std::string::npos) {
    split = line.find('=');
    skip = 1;
  }
  if (split == std::string::npos || split == 0) return;
  // Trimming comes before unescaping, so that an escaped line feed or tab at either end of a value
  // survives.
  const std::string key = unescape(trim(line.substr(0, split)));
  const std::string value = unescape(trim(line.substr(split + skip)));
  // Header keys are stored before the empty-value check, so an empty header value counts as
  // present and headerOr does not fall back.
  if (key.rfind("lang.", 0) == 0) {
    into.header[key] = value;
    return;
  }
  if (value.empty()) return;
  if (key.rfind("sub.", 0) == 0) {
    int event = 0;
    int lineNo = 0;
    if (std::sscanf(key.c_str() + 4, "%d.%d", &event, &lineNo) == 2) into.subtitles[{event, lineNo}] = value;
    return;
  }
  Pattern p;
  // A key whose braces do not form a valid template falls through and is kept as an exact text.
  if (key.find('{') != std::string::npos && parsePattern(key, p)) {
    p.text = value;
    into.filePatterns.push_back(std::move(p));
    return;
  }
  into.texts[key] = value;
}

// The ".txt" files of a root's data/lang folder, sorted by name.
std::vector<fs::path> languageFiles(const std::string& root) {
  std::vector<fs::path> out;
  std::error_code ec;
  const fs::path folder = fs::path(root) / "data" / "lang";
  if (!fs::is_directory(folder, ec)) return out;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".txt") out.push_back(it->path());
  }
  // Directory iteration has no defined order; sorting keeps the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

State::State() : code(&intern("en")) {}

// Set elements stay where they are when others are inserted, so the returned reference remains
// valid, and an equal text yields the same object.
const std::string& State::intern(const std::string& text) { return *codes.insert(text).first; }

std::recursive_mutex& lock() {
  static std::recursive_mutex m;
  return m;
}

State& state() {
  static State s;
  return s;
}

std::string trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // Both characters are consumed together, so an escaped backslash followed by n gives a
    // backslash and an n, not a line feed.
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
  }
  return out;
}

// Adds to the tables without clearing them; a later line replaces an earlier text with the same
// key, while templates accumulate.
bool parseFile(const std::string& path, FileTables& into, std::string& err) {
  std::string bytes;
  if (readWholeFile(path, bytes) != ReadResult::Ok) {
    err = "cannot open " + path;
    return false;
  }
  // A UTF-8 byte order mark would otherwise become part of the first key.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    parseLine(bytes.substr(start, end - start), into);
    start = end + 1;
  }
  return true;
}

std::string langFile(const std::string& code) {
  for (const std::string& root : state().dirs) {
    const std::string path = (fs::path(root) / "data" / "lang" / (code + ".txt")).string();
    if (fileExists(path)) return path;
  }
  return {};
}

void setDataDirs(const std::vector<std::string>& roots) {
  std::lock_guard guard(lock());
  State& s = state();
  if (&roots != &s.dirs) s.dirs = roots;
}

const std::vector<std::string>& dataDirs() { return state().dirs; }

std::vector<Info> available() {
  std::lock_guard guard(lock());
  std::vector<Info> out{{"en", "English", "", false, std::string(kPreview), ""}};
  // English is listed without a file, and its code is taken from the start, so an "en.txt" is not
  // listed.
  std::set<std::string> listed{"en"};
  for (const std::string& root : state().dirs) {
    for (const fs::path& path : languageFiles(root)) {
      const std::string code = path.stem().string();
      // A name such as "fr.old.txt" has the stem "fr.old" and is passed over without claiming a
      // code.
      if (code.find('.') != std::string::npos || !listed.insert(code).second) continue;
      FileTables t;
      std::string ignored;
      // A file that cannot be read is still listed, under its bare code and with no preview.
      parseFile(path.string(), t, ignored);
      const auto preview = t.texts.find(std::string(kPreview));
      out.push_back({code, headerOr(t, "lang.name", code), path.string(), headerOr(t, "lang.sample", "") == "1",
                     preview == t.texts.end() ? "" : preview->second,
                     headerOr(t, "lang.english", englishName(code))});
    }
  }
  return out;
}

std::string displayName(const std::string& code) {
  for (const Info& info : available())
    if (info.code == code) return info.name;
  return code;
}

}  // namespace vesk::lang

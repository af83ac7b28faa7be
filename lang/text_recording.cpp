/*
 * Collects the English texts shown while recording is on and writes them out as a language file to
 * translate, filled with the active language's own texts where it has them. record starts a fresh
 * collection, noteLines marks lines handed over in groups, and recorded takes those out of the
 * list it returns. exportFile builds the file's text under the shared lock and writes it
 * afterwards.
 */
#include <algorithm>
#include <cstdio>
#include <mutex>

#include "lang/language.h"
#include "lang/language_state.h"
#include "util/file_io.h"

namespace vesk::lang {
namespace {

// The writer's escaping, which unescape undoes: backslashes, line feeds and
// tabs; an "=" that could read as the separator (between blanks, or at an
// end next to a blank); a leading "#" or space.
std::string escape(const std::string& text) {
  std::string out;
  if (!text.empty() && (text[0] == '#' || text[0] == ' ')) out += '\\';
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Neighbours are looked up in the source text, not in out. So "a = b" becomes "a \= b", while
    // "a=b" stays as it is.
    const bool spaceBefore = i == 0 || text[i - 1] == ' ';
    const bool spaceAfter = i + 1 == text.size() || text[i + 1] == ' ';
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '=' && spaceBefore && spaceAfter)
      out += "\\=";
    else
      out += c;
  }
  return out;
}

const std::string* headerValue(const State& s, const char* key) {
  const auto it = s.header.find(key);
  return it == s.header.end() ? nullptr : &it->second;
}

// Reads the shared tables throughout, so the caller must hold the lock, as exportFile does.
std::string templateText(const State& s, const std::vector<std::string>& texts,
                         const std::vector<std::pair<std::string, std::string>>& subs) {
  const bool on = s.active.load();
  const std::string c = on ? *s.code.load() : "en";
  std::string out = "# Dunmarrow: Ossuvane - language file (UTF-8). How to translate: docs/translating.md\n"
                    "# Each line: English text = your text. Keep {placeholders} as they are (they may move). "
                    "\\n = a new line.\n"
                    "# A line left out (or commented with #) shows in English. F5 in the menu reloads this file.\n"
                    "# Written by: vesk --export-lang " + c + "\n\n";
  // Prefers the active language's header value. Without one, the line is written with the fallback
  // if always is set, and left out otherwise.
  auto head = [&](const char* key, const std::string& otherwise, bool always) {
    const std::string* v = on ? headerValue(s, key) : nullptr;
    if (v || always) out += std::string(key) + " = " + escape(v ? *v : otherwise) + "\n";
  };
  head("lang.name", on ? c : "English", true);
  head("lang.english", "", false);
  out += "# a TTF / OTF in data/fonts (or next to this file) for characters the game's own fonts lack (Korean,\n"
         "# Japanese, Chinese, Cyrillic ...); a comma list: fallbacks. Empty: the game's fonts (Latin-1 letters only)\n";
  head("lang.font", "", true);
  head("lang.font_scale", "1", true);
  head("lang.upper", "1", true);
  head("lang.rtl", "", false);
  head("lang.sample", "0", true);
  out += "\n";
  for (const std::string& t : texts) {
    // Names with this prefix are header keys, written above.
    if (t.rfind("lang.", 0) == 0) continue;
    std::string value = t;
    bool commented = false;
    if (on) {
      const auto exact = s.texts.find(t);
      const auto p = std::find_if(s.filePatterns.begin(), s.filePatterns.end(),
                                  [&](const Pattern& q) { return q.key == t; });
      // An exact text wins over a pattern with the same key. With neither, the English goes out
      // commented, so it does not count as a translation. With no active language, each line is
      // written live with English on both sides.
      if (exact != s.texts.end())
        value = exact->second;
      else if (p != s.filePatterns.end())
        value = p->text;
      else
        commented = true;
    }
    out += (commented ? "# " : "") + escape(t) + " = " + escape(value) + "\n";
  }
  if (subs.empty()) return out;
  out += "\n# ---- cut-scene subtitles: sub.<event>.<line> (the game's own line in the comment above each) ----\n";
  for (const auto& [key, english] : subs) {
    int event = -1;
    int line = -1;
    // Skips the four characters of "sub.", so "sub.12.1" gives 12 and 1. A key read only halfway,
    // such as "sub.12", resets both numbers, so a lone event number is not used for the lookup.
    if (key.size() > 4 && std::sscanf(key.c_str() + 4, "%d.%d", &event, &line) != 2) event = line = -1;
    // subtitle takes no lock itself, so it can be called with the lock held here.
    const std::string* own = on ? subtitle(event, line) : nullptr;
    out += "# " + escape(english) + "\n";
    if (own)
      out += key + " = " + escape(*own) + "\n";
    else
      out += (on ? "# " : "") + key + " = " + escape(english) + "\n";
  }
  return out;
}

}  // namespace

// Turning on starts from nothing; turning off keeps the collection so that it can still be read.
void record(bool on) {
  std::lock_guard guard(lock());
  State& s = state();
  if (on) {
    s.recordedTexts.clear();
    s.seen.clear();
    s.lineSet.clear();
  }
  s.recording.store(on);
}

// Filters at reading time because a line may be noted before or after it was recorded. seen keeps
// the removed texts, so they are not added again. The reference leads to the shared list and
// outlives the lock, so read it once recording has stopped.
const std::vector<std::string>& recorded() {
  std::lock_guard guard(lock());
  State& s = state();
  std::erase_if(s.recordedTexts, [&](const std::string& t) { return s.lineSet.count(t) != 0; });
  return s.recordedTexts;
}

// Returns its argument, so a call can be wrapped around an expression. A lone line is a whole text
// and must stay recorded. Lines are trimmed because tr trims what it records, and the two must
// compare equal.
const std::vector<std::string>& noteLines(const std::vector<std::string>& lines) {
  if (!state().recording.load() || lines.size() < 2) return lines;
  std::lock_guard guard(lock());
  for (const std::string& line : lines) state().lineSet.insert(trim(line));
  return lines;
}

bool exportFile(const std::string& path, const std::vector<std::string>& texts,
                const std::vector<std::pair<std::string, std::string>>& subs, std::string& err) {
  std::string text;
  {
    // Released before the disk write, so a slow disk does not hold up translation.
    std::lock_guard guard(lock());
    text = templateText(state(), texts, subs);
  }
  std::string ignored;
  if (!replaceFile(path, text, ignored)) {
    err = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace vesk::lang

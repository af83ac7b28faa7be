/*
 * Looks up English texts in the active language and returns them unchanged where nothing fits. tr
 * tries its cache, then the exact text, then the file's patterns in order; fmt starts from a
 * template and fills in its named values through tr. Both note what they are given while recording
 * is on. The tables are shared, so tr, fmt, addPattern and keyOf take the lock.
 */
#include <algorithm>
#include <mutex>

#include "lang/language.h"
#include "lang/language_state.h"

namespace vesk::lang {
namespace {

constexpr size_t kCacheLimit = 50000;

// The set refuses duplicates, while the list keeps the order of first appearance.
void noteSeen(State& s, const std::string& text) {
  if (s.seen.insert(text).second) s.recordedTexts.push_back(text);
}

// A captured part, itself translated when the file has it (also with its
// first letter raised: "normal" finds "Normal").
std::string partValue(const State& s, const std::string& capture) {
  std::string value = trim(capture);
  if (const auto it = s.texts.find(value); it != s.texts.end()) return it->second;
  if (!value.empty() && value[0] >= 'a' && value[0] <= 'z') {
    std::string raised = value;
    raised[0] = static_cast<char>(raised[0] - 'a' + 'A');
    if (const auto it = s.texts.find(raised); it != s.texts.end()) return it->second;
  }
  return value;
}

// Outer spaces are set aside and put back, so " Start " is found as "Start" and keeps its layout.
// The first pattern that matches decides.
std::string translate(const State& s, const std::string& english) {
  const size_t lead = english.find_first_not_of(' ');
  if (lead == std::string::npos) return english;
  const size_t tail = english.size() - 1 - english.find_last_not_of(' ');
  const std::string core = english.substr(lead, english.size() - lead - tail);
  const std::string before(lead, ' ');
  const std::string after(tail, ' ');
  if (const auto it = s.texts.find(core); it != s.texts.end()) return before + it->second + after;
  std::vector<std::string> captures;
  for (const Pattern& p : s.filePatterns) {
    if (!matchPattern(p, core, captures)) continue;
    std::string out = p.text;
    // Names sit at the odd places of parts: capture 0 belongs to parts[1], capture 1 to parts[3].
    for (size_t i = 0; i < captures.size(); ++i) replaceToken(out, p.parts[i * 2 + 1], partValue(s, captures[i]));
    return before + out + after;
  }
  return english;
}

}  // namespace

std::string tr(const std::string& english) {
  State& s = state();
  // Checked without the lock, so that plain English play costs little.
  if (!s.active.load() && !s.recording.load()) return english;
  std::lock_guard guard(lock());
  if (s.recording.load()) {
    const std::string trimmed = trim(english);
    if (!trimmed.empty()) noteSeen(s, trimmed);
  }
  if (!s.active.load()) return english;
  if (const auto it = s.cache.find(english); it != s.cache.end()) return it->second;
  std::string result = translate(s, english);
  // Texts with changing numbers would grow the cache without end, so it is emptied whole once past
  // the limit.
  if (s.cache.size() > kCacheLimit) s.cache.clear();
  s.cache.emplace(english, result);
  return result;
}

std::string fmt(const std::string& tmpl, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out = tmpl;
  {
    std::lock_guard guard(lock());
    State& s = state();
    if (s.recording.load()) noteSeen(s, tmpl);
    if (s.active.load()) {
      for (const Pattern& p : s.filePatterns) {
        if (p.key != tmpl) continue;
        out = p.text;
        break;
      }
    }
  }
  // The lock is released by now, because tr takes it for each value.
  for (const auto& [name, value] : values) replaceToken(out, name, tr(value));
  return out;
}

// Takes no lock. The pointer leads into the language's table and holds only while that table is
// unchanged.
const std::string* subtitle(int event, int line) {
  const State& s = state();
  if (!s.active.load() || s.subtitles.empty()) return nullptr;
  const auto it = s.subtitles.find({event, line});
  return it == s.subtitles.end() ? nullptr : &it->second;
}

void addPattern(const std::string& tmpl) {
  std::lock_guard guard(lock());
  State& s = state();
  // A known template is skipped, and one that does not parse is ignored. Both lists grow together.
  if (std::find(s.templates.begin(), s.templates.end(), tmpl) != s.templates.end()) return;
  Pattern p;
  if (!parsePattern(tmpl, p)) return;
  s.templates.push_back(tmpl);
  s.registered.push_back(std::move(p));
}

const std::vector<std::string>& patterns() { return state().templates; }

// Searches the registered templates, not the file's patterns; the earliest registered match wins.
std::string keyOf(const std::string& text) {
  std::lock_guard guard(lock());
  std::vector<std::string> captures;
  for (const Pattern& p : state().registered)
    if (matchPattern(p, text, captures)) return p.key;
  return text;
}

}  // namespace vesk::lang

/*
 * Switches the interface language and answers which one is in force. A switch takes the shared
 * lock, resets the State to plain English, parses the language file into it, then derives scale,
 * case, direction and fonts from the parsed header. The active flag drops first and rises last, so
 * a failure on the way leaves English in force. The small getters take no lock and read single
 * stored values.
 */
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "lang/language.h"
#include "lang/language_state.h"
#include "render/text/bidi.h"
#include "render/text/utf8.h"

namespace vesk::lang {
namespace {

namespace fs = std::filesystem;

// The loaded font at a path, reused while the file is unchanged.
const render::TtfFont* loadFont(State& s, const std::string& path, std::string& err) {
  std::error_code ec;
  const auto time = fs::last_write_time(path, ec);
  const int64_t stamp = ec ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
  // Keyed by path and time stamp, so an edited file gets a new entry while the old font stays in
  // place for whoever still points to it. A file whose time can't be read uses stamp 0.
  auto& slot = s.loadedFonts[{path, stamp}];
  if (slot) return slot.get();
  auto font = std::make_unique<render::TtfFont>();
  if (!font->load(path, err)) {
    // Removes the empty slot that the lookup above created, so a failed load leaves no null entry
    // in the map.
    s.loadedFonts.erase({path, stamp});
    return nullptr;
  }
  slot = std::move(font);
  return slot.get();
}

std::string leafName(const std::string& path) { return fs::path(path).filename().string(); }

// Loads the fonts that lang.font names; the stack is published whole.
void loadLanguageFonts(State& s, const std::string& list, std::string* err) {
  // Reported only when no listed font loads; one good font is enough to go on.
  std::string message;
  std::vector<const render::TtfFont*> loaded;
  size_t start = 0;
  // With "a.ttf, b.ttf" (12 characters) start goes 0, 6, 13; the last piece sets comma to the
  // size, which ends the loop.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string name = trim(list.substr(start, comma - start));
    start = comma + 1;
    if (name.empty()) continue;
    // The name as given (absolute, or relative to the working folder), then
    // beside the language file, then in each root's data/fonts.
    std::vector<std::string> candidates = {name, (fs::path(s.file).parent_path() / name).string()};
    for (const std::string& root : s.dirs)
      candidates.push_back((fs::path(root) / "data" / "fonts" / name).string());
    const render::TtfFont* got = nullptr;
    for (const std::string& path : candidates) {
      std::error_code ec;
      if (!fs::is_regular_file(path, ec)) continue;
      std::string loadErr;
      got = loadFont(s, path, loadErr);
      if (got) break;
      message = name + ": " + loadErr;
    }
    if (got)
      loaded.push_back(got);
    else if (message.empty())
      message = "font " + name + " not found (data/fonts)";
  }
  if (loaded.empty()) {
    if (err) *err = message;
    return;
  }
  loadAllFonts(s);
  auto stack = std::make_unique<render::TtfText>();
  stack->fonts = loaded;
  // The remaining fonts follow the named ones; one with the same file name as a named font is left
  // out, whatever its folder.
  for (const auto& extra : s.allFonts) {
    const std::string leaf = leafName(extra->path);
    if (std::none_of(loaded.begin(), loaded.end(), [&](const render::TtfFont* f) { return leafName(f->path) == leaf; }))
      stack->fonts.push_back(extra.get());
  }
  s.fonts = loaded;
  s.stack.store(stack.get());
  // Ownership moves but the address stays the same. Retired stacks are kept so that a reader still
  // holding an older pointer doesn't lose it at the next switch.
  s.retiredStacks.push_back(std::move(stack));
}

float readScale(const std::string& text) {
  char* end = nullptr;
  // NaN has to go before the clamp, which would pass it through. "abc" gives 0 and so 0.3; "9"
  // gives 3.
  const float v = std::strtof(text.c_str(), &end);
  // Text that is no number, and NaN, read as 0.
  const float n = end == text.c_str() || v != v ? 0.0f : v;
  return std::clamp(n, 0.3f, 3.0f);
}

// An explicit lang.rtl decides alone, and any value but "1" means left to right. Next comes the
// language's own name, then a strict majority of the texts: 5 of 8 is enough, 4 of 8 isn't.
bool guessRtl(const State& s) {
  if (const auto it = s.header.find("lang.rtl"); it != s.header.end()) return it->second == "1";
  if (const auto it = s.header.find("lang.name"); it != s.header.end() && render::hasRtl(it->second)) return true;
  const size_t rtlCount = static_cast<size_t>(std::count_if(
      s.texts.begin(), s.texts.end(), [](const auto& kv) { return render::hasRtl(kv.second); }));
  return !s.texts.empty() && rtlCount * 2 > s.texts.size();
}

}  // namespace

bool set(const std::string& code, std::string* err) {
  std::lock_guard guard(lock());
  State& s = state();
  const std::string wanted = code.empty() ? "en" : code;
  s.active.store(false);
  s.stack.store(nullptr);
  s.texts.clear();
  s.filePatterns.clear();
  s.cache.clear();
  s.header.clear();
  s.subtitles.clear();
  s.fonts.clear();
  s.fontScale.store(1.0f);
  s.upper.store(true);
  s.rtl.store(false);
  render::setBaseRtl(false);
  s.code.store(&s.intern("en"));
  s.file.clear();
  // Counts once per call, for English and for a load that fails below as well.
  s.gen.fetch_add(1);
  if (wanted == "en") return true;
  const std::string path = langFile(wanted);
  if (path.empty()) {
    if (err) *err = "no data/lang/" + wanted + ".txt";
    return false;
  }
  std::string message;
  if (!parseFile(path, s, message)) {
    // A failed parse may have filled in part of these.
    s.texts.clear();
    s.filePatterns.clear();
    s.header.clear();
    s.subtitles.clear();
    if (err) *err = message;
    return false;
  }
  s.code.store(&s.intern(wanted));
  s.file = path;
  if (const auto it = s.header.find("lang.font_scale"); it != s.header.end()) s.fontScale.store(readScale(it->second));
  if (const auto it = s.header.find("lang.upper"); it != s.header.end()) s.upper.store(it->second != "0");
  s.rtl.store(guessRtl(s));
  render::setBaseRtl(s.rtl.load());
  // A font failure fills err, yet the language still becomes active and the result is true.
  if (const auto it = s.header.find("lang.font"); it != s.header.end() && !it->second.empty())
    loadLanguageFonts(s, it->second, err);
  s.active.store(true);
  return true;
}

bool reload(std::string* err) {
  std::lock_guard guard(lock());
  // set locks again on this thread, so the mutex must be recursive. After a failed set the code is
  // "en", and a reload then reads no file.
  const std::string current = code();
  return set(current, err);
}

const std::string& code() { return *state().code.load(); }

bool active() { return state().active.load(); }

// Also true in plain English while recording.
bool on() {
  const State& s = state();
  return s.active.load() || s.recording.load();
}

uint64_t gen() { return state().gen.load(); }

std::string autoPick() {
  const char* value = std::getenv("LANG");
  if (!value) return {};
  std::string locale(value);
  locale = locale.substr(0, locale.find('.'));
  // "pt_BR.UTF-8" becomes "pt-br", tried before "pt". The cast matters because tolower is
  // undefined for negative values.
  for (char& c : locale) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> tries{locale};
  if (locale.rfind("zh", 0) == 0) {
    const bool traditional = locale.find("tw") != std::string::npos || locale.find("hk") != std::string::npos ||
                             locale.find("hant") != std::string::npos;
    tries.push_back(traditional ? "zh-tw" : "zh-cn");
  }
  tries.push_back(locale.substr(0, locale.find('-')));
  for (const std::string& t : tries) {
    // English is skipped, since an empty result already leads set to it.
    if (t != "en" && !langFile(t).empty()) return t;
  }
  return {};
}

// Stops at the first code point above 255 and leaves the part converted so far in out. The two
// arguments must be different strings, as out is cleared first.
bool toLatin1(const std::string& utf8, std::string& out) {
  out.clear();
  for (size_t pos = 0; pos < utf8.size();) {
    const uint32_t cp = render::utf8Next(utf8, pos);
    if (cp >= 256) return false;
    out += static_cast<char>(cp);
  }
  return true;
}

}  // namespace vesk::lang

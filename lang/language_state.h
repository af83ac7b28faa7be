// The one language state that every part of vesk::lang shares, its lock and
// the readers of language files. Internal to lang/.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lang/pattern.h"
#include "render/text/ttf_text.h"

namespace vesk::lang {

// The tables that a language file fills.
struct FileTables {
  std::unordered_map<std::string, std::string> texts;
  std::vector<Pattern> filePatterns;
  std::map<std::string, std::string> header;
  std::map<std::pair<int, int>, std::string> subtitles;
};

struct State : FileTables {
  // Every code ever active; first, for `code` points into it.
  std::set<std::string> codes;
  std::vector<std::string> dirs;
  // The active code, an interned string that never changes once made, so a
  // reader on another thread never sees it half rewritten.
  std::atomic<const std::string*> code{nullptr};
  std::string file;
  std::atomic<bool> active{false};
  std::atomic<uint64_t> gen{1};
  std::unordered_map<std::string, std::string> cache;
  // The language's fonts, pointers into `loadedFonts`.
  std::vector<const render::TtfFont*> fonts;
  // Published after the stack is complete; earlier stacks stay in
  // `retiredStacks` so that pointers handed out stay valid.
  std::atomic<const render::TtfText*> stack{nullptr};
  std::vector<std::unique_ptr<render::TtfText>> retiredStacks;
  std::atomic<float> fontScale{1.0f};
  std::atomic<bool> upper{true};
  std::atomic<bool> rtl{false};
  std::vector<std::unique_ptr<render::TtfFont>> allFonts;
  std::unique_ptr<render::TtfText> anyStack;
  bool allLoaded = false;
  std::atomic<bool> recording{false};
  std::set<std::string> seen;
  std::set<std::string> lineSet;
  std::vector<std::string> recordedTexts;
  std::vector<std::string> templates;
  std::vector<Pattern> registered;
  // Every language font ever loaded, by path and modification time: a reload
  // of an unchanged font reuses it. Kept until exit.
  std::map<std::pair<std::string, int64_t>, std::unique_ptr<render::TtfFont>> loadedFonts;

  State();
  const std::string& intern(const std::string& text);
};

// The language lock, recursive so that an operation may call another.
std::recursive_mutex& lock();
State& state();

// Spaces, tabs and carriage returns off both ends.
std::string trim(const std::string& text);
// Backslash escapes: \n a line feed, \t a tab, any other character itself; a
// backslash at the very end stays.
std::string unescape(const std::string& text);
// Reads a language file's lines into the tables; false with "cannot open "
// + path when it cannot be read.
bool parseFile(const std::string& path, FileTables& into, std::string& err);
// The language file of a code in the first root that has one, else "".
std::string langFile(const std::string& code);
// Reads the font folder once per process (under the lock).
void loadAllFonts(State& s);
// Whether a stack can draw: fonts, and a first font with data.
bool usable(const render::TtfText* stack);

}  // namespace vesk::lang

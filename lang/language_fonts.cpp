/*
 * Picks the font chain for a text and the pixel size to ask of it. The active language's own stack
 * comes first, then the stack built from the font folder, which is loaded under the lock when
 * first needed. The own stack and the style flags are atomics, so reading them takes no lock.
 */
#include <algorithm>
#include <filesystem>
#include <mutex>

#include "lang/language.h"
#include "lang/language_state.h"
#include "render/text/utf8.h"

namespace vesk::lang {
namespace {

namespace fs = std::filesystem;

bool fontExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The font files of the first root whose data/fonts folder has any, sorted.
std::vector<fs::path> fontFolderFiles(const std::vector<std::string>& dirs) {
  for (const std::string& root : dirs) {
    std::error_code ec;
    const fs::path folder = fs::path(root) / "data" / "fonts";
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (fontExtension(it->path())) paths.push_back(it->path());
    }
    if (paths.empty()) continue;
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  return {};
}

const render::TtfText* ownStack() {
  const State& s = state();
  const render::TtfText* stack = s.stack.load();
  return s.active.load() && usable(stack) ? stack : nullptr;
}

const render::TtfText* folderStack() {
  std::lock_guard guard(lock());
  State& s = state();
  loadAllFonts(s);
  return s.anyStack.get();
}

}  // namespace

bool usable(const render::TtfText* stack) {
  return stack && !stack->fonts.empty() && stack->fonts[0] && !stack->fonts[0]->data.empty();
}

void loadAllFonts(State& s) {
  if (s.allLoaded) return;
  // Set before the search, so that a folder without loadable fonts is not read again on each call.
  s.allLoaded = true;
  for (const fs::path& path : fontFolderFiles(s.dirs)) {
    auto font = std::make_unique<render::TtfFont>();
    std::string err;
    if (font->load(path.string(), err)) s.allFonts.push_back(std::move(font));
  }
  if (s.allFonts.empty()) return;
  // Fonts with a glyph for 'A' move to the front, in sorted order within both groups, because
  // pxForCap takes the capital height from the first font.
  std::stable_partition(s.allFonts.begin(), s.allFonts.end(), [](const auto& f) { return f->glyphIndex('A') != 0; });
  auto stack = std::make_unique<render::TtfText>();
  // The stack holds bare pointers; allFonts owns the fonts and must keep them as long as the stack
  // is in use.
  for (const auto& f : s.allFonts) stack->fonts.push_back(f.get());
  s.anyStack = std::move(stack);
}

const render::TtfText* font() { return ownStack(); }

const render::TtfText* fontFor(const std::string& text) {
  // An empty text also ends here, before the font folder is touched.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return nullptr;
  if (const render::TtfText* own = ownStack()) return own;
  bool latin1 = true;
  // Without an own stack, U+00E9 still gives null, while one character such as U+0141 sends the
  // whole text to the folder's fonts.
  for (size_t pos = 0; pos < text.size() && latin1;) latin1 = render::utf8Next(text, pos) <= 0xFF;
  return latin1 ? nullptr : folderStack();
}

const render::TtfText* anyFont() {
  if (const render::TtfText* own = ownStack()) return own;
  return folderStack();
}

float fontScale() { return state().fontScale.load(); }

bool upperCase() {
  const State& s = state();
  // While English is active the stored flag is ignored and the answer is true.
  return s.active.load() ? s.upper.load() : true;
}

bool rtl() {
  const State& s = state();
  return s.active.load() && s.rtl.load();
}

float pxForCap(float px, const render::TtfText* text) {
  if (!usable(text)) return px;
  // With the folder's stack, 20 px, 1000 units per em and a capital height of 700 give 20 x 1000 /
  // 700 x 0.9, about 25.7.
  const float factor = text == ownStack() ? fontScale() : 0.9f;
  const render::TtfFont& first = *text->fonts[0];
  return px * static_cast<float>(first.unitsPerEm) / static_cast<float>(std::max(first.capHeight, 1)) * factor;
}

}  // namespace vesk::lang

// The helpers of the gallery pages' records and their texts: the custom
// blood colour's hex note and the two line breakers.
#include <cstddef>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "lang/language.h"
#include "lang/line_break.h"

namespace vesk::game {

// Holds the category help texts and turns record values into display text. The pages call wrapTr
// with wrapText as its breaker, so translation happens before the line breaks are chosen. The help
// table is indexed by category, so its order must match the categories'.
const char* const kGalleryCategoryHelp[kGalleryCategoryCount] = {
    "The two agents and their second looks. Key: 1",
    "Tamsel, Dr. Morthane and the researchers to rescue. Key: 2",
    "Every creature the game sends at you, with the official names. Key: 3",
    "The four chapter bosses. Key: 4",
    "The golden frog, the items hidden in props, and props worth a look. Key: 5",
    "Creatures and models in the arcade data that the game never uses. Key: 6",
};

std::string Frontend::GalleryText::bloodHex() const {
  if (bloodColor != 5 || rainbow) return {};
  char hex[16];
  // The mask keeps six digits at most, so the text always fits the buffer.
  std::snprintf(hex, sizeof hex, " #%06X", static_cast<unsigned>(bloodRgb) & 0xFFFFFFu);
  return hex;
}

std::vector<std::string> wrapText(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    // The 1 is the joining space: at width 5, "aa bb" fits exactly and "cc" starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> Frontend::wrapTr(const std::string& text, std::size_t width, LineBreaker breaker) const {
  if (noTranslate || !lang::on()) return breaker(text, width);
  const std::string shown = lang::tr(text);
  // The passed breaker counts bytes, so active translations go to wrapColumns instead.
  if (lang::active()) return lang::wrapColumns(shown, static_cast<int>(width));
  return lang::noteLines(breaker(shown, width));
}

}  // namespace vesk::game

// PC Mode's character texts and portraits: a character's name fitted into
// the room a page gives it, the notes of the extra characters, and the
// portraits, built-in sprites for characters 0 to 6 and pictures handed in at
// run time for the extra characters.
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/pc_characters.h"
#include "lang/language.h"

namespace vesk::game {

namespace {

// The extra characters' portraits: sprite kExtraPortraits + id, small ones
// kSmallPortraits further on.
constexpr int kExtraPortraits = 0x700, kSmallPortraits = 0x40;

// The large and small styles of the name on the PC Mode pages, and the
// margin the small text keeps inside its room.
constexpr std::uint32_t kNameLarge = 0x20020, kNameSmall = 0x800020;
constexpr int kNameMargin = 12;

// How far a name set in the small style moves down, to sit on the large
// style's line.
constexpr int kSmallDrop = 7;

bool isExtra(int ch) { return ch >= kFirstExtraCharacter && ch <= kLastCharacter; }

// `t` without its last character (a lead byte with its continuation bytes)
// and then without trailing spaces.
void dropLastCharacter(std::string& t) {
  while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
  if (!t.empty()) t.pop_back();
  while (!t.empty() && t.back() == ' ') t.pop_back();
}

// Shortens a character's name until `fits` holds: a woman researcher's short
// form, the name without its first word, then the name cut a character at a
// time and ended by a period, a bracketed tail such as " (zombie)" kept
// whole. `name` is English; `trName` its translation (or itself).
template <class Fits>
std::string shortPcName(const std::string& name, const std::string& trName, bool translating, const Fits& fits) {
  std::vector<std::string> candidates;
  if (const std::size_t p = name.find(" (woman"); p != std::string::npos) {
    std::string prefix = name.substr(0, p);
    if (translating) prefix = lang::tr(prefix);
    std::string shortForm = prefix + " W";
    for (std::size_t i = p; i < name.size(); ++i)
      if (std::isdigit(static_cast<unsigned char>(name[i]))) {
        shortForm += name[i];
        break;
      }
    candidates.push_back(std::move(shortForm));
  }
  std::string base = trName, tail;
  for (std::size_t i = trName.size(); i-- > 0;)
    if (trName[i] == ' ' && i + 1 < trName.size() && trName[i + 1] == '(') {
      base = trName.substr(0, i);
      tail = trName.substr(i);
      break;
    }
  if (const std::size_t space = base.find(' '); space != std::string::npos)
    candidates.push_back(base.substr(space + 1) + tail);
  for (const std::string& c : candidates)
    if (fits(c)) return c;
  if (base.empty()) return tail;
  for (std::string t = base;;) {
    dropLastCharacter(t);
    if (t.empty()) return "." + tail;
    std::string cut = t + "." + tail;
    if (fits(cut)) return cut;
  }
}

}  // namespace

void Frontend::pcNameFit(Widget* w, const std::string& name, int room, std::uint32_t large, std::uint32_t small,
                         int margin) {
  int width = 0, height = 0;
  measure(name, large, width, height);
  const bool translating = !noTranslate && lang::on();
  const std::string trName = translating ? lang::tr(name) : name;
  bool smallStyle = false;
  if (width <= room || lang::fontFor(trName)) {
    setText(w, name, large);
  } else {
    auto fits = [&](const std::string& s) {
      int sw = 0, sh = 0;
      measureRaw(s, small, sw, sh);
      return sw <= room - margin;
    };
    setText(w, fits(trName) ? name : shortPcName(name, trName, translating, fits), small);
    smallStyle = true;
  }
  if (smallStyle) w->y += kSmallDrop;
  w->maxTextWidth = room;
}

void Frontend::pcNameText(Widget* w, int ch, int room) {
  pcNameFit(w, pcCharacter(ch).name, room, kNameLarge, kNameSmall, kNameMargin);
}

std::vector<std::string> Frontend::pcExtraNotes(int ch) const {
  if (!isExtra(ch)) return {};
  const PcCharacter c = pcCharacter(ch);
  const std::string baseName = pcCharacter(c.base).name;
  std::vector<std::string> notes = {"Extra Characters", "Plays as " + baseName};
  if (!c.ownModel) notes.push_back("PC models: " + baseName + "'s body");
  return notes;
}

int Frontend::pcPortraitId(int ch, bool small) const {
  if (!isExtra(ch)) {
    const PcCharacter c = pcCharacter(ch);
    return small ? c.smallPortrait : c.bigPortrait;
  }
  const int n = kExtraPortraits + (small ? kSmallPortraits : 0) + ch;
  return menuSprites.width(n) >= 1 ? n : 0;
}

void Frontend::setPcPortrait(int ch, bool small, int width, int height, std::vector<std::uint8_t> pixels) {
  if (!isExtra(ch)) return;
  // The picture hangs from the same hot spot as its base character's portrait.
  const PcCharacter base = pcCharacter(pcCharacter(ch).base);
  int ox = 0, oy = 0;
  menuSprites.origin(small ? base.smallPortrait : base.bigPortrait, ox, oy);
  const int n = kExtraPortraits + (small ? kSmallPortraits : 0) + ch;
  menuSprites.addImage(n, width, height, std::move(pixels), ox, oy);
  glyphImages.erase(n);
}

void Frontend::pcPortraitsChanged() {
  if (pageId == kHighScores) screenRanking();
  if (pageId == kPcMode) screenPcMode();
}

}  // namespace vesk::game

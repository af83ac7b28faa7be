/*
 * Converts between the online pages and their surroundings: choices into settings records, rows
 * into printed or clickable lines, and progress into sparse output. OnlineLines keeps state
 * between calls: row answers for the list that lines built last.
 */
#include "src/online/online_callbacks.h"

#include <SDL3/SDL.h>

#include "util/printf_text.h"

namespace vesk {
namespace {

constexpr std::size_t kValueColumn = 24;

void copyChoices(const OnlineChoices& c, game::LaunchConfig& s) {
  s.netname = c.name;
  s.netinfo = c.info;
  // Only the exact text "off" gives 0; an empty text gives 1.
  s.netstun = c.stun == "off" ? 0 : 1;
  s.netpcmode = c.pcMode ? 1 : 0;
  // PC mode stores boss mode 0, so a bossMode of 2 is not kept alongside it.
  s.netbossmode = c.pcMode ? 0 : c.bossMode;
  s.netpcchar = {c.pcChar1, c.pcChar2};
}

}  // namespace

void saveOnlineChoices(const OnlineChoices& choices, game::LaunchConfig& running, game::LaunchConfig& setup,
                       const std::string& settingsFolder) {
  copyChoices(choices, running);
  copyChoices(choices, setup);
  // The name is appended as is, so settingsFolder must end with its separator.
  setup.save(settingsFolder + "launcher.ini");
}

std::string pasteFromClipboard() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

std::string onlineTextLine(const OnlineTextRow& row) {
  std::string line = row.marked ? std::string("[ ") + row.text + " ]" : row.text;
  if (!row.value.empty()) {
    // "Name" is 4 long and gets 20 spaces; a text of 24 or more still gets one.
    line.append(line.size() < kValueColumn ? kValueColumn - line.size() : 1, ' ');
    line += row.value;
  }
  line.insert(0, "    ");
  return util::printfText("TEXT %3zu|%s\n", line.size(), line.c_str());
}

std::vector<ExtraLine> OnlineLines::lines(const std::vector<OnlineTextRow>& rows) {
  std::vector<ExtraLine> out;
  rows_.clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Skipping a row shifts the later lines, so the real index is recorded: with it as row 1 of 3,
    // the lines map to 0, 2 and kBack.
    if (rows[i].text == "In-game Info") continue;
    out.push_back({rows[i].text, rows[i].value, rows[i].flags});
    rows_.push_back(static_cast<int>(i));
  }
  out.push_back({"Back", "", 1});
  rows_.push_back(kBack);
  return out;
}

int OnlineLines::row(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < rows_.size() ? rows_[static_cast<std::size_t>(i)] : -1;
}

void SetupTestProgress::print(double fraction, const std::string& text, std::FILE* out) {
  const int percent = static_cast<int>(fraction * 100);
  // 0.25 prints 25%, then nothing more until the tenth changes. Starting from -1 lets 0% print.
  if (percent / 10 == lastTenth) return;
  lastTenth = percent / 10;
  std::fprintf(out, "SETUP TEST: %3d%% %s\n", percent, text.c_str());
}

}  // namespace vesk

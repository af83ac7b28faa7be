// What main does for the online pages and the setup window's online group:
// the pages' choices saved into both settings records, their rows as the
// setup window's lines (and a click on a line back to its row), a row as
// the front-end shot prints it; and the installer test's progress lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"

namespace vesk {

// The player's choices on the online pages.
struct OnlineChoices {
  std::string name;
  int info = 1;
  std::string stun;  // "off" turns STUN off
  bool pcMode = false;
  int bossMode = 0;
  int pcChar1 = 0, pcChar2 = 0;
};

// Into the running settings and the setup window's, which are saved to
// launcher.ini in the settings folder (a failed save is not reported).
void saveOnlineChoices(const OnlineChoices& choices, game::LaunchConfig& running, game::LaunchConfig& setup,
                       const std::string& settingsFolder);

// The clipboard's text for the pages' paste; "" when there is none.
std::string pasteFromClipboard();

// A row of the online pages in their text form.
struct OnlineTextRow {
  std::string text, value;
  std::uint8_t flags = 0;
  bool marked = false;
};

// "TEXT %3zu|%s\n" of the row's line: four spaces, the text (in "[ " and
// " ]" when marked) and a value from column 24 of the text on.
std::string onlineTextLine(const OnlineTextRow& row);

// A line of the setup window's online group.
struct ExtraLine {
  std::string text, value;
  std::uint8_t flags = 0;
};

// The setup window's online lines and the rows they stand for: every row
// but "In-game Info", then the page's "Back".
class OnlineLines {
 public:
  static constexpr int kBack = -2;  // the row behind the "Back" line
  std::vector<ExtraLine> lines(const std::vector<OnlineTextRow>& rows);
  // The row behind line i: kBack for the "Back" line, -1 for a line that is
  // not there.
  int row(int i) const;

 private:
  std::vector<int> rows_;
};

// The installer test's progress, a line each tenth:
// "SETUP TEST: %3d%% %s".
struct SetupTestProgress {
  int lastTenth = -1;
  void print(double fraction, const std::string& text, std::FILE* out);
};

}  // namespace vesk

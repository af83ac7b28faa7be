// What the player is told about a checked data set: the file box's state, a
// one-line title and a few lines of advice, read from the check's report
// lines by their leading tags. Shared by the start check and the boxes'
// import workers; every text comes translated.
#pragma once

#include <string>
#include <vector>

#include "game/checks/check_report.h"

namespace vesk::game {

struct Verdict {
  int state = 4;  // 2 passed, 3 passed with a note, 4 refused
  std::string message;
  std::vector<std::string> lines;
};

Verdict arcadeVerdict(const std::string& path, const CheckReport& report);
Verdict pcVerdict(const std::string& path, const CheckReport& report);

// The Spanish box's verdict over the PC check's: it takes only the 2003
// Spanish release (spanishRelease: the checked folder is it).
Verdict spanishVerdict(const Verdict& pc, bool spanishRelease);
// The file a report line names: the text after the tag and its blanks, up to
// the first ':' or " (".
std::string namedFile(const std::string& line);

}  // namespace vesk::game

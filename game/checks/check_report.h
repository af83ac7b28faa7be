// The result of a data check: the verdict, the report lines and the notes
// that do not decide it.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {

struct CheckReport {
  bool ok = false;
  std::vector<std::string> lines;  // no element ends in a newline
  std::vector<std::string> notes;
};

}  // namespace vesk::game

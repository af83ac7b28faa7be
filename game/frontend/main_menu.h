// One entry of the main menu, shared by both looks: the page builders of the
// classic and the remake look both take their entries from
// `Frontend::mainMenuItems`, so an entry and its action are defined once.
#pragma once

#include <functional>
#include <string>

#include "game/frontend/frontend.h"

namespace vesk::game {

struct Frontend::MainItem {
  int label = -1;  // a PC label 0 to 99, or -1 for `text`
  std::string text;
  std::string help;              // English; may be empty
  std::function<void()> action;  // empty: shown, greyed, does nothing
  bool heading = false;          // the group's title line
  bool codeEntry = false;        // shown only after a typed code
  std::string tag;               // a note in the small font beside the entry

  // The English text of the entry, untranslated: `text` for -1, the label's
  // text for 0 to 99, empty above.
  std::string name() const;
};

}  // namespace vesk::game

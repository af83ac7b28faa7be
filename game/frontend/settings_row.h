// What the settings pages make of a row (`Frontend::Extra`): which of its
// parts it shows and whether it acts, read once from its callbacks for one
// build of the page. Both looks go by these rules, so every row builder can
// rely on them whatever page shows the row.
#pragma once

#include <string>

#include "game/frontend/frontend.h"

namespace vesk::game {

struct RowState {
  std::string value;          // the value text, empty without `value`
  std::string note;           // why the row has no effect now, empty when it has
  bool experimental = false;  // the row is marked experimental
  bool usable = false;        // the row acts: it has `activate` and no note text
  std::string help;           // the help line: the note text when there is one
  int choice = -1;            // the current choice in `items`, -1 none
  bool list = false;          // the list chooser is offered
  bool slider = false;        // a slider from 0 to `numberMax`
  bool swatch = false;        // a colour swatch beside the value
  bool preview = false;       // the remake look's preview pane
};

RowState rowState(const Frontend::Extra& row);

// The current choice: `index` when the row has it and it lies in `items`;
// else the last choice named `value`; -1 for none.
int rowChoice(const Frontend::Extra& row, const std::string& value);

// The help line of an experimental row: "Experimental: " and the help, its
// first letter lowered when a capital is followed by a small letter; a help
// that already begins with "Experimental" stays as it is.
std::string experimentalHelp(const std::string& help);

}  // namespace vesk::game

// What the remake settings page and its drop-down lists share: the sheet's
// geometry, the test for a row that offers a choice, and the fitting of a
// row's value text.
#pragma once

#include <string>

#include "game/frontend/frontend.h"

namespace vesk::game {

// The settings sheet across the page: its left edge and width, whether the
// button legend fits beside it (the sheet is then taller), and the rows it
// holds.
struct SettingsSheet {
  int px = 0, pw = 0;
  bool roomy = false;
  int rowsBase = 11;
};
SettingsSheet settingsSheet(const Frontend& f);

// Builds the page again through its own rebuild callback, kept in a copy:
// the build replaces the callback that is running.
void rebuildRemakePage(Frontend& f);

// A more-above (`down` 0) or more-below arrow of a list, h units high, that
// scrolls the page's list by `by` rows through the scroll hook.
Widget* scrollArrow(Frontend& f, int x, int y, int h, int down, const std::string& help, int by);

// Two or more choices and a value: the row opens a list of its choices.
bool isChoiceRow(const Frontend::Extra& e);

// `v` as it fits `room` units at size 15: whole, or cut on a whole
// character with "..." added; "..." alone when not even one character fits.
// A one-byte text is never cut.
std::string fitValue(const Frontend& f, std::string v, float room);

// Where the list of a row's `n` choices goes: the row in visible place `k`
// of a sheet of `rowsBase` row places; `pics` when the choices have
// pictures. The list shows `vis` choices of `ih` units (scrolling when not
// all of them), is `lh` high and has its top at `ly`: under the row when it
// fits there, else above it.
struct DropPlace {
  int vis = 0, ih = 20, lh = 10, ly = 0;
  bool scrolling = false;
};
DropPlace dropPlace(int n, bool pics, int k, int rowsBase);

}  // namespace vesk::game

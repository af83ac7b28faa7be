// The player's cut-scene subtitle files: one a language, found in the mod
// folders, the settings folder or the data roots, parsed line by line with
// their options and read again when the language or the file changes.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vesk::subs {

struct Entry {
  bool hasText = false;
  std::string text;
  bool hide = false;
  int start = 0;
  int end = 0;
  int sizePercent = 100;
  int place = 0;  // 0 the game's place, 1 bottom, 2 top, 3 at placeY
  float placeY = 0;

  // Whether the entry changes nothing against the line as shown without it.
  bool neutral(const std::string& baseText) const;
};

// Lines by key event x 2 + line - 1.
using Entries = std::map<int, Entry>;

// The entries of a file's text; each problem appended to errors (may be null).
Entries parse(const std::string& text, std::vector<std::string>* errors);
// Frames of a TIME option ("12", "12f", "0.5s", "250ms"); false for none.
bool parseTime(const std::string& text, int& frames);

void configure(int mode, int size);
int mode();
int sizePercent();
const char* modeName(int mode);
const std::vector<int>& sizeSteps();
void setModDirs(const std::vector<std::string>& dirs);
void setPrefDir(const std::string& dir);

// The file's entry for a line (1 or 2) of an event, else null.
const Entry* find(int event, int line);
// The file in use, "" for none.
const std::string& fileInUse();
// Whether VESK_TRACE_SUBS asks for subtitle tracing (read once).
bool trace();

// The steady clock in milliseconds that the timed re-read looks at; tests
// give their own.
using Clock = int64_t (*)();
void setClock(Clock clock);

}  // namespace vesk::subs

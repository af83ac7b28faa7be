// The command line of the game: the version and prompt-icon scans, the option
// loop over the table of options, and the checks that end the run inside it.
#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/start/entry_hooks.h"
#include "src/start/run_options.h"

namespace vesk {

// The arguments, read left to right; an option's values are the arguments
// after it.
class ArgCursor {
 public:
  ArgCursor(int argc, char** argv) : argc_(argc), argv_(argv) {}
  // The next argument, consumed; empty (and nothing consumed) past the end.
  std::string next();
  // The next argument without consuming it, or null past the end.
  const char* peek() const { return index_ + 1 < argc_ ? argv_[index_ + 1] : nullptr; }
  const char* current() const { return argv_[index_]; }
  bool advance() { return ++index_ < argc_; }

 private:
  int argc_;
  char** argv_;
  int index_ = 0;
};

struct OptionContext {
  RunOptions& run;
  const EntryHooks& hooks;
  ArgCursor& args;
  std::FILE* out;
  std::FILE* err;
  int exitCode = -1;  // 0 or more: the run ends with it
};

struct Option {
  const char* name;
  void (*handle)(OptionContext& c);
};

// The options the game knows itself, one row each.
std::span<const Option> options();

// Reads the command line into run. Returns the exit code when the run ends
// here, -1 to go on. Netplay refusals are left in netError for after the loop.
int parseCommandLine(int argc, char** argv, RunOptions& run, const EntryHooks& hooks,
                     std::string& netError, std::FILE* out, std::FILE* err);

// The route items of a list ("2:15=1,3:4=0"), each read as sscanf reads
// "%d:%d=%d" (an item with one number is skipped, a missing choice is 1),
// into the map by chapter index x 100 + event. An item whose chapter is
// below 1 or whose event lies outside 0..99 would stand for another
// chapter's event: it goes into refused ({chapter, event, choice}) instead.
// False when a number lies outside the 32-bit range.
bool readRoutes(const std::string& text, std::map<int, int>& routes,
                std::vector<std::array<int, 3>>& refused);

// "seat=character" items, or names for the seats in turn; false (and the
// picks unchanged) when any item is not valid.
bool charPicksParse(std::string_view text, std::array<int, 4>& picks,
                    const std::vector<std::string>& extraKeys);

// The frame-pacing check: six display and game rates, the earlier and the
// current pacing each; 0 when the current pacing neither jerks nor repeats.
int paceCheck(const EntryHooks& hooks, std::FILE* out);

}  // namespace vesk

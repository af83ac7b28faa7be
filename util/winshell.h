// The one door to the desktop shell and to external programs: finding a
// program on the search path, starting it detached from the game, running a
// command-line tool invisibly with a time limit, the running program's own
// path, and the shortcut and shell-folder operations, which this platform
// does not have. No operation keeps state between calls.
#pragma once

#include <string>
#include <vector>

namespace vesk::winshell {

// The full path of an executable file: a name with a '/' is taken as a path
// and only checked for execute permission; a bare name is searched on PATH
// (or "/usr/local/bin:/usr/bin:/bin" when PATH is unset or empty) and must be
// a regular file. Empty when none is found.
std::string findProgram(const std::string& name);

// Starts the program detached (a session of its own, owned by init) with
// the argument text split as by the quoting rules below, in `folder` when
// it is not empty. True when the program was found and the detached start
// went through; whether the program itself then ran is not reported.
bool launch(const std::string& program, const std::string& arguments, const std::string& folder);

// Runs the program with its standard streams on /dev/null in a process group
// of its own and waits for it; after `seconds` the whole group is killed.
// The exit status 0 to 255, or -1: not found, not started, killed by a
// signal, exit status 127 (the program could not be executed), time-out.
// Blocks; for worker threads.
int runHidden(const std::string& program, const std::string& arguments, int seconds);

// The absolute path of the running program file, symbolic links resolved;
// empty when the system does not say.
std::string selfExePath();

// The desktop and the menu's programs folder: none on this platform (empty).
std::string desktopFolder();
std::string startMenuFolder();

// Shortcut results.
inline constexpr int kShortcutMade = 0, kShortcutExists = 1, kShortcutFailed = 2;

// Shortcuts are not made on this platform: both answer kShortcutFailed with
// the message saying so and touch nothing; `made` is left as it was.
int createShortcut(const std::string& folder, bool standardPlaces, const std::string& program,
                   bool replace, std::string& message);
int createShortcutTo(const std::string& folder, const std::string& name,
                     const std::string& program, const std::string& icon, std::string& made,
                     std::string& message, const std::string& arguments);

// Styles the native frame of the window while the setup window is shown;
// nothing to do on this platform.
void dialogFrame(void* nativeWindow, bool on);

namespace detail {
// The argument text as a list: space and tab separate outside double quotes,
// a quote flips quoting and is dropped, a pair of quotes with nothing between
// gives an empty argument; there is no escape character.
std::vector<std::string> splitArgs(const std::string& text);
}  // namespace detail

}  // namespace vesk::winshell

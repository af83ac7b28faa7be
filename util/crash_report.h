// Crash reports and fatal start-up errors.
//
// After installCrashReport, a crash (invalid memory access, bus error,
// illegal instruction, arithmetic error), abort() or an exception that
// nothing caught writes a report "crash-YYYYMMDD-HHMMSS.txt" into the folder
// ("-2.txt", "-3.txt", ... for later ones of the same second), whole or not at
// all: the reason, the last log lines and the stack. The run marker is removed, the
// player is told where the report is (when the box may be shown) and the
// process ends: by the signal itself, or with exit code 4.
//
// VESK_CRASH_TEST exercises the path: '1' crashes at installCrashReport, '2'
// at the first crashHandlerCheck, '3' ends the process there with code 9 and
// no report, so that the next start reports the previous run.
#pragma once

#include <string>

namespace vesk::util {

// The folder ends with its separator. showBox: a message box may be shown.
void installCrashReport(const std::string& folder, bool showBox);

// Logs "cannot start: <message>" and, with showBox, shows it in an error box
// that names the log file. Returns 1, the program's exit code for it.
int fatalError(const std::string& message, bool showBox);

// Called by the main loop about once a second: runs the self-tests that need
// a running game.
void crashHandlerCheck();

// Detaches the program from a console window that started it; there is none
// to detach from on this system.
inline void dropOwnConsole() {}

}  // namespace vesk::util

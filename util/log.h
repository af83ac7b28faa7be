// The log file and the run marker.
//
// Every message goes through SDL's log. logToFile mirrors it into
// folder + "vesk.log" (the run before's log moves to "vesk.prev.log"), keeps
// the last 60 lines for crash reports, and holds the run marker
// folder + "vesk.running" for as long as the program runs. A marker that no
// running instance holds was left by a run that ended without a crash report
// of its own; the start then writes a short report for that run.
#pragma once

#include <SDL3/SDL.h>

#include <string>

namespace vesk::util {

// The folder ends with its separator; file names are appended to it as they
// are. Only the first call of a process does anything. While another
// instance runs from the same folder, this one leaves that instance's log and
// marker alone: it keeps no log file and owns no marker.
void logToFile(const std::string& folder);

// The log file's path; empty before logToFile and when this run keeps none.
std::string logFile();

// The local time of day, "%02d:%02d:%02d".
std::string clock();

// SDL's log output while logToFile is in force: writes the line to the file,
// keeps it among the recent lines and passes the message on to the output
// that was in place before.
void logOut(void* userdata, int category, SDL_LogPriority priority, const char* message);

}  // namespace vesk::util

// What the crash handlers read of the log's state. Everything here is safe to
// call inside a signal handler: no lock, no allocation, only system calls
// that are async-signal-safe. A crashing thread may hold the log's lock, so a
// line being written at that moment may show only in part.
#pragma once

namespace vesk::util::logstate {

// The open log file, -1 when none.
int logFd();
// The log file's path, "" when none.
const char* logPath();
// Writes the recent lines, oldest first, each as "  line\n".
void writeRecent(int fd);
// Removes the run marker when this process holds it, so that the next start
// reports no previous run.
void dropMarker();

}  // namespace vesk::util::logstate

// Speech through a speech program of the system ("say", "spd-say",
// "espeak-ng" or "espeak", the first found on the search path), one text at
// a time, on a worker thread of its own. Callers never wait for speech: at
// most 3 texts wait, and older ones are dropped for newer.
#pragma once

#include <string>

namespace vesk::util::tts {

// Whether a speech program was found; the first call starts the worker and
// waits for its search.
bool available();
// The speech program's name, empty when none (waits for the search too).
std::string backend();
// Queues a text when a program is available; returns at once.
void speak(const std::string& text);
// Stops the worker once the text being spoken ends; nothing is spoken after.
void shutdown();

struct Program {
  std::string name;  // empty when none was found
  std::string path;
};

// The first speech program in the order above, each looked for through the
// folders of `searchPath` (a PATH value; "/usr/bin:/bin:/usr/local/bin" when
// null) as a regular file that this process may run.
Program findProgram(const char* searchPath);

}  // namespace vesk::util::tts

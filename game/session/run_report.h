// Where a game stands at the end of a run, printed for the test and trace
// runs that read standard output: chapter and event, the players, the
// settings in force, the events played in the chapter and what the runtime
// met that it does not carry out.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

namespace vesk::game {

class Runtime;

// With automatic reloads on, the reloads of each seat are printed too.
void report(Runtime& runtime, bool autoReload, const std::array<int, 4>& reloads,
            std::FILE* out = stdout);

}  // namespace vesk::game

// The PC edition's program file as far as its sound is concerned: a PE
// program linked by Debian's binutils (as --32, ld -m i386pe) whose section
// .cues holds the cue table at the address where the PC edition keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vesk::test {

// A cue row as the program file holds it.
struct CueRow {
  int kind, value;
  std::string name;
};

// Links `dir`/QARNE.EXE whose section .cues lies at `address` and holds the
// rows (kind-4 names in a section .names of their own); the path. A tool
// that fails fails the test.
std::string cueProgram(const TempDir& dir, const std::vector<CueRow>& rows,
                       std::uint32_t address = 0x5CBDA8);

// The 269 rows: row i plays sample i, but for the rows given.
std::vector<CueRow> cueRows(const std::vector<std::pair<int, CueRow>>& special = {});

}  // namespace vesk::test

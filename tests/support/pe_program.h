// Windows program files made by the real tools: a resource script compiled
// by mingw's windres and linked by mingw's linker into a program of its own,
// for the readers of icons and bitmaps.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace vesk::test {

// Links `dir`/`name` from the resource script lines (such as
// `1 ICON "x.ico"`); false when a tool failed.
bool linkResourceProgram(const TempDir& dir, const std::string& name, const std::string& resources);

}  // namespace vesk::test

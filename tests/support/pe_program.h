// Windows program files made by the real tools: a resource script compiled
// by mingw's windres and linked by mingw's linker into a program of its own,
// for the readers of icons and bitmaps.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vesk::test {

// Links `dir`/`name` from the resource script lines (such as
// `1 ICON "x.ico"`); false when a tool failed.
bool linkResourceProgram(const TempDir& dir, const std::string& name, const std::string& resources);

// Writes the icon group file `ico` of the PNG pictures, in their order, as
// Windows' tools store them: a picture under 256 pixels as the bitmap entry
// that ImageMagick writes for it, a picture of 256 and more as the PNG file
// itself (ImageMagick's own ICO writer no longer always does that); false
// when a tool failed or a file could not be read.
bool writeIconGroup(const std::vector<std::string>& pngs, const std::string& ico);

}  // namespace vesk::test

// The black level of the picture: 0 to 64, 64 until first set. A plain
// process-wide value, set by the start-up and the menus and read by every
// draw and by the arcade 2D composition, all on the main thread.
#pragma once

namespace vesk {

int blackLevel();
// Clamps to 0-64 and stores.
void setBlackLevel(int level);

}  // namespace vesk

// The GPU's class, decided once a run from GL's vendor and renderer names:
// integrated and software graphics are weak, and under Auto the live menu
// background runs only on a graphics card.
#pragma once

#include "src/menus/menu_governors.h"

namespace vesk {

// Whether the vendor and renderer names (either may be null) are those of
// integrated or software graphics.
bool weakGpu(const char* vendor, const char* renderer);

// Whether the live attract runs. The first call classes the GPU of the
// current GL context (VESK_GPU_CLASS, when set, decides instead: "weak"
// exactly is weak) and logs the class; a weak class marks the menus slow.
// livebg 1 is On, 0 Auto (a graphics card, until Auto switched it off),
// anything else Off; never while the Quest simulation stands in for a
// headset (questVr: the simulation over a VR back end that started).
bool gpuClassOfRenderer(MenuRate& rate, int livebg, bool questVr);

}  // namespace vesk

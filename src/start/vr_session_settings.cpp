/*
 * Keeps the VR choices as process-wide values and turns vr.ini settings into the whole numbers the
 * menu rows use. vrSettingsFrom overwrites the set as a whole, so an earlier choice does not
 * outlive the next call.
 */
#include "src/start/vr_session_settings.h"

#include <cmath>
#include <cstddef>

#include "game/settings/launch_config.h"
#include "src/start/session_hooks.h"
#include "src/start/vr_gun_input.h"
#include "vr/vr_settings.h"

namespace vesk {

int gVrLaserCfg = -1, gVrCrossCfg = -1, gVrGunHandCfg = -1;
std::array<int, 5> gVrComfort{-1, -1, -1, -1, -1};
int gVrMenuHandsCfg = -1;

void vrSettingsFrom(const game::LaunchConfig& c) {
  gVrLaserCfg = c.vrlaser;
  gVrCrossCfg = c.vrcrosshair;
  gVrGunHandCfg = c.vrgunhand;
  gVrComfort = {c.vrview, c.vrscreendist, c.vrscreensize, c.vrcutscenes, c.vrvignette};
  gVrMenuHandsCfg = c.vrmenuhands;
  gVrDualCfg = c.vrdual;
}

// The index order differs from gVrComfort, which holds the screen distance at 1 and the cut-scene
// mode at 3.
int vrComfortOf(const vr::Settings& file, int index) {
  switch (index) {
    case 0:
      return file.view;
    case 1:
      return file.cutscenes;
    case 2:
      return file.vignette ? 1 : 0;
    case 3:
      return static_cast<int>(std::lround(file.cinemaDistance * 100.0f));
    case 4: {
      // Guards the division below. A width of 4 over a distance of 3 gives 1.3333 and so index 1;
      // a ratio of 1.5 is more than 0.02 from each size and gives -1.
      if (file.cinemaDistance <= 0) return -1;
      const float ratio = file.cinemaWidth / file.cinemaDistance;
      for (std::size_t i = 0; i < 3; ++i)
        if (std::fabs(ratio - kVrScreenRatios[i]) <= 0.02f) return static_cast<int>(i);
      return -1;
    }
    default:
      return 0;
  }
}

int vrComfortDefault(const VrScene* scene, int index) {
  if (const vr::Settings* file = scene ? scene->fileSettings() : nullptr)
    return vrComfortOf(*file, index);
  return index == 3 ? 300 : index == 4 ? 1 : 0;
}

float vrScreenHalfWidth(int aspect) { return aspect == 1 ? 248.0f : aspect == 2 ? 307.2f : 341.3333f; }

}  // namespace vesk

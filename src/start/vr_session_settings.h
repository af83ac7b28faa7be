// The player's VR choices of launcher.ini for the session's VR scene: held
// for the run, copied from the settings when VR starts, when the menus
// change the running settings and when the in-game settings close; -1
// leaves vr.ini's value.
#pragma once

#include <array>

namespace vesk {
namespace game {
class LaunchConfig;
}  // namespace game
namespace vr {
struct Settings;
}  // namespace vr
class VrScene;

// The beam, the sight and the gun hand (vrlaser, vrcrosshair, vrgunhand).
extern int gVrLaserCfg, gVrCrossCfg, gVrGunHandCfg;
// The comfort values: the view mode, the screen distance, the screen size
// index, the cut-scene mode and the vignette (vrview, vrscreendist,
// vrscreensize, vrcutscenes, vrvignette).
extern std::array<int, 5> gVrComfort;
// The flat screens' panel shows the hands and the gun (vrmenuhands; -1 on).
extern int gVrMenuHandsCfg;

// The screen sizes' width over distance, by the size index.
inline constexpr std::array<float, 3> kVrScreenRatios = {0.9f, 1.3333f, 1.8f};

// The session's VR choices take the settings' values.
void vrSettingsFrom(const game::LaunchConfig& settings);

// The vr.ini value that a VR comfort row of the menus falls back to, by
// index: 0 the view mode, 1 the cut-scene mode, 2 the vignette, 3 the screen
// distance in centimetres, 4 the screen size index (-1 when vr.ini's width
// over distance is none of the three sizes). Without a scene: 300 for the
// distance, 1 for the size, else 0.
int vrComfortDefault(const VrScene* scene, int index);
int vrComfortOf(const vr::Settings& file, int index);
// Half the game picture's width in arcade units by the aspect setting
// (0 16:9, 1 4:3, 2 16:10).
float vrScreenHalfWidth(int aspect);

}  // namespace vesk

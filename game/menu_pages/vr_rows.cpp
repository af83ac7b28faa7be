// The VR settings rows: the gun hand, dual pistols, laser and crosshair in the
// headset, hands in the menus, and the comfort settings of the view. A setting
// at -1 (a screen distance of 0 or less) is left to the VR settings: the row
// shows what the running VR scene reports and its first change stores a value
// of its own. The session offers the reports only with a VR back end, so
// without one no row is added.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

constexpr std::array<int, 4> kDist = {2, 3, 4, 6};  // metres
constexpr std::array<const char*, 3> kSize = {"Small", "Medium", "Large"};

const auto kExperimental = [] { return true; };

// The row's own value, or the VR settings' when it is -1.
bool effective(int setting, const std::function<bool()>& fallback) {
  return setting == -1 ? fallback() : setting != 0;
}

struct Two {
  const char* off;
  const char* on;
};

// A row of two choices over `setting`; `now` is its effective value, and a
// step stores the other choice's number.
void twoWay(Rows& rows, const char* label, Two names, int& setting, std::function<bool()> now,
            const char* help, const MenuHooks& hooks) {
  Frontend::Extra& row = rows.emplace_back();
  row.label = label;
  row.items = {names.off, names.on};
  row.value = [names, now] { return std::string(now() ? names.on : names.off); };
  row.activate = [&setting, now, hooks] {
    setting = now() ? 0 : 1;
    applyEdit(hooks);
  };
  row.experimental = kExperimental;
  row.help = help;
}

std::string metres(double m) {
  char text[24];
  std::snprintf(text, sizeof text, "%g m", m);
  return text;
}

void screenDistance(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  const auto reported = [comfort = hooks.vrComfortDefault] { return comfort(3); };  // centimetres
  Frontend::Extra& row = rows.emplace_back();
  row.label = "Screen Distance (VR)";
  row.value = [&config, reported] {
    const int d = config.vrscreendist;
    return metres(d > 0 ? d : reported() / 100.0);
  };
  row.activate = [&config, reported, hooks] {
    const int d = config.vrscreendist;
    int p;
    if (d > 0)
      p = d <= 1 ? 0 : d == 2 ? 1 : d == 3 ? 2 : d <= 5 ? 3 : 4;
    else {
      const int c = reported();
      p = c < 200 ? 0 : c < 300 ? 1 : c < 400 ? 2 : c < 600 ? 3 : 4;
    }
    config.vrscreendist = kDist[p % 4];
    applyEdit(hooks);
  };
  row.experimental = kExperimental;
  row.help =
      "How far away the big screen is (Screen view, cut-scenes on the screen, the menus). VR only";
  indexed(
      rows, namesOf(kDist.size(), [](int i) { return std::to_string(kDist[i]) + " m"; }),
      [&config, reported] {
        // The setting in metres, the VR settings' distance in centimetres.
        const int d = config.vrscreendist;
        const int unit = d > 0 ? 1 : 100, now = d > 0 ? d : reported();
        for (std::size_t i = 0; i < kDist.size(); ++i)
          if (kDist[i] * unit == now) return static_cast<int>(i);
        return -1;
      },
      [&config, hooks](int i) {
        config.vrscreendist = kDist[std::clamp(i, 0, 3)];
        applyEdit(hooks);
      });
}

void screenSize(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  // The effective size; negative for a size of the VR settings' own.
  const auto size = [&config, comfort = hooks.vrComfortDefault] {
    return config.vrscreensize >= 0 ? config.vrscreensize : comfort(4);
  };
  Frontend::Extra& row = rows.emplace_back();
  row.label = "Screen Size (VR)";
  row.value = [size] {
    const int s = size();
    return std::string(s < 0 ? "Custom" : kSize[std::min(s, 2)]);
  };
  row.activate = [&config, size, hooks] {
    config.vrscreensize = std::max(0, (size() + 1) % 3);
    applyEdit(hooks);
  };
  row.experimental = kExperimental;
  row.help =
      "How big the big screen looks (Screen view, cut-scenes on the screen, the menus). VR only";
  indexed(rows, std::vector<std::string>(kSize.begin(), kSize.end()), size,
          [&config, hooks](int i) {
            config.vrscreensize = std::clamp(i, 0, 2);
            applyEdit(hooks);
          });
}

}  // namespace

void vrRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  constexpr Two kOnOff = {"Off", "On"};
  if (hooks.vrGunHandDefault)
    twoWay(
        rows, "Gun Hand (VR)", {"Right", "Left"}, config.vrgunhand,
        [&config, left = hooks.vrGunHandDefault] { return effective(config.vrgunhand, left); },
        "Which hand holds the gun. Left: the gun, its laser and its reload buttons on the left "
        "controller, the "
        "empty hand on the right (Pause: the right B; Start: the right A). VR only",
        hooks);
  if (hooks.vrDualDefault)
    twoWay(
        rows, "Dual Pistols (VR)", kOnOff, config.vrdual,
        [&config, dual = hooks.vrDualDefault] { return effective(config.vrdual, dual); },
        "A gun in each hand, each with its own magazine and reload (a second row of bullets above "
        "the first). "
        "VR only",
        hooks);
  if (hooks.vrLaserDefault)
    twoWay(
        rows, "Laser (VR)", kOnOff, config.vrlaser,
        [&config, laser = hooks.vrLaserDefault] { return effective(config.vrlaser, laser); },
        "The faint laser from the gun's muzzle to where it aims (every gun). VR only", hooks);
  if (hooks.vrCrosshairDefault) {
    twoWay(
        rows, "Crosshair (VR)", kOnOff, config.vrcrosshair,
        [&config, cross = hooks.vrCrosshairDefault] {
          return effective(config.vrcrosshair, cross);
        },
        "The crosshair where the gun aims (every gun); off, the aim still works. VR only", hooks);
    // No VR-settings value is consulted: -1 counts as on.
    twoWay(
        rows, "Hands in Menus (VR)", kOnOff, config.vrmenuhands,
        [&config] { return config.vrmenuhands != 0; },
        "Your hands and gun in front of the menus' big screen. VR only", hooks);
  }
  if (!hooks.vrComfortDefault) return;
  const auto comfort = [c = hooks.vrComfortDefault](const int& setting, int which) {
    return [&setting, c, which] { return setting == -1 ? c(which) != 0 : setting != 0; };
  };
  twoWay(rows, "View (VR)", {"Immersive", "Screen"}, config.vrview, comfort(config.vrview, 0),
         "Immersive: the world all around you. Screen: the game on a big screen in front of you, "
         "for less motion "
         "sickness. VR only",
         hooks);
  screenDistance(rows, config, hooks);
  screenSize(rows, config, hooks);
  twoWay(
      rows, "Cut-scenes (VR)", {"World", "Screen"}, config.vrcutscenes,
      comfort(config.vrcutscenes, 1),
      "World: the cut-scenes play all around you. Screen: on a big screen in front of you. VR only",
      hooks);
  twoWay(rows, "Comfort Vignette (VR)", kOnOff, config.vrvignette, comfort(config.vrvignette, 2),
         "Darkens the edges of the view while the camera turns fast, for less motion sickness. VR "
         "only",
         hooks);
}

}  // namespace vesk::game

/*
 * Translates launch settings into what the runtime, the views and the score files expect. The
 * functions hold no state, so a changed setting takes effect only when they are called again.
 * Model choices all depend on whether the PC data is usable, and mixed models also give way to the
 * quest menus. Blood is split in two: runtimeBlood gives the game's level and bloodColour the
 * drawn colour.
 */
#include "game/session/session_helpers.h"

#include <SDL3/SDL.h>

#include <algorithm>

#include "assets/texture_packs.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "render/renderer.h"

namespace vesk::game {
namespace {

constexpr const char* kLevelKeys[4] = {"off", "frenzy", "overkill", "nightmare"};
// Bit 24 lies above the colour, so black is 0x1000000 and cannot be confused with 0 or a small
// preset number.
constexpr int kRgbMark = 0x1000000;

bool mixedModels(const LaunchConfig& settings, bool pcUsable, bool questMenus) {
  return settings.models == 2 && !questMenus && pcUsable;
}

}  // namespace

std::string rankingName(int level, bool typing, int hordeSize) {
  const std::string word = typing ? "qwel" : hordeSize > 0 ? "horde" : "";
  // Level 0 with a horde gives "ranking_horde.bin"; level 2 while typing gives
  // "ranking_qwel_overkill.bin".
  if (level < 1) return word.empty() ? "ranking.bin" : "ranking_" + word + ".bin";
  // A level above 3 takes the "off" key, which makes "ranking_off.bin", a different file from
  // level 0's "ranking.bin".
  const char* key = kLevelKeys[level > 3 ? 0 : level];
  return "ranking_" + (word.empty() ? "" : word + "_") + key + ".bin";
}

void runtimeModels(Runtime& runtime, const LaunchConfig& settings, bool pcUsable,
                   bool questMenus) {
  runtime.mixExtras = settings.mixextras;
  // Only the low six bits of the setting reach the mask.
  runtime.mixMask = static_cast<std::uint32_t>(settings.mixedmodels) & 0x3F;
  const bool mixed = mixedModels(settings, pcUsable, questMenus);
  runtime.mixedModels = mixed;
  // With mixed models, the flag also needs the bit of value 8: a setting of 9 turns it on, 7 does
  // not.
  runtime.pcModels =
      pcUsable && (settings.models == 1 || (mixed && (settings.mixedmodels & 8) != 0));
}

void effectSettings(Runtime& runtime, const LaunchConfig& settings, bool typing) {
  static constexpr float kShotFlash[] = {0.5f, 1.0f, 1.5f};
  runtime.teamFlash = settings.teamflash;
  runtime.hitSparksOff = !settings.hitsparks;
  runtime.muzzleFlashOff = !settings.muzzleflash || typing;
  runtime.bloodParticlesOff = !settings.bloodparticles;
  // Typing uses a fixed scale and ignores the size setting; otherwise the clamp keeps the index
  // inside the three entries.
  runtime.shotFlashScale = typing ? 0.25f : kShotFlash[std::clamp(settings.shotflashsize, 0, 2)];
  runtime.transparency = settings.transparency;
  runtime.pcRenderer = settings.pcrenderer == 1;
}

int runtimeBlood(const LaunchConfig& settings) {
  // Setting 5 is a colour of the player's own, which bloodColour passes on, so the game itself
  // gets 0. Setting 4 follows the models: 1 with PC models, else 0.
  if (settings.blood == 5) return 0;
  if (settings.blood == 4) return settings.models == 1 ? 1 : 0;
  return settings.blood;
}

std::string viewPcDirOf(const LaunchConfig& settings, bool pcUsable, bool questMenus) {
  // Mixed models need the folder whichever bits are set, so the bit of value 8 is not tested here
  // as it is in runtimeModels.
  const bool pcModels = settings.models == 1 || (settings.models == 2 && !questMenus);
  return pcUsable && pcModels ? settings.pc : std::string();
}

std::string hudPcDirOf(const LaunchConfig& settings, bool pcUsable) { return pcUsable ? settings.pc : std::string(); }

int bloodColour(const LaunchConfig& settings, const TexturePacks& packs) {
  if (settings.blood == 0) {
    // A negative value means the packs name no colour, and 0 is returned without the mark;
    // 0xFF0000 would become 0x1FF0000.
    const int rgb = packs.bloodRgb();
    return rgb < 0 ? 0 : kRgbMark | (rgb & 0xFFFFFF);
  }
  if (settings.blood == 5) return kRgbMark | (settings.bloodrgb & 0xFFFFFF);
  return settings.blood;
}

void depthPrepassAuto() {
  setDepthPrepass(false);
  // The state is read back after being set, since the log expects that it can still be on despite
  // the false above.
  SDL_Log("3D depth pre-pass: %s", depthPrepass() ? "on (VESK_PREPASS=1)" : "off");
}

}  // namespace vesk::game

// Small choices that several session actions share: the ranking file of a
// mode, the model choice of a runtime and of the game view, the blood colour
// handed to the view and the depth pre-pass.
#pragma once

#include <string>

namespace vesk {
class TexturePacks;
}

namespace vesk::game {

class LaunchConfig;
class Runtime;

// The ranking file of the mode and fast-play level: "ranking.bin",
// "ranking_qwel.bin" in the typing mode, "ranking_horde.bin" with a horde,
// with "_frenzy", "_overkill" or "_nightmare" before ".bin" for levels 1 to
// 3 (a level above 3 reads as "_off").
std::string rankingName(int level, bool typing, int hordeSize);

// Writes the runtime's mixed-models choice: the mixed extras, the mixed
// categories, whether models are mixed (models 2 outside the quest menus,
// with usable PC files) and whether the PC humans are drawn.
void runtimeModels(Runtime& runtime, const LaunchConfig& settings, bool pcUsable,
                   bool questMenus);

// Writes the runtime's shot effect and drawing settings: the teammates' shot
// flashes, hit sparks, muzzle flash, blood particles, the shot flash's size,
// transparency and the PC renderer's look. The typing mode played offline
// keeps the muzzle flash off and the shot flash small.
void effectSettings(Runtime& runtime, const LaunchConfig& settings, bool typing);
// The game logic's blood colour for the settings' blood choice: the custom
// colour is drawn over red (0), yellow is green (1) with the PC edition's
// models and red otherwise, the rest as chosen.
int runtimeBlood(const LaunchConfig& settings);
// The PC folder the game view draws PC models from, or empty for the arcade
// models only.
std::string viewPcDirOf(const LaunchConfig& settings, bool pcUsable, bool questMenus);
// The PC folder the HUD draws the PC edition's sprites from (texts, sights,
// the boss clock) whatever the models: empty without usable PC files.
std::string hudPcDirOf(const LaunchConfig& settings, bool pcUsable);

// The blood colour the game view is given: a blood setting number, or an
// RGB colour with bit 24 set (the custom colour, or with blood 0 the first
// active texture pack's colour; 0 when no pack sets one).
int bloodColour(const LaunchConfig& settings, const TexturePacks& packs);

// Sets the renderer's depth pre-pass to its automatic choice and logs it.
void depthPrepassAuto();

}  // namespace vesk::game

// Player 1's gun input from the VR hand controllers: each game tick, after
// the seats' guns became the game's input, the scene's aim record takes
// over the first player's point, pulls, reloads, start and weapon changes.
// With dual pistols the other hand holds a second gun with a magazine of
// its own; with one gun both hands may still point and shoot.
#pragma once

#include <cstdint>

#include "vr/vr_scene.h"

namespace vesk {

namespace game {
class Runtime;
}  // namespace game

// Which hand shot this tick: -1 none (or a reload), 0 the other hand, 1 the
// gun hand, 2 both; the VR frame's effects read it.
extern std::int32_t gVrShotHand;
// A shot of the other hand kept for the next tick (one gun, both hands).
extern bool gVrCarryLeft;
// The other gun's action waiting for the next tick (dual pistols): 0 none,
// 1 a shot, 2 a reload.
extern std::int32_t gVrCarryLeftKind;
// The VR self-test asks for a reload of the other gun; cleared when taken.
extern bool gVrTestLeftReload;
// --vr-dual: two pistols whatever the setting says.
extern bool gVrDualForce;
// The vrdual setting: -1 the VR settings' own choice, 0 one gun, else two.
extern std::int32_t gVrDualCfg;

// Decides whether two pistols are wanted and in use this tick, with VR
// active; `settingsDual` is the VR settings' own choice. A second gun that
// comes into use starts with a full magazine and no reload pending.
// Answers whether two are wanted (what the back end is to show).
bool vrUpdateDual(game::Runtime& rt, bool settingsDual);

// Overwrites player 1's gun input with the aim record of this tick, its
// fire held too (the seats' devices may hold it already); `localReload` is
// player 1's reload from the seats' devices this tick.
void vrGunInput(game::Runtime& rt, const vr::Scene::Aim& aim, bool localReload, bool settingsDual = false);

// The tick's step for a running scene: takes its aim, runs vrGunInput and
// tells the scene whether it shows a second gun.
void vrGunTick(vr::Scene& scene, game::Runtime& rt, bool localReload);

}  // namespace vesk

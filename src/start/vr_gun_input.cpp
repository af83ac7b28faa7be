#include "src/start/vr_gun_input.h"

#include <SDL3/SDL.h>

#include "game/modes/weapons.h"
#include "game/runtime/runtime.h"

namespace vesk {

std::int32_t gVrShotHand = -1;
bool gVrCarryLeft = false;
std::int32_t gVrCarryLeftKind = 0;
bool gVrTestLeftReload = false;
bool gVrDualForce = false;
std::int32_t gVrDualCfg = -1;

namespace {

enum LeftAction : std::int32_t { kLeftNone = 0, kLeftShot = 1, kLeftReload = 2 };

// The other gun's action of this tick: the one held over from the last
// tick, then this tick's reload or shot; a reload wins over a shot.
std::int32_t leftAction(const vr::Scene::Aim& aim, bool localReload) {
  std::int32_t action = gVrCarryLeftKind;
  if (aim.offValid) {
    if (aim.reloadOff || gVrTestLeftReload) {
      action = kLeftReload;
      gVrTestLeftReload = false;
    } else if (aim.offPulls > 0 && action != kLeftReload) {
      action = kLeftShot;
    }
  }
  // A reload from the devices reloads both guns: the other one next.
  if (localReload && action == kLeftNone) action = kLeftReload;
  return action;
}

// Dual pistols: one gun acts a tick, the gun hand first, the other gun's
// action waiting for a tick of its own. Fire is never held.
void twoGuns(game::Runtime& rt, const vr::Scene::Aim& aim, bool localReload) {
  game::Runtime::GunInput& in = rt.gunInput[0];
  in.extra = 0;
  const bool gunShot = aim.pulls > 0 || (in.fire != 0 && !localReload && !aim.pullIgnored);
  const bool gunReload = aim.reloadGun || localReload;
  const std::int32_t left = leftAction(aim, localReload);
  gVrCarryLeftKind = kLeftNone;
  if (gunShot || gunReload) {
    in.x = aim.x;
    in.y = aim.y;
    in.onScreen = aim.onScreen && !gunReload;
    in.fire = 1;
    gVrShotHand = gunReload ? -1 : 1;
    gVrCarryLeftKind = left;
  } else if (left != kLeftNone) {
    in.x = aim.offX;
    in.y = aim.offY;
    in.onScreen = left == kLeftShot && aim.offOnScreen;
    in.fire = 1;
    rt.vrLeftPending = true;
    gVrShotHand = left == kLeftShot ? 0 : -1;
  } else {
    in.x = aim.x;
    in.y = aim.y;
    in.onScreen = aim.onScreen;
    in.fire = 0;
  }
}

// One gun, which either hand may fire: both hands' pulls in one tick give
// one shot with the second-gun shot at the other hand's point; either
// hand's trigger, or the seats' devices, hold the fire.
void oneGun(game::Runtime& rt, const vr::Scene::Aim& aim, bool localReload) {
  game::Runtime::GunInput& in = rt.gunInput[0];
  bool shot = aim.pulls > 0;
  if (shot) gVrShotHand = 1;
  float x = aim.x, y = aim.y;
  bool onScreen = aim.onScreen;
  bool hold = aim.triggerHeld;
  if (aim.dual && aim.offValid) {
    const std::int32_t offShots = aim.offPulls + (gVrCarryLeft ? 1 : 0);
    gVrCarryLeft = false;
    if (shot || offShots == 0) {
      if (offShots > 0) {
        if (aim.onScreen && aim.offOnScreen && !aim.reload) {
          auto& second = rt.weaponPending[0];
          second.pending = 1;
          second.x = aim.offX;
          second.y = aim.offY;
          gVrShotHand = 2;
        } else {
          gVrCarryLeft = true;
        }
      }
    } else {
      x = aim.offX;
      y = aim.offY;
      onScreen = aim.offOnScreen;
      shot = true;
      gVrShotHand = 0;
    }
    hold = aim.triggerHeld || aim.offTriggerHeld;
  }
  in.x = x;
  in.y = y;
  in.onScreen = onScreen && !localReload && !aim.reload;
  // A pull pointing away from the screen is no shot, whatever the seats
  // gave this tick.
  if (!shot && aim.pullIgnored && !localReload && !aim.reload) {
    in.fire = in.extra = 0;
    return;
  }
  in.fire = shot || in.fire != 0 || aim.reload;
  in.extra = (hold || in.extra != 0) && !aim.reload;
}

}  // namespace

bool vrUpdateDual(game::Runtime& rt, bool settingsDual) {
  if (!rt.vrActive) return rt.vrDualWanted;
  bool wanted = gVrDualForce || (gVrDualCfg == -1 ? settingsDual : gVrDualCfg != 0);
  // A weapon of the extra modes in the hand decides for itself.
  const bool weapon = rt.weaponsOn != 0;
  if (weapon) {
    const std::int32_t held = rt.weapons.seats[0].current;
    wanted = held >= 0 && held < game::kWeaponCount && game::Weapons::def(held).dual > 0;
  }
  rt.vrDualWanted = wanted;
  const bool inUse = wanted && !weapon && !rt.vrDualBarred;
  if (inUse && !rt.vrDual) {
    rt.vrLeftRounds = static_cast<std::uint8_t>(rt.pm_full_rounds(0));
    rt.vrLeftExtra = 0;
    rt.vrLeftPending = false;
  }
  rt.vrDual = inUse;
  return wanted;
}

void vrGunInput(game::Runtime& rt, const vr::Scene::Aim& aim, bool localReload, bool settingsDual) {
  vrUpdateDual(rt, settingsDual);
  rt.weaponPending[0].pending = 0;
  gVrShotHand = -1;
  if (aim.weaponStep != 0 && rt.weaponsOn != 0) {
    rt.weapons.switchRequest[0] = aim.weaponStep > 0 ? 1 : -1;
    SDL_Log("vr: weapon %s (the right stick; in the hand: weapon %d)", aim.weaponStep > 0 ? "next" : "previous",
            static_cast<int>(rt.weapons.seats[0].current));
  }
  if (!aim.valid) return;
  if (aim.dual && rt.vrDual)
    twoGuns(rt, aim, localReload);
  else
    oneGun(rt, aim, localReload);
  if (aim.join) rt.player_join(0);
}

void vrGunTick(vr::Scene& scene, game::Runtime& rt, bool localReload) {
  const vr::Scene::Aim aim = scene.takeAim();
  vrGunInput(rt, aim, localReload, scene.settings.dualPistols);
  scene.dual = rt.vrDualWanted;
}

}  // namespace vesk

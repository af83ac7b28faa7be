// The VR preview's self-test at the end of a --vr-preview-test run: the VR
// scene's test counters, the report's lines that scripts read and the
// verdict. The lines are byte for byte as the scripts parse them.
#pragma once

#include <string>

namespace vesk {

// What the VR scene counted through the run, with the settings the lines
// name. Distances are metres, errors arcade units.
struct VrTestCounts {
  // The gun's aim on the game picture and back (round trips).
  int frames = 0, cinemaFrames = 0, roundTrips = 0, over6 = 0, blocked = 0, depthHits = 0;
  double errorSum = 0, worst = 0;
  // Pulls with the aim off the picture, and aims on it taken as off.
  int pullsShot = 0, pullsReload = 0, pullsIgnored = 0, aimOnScreen = 0, aimTakenOff = 0;
  bool offscreenReloadAny = false;  // the offscreen_reload setting is not 0
  // The aim by a ray cast on the CPU (aim mode 2) against the eye's depth.
  bool cpuRay = false;
  int rays = 0, raysAgree = 0, cpuMissed = 0, depthMissed = 0, cpuNearer = 0, cpuFarther = 0;
  double rayNs = 0;  // the rays' time, summed
  // The picture's fixes: flashes moved to the hit, full-screen fades, the
  // hands, fireballs, the pitch, the left hand near the head, the menus.
  int flashesMoved = 0;
  double flashMovedMean = 0;
  bool shotFlashAtHit = false;
  int fadeFrames = 0;
  int handsShown = 0, handsOutsideControl = 0, handsHiddenInControl = 0, handsPaused = 0,
      handsFirstPerson = 0;
  int fireballsMoved = 0, pitchHeld = 0, leftHandLeftOut = 0;
  int bigScreenFrames = 0, bigScreenHands = 0;
  bool handsInMenus = false;
  // Creatures faded in as they come into sight.
  int fadedIn = 0, fadingFrames = 0;
  double fadeIn = 0;
  bool fadeInAll = false;
  // The left-handed setting: frames with the gun tracked, on the left.
  bool leftHanded = false;
  int gunTracked = 0, gunOnLeft = 0;
  // The vignette: camera cuts it ignored, frames over half.
  bool vignette = false;
  int cutsIgnored = 0, vignetteHalf = 0;
  // The HUD panel and creatures in front of it.
  int panelCreature = 0, nearerPanelDistance = 0, nearerPanelDrawn = 0, nearerHudMin = 0,
      panelPulled = 0;
  bool hudAdaptive = false;
  double nearest = 0, panelDistance = 0;
  // Two guns: pulls, shots and hits of each alone and of both, the left
  // gun's round trips; its own magazine.
  struct Shots {
    int pulls = 0, shots = 0, hits = 0;
  };
  Shots rightAlone, leftAlone, both;
  int bothLeftHits = 0;  // both.hits are the right gun's
  int leftRoundTrips = 0, leftDepthHits = 0;
  double leftErrorSum = 0;
  bool dualMagazines = false;
  unsigned leftRoundsSpent = 0, leftOwnReloads = 0;
  int emptyTicks = 0, reloadsLeftAlone = 0, reloadsRightAlone = 0;
  // The cinema screen and the screen view (the game on a screen in front).
  bool cinema = false;
  bool screenView = false;
  int screenPlay = 0, screenTrips = 0, screenOver2 = 0;
  double screenDistance = 0, screenWidth = 0, screenErrorSum = 0, screenWorst = 0;
};

struct VrTestReport {
  std::string lines;
  bool ok = false;
};

// The report of a run; `questSim` the Meta Quest simulation, `dual` the
// two-gun test ran (forced, or the run's two-gun script pulled).
VrTestReport vrTestReport(const VrTestCounts& c, bool questSim, bool dual);

}  // namespace vesk

// The VR settings: every tunable of VR play, read from vr.ini in the VR data
// folder and then from the --vr-set overrides (key=value each) through the
// same setter. The record only parses and range-checks; everything that
// plays VR reads it.
#pragma once

#include <string>

namespace vesk::vr {

struct Settings {
  int follow = 0;  // 0 pitch with the game camera, 1 keep the horizon level
  bool vignette = false;
  float vignetteStrength = 0.7f;
  float vignetteTurn = 60.0f;  // degrees per second where the vignette begins
  float unitsPerMetre = 10.0f;
  float panelDistance = 3.0f;
  bool panelDepthTest = false;
  float aimDistance = 8.0f;
  bool laser = true;
  bool crosshair = true;
  float crosshairDegrees = 2.5f;
  bool reloadDown = true;
  float reloadPitch = 55.0f;
  int offscreenReload = 0;  // 1 any pull off the screen reloads, 0 only below it
  int hudDistance = 0;      // 0 fixed, 1 adaptive
  float hudMinDistance = 0.7f;
  int aimDepth = 0;  // 0 automatic, 1 depth buffer, 2 CPU ray, 3 fixed distance
  bool shotFlashAtHit = true;
  int refreshRate = 0;  // 0 the run time's choice
  bool sustainedPerformance = true;
  float autoRecentre = 3.0f;  // seconds away before re-centring; 0 never
  bool shakeReload = true;
  float shakeSensitivity = 2.0f;  // g
  bool flickReload = true;
  float flickSensitivity = 300.0f;  // degrees per second
  bool around = true;
  float fadeIn = 0.25f;  // seconds; 0 off
  bool fadeInAll = false;
  int cutscenes = 0;  // 1 on the cinema screen, 0 in the world
  float cinemaDistance = 3.0f;
  float cinemaWidth = 4.0f;
  int view = 0;         // 1 the whole game on the cinema screen, 0 immersive
  int desktopView = 0;  // 0 one eye, 1 both, 2 the spectator picture
  bool leftHand = true;
  bool leftHanded = false;
  bool dualPistols = false;
  float gunOffset[3] = {0, 0, 0};
  float gunRotate[3] = {0, 0, 0};
  float leftHandOffset[3] = {0, 0, 0};
  float leftHandRotate[3] = {0, 0, 0};
  float ipd = 0.064f;
  bool menuPanel = false;
  int menuPanelSetting = -1;  // what the file asked for; -1 "auto"
  float menuDistance = 2.5f;
  float menuWidth = 3.2f;
  float resolutionScale = 1.0f;
  int hudLines = 960;
  bool arcadeSort = true;
  bool srgbSwapchain = true;
  int foveation = 0;
  bool perfLog = false;
  bool foveationDynamic = true;
  bool perfCycle = false;
  bool dynamicResolution = false;
  bool questSim = false;

  // Reads the file's [vr] section through set; false (and the record left
  // as it was) when the file cannot be opened.
  bool load(const std::string& path);
  // Applies one key; keys it does not know are ignored. Neither argument
  // is trimmed.
  void set(const std::string& key, const std::string& value);
};

}  // namespace vesk::vr

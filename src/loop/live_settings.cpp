/*
 * Moves settings between the menus' edited copy and the running game's copy, in both directions.
 * liveSettings takes the edited values over field by field, and a finished light gun calibration
 * goes from the guns into both copies.
 */
#include "src/loop/live_settings.h"

#include "game/input/light_guns.h"
#include "game/settings/launch_config.h"
#include "src/start/vr_session_settings.h"

namespace vesk {

// A field that is not listed keeps its running value: a difficulty or lives edited in the menus
// stays in e alone.
void liveSettings(game::LaunchConfig& r, const game::LaunchConfig& e, bool online) {
  // The picture and the effects.
  r.hitsparks = e.hitsparks;
  r.muzzleflash = e.muzzleflash;
  r.bloodparticles = e.bloodparticles;
  r.hitmarks = e.hitmarks;
  r.bossnames = e.bossnames;
  r.subtitles = e.subtitles;
  r.subtitlesize = e.subtitlesize;
  r.shotflashsize = e.shotflashsize;
  r.showcrosshairs = e.showcrosshairs;
  r.transparency = e.transparency;
  r.pcrenderer = e.pcrenderer;
  r.smooth = e.smooth;
  r.framerate = e.framerate;
  r.vsync = e.vsync;
  r.menufps = e.menufps;
  r.gamma = e.gamma;
  r.blacklevel = e.blacklevel;
  r.vrr = e.vrr;
  r.crt = e.crt;
  r.teamflash = e.teamflash;
  r.holdskip = e.holdskip;
  r.scoredisplay = e.scoredisplay;
  // The four players' crosshairs.
  r.sights = e.sights;
  // Sound and the menus.
  r.music = e.music;
  r.musicvolume = e.musicvolume;
  r.sfxvolume = e.sfxvolume;
  r.musicnumbering = e.musicnumbering;
  r.menustyle = e.menustyle;
  r.livebg = e.livebg;
  r.menumusic = e.menumusic;
  // The window.
  r.fullscreen = e.fullscreen;
  r.exclusive = e.exclusive;
  r.display = e.display;
  r.resolution_fullscreen = e.resolution_fullscreen;
  r.resolution_window = e.resolution_window;
  // Controls.
  r.keyBinds = e.keyBinds;
  r.padBinds = e.padBinds;
  r.pads = e.pads;
  r.gunCal = e.gunCal;
  r.gunflash = e.gunflash;
  r.gunborder = e.gunborder;
  r.padprompts = e.padprompts;
  r.buttonstyle = e.buttonstyle;
  r.iconoutline = e.iconoutline;
  r.touchcursor = e.touchcursor;
  r.gyrocursor = e.gyrocursor;
  r.touchcursorsens = e.touchcursorsens;
  r.gyrocursorsens = e.gyrocursorsens;
  r.mousesens1 = e.mousesens1;
  r.mousesens2 = e.mousesens2;
  // During an online game these three keep their running values; the edits stay in e and reach r
  // at a later offline call.
  if (!online) {
    r.autoreload = e.autoreload;
    r.edgereload = e.edgereload;
    r.chapterretry = e.chapterretry;
  }
  // VR.
  r.vrdual = e.vrdual;
  r.vrlaser = e.vrlaser;
  r.vrcrosshair = e.vrcrosshair;
  r.vrgunhand = e.vrgunhand;
  r.cutcross = e.cutcross;
  r.vrview = e.vrview;
  r.vrscreendist = e.vrscreendist;
  r.vrscreensize = e.vrscreensize;
  r.vrcutscenes = e.vrcutscenes;
  r.vrvignette = e.vrvignette;
  r.vrmenuhands = e.vrmenuhands;
  // The VR scene and the menus' panel take them from the next frame.
  vrSettingsFrom(r);
}

bool keepGunCalibration(game::LightGuns& guns, game::LaunchConfig& running, game::LaunchConfig* edited,
                        const std::string& settingsFolder) {
  if (!guns.calChanged) return false;
  // Cleared at once, since the main loop calls this pass after pass: one calibration is copied and
  // saved once.
  guns.calChanged = false;
  running.gunCal = guns.cal;
  if (!edited) return true;
  // Without this copy the next liveSettings would put the old calibration back into the running
  // game.
  edited->gunCal = guns.cal;
  // The folder is joined as it is, so it must end in a separator: "cfg/" gives "cfg/launcher.ini".
  // The whole edited copy is saved, other edits included.
  if (!settingsFolder.empty()) edited->save(settingsFolder + "launcher.ini");
  return true;
}

}  // namespace vesk

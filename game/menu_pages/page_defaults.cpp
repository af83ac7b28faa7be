#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "lang/subtitle_file.h"

namespace vesk::game {

namespace {

using C = LaunchConfig;

// Copies the named members of the default record into `config`.
template <auto... Members>
void putBack(C& config, const C& defaults) {
  ((config.*Members = defaults.*Members), ...);
}

}  // namespace

void menuReset(LaunchConfig& config, int page) {
  const LaunchConfig defaults;
  switch (page) {
    case 0:  // Video; the 2D widening, the renderer and the display stay
      putBack<&C::models, &C::mixedmodels, &C::aspect, &C::menustyle, &C::livebg, &C::fullscreen,
              &C::exclusive, &C::resolution_fullscreen, &C::resolution_window, &C::framerate,
              &C::menufps, &C::vsync, &C::smooth, &C::vrr, &C::hitsparks, &C::muzzleflash,
              &C::shotflashsize, &C::bloodparticles, &C::hitmarks, &C::transparency, &C::pcrenderer,
              &C::crt, &C::gamma, &C::menugamma, &C::blacklevel, &C::showcrosshairs>(config,
                                                                                     defaults);
      break;
    case 1:  // Audio
      putBack<&C::sound, &C::voice, &C::reloadvoice, &C::soundchip, &C::sfxvolume, &C::music,
              &C::musicvolume, &C::menumusic>(config, defaults);
      break;
    case 2:  // Controls; the guns' calibrations, the bindings and the pads' own settings stay
      if (menuQuest) {
        // The headset's Controls page holds the VR settings.
        putBack<&C::vrdual, &C::vrlaser, &C::vrcrosshair, &C::vrmenuhands, &C::vrgunhand,
                &C::vrview, &C::vrscreendist, &C::vrscreensize, &C::vrcutscenes, &C::vrvignette>(
            config, defaults);
      }
      putBack<&C::p1input, &C::p2input, &C::p3input, &C::p4input, &C::guntype, &C::gunflash,
              &C::gunborder, &C::padprompts, &C::buttonstyle, &C::iconoutline, &C::touchcursor,
              &C::gyrocursor, &C::touchcursorsens, &C::gyrocursorsens, &C::mousesens1,
              &C::mousesens2, &C::gunDev, &C::gunName>(config, defaults);
      break;
    case 3:  // Gameplay
      putBack<&C::lives, &C::chapterretry, &C::blood, &C::bloodrgb, &C::autoreload, &C::edgereload,
              &C::vrdual, &C::vrlaser, &C::vrcrosshair, &C::vrmenuhands, &C::vrgunhand,
              &C::cutcross, &C::vrview, &C::vrscreendist, &C::vrscreensize, &C::vrcutscenes,
              &C::vrvignette, &C::scoredisplay, &C::bossnames, &C::attractgore, &C::holdskip,
              &C::charselect, &C::qwel_live, &C::qwel_practice, &C::qwel_packs, &C::qwel_mutators,
              &C::qwel_tts, &C::subtitles, &C::subtitlesize, &C::whizzomode, &C::title, &C::fbi,
              &C::freeplay, &C::pcsplash>(config, defaults);
      // The captions and the attract's gore take their settings at once; the
      // cheats are switched off.
      subs::configure(config.subtitles, config.subtitlesize);
      applyAttractGore(config);
      cheats()[kCheatInvincible] = 0;
      cheats()[kCheatInfiniteAmmo] = 0;
      break;
    case 100:  // Advanced
      putBack<&C::gamespeed, &C::musicnumbering, &C::teamflash, &C::trailer, &C::boss4p,
              &C::enemy4p, &C::cuts>(config, defaults);
      break;
    case 101:  // Firing Range: the four players' crosshairs
      putBack<&C::sights, &C::teamflash>(config, defaults);
      break;
    case 102:  // Mixed Models
      putBack<&C::mixedmodels, &C::mixextras>(config, defaults);
      break;
    default:  // Mods, System and pages without defaults of their own
      break;
  }
}

}  // namespace vesk::game

// The services that settings rows reach outside the front end: applying and
// saving the settings, opening sub-pages, and asking the pads, displays, VR
// back end, audio and light guns about their state. The front-end wiring
// fills one record for the whole run and a second one for the Keys &
// Buttons page; every row builder takes a record by const reference and
// each row callback that uses a member keeps its own copy of the whole
// record. An empty member is a service the program does not offer now:
// callers test it and leave the feature out or use a fallback.
//
// Not to be confused with vesk::MenuHooks (src/loop/menu_hooks.h), the menus'
// event route of the program's main loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/pc_sprites.h"
#include "game/frontend/frontend.h"
#include "game/hud/sight_catalogue.h"
#include "game/input/binds.h"
#include "util/slots.h"

namespace vesk::game {

// The members are declared in the order of their numbers (in the comments).
struct MenuHooks {
  // Settings and devices: apply and save the edited settings (and pass on
  // the copies other parts keep).
  std::function<void()> commit;  // 0

  // Sub-pages.
  std::function<void(int player)> openPadPage;      // 1
  std::function<void()> openBindPage;               // 2
  std::function<void(int player)> openBindPageFor;  // 3, Keys & Buttons record only

  // Keys & Buttons record only.
  std::function<PadBinds(int player)> defaultBinds;  // 4
  std::function<int(int player)> padPromptStyle;     // 5

  std::function<void()> configurePads;  // 6
  std::function<int()> promptStyle;     // 7: the button-prompt style to preview

  std::function<void()> openSteamPage;          // 8
  std::function<void()> openCrtPage;            // 9
  std::function<void()> openRangePage;          // 10
  std::function<void(int page)> openResetPage;  // 11: category 0-5, or 100, 101, 102
  std::function<void()> openLanguagePage;       // 12
  std::function<void()> openAdvancedPage;       // 13
  std::function<void()> openMixedModelsPage;    // 14
  std::function<void()> openTypingPage;         // 15

  // The VR back end's defaults; set only when the session asked for VR.
  std::function<bool()> vrDualDefault;               // 16
  std::function<bool()> vrLaserDefault;              // 17
  std::function<bool()> vrCrosshairDefault;          // 18
  std::function<bool()> vrGunHandDefault;            // 19
  std::function<int(int setting)> vrComfortDefault;  // 20: view settings 0-4

  // System page.
  std::function<void()> openSetupFiles;         // 21
  std::function<void()> openWhatsNew;           // 22
  std::function<void()> createShortcut;         // 23
  std::function<std::string()> shortcutStatus;  // 24: "Create", "Created", "Exists", "Failed"

  // Mods and crosshairs.
  std::function<std::vector<Frontend::Extra>()> modRows;   // 25
  std::function<std::vector<CustomSight>()> customSights;  // 26
  std::function<std::string()> customSightFolder;          // 27
  std::function<const assets::PcSprites*()> pcSprites;     // 28: null while none are loaded

  // Audio.
  std::function<void()> menuMusicChanged;       // 29
  std::function<bool()> spanishVoiceAvailable;  // 30

  // Video.
  std::function<int()> displayMode;              // 31: 0 windowed, 1 borderless, 2 fullscreen
  std::function<void(int mode)> setDisplayMode;  // 32

  std::function<void()> languageChanged;   // 33
  std::function<void()> menuStyleChanged;  // 34

  std::function<std::string()> liveBackgroundStatus;           // 35
  std::function<std::string()> autoFrameRateText;              // 36
  std::function<std::string()> resolutionText;                 // 37
  std::function<void()> openResolutionPage;                    // 38
  std::function<std::string()> displayName;                    // 39: "Primary" when not found
  std::function<std::vector<std::string>()> displayNames;      // 40
  std::function<void()> nextDisplay;                           // 41
  std::function<void(const std::string& name)> chooseDisplay;  // 42

  // Co-op.
  std::function<void()> openOnlineMenu;             // 43
  std::function<void(int players)> startLocalCoop;  // 44

  std::function<void()> openLightGunPage;  // 45
  std::function<void()> openWiimotePage;   // 46

  // The picture source of a setting preview: "mem:" and the preview key,
  // or empty when there is no picture.
  std::function<std::string(const std::string& key)> previewSource;  // 47

  // Light guns.
  std::function<void(int player)> awaitGun;                     // 48
  std::function<int()> gunAwaited;                              // 49: -1 none
  std::function<int()> gunWaitSeconds;                          // 50: never below 0
  std::function<bool(const std::string& device)> gunConnected;  // 51
  std::function<std::string()> miceUnreadable;                  // 52: empty when readable
};
VESK_SLOTS(MenuHooks, commit, openPadPage, openBindPage, openBindPageFor, defaultBinds, padPromptStyle,
           configurePads, promptStyle, openSteamPage, openCrtPage, openRangePage, openResetPage,
           openLanguagePage, openAdvancedPage, openMixedModelsPage, openTypingPage, vrDualDefault,
           vrLaserDefault, vrCrosshairDefault, vrGunHandDefault, vrComfortDefault, openSetupFiles,
           openWhatsNew, createShortcut, shortcutStatus, modRows, customSights, customSightFolder, pcSprites,
           menuMusicChanged, spanishVoiceAvailable, displayMode, setDisplayMode, languageChanged,
           menuStyleChanged, liveBackgroundStatus, autoFrameRateText, resolutionText, openResolutionPage,
           displayName, displayNames, nextDisplay, chooseDisplay, openOnlineMenu, startLocalCoop,
           openLightGunPage, openWiimotePage, previewSource, awaitGun, gunAwaited, gunWaitSeconds,
           gunConnected, miceUnreadable)

}  // namespace vesk::game

#include "src/frontend/frontend_wiring.h"

#include <SDL3/SDL.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <random>

#include "assets/pc_files.h"
#include "assets/texture_packs.h"
#include "game/menu_pages/menu_pages.h"
#include "game/mods/builtin_mods.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "render/png.h"
#include "src/start/audio_start.h"
#include "src/start/dev_switches.h"
#include "src/start/game_boot.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_music.h"
#include "src/start/vr_session_settings.h"
#include "vr/vr_settings.h"

namespace vesk {
namespace {

// The PC sprites VESK_DUMP_PM_SPRITES writes out.
constexpr int kFirstDumpSprite = 0xED, kLastDumpSprite = 0xF8;

// A non-zero splatter seed from the system's random source, inside the
// range launcher.ini keeps (a seed it would clamp would change on reading).
std::uint32_t freshSeed() {
  std::ifstream random("/dev/urandom", std::ios::binary);
  std::random_device fallback;
  for (;;) {
    std::uint32_t v = 0;
    if (!random.read(reinterpret_cast<char*>(&v), sizeof v)) v = fallback();
    v &= 0x7FFFFFFFu;
    if (v != 0) return v;
  }
}

}  // namespace

SettingsApply FrontendWiring::applier() const {
  MainLoop& l = *loop;
  return SettingsApply{l.s.settings,
                       l.w.setupSettings,
                       l.s.settingsFolder,
                       l.s.root,
                       l.s.audio,
                       *frontend,
                       [&l] { return l.overGame; },
                       [&l] { return l.online(); }};
}

bool FrontendWiring::build(MainLoop& l) {
  loop = &l;
  Startup& s = l.s;
  Session& w = l.w;
  if (!s.launcher || failed) return false;
  s.settings = w.setupSettings;
  // The setup window's check of the PC files; without a setup window in
  // this build the start-up's data choice stands in, the files where the
  // settings name them.
  const GameStartHooks& h = l.hooks.start;
  const bool passed =
      h.setupPcPassed ? h.setupPcPassed() : !w.setupWindow && !s.settings.pc.empty();
  setPcFileMap(passed && h.setupPcFiles ? h.setupPcFiles() : std::map<std::string, std::string>{});
  pcPassed = passed;
  if (!passed) return false;
  const bool testRun = w.automated || l.inputTest();
  if (!exeMade && (!testRun || devSwitchOn("VESK_GAME_EXE_TEST"))) {
    exeMade = true;
    if (s.entry.makeGameExe) {
      std::string message;
      s.entry.makeGameExe(s.package, w.setupSettings.pc, message);
      SDL_Log("game exe: %s", message.c_str());
    }
  }
  if (!loaded) {
    frontend = std::make_unique<game::Frontend>();
    // A scripted walk, by a key script or the input test, holds its keys for
    // a count of passes: the menus' repeats and idle times count passes too.
    frontend->timeByFrames = l.keys.scripted() || l.inputTest();
    std::string error;
    if (!frontend->load(s.settings.pc, error)) {
      SDL_Log("front end: %s (the text launcher instead)", error.c_str());
      frontend.reset();
      failed = true;
      return false;
    }
    loaded = true;
    if (const char* folder = devSwitch("VESK_DUMP_PM_SPRITES")) dumpSprites(folder);
    bind(l);
  }
  refresh(l);
  return true;
}

void FrontendWiring::dumpSprites(const char* folder) const {
  const assets::PcSprites& sprites = frontend->menuSprites;
  for (int n = kFirstDumpSprite; n <= kLastDumpSprite; ++n) {
    const int width = sprites.width(n), height = sprites.height(n);
    int ox = 0, oy = 0;
    sprites.origin(n, ox, oy);
    SDL_Log("PC sprite %#x: %d x %d, origin %d %d", n, width, height, ox, oy);
    if (width > 0 && height > 0)
      writePngRgba(std::string(folder) + "/spr_" + std::to_string(n) + ".png", width, height,
                   sprites.image(n));
  }
}

void FrontendWiring::bind(MainLoop& l) {
  Startup& s = l.s;
  game::Frontend& f = *frontend;
  game::LaunchConfig& edited = l.w.setupSettings;
  const BootHooks& modes = s.hooks.boot;
  const bool vr = !s.run.vrBackend.empty();

  f.menuSound = [this](int code) { music.cue(code); };
  music.playSong = [this, &l](std::uint32_t code) { playMenuSong(music, l.s, code, l.clock.now()); };
  f.sessionAction = [this](int code) { asks.request = code; };
  if (modes.typing) f.requestAction48 = [this] { asks.request = kStartTyping; };

  // A VR run offers neither the typing mode nor local co-op; the hint line
  // shows pad and key hints while the headset's menu panel is not in use.
  f.typingBlocked = f.coopBlocked = vr;
  f.vrHeadsetHint = vr && (!l.w.vr || !l.w.vr->menuPanel());

  if (modes.boss) {
    f.setChoice = [this](int boss) { asks.bossMode = boss; };
    f.openBossMode = [&f] { f.screenBossMode(); };
  }
  bindRanking(l);

  f.settingsChanged = [this] { applier().optionsApply(); };
  // The menus' blood in the rainbow while the rainbow blood mod and its
  // menu option are on.
  f.menuRainbow = game::rainbowMenuColour;
  bindHooks(l);
  bindPictures(l);
  bindSettingsPages(l);
  bindStarts(l);
  bindPcMode(l);
  bindPractice(l);
  bindModsPages(l);

  // The settings list page holds the Video rows until a category opens.
  f.rows = game::menuCategoryRows(0, edited, hooks);
}

void FrontendWiring::bindHooks(MainLoop& l) {
  game::LaunchConfig& edited = l.w.setupSettings;
  hooks.commit = [this] { applier().apply(); };
  if (l.hooks.start.padsConfigure)
    hooks.configurePads = [&l, &edited] { l.hooks.start.padsConfigure(edited); };
  hooks.openSetupFiles = [this] { asks.request = kOpenSetup; };
  // The VR rows' Default shows vr.ini's value, of the scene alive now, and
  // the built-in one while no scene runs.
  if (!l.s.run.vrBackend.empty()) {
    hooks.vrComfortDefault = [&l](int setting) { return vrComfortDefault(l.w.vr.get(), setting); };
    const auto fileFlag = [&l](bool vr::Settings::*flag, bool none) {
      return [&l, flag, none] {
        const vr::Settings* file = l.w.vr ? l.w.vr->fileSettings() : nullptr;
        return file ? file->*flag : none;
      };
    };
    hooks.vrDualDefault = fileFlag(&vr::Settings::dualPistols, false);
    hooks.vrLaserDefault = fileFlag(&vr::Settings::laser, true);
    hooks.vrCrosshairDefault = fileFlag(&vr::Settings::crosshair, true);
    hooks.vrGunHandDefault = fileFlag(&vr::Settings::leftHanded, false);
  }
  hooks.openWhatsNew = [this] { asks.request = kWhatsNew; };
  hooks.startLocalCoop = [this, &edited](int players) {
    edited.players = players;
    hooks.commit();
    asks.request = kStartStory;
  };
  if (l.s.hooks.createShortcut) {
    hooks.createShortcut = [this, &l, &edited] {
      std::string message;
      const int made = l.s.hooks.createShortcut("", true, edited.pc, false, message);
      shortcutMsg = made == 0 ? "Created" : made == 1 ? "Exists" : "Failed";
      SDL_Log("shortcut: %s", message.c_str());
    };
    hooks.shortcutStatus = [this] {
      return shortcutMsg.empty() ? std::string("Create") : shortcutMsg;
    };
  }
}

void FrontendWiring::refresh(MainLoop& l) {
  Startup& s = l.s;
  game::Frontend& f = *frontend;
  game::LaunchConfig& edited = l.w.setupSettings;
  optionsFromSettings(f, edited);
  f.customBlood = static_cast<std::uint32_t>(menuBloodColour(edited, texturePacks()));
  if (edited.menublood == 0) {
    edited.menublood = static_cast<int>(freshSeed());
    edited.save(s.settingsFolder + "launcher.ini");
  }
  f.splatterSeed = static_cast<unsigned>(edited.menublood);
  f.seedChanged = [&s, &edited](unsigned seed) {
    edited.menublood = static_cast<int>(seed & 0x7FFFFFFFu);
    edited.save(s.settingsFolder + "launcher.ini");
  };
  bindRemakeBlood(l);
  if (l.w.hooks.windowIcon && l.w.window) l.w.hooks.windowIcon(l.w.window, s.settings.pc);
  if (s.audio) startAudio(s, edited.pc, bootTickClock(s));
  // The song that the front end's start asks for below plays on this audio:
  // the menu pass has not run yet when the menus are first entered.
  music.audio = s.audio.get();
  music.sound = s.audioRunning;
  bindJukebox(l);
  bindGallery(l);
  f.menuSong = game::menuSongOf(edited.menumusic).music;
  f.start();
  asks.request = kNoRequest;
  f.rankingTable = edited.whizzomode + (edited.players >= 3 ? 4 : 0);
  SDL_HideCursor();
  if (s.run.start.sceneEntry >= 0 && !sceneOnce) {
    sceneOnce = true;
    asks.request = kSceneViewer;
  }
}

}  // namespace vesk

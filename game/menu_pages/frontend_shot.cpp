// The front-end screenshot harness: a front end of its own made for one
// page, its callbacks the samples', the VESK_FE_* settings applied in a
// fixed order, the page of the screen number built, and the final frame
// fitted into the picture.
#include "game/menu_pages/frontend_shot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "assets/pc_sprites.h"
#include "game/frontend/splash.h"
#include "game/hud/sight_art.h"
#include "game/input/bind_capture.h"
#include "game/input/pad_style.h"
#include "game/input/pads.h"
#include "game/menu_pages/previews.h"
#include "game/menu_pages/quest_menus.h"
#include "game/modes/survival_arenas.h"
#include "game/mods/mod_pack.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "render/png.h"

namespace vesk::game {

int gShotJbSel = 1;
bool gShotCheck = false;
std::function<void(Frontend&)> gShotAfter;

namespace {

constexpr int kPageHookScreen = 120;
constexpr int kUnknownPadStyle = 3;  // the Xbox pictures

const char* env(const char* name) { return std::getenv(name); }

// The leading decimal integer of a text; 0 without one.
int number(const char* text) { return text ? std::atoi(text) : 0; }

// Up to `count` comma-separated decimal numbers of a text into `out`;
// those the text lacks keep their values.
void numbers(const char* text, int* out, int count) {
  for (int i = 0; text && *text && i < count; ++i) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text) break;
    out[i] = static_cast<int>(v);
    text = *end == ',' ? end + 1 : end;
  }
}

// The PC Mode page: the seats' characters, the players, the seats shown
// ready and the computer's seats from the environment.
void pcModePage(Frontend& f) {
  if (const char* chars = env("VESK_FE_PCCHARS")) numbers(chars, f.pcPick, 4);
  int seats[3] = {2, 0, 0};  // players, ready-seat mask, computer-seat bits
  numbers(env("VESK_FE_PCSEATS"), seats, 3);
  const bool cpu[4] = {false, (seats[2] & 2) != 0, (seats[2] & 4) != 0, (seats[2] & 8) != 0};
  f.pcModeOpen(seats[0], cpu, 7);
  for (int k = 0; k < 4; ++k)
    if (seats[1] & 1 << k) f.pcReady[k] = f.pcPick[k] != 0 ? 1 : 0;
  f.screenPcMode();
}

// What the harness keeps for the whole process.
struct Kept {
  LaunchConfig cfg;
  BindCapture cap;
  Pads pads;
  int seat = 0;
  std::vector<ModPack> mods;
  assets::PcSprites spr;
  bool tried = false, loaded = false;  // one load a process, kept when it fails
  // The button prompts VESK_FE_PAD shows: their style, when shown.
  bool promptsShown = false;
  int promptStyle = 0;
};

Kept& kept() {
  static Kept k;
  return k;
}

// The front end's callbacks of every page, and the settings rows' hooks.
void installSamples(Frontend& f, MenuHooks& hooks, const std::string& dataDir) {
  Kept& k = kept();
  hooks.pcSprites = [dataDir]() -> const assets::PcSprites* {
    Kept& k = kept();
    if (!k.tried) {
      k.tried = true;
      std::string error;
      k.loaded = k.spr.load(dataDir, error, 1, 0, "");
    }
    return k.loaded ? &k.spr : nullptr;
  };
  hooks.promptStyle = [] { return kept().promptsShown ? kept().promptStyle : 0; };
  if (const char* still = env("VESK_FE_STILL")) f.stills.emplace_back(still);
  if (const char* sights = env("VESK_FE_CROSSHAIR")) {
    int v[4] = {0, 0, 0, 0};
    std::sscanf(sights, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
    for (SeatSight& s : k.cfg.sights) {
      s.style = v[0];
      s.size = v[1];
      s.thickness = v[2];
      s.colour = v[3];
    }
  }
  if (const char* models = env("VESK_FE_MODELS")) k.cfg.models = std::string(models) == "pc" ? 1 : 0;
  if (const char* folder = env("VESK_FE_PREVIEWS")) {
    hooks.previewSource = [dir = std::string(folder)](const std::string& key) -> std::string {
      if (key.empty()) return "x";
      const std::string made = previewKey(key, kept().cfg, true);
      if (made.empty() || !std::ifstream(previewKeyFile(dir, made))) return "";
      return "mem:" + made;
    };
    f.previewRender = [dir = std::string(folder), hc = hooks](const std::string& key,
                                                               std::vector<std::uint8_t>& pixels,
                                                               int& w, int& h) {
      return previewRender(key, dir, kept().cfg, hc, pixels, w, h);
    };
  }
  // The Mods page's rows over the packs found: the harness searches for
  // none in this build.
  hooks.modRows = [] { return menuModRows(kept().cfg, kept().mods, {}, {}); };
  if (menuQuest) {
    hooks.vrDualDefault = [] { return false; };
    hooks.vrLaserDefault = [] { return true; };
    hooks.vrCrosshairDefault = [] { return true; };
    hooks.vrGunHandDefault = [] { return false; };
  }
  for (int n = 0; n < 6; ++n) f.tabNames.emplace_back(menuCategoryName(n));

  f.whizzoText = [] { return shot::whizzoText(kept().cfg.whizzomode); };
  f.arenaText = [] { return survivalArenas().empty() ? std::string() : survivalArenas()[0].title; };
  f.hordeSizeText = [] { return std::string("Normal"); };
  for (std::function<void()>* nothing :
       {&f.openCoop, &f.openBossMode, &f.openPcMode, &f.requestAction48, &f.whizzoStep, &f.arenaStep,
        &f.startSurvival, &f.startHorde, &f.hordeSizeStep, &f.openGallery, &f.openJukebox})
    *nothing = [] {};
  f.startChapter = [](int) {};
  f.openCategory = [&f, hc = hooks](int category) {
    f.rows = menuCategoryRows(category, kept().cfg, hc);
    f.rowsTitle = menuCategoryName(category);
    f.rowsCategory = category;
    f.rowsBack = nullptr;
    f.screenExtras();
  };
  f.rankingTables = menuRankingTables();
}

// The settings applied after the callbacks, in their fixed order.
void applySettings(Frontend& f, int width, int height) {
  Kept& k = kept();
  if (const char* style = env("VESK_FE_STYLE"); style && std::string(style) == "remake") f.style = 1;
  f.setViewAspect(static_cast<float>(width) / static_cast<float>(height < 2 ? 1 : height));
  if (const char* seed = env("VESK_FE_SPLAT")) f.splatterSeed = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
  // The arcade region files whose blood pictures the remake look draws.
  if (const char* regions = env("VESK_FE_REGIONS")) f.setArcadeRegions(regions);
  if (const char* blood = env("VESK_FE_BLOOD")) {
    if (std::string(blood).size() == 6) {
      const auto rgb = static_cast<std::uint32_t>(std::strtoul(blood, nullptr, 16)) & 0xFFFFFFu;
      f.customBlood = rgb;
      k.cfg.blood = 5;
      k.cfg.bloodrgb = static_cast<int>(rgb);
    } else {
      f.bloodColour = std::clamp(number(blood), 0, 4);
    }
  }
  if (const char* ini = env("VESK_FE_INI")) {
    k.cfg.load(ini);
    f.livesCode = k.cfg.lives;
  }
  if (const char* freeplay = env("VESK_FE_FREEPLAY")) {
    const bool on = number(freeplay) != 0;
    k.cfg.freeplay = on ? 1 : 0;
    f.freeplay = on;
  }
  if (const char* pad = env("VESK_FE_PAD")) {
    const int style = padStyleByKey(pad);
    if (style >= 0) {
      k.promptsShown = true;
      k.promptStyle = style;
    } else if (std::string(pad) != "keyboard") {
      std::fprintf(stderr, "VESK_FE_PAD: unknown pad '%s' (Xbox)\n", pad);
      k.promptsShown = true;
      k.promptStyle = kUnknownPadStyle;
    }
  }
}

void listPage(Frontend& f, Rows rows, const std::string& title, int page) {
  f.rows = std::move(rows);
  f.rowsTitle = title;
  f.rowsPage = page;
  f.rowsBack = [] {};
  f.screenExtras();
}

// Screen 15: the keys typed into the name entry in one frame.
void typeName(Frontend& f) {
  const char* typed = env("VESK_FE_NAME_KEYS");
  if (!typed) return;
  FrontendInput in;
  for (const char* c = typed; *c; ++c)
    in.keys.push_back(*c == '#' ? 13 : *c == '<' ? 8 : *c == '[' ? 1 : static_cast<unsigned char>(*c));
  f.update(in, 0);
}

// The Firing Range page for the page parameter's seat.
void rangePage(Frontend& f, const MenuHooks& hooks, int page) {
  Kept& k = kept();
  k.seat = std::clamp(page, 0, 3);
  f.rangeSeat = k.seat;
  if (const char* flash = env("VESK_FE_TEAMFLASH")) k.cfg.teamflash = number(flash);
  f.rangeFlash = k.cfg.teamflash;
  f.rangeText = [] { return shot::rangeText(kept().seat, kept().cfg); };
  f.seatSightArt = [hc = hooks](int player, int size, SightArt& art) {
    const LaunchConfig& c = kept().cfg;
    seatSightArt(c.sights[static_cast<std::size_t>(player & 3)], c.models == 1,
                 hc.pcSprites ? hc.pcSprites() : nullptr, {}, player & 3, size, art, nullptr);
    return art.width > 0;
  };
  if (const char* pairs = env("VESK_FE_RANGE_SIGHTS")) {
    const char* p = pairs;
    for (SeatSight& s : k.cfg.sights) {
      if (std::sscanf(p, "%d,%d", &s.style, &s.colour) != 2) break;
      p = std::strchr(p, ';');
      if (!p) break;
      ++p;
    }
  }
  f.rangeReset();
  f.rows = menuRangeRows(k.cfg, hooks, k.seat);
  f.rowsTitle = "Firing Range";
  f.rowsBack = [] {};
  f.screenExtras();
}

// Builds the page of a screen number; false when there is nothing to show.
bool buildPage(Frontend& f, MenuHooks& hooks, int screen, int page,
               const std::function<bool(Frontend&)>& pageHook) {
  LaunchConfig& cfg = kept().cfg;
  const int category = screen == 3 ? 0 : screen == 115 ? 5 : screen - 10;
  switch (screen) {
    case 2:
      f.rows = menuCategoryRows(0, cfg, hooks);
      f.screenOptions();
      return true;
    case 3:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 115:
      f.rows = menuCategoryRows(category, cfg, hooks);
      f.rowsTitle = menuCategoryName(category);
      f.rowsCategory = category;
      f.rowsPage = page;
      f.screenExtras();
      return true;
    case 4:
      listPage(f, shot::controllerRows(cfg), "Controller: Player 1", page);
      return true;
    case 7:
      f.screenBossMode();
      return true;
    case 8:
      f.rankRowsFor = shot::rankRows;
      f.rankingTable = page;
      f.screenRanking();
      return true;
    case 9:
      f.screenChapters();
      return true;
    case 15:
      f.nameEntered = [](const std::string& name) { std::printf("NAME ENTRY: name=%s\n", name.c_str()); };
      f.screenNameEntry("00:31:25", 0);
      typeName(f);
      return true;
    case 16:
      listPage(f, menuCoopRows(cfg, hooks), "Co-op", page);
      return true;
    case 18: {
      MenuHooks own;
      own.defaultBinds = [](int player) { return kept().pads.defaultBinds(player); };
      listPage(f, menuBindRows(0, cfg, kept().cap, own), "Keys & Buttons", page);
      return true;
    }
    case 21:
      f.screenQuit();
      return true;
    case 22:
      f.canAskPlayers = [] { return true; };
      f.getSeats = [page](int& players, int seats[4]) {
        players = page >= 1 && page <= 4 ? page : 2;
        const int kinds[4] = {0, 0, 2, 0};
        std::copy(kinds, kinds + 4, seats);
      };
      f.setSeats = [](int, const int*) {};
      f.askPlayers(env("VESK_FE_HORDE") ? "Horde - Normal" : "Arcade", [] {}, [] {});
      return true;
    case 117:
      f.rows = menuAdvancedRows(cfg, hooks);
      f.rowsTitle = "Advanced";
      f.screenExtras();
      return true;
    case 118:
      // A ragdoll mod's settings: this build's harness finds no mods, so the
      // list stays as the front end holds it.
      f.screenExtras();
      return true;
    case 119:
      rangePage(f, hooks, page);
      return true;
    case kPageHookScreen:
      if (!pageHook || !pageHook(f)) {
        std::fprintf(stderr, "front end: nothing to shoot for screen 120\n");
        return false;
      }
      return true;
    case 121:
      f.rows = menuLanguageRows(cfg, hooks);
      f.rowsTitle = "Language";
      f.rowsBack = [] {};
      f.screenExtras();
      return true;
    case 122:
      cfg.gunDev[0] = "sample-a";
      cfg.gunName[0] = "Sinden Lightgun";
      cfg.gunDev[1] = "sample-b";
      cfg.gunName[1] = "GUN4IR Pro";
      hooks.gunAwaited = [] { return 2; };
      hooks.gunWaitSeconds = [] { return 8; };
      hooks.gunConnected = [](const std::string& device) { return device != "sample-b"; };
      listPage(f, menuGunAssignRows(cfg, hooks), "Light Guns", page);
      return true;
    case 123:
    case 124:
      if (const char* folder = env("VESK_FE_SPLASH")) {
        std::string report;
        loadSplashFolder(f, folder, report);
        std::printf("front end: splash mod: %s\n", report.c_str());
      }
      f.splashStart(0, screen == 124, false);
      return true;
    case 125:
      cfg.models = 2;
      if (const char* mixed = env("VESK_FE_MIXED")) cfg.mixedmodels = mixedModelsParse(mixed);
      f.rows = menuMixedRows(cfg, hooks);
      f.rowsTitle = "Mixed Models";
      f.screenExtras();
      return true;
    case 20:
      f.jukeboxText = [] { return shot::jukebox(gShotJbSel); };
      f.jukeboxCommand = [](int) {};
      f.screenJukebox();
      return true;
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
      f.bossTimeRows = shot::bossTimeRows;
      f.screenBossTimes(screen - 30, 2);
      return true;
    case 109:
      f.rankingTables.emplace_back("PC Mode");
      f.rankRowsFor = [](int) { return shot::pcModeRows(env("VESK_FE_PMSCORES")); };
      f.rankingTable = static_cast<int>(f.rankingTables.size()) - 1;
      f.screenRanking();
      return true;
    case 116:
      pcModePage(f);
      return true;
    case 17:
      // The gallery's texts come from the caller's page, which installs the
      // front end's gallery-text hook.
      if (pageHook) {
        if (!pageHook(f)) return false;
        f.screenGallery();
        return true;
      }
      std::fprintf(stderr, "front end: screen %d's page is not in this build\n", screen);
      return false;
    case 19:
      std::fprintf(stderr, "front end: screen %d's page is not in this build\n", screen);
      return false;
    default:
      if (page >= 1 && page <= 6) {
        f.mainGroup = page;
        if (page == 3 && !f.startPractice) f.startPractice = [](bool) {};
      }
      f.screenMainMenu();
      return true;
  }
}

}  // namespace

std::vector<std::uint8_t> shotPicture(const std::vector<std::uint8_t>& canvas, int w, int h,
                                      int width, int height) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(std::max(width, 0)) *
                                        static_cast<std::size_t>(std::max(height, 0)) * 3,
                                    0);
  if (w <= 0 || h <= 0 || width <= 0 || height <= 0 ||
      canvas.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    return picture;
  const int fh = std::min(h * width / w, height), fw = w * fh / h;
  if (fw <= 0 || fh <= 0) return picture;
  const int x0 = (width - fw) / 2, y0 = (height - fh) / 2;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const int px = x0 + x;
      if (px < 0 || px >= width) continue;
      const std::uint8_t* from =
          &canvas[(static_cast<std::size_t>(y * h / fh) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(x * w / fw)) * 4];
      std::uint8_t* to = &picture[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(px)) * 3];
      std::copy(from, from + 3, to);
    }
  return picture;
}

int frontendShot(const std::string& dataDir, const std::string& outPath, int cursorX, int cursorY,
                 int width, int height, int screen, const std::function<bool(Frontend&)>& pageHook) {
  if (const char* sel = env("VESK_FE_JBSEL")) gShotJbSel = number(sel);
  auto f = std::make_unique<Frontend>();
  f->shotCheck = gShotCheck;
  std::string error;
  if (!f->load(dataDir, error)) {
    std::fprintf(stderr, "front end: %s\n", error.c_str());
    return 1;
  }
  MenuHooks hooks;
  installSamples(*f, hooks, dataDir);
  applySettings(*f, width, height);
  const int page = number(env("VESK_FE_PAGE"));
  if (!buildPage(*f, hooks, screen, page, pageHook)) return 1;

  // The classic look shows the hand where the cursor is.
  f->pointerX = cursorX;
  f->pointerY = cursorY;
  const unsigned ms = static_cast<unsigned>(number(env("VESK_FE_MS")));
  const char* bench = env("VESK_FE_BENCH_ACT");
  if (const char* turn = env("VESK_FE_JBTURN"); turn && screen == 20)
    shotJukeboxTurn(*f, number(turn),
                    bench ? std::optional<int>(number(bench)) : std::nullopt);
  const char* list = env("VESK_FE_DD");
  if (bench) shotActionBench(*f, ms, number(bench), number(list), env("VESK_FE_BENCH_LOG") != nullptr);
  if (list) f->openList(number(list));
  if (const char* frames = env("VESK_FE_BENCH")) shotFrameBench(*f, ms, number(frames));
  if (screen == 119 && env("VESK_FE_RANGE")) shotRangeShots(*f, ms);

  std::vector<std::uint8_t> canvas;
  f->frame(canvas);
  if (gShotAfter) gShotAfter(*f);
  if (outPath.empty()) return 0;
  const std::vector<std::uint8_t> picture =
      shotPicture(canvas, f->canvasPixelsW(), f->canvasPixelsH(), width, height);
  if (!writePng(outPath, width, height, picture)) {
    std::fprintf(stderr, "front end: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::printf("front end: main menu -> %s\n", outPath.c_str());
  return 0;
}

}  // namespace vesk::game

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
#include "game/frontend/gallery_text.h"
#include "game/frontend/splash.h"
#include "game/frontend_remake/gpu_layers.h"
#include "game/gallery/pc_portraits.h"
#include "game/hud/sight_art.h"
#include "game/input/bind_capture.h"
#include "game/input/pad_style.h"
#include "game/input/pads.h"
#include "game/menu_pages/previews.h"
#include "game/menu_pages/quest_menus.h"
#include "game/modes/survival_arenas.h"
#include "game/mods/builtin_mods.h"
#include "game/mods/builtin_packs.h"
#include "game/mods/mod_pack.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "lang/language.h"
#include "render/png.h"

namespace vesk::game {

// Read each time the jukebox page asks for its text. VESK_FE_JBSEL replaces it at the start of a
// shot; without that variable the last value stays.
int gShotJbSel = 1;
bool gShotCheck = false;
// Called once the frame and its sliding layers are drawn and before the picture is composed, also
// when no output path is given.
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
  // Parsing stops at the first field without a number, so "3,,7" sets out[0] alone, and "3,1" with
  // a count of 4 leaves the last two entries as they were.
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
  // These defaults hold for each number the variable lacks. "4,3,8" means four players, seats 0
  // and 1 shown ready (mask 3) and seat 3 played by the computer (8 is bit 3).
  int seats[3] = {2, 0, 0};  // players, ready-seat mask, computer-seat bits
  numbers(env("VESK_FE_PCSEATS"), seats, 3);
  // The bit number is the seat index. Bit 0 is not looked at, since the first seat is always a
  // person here.
  const bool cpu[4] = {false, (seats[2] & 2) != 0, (seats[2] & 4) != 0, (seats[2] & 8) != 0};
  f.pcModeOpen(seats[0], cpu, 7);
  // The ready marks go in after pcModeOpen and before the page is built. A seat without a
  // character (pick 0) is not marked ready even when its bit is set.
  for (int k = 0; k < 4; ++k)
    if (seats[1] & 1 << k) f.pcReady[k] = f.pcPick[k] != 0 ? 1 : 0;
  f.screenPcMode();
}

// What the harness keeps for the whole process.
struct Kept {
  // Environment overrides are written into this one configuration, so they carry over to later
  // shots in the same process. Rows and callbacks refer to it, which is why it must not be a local
  // of one shot.
  LaunchConfig cfg;
  BindCapture cap;
  Pads pads;
  // The Firing Range's seat, kept here because the page's text callback reads it after rangePage
  // has returned.
  int seat = 0;
  std::vector<ModPack> mods;
  bool modsFound = false;  // searched on the first call
  assets::PcSprites spr;
  bool tried = false, loaded = false;  // one load a process, kept when it fails
};

// Made on the first call and the same object ever after. The callbacks call this function again
// when they run instead of holding a pointer.
Kept& kept() {
  static Kept k;
  return k;
}

// The front end's callbacks of every page, and the settings rows' hooks.
void installSamples(Frontend& f, MenuHooks& hooks, const std::string& dataDir) {
  Kept& k = kept();
  // The sprites are loaded when a page first asks for them. One attempt is made per process: a
  // failure yields null from then on, and a later call with another data folder still gets the
  // first result.
  hooks.pcSprites = [dataDir]() -> const assets::PcSprites* {
    Kept& k = kept();
    if (!k.tried) {
      k.tried = true;
      std::string error;
      k.loaded = k.spr.load(dataDir, error, 1, 0, "");
    }
    return k.loaded ? &k.spr : nullptr;
  };
  // Evaluated at each call, so the pad style that applySettings sets afterwards is still seen.
  hooks.promptStyle = [&f] { return f.promptMode ? f.promptStyle : 0; };
  // The run's rainbow blood mod colours the menus as in the game's menus.
  f.menuRainbow = rainbowMenuColour;
  if (const char* still = env("VESK_FE_STILL")) f.previewBgFiles.emplace_back(still);
  if (const char* sights = env("VESK_FE_CROSSHAIR")) {
    for (SeatSight& s : k.cfg.sights) {
      // The four numbers start from the seat's present sight, so a short list such as "2,5"
      // changes style and size and leaves thickness and colour. The same list is applied to every
      // seat.
      int v[4] = {s.style, s.size, s.thickness, s.colour};
      numbers(sights, v, 4);
      s.style = v[0];
      s.size = v[1];
      s.thickness = v[2];
      s.colour = v[3];
    }
  }
  if (const char* models = env("VESK_FE_MODELS")) k.cfg.models = std::string(models) == "pc" ? 1 : 0;
  if (const char* folder = env("VESK_FE_PREVIEWS")) {
    // Answers where a preview comes from: "x" for an empty key, an empty string when the folder
    // has no file for the key, and otherwise "mem:" followed by the full key. The file is merely
    // opened to see that it exists.
    hooks.previewSource = [dir = std::string(folder)](const std::string& key) -> std::string {
      if (key.empty()) return "x";
      const std::string made = previewKey(key, kept().cfg, true);
      if (made.empty() || !std::ifstream(previewKeyFile(dir, made))) return "";
      return "mem:" + made;
    };
    // This copy of the hooks already holds the sprite loader set above, but not the mod rows or
    // the VR defaults that follow.
    f.previewRender = [dir = std::string(folder), hc = hooks](const std::string& key,
                                                               std::vector<std::uint8_t>& pixels,
                                                               int& w, int& h) {
      return previewRender(key, dir, kept().cfg, hc, pixels, w, h);
    };
  }
  // The mods of every data root's data/mods folder, with the built-in packs.
  if (!k.modsFound) {
    // Marked before the search, so a search that finds no mods is not repeated either.
    k.modsFound = true;
    std::vector<std::string> roots;
    for (const std::string& dir : lang::dataDirs()) roots.push_back(dir + "/data/mods");
    k.mods = findMods(roots);
  }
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
  // Calling an empty std::function throws, so each of these actions gets a body that does nothing
  // and a simulated press can reach it.
  for (std::function<void()>* nothing :
       {&f.openCoop, &f.openBossMode, &f.openPcMode, &f.requestAction48, &f.whizzoStep, &f.arenaStep,
        &f.startSurvival, &f.startHorde, &f.hordeSizeStep, &f.openGallery, &f.openJukebox})
    *nothing = [] {};
  f.startChapter = [](int) {};
  // The rows and their title must be in place before screenExtras builds the page from them.
  // Setting rowsBack to null clears a back action left by an earlier page.
  f.openCategory = [&f, hc = hooks](int category) {
    f.rows = menuCategoryRows(category, kept().cfg, hc);
    f.rowsTitle = menuCategoryName(category);
    f.rowsCategory = category;
    f.rowsBack = nullptr;
    f.screenExtras();
  };
  f.rankingTables = menuRankingTables();
}

// The remake look's button-icon style by its name.
int buttonStyleOf(const std::string& name) { return name == "tolva" ? 1 : name == "simple" ? 2 : 0; }

// The settings applied after the callbacks, in their fixed order.
void applySettings(Frontend& f, int width, int height) {
  // Later steps win over earlier ones: free play is set after the settings file is loaded, so
  // VESK_FE_FREEPLAY overrides what the file says.
  Kept& k = kept();
  if (const char* style = env("VESK_FE_STYLE"); style && std::string(style) == "remake") f.style = 1;
  // The arcade region files whose blood pictures the remake look draws.
  if (const char* regions = env("VESK_FE_REGIONS")) f.setArcadeRegions(regions);
  // A height below 2 counts as 1, which keeps the division away from zero.
  f.setViewAspect(static_cast<float>(width) / static_cast<float>(height < 2 ? 1 : height));
  f.setOutputHeight(height);
  if (const char* seed = env("VESK_FE_SPLAT")) f.splatterSeed = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
  if (const char* blood = env("VESK_FE_BLOOD")) {
    // The length decides the meaning. Six characters are a hexadecimal colour, "0080ff" giving
    // 0x0080FF stored with blood kind 5; any other length is a decimal preset held within 0 to 4,
    // so "7" becomes 4.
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
    // The front end has its own copy of the lives setting, which has to follow the loaded file.
    f.livesCode = k.cfg.lives;
  }
  if (const char* buttons = env("VESK_FE_BUTTONS")) f.buttonStyle = buttonStyleOf(buttons);
  if (const char* freeplay = env("VESK_FE_FREEPLAY")) {
    // The flag is written both to the configuration, which the rows read, and to the front end, so
    // that the two agree.
    const bool on = number(freeplay) != 0;
    k.cfg.freeplay = on ? 1 : 0;
    f.freeplay = on;
  }
  if (const char* outline = env("VESK_FE_OUTLINE")) f.iconOutline = number(outline) != 0 ? 1 : 0;
  // A pad's button prompts, shown in its style whatever the input says.
  if (const char* pad = env("VESK_FE_PAD")) {
    // A negative style means the name is not known. "keyboard" may stay negative and then leaves
    // the prompts unlocked; another unknown name prints a message and takes the fallback style.
    int style = padStyleByKey(pad);
    if (style < 0 && std::string(pad) != "keyboard") {
      std::fprintf(stderr, "VESK_FE_PAD: unknown pad '%s' (Xbox)\n", pad);
      style = kUnknownPadStyle;
    }
    if (style >= 0) {
      f.promptsLocked = true;
      f.promptMode = 1;
      f.promptStyle = style;
    }
  }
}

// Shared by the pages that are a plain list of rows. The back action is an empty function rather
// than null, and everything is set before screenExtras reads it.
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
  // All keys go into a single update at time 0. '#' stands for code 13, '<' for 8 and '[' for 1,
  // so "AB<#" sends 65, 66, 8, 13. The cast keeps bytes above 127 from turning negative.
  FrontendInput in;
  for (const char* c = typed; *c; ++c)
    in.keys.push_back(*c == '#' ? 13 : *c == '<' ? 8 : *c == '[' ? 1 : static_cast<unsigned char>(*c));
  f.update(in, 0);
}

// The Firing Range page for the page parameter's seat.
void rangePage(Frontend& f, const MenuHooks& hooks, int page) {
  Kept& k = kept();
  // The page parameter is the seat index here, clamped because it picks one of four seats. It is
  // stored in Kept for the text callback and copied to the front end for drawing.
  k.seat = std::clamp(page, 0, 3);
  f.rangeSeat = k.seat;
  if (const char* flash = env("VESK_FE_TEAMFLASH")) k.cfg.teamflash = number(flash);
  f.rangeFlash = k.cfg.teamflash;
  f.rangeText = [] { return shot::rangeText(kept().seat, kept().cfg); };
  // The mask folds the player number into 0 to 3, so 5 reads seat 1. The result tells whether any
  // art was made, judged by its width.
  f.seatSightArt = [hc = hooks](int player, int size, SightArt& art) {
    const LaunchConfig& c = kept().cfg;
    seatSightArt(c.sights[static_cast<std::size_t>(player & 3)], c.models == 1,
                 hc.pcSprites ? hc.pcSprites() : nullptr, {}, player & 3, size, art, nullptr);
    return art.width > 0;
  };
  if (const char* pairs = env("VESK_FE_RANGE_SIGHTS")) {
    // Pairs of style and colour, one per seat, parted by semicolons: "1,2;3,4" sets the first two
    // seats and leaves the others. Size and thickness are not touched.
    const char* p = pairs;
    for (SeatSight& s : k.cfg.sights) {
      if (std::sscanf(p, "%d,%d", &s.style, &s.colour) != 2) break;
      p = std::strchr(p, ';');
      if (!p) break;
      ++p;
    }
  }
  // Reset comes after the seat, flash and sights are set, and the rows are built last so that they
  // show those values.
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
  // Screens 10 to 14 are categories 0 to 4, screen 3 is another number for category 0, and 115 is
  // category 5. For other screens the result is meaningless and goes unused.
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
      // A separate set of hooks holding nothing but the default bindings, so the page is built
      // without the sample hooks installed earlier.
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
        // The page parameter is the number of players; outside 1 to 4 it falls back to 2. The
        // third seat gets kind 2 and the others 0, so the page shows two kinds of seat.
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
    case 118: {
      // The settings of the last ragdoll pack found; the built-in one when
      // no folder stands in for it.
      const std::vector<ModPack>& mods = kept().mods;
      // Searching from the back finds the last ragdoll pack in the list. With none found, no rows
      // are set and the page is still built.
      const auto ragdoll =
          std::find_if(mods.rbegin(), mods.rend(), [](const ModPack& m) { return m.type == "ragdoll"; });
      if (ragdoll != mods.rend()) {
        f.rows = menuModSettingRows(cfg, *ragdoll, {});
        f.rowsTitle = ragdoll->name;
      }
      f.screenExtras();
      return true;
    }
    case 119:
      rangePage(f, hooks, page);
      return true;
    // This page exists only through the caller's hook. Without a hook, or when the hook returns
    // false, the shot ends with exit code 1.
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
      // Set on the shared hooks before the rows are built from them. One sample gun reports as
      // connected and the other as not, so both states appear on the page.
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
      // Set before the rows are built, and kept in the process-wide configuration afterwards.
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
      // The screen number less 30 selects the boss page: 32 gives 2 and 36 gives 6.
      f.screenBossTimes(screen - 30, 2);
      return true;
    case 109:
      // The extra table is appended to the regular ones and then selected by its index, size - 1,
      // so the number of regular tables can change freely.
      f.rankingTables.emplace_back("PC Mode");
      f.rankRowsFor = [](int) { return shot::pcModeRows(env("VESK_FE_PMSCORES")); };
      f.rankingTable = static_cast<int>(f.rankingTables.size()) - 1;
      f.screenRanking();
      return true;
    case 116:
      pcModePage(f);
      return true;
    case 17:
      // The caller's page may give the gallery its texts; without them the
      // page shows the front end's default record.
      if (pageHook) pageHook(f);
      f.scenesCommand = [](int) {};
      f.screenGallery();
      return true;
    case 19:
      f.scenesText = [page] { return shot::scenes(page); };
      f.scenesCommand = [](int) {};
      // The remake look's page shares the Gallery's column: a fresh record
      // gives it its categories.
      if (!f.galleryText) f.galleryText = [] { return Frontend::GalleryText{}; };
      f.screenScenes();
      return true;
    default:
      // A page from 1 to 6 opens that group of the main menu; any other value leaves the group
      // alone. Group 3 gets an empty practice action if none is set.
      if (page >= 1 && page <= 6) {
        f.mainGroup = page;
        if (page == 3 && !f.startPractice) f.startPractice = [](bool) {};
      }
      f.screenMainMenu();
      return true;
  }
}

// The final frame's picture; a page that shows the 3D view through lies
// over the remake backdrop.
// The remake look's sliding layers (the Gallery's entry list and file, the
// Scenes page's list and detail), which the window's compositor lays over
// the page, painted onto the shot's canvas where they come to rest: each
// into its own rectangle, then laid over the canvas.
void paintSlidingLayers(Frontend& f, std::vector<std::uint8_t>& canvas) {
  // Looks below 2 have no layers to add. The size check that follows guards the blending, which
  // assumes four bytes for each canvas pixel.
  if (f.pageLook < 2) return;
  const float s = f.scale;
  const int cw = f.canvasPixelsW(), ch = f.canvasPixelsH();
  if (canvas.size() < std::size_t(cw) * std::size_t(ch) * 4) return;
  // The layers draw through the front end's current target, so the target, its origin and its size
  // are saved here and put back at the end.
  std::vector<std::uint8_t>* const was = f.target;
  const int origin[2] = {f.targetOrigin[0], f.targetOrigin[1]}, size[2] = {f.targetSize[0], f.targetSize[1]};
  // Slot 1 is laid down first, so slot 0 ends up on top where the two overlap.
  for (const int slot : {1, 0}) {
    const Frontend::GpuLayers::AnimPanel& p = f.layerState().animPanels[std::size_t(slot)];
    if (p.contentKey.empty() || !p.draw) continue;
    // The rectangle is scaled from page units to canvas pixels and clipped to the canvas: x 100
    // and width 50 at scale 2 cover columns 200 to 299. A layer with nothing left inside is
    // skipped.
    const int x0 = std::max(0, static_cast<int>(p.rect[0] * s)), y0 = std::max(0, static_cast<int>(p.rect[1] * s));
    const int x1 = std::min(cw, static_cast<int>((p.rect[0] + p.rect[2]) * s));
    const int y1 = std::min(ch, static_cast<int>((p.rect[1] + p.rect[3]) * s));
    if (x1 <= x0 || y1 <= y0) continue;
    // Starts fully transparent, so pixels the layer does not draw keep alpha 0 and leave the
    // canvas beneath them unchanged.
    std::vector<std::uint8_t> part(std::size_t(x1 - x0) * std::size_t(y1 - y0) * 4, 0);
    f.target = &part;
    f.targetOrigin[0] = x0, f.targetOrigin[1] = y0;
    f.targetSize[0] = x1 - x0, f.targetSize[1] = y1 - y0;
    p.draw();
    // The canvas must be the target again, with origin zero, before blending, because rBlend is
    // given canvas coordinates.
    f.target = &canvas;
    f.targetOrigin[0] = f.targetOrigin[1] = 0;
    f.targetSize[0] = cw, f.targetSize[1] = ch;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* q = &part[(std::size_t(y - y0) * std::size_t(x1 - x0) + std::size_t(x - x0)) * 4];
        // The colour is packed as 0xRRGGBB, bytes 255, 128, 0 giving 0xFF8000, and the alpha byte
        // becomes a weight from 0 to 1.
        if (q[3] != 0) f.rBlend(x, y, unsigned(q[0]) << 16 | unsigned(q[1]) << 8 | q[2], q[3] / 255.0f);
      }
  }
  f.target = was;
  std::copy(origin, origin + 2, f.targetOrigin);
  std::copy(size, size + 2, f.targetSize);
}

std::vector<std::uint8_t> finalPicture(Frontend& f, const std::vector<std::uint8_t>& canvas, int width,
                                       int height) {
  std::vector<std::uint8_t> backdrop;
  // The backdrop is asked for at the output size, since shotCompose ignores one whose byte count
  // differs.
  if (f.classicBackdrop()) backdrop = f.backdropPicture(width, height);
  return shotCompose(canvas, f.canvasPixelsW(), f.canvasPixelsH(), width, height, f.pageLook,
                     backdrop.empty() ? nullptr : &backdrop);
}

}  // namespace

// Fits a canvas of four bytes a pixel into the middle of a picture of three bytes a pixel, keeping
// its proportions. What the canvas leaves free shows the backdrop or black.
std::vector<std::uint8_t> shotCompose(const std::vector<std::uint8_t>& canvas, int w, int h, int width,
                                      int height, int pageLook, const std::vector<std::uint8_t>* backdrop) {
  const std::size_t size =
      static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 3;
  const bool blend = pageLook < 2 && backdrop && backdrop->size() == size;
  std::vector<std::uint8_t> picture = blend ? *backdrop : std::vector<std::uint8_t>(size, 0);
  // With no usable size or too short a canvas, the result is the bare backdrop or black picture,
  // not an error.
  if (w <= 0 || h <= 0 || width <= 0 || height <= 0 ||
      canvas.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
    return picture;
  // The height is limited first and the width follows from it. A 640x480 canvas in a 1920x1080
  // picture could be 1440 high, is held to 1080, becomes 1440 wide and starts at column 240.
  const int fh = std::min(h * width / w, height), fw = w * fh / h;
  if (fw <= 0 || fh <= 0) return picture;
  const int x0 = (width - fw) / 2, y0 = (height - fh) / 2;
  const auto pixel = [&canvas, w](int x, int y) {
    return &canvas[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
  };
  const auto out = [&picture, width, x0, y0](int x, int y) {
    return &picture[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x0 + x)) * 3];
  };
  // Only the fitted columns that fall inside the picture are drawn.
  const int first = std::max(0, -x0), last = std::min(fw, width - x0);
  if (pageLook < 2) {
    for (int y = 0; y < fh; ++y)
      for (int x = first; x < last; ++x) {
        // Nearest pixel by integer scaling: with 640 columns fitted to 1440, output column 1439
        // reads canvas column 639, so the index stays inside the canvas.
        const std::uint8_t* from = pixel(x * w / fw, y * h / fh);
        std::uint8_t* to = out(x, y);
        // Without a backdrop the colour is copied as it is and alpha is ignored.
        if (!blend) {
          std::copy(from, from + 3, to);
          continue;
        }
        const unsigned a = from[3];
        // Adding 127 rounds to the nearest value instead of cutting off: 200 over 100 at alpha 128
        // gives 38427 / 255, which is 150.
        for (int c = 0; c < 3; ++c) to[c] = static_cast<std::uint8_t>((from[c] * a + to[c] * (255 - a) + 127) / 255);
      }
    return picture;
  }
  // Bilinear: each output column's (and row's) two canvas taps and the
  // weight of the second.
  struct Tap {
    int a, b;
    double t;
  };
  const auto taps = [](int n, int fitted) {
    std::vector<Tap> list(static_cast<std::size_t>(fitted));
    for (int i = 0; i < fitted; ++i) {
      // Pixel centres are matched, hence the halves. Fitting 4 pixels to 8, output 3 lies at 1.25
      // and mixes pixels 1 and 2 with weight 0.25; output 7 would lie at 3.25 and is clamped to 3,
      // where both taps are the last pixel.
      const double f = std::clamp((i + 0.5) * n / fitted - 0.5, 0.0, static_cast<double>(n - 1));
      const int a = static_cast<int>(f);
      list[static_cast<std::size_t>(i)] = {a, std::min(a + 1, n - 1), f - a};
    }
    return list;
  };
  // Worked out once for all columns and rows, so the pixel loop does no position arithmetic of its
  // own.
  const std::vector<Tap> cols = taps(w, fw), rows = taps(h, fh);
  for (int y = 0; y < fh; ++y) {
    const Tap& r = rows[static_cast<std::size_t>(y)];
    for (int x = first; x < last; ++x) {
      const Tap& c = cols[static_cast<std::size_t>(x)];
      const std::uint8_t *p00 = pixel(c.a, r.a), *p10 = pixel(c.b, r.a), *p01 = pixel(c.a, r.b),
                         *p11 = pixel(c.b, r.b);
      std::uint8_t* to = out(x, y);
      for (int k = 0; k < 3; ++k) {
        const double v =
            (p00[k] * (1 - c.t) + p10[k] * c.t) * (1 - r.t) + (p01[k] * (1 - c.t) + p11[k] * c.t) * r.t + 0.5;
        // The 0.5 added above turns the cut of the cast into rounding; the clamp keeps the value
        // within a byte.
        to[k] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
  }
  return picture;
}

// Returns 0 on success and 1 when loading, building the page or writing fails. Callbacks come
// first, then settings, then the page, because the page is built from what both have set.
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
  if (const char* portraits = env("VESK_FE_PMPORTRAITS")) pmPortraitsLoad(*f, portraits);
  MenuHooks hooks;
  installSamples(*f, hooks, dataDir);
  applySettings(*f, width, height);
  const int page = number(env("VESK_FE_PAGE"));
  if (!buildPage(*f, hooks, screen, page, pageHook)) return 1;

  const unsigned ms = static_cast<unsigned>(number(env("VESK_FE_MS")));
  // Kept as a pointer so that an unset variable, which asks for no focus, differs from "0", which
  // is a focus number.
  const char* focus = env("VESK_FE_FOCUS");
  shotInput(*f, cursorX, cursorY, ms, focus ? std::optional<int>(number(focus)) : std::nullopt,
            number(env("VESK_FE_PRESS")));
  const char* bench = env("VESK_FE_BENCH_ACT");
  if (const char* turn = env("VESK_FE_JBTURN"); turn && screen == 20)
    shotJukeboxTurn(*f, number(turn),
                    bench ? std::optional<int>(number(bench)) : std::nullopt);
  // The bench run gets 0 when no list is named, while the list itself is opened only if the
  // variable is set, after that run.
  const char* list = env("VESK_FE_DD");
  if (bench) shotActionBench(*f, ms, number(bench), number(list), env("VESK_FE_BENCH_LOG") != nullptr);
  if (list) f->openList(number(list));
  if (const char* frames = env("VESK_FE_BENCH")) shotFrameBench(*f, ms, number(frames));
  if (screen == 119 && env("VESK_FE_RANGE")) shotRangeShots(*f, ms);

  std::vector<std::uint8_t> canvas;
  // The frame fills the canvas first, since the sliding layers are blended onto its finished
  // pixels.
  f->frame(canvas);
  paintSlidingLayers(*f, canvas);
  if (gShotAfter) gShotAfter(*f);
  // Without an output path the page is still built and drawn, so such a call serves to run the
  // callbacks or measurements alone and counts as a success.
  if (outPath.empty()) return 0;
  // A picture without pixels makes no PNG: it fails as a failed write does.
  if (width <= 0 || height <= 0 || !writePng(outPath, width, height, finalPicture(*f, canvas, width, height))) {
    std::fprintf(stderr, "front end: cannot write %s\n", outPath.c_str());
    return 1;
  }
  std::printf("front end: main menu -> %s\n", outPath.c_str());
  return 0;
}

}  // namespace vesk::game

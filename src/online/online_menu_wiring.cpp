#include "src/online/online_menu_wiring.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <vector>
#include <string>
#include <string_view>
#include <utility>

#include "game/launcher/launcher.h"
#include "game/modes/survival_arenas.h"
#include "net/address.h"
#include "src/start/arcade_choice.h"
#include "src/start/world_choices.h"
#include "src/start/dev_switches.h"
#include "src/frontend/frontend_wiring.h"
#include "src/start/host_settings.h"
#include "src/loop/game_start.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_pass.h"
#include "src/online/net_game_wiring.h"
#include "src/online/online_callbacks.h"
#include "src/online/online_start.h"
#include "src/start/session.h"
#include "src/menus/setup_window.h"
#include "src/start/startup.h"

namespace vesk {

namespace {

constexpr int kMostArenas = 16;
// The online test's command that clicks through the setup window's rows.
constexpr std::string_view kLauncherAlone = "launcher-alone";

// Whether this program turned text input on for the pages' text box.
bool textInputOn = false;

// SDL's text input runs while the pages' text box is open: started when it
// opens, stopped when it closes.
void followTextBox(SDL_Window* window, bool editing) {
  if (!window) return;
  if (editing && !SDL_TextInputActive(window)) {
    SDL_StartTextInput(window);
    textInputOn = true;
  } else if (!editing && textInputOn) {
    SDL_StopTextInput(window);
    textInputOn = false;
  }
}

// The game the pages brought together started as this program's online
// game; a failure shows on the pages `f` draws. True when it runs.
bool startFromMenu(MainLoop& l, net::OnlineMenu& menu, game::Frontend& f) {
  OnlineMenuHooks start;
  start.take = [&menu](net::Settings& settings) -> std::unique_ptr<OnlineGame> {
    std::unique_ptr<net::NetGame> game = menu.take(settings);
    if (!game) return nullptr;
    return std::make_unique<NetOnline>(std::move(game));
  };
  start.startFailed = [&menu, &f](const std::string& why) { menu.startFailed(f, why); };
  if (!startOnlineGame(l, start)) return false;
  l.w.screenState = kGameScreen;
  return true;
}

// A game set up on the pages, and their network list, closed for an
// offline game: nothing steps them while it runs, and a friend who knocked
// would wait on silence. The port is free again; the pages open afresh.
void closeForOfflineGame(net::OnlineMenu& menu) {
  if (menu.game && menu.log)
    menu.log(std::string("online: an offline game starts: the ") +
             (menu.game->session.options.host ? "hosted" : "joined") + " game is closed");
  menu.cancel();
  menu.message.clear();
  menu.closeLan();
  menu.page = net::OnlineMenu::Page::Main;
  menu.textMode = false;
}

// The scripted test's own typing, fed to the pages as the window's events are.
SDL_Event testText(const char* text) {
  SDL_Event e{};
  e.type = SDL_EVENT_TEXT_INPUT;
  e.text.text = text;
  return e;
}

SDL_Event testKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.key = key;
  e.key.down = true;
  return e;
}

}  // namespace

std::string onlineTestShown(const std::string& command) {
  // A join command carries the host's code and the room's password.
  for (const char* join : {"join:", "join-lan:"})
    if (command.starts_with(join)) return std::string(join) + "<code hidden>";
  return command;
}

void runOnlineTest(net::OnlineMenu& menu, game::Frontend& f, const std::string& command, std::FILE* out,
                   const game::LaunchConfig& saved) {
  // Back leaves the pages for the main menu, as from the menus' own entry.
  menu.open(f, [&f] { f.screenMainMenu(); });
  menu.script(f, command);
  std::fprintf(out, "ONLINE TEST: %s (editing %d)\n", onlineTestShown(command).c_str(), menu.editing ? 1 : 0);
  if (command == "edit-name") {
    // The emptied name takes two typed letters and Return through the
    // pages' own event route.
    for (const SDL_Event& e : {testText("B"), testText("A"), testKey(SDLK_RETURN)}) onlineMenuEvent(menu, f, e);
    std::fprintf(out, "ONLINE TEST: name \"%s\" (want \"BA\")\n", menu.gameName.c_str());
  }
  if (command == "pc-picks" || command == "boss-picks") {
    std::fprintf(out, "ONLINE TEST: loaded game mode %d, characters %d,%d, boss %d\n", menu.args.pcMode ? 1 : 0,
                 menu.args.pcChar1, menu.args.pcChar2, menu.args.bossMode);
    std::fprintf(out, "ONLINE TEST: saved game mode %d, characters %d,%d, boss %d\n", saved.netpcmode,
                 saved.netpcchar[0], saved.netpcchar[1], saved.netbossmode);
  }
  std::fflush(out);
}

std::unique_ptr<OnlineMenuPart> makeOnlineMenu(const OnlineDefaults& d) {
  auto part = std::make_unique<OnlineMenuPart>();
  net::OnlineMenu& m = part->menu;
  m.args = d.args;
  if (d.port > 0 && d.port <= 65535) m.port = static_cast<std::uint16_t>(d.port);
  m.arenaCount = std::min(static_cast<int>(game::survivalArenas().size()), kMostArenas);
  m.toClipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
  m.fromClipboard = pasteFromClipboard;
  // Addresses in the log are hidden: a code is the host's address.
  m.log = [](const std::string& line) { SDL_Log("[net] %s", net::redactLog(line).c_str()); };
  if (!d.roomTitle.empty()) m.gameName = d.roomTitle;
  m.playerName = d.playerName.empty() ? "Player" : d.playerName;
  m.infoMode = d.netinfo;
  m.args.stun = d.stun;
  m.savedStun = d.savedStun;
  m.args.pcMode = d.pcMode;
  m.args.bossMode = d.bossMode;
  m.args.pcChar1 = d.pcChar1;
  m.args.pcChar2 = d.pcChar2;
  return part;
}

void bindOnlineMenu(SessionHooks& hooks) {
  hooks.onlineMenu = [](const OnlineDefaults& d) -> std::unique_ptr<SessionPart> { return makeOnlineMenu(d); };
}

net::OnlineMenu* onlineMenuOf(Session& w) {
  auto* part = dynamic_cast<OnlineMenuPart*>(w.onlineMenu.get());
  return part ? &part->menu : nullptr;
}

void cycleNetInfo(MainLoop& l, bool notify) {
  net::OnlineMenu* menu = onlineMenuOf(l.w);
  const int next = (std::clamp(menu ? menu->infoMode : l.s.settings.netinfo, 0, 2) + 1) % 3;
  l.s.settings.netinfo = next;
  if (!menu) return;
  menu->infoMode = next;
  if (notify && menu->onChanged) menu->onChanged();
}

void bindOnlineCallbacks(net::OnlineMenu& menu, MainLoop& l) {
  if (menu.hostSettings) return;
  Startup& s = l.s;
  // The host sends the menus' settings as they are now: the running copy
  // may still hold a joined game's, the cut-scene viewer's or VR's.
  menu.hostSettings = [&s, &edited = l.w.setupSettings, &menu] {
    return makeHostSettings(edited, s.run, menu.args, onlineSixty(menu.args), questMenus(s));
  };
  // The PC files' digest is of the folder the game then boots from: the
  // setup window's, which may have changed since the running copy was made.
  menu.completeArgs = [&s, &l](net::NetArgs& a) {
    std::string ignored;
    chooseArcadeRoms(s, ignored);
    a.romDigest = s.digests.romDigest(s.run.regions);
    a.pcDigest = s.digests.pmData(startSettings(l).pc).digest;
  };
  menu.onChanged = [&s, &l, &menu] {
    OnlineChoices c;
    c.name = menu.playerName;
    c.info = menu.infoMode;
    c.stun = menu.args.stun;
    c.pcMode = menu.args.pcMode;
    c.bossMode = menu.args.bossMode;
    c.pcChar1 = menu.args.pcChar1;
    c.pcChar2 = menu.args.pcChar2;
    saveOnlineChoices(c, s.settings, l.w.setupSettings, s.settingsFolder);
  };
}

bool onlineMenuEvent(net::OnlineMenu& menu, game::Frontend& frontend, const SDL_Event& e,
                     const MenuHooks* pads) {
  game::Frontend& f = menu.textMode ? net::OnlineMenu::textFrontend() : frontend;
  if (!menu.textMode && !menu.active(frontend)) return false;
  if (menu.editing && pads) {
    if (SDL_Event key{}; pads->padMenuKey && pads->padMenuKey(e, key)) return onlineMenuEvent(menu, frontend, key);
    if (pads->padEvent && pads->padEvent(e)) return true;
  }
  if (e.type == SDL_EVENT_WINDOW_FOCUS_GAINED) {
    menu.focusGained(f);
    return false;
  }
  const bool ctrlV = e.type == SDL_EVENT_KEY_DOWN && e.key.key == SDLK_V && (e.key.mod & SDL_KMOD_CTRL) != 0;
  if (!menu.editing) return ctrlV && menu.pasteCode(f);
  if (e.type == SDL_EVENT_TEXT_INPUT) {
    menu.typed(e.text.text ? e.text.text : "");
    menu.build(f);
    return true;
  }
  if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
    menu.endEdit(f, true);  // the click goes on to what it was on
    return false;
  }
  if (e.type != SDL_EVENT_KEY_DOWN) return e.type == SDL_EVENT_KEY_UP;
  if (ctrlV) {
    menu.typed(pasteFromClipboard());
  } else {
    switch (e.key.key) {
      case SDLK_BACKSPACE:
      case SDLK_LEFT:
        menu.backspace();
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        menu.endEdit(f, true);
        return true;
      case SDLK_ESCAPE:
        menu.endEdit(f, false);
        return true;
      case SDLK_RIGHT:
        menu.pickNext();
        break;
      case SDLK_UP:
        menu.pick(1);
        break;
      case SDLK_DOWN:
        menu.pick(-1);
        break;
      default:
        return true;  // other keys are the box's while it is open
    }
  }
  menu.build(f);
  return true;
}

bool onlineTextEvent(net::OnlineMenu& menu, const SDL_Event& e, const MenuHooks* pads) {
  if (!menu.textMode) return false;
  if (onlineMenuEvent(menu, net::OnlineMenu::textFrontend(), e, pads)) return true;
  // The pages' Back: Escape, or the pad's East, which would otherwise work
  // the setup window under them.
  const bool escape = e.type == SDL_EVENT_KEY_DOWN && e.key.key == SDLK_ESCAPE && !e.key.repeat;
  const bool east = e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN && e.gbutton.button == SDL_GAMEPAD_BUTTON_EAST;
  if (!escape && !east) return false;
  menu.backText();
  return true;
}

bool launcherAloneStep(game::Launcher& launcher, std::size_t& next, std::FILE* out) {
  static constexpr std::array<const char*, 3> kRows = {"Host a Game", "Start Hosting", "Play Alone"};
  if (next >= kRows.size() || !launcher.onlineShown || !launcher.onlineShown() || !launcher.onlineRows ||
      !launcher.onlineAction)
    return false;
  const std::vector<game::Launcher::ExtraLine> rows = launcher.onlineRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].label != kRows[next] || !rows[i].selectable) continue;
    std::fprintf(out, "ONLINE TEST: launcher row \"%s\"\n", kRows[next]);
    std::fflush(out);
    ++next;
    launcher.onlineAction(static_cast<int>(i));
    return true;
  }
  return false;
}

bool setupLinesWanted(const game::Launcher& launcher, bool frontendFailed, bool menuOpen) {
  if (menuOpen || frontendFailed) return true;
  if (launcher.checkRan && !(launcher.arcadeOk && launcher.pcOk)) return true;
  return devSwitchOn("VESK_ONLINE_TEST");
}

void bindSetupLines(net::OnlineMenu& menu, game::Launcher& launcher, std::function<bool()> frontendFailed) {
  auto lines = std::make_shared<OnlineLines>();
  launcher.onlineTitle = "Online Co-op (two PCs)";
  launcher.onlineShown = [&launcher, &menu, failed = std::move(frontendFailed)] {
    return setupLinesWanted(launcher, failed && failed(), menu.textMode);
  };
  launcher.onlineRows = [&menu, &launcher, lines] {
    // Back on the pages' first page closes them and leaves the Extras page,
    // as the setup window's own Back does.
    if (!menu.textMode)
      menu.openText([&menu, &launcher] {
        menu.textMode = false;
        launcher.back();
      });
    std::vector<OnlineTextRow> rows;
    for (const net::OnlineMenu::TextRow& r : menu.textRows())
      rows.push_back({r.label, r.value, static_cast<std::uint8_t>(r.active ? 1 : 0), false});
    std::vector<game::Launcher::ExtraLine> out;
    for (const ExtraLine& l : lines->lines(rows)) out.push_back({l.text, l.value, l.flags != 0});
    return out;
  };
  launcher.onlineAction = [&menu, lines](int i) {
    const int row = lines->row(i);
    if (row == OnlineLines::kBack)
      menu.backText();
    else
      menu.clickText(row);
  };
}

void installOnlineMenu(MenuPassHooks& hooks, FrontendWiring& wiring, WindowSetup& setup, LoopHooks& loop) {
  auto menuOf = [&wiring]() -> net::OnlineMenu* { return wiring.loop ? onlineMenuOf(wiring.loop->w) : nullptr; };

  // The Co-op page's online entry, bound each time the front end's hooks
  // are bound.
  hooks.screens.buildFrontend = [&wiring, menuOf, before = hooks.screens.buildFrontend] {
    const bool built = before && before();
    net::OnlineMenu* menu = menuOf();
    if (!menu) return built;
    bindOnlineCallbacks(*menu, *wiring.loop);
    wiring.hooks.openOnlineMenu = [&wiring, menu] {
      if (!wiring.frontend || !wiring.loop || wiring.loop->w.vr) return;
      game::Frontend& f = *wiring.frontend;
      menu->open(f, [&wiring, &f] {
        if (wiring.coopPage)
          wiring.coopPage();
        else
          f.screenMainMenu();
      });
    };
    return built;
  };

  hooks.front.onlineFrame = [&wiring, menuOf, before = hooks.front.onlineFrame] {
    if (before) before();
    net::OnlineMenu* menu = menuOf();
    if (!menu || !wiring.frontend) return;
    game::Frontend& f = *wiring.frontend;
    // The setup window's form of the pages closes with the window; a game
    // set up on it goes on below.
    menu->textMode = false;
    // VESK_ONLINE_TEST: the pages open once the menus run and take the
    // one scripted command.
    static bool scripted = false;
    if (!scripted) {
      scripted = true;
      const char* command = devSwitch("VESK_ONLINE_TEST");
      if (command && std::string_view(command) != kLauncherAlone)
        runOnlineTest(*menu, f, command, wiring.loop->s.out, wiring.loop->s.settings);
    }
    // A game set up on the pages is stepped every pass, shown or not: a
    // friend who joins meanwhile gets an answer, and the pages, opened
    // again, return to it. Hidden, it steps on the pages' own text front
    // end, so that hosting again after a friend left does not pull the
    // menus onto the pages.
    const bool shown = menu->active(f);
    menu->frame(shown ? f : net::OnlineMenu::textFrontend());
    // The text box takes typed characters while it is open.
    followTextBox(wiring.loop->w.window, menu->editing && shown);
    if (menu->startReady) startFromMenu(*wiring.loop, *menu, f);
  };
  hooks.requests.onlineConnected = [menuOf] {
    const net::OnlineMenu* menu = menuOf();
    return menu && menu->game && menu->game->peerIn();
  };
  hooks.requests.onlineSetUp = [menuOf] {
    const net::OnlineMenu* menu = menuOf();
    return menu && menu->game;
  };
  loop.start.closeOnlineSetUp = [menuOf] {
    if (net::OnlineMenu* menu = menuOf()) closeForOfflineGame(*menu);
  };

  // The setup window's online section: the pages as its lines, their text
  // box's keys and paste on the route the menus use, and after the events
  // the pages' step, the text input and the start of a ready game.
  hooks.screens.onlineEvent = [menuOf, &pads = hooks.menu](const SDL_Event& e) {
    net::OnlineMenu* menu = menuOf();
    return menu && onlineTextEvent(*menu, e, &pads);
  };
  hooks.screens.onlineOpen = [menuOf] {
    const net::OnlineMenu* menu = menuOf();
    return menu && menu->textMode;
  };
  hooks.screens.onlineStep = [&setup, &wiring, menuOf, aloneRow = std::size_t{0},
                              groupShown = false](MainLoop& l) mutable {
    net::OnlineMenu* menu = menuOf();
    if (!menu || !setup.launcher) return false;
    // The lines host and join before the menus are built: the pages'
    // settings, digests and saves are bound for them here too.
    bindOnlineCallbacks(*menu, l);
    if (!setup.launcher->onlineRows)
      bindSetupLines(*menu, *setup.launcher, [&wiring] { return wiring.failed; });
    game::Frontend& text = net::OnlineMenu::textFrontend();
    // The pages close when the setup window stops showing them (a scripted
    // test may work them on another page); a game set up on them is
    // stepped on every pass all the same, until the pages, opened here or
    // in the menus, show it again, and it starts once it is ready, shown or
    // not: its host waits on this PC. Only a running copy (an install, an
    // update's download) holds the start back until it ends: the game would
    // hide it while it goes on.
    const bool shown = setup.launcher->onlineGroupShown();
    if (groupShown && !shown) menu->textMode = false;
    groupShown = shown;
    menu->frame(text);
    static const bool alone = [] {
      const char* command = devSwitch("VESK_ONLINE_TEST");
      return command && std::string_view(command) == kLauncherAlone;
    }();
    if (alone) launcherAloneStep(*setup.launcher, aloneRow, l.s.out);
    followTextBox(l.w.window, menu->textMode && menu->editing);
    return menu->startReady && !setup.launcher->busy() && startFromMenu(l, *menu, text);
  };

  hooks.menu.captureBinding = [&wiring, menuOf, &pads = hooks.menu,
                               before = hooks.menu.captureBinding](const SDL_Event& e) {
    net::OnlineMenu* menu = menuOf();
    // An automated run's window gaining the focus leaves the desktop's
    // clipboard alone: what lies there is not the run's.
    const bool automatedFocus =
        e.type == SDL_EVENT_WINDOW_FOCUS_GAINED && wiring.loop && wiring.loop->w.automated;
    if (menu && wiring.frontend && !automatedFocus && onlineMenuEvent(*menu, *wiring.frontend, e, &pads))
      return true;
    return before && before(e);
  };
}

}  // namespace vesk

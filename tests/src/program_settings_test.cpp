// The run's one settings record as a player meets it: a fresh settings
// folder, the setup window made by the session and worked by events pushed
// into SDL's queue (files dropped on its boxes, its buttons clicked), the
// menus and a game in the same run, and launcher.ini read back from disk
// after each step. Only the game data's tables are the test's own: the
// synthetic ROM set and PC folder are checked against their own digests;
// for the install, the release package the program runs from is a folder of
// the test's own too.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/checks/pc_tables.h"
#include "game/frontend/frontend.h"
#include "game/frontend/settings_row.h"
#include "game/hud/hud.h"
#include "game/input/light_guns.h"
#include "game/input/pause.h"
#include "game/launcher/launcher.h"
#include "game/netplay/net_game.h"
#include "game/netplay/online_menu.h"
#include "game/session/data_digest.h"
#include "game/session/view_prefetch.h"
#include "game/settings/launch_config.h"
#include "net/codes.h"
#include "net/text.h"
#include "net/udp_socket.h"
#include "src/online/online_menu_wiring.h"
#include "src/program.h"
#include "src/start/session.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/menu_text_point.h"
#include "tests/src/program_start.h"
#include "tests/src/settings_list_clicks.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/rom_set.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using game::Launcher;

struct ProgramSettings : test::LoopFixture {
  static constexpr int kW = 640, kH = 480;
  test::ScopedEnvValue noPortraits{"VESK_NO_PM_PORTRAITS", "1"};
  test::ScopedEnvValue wiiSwitch{"VESK_WII_REMOTES", nullptr};
  test::MenuPcFiles pc;
  test::TempDir data, regions;
  test::SyntheticRomSet roms{4096};
  std::string arcadeDir;
  // The synthetic PC folder's own table: its files, present with no digest.
  std::vector<game::PcFile> pcRows = {{"SPRITE/SPR.RBH", 0, ""}, {test::MenuPcFiles::kVmc, 0, ""}};
  game::PcTables pcTable{pcRows, pcRows};
  // The release package the program runs from; empty: none (a developer
  // build).
  std::string packageFolder;
  // The command line's own options (the folders' and --mute come with them).
  std::vector<std::string> options = {"--no-title"};
  std::unique_ptr<Program> program;  // this run's
  std::unique_ptr<Session> session;
  std::unique_ptr<MainLoop> l;
  test::LogCapture log;

  void SetUp() override {
    LoopFixture::SetUp();
    game::LaunchConfig::readOnly = false;
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    pc.write();
    arcadeDir = data.file("roms");
    roms.write(arcadeDir);
    test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
  }
  void TearDown() override {
    end();
    // A world prepared ahead for this run's folders is no other test's.
    game::viewPrefetch().finish();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  }
  // The run's end: its loop, its session and its program go.
  void end() {
    l.reset();
    session.reset();
    if (program) program->pads.pads.stop();
    program.reset();
  }

  // A run of the program as main starts it on a window: the start-up over
  // the settings folder, the session's objects, the first screen, the loop.
  void begin() {
    end();
    program = std::make_unique<Program>();
    Program& p = *program;
    wireProgram(p);
    std::vector<std::string> args = {"--mute", "--regions", regions.path().string()};
    args.insert(args.end(), options.begin(), options.end());
    ASSERT_NO_FATAL_FAILURE(test::startProgram(p, args, out, err));
    if (!packageFolder.empty()) p.start.package = packageFolder;
    session = std::make_unique<Session>(p.parts.session);
    ASSERT_EQ(makeObjects(p.start, *session), -1);
    chooseFirstScreen(p.start, *session);
    l = std::make_unique<MainLoop>(p.start, *session, p.parts.loop, clock);
    p.parts.loopMade(*l);
    l->width = l->windowWidth = kW;
    l->height = l->windowHeight = kH;
    p.frontend.exeMade = true;  // no game program file beside the package
    p.start.audio = std::make_unique<test::SilentAudio>();
    ASSERT_NE(p.setupWindow.launcher, nullptr);
    window().romTable = &roms.spec;
    window().pcTable = &pcTable;
  }

  Program& p() { return *program; }
  Launcher& window() { return *p().setupWindow.launcher; }
  game::Frontend& f() { return *p().frontend.frontend; }
  // Passes of 20 ms of the loop's clock each.
  void pass(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.t += 20'000'000;
      l->pass();
    }
  }
  void send(std::vector<SDL_Event> events) {
    for (SDL_Event e : events) ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    pass();
  }
  // A key pressed and let go, a pass each.
  void press(SDL_Keycode k) {
    SDL_Event down = test::keyDown(k);
    SDL_Event up = down;
    up.type = SDL_EVENT_KEY_UP;
    up.key.down = false;
    send({down});
    send({up});
  }
  // The player's way through a remake page: Down until the entry that
  // shows the text has the focus, then Return.
  void choose(const std::string& text) {
    for (int i = 0; i < 40 && f().focusText() != text; ++i) press(SDLK_DOWN);
    ASSERT_EQ(f().focusText(), text) << "page " << f().pageId;
    press(SDLK_RETURN);
    pass(10);  // the hand's click plays out
  }
  // The row of the page shown with the label; null when there is none.
  const game::Frontend::Extra* rowOf(const std::string& label) {
    const auto row = std::find_if(f().rows.begin(), f().rows.end(),
                                  [&label](const game::Frontend::Extra& r) { return r.label == label; });
    return row == f().rows.end() ? nullptr : &*row;
  }
  // The tabs of the settings pages gone through (E) until the row that
  // shows the text has the focus.
  void findRow(const std::string& text) {
    for (int tab = 0; tab < 10; ++tab) {
      const bool shown = rowOf(text) != nullptr;
      for (int i = 0; shown && i < 40 && f().focusText() != text; ++i) press(SDLK_DOWN);
      if (f().focusText() == text) return;
      press(SDLK_E);
    }
    FAIL() << "no row " << text;
  }
  // The tabs gone through until a category's list shows a row of the text,
  // whether or not the row can take the focus.
  void showRow(const std::string& text) {
    const auto shown = [&] { return f().pageId == game::Frontend::kSettingsList && rowOf(text); };
    for (int tab = 0; tab < 10 && !shown(); ++tab) {
      press(SDLK_E);
      pass(10);
    }
    ASSERT_TRUE(shown()) << "no row " << text;
  }
  // Player 1's input set to a light gun on the Options page, then the main
  // menu again.
  void gunForPlayer1() {
    choose("Options");
    ASSERT_NO_FATAL_FAILURE(findRow("Player 1 Input"));
    for (int i = 0; i < 3 && saved().p1input != 3; ++i) press(SDLK_RIGHT);
    ASSERT_EQ(saved().p1input, 3) << "player 1 aims with a light gun";
    ASSERT_NO_FATAL_FAILURE(mainMenu());
  }
  // F9 in the game, then the gun's two shots at the targets as its device
  // reports them, read as the calibration `made`.
  void calibrate(std::uint64_t gun, const std::array<float, 4>& made) {
    game::LightGuns& guns = l->lightGuns;
    guns.absolute(gun, 0.5f, 0.5f);
    pass();
    press(SDLK_F9);
    ASSERT_EQ(guns.calibrating, 0) << "the calibration of player 1";
    for (int shot = 0; shot < 2; ++shot) {
      guns.absolute(gun, made[static_cast<std::size_t>(shot) * 2], made[static_cast<std::size_t>(shot) * 2 + 1]);
      guns.buttons(gun, game::LightGuns::kTriggerDown);
      pass();
    }
    ASSERT_EQ(guns.calibrating, -1);
  }
  // Escape in the game, Down to the pause's Settings, Return: the settings
  // over the paused game.
  void pauseSettings() {
    press(SDLK_ESCAPE);
    ASSERT_TRUE(l->pause.open);
    for (int i = 0; i < 6 && l->pause.itemAt(l->pause.selected) != game::Pause::kSettings; ++i) press(SDLK_DOWN);
    ASSERT_EQ(l->pause.itemAt(l->pause.selected), game::Pause::kSettings);
    press(SDLK_RETURN);
    ASSERT_EQ(session->screenState, kMenuScreen);
  }
  // Escape until the settings have closed, back to the pause.
  void backToPause() {
    for (int i = 0; i < 5 && session->screenState != kGameScreen; ++i) press(SDLK_ESCAPE);
    ASSERT_EQ(session->screenState, kGameScreen);
    ASSERT_TRUE(l->pause.open);
  }
  // Escape until the main menu shows.
  void mainMenu() {
    for (int i = 0; i < 5 && f().pageId != game::Frontend::kMainMenu; ++i) {
      press(SDLK_ESCAPE);
      pass(10);
    }
    ASSERT_EQ(f().pageId, game::Frontend::kMainMenu);
  }
  // The main menu's Story Mode, Arcade, then Return on what the start asks
  // until the game runs.
  void startArcade() {
    ASSERT_NO_FATAL_FAILURE(choose("Story Mode"));
    ASSERT_NO_FATAL_FAILURE(choose("Arcade"));
    for (int i = 0; i < 6 && session->screenState == kMenuScreen; ++i) {
      press(SDLK_RETURN);
      pass(10);
    }
    ASSERT_EQ(session->screenState, kGameScreen);
  }
  // The Options page's music volume one step up; its new value.
  int musicUp() {
    choose("Options");
    for (int i = 0; i < 30 && f().focusText() != "Music"; ++i) press(SDLK_DOWN);
    EXPECT_EQ(f().focusText(), "Music");
    const int before = saved().musicvolume;
    press(SDLK_RIGHT);
    EXPECT_NE(saved().musicvolume, before) << "the row changed and saved the volume";
    return saved().musicvolume;
  }
  // launcher.ini as the next start reads it.
  game::LaunchConfig saved() const {
    game::LaunchConfig c;
    c.load(program->start.settingsFolder + "launcher.ini");
    return c;
  }

  // The setup window's rectangle of the id on the picture last drawn.
  bool hotCentre(int id, float& x, float& y) {
    for (const Launcher::Hot& hot : window().hots)
      if (hot.id == id) {
        x = static_cast<float>(hot.left + hot.right) / 2;
        y = static_cast<float>(hot.top + hot.bottom) / 2;
        return true;
      }
    return false;
  }
  // A left click on the setup window's button of the id, as drawn.
  void click(int id) {
    float x = 0, y = 0;
    ASSERT_TRUE(hotCentre(id, x, y)) << "no button " << id << " on page " << window().page;
    const auto [down, up] = test::leftClick(x, y);
    send({down, up});
  }
  // A folder dropped on the page, as the desktop drops it; passes until its
  // box's check has ended (no deadline is asserted).
  void drop(const std::string& path, int zone) {
    SDL_Event e{};
    e.type = SDL_EVENT_DROP_FILE;
    e.drop.data = path.c_str();
    send({e});
    for (int i = 0; i < 3000 && window().zoneState(zone) <= 1; ++i) {
      ::usleep(2000);
      pass();
    }
    ASSERT_GE(window().zoneState(zone), 2) << window().zoneReport(zone);
  }
  // The setup window worked from its first page to the install page: Next,
  // both folders dropped, Next through the extras and options pages.
  void toInstallPage() {
    pass();  // the first picture, with its buttons
    ASSERT_EQ(session->screenState, kSetupScreen);
    ASSERT_EQ(window().page, 0);
    click(1);
    ASSERT_EQ(window().page, 1);
    drop(arcadeDir, 0);
    drop(pc.dir, 1);
    for (int page : {1, 2, 3}) {
      pass();
      ASSERT_EQ(window().page, page);
      click(1);
    }
    ASSERT_EQ(window().page, 4);
    pass();
  }
  // The setup window worked from its first page to the menus: the install
  // page reached, then Play from here.
  void setUpAndPlay() {
    ASSERT_NO_FATAL_FAILURE(toInstallPage());
    click(14);
    ASSERT_NO_FATAL_FAILURE(backToMenus());
  }
  void backToMenus() {
    for (int i = 0; i < 5 && session->screenState == kSetupScreen; ++i) pass();
    ASSERT_EQ(session->screenState, kMenuScreen) << ::testing::PrintToString(window().checkLines);
  }
  // Options, System, Repair / Change Files: the setup window on its game
  // files page, once the check of the saved folders has ended.
  void changeFiles() {
    ASSERT_NO_FATAL_FAILURE(findRow("Repair / Change Files"));
    press(SDLK_RETURN);
    pass(10);
    ASSERT_EQ(session->screenState, kSetupScreen);
    ASSERT_EQ(window().mode, Launcher::GameFiles);
    ASSERT_EQ(window().page, 1);
    for (int i = 0; i < 3000 && (window().zoneState(0) <= 1 || window().zoneState(1) <= 1); ++i) {
      ::usleep(2000);
      pass();
    }
  }

  // The release package the run starts from: its marker and its program,
  // which leaves a mark beside itself when it is started; an installed
  // copy's package holds the install's marker too.
  void releasePackage(bool installed) {
    const std::string folder = data.file("package");
    data.write("package/vesk_package.txt", "package");
    if (installed) data.write("package/vesk_install.txt", "installed");
    const std::string program = data.write("package/bin/vesk", "#!/bin/sh\ntouch \"$0.started\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    packageFolder = folder + "/";
  }
  // Passes while the install runs, each progress the page shows kept; no
  // deadline is asserted.
  std::vector<float> installPasses() {
    std::vector<float> shown;
    for (int i = 0; i < 3000 && window().installState.load() == 1; ++i) {
      shown.push_back(window().installProgress.load());
      ::usleep(2000);
      pass();
    }
    pass();  // the page of the install's end
    return shown;
  }
};

TEST_F(ProgramSettings, AFreshStartGoesFromTheSetupWindowThroughTheMenusToAGameInOneRun) {
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  pass();
  EXPECT_EQ(p().start.settings.pc, pc.dir) << "the menus run on the chosen PC folder";
  const game::LaunchConfig first = saved();
  EXPECT_EQ(first.arcade, arcadeDir) << "the menus' first save keeps the chosen folders";
  EXPECT_EQ(first.pc, pc.dir);
  EXPECT_NE(first.menublood, 0) << "the menus' first save happened";

  const int volume = musicUp();
  EXPECT_EQ(saved().arcade, arcadeDir) << "a change in the menus keeps the folders";
  EXPECT_EQ(saved().pc, pc.dir);
  ASSERT_NO_FATAL_FAILURE(mainMenu());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  EXPECT_EQ(p().start.settings.arcade, arcadeDir) << "the game runs on the chosen folders";
  EXPECT_EQ(p().start.settings.pc, pc.dir);
  EXPECT_EQ(p().start.settings.musicvolume, volume) << "and on the menus' change";
}

TEST_F(ProgramSettings, TheSetupWindowFromTheMenusKeepsTheirChangesAndItsFoldersReachTheNextGame) {
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  const int volume = musicUp();
  ASSERT_NO_FATAL_FAILURE(changeFiles());
  // Another PC folder for the game files, then Next: the setup window saves.
  test::MenuPcFiles other;
  other.write();
  drop(other.dir, 1);
  pass();
  click(1);
  ASSERT_EQ(window().page, 2);
  EXPECT_EQ(saved().musicvolume, volume) << "the setup window's save keeps the menus' change";
  EXPECT_EQ(saved().pc, other.dir);
  pass();
  click(1);  // Play: the check, then back to the menus
  ASSERT_NO_FATAL_FAILURE(backToMenus());
  EXPECT_EQ(saved().musicvolume, volume);
  EXPECT_EQ(saved().pc, other.dir);
  const int louder = musicUp();
  EXPECT_EQ(saved().pc, other.dir) << "the menus' next save keeps the setup window's folder";
  ASSERT_NO_FATAL_FAILURE(mainMenu());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  EXPECT_EQ(p().start.settings.pc, other.dir) << "the next game reads the folder chosen again";
  EXPECT_EQ(p().start.settings.musicvolume, louder);
}

// The setup window's online group on its Extras page (shown by the switch
// that shows it whatever the check said), worked by clicks on its lines as
// drawn; the games it sets up stay on this PC's loopback.
struct ProgramSetupLines : ProgramSettings {
  std::optional<test::ScopedEnvValue> linesShown;
  void showLines() { linesShown.emplace("VESK_ONLINE_TEST", "1"); }
  net::OnlineMenu& menu() { return *onlineMenuOf(*session); }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const Launcher::ExtraLine& line : window().onlineRows()) out.push_back(line.label);
    return out;
  }
  // A click on the drawn line of the label.
  void line(const std::string& label) {
    pass();
    const std::vector<std::string> all = labels();
    const auto at = std::find(all.begin(), all.end(), label);
    ASSERT_NE(at, all.end()) << label << ": " << ::testing::PrintToString(all);
    ASSERT_NO_FATAL_FAILURE(click(Launcher::kOnlineLineId + static_cast<int>(at - all.begin())));
  }
  // A fresh run's setup window worked to its Extras page: Next, both
  // folders dropped, Next.
  void toExtras() {
    pass();
    click(1);
    drop(arcadeDir, 0);
    drop(pc.dir, 1);
    pass();
    click(1);
    ASSERT_EQ(window().page, 2);
  }
  // Hosting from the lines on a free loopback port, with no look-ups
  // beyond this PC. With stun (the address lookup's servers, on this PC)
  // the game listens on every address, as only such a host looks its
  // address up.
  void host(bool fourPcs, const std::string& stun = "off") {
    net::UdpSocket probe;
    std::string error;
    ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
    menu().port = probe.local().port;
    probe.close();
    menu().args.bind = stun == "off" ? "127.0.0.1" : "";
    menu().args.noLan = true;
    menu().args.stun = stun;
    menu().args.upnp = "off";
    if (menu().page != net::OnlineMenu::Page::Host) {
      ASSERT_NO_FATAL_FAILURE(line("Host a Game"));
    }
    if (fourPcs) {
      ASSERT_NO_FATAL_FAILURE(line("4P Online"));
    }
    ASSERT_NO_FATAL_FAILURE(line("Start Hosting"));
    ASSERT_EQ(menu().page, net::OnlineMenu::Page::Hosting) << menu().message;
    pass();
  }
  // From the Extras page of a fresh run's window: Next to the install page,
  // then Play into the menus.
  void playFromExtras() {
    for (int page : {2, 3}) {
      pass();
      ASSERT_EQ(window().page, page);
      click(1);
    }
    pass();
    click(14);
    ASSERT_NO_FATAL_FAILURE(backToMenus());
  }
  // A fresh run's window hosting a two-PC game on its lines, then Play into
  // the menus, the lines no longer shown: the port and the password the
  // game was hosted with.
  std::uint16_t hostedPort = 0;
  std::string hostedPassword;
  void hostThenPlay() {
    ASSERT_NO_FATAL_FAILURE(begin());
    showLines();
    ASSERT_NO_FATAL_FAILURE(toExtras());
    ASSERT_NO_FATAL_FAILURE(host(false));
    hostedPort = menu().port;
    hostedPassword = menu().password;
    ASSERT_NO_FATAL_FAILURE(playFromExtras());
    linesShown.reset();
  }
  // The classic main menu shown and its idle clock started, then left alone
  // past its idle time.
  void idlePastTheAttract() {
    ASSERT_EQ(f().style, 0) << "the classic look";
    for (int i = 0; i < 100 && (f().pageId != game::Frontend::kMainMenu || f().idleReset); ++i) pass();
    ASSERT_EQ(f().pageId, game::Frontend::kMainMenu);
    clock.t += 40'000'000'000;
  }
  // A loopback friend knocks at the game hosted on the port and is let in:
  // the passes run until the friend is in (its own time-out, two seconds,
  // bounds the wait) and the host sees it.
  void knock(net::NetGame& friendPc, std::uint16_t port, const std::string& password) {
    net::NetArgs a;
    a.join = "127.0.0.1:" + std::to_string(port);
    a.code = password;
    a.netName = "Friend";
    a.stun = a.upnp = "off";
    a.noLan = true;
    a.timeout = 2;
    std::string error;
    ASSERT_TRUE(friendPc.open(a, error)) << error;
    net::Settings got;
    int r = 0;
    for (int i = 0; i < 100000 && r == 0 && !friendPc.peerIn(); ++i) {
      ::usleep(1000);
      pass();
      r = friendPc.poll(got, error, 0);
    }
    ASSERT_TRUE(friendPc.peerIn()) << "the friend's answer: " << error;
    for (int i = 0; i < 100000 && !(menu().game && menu().game->peerIn()); ++i) {
      ::usleep(1000);
      pass();
      friendPc.poll(got, error, 0);
    }
    ASSERT_TRUE(menu().game && menu().game->peerIn());
  }
  // A host on a free loopback port that this PC joins by pasting its share
  // code on the Join lines; the passes run until each sees the other.
  void joinOnTheLines(net::NetGame& hostPc) {
    {
      net::UdpSocket probe;
      std::string error;
      ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
      net::NetArgs a;
      a.host = probe.local().str();
      probe.close();
      a.code = net::randomCode();
      a.stun = a.upnp = "off";
      a.noLan = true;
      a.timeout = 10;
      ASSERT_TRUE(hostPc.open(a, error)) << error;
    }
    menu().args.stun = menu().args.upnp = "off";
    menu().args.noLan = true;
    menu().args.lobby = "127.0.0.1:0";  // the Join page's network list on a port of its own
    ASSERT_NO_FATAL_FAILURE(line("Join a Game"));
    ASSERT_TRUE(SDL_SetClipboardText(hostPc.shareCode().c_str()));
    ASSERT_NO_FATAL_FAILURE(line("Paste Code"));
    ASSERT_NO_FATAL_FAILURE(line("Join"));
    SDL_SetClipboardText("");
    ASSERT_EQ(menu().page, net::OnlineMenu::Page::Joining) << menu().message;
    net::Settings got;
    std::string error;
    for (int i = 0; i < 100000 && !(hostPc.peerIn() && menu().game && menu().game->peerIn()); ++i) {
      ::usleep(1000);
      pass();
      hostPc.poll(got, error, 0);
    }
    ASSERT_TRUE(hostPc.peerIn() && menu().game && menu().game->peerIn()) << error << menu().message;
  }
  // The joined host starts its game of two players. Its side runs on a
  // thread of its own, as on its own PC: it waits for this PC's start and
  // answers it with the same start state.
  struct HostPc {
    explicit HostPc(net::NetGame& game) {
      net::Settings start;
      start.players = 2;
      game.hostStart(start);
      ready = std::async(std::launch::async, [&game, this] {
        net::Settings settings;
        std::string why;
        std::uint64_t there = 0;
        for (int i = 0; i < 20000 && !done && !game.session.peerReady(there); ++i) game.poll(settings, why, 1);
        if (there != 0) game.session.setReady(there);
        for (int i = 0; i < 20000 && !done; ++i) game.session.pump(1);
        return there;
      });
    }
    ~HostPc() {
      done = true;
      if (ready.valid()) ready.wait();
    }
    HostPc(const HostPc&) = delete;
    HostPc& operator=(const HostPc&) = delete;
    // The host's thread has ended: it got this PC's start or gave up.
    bool answered() const { return ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // This PC's start as the host got it (0: none); the host's side stops.
    std::uint64_t start() {
      done = true;
      return ready.get();
    }
    std::atomic<bool> done{false};
    std::future<std::uint64_t> ready;
  };
  // The passes until the joined game starts here or the host's side ends:
  // the host got this PC's start and the online game runs.
  void joinedStart(HostPc& there) {
    for (int i = 0; i < 100000 && session->screenState == kSetupScreen && !there.answered(); ++i) {
      ::usleep(1000);
      pass();
    }
    EXPECT_NE(there.start(), 0u) << "the host got this PC's start";
    EXPECT_EQ(session->screenState, kGameScreen);
    EXPECT_TRUE(l->online()) << ::testing::PrintToString(log.lines());
  }
};

// A game hosted on the lines outlives the pages the window closes: by its
// Back button, by a change of page, or by Play into the menus. A friend who
// knocks afterwards gets in (the friend's own time-out, two seconds, bounds
// the wait), and the pages, opened again in the window or in the menus,
// show the game with the friend in its waiting room.
TEST_F(ProgramSetupLines, AGameHostedOnTheLinesAnswersAFriendAfterTheWindowClosedThem) {
  enum Close { kBack, kNext, kPlay };
  const struct Case {
    const char* name;
    Close close;
  } cases[] = {
      {"the window's Back", kBack}, {"the window's Next", kNext}, {"Play into the menus", kPlay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(begin());
    if (c.close == kPlay) {
      // The window of the menus' Repair / Change Files, whose Extras page
      // plays.
      ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
      ASSERT_NO_FATAL_FAILURE(choose("Options"));
      ASSERT_NO_FATAL_FAILURE(changeFiles());
      showLines();
      pass();
      click(1);
      ASSERT_EQ(window().page, 2);
    } else {
      showLines();
      ASSERT_NO_FATAL_FAILURE(toExtras());
    }
    ASSERT_NO_FATAL_FAILURE(host(false));
    const std::uint16_t port = menu().port;
    const std::string password = menu().password;
    pass();
    click(c.close == kBack ? 2 : 1);
    if (c.close == kPlay) {
      ASSERT_NO_FATAL_FAILURE(backToMenus());
      linesShown.reset();
    } else {
      EXPECT_EQ(window().page, c.close == kBack ? 1 : 3);
    }
    pass();
    EXPECT_FALSE(menu().textMode) << "the window closed its pages";

    net::NetGame friendPc;
    ASSERT_NO_FATAL_FAILURE(knock(friendPc, port, password));

    // The pages again: the same game, its friend in.
    if (c.close == kPlay) {
      ASSERT_NO_FATAL_FAILURE(choose("Story Mode"));
      ASSERT_NO_FATAL_FAILURE(choose("Co-op"));
      ASSERT_NO_FATAL_FAILURE(findRow("Online Co-op"));
      press(SDLK_RETURN);
      pass(10);
      EXPECT_TRUE(menu().active(f())) << "the menus' online page";
    } else {
      showLines();
      click(c.close == kBack ? 1 : 2);
      ASSERT_EQ(window().page, 2);
      pass();
    }
    EXPECT_EQ(menu().page, net::OnlineMenu::Page::Hosting);
    const std::vector<net::OnlineMenu::TextRow> rows = menu().textRows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const net::OnlineMenu::TextRow& r) {
      return r.label == "Start Game" && r.active;
    })) << "the friend is in: Start Game can be chosen";
    // The next case starts afresh: no folders saved.
    const std::string settings = p().start.settingsFolder + "launcher.ini";
    end();
    linesShown.reset();
    std::filesystem::remove(settings);
  }
}

// No attract starts over a game hosted on the lines and taken into the
// menus, neither the boot's (the title on) nor the idle one on the classic
// main menu: the menus go on stepping the game, and a friend who knocks
// then gets in.
TEST_F(ProgramSetupLines, NoAttractStartsOverAGameHostedOnTheLinesAndAFriendGetsIn) {
  const struct Case {
    const char* name;
    std::vector<std::string> options;
    bool boot;  // else the idle attract
  } cases[] = {{"the boot's attract", {"--title"}, true},
               {"the idle attract", {"--no-title", "--menu-style", "classic"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options = c.options;
    ASSERT_NO_FATAL_FAILURE(hostThenPlay());
    if (c.boot) {
      ASSERT_TRUE(session->openingSplash);
      // The player waits for the splash's end.
      for (int i = 0; i < 600 && session->screenState == kMenuScreen && f().splashStage >= 0; ++i) {
        clock.t += 200'000'000;
        pass();
      }
      ASSERT_LT(f().splashStage, 0) << "the splash is over";
    } else {
      ASSERT_NO_FATAL_FAILURE(idlePastTheAttract());
    }
    pass(3);
    EXPECT_EQ(session->screenState, kMenuScreen);
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.ends_with("-> the attract"); }))
        << ::testing::PrintToString(lines);
    net::NetGame friendPc;
    ASSERT_NO_FATAL_FAILURE(knock(friendPc, hostedPort, hostedPassword));
    EXPECT_EQ(session->screenState, kMenuScreen);
    // The next case starts afresh: no folders saved.
    const std::string settings = p().start.settingsFolder + "launcher.ini";
    end();
    std::filesystem::remove(settings);
    log.clear();
  }
}

// A game hosted on the lines and the classic main menu left idle past its
// attract time: no attract starts, and the player's clicks still start the
// game, which closes the hosted one; or, the player gone on to another page,
// the hosted game closes there and no attract follows (nothing asks for
// one: the idle time is the main menu's).
TEST_F(ProgramSetupLines, IdleOverAGameHostedOnTheLinesTheClicksStillStartTheGame) {
  // A click where the page shows the text, and the passes until the hand's
  // click has acted.
  const auto clickText = [this](const std::string& text) {
    int x = 0, y = 0;
    ASSERT_TRUE(test::menuTextPoint(f(), text, 0, x, y)) << text << " on page " << f().pageId;
    float sx = static_cast<float>(x), sy = static_cast<float>(y);
    test::menuShownAt(p().start.settings.crt, sx, sy, kW, kH);
    test::clickAt(f(), [this](const SDL_Event& e) { send({e}); }, static_cast<int>(sx), static_cast<int>(sy));
  };
  const auto attracts = [this] {
    const std::vector<std::string> lines = log.lines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.ends_with("-> the attract"); });
  };
  options = {"--no-title", "--menu-style", "classic"};
  for (const bool start : {true, false}) {
    SCOPED_TRACE(start ? "the game started" : "the hosted game closed on another page");
    ASSERT_NO_FATAL_FAILURE(begin());
    showLines();
    ASSERT_NO_FATAL_FAILURE(toExtras());
    ASSERT_NO_FATAL_FAILURE(host(false));
    ASSERT_NO_FATAL_FAILURE(playFromExtras());
    linesShown.reset();
    ASSERT_NO_FATAL_FAILURE(idlePastTheAttract());
    pass(3);
    ASSERT_EQ(session->screenState, kMenuScreen);
    if (start) {
      for (const char* step : {"Story Mode", "Arcade", "1", "Start"}) ASSERT_NO_FATAL_FAILURE(clickText(step));
      // The character select's own Start, when it shows.
      for (int i = 0; i < 2 && session->screenState == kMenuScreen; ++i) ASSERT_NO_FATAL_FAILURE(clickText("Start"));
      ASSERT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
      EXPECT_TRUE(log.has("[net] online: an offline game starts: the hosted game is closed"));
      EXPECT_FALSE(l->attractDemo);
    } else {
      for (const char* step : {"Story Mode", "Arcade"}) ASSERT_NO_FATAL_FAILURE(clickText(step));
      ASSERT_NE(f().pageId, game::Frontend::kMainMenu) << "the players page";
      menu().cancel();  // the pages' Cancel
      pass(5);
      EXPECT_EQ(session->screenState, kMenuScreen);
    }
    EXPECT_EQ(attracts(), 0) << ::testing::PrintToString(log.lines());
    // The next case starts afresh: no folders saved.
    const std::string settings = p().start.settingsFolder + "launcher.ini";
    end();
    std::filesystem::remove(settings);
    log.clear();
  }
}

// An offline game from the menus closes the game hosted on the lines first,
// and says so: its port is free for the friend's knock to find nobody, and
// nothing is left to become an online game over the offline one.
TEST_F(ProgramSetupLines, AnOfflineGameFromTheMenusClosesTheGameHostedOnTheLines) {
  ASSERT_NO_FATAL_FAILURE(hostThenPlay());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  EXPECT_TRUE(log.has("[net] online: an offline game starts: the hosted game is closed"))
      << ::testing::PrintToString(log.lines());
  EXPECT_EQ(menu().game, nullptr);
  net::UdpSocket again;
  std::string error;
  EXPECT_TRUE(again.open({0x7F000001, hostedPort}, error)) << "the port is free: " << error;
  pass(5);
  EXPECT_FALSE(l->online()) << "the offline game runs";
  EXPECT_EQ(session->screenState, kGameScreen);
}

// An offline start from the menus that fails (here the arcade regions are
// gone) leaves the game hosted on the lines as it was: no line says it
// closed, the pages still host it, and a friend who knocks gets in.
TEST_F(ProgramSetupLines, AnOfflineStartThatFailsLeavesTheGameHostedOnTheLinesOpen) {
  ASSERT_NO_FATAL_FAILURE(hostThenPlay());
  for (const auto& file : std::filesystem::directory_iterator(regions.path())) std::filesystem::remove_all(file);
  ASSERT_NO_FATAL_FAILURE(choose("Story Mode"));
  ASSERT_NO_FATAL_FAILURE(choose("Arcade"));
  const auto failed = [this] {
    return std::any_of(window().notices.begin(), window().notices.end(),
                       [](const std::string& n) { return n.starts_with("Cannot start: "); });
  };
  for (int i = 0; i < 6 && !failed(); ++i) {
    press(SDLK_RETURN);
    pass(10);
  }
  ASSERT_TRUE(failed()) << ::testing::PrintToString(window().notices);
  EXPECT_NE(session->screenState, kGameScreen);
  EXPECT_FALSE(log.has("[net] online: an offline game starts: the hosted game is closed"));
  ASSERT_NE(menu().game, nullptr) << "the hosted game is still open";
  EXPECT_EQ(menu().page, net::OnlineMenu::Page::Hosting);
  net::NetGame friendPc;
  ASSERT_NO_FATAL_FAILURE(knock(friendPc, hostedPort, hostedPassword));
}

// A game joined on the lines whose host starts while the window shows
// another page starts here all the same: the host gets this PC's start
// (its ready value) and the online game runs.
TEST_F(ProgramSetupLines, AJoinedGameStartsWhenItsHostStartsWhileTheWindowShowsAnotherPage) {
  showLines();
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(toExtras());
  net::NetGame hostPc;
  ASSERT_NO_FATAL_FAILURE(joinOnTheLines(hostPc));
  pass();
  click(1);
  ASSERT_EQ(window().page, 3);
  HostPc there(hostPc);
  ASSERT_NO_FATAL_FAILURE(joinedStart(there));
}

// A joined game that becomes ready while the install page's copy runs waits
// for the copy's end: it never starts over the page with the copy going on
// unseen. Then it starts.
TEST_F(ProgramSetupLines, AJoinedGameWaitsForTheInstallPagesCopyToEnd) {
  showLines();
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(toExtras());
  net::NetGame hostPc;
  ASSERT_NO_FATAL_FAILURE(joinOnTheLines(hostPc));
  for (int page : {2, 3}) {
    pass();
    ASSERT_EQ(window().page, page);
    click(1);
  }
  ASSERT_EQ(window().page, 4);
  window().installState.store(1);  // a copy runs
  ASSERT_TRUE(window().busy());
  HostPc there(hostPc);
  for (int i = 0; i < 100000 && !menu().startReady; ++i) {
    ::usleep(1000);
    pass();
  }
  ASSERT_TRUE(menu().startReady) << menu().message;
  pass(20);
  EXPECT_EQ(session->screenState, kSetupScreen) << "no game over the copy";
  EXPECT_EQ(window().page, 4);
  EXPECT_FALSE(l->online());

  window().installState.store(2);  // the copy is done
  ASSERT_NO_FATAL_FAILURE(joinedStart(there));
}

// Four-PC hosting in PC Mode with its notes: the address lookup (a STUN
// stand-in of the game's own on this PC) found that a friend's pasted reply
// code led nowhere, a friend typed a wrong password, and the last paste held
// no reply code. On this longest page the last line, Back, is drawn and goes
// back.
TEST_F(ProgramSetupLines, TheBackLineIsDrawnOnALongFourPcHostingPage) {
  showLines();
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(toExtras());
  ASSERT_NO_FATAL_FAILURE(line("Host a Game"));
  ASSERT_NO_FATAL_FAILURE(line("Game Mode"));
  ASSERT_TRUE(menu().args.pcMode);
  {
    net::UdpSocket probe;
    std::string error;
    ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
    menu().args.stunMock = std::to_string(probe.local().port);
  }
  ASSERT_NO_FATAL_FAILURE(host(true, "127.0.0.1:" + menu().args.stunMock));
  const auto paste = [&](const std::string& text) {
    ASSERT_TRUE(SDL_SetClipboardText(text.c_str()));
    ASSERT_NO_FATAL_FAILURE(line("Paste Reply Code"));
  };
  ASSERT_NO_FATAL_FAILURE(paste(net::makeReplyCode({{0x7F000001, 9}, {0x7F000001, 9}})));

  net::NetGame wrong;
  net::NetArgs a;
  a.join = "127.0.0.1:" + std::to_string(menu().port);
  a.code = "ZZZZZZZZ";
  a.stun = a.upnp = "off";
  a.noLan = true;
  std::string error;
  ASSERT_TRUE(wrong.open(a, error)) << error;
  const auto has = [this](const std::string& start) {
    const std::vector<std::string> all = labels();
    return std::any_of(all.begin(), all.end(),
                       [&start](const std::string& l) { return l.starts_with(start); });
  };
  net::Settings got;
  for (int i = 0; i < 100000 && !(has("Wrong Codes") && has("Couldn't connect")); ++i) {
    ::usleep(1000);
    pass();
    wrong.poll(got, error, 0);
  }
  ASSERT_TRUE(has("Wrong Codes") && has("Couldn't connect")) << ::testing::PrintToString(labels());
  ASSERT_NO_FATAL_FAILURE(paste("no code in here"));
  pass();

  const std::vector<std::string> all = labels();
  ASSERT_GT(all.size(), 17u) << "more lines than the group's box holds: "
                             << ::testing::PrintToString(all);
  ASSERT_EQ(all.back(), "Back");
  float x = 0, y = 0;
  EXPECT_TRUE(hotCentre(Launcher::kOnlineLineId + static_cast<int>(all.size()) - 1, x, y))
      << "Back drawn among " << ::testing::PrintToString(all);
  EXPECT_LT(y, 452 * window().scale + window().offsetY) << "inside the group's box";
  ASSERT_NO_FATAL_FAILURE(line("Back"));
  EXPECT_EQ(menu().page, net::OnlineMenu::Page::Host) << "the hosting page's Back";
  EXPECT_EQ(menu().game, nullptr);
  SDL_SetClipboardText("");
}

// The PC files' digest that the host's peers compare is the one of the PC
// folder chosen again in the setup window, the folder the game then boots
// from.
// Address Lookup turned on again on the lines looks up through the servers
// kept in launcher.ini, whether the lookup started off there or the command
// line gave servers of its own for this run.
TEST_F(ProgramSetupLines, AddressLookupTurnedOnUsesTheServersKeptInTheSettings) {
  const std::string kept = "stun.kept.test:3478,stun2.kept.test:3478";
  const struct {
    const char* why;
    std::vector<std::string> options;
    int netstun;
    int clicks;  // on Address Lookup, ending with it on
  } cases[] = {
      {"the lookup off in launcher.ini", {}, 0, 1},
      {"the command line's servers", {"--stun", "stun.given.test:3478"}, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    game::LaunchConfig stored;
    stored.netstun = c.netstun;
    stored.stunservers = kept;
    stored.save(prefs.file("launcher.ini"));
    options = {"--no-title"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    showLines();
    ASSERT_NO_FATAL_FAILURE(begin());
    ASSERT_NO_FATAL_FAILURE(toExtras());
    for (int i = 0; i < c.clicks; ++i) ASSERT_NO_FATAL_FAILURE(line("Address Lookup"));
    EXPECT_EQ(menu().args.stun, kept);
    EXPECT_EQ(saved().netstun, 1);
    EXPECT_EQ(saved().stunservers, kept);
  }
}

TEST_F(ProgramSetupLines, AGameHostedOnTheLinesSendsTheDigestOfTheNewlyChosenPcFolder) {
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  ASSERT_NO_FATAL_FAILURE(choose("Options"));
  ASSERT_NO_FATAL_FAILURE(changeFiles());
  test::MenuPcFiles other;
  other.write();
  // Camera data that PC Mode plays with: the new folder has a digest.
  other.pc.write("CAM/ALLSTAGE/ROVIRA.RBH",
                 "PIFF" + std::string(32, '\0') + std::string("\x08\0\0\0\x07\0\0\0", 8));
  const std::uint64_t digest = game::DataDigests().pmData(other.dir).digest;
  ASSERT_NE(digest, game::DataDigests().pmData(pc.dir).digest);
  drop(other.dir, 1);
  showLines();
  pass();
  click(1);
  ASSERT_EQ(window().page, 2);
  ASSERT_NO_FATAL_FAILURE(host(false));
  char sent[40];
  std::snprintf(sent, sizeof sent, "PC files %016llx", static_cast<unsigned long long>(digest));
  std::vector<std::string> told;
  for (const std::string& l : log.lines())
    if (l.find("game data:") != std::string::npos) told.push_back(l);
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_NE(told[0].find(sent), std::string::npos) << sent << ": " << told[0];
  ASSERT_NE(menu().game, nullptr);
  EXPECT_EQ(menu().game->session.options.pcDigest, digest);
}

// The install from a release package into the proposed folder of the
// player's home: the copy made while the page shows its progress, the done
// page, and its Play starting the installed copy's program in place of this
// run.
TEST_F(ProgramSettings, InstallCopiesTheGameAndTheDonePagesPlayStartsTheInstalledCopy) {
  test::TempDir home;
  test::ScopedEnvValue homeVariable{"HOME", home.path().c_str()};
  releasePackage(false);
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(toInstallPage());
  click(13);
  ASSERT_NE(window().installState.load(), 0) << "Install started the copy";
  const std::vector<float> shown = installPasses();
  ASSERT_EQ(window().installState.load(), 2) << window().installError;
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the progress only grows";
  EXPECT_FLOAT_EQ(window().installProgress.load(), 1.0f);
  ASSERT_EQ(window().page, 5) << "the done page";
  const std::filesystem::path copy = home.path() / "Games" / "VESK Ossuvane";
  EXPECT_TRUE(std::filesystem::is_regular_file(copy / "data" / "pc" / "SPRITE" / "SPR.RBH"));
  EXPECT_TRUE(std::filesystem::is_regular_file(copy / "data" / "pc" / test::MenuPcFiles::kVmc));
  EXPECT_TRUE(std::filesystem::is_regular_file(copy / "vesk_install.txt")) << "the copy knows it is installed";
  // The settings carried into the copy are the ones the window saved, less
  // the folders, whose files the copy holds now.
  game::LaunchConfig carried;
  carried.load((copy / "settings" / "launcher.ini").string());
  EXPECT_EQ(carried.musicvolume, saved().musicvolume);
  EXPECT_EQ(carried.pc, "");

  click(15);
  EXPECT_FALSE(l->running) << "this run ends for the installed copy";
  EXPECT_EQ(session->screenState, kSetupScreen) << "no menus open in this run";
  const std::filesystem::path mark = copy / "bin" / "vesk.started";
  for (int i = 0; i < 3000 && !std::filesystem::exists(mark); ++i) ::usleep(2000);
  EXPECT_TRUE(std::filesystem::exists(mark)) << "the installed copy's program started";
}

// An installed copy's Repair / Change Files: another PC folder dropped,
// Next to the install page, Import copies its files into the running copy,
// and the done page's Play goes back to the menus on the new files.
TEST_F(ProgramSettings, ImportInAnInstalledCopyCopiesTheNewFilesIntoItAndPlayGoesBackToTheMenus) {
  test::TempDir home;
  test::ScopedEnvValue homeVariable{"HOME", home.path().c_str()};
  releasePackage(true);
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_TRUE(window().installedCopy);
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  choose("Options");
  ASSERT_NO_FATAL_FAILURE(changeFiles());
  test::MenuPcFiles other;
  other.write();
  drop(other.dir, 1);
  for (int page : {1, 2}) {
    pass();
    ASSERT_EQ(window().page, page);
    click(1);
  }
  ASSERT_EQ(window().page, 4) << "an installed copy's files are imported";
  pass();
  click(13);
  ASSERT_NE(window().installState.load(), 0) << "Import started";
  const std::vector<float> shown = installPasses();
  ASSERT_EQ(window().installState.load(), 2) << window().installError;
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  ASSERT_EQ(window().page, 5);
  const std::filesystem::path package = data.path() / "package";
  EXPECT_TRUE(std::filesystem::is_regular_file(package / "data" / "pc" / test::MenuPcFiles::kVmc))
      << "into the running copy";
  EXPECT_FALSE(std::filesystem::exists(home.path() / "Games")) << "not into a new folder";
  EXPECT_EQ(saved().pc, other.dir);

  click(15);
  ASSERT_NO_FATAL_FAILURE(backToMenus());
  EXPECT_TRUE(l->running);
  EXPECT_FALSE(std::filesystem::exists(package / "bin" / "vesk.started")) << "no second program";
  ASSERT_NO_FATAL_FAILURE(mainMenu());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  EXPECT_EQ(p().start.settings.pc, other.dir) << "the game runs on the files chosen again";
}

TEST_F(ProgramSettings, TheNextRunChecksBehindBlackAndOpensOnTheMenusWithTheFoldersKept) {
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  const int volume = musicUp();
  ASSERT_NO_FATAL_FAILURE(begin());  // the program started again
  EXPECT_TRUE(window().hidden) << "the check of the saved folders runs behind a black screen";
  for (int i = 0; i < 5 && session->screenState == kSetupScreen; ++i) pass();
  ASSERT_EQ(session->screenState, kMenuScreen) << ::testing::PrintToString(window().checkLines);
  EXPECT_EQ(p().start.settings.arcade, arcadeDir);
  EXPECT_EQ(p().start.settings.pc, pc.dir);
  EXPECT_EQ(p().start.settings.musicvolume, volume);
}

TEST_F(ProgramSettings, AFinishedLightGunCalibrationIsKeptShownAndAimsTheNextGame) {
  constexpr std::uint64_t kGun = 11;
  const std::array<float, 4> made = {0.15f, 0.2f, 0.85f, 0.8f};
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  ASSERT_NO_FATAL_FAILURE(gunForPlayer1());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  ASSERT_NO_FATAL_FAILURE(calibrate(kGun, made));
  EXPECT_EQ(saved().gunCal[0], made) << "the next start reads it";

  ASSERT_NO_FATAL_FAILURE(begin());  // the program started again, on the menus
  for (int i = 0; i < 5 && session->screenState == kSetupScreen; ++i) pass();
  ASSERT_EQ(session->screenState, kMenuScreen);
  choose("Options");
  ASSERT_NO_FATAL_FAILURE(findRow("Light Gun: Player 1"));
  EXPECT_EQ(rowOf("Light Gun: Player 1")->value(), "Reset") << "the Controls row shows the gun calibrated";
  ASSERT_NO_FATAL_FAILURE(mainMenu());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  EXPECT_EQ(l->lightGuns.cal[0], made) << "the next game aims by it";
  l->lightGuns.absolute(kGun, made[2], made[3]);  // the gun on the bottom right target
  pass();
  EXPECT_NEAR(l->guns[0].x, 0.9f * kW, 1.0f);
  EXPECT_NEAR(l->guns[0].y, 0.9f * kH, 1.0f);
}

TEST_F(ProgramSettings, ACalibrationResetOverThePausedGameAimsTheGunFromThePause) {
  constexpr std::uint64_t kGun = 11;
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  ASSERT_NO_FATAL_FAILURE(gunForPlayer1());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  ASSERT_NO_FATAL_FAILURE(calibrate(kGun, {0.15f, 0.2f, 0.85f, 0.8f}));

  ASSERT_NO_FATAL_FAILURE(pauseSettings());
  ASSERT_NO_FATAL_FAILURE(choose("Controller Config"));
  ASSERT_NO_FATAL_FAILURE(findRow("Light Gun: Player 1"));
  press(SDLK_RETURN);
  pass(10);  // the hand's click plays out
  EXPECT_EQ(rowOf("Light Gun: Player 1")->value(), "Not Calibrated");
  ASSERT_NO_FATAL_FAILURE(backToPause());
  // Uncalibrated, the gun's readings are the screen's points.
  l->lightGuns.absolute(kGun, 0.9f, 0.7f);
  pass();
  EXPECT_NEAR(l->guns[0].x, 0.9f * kW, 1.0f);
  EXPECT_NEAR(l->guns[0].y, 0.7f * kH, 1.0f);
  EXPECT_EQ(saved().gunCal[0], game::LaunchConfig{}.gunCal[0]) << "and so does the next start";
}

// The pause box belongs to the pause alone: the HUD draws it neither over
// photo mode opened from the pause nor in the frame read back as the
// in-game settings' backdrop.
TEST_F(ProgramSettings, PhotoModeFromThePauseAndTheSettingsBackdropShowNoPauseBox) {
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  const game::Hud& hud = *program->hud.hud;
  const auto select = [&](game::Pause::Item item) {
    for (int i = 0; i < 6 && l->pause.itemAt(l->pause.selected) != item; ++i) press(SDLK_DOWN);
    ASSERT_EQ(l->pause.itemAt(l->pause.selected), item);
    press(SDLK_RETURN);
  };
  press(SDLK_ESCAPE);
  ASSERT_TRUE(l->pause.open);
  EXPECT_EQ(hud.pauseSel, 0) << "the box, Continue selected";
  ASSERT_NO_FATAL_FAILURE(select(game::Pause::kPhoto));
  ASSERT_TRUE(program->photoMode.on());
  EXPECT_TRUE(l->pause.open) << "the pause waits behind photo mode";
  EXPECT_EQ(hud.pauseSel, -1) << "no box over the photo view";
  EXPECT_TRUE(hud.pauseLines.size() > 1) << "its lines kept for when photo mode ends";

  press(SDLK_ESCAPE);
  ASSERT_FALSE(program->photoMode.on());
  EXPECT_GE(hud.pauseSel, 0) << "the pause again";
  ASSERT_NO_FATAL_FAILURE(select(game::Pause::kSettings));
  ASSERT_EQ(session->screenState, kMenuScreen);
  EXPECT_NE(l->backdrop.texture, 0u);
  EXPECT_EQ(hud.pauseSel, -1) << "the frame read back as the backdrop holds no box";
}

TEST_F(ProgramSettings, OverAPausedGameTheModsPageHoldsEveryPackForTheMenus) {
  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_NO_FATAL_FAILURE(setUpAndPlay());
  ASSERT_NO_FATAL_FAILURE(startArcade());
  ASSERT_NO_FATAL_FAILURE(pauseSettings());
  ASSERT_NO_FATAL_FAILURE(showRow("Ragdoll"));
  const game::Frontend::Extra& pack = *rowOf("Ragdoll");
  EXPECT_FALSE(game::rowState(pack).usable);
  EXPECT_EQ(pack.note ? pack.note() : "", "Mods apply when a game starts: Exit to the main menu to change them")
      << "shown in place of the help";
  press(SDLK_RETURN);
  EXPECT_EQ(rowOf("Ragdoll") ? rowOf("Ragdoll")->value() : "Off", "Off");
  EXPECT_TRUE(saved().mods.empty()) << "nothing stored that the game does not play";
  ASSERT_NO_FATAL_FAILURE(backToPause());
}

}  // namespace
}  // namespace vesk

// A player's journeys from the menus to the game that boots, through the
// program as main wires it: the settings file and the command line are the
// player's, the clicks are mouse events at the rows the menus show, pushed
// into SDL's queue and taken by whole main-loop passes, and every check
// reads the game that booted.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/input/light_gun_settings.h"
#include "game/input/binds.h"
#include "game/launcher/launcher.h"
#include "game/modes/survival_arenas.h"
#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/scene_view.h"
#include "game/session/view_prefetch.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/gamma.h"
#include "render/renderer.h"
#include "src/game_screen/overlay_texts.h"
#include "src/online/online_menu_wiring.h"
#include "src/online/online_start.h"
#include "src/frontend/live_wiring.h"
#include "src/menus/live_background.h"
#include "src/program.h"
#include "src/start/host_settings.h"
#include "src/start/session.h"
#include "src/start/start_hooks.h"
#include "tests/game/frontend/clicks.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/menu_text_point.h"
#include "tests/src/program_start.h"
#include "tests/src/settings_list_clicks.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/cue_program.h"
#include "tests/support/fresh_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/run_tool.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"
#include "util/restore.h"

namespace vesk {
namespace {

using game::Frontend;
using port::A;

constexpr std::uint16_t kModePlay = 4;
constexpr int kSeatInPlay = 5;  // a seat's state while its player plays
constexpr int kW = 640, kH = 480;

// The menus' two looks: the classic pages, and the remake's (the default).
enum class Look { Classic, Remake };
// A journey's name in a look: ".../Classic", ".../Remake".
void PrintTo(Look look, std::ostream* os) { *os << (look == Look::Remake ? "Remake" : "Classic"); }

// One run of the program as a player starts it: its own settings folder
// (VESK_PREF_DIR), game files, wiring, session and main loop.
struct Player {
  // A fight: every chapter of the regions sends an attacker (see
  // ArcadeRegions::fight); else nothing ever hits a player. A boss: the
  // fight with Chapter 1's boss event (ArcadeRegions::chapterOneBoss).
  Player(std::FILE* out, std::FILE* err, bool fight = false, bool boss = false) : out(out), err(err) {
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    // Pictures a click finds by their size: the select's arrows, the
    // chapter and boss tiles.
    for (int n = 216; n <= 219; ++n) pc.sprite(n, 24, 24, 1);
    for (int n = 227; n <= 236; ++n) pc.sprite(n, 96, 96, 1);
    pc.write();
    test::ArcadeRegions arcade;
    if (boss)
      arcade.chapterOneBoss();
    else if (fight)
      arcade.fight();
    arcade.write(regions.path().string());
    if (arcade.copro.empty()) regions.write("copro_data.bin", std::string(0x400, '\0'));
    wireProgram(p);
    p.setupWindow.launcher = &launcher;
    launcher.pcOk = true;
  }
  ~Player() {
    game::viewPrefetch().finish();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  }
  // The fight's regions as a player shoots them (see
  // ArcadeRegions::shootableFight) in place of the ones made; with
  // `endingAfterChapter4` chapter 4 ends after its fight and the game
  // after it (ArcadeRegions::endingAfterChapter4).
  void shootableFight(bool endingAfterChapter4 = false) {
    test::ArcadeRegions arcade;
    arcade.shootableFight();
    if (endingAfterChapter4) arcade.endingAfterChapter4();
    arcade.write(regions.path().string());
  }
  // Regions whose chapter 1 starts its opening scene, the Scenes page's
  // first row, in its first frames (see ArcadeRegions::openingScene), in
  // place of the ones made: a seek for it reaches it in a few frames,
  // whatever the machine's speed.
  void openingScene() {
    test::ArcadeRegions arcade;
    arcade.openingScene();
    arcade.write(regions.path().string());
  }
  // Passes until the cut-scene viewer has watched the scene's start, at
  // most a pass for each of a few frames (the seek runs one a pass at the
  // least).
  void watchTheOpeningScene() {
    for (int i = 0; i < 50 && !log.has("cut-scene viewer: watching from frame "); ++i) pass();
    ASSERT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
    ASSERT_EQ(p.scenes.view.state, game::SceneView::kPlaying) << p.scenes.view.message;
  }

  std::FILE* out;
  std::FILE* err;
  Look look = Look::Classic;  // the menus' look that open() chooses
  test::TempDir prefs;
  test::ScopedEnvValue prefDir{"VESK_PREF_DIR", prefs.path().c_str()};
  test::ScopedEnvValue noPortraits{"VESK_NO_PM_PORTRAITS", "1"};
  test::MenuPcFiles pc;
  test::TempDir regions;
  // The setup window, whose check of the PC files passed; never clicked, so
  // its record is not saved.
  game::LaunchConfig launcherSettings;
  game::Launcher launcher{launcherSettings};
  // Made before the program, so that it takes the lines of the program's
  // workers (the live background's) until they are joined.
  test::LogCapture log;
  Program p;
  test::VirtualClock clock;
  std::unique_ptr<Session> session;
  std::unique_ptr<MainLoop> l;

  // The player's launcher.ini (lines "key=value"), the command line, then
  // the program on its menus as the setup window's Play leaves it.
  void open(const std::vector<std::string>& settings = {}, std::vector<std::string> args = {},
            bool firstScreen = false) {
    // A journey may name the look among its settings.
    for (const std::string& line : settings)
      if (line.starts_with("menustyle=")) look = line == "menustyle=0" ? Look::Classic : Look::Remake;
    {
      std::ofstream ini(prefs.path() / "launcher.ini");
      ini << "pc=" << pc.dir << "\nmenustyle=" << (look == Look::Remake ? 1 : 0) << '\n';
      for (const std::string& line : settings) ini << line << '\n';
    }
    args.insert(args.begin(), {"--mute", "--regions", regions.path().string()});
    ASSERT_NO_FATAL_FAILURE(test::startProgram(p, args, out, err));
    session = std::make_unique<Session>(p.parts.session);
    session->onlineMenu = p.parts.session.onlineMenu(OnlineDefaults{});
    session->setupSettings = p.start.settings;
    // The session's HUD, made as the session's set-up makes it.
    session->hud = p.parts.session.hud();
    std::string error;
    ASSERT_TRUE(session->hud->init(error)) << error;
    // The first screen as main chooses it (with the opening splash), or
    // the menus as a second game of the run finds them.
    if (firstScreen) chooseFirstScreen(p.start, *session);
    session->screenState = kMenuScreen;
    // The audio by start-up's own step, which the menus' build starts (with
    // --mute it opens no output device: a journey takes the output itself).
    openAudio(p.start);
    l = test::menusLoop(p, *session, clock, kW, kH);
    p.menuHooks.screens.enterFrontend();  // as the setup window's Play enters them
    p.frontend.pcPassed = false;
    pass();  // the menus' first frame
    if (!firstScreen) {
      ASSERT_EQ(f().pageLook >= 2, look == Look::Remake) << "the look's pages";
    }
  }

  Frontend& f() { return *p.frontend.frontend; }
  game::Runtime& rt() { return *l->game.runtime; }
  void pass(int n = 1) {
    for (int i = 0; i < n && l->running; ++i) {
      clock.t += 20'000'000;  // a pass of 20 ms
      l->pass();
    }
  }
  void send(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    pass();
  }
  // Where a click reaches the n-th widget (in reading order) that shows
  // `text` or has it as its help (see test::menuTextPoint).
  bool pointOf(const std::string& text, int nth, int& x, int& y, std::array<int, 4>* box = nullptr) {
    return test::menuTextPoint(f(), text, nth, x, y, box);
  }
  // How many widgets show `text` or have it as their help.
  int shown(const std::string& text) {
    int n = 0, x = 0, y = 0;
    while (pointOf(text, n, x, y)) ++n;
    return n;
  }
  // Every text and label the page shows, for a message.
  std::string pageTexts() {
    std::string all;
    const auto walk = [&](const auto& self, const game::Widget* w) -> void {
      for (; w; w = w->next) {
        const std::string shown = w->flags & game::UsesId ? Frontend::label(w->id) : w->text;
        if (!shown.empty()) all.append(" [").append(shown).append("]");
        self(self, w->firstChild);
      }
    };
    walk(walk, f().root);
    return all;
  }
  // A left click where the page shows `text` (its n-th place), and the
  // passes until the hand's click has acted.
  void click(const std::string& text, int nth = 0) {
    int x = 0, y = 0;
    ASSERT_TRUE(pointOf(text, nth, x, y)) << "\"" << text << "\" on page " << f().pageId << " group "
                                           << f().mainGroup << ":" << pageTexts();
    float sx = static_cast<float>(x), sy = static_cast<float>(y);
    shownAt(sx, sy);
    clickAt(sx, sy);
  }
  // Where a point of the menus' picture shows on the screen: through the
  // curve of the CRT filter they are shown with.
  void shownAt(float& x, float& y) { test::menuShownAt(p.start.settings.crt, x, y, kW, kH); }
  // A left click at a window point, and the passes until the hand's click
  // has acted.
  void clickAt(float x, float y) {
    send({test::mouseMotion(x, y)});  // the hand goes there, then the button
    const auto [down, up] = test::leftClick(x, y);
    send({down, up});
    for (int i = 0; i < 40 && f().clickState != 0 && session->screenState == kMenuScreen; ++i) pass();
  }
  void key(SDL_Keycode k, SDL_Keymod mod = 0) { send({test::keyDown(k, mod)}); }
  // Escape in the game, then the pause menu's last item, Exit.
  void leave() {
    ASSERT_EQ(session->screenState, kGameScreen);
    for (int i = 0; i < 50 && !l->pause.open; ++i) {
      key(SDLK_ESCAPE);
      pass(2);
    }
    ASSERT_TRUE(l->pause.open) << "the pause menu";
    key(SDLK_UP);
    key(SDLK_RETURN);
    pass(2);
    ASSERT_EQ(session->screenState, kMenuScreen) << "Exit: back to the menus";
  }
  // One step of a journey: a click on what the page shows ("text", or
  // "text#n" for its n-th place), "<leave>" the game by its pause menu,
  // "<Esc>" a key, "^WORD" letters typed with Control held; "classic|remake"
  // is a step that the looks' pages show otherwise.
  void act(std::string step) {
    if (const std::size_t bar = step.find('|'); bar != std::string::npos)
      step = look == Look::Remake ? step.substr(bar + 1) : step.substr(0, bar);
    if (step == "<leave>") return leave();
    if (step == "<Esc>") return key(SDLK_ESCAPE);
    if (step.starts_with("^")) {
      for (char c : step.substr(1)) key(static_cast<SDL_Keycode>(SDLK_A + (c - 'A')), SDL_KMOD_LCTRL);
      return;
    }
    int nth = 0;
    if (const std::size_t hash = step.rfind('#'); hash != std::string::npos) {
      nth = std::stoi(step.substr(hash + 1));
      step.resize(hash);
    }
    click(step, nth);
  }



  // Plays on, the player doing nothing, until the game's end gives way:
  // the game over's choice shows, or the game screen leaves this game for
  // the menus or the attract.
  void playToTheEnd() {
    const game::Runtime* game = &rt();
    for (int i = 0; i < 4000 && l->running && !l->pause.open && session->screenState == kGameScreen && &rt() == game;
         ++i)
      pass();
    ASSERT_TRUE(l->pause.open || session->screenState != kGameScreen || &rt() != game)
        << "the game is not over at frame " << rt().frameNumber;
    pass(3);
  }

  // Plays `passes` passes of the fight as its player shoots it: the slugs
  // start in the middle of the view and leap up at the player, so the gun
  // goes over the middle and the points above it, a shot a pass (a press
  // and its release), and the right button reloads once the six rounds
  // are spent.
  void shootTheFight(int passes) {
    constexpr float kAims[][2] = {{320, 240}, {320, 210}, {320, 180}};
    constexpr int kRounds = 6;
    for (int i = 0, shots = 0; i < passes && l->running && session->screenState == kGameScreen; ++i) {
      const auto& [x, y] = kAims[static_cast<std::size_t>(i) % std::size(kAims)];
      auto [down, up] = test::leftClick(x, y);
      if (++shots > kRounds) {
        down.button.button = up.button.button = SDL_BUTTON_RIGHT;
        shots = 0;
      }
      send({test::mouseMotion(x, y), down, up});
    }
  }

  // What the booted game is.
  int chapter() { return rt().mem.u8(A::kChapter); }
  std::uint16_t mode() { return rt().mem.u16(A::kMode); }
  int seatsInPlay() {
    int n = 0;
    for (int seat = 0; seat < 4; ++seat) n += rt().seat_state(seat) == kSeatInPlay;
    return n;
  }
};

// The window's GL context, 640 x 480: one canvas unit a window pixel.
struct ProgramJourneys : test::LoopFixture {
  static void SetUpTestSuite() {
    context() = new test::GlContext;
    std::string error;
    ASSERT_TRUE(context()->create(kW, kH, error)) << error;
    ASSERT_EQ(gl::load(), nullptr);
  }
};

// What a journey's last start booted; -1 (or the default) is not checked.
struct Booted {
  int chapter = 0, event = -1;
  int boss = 0, arena = -1, horde = 0;
  bool pcMode = false, typing = false;
  int seats = -1, charsOn = 0;
  std::vector<int> characters = {};  // the first seats' characters
  std::int64_t cpuMask = -1;
  const char* logLine = nullptr;
};

struct Journey {
  const char* name;
  std::vector<std::string> settings, args, steps;
  Booted game;
};

std::string firstArena() { return game::survivalArenas().front().title; }

const std::string kBoss1 =
    "Ror Azavedu (Chapter 1's boss): beat it as fast as you can, the best times go in its table";
const std::string kAllBosses = "All Bosses: the four bosses one after the other on one clock";

// The arrow of the next character for player 1, and for player 2.
const std::string kNextFor1 = "The next character|The next character for player 1";
const std::string kNextFor2 = "The next character#1|The next character for player 2";

// The menus' starts. A start from the menus never shows the title, whatever
// title= says; leaving a game by its pause menu puts its start back, so the
// Arcade start after it is a plain chapter-1 game.
const Journey kJourneys[] = {
    {"Arcade, 1 player", {"charselect=0"}, {}, {"Story Mode", "Arcade", "1", "Start"}, {.seats = 1}},
    {"Arcade, 2 players", {"charselect=0"}, {}, {"Story Mode", "Arcade", "2", "Start"}, {.seats = 2}},
    {"Arcade, 4 players", {"charselect=0"}, {}, {"Story Mode", "Arcade", "4", "Start"}, {.seats = 4}},
    {"Arcade with title=0", {"charselect=0", "title=0"}, {}, {"Story Mode", "Arcade", "2", "Start"}, {.seats = 2}},
    {"Chapter Select 3",
     {"charselect=0"},
     {},
     {"Story Mode", "Chapter Select", "Chapter 3", "Start"},
     {.chapter = 2}},
    {"Chapter Select 3, leave, Arcade",
     {"charselect=0"},
     {},
     {"Story Mode", "Chapter Select", "Chapter 3", "Start", "<leave>", "Story Mode", "Arcade", "Start"},
     {.chapter = 0}},
    {"Chapter Select 1 with the title on",
     {"charselect=0", "title=1"},
     {},
     {"Story Mode", "Chapter Select", "Chapter 1", "Start"},
     {.chapter = 0}},
    {"the Cheat screen, stage 2 scene 3",
     {"charselect=0"},
     {},
     {"^PLONKVET", "Cheat", "Stage:", "Stage:", "Scene:", "Scene:", "Scene:", "Start"},
     {.chapter = 2, .event = 3, .logLine = "Cheat screen: chapter 3 from event 3"}},
    {"Character Select, 2 players, picks 5 and 3",
     {},
     {},
     {"Story Mode", "Arcade", "2", "Start", kNextFor1, kNextFor1, kNextFor1, kNextFor1, kNextFor2, "Start"},
     {.charsOn = 1, .characters = {5, 3}, .logLine = "Character Select: 1=5,2=3"}},
    {"Character Select's Default Characters",
     {"characters=1=5,2=3"},
     {},
     {"Story Mode", "Arcade", "2", "Start", "Default Characters"},
     {.charsOn = 0, .logLine = "Character Select: default characters"}},
    {"the saved picks open the select and play",
     {"characters=1=5,2=3"},
     {},
     {"Story Mode", "Arcade", "2", "Start", "Start"},
     {.charsOn = 1, .characters = {5, 3}}},
    {"Survival, the first arena",
     {"charselect=0"},
     {},
     {"More Modes", "Survival", firstArena(), "Start"},
     {.arena = 0, .logLine = "Survival Mode: "}},
    {"Boss Mode, one boss", {}, {}, {"More Modes", "Boss Mode", kBoss1, "Start"}, {.boss = 2}},
    {"Boss Mode, all bosses", {}, {}, {"More Modes", "Boss Mode", kAllBosses, "Start"}, {.boss = 6}},
    {"Horde, Low", {"charselect=0"}, {}, {"More Modes", "Horde", "Low", "Start"}, {.horde = 1}},
    {"Horde, Normal", {"charselect=0"}, {}, {"More Modes", "Horde", "Normal", "Start"}, {.horde = 2}},
    {"Horde, High", {"charselect=0"}, {}, {"More Modes", "Horde", "High", "Start"}, {.horde = 3}},
    {"PC Mode, 3 players, seat 2 the computer's",
     {"p2bot=2"},
     {},
     {"Story Mode", "PC Mode", "3", "Start", "Ready", "Ready"},
     {.pcMode = true, .seats = -1, .characters = {1}, .cpuMask = 2}},
    {"PC Mode, 3 players, player 1's pick the next character",
     {"p2bot=2"},
     {},
     {"Story Mode", "PC Mode", "3", "Start", kNextFor1, "Ready", "Ready"},
     {.pcMode = true, .characters = {2}, .cpuMask = 2}},
    {"PC Mode, 3 players, seat 2 switched to a person on the page",
     {"p2bot=2", "p3bot=2"},
     {},
     {"Story Mode", "PC Mode", "3", "Start", "Player", "Ready", "Ready"},
     {.pcMode = true, .cpuMask = 4}},
    {"the typing game", {}, {}, {"More Modes", "Keyfright 0", "Play"}, {.typing = true}},
    {"a command-line survival, then the menus' Arcade",
     {"charselect=0"},
     {"--survival", "1"},
     {"Story Mode", "Arcade", "Start"},
     {}},
};

// Each mode, left by the pause menu, then Arcade: a plain chapter-1 game.
const Journey kAfterwards[] = {
    {"Survival", {"charselect=0"}, {}, {"More Modes", "Survival", firstArena(), "Start"}, {}},
    {"Boss Mode", {"charselect=0"}, {}, {"More Modes", "Boss Mode", kBoss1, "Start"}, {}},
    {"Horde", {"charselect=0"}, {}, {"More Modes", "Horde", "Normal", "Start"}, {}},
    {"PC Mode", {"charselect=0", "p2bot=2"}, {}, {"Story Mode", "PC Mode", "3", "Start", "Ready", "Ready"}, {}},
    {"the typing game", {"charselect=0"}, {}, {"More Modes", "Keyfright 0", "Play"}, {}},
    {"the Cheat screen", {"charselect=0"}, {}, {"^PLONKVET", "Cheat", "Stage:", "Scene:", "Start"}, {}},
};

void checkBooted(Player& j, const Booted& b) {
  game::Runtime& rt = j.rt();
  const port::Game<A>& logic = rt;
  EXPECT_EQ(rt.attractBegun, 0) << "no title, no attract";
  EXPECT_EQ(j.chapter(), b.chapter);
  if (b.event >= 0) { EXPECT_EQ(rt.mem.s8(A::kArea), b.event) << "the event the game plays"; }
  EXPECT_EQ(logic.bossMode, b.boss);
  EXPECT_EQ(rt.bossMode.id, b.boss);
  EXPECT_EQ(rt.survival.arena, b.arena);
  EXPECT_EQ(rt.horde.size, b.horde);
  EXPECT_EQ(rt.pm_on(), b.pcMode);
  EXPECT_EQ(rt.typingMode, b.typing);
  EXPECT_EQ(logic.charsOn, b.charsOn);
  for (std::size_t seat = 0; seat < b.characters.size(); ++seat)
    EXPECT_EQ(logic.seatCharacters[seat], b.characters[seat]) << "seat " << seat + 1;
  if (b.cpuMask >= 0) { EXPECT_EQ(rt.cpuSeatMask, static_cast<std::uint32_t>(b.cpuMask)); }
  if (b.logLine) {
    EXPECT_GT(j.log.count(b.logLine), 0) << ::testing::PrintToString(j.log.lines());
  }
}

// Plays a journey's steps from the menus' first frame; true when its last
// start reached the game screen.
bool play(Player& j, const Journey& journey) {
  j.open(journey.settings, journey.args);
  if (::testing::Test::HasFatalFailure()) return false;
  for (const std::string& step : journey.steps) {
    j.act(step);
    if (::testing::Test::HasFatalFailure()) return false;
  }
  if (j.session->screenState != kGameScreen) {
    ADD_FAILURE() << "no game: page " << j.f().pageId << "; " << ::testing::PrintToString(j.log.lines());
    return false;
  }
  j.pass(5);
  return true;
}

// The main journeys in each look: the player's walk is the look's, since
// the remake pages show other rows, and what the game boots is the same.
struct ProgramJourneysByLook : ProgramJourneys, ::testing::WithParamInterface<Look> {};
INSTANTIATE_TEST_SUITE_P(Looks, ProgramJourneysByLook, ::testing::Values(Look::Classic, Look::Remake));

TEST_P(ProgramJourneysByLook, EachStartFromTheMenusBootsWhatWasChosen) {
  for (const Journey& journey : kJourneys) {
    SCOPED_TRACE(journey.name);
    Player j(out, err);
    j.look = GetParam();
    if (play(j, journey)) {
      checkBooted(j, journey.game);
      if (journey.game.seats >= 0) { EXPECT_EQ(j.seatsInPlay(), journey.game.seats); }
    }
  }
}

TEST_P(ProgramJourneysByLook, AfterAModeIsLeftArcadeIsAPlainChapterOneGame) {
  for (const Journey& journey : kAfterwards) {
    SCOPED_TRACE(journey.name);
    Player j(out, err);
    j.look = GetParam();
    if (play(j, journey)) {
      ASSERT_NO_FATAL_FAILURE(j.leave());
      for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
      ASSERT_EQ(j.session->screenState, kGameScreen);
      j.pass(5);
      checkBooted(j, Booted{.event = 0});
      EXPECT_EQ(j.mode(), kModePlay);
      EXPECT_TRUE(j.rt().rankingPath.ends_with("/ranking.bin")) << j.rt().rankingPath;
    }
  }
}

// The Character Select shows as many seats as the players page's last
// count: 3, then back to the main menu and 1.
TEST_P(ProgramJourneysByLook, TheCharacterSelectShowsTheSeatsOfTheLastPlayerCount) {
  Player j(out, err);
  j.look = GetParam();
  // The seats shown: their arrows of the next character.
  const auto seats = [&j] {
    if (j.look == Look::Classic) return j.shown("The next character");
    int n = 0;
    for (int seat = 1; seat <= 4; ++seat) n += j.shown("The next character for player " + std::to_string(seat));
    return n;
  };
  ASSERT_NO_FATAL_FAILURE(j.open());
  for (const char* step : {"Story Mode", "Arcade", "3", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kPcMode) << j.pageTexts();
  EXPECT_EQ(seats(), 3);
  ASSERT_NO_FATAL_FAILURE(j.act("<Esc>"));
  j.pass(2);
  ASSERT_EQ(j.f().pageId, Frontend::kMainMenu) << j.pageTexts();
  for (const char* step : {"Story Mode", "Arcade", "1", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kPcMode) << j.pageTexts();
  EXPECT_EQ(seats(), 1);
  ASSERT_NO_FATAL_FAILURE(j.act("Start"));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  EXPECT_EQ(j.seatsInPlay(), 1);
}

// A game started through the Character Select, left by its pause menu:
// the hidden Edit Char Stats entry opens PC Mode's page with its stats,
// not the Character Select the start left open.
TEST_P(ProgramJourneysByLook, EditCharStatsAfterACharacterSelectStartShowsTheStats) {
  Player j(out, err);
  j.look = GetParam();
  const std::string hitPoints = Frontend::label(81);
  ASSERT_NO_FATAL_FAILURE(j.open());
  for (const char* step : {"Story Mode", "Arcade", "2", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kPcMode) << "the Character Select:" << j.pageTexts();
  EXPECT_EQ(j.shown(hitPoints), 0) << "the select shows no stats:" << j.pageTexts();
  ASSERT_NO_FATAL_FAILURE(j.act("Start"));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(j.leave());
  for (const char* step : {"^PLONKVET", "Edit Char Stats"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kPcMode) << j.pageTexts();
  EXPECT_GT(j.shown(hitPoints), 0) << "the stats page:" << j.pageTexts();
}

// The Scenes page starts on the models the settings choose: the PC's with
// Models = PC (the PC files passed the setup window's check), and a scene
// played from it boots with them.
TEST_P(ProgramJourneysByLook, TheScenesPageStartsOnTheModelsOfTheSettings) {
  for (const int models : {0, 1}) {
    SCOPED_TRACE(models);
    Player j(out, err);
    j.look = GetParam();
    j.openingScene();
    ASSERT_NO_FATAL_FAILURE(j.open({"models=" + std::to_string(models)}));
    j.p.frontend.pcPassed = true;  // the setup window's check passed the PC files
    for (const char* step : {"Extras", "Gallery", "Cut-scenes"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.f().pageId, Frontend::kScenes) << j.pageTexts();
    EXPECT_EQ(j.f().scenesText().pcModels, models == 1) << "the page's Models row";
    if (j.look == Look::Classic) {
      EXPECT_EQ(j.shown(models == 1 ? "Models: PC" : "Models: Arcade"), 1) << j.pageTexts();
    }
    ASSERT_NO_FATAL_FAILURE(j.act("Play"));
    ASSERT_NO_FATAL_FAILURE(j.watchTheOpeningScene());
    EXPECT_EQ(j.p.start.settings.models, models) << "the scene's game";
  }
}

// An Arcade start's pause menu lists Retry Chapter as the settings say (the
// game over offers it by the same rule), whatever title= says.
TEST_P(ProgramJourneysByLook, AnArcadeGamesPauseOffersChapterRetryAsTheSettingsSay) {
  const struct Case {
    std::vector<std::string> settings;
    std::vector<std::string> pause;
  } cases[] = {
      {{"chapterretry=1", "title=1"}, {"PAUSED", "Continue", "Settings", "Photo Mode", "Retry Chapter", "Exit"}},
      {{"chapterretry=1", "title=0"}, {"PAUSED", "Continue", "Settings", "Photo Mode", "Retry Chapter", "Exit"}},
      {{"chapterretry=0", "title=1"}, {"PAUSED", "Continue", "Settings", "Photo Mode", "Exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.settings));
    Player j(out, err);
    j.look = GetParam();
    std::vector<std::string> settings = c.settings;
    settings.push_back("charselect=0");
    ASSERT_NO_FATAL_FAILURE(j.open(settings));
    for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.session->screenState, kGameScreen);
    j.pass(5);
    j.key(SDLK_ESCAPE);
    j.pass(2);
    ASSERT_TRUE(j.l->pause.open);
    EXPECT_EQ(pauseLinesOf(j.l->pause), c.pause);
  }
}

// Chapter 3 from Chapter Select, its pause menu's Retry Chapter, then Exit
// and Arcade: the retry played chapter 3 again, and the game after it
// starts in chapter 1.
TEST_P(ProgramJourneysByLook, ARetriedChapterIsNotWhereTheNextArcadeGameStarts) {
  Player j(out, err);
  j.look = GetParam();
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0", "chapterretry=1"}));
  for (const char* step : {"Story Mode", "Chapter Select", "Chapter 3", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  ASSERT_EQ(j.chapter(), 2);
  j.pass(5);
  j.key(SDLK_ESCAPE);
  j.pass(2);
  ASSERT_TRUE(j.l->pause.open);
  const game::Runtime* first = &j.rt();
  for (const SDL_Keycode k : {SDLK_UP, SDLK_UP, SDLK_RETURN}) j.key(k);  // Exit, then Retry Chapter above it
  j.pass(2);
  ASSERT_NE(&j.rt(), first) << "the retry's new game";
  EXPECT_EQ(j.log.count("[runtime] Chapter Retry: chapter 3 again"), 1) << ::testing::PrintToString(j.log.lines());
  EXPECT_EQ(j.chapter(), 2);
  EXPECT_FALSE(j.l->pause.open);
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(j.leave());
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  checkBooted(j, Booted{});
}

// Escape until the main menu's first group shows, then Arcade: a plain
// chapter-1 game.
void plainArcadeFromTheMenus(Player& j) {
  for (int i = 0; i < 4 && !(j.session->screenState == kMenuScreen && j.f().pageId == Frontend::kMainMenu &&
                             j.f().mainGroup == 0);
       ++i) {
    j.key(SDLK_ESCAPE);
    j.pass(3);
  }
  ASSERT_EQ(j.f().pageId, Frontend::kMainMenu) << j.pageTexts();
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  checkBooted(j, Booted{});
  EXPECT_EQ(j.mode(), kModePlay);
}

// The menus on the fight's regions, with no Character Select and one life
// (one at most), so that the fight's first hit on the player ends the game;
// the steps up to the game they start.
void startAFight(Player& j, std::vector<std::string> settings, const std::vector<std::string>& steps) {
  settings.insert(settings.end(), {"charselect=0", "startlives=1", "maxlives=1"});
  ASSERT_NO_FATAL_FAILURE(j.open(settings));
  for (const std::string& step : steps) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
}

// A game over by play: the fight's slugs hit the player until the game is
// over; chapterretry= decides whether it offers Retry Chapter, which plays
// the same chapter again, and title= where it goes without one.
TEST_P(ProgramJourneysByLook, AGameOverByPlayOffersChapterRetryOrGoesBackToTheMenus) {
  const struct Case {
    const char* name;
    std::vector<std::string> settings, steps;
    int chapter;           // the chapter played, and played again
    bool retry;            // the game over offers Retry Chapter, and it is taken
    const char* end;       // else where the game over goes
  } cases[] = {
      {"Arcade, chapterretry=1", {"chapterretry=1"}, {"Story Mode", "Arcade", "Start"}, 0, true, nullptr},
      {"Chapter Select 3, chapterretry=1",
       {"chapterretry=1"},
       {"Story Mode", "Chapter Select", "Chapter 3", "Start"},
       2,
       true,
       nullptr},
      {"Arcade, chapterretry=0, title=0",
       {"chapterretry=0", "title=0"},
       {"Story Mode", "Arcade", "Start"},
       0,
       false,
       "front end: game over -> the main menu"},
      {"Arcade, chapterretry=0, title=1",
       {"chapterretry=0", "title=1"},
       {"Story Mode", "Arcade", "Start"},
       0,
       false,
       "front end: game over -> the attract"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player j(out, err, true);
    j.look = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAFight(j, c.settings, c.steps));
    ASSERT_EQ(j.chapter(), c.chapter);
    const game::Runtime* played = &j.rt();
    ASSERT_NO_FATAL_FAILURE(j.playToTheEnd());
    EXPECT_EQ(j.log.count("[runtime] player 1 hit: lives 0"), 1) << "the fight took the player's life";
    if (c.retry) {
      ASSERT_TRUE(j.l->pause.open && j.l->pause.gameOver) << "the game over's choice";
      EXPECT_EQ(pauseLinesOf(j.l->pause), (std::vector<std::string>{"GAME OVER", "Retry Chapter", "Exit"}));
      j.key(SDLK_RETURN);
      j.pass(2);
      ASSERT_NE(&j.rt(), played) << "the retry's new game";
      EXPECT_EQ(j.log.count("[runtime] Chapter Retry: chapter " + std::to_string(c.chapter + 1) +
                            " again (P1 0 points, 1 lives; P2 out)"),
                1)
          << ::testing::PrintToString(j.log.lines());
      EXPECT_FALSE(j.l->pause.open);
      EXPECT_EQ(j.session->screenState, kGameScreen);
      EXPECT_EQ(j.chapter(), c.chapter);
      EXPECT_EQ(j.mode(), kModePlay);
      // The chapter plays again, up to its next game over.
      ASSERT_NO_FATAL_FAILURE(j.playToTheEnd());
      EXPECT_EQ(j.log.count("[runtime] player 1 hit: lives 0"), 2);
      EXPECT_TRUE(j.l->pause.open && j.l->pause.gameOver);
    } else {
      EXPECT_FALSE(j.l->pause.open) << "no choice without Chapter Retry";
      EXPECT_EQ(j.log.count("game over: Retry Chapter / Exit"), 0);
      EXPECT_EQ(j.log.count(c.end), 1) << ::testing::PrintToString(j.log.lines());
      if (j.p.start.settings.title) {
        EXPECT_EQ(j.session->screenState, kGameScreen);
        EXPECT_EQ(j.rt().attractBegun, 1) << "the attract";
      } else {
        EXPECT_EQ(j.session->screenState, kMenuScreen);
        EXPECT_EQ(j.f().pageId, Frontend::kMainMenu);
      }
    }
  }
}

// A mode played to its end by the fight's slugs: PC Mode's result goes to
// its table, Horde and the typing game end as a game over does (back to the
// main menu with title=0); then Arcade is a plain chapter-1 game.
TEST_P(ProgramJourneysByLook, AModesEndByPlayGoesToItsPageAndArcadeIsPlainAfterIt) {
  const struct Case {
    const char* name;
    std::vector<std::string> settings, steps;
    const char* modeLine;  // the boot's line of the mode
    int page, table;       // the page the end shows, and its table (-1 none)
  } cases[] = {
      {"PC Mode", {}, {"Story Mode", "PC Mode", "1", "Start", "Start"}, "PC Mode: characters", Frontend::kHighScores, 8},
      {"Horde", {"title=0"}, {"More Modes", "Horde", "Normal", "Start"}, "Horde Mode: Normal", Frontend::kMainMenu, -1},
      {"the typing game", {"title=0"}, {"More Modes", "Keyfright 0", "Play"}, "Keyfright 0", Frontend::kMainMenu, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player j(out, err, true);
    j.look = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAFight(j, c.settings, c.steps));
    EXPECT_GT(j.log.count(c.modeLine), 0) << ::testing::PrintToString(j.log.lines());
    ASSERT_NO_FATAL_FAILURE(j.playToTheEnd());
    EXPECT_GT(j.log.count("[runtime] player 1 hit: lives 0"), 0) << "the fight took the player's lives";
    ASSERT_EQ(j.session->screenState, kMenuScreen);
    EXPECT_EQ(j.f().pageId, c.page) << j.pageTexts();
    if (c.table >= 0) { EXPECT_EQ(j.f().rankingTable, c.table); }
    ASSERT_NO_FATAL_FAILURE(plainArcadeFromTheMenus(j));
  }
}

// Boss Mode chosen from the menus, one boss or all four: its start runs
// ahead to the first boss's event, whose title card shows the clock and
// starts the fight; the slugs then take the player's one life, and the run
// ends as a game over whose result line has the fight's time and which
// shows the choice's best times; then Arcade is a plain chapter-1 game.
TEST_P(ProgramJourneysByLook, ABossModeRunEndsByPlayOnItsBestTimesAndArcadeIsPlainAfterIt) {
  const struct Case {
    const std::string& choice;
    const char* mode;   // the result line's mode
    const char* table;  // the best times shown
    int page;
  } cases[] = {
      {kBoss1, "Chariot", "Chariot Boss", Frontend::kBossTimesFirst},
      {kAllBosses, "All Bosses", "All Bosses", Frontend::kBossTimesLast},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Player j(out, err, true, true);
    j.look = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAFight(j, {}, {"More Modes", "Boss Mode", c.choice, "Start"}));
    EXPECT_EQ(j.log.count("Boss Mode: " + std::string(c.mode) + " (chapter 1 event 19)"), 1)
        << ::testing::PrintToString(j.log.lines());
    j.pass();
    ASSERT_EQ(j.log.count("[runtime] boss mode: Chariot: the entrance"), 1) << "the first pass runs ahead to the boss";
    ASSERT_NO_FATAL_FAILURE(j.playToTheEnd());
    // The run's lines (without their frames) in the order play brought them.
    std::vector<std::string> run;
    for (const std::string& line : j.log.lines())
      if (line.starts_with("[runtime] boss mode: ") || line == "[runtime] player 1 hit: lives 0")
        run.push_back(line.substr(10, line.find(" (frame") - 10));
    EXPECT_EQ(run, (std::vector<std::string>{"boss mode: Chariot: the entrance", "boss mode: Chariot: the fight starts",
                                             "player 1 hit: lives 0", "boss mode: Chariot: game over"}));
    const std::string lines = text(out);
    const std::string result = "BOSS MODE: result=gameover mode=" + std::string(c.mode) + " time=";
    const std::size_t at = lines.rfind(result);
    ASSERT_NE(at, std::string::npos) << lines;
    EXPECT_NE(lines.substr(at + result.size(), 8), "00:00:00") << "the clock ran from the fight's start";
    EXPECT_EQ(lines.substr(at + result.size() + 8, 13), " ms=0 rank=0 ") << "a game over's time takes no place";
    ASSERT_EQ(j.session->screenState, kMenuScreen);
    EXPECT_EQ(j.f().pageId, c.page) << j.pageTexts();
    EXPECT_EQ(j.shown(c.table), 1) << j.pageTexts();
    ASSERT_NO_FATAL_FAILURE(plainArcadeFromTheMenus(j));
  }
}

std::vector<std::uint8_t> windowPicture();

// The lit pixels of an RGB window picture's rows y0 to y1 (not included).
int litPixels(const std::vector<std::uint8_t>& rgb, int y0, int y1) {
  int n = 0;
  for (std::size_t at = std::size_t(y0) * kW * 3; at < std::size_t(y1) * kW * 3; at += 3)
    n += std::max({rgb[at], rgb[at + 1], rgb[at + 2]}) > 60;
  return n;
}

// Survival from the menus, played to its end on the fight's arena: the
// lead-in takes the arena's creature for its spawn point, and the rounds'
// creatures come and hit the players. One player with one life is out at
// the first hit; four with three lives each clear round 1, the last hits
// sending three of them out until round 2 brings them back, and are out in
// round 2. The game over shows the results screen (the game files' text
// characters are solid cells, so the HUD's texts show); the end prints a
// line for each round cleared and the result (a score of 0 takes no place,
// so no name is asked) and shows the survival table; then Arcade is a plain
// chapter-1 game.
TEST_F(ProgramJourneys, SurvivalsEndByPlayShowsItsResultsAndTableThenArcadeIsPlain) {
  constexpr int kRoundInPlay = 3;  // survival's state while a round is played
  const struct Case {
    const char* name;
    std::vector<std::string> settings;
    const char* players;                     // the players page's row
    int round;                               // the round the game ends in
    std::vector<std::string> logged;         // log lines, a part of each
    std::vector<std::string> roundsCleared;  // the printed lines of the rounds, a start of each
  } cases[] = {
      {"one player, one life",
       {"startlives=1", "maxlives=1"},
       "1",
       1,
       {"survival: round 1 (6 creatures)", "[runtime] player 1 hit: lives 0"},
       {}},
      // Three of at most nine: a pair that the game files' table of lives
      // (empty in these files) does not hold, so the game takes it as given.
      {"four players, three lives each",
       {"startlives=3", "maxlives=9"},
       "4",
       2,
       {"survival: round 1 (11 creatures)", "survival: 2P is out in round 1", "survival: round 1 cleared",
        "survival: 2P comes back in round 2", "survival: round 2 (16 creatures)"},
       {"SURVIVAL round 1: creatures 11 (cut 0), peak at once 2, "}},
  };
  // In a fresh copy of the program: the HUD's score font is made from the
  // text characters of the run's first game and kept.
  test::inFreshProcess([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      clearStreams();  // the case's own printed lines
      Player j(out, err);
      test::ArcadeRegions arcade;
      arcade.survivalArena();
      arcade.solidTextTiles();
      arcade.write(j.regions.path().string());
      std::vector<std::string> settings = c.settings;
      settings.push_back("charselect=0");
      ASSERT_NO_FATAL_FAILURE(j.open(settings));
      const std::vector<std::string> steps = {"More Modes", "Survival", firstArena(), c.players, "Start"};
      for (const std::string& step : steps) ASSERT_NO_FATAL_FAILURE(j.act(step));
      ASSERT_EQ(j.session->screenState, kGameScreen);
      EXPECT_EQ(j.log.count(std::string("Survival Mode: courtyard, ") + c.players + " player(s)"), 1)
          << ::testing::PrintToString(j.log.lines());
      // The players do nothing and watch: the results screen lights the
      // window's rows 115 to 160 (the round reached, the kills), which stay
      // dark while a round is played (the shop's signs light them in the
      // breaks).
      int litInRounds = 0, litAtTheEnd = 0;
      for (int i = 0; i < 15000 && j.session->screenState == kGameScreen; ++i) {
        j.pass();
        if (j.session->screenState != kGameScreen || litPixels(windowPicture(), 115, 160) == 0) continue;
        if (j.mode() != kModePlay)
          ++litAtTheEnd;
        else if (j.rt().survival.state == kRoundInPlay)
          ++litInRounds;
      }
      ASSERT_EQ(j.session->screenState, kMenuScreen) << "the game is not over at frame " << j.rt().frameNumber;
      EXPECT_EQ(litInRounds, 0);
      EXPECT_GT(litAtTheEnd, 0) << "the results screen";
      const std::vector<std::string> lines = j.log.lines();
      const auto logged = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
      };
      EXPECT_EQ(logged("3 spawn points, wait 1)"), 1) << "the arena creature's place, and two beside it";
      for (const std::string& line : c.logged) EXPECT_EQ(logged(line), 1) << line;
      const std::string printed = test::EntryFixture::text(out);
      std::vector<std::string> roundsCleared;
      for (std::size_t at = printed.find("SURVIVAL round "); at != std::string::npos;
           at = printed.find("SURVIVAL round ", at + 1))
        roundsCleared.push_back(printed.substr(at, printed.find('\n', at) - at));
      ASSERT_EQ(roundsCleared.size(), c.roundsCleared.size()) << printed;
      for (std::size_t r = 0; r < roundsCleared.size(); ++r)
        EXPECT_TRUE(roundsCleared[r].starts_with(c.roundsCleared[r])) << roundsCleared[r];
      const std::string result =
          "SURVIVAL: result=gameover arena=courtyard round=" + std::to_string(c.round) + " score=0 ";
      EXPECT_NE(printed.find(result), std::string::npos) << printed;
      EXPECT_NE(printed.find("bad_access=0"), std::string::npos) << printed;
      EXPECT_NE(printed.find("SURVIVAL: rank=0\n"), std::string::npos) << printed;
      EXPECT_EQ(j.f().pageId, Frontend::kHighScores) << j.pageTexts();
      EXPECT_EQ(j.f().rankingTable, 18) << "the survival table";
      EXPECT_EQ(j.shown("MERSYL"), 1) << "its first row: " << j.pageTexts();
      ASSERT_NO_FATAL_FAILURE(plainArcadeFromTheMenus(j));
    }
    // The copy ends here: its GL context goes, as the suite's end takes it,
    // with what the driver keeps for the pictures read back.
    TearDownTestSuite();
  });
}

// The Scenes page's Attract Demo runs the attract whatever title= says; a
// key goes back to the Scenes page.
TEST_P(ProgramJourneysByLook, AttractDemoPlaysTheAttractAndAKeyGoesBackToTheScenesPage) {
  Player j(out, err);
  j.look = GetParam();
  ASSERT_NO_FATAL_FAILURE(j.open({"title=0"}));
  for (const char* step : {"Extras", "Gallery", "Cut-scenes", "Attract Demo"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen) << ::testing::PrintToString(j.log.lines());
  j.pass(5);
  EXPECT_EQ(j.rt().attractBegun, 1);
  EXPECT_TRUE(j.log.has("front end: Attract Demo -> the attract"));
  j.key(SDLK_SPACE);
  EXPECT_EQ(j.session->screenState, kMenuScreen);
  EXPECT_EQ(j.f().pageId, Frontend::kScenes);
}

// On the Scenes page a role's actor list: Escape closes the list and the
// page stays; the next Escape goes back to the main menu.
TEST_P(ProgramJourneysByLook, EscapeClosesTheScenesPagesActorListAndThePageStays) {
  Player j(out, err);
  j.look = GetParam();
  // The small font's letters, which the roles are written in, so that a
  // click finds them.
  for (int n = 890; n <= 984; ++n) j.pc.sprite(n, 6, 12, 1);
  j.pc.write();
  ASSERT_NO_FATAL_FAILURE(j.open());
  for (const char* step : {"Extras", "Gallery", "Cut-scenes", "G's part"})
    ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kScenes);
  const std::string actorRow = "Tamsel";
  ASSERT_EQ(j.shown(actorRow), 1) << "the list is open:" << j.pageTexts();
  ASSERT_NO_FATAL_FAILURE(j.act("<Esc>"));
  j.pass();
  EXPECT_EQ(j.f().pageId, Frontend::kScenes) << j.pageTexts();
  EXPECT_EQ(j.shown(actorRow), 0) << "the list is closed:" << j.pageTexts();
  EXPECT_GT(j.shown("G's part"), 0) << j.pageTexts();
  ASSERT_NO_FATAL_FAILURE(j.act("<Esc>"));
  j.pass();
  EXPECT_EQ(j.f().pageId, Frontend::kMainMenu);
}

// The opening splash's end brings the boot's attract; a key then shows the
// main menu, and a start from there is the game, not the title.
TEST_F(ProgramJourneys, TheOpeningSplashEndsInTheBootsAttractThenTheMenus) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}, {}, true));
  ASSERT_TRUE(j.session->openingSplash);
  for (int i = 0; i < 600 && j.session->screenState == kMenuScreen; ++i) j.pass();
  ASSERT_EQ(j.session->screenState, kGameScreen) << "the splash is over";
  EXPECT_EQ(j.l->attractOrigin, 1);
  j.pass(5);
  EXPECT_EQ(j.rt().attractBegun, 1);
  j.key(SDLK_SPACE);
  ASSERT_EQ(j.session->screenState, kMenuScreen);
  EXPECT_EQ(j.f().pageId, Frontend::kMainMenu);
  j.pass(10);
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  checkBooted(j, Booted{});
}

// From the viewer's Scenes page, Escape back to the main menu, then Arcade:
// chapter 1 with the seats and routes of a plain game, which offers Chapter
// Retry.
void plainArcadeAfterTheViewer(Player& j) {
  ASSERT_NO_FATAL_FAILURE(plainArcadeFromTheMenus(j));
  EXPECT_EQ(j.p.run.start.sceneEntry, -1);
  EXPECT_TRUE(j.p.parts.loop.game.retryOffered(j.rt())) << "a plain game offers Chapter Retry";
}

// A Scenes-page Play (the viewer plays its scene), Escape back to the main
// menu, then Arcade: chapter 1 with the seats and routes
// of a plain game, which offers Chapter Retry.
TEST_F(ProgramJourneys, AScenesPagePlayLeavesNothingForTheNextGame) {
  Player j(out, err);
  j.openingScene();
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}));
  for (const char* step : {"Extras", "Gallery", "Cut-scenes"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kScenes);
  ASSERT_NO_FATAL_FAILURE(j.act("Play"));
  ASSERT_NO_FATAL_FAILURE(j.watchTheOpeningScene());
  EXPECT_EQ(j.log.count("cut-scene viewer: Chapter 1 scene 00"), 1);
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(plainArcadeAfterTheViewer(j));
}

// A viewer start that fails, on chapter 3's scene, by its game files gone at
// Play (put back after) or by a seek that never reaches the scene; Escape
// to the main menu, then Arcade: chapter 1, a plain game.
TEST_F(ProgramJourneys, AFailedViewerStartLeavesNothingForTheNextGame) {
  for (const bool filesGone : {true, false}) {
    SCOPED_TRACE(filesGone ? "the game files gone at Play" : "a seek that never reaches its scene");
    Player j(out, err);
    ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}));
    for (const char* step : {"Extras", "Gallery", "Cut-scenes", "  3-15 Jump down"})
      ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.f().pageId, Frontend::kScenes);
    const game::SceneView& view = j.p.scenes.view;
    ASSERT_EQ(view.row, 13) << "chapter 3's scene 15";
    const std::filesystem::path program = j.regions.path() / "maincpu.bin", away = program.string() + ".away";
    if (filesGone) std::filesystem::rename(program, away);
    ASSERT_NO_FATAL_FAILURE(j.act("Play"));
    if (filesGone) {
      j.pass(2);
      EXPECT_EQ(j.session->screenState, kMenuScreen);
      EXPECT_EQ(view.message.rfind("The game could not start: ", 0), 0u) << view.message;
      std::filesystem::rename(away, program);
    } else {
      EXPECT_EQ(j.log.count("cut-scene viewer: Chapter 3 scene 15"), 1) << "the seek began";
      // The seek runs a frame a pass at the least, up to its most frames.
      for (std::uint64_t i = 0; i <= game::SceneView::kSeekMost && j.session->screenState != kMenuScreen; ++i)
        j.pass();
      EXPECT_EQ(view.message.rfind("Scene 15 was not reached", 0), 0u) << view.message;
    }
    ASSERT_EQ(j.session->screenState, kMenuScreen);
    ASSERT_EQ(j.f().pageId, Frontend::kScenes);
    ASSERT_NO_FATAL_FAILURE(plainArcadeAfterTheViewer(j));
  }
}

// The PC edition's songs as its program's cue table holds them: rows 8 to 22
// play CD tracks (the rows that play none, -1), and a short Ogg file for
// each track, made by sox and oggenc, in `music`.
struct PcSongs {
  static constexpr int kNoTrack = -1;
  // Row 8 + i plays track kTracks[i].
  static constexpr int kTracks[15] = {2, 3,  4,        5,  6,        7,  8, kNoTrack,
                                      9, 12, kNoTrack, 10, kNoTrack, 11, 12};

  static void program(const test::TempDir& pc) {
    std::vector<std::pair<int, test::CueRow>> songs;
    for (int i = 0; i < 15; ++i) songs.push_back({8 + i, {3, kTracks[i], ""}});
    test::cueProgram(pc, test::cueRows(songs));
  }
  static void tracks(const test::TempDir& dir, const std::string& music) {
    const std::string wav = dir.file("tone.wav"), ogg = dir.file("tone.ogg");
    ASSERT_EQ(test::runTool({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "3",
                             "sine", "440"}),
              0);
    ASSERT_EQ(test::runTool({"oggenc", "-Q", "-o", ogg, wav}), 0);
    const std::string bytes = test::readAll(ogg);
    for (int track = 2; track <= 12; ++track) {
      char name[32];
      std::snprintf(name, sizeof name, "/Track%02d.ogg", track);
      dir.write(music + name, bytes);
    }
  }
};

// The sound ROM images the board starts from: a program that plays the
// songs of the codes 0xA01001 (Chapter 1's, for ever), 0xA0100E (the menus'
// MUSIC_STG4BOSS_3, for ever), 0xA01005 (the chapter's clear, 1.23 s, once)
// and the sound 0xA01101 (1.23 s, over the song), among others, stops the
// song for 0xA00002 and keeps silent for the other codes; as large as the
// ROM.
void soundImages(const test::TempDir& regions) {
  std::string program = test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "src_songs.bin");
  program.resize(512 * 1024);
  regions.write("audiocpu.bin", program);
  regions.write("samples.bin", std::string(8 * 1024 * 1024, 'S'));
}

// The board's loudest sample in `seconds` of the output, taken as the
// output device takes it, after `after` seconds (at least a tenth, which
// may still hold what the board played before) are passed over.
float boardHeard(game::Audio& audio, double seconds = 0.5, double after = 0.1) {
  constexpr int kBlock = game::Audio::kRate / 10;
  std::vector<float> block(2 * kBlock);
  for (int n = 0; n < after * 10; ++n) audio.mix(block.data(), kBlock);
  float loudest = 0;
  for (int n = 0; n < seconds * 10; ++n) {
    audio.mix(block.data(), kBlock);
    loudest = std::max(loudest, audio.boardPeak.load());
  }
  return loudest;
}

// Each Menu Music choice on the Audio page plays the song its name gives:
// the PC's cue of that music, or for the arcade's own songs their sound
// command on the board.
TEST_F(ProgramJourneys, EachMenuMusicChoicePlaysTheSongItNames) {
  Player j(out, err);
  PcSongs::program(j.pc.pc);
  ASSERT_NO_FATAL_FAILURE(PcSongs::tracks(j.pc.pc, "Music"));
  soundImages(j.regions);
  ASSERT_NO_FATAL_FAILURE(j.open({"sound=2", "music=1"}));
  game::Audio& audio = *j.p.start.audio;
  ASSERT_GT(audio.cues.size(), 22u) << "the program file's cue table";
  EXPECT_EQ(audio.rowCounts[22], 1u) << "the default, Chapter 4's menu song: MUSIC_STG4BOSS_3";
  EXPECT_TRUE(audio.musicPlaying());

  for (const char* step : {"Options", "Audio"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  // The choices in the Audio row's order after Chapter 4 / Main Menu, each
  // with the PC's cue named for it, or the arcade's song command.
  const struct {
    const char* name;
    int row;
    std::uint32_t arcade;
  } choices[] = {
      {"boss", 12, 0},                      // MUSIC_BOSS1
      {"The Magician", 19, 0},              // MUSIC_STG4BOSS
      {"ending", 14, 0},                    // MUSIC_ENDING
      {"name entry", 21, 0},                // MUSIC_NAMEENTRY
      {"Unused 1 (arcade)", -1, 0xA01007},  // MUSIC_STG3, not on the PC
      {"Unused 2 (arcade)", -1, 0xA0100A},  // MUSIC_STG4_2, not on the PC
      {"Unused 3 (arcade)", -1, 0xA0100C},  // MUSIC_STG4BOSS_V2, not on the PC
      {"title", 8, 0},                      // MUSIC_ADV1
      {"Chapter 1", 9, 0},                  // MUSIC_STG1
      {"Chapter 2", 10, 0},                 // MUSIC_STG2
      {"Chapter 3", 16, 0},                 // MUSIC_STG3_2
      {"Chapter 4 / Main Menu", 22, 0},     // MUSIC_STG4BOSS_3
  };
  for (const auto& c : choices) {
    SCOPED_TRACE(c.name);
    const std::map<int, std::uint64_t> before = audio.rowCounts;
    const std::map<std::uint32_t, std::uint64_t> codesBefore = audio.codeCounts;
    ASSERT_NO_FATAL_FAILURE(j.act("Menu Music"));
    j.pass(20);  // past the quarter second an arcade song waits
    int x = 0, y = 0;
    EXPECT_TRUE(j.pointOf(c.name, 0, x, y)) << "the row shows the choice:" << j.pageTexts();
    std::vector<int> played;
    for (const auto& [row, n] : audio.rowCounts)
      if (row >= 8 && row <= 22 && n != (before.count(row) ? before.at(row) : 0))
        played.push_back(row);
    // The arcade's codes the audio played, by its own count.
    std::vector<std::uint32_t> codes;
    for (const auto& [code, n] : audio.codeCounts)
      if (n != (codesBefore.count(code) ? codesBefore.at(code) : 0)) codes.push_back(code);
    if (c.row >= 0) {
      EXPECT_EQ(played, std::vector<int>{c.row});
      EXPECT_TRUE(audio.musicPlaying());
      EXPECT_TRUE(codes.empty()) << ::testing::PrintToString(codes);
    } else {
      EXPECT_TRUE(played.empty()) << ::testing::PrintToString(played);
      EXPECT_EQ(codes, std::vector<std::uint32_t>{c.arcade});
      EXPECT_TRUE(audio.boardOn) << "the song is the board's";
    }
  }
}

// The PC cue rows 8 to 22 played so far, with their counts.
std::map<int, std::uint64_t> songsPlayed(const game::Audio& audio) {
  std::map<int, std::uint64_t> songs;
  for (const auto& [row, n] : audio.rowCounts)
    if (row >= 8 && row <= 22) songs[row] = n;
  return songs;
}

// The opening splash silences the menus; the main menu after it, once the
// boot's attract is left, plays the menu song, and so does the main menu
// when the attract cannot start.
TEST_F(ProgramJourneys, TheMainMenuAfterTheOpeningSplashPlaysItsSong) {
  for (const bool attract : {true, false}) {
    SCOPED_TRACE(attract ? "after the boot's attract" : "no attract: the arcade files are gone");
    Player j(out, err);
    PcSongs::program(j.pc.pc);
    ASSERT_NO_FATAL_FAILURE(PcSongs::tracks(j.pc.pc, "Music"));
    ASSERT_NO_FATAL_FAILURE(j.open({"sound=2", "music=1"}, {}, true));
    game::Audio& audio = *j.p.start.audio;
    ASSERT_TRUE(j.session->openingSplash);
    EXPECT_FALSE(audio.musicPlaying()) << "the splash is silent";
    audio.rowCounts.clear();
    if (!attract) {
      for (const auto& entry : std::filesystem::directory_iterator(j.regions.path()))
        std::filesystem::remove(entry.path());
    }
    for (int i = 0; i < 600 && j.session->screenState == kMenuScreen &&
                    !j.log.has("the boot's splash is over");
         ++i)
      j.pass();
    // The splash's end says where it went.
    ASSERT_TRUE(j.log.has(std::string("front end: the boot's splash is over -> ") +
                          (attract ? "the attract" : "the main menu")))
        << ::testing::PrintToString(j.log.lines());
    if (attract) {
      ASSERT_EQ(j.session->screenState, kGameScreen);
      j.pass(5);
      audio.rowCounts.clear();
      j.key(SDLK_SPACE);
    }
    ASSERT_EQ(j.session->screenState, kMenuScreen);
    j.pass(3);
    EXPECT_EQ(j.f().pageId, Frontend::kMainMenu);
    EXPECT_EQ(songsPlayed(audio), (std::map<int, std::uint64_t>{{22, 1}}))
        << "Chapter 4's menu song";
    EXPECT_TRUE(audio.musicPlaying());
  }
}

// A track in data/music beside the program plays in a chapter, the PC files
// (with no music of their own) elsewhere. The test's arcade program asks
// for no music by itself, so chapter 1's song command is put on the game's
// sound queue as its logic puts it there.
TEST_F(ProgramJourneys, AChapterPlaysTheMusicOfThePackagesDataMusicFolder) {
  Player j(out, err);
  PcSongs::program(j.pc.pc);
  test::TempDir package;
  ASSERT_NO_FATAL_FAILURE(PcSongs::tracks(package, "data/music"));
  ASSERT_NO_FATAL_FAILURE(j.open({"sound=2", "charselect=0"}, {"--root", package.path().string()}));
  game::Audio& audio = *j.p.start.audio;
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  audio.rowCounts.clear();
  j.rt().sound_cue(0xA01001);  // MUSIC_STG1
  j.pass(2);
  EXPECT_EQ(songsPlayed(audio), (std::map<int, std::uint64_t>{{9, 1}}));
  constexpr int kChapter1 = PcSongs::kTracks[9 - 8];
  ASSERT_TRUE(audio.tracks().count(kChapter1));
  EXPECT_EQ(audio.tracks().at(kChapter1).label, "data\\music");
  EXPECT_EQ(std::filesystem::path(audio.tracks().at(kChapter1).path).parent_path(),
            package.path() / "data/music");
  EXPECT_TRUE(audio.musicPlaying());
}

// The window's picture, RGB rows top first.
std::vector<std::uint8_t> windowPicture() {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return Renderer::readBack(kW, kH);
}

// The looks the pages over a paused game are drawn in: the remake look's
// layers on the GPU, the classic look, and the remake look composed on the
// CPU (the switch is read once a process: each case runs in its own).
struct PausedLook {
  const char* name;
  const char* menustyle;
  bool cpu;
};
const PausedLook kPausedLooks[] = {
    {"the remake look on the GPU", "menustyle=1", false},
    {"the classic look", "menustyle=0", false},
    {"the remake look on the CPU", "menustyle=1", true},
};

struct PausedGameBackdrop : ProgramJourneys, ::testing::WithParamInterface<int> {
  const PausedLook& look = kPausedLooks[GetParam()];
  test::ScopedEnvValue cpu{"VESK_MENU_CPU", look.cpu ? "1" : nullptr};
  void journey();
};

// A GL texture's RGBA pixels, its bottom row first.
std::vector<std::uint8_t> texturePixels(unsigned texture) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW * kH * 4));
  static const auto getTexImage =
      reinterpret_cast<PFNGLGETTEXIMAGEPROC>(SDL_GL_GetProcAddress("glGetTexImage"));
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  return pixels;
}

// How many colour bytes of a kW x kH RGBA picture, bottom row first, differ
// from the window's picture read back (RGB, top row first).
std::size_t differing(const std::uint8_t* rgba, const std::vector<std::uint8_t>& window) {
  std::size_t differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c)
        differ += rgba[static_cast<std::size_t>((y * kW + x) * 4 + c)] !=
                  window[static_cast<std::size_t>(((kH - 1 - y) * kW + x) * 3 + c)];
  return differ;
}

// How many pixels of a window picture (RGB, top row first) are lit where the
// pause box's title ("PAUSED") stands.
int pauseTitlePixels(const std::vector<std::uint8_t>& rgb) {
  int lit = 0;
  for (int y = 172; y < 196; ++y)
    for (int x = 220; x < 326; ++x) {
      const std::size_t i = static_cast<std::size_t>((y * kW + x) * 3);
      lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 500;
    }
  return lit;
}

// The pause menu's Settings over a game: in each look the page's backdrop
// is the paused game's last picture, drawn without the pause box, from a
// new texture and new pixels each time the settings open, long after the
// game's start freed the menus' own. Back in the game the front end holds
// nothing of it, and the settings opened from the main menu show no game
// behind them.
void PausedGameBackdrop::journey() {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0", look.menustyle}));
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(30);
  for (int i = 0; i < 50 && !j.l->pause.open; ++i) {
    j.key(SDLK_ESCAPE);
    j.pass(2);
  }
  ASSERT_TRUE(j.l->pause.open) << "the pause menu";
  j.key(SDLK_DOWN);
  ASSERT_GT(pauseTitlePixels(windowPicture()), 20) << "the pause box over the game";
  j.key(SDLK_RETURN);  // Settings
  const std::vector<std::uint8_t> game = windowPicture();
  EXPECT_EQ(pauseTitlePixels(game), 0) << "the backdrop's frame has no pause box";
  ASSERT_EQ(j.session->screenState, kMenuScreen);
  ASSERT_TRUE(j.l->overGame);
  j.pass(3);
  if (look.menustyle == std::string("menustyle=0")) {
    ASSERT_EQ(j.f().pageLook, 1) << "a classic page";
  } else {
    ASSERT_GE(j.f().pageLook, 2) << "a remake page";
    ASSERT_EQ(j.f().layered, !look.cpu) << (look.cpu ? "composed on the CPU" : "the GPU layers");
  }

  // What the page's backdrop is drawn from holds the game's picture: the
  // texture the GPU draws and the pixels the CPU samples.
  const unsigned texture = j.f().liveTexture;
  ASSERT_NE(texture, 0u);
  ASSERT_TRUE(gl::IsTexture(texture));
  EXPECT_EQ(j.f().liveW, kW);
  EXPECT_EQ(j.f().liveH, kH);
  EXPECT_EQ(differing(texturePixels(texture).data(), game), 0u) << "the texture is the last game frame";
  ASSERT_NE(j.f().livePixels, nullptr);
  EXPECT_EQ(differing(j.f().livePixels, game), 0u) << "the pixels are the last game frame";
  if (j.f().layered) {
    EXPECT_EQ(j.f().layers->backdropTexture, texture);
    EXPECT_FLOAT_EQ(j.f().layers->backdropAlpha, 1.0f);
  }

  // Escape leaves the page for the pause menu.
  for (int i = 0; i < 4 && j.session->screenState == kMenuScreen; ++i) j.key(SDLK_ESCAPE);
  j.pass(2);
  ASSERT_EQ(j.session->screenState, kGameScreen);
  EXPECT_FALSE(j.l->overGame);
  EXPECT_EQ(j.f().liveTexture, 0u);
  EXPECT_EQ(j.f().livePixels, nullptr);
  EXPECT_FALSE(gl::IsTexture(texture)) << "the picture's texture is freed";
  EXPECT_TRUE(j.l->backdrop.pixels.empty()) << "and its pixels";

  // The settings from the main menu: no game behind them.
  ASSERT_NO_FATAL_FAILURE(j.leave());
  j.pass(3);
  ASSERT_NO_FATAL_FAILURE(j.act("Options"));
  j.pass(3);
  EXPECT_EQ(j.f().livePixels, nullptr) << "no game behind the page";
}

// The menus read the CPU switch at their first frame in a process: the look
// on the CPU plays in a fresh one.
TEST_P(PausedGameBackdrop, TheSettingsOverAPausedGameShowTheGamesPicture) {
  SCOPED_TRACE(look.name);
  if (look.cpu)
    test::inFreshProcess([this] { journey(); });
  else
    journey();
}

INSTANTIATE_TEST_SUITE_P(Looks, PausedGameBackdrop, ::testing::Range(0, static_cast<int>(std::size(kPausedLooks))));

// Where the window's picture (RGB rows top first) shows a menu picture's
// inner corner: of the lit red shape that holds the point (x, y) (the menu
// pictures are red), the pixel nearest the picture's middle, then 3 pixels
// further in the shape; false when no such shape is there.
bool shownInnerCorner(const std::vector<std::uint8_t>& rgb, int x, int y, float& cx, float& cy) {
  const auto lit = [&rgb](int px, int py) {
    const std::size_t at = (std::size_t(py) * kW + std::size_t(px)) * 3;
    return rgb[at] >= 128 && rgb[at] > 2 * std::max(rgb[at + 1], rgb[at + 2]);
  };
  if (!lit(x, y)) return false;
  std::vector<bool> seen(std::size_t(kW) * kH);
  std::vector<std::pair<int, int>> todo = {{x, y}};
  seen[std::size_t(y) * kW + std::size_t(x)] = true;
  int bestX = x, bestY = y;
  const auto fromMiddle = [](int px, int py) { return std::abs(2 * px - kW) + std::abs(2 * py - kH); };
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    if (fromMiddle(px, py) < fromMiddle(bestX, bestY)) {
      bestX = px;
      bestY = py;
    }
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = px + dx, ny = py + dy;
        if (nx < 0 || ny < 0 || nx >= kW || ny >= kH || seen[std::size_t(ny) * kW + std::size_t(nx)]) continue;
        seen[std::size_t(ny) * kW + std::size_t(nx)] = true;
        if (lit(nx, ny)) todo.emplace_back(nx, ny);
      }
  }
  cx = static_cast<float>(bestX + (2 * bestX < kW ? -3 : 3));
  cy = static_cast<float>(bestY + (2 * bestY < kH ? -3 : 3));
  return true;
}

// After a game with the Consumer TV filter the menus show their picture
// through the same curve, and a click lands where a button shows; once the
// player turns the filter off, the flat menus take a click where the flat
// picture shows a button. The clicks go in at the inner corners of Boss
// Mode's corner tiles as the window's picture shows them: the curve draws
// a corner tile nearer the window's middle, so that there a point that the
// click's mapping took as flat would miss its tile.
TEST_F(ProgramJourneys, AfterACurvedCrtGameTheMenusTakeAClickWhereTheyShowTheButton) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0", "crt=tv"}));
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(j.leave());
  constexpr int kConsumerTv = 2, kOff = 0;
  const struct {
    int preset;
    const char* tile;
    int boss;
  } clicks[] = {
      {kConsumerTv, "The Magician (Chapter 4's boss): beat it as fast as you can, the best times go in its table", 5},
      {kOff, "The Hermit (Chapter 3's boss): beat it as fast as you can, the best times go in its table", 4},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.preset == kOff ? "the filter off" : "Consumer TV");
    for (const char* step : {"More Modes", "Boss Mode"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.p.start.settings.crt.preset, c.preset);
    // The hand away in the top left corner, then the page's picture: the
    // tile, found by the middle of its box on the flat page, and its inner
    // corner as the picture shows it.
    j.send({test::mouseMotion(1, 1)});
    j.pass(2);
    int tileX = 0, tileY = 0;
    std::array<int, 4> box{};
    ASSERT_TRUE(j.pointOf(c.tile, 0, tileX, tileY, &box)) << j.pageTexts();
    float x = 0, y = 0;
    ASSERT_TRUE(shownInnerCorner(windowPicture(), box[0] + box[2] / 2, box[1] + box[3] / 2, x, y))
        << "no tile shown at the middle of its box";
    const bool flat = x >= static_cast<float>(box[0]) && x < static_cast<float>(box[0] + box[2]) &&
                      y >= static_cast<float>(box[1]) && y < static_cast<float>(box[1] + box[3]);
    EXPECT_EQ(flat, c.preset == kOff) << "the point (" << x << ", " << y << ") and the flat tile's box "
                                      << ::testing::PrintToString(box);
    ASSERT_NO_FATAL_FAILURE(j.clickAt(x, y));
    ASSERT_NO_FATAL_FAILURE(j.act("Start"));
    ASSERT_EQ(j.session->screenState, kGameScreen) << j.pageTexts();
    j.pass(5);
    EXPECT_EQ(j.rt().bossMode.id, c.boss) << "the tile clicked";
    ASSERT_NO_FATAL_FAILURE(j.leave());
    if (c.preset == kConsumerTv) {
      // Video's CRT Filter, clicked from Consumer TV through Sharp
      // Scanlines and Custom to Off, then back to the main menu.
      for (const char* step : {"Options", "Video"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
      int x = 0, y = 0;
      for (int page = 0; page < 3 && !j.pointOf("CRT Filter", 0, x, y); ++page)
        ASSERT_NO_FATAL_FAILURE(j.act("The next page of these settings"));
      for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(j.act("CRT Filter"));
      ASSERT_EQ(j.p.start.settings.crt.preset, kOff) << j.pageTexts();
      for (int i = 0; i < 4 && j.f().pageId != Frontend::kMainMenu; ++i) ASSERT_NO_FATAL_FAILURE(j.act("<Esc>"));
      ASSERT_EQ(j.f().pageId, Frontend::kMainMenu);
    }
  }
}

// A PC Mode game whose player shoots the fight's slugs as they come and is
// then hit out of the game by them: the result beats the player's table of
// earlier games, so the name entry page shows it, and the name the player
// types goes into the table, which the High Scores page then shows.
TEST_F(ProgramJourneys, APcModeScoreByPlayGoesInItsTableUnderTheTypedName) {
  Player j(out, err);
  j.shootableFight();
  {
    // The player's table of earlier games: ten rows of 1000 down to 100.
    std::ofstream table(j.prefs.path() / "pcmode_scores.txt");
    for (int r = 10; r >= 1; --r) table << 100 * r << " 1 0 EARLY\n";
  }
  ASSERT_NO_FATAL_FAILURE(startAFight(j, {}, {"Story Mode", "PC Mode", "1", "Start", "Start"}));
  j.shootTheFight(200);
  ASSERT_NO_FATAL_FAILURE(j.playToTheEnd());
  EXPECT_GT(j.log.count("[runtime] player 1 hit: lives 0"), 0) << "the slugs still took the player's life";
  std::smatch result;
  const std::string printed = text(out);
  ASSERT_TRUE(std::regex_search(printed, result, std::regex("PC MODE: P1 score=(\\d+) char=1 stage=1 high=1")))
      << printed;
  const std::string score = result[1];
  EXPECT_GT(std::stoi(score), 100) << "the slugs shot";
  ASSERT_EQ(j.session->screenState, kMenuScreen);
  ASSERT_EQ(j.f().pageId, Frontend::kNameEntry) << j.pageTexts();
  EXPECT_EQ(j.shown(score), 1) << j.pageTexts();

  for (const SDL_Keycode k : {SDLK_A, SDLK_C, SDLK_E, SDLK_RETURN}) j.key(k);
  j.pass(3);
  EXPECT_NE(text(out).find("PC MODE RANK: P1 name=ACE score=" + score + " char=1 stage=1 place="), std::string::npos)
      << text(out);
  ASSERT_EQ(j.f().pageId, Frontend::kHighScores) << j.pageTexts();
  EXPECT_EQ(j.f().rankingTable, 8) << "PC Mode's table";
  EXPECT_EQ(j.shown("ACE"), 1) << j.pageTexts();
  EXPECT_EQ(j.shown(score), 1) << j.pageTexts();
  EXPECT_EQ(j.shown("EARLY"), 9) << "the lowest earlier row gave way";
  EXPECT_EQ(j.shown("100"), 0) << j.pageTexts();
  EXPECT_NE(test::readAll(j.prefs.path() / "pcmode_scores.txt").find(score + " 1 0 ACE\n"), std::string::npos)
      << "the table's file keeps the row";
}

// An Arcade game from Chapter Select's chapter 4 played to its end: the
// chapter's end after the fight leads to the ending, and the score decides
// on the ranking's default rows (1000 down to 100 points). A player who
// shoots the fight's slugs before they reach him (one hit would end the
// game) wins the last place, and the name entry takes the letters he
// types; after the end screen the High Scores page shows the name with
// the score in that place, and the ranking file keeps it. A player who
// shoots none is hit, loses a life and every point, and gets no place.
TEST_F(ProgramJourneys, AnArcadeGamePlayedToItsEndPutsTheTypedNameInTheRanking) {
  const struct Case {
    const char* name;
    std::vector<std::string> settings;
    int shooting;        // passes the player shoots
    const char* ranked;  // the ranking's line
    bool placed;         // a place, and the name "ACE" typed for it
  } cases[] = {
      {"every slug shot, one life", {"startlives=1", "maxlives=1"}, 80, "[runtime] ranking: rank_insert P1 9 P2 -1",
       true},
      // Three lives, nine at most: a pair of the program's own, since these
      // regions hold no arcade table of lives for the arcade's pairs.
      {"no slug shot, three lives", {"startlives=3", "maxlives=9"}, 0, "[runtime] ranking: rank_insert P1 -1 P2 -1",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player j(out, err);
    j.shootableFight(true);
    std::vector<std::string> settings = c.settings;
    settings.push_back("charselect=0");
    ASSERT_NO_FATAL_FAILURE(j.open(settings));
    for (const char* step : {"Story Mode", "Chapter Select", "Chapter 4", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.session->screenState, kGameScreen);
    j.shootTheFight(c.shooting);
    for (int i = 0; i < 400 && !j.log.has("[runtime] the ending is over"); ++i) j.pass();
    EXPECT_EQ(j.log.count("[runtime] player 1 hit"), c.placed ? 0 : 1);
    EXPECT_EQ(j.log.count("[runtime] chapter 4 ended; the ending next"), 1);
    ASSERT_EQ(j.log.count(c.ranked), 1) << ::testing::PrintToString(j.log.lines());
    if (c.placed) {
      for (int i = 0; i < 10 && !j.log.has("[runtime] ranking: name entry"); ++i) j.pass();
      ASSERT_EQ(j.session->screenState, kGameScreen);
      for (const SDL_Keycode k : {SDLK_A, SDLK_C, SDLK_E, SDLK_RETURN}) j.key(k);
    }
    for (int i = 0; i < 100 && j.session->screenState == kGameScreen; ++i) j.pass();
    EXPECT_EQ(j.log.count("[runtime] ranking: name entry"), c.placed ? 1 : 0);
    EXPECT_EQ(j.log.count("[runtime] ranking: P1 place 10 \"ACE\""), c.placed ? 1 : 0)
        << ::testing::PrintToString(j.log.lines());
    ASSERT_EQ(j.session->screenState, kEndScreen);
    j.key(SDLK_SPACE);
    j.pass(3);
    ASSERT_EQ(j.session->screenState, kMenuScreen);
    for (const char* step : {"Extras", "The top 10 tables"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.f().pageId, Frontend::kHighScores) << j.pageTexts();
    EXPECT_EQ(j.f().rankingTable, 0) << "the arcade's table";
    EXPECT_EQ(j.shown("ACE"), c.placed ? 1 : 0) << j.pageTexts();
    EXPECT_EQ(j.shown("160"), c.placed ? 1 : 0) << "two slugs of 80 points:" << j.pageTexts();
    EXPECT_EQ(j.shown("VSK"), c.placed ? 9 : 10) << "the default row of 100 points gave way, or not";
    EXPECT_EQ(j.shown("100"), c.placed ? 0 : 1) << j.pageTexts();
    const std::filesystem::path file = j.prefs.path() / "ranking.bin";
    if (c.placed) {
      // The ranking file keeps the row: its tenth, "ACE" with 160 points.
      const std::string table = test::readAll(file);
      ASSERT_EQ(table.size(), 120u);
      EXPECT_EQ(table.substr(12 * 9, 4), std::string("ACE\0", 4));
      EXPECT_EQ(table.substr(12 * 9 + 8, 4), std::string("\xA0\0\0\0", 4));
    } else {
      EXPECT_FALSE(std::filesystem::exists(file)) << "no place, nothing saved";
    }
  }
}


// The two looks a journey that the looks take apart plays in.
const char* const kLooks[] = {"menustyle=0", "menustyle=1"};

// PC Mode for three players, seats 2 and 3 switched to the computer on the
// PC Mode page with no CPU level in the settings, then player 1 ready: the
// computer plays both seats, at Normal.
TEST_F(ProgramJourneys, SeatsSwitchedToTheComputerOnThePcModePageArePlayedByTheComputer) {
  const auto play = [&](const char* look) {
    SCOPED_TRACE(look);
    Player j(out, err);
    ASSERT_NO_FATAL_FAILURE(j.open({look, "p2bot=0", "p3bot=0"}));
    for (const char* step : {"Story Mode", "PC Mode", "3", "Start", "CPU", "CPU"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.f().pageId, Frontend::kPcMode) << j.pageTexts();
    EXPECT_EQ(j.shown("Player"), 2) << "seats 2 and 3 may go back to a person:" << j.pageTexts();
    ASSERT_NO_FATAL_FAILURE(j.act("Ready"));
    ASSERT_EQ(j.session->screenState, kGameScreen) << j.pageTexts();
    j.pass(5);
    EXPECT_TRUE(j.rt().pm_on());
    EXPECT_EQ(j.rt().cpuSeatMask, 6u);
    EXPECT_EQ(j.log.count("CPU players: seat 2 at level 2, seat 3 at level 2"), 1)
        << ::testing::PrintToString(j.log.lines());
  };
  for (const char* look : kLooks) play(look);
}

// PC Mode for two players after a command line that chose all four seats'
// characters: the page shows two seats, and seats 3 and 4 keep the
// command line's characters.
TEST_F(ProgramJourneys, ATwoSeatPcModePageKeepsTheEarlierCharactersOfSeats3And4) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}, {"--pc-char", "3,4,5,6"}));
  for (const char* step : {"Story Mode", "PC Mode", "2", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pcPanels, 2) << j.pageTexts();
  ASSERT_NO_FATAL_FAILURE(j.act("Start"));
  ASSERT_EQ(j.session->screenState, kGameScreen) << j.pageTexts();
  EXPECT_TRUE(j.rt().pm_on());
  const auto& characters = static_cast<const port::Game<A>&>(j.rt()).seatCharacters;
  EXPECT_EQ(characters[2], 5);
  EXPECT_EQ(characters[3], 6);
  EXPECT_EQ(j.rt().cpuSeatMask, 0u) << "no computer seats on a page of two";
}

// What the start check of an online pair compares: the hash of the game as
// it booted, here a Boss Mode game after a PC Mode game in which player 1
// took the next character and left by the pause menu, and the same Boss
// Mode game on a PC that played nothing before it.
TEST_F(ProgramJourneys, APcModeGamesPicksDoNotReachTheNextBossModeGame) {
  const std::vector<std::string> boss = {"More Modes", "Boss Mode", kBoss1, "Start"};
  const auto bootedBoss = [&](Player& j) {
    for (const std::string& step : boss) j.act(step);
    EXPECT_EQ(j.session->screenState, kGameScreen);
    EXPECT_EQ(j.rt().bossMode.id, 2);
  };
  std::uint64_t expected = 0;
  std::array<int, 4> characters{};
  {
    Player fresh(out, err);
    ASSERT_NO_FATAL_FAILURE(fresh.open());
    ASSERT_NO_FATAL_FAILURE(bootedBoss(fresh));
    expected = net::bootHash(fresh.rt());
    characters = static_cast<const port::Game<A>&>(fresh.rt()).seatCharacters;
  }

  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open());
  for (const char* step : {"Story Mode", "PC Mode", "1", "Start", "The next character", "Start"})
    ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  ASSERT_EQ(static_cast<const port::Game<A>&>(j.rt()).seatCharacters[0], 2) << "the pick played";
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(j.leave());
  ASSERT_NO_FATAL_FAILURE(bootedBoss(j));
  EXPECT_EQ(static_cast<const port::Game<A>&>(j.rt()).seatCharacters, characters);
  EXPECT_EQ(net::bootHash(j.rt()), expected) << "the two PCs' start check would differ";
}

// The host of an online game as this PC, its joiner, meets it at the
// online start: the host's settings are those of a PC left as it was
// installed, and its start check takes the game this PC booted.
struct OnlineHost : OnlineGame {
  int bootedChapter = -1;
  bool connect(const net::NetArgs&, net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(game::Runtime& rt, std::string&, int) override {
    bootedChapter = rt.mem.u8(A::kChapter);
    return true;
  }
  std::string finish(game::Runtime&, int) override { return ""; }
  void leave(int) override {}
  bool joiner() const override { return true; }
};

// Chapter Select 3 from the menus, whose start fails (the game files gone
// at Start, put back after it), then back to the menus from the setup
// window and an online game whose host plays chapter 1: the game that
// boots for the start check is the host's chapter 1.
TEST_F(ProgramJourneys, AFailedStartsChapterIsNotWhereTheNextOnlineGameStarts) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}));
  const std::filesystem::path program = j.regions.path() / "maincpu.bin", away = program.string() + ".away";
  for (const char* step : {"Story Mode", "Chapter Select", "Chapter 3"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  std::filesystem::rename(program, away);
  ASSERT_NO_FATAL_FAILURE(j.act("Start"));
  j.pass(2);
  ASSERT_EQ(j.session->screenState, kSetupScreen) << "the failed start";
  std::filesystem::rename(away, program);
  j.p.menuHooks.screens.enterFrontend();  // the setup window's Play
  j.session->screenState = kMenuScreen;
  j.pass(3);

  OnlineHost* host = nullptr;
  OnlineMenuHooks online;
  online.take = [&](net::Settings& settings) -> std::unique_ptr<OnlineGame> {
    settings = makeHostSettings(game::LaunchConfig{}, RunOptions{}, net::NetArgs{}, false, false);
    auto game = std::make_unique<OnlineHost>();
    host = game.get();
    return game;
  };
  ASSERT_TRUE(startOnlineGame(*j.l, online)) << ::testing::PrintToString(j.log.lines());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->bootedChapter, 0) << "the host's chapter 1";
  EXPECT_EQ(j.chapter(), 0);
}

// A windowed --scene-view run plays the scene in the cut-scene viewer; then
// Escape back to the main menu and Arcade: a plain game, which offers
// Chapter Retry.
TEST_F(ProgramJourneys, TheCommandLinesSceneIsOneViewerRunAndTheNextGameIsPlain) {
  Player j(out, err);
  j.openingScene();
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}, {"--scene-view", "1:0"}));
  ASSERT_NO_FATAL_FAILURE(j.watchTheOpeningScene());
  EXPECT_EQ(j.log.count("cut-scene viewer: Chapter 1 scene 00"), 1);
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(plainArcadeAfterTheViewer(j));
}

// The opening splash of one stage (pcsplash=0), ended by its time or by a
// key in the menus' first pass, in each look: with title=1 the boot's
// attract follows, and a key then shows the main menu with its song; with
// title=0 no attract follows, and the main menu plays its song. The log
// says where the splash's end went.
TEST_F(ProgramJourneys, TheSplashsEndByAKeyInTheFirstPassLeadsWhereItsEndByTimeDoes) {
  const struct Case {
    const char* name;
    const char* title;
    bool key;  // F3, a key the menus leave alone, waits for the menus' first pass
  } cases[] = {
      {"title=1, by its time", "title=1", false},
      {"title=1, a key in the first pass", "title=1", true},
      {"title=0, by its time", "title=0", false},
      {"title=0, a key in the first pass", "title=0", true},
  };
  const auto play = [&](const char* look, const Case& c) {
      SCOPED_TRACE(std::string(look) + ", " + c.name);
      Player j(out, err);
      PcSongs::program(j.pc.pc);
      ASSERT_NO_FATAL_FAILURE(PcSongs::tracks(j.pc.pc, "Music"));
      if (c.key) {
        SDL_Event press = test::keyDown(SDLK_F3);
        ASSERT_TRUE(SDL_PushEvent(&press)) << SDL_GetError();
      }
      ASSERT_NO_FATAL_FAILURE(j.open({look, c.title, "pcsplash=0", "sound=2", "music=1"}, {}, true));
      game::Audio& audio = *j.p.start.audio;
      const bool attract = c.title == std::string("title=1");
      for (int i = 0; i < 600 && j.session->screenState == kMenuScreen && j.f().splashStage >= 0; ++i) j.pass();
      j.pass(3);
      if (attract) {
        ASSERT_EQ(j.session->screenState, kGameScreen) << "the boot's attract";
        EXPECT_EQ(j.l->attractOrigin, 1);
        j.pass(5);
        EXPECT_EQ(j.rt().attractBegun, 1);
        audio.rowCounts.clear();
        j.key(SDLK_SPACE);
        j.pass(3);
      }
      ASSERT_EQ(j.session->screenState, kMenuScreen) << (attract ? "Space: the menus" : "no attract");
      EXPECT_EQ(j.f().pageId, Frontend::kMainMenu);
      // Where a splash showed, its end's line says where it went.
      const std::string splashEnd = "front end: the boot's splash is over -> ";
      EXPECT_EQ(j.log.count(splashEnd + "the attract"), attract ? 1 : 0)
          << ::testing::PrintToString(j.log.lines());
      EXPECT_EQ(j.log.count(splashEnd + "the main menu"), attract ? 0 : j.log.count(splashEnd));
      const std::map<int, std::uint64_t> songs = songsPlayed(audio);
      EXPECT_TRUE(songs.size() == 1 && songs.count(22)) << "Chapter 4's menu song: " << ::testing::PrintToString(songs);
      EXPECT_TRUE(audio.musicPlaying());
  };
  for (const char* look : kLooks)
    for (const Case& c : cases) play(look, c);
}

// The setup window's online group, on its Extras page (shown here by the
// switch that shows it whatever the files' check said). Its pages go back
// and close as the menus' form of them does: by Escape or by the group's
// Back line, the first page's Back closing them and leaving the Extras page
// as the window's own Back does. Left open on the Join page when the window
// hands over to the menus, they close with it and take nothing from the
// menus: the Cheat screen's code, typed with Control held, opens it.
TEST_F(ProgramJourneys, TheSetupWindowsOnlineGroupGoesBackClosesAndLeavesTheMenusTheirKeys) {
  const struct Case {
    const char* name;
    bool byEscape;  // else by the group's Back line
  } cases[] = {{"Escape", true}, {"the Back line", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player j(out, err);
    ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}));
    net::OnlineMenu& menu = *onlineMenuOf(*j.session);
    menu.args.lobby = "127.0.0.1:0";  // the Join page's network list on a port of its own
    test::ScopedEnvValue shown{"VESK_ONLINE_TEST", "1"};
    j.session->screenState = kSetupScreen;
    j.launcher.page = 2;  // Extras
    j.pass();
    ASSERT_TRUE(j.launcher.onlineGroupShown());
    const auto labels = [&j] {
      std::vector<std::string> out;
      for (const game::Launcher::ExtraLine& line : j.launcher.onlineRows()) out.push_back(line.label);
      return out;
    };
    const auto line = [&](const std::string& label) {
      const std::vector<std::string> all = labels();
      const auto at = std::find(all.begin(), all.end(), label);
      ASSERT_NE(at, all.end()) << label << ": " << ::testing::PrintToString(all);
      j.launcher.onlineAction(static_cast<int>(at - all.begin()));
      j.pass();
    };
    const auto back = [&] {
      if (c.byEscape)
        j.key(SDLK_ESCAPE);
      else
        ASSERT_NO_FATAL_FAILURE(line("Back"));
    };
    ASSERT_NO_FATAL_FAILURE(line("Join a Game"));
    const std::vector<std::string> join = labels();
    ASSERT_NO_FATAL_FAILURE(back());
    EXPECT_EQ(j.launcher.page, 2) << "the pages' Back, not the window's";
    ASSERT_TRUE(j.launcher.onlineGroupShown());
    const std::vector<std::string> first = labels();
    EXPECT_NE(first, join);
    EXPECT_EQ(first.front(), "Host a Game") << "the pages' first page";
    ASSERT_NO_FATAL_FAILURE(back());
    EXPECT_EQ(j.launcher.page, 1) << "the first page's Back leaves the Extras page";
    EXPECT_FALSE(j.launcher.onlineGroupShown());
    EXPECT_FALSE(onlineTextEvent(menu, test::keyDown(SDLK_ESCAPE))) << "the closed pages take no key";
    EXPECT_EQ(j.session->screenState, kSetupScreen);
  }

  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}));
  net::OnlineMenu& menu = *onlineMenuOf(*j.session);
  menu.args.lobby = "127.0.0.1:0";
  {
    test::ScopedEnvValue shown{"VESK_ONLINE_TEST", "1"};
    j.session->screenState = kSetupScreen;
    j.launcher.page = 2;
    j.pass();
    const std::vector<game::Launcher::ExtraLine> lines = j.launcher.onlineRows();
    ASSERT_GT(lines.size(), 1u);
    ASSERT_EQ(lines[1].label, "Join a Game");
    j.launcher.onlineAction(1);
    j.pass();
    ASSERT_EQ(menu.page, net::OnlineMenu::Page::Join);
  }
  ASSERT_TRUE(SDL_SetClipboardText("ZQXJWVKY"));
  j.session->screenState = kMenuScreen;  // as the setup window's Play hands over
  j.p.menuHooks.screens.enterFrontend();
  j.pass(3);
  ASSERT_NO_FATAL_FAILURE(j.act("^PLONKVET"));
  j.pass(3);
  EXPECT_GT(j.shown("Cheat"), 0) << "the Cheat screen's code was typed whole:" << j.pageTexts();
  EXPECT_EQ(menu.joinBox, "") << "the closed pages took no Ctrl+V";
  SDL_SetClipboardText("");
}

// The Creature Test page, opened by both codes: "View in Gallery" is
// offered for a body that a Gallery entry shows, by the entry's body type
// (body 91 is the golden frog's entry, not a "t91"), and opens the Gallery
// on that entry; for a body no entry shows it stays greyed and does
// nothing.
TEST_F(ProgramJourneys, TheCreatureTestPageOpensTheGalleryOnTheBodyItShows) {
  constexpr std::uint32_t kDisabled = 0x80000;
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open());
  for (const char* step : {"^PLONKVET", "^QUILTPAN", "Creature Test"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kCreatureTest) << j.pageTexts();
  const auto view = [&j] { return test::widgetWithText(j.f(), "View in Gallery"); };
  const game::Gallery& gallery = j.p.frontend.gallery.gallery;
  const struct {
    int body;
    bool offered;
  } bodies[] = {{93, false}, {92, false}, {91, true}};
  ASSERT_NE(view(), nullptr) << j.pageTexts();
  EXPECT_FALSE(view()->flags & kDisabled) << "body 0, the Kenfis of the Gallery";
  for (const auto& b : bodies) {
    ASSERT_NO_FATAL_FAILURE(j.act("last BO"));
    ASSERT_EQ(j.f().testBody, b.body);
    ASSERT_NE(view(), nullptr) << j.pageTexts();
    EXPECT_EQ((view()->flags & kDisabled) == 0, b.offered) << "body " << b.body;
    if (b.offered) continue;
    ASSERT_NO_FATAL_FAILURE(j.act("View in Gallery"));
    EXPECT_EQ(j.f().pageId, Frontend::kCreatureTest) << "body " << b.body << ": nothing opens";
    EXPECT_FALSE(gallery.isOpen);
  }
  ASSERT_NO_FATAL_FAILURE(j.act("View in Gallery"));
  ASSERT_EQ(j.f().pageId, Frontend::kGallery) << j.pageTexts();
  ASSERT_TRUE(gallery.isOpen);
  EXPECT_EQ(gallery.key(), "frog");
  EXPECT_EQ(j.f().galleryText().name, "Golden frog") << "the page shows the entry";
}

// Escape in the game until its pause menu shows.
void pauseTheGame(Player& j) {
  for (int i = 0; i < 50 && !j.l->pause.open; ++i) {
    j.key(SDLK_ESCAPE);
    j.pass(2);
  }
  ASSERT_TRUE(j.l->pause.open) << "the pause menu";
}

// The pause menu's Settings: the menus over the paused game.
void settingsOverThePause(Player& j) {
  ASSERT_NO_FATAL_FAILURE(pauseTheGame(j));
  j.key(SDLK_DOWN);
  j.key(SDLK_RETURN);  // Settings
  ASSERT_EQ(j.session->screenState, kMenuScreen);
  ASSERT_TRUE(j.l->overGame);
}
// The pause menu's Settings over the game, on a category's rows, and a
// click on its row `row`.
void clickedOverThePause(Player& j, const char* category, const char* row) {
  ASSERT_NO_FATAL_FAILURE(settingsOverThePause(j));
  j.pass(3);
  ASSERT_NO_FATAL_FAILURE(j.act(category));
  ASSERT_NO_FATAL_FAILURE(test::clickSettingsRow(j.f(), row, [&j](const SDL_Event& e) { j.send({e}); }));
}
// The settings' Back to the pause menu, then the game goes on.
void backToTheGame(Player& j) {
  j.key(SDLK_ESCAPE);  // the settings' Back
  for (int i = 0; i < 10 && j.session->screenState == kMenuScreen; ++i) j.pass();
  ASSERT_TRUE(j.l->pause.open) << "back on the pause menu";
  j.key(SDLK_ESCAPE);
  j.pass(2);
  ASSERT_FALSE(j.l->pause.open);
}

// An arcade game from the menus, its sound the board's (the sound images'
// program), with the music switch `music` ("music=0" or "music=1").
void boardGame(Player& j, const std::string& music) {
  soundImages(j.regions);
  ASSERT_NO_FATAL_FAILURE(j.open({"sound=1", music, "charselect=0"}));
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  ASSERT_TRUE(j.p.start.audio->boardOn) << "the game's sound is the board's";
}

// Music Off or On on the pause menu's settings, and back in the game.
void switchTheMusic(Player& j) {
  ASSERT_NO_FATAL_FAILURE(pauseTheGame(j));
  j.key(SDLK_DOWN);
  j.key(SDLK_RETURN);  // Settings
  ASSERT_EQ(j.session->screenState, kMenuScreen);
  j.pass(3);
  for (const char* step : {"Audio", "Music"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  j.key(SDLK_ESCAPE);  // the settings' Back
  for (int i = 0; i < 10 && j.session->screenState == kMenuScreen; ++i) j.pass();
  ASSERT_TRUE(j.l->pause.open) << "back on the pause menu";
  j.key(SDLK_ESCAPE);  // the pause menu closed: the game goes on
  j.pass(2);
  ASSERT_FALSE(j.l->pause.open);
}

// Music Off on the Audio page: the board plays no song, in the menus and
// in the game (the chapter's song is kept back, the game's other sounds go
// on); Music On plays the menus' song, after a start with the music off
// too, and in the game the chapter's song.
TEST_F(ProgramJourneys, MusicOffSendsTheBoardNoSongAndMusicOnPlaysThePagesSong) {
  {
    SCOPED_TRACE("the menus");
    Player j(out, err);
    soundImages(j.regions);
    ASSERT_NO_FATAL_FAILURE(j.open({"sound=2", "music=0"}));
    game::Audio& audio = *j.p.start.audio;
    j.pass(20);
    EXPECT_EQ(boardHeard(audio), 0.0f) << "the music is off";
    for (const char* step : {"Options", "Audio", "Music"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    j.pass(20);  // past the quarter second an arcade song waits
    constexpr std::uint32_t kMenuSong = 0xA0100E;  // MUSIC_STG4BOSS_3, the PC's menu song
    EXPECT_EQ(audio.codeCounts[kMenuSong], 1u) << "Music On: the menus' song";
    EXPECT_GT(boardHeard(audio), 0.0f) << "Music On: the menus' song";
    ASSERT_NO_FATAL_FAILURE(j.act("Music"));
    j.pass(20);
    EXPECT_EQ(boardHeard(audio), 0.0f) << "Music Off: no song";
    ASSERT_NO_FATAL_FAILURE(j.act("Music"));
    j.pass(20);
    EXPECT_GT(boardHeard(audio), 0.0f) << "Music On: the menus' song again";
  }
  {
    SCOPED_TRACE("the game");
    Player j(out, err);
    ASSERT_NO_FATAL_FAILURE(boardGame(j, "music=0"));
    game::Audio& audio = *j.p.start.audio;
    EXPECT_EQ(boardHeard(audio), 0.0f) << "the synthetic game plays nothing of its own";
    constexpr std::uint32_t kChapter1 = 0xA01001, kShot = 0xA01101;  // MUSIC_STG1, a sound of the game
    j.rt().sound_cue(kChapter1);
    j.pass(2);
    EXPECT_EQ(boardHeard(audio, 1.0), 0.0f) << "the chapter's song is kept back";
    j.rt().sound_cue(kShot);
    j.pass(2);
    EXPECT_GT(boardHeard(audio), 0.0f) << "the game's other sounds go on";
    EXPECT_EQ(boardHeard(audio, 1.0, 0.8), 0.0f) << "the sound's 1.23 s are over";
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    EXPECT_GT(boardHeard(audio, 1.0), 0.0f) << "Music On: the chapter's song";
  }
}

// Music Off in a game stops the board's song alone, by the board's own
// stop of its song (the command the game's name entry and attract send):
// a sound that plays goes on, for the board's program is not started again
// and runs on with what its memory holds. Music On plays again only a song
// that would still be playing: not one the game stopped, nor a piece
// played once that has ended.
TEST_F(ProgramJourneys, MusicOffInAGameStopsTheSongAloneAndMusicOnPlaysOnlyASongStillPlaying) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(boardGame(j, "music=1"));
  game::Audio& audio = *j.p.start.audio;
  // MUSIC_STG1, a sound of 1.23 s, the stop of the song, MUSIC_STGCLEAR.
  constexpr std::uint32_t kChapter1 = 0xA01001, kShot = 0xA01101, kSongStop = 0xA00002, kClear = 0xA01005;
  const auto game = [&j](std::uint32_t code) {
    j.rt().sound_cue(code);
    j.pass(2);  // the game's queue hands the board a command a frame
  };
  {
    SCOPED_TRACE("a song that plays");
    game(kChapter1);
    ASSERT_GT(boardHeard(audio), 0.0f);
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    EXPECT_EQ(boardHeard(audio, 1.0), 0.0f) << "Music Off: the song stopped";
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    EXPECT_GT(boardHeard(audio), 0.0f) << "Music On: the song again";
  }
  {
    SCOPED_TRACE("a sound over the song");
    game(kShot);
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    EXPECT_GT(boardHeard(audio), 0.0f) << "Music Off: the sound goes on";
    EXPECT_EQ(boardHeard(audio, 1.0, 0.8), 0.0f) << "the sound's 1.23 s are over and the song is stopped";
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    EXPECT_GT(boardHeard(audio), 0.0f) << "Music On: the song again";
  }
  {
    SCOPED_TRACE("a song the game stopped");
    game(kSongStop);
    ASSERT_EQ(boardHeard(audio, 1.0), 0.0f) << "the game stopped its song";
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    EXPECT_EQ(boardHeard(audio, 1.0), 0.0f) << "Music Off and On: no song comes back";
  }
  {
    SCOPED_TRACE("a piece played once");
    game(kClear);
    ASSERT_GT(boardHeard(audio), 0.0f);
    ASSERT_EQ(boardHeard(audio, 1.0, 0.8), 0.0f) << "its 1.23 s are over";
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    ASSERT_NO_FATAL_FAILURE(switchTheMusic(j));
    EXPECT_EQ(boardHeard(audio, 1.0), 0.0f) << "Music Off and On: the piece is not played again";
  }
}

// Whether the music plays: its place moves on in a block of the mixer.
bool musicHeard(game::Audio& audio) {
  double before = 0, after = 0, length = 0;
  int loops = 0, loopsAfter = 0;
  audio.musicTime(before, length, loops);
  std::vector<float> block(2 * 2048);
  audio.mix(block.data(), 2048);
  audio.musicTime(after, length, loopsAfter);
  return after != before || loopsAfter != loops;
}

SDL_Event windowEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// The Jukebox with the music off: a music row chosen there is an ask for
// that music, so it plays and is heard, the arcade's song on the board as
// the PC's CD track, and the page says "Playing" of what is heard; in
// both looks.
TEST_P(ProgramJourneysByLook, TheJukeboxPlaysTheMusicChosenThereWithTheMusicOff) {
  Player j(out, err);
  j.look = GetParam();
  PcSongs::program(j.pc.pc);
  ASSERT_NO_FATAL_FAILURE(PcSongs::tracks(j.pc.pc, "Music"));
  soundImages(j.regions);
  ASSERT_NO_FATAL_FAILURE(j.open({"sound=1", "music=0"}));
  game::Audio& audio = *j.p.start.audio;
  for (const char* step : {"Extras", "Jukebox"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.f().pageId, Frontend::kJukebox);
  // The status line the page shows once the row has started.
  const auto status = [&j] {
    for (int i = 0; i < 50 && j.pageTexts().find("[Starting: ") != std::string::npos; ++i) j.pass();
    const std::string texts = j.pageTexts();
    const std::size_t at = texts.find("[Playing: ");
    return at == std::string::npos ? texts : texts.substr(at + 1, texts.find(']', at) - at - 1);
  };
  {
    SCOPED_TRACE("the arcade's song");
    ASSERT_NE(j.pageTexts().find("[Sound: Arcade]"), std::string::npos) << j.pageTexts();
    j.key(SDLK_DOWN);    // Chapter 1, after the title's song
    j.key(SDLK_RETURN);  // Play
    EXPECT_TRUE(status().starts_with("Playing: Chapter 1 (0xA01001)")) << status();
    EXPECT_GT(boardHeard(audio), 0.0f) << "the board plays it";
  }
  {
    SCOPED_TRACE("the PC's CD track");
    j.key(SDLK_TAB);  // the PC's sounds, the same music chosen
    ASSERT_NE(j.pageTexts().find("[Sound: PC]"), std::string::npos) << j.pageTexts();
    j.key(SDLK_RETURN);
    EXPECT_TRUE(status().starts_with("Playing: Chapter 1 (Track 03)")) << status();
    EXPECT_TRUE(musicHeard(audio)) << "the mixer plays it";
  }
}

// The pause menu's Settings over a game whose song plays: the paused game
// stays silent under the settings, when the window loses and gains the
// focus and when the settings go back to the pause menu, until Continue.
TEST_F(ProgramJourneys, APausedGameStaysSilentUnderItsSettingsUntilItGoesOn) {
  Player j(out, err);
  PcSongs::program(j.pc.pc);
  ASSERT_NO_FATAL_FAILURE(PcSongs::tracks(j.pc.pc, "Music"));
  ASSERT_NO_FATAL_FAILURE(j.open({"sound=2", "charselect=0"}));
  game::Audio& audio = *j.p.start.audio;
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  j.rt().sound_cue(0xA01001);  // MUSIC_STG1, as the game's logic asks for it
  j.pass(2);
  ASSERT_TRUE(musicHeard(audio)) << "the chapter's song";
  ASSERT_NO_FATAL_FAILURE(pauseTheGame(j));
  EXPECT_FALSE(musicHeard(audio)) << "the pause";
  j.key(SDLK_DOWN);
  j.key(SDLK_RETURN);  // Settings
  ASSERT_EQ(j.session->screenState, kMenuScreen);
  ASSERT_TRUE(j.l->overGame);
  j.send({windowEvent(SDL_EVENT_WINDOW_FOCUS_LOST)});
  j.send({windowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED)});
  j.pass(2);
  EXPECT_FALSE(musicHeard(audio)) << "the focus back on the settings";
  j.send({windowEvent(SDL_EVENT_WINDOW_FOCUS_LOST)});
  j.key(SDLK_ESCAPE);  // the settings' Back
  for (int i = 0; i < 10 && j.session->screenState == kMenuScreen; ++i) j.pass();
  ASSERT_EQ(j.session->screenState, kGameScreen);
  ASSERT_TRUE(j.l->pause.open) << "back on the pause menu";
  EXPECT_FALSE(musicHeard(audio)) << "the pause menu again";
  j.key(SDLK_ESCAPE);  // the pause menu closed: the game goes on
  j.pass(2);
  ASSERT_FALSE(j.l->pause.open);
  EXPECT_TRUE(musicHeard(audio)) << "the game goes on";
}

// The menus prepare the first chapter's world ahead for the Start that may
// follow them, and the settings over a paused game prepare nothing: no
// Start follows them, and a world being prepared there would take the
// place of the one the game's next chapter needs. Back on the menus after
// the game, the next Start's world is prepared again.
TEST_F(ProgramJourneys, TheSettingsOverAPausedGamePrepareNoWorldAheadAsTheMenusDo) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0"}));
  j.p.frontend.pcPassed = true;  // the setup window's check passed the game files
  const std::string prepared = "view: chapter 1's world: preparing ahead";
  for (int i = 0; i < 10 && j.log.count(prepared) == 0; ++i) j.pass();
  ASSERT_EQ(j.log.count(prepared), 1) << "the menus' Start";
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  EXPECT_EQ(j.log.count("start: the view was prepared ahead"), 1);
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(settingsOverThePause(j));
  j.pass(10);
  ASSERT_TRUE(j.l->overGame);
  EXPECT_EQ(j.log.count(prepared), 1) << ::testing::PrintToString(j.log.lines());

  for (int i = 0; i < 10 && j.session->screenState == kMenuScreen; ++i) j.key(SDLK_ESCAPE);
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.key(SDLK_ESCAPE);  // the pause menu closed, then the game left by its Exit
  j.pass(2);
  ASSERT_NO_FATAL_FAILURE(j.leave());
  for (int i = 0; i < 10 && j.log.count(prepared) == 1; ++i) j.pass();
  EXPECT_EQ(j.log.count(prepared), 2) << "the menus after the game";
}

// The pause menu of a game that a CPU player plays, of a checkpoint run or
// of an input test lists Retry Chapter as any game's pause does, and it
// plays the chapter again (their game over restarts by itself: no one
// answers a choice). The input test plays on settings of its own, not the
// player's launcher.ini (its Chapter Retry comes from the command line),
// and its menus start the story by themselves.
TEST_F(ProgramJourneys, AnAutomatedGamesPauseMenuOffersRetryChapter) {
  const struct Case {
    const char* name;
    std::vector<std::string> args;  // "<file>": a file in the settings folder
    std::vector<const char*> steps;
  } cases[] = {
      {"the CPU player", {"--bot", "7"}, {"Story Mode", "Arcade", "Start"}},
      {"a checkpoint run", {"--checkpoints", "<file>"}, {"Story Mode", "Arcade", "Start"}},
      {"the input test", {"--chapter-retry", "--input-test", "<file>"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player j(out, err);
    std::vector<std::string> args = c.args;
    if (args.back() == "<file>") {
      args.back() = (j.prefs.path() / "test-file.txt").string();
      std::ofstream(args.back()) << "late event 999 100000\n";
    }
    ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0", "chapterretry=1"}, args));
    ASSERT_EQ(startVideo(j.p.start, *j.session), -1);  // start-up's CPU player and checkpoints
    for (const char* step : c.steps) ASSERT_NO_FATAL_FAILURE(j.act(step));
    for (int i = 0; i < 10 && j.session->screenState != kGameScreen; ++i) j.pass();
    ASSERT_EQ(j.session->screenState, kGameScreen);
    j.pass(5);
    ASSERT_NO_FATAL_FAILURE(pauseTheGame(j));
    const std::vector<std::string> lines = pauseLinesOf(j.l->pause);
    ASSERT_EQ(lines.end() - std::find(lines.begin(), lines.end(), "Retry Chapter"), 2)
        << "above Exit: " << ::testing::PrintToString(lines);
    const game::Runtime* first = &j.rt();
    for (const SDL_Keycode k : {SDLK_UP, SDLK_UP, SDLK_RETURN}) j.key(k);  // Exit, then Retry Chapter above it
    j.pass(2);
    EXPECT_NE(&j.rt(), first) << "the retry's new game";
    EXPECT_EQ(j.log.count("[runtime] Chapter Retry: chapter 1 again"), 1) << ::testing::PrintToString(j.log.lines());
  }
}

// The CPU player's game played well past its first frames, then the pause
// menu's Retry Chapter: the retried chapter counts its frames from 0 again,
// and the CPU player shoots in its first seconds as it did in the first
// game's, not only once the new game has run as long as the old one had.
TEST_F(ProgramJourneys, ACpuPlayerShootsFromTheStartOfAChapterRetriedFromThePause) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open({"charselect=0", "chapterretry=1"}, {"--bot", "7"}));
  ASSERT_EQ(startVideo(j.p.start, *j.session), -1);  // start-up's CPU player
  ASSERT_NE(j.session->bot, nullptr);
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  const CpuPlayer& bot = *j.session->bot;
  const game::Runtime* first = &j.rt();
  for (int i = 0; i < 2000 && j.rt().frameNumber <= 600 && &j.rt() == first; ++i) j.pass();
  ASSERT_EQ(&j.rt(), first) << "the first game went on";
  ASSERT_GT(j.rt().frameNumber, 600u);
  ASSERT_GT(bot.counters().shots, 0) << "the first game was shot at";

  ASSERT_NO_FATAL_FAILURE(pauseTheGame(j));
  for (const SDL_Keycode k : {SDLK_UP, SDLK_UP, SDLK_RETURN}) j.key(k);  // Exit, then Retry Chapter above it
  ASSERT_NE(&j.rt(), first) << "the retry's new game";
  ASSERT_EQ(j.log.count("[runtime] Chapter Retry: chapter 1 again"), 1);
  const game::Runtime* retried = &j.rt();
  const int before = bot.counters().shots;
  for (int i = 0; i < 400 && j.rt().frameNumber < 120 && &j.rt() == retried; ++i) j.pass();
  ASSERT_EQ(&j.rt(), retried);
  EXPECT_GT(bot.counters().shots, before)
      << "no shot in the retried game's first " << j.rt().frameNumber << " frames";
}

// The menus after a game that wrote its own settings into the running
// ones: a scene watched from the Scenes page (the viewer's four players,
// its models), and an online game joined to a host whose game has four
// players and the arcade's models. Back on the main menu of the remake look
// the background shows the models the menus show (the PC's), and the Cheat
// screen's Start opens the Character Select with the players page's count.
TEST_F(ProgramJourneys, AfterASceneOrAJoinedGameTheMenusShowTheirOwnModelsAndPlayerCount) {
  const struct Case {
    const char* name;
    bool scene;
  } cases[] = {{"a scene from the Scenes page", true}, {"a joined online game", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player j(out, err);
    if (c.scene)
      j.openingScene();
    else
      j.shootableFight();
    ASSERT_NO_FATAL_FAILURE(j.open({"menustyle=1", "models=1", "players=1", "livebg=2"}));
    j.p.frontend.pcPassed = true;  // the setup window's check passed the PC files
    const LiveBackground* bg = liveBackgroundOf(*j.session);
    ASSERT_NE(bg, nullptr);
    const std::string pcKey = j.pc.dir + "|";
    j.pass();
    ASSERT_TRUE(bg->liveKey().starts_with(pcKey)) << bg->liveKey();
    const std::string arcadeRun = "live attract: loading (arcade models)";
    const int arcadeRuns = j.log.count(arcadeRun);  // the first frame's, before the check passed
    if (c.scene) {
      for (const char* step : {"Extras", "Gallery", "Cut-scenes"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
      ASSERT_EQ(j.f().pageId, Frontend::kScenes);
      ASSERT_NO_FATAL_FAILURE(j.act("Play"));
      ASSERT_NO_FATAL_FAILURE(j.watchTheOpeningScene());
      EXPECT_EQ(j.p.start.settings.players, 4) << "the viewer's own";
    } else {
      OnlineMenuHooks online;
      online.take = [](net::Settings& settings) -> std::unique_ptr<OnlineGame> {
        game::LaunchConfig host;
        host.players = 4;
        host.models = 0;
        settings = makeHostSettings(host, RunOptions{}, net::NetArgs{}, false, false);
        return std::make_unique<OnlineHost>();
      };
      ASSERT_TRUE(startOnlineGame(*j.l, online)) << ::testing::PrintToString(j.log.lines());
      j.session->screenState = kGameScreen;  // as the online pages' start goes on
      EXPECT_EQ(j.p.start.settings.players, 4) << "the host's";
      // Its pause opens once the shots are live.
      for (int i = 0; i < 400 && j.rt().mem.u32(A::kShotsLive) == 0; ++i) j.pass();
      ASSERT_NO_FATAL_FAILURE(j.leave());
    }
    // Escape: the viewer goes back to the Scenes page, the page to the
    // main menu.
    for (int i = 0; i < 4 && !(j.session->screenState == kMenuScreen && j.f().pageId == Frontend::kMainMenu); ++i) {
      j.key(SDLK_ESCAPE);
      j.pass(3);
    }
    ASSERT_EQ(j.f().pageId, Frontend::kMainMenu) << j.pageTexts();
    j.pass(2);
    EXPECT_TRUE(bg->liveKey().starts_with(pcKey)) << bg->liveKey();
    EXPECT_EQ(j.log.count(arcadeRun), arcadeRuns) << ::testing::PrintToString(j.log.lines());

    for (const char* step : {"^PLONKVET", "Cheat", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.f().pageId, Frontend::kPcMode) << "the Character Select:" << j.pageTexts();
    int seats = 0;
    for (int seat = 1; seat <= 4; ++seat) seats += j.shown("The next character for player " + std::to_string(seat));
    EXPECT_EQ(seats, 1) << "the players page's count";
  }
}

// An Arcade game from the menus on the launcher.ini lines `settings`, and
// over its pause the row `row` of a category clicked.
void changedOverThePause(Player& j, const std::vector<std::string>& settings, const char* category,
                         const char* row) {
  ASSERT_NO_FATAL_FAILURE(j.open(settings));
  for (const char* step : {"Story Mode", "Arcade", "Start"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->screenState, kGameScreen);
  j.pass(5);
  ASSERT_NO_FATAL_FAILURE(clickedOverThePause(j, category, row));
}

// Over a paused game the Light Gun page's rows change the next game's
// settings; the menus draw the light-gun border their rows show at once
// (Light Gun Type Sinden with Gun Border on Auto and a light gun in play:
// "Auto (On)"), and the Menu Gamma chosen there, at once and after the game.
TEST_F(ProgramJourneys, OverAPausedGameTheMenusDrawTheBorderAndTheGammaTheirRowsShow) {
  const util::AtExit plainGamma([] { setGamma100(100); });
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(changedOverThePause(j, {"charselect=0", "p2input=3"}, "Controls", "Light Gun Type"));
  const auto row = std::find_if(j.f().rows.begin(), j.f().rows.end(),
                                [](const Frontend::Extra& r) { return r.label == "Gun Border"; });
  ASSERT_NE(row, j.f().rows.end());
  ASSERT_TRUE(row->value);
  EXPECT_EQ(row->value(), "Auto (On)");
  j.pass(2);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  const std::vector<std::uint8_t> shown = Renderer::readBack(kW, kH);
  const int b = game::gunBorderPx(j.session->setupSettings, kH);
  ASSERT_GE(b, 2);
  const auto white = [&shown](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 3;
    return shown[i] == 255 && shown[i + 1] == 255 && shown[i + 2] == 255;
  };
  for (const auto& [x, y] : {std::pair{b / 2, kH / 2}, std::pair{kW / 2, b / 2}, std::pair{kW - 1 - b / 2, kH / 3},
                             std::pair{kW / 3, kH - 1 - b / 2}})
    EXPECT_TRUE(white(x, y)) << "the border at " << x << "," << y;
  ASSERT_NO_FATAL_FAILURE(backToTheGame(j));
  EXPECT_EQ(j.p.start.settings.guntype, 0) << "the game plays on with its own";

  ASSERT_NO_FATAL_FAILURE(clickedOverThePause(j, "Video", "Menu Gamma"));
  j.pass(2);
  EXPECT_EQ(gamma100(), 105) << "the menus over the paused game";
  ASSERT_NO_FATAL_FAILURE(backToTheGame(j));
  ASSERT_NO_FATAL_FAILURE(j.leave());
  j.pass(2);
  EXPECT_EQ(gamma100(), 105) << "the menus after the game";
}

// Over a paused game the Video page's Menu Frame Rate paces the menus at
// once, and its help and Menu Gamma's say nothing of the next game: both
// are the menus' own.
TEST_F(ProgramJourneys, OverAPausedGameTheMenuFrameRateAndGammaAreTheMenusAtOnce) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(changedOverThePause(j, {"charselect=0"}, "Video", "Menu Frame Rate"));
  ASSERT_EQ(j.session->setupSettings.menufps, 30);
  j.pass(2);
  ASSERT_TRUE(j.l->overGame);
  EXPECT_GT(j.log.count("menu frame rate: 30 fps (set; "), 0) << ::testing::PrintToString(j.log.lines());
  const std::string nextGame = " (In a game: from the next game.)";
  const auto helpOf = [&j](const std::string& label) {
    const auto row = std::find_if(j.f().rows.begin(), j.f().rows.end(),
                                  [&label](const Frontend::Extra& r) { return r.label == label; });
    return row == j.f().rows.end() ? std::string("(no row)") : row->help;
  };
  EXPECT_NE(helpOf("Models").find(nextGame), std::string::npos) << "the rows of a paused game";
  for (const char* label : {"Menu Frame Rate", "Menu Gamma"})
    EXPECT_EQ(helpOf(label).find(nextGame), std::string::npos) << label << ": " << helpOf(label);
}

// VESK_REC records the menus by pass, and its quit count ends a run that
// stays in them.
TEST_F(ProgramJourneys, TheRecordingTakesTheMenusAndItsQuitCountEndsTheRun) {
  test::TempDir rec;
  const test::ScopedEnvValue folder{"VESK_REC", rec.path().c_str()}, every{"VESK_REC_EVERY", "1"},
      quit{"VESK_REC_QUIT", "4"};
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(j.open());
  for (int i = 0; i < 10 && j.l->running; ++i) {
    j.l->tests.writer.finish();
    j.pass();
  }
  j.l->tests.writer.finish();
  EXPECT_FALSE(j.l->running);
  EXPECT_EQ(j.session->screenState, kMenuScreen);
  int pictures = 0;
  for (const auto& e : std::filesystem::directory_iterator(rec.path()))
    pictures += e.path().filename().string().starts_with("m");
  EXPECT_EQ(pictures, 4);
}

// Title / Attract turned off over a paused game: back on the main menu
// after the game, idle past the attract's 30 s, the menus stay.
TEST_F(ProgramJourneys, TheTitleTurnedOffOverAPausedGameKeepsTheIdleMainMenuFromTheAttract) {
  Player j(out, err);
  ASSERT_NO_FATAL_FAILURE(changedOverThePause(j, {"charselect=0", "title=1"}, "Gameplay", "Title / Attract"));
  ASSERT_EQ(j.session->setupSettings.title, 0);
  ASSERT_NO_FATAL_FAILURE(backToTheGame(j));
  ASSERT_NO_FATAL_FAILURE(j.leave());
  j.pass(3);
  ASSERT_EQ(j.f().pageId, Frontend::kMainMenu) << j.pageTexts();
  j.clock.t += 31'000'000'000ULL;  // the player away from the menus
  for (int i = 0; i < 10 && j.log.count("front end: idle on the main menu") == 0; ++i) j.pass();
  EXPECT_EQ(j.log.count("front end: idle on the main menu -> the attract"), 1)
      << ::testing::PrintToString(j.log.lines());
  EXPECT_FALSE(j.log.has("front end: the attract (a key or a click: the main menu)"));
  EXPECT_EQ(j.session->screenState, kMenuScreen);
}

// An actor picked for a role on the Scenes page is kept in launcher.ini for
// the next run; with a cast from the command line (--cast) the page plays
// that cast and keeps nothing.
TEST_F(ProgramJourneys, AnActorPickedOnTheScenesPageIsKeptUnlessTheCommandLineGaveTheCast) {
  const struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* kept;
  } cases[] = {{"the kept cast", {}, "scenecast=r1,tamsel,p3,p4"},
               {"--cast tamsel", {"--cast", "tamsel"}, "scenecast=r1,g,p3,p4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player j(out, err);
    // The small font's letters, which the roles are written in, so that a
    // click finds them.
    for (int n = 890; n <= 984; ++n) j.pc.sprite(n, 6, 12, 1);
    j.pc.write();
    ASSERT_NO_FATAL_FAILURE(j.open({"scenecast=r1,g,p3,p4"}, c.args));
    for (const char* step : {"Extras", "Gallery", "Cut-scenes", "G's part", "Tamsel"})
      ASSERT_NO_FATAL_FAILURE(j.act(step));
    ASSERT_EQ(j.f().pageId, Frontend::kScenes);
    std::ifstream ini(j.prefs.path() / "launcher.ini");
    std::string line, kept;
    while (std::getline(ini, line))
      if (line.starts_with("scenecast=")) kept = line;
    EXPECT_EQ(kept, c.kept);
  }
}

// The live background's files are named by the identity it shows: after a
// change to Mixed Models on the Video page they carry the mix's tag, so the
// marker of the PC models' slides taken neither stops the mix's capture
// run nor is any PC models' file written.
TEST_F(ProgramJourneys, AChangeToMixedModelsGivesTheBackgroundsFilesTheMixsTag) {
  Player j(out, err);
  const std::filesystem::path pcDone = j.prefs.path() / "menu_backdrop_pc_0_slides.done";
  std::ofstream(pcDone) << "taken\n";
  ASSERT_NO_FATAL_FAILURE(j.open({"menustyle=1", "models=1", "livebg=2"}));
  j.p.frontend.pcPassed = true;  // the setup window's check passed the PC files
  j.pass();
  const LiveBackground& bg = *liveBackgroundOf(*j.session);
  ASSERT_EQ(bg.liveKey(), j.pc.dir + "|0");
  EXPECT_FALSE(bg.captureRun()) << "the PC models' slides were taken";
  for (const char* step : {"Options", "Video", "Models", "Mixed"}) ASSERT_NO_FATAL_FAILURE(j.act(step));
  ASSERT_EQ(j.session->setupSettings.models, 2) << "Mixed";
  j.pass();
  EXPECT_EQ(bg.liveKey(), j.pc.dir + "|0_mix0");
  EXPECT_TRUE(bg.captureRun()) << "the mix's slides are not taken yet";
  for (int i = 0; i < 300 && (bg.loading() || bg.captureRun()); ++i) j.pass();
  std::vector<std::string> written;
  for (const auto& file : std::filesystem::directory_iterator(j.prefs.path())) {
    const std::string name = file.path().filename().string();
    if (name.starts_with("menu_backdrop_") && file.path() != pcDone) written.push_back(name);
  }
  for (const std::string& name : written) EXPECT_TRUE(name.starts_with("menu_backdrop_pc_mix0_0")) << name;
  std::ifstream done(pcDone);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(done), {}), "taken\n");
}

}  // namespace
}  // namespace vesk

// The start-up after the command line, run in the test process over a
// settings folder of its own: the settings with the command line laid over
// them, the read-only rule of test runs, the comparison replay's frame
// count, and the command-line online game's failure over a stand-in.
#include "src/start/startup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/menu_hooks.h"
#include "game/menu_pages/menu_pages.h"
#include "game/menu_pages/quest_menus.h"
#include "game/runtime/diff_replay.h"
#include "src/start/world_choices.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "util/restore.h"

namespace {

using vesk::RunOptions;
using vesk::Startup;
using vesk::game::LaunchConfig;
using vesk::test::TempDir;

// Four bytes, lowest first, as the replay file wants them: 1001 is 0x3E9 and becomes E9 03 00 00.
// The multiplication binds tighter than the shift, so i = 1 shifts by 8 bits.
std::string le(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> 8 * i);
  return s;
}

// A settings folder with a launcher.ini; the start-up runs to its end of
// settling.
struct StartupTest : vesk::test::EntryFixture {
  TempDir root;

  void SetUp() override {
    // Static, so a test run before this one may have left it set; SetUp and TearDown both clear
    // it.
    LaunchConfig::readOnly = false;
    // Start and maximum share one number in the ini. It is built by the game's own function, so
    // the test does not depend on how they are packed.
    const int lives = vesk::game::livesCode(2, 5);
    prefs.write("launcher.ini", "arcade=/roms/set.zip\npc=/games/pc\nsubtitlesize=150\n"
                                "gamespeed=1\nfullscreen=1\nmenustyle=1\nlivebg=0\nplayers=3\n"
                                "lives=" + std::to_string(lives) + "\n");
  }
  void TearDown() override { LaunchConfig::readOnly = false; }

  // The start-up's exit code through settling, -1 when it goes on.
  int start(std::vector<std::string> args) {
    // The temporary root comes first on each command line, so the data folders searched are the
    // test's own.
    args.insert(args.begin(), {"--root", root.path().string()});
    if (const int code = parse(args); code >= 0) return code;
    if (const int code = vesk::prepareFolders(*s); code >= 0) return code;
    return vesk::settle(*s);
  }
};

// The ini gives 150, 1 and 3, and each row changes at most one of them. A subtitle size outside
// the range is brought to its edge, 10 to 25 and 1000 to 400, while 0 counts as not given and
// leaves the saved 150.
TEST_F(StartupTest, CommandLineValuesOverTheSettings) {
  const struct {
    std::vector<std::string> args;
    int subtitleSize, gameSpeed, players;
  } kCases[] = {
      {{}, 150, 1, 3},
      {{"--subtitle-size", "10"}, 25, 1, 3},
      {{"--subtitle-size", "1000"}, 400, 1, 3},
      {{"--subtitle-size", "0"}, 150, 1, 3},
      {{"--game-speed", "auto"}, 150, -1, 3},
      {{"--players", "2"}, 150, 1, 2},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(start(c.args), -1);
    const std::string what = testing::PrintToString(c.args);
    EXPECT_EQ(s->settings.subtitlesize, c.subtitleSize) << what;
    EXPECT_EQ(s->settings.gamespeed, c.gameSpeed) << what;
    EXPECT_EQ(s->settings.players, c.players) << what;
    EXPECT_TRUE(s->settingsRead);
  }
}

// The saved pair is 2 of at most 5. Starting with 7 lifts the maximum to 7, because the start may
// not exceed it. When both options clash, as with 6 and 4, the start wins and the result is 6 and
// 6.
TEST_F(StartupTest, StartLivesSetTheStartAndRaiseTheMostWhenLower) {
  const struct {
    std::vector<std::string> args;
    int start, most;
  } kCases[] = {
      {{}, 2, 5},
      {{"--start-lives", "3"}, 3, 5},
      {{"--start-lives", "7"}, 7, 7},
      {{"--max-lives", "4"}, 2, 4},
      {{"--start-lives", "6", "--max-lives", "4"}, 6, 6},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(start(c.args), -1);
    const vesk::game::LivesPair lives = vesk::game::livesOf(s->settings.lives);
    EXPECT_EQ(lives.start, c.start) << testing::PrintToString(c.args);
    EXPECT_EQ(lives.most, c.most) << testing::PrintToString(c.args);
  }
}

// Safe Mode has to win over the --fullscreen beside it and over the ini's fullscreen=1 and
// livebg=0; otherwise the settings that kept the game from starting would stay in force.
TEST_F(StartupTest, SafeModeStartsInAWindowOf1280By720AndSaysSo) {
  vesk::test::LogCapture log;
  ASSERT_EQ(start({"--safe-mode", "--fullscreen"}), -1);
  EXPECT_FALSE(run.fullscreen);
  EXPECT_EQ(s->settings.fullscreen, 0);
  EXPECT_EQ(s->settings.resolution_window, (vesk::util::Size{1280, 720}));
  EXPECT_EQ(s->settings.livebg, 2);
  EXPECT_EQ(s->settings.menufps, 60);
  EXPECT_EQ(s->settings.vsync, 1);
  EXPECT_TRUE(log.has("Safe Mode: a 1280 x 720 window, Live Background Off, menus at 60 fps, "
                      "vsync on, no CRT filter, no texture packs"));
}

// Both are known before the tools that draw the menus (the front-end shot,
// the language shots) run, not only once the menus are built.
TEST_F(StartupTest, TheFrontEndTakesTheWordmarkAndPromptIconsFoundInTheDataFolders) {
  using vesk::game::Frontend;
  // First a start with nothing to find, which must leave both names empty; the files are written
  // only afterwards.
  ASSERT_EQ(start({}), -1);
  EXPECT_EQ(Frontend::wordmarkFile, "");
  EXPECT_EQ(Frontend::promptIconDir, "");
  const std::string mark = root.write("data/ui/ossuvane_wordmark.png", "picture");
  // The picture lies three folders below the one expected as the result: the front end is told the
  // common prompts folder, not one icon set.
  root.write("data/ui/prompts/plume/ps5/PS5_Cross.png", "picture");
  ASSERT_EQ(start({}), -1);
  EXPECT_EQ(Frontend::wordmarkFile, mark);
  EXPECT_EQ(Frontend::promptIconDir, root.path().string() + "/data/ui/prompts");
  // Static members outlive the test, while the temporary folder they name does not.
  Frontend::wordmarkFile.clear();
  Frontend::promptIconDir.clear();
}

// The expected value starts from the defaults, so any other line of the ini that came through,
// such as players=3, would make the comparison fail.
TEST_F(StartupTest, TheInputTestKeepsOnlyTheDataPathsAndThePathBase) {
  ASSERT_EQ(start({"--input-test", "keys.txt"}), -1);
  LaunchConfig expected;
  expected.arcade = "/roms/set.zip";
  expected.pc = "/games/pc";
  // Taken from the result itself, since it depends on where the run lies; its value is therefore
  // not tested here.
  expected.baseFolder = s->settings.baseFolder;
  expected.menustyle = 0;
  expected.livebg = 1;
  EXPECT_EQ(s->settings, expected);
  EXPECT_TRUE(LaunchConfig::readOnly);
}

// One log spans both starts. English needs no file and says nothing, so the single line counted at
// the end belongs to the unknown code, which is no reason to stop the run.
TEST_F(StartupTest, EnglishActivatesNothingAndLogsNothing) {
  vesk::test::LogCapture log;
  ASSERT_EQ(start({"--lang", "en"}), -1);
  EXPECT_EQ(log.count("language"), 0);
  ASSERT_EQ(start({"--lang", "xx"}), -1);
  EXPECT_EQ(log.count("language xx: "), 1) << "a code without a file stays English and says so";
}

// Automated runs must not change a player's settings, unless VESK_PREF_DIR gives them a folder of
// their own. The first two rows differ in just that. The last one changes a setting for a normal
// run, which may still save.
TEST_F(StartupTest, TestRunsWithoutASettingsFolderOfTheirOwnAreReadOnly) {
  const struct {
    std::vector<std::string> args;
    bool prefDir, readOnly;
  } kCases[] = {
      {{"--frames", "10"}, false, true},
      {{"--frames", "10"}, true, false},
      {{"--input-test", "keys.txt"}, false, true},
      {{"--frontend-shot", "a.png"}, false, true},
      {{"--shot-at", "300"}, false, true},
      {{"--auto-start"}, false, true},
      {{"--players", "2"}, false, false},
  };
  for (const auto& c : kCases) {
    LaunchConfig::readOnly = false;
    ASSERT_EQ(start(c.args), -1);
    // The folder is settled; only the rule's reading of the variable changes.
    if (!c.prefDir) unsetenv("VESK_PREF_DIR");
    // The start above was settled with the variable set and may have left the flag either way;
    // from false, only the second settle() can raise it.
    LaunchConfig::readOnly = false;
    // With the variable gone, the folder is named directly, so that settle() keeps to the
    // temporary one.
    s->settingsFolder = vesk::test::folderOf(prefs);
    vesk::settle(*s);
    // Set again before the next row, whose start needs it.
    setenv("VESK_PREF_DIR", prefs.path().c_str(), 1);
    EXPECT_EQ(LaunchConfig::readOnly, c.readOnly) << testing::PrintToString(c.args) << c.prefDir;
  }
}

// Runs one and three share a reason, with another between them. The line is expected again in the
// third, so a reason already given must not stay silent once a different one has been in force.
TEST_F(StartupTest, ASaveThatTheRunRefusesNamesItsReason) {
  vesk::test::LogCapture log;
  const std::string ini = vesk::test::readAll(prefs.file("launcher.ini"));
  // A test run without a settings folder of its own, then the input test
  // with one, then the first again: each refused save says why.
  const struct {
    std::vector<std::string> args;
    bool prefDir;
    const char* why;
  } kRuns[] = {
      {{"--frames", "10"}, false, "a test run without VESK_PREF_DIR: the player's settings stay as they are"},
      {{"--input-test", "keys.txt"}, true,
       "the input test changes the settings as it goes: the player's settings stay as they are"},
      {{"--frames", "10"}, false, "a test run without VESK_PREF_DIR: the player's settings stay as they are"},
  };
  for (std::size_t i = 0; i < std::size(kRuns); ++i) {
    const auto& c = kRuns[i];
    ASSERT_EQ(start(c.args), -1);
    if (!c.prefDir) {
      // Settled again without the variable, in the same folder.
      unsetenv("VESK_PREF_DIR");
      s->settingsFolder = vesk::test::folderOf(prefs);
      vesk::settle(*s);
      setenv("VESK_PREF_DIR", prefs.path().c_str(), 1);
    }
    ASSERT_TRUE(LaunchConfig::readOnly);
    // After the start, so that only what save() says is counted.
    log.clear();
    s->settings.save(prefs.file("launcher.ini"));
    // The first run's line may have been said by an earlier test.
    if (i > 0) {
      EXPECT_EQ(log.count(std::string("launcher.ini not written (") + c.why + ")"), 1) << c.args[0];
    }
    EXPECT_EQ(vesk::test::readAll(prefs.file("launcher.ini")), ini);
    LaunchConfig::readOnly = false;
  }
}

// The scores of a run without a player would fill the lists with nameless entries, so the paths
// stay empty, which means no file. VESK_BOSS_NAME brings back the boss times but not the survival
// scores; an ordinary run has those as well.
TEST_F(StartupTest, HeadlessRunsKeepScoreFilesOnlyForANamedPlayer) {
  ASSERT_EQ(start({"--frames", "10"}), -1);
  EXPECT_EQ(s->bossTimesFile, "");
  EXPECT_EQ(s->pmScoresFile, "");
  setenv("VESK_BOSS_NAME", "ANN", 1);
  run = RunOptions{};
  ASSERT_EQ(start({"--frames", "10"}), -1);
  unsetenv("VESK_BOSS_NAME");
  EXPECT_EQ(s->bossTimesFile, vesk::test::folderOf(prefs) + "bosstimes.cfg");
  EXPECT_EQ(s->survivalScoresFile, "");
  run = RunOptions{};
  ASSERT_EQ(start({}), -1);
  EXPECT_EQ(s->survivalScoresFile, vesk::test::folderOf(prefs) + "survival_scores.txt");
}

// The smaller number wins: 10000 asked of 500 recorded gives 500, 100 gives 100, and with no count
// the whole recording is played.
TEST_F(StartupTest, AComparisonReplayCutsTheFrameCountToItsLength) {
  std::string inputs = "VESKINP1";
  // One record is the tag, the arcade's frame number and two words of input, 16 bytes. Frame 1
  // carries the number 1001 and frame 500 carries 1500, the range printed at the end.
  for (std::uint32_t f = 1; f <= 500; ++f) inputs += "INPT" + le(1000 + f) + le(0) + le(0);
  root.write("replay/inputs.bin", inputs);
  root.write("tools/state_map.tsv", "mode\t51F494\t4\n");
  const std::string folder = root.file("replay");
  const struct {
    std::vector<std::string> frames;
    long long expected;
  } kCases[] = {{{"--frames", "10000"}, 500}, {{"--frames", "100"}, 100}, {{}, 500}};
  for (const auto& c : kCases) {
    // The snapshot named here must lose to the one in the replay folder, because the recorded
    // inputs fit only the state they started from.
    std::vector<std::string> args = {"--diff-replay", folder, "--snapshot", "elsewhere.bin"};
    args.insert(args.end(), c.frames.begin(), c.frames.end());
    ASSERT_EQ(start(args), -1) << text(err);
    EXPECT_EQ(run.frames, c.expected);
    EXPECT_EQ(run.snapshot, folder + "/snapshot.bin");
    EXPECT_FALSE(run.chapterStart);
    EXPECT_TRUE(s->strict);
    EXPECT_EQ(s->settings.cuts, 0);
  }
  EXPECT_NE(text(out).find("diff replay: arcade frames 1001..1500\n"), std::string::npos);

  // Back to the defaults, so nothing from the replays above can count in the failing start.
  run = RunOptions{};
  ASSERT_EQ(start({"--diff-replay", root.file("none")}), 1);
  EXPECT_EQ(text(err), "--diff-replay: " + root.file("none") + "/inputs.bin: missing or not VESKINP1\n");
}

// An online game that fails to connect with a given reason.
struct FailingGame : vesk::OnlineGame {
  std::string reason;
  vesk::net::NetArgs seen;
  // No real time-out is negative, so this value shows that connect() was not reached.
  int timeout = -1;
  bool connect(const vesk::net::NetArgs& args, vesk::net::Settings&, std::string& why,
               int seconds) override {
    // The arguments are noted before the failure, so a test can check what was asked for although
    // nothing was connected.
    seen = args;
    timeout = seconds;
    why = reason;
    return false;
  }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return false; }
  std::string finish(vesk::game::Runtime&, int) override { return {}; }
  void leave(int) override {}
};

// An online game that connects: the host keeps the record it was given to
// send, a joiner receives the one it holds.
struct ConnectingGame : vesk::OnlineGame {
  vesk::net::Settings host;
  // Where a host's record goes. A test that hosts has to set it to a variable of its own, as
  // connect() writes through it; a joiner never touches it.
  vesk::net::Settings* sent = nullptr;
  vesk::net::NetArgs seen;
  bool connect(const vesk::net::NetArgs& args, vesk::net::Settings& settings, std::string&,
               int) override {
    seen = args;
    // A host address in the arguments makes this the sending side. For a joiner the caller's
    // record is overwritten, which is how the host's settings reach the start-up.
    if (!args.host.empty()) *sent = settings;
    else settings = host;
    return true;
  }
  // A plain game for two. The fifth value is the survival arena, counted from 1 with 0 for none,
  // and the list at the end holds PC Mode's characters, empty outside that mode.
  Session played{2, 50, 50, 1, 0, {}};
  Session session() const override { return played; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return {}; }
  void leave(int) override {}
};

// A host's game that shows its code where the program lets it.
struct ShowingGame : ConnectingGame {
  bool connect(const vesk::net::NetArgs& args, vesk::net::Settings& settings, std::string& reason,
               int timeout) override {
    // The start-up sets this callback only where the code may be seen, so an empty one is the
    // normal case for output sent to a file.
    if (console) console("password ABCD-EFGH; join code XYZ");
    return ConnectingGame::connect(args, settings, reason, timeout);
  }
};

// A console host's code goes to a terminal, where its player sees it;
// output sent on to a file is a log and gets no code.
TEST_F(StartupTest, AConsoleHostShowsItsCodeOnATerminalOnly) {
  // A pseudo-terminal: what the program writes to the other end can be read here. O_NOCTTY keeps
  // it from becoming the test process's controlling terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::FILE* terminal = std::fopen(ptsname(master), "w");
  ASSERT_NE(terminal, nullptr);
  vesk::net::Settings sent;
  hooks.onlineGame = [&] {
    auto g = std::make_unique<ShowingGame>();
    g->sent = &sent;
    return g;
  };
  ASSERT_EQ(start({"--frames", "100", "--host", "0.0.0.0"}), -1);
  clearStreams();
  ASSERT_EQ(vesk::connectOnline(*s), -1);
  // The fixture's output is no terminal, so the password must not turn up in it.
  EXPECT_EQ(text(out).find("ABCD-EFGH"), std::string::npos) << text(out);

  ASSERT_EQ(start({"--frames", "100", "--host", "0.0.0.0"}), -1);
  s->out = terminal;
  ASSERT_EQ(vesk::connectOnline(*s), -1);
  std::string seen;
  char buffer[256];
  // The text may arrive in pieces, so reading goes on until its last word is there. Each wait ends
  // after 5 seconds, so a missing code fails the test instead of hanging it.
  pollfd p{master, POLLIN, 0};
  while (seen.find("XYZ") == std::string::npos && poll(&p, 1, 5000) > 0) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_NE(seen.find("password ABCD-EFGH; join code XYZ"), std::string::npos) << seen;
  // The stream is put back before the terminal is closed, so the start-up is not left holding a
  // closed one.
  s->out = out;
  std::fclose(terminal);
  close(master);
}

// The joiner asks for chapter 1 and a route of its own, and both must give way to the host's for
// this game. What it had is kept in the saved record, so that it can be restored afterwards.
TEST_F(StartupTest, AJoinerTakesTheHostsGameAndSaysWhatItIs) {
  vesk::net::Settings host;
  host.chapter = 2;
  host.event = 7;
  host.players = 2;
  // The high bit says that the models are mixed and the low bits say which: 0x85 arrives as models
  // 2 with mixedmodels 5.
  host.models = 0x80 | 0x05;
  host.whizzoMode = 2;
  host.speed60 = true;
  host.boss4p = 60;
  host.enemy4p = 40;
  host.bossMode = 3;
  host.routes = {{105, 2}};
  entry.survivalArenas = {"Hall", "Crypt"};
  ConnectingGame* game = nullptr;
  hooks.onlineGame = [&] {
    auto g = std::make_unique<ConnectingGame>();
    g->host = host;
    game = g.get();
    return g;
  };
  ASSERT_EQ(start({"--frames", "100", "--join", "lan", "--chapter", "1", "--route", "1:3=0"}), -1);
  clearStreams();
  ASSERT_EQ(vesk::connectOnline(*s), -1);
  EXPECT_EQ(text(out),
            "[net] the host's game: chapter 3 event 7, 2 player(s), Mixed models, difficulty 2, "
            "Whizzo Mode overkill, game speed 60 Hz, 4P boss +60 % / enemy +40 %\n"
            "[net] Boss Mode: Hangedman\n");
  // Chapters count from 0 inside and from 1 in text, so the host's 2 is printed as chapter 3.
  EXPECT_EQ(run.chapter, 2);
  EXPECT_EQ(run.event, 7);
  EXPECT_EQ(run.route, (std::map<int, int>{{105, 2}}));
  EXPECT_EQ(s->settings.models, 2);
  EXPECT_EQ(s->settings.mixedmodels, 5);
  EXPECT_EQ(s->settings.gamespeed, 1);
  EXPECT_TRUE(s->saved.saved);
  EXPECT_EQ(s->saved.chapter, 0) << "the joiner's own chapter is kept";
  // The joiner's own route, 1:3=0, kept apart from the host's, which is now in run.route.
  EXPECT_EQ(s->saved.route, (std::map<int, int>{{3, 0}}));
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->seen.romDigest, 0u) << "no regions: no digest to compare";
}

// The contents of the region files do not matter here; they only have to be readable, so that the
// digest is not 0. Zero means that there is nothing to compare, as with the PC files, which do not
// exist.
TEST_F(StartupTest, AHostSendsTheRecordOfItsSettingsAndTheDigestOfItsRegions) {
  vesk::test::TempDir regions;
  for (const char* name : {"maincpu.bin", "main_data.bin", "copro_data.bin"})
    regions.write(name, "data");
  vesk::net::Settings sent;
  ConnectingGame* game = nullptr;
  hooks.onlineGame = [&] {
    auto g = std::make_unique<ConnectingGame>();
    g->sent = &sent;
    game = g.get();
    return g;
  };
  ASSERT_EQ(start({"--frames", "100", "--host", "0.0.0.0", "--regions", regions.path().string()}), -1);
  clearStreams();
  ASSERT_EQ(vesk::connectOnline(*s), -1);
  EXPECT_EQ(text(out), "");
  // The game has room for four seats while the settings ask for three players; the two numbers
  // travel separately.
  EXPECT_EQ(sent.players, 3);  // launcher.ini's
  EXPECT_EQ(sent.seats, 4);
  EXPECT_EQ(sent.lives, vesk::game::livesCode(2, 5));
  EXPECT_TRUE(sent.speed60);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->seen.romDigest, vesk::game::DataDigests().romDigest(regions.path().string()));
  EXPECT_NE(game->seen.romDigest, 0u);
  EXPECT_EQ(game->seen.pcDigest, 0u) << "no PC files in /games/pc";
  EXPECT_FALSE(s->saved.saved);
}

// The Quest simulation shows the menus as the headset's, as VESK_QUEST_MENUS
// does: the Video page's models offer no mix, a desktop choice.
TEST_F(StartupTest, TheQuestSimulationShowsTheHeadsetsMenus) {
  // The flag belongs to the whole process and --quest-sim sets it below; this puts the old value
  // back at the end, even after a fatal check.
  vesk::util::Restore<bool> keep{vesk::game::menuQuest};
  const auto modelChoices = [this] {
    const vesk::game::MenuHooks menuHooks;
    for (const auto& row : vesk::game::menuCategoryRows(0, s->settings, menuHooks))
      if (row.label == "Models") return row.items;
    // With no such row the list is empty and matches neither expectation, so a renamed row shows
    // up as a failure.
    return std::vector<std::string>{};
  };
  vesk::game::menuQuest = false;
  ASSERT_EQ(start({}), -1);
  EXPECT_EQ(modelChoices(), (std::vector<std::string>{"Arcade", "PC", "Mixed"}));
  run = RunOptions{};
  ASSERT_EQ(start({"--quest-sim"}), -1);
  EXPECT_TRUE(vesk::game::menuQuest);
  EXPECT_TRUE(vesk::questMenus(*s));
  EXPECT_EQ(modelChoices(), (std::vector<std::string>{"Arcade", "PC"}));
}

// The host says its game's mode as a joiner does: the arena with its seed,
// cap and cut creatures, or PC Mode's characters and continues.
TEST_F(StartupTest, AHostSaysItsSurvivalOrPcModeGame) {
  // The names by which the output calls the arenas; arena 2 of the session is the second of them,
  // Crypt.
  entry.survivalArenas = {"Hall", "Crypt"};
  const struct {
    std::vector<std::string> args;
    vesk::OnlineGame::Session played;
    const char* line;
  } cases[] = {
      {{"--survival-seed", "0xBEEF", "--survival-cap", "30"},
       {2, 50, 50, 1, 2, {}},
       "[net] Survival Mode: Crypt, seed 0xBEEF, cap 30\n"},
      {{"--pc-mode"}, {2, 50, 50, 1, 0, {3, 1, 0, 0}}, "[net] PC Mode: characters 3, 1, 0, 0, continues "},
      {{}, {2, 50, 50, 1, 0, {}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    vesk::net::Settings sent;
    hooks.onlineGame = [&] {
      auto g = std::make_unique<ConnectingGame>();
      g->sent = &sent;
      g->played = c.played;
      return g;
    };
    run = RunOptions{};
    std::vector<std::string> args = {"--frames", "100", "--host", "0.0.0.0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(start(args), -1);
    clearStreams();
    ASSERT_EQ(vesk::connectOnline(*s), -1);
    // An empty text is found in any output, so the plain game needs its own comparison to prove
    // that nothing was printed.
    if (*c.line == '\0') {
      EXPECT_EQ(text(out), "");
    } else {
      // Only a part of the output is compared; the number of continues after the PC Mode line is
      // left open.
      EXPECT_NE(text(out).find(c.line), std::string::npos) << text(out);
    }
  }
}

// Under the Quest menus of VESK_QUEST_MENUS, without their simulation, the
// host sends its models plain: the joiners' menus offer no mix either.
TEST_F(StartupTest, AHostUnderTheQuestMenusSendsNoModelMix) {
  vesk::util::Restore<bool> keep{vesk::game::menuQuest};
  for (const bool quest : {false, true}) {
    vesk::net::Settings sent;
    hooks.onlineGame = [&] {
      auto g = std::make_unique<ConnectingGame>();
      g->sent = &sent;
      return g;
    };
    ASSERT_EQ(start({"--frames", "100", "--host", "0.0.0.0"}), -1);
    // The flag and the mix are set after the start, which reads the ini and would replace them.
    // Connecting builds the record from these values: 0x80 with 5 gives 0x85 on the desktop, and 0
    // under the Quest menus although the saved mix is still there.
    vesk::game::menuQuest = quest;
    s->settings.models = 2;
    s->settings.mixedmodels = 5;
    s->settings.mixextras = 1;
    ASSERT_EQ(vesk::connectOnline(*s), -1);
    EXPECT_EQ(sent.models, quest ? 0 : 0x85) << quest;
  }
}

// The result word tells a script whether trying again can help. A host that turned the player
// away, for its own reasons or for differing files, gives refused; a time-out gives failed. The
// exit code is 3 for both, apart from the 1 of a wrong command line.
TEST_F(StartupTest, AnOnlineGameThatDoesNotConnectEndsWith3AndItsResultWord) {
  const struct {
    const char* reason;
    const char* word;
  } kCases[] = {
      {"the host has no arcade ROMs of this set", "refused"},
      {"the host refused: full", "refused"},
      {"the host's 1998 PC files differ", "refused"},
      {"no answer within 20 s", "failed"},
  };
  for (const auto& c : kCases) {
    // Points at the game that the hook hands over, so that the test can look at what connect() was
    // given; it is null if the hook was never called.
    FailingGame* game = nullptr;
    hooks.onlineGame = [&] {
      auto g = std::make_unique<FailingGame>();
      g->reason = c.reason;
      game = g.get();
      return g;
    };
    ASSERT_EQ(start({"--frames", "100", "--join", "lan", "--char", "2,3"}), -1);
    clearStreams();
    EXPECT_EQ(vesk::connectOnline(*s), 3);
    // The reason goes to both streams: as a sentence to the error output and, with the result
    // word, to the standard output for a script to read.
    EXPECT_EQ(text(err), std::string("netplay: ") + c.reason + "\n");
    EXPECT_EQ(text(out), std::string("NET: result=") + c.word + " (" + c.reason + ")\n");
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->interactive) << "a headless run";
    EXPECT_EQ(game->timeout, 20) << "a joiner waits the options' time-out";
    EXPECT_FALSE(game->seen.charSelect) << "only the host counts its picks as chosen";
  }
}

// The contradiction is found when connecting, not when settling, so the start itself still goes on
// with -1. Without an online game connectOnline() also returns -1, which lets the caller run it
// each time.
TEST_F(StartupTest, HostAndJoinTogetherAndLeftOptionErrorsEndWith1) {
  ASSERT_EQ(start({"--host", "47800", "--join", "lan"}), -1);
  EXPECT_EQ(vesk::connectOnline(*s), 1);
  EXPECT_EQ(text(err), "--host and --join: one of them\n");
  run = RunOptions{};
  ASSERT_EQ(start({}), -1);
  EXPECT_EQ(vesk::connectOnline(*s), -1) << "no online game asked for";
}

}  // namespace

// The game boot on synthetic region files, with recording doubles for the
// modes built apart: what it copies into the fresh runtime, which mode it
// starts in which order, and its failures.
#include "src/game_screen/cpu_player_wiring.h"
#include "src/start/game_boot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/runtime/mode_steps.h"
#include "game/session/whizzo_clock.h"
#include "port/layout.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::port::A;
using vesk::test::TempDir;

// Numbers of different types travel as double, so the formats use %.0f even for whole ones.
// Arguments that a format does not use are ignored by snprintf.
std::string format(const char* f, double a = 0, double b = 0, double c = 0) {
  char line[160];
  std::snprintf(line, sizeof line, f, a, b, c);
  return line;
}

// One region folder for the suite: chapter 2's event table at 0x100000
// with event 5 branching by the route (choices 0 and 2), and no table for
// the other chapters.
TempDir* gRegions = nullptr;

// Answers the boot's questions without a network: connecting and getting ready succeed at once,
// and the session is whatever the test put into given.
struct OnlineDouble : vesk::OnlineGame {
  Session given;
  bool isJoiner = false;
  bool joiner() const override { return isJoiner; }
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override {
    return true;
  }
  Session session() const override { return given; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return ""; }
  void leave(int) override {}
};

struct TeamDouble : vesk::CpuTeam {
  bool seatInput(vesk::game::Runtime&, int seat, std::uint64_t, vesk::game::Runtime::GunInput& gun) override {
    gun.onScreen = 1;
    // Seat index 2 aims at x 10000, far outside a picture. The frame that the host sends carries
    // 4000 for it, so the value is limited on the way.
    gun.x = 5000.0f * static_cast<float>(seat);
    return seat == 2;  // seat 3
  }
};

struct GameBootTest : vesk::test::EntryFixture {
  // Runs once for the suite, as the tests only read these files. A test that needs other regions
  // points its own run at another folder.
  static void SetUpTestSuite() {
    gRegions = new TempDir;
    vesk::test::ArcadeRegions r;
    using R = vesk::test::ArcadeRegions;
    // The word at 0xAAF84 is the address of the event table. Entries are 16 bytes long, so event 5
    // stands at 0x100000 + 80 = 0x100050, and its first byte marks it as branching.
    R::put32(r.program, 0xAAF84, 0x100000);
    R::put8(r.program, 0x100000 + 16 * 5, 1);
    // The three choices lie four bytes apart from 0x100054 on: 7 for choice 0, 0xFF for choice 1
    // and 9 for choice 2. 0xFF means no such branch, which is why the refusal of --route 2:5=1
    // names events 7 and 9 only.
    for (std::uint32_t c = 0; c < 3; ++c) R::put8(r.program, 0x100000 + 16 * 5 + 4 + 4 * c, c == 1 ? 0xFF : 7 + c);
    r.write(gRegions->path().string());
    gRegions->write("copro_data.bin", std::string(0x400, '\0'));
  }
  static void TearDownTestSuite() {
    delete gRegions;
    gRegions = nullptr;
  }

  TempDir root;
  std::vector<std::string> calls;
  vesk::TypingStart typing;
  vesk::test::LogCapture log;

  GameBootTest() {
    // Arena 0 is "hall", the name that the survival line of the log is expected to show.
    entry.survivalArenas = {"hall", "cellar"};
    auto& b = hooks.boot;
    // The hooks note their calls in one list, so a test can check both which were called and in
    // what order. This one returns the member typing, which a test sets before it boots.
    b.typing = [this](vesk::Startup&) {
      calls.push_back("typing");
      return typing;
    };
    b.team = [this](std::uint32_t mask, const std::array<int, 4>& levels, float half) {
      // The level shown is that of the seat in the mask: mask 8 is seat 4 and reads index 3, while
      // mask 4 is seat 3 and reads index 2.
      calls.push_back(format("team mask %.0f level %.0f half %.2f", mask, levels[static_cast<std::size_t>(mask == 8 ? 3 : 2)], half));
      return std::make_unique<TeamDouble>();
    };
    b.horde = [this](vesk::game::Runtime&, int size) {
      calls.push_back(format("horde %.0f", size));
      return std::string("Normal");
    };
    b.survival = [this](vesk::game::Runtime&, const vesk::RunOptions& run, int players) {
      calls.push_back(format("survival arena %.0f players %.0f", run.start.survivalArena, players));
    };
    b.boss = [this](vesk::game::Runtime& rt, int mode, int players, double ms) {
      // The flag is read from the runtime during the call, which proves that the boot sets it
      // before it calls the hook.
      calls.push_back(format("boss %.0f players %.0f flag %.0f", mode, players,
                              static_cast<vesk::port::Game<vesk::port::A>&>(rt).bossMode));
      calls.push_back(format("boss tick %.3f ms", ms));
      // Chapter and event as the boot receives them. The chapter counts from 0, so the log line
      // says "chapter 4 event 7".
      return vesk::BossStart{3, 7};
    };
  }

  // Parses and settles the arguments over the suite's regions; the boot
  // is left to the test.
  void prepare(std::vector<std::string> args) {
    args.insert(args.begin(), {"--root", root.path().string(), "--regions", gRegions->path().string()});
    ASSERT_EQ(parse(args), -1);
    ASSERT_EQ(vesk::prepareFolders(*s), -1);
    ASSERT_EQ(vesk::settle(*s), -1);
  }
  bool boot(std::vector<std::string> args) {
    prepare(std::move(args));
    return vesk::bootGame(*s);
  }
  // A command-line online game; the host's record as given.
  OnlineDouble& goOnline(const vesk::net::Settings& host, bool hosting) {
    // The reference is taken before the pointer is moved, and stays valid as long as s->online
    // owns the object. The next goOnline replaces that object and ends it.
    auto online = std::make_unique<OnlineDouble>();
    OnlineDouble& o = *online;
    s->online = std::move(online);
    // Stands in for the connection, which would otherwise fill in the host's record.
    s->hostGame = host;
    o.isJoiner = !hosting;  // a joiner from the menus: no --join
    return o;
  }
  // A successful boot brings a new runtime, so a reference obtained before it must not be used
  // afterwards; calling this again gives the current one.
  vesk::game::Runtime& rt() { return *s->boot.host.runtime; }
  // The chapter the game was started at in its own mode, or -1.
  int chapterStarted() { return rt().mem.u16(A::kMode) == 4 ? rt().mem.u8(A::kChapter) : -1; }
  // Keeps only the lines that begin with one of these words, so other messages of the boot do not
  // disturb the comparisons.
  std::vector<std::string> modeLines() const {
    std::vector<std::string> lines;
    for (const std::string& l : log.lines())
      for (const char* p : {"Whizzo", "Horde", "Survival", "Boss", "Cheat", "CPU"})
        if (l.rfind(p, 0) == 0) lines.push_back(l);
    return lines;
  }
};

TEST_F(GameBootTest, AChapterStartsAtItsChoiceWithTheSettingsCopiedIn) {
  prepare({"--no-title", "--chapter", "7", "--event", "2", "--players", "2", "--difficulty", "4",
           "--blood", "4", "--lives-kept", "1", "--whizzo-mode", "overkill", "--game-text", "ja"});
  // Changed after settling and before the boot, so the value reaches the runtime as it is.
  s->settings.teamflash = 2;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  vesk::game::Runtime& r = rt();
  EXPECT_EQ(chapterStarted(), 3) << "--chapter 7 starts chapter 4";
  EXPECT_EQ(r.mem.u8(A::kArea), 2) << "at its event";
  EXPECT_EQ(r.difficulty, 4);
  EXPECT_EQ(r.blood, 0) << "blood 4 without the PC models";
  EXPECT_TRUE(r.livesKept);
  EXPECT_TRUE(r.fixedTextRegion);
  EXPECT_EQ(r.teamFlash, 2);
  EXPECT_EQ(r.ownSeat, -1);
  EXPECT_FALSE(r.onlineGame);
  EXPECT_EQ(r.coop4, 0);
  EXPECT_FLOAT_EQ(r.coopBossScale, 0.5f) << "boss4p 50 %";
  EXPECT_EQ(vesk::game::gWhizzo.level, 2);
  // The mode's level is part of the file name, which gives each level a ranking of its own.
  EXPECT_EQ(r.rankingPath, s->settingsFolder + "ranking_overkill.bin");
  EXPECT_TRUE(r.nameEntryAllowed) << "a player watches";
  EXPECT_EQ(modeLines(), std::vector<std::string>{"Whizzo Mode: Overkill"});
  // None of the hooked modes was asked for, and both players are people, so no hook may run.
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameBootTest, TheGuardsSettingAndAStrictRunSetTheEventScriptGuard) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    // For the strict run the setting must stay as settling left it; a number here would overwrite
    // what the case is about.
    int cuts;  // -1: as the run leaves it
    bool guards;
  } cases[] = {
      {"the setting on", {}, 1, true},
      {"the setting off", {}, 0, false},
      {"a strict run", {"--strict"}, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--no-title"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    prepare(args);
    if (c.cuts >= 0) s->settings.cuts = c.cuts;
    ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
    EXPECT_EQ(rt().guards, c.guards);
  }
}

TEST_F(GameBootTest, TheAttractPlaysItsOpeningAndThePcLookThePrologueBeforeChapter1) {
  constexpr std::uint32_t kOpeningTimer = 0x53DE84;
  for (const bool pc : {false, true}) {
    SCOPED_TRACE(pc ? "the PC look" : "the arcade look");
    prepare({});
    s->settings.models = pc ? 1 : 0;
    // Claimed by hand, as the test has no PC files; the PC look is set in the settings just above.
    s->boot.pcUsable = true;
    ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
    vesk::game::Runtime& r = rt();
    ASSERT_TRUE(r.attractBegun);
    ASSERT_EQ(r.mem.u16(A::kMode), 1);
    // One frame is enough to tell the looks apart: the arcade look stays in mode 1 with its timer
    // at 360, while the PC look has left that mode with the timer still at 0.
    r.attract_frame();
    if (!pc) {
      EXPECT_EQ(r.mem.u16(A::kMode), 1) << "the opening screen";
      EXPECT_EQ(r.mem.u32(kOpeningTimer), 360u);
      continue;
    }
    EXPECT_NE(r.mem.u16(A::kMode), 1) << "no opening screen";
    EXPECT_EQ(r.mem.u32(kOpeningTimer), 0u);
    // START on the title.
    r.set_mode(2);
    r.set_mode(4);
    r.game_mode_frame();
    EXPECT_EQ(r.mem.u16(A::kMode), 9) << "the prologue";
    EXPECT_EQ(r.prologueFirst, 1) << "then Chapter 1";
  }
}

TEST_F(GameBootTest, TheRankingFileAndTheNameEntryByRun) {
  const struct {
    std::vector<std::string> args;
    bool variants;
    // An empty name means that no ranking is kept: so it is for a run of fixed length without
    // --ranking-file, and for a typing game with a variant.
    std::string ranking;  // below the settings folder, or as given
    bool nameEntry;
    int lives;
  } cases[] = {
      {{"--no-title"}, false, "ranking.bin", true, 9},
      {{"--no-title", "--frames", "10"}, false, "", false, 9},
      {{"--no-title", "--frames", "10", "--ranking-file", "/tmp/r.bin", "--name-entry"}, false, "/tmp/r.bin", true, 9},
      {{"--no-title", "--typing"}, false, "ranking_qwel.bin", true, 9},
      {{"--no-title", "--typing", "--lives", "3"}, true, "", false, 0x11},
      {{"--no-title", "--horde-mode"}, false, "ranking_horde.bin", true, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back() + (c.variants ? " with a variant" : ""));
    // Has to be set before the boot, because the typing hook returns it from there.
    typing = {c.variants, c.variants, 1.0};
    ASSERT_TRUE(boot(c.args)) << s->boot.error;
    // Names that start with a slash, and the empty one, are expected as they stand; the others lie
    // in the settings folder.
    const std::string want = c.ranking.empty() || c.ranking[0] == '/' ? c.ranking : s->settingsFolder + c.ranking;
    EXPECT_EQ(rt().rankingPath, want);
    EXPECT_EQ(rt().nameEntryAllowed, c.nameEntry);
    EXPECT_EQ(rt().noRanking, c.variants);
    EXPECT_EQ(rt().lives, c.lives);
  }
}

TEST_F(GameBootTest, TheTypingTestKeepsItsLivesAndFiresOnlyWhatIsTyped) {
  // The typing test is tried with --autofire on either side of it, since the order of the options
  // must not matter. Plain typing with --autofire is the contrast: it fires by itself and does not
  // keep its lives.
  const struct {
    std::vector<std::string> args;
    bool kept;
  } cases[] = {
      {{"--no-title", "--qwel-test"}, true},
      {{"--no-title", "--autofire", "--qwel-test"}, true},
      {{"--no-title", "--qwel-test", "--autofire"}, true},
      {{"--no-title", "--typing", "--autofire"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    ASSERT_TRUE(boot(c.args)) << s->boot.error;
    EXPECT_EQ(rt().livesKept, c.kept);
    EXPECT_EQ(s->run.autofire, !c.kept) << "the automatic fire";
  }
}

TEST_F(GameBootTest, OnlineTheTypingModeIsOffBeforeAnythingOfItIsPrepared) {
  prepare({"--no-title", "--typing"});
  vesk::net::Settings host;
  host.seats = 4;
  host.gameText = true;
  // The seat is set on the double itself, which answers session() when the boot asks.
  goOnline(host, true).given.ownSeat = 0;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  // The message is built only on a failure, when the list has an element for front() to return.
  EXPECT_TRUE(calls.empty()) << calls.front();
  EXPECT_FALSE(s->run.start.typing);
  EXPECT_FALSE(rt().typingMode);
  // The file was chosen while typing was still on. Switching the mode off later does not change
  // it, so the boot's order of steps shows here.
  EXPECT_EQ(rt().rankingPath, s->settingsFolder + "ranking_qwel.bin") << "chosen before the typing mode";
  EXPECT_TRUE(rt().onlineGame);
  EXPECT_EQ(rt().ownSeat, 0);
  EXPECT_EQ(rt().coop4, 1) << "the host's seat count";
  EXPECT_TRUE(rt().fixedTextRegion) << "the host's game text";
}

TEST_F(GameBootTest, ModesStartInTheirOrder) {
  // The cases with two modes at once show which one gives way. Boss Mode and survival leave the
  // horde out, the horde stays on under the title, and Boss Mode with --title starts nothing but
  // the title.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
    bool attract, chapter;
  } cases[] = {
      // The horde goes on into the title that follows.
      {{"--horde-mode", "--title", "--typing"},
       {"typing", "horde 2"},
       {"Horde Mode: Normal, 1 player(s)"},
       true,
       false},
      {{"--horde-mode", "--no-title"}, {"horde 2"}, {"Horde Mode: Normal, 1 player(s)"}, false, true},
      // Survival returns before the title and takes no horde.
      {{"--survival", "", "--horde-mode", "--title", "--players", "2"},
       {"survival arena 0 players 2"},
       {"Survival Mode: hall, 2 player(s)"},
       false,
       false},
      {{"--boss-mode", "all", "--no-title", "--horde-mode"},
       {"boss 6 players 1 flag 6", "boss tick 0.000 ms"},
       {"Boss Mode: All Bosses (chapter 4 event 7)"},
       false,
       false},
      {{"--boss-mode", "all", "--title"}, {}, {}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    // Both records belong to the fixture and would otherwise still hold the case before.
    calls.clear();
    log.clear();
    ASSERT_TRUE(boot(c.args)) << s->boot.error;
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(modeLines(), c.lines);
    EXPECT_EQ(rt().attractBegun, c.attract ? 1 : 0);
    EXPECT_EQ(chapterStarted(), c.chapter ? 0 : -1);
  }
}

TEST_F(GameBootTest, OnlineTheBossClockCountsTheGamesTicks) {
  // A speed of 60 gives 1000 / 60 = 16.667 ms. A speed of 0 leaves the game its own rate, and 1000
  // / 57.5241 = 17.384 ms.
  for (const auto& [speed, ms] : {std::pair{"60", "16.667"}, std::pair{"0", "17.384"}}) {
    SCOPED_TRACE(speed);
    calls.clear();
    prepare({"--boss-mode", "hermit", "--no-title", "--no-chapter-start", "--game-speed", speed});
    goOnline({}, true);
    ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], std::string("boss tick ") + ms + " ms");
    // The tick length is still handed to the hook, but without a chapter start there is no tick
    // function to run.
    EXPECT_FALSE(s->boot.bossTick) << "no chapter start";
  }
}

TEST_F(GameBootTest, TheEndingAndTheLoadedState) {
  ASSERT_TRUE(boot({"--ending", "--chapter", "2", "--no-title"})) << s->boot.error;
  EXPECT_EQ(chapterStarted(), 3) << "the ending is chapter 4's, whatever --chapter says";
  EXPECT_EQ(rt().mem.u32(A::kChapterEndGo), 1u);
  EXPECT_EQ(rt().mem.u32(A::kSubMode), 6u);
  EXPECT_EQ(rt().area, 12);

  // A second boot in the same test with new arguments. The mode does not change to the game, so
  // the second player enters by a START latched for seat index 1.
  ASSERT_TRUE(boot({"--no-chapter-start", "--players", "2", "--difficulty", "0"})) << s->boot.error;
  EXPECT_EQ(chapterStarted(), -1) << "the game is not restarted";
  EXPECT_EQ(rt().startLatch[1], 1) << "the second player joins";
  EXPECT_EQ(rt().startLatch[0], 0);
  EXPECT_EQ(rt().attractBegun, 0);
}

TEST_F(GameBootTest, TheCheatScreensEventUnlessTheRunningGameAskedForItsChapter) {
  prepare({"--no-title", "--event", "4"});
  // Set after the options were parsed, so the chapter and event chosen on the screen replace the 4
  // of --event. Chapter 1 counts from 0 and is logged as chapter 2.
  s->run.start.chapter = 1;
  s->run.start.event = 9;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_EQ(chapterStarted(), 1);
  EXPECT_EQ(modeLines(), std::vector<std::string>{"Cheat screen: chapter 2 from event 9"});
  log.clear();
  // A chapter that the running game asks for goes before the screen's choice, which is still set,
  // and the line about the cheat screen is not printed.
  s->run.start.retryChapter = 2;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_EQ(chapterStarted(), 2);
  EXPECT_TRUE(modeLines().empty());
}

TEST_F(GameBootTest, ARouteIsCheckedOnTheLoadedGame) {
  // The key of a route is 100 for each chapter after the first plus the event: 2:5 becomes 105 and
  // 2:6 becomes 106. Event 6 has no branch in the table, which brings a message but does not fail
  // the boot.
  ASSERT_TRUE(boot({"--no-title", "--route", "2:5=2,2:6=1"})) << s->boot.error;
  EXPECT_EQ(text(err), "--route 2:6=1: event 6 does not branch by the route choice (ignored)\n");
  EXPECT_EQ(rt().routeChoices, (std::map<int, std::uint8_t>{{105, 2}, {106, 1}})) << "the ignored one kept";

  clearStreams();
  // Choice 1 is the 0xFF entry of the suite's table. Unlike an event without a branch, this fails
  // the boot.
  EXPECT_FALSE(boot({"--no-title", "--route", "2:5=1"}));
  EXPECT_EQ(s->boot.error, "--route: invalid route choice");
  EXPECT_EQ(text(err),
            "--route 2:5=1: invalid choice; chapter 2 event 5 branches by 0 (event 7), 2 (event 9)\n");
  clearStreams();
  EXPECT_FALSE(boot({"--no-title", "--route", "8:1=0"}));
  EXPECT_EQ(s->boot.error, "--route: no such chapter");
  EXPECT_EQ(text(err), "--route 8:1=0: no chapter 8\n");
}

// A joiner's own --route items give way to the host's routes, the ones
// its boot would refuse among them: the joiner boots the host's game.
TEST_F(GameBootTest, AJoinersRefusedRouteItemDoesNotStopItsBoot) {
  // Its connect fills in the host's settings, so the test takes the full way through connectOnline
  // instead of placing the record by hand.
  struct Joining final : OnlineDouble {
    vesk::net::Settings host;
    bool connect(const vesk::net::NetArgs&, vesk::net::Settings& settings, std::string&, int) override {
      settings = host;
      return true;
    }
  };
  hooks.onlineGame = [] {
    auto game = std::make_unique<Joining>();
    game->isJoiner = true;
    game->host.routes = {{105, 2}};
    return std::unique_ptr<vesk::OnlineGame>(std::move(game));
  };
  // Both items name chapters that do not exist, and a boot with the joiner's own routes would stop
  // at them.
  prepare({"--no-title", "--join", "lan", "--route", "0:3=1,8:1=0"});
  ASSERT_EQ(vesk::connectOnline(*s), -1) << text(err);
  // Drops what connecting printed, so the empty text at the end speaks for the boot alone.
  clearStreams();
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error << "\n" << text(err);
  EXPECT_EQ(rt().routeChoices, (std::map<int, std::uint8_t>{{105, 2}})) << "the host's routes";
  EXPECT_EQ(text(err), "") << "nothing of the joiner's own refused";
}

TEST_F(GameBootTest, RegionsThatDoNotLoadKeepTheRunningGame) {
  ASSERT_TRUE(boot({"--no-title"}));
  const vesk::game::Runtime* running = s->boot.host.runtime.get();
  TempDir empty;
  // The folder is swapped on a startup that is already settled, as when the regions are gone at a
  // later boot.
  s->run.regions = empty.path().string();
  clearStreams();
  EXPECT_FALSE(vesk::bootGame(*s));
  EXPECT_EQ(text(err), s->boot.error + "\n");
  EXPECT_NE(s->boot.error.find("maincpu.bin"), std::string::npos) << s->boot.error;
  // Same address as before: the old runtime is given up only once the new one has been loaded.
  EXPECT_EQ(s->boot.host.runtime.get(), running);
}

TEST_F(GameBootTest, TheGameLogicHaltingDuringTheBootFailsItWithTheReason) {
  // The game logic's endless loop after an error text, reached while the
  // mode starts (as damaged regions reach it in the chapter's load).
  hooks.boot.boss = [](vesk::game::Runtime& rt, int, int, double) {
    rt.debug_halt();
    return vesk::BossStart{};
  };
  EXPECT_FALSE(boot({"--boss-mode", "hermit", "--no-title", "--frames", "5"}));
  // Only the start is compared, because the place of the halt follows it and may change.
  EXPECT_EQ(s->boot.error.rfind("the game stopped during the boot: debug_halt in ", 0), 0u) << s->boot.error;
  EXPECT_EQ(text(err), s->boot.error + "\n");
  // A task's end outside a task walk is caught the same way.
  hooks.boot.boss = [](vesk::game::Runtime&, int, int, double) -> vesk::BossStart {
    throw vesk::game::Runtime::Unwind{1};
  };
  clearStreams();
  // The same startup is booted again; only the hook has changed since the first failure.
  EXPECT_FALSE(vesk::bootGame(*s));
  EXPECT_EQ(s->boot.error.rfind("the game stopped during the boot: a task's end outside a task walk in ", 0), 0u)
      << s->boot.error;
}

TEST_F(GameBootTest, AHeadlessRunLogsTheRuntimesLinesWithItsFrame) {
  ASSERT_TRUE(boot({"--no-title", "--frames", "5"}));
  rt().frameNumber = 42;
  rt().logLine("hello");
  // The boot logs lines of its own, so the search runs from the end to find the one just written.
  EXPECT_EQ(text(out).substr(text(out).rfind("[runtime")), "[runtime 42] hello\n");
}

TEST_F(GameBootTest, VrPlaysAloneAlsoInLaterBoots) {
  prepare({"--no-title", "--vr", "preview", "--players", "3", "--seat-bot", "2:3"});
  // Asks for a single seat as well, so the boot has to clear this together with the players and
  // the CPU seats.
  s->settings.soloseat = 1;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_TRUE(rt().vrActive);
  // The settings themselves are changed and not just the runtime, which is what carries the choice
  // into later boots.
  EXPECT_EQ(s->settings.players, 1);
  EXPECT_EQ(s->settings.soloseat, 0);
  EXPECT_EQ(s->settings.bots, (std::array<int, 4>{}));
  EXPECT_EQ(rt().coop4, 0);
  EXPECT_TRUE(calls.empty()) << "no CPU players";
}

TEST_F(GameBootTest, CharactersByMode) {
  const struct {
    std::vector<std::string> args;
    int charsOn, pcMode;
    std::array<int, 4> characters;
  } cases[] = {
      {{"--char", "2=g"}, 1, 0, {1, 0, 3, 4}},
      {{"--char", "2=g", "--pc-mode"}, 0, 1, {1, 0, 1, 2}},
      {{"--char", "2=g", "--boss-mode", "chariot"}, 0, 0, {1, 0, 1, 2}},
      {{"--pc-char", "3,4,5,6", "--pc-mode"}, 0, 1, {3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    args.push_back("--no-title");
    ASSERT_TRUE(boot(args)) << s->boot.error;
    EXPECT_EQ(rt().charsOn, c.charsOn);
    EXPECT_EQ(rt().pcMode, c.pcMode);
    std::array<int, 4> chars{};
    // With characters on, a seat without a pick takes its own number: index 0 gives 1 and index 3
    // gives 4. With characters off the case's own list is compared instead.
    for (std::size_t k = 0; k < 4; ++k) chars[k] = c.charsOn ? (s->run.start.charPick[k] ? s->run.start.charPick[k] : static_cast<int>(k) + 1) : rt().seatCharacters[k];
    EXPECT_EQ(rt().seatCharacters, c.charsOn ? chars : c.characters);
  }
}

TEST_F(GameBootTest, OnlineTheHostsPcModeAndCharacters) {
  vesk::net::Settings host;
  host.pcMode = true;
  host.pcChars[0] = 3;
  host.pcChars[1] = 4;
  host.continues = 2;
  host.freePlay = true;
  host.autoReload = true;
  prepare({"--no-title"});
  goOnline(host, false).given.ownSeat = 1;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_EQ(rt().pcMode, 1);
  EXPECT_EQ(rt().charsOn, 0);
  // The host names two characters; the seats it leaves open stay 0 and are not filled with local
  // choices.
  EXPECT_EQ(rt().seatCharacters, (std::array<int, 4>{3, 4, 0, 0}));
  EXPECT_EQ(rt().continues, 2);
  EXPECT_TRUE(static_cast<vesk::port::Game<A>&>(rt()).freePlay);
  EXPECT_EQ(rt().autoReload, 1);
  EXPECT_EQ(rt().ownSeat, 1);

  // The same record without the PC mode: its two characters now switch the character choice on,
  // and the number of continues is the local 5 instead of the host's 2.
  host.pcMode = false;
  prepare({"--no-title"});
  goOnline(host, false);
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_EQ(rt().pcMode, 0);
  EXPECT_EQ(rt().charsOn, 1) << "the host's first character is not 0";
  EXPECT_EQ(rt().seatCharacters, (std::array<int, 4>{3, 4, 0, 0}));
  EXPECT_EQ(rt().continues, 5) << "the local setting";
}

TEST_F(GameBootTest, CpuPlayersTakeTheirSeatsAndTheHostSendsTheirInputs) {
  prepare({"--no-title", "--players", "3", "--seat-bot", "3:2", "--aspect", "16:10"});
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  // Seat 3 is bit 2 of the mask, so its value is 4, and the 2 of "3:2" is its level.
  EXPECT_EQ(calls, std::vector<std::string>{"team mask 4 level 2 half 307.20"});
  EXPECT_EQ(rt().cpuSeatMask, 4u);
  EXPECT_EQ(rt().coop4, 1);

  // Online with every computer on one seat only the host plays them, and
  // it sends their inputs with every frame.
  calls.clear();
  vesk::net::Settings host;
  host.seats = 4;
  goOnline(host, true).given.onePerPc = true;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  // Fatal, because calling an empty function object would throw.
  ASSERT_TRUE(s->online->hostSeats);
  vesk::net::Frame frame{};
  s->online->hostSeats(rt(), 1, frame);
  // Seat 3 travels as the second seat of the first computer, which is the host.
  EXPECT_EQ(frame[0].seat[1].buttons, 1 | 4) << "seat 3: on screen, START";
  EXPECT_EQ(frame[0].seat[1].x, 4000.0f);

  // Between two computers each plays its own second seat: seat 3 on the
  // host, seat 4 on a joiner (one from the menus too) with seat 3's level.
  static_cast<OnlineDouble&>(*s->online).given.onePerPc = false;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_FALSE(s->online->hostSeats);
  EXPECT_EQ(rt().cpuSeatMask, 4u);
  calls.clear();
  goOnline(host, false);
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  // The level comes from the option for seat 3 although the double reads index 3 for mask 8, so
  // the boot has passed it on to seat 4.
  EXPECT_EQ(calls, std::vector<std::string>{"team mask 8 level 2 half 307.20"});
  EXPECT_EQ(rt().cpuSeatMask, 8u);
  EXPECT_FALSE(s->online->hostSeats);
  // A joiner among four computers leaves every CPU seat to the host.
  calls.clear();
  goOnline(host, false).given.onePerPc = true;
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  EXPECT_TRUE(calls.empty()) << calls.front();
  EXPECT_EQ(rt().cpuSeatMask, 0u);
}

TEST_F(GameBootTest, TheRealCpuTeammateReloadsItsSeatsEmptyGunInABootedGame) {
  vesk::CpuPlayerWiring wiring;
  vesk::GameParts parts;
  vesk::installCpuPlayer(wiring, parts);
  // Only the team hook is taken from the real wiring; the other hooks still record.
  hooks.boot.team = parts.start.boot.team;
  prepare({"--no-title", "--players", "3", "--seat-bot", "3:4"});
  ASSERT_TRUE(vesk::bootGame(*s)) << s->boot.error;
  ASSERT_TRUE(s->boot.team);
  const vesk::game::Runtime::GunInput person{1, 0, 5, 6, 0};
  // Empties the gun of seat index 2 by hand, so the teammate has a reason to reload from the
  // start.
  rt().mem.set8(rt().seat_record(2) + 61, 0);
  rt().mem.set32(A::kShotsLive, 1);
  int reloads = 0;
  for (int i = 0; i < 120; ++i) {
    rt().gunInput[0] = person;
    s->boot.team->frame(rt(), rt().frameNumber);
    const vesk::game::Runtime::GunInput& g = rt().gunInput[2];
    // A reload is a shot fired while aiming off the screen. Over 120 frames at least one must
    // come.
    reloads += g.fire == 1 && g.onScreen == 0;
    EXPECT_EQ(rt().gunInput[0].x, person.x) << "a person's seat is left alone";
    // The team writes the guns first and the game frame reads them after; the other way round its
    // input would come a frame late.
    rt().frame();
  }
  EXPECT_EQ(rt().mem.u32(rt().seat_record(2)), 5u);
  EXPECT_GE(reloads, 1) << "the teammate reloads its empty gun off the screen";
}

}  // namespace

namespace {

// The boot hook of Boss Mode over a runtime on a synthetic board.
TEST(BossModeBoot, TheRunBeginsWithThePlayersAndStartsBeforeItsFirstBoss) {
  const struct {
    int mode, players;
    // A tick of 0 means that none is given, and the step is then 1000 / 60 ms. A real one is used
    // as it is: 20 stays 20.
    double msPerTick, stepMs;
    int chapter, event;
  } cases[] = {{4, 2, 0.0, 1000.0 / 60.0, 2, 7}, {6, 1, 20.0, 20.0, 0, 19}, {5, 3, 0.0, 1000.0 / 60.0, 3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    vesk::test::RuntimeBoard board;
    // The record is left as after a finished run, so the start has to bring it back to waiting.
    board.rt.bossMode.state = vesk::game::BossMode::kOver;
    const vesk::BossStart start = vesk::startBossMode(board.rt, c.mode, c.players, c.msPerTick);
    EXPECT_EQ(start.chapter, c.chapter);
    EXPECT_EQ(start.event, c.event);
    const vesk::game::BossMode& run = board.rt.bossMode;
    EXPECT_EQ(run.id, c.mode);
    EXPECT_EQ(run.state, vesk::game::BossMode::kWaiting);
    EXPECT_EQ(run.players, c.players);
    EXPECT_EQ(run.stepMs, c.stepMs) << "an online game's tick, else the step the ticks set";
    // The number is also set in the game logic's own field, apart from the run's record.
    EXPECT_EQ(board.logic.bossMode, c.mode);
    EXPECT_EQ(board.mem.u8(A::kChapter), c.chapter);
    EXPECT_EQ(board.mem.u8(A::kArea), c.event);
  }
}

}  // namespace

namespace {

// The boot hook of the horde: the mode at the size, the weapons dropping.
TEST(HordeBoot, TheHordeBeginsAtTheSizeWithTheWeaponsInTheirDropsMode) {
  vesk::test::RuntimeBoard board;
  // The name of the size is returned for the log line; size 1 is "Low".
  EXPECT_EQ(vesk::startHorde(board.rt, 1), "Low");
  EXPECT_EQ(board.rt.horde.size, 1);
  EXPECT_EQ(board.rt.weapons.mode, vesk::game::Weapons::Mode::Drops);
  // Room for the horde's additional bodies has to be reserved together with the start.
  EXPECT_EQ(board.rt.extraBodySlots, vesk::game::HordeMode::kExtraSlotCount);
}

// The boot hook of survival over a runtime on a synthetic board: the run's
// choices reach the record, the arena's chapter starts, and the lead-in
// runs the stage's script until its first counted enemy wait starts the
// arena.
TEST(SurvivalBoot, TheRunsChoicesStartTheGameAndItsLeadInEndsInTheArena) {
  vesk::test::RuntimeBoard board;
  vesk::game::Runtime& rt = board.rt;
  vesk::port::Mem& mem = board.mem;
  vesk::RunOptions run;
  run.start.survivalArena = 2;
  run.survivalSeed = 99;
  run.survivalSmgWave = 3;
  run.survivalWeaponsWave = 6;
  run.survivalCycle = true;
  run.survivalCap = 12;
  run.survivalCut = false;
  run.survivalBuyer = true;
  vesk::startSurvival(rt, run, 2);
  // A reference into the runtime and no copy, so the state read in the loop below is the current
  // one.
  const vesk::game::SurvivalMode& s = rt.survival;
  EXPECT_EQ(s.arena, 2);
  EXPECT_EQ(s.seed, 99u);
  // The generator starts from the seed itself, which makes a run repeatable.
  EXPECT_EQ(s.rng, 99u);
  EXPECT_EQ(s.smgWave, 3);
  EXPECT_EQ(s.weaponsWave, 6);
  EXPECT_TRUE(s.cycle);
  EXPECT_EQ(s.cap, 12);
  EXPECT_FALSE(s.useCuts);
  EXPECT_TRUE(s.testBuyer);
  EXPECT_EQ(s.players, 2);
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(mem.u8(A::kChapter), 3);
  EXPECT_EQ(mem.u8(A::kArea), 4);

  // The script stands at an enemy wait; the roof's mark kind is spawned.
  constexpr std::uint32_t kScript = 0x1F0000, kTask = 0x170000, kRecord = 0x171000;
  // Entry 7 of the operation table is pointed at 0x66F50, the script's first word is 7, and the
  // current position is set to that word. The script therefore stands at this operation when the
  // first tick looks.
  mem.set32(A::kEventOperations + 4 * 7, 0x66F50);
  mem.set32(kScript, 7);
  mem.set32(A::kScriptOp, kScript);
  mem.set32(kTask, 0x77410);
  mem.set32(kRecord, 20);
  // The spawn is reported before the first tick, so the arena already has what it needs when the
  // wait is reached.
  rt.survival.captured(rt, kTask, kRecord);
  int frames = 0;
  while (s.state == 1 && frames < 100) {
    // Counts the frames that the mode does not take for itself. If the first is taken and its tick
    // moves the state from 1 to 2, the loop ends with the count at 0; the limit of 100 ends a
    // lead-in whose frames go by untaken.
    if (!vesk::game::modes::eventFrameTaken(rt)) ++frames;
    rt.survival.tick(rt);
    ++rt.frameNumber;
  }
  EXPECT_EQ(frames, 0) << "the first frame at the wait starts the arena";
  EXPECT_EQ(s.state, 2);
  EXPECT_TRUE(s.arenaStarted);
  EXPECT_EQ(s.points.size(), 3u);
  // The chapter byte was 3, counted from 0, and the message shows it as 4.
  EXPECT_EQ(s.message, "CHAPTER 4: THE MAGICIAN'S ROOF");
}

}  // namespace

// The start of a headless run: the game booted before any window with its
// timed start line, the online game's check, and the restart bound for a
// CPU player's later games.
#include "src/headless/headless_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "port/layout.h"
#include "src/loop/loop_hooks.h"
#include "src/start/session.h"
#include "tests/src/entry_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"

namespace {

using vesk::test::SilentAudio;
using vesk::test::TempDir;

// A CPU player with fixed values.
struct FixedBot final : vesk::CpuPlayer {
  // The six values differ from one another, so the "bot seed" line that a test reads shows each
  // figure in its own place: 0.75, 12, 40 and 0.50 for P1, then 0.25 and 1.00 for P2.
  Skills skills() const override { return {0.75, 12, 40, 0.5, 0.25, 1}; }
};

struct HeadlessStartTest : vesk::test::EntryFixture {
  TempDir root, regions;
  vesk::SessionHooks sessionHooks;
  vesk::LoopHooks loop;
  // Counts the calls of the bot hook, so that a test can tell that one start made one CPU player.
  int bots = 0;

  HeadlessStartTest() {
    vesk::test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    sessionHooks.bot = [this](long long, int, const std::vector<double>&) {
      ++bots;
      return std::make_unique<FixedBot>();
    };
  }
  // Takes a run through the steps that come before the boot, in their order, and returns what
  // startHeadless gives: -1 to go on, otherwise the exit code. The test's own arguments land
  // between the common ones and --regions. The list is taken by value because it is extended here.
  int start(std::vector<std::string> args, bool withRegions = true) {
    args.insert(args.begin(), {"--root", root.path().string(), "--no-title", "--frames", "100"});
    if (withRegions) args.insert(args.end(), {"--regions", regions.path().string()});
    EXPECT_EQ(parse(args), -1);
    EXPECT_EQ(vesk::prepareFolders(*s), -1);
    EXPECT_EQ(vesk::settle(*s), -1);
    s->audio = std::make_unique<SilentAudio>();
    // This session ends with the call while the boot stays in the fixture's s, so a restart that a
    // test calls later runs after w is gone.
    vesk::Session w(sessionHooks);
    return vesk::startHeadless(*s, w, loop);
  }
};

TEST_F(HeadlessStartTest, TheGameBootsBeforeAnyWindowAndSaysHowLongEachPartTook) {
  EXPECT_EQ(start({}), -1);
  const std::string line = text(out);
  double regions = -1, sound = -1, game = -1;
  // The %n at the format's end is not counted in sscanf's result, hence 3 for four targets. It
  // stores how many characters were read, and comparing that with the whole length shows that
  // nothing was printed after the start line.
  int end = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "start: regions %lf ms, sound %lf ms, game %lf ms\n%n", &regions, &sound,
                        &game, &end),
            3)
      << line;
  EXPECT_EQ(static_cast<std::size_t>(end), line.size()) << line;
  EXPECT_GE(std::min({regions, sound, game}), 0.0);
  ASSERT_TRUE(s->boot.host.runtime);
  EXPECT_FALSE(s->boot.restart) << "without a CPU player";
}

TEST_F(HeadlessStartTest, ACpuPlayersRunBootsItsNextGameThroughTheRestart) {
  EXPECT_EQ(start({"--bot", "7"}), -1);
  EXPECT_EQ(bots, 1);
  const std::string lines = text(out);
  EXPECT_NE(lines.find("\nbot seed 7: P1 skill 0.75 reaction 12 gap 40 continue 0.50; P2 skill 0.25 continue 1.00\n"),
            std::string::npos)
      << lines;
  ASSERT_TRUE(s->boot.restart);
  const vesk::game::Runtime* first = s->boot.host.runtime.get();
  EXPECT_TRUE(s->boot.restart());
  EXPECT_NE(s->boot.host.runtime.get(), first) << "a fresh game";
}

TEST_F(HeadlessStartTest, NoArcadeDataOrAFailedCatchUpEndTheRun) {
  EXPECT_EQ(start({}, false), 1);
  EXPECT_EQ(text(err),
            "no arcade ROMs chosen: start the setup (vesk --setup) once, or pass --arcade <ROM zip or folder>\n");
  EXPECT_EQ(text(out), "") << "no start line";

  clearStreams();
  // A catch-up that returns false ends the start with 3, and its error text goes into the NET line
  // on out, not err.
  loop.joinerCatchUp = [](std::string& error) {
    error = "the host's game differs at frame 12";
    return false;
  };
  EXPECT_EQ(start({}), 3);
  EXPECT_NE(text(out).find("NET: result=mismatch (the host's game differs at frame 12)\n"), std::string::npos)
      << text(out);
}

TEST_F(HeadlessStartTest, TheViewersScenePlaysFromItsChapterWithItsRoutes) {
  // The viewer's numbers count chapters from 1 and these entries from 0: 3:4 asks for chapter 2,
  // scene 4, which is entry 1 and has no routes, while 2:3 asks for chapter 1 and gets entry 2
  // with its route.
  entry.sceneEntries = {{0, 1, ""}, {2, 4, ""}, {1, 3, "2:5=2"}};
  entry.sceneEntryOf = [](int chapter, int scene) { return chapter == 2 && scene == 4 ? 1 : chapter == 1 ? 2 : -1; };
  EXPECT_EQ(start({"--scene-view", "3:4", "--whizzo-mode", "frenzy"}), -1) << text(err);
  EXPECT_EQ(s->boot.host.runtime->mem.u8(vesk::port::A::kChapter), 2);
  EXPECT_TRUE(s->boot.host.runtime->livesKept);
  // The setting is 0 although the command line asked for frenzy.
  EXPECT_EQ(s->settings.whizzomode, 0);

  clearStreams();
  EXPECT_EQ(start({"--scene-view", "2:3"}), 1) << "these regions have no chapter 2";
  EXPECT_EQ(text(err), "--route 2:5=2: no chapter 2\n");
}

}  // namespace

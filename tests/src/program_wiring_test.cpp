#include "src/program.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/launcher/launcher.h"
#include "game/session/view_prefetch.h"
#include "src/vr/vr_dual_test.h"
#include "tests/src/entry_fixture.h"
#include "tests/src/program_start.h"
#include "tests/support/fresh_process.h"
#include "tests/support/scoped_env.h"
#include "util/slots.h"

namespace vesk {
namespace {

// The program as main makes and binds it, on SDL's offscreen video driver
// and a silent audio.
struct WiredProgram : ::testing::Test {
  test::ScopedEnvValue video{"SDL_VIDEODRIVER", "offscreen"};
  test::ScopedEnvValue audio{"SDL_AUDIODRIVER", "dummy"};
  Program program;
  std::map<std::string, bool> slots;  // every slot of the wired records, bound or not

  void SetUp() override {
    wireProgram(program);
    forEachSlot(program, [this](const std::string& slot, bool bound) { slots[slot] = bound; });
  }
};

TEST_F(WiredProgram, EverySlotIsBoundButThoseTheTableNames) {
  std::set<std::string> left;
  for (const UnboundSlot& row : unboundSlots()) left.insert(row.slot);
  std::string unbound;
  for (const auto& [slot, bound] : slots)
    if (!bound && !left.contains(slot)) unbound += slot + " is not bound\n";
  EXPECT_EQ(unbound, "");
}

// The menu tour is the one the program's start read: a switch cleared
// after the start still tours the menus. In a fresh copy of the test
// program, whose start no earlier test has read.
TEST(ProgramStartSwitches, TheMenuTourIsTheOneTheStartRead) {
  test::inFreshProcess([] {
    test::ScopedEnvValue video{"SDL_VIDEODRIVER", "offscreen"};
    test::ScopedEnvValue audio{"SDL_AUDIODRIVER", "dummy"};
    setenv("VESK_MENU_PERF_TOUR", "100", 1);
    startSwitches();  // as main reads them first
    unsetenv("VESK_MENU_PERF_TOUR");
    Program program;
    wireProgram(program);
    ASSERT_TRUE(program.menus.tour);
    EXPECT_TRUE(program.menus.tour->on());
  });
}

// The VR self-test reports its two-gun test once the run's script pulsed.
TEST_F(WiredProgram, TheTwoGunScriptsStepsAreTheRunsPulses) {
  ASSERT_TRUE(program.parts.headless.dualScriptSteps);
  vrDualTest() = VrDualTest{};
  EXPECT_EQ(program.parts.headless.dualScriptSteps(), 0);
  vrDualTest().pulses = 4;
  EXPECT_EQ(program.parts.headless.dualScriptSteps(), 4);
  vrDualTest() = VrDualTest{};
}

TEST_F(WiredProgram, TheWalkReachesTheRecordsInsideRecords) {
  // GameHooks lies in LoopHooks, BootHooks in StartHooks, SetupShotHooks and
  // SplashSlots in ScreenHooks: their slots are walked as their own record's.
  for (const char* slot :
       {"GameHooks::backToMenu", "BootHooks::survival", "LoopHooks::startGameFromMenu",
        "SetupShotHooks::open", "SplashSlots::loadFolder", "TourHooks::mainMenu",
        "SteamServices::addToSteam"})
    EXPECT_TRUE(slots.contains(slot)) << slot;
}

TEST_F(WiredProgram, TheReportPrintsEachRecordAndCountsWhatTheTableLeavesOut) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  const int missing = wiringReport(program, out);
  std::fclose(out);
  const std::string report(text, size);
  std::free(text);
  EXPECT_EQ(missing, 0) << report;
  EXPECT_NE(report.find("\nGameHooks: "), std::string::npos) << report;
  EXPECT_EQ(report.find(" is not bound"), std::string::npos) << report;
}

TEST_F(WiredProgram, AStartThatCannotBootAddsItsMessageToTheSetupWindow) {
  program.parts.loop.start.setupMessage(
      "Cannot start: no maincpu.bin");  // no setup window yet: nothing
  game::LaunchConfig settings;
  game::Launcher launcher{settings};
  program.setupWindow.launcher = &launcher;
  program.parts.loop.start.setupMessage("Cannot start: no maincpu.bin");
  EXPECT_EQ(launcher.notices, std::vector<std::string>{"Cannot start: no maincpu.bin"});
}

// The command line and launcher.ini over the program's wiring: the PC Mode
// extra characters are picked by their keys.
struct WiredOptions : test::EntryFixture {
  Program program;
  void SetUp() override {
    wireProgram(program);
    entry = program.parts.entry;
  }
};

TEST_F(WiredOptions, TheExtraCharactersArePickedByTheirKeys) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* characters;  // launcher.ini's
    std::array<int, 4> picks;
  } cases[] = {
      {"--char 1=r1", {"--char", "1=r1"}, "", {7, 0, 0, 0}},
      {"--char with two seats", {"--char", "2=ZTamsel,morthane"}, "", {0, 19, 17, 0}},
      {"characters=", {}, "1=w4,2=g", {16, 2, 0, 0}},
      {"--char over characters=", {"--char", "3=r6"}, "1=w4", {0, 0, 12, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(prefs.path() / "launcher.ini") << "characters=" << c.characters << "\n";
    ASSERT_EQ(parse(c.args), -1) << text(err);
    ASSERT_EQ(prepareFolders(*s), -1);
    ASSERT_EQ(settle(*s), -1);
    EXPECT_EQ(run.start.charPick, c.picks);
  }
}

// The program with its front end built, as the first choice to play builds
// it over synthetic PC files: the walk then takes the settings rows' record
// too, under the same rule.
struct WiredFrontEnd : test::StartedProgram {
  test::ScopedEnvValue noPortraits{"VESK_NO_PM_PORTRAITS", "1"};
  std::unique_ptr<MainLoop> l;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartedProgram::SetUp());
    session->onlineMenu = p.parts.session.onlineMenu(OnlineDefaults{});
    session->screenState = kMenuScreen;
    l = test::menusLoop(p, *session, clock, kWidth, kHeight);
    ASSERT_TRUE(p.frontend.frontend) << "the front end was not built";
  }
  void TearDown() override { game::viewPrefetch().finish(); }
  // The slots that are empty but not named by the table.
  std::string unbound() {
    std::set<std::string> left;
    for (const UnboundSlot& row : unboundSlots()) left.insert(row.slot);
    std::string text;
    forEachSlot(p, [&](const std::string& slot, bool bound) {
      if (!bound && !left.contains(slot)) text += slot + " is not bound\n";
    });
    return text;
  }
};

// With the front end built every record is walked: each row of the table
// names a slot that is there and empty.
TEST_F(WiredFrontEnd, TheTableNamesOnlyEmptySlotsOnceEachWithAReason) {
  std::map<std::string, bool> slots;
  forEachSlot(p, [&](const std::string& slot, bool bound) { slots[slot] = bound; });
  std::set<std::string> seen;
  for (const UnboundSlot& row : unboundSlots()) {
    SCOPED_TRACE(row.slot);
    ASSERT_TRUE(slots.contains(row.slot)) << "no such slot";
    EXPECT_FALSE(slots.at(row.slot)) << "bound: its row goes";
    EXPECT_TRUE(seen.insert(row.slot).second) << "named twice";
    EXPECT_NE(std::string(row.reason), "");
  }
}

TEST_F(WiredFrontEnd, TheSettingsRowsRecordIsWalkedAndAnEmptySlotIsNamed) {
  std::set<std::string> walked;
  forEachSlot(p, [&](const std::string& slot, bool) { walked.insert(slot); });
  for (const char* slot : {"FrontendWiring::hooks.commit", "FrontendWiring::hooks.miceUnreadable"})
    EXPECT_TRUE(walked.contains(slot)) << slot;
  EXPECT_EQ(unbound(), "");
  // The style the controls rows preview: no pad here, so the legend's
  // while it is held to one.
  ASSERT_TRUE(p.frontend.hooks.promptStyle);
  EXPECT_EQ(p.frontend.hooks.promptStyle(), 0);
  p.frontend.frontend->promptsLocked = true;
  p.frontend.frontend->promptStyle = 3;
  EXPECT_EQ(p.frontend.hooks.promptStyle(), 3);
  // A slot of the record left empty fails the walk, by its name.
  p.frontend.hooks.openCrtPage = nullptr;
  EXPECT_EQ(unbound(), "FrontendWiring::hooks.openCrtPage is not bound\n");
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* report = open_memstream(&text, &size);
  EXPECT_EQ(wiringReport(p, report), 1);
  std::fclose(report);
  EXPECT_NE(std::string(text, size).find("FrontendWiring::hooks.openCrtPage is not bound\n"), std::string::npos);
  std::free(text);
}

// A record whose list is walked: slots named by the record that declares
// them, plain data passed over, a listed record inside gone into.
struct InnerRecord {
  std::function<void()> on;
  int count = 0;
};
VESK_SLOTS(InnerRecord, on, count)
struct OuterRecord {
  std::function<int(int)> first;
  InnerRecord inner;
  std::string note;
  std::function<void()> last;
};
VESK_SLOTS(OuterRecord, first, inner, note, last)

TEST(HookSlots, TheWalkNamesEverySlotWithItsRecordAndWhetherItIsBound) {
  OuterRecord record;
  record.first = [](int x) { return x; };
  record.inner.on = [] {};
  std::string seen;
  slots::walk(record, [&](const std::string& slot, bool bound) {
    seen += slot + (bound ? " bound\n" : " empty\n");
  });
  EXPECT_EQ(seen, "OuterRecord::first bound\nInnerRecord::on bound\nOuterRecord::last empty\n");
  static_assert(slots::memberCount<OuterRecord>() == 4 && slots::memberCount<InnerRecord>() == 2);
}

}  // namespace
}  // namespace vesk

#include "src/program.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/launcher/launcher.h"
#include "src/vr/vr_dual_test.h"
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

TEST_F(WiredProgram, TheTableNamesOnlyEmptySlotsOnceEachWithAReason) {
  std::set<std::string> seen;
  for (const UnboundSlot& row : unboundSlots()) {
    SCOPED_TRACE(row.slot);
    ASSERT_TRUE(slots.contains(row.slot)) << "no such slot";
    EXPECT_FALSE(slots.at(row.slot)) << "bound: its row goes";
    EXPECT_TRUE(seen.insert(row.slot).second) << "named twice";
    EXPECT_NE(std::string(row.reason), "");
  }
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

// The PC Mode page's picks, the gallery's choice in the settings, its
// split-screen points and steps within a category, and the splash pack's
// pictures.
#include "src/loop/menu_glue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "util/restore.h"

namespace {

// Each test calls one menu helper with hand-built values and reads back what it wrote. The helpers
// change their arguments in place or work through callbacks, so plain locals can stand for the
// page, the settings and the splash slots. The gallery save is the one case that touches the disk,
// and it does so in a temporary directory.
TEST(PcModePicks, FourSeatsSetTheComputersBitsTwoSeatsKeepTheOldPicks) {
  vesk::PcModePage page;
  page.seats = 4;
  page.picks = {1, 2, 0, 4};
  page.computer = {true, true, true};  // seat 3 has no pick: not the computer's
  std::array<int, 4> chars{};
  // The stale bit for seat 0 has to go, because the mask is rebuilt and not added to. computer[0]
  // belongs to seat 1, so the three flags cover bits 2, 4 and 8, and seat 2's missing pick drops
  // the 4.
  std::uint32_t cpu = 1;
  vesk::pcModeTakePicks(page, chars, cpu);
  EXPECT_EQ(chars, (std::array<int, 4>{1, 2, 0, 4}));
  EXPECT_EQ(cpu, 2u | 8u);

  page.seats = 2;
  page.picks = {5, 6, 7, 8};
  // With two seats, entries 2 and 3 keep the 3 and 4 put here, and the mask falls to 0 although
  // page.computer is still set.
  chars = {0, 0, 3, 4};
  vesk::pcModeTakePicks(page, chars, cpu);
  EXPECT_EQ(chars, (std::array<int, 4>{5, 6, 3, 4}));
  EXPECT_EQ(cpu, 0u);
}

TEST(GalleryPoint, ThePanelsSpan640UnitsAndTheGapsNone) {
  // Scale 2: panels at 100 (400 px), 520 (480 px) and 1020 (400 px); top 40.
  const vesk::GallerySplit split{2, 100, 520, 1020, 40};
  const struct {
    float x;
    int ux;
  } cases[] = {{99, -1}, {100, 0}, {499, 199}, {500, -1}, {520, 200}, {999, 439},
               {1010, -1}, {1020, 440}, {1419, 639}, {1420, -1}};
  for (const auto& c : cases) {
    // The 7s show that a miss writes -1 and does not leave ux alone. Halves are cut off: x 499
    // gives (499 - 100) / 2 = 199, x 999 gives 200 + 479 / 2 = 439, and y 141 gives (141 - 40) / 2
    // = 50.
    int ux = 7, uy = 7;
    EXPECT_EQ(vesk::galleryPoint(split, c.x, 141, ux, uy), c.ux >= 0) << c.x;
    EXPECT_EQ(ux, c.ux) << c.x;
    EXPECT_EQ(uy, 50) << "uy is set in every case";
  }
}

TEST(GallerySelectionSave, AnOpenGalleryIsKeptInBothSettingsAndLauncherIni) {
  vesk::test::TempDir dir;
  const vesk::util::Restore kept(vesk::game::LaunchConfig::readOnly);
  vesk::game::LaunchConfig::readOnly = false;  // a test run keeps the player's file; this one is the test's own
  const std::string folder = dir.path().string() + "/";
  vesk::game::LaunchConfig running, setup;
  running.gallery = setup.gallery = "zombie";
  vesk::gallerySelectionSave({false, "hermit", 5}, running, setup, folder);
  EXPECT_EQ(running.gallery, "zombie") << "a closed gallery keeps the settings";
  EXPECT_FALSE(std::filesystem::exists(folder + "launcher.ini"));

  vesk::gallerySelectionSave({true, "hermit", 5}, running, setup, folder);
  for (const vesk::game::LaunchConfig* c : {&running, &setup}) {
    EXPECT_EQ(c->gallery, "hermit");
    EXPECT_EQ(c->gallerybg, 5);
  }
  // A fresh config shows that the values came from the file and not from the two structs in
  // memory.
  vesk::game::LaunchConfig read;
  ASSERT_TRUE(read.load(folder + "launcher.ini"));
  EXPECT_EQ(read.gallery, "hermit");
  EXPECT_EQ(read.gallerybg, 5);
}

TEST(GalleryStep, MovesWithinTheSelectedEntrysCategoryAndTakesTheStep) {
  const std::vector<int> categories = {0, 1, 0, 0, 1, 0};  // category 0: entries 0, 2, 3, 5
  const struct {
    int selected, step, result;
  } cases[] = {{2, 1, 3}, {2, 2, 5}, {2, -1, 0}, {2, -2, 2}, {2, 3, 2}, {1, 1, 4}, {4, 1, 4}, {5, 0, 5}};
  for (const auto& c : cases) {
    // The step is passed by reference and used up even when nothing moves. A step past either end
    // is refused whole: from entry 2, three steps would pass 3 and 5 and run out, so 2 stays
    // selected.
    int step = c.step;
    EXPECT_EQ(vesk::galleryStep(categories, c.selected, step), c.result) << c.selected << " by " << c.step;
    EXPECT_EQ(step, 0);
  }
}

TEST(SplashModLoad, BothSlotsEmptiedThenThePacksFolderLoaded) {
  std::vector<std::string> calls;
  int pictures = 0;
  const vesk::SplashSlots slots{[&](int slot) { calls.push_back("clear " + std::to_string(slot)); },
                                [&](const std::string& folder, std::string& message) {
                                  calls.push_back("load " + folder);
                                  message = std::to_string(pictures) + " pictures";
                                  return pictures;
                                }};
  vesk::test::LogCapture log;
  EXPECT_FALSE(vesk::splashModLoad(slots, ""));
  EXPECT_EQ(calls, (std::vector<std::string>{"clear 0", "clear 1"}));
  EXPECT_TRUE(log.lines().empty());

  // The loader reads pictures by reference, so each round changes its result. A pack with no
  // pictures still empties the slots and logs its message, but the call returns false.
  for (const int n : {0, 2}) {
    calls.clear();
    pictures = n;
    EXPECT_EQ(vesk::splashModLoad(slots, "/mods/splash"), n >= 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear 0", "clear 1", "load /mods/splash"}));
    EXPECT_TRUE(log.has("[mods] splash screen: " + std::to_string(n) + " pictures"));
  }
}

}  // namespace

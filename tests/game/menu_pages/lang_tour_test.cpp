// The language tour over PC files the front end loads: the shots and their
// stems in both looks, the picture size and the pointer, the caller's
// pages, the pictures written, and the environment left clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "game/menu_pages/frontend_shot.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// Supplies the PC files the tour reads and keeps one test's environment from reaching the next.
// VESK_LANG_SIZE is removed in TearDown, while VESK_FE_PAGE is left for the tour itself to remove.
struct LangTour : ::testing::Test {
  test::MenuPcFiles pc;
  void SetUp() override {
    pc.write();
    setenv("VESK_FE_PAGE", "3", 1);  // set before the tour: removed after it
  }
  void TearDown() override { unsetenv("VESK_LANG_SIZE"); }
};

TEST_F(LangTour, EveryBuiltScreenIsShotInBothLooksUnderItsStemAndTheEnvironmentIsLeftClean) {
  setenv("VESK_LANG_SIZE", "800x600", 1);
  test::TempDir out;
  std::vector<std::string> stems;
  std::map<std::string, int> category;
  int checked = 0, pointerX = -1, pointerY = -1;
  // The caller's page borrows the quit screen as its content, so its shots are told apart by their
  // stem alone: the look's prefix plus "online".
  const LangPage online{120, "online", [](Frontend& f) {
                          f.screenQuit();
                          return true;
                        }};
  const int made = langTour(pc.dir, out.path().string(), {online}, true, [&](Frontend& f, const std::string& stem) {
    stems.push_back(stem);
    category[stem] = f.rowsCategory;
    checked += f.shotCheck ? 1 : 0;
    pointerX = f.pointerX;
    pointerY = f.pointerY;
  });
  // Per look: the 25 first shots, 18 category shots, 8 high-score tables,
  // the 5 bosses' best times and the caller's page.
  EXPECT_EQ(made, 2 * (25 + 18 + 8 + 5 + 1));
  EXPECT_EQ(stems.size(), static_cast<std::size_t>(made)) << "each succeeding shot is handed over once";
  EXPECT_EQ(checked, made) << "every front end in the language check";
  // The pointer scales with the picture: x is 600 at the default width of 1280, and 600 * 800 /
  // 1280 = 375.
  EXPECT_EQ(pointerX, 375);
  EXPECT_EQ(pointerY, 250);
  ASSERT_FALSE(stems.empty());
  EXPECT_EQ(stems.front(), "classic_main");
  EXPECT_EQ(std::count(stems.begin(), stems.end(), "remake_main"), 1);
  // A count of exactly one catches a missing stem as well as one shot twice.
  for (const char* stem : {"classic_main_extras_2", "classic_video", "classic_video_1", "classic_video_2",
                           "remake_keys_pad_1", "classic_high_scores_7", "classic_jukebox", "classic_pcmode_scores", "classic_boss_times_2", "remake_boss_times_6", "remake_online",
                           "classic_pcmode", "remake_pcmode"})
    EXPECT_EQ(std::count(stems.begin(), stems.end(), stem), 1) << stem;
  EXPECT_EQ(std::count(stems.begin(), stems.end(), "classic_main_3"), 0) << "page 3 is not shot";
  // A stem that was not shot would read 0 here, because operator[] inserts a zero, so the 5 also
  // shows that the stem came through the callback.
  EXPECT_EQ(category["classic_system"], 5) << "the system category through screen 115";
  EXPECT_TRUE(std::filesystem::exists(out.path() / "classic_quit.png"));
  EXPECT_TRUE(std::filesystem::exists(out.path() / "remake_video_2.png"));

  EXPECT_EQ(std::getenv("VESK_FE_STYLE"), nullptr);
  // SetUp set this to "3", so null means that the tour removed it and not merely that nobody had
  // set it.
  EXPECT_EQ(std::getenv("VESK_FE_PAGE"), nullptr);
  EXPECT_FALSE(gShotCheck);
  EXPECT_FALSE(gShotAfter);
}

TEST_F(LangTour, WithoutAFolderNothingIsWrittenAndAShortSizeMeansTheDefault) {
  // A width without a height drops the whole value: the pointer ends at 600 as for 1280, not at
  // 375 as for 800.
  setenv("VESK_LANG_SIZE", "800", 1);
  test::TempDir cwd;
  const std::filesystem::path before = std::filesystem::current_path();
  // With an empty folder name a stray picture would land in the working directory, so the test
  // moves into an empty one that it can inspect afterwards.
  std::filesystem::current_path(cwd.path());
  int pointerX = -1;
  std::set<std::string> stems;
  const int made = langTour(pc.dir, "", {}, false, [&](Frontend& f, const std::string& stem) {
    pointerX = f.pointerX;
    stems.insert(stem);
  });
  // Goes back before the temporary folder ends with the test, so that later tests do not run
  // inside it.
  std::filesystem::current_path(before);
  // The first test's 114 without the caller's page in either look: 2 * (25 + 18 + 8 + 5).
  EXPECT_EQ(made, 112) << "every shot of both looks";
  // The set drops duplicates, so its size equals the shot count only if no two shots share a stem.
  EXPECT_EQ(stems.size(), 112u) << "each under a stem of its own";
  EXPECT_EQ(stems.count("classic_cutscenes"), 1u);
  EXPECT_EQ(stems.count("remake_gallery"), 1u);
  EXPECT_EQ(pointerX, 600) << "1280 x 720";
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << "no picture written";
}

}  // namespace
}  // namespace vesk::game

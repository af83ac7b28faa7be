// The settings pictures' cache and a run's choices: the files of each
// source and kind, the record of the game files that deletes a stale
// cache, the source and plan by what is missing, the target frames and the
// ticking budget of a call.
#include "src/menus/settings_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/settings/launch_config.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// Fills a temporary previews folder with stub files and asks the picture cache what is still to be
// made, for which source, and up to which frame a run must tick. The fixture's helpers write the
// files under the names the game itself computes, so a test reaches a cache state by making or
// removing pictures between two questions. The later tests need no folder: they feed plain
// numbers, a counted clock or environment switches to the functions. Switches and the read-only
// flag are process-wide, so a test that changes them puts them back before it ends.
class SettingsPictures : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::string folder = dir.path().string() + "/previews";
  void SetUp() override { std::filesystem::create_directories(folder); }
  void make(int source, int kind, std::initializer_list<int> variants = {0}) {
    // An empty folder makes the name start at its slash: "previews" + "/base_arcade.png" lands in
    // the folder that SetUp made.
    for (int v : variants) dir.write(std::string("previews") + game::previewBaseFile("", source, kind, v), "png");
  }
  // Writes the pictures that make a source count as complete. Transparency variant 2 is left out
  // because completeness does not depend on it; a test that wants it makes it itself.
  void makeAll(int source) {
    make(source, game::kPreviewBase);
    make(source, game::kPreviewBridge);
    make(source, game::kPreviewMarks, {0, 1});
    make(source, game::kPreviewTransparency, {0, 1});
  }
};

TEST_F(SettingsPictures, FileNamesBySourceKindAndVariant) {
  EXPECT_EQ(game::previewBaseFile("/p", game::kPreviewArcade, game::kPreviewBase, 0), "/p/base_arcade.png");
  EXPECT_EQ(game::previewBaseFile("/p", game::kPreviewPc, game::kPreviewBridge, 0), "/p/bridge_pc.png");
  EXPECT_EQ(game::previewBaseFile("/p", game::kPreviewArcade, game::kPreviewMarks, 1), "/p/marks_arcade_1.png");
  EXPECT_EQ(game::previewBaseFile("/p", game::kPreviewArcade, game::kPreviewTransparency, 2), "/p/transp_arcade_2.png");
}

// Walks one folder from empty to complete, so the order of the steps matters. The plan is 0 while
// the base is missing, 1 while the bridge or a marks variant is missing, and 2 after that.
TEST_F(SettingsPictures, ThePlanAndTheSourceByWhatIsMissing) {
  // The pair holds a flag for each source, arcade first, that says the run is done with it; the
  // last argument says whether there are PC models.
  EXPECT_EQ(pickPreviewSource(folder, {false, false}, true), game::kPreviewArcade);
  EXPECT_EQ(previewPlan(folder, game::kPreviewArcade), 0);
  make(game::kPreviewArcade, game::kPreviewBase);
  EXPECT_EQ(previewPlan(folder, game::kPreviewArcade), 1);
  make(game::kPreviewArcade, game::kPreviewBridge);
  make(game::kPreviewArcade, game::kPreviewMarks, {0});
  EXPECT_EQ(previewPlan(folder, game::kPreviewArcade), 1) << "hit marks on is missing";
  make(game::kPreviewArcade, game::kPreviewMarks, {1});
  EXPECT_EQ(previewPlan(folder, game::kPreviewArcade), 2);
  // Kind -1 asks for the whole set of a source instead of one kind.
  EXPECT_FALSE(previewFilesReady(folder, game::kPreviewArcade, -1));
  make(game::kPreviewArcade, game::kPreviewTransparency, {0, 1});
  EXPECT_TRUE(previewFilesReady(folder, game::kPreviewArcade, -1)) << "variant 2 is not needed";
  EXPECT_EQ(pickPreviewSource(folder, {false, false}, false), -1) << "no PC models: the arcade's alone";
  EXPECT_EQ(pickPreviewSource(folder, {false, false}, true), game::kPreviewPc);
  EXPECT_EQ(pickPreviewSource(folder, {true, false}, true), game::kPreviewPc);
  make(game::kPreviewPc, game::kPreviewBase);
  make(game::kPreviewPc, game::kPreviewBridge);
  make(game::kPreviewPc, game::kPreviewMarks, {0, 1});
  EXPECT_TRUE(previewFilesReady(folder, game::kPreviewPc, -1)) << "the PC models make no transparency pictures";
  EXPECT_EQ(pickPreviewSource(folder, {false, false}, true), -1) << "all there: nothing to boot";
  // The arcade set is incomplete again, but its flag in the next call is true, so the source is
  // passed over. Without that flag a source whose pictures cannot be made would be picked again
  // and again.
  std::filesystem::remove(game::previewBaseFile(folder, game::kPreviewArcade, game::kPreviewBase, 0));
  EXPECT_EQ(pickPreviewSource(folder, {true, false}, true), -1) << "a source that is done is not tried again";
}

TEST_F(SettingsPictures, AnotherRecordOfTheGameFilesDeletesEveryPicture) {
  makeAll(game::kPreviewArcade);
  makeAll(game::kPreviewPc);
  // Readiness ignores this variant, so it is made here to be among the files the check has to
  // delete.
  make(game::kPreviewArcade, game::kPreviewTransparency, {2});
  const std::string text = previewSourceText("/games/vesk.zip", "/games/pc");
  EXPECT_EQ(text, "arcade=/games/vesk.zip\npc=/games/pc\n");
  // There is no source.txt yet, which counts as a different record: the pictures go and the record
  // is written.
  checkPreviewSource(folder, text);
  EXPECT_FALSE(previewFilesReady(folder, game::kPreviewArcade, game::kPreviewBase)) << "no record: pictures of unknown files";
  EXPECT_EQ(test::readAll(folder + "/source.txt"), text);
  makeAll(game::kPreviewArcade);
  checkPreviewSource(folder, text);
  EXPECT_TRUE(previewFilesReady(folder, game::kPreviewArcade, -1)) << "the same files keep the pictures";
  // Records that differ only after 2048 bytes still differ.
  const std::string longPath(3000, 'a');
  // The long record replaces the short one, which deletes the pictures; they are made anew before
  // the same record is checked a second time.
  checkPreviewSource(folder, previewSourceText(longPath + "1", ""));
  makeAll(game::kPreviewArcade);
  checkPreviewSource(folder, previewSourceText(longPath + "1", ""));
  EXPECT_TRUE(previewFilesReady(folder, game::kPreviewArcade, -1)) << "a long record read whole is the same";
  // The two records part at the digit after "arcade=" and 3000 letters, at offset 3007, so
  // comparing just the first 2048 bytes would take them for equal and keep stale pictures.
  checkPreviewSource(folder, previewSourceText(longPath + "2", ""));
  EXPECT_FALSE(previewFilesReady(folder, game::kPreviewArcade, game::kPreviewBridge));
  // Looks for the files themselves, since previewFilesReady would not notice a variant 2 left
  // behind.
  for (int v = 0; v < 3; ++v)
    EXPECT_FALSE(std::filesystem::exists(game::previewBaseFile(folder, game::kPreviewArcade, game::kPreviewTransparency, v))) << v;
  const test::TempDir fresh;
  checkPreviewSource(fresh.path().string() + "/a/previews", text);
  EXPECT_EQ(test::readAll(fresh.path() / "a/previews/source.txt"), text) << "the folder is made";
}

TEST_F(SettingsPictures, TargetFramesByPlanAndTheSwitches) {
  const PreviewFrames f;
  EXPECT_EQ(previewTargets(folder, game::kPreviewArcade, 0, f), std::vector<int>{1065});
  // Plan 1 covers two kinds in one run, the marks at 1992 and the bridge at 4320. Once both marks
  // pictures exist their frame drops out of the list.
  EXPECT_EQ(previewTargets(folder, game::kPreviewArcade, 1, f), (std::vector<int>{1992, 4320}));
  make(game::kPreviewArcade, game::kPreviewMarks, {0, 1});
  EXPECT_EQ(previewTargets(folder, game::kPreviewArcade, 1, f), std::vector<int>{4320});
  EXPECT_EQ(previewTargets(folder, game::kPreviewArcade, 2, f), std::vector<int>{9066});
  make(game::kPreviewArcade, game::kPreviewTransparency, {0, 1});
  EXPECT_EQ(previewTargets(folder, game::kPreviewArcade, 2, f), std::vector<int>{4320}) << "nothing missing: the bridge";
  // The answer is the first target beyond the progress, so standing at 1992 gives 4320. Past the
  // last target it stays at the last one.
  EXPECT_EQ(nextPreviewTarget({1992, 4320}, 0), 1992);
  EXPECT_EQ(nextPreviewTarget({1992, 4320}, 1992), 4320);
  EXPECT_EQ(nextPreviewTarget({1992, 4320}, 5000), 4320);

  // Values below 1 are raised to 1, as the 0 and the -5 show, while 300 is taken as it stands.
  setenv("VESK_PREVIEW_BRIDGE", "0", 1);
  setenv("VESK_PREVIEW_MARKS", "-5", 1);
  setenv("VESK_PREVIEW_TRANSP", "300", 1);
  const PreviewFrames set = PreviewFrames::fromSwitches();
  unsetenv("VESK_PREVIEW_BRIDGE");
  unsetenv("VESK_PREVIEW_MARKS");
  unsetenv("VESK_PREVIEW_TRANSP");
  EXPECT_EQ(set.bridge, 1);
  EXPECT_EQ(set.marks, 1);
  EXPECT_EQ(set.transparency, 300);
  EXPECT_EQ(set.fireUntil, 4200);
  // With the switches gone the default is back, so they are read at every call and not remembered.
  EXPECT_EQ(PreviewFrames::fromSwitches().bridge, 4320);
}

TEST(SettingsPicturesDump, EveryTenthFrameFromItsStartUntilTheFinalTarget) {
  struct Row {
    std::vector<int> targets;
    std::uint64_t progress;
    bool dumping;
    // The from value counts while dumping is on; the first row has 10 there and still runs to
    // 1992.
    int from, stop;
  };
  const std::vector<int> both{1992, 4320};
  // A dumping run stops at the nearest of the next target and the next dump frame, and dump frames
  // lie ten apart counted from the start. From 3920, progress 3925 stops at 3930; from 10,
  // progress 1990 stops at 1992 because the target comes before 2000. At the last target the stop
  // stays there, as 40 does.
  for (const Row& r : {Row{both, 0, false, 10, 1992}, Row{both, 0, true, 3920, 1992}, Row{both, 1992, true, 3920, 3920},
                       Row{both, 3920, true, 3920, 3930}, Row{both, 3925, true, 3920, 3930},
                       Row{both, 4310, true, 3920, 4320}, Row{both, 4319, true, 3920, 4320},
                       Row{both, 0, true, 10, 10}, Row{both, 15, true, 10, 20}, Row{both, 1990, true, 10, 1992},
                       Row{{40}, 39, true, 10, 40}, Row{{40}, 40, true, 10, 40}}) {
    EXPECT_EQ(previewStopFrame(r.targets, r.progress, r.dumping, r.from), r.stop)
        << r.progress << (r.dumping ? " dumping from " : " from ") << r.from;
  }
  EXPECT_EQ(previewDumpFile("/d", game::kPreviewArcade, 3930), "/d/ch1_arcade_3930.png");
  EXPECT_EQ(previewDumpFile("/d", game::kPreviewPc, 4320), "/d/ch1_pc_4320.png");

  const PreviewFrames unset = PreviewFrames::fromSwitches();
  EXPECT_EQ(unset.dumpFolder, "");
  EXPECT_EQ(unset.dumpFrom, 3920) << "400 frames before the bridge";
  struct Switches {
    const char* bridge;
    const char* from;
    int dumpFrom;
  };
  // Without a start of its own the dump begins 400 frames before the bridge: 401 gives 1, which is
  // kept, while 400 gives 0 and 300 gives -100, which both become 10. A start given as 3 becomes
  // 10 too, and 500 is kept.
  for (const Switches& w : {Switches{"300", nullptr, 10}, Switches{"401", nullptr, 1}, Switches{"400", nullptr, 10},
                            Switches{nullptr, "3", 10}, Switches{nullptr, "500", 500}}) {
    if (w.bridge) setenv("VESK_PREVIEW_BRIDGE", w.bridge, 1);
    if (w.from) setenv("VESK_PREVIEW_DUMP_FROM", w.from, 1);
    setenv("VESK_PREVIEW_DUMP", "/tmp/frames", 1);
    const PreviewFrames f = PreviewFrames::fromSwitches();
    // Cleared in every round, because a null in the next row means that the switch is not set.
    unsetenv("VESK_PREVIEW_BRIDGE");
    unsetenv("VESK_PREVIEW_DUMP_FROM");
    unsetenv("VESK_PREVIEW_DUMP");
    EXPECT_EQ(f.dumpFolder, "/tmp/frames");
    EXPECT_EQ(f.dumpFrom, w.dumpFrom) << (w.bridge ? w.bridge : "-") << " " << (w.from ? w.from : "-");
  }
}

TEST(SettingsPicturesTicks, AtMostThreeMillisecondsOfTickingACall) {
  std::uint64_t t = 0;
  const auto now = [&t] { return t; };
  std::uint64_t frame = 0;
  int ticks = 0;
  // Each tick takes 1.2 ms of the clock.
  const auto tick = [&] {
    ++ticks;
    t += 1'200'000;
  };
  // The time is looked at before a tick starts: at 0, 1.2 and 2.4 ms there is budget left, at 3.6
  // ms there is none. A call can therefore overrun its budget by part of one tick.
  EXPECT_EQ(tickWithin(0, 3'000'000, now, frame, 100, tick), 3);
  EXPECT_EQ(frame, 3u);
  EXPECT_EQ(tickWithin(t, 3'000'000, now, frame, 4, tick), 1) << "up to the stop frame";
  // Exactly 3 ms have passed since this start, and that already counts as spent.
  EXPECT_EQ(tickWithin(t - 3'000'000, 3'000'000, now, frame, 100, tick), 0) << "the call's time is spent";
  EXPECT_EQ(ticks, 4);
}

TEST(SettingsPicturesAllowed, ReadOnlySettingsOnlyForTheTestRun) {
  // The flag is static and shared with the other tests in the process, so its value is kept and
  // put back at the end.
  const bool kept = game::LaunchConfig::readOnly;
  game::LaunchConfig::readOnly = false;
  EXPECT_FALSE(settingsPicturesAllowed(false)) << "no front end yet";
  EXPECT_TRUE(settingsPicturesAllowed(true));
  game::LaunchConfig::readOnly = true;
  EXPECT_FALSE(settingsPicturesAllowed(true));
  // The switch lifts the read-only ban; with it unset the same call was refused just above.
  setenv("VESK_PREVIEW_TEST", "1", 1);
  EXPECT_TRUE(settingsPicturesAllowed(true));
  unsetenv("VESK_PREVIEW_TEST");
  game::LaunchConfig::readOnly = kept;
}

}  // namespace
}  // namespace vesk

// The view's reports of PC-edition models: gaps, the bounds check and the
// model-name dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "game/view/game_view.h"
#include "tests/game/view/stage_builder.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::StageData;
using vesk::game::GameView;
using vesk::test::boxModel;

// Fills small arcade and PC stages by hand, calls one report of the view and compares its whole
// output, either the captured log or the written file. Because complete texts are compared, an
// extra, missing or reordered line fails a test just as a wrong number does. Both stages start out
// empty, so each test adds just the models its report should mention or pass over.
struct PcReports : ::testing::Test {
  GameView view;
  vesk::test::LogCapture log;
  PcReports() {
    view.arcadeStage = std::make_unique<StageData>();
    view.pcStage = std::make_unique<StageData>();
  }
};

// The model ID alone decides what counts as a repeat: the second call for 0x2a has another text
// and still logs nothing. An ID without an arcade model gets a dash for its name.
TEST_F(PcReports, AGapIsReportedOnceWithTheFirstText) {
  view.arcadeStage->models[0x2a] = boxModel(0x2a, {0, 0, 0}, {1, 1, 1}, "door_l");
  view.logPcGap(0x2a, "world placement");
  view.logPcGap(0x2a, "drawn by the game");
  view.logPcGap(0x99, "world model list");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "PC model gap: 0x2a (world placement, arcade name door_l) has no polygons in the PC "
                             "files: not drawn",
                             "PC model gap: 0x99 (world model list, arcade name -) has no polygons in the PC files: "
                             "not drawn"}));
}

TEST_F(PcReports, TheBoundsCheckAllowsFivePercentAndNeverLessThanOne) {
  auto& a = view.arcadeStage->models;
  auto& pc = view.pcStage->models;
  // Extent 100: the tolerance is 5, and a difference of exactly 5 is the same.
  a[1] = boxModel(1, {0, 0, 0}, {100, 10, 10}, "hall");
  pc[1] = boxModel(1, {0, 0, 0}, {105, 10, 10});
  // Extent 10: the tolerance stays 1.
  a[2] = boxModel(2, {0, 0, 0}, {10, 2, 2}, "crate");
  // Both ends in x are off by exactly 1. Five percent of 10 would be 0.5 and would report this
  // model, so the lower limit of 1 is what makes it the same.
  pc[2] = boxModel(2, {1, 0, 0}, {11, 2, 2});
  a[3] = boxModel(3, {0, 0, 0}, {10, 2, 2}, "lamp");
  // Off by 1.5, above the limit of 1. The report gives the arcade's extent of 10, not the PC's
  // 11.5, and rounds the bounds to whole numbers, so 11.5 prints as 12.
  pc[3] = boxModel(3, {0, 0, 0}, {11.5f, 2, 2});
  // An arcade twin without triangles makes the PC model PC-only.
  a[4] = vesk::test::emptyModel(4, "ghost");
  pc[4] = boxModel(4, {0, 0, 0}, {1, 1, 1});
  // Arcade only: a drawable model the PC lacks, a skin model left out.
  a[5] = boxModel(5, {0, 0, 0}, {1, 1, 1});
  // Left out of the count as well: the summary has one arcade-only model, which is 5.
  a[0xF0000001] = boxModel(0xF0000001, {0, 0, 0}, {1, 1, 1});
  view.checkPcIds();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "PC ID check: 0x3 (lamp) differs by 1.5 (extent 10.0): PC 0..12 0..2 0..2 arcade 0..10 "
                             "0..2 0..2",
                             "PC ID check: 0x4 only in the PC files (1 triangles, 0..1 0..1 0..1)",
                             "PC ID check: 2 IDs same bounds, 1 differ, 1 PC only, 1 arcade only (loaded IDs)"}));
}

TEST_F(PcReports, TheNameDumpListsModelsAndSkeletonNodes) {
  vesk::test::TempDir dir;
  view.arcadeStage->models[0x10] = boxModel(0x10, {0, 0, 0}, {1, 2, 3}, "table");
  view.animations.skeletons.resize(2);
  view.animations.skeletons[1].nodes.resize(2);
  // Node 0 keeps its default model and skeleton 0 has no nodes, and neither gives a line. The type
  // in the dump is the skeleton's index, 1.
  view.animations.skeletons[1].nodes[1].model = 0x222;
  const std::string path = (dir.path() / "names.txt").string();
  view.dumpModelNames(path);
  // Read straight after the call, so the dump has to be written out in full by the time it
  // returns.
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "0x10 table tris 1 bounds 0.00..1.00 0.00..2.00 0.00..3.00\ntype 1 node model 0x222\n");
  // The directory does not exist; the dump must return without creating it or the file.
  const std::filesystem::path nowhere = dir.path() / "missing" / "names.txt";
  view.dumpModelNames(nowhere.string());
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace

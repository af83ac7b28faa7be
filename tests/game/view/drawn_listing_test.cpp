// The listing of a chosen frame's draw items and its dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/view/game_view.h"
#include "tests/game/view/stage_builder.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_tool.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::DrawItem;
using vesk::Mesh;
using vesk::StageData;
using vesk::test::Tri;

// A mesh of triangles whose lighting parameters are given, one a triangle.
Mesh meshOf(const std::vector<int>& parameters, int variant = -1) {
  Mesh mesh = vesk::test::modelOf(0, std::vector<Tri>(parameters.size(), Tri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}))
                  .meshes[0];
  // Triangles of a mesh with variant -1 are counted at the item variants 1 and 7 used here. A mesh
  // with its own variant is left out when the item has another, as model 12 shows.
  mesh.variant = variant;
  // Each triangle has three vertices of its own, so triangle t starts at vertex 3t. The parameter
  // goes into the high byte of flags and 1 into the low byte: parameter 2 gives 513.
  for (std::size_t t = 0; t < parameters.size(); ++t)
    for (std::size_t k = 0; k < 3; ++k)
      mesh.vertices[3 * t + k].flags = static_cast<std::uint16_t>(parameters[t] << 8 | 1);
  return mesh;
}

struct DrawnListing : ::testing::Test, vesk::test::RuntimeBoard {
  // Model 10: two triangles of parameter 0; model 11: parameters 2, 2, 5,
  // placed turned a quarter about y at (100, 0, 0); model 12: a mesh of
  // texture set 4 only. Three texture sets, of areas 3, 5 and 5.
  DrawnListing() {
    stage.source = vesk::Source::Arcade;
    for (std::uint32_t id : {10u, 11u, 12u}) {
      stage.models[id].id = id;
      stage.models[id].name = "m" + std::to_string(id);
      stage.placements.push_back(vesk::test::placementOf(id, 0));
    }
    stage.models[10].meshes = {meshOf({0, 0})};
    stage.models[11].meshes = {meshOf({2, 2, 5})};
    stage.models[11].sets = {1, 2};
    stage.models[12].meshes = {meshOf({1}, 4)};
    stage.placements[1].pos[0] = 100;
    const float quarter[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    std::copy(quarter, quarter + 9, stage.placements[1].rot);
    for (int area : {3, 5, 5}) stage.textureSets.push_back(vesk::test::arcadeSetOfArea(area));
    // The items keep pointers into the stage, so they are made once all placements are in; another
    // push_back could move the placements and leave the pointers dangling.
    for (std::size_t i = 0; i < 3; ++i) {
      DrawItem item;
      item.stage = &stage;
      item.model = &stage.models.at(10 + static_cast<std::uint32_t>(i));
      item.placement = &stage.placements[i];
      // Variant 1 picks the second texture set, of area 5. There is no set 7, so that item is
      // listed with area -1.
      item.variant = i == 1 ? 7 : 1;
      view.frameItems.push_back(item);
    }
    rt.frameNumber = 12;
    // The text after the number is ignored, and the listing runs at frame 12.
    setenv("VESK_LIST_DRAWN_AT", "12 frames", 1);
  }
  // Environment variables outlast a test in the same process. Clearing them here also covers a
  // test that returns early from an ASSERT.
  ~DrawnListing() override {
    for (const char* name : {"VESK_LIST_DRAWN_AT", "VESK_LIST_COLOURS", "VESK_DUMP_MODEL"}) unsetenv(name);
  }
  StageData stage;
  vesk::game::GameView view;
  vesk::test::LogCapture log;
};

TEST_F(DrawnListing, OneLineAnItemWithItsLightingParameters) {
  view.listDrawn(rt);
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 4u);
  // No arcade stage and no current variant have been given to the view, so the first line has
  // nothing but -1.
  EXPECT_EQ(lines[0], "drawn: texture area -1, zone -1, set -1 light known -1");
  EXPECT_EQ(lines[1], "drawn: arcade 0xa m10 at 0 0 0 fade 1.00 variant 1 (area 5, 0 valid) light 0 0.00 0.00 0.00 "
                      "params 0x2");
  // Each entry is a lighting parameter, an x and its number of triangles: 2, 2, 5 becomes 2x2 5x1.
  EXPECT_EQ(lines[2], "drawn: arcade 0xb m11 at 100 0 0 fade 1.00 variant 7 (area -1, 2 valid) light 0 0.00 0.00 "
                      "0.00 params 2x2 5x1");
  EXPECT_EQ(lines[3], "drawn: arcade 0xc m12 at 0 0 0 fade 1.00 variant 1 (area 5, 0 valid) light 0 0.00 0.00 0.00 "
                      "params");

  log.clear();
  rt.frameNumber = 13;
  view.listDrawn(rt);
  EXPECT_TRUE(log.lines().empty()) << "another frame";
}

TEST_F(DrawnListing, TheSetLineAndTheColourCensus) {
  // The set line is read from the view's own stage through currentVariant, while the items still
  // point at the fixture's stage. Changing the copy therefore affects the header lines.
  view.arcadeStage = std::make_unique<StageData>(stage);
  view.currentVariant = 1;
  vesk::TextureSet& set = view.arcadeStage->textureSets[1];
  set.lightKnown = true;
  set.light[1] = -1;
  // Levels are printed as whole numbers with the fraction cut off, so 2.9 appears as 2 and not as
  // 3.
  set.diffuse[0] = 2.9f;
  set.ambient[31] = 7;
  setenv("VESK_LIST_COLOURS", "1", 1);
  view.listDrawn(rt);
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "drawn: texture area -1, zone -1, set 1 light known 1");
  std::string levels;
  for (int k = 0; k < 32; ++k) levels += k == 0 ? " 2/0" : k == 31 ? " 0/7" : " 0/0";
  EXPECT_EQ(lines[1], "drawn: set light 0.00 -1.00 0.00, diffuse/ambient:" + levels);
  EXPECT_NE(lines[2].find("params 0x2 colours p0:0,0,0:l0:t1:f1:r0,0,0,0,0x2"), std::string::npos) << lines[2];
  EXPECT_NE(lines[4].find("params colours"), std::string::npos) << "no counting vertices: the word alone";
}

TEST_F(DrawnListing, TheModelDumpNeedsTheColourCensus) {
  vesk::test::TempDir dir;
  const auto here = std::filesystem::current_path();
  // The dump goes to model_dump.txt in the current folder, so the test moves into a temporary one
  // first.
  std::filesystem::current_path(dir.path());
  // The model is named by its id in hexadecimal without a prefix: b is model 11.
  setenv("VESK_DUMP_MODEL", "b", 1);
  view.listDrawn(rt);
  const bool withoutCensus = std::filesystem::exists("model_dump.txt");
  setenv("VESK_LIST_COLOURS", "1", 1);
  view.frameItems[1].variant = 1;
  view.listDrawn(rt);
  const std::string dump = vesk::test::readAll("model_dump.txt");
  // The old folder is restored before any check, because a failing ASSERT returns at once and
  // would leave later tests in a folder about to be removed. For the same reason the first result
  // is kept in a variable.
  std::filesystem::current_path(here);
  EXPECT_FALSE(withoutCensus);
  ASSERT_EQ(std::count(dump.begin(), dump.end(), '\n'), 9) << "every vertex of the three triangles";
  // The 513 is the flags word of the first vertex, 2 << 8 | 1.
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "0 0 0 0 0 0 0 0 0 0 0 0 0 513 0 0 0 0 0");
}

TEST_F(DrawnListing, AFrameDrawnTwiceIsDumpedTwiceUnderOneCameraHeader) {
  vesk::test::TempDir dir;
  const std::string path = dir.file("world.txt"), count = dir.file("count.txt");
  vesk::test::inFreshProcess("VESK_DUMP_WORLD", path.c_str(), [&](vesk::test::FreshProcessChecks& check) {
    // The rotation is the identity, so t = (-1, -2, -3) puts the eye at (1, 2, 3), the values of
    // the cam line.
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -2, -3};
    view.listDrawn(rt);
    view.listDrawn(rt);
    const std::string dump = vesk::test::readAll(path);
    check.expect(dump.rfind("cam 1 2 3\ncamr 1 0 0 0 1 0 0 0 1 focal 496\n", 0) == 0, "camera lines first: " + dump);
    // The search starts at 1 to pass over the header at position 0. The trailing space keeps the
    // camr line from matching.
    check.expect(dump.find("cam ", 1) == std::string::npos, "the camera lines once");
    // The quarter turn takes the corner (1, 0, 0) to (0, 0, -1) and leaves (0, 1, 0) alone; adding
    // 100 to x gives the three corners on this line. It begins with the model's id in hexadecimal.
    check.expect(dump.find("\nb 100 0 0 100 0 -1 100 1 0\n") != std::string::npos, "turned and moved: " + dump);
    // Items 10 and 11 count 2 and 3 triangles, item 12 none; two draws.
    check.expect(vesk::test::runTool({"awk", "!/^cam/ { n++ } END { print n }", path}, count) == 0, "awk runs");
    check.expect(vesk::test::readAll(count) == "10\n", "ten triangles: " + vesk::test::readAll(count));
    std::filesystem::remove_all(dir.path());  // the copy ends without unwinding
  });
}

}  // namespace

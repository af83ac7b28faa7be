// The frame's other chapter worlds, texture areas and colour rows, single
// placed models and the frame's placement records, on hand-made stages with
// the real renderer on Mesa (the colour tables are read back from it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "game/view/game_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "tests/game/view/stage_builder.h"
#include "tests/game/view/view_gl_fixture.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::DrawItem;
using vesk::StageData;
using vesk::game::GameView;
using A = vesk::port::A;

// Draws whole frames with two small arcade stages uploaded, the chapter's own and an extra one,
// and checks which models, texture sets and colour tables come out. A test picks the world by
// writing a chapter's table address into the game's memory and the texture set by the runtime's
// area. It then draws and reads the view's items, or reads a colour table back from the renderer.
// Both stages must be uploaded before a table can be read. Later tests cover single placed models,
// the room for frame placements and the trace files.
constexpr std::uint32_t kTables = 0x580000;  // chapter c's world table at kTables + 0x100 c

class TextureAreas : public vesk::test::ViewGlTest {
 protected:
  // Chapter 2 (index 1) with sets of areas 3, 5, 5; chapter 3's world (index
  // 2) loaded as the extra world, with sets of areas 5 and 7.
  void SetUp() override {
    ViewGlTest::SetUp();
    // A failed assertion in the base set-up returns only from that function, so without this check
    // the uploads below would run with no renderer ready.
    if (HasFatalFailure()) return;
    vesk::ArcadeConfig config;
    config.regionDir = "/nowhere";
    view.arcadeSource = std::make_unique<vesk::ArcadeSource>(config);
    view.stage = 1;
    view.arcadeStage = vesk::test::arcadePairStage(10, {3, 5, 5});
    view.worldItems = vesk::test::arcadeItemsOf(*view.arcadeStage);
    view.buildPlacementTables();
    view.extraArcade = vesk::test::arcadePairStage(20, {5, 7});
    view.extraItems = vesk::test::arcadeItemsOf(*view.extraArcade);
    view.extraChapter = 2;
    view.renderer.upload(*view.arcadeStage);
    view.renderer.upload(*view.extraArcade);
    // The view finds the world shown by matching the game's current table with these four entries:
    // index 2 has 0x580200.
    for (std::uint32_t c = 0; c < 4; ++c) mem.set32(A::kChapterWorldTables + 4 * c, kTables + 0x100 * c);
    showChapter(1);
    // Mode 4 with its sub-mode left below 9 is a scene that shows the world.
    mem.set16(A::kMode, 4);
    // Three unit axes and then a zero position: an unturned camera at the origin.
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  }
  void showChapter(int c) { mem.set32(A::kWorldTable, kTables + 0x100 * static_cast<std::uint32_t>(c)); }
  // Draws one frame and gives the model id and texture set of each item, in drawing order.
  std::vector<std::pair<std::uint32_t, int>> drawn() {
    view.draw(rt, 640, 480, nullptr, 1);
    std::vector<std::pair<std::uint32_t, int>> out;
    for (const DrawItem& item : view.frameItems) out.emplace_back(item.model->id, item.variant);
    return out;
  }
  // The colour table the renderer holds for a texture set.
  std::vector<std::uint8_t> tableOf(const StageData& stage, int set) {
    // The entry point is fetched through SDL, and once for all calls, which needs the context to
    // be current at the first one.
    static const auto getTexImage = reinterpret_cast<PFNGLGETTEXIMAGEPROC>(SDL_GL_GetProcAddress("glGetTexImage"));
    std::vector<std::uint8_t> table(24576);
    // Rows are packed without padding so that the bytes fill the vector exactly; 4, set again
    // below, is OpenGL's default.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::BindTexture(GL_TEXTURE_2D, view.renderer.gpuStage(stage)->sets[static_cast<std::size_t>(set)].xlat);
    getTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, table.data());
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    return table;
  }
  // The table the game's rows give an area, tinted with colour.
  std::vector<std::uint8_t> expectedTable(int area, int colour) {
    // Reads the runtime's rows as they are at the call, so a test that changes a row must ask for
    // the table afterwards. Colour -1 stands for no custom colour.
    std::vector<std::uint8_t> table;
    view.arcadeSource->buildColorXlat(area, {rt.rowEntries.begin(), rt.rowEntries.end()}, table);
    vesk::game::tintBloodRows(table, rt.bloodRows, colour);
    return table;
  }
};

using Drawn = std::vector<std::pair<std::uint32_t, int>>;

TEST_F(TextureAreas, TheOwnSetFollowsTheAreaAndFallsBackToTheFirst) {
  const struct {
    int area, current;
  } cases[] = {{-1, 0}, {0, 0}, {3, 0}, {5, 2}, {9, 0}};
  for (const auto& c : cases) {
    rt.area = c.area;
    const Drawn items = drawn();
    EXPECT_EQ(view.currentVariant, c.current) << "area " << c.area;
    EXPECT_EQ(view.extraVariant, -1) << "the chapter's own world is shown";
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].second, c.current) << "a model taking any set";
    EXPECT_EQ(items[1].second, c.current == 1 ? 1 : 0) << "a model taking set 1 only keeps its own";
  }
  // With no sets at all there is nothing to fall back to, and the index becomes -1.
  view.arcadeStage->textureSets.clear();
  drawn();
  EXPECT_EQ(view.currentVariant, -1);
}

TEST_F(TextureAreas, AnotherChaptersTableDrawsItsWorldWithItsSet) {
  showChapter(2);
  const struct {
    int area, extra;
  } cases[] = {{-1, -1}, {0, -1}, {5, 0}, {7, 1}, {3, -1}};
  for (const auto& c : cases) {
    rt.area = c.area;
    const Drawn items = drawn();
    EXPECT_EQ(view.extraVariant, c.extra) << "area " << c.area;
    ASSERT_EQ(items.size(), 2u) << "the extra world in place of the chapter's";
    EXPECT_EQ(items[0].first, 20u);
    EXPECT_EQ(items[0].second, c.extra >= 0 ? c.extra : 0);
    EXPECT_EQ(items[1].second, c.extra == 1 ? 1 : 0);
  }
}

TEST_F(TextureAreas, WithoutItsWorldTheFrameHasNoWorld) {
  // These are the bits of the float 1.0.
  mem.set32(A::kWorldLight, 0x3F800000);  // a light the extra pieces take too
  showChapter(2);
  ASSERT_EQ(drawn().size(), 2u);
  EXPECT_TRUE(view.frameItems[0].ownLight);
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  const Case cases[] = {
      {"a table of no chapter", [&] { mem.set32(A::kWorldTable, kTables + 0x80); }},
      {"a chapter that failed", [&] {
         // Chapter 0 is neither the chapter's own world nor the loaded extra one, and its entry
         // among the failed ones leaves the frame without a world.
         showChapter(0);
         view.extraFailed.insert(0);
       }},
      {"the extra stage switched off", [&] { setenv("VESK_NO_EXTRA_STAGE", "1", 1); }},
      {"mode 4 from sub-mode 9", [&] { mem.set32(A::kSubMode, 9); }},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_TRUE(drawn().empty()) << c.what;
    // Puts the loaded world's table back for the next case.
    showChapter(2);
  }
  // The environment belongs to the whole process and would otherwise reach the tests that run
  // after this one.
  unsetenv("VESK_NO_EXTRA_STAGE");
}

TEST_F(TextureAreas, ABloodColourChangeSendsBothTablesAgain) {
  showChapter(2);
  // Area 5 is set 2 of the chapter's stage and set 0 of the extra one, the two tables followed
  // below.
  rt.area = 5;
  rt.rowGeneration = 4;
  rt.bloodRows = {3};
  drawn();
  EXPECT_EQ(tableOf(*view.arcadeStage, 2), expectedTable(5, -1));
  EXPECT_EQ(tableOf(*view.extraArcade, 0), expectedTable(5, -1));
  const std::vector<std::uint8_t> cleared(24576, 0);
  // Zeros are written over both tables as a mark: if they survive the next frame, nothing was
  // sent.
  view.renderer.updateXlat(*view.arcadeStage, 2, cleared);
  view.renderer.updateXlat(*view.extraArcade, 0, cleared);
  drawn();
  EXPECT_EQ(tableOf(*view.arcadeStage, 2), cleared) << "unchanged rows are not sent again";
  EXPECT_EQ(tableOf(*view.extraArcade, 0), cleared);

  // The row generation stays at 4 here, so the colour alone must cause the new upload.
  view.customBlood = 0x800000;
  drawn();
  const std::vector<std::uint8_t> tinted = expectedTable(5, 0x800000);
  // Without this difference the two checks below would also pass on an untinted table.
  EXPECT_NE(tinted, expectedTable(5, -1)) << "row 3 is tinted";
  EXPECT_EQ(tableOf(*view.arcadeStage, 2), tinted);
  EXPECT_EQ(tableOf(*view.extraArcade, 0), tinted);

  rt.rowEntries[3] = 1;
  // The generation tells the view that the rows changed, so it is raised together with the entry.
  ++rt.rowGeneration;
  view.renderer.updateXlat(*view.arcadeStage, 2, cleared);
  drawn();
  EXPECT_EQ(tableOf(*view.arcadeStage, 2), expectedTable(5, 0x800000)) << "a new row version is sent";
}

TEST_F(TextureAreas, PlacedItemsTakeTheirSlotAndStage) {
  // A quarter turn, whose entry 2 is 1 and entry 6 is -1, so a transposed copy would show.
  const float rot[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0}, pos[3] = {1, 2, 3};
  DrawItem item;
  item.fade = 0.5f;
  // Slots run from 0 to 3, so 4 and -1 lie just outside on either side.
  EXPECT_FALSE(view.placedItem(4, 10, rot, pos, item));
  EXPECT_FALSE(view.placedItem(-1, 10, rot, pos, item));
  EXPECT_FALSE(view.placedItem(0, 99, rot, pos, item)) << "no such model";
  EXPECT_EQ(item.fade, 0.5f) << "a refused call changes nothing";

  rt.area = 5;
  drawn();
  ASSERT_TRUE(view.placedItem(3, 10, rot, pos, item));
  EXPECT_EQ(item.stage, view.arcadeStage.get());
  // The item points into the view's slot, so another call for the same slot replaces the placement
  // behind an earlier item.
  EXPECT_EQ(item.placement, &view.placedSlots[3]);
  EXPECT_EQ(item.placement->row, -1);
  EXPECT_EQ(item.placement->rot[2], 1.0f);
  EXPECT_EQ(item.placement->pos[2], 3.0f);
  EXPECT_EQ(item.variant, 2) << "the frame's set";
  EXPECT_EQ(item.fade, 1.0f);
  EXPECT_EQ(item.flat, 0xFFFF);

  // The PC stage holds 10 without triangles; humans from the PC files fall
  // back to the arcade's model, humans from the arcade never look there.
  view.pcStage = std::make_unique<StageData>();
  view.pcStage->models[10] = vesk::test::emptyModel(10);
  view.pcStage->models[11] = vesk::test::boxModel(11, {0, 0, 0}, {1, 1, 1});
  view.mixed = true;
  // Bit 0 is the category of humans: set, model 11 comes from the PC stage; clear, from the
  // arcade's. Model 10 comes from the arcade both times.
  for (const std::uint8_t categories : {0x01, 0x00}) {
    view.pcCategories = categories;
    ASSERT_TRUE(view.placedItem(0, 10, rot, pos, item));
    EXPECT_EQ(item.stage, view.arcadeStage.get());
    ASSERT_TRUE(view.placedItem(0, 11, rot, pos, item));
    EXPECT_EQ(item.stage, categories ? view.pcStage.get() : view.arcadeStage.get());
  }
  view.mixed = false;
  // Without mixing there is no way back to the arcade's model, and 10 has no triangles in the PC
  // stage.
  EXPECT_FALSE(view.placedItem(0, 10, rot, pos, item)) << "the PC stage alone";
}

TEST_F(TextureAreas, FramePlacementsHaveTheirRoomBeforeTheModelStages) {
  rt.drawModels.resize(5);
  rt.skinDraws.resize(2);
  view.overlayModels.resize(1);
  drawn();
  EXPECT_TRUE(view.framePlacements.empty());
  // Two for each of the five models and the one overlay model, one for each of the two skins and
  // 16 more: 30.
  EXPECT_GE(view.framePlacements.capacity(), 2u * (5 + 1) + 2 + 16);
  const vesk::Placement* before = view.framePlacements.data();
  drawn();
  // Items hold pointers into this list, so its room is made before anything is added.
  EXPECT_EQ(view.framePlacements.data(), before) << "kept while it suffices";
}

TEST_F(TextureAreas, TypeTracesCountEachDrawAndAreWrittenEvery300Frames) {
  vesk::test::TempDir dir;
  const std::string rows = dir.file("rows.txt"), motions = dir.file("motions.txt");
  // The checks run in a copy of the process, so the variables and the trace counts set there stay
  // out of the other tests.
  vesk::test::inFreshProcess("VESK_TRACE_TYPE_ROWS", rows.c_str(), [&](vesk::test::FreshProcessChecks& check) {
    setenv("VESK_TRACE_TYPE_MOTIONS", motions.c_str(), 1);
    constexpr std::uint32_t kTask = 0x560000;
    // The trace takes the type from offset 204 of the task and the motions from 208 and 254, as
    // the lines expected below show.
    mem.set16(kTask + 204, 7);
    mem.set16(kTask + 208, 3);
    mem.set16(kTask + 254, 9);
    mem.set8(kTask + 966, 0x20);
    // The chapter is read as a signed byte: 0xFF appears as -1.
    mem.set8(A::kChapter, 0xFF);
    rt.drawModels.resize(2);
    rt.drawModels[0].task = kTask;
    rt.area = 5;
    rt.rowEntries[3] = 12;
    auto read = [](const std::string& path) { return vesk::test::readAll(path); };
    rt.frameNumber = 299;
    view.draw(rt, 640, 480, nullptr, 1);
    check.expect(read(rows).empty(), "nothing written before frame 300");
    rt.frameNumber = 300;
    view.draw(rt, 640, 480, nullptr, 1);
    view.draw(rt, 640, 480, nullptr, 1);
    // All three draws count, the one at frame 299 included, and a single line remains, so a later
    // write replaces the earlier one.
    check.expect(read(rows) == "type 7 chapter -1 area 5 rows 3:12 first 299 frames 3\n", "rows: " + read(rows));
    check.expect(read(motions) == "type 7 motion 3 frames 3\ntype 7 motion 9 frames 3\n", "motions: " + read(motions));
    std::filesystem::remove_all(dir.path());  // the copy ends without unwinding
  });
}

}  // namespace

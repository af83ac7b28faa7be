// The viewer's draw list over small synthetic stages, drawn on a real
// context and read back: the source choice, a failed stage, creatures,
// shadows, states and props, the pick ray, and batch shots read with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "render/gl.h"
#include "src/viewer/viewer_app.h"
#include "src/viewer/viewer_loop.h"
#include "tests/game/view/stage_builder.h"
#include "tests/src/viewer/rbh_events.h"
#include "tests/render/renderer_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "util/file_io.h"

namespace {

using namespace vesk;
using vesk::test::LogCapture;
using vesk::test::TempDir;
namespace fs = std::filesystem;

// A source that hands out copies of one stage for Chapter 1, or fails.
class FakeSource : public AssetSource {
 public:
  FakeSource(Source s, std::unique_ptr<StageData> stage, bool available = true)
      : source_(s), stage_(std::move(stage)), available_(available) {}
  Source source() const override { return source_; }
  bool available() const override { return available_; }
  std::string status() const override { return available_ ? "ready" : "no files here"; }
  std::int32_t stageCount() const override { return 4; }
  std::unique_ptr<StageData> loadStage(std::int32_t stage, std::string& error) override {
    ++loads;
    if (!stage_ || stage != 0) {
      error = "broken stage";
      return nullptr;
    }
    return std::make_unique<StageData>(*stage_);
  }
  int loads = 0;

 private:
  Source source_;
  std::unique_ptr<StageData> stage_;
  bool available_;
};

// A texture page of one colour.
TextureSet pageOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  TextureSet t;
  t.width = 1, t.height = 1;
  t.pages.push_back({r, g, b, 255});
  return t;
}

// A PC stage of a wall that fills the view at depth 10 (model 1, placed)
// and further models 2 to 9 of the same wall in other colours, not placed.
std::unique_ptr<StageData> pcWalls() {
  auto s = std::make_unique<StageData>();
  s->source = Source::Pc;
  const std::uint8_t colours[][3] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0},
                                     {0, 200, 200}, {200, 0, 200}, {90, 90, 90}, {250, 250, 250}, {20, 120, 60}};
  for (std::uint32_t id = 1; id <= 9; ++id) {
    s->textureSets.push_back(pageOf(colours[id - 1][0], colours[id - 1][1], colours[id - 1][2]));
    Model m;
    m.id = id;
    m.name = "wall" + std::to_string(id);
    m.textureSet = static_cast<std::int32_t>(id - 1);
    Mesh mesh = test::quad(10, -10 * test::kAspect, 10 * test::kAspect, -10, 10, 1, 1, test::pcTextured());
    mesh.textureSet = static_cast<std::int32_t>(id - 1);
    // Normals along +z: the side that culling keeps for this camera.
    for (Vertex& v : mesh.vertices) v.rect[2] = v.rect[3] = 1, v.nrm[2] = 1;
    m.meshes.push_back(std::move(mesh));
    m.computeBounds();
    s->models[id] = std::move(m);
  }
  Placement p;
  p.id = p.model = 1;
  s->placements.push_back(p);
  return s;
}

class ViewerScene : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    std::string error;
    ASSERT_TRUE(app.renderer.init(error)) << error;
    app.camera = test::straightAhead();
    app.selection.setAll(Source::Pc);
  }
  void TearDown() override { app.renderer.shutdown(); }
  void sources(std::unique_ptr<StageData> pc, bool arcadeAvailable = false) {
    app.sources[0] = std::make_unique<FakeSource>(Source::Pc, std::move(pc));
    app.sources[1] = std::make_unique<FakeSource>(Source::Arcade, nullptr, arcadeAvailable);
  }
  test::Rgb centre() {
    const auto items = app.scene();
    return test::pixel(app.renderer.drawToImage(items, app.camera, test::kW, test::kH, app.options), test::kW / 2,
                       test::kH / 2);
  }
  App::Pose poseOf(std::uint32_t model, std::int32_t creature, std::uint8_t category) {
    App::Pose p;
    p.placement.id = p.placement.model = model;
    p.placement.pos[2] = -1;  // in front of the wall
    p.creature = creature;
    p.category = category;
    return p;
  }
  App app;
};

TEST_F(ViewerScene, DrawsTheStageAndPicksTheWallAhead) {
  sources(pcWalls());
  const auto items = app.scene();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 0}));
  const DrawItem* hit = app.pick(items);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->placement->id, 1u);
  // Hits closer than 0.1 do not count, nor do sky items.
  app.camera.pos[2] = 9.95f;
  EXPECT_EQ(app.pick(items), nullptr);
  app.camera.pos[2] = 0;
  auto sky = items;
  sky[0].background = true;
  EXPECT_EQ(app.pick(sky), nullptr);
  app.camera.yaw = 3.14159f;  // looking away
  EXPECT_EQ(app.pick(items), nullptr);
}

TEST_F(ViewerScene, AFailedStageIsRememberedAndReportedOnce) {
  app.sources[0] = std::make_unique<FakeSource>(Source::Pc, nullptr);
  app.sources[1] = std::make_unique<FakeSource>(Source::Arcade, nullptr, false);
  LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(app.scene().empty());
  const std::string title = app.describe();
  EXPECT_EQ(title,
            "Dunmarrow: Ossuvane - Model Viewer (H = controls) - Chapter 1 - world=PC, zombies=PC, bosses=PC, "
            "weapons/effects=PC, humans=PC - texture sets by position - PC unavailable - arcade unavailable");
  EXPECT_EQ(static_cast<FakeSource&>(*app.sources[0]).loads, 1);
  EXPECT_EQ(static_cast<FakeSource&>(*app.sources[1]).loads, 0);
  EXPECT_EQ(log.count("PC chapter 1: broken stage"), 1);
  EXPECT_EQ(log.count("arcade chapter 1"), 0);  // not available: its status is the error, unlogged
  EXPECT_EQ((app.stageErrors[{Source::Arcade, 0}]), "no files here");
}

TEST_F(ViewerScene, TheTitleNamesTheSourcesAndChoices) {
  sources(pcWalls());
  LogCapture log;
  app.selection.byCategory[2] = Source::Arcade;
  app.selection.overrides[7] = Source::Arcade;
  app.texsetsByPosition = false;
  EXPECT_EQ(app.describe(),
            "Dunmarrow: Ossuvane - Model Viewer (H = controls) - Chapter 1 - world=PC, zombies=PC, bosses=arcade, "
            "weapons/effects=PC, humans=PC - texture sets per model - 1 per-model choice(s) - arcade unavailable");
  EXPECT_EQ(log.count("loaded PC chapter 1: 1 placements, 9 models, 18 triangles, 9 texture sets ("), 1);
}

TEST_F(ViewerScene, CreaturesShadowsAndLooseEffects) {
  sources(pcWalls());
  auto& p = app.poses[0];
  p.push_back(poseOf(2, 5, 1));  // a creature part
  EXPECT_EQ(centre(), (test::Rgb{0, 200, 0}));
  app.showCreatures = false;
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 0}));
  app.showCreatures = true;

  // A loose effect part shows only while animation is off.
  p[0] = poseOf(3, -1, 3);
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 0}));
  app.animate = false;
  EXPECT_EQ(centre(), (test::Rgb{0, 0, 200}));

  // A shadow shows only while its category takes the arcade source; the
  // model then comes from the other source, which has it.
  p[0] = poseOf(4, 5, 1);
  p[0].shadow = true;
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 0}));
  app.selection.byCategory[1] = Source::Arcade;
  EXPECT_EQ(centre(), (test::Rgb{200, 200, 0}));
  // A choice made for the one model (P on it) does not change that: the
  // category's source decides.
  app.selection.overrides[4] = Source::Pc;
  EXPECT_EQ(centre(), (test::Rgb{200, 200, 0}));
  app.selection.byCategory[1] = Source::Pc;
  app.selection.overrides[4] = Source::Arcade;
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 0}));
  app.selection.overrides.clear();

  // During the script ride only the ride's own creatures show.
  p[0] = poseOf(5, 5, 1);
  app.scriptRide = true;
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 0}));
  p[0].creature = App::kSpawnedCreatures;
  EXPECT_EQ(centre(), (test::Rgb{0, 200, 200}));
  p[0].hidden = true;
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 0}));
}

TEST_F(ViewerScene, AlternateStatesShowTheMemberSeenNearest) {
  auto stage = pcWalls();
  Placement two;
  two.id = two.model = 2;
  two.pos[2] = -1;
  stage->placements.push_back(two);
  sources(std::move(stage));
  App::StateGroup g;
  g.models = {1, 2, 3};
  g.seen[1] = {{{0, 0, 50}}};
  g.seen[2] = {{{0, 0, 60}}, {{0, 0, 5}}};
  app.states[0].push_back(g);
  EXPECT_EQ(centre(), (test::Rgb{0, 200, 0}));  // 2 is nearer, 1 is hidden
  app.camera.pos[2] = 48;
  auto items = app.scene();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].placement->id, 1u);
  // A group whose members were never seen hides every member.
  app.states[0][0].seen.clear();
  EXPECT_TRUE(app.scene().empty());
}

TEST_F(ViewerScene, PropsSeenNearestWithinEightyUnits) {
  sources(pcWalls());
  auto prop = [](std::uint32_t model, float z, std::vector<std::array<float, 3>> seen) {
    App::Prop p;
    p.placement.id = p.placement.model = model;
    p.placement.pos[2] = z;
    p.sightings = std::move(seen);
    return p;
  };
  // Model 6: one sighting 50 away; model 6 again: two sightings 50.5 away,
  // within 1 of the first, so the one seen more often wins.
  app.props[0][6] = {prop(6, -1, {{{50, 0, 0}}}), prop(6, -2, {{{50.5f, 0, 0}}, {{0, 90, 0}}})};
  app.props[0][7] = {prop(7, -3, {{{80, 0, 0}}})};  // exactly 80: never drawn
  auto items = app.scene();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].placement->id, 6u);
  EXPECT_FLOAT_EQ(items[1].placement->pos[2], -2);
  EXPECT_EQ(app.propPlacements.size(), 1u);
  EXPECT_EQ(centre(), (test::Rgb{200, 0, 200}));
  // A clearly nearer sighting wins over more sightings.
  app.props[0][6][0].sightings[0] = {10, 0, 0};
  items = app.scene();
  EXPECT_FLOAT_EQ(items[1].placement->pos[2], -1);
}

TEST_F(ViewerScene, KeysChangeTheSourcesAndChapters) {
  sources(pcWalls());
  viewer::LoopState loop;
  app.selection.setAll(Source::Pc);
  app.selection.byCategory[1] = Source::Arcade;
  viewer::applyKey(app, loop, SDLK_TAB, SDL_KMOD_NONE);
  for (const Source s : app.selection.byCategory) EXPECT_EQ(s, Source::Pc);
  viewer::applyKey(app, loop, SDLK_TAB, SDL_KMOD_NONE);
  for (const Source s : app.selection.byCategory) EXPECT_EQ(s, Source::Arcade);

  // P on the wall: one per-model choice; F1 keeps it, R drops it.
  app.selection.setAll(Source::Pc);
  LogCapture log;
  viewer::applyKey(app, loop, SDLK_P, SDL_KMOD_NONE);
  EXPECT_TRUE(log.has("object 0x1 wall1: PC -> arcade (1 parts)"));
  viewer::applyKey(app, loop, SDLK_F1, SDL_KMOD_NONE);
  EXPECT_EQ(app.selection.byCategory[0], Source::Arcade);
  EXPECT_EQ(app.selection.overrides.size(), 1u);
  viewer::applyKey(app, loop, SDLK_R, SDL_KMOD_NONE);
  EXPECT_TRUE(app.selection.overrides.empty());

  // P on a creature part: every part of the creature.
  app.selection.setAll(Source::Pc);
  app.poses[0] = {poseOf(2, 9, 1), poseOf(3, 9, 1), poseOf(4, 8, 1)};
  app.poses[0][1].placement.pos[2] = 500;  // behind the wall
  viewer::applyKey(app, loop, SDLK_P, SDL_KMOD_NONE);
  EXPECT_TRUE(log.has("object 0x2 wall2 (creature): PC -> arcade (2 parts)"));
  EXPECT_EQ(app.selection.overrides.size(), 2u);

  app.chapter = 0;
  viewer::applyKey(app, loop, SDLK_PAGEDOWN, SDL_KMOD_NONE);
  EXPECT_EQ(app.chapter, 3);
  EXPECT_FLOAT_EQ(app.camera.pos[0], 8.48f);
  viewer::applyKey(app, loop, SDLK_PAGEUP, SDL_KMOD_NONE);
  EXPECT_EQ(app.chapter, 0);
  viewer::applyKey(app, loop, SDLK_3, SDL_KMOD_NONE);
  EXPECT_EQ(app.chapter, 2);
  EXPECT_NEAR(app.camera.yaw, -90.01f * 0.017453292f, 1e-6);

  // N cycles the chapter's views; the counter is one for all chapters.
  app.views[2] = {{"a", 1, 2, 3, 90, 0}, {"b", 4, 5, 6, 0, 0}, {"c", 7, 8, 9, 0, 45}};
  for (const char* want : {"a", "b", "c", "a"}) {
    viewer::applyKey(app, loop, SDLK_N, SDL_KMOD_NONE);
    EXPECT_TRUE(log.has(std::string("creature view ") + want));
  }
  EXPECT_FLOAT_EQ(app.camera.pos[0], 1);
  EXPECT_EQ(app.nextView, 4u);

  // Y without seven camera paths does nothing; Escape stops the loop.
  viewer::applyKey(app, loop, SDLK_Y, SDL_KMOD_NONE);
  EXPECT_FALSE(app.ride);
  viewer::applyKey(app, loop, SDLK_ESCAPE, SDL_KMOD_NONE);
  EXPECT_FALSE(loop.running);
}

TEST_F(ViewerScene, TheHelpNamesTheSwitches) {
  app.showSky = false;
  app.texsetsByPosition = false;
  const auto lines = viewer::helpLines(app);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "CONTROLS                                   (H hides this)");
  EXPECT_EQ(lines[9], "O     creatures (on)    K  sky (off)");
  EXPECT_EQ(lines[12], "L     lighting (on)   G  arcade gamma (on)");
  EXPECT_EQ(lines[14], "V     arcade texture sets: per model");
  EXPECT_EQ(lines[17], "C     print camera   F12 screenshot   Esc quit");
}

// An arcade stage of models 0x30 and 0x31 in zone groups 0 and 1, and a PC
// stage with the same objects and one of its own (0x40).
TEST_F(ViewerScene, DrawZonesKeepTheGroupsOfTheZone) {
  auto arcade = test::arcadePairStage(0x30, {0});
  arcade->zoneRows = {{0, 1}, {0}};
  auto pc = std::make_unique<StageData>();
  pc->source = Source::Pc;
  for (std::uint32_t id : {0x30u, 0x31u, 0x40u}) {
    pc->models[id] = test::boxModel(id, {0, 0, 0}, {1, 1, 1});
    pc->placements.push_back(test::placementOf(id, -1));
  }
  app.sources[0] = std::make_unique<FakeSource>(Source::Pc, std::move(pc));
  app.sources[1] = std::make_unique<FakeSource>(Source::Arcade, std::move(arcade));
  app.selection.setAll(Source::Arcade);
  app.selection.overrides[0x40] = Source::Pc;
  auto ids = [&] {
    std::vector<std::uint32_t> out;
    for (const DrawItem& d : app.scene()) out.push_back(d.placement->id);
    std::sort(out.begin(), out.end());
    return out;
  };
  // Outside the ride, with the switch off or no zone points: everything.
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30, 0x31, 0x40}));
  // The ride's zone 1 shows group 0 only.
  app.scriptRide = true;
  app.runner.scripts = &app.scripts;
  app.runner.finished = false;
  app.runner.zone = 1;
  app.runner.area = 7;
  EXPECT_EQ(app.currentZone(), 1);
  EXPECT_EQ(app.textureArea, 7);
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30, 0x40}));
  // A PC object that the arcade stage places out of the zone goes too.
  app.selection.overrides[0x31] = Source::Pc;
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30, 0x40}));
  // Alternate states hide nothing while a zone above 0 is in use.
  App::StateGroup g;
  g.models = {0x30, 0x40};
  g.seen[0x40] = {{{0, 0, 0}}};
  app.states[0].push_back(g);
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30, 0x40}));
  // Zone 0, or one past the table, removes nothing; the states hide again at 0.
  app.runner.zone = 5;
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30, 0x31, 0x40}));
  app.runner.zone = 0;
  EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x31, 0x40}));
  // Without the ride and without zone points the zone is unknown and the
  // texture area stays.
  app.scriptRide = false;
  app.drawZones = true;
  EXPECT_EQ(app.currentZone(), -1);
  EXPECT_EQ(app.textureArea, 7);
}

// Seven rails of ten frames each: the rail ride plays 0, 2, 4, 5, 6 in turn.
TEST_F(ViewerScene, TheRailRideFollowsTheChapterOneRails) {
  sources(pcWalls());
  for (int p = 0; p < 7; ++p) {
    CameraPaths::Path path;
    for (int t = 0; t < 6; ++t) {
      const float value = t == 0 ? static_cast<float>(p) : (t == 5 ? 100.0f : 0.0f);
      path.tracks[static_cast<std::size_t>(t)] = {{0, value, 0, 0}, {10, value, 0, 0}};
    }
    app.rails.paths.push_back(path);
  }
  viewer::LoopState loop;
  app.chapter = 2;
  viewer::applyKey(app, loop, SDLK_Y, SDL_KMOD_NONE);
  EXPECT_TRUE(app.ride);
  EXPECT_FALSE(app.scriptRide);  // no event scripts: the rails alone
  EXPECT_EQ(app.chapter, 0);
  LogCapture log;
  viewer::rideStep(app, 0.1f);  // 6 frames into path 0
  EXPECT_FLOAT_EQ(app.camera.pos[0], 0);
  EXPECT_NEAR(app.camera.yaw, 0, 1e-6);  // looking along +z at the target
  viewer::rideStep(app, 0.1f);  // past its 10 frames: path 2
  EXPECT_TRUE(log.has("rail: path 2 (10 frames)"));
  EXPECT_FLOAT_EQ(app.camera.pos[0], 2);
  for (int i = 0; i < 8; ++i) viewer::rideStep(app, 0.1f);
  EXPECT_TRUE(log.has("rail: path 6 (10 frames)"));
  EXPECT_TRUE(log.has("rail: path 0 (10 frames)"));
  viewer::applyKey(app, loop, SDLK_Y, SDL_KMOD_NONE);
  EXPECT_FALSE(app.ride);
}

// The red of a PNG file's centre pixel, read with libpng.
int centreRed(const std::string& path, png_uint_32& w, png_uint_32& h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  int red = -1;
  std::vector<png_byte> row;
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    row.resize(png_get_rowbytes(png, info));
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, row.data(), nullptr);
      if (y == h / 2) red = row[3 * (w / 2)];
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return red;
}

TEST_F(ViewerScene, BatchShotsWritePicturesAndCountFailures) {
  sources(pcWalls());
  TempDir dir;
  const std::string shots = dir.write("shots.txt",
                                      "front 0 pc 0 0 0 0 0 nocull t:-2\n"
                                      "away 9 Arcade 0 0 0 180 0\n"
                                      "bad 1 pc x\n"
                                      "# a comment\n");
  LogCapture log;
  const int failures = runShots(app, shots, dir.file("out"), test::kW, test::kH);
  EXPECT_EQ(failures, 1);
  png_uint_32 w = 0, h = 0;
  EXPECT_EQ(centreRed(dir.file("out/front.png"), w, h), 200);
  EXPECT_EQ(w, static_cast<png_uint_32>(test::kW));
  EXPECT_EQ(h, static_cast<png_uint_32>(test::kH));
  EXPECT_TRUE(log.has("wrote " + dir.file("out/front.png") +
                      " (1 placed models; center: object 0x1 from PC, variant 0; draw zone -1, texture area -1)"));
  // Chapter 9 is Chapter 4, which this source cannot give; the camera
  // looks away and nothing is under the centre.
  EXPECT_TRUE(log.has("wrote " + dir.file("out/away.png") +
                      " (0 placed models; center: object 0 from -, variant -1; draw zone -1, texture area -1)"));
  EXPECT_EQ(app.chapter, 3);
  EXPECT_TRUE(log.has("bad line: bad 1 pc x"));
  // Every shot starts from the start options: nocull lasted one line.
  EXPECT_EQ(app.options.cull, 1);
  EXPECT_EQ(runShots(app, dir.file("none.txt"), dir.file("out"), 8, 8), 1);
  EXPECT_TRUE(log.has("can't open " + dir.file("none.txt")));
}

TEST_F(ViewerScene, ARideWithoutItsCameraPathKeepsTheShotsOwnCamera) {
  // Chapter 1's event 0 moves the camera onto path 0 (op 60 with the move
  // mark, start frame 0, end frame 100, path 0).
  const auto scripts = [](std::size_t cut) {
    test::EventFileWriter w(0x11C / 4);  // the body the words below fill, to 0x118
    w.words(0, {0x40, -1});
    w.words(0x40, {0x100, -1});
    w.words(0x100, {7, -1, 60, 64, 0, 100, 0});
    return w.bytes(cut);
  };
  sources(pcWalls());
  TempDir dir;
  const std::string shots = dir.write("shots.txt", "ride 1 pc 0 0 0 0 0 ride:0.1\n");
  struct Case {
    const char* name;
    std::size_t cut;  // bytes cut from the end of the event file
    std::size_t rails;
  } cases[] = {
      {"events but no rails file", 0, 0},
      {"the path word cut off the event file: path -1", 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ASSERT_TRUE(app.scripts.load(dir.write("EVTALL.RBH", scripts(c.cut)), error)) << error;
    app.rails.paths.assign(c.rails, CameraPaths::Path{});
    LogCapture log;
    EXPECT_EQ(runShots(app, shots, dir.file("out"), 8, 8), 0) << "the shot is still taken";
    EXPECT_TRUE(log.has("no camera path for chapter 1"));
    EXPECT_TRUE(fs::exists(dir.file("out/ride.png")));
    EXPECT_FLOAT_EQ(app.camera.pos[0], 0);
    EXPECT_FLOAT_EQ(app.camera.yaw, 0);
    // The frame loop's ride on the same scripts keeps its camera too.
    app.camera.pos[0] = 5;
    app.ride = app.scriptRide = true;
    app.runner.start(&app.scripts, 0, {0});
    viewer::rideStep(app, 0.1f);
    EXPECT_FLOAT_EQ(app.camera.pos[0], 5);
    fs::remove(dir.file("out/ride.png"));
  }
}

TEST_F(ViewerScene, NoskyLastsForTheRestOfTheFile) {
  sources(pcWalls());
  TempDir dir;
  const std::string shots = dir.write("shots.txt", "a 1 pc 0 0 0 0 0 nosky nocreatures\nb 1 pc 0 0 0 0 0\n");
  EXPECT_EQ(runShots(app, shots, dir.file("out"), 8, 8), 0);
  EXPECT_FALSE(app.showSky);
  EXPECT_FALSE(app.showCreatures);
}

// A screenshot's name is the local time of the shot; a second shot in the
// same second takes its own name and the first file stays.
TEST(ViewerShots, TheNameIsTheLocalTimeAndASecondShotOfTheSecondKeepsTheFirst) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(viewer::viewerShotFile("/shots", 1798554000), "/shots/viewer_20261229_142000.png");
  unsetenv("TZ");
  tzset();
  TempDir dir;
  const std::string file = viewer::viewerShotFile(dir.path().string(), 1798554000);
  const std::string first = claimFreeName(file), second = claimFreeName(file);
  EXPECT_EQ(first, file);
  EXPECT_EQ(second, file.substr(0, file.size() - 4) + "_2.png");
}

}  // namespace

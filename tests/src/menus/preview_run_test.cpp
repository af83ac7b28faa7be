// The settings pictures' run over a scripted game on a real framebuffer:
// nothing without the front end or into read-only settings, nothing booted
// when every picture is there, each source's plans in turn with their
// pictures, the fire of the chapter runs, the ticking budget, the failures
// that end a source, and the hit-mark pictures of the real game and HUD.
#include "src/menus/preview_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <utility>

#include "assets/pc_sprites.h"
#include "game/hud/hud_layout.h"
#include "game/hud/sprite_pictures.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "render/png.h"
#include "render/renderer.h"
#include "tests/game/hud/hud_fixture.h"
#include "tests/src/background_worlds.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// What the scripted game did, kept by the test.
struct Played {
  std::vector<std::pair<int, bool>> begins;  // plan, PC models
  std::vector<std::uint64_t> fired;           // the counts fired at
  int ticks = 0, views = 0;
  std::atomic<int> boots{0};
  std::string bootError;
  std::uint64_t* clock = nullptr;
  std::uint64_t tickNs = 0;  // the clock's advance a tick
};

class ScriptHost final : public PreviewHost {
 public:
  explicit ScriptHost(Played& p) : p_(p) {}
  void begin(int plan, bool pc) override { p_.begins.emplace_back(plan, pc); }
  std::uint64_t frame() const override { return frame_; }
  void tick(bool fire, std::uint64_t count) override {
    if (fire) p_.fired.push_back(count);
    ++frame_;
    ++p_.ticks;
    *p_.clock += p_.tickNs;
  }
  int transparency() const override { return transparency_; }
  void setTransparency(int v) override { transparency_ = v; }

 private:
  Played& p_;
  std::uint64_t frame_ = 500;  // the boot's own frames
  int transparency_ = 3;
};

class ScriptView final : public PreviewView {
 public:
  explicit ScriptView(Played& p) : p_(p) { ++p_.views; }
  bool finish(std::string&) override { return true; }
  void draw(PreviewHost& host, int, int, int marks) override {
    gl::ClearColor(0.2f + 0.1f * static_cast<float>(marks + 1), 0.1f * static_cast<float>(host.transparency()), 0.5f,
                   1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

 private:
  Played& p_;
};

// The real game under a run, with a block of hit marks on the board's first
// layer after every frame: 24 x 16 cells of a solid green tile in the
// arcade's 2D, one red 200 x 160 sprite in the PC edition's.
class MarkedHost final : public PreviewHost {
 public:
  static constexpr int kCol = 16, kRow = 20, kCols = 24, kRows = 16;
  static constexpr std::uint32_t kMark = 40;  // one of the game's hit-mark sprites
  explicit MarkedHost(std::unique_ptr<PreviewHost> real) : real_(std::move(real)) {}
  void begin(int plan, bool pc) override {
    real_->begin(plan, pc);
    mark();
  }
  std::uint64_t frame() const override { return real_->frame(); }
  void tick(bool fire, std::uint64_t count) override {
    real_->tick(fire, count);
    mark();
  }
  int transparency() const override { return real_->transparency(); }
  void setTransparency(int v) override { real_->setTransparency(v); }
  game::Runtime* runtime() override { return real_->runtime(); }

 private:
  void mark() {
    game::Runtime& rt = *real_->runtime();
    constexpr std::uint32_t kTile = 1;  // its colours: sprite palette 0
    for (std::uint32_t i = 0; i < 32; ++i) rt.mem.set8(game::hud::kTilePages + 32 * kTile + i, 0x11);
    rt.mem.set16(port::A::kSpritePalettes + 2, 0x03E0);
    for (int r = kRow; r < kRow + kRows; ++r)
      for (int c = kCol; c < kCol + kCols; ++c)
        rt.mem.set16(game::board2d::kLayers + 128 * std::uint32_t(r) + 2 * std::uint32_t(c), 0x8000 | kTile);
    rt.sprites_ensure();
    rt.pc_cells_put(game::board2d::kLayers, kCol, kRow, kMark, kCols, kRows, 0);
  }
  std::unique_ptr<PreviewHost> real_;
};

class PreviewRunTest : public test::GlTest {
 protected:
  test::TempDir dir;
  std::string folder = dir.path().string() + "/previews";
  game::LaunchConfig settings;
  Played played;
  std::uint64_t now = 1'000'000'000ULL;
  bool arcadeFiles = true;
  bool wasReadOnly = false;
  PreviewFrames frames = shortFrames();
  std::unique_ptr<PreviewRun> run;

  static PreviewFrames shortFrames() {
    PreviewFrames f;
    f.marks = 20;
    f.bridge = 40;
    f.transparency = 60;
    f.fireUntil = 30;
    return f;
  }

  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    wasReadOnly = game::LaunchConfig::readOnly;
    game::LaunchConfig::readOnly = false;
    settings.arcade = "/games/arcade";
    played.clock = &now;
    makeRun();
  }
  // A new run of the program over the scripted game and short target frames.
  void makeRun(PreviewPrepare prepare = {}) {
    run.reset();
    PreviewHooks h;
    if (prepare) h.prepare = std::move(prepare);
    else h.prepare = [this](const std::string&, const std::string&, const std::string&, const std::string&, bool view) {
      ++played.boots;
      PrvPrep p;
      if (!played.bootError.empty()) {
        p.error = played.bootError;
        return p;
      }
      p.host = std::make_unique<ScriptHost>(played);
      if (view) p.view = std::make_unique<ScriptView>(played);
      return p;
    };
    h.chooseArcadeRoms = [this](std::string& r, std::string&, std::string&, std::string& error) {
      if (!arcadeFiles) error = "no ROM set";
      else r = "/games/arcade/regions";
      return arcadeFiles;
    };
    h.nowNs = [this] { return now; };
    h.readBack = [](int w, int h) { return Renderer::readBack(w, h); };
    run = std::make_unique<PreviewRun>(std::move(h), frames);
    run->in.settings = &settings;
    run->in.frontendBuilt = true;
    run->in.folder = folder;
  }
  void TearDown() override {
    run.reset();
    game::LaunchConfig::readOnly = wasReadOnly;
  }
  // Calls until the run is idle; the number of calls, or -1 after 10,000
  // calls that found no preparation pending (a real world's preparation may
  // take its time on a slow machine: those calls wait, up to five minutes).
  int untilIdle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int working = 0;
    for (int calls = 1; working < 10000 && std::chrono::steady_clock::now() < deadline; ++calls) {
      now += 16'000'000;
      if (!run->settingsPictures()) return calls;
      if (run->loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      else ++working;
    }
    return -1;
  }
  bool has(int source, int kind, int variant = 0) const {
    return std::filesystem::exists(game::previewBaseFile(folder, source, kind, variant));
  }
};

TEST_F(PreviewRunTest, NothingWithoutTheFrontEndOrIntoReadOnlySettingsWithoutTheTestRun) {
  run->in.frontendBuilt = false;
  EXPECT_FALSE(run->settingsPictures());
  run->in.frontendBuilt = true;
  game::LaunchConfig::readOnly = true;
  EXPECT_FALSE(run->settingsPictures());
  EXPECT_EQ(played.boots, 0);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "not even the folder";
  setenv("VESK_PREVIEW_TEST", "1", 1);
  EXPECT_TRUE(run->settingsPictures()) << "the test run makes them all the same";
  unsetenv("VESK_PREVIEW_TEST");
}

TEST_F(PreviewRunTest, EveryPictureThereBootsNothing) {
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  std::ofstream(folder + "/source.txt") << previewSourceText(settings.arcade, settings.pc);
  for (int kind = game::kPreviewBase; kind <= game::kPreviewTransparency; ++kind)
    for (int v = 0; v < 2; ++v) std::ofstream(game::previewBaseFile(folder, game::kPreviewArcade, kind, v)) << "png";
  EXPECT_FALSE(run->settingsPictures());
  EXPECT_FALSE(run->settingsPictures());
  EXPECT_EQ(played.boots, 0);
  EXPECT_EQ(run->report(), "settings pictures: 1 of 1 made in " + folder + "\n");
}

TEST_F(PreviewRunTest, EachSourcesPlansMakeTheirPicturesArcadeFirst) {
  test::LogCapture log;
  settings.pc = "/games/pc";
  run->in.pcUsable = true;
  ASSERT_GT(untilIdle(), 0);
  for (const int source : {game::kPreviewArcade, game::kPreviewPc}) {
    SCOPED_TRACE(source);
    EXPECT_TRUE(has(source, game::kPreviewBase));
    EXPECT_TRUE(has(source, game::kPreviewBridge));
    EXPECT_TRUE(has(source, game::kPreviewMarks, 0));
    EXPECT_TRUE(has(source, game::kPreviewMarks, 1));
  }
  for (const int v : {0, 1, 2}) EXPECT_TRUE(has(game::kPreviewArcade, game::kPreviewTransparency, v)) << v;
  EXPECT_FALSE(has(game::kPreviewPc, game::kPreviewTransparency, 0)) << "the arcade's alone";
  EXPECT_EQ(run->made(), 7 + 4);
  EXPECT_EQ(played.begins, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, false}, {0, true}, {1, true}}));
  EXPECT_EQ(played.boots, 5);
  EXPECT_EQ(played.views, 2) << "one view a source, kept for its plans";
  EXPECT_EQ(run->report(), "settings pictures: 2 of 2 made in " + folder + "\n");
  EXPECT_TRUE(log.has("settings pictures: rendering the arcade models' frames (in this game, in the background)"));
  EXPECT_TRUE(log.has("settings pictures: rendering the PC models' frames (in this game, in the background)"));
  EXPECT_TRUE(log.has("settings pictures: " + game::previewBaseFile(folder, game::kPreviewArcade, game::kPreviewMarks, 1) +
                      " saved (Chapter 1 frame 20)"));
  EXPECT_EQ(log.count("settings pictures: " + game::previewBaseFile(folder, game::kPreviewArcade, game::kPreviewBase, 0) +
                      " saved (attract frame 1065; "),
            1);
  // The attract never fires; plan 1 fires below 30, plan 2 always: the
  // counts fired at are 0..29 twice (arcade and PC) and 0..59 once.
  std::size_t below30 = 0, others = 0;
  for (std::uint64_t c : played.fired) (c < 30 ? below30 : others) += 1;
  EXPECT_EQ(below30, 30u * 3);
  EXPECT_EQ(others, 30u);
  EXPECT_EQ(played.ticks, 1065 + 40 + 60 + 1065 + 40);
}

TEST_F(PreviewRunTest, TheDumpHoldsEveryTenthFrameOfTheBridgeRunFromItsStart) {
  const std::string dump = dir.path().string() + "/frames";
  frames.dumpFolder = dump;
  frames.dumpFrom = 25;
  makeRun();
  ASSERT_GT(untilIdle(), 0);
  std::set<std::string> dumped;
  for (const auto& entry : std::filesystem::directory_iterator(dump)) dumped.insert(entry.path().filename().string());
  // Frame 20 is the hit-mark pictures' capture, 30 and 40 the tenths from
  // the dump's start; the attract and transparency runs dump nothing.
  EXPECT_EQ(dumped, (std::set<std::string>{"ch1_arcade_20.png", "ch1_arcade_30.png", "ch1_arcade_40.png"}));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(readPngRgba(previewDumpFile(dump, game::kPreviewArcade, 30), w, h, rgba, error)) << error;
  EXPECT_EQ(w, PreviewRun::kWidth);
  EXPECT_EQ(h, PreviewRun::kHeight);
  EXPECT_EQ(rgba[3], 255);
  EXPECT_NEAR(rgba[2], 128, 1) << "the scripted view's blue";
  EXPECT_EQ(run->made(), 7) << "the pictures are made as without the dump";
  EXPECT_EQ(played.ticks, 1065 + 40 + 60);
}

TEST_F(PreviewRunTest, AtMostThreeMillisecondsOfTicksACall) {
  played.tickNs = 1'000'000;  // each tick takes a millisecond
  for (int i = 0; i < 1000 && played.begins.empty(); ++i) {
    run->settingsPictures();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_FALSE(played.begins.empty());
  for (int call = 0; call < 5; ++call) {
    const int before = played.ticks;
    run->settingsPictures();
    EXPECT_EQ(played.ticks - before, 3) << call;
  }
}

TEST_F(PreviewRunTest, AFailedBootOrNoArcadeFilesEndsTheSourceForTheRun) {
  test::LogCapture log;
  played.bootError = "no program.bin";
  EXPECT_GT(untilIdle(), 0);
  EXPECT_TRUE(log.has("settings pictures: cannot render (no program.bin)"));
  EXPECT_TRUE(run->done(game::kPreviewArcade));
  EXPECT_TRUE(run->cannotRender());
  EXPECT_EQ(played.boots, 1);
  EXPECT_FALSE(run->settingsPictures()) << "not retried";
  EXPECT_EQ(played.boots, 1);

  arcadeFiles = false;
  makeRun();
  EXPECT_FALSE(run->settingsPictures());
  EXPECT_TRUE(log.has("settings pictures: no arcade files (no ROM set)"));
  EXPECT_TRUE(run->done(game::kPreviewArcade));
  EXPECT_TRUE(run->done(game::kPreviewPc));
  EXPECT_TRUE(run->cannotRender());
  EXPECT_EQ(played.boots, 1);
}

// The hit-mark pictures of the real game and HUD: each source's pair shows
// the marks solid and then see-through, and the PC pair
// draws the PC edition's 2D art from the PC folder.
TEST_F(PreviewRunTest, TheHitMarkPairsShowTheMarksOffAndOnInEachSourcesHud) {
  test::TempDir pc;
  std::vector<test::SprSprite> sprites(assets::PcSprites::kUsCount);
  const auto sprite = [&](int n, std::int16_t w, std::int16_t h) {
    test::SprSprite& s = sprites[std::size_t(n)];
    s.width = std::uint16_t(w);
    s.height = std::uint16_t(h);
    s.parts = {test::SprPart{0, 0, w, h, 0, 0, 1}};
  };
  sprite(0x45E, 8, 8);  // the two the PC HUD cannot do without
  sprite(0x45F, 8, 8);
  sprite(game::kArcadeToPcSprite[MarkedHost::kMark], 200, 160);
  pc.write("SPRITE/SPR.RBH", test::sprFile(sprites));
  pc.write("ART/STAGE1/CREATURE/BIGGER.VMC", test::vmcFile({{1, std::vector<std::uint16_t>(65536, 0xFC00)}}, false));
  settings.pc = pc.path().string();
  // Every picture but the hit marks' is there.
  ASSERT_TRUE(std::filesystem::create_directories(folder));
  std::ofstream(folder + "/source.txt") << previewSourceText(settings.arcade, settings.pc);
  for (const int source : {game::kPreviewArcade, game::kPreviewPc})
    for (const int kind : {game::kPreviewBase, game::kPreviewBridge, game::kPreviewTransparency})
      for (int v = 0; v < 3; ++v) std::ofstream(game::previewBaseFile(folder, source, kind, v)) << "png";
  makeRun([real = previewPreparation(test::twoBoxArcade())](const std::string& r, const std::string& t,
                                                             const std::string& d, const std::string& pcFolder,
                                                             bool view) {
    PrvPrep p = real(r, t, d, pcFolder, view);
    if (p.host) p.host = std::make_unique<MarkedHost>(std::move(p.host));
    return p;
  });
  run->in.regions = test::bootableRegions(dir);
  run->in.pcUsable = true;
  ASSERT_GT(untilIdle(), 0);
  ASSERT_EQ(run->made(), 4);

  const auto picture = [&](int source, int variant) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(readPngRgba(game::previewBaseFile(folder, source, game::kPreviewMarks, variant), w, h, rgba, error))
        << error;
    test::review(std::string("marks_") + (source == game::kPreviewPc ? "pc_" : "arcade_") + std::to_string(variant),
                 rgba, w, h);
    return rgba;
  };
  // The brightest value of one channel (0 red, 1 green) in pixels of that
  // colour alone: the marks' colour where they lie, 0 where none do.
  const auto peak = [](const std::vector<std::uint8_t>& rgba, int channel) {
    int most = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (rgba[i + std::size_t(1 - channel)] < 16 && rgba[i + 2] < 16)
        most = std::max<int>(most, rgba[i + std::size_t(channel)]);
    return most;
  };
  constexpr int kRed = 0, kGreen = 1;
  const std::vector<std::uint8_t> arcadeOff = picture(game::kPreviewArcade, 0);
  const std::vector<std::uint8_t> arcadeOn = picture(game::kPreviewArcade, 1);
  const std::vector<std::uint8_t> pcOff = picture(game::kPreviewPc, 0), pcOn = picture(game::kPreviewPc, 1);
  EXPECT_GT(peak(arcadeOn, kGreen), 0) << "the arcade's marks";
  EXPECT_GT(peak(arcadeOff, kGreen), peak(arcadeOn, kGreen)) << "solid, then see-through";
  EXPECT_EQ(peak(arcadeOff, kRed), 0) << "no PC sprite in the arcade pair";
  EXPECT_GT(peak(pcOn, kRed), 0) << "the PC sprite of the marks";
  EXPECT_GT(peak(pcOff, kRed), peak(pcOn, kRed)) << "solid, then see-through";
  EXPECT_EQ(peak(pcOff, kGreen), 0) << "no arcade 2D in the PC pair";
}

// The real preparation over the synthetic region files, its view's source
// throwing on the worker: the task hands back its error, the source ends
// for the run and nothing reaches the main thread's get.
TEST_F(PreviewRunTest, AThrowingPreparationEndsTheSourceWithItsError) {
  const std::string regions = test::bootableRegions(dir);
  for (const test::SourceFault& fault : test::sourceFaults()) {
    SCOPED_TRACE(fault.error);
    test::LogCapture log;
    const PreviewPrepare prepare = previewPreparation(test::faultyArcade(fault.raise));
    const PrvPrep direct = prepare(regions, "", "", "", true);
    EXPECT_FALSE(direct.host);
    EXPECT_FALSE(direct.view);
    EXPECT_EQ(direct.error, fault.error);
    makeRun(prepare);
    run->in.regions = regions;
    for (int i = 0; i < 10000 && run->settingsPictures(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(log.has(std::string("settings pictures: cannot render (") + fault.error + ")"));
    EXPECT_TRUE(run->done(game::kPreviewArcade));
  }
}

}  // namespace
}  // namespace vesk

// The settings pictures' run over a scripted game on a real framebuffer:
// nothing without the front end or into read-only settings, nothing booted
// when every picture is there, each source's plans in turn with their
// pictures, the fire of the chapter runs, the ticking budget, and the
// failures that end a source.
#include "src/menus/preview_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <utility>

#include "game/settings/launch_config.h"
#include "render/png.h"
#include "render/renderer.h"
#include "tests/src/background_worlds.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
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
  // Calls until the run is idle; the number of calls, or -1 after 10 s.
  int untilIdle() {
    for (int i = 1; i < 10000; ++i) {
      now += 16'000'000;
      if (!run->settingsPictures()) return i;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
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

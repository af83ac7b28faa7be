// The live menu background over a scripted world on a real framebuffer:
// the gate, the blood colour's hold, the target's size, the schedule while
// hidden, the start still, the failed key, the ticks, the fade, the three
// targets and the capture run.
#include "src/menus/live_background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/menus/menu_governors.h"
#include "src/start/run_options.h"
#include "tests/src/background_worlds.h"
#include "tests/support/fresh_process.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

constexpr std::uint64_t kMs = 1'000'000ULL;
constexpr std::uint64_t kPeriod = 16'666'667ULL;
constexpr int kColour = 0x1000000;

TEST(LiveSwitchesParse, TicksSkipAndDump) {
  struct Row {
    const char* value;
    int ticks, skip;
  };
  for (const Row r : {Row{nullptr, 1, 0}, Row{"0", 1, 0}, Row{"1", 1, 1}, Row{"2", 2, 2}, Row{"5", 5, 5},
                      Row{"-3", 1, 0}, Row{"x", 1, 0}}) {
    EXPECT_EQ(liveTicksOf(r.value), r.ticks) << (r.value ? r.value : "unset");
    EXPECT_EQ(liveSkipOf(r.value), r.skip) << (r.value ? r.value : "unset");
  }
  std::string folder;
  int every = 0;
  liveDumpOf("/tmp/a,b,7", folder, every);
  EXPECT_EQ(folder, "/tmp/a,b");
  EXPECT_EQ(every, 7);
  liveDumpOf("/tmp/d", folder, every);
  EXPECT_EQ(folder, "/tmp/d");
  EXPECT_EQ(every, 60);
  liveDumpOf("/tmp/d,0", folder, every);
  EXPECT_EQ(every, 1);
}

// The earlier behaviour's switch is the one the program's start read: set
// after the start it keeps the snapshots, cleared after it drops them. Each
// case in a fresh copy of the test program, whose start no test has read.
TEST(LiveSwitchesParse, TheEarlierBehavioursSwitchIsTheOneTheStartRead) {
  for (const bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "set at the start" : "set later");
    test::inFreshProcess([atStart] {
      if (atStart) setenv("VESK_BUGS4_BEFORE", "", 1);
      startSwitches();  // as main reads them first
      if (atStart)
        unsetenv("VESK_BUGS4_BEFORE");
      else
        setenv("VESK_BUGS4_BEFORE", "", 1);
      EXPECT_EQ(LiveSwitches::read(false).noSnapshots, atStart);
      unsetenv("VESK_BUGS4_BEFORE");
    });
  }
}

TEST(LiveTargetSize, AtMost1080LinesOnAWeakGpu) {
  using S = std::array<int, 2>;
  EXPECT_EQ(liveTargetSize(1920, 1080, true), (S{1920, 1080}));
  EXPECT_EQ(liveTargetSize(1921, 1081, true), (S{1919, 1080}));
  EXPECT_EQ(liveTargetSize(3840, 2160, true), (S{1920, 1080}));
  EXPECT_EQ(liveTargetSize(3840, 2160, false), (S{3840, 2160}));
  EXPECT_EQ(liveTargetSize(1, 4000, true), (S{1, 1080}));
  EXPECT_EQ(liveTargetSize(0, 0, false), (S{1, 1}));
}

TEST(LiveIdentity, TheKeyNamesTheFolderTheBloodAndTheMix) {
  game::LaunchConfig c;
  c.pc = "/games/pc";
  c.models = 2;
  c.mixedmodels = 5 | 64;
  c.mixextras = 0;
  LiveIdentity id = liveIdentityOf(c, true, false, 2);
  EXPECT_EQ(id.pcFolder, "/games/pc");
  EXPECT_EQ(id.mixTag, "_mix5x");
  EXPECT_TRUE(id.mix.mixed);
  EXPECT_EQ(liveKeyOf(id.pcFolder, 2, id.mixTag), "/games/pc|2_mix5x");
  EXPECT_TRUE(liveIdentityOf(c, false, false, 2).pcFolder.empty()) << "the data check failed";
  EXPECT_TRUE(liveIdentityOf(c, true, true, 2).pcFolder.empty()) << "the Quest menus";
  c.models = 1;
  id = liveIdentityOf(c, true, false, 2);
  EXPECT_EQ(id.pcFolder, "/games/pc");
  EXPECT_EQ(id.mixTag, "");
  EXPECT_FALSE(id.mix.mixed);
  c.models = 0;
  EXPECT_EQ(liveKeyOf(liveIdentityOf(c, true, false, 1).pcFolder, 1, ""), "|1");
}

TEST(BloodDebounce, AColourIsUsedOnceItStoodFor800Ms) {
  BloodDebounce d;
  EXPECT_EQ(d.adjust(kColour | 0x100000, 0), kColour | 0x100000) << "the first code is used at once";
  EXPECT_EQ(d.adjust(kColour | 0x200000, 100), kColour | 0x100000);
  EXPECT_EQ(d.adjust(kColour | 0x300000, 500), kColour | 0x100000);
  EXPECT_EQ(d.adjust(kColour | 0x300000, 1299), kColour | 0x100000);
  EXPECT_EQ(d.adjust(kColour | 0x300000, 1300), kColour | 0x300000);
  EXPECT_EQ(d.adjust(3, 1310), 3) << "a setting number is no colour: at once";
}

// What the scripted world does, kept by the test.
struct Script {
  int (*modeAt)(std::uint64_t frame) = [](std::uint64_t) { return 9; };
  std::uint64_t frame = 0;
  int ticks = 0;
  bool finishOk = true;
  bool ended = false;
  bool lastSnapshot = false;
  std::array<float, 12> camera{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  int blood = -2;
  int worlds = 0, alive = 0;
  std::atomic<int> prepares{0};
  std::string prepareError;
  std::uint8_t grey = 10;  // each picture clears the target a step brighter
};

class ScriptWorld final : public LiveWorld {
 public:
  explicit ScriptWorld(Script& s) : s_(s) { ++s_.alive; }
  ~ScriptWorld() override { --s_.alive; }
  bool finish(std::string& error) override {
    if (!s_.finishOk) error = "no GPU copy";
    return s_.finishOk;
  }
  void begin(const game::LaunchConfig&, bool, bool) override { ++s_.worlds; }
  void viewSettings(const game::LaunchConfig&) override {}
  void tick(bool snapshot) override {
    s_.lastSnapshot = snapshot;
    if (snapshot) snap_ = s_.frame;
    ++s_.frame;
    ++s_.ticks;
  }
  void dropSnapshot() override { snap_ = ~0ULL; }
  bool snapshotOf(std::uint64_t& frame) const override {
    frame = snap_;
    return snap_ != ~0ULL;
  }
  End ended() const override { return s_.ended ? End::GameOver : End::None; }
  int mode() const override { return s_.modeAt(s_.frame); }
  std::uint64_t frame() const override { return s_.frame; }
  std::uint32_t subMode() const override { return 0; }
  std::array<float, 12> camera() const override { return s_.camera; }
  void bloodColour(int rgb) override { s_.blood = rgb; }
  Drawn draw(int, int, float) override {
    s_.grey = static_cast<std::uint8_t>(s_.grey + 10);
    gl::ClearColor(s_.grey / 255.0f, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Drawn d;
    d.calls = 1;
    d.models = 1;
    return d;
  }

 private:
  Script& s_;
  std::uint64_t snap_ = ~0ULL;
};

class LiveBackgroundTest : public test::GlTest {
 protected:
  test::TempDir dir;
  StillNames names{dir.path().string() + "/", ""};
  std::unique_ptr<LiveStills> stills = std::make_unique<LiveStills>(names);
  Script script;
  game::LaunchConfig settings;
  MenuRate rate;
  std::uint64_t now = 1'000'000'000ULL;
  bool live = true;
  bool wasReadOnly = false;
  std::unique_ptr<LiveBackground> bg;

  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    wasReadOnly = game::LaunchConfig::readOnly;
    game::LaunchConfig::readOnly = false;
    rate.gpuClass = 0;
    make({});
  }
  void TearDown() override {
    bg.reset();
    game::LaunchConfig::readOnly = wasReadOnly;
  }
  // A new background; with fresh, a new run of the program (its stills
  // forgotten, their writers done).
  void make(LiveSwitches sw, bool fresh = false, LivePrepare prepare = {}) {
    bg.reset();
    if (fresh) stills = std::make_unique<LiveStills>(names);
    LiveHooks h;
    if (prepare) h.prepare = std::move(prepare);
    else h.prepare = [this](const std::string&, const std::string&, const std::string&, const std::string&, int,
                       game::ModelMix, bool) {
      ++script.prepares;
      LivePrep p;
      if (script.prepareError.empty()) p.world = std::make_unique<ScriptWorld>(script);
      else p.error = script.prepareError;
      return p;
    };
    h.chooseArcadeRoms = [](std::string& r, std::string& t, std::string& d, std::string&) {
      r = "/arcade/regions";
      t = "/arcade/tex";
      d = "/arcade/dumps";
      return true;
    };
    h.liveOn = [this] { return live; };
    h.nowNs = [this] { return now; };
    h.nowMs = [this] { return now / kMs; };
    h.tickPeriod = [] { return kPeriod; };
    bg = std::make_unique<LiveBackground>(*stills, std::move(h), std::move(sw));
    bg->in.settings = &settings;
    bg->in.rate = &rate;
    bg->in.frontendBuilt = true;
  }
  // Calls (the clock a period a call) until the world runs; false after 10 s.
  bool untilRunning(bool visible = true) {
    for (int i = 0; i < 10000; ++i) {
      call(visible);
      if (bg->running()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void call(bool visible = true, int width = kWidth, int height = kHeight) {
    now += kPeriod;
    bg->liveBackground(visible, width, height);
  }
  // Runs the attract to its first accepted picture.
  bool untilShown() {
    if (!untilRunning()) return false;
    for (int i = 0; i < 400 && !bg->liveShown(); ++i) call();
    return bg->liveShown() && bg->record.texture != 0;
  }
  // The real preparation's world booted and running over the settings as
  // they stand, drawn once; null when it did not start.
  game::Runtime* realWorld() {
    LiveSwitches sw;
    sw.noHold = true;  // the synthetic attract draws no models of its own
    make(sw, false, livePreparation(test::twoBoxArcade()));
    bg->in.regions = test::bootableRegions(dir, true);
    if (!untilRunning()) return nullptr;
    call();
    return bg->world()->runtime();
  }
  // The red byte of a texture's first pixel.
  static int redOf(GLuint texture) {
    GLuint fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::uint8_t px[4] = {};
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &fbo);
    return px[0];
  }
};

TEST_F(LiveBackgroundTest, TheGateReleasesEverything) {
  for (const bool classic : {true, false}) {
    SCOPED_TRACE(classic ? "the classic look" : "no front end");
    settings.menustyle = 1;
    make({});
    ASSERT_TRUE(untilShown());
    ASSERT_EQ(script.alive, 1);
    if (classic) settings.menustyle = 0;
    else bg->in.frontendBuilt = false;
    call();
    EXPECT_EQ(script.alive, 0) << "the world is gone";
    EXPECT_EQ(bg->target(0), 0u) << "and the target";
    EXPECT_EQ(bg->record.texture, 0u);
    EXPECT_FALSE(bg->record.hold);
    const int prepared = script.prepares;
    for (int i = 0; i < 5; ++i) call();
    EXPECT_EQ(script.prepares, prepared) << "nothing is loaded behind the gate";
  }
  LiveSwitches off;
  off.off = true;  // VESK_NO_LIVE_ATTRACT
  make(off);
  const int prepared = script.prepares;
  for (int i = 0; i < 5; ++i) call();
  EXPECT_EQ(script.prepares, prepared);
  EXPECT_FALSE(bg->loading());
}

TEST_F(LiveBackgroundTest, ADraggedColourChangesThePcWorldAfter800MsAndTheArcadeViewAtOnce) {
  settings.pc = "/games/pc";
  settings.models = 1;
  bg->in.pcUsable = true;
  bg->in.bloodCode = kColour | 0x110000;
  ASSERT_TRUE(untilRunning());
  const std::string first = bg->liveKey();
  EXPECT_EQ(first, "/games/pc|" + std::to_string(kColour | 0x110000));
  for (int step = 1; step <= 10; ++step) {  // a drag: a new colour every 100 ms
    bg->in.bloodCode = kColour | (0x110000 + step);
    now += 100 * kMs;
    bg->liveBackground(true, kWidth, kHeight);
    EXPECT_EQ(bg->liveKey(), first) << step;
  }
  now += 799 * kMs;
  bg->liveBackground(true, kWidth, kHeight);
  EXPECT_EQ(bg->liveKey(), first);
  now += 2 * kMs;
  bg->liveBackground(true, kWidth, kHeight);
  EXPECT_EQ(bg->liveKey(), "/games/pc|" + std::to_string(kColour | 0x11000A));
  ASSERT_TRUE(untilRunning());
  EXPECT_EQ(script.prepares, 2);

  // Arcade models tint live: one world for every colour.
  settings.models = 0;
  ASSERT_TRUE(untilRunning());
  EXPECT_EQ(bg->liveKey(), "|16777216");
  const int prepared = script.prepares;
  for (int step = 0; step < 20; ++step) {
    bg->in.bloodCode = kColour | (0x220000 + step);
    now += 100 * kMs;
    bg->liveBackground(true, kWidth, kHeight);
    EXPECT_EQ(script.blood, 0x220000 + step) << "the view's colour follows at once";
  }
  now += 2000 * kMs;
  bg->liveBackground(true, kWidth, kHeight);
  EXPECT_EQ(bg->liveKey(), "|16777216");
  EXPECT_EQ(script.prepares, prepared);
  bg->in.bloodCode = 2;
  call();
  EXPECT_EQ(script.blood, -1) << "a setting number: the setting's own colour";
}

// The headset menus play no mixed models, so mixed models show the arcade's
// there; PC models stay PC models, as in the game.
TEST_F(LiveBackgroundTest, TheQuestMenusDropOnlyTheMixedModels) {
  struct Case {
    int models;
    bool quest;
    const char* key;
    const char* loading;
  };
  const Case cases[] = {
      {1, false, "/games/pc|2", "PC"},     {1, true, "/games/pc|2", "PC"},
      {2, false, "/games/pc|2_mix5", "PC"}, {2, true, "|2", "arcade"},
      {0, false, "|2", "arcade"},
  };
  settings.pc = "/games/pc";
  settings.mixedmodels = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.models) + (c.quest ? " with the Quest menus" : ""));
    settings.models = c.models;
    make({});
    bg->in.pcUsable = true;
    bg->in.questMenus = c.quest;
    bg->in.bloodCode = 2;
    test::LogCapture log;
    ASSERT_TRUE(untilRunning());
    EXPECT_EQ(bg->liveKey(), c.key);
    EXPECT_TRUE(log.has(std::string("live attract: loading (") + c.loading + " models)"));
  }
}

TEST_F(LiveBackgroundTest, HiddenFramesDoNotAdvanceAndTheScheduleRestarts) {
  ASSERT_TRUE(untilShown());
  const std::uint64_t frame = script.frame;
  for (int i = 0; i < 30; ++i) call(false);
  EXPECT_EQ(script.frame, frame) << "hidden: not ticked";
  now += 10'000 * kMs;
  call();
  EXPECT_LE(script.frame - frame, 4u) << "no catching up after the pause";
  const std::uint64_t after = script.frame;
  for (int i = 0; i < 60; ++i) call();
  EXPECT_NEAR(static_cast<double>(script.frame - after), 60, 2) << "then one tick a period";
}

TEST_F(LiveBackgroundTest, AWorldNotYetShowableIsFastForwardedEightTicksACall) {
  script.modeAt = [](std::uint64_t f) { return f < 100 ? 1 : 3; };
  ASSERT_TRUE(untilRunning());
  const std::uint64_t frame = script.frame;
  now -= kPeriod;  // the clock stands still
  bg->liveBackground(true, kWidth, kHeight);
  EXPECT_EQ(script.frame - frame, 8u);
  EXPECT_EQ(bg->pictures(), 0u) << "nothing drawn below mode 2";
  for (int i = 0; i < 20; ++i) call();
  EXPECT_GT(bg->pictures(), 0u) << "mode 3: drawn";
}

TEST_F(LiveBackgroundTest, TheStartStillIsTakenOnlyFromAFirstPictureInMode9) {
  for (const int mode : {3, 9}) {
    SCOPED_TRACE(mode);
    script.modeAt = mode == 9 ? +[](std::uint64_t) { return 9; } : +[](std::uint64_t) { return 3; };
    make({}, true);
    ASSERT_TRUE(untilShown());
    make({}, true);  // the still's writer is done
    EXPECT_EQ(std::filesystem::exists(names.slide("", 0, 0)), mode == 9);
  }
}

TEST_F(LiveBackgroundTest, AFailedKeyIsNotRetriedAndHoldsNothing) {
  test::LogCapture log;
  script.prepareError = "no program.bin";
  for (int i = 0; i < 200 && bg->failedKey().empty(); ++i) {
    call();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(bg->failedKey(), bg->liveKey());
  EXPECT_TRUE(log.has("live attract: cannot start (no program.bin): the hall picture"));
  for (int i = 0; i < 50; ++i) call();
  EXPECT_EQ(script.prepares, 1);
  EXPECT_EQ(bg->record.texture, 0u);
  EXPECT_FALSE(bg->record.hold) << "the front end draws its own picture";

  script.prepareError.clear();
  script.finishOk = false;
  bg->in.bloodCode = 3;  // another key
  for (int i = 0; i < 200 && bg->failedKey() != "|3"; ++i) {
    call();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(bg->liveKey(), "|3");
  EXPECT_TRUE(log.has("live attract: cannot start (no GPU copy): the hall picture"));
  EXPECT_EQ(script.alive, 0);
}

TEST_F(LiveBackgroundTest, WhileLoadingNothingToShowHoldsAndTheFirstPictureFadesInOver500Ms) {
  ASSERT_TRUE(untilRunning());
  // Ready but not yet a picture: a hold (the mode's first 206 frames).
  EXPECT_EQ(bg->record.texture, 0u);
  EXPECT_TRUE(bg->record.hold);
  for (int i = 0; i < 400 && !bg->liveShown(); ++i) call();
  ASSERT_NE(bg->record.texture, 0u);
  EXPECT_FALSE(bg->record.hold);
  EXPECT_EQ(bg->record.previous, 0u) << "from nothing";
  const std::uint64_t start = now;
  // The ticks stop; the display keeps fading.
  auto at = [&](std::uint64_t ms) {
    now = start + ms * kMs;
    bg->liveBackground(false, kWidth, kHeight);
  };
  at(0);
  EXPECT_NEAR(bg->record.blend, 0, 1e-3);
  at(250);
  EXPECT_NEAR(bg->record.blend, 0.5, 1e-3);
  at(125);
  EXPECT_NEAR(bg->record.blend, (3 - 2 * 0.25) * 0.25 * 0.25, 1e-3);
  at(500);
  EXPECT_FLOAT_EQ(bg->record.blend, 1);
  at(600);
  EXPECT_FLOAT_EQ(bg->record.blend, 1);
}

TEST_F(LiveBackgroundTest, ThreeTargetsKeepTheShownAndTheFadedFromPicturesWhileTheNextIsDrawn) {
  ASSERT_TRUE(untilShown());
  const GLuint a = bg->record.texture;
  const int redA = redOf(a);
  // A camera cut: the next picture fades from the shown one.
  script.camera = {-1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0};
  call();
  const GLuint b = bg->record.texture;
  ASSERT_NE(b, a);
  EXPECT_EQ(bg->record.previous, a);
  EXPECT_EQ(redOf(a), redA);
  const int redB = redOf(b);
  // While that fade runs, the next picture goes to the third target.
  call();
  const GLuint c = bg->record.texture;
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(bg->record.previous, a) << "the fade goes on from the same picture";
  EXPECT_EQ(redOf(a), redA);
  EXPECT_EQ(redOf(b), redB);
  EXPECT_NE(redOf(c), redB);
}

TEST_F(LiveBackgroundTest, TheTargetsCarryTheirLabelForDebuggersAndTraces) {
  if (!gl::ObjectLabel) GTEST_SKIP() << "this driver has no object labels";
  PFNGLGETOBJECTLABELPROC getLabel = nullptr;
  ASSERT_TRUE(gl::lookUp("glGetObjectLabel", getLabel));
  ASSERT_TRUE(untilShown());
  for (int i = 0; i < 3; ++i) {
    char label[64] = {};
    GLsizei length = 0;
    getLabel(GL_TEXTURE, bg->target(i), sizeof label, &length, label);
    EXPECT_EQ(std::string(label, static_cast<std::size_t>(length)), "live attract target") << i;
  }
}

TEST_F(LiveBackgroundTest, ATargetOfAWeakGpuHasAtMost1080Lines) {
  rate.gpuClass = 1;
  ASSERT_TRUE(untilRunning());
  for (int i = 0; i < 400 && !bg->liveShown(); ++i) call(true, 64, 1081);
  EXPECT_EQ(bg->targetSize(), (std::array<int, 2>{64, 1080}));
}

TEST_F(LiveBackgroundTest, FixedTickingRunsExactlyItsTicksACall) {
  for (const int n : {1, 3}) {
    LiveSwitches sw;
    sw.fixed = true;
    sw.fixedTicks = n;
    make(sw);
    ASSERT_TRUE(untilShown());
    const std::uint64_t frame = script.frame;
    now += 1000 * kMs;
    bg->liveBackground(true, kWidth, kHeight);
    EXPECT_EQ(script.frame - frame, static_cast<std::uint64_t>(n));
    EXPECT_FALSE(script.lastSnapshot) << "no snapshots in fixed ticking";
  }
}

TEST_F(LiveBackgroundTest, TheSkipRunsItsFramesAtOnce) {
  for (const char* skip : {"0", "-4", "25"}) {
    SCOPED_TRACE(skip);
    setenv("VESK_LIVE_SKIP", skip, 1);
    script.frame = 0;
    make({});
    ASSERT_TRUE(untilRunning());
    unsetenv("VESK_LIVE_SKIP");
    EXPECT_GE(script.frame, static_cast<std::uint64_t>(liveSkipOf(skip)));
    EXPECT_LE(script.frame, static_cast<std::uint64_t>(liveSkipOf(skip)) + 8);
  }
}

TEST_F(LiveBackgroundTest, TheAttractsEndStartsTheSameKeyAgain) {
  test::LogCapture log;
  ASSERT_TRUE(untilShown());
  script.ended = true;
  call();
  EXPECT_TRUE(log.has("live attract: the attract ended (game over): again"));
  EXPECT_EQ(script.alive, 0);
  EXPECT_NE(bg->record.texture, 0u) << "the picture stays";
  script.ended = false;
  ASSERT_TRUE(untilRunning());
  EXPECT_EQ(script.prepares, 2);
  // The still's writer logs from its thread: it ends while the log is kept.
  bg.reset();
  stills.reset();
}

TEST_F(LiveBackgroundTest, ACaptureRunEndsAfterSixModesOr14000FramesWithTheMarker) {
  struct Row {
    const char* what;
    int (*modeAt)(std::uint64_t);
  };
  const Row rows[] = {
      {"modes", [](std::uint64_t f) { return 2 + static_cast<int>(f / 300); }},
      {"frames", [](std::uint64_t) { return 3; }},
  };
  live = false;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove(names.slidesDone("", 0));
    script.modeAt = r.modeAt;
    script.frame = 0;
    make({}, true);
    ASSERT_TRUE(untilRunning());
    EXPECT_TRUE(bg->captureRun());
    for (int i = 0; i < 5000 && bg->running(); ++i) call(true);
    EXPECT_FALSE(bg->running());
    EXPECT_TRUE(std::filesystem::exists(names.slidesDone("", 0)));
    if (r.modeAt(0) == 3) EXPECT_GT(script.frame, 14000u);
    else EXPECT_EQ(bg->modeChanges(), 6);
    const int prepared = script.prepares;
    for (int i = 0; i < 10; ++i) call();
    EXPECT_EQ(script.prepares, prepared) << "the marker says the slides are taken";
    EXPECT_FALSE(bg->captureRun());
  }
}

TEST_F(LiveBackgroundTest, ASlowMenuDrawsEveryOtherTickedFrameWithoutSnapshots) {
  settings.smooth = 1;
  for (const bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow" : "fast");
    make({});
    ASSERT_TRUE(untilShown());
    rate.live30 = slow;
    const std::uint64_t frame = script.frame, pictures = bg->pictures();
    for (int i = 0; i < 60; ++i) call();
    const std::uint64_t ticks = script.frame - frame;
    EXPECT_NEAR(static_cast<double>(ticks), 60, 1) << "the attract keeps its pace";
    EXPECT_EQ(bg->pictures() - pictures, slow ? 30u : 60u) << "a picture a menu frame, or every other one";
    EXPECT_EQ(script.lastSnapshot, !slow) << "no interpolation snapshots while slow";
  }
}

TEST_F(LiveBackgroundTest, ACaptureRunTicksEightFramesACallWhateverTheClock) {
  live = false;
  make({}, true);
  ASSERT_TRUE(untilRunning());
  ASSERT_TRUE(bg->captureRun());
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t frame = script.frame;
    bg->liveBackground(true, kWidth, kHeight);  // the clock stands still
    EXPECT_EQ(script.frame - frame, 8u) << i;
  }
}

// The real preparation over the synthetic region files: a source that
// throws on the worker ends in the task's own error, not in the main
// thread's get, and the key fails as any other failed start does.
TEST_F(LiveBackgroundTest, AThrowingPreparationEndsInItsErrorNotTheGame) {
  const std::string regions = test::bootableRegions(dir);
  for (const test::SourceFault& fault : test::sourceFaults()) {
    SCOPED_TRACE(fault.error);
    test::LogCapture log;
    const LivePrepare prepare = livePreparation(test::faultyArcade(fault.raise));
    const LivePrep direct = prepare(regions, "", "", "", 0, game::ModelMix{}, false);
    EXPECT_FALSE(direct.world);
    EXPECT_EQ(direct.error, fault.error);
    make({}, false, prepare);
    bg->in.regions = regions;
    for (int i = 0; i < 10000 && bg->failedKey().empty(); ++i) {
      call();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(bg->failedKey(), bg->liveKey());
    EXPECT_TRUE(log.has(std::string("live attract: cannot start (") + fault.error + "): the hall picture"));
    EXPECT_EQ(bg->record.texture, 0u);
  }
}

// The real preparation and world: the arcade program booted and chapter 1
// prepared on the task's thread, its attract run and drawn into the
// targets on this one. Run under apitrace (LiveBackgroundTrace.apitrace),
// every GL call of it is on this thread.
TEST_F(LiveBackgroundTest, TheRealAttractIsPreparedOnAWorkerAndDrawnOnTheMainThread) {
  LiveSwitches sw;
  sw.noHold = true;  // the synthetic attract draws no models of its own
  std::atomic<bool> onMain{false};
  const std::thread::id main = std::this_thread::get_id();
  make(sw, false,
       [&, real = livePreparation(test::twoBoxArcade())](const std::string& r, const std::string& t,
                                                        const std::string& d, const std::string& pc, int blood,
                                                        game::ModelMix mix, bool rainbow) {
         if (std::this_thread::get_id() == main) onMain = true;
         return real(r, t, d, pc, blood, mix, rainbow);
       });
  bg->in.regions = test::bootableRegions(dir, true);
  for (int i = 0; i < 20000 && !bg->liveShown(); ++i) {
    call();
    if (bg->loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(bg->liveShown());
  EXPECT_FALSE(onMain) << "the boot and the stage load are the task's";
  EXPECT_NE(bg->record.texture, 0u);
  EXPECT_GT(bg->pictures(), 0u);
  EXPECT_TRUE(bg->failedKey().empty());
}

// The real world's game text is the game's boot's: fixed with gametext=1,
// else the text of the region the arcade program names.
TEST_F(LiveBackgroundTest, TheRealAttractTakesTheGameTextSetting) {
  constexpr int kRegionShown = 2;
  for (const int gametext : {0, 1}) {
    SCOPED_TRACE(gametext);
    settings.gametext = gametext;
    game::Runtime* rt = realWorld();
    ASSERT_NE(rt, nullptr);
    rt->mem.set8(port::A::kRegion, kRegionShown);
    EXPECT_EQ(rt->text_region(), gametext == 1 ? 0 : kRegionShown);
  }
}

// The real world's effect switches are the game's: the muzzle flashes, hit
// sparks and blood particles switched off in the settings stay off in the
// attract behind the menus, and the shot flashes keep the chosen size.
TEST_F(LiveBackgroundTest, TheRealAttractTakesTheEffectSwitches) {
  settings.muzzleflash = 0;
  settings.hitsparks = 0;
  settings.bloodparticles = 0;
  settings.teamflash = 3;
  settings.shotflashsize = 2;
  const game::Runtime* rt = realWorld();
  ASSERT_NE(rt, nullptr);
  EXPECT_TRUE(rt->muzzleFlashOff);
  EXPECT_TRUE(rt->hitSparksOff);
  EXPECT_TRUE(rt->bloodParticlesOff);
  EXPECT_EQ(rt->teamFlash, 3);
  EXPECT_FLOAT_EQ(rt->shotFlashScale, 1.5f);
}

// The real world's blood is the game's: yellow with the PC edition's models
// chosen is the game logic's blood colour 1, with the arcade's it is 0.
TEST_F(LiveBackgroundTest, TheRealAttractTakesTheGamesBloodCode) {
  settings.blood = 4;
  for (const int models : {0, 1}) {
    SCOPED_TRACE(models);
    settings.models = models;
    game::Runtime* rt = realWorld();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->mem.u8(port::A::kBlood), models == 1 ? 1 : 0);
  }
}

}  // namespace
}  // namespace vesk

// The online start over the main loop's fixture and synthetic region files,
// with an online menu and an online game of the test's own: a success, and
// each of the three failure points leaving nothing of the attempt.
#include "src/online/online_start.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "src/loop/game_leave.h"
#include "src/loop/game_start.h"
#include "src/online/catch_up.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::TempDir;


struct NetDouble : vesk::OnlineGame {
  std::string handshake;  // empty: the handshake passes
  bool logOk = true;
  std::vector<int>* leaves = nullptr;
  std::vector<std::uint64_t> restarts;  // the host's restarts in its log
  vesk::game::Runtime* readyOn = nullptr;
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime& rt, std::string& error, int) override {
    readyOn = &rt;
    error = handshake;
    return handshake.empty();
  }
  std::string finish(vesk::game::Runtime&, int) override { return ""; }
  void leave(int ms) override { leaves->push_back(ms); }
  bool joiner() const override { return true; }
  std::uint64_t lateJoinFrames() const override { return 2; }
  bool joinLog(std::vector<vesk::net::Frame>& frames, std::vector<std::uint64_t>& marks,
               std::string& error) override {
    frames.resize(2);
    marks = restarts;
    if (!logOk) error = "the host's log is cut short";
    return logOk;
  }
};

struct OnlineStartTest : vesk::test::LoopFixture {
  TempDir root, regions;
  vesk::OnlineMenuHooks menu;
  NetDouble* net = nullptr;
  std::string handshake;
  bool logOk = true;
  std::vector<std::uint64_t> restarts;
  std::vector<int> leaves;
  std::vector<std::string> shown;
  vesk::test::LogCapture log;

  OnlineStartTest() {
    vesk::test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    menu.take = [this](vesk::net::Settings& settings) {
      settings.chapter = 2;
      auto game = std::make_unique<NetDouble>();
      net = game.get();
      net->handshake = handshake;
      net->logOk = logOk;
      net->restarts = restarts;
      net->leaves = &leaves;
      return std::unique_ptr<vesk::OnlineGame>(std::move(game));
    };
    menu.startFailed = [this](const std::string& text) { shown.push_back(text); };
  }
  void open(const std::string& regionDir) {
    start({"--root", root.path().string(), "--regions", regionDir, "--chapter", "3"}, vesk::kMenuScreen);
    s->audio = std::make_unique<vesk::test::SilentAudio>();
    w->setupSettings = s->settings;
    loop->setupEnabled = loop->frontendBuilt = true;
  }
  // Nothing of the attempt is left.
  void expectNothingLeft(int chapter) {
    EXPECT_EQ(s->online, nullptr);
    EXPECT_FALSE(loop->onlineFromMenus);
    EXPECT_EQ(s->hostGame.chapter, 0) << "no host settings";
    EXPECT_FALSE(s->saved.saved);
    EXPECT_EQ(s->run.chapter, chapter) << "the local chapter choice is back";
    EXPECT_EQ(s->run.start.request, -1);
  }
};

TEST_F(OnlineStartTest, ACaughtUpJoinerWhoseHandshakePassesPlays) {
  open(regions.path().string());
  ASSERT_TRUE(vesk::startOnlineGame(*loop, menu));
  EXPECT_NE(s->online, nullptr);
  EXPECT_TRUE(loop->onlineFromMenus);
  EXPECT_NE(loop->game.view, nullptr);
  EXPECT_TRUE(shown.empty());
}

// The host restarted its game after a game over: the catch-up boots it
// again, and the handshake and the loop take the new runtime.
TEST_F(OnlineStartTest, AJoinerAfterTheHostsRestartPlaysTheRuntimeTheCatchUpBooted) {
  open(regions.path().string());
  restarts = {1};
  ASSERT_TRUE(vesk::startOnlineGame(*loop, menu));
  vesk::game::Runtime* now = s->boot.host.runtime.get();
  EXPECT_EQ(loop->game.runtime, now);
  EXPECT_EQ(net->readyOn, now);
  ASSERT_TRUE(now->pcModelDrawable) << "the new runtime asks the loop's view";
  const std::uint64_t frame = now->frameNumber;
  now->frame();
  EXPECT_EQ(now->frameNumber, frame + 1);
}

// A windowed command-line joiner: the loop's first game is the one the
// catch-up booted at the host's restart, and the handshake proves it.
TEST_F(OnlineStartTest, AWindowedCommandLineJoinerPlaysTheRuntimeItsCatchUpBooted) {
  open(regions.path().string());
  hooks.startGameFromMenu = vesk::startGameFromMenu;
  hooks.joinerCatchUp = [this](std::string& error) { return vesk::joinerCatchUp(*s, error); };
  w->screenState = vesk::kGameScreen;
  vesk::net::Settings settings;
  s->online = menu.take(settings);
  net->restarts = {1};
  ASSERT_EQ(loop->prepare(), -1);
  vesk::game::Runtime* now = s->boot.host.runtime.get();
  EXPECT_EQ(loop->game.runtime, now);
  EXPECT_EQ(net->readyOn, now);
  EXPECT_TRUE(now->ragdollWalls) << "the new runtime asks the loop's view";
  s->online.reset();
}

// An online game from the setup window's online lines (no menus built)
// ends with the game: the next start is an offline one.
TEST_F(OnlineStartTest, AGameFromTheSetupWindowsOnlineLinesIsLeftAndTheNextIsOffline) {
  open(regions.path().string());
  const int chapter = s->run.chapter;
  loop->frontendBuilt = false;
  ASSERT_TRUE(vesk::startOnlineGame(*loop, menu));
  vesk::leaveGame(*loop);
  EXPECT_EQ(leaves, std::vector<int>{300}) << "goodbye said";
  expectNothingLeft(chapter);
  ASSERT_TRUE(vesk::startGameFromMenu(*loop));
  EXPECT_FALSE(loop->game.runtime->onlineGame);
}

// The pages show the generic text; the log names the local start's reason.
TEST_F(OnlineStartTest, AFailedLocalStartShowsTheGenericTextAndLogsItsReason) {
  TempDir empty;
  open(empty.path().string());
  const int chapter = s->run.chapter;
  EXPECT_FALSE(vesk::startOnlineGame(*loop, menu));
  EXPECT_EQ(shown, std::vector<std::string>{"The game could not start on this PC (see vesk's log)."});
  EXPECT_EQ(log.count("[net] the online game could not start: arcade regions missing in "), 1)
      << ::testing::PrintToString(log.lines());
  expectNothingLeft(chapter);
}

TEST_F(OnlineStartTest, AFailedCatchUpEndsTheAttempt) {
  open(regions.path().string());
  const int chapter = s->run.chapter;
  logOk = false;
  EXPECT_FALSE(vesk::startOnlineGame(*loop, menu));
  EXPECT_EQ(shown, std::vector<std::string>{"the host's log is cut short"});
  expectNothingLeft(chapter);
}

// A step that throws ends the attempt as early as a return would: the host's
// choices that the start had put in place are gone all the same.
TEST_F(OnlineStartTest, AnAttemptCutShortLeavesNoOnlineSettingsInForce) {
  open(regions.path().string());
  const int chapter = s->run.chapter;
  hooks.start.hudPcDir = [this](const std::string&, int) {
    EXPECT_TRUE(s->saved.saved) << "the host's settings are in force here";
    throw std::runtime_error("cut short");
  };
  EXPECT_THROW(vesk::startOnlineGame(*loop, menu), std::runtime_error);
  EXPECT_TRUE(shown.empty());
  expectNothingLeft(chapter);
}

TEST_F(OnlineStartTest, AHandshakeTimeOutLeavesTheGameBeforeTheMenuShowsIt) {
  open(regions.path().string());
  const int chapter = s->run.chapter;
  handshake = "no answer from 8.8.8.8 within 10 s";
  menu.startFailed = [this](const std::string& text) {
    shown.push_back(text);
    EXPECT_EQ(loop->game.view, nullptr) << "the game was left first";
  };
  EXPECT_FALSE(vesk::startOnlineGame(*loop, menu));
  EXPECT_EQ(shown, std::vector<std::string>{handshake}) << "the menu has the whole text";
  bool redacted = false;
  for (const std::string& line : log.lines())
    if (line.rfind("[net] the online game could not start: no answer from ", 0) == 0)
      redacted = line.find("8.8.8.8") == std::string::npos;
  EXPECT_TRUE(redacted) << "the log hides the public address";
  EXPECT_EQ(leaves, std::vector<int>{300});
  expectNothingLeft(chapter);
}

}  // namespace

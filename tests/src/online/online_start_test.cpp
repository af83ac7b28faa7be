// The online start over the main loop's fixture and synthetic region files,
// with an online menu and an online game of the test's own: a success, and
// each of the three failure points leaving nothing of the attempt.
#include "src/online/online_start.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/view/game_view.h"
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
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string& error, int) override {
    error = handshake;
    return handshake.empty();
  }
  std::string finish(vesk::game::Runtime&, int) override { return ""; }
  void leave(int ms) override { leaves->push_back(ms); }
  bool joiner() const override { return true; }
  std::uint64_t lateJoinFrames() const override { return 2; }
  bool joinLog(std::vector<vesk::net::Frame>& frames, std::vector<std::uint64_t>&, std::string& error) override {
    frames.resize(2);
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

TEST_F(OnlineStartTest, AFailedLocalStartShowsTheGenericText) {
  TempDir empty;
  open(empty.path().string());
  const int chapter = s->run.chapter;
  EXPECT_FALSE(vesk::startOnlineGame(*loop, menu));
  EXPECT_EQ(shown, std::vector<std::string>{"The game could not start on this PC (see vesk's log)."});
  EXPECT_TRUE(log.has("[net] the online game could not start: "));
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

// Leaving the game, going back to the menus and the attract, over the main
// loop's fixture: the VR slot's views, the online game of the command line
// and of the menus, the ranking table the menus show, and the attract's
// refusals.
#include "src/loop/game_leave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/session/whizzo_clock.h"
#include "game/view/game_view.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::TempDir;

// Answers no to each question, so what the first test sees depends only on whether w->vr is set.
struct VrDouble : vesk::VrScene {
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return false; }
};

// The delays passed to leave() go into a vector of the fixture, because leaveGame destroys this
// object and the test reads them afterwards.
struct OnlineDouble : vesk::OnlineGame {
  std::vector<int>& leaves;
  explicit OnlineDouble(std::vector<int>& leaves) : leaves(leaves) {}
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return ""; }
  void leave(int ms) override { leaves.push_back(ms); }
};

struct GameLeaveTest : vesk::test::LoopFixture {
  TempDir root;
  std::vector<std::string> calls;
  std::vector<int> leaves;
  vesk::test::LogCapture log;

  // The two rank tables are given different numbers, 4 and 9, so that the recorded "ranking" call
  // shows which of them was asked.
  GameLeaveTest() {
    vesk::LeaveHooks& h = hooks.leave;
    h.frontendStart = [this](int song) { calls.push_back(std::string("front end ") + std::to_string(song)); };
    h.rankingTable = [this](int table) { calls.push_back(std::string("ranking ") + std::to_string(table)); };
    h.qwelRankTable = [] { return 4; };
    h.hordeRankTable = [] { return 9; };
    h.qwelStatsSync = [this] { calls.push_back("typing statistics"); };
    hooks.start.stopMenuSong = [this] { calls.push_back("stop menu song"); };
  }
  // Puts a temporary root before the test's own arguments, then marks the setup window and the
  // menus as present. backToMenu depends on the second mark: it returns 0 once frontendBuilt is
  // false.
  void open(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--root", root.path().string()});
    start(std::move(args));
    loop->setupEnabled = loop->frontendBuilt = true;
  }
};

TEST_F(GameLeaveTest, WithVrTheLeftGamesViewIsKeptUntilTheNextOneIsLeft) {
  open();
  w->vr = std::make_unique<VrDouble>();
  // The raw pointer is only compared later. The object itself moves from game.view to
  // game.keptView.
  auto* first = (loop->game.view = std::make_unique<vesk::game::GameView>()).get();
  vesk::leaveGame(*loop);
  EXPECT_EQ(loop->game.view, nullptr);
  EXPECT_EQ(loop->game.keptView.get(), first);
  auto* second = (loop->game.view = std::make_unique<vesk::game::GameView>()).get();
  vesk::leaveGame(*loop);
  EXPECT_EQ(loop->game.keptView.get(), second) << "the older view is gone, one is kept";
  w->vr.reset();
  loop->game.view = std::make_unique<vesk::game::GameView>();
  vesk::leaveGame(*loop);
  EXPECT_EQ(loop->game.view, nullptr);
  EXPECT_EQ(loop->game.keptView.get(), second) << "without VR the view is simply dropped";
}

TEST_F(GameLeaveTest, AnOnlineGameOfTheMenusIsLeftAndTheLocalChoicesComeBack) {
  open({"--chapter", "3"});
  // Remembered as the arguments set it, since both the host's settings and the line that zeroes it
  // change the run before the check.
  const int chapter = s->run.chapter;
  s->online = std::make_unique<OnlineDouble>(leaves);
  vesk::leaveGame(*loop);
  EXPECT_NE(s->online, nullptr) << "the command line's online game stays until the end";
  EXPECT_TRUE(leaves.empty());

  vesk::net::Settings host;
  // Takes over the host's settings and puts the local ones in s->saved. The second leaveGame has
  // to bring them back and clear saved.saved.
  vesk::applyHostSettings(host, s->settings, s->run, s->saved, s->entry.survivalArenas);
  s->run.chapter = 0;
  // This flag alone decides the online game's fate: without it the call above kept the game, with
  // it leave(300) is called and the slot is emptied.
  loop->onlineFromMenus = true;
  vesk::leaveGame(*loop);
  EXPECT_EQ(leaves, std::vector<int>{300});
  EXPECT_EQ(s->online, nullptr);
  EXPECT_EQ(s->run.chapter, chapter) << "--chapter 3 is back";
  EXPECT_FALSE(s->saved.saved);
}

TEST_F(GameLeaveTest, BackToTheMenuAfterATypingGameShowsItsLevelsRanking) {
  open({"--qwel"});
  vesk::game::gWhizzo.level = 5;
  s->run.start.pcMode = true;
  EXPECT_EQ(vesk::backToMenu(*loop), 1);
  // gWhizzo is global, so the level is put back before the checks and does not reach another test.
  vesk::game::gWhizzo.level = 0;
  // The default menu song, Chapter 4's: the PC's cue MUSIC_STG4BOSS_3.
  EXPECT_EQ(calls, (std::vector<std::string>{"front end 22", "ranking 7", "typing statistics"}));
  // Typing is switched off here, which is why the second return below logs no typing statistics.
  // With hordeSize 2 it shows the horde table 9 instead.
  EXPECT_FALSE(s->run.start.typing);
  EXPECT_FALSE(s->run.start.pcMode);
  EXPECT_EQ(s->run.start.survivalArena, -1);

  calls.clear();
  s->run.start.hordeSize = 2;
  vesk::backToMenu(*loop);
  EXPECT_EQ(calls, (std::vector<std::string>{"front end 22", "ranking 9"}));
  EXPECT_EQ(s->run.start.hordeSize, 0);

  loop->frontendBuilt = false;
  EXPECT_EQ(vesk::backToMenu(*loop), 0) << "the setup window without menus";
}

TEST_F(GameLeaveTest, TheAttractOnlyWhenTheTitleIsOnAndItWasAskedFor) {
  open();
  // The two refusals are tried one at a time: first the title is off although the splash asks,
  // then the title is on but nothing asks.
  w->setupSettings.title = 0;  // the menus' setting
  w->openingSplash = true;
  EXPECT_FALSE(vesk::toAttract(*loop, false));
  EXPECT_TRUE(calls.empty()) << "nothing changes";
  w->setupSettings.title = 1;
  w->openingSplash = false;
  EXPECT_FALSE(vesk::toAttract(*loop, false));
  EXPECT_TRUE(calls.empty());
  // A replayed boot asks for its attract as the opening splash does.
  loop->replayBoot = true;
  EXPECT_FALSE(vesk::toAttract(*loop, false)) << "no region files";
  EXPECT_EQ(calls, (std::vector<std::string>{"stop menu song", "stop menu song"})) << "the attract was tried";
  loop->replayBoot = false;
  calls.clear();

  // No region files: the start fails after the song stopped, and the sound
  // that played stays stopped.
  s->audio = std::make_unique<vesk::game::Audio>();
  s->audio->cues.resize(1);
  const std::vector<std::uint8_t> sound(4000, 200);
  vesk::game::Audio::SampleInfo info{};
  info.volume = 255;
  // The length equals the 4000 bytes handed to play().
  info.length = 4000;
  info.present = 1;
  s->audio->samples.push_back(info);
  // Asserted because the loop over the voices below would also pass if nothing had ever played.
  ASSERT_TRUE(s->audio->play(0, sound.data(), 4000));
  s->audio->pause(true);
  // The argument true is enough to try the attract, although neither the splash nor a replayed
  // boot asks for it now.
  EXPECT_FALSE(vesk::toAttract(*loop, true));
  EXPECT_EQ(calls, (std::vector<std::string>{"stop menu song", "stop menu song"})) << "here and by the start";
  for (const auto& voice : s->audio->voicesNow())
    EXPECT_TRUE(!voice.data || voice.fading) << "a sound still plays";
  EXPECT_FALSE(s->audio->musicPlaying());
  // A failed start leaves no request behind and does not mark the game as an attract, so the loop
  // stays where it was.
  EXPECT_EQ(s->run.start.request, -1);
  EXPECT_FALSE(loop->attractDemo);
}

}  // namespace

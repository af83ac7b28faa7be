// The host's game record of an online game: made from the settings and the
// run's choices, carried through the wire's encoding and applied on a
// joiner.
#include "src/start/host_settings.h"

#include <gtest/gtest.h>

namespace {

using vesk::RunOptions;
using vesk::game::LaunchConfig;

// Passes false for the caller's 60 Hz choice, so in records made here an automatic game speed (-1)
// comes out as the arcade's rate and only the setting itself can turn speed60 on.
vesk::net::Settings made(const LaunchConfig& settings, const RunOptions& run = {},
                         bool questMenus = false) {
  vesk::net::NetArgs args;
  args.delay = 4;  // resolved, as the online game sends it
  return vesk::makeHostSettings(settings, run, args, false, questMenus);
}

// Encodes and decodes the record, so a test that uses it also checks that a field survives the
// trip. A failed decode is reported but does not stop the test, which then goes on with whatever
// is in the record.
vesk::net::Settings wireCopy(const vesk::net::Settings& s) {
  const std::vector<std::uint8_t> bytes = vesk::net::encodeSettings(s);
  vesk::net::Settings back;
  EXPECT_TRUE(vesk::net::decodeSettings(bytes.data(), bytes.size(), back));
  return back;
}

// Lives codes 0x35 and 11 are sent as they are, while 0x53, 12 and 0x1A fall back to 9. The seats
// never drop below two: one player still gives 2 seats, three give 3 or more as the table shows.
TEST(HostSettings, LivesCodesAndSeatCounts) {
  const struct {
    int lives, players;
    std::uint8_t sentLives, seats, sentPlayers;
  } cases[] = {
      {0x35, 1, 0x35, 2, 1}, {0x53, 2, 9, 2, 2}, {11, 3, 11, 4, 3},
      {12, 4, 9, 4, 4},      {0x1A, 1, 9, 2, 1},
  };
  for (const auto& c : cases) {
    LaunchConfig settings;
    settings.lives = c.lives;
    settings.players = c.players;
    const vesk::net::Settings h = made(settings);
    EXPECT_EQ(h.lives, c.sentLives) << c.lives;
    EXPECT_EQ(h.seats, c.seats) << c.players;
    EXPECT_EQ(h.players, c.sentPlayers) << c.players;
  }
}

// One byte carries three settings. Bit 0x80 marks mixed models with the mix in the low bits, and
// 0x40 is added when the extras are off: mix 0x2B goes out as 0xAB with extras and as 0xEB
// without. Models 0 and 1 are sent as plain numbers.
TEST(HostSettings, ModelChoicesTravelToTheJoiner) {
  const struct {
    int models, mixed;
    bool extras, quest;
    std::uint8_t sent;
    int joinerModels, joinerMixed;
    bool joinerExtras;
  } cases[] = {
      {2, 0x2B, true, false, 0x80 | 0x2B, 2, 0x2B, true},
      {2, 0x2B, false, false, 0xC0 | 0x2B, 2, 0x2B, false},
      {2, 0x2B, true, true, 0, 0, 0, true},  // the quest menus play arcade models
      {1, 0, true, false, 1, 1, 0, true},
      {0, 0, true, false, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    LaunchConfig settings;
    settings.models = c.models;
    settings.mixedmodels = c.mixed;
    settings.mixextras = c.extras;
    const vesk::net::Settings h = wireCopy(made(settings, {}, c.quest));
    EXPECT_EQ(h.models, c.sent) << c.models << c.extras << c.quest;
    // A fresh joiner for each case, so no value can linger from the case before.
    LaunchConfig joiner;
    RunOptions run;
    vesk::SavedChoices saved;
    vesk::applyHostSettings(h, joiner, run, saved, {});
    EXPECT_EQ(joiner.models, c.joinerModels);
    EXPECT_EQ(joiner.mixedmodels, c.joinerMixed);
    EXPECT_EQ(joiner.mixextras != 0, c.joinerExtras);
  }
}

// Keys 10 to 330 make 33 valid routes, one more than the record takes. The three bad entries must
// be dropped before counting: -95 and 5 sort ahead of most valid keys and would otherwise use up
// places.
TEST(HostSettings, RoutesSentAreTheFirst32ValidOnesInKeyOrder) {
  RunOptions run;
  for (int i = 0; i < 33; ++i) run.route[330 - 10 * i] = i % 3;  // keys 330 down to 10
  run.route[-95] = 1;   // below the wire's range
  run.route[1000] = 1;  // above it
  run.route[5] = 3;     // no such choice
  const vesk::net::Settings h = wireCopy(made(LaunchConfig{}, run));
  ASSERT_EQ(h.routes.size(), 32u);
  for (std::size_t i = 0; i < h.routes.size(); ++i) {
    // Index 0 is key 10 and index 31 is key 320, so 330, the highest key, is the one left out.
    const int key = static_cast<int>(i + 1) * 10;
    EXPECT_EQ(h.routes[i].key, key);
    EXPECT_EQ(h.routes[i].choice, run.route.at(key));
  }
}

TEST(HostSettings, TheRecordTakesTheRunsChoicesAndClampsWhatItCannotCarry) {
  LaunchConfig settings;
  settings.chapter = 2;
  settings.difficulty = 4;
  settings.whizzomode = 3;
  settings.gamespeed = -1;
  settings.continues = 9;
  // The run's bossStep below wins over this 70: 5.0 is 500 %, held at 200, and the 70 never shows
  // in the record.
  settings.boss4p = 70;
  settings.gametext = 1;
  settings.autoreload = 1;
  RunOptions run;
  // The record holds at most 255 here, so 300 is cut to the limit and does not wrap round to 44.
  run.event = 300;
  run.enemyStep = 0.255;  // the command line's step: 25.5 % rounds to 26
  run.bossStep = 5.0;     // beyond 200 %
  run.livesKept = true;
  run.pcFreePlay = true;
  // Above the highest cap the record takes, so 64 is sent.
  run.survivalCap = 99;
  run.survivalBuyer = true;
  run.survivalCycle = true;
  const vesk::net::Settings h = wireCopy(made(settings, run));
  EXPECT_EQ(h.chapter, 2) << "the setting's chapter when the command line gives none";
  EXPECT_EQ(h.event, 255);
  EXPECT_EQ(h.difficulty, 4);
  EXPECT_EQ(h.whizzoMode, 3);
  EXPECT_FALSE(h.speed60);
  EXPECT_EQ(h.boss4p, 200);
  EXPECT_EQ(h.enemy4p, 26);
  EXPECT_TRUE(h.livesKept);
  EXPECT_TRUE(h.freePlay);
  EXPECT_TRUE(h.gameText);
  EXPECT_TRUE(h.autoReload);
  EXPECT_EQ(h.continues, 9);
  EXPECT_EQ(h.survivalCap, 64);
  // Buyer is bit 1 and cycle is bit 2, so both together make 3.
  EXPECT_EQ(h.survivalFlags, 3);
  EXPECT_EQ(h.inputDelay, 4);
  EXPECT_FALSE(h.pcMode);
  EXPECT_EQ(h.bossMode, 0);
  EXPECT_EQ(h.survivalArena, 0);

  run.chapter = 0;  // the command line's chapter wins, chapter 1 too
  settings.gamespeed = 1;
  // Chapters count from 0, so a run's chapter of 0 is a real choice and must not be read as none
  // given; otherwise the setting's 2 would come back.
  const vesk::net::Settings again = made(settings, run);
  EXPECT_EQ(again.chapter, 0);
  EXPECT_TRUE(again.speed60);
  settings.gamespeed = -1;
  vesk::net::NetArgs args;
  EXPECT_TRUE(vesk::makeHostSettings(settings, run, args, true, false).speed60)
      << "an automatic speed takes the caller's 60 Hz choice";
}

// Under the automatic game speed an online PC Mode or Boss Mode game plays
// at 60 Hz, as offline; the arcade's modes at the arcade's rate.
TEST(HostSettings, AnAutomaticSpeedIsSixtyHertzOnlineInPcModeAndBossMode) {
  vesk::game::LaunchConfig settings;
  settings.gamespeed = -1;
  const vesk::RunOptions run;
  const struct {
    bool pcMode;
    int bossMode, survival;
    bool sixty;
  } cases[] = {{false, 0, 0, false},
               {true, 0, 0, true},
               {false, 2, 0, true},
               {false, 6, 0, true},
               {false, 0, 3, false}};
  // The same arguments go to onlineSixty and, with its answer, into the record, so the rule and
  // the speed the joiner is sent are checked together. Either PC Mode or a Boss Mode is enough for
  // 60 Hz; Survival Mode alone is not.
  for (const auto& c : cases) {
    vesk::net::NetArgs args;
    args.pcMode = c.pcMode;
    args.bossMode = c.bossMode;
    args.survival = c.survival;
    EXPECT_EQ(vesk::onlineSixty(args), c.sixty) << c.pcMode << c.bossMode << c.survival;
    EXPECT_EQ(vesk::makeHostSettings(settings, run, args, vesk::onlineSixty(args), false).speed60,
              c.sixty);
  }
}

TEST(HostSettings, TheJoinerKeepsItsOwnChoicesOnceAndTakesTheHostsSteps) {
  vesk::net::Settings h;
  h.chapter = 1;
  // The record counts arenas from 1, with 0 for none, while the run counts from 0 with -1 for
  // none. So 2 becomes index 1, the second name in the list.
  h.survivalArena = 2;
  h.survivalSeed = 0x1234;
  h.survivalFlags = 2;
  h.pcMode = true;
  h.pcChars[0] = 7;
  h.pcChars[3] = 9;
  h.continues = 3;
  h.freePlay = true;
  h.lives = 0x35;
  h.routes = {{105, 2}};
  LaunchConfig settings;
  RunOptions run;
  run.chapter = 3;
  run.bossStep = 0.2;
  run.enemyStep = 0.3;
  run.route = {{7, 1}};
  run.survivalSeed = 99;
  vesk::SavedChoices saved;
  const std::vector<std::string> arenas = {"Hall", "Crypt"};
  // This first call copies the joiner's own chapter, route and seed into saved before the host's
  // values replace them in the run.
  vesk::applyHostSettings(h, settings, run, saved, arenas);
  EXPECT_EQ(run.chapter, 1);
  // Neither of the joiner's own steps, 0.2 and 0.3, stays in the run, so they can't compete with
  // the host's.
  EXPECT_EQ(run.bossStep, -1.0);
  EXPECT_EQ(run.enemyStep, -1.0);
  // The host's routes replace the joiner's map as a whole; a merge would leave key 7 in it and the
  // two games could branch differently.
  EXPECT_EQ(run.route, (std::map<int, int>{{105, 2}}));
  EXPECT_EQ(run.start.survivalArena, 1);
  EXPECT_EQ(run.survivalSeed, 0x1234u);
  EXPECT_TRUE(run.survivalCycle);
  EXPECT_FALSE(run.survivalBuyer);
  EXPECT_TRUE(run.start.pcMode);
  EXPECT_EQ(run.start.pcChars, (std::array<int, 4>{7, 0, 0, 9}));
  EXPECT_EQ(settings.continues, 3);
  EXPECT_TRUE(settings.freeplay);
  EXPECT_EQ(settings.lives, 0x35);
  EXPECT_EQ(settings.gamespeed, 0) << "the host plays at the arcade's rate";

  h.chapter = 2;
  h.survivalArena = 3;  // beyond the arenas there are
  // By now the run holds the host's chapter 1. Saving again here would overwrite the joiner's
  // chapter 3 with it, so saved must be filled just once, however often a record is applied.
  vesk::applyHostSettings(h, settings, run, saved, arenas);
  EXPECT_EQ(run.chapter, 2);
  // With two arenas known, 3 would be index 2, past the end of the list, so it turns into none.
  EXPECT_EQ(run.start.survivalArena, -1);
  EXPECT_EQ(saved.chapter, 3) << "the first copy stays";
  EXPECT_EQ(saved.route, (std::map<int, int>{{7, 1}}));
  EXPECT_EQ(saved.survivalSeed, 99u);
}

// The host's continues count and characters are taken only along with its PC Mode. Here the joiner
// keeps its 5 continues, and the characters stay at the run's defaults.
TEST(HostSettings, PcModeChoicesStayWhenTheHostPlaysNoPcMode) {
  vesk::net::Settings h;
  h.continues = 1;
  LaunchConfig settings;
  settings.continues = 5;
  RunOptions run;
  vesk::SavedChoices saved;
  vesk::applyHostSettings(h, settings, run, saved, {});
  EXPECT_EQ(settings.continues, 5);
  EXPECT_EQ(run.start.pcChars, (std::array<int, 4>{1, 0, 1, 2}));
}

TEST(HostSettings, TheLinesThatTellTheHostsGame) {
  vesk::net::Settings h;
  h.players = 3;
  h.models = 1;
  h.survivalArena = 2;
  h.survivalSeed = 0xBEEF;
  h.survivalCap = 30;
  h.survivalCut = false;
  h.pcMode = true;
  h.pcChars[1] = 4;
  h.continues = 2;
  h.freePlay = true;
  // Fields not set above print their defaults, so a changed default in Settings changes this text
  // too. The chapter is shown one higher than it is stored.
  EXPECT_EQ(vesk::hostGameLines(h),
            (std::vector<std::string>{
                "[net] the host's game: chapter 1 event 0, 3 player(s), PC models, difficulty 2, "
                "Whizzo Mode off, game speed arcade, 4P boss +50 % / enemy +50 %"}));
  EXPECT_EQ(vesk::onlineModeLines(h, {"Hall", "Crypt"}),
            (std::vector<std::string>{"[net] Survival Mode: Crypt, seed 0xBEEF, cap 30, no cut creatures",
                                      "[net] PC Mode: characters 0, 4, 0, 0, continues 2, free play"}));
  // An arena without a name here gives no line at all, and with PC Mode off as well the list is
  // empty.
  h.survivalArena = 3;  // past the arenas known here
  h.pcMode = false;
  EXPECT_TRUE(vesk::onlineModeLines(h, {"Hall", "Crypt"}).empty());
}

}  // namespace

#include "game/session/session_helpers.h"

#include <gtest/gtest.h>

#include "assets/texture_packs.h"
#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::LaunchConfig;

TEST(LivesCode, PairsOfTheTableAndCodedPairs) {
  const struct {
    int start, most, code;
  } cases[] = {
      {0, 0, 0x11},  // both raised to one life; (1, 1) is not in the table
      {2, 7, 0x27},
      {9, 3, 0x99},  // most never below start
      {3, 5, 9},
      {1, 3, 0},
      {5, 5, 11},
      {12, 12, 0x99},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vesk::game::livesCode(c.start, c.most), c.code) << c.start << "," << c.most;
}

TEST(LivesCode, StartAndMostOfACode) {
  const struct {
    int code, start, most;
  } cases[] = {
      {0, 1, 3}, {6, 4, 4}, {11, 5, 5}, {0x27, 2, 7}, {0x99, 9, 9},
      {0x53, 3, 5},  // most below start: code 9
      {12, 3, 5},   {0x1A, 3, 5}, {0xA9, 3, 5}, {-1, 3, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vesk::game::livesStartOf(c.code), c.start) << c.code;
    EXPECT_EQ(vesk::game::livesMostOf(c.code), c.most) << c.code;
  }
}

TEST(RankingName, OneFilePerModeAndLevel) {
  const struct {
    int level;
    bool typing;
    int horde;
    const char* name;
  } cases[] = {
      {0, false, 0, "ranking.bin"},
      {0, true, 2, "ranking_qwel.bin"},  // typing wins over the horde
      {-1, false, 1, "ranking_horde.bin"},
      {1, false, 0, "ranking_frenzy.bin"},
      {3, false, 0, "ranking_nightmare.bin"},
      {2, false, 3, "ranking_horde_overkill.bin"},
      {1, true, 0, "ranking_qwel_frenzy.bin"},
      {5, false, 0, "ranking_off.bin"},
      {4, true, 0, "ranking_qwel_off.bin"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vesk::game::rankingName(c.level, c.typing, c.horde), c.name) << c.level;
}

struct ColourPack : vesk::TexturePacks {
  int rgb = -1;
  int bloodRgb() const override { return rgb; }
};

TEST(BloodColour, SettingNumbersAndRgbColours) {
  LaunchConfig settings;
  ColourPack packs;
  EXPECT_EQ(vesk::game::bloodColour(settings, packs), 0);
  packs.rgb = 0x112233;
  EXPECT_EQ(vesk::game::bloodColour(settings, packs), 0x1112233);
  packs.rgb = 0;  // black is a colour too
  EXPECT_EQ(vesk::game::bloodColour(settings, packs), 0x1000000);
  settings.blood = 5;
  settings.bloodrgb = 0x7F00FF;
  EXPECT_EQ(vesk::game::bloodColour(settings, packs), 0x17F00FF);
  settings.blood = 4;
  EXPECT_EQ(vesk::game::bloodColour(settings, packs), 4);
}

TEST(ModelChoice, ThePcFolderAndTheRuntimesMixedModels) {
  const struct {
    int models;
    bool usable, quest;
    const char* dir;
    bool mixed, pcHumans;
  } cases[] = {
      {0, true, false, "", false, false},
      {1, true, false, "/pc", false, true},
      {1, true, true, "/pc", false, true},
      {1, false, false, "", false, false},
      {2, true, false, "/pc", true, true},  // categories hold bit 3: the humans
      {2, true, true, "", false, false},    // the quest menus draw arcade models
      {2, false, false, "", false, false},
  };
  for (const auto& c : cases) {
    LaunchConfig settings;
    settings.pc = "/pc";
    settings.models = c.models;
    settings.mixedmodels = 0x4B;
    settings.mixextras = 0;
    vesk::test::RuntimeBoard board;
    vesk::game::runtimeModels(board.rt, settings, c.usable, c.quest);
    EXPECT_EQ(vesk::game::viewPcDirOf(settings, c.usable, c.quest), c.dir) << c.models;
    EXPECT_EQ(board.rt.mixedModels != 0, c.mixed) << c.models << c.usable << c.quest;
    EXPECT_EQ(board.rt.pcModels, c.pcHumans) << c.models << c.usable << c.quest;
    EXPECT_EQ(board.rt.mixMask, 0x0Bu);
    EXPECT_EQ(board.rt.mixExtras, 0);
  }
}

TEST(ModelChoice, MixedCategoriesWithoutTheHumansKeepTheArcadeHumans) {
  LaunchConfig settings;
  settings.models = 2;
  settings.mixedmodels = 0x07;
  vesk::test::RuntimeBoard board;
  vesk::game::runtimeModels(board.rt, settings, true, false);
  EXPECT_NE(board.rt.mixedModels, 0);
  EXPECT_FALSE(board.rt.pcModels);
}

TEST(DepthPrepass, TheAutomaticChoiceIsLogged) {
  vesk::test::LogCapture log;
  vesk::game::depthPrepassAuto();
  EXPECT_TRUE(log.has("3D depth pre-pass: off"));
}

}  // namespace

// The apply step and the classic Options page's commit: the edited settings
// into the running ones (the live subset under a game, the sound choices
// always), launcher.ini, the audio's gains, the Options page's working copy
// and the menus' blood colour.
#include "src/menus/settings_apply.h"

#include <gtest/gtest.h>

#include <memory>

#include "assets/texture_packs.h"
#include "audio/sound_board.h"
#include "game/audio/audio.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

struct PackBlood final : TexturePacks {
  explicit PackBlood(int rgb) : rgb(rgb) {}
  int rgb;
  int bloodRgb() const override { return rgb; }
};

TEST(MenuBloodColour, TheCustomColourTheCarriedColourAndThePacksColourForTheDefault) {
  struct Case {
    int blood, bloodrgb, pack, colour;
  } const cases[] = {
      {0, 0xFFFFFF, -1, -1},               // the default colour, no pack sets one
      {0, 0xFFFFFF, 0x00FF00, 0x00FF00},   // a pack's colour
      {0, 0xFFFFFF, 0x7ABCDEF, 0xABCDEF},  // its low 24 bits only
      {5, 0xABCDEF, 0x00FF00, 0xABCDEF},   // the custom colour over a pack's
      {5, 0x1FFFFFF, -1, 0xFFFFFF},
      {3, 0xABCDEF, 0x00FF00, -1},  // a fixed choice has no colour of its own here
      {0x1000000 | 0x123456, 0xFFFFFF, -1, 0x123456},
  };
  for (const Case& c : cases) {
    game::LaunchConfig settings;
    settings.blood = c.blood;
    settings.bloodrgb = c.bloodrgb;
    EXPECT_EQ(menuBloodColour(settings, PackBlood(c.pack)), c.colour) << c.blood << " " << c.pack;
  }
}

struct Apply : test::FrontendFixture {
  void SetUp() override {
    FrontendFixture::SetUp();
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
    s->audio = std::make_unique<game::Audio>();  // never started: its settings alone
  }
  void TearDown() override { audio::vesk_scsp_set_chip(0); }
};

TEST_F(Apply, ARowsChangeIsInTheRunningSettingsAndInTheFile) {
  edited().models = 1;
  edited().sfxvolume = 100;
  edited().musicvolume = 50;
  edited().music = 0;
  edited().blood = 5;
  edited().bloodrgb = 0xABCDEF;
  wiring.hooks.commit();
  EXPECT_EQ(s->settings, edited());
  const game::LaunchConfig file = saved();
  EXPECT_EQ(file.models, 1);
  EXPECT_EQ(file.musicvolume, 50);
  EXPECT_FLOAT_EQ(s->audio->sfxGain, 0.8f);
  EXPECT_FLOAT_EQ(s->audio->musicGain, 0.3f);
  EXPECT_FALSE(s->audio->musicOn);
  EXPECT_EQ(f().musicVolume, 50);
  EXPECT_EQ(f().bloodColour, 4);
  EXPECT_EQ(f().customBlood, 0xABCDEFu);
}

TEST_F(Apply, UnderAGameOnlyTheLiveSettingsAndTheSoundChoicesChange) {
  loop->overGame = true;
  const int models = s->settings.models;
  edited().models = models == 1 ? 0 : 1;
  edited().voice = 1;
  edited().soundchip = 1;
  edited().reloadvoice = 0;
  edited().musicvolume = 30;
  wiring.hooks.commit();
  EXPECT_EQ(s->settings.models, models) << "the models stay as the game started";
  EXPECT_EQ(s->settings.voice, 1);
  EXPECT_EQ(s->settings.soundchip, 1);
  EXPECT_EQ(s->settings.reloadvoice, 0);
  EXPECT_FALSE(s->audio->reloadVoice);
  EXPECT_EQ(s->settings.musicvolume, 30);
  EXPECT_EQ(saved().models, edited().models) << "the file holds the edited settings";
}

TEST_F(Apply, TheOptionsPageCommitsItsValues) {
  f().difficulty = 0;
  f().livesCode = 3;
  f().autoReload = true;
  f().continues = 2;
  f().sfxVolume = 50;
  f().musicVolume = 100;
  f().settingsChanged();
  EXPECT_EQ(edited().difficulty, 0);
  EXPECT_EQ(edited().lives, 3);
  EXPECT_EQ(edited().autoreload, 1);
  EXPECT_EQ(edited().continues, 2);
  EXPECT_EQ(s->settings, edited());
  EXPECT_EQ(saved().sfxvolume, 50);
  EXPECT_FLOAT_EQ(s->audio->sfxGain, 0.4f);
  EXPECT_FLOAT_EQ(s->audio->musicGain, 0.6f);
}

// The blood the page was given stays, whatever it shows, until the player
// steps the page's own choice.
TEST_F(Apply, TheOptionsPageStoresTheBloodOnlyOnceThePlayerChangesIt) {
  struct Case {
    int blood;
    int shown;  // the page's choice
    int stepped;
  } const cases[] = {
      {5, 4, 0},  // a custom colour shows as Yellow; a step gives Red
      {0x1000000 | 0x123456, 4, 0},
      {2, 2, 3},
      {4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blood);
    edited().blood = c.blood;
    edited().bloodrgb = 0xABCDEF;
    wiring.hooks.commit();
    ASSERT_EQ(f().bloodColour, c.shown);
    const std::uint32_t colour = f().customBlood;
    const int stored = saved().blood;
    f().sfxVolume = 35;
    f().settingsChanged();
    EXPECT_EQ(edited().blood, c.blood);
    EXPECT_EQ(saved().blood, stored);
    EXPECT_EQ(saved().bloodrgb, 0xABCDEF);
    EXPECT_EQ(f().customBlood, colour) << "the menus' blood colour stays";
    f().optionsStep(4, +1);
    f().settingsChanged();
    EXPECT_EQ(saved().blood, c.stepped);
    EXPECT_EQ(f().customBlood, 0xFFFFFFFFu) << "the chosen colour's own";
    // Stepping on round to the colour first shown stores that one.
    for (int i = 0; i < 4; ++i) {
      f().optionsStep(4, +1);
      f().settingsChanged();
    }
    EXPECT_EQ(saved().blood, c.shown);
  }
}

TEST_F(Apply, TheButtonLegendFollowsItsSettings) {
  edited().buttonstyle = 1;
  edited().iconoutline = 1;
  edited().padprompts = 4;
  wiring.hooks.commit();
  EXPECT_EQ(f().buttonStyle, 1);
  EXPECT_EQ(f().iconOutline, 1);
  EXPECT_EQ(f().buttonIcons, 4);
}

}  // namespace
}  // namespace vesk

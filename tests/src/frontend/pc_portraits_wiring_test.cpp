// PC Mode's portraits in the session: the cache of the models in use loaded
// once the menus exist, the PC edition's folder when its models are chosen,
// and a run that can make none leaving the extras without pictures and not
// trying again.
#include "src/frontend/pc_portraits_wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gallery/pc_portraits.h"
#include "src/frontend/frontend_session.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/log_capture.h"

namespace vesk {
namespace {

struct PcPortraitSession : test::FrontendFixture {
  MenuPicture picture;
  test::LogCapture log;

  void SetUp() override {
    FrontendFixture::SetUp();
    installFrontend(menus, menuHooks, wiring, picture, hooks, false);
    begin();
    edited().menublood = 1;
    w->readyToPlay = true;
  }
  std::string folder(int source) const { return pcPortraitFolder(s->settingsFolder, source); }
  // A whole cache, each big picture with its character's number in red.
  void fillCache(const std::string& dir) {
    for (int c = 7; c <= 19; ++c) {
      const std::vector<std::uint8_t> big(160 * 160 * 4, static_cast<std::uint8_t>(c));
      const std::vector<std::uint8_t> small(24 * 24 * 4, 255);
      ASSERT_TRUE(game::pmPortraitSave(dir, c, big, small));
    }
  }
};

TEST_F(PcPortraitSession, TheCacheOfTheArcadeModelsIsLoadedOnceTheMenusExist) {
  EXPECT_EQ(folder(0), s->settingsFolder + "pmportraits_arcade");
  EXPECT_EQ(folder(1), s->settingsFolder + "pmportraits_pc");
  fillCache(folder(0));
  passes(3);
  ASSERT_EQ(w->screenState, kMenuScreen);
  for (int c = 7; c <= 19; ++c) {
    ASSERT_GT(f().pcPortraitId(c, false), 0) << c;
    EXPECT_EQ(f().menuSprites.image(f().pcPortraitId(c, false))[0], c);
    EXPECT_GT(f().pcPortraitId(c, true), 0) << c;
  }
  EXPECT_TRUE(log.has(std::string("PC Mode portraits: from ").append(folder(0))));
}

TEST_F(PcPortraitSession, ThePcModelsHaveACacheOfTheirOwn) {
  edited().models = 1;
  fillCache(folder(1));
  passes(3);
  ASSERT_EQ(w->screenState, kMenuScreen);
  ASSERT_TRUE(wiring.pcPassed);
  EXPECT_GT(f().pcPortraitId(7, false), 0);
  EXPECT_TRUE(log.has(std::string("PC Mode portraits: from ").append(folder(1))));
}

TEST_F(PcPortraitSession, ASourceThatCannotBeMadeIsNotTriedAgain) {
  // The run's arcade files are not there: the gallery cannot open.
  passes(8);
  ASSERT_EQ(w->screenState, kMenuScreen);
  EXPECT_EQ(f().pcPortraitId(7, false), 0);
  EXPECT_EQ(log.count("PC Mode portraits: "), 1);
  EXPECT_EQ(log.count("PC Mode portraits: from"), 0);
}

}  // namespace
}  // namespace vesk

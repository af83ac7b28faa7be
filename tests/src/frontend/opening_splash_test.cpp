// The opening splashes at the run's first hand-over from the setup window to
// the menus: a splash pack found by the real mod loader in the settings
// folder's mods, its logo drawn on the front end's canvas, the audio quiet
// before the splash starts, the stages timed by the loop's clock, and no
// splash at all when nothing asks for one.
#include "src/frontend/frontend_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "src/menus/mod_wiring.h"
#include "src/start/session.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"

namespace vesk {
namespace {

constexpr std::uint8_t kLeft[3] = {200, 30, 40}, kRight[3] = {20, 60, 210};

struct OpeningSplash : test::FrontendFixture {
  MenuPicture picture;
  std::vector<std::string> calls;  // the audio's silence and the menu song's stop, in order

  void SetUp() override {
    FrontendFixture::SetUp();
    bindMods(EntryFixture::hooks);  // the mod loader finds the packs of the settings folder's mods
    installFrontend(menus, menuHooks, wiring, picture, hooks, false);
    menuHooks.screens.silence = [this, inner = menuHooks.screens.silence] {
      calls.push_back("silence at stage " + std::to_string(f().splashStage));
      inner();
    };
    hooks.start.stopMenuSong = [this, inner = hooks.start.stopMenuSong] {
      calls.push_back("menu song stopped at stage " + std::to_string(f().splashStage));
      inner();
    };
  }
  // A splash pack: its mod.ini and a 320 x 240 logo, red on the left half
  // and blue on the right, written by libpng.
  void writePack() {
    prefs.write("mods/intro/mod.ini", "name = Intro\ntype = splash\n");
    std::vector<std::uint8_t> logo;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const std::uint8_t* c = x < 160 ? kLeft : kRight;
        logo.insert(logo.end(), {c[0], c[1], c[2], 255});
      }
    ASSERT_TRUE(test::writeLibpngRgba(prefs.file("mods/intro/logo.png"), 320, 240, logo));
  }
  // The run's start as the program makes it, with the settings' look,
  // then the setup window's choice to play: one pass, into the menus.
  void handOver(std::vector<std::string> args, const std::string& settings) {
    prefs.write("launcher.ini", settings);
    begin(std::move(args));
    chooseFirstScreen(*s, *w);
    w->readyToPlay = true;
    passes(1);
    ASSERT_EQ(w->screenState, kMenuScreen);
  }
  // Passes after `ms` more of the loop's clock.
  void after(std::uint64_t ms) {
    clock.t += ms * 1'000'000;
    passes(1);
  }
  // The canvas pixel at (x, y) of the last picture drawn.
  std::vector<std::uint8_t> at(int x, int y) const {
    const int width = wiring.frontend->canvasPixelsW();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]};
  }
};

TEST_F(OpeningSplash, APacksLogoShowsFirstOverQuietAudioThenTheSecondSplashThenTheMainMenu) {
  writePack();
  test::LogCapture log;
  const std::uint64_t handedOverAt = clock.t / 1'000'000;
  handOver({}, "");
  EXPECT_EQ(log.count("[mods] splash screen: "), 1);
  EXPECT_TRUE(log.has("[mods] splash screen: logo.png 320 x 240"));
  EXPECT_EQ(calls, (std::vector<std::string>{"silence at stage -1", "menu song stopped at stage -1"}))
      << "the audio and the menus' song go quiet once, before the splash starts";
  EXPECT_EQ(f().splashStage, 0);
  EXPECT_EQ(f().splashStartTime, handedOverAt) << "started on the loop's clock";
  EXPECT_FALSE(f().splashOnlyWithPicture) << "the PC splash is on: the second splash shows its TITLE picture";

  passes(1);
  const int width = f().canvasPixelsW(), height = f().canvasPixelsH();
  ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  EXPECT_EQ(at(width / 4, height / 2), std::vector<std::uint8_t>(kLeft, kLeft + 3)) << "the logo's left half";
  EXPECT_EQ(at(3 * width / 4, height / 2), std::vector<std::uint8_t>(kRight, kRight + 3))
      << "the logo's right half";
  EXPECT_FALSE(menuHooks.front.splashOver());

  after(2900);
  EXPECT_EQ(f().splashStage, 0) << "the logo holds for 3 s";
  after(200);
  EXPECT_EQ(f().splashStage, 1);
  after(4900);
  EXPECT_EQ(f().splashStage, 1) << "the second splash holds for 5 s";
  after(200);
  EXPECT_EQ(f().splashStage, -1);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_TRUE(menuHooks.front.splashOver());

  // Back to the setup window and playing again: the menus come back as
  // they were, without a splash or a second look into the pack.
  calls.clear();
  w->screenState = kSetupScreen;
  passes(1);
  ASSERT_EQ(w->screenState, kMenuScreen);
  EXPECT_EQ(f().splashStage, -1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.count("[mods] splash screen: "), 1);
}

// A run that asks for no splash: its command line and its settings.
struct Quiet {
  const char* name;
  std::vector<std::string> args;
  const char* settings;
};

// A case's value in the test list: its name, never the bytes of its
// pointers, so that the case keeps its name from build to build.
void PrintTo(const Quiet& q, std::ostream* os) { *os << q.name; }

struct NoSplash : OpeningSplash, ::testing::WithParamInterface<Quiet> {};

TEST_P(NoSplash, TheMenusComeUpAtOnceOverTheAudioAsItWas) {
  test::LogCapture log;
  handOver(GetParam().args, GetParam().settings);
  EXPECT_EQ(f().splashStage, -1);
  EXPECT_EQ(log.count("[mods] splash screen: "), 0);
  EXPECT_TRUE(calls.empty());
  passes(1);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_TRUE(menuHooks.front.splashOver());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, NoSplash,
    ::testing::Values(Quiet{"NoTitleOption", {"--no-title"}, "pcsplash=0\nmenustyle=0\n"},
                      Quiet{"TitleOffInTheSettings", {}, "title=0\npcsplash=0\nmenustyle=0\n"}),
    [](const ::testing::TestParamInfo<Quiet>& info) { return std::string(info.param.name); });

TEST_F(OpeningSplash, TheRemakeLookWithoutThePcSplashEndsAfterTheLogoWhenNoSecondPictureIsThere) {
  handOver({}, "menustyle=1\npcsplash=0\n");
  ASSERT_EQ(f().splashStage, 0) << "the remake look always shows its logo";
  EXPECT_TRUE(f().splashOnlyWithPicture);
  EXPECT_EQ(calls.size(), 2u);
  after(3100);
  EXPECT_EQ(f().splashStage, -1) << "no picture for the second splash: straight to the menus";
  EXPECT_TRUE(menuHooks.front.splashOver());
}

}  // namespace
}  // namespace vesk

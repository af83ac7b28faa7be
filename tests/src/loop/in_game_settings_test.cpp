// The in-game settings opened from the pause: the paused game's picture as
// the backdrop texture and its pixels, compared with Mesa's own read-back,
// and what the front end is given.
#include "src/loop/in_game_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "render/gl.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// The first test paints a known picture into the window's framebuffer, reads it back as a
// reference, raises a settings request and calls openSettings. A hook stores what the front end
// would receive, and the test compares the backdrop's texture and its CPU pixels with the
// reference byte for byte. The picture has to be drawn before openSettings, which captures it. The
// second test checks the row conversion alone, without GL. The fixture's fill relies on its caller
// having enabled the scissor test.
struct InGameSettingsOpen : vesk::test::GameScreenFixture {
  // Fills a rectangle of the bound framebuffer with a colour.
  static void fill(int x, int y, int w, int h, float r, float g, float b) {
    gl::Scissor(x, y, w, h);
    gl::ClearColor(r, g, b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
};

TEST_F(InGameSettingsOpen, TheBackdropIsThePictureBottomRowFirstAndTheFrontEndGetsTheGamesValues) {
  start({"--no-launcher"});
  // A picture whose rows and columns differ: a background, bands at the
  // bottom and at the top, and a square off the centre.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Clear honours the scissor box only while this test is on; without it each fill would cover the
  // whole window and just the last colour would remain.
  gl::Enable(GL_SCISSOR_TEST);
  fill(0, 0, kWidth, kHeight, 0.1f, 0.2f, 0.3f);
  fill(0, 0, kWidth, 8, 1, 0, 0);
  fill(0, kHeight - 5, kWidth, 5, 0, 1, 0);
  fill(3, 10, 7, 9, 0.5f, 0.5f, 1);
  gl::Disable(GL_SCISSOR_TEST);
  // At four bytes a pixel each row's length is a multiple of 4, so GL's default pack alignment
  // adds no padding and the two read-backs can be compared as plain arrays.
  std::vector<std::uint8_t> mesa(std::size_t(kWidth) * kHeight * 4);
  gl::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, mesa.data());

  vesk::game::LaunchConfig& c = w->setupSettings;
  c.difficulty = 3;
  c.lives = 4;
  // One above the cap, so 5 must arrive as 4 while the other numbers pass through unchanged.
  c.blood = 5;
  c.sfxvolume = 70;
  c.musicvolume = 30;
  c.autoreload = 1;
  c.continues = 2;
  std::vector<vesk::InGameSettings> opened;
  hooks.game.openInGameSettings = [&](const vesk::InGameSettings& o) {
    opened.push_back(o);
    return true;
  };
  board.rt.frameNumber = 1234;
  // openSettings acts on this flag and clears it, which is why the second call near the end adds
  // nothing to opened.
  loop->screen.requests.settings = true;
  vesk::test::LogCapture log;
  loop->openSettings();

  ASSERT_EQ(opened.size(), 1u);
  const vesk::InGameSettings& o = opened[0];
  ASSERT_EQ(o.backdrop, &loop->backdrop) << "the loop's own record, not a copy";
  EXPECT_EQ(o.backdrop->width, kWidth);
  EXPECT_EQ(o.backdrop->height, kHeight);
  ASSERT_NE(o.backdrop->texture, 0u);
  GLuint fbo = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  // Attached to a framebuffer, the texture is read by the same ReadPixels call as the reference,
  // so row order and byte layout agree.
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o.backdrop->texture, 0);
  std::vector<std::uint8_t> texture(mesa.size());
  gl::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DeleteFramebuffers(1, &fbo);
  EXPECT_EQ(texture, mesa) << "the texture holds the picture as GL reads it, bottom row first";
  EXPECT_EQ(o.backdrop->pixels, mesa) << "and the pages composed on the CPU the same pixels";

  EXPECT_EQ(o.difficulty, 3);
  EXPECT_EQ(o.lives, 4);
  EXPECT_EQ(o.blood, 4) << "blood is capped at 4";
  EXPECT_EQ(o.sfxvolume, 70);
  EXPECT_EQ(o.musicvolume, 30);
  EXPECT_TRUE(o.autoreload);
  EXPECT_EQ(o.continues, 2);
  EXPECT_STREQ(o.note, " (In a game: from the next game.)");
  EXPECT_FALSE(o.online);
  EXPECT_TRUE(loop->overGame);
  EXPECT_EQ(w->screenState, vesk::kMenuScreen);
  EXPECT_TRUE(log.has("in-game settings: open (the game paused at frame 1234)"));
  EXPECT_FALSE(loop->screen.requests.settings);

  loop->openSettings();
  EXPECT_EQ(opened.size(), 1u) << "the request is taken once";
  gl::DeleteTextures(1, &loop->backdrop.texture);
}

TEST(BackdropPixels, RowsTurnOverAndGainAnOpaqueAlpha) {
  const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6,  // the top row
                                         7, 8, 9, 10, 11, 12};
  EXPECT_EQ(vesk::backdropPixels(rgb, 2, 2),
            (std::vector<std::uint8_t>{7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}));
  // A 2 by 2 picture needs 2 * 2 * 3 = 12 bytes; given 3, the function returns nothing instead of
  // a partial picture.
  EXPECT_TRUE(vesk::backdropPixels({1, 2, 3}, 2, 2).empty()) << "a short read-back";
}

}  // namespace

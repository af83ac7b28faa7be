// Photo mode's own record under the game screen's photo session: the keys
// reach the free camera, its field of view and slow cam, the HUD switch and
// the notes.
#include "src/game_screen/photo_mode_part.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/loop/game_hooks.h"

#include "game/view/game_view.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::keyEvent;

// The real photo mode behind the session, driven by events sent through the game screen. Members
// are built in the order they stand, so part must come before the session and the photo reference
// that use it.
struct PhotoModePartTest : vesk::test::GameScreenFixture {
  vesk::PhotoModeOf part;
  vesk::PhotoSession session{part};
  vesk::game::PhotoMode& photo = part.photo;

  // start makes the loop that the following lines write to. The view's camera gets a field of view
  // of 0.8 and a z of -40, the values the test expects a reset to bring back.
  void begin() {
    start({"--no-launcher"});
    loop->game.view = std::make_unique<vesk::game::GameView>();
    loop->game.view->camera.fovY = 0.8f;
    loop->game.view->camera.pos[2] = -40;
    session.loop = loop.get();
    session.bind(hooks.game);
  }
  void TearDown() override {
    if (loop) loop->game.view.reset();
    GameScreenFixture::TearDown();
  }
  void key(SDL_Scancode code, SDL_Keycode k) { send({keyEvent(code, k)}); }
};

TEST_F(PhotoModePartTest, TheKeysWorkThePhotoCameraAndItsLines) {
  begin();
  key(SDL_SCANCODE_F8, SDLK_F8);
  ASSERT_TRUE(photo.active);
  EXPECT_TRUE(photo.freeCam.active);
  EXPECT_FLOAT_EQ(photo.freeCam.camera.nearPlane, 0.1f);
  // 0.8 radians are about 45.8 degrees, shown rounded as 46.
  EXPECT_EQ(photo.helpLines()[0], "PHOTO MODE  FOV 46");

  key(SDL_SCANCODE_C, SDLK_C);
  EXPECT_EQ(photo.helpLines()[0], "PHOTO MODE  FOV 46  SLOW CAM");
  // The key only gathers a zoom step; the frame applies it and narrows the view by a tenth, from
  // 0.8 to 0.72. The 0 below works at once, without a frame.
  key(SDL_SCANCODE_EQUALS, '+');
  hooks.game.freeCamFrame(*loop);
  EXPECT_NEAR(photo.freeCam.camera.fovY, 0.72f, 1e-5f);
  EXPECT_EQ(loop->game.view->cameraOverride, &photo.freeCam.camera) << "the view draws from the photo camera";
  key(SDL_SCANCODE_0, SDLK_0);
  EXPECT_FLOAT_EQ(photo.freeCam.camera.fovY, 0.8f);

  // Moves the camera away, so that R has to fetch the z of -40 again.
  photo.freeCam.camera.pos[2] = 99;
  key(SDL_SCANCODE_R, SDLK_R);
  EXPECT_EQ(photo.freeCam.camera.pos[2], -40);
  EXPECT_FALSE(photo.freeCam.slowCam) << "a reset starts the camera afresh";

  vesk::bindPhotoLines(part, hooks.game);
  EXPECT_EQ(hooks.game.photoLines(*loop).size(), 3u);
  EXPECT_FALSE(hooks.game.photoHudHidden());
  key(SDL_SCANCODE_H, SDLK_H);
  EXPECT_TRUE(photo.hudHidden);
  EXPECT_TRUE(hooks.game.photoHudHidden());
  // The clock counts nanoseconds and the notes milliseconds, hence the division.
  EXPECT_EQ(photo.noteNow(clock.now() / 1'000'000), "HUD hidden (H shows it)");
  // The HUD hidden: the note alone, not the help.
  EXPECT_EQ(hooks.game.photoLines(*loop), (std::vector<std::string>{"HUD hidden (H shows it)"}));
  key(SDL_SCANCODE_H, SDLK_H);
  EXPECT_EQ(photo.noteNow(clock.now() / 1'000'000), "HUD shown");

  key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_FALSE(photo.active);
  EXPECT_FALSE(photo.freeCam.active);
  EXPECT_EQ(loop->game.view->cameraOverride, nullptr);
  EXPECT_FALSE(hooks.game.photoHudHidden());
}

TEST_F(PhotoModePartTest, AnOnlineGameOrAVrSceneIsRefusedWithANoteOfTwoSeconds) {
  begin();
  const struct {
    const char* why;
    std::function<void()> set, reset;
  } kCases[] = {
      {"Photo Mode is for offline games only", [this] { goOnline(); }, [this] { s->online.reset(); }},
      {"Not available in VR", [this] { w->vr = std::make_unique<vesk::test::TestVr>(); }, [this] { w->vr.reset(); }},
  };
  // Each case is undone before the next, so a refusal has one cause, and the last F8 shows that
  // neither leaves anything behind.
  for (const auto& c : kCases) {
    c.set();
    vesk::test::LogCapture log;
    // The clock does not move during the key press, so the note starts at this very time: it still
    // shows 1999 ms later and is gone at 2000.
    const std::uint64_t at = clock.now() / 1'000'000;
    key(SDL_SCANCODE_F8, SDLK_F8);
    EXPECT_FALSE(photo.active) << c.why;
    EXPECT_TRUE(log.has(std::string("photo mode: not here (").append(c.why).append(")"))) << c.why;
    // The note shows out of photo mode too, for two seconds.
    EXPECT_EQ(part.lines(at), (std::vector<std::string>{c.why}));
    EXPECT_EQ(photo.noteNow(at + 1999), c.why);
    EXPECT_EQ(photo.noteNow(at + 2000), "");
    c.reset();
  }
  key(SDL_SCANCODE_F8, SDLK_F8);
  EXPECT_TRUE(photo.active) << "offline and flat";
}

}  // namespace

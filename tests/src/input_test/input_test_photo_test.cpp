// The input test's Photo Mode series: its events by frame, the end of the
// game it makes, and the online refusal it checks through the pause's lines
// and Photo Mode's own rule.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "game/sceneview/photo_mode.h"
#include "game/view/game_view.h"
#include "src/game_screen/window_hud.h"
#include "src/input_test/input_test_later.h"
#include "tests/src/input_test_fixture.h"

namespace {

struct InputTestPhoto : vesk::test::InputTestFixture {};

TEST_F(InputTestPhoto, WithoutAGameViewTheSeriesRecordsNothingButSendsItsEvents) {
  begin(vesk::kStageSecondGame, 1866);
  std::vector<std::vector<SDL_Event>> sent;
  for (int f = 1867; f <= 1907; ++f) sent.push_back(frame(640, 480));
  EXPECT_TRUE(linesWith("Photo Mode").empty());
  EXPECT_EQ(sent[0].size(), 2u);
  EXPECT_EQ(sent[0][0].key.scancode, SDL_SCANCODE_F8);
  // 1868: D held, the right button down, a drag from the middle, the wheel, H.
  std::vector<SDL_EventType> types;
  for (const SDL_Event& e : sent[1]) types.push_back(SDL_EventType(e.type));
  EXPECT_EQ(types, (std::vector<SDL_EventType>{SDL_EVENT_KEY_DOWN, SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_EVENT_MOUSE_MOTION,
                                                SDL_EVENT_MOUSE_WHEEL, SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP}));
  EXPECT_EQ(sent[1][1].button.button, 3);
  EXPECT_EQ(sent[1][2].motion.x, 320);
  EXPECT_EQ(sent[1][2].motion.xrel, 60);
  EXPECT_EQ(sent[1][2].motion.yrel, -20);
  EXPECT_EQ(sent[1][3].wheel.y, 3);
  EXPECT_EQ(sent[1][4].key.scancode, SDL_SCANCODE_H);
  EXPECT_EQ(sent[3][0].key.scancode, SDL_SCANCODE_F12) << "1870 takes a picture";
  EXPECT_EQ(sent[21][0].type, SDL_EVENT_KEY_UP) << "1888 lets D go";
  EXPECT_EQ(sent[21][1].type, SDL_EVENT_MOUSE_BUTTON_UP);
  EXPECT_EQ(sent[30][0].key.scancode, SDL_SCANCODE_RETURN) << "1897 picks the pause's Photo Mode";
  EXPECT_EQ(board.rt.gameEnded, 1) << "1907 ends the game as at a chapter's end";
}

// "H hid the HUD" reads the HUD-hiding flags that the drawn pass set on the
// window's HUD, beside Photo Mode's own switch: with the switch on, it fails
// while the pass's flags show the HUD and passes once the pass hid it.
TEST_F(InputTestPhoto, TheHiddenHudCheckReadsTheFlagsOfTheDrawnPass) {
  vesk::game::PhotoMode photo;
  vesk::game::Hud hud;
  vesk::WindowHud window{&hud};
  vesk::InputTestLinks links;
  links.photo = &photo;
  links.hud = &window;
  begin(vesk::kStageSecondGame, 1887, links);
  loop->game.view = std::make_unique<vesk::game::GameView>();
  photo.active = photo.hudHidden = true;
  // As Photo Mode's part answers the pass.
  hooks.game.photoHudHidden = [&photo] { return photo.active && photo.hudHidden; };
  for (const bool drawn : {false, true}) {
    test.t.frame = 1887;
    frame(640, 480, [&] {
      if (drawn) vesk::hudFrameFlags(window, *loop);
    });
  }
  const std::vector<std::string> checked = linesWith("Photo Mode: H hid the HUD");
  ASSERT_EQ(checked.size(), 2u);
  EXPECT_EQ(checked[0].rfind("FAIL frame 1888: ", 0), 0u) << "the pass showed the HUD: " << checked[0];
  EXPECT_EQ(checked[1].rfind("ok   frame 1888: ", 0), 0u) << checked[1];
  loop->game.view.reset();
}

TEST(InputTestPhotoOnline, ThePauseGreysPhotoModeAndTheKeyIsRefusedOnlineOnly) {
  EXPECT_TRUE(vesk::later::photoModeRefusedOnline());
}

TEST(InputTestPhotoOnline, CamerasAreTheSameByPlaceAndDirectionAlone) {
  vesk::Camera a, b;
  b.fovY = 0.3f;
  EXPECT_TRUE(vesk::later::sameCamera(a, b));
  b.pitch = 0.1f;
  EXPECT_FALSE(vesk::later::sameCamera(a, b));
}

}  // namespace

// The Keys & Buttons page in the session: opened from the Controls page with
// its own hook record, the menu events routed to the binding capture while
// it runs (a change applied and saved once, a cancel saving nothing), the
// page rebuilt after each event and every 250 ms of the loop's clock, and the
// capture stopped when the page is left; and a real pad's button captured
// through the loop's own passes.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/input/pad_style.h"
#include "game/input/virtual_pad.h"
#include "tests/src/pad_menus_fixture.h"

namespace vesk {
namespace {

using game::Frontend;
using test::kMs;

constexpr int kFire = 4, kRecentre = 4;  // the key action and the pad action

SDL_Event keyDown(SDL_Scancode code) {
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.down = true;
  e.key.scancode = code;
  e.key.key = SDL_GetKeyFromScancode(code, SDL_KMOD_NONE, false);
  return e;
}

struct BindPages : test::PadMenusFixture {
  // The Keys & Buttons page of player 1 opened from the Controls page's hook.
  void openPage() {
    build();
    ASSERT_TRUE(wiring.hooks.openBindPage);
    wiring.hooks.openBindPage();
    rebuilds = 0;
  }
  bool route(const SDL_Event& e) { return menus.events.route(*loop, e); }
};

TEST_F(BindPages, TheControlsRowOpensPlayerOnesPageAndItsBackStopsTheCapture) {
  openPage();
  EXPECT_EQ(f().pageId, Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Keys & Buttons");
  EXPECT_EQ(f().rowsCategory, -1);
  EXPECT_EQ(row("Player").value(), "Player 1");

  // The page's own hooks: the next player's page, and no other page's.
  EXPECT_TRUE(wiring.bindPageHooks.openBindPageFor && wiring.bindPageHooks.defaultBinds &&
              wiring.bindPageHooks.padPromptStyle && wiring.bindPageHooks.configurePads &&
              wiring.bindPageHooks.commit);
  EXPECT_FALSE(wiring.bindPageHooks.openBindPage || wiring.bindPageHooks.openPadPage ||
               wiring.bindPageHooks.openResetPage);
  row("Player").activate();
  EXPECT_EQ(row("Player").value(), "Player 2");
  EXPECT_EQ(f().rowsTitle, "Keys & Buttons");

  row("Key: Fire").activate();
  ASSERT_EQ(session.capture.player, 1);
  EXPECT_EQ(row("Key: Fire").value(), "Press a key");
  ASSERT_TRUE(f().rowsBack);
  f().rowsBack();
  EXPECT_EQ(session.capture.player, -1);
  EXPECT_EQ(session.capture.message, "") << "the status starts afresh on the next visit";
  EXPECT_EQ(f().rowsTitle, "Controls");
  EXPECT_EQ(f().rowsCategory, 2);
}

TEST_F(BindPages, WithoutACaptureAKeyReachesTheMenus) {
  openPage();
  EXPECT_FALSE(wiring.bindEvent(keyDown(SDL_SCANCODE_G)));
  EXPECT_EQ(rebuilds, 0);
  EXPECT_EQ(session.capture.changes, 0);
}

TEST_F(BindPages, ACapturedKeyIsAppliedAndSavedOnceAndAnEscapeSavesNothing) {
  openPage();
  const game::KeyBinds before = edited().keyBinds[0];
  // A change the page did not make shows whether launcher.ini was written.
  edited().musicvolume = 35;

  row("Key: Fire").activate();
  EXPECT_TRUE(route(keyDown(SDL_SCANCODE_ESCAPE))) << "the menus never see the Escape";
  EXPECT_EQ(session.capture.player, -1);
  EXPECT_EQ(row("Status").value(), "Cancelled");
  EXPECT_EQ(rebuilds, 1);
  EXPECT_NE(saved().musicvolume, 35) << "nothing changed, nothing saved";
  EXPECT_EQ(edited().keyBinds[0], before);

  row("Key: Fire").activate();
  EXPECT_TRUE(route(keyDown(SDL_SCANCODE_G)));
  EXPECT_EQ(rebuilds, 2);
  const auto& fire = edited().keyBinds[0].keys[kFire];
  EXPECT_TRUE(fire[0] == SDL_SCANCODE_G || fire[1] == SDL_SCANCODE_G);
  EXPECT_EQ(s->settings.keyBinds, edited().keyBinds) << "the apply step took it to the game";
  const game::LaunchConfig file = saved();
  EXPECT_EQ(file.keyBinds, edited().keyBinds);
  EXPECT_EQ(file.musicvolume, 35);
  EXPECT_EQ(wiring.bindSaved, 1);

  // The capture is over: the same key is the menus' again.
  edited().musicvolume = 40;
  EXPECT_FALSE(wiring.bindEvent(keyDown(SDL_SCANCODE_G)));
  EXPECT_EQ(session.capture.changes, 1);
  EXPECT_EQ(saved().musicvolume, 35);
}

TEST_F(BindPages, APadButtonChangesThePlayersPadBindingsAndThePadsTakeThem) {
  openPage();
  row("Pad: Recentre").activate();
  SDL_Event e{};
  e.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
  e.gbutton.button = SDL_GAMEPAD_BUTTON_DPAD_LEFT;
  e.gbutton.down = true;
  EXPECT_TRUE(route(e));
  const game::PadBinds& binds = edited().padBinds[0];
  const int input = game::padInputOf(SDL_GAMEPAD_BUTTON_DPAD_LEFT);
  EXPECT_TRUE(binds.custom) << "the first edit starts from the pad's own bindings";
  EXPECT_NE(binds.masks[kRecentre] & (1u << input), 0u);
  EXPECT_EQ(session.pads.binds[0], binds) << "the pads took the new bindings";
  EXPECT_EQ(saved().padBinds[0], binds);
  EXPECT_EQ(row("Reset Pad").value(), "Reset");
}

TEST_F(BindPages, TheRunningCaptureIsShownAfreshEveryQuarterSecondAndAtItsTimeLimit) {
  openPage();
  wiring.bindRefresh();
  EXPECT_EQ(rebuilds, 0) << "no capture, no rebuilds";

  row("Key: Fire").activate();
  wiring.bindRefresh();
  const int first = rebuilds;
  clock.t += 200 * kMs;
  wiring.bindRefresh();
  EXPECT_EQ(rebuilds, first) << "within 250 ms of the last";
  clock.t += 60 * kMs;
  wiring.bindRefresh();
  EXPECT_EQ(rebuilds, first + 1);

  // The time limit ends the capture and the page says so at once.
  session.capture.deadline = 0;
  clock.t += 10 * kMs;
  wiring.bindRefresh();
  EXPECT_EQ(rebuilds, first + 2);
  EXPECT_EQ(session.capture.player, -1);
  EXPECT_EQ(row("Status").value(), "Timed out: nothing ch.");
}

TEST_F(BindPages, LeavingThePageByItsTabStopsTheCaptureAtTheNextPass) {
  openPage();
  row("Pad: Fire").activate();
  ASSERT_EQ(session.capture.player, 0);
  f().openCategory(3);
  EXPECT_EQ(session.capture.player, 0);
  rebuilds = 0;
  wiring.bindRefresh();
  EXPECT_EQ(session.capture.player, -1);
  EXPECT_EQ(rebuilds, 0) << "another page is not rebuilt";
  EXPECT_EQ(f().rowsTitle, "Gameplay");
}

// On a virtual pad, through the loop's passes: the pads start after the
// first pass, the capture takes the next button, and the press after it is
// the menus' again.
TEST_F(BindPages, APadsButtonInTheLoopsPassesIsCapturedOnceThenTheMenusAgain) {
  const test::VirtualPads sdl;
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  session.pads.virtualOnly = true;
  edited().p1input = 2;
  w->readyToPlay = true;
  loop->padStartDeferred = true;
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  ASSERT_TRUE(session.pads.started);
  {
    game::VPad pad;
    ASSERT_TRUE(pad.attach(game::VPad::kXbox)) << SDL_GetError();
    passes(2);
    ASSERT_EQ(session.pads.padOf(0), pad.id);
    wiring.hooks.openBindPage();
    row("Pad: Recentre").activate();
    pad.button(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    passes(1);
    pad.button(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(session.capture.player, -1);
    EXPECT_EQ(session.capture.changes, 1);
    const int input = game::padInputOf(SDL_GAMEPAD_BUTTON_DPAD_LEFT);
    EXPECT_NE(edited().padBinds[0].masks[kRecentre] & (1u << input), 0u);
    std::ifstream file(s->settingsFolder + "launcher.ini");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("padbind1.recentre="), std::string::npos) << text.str();

    pad.button(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    passes(1);
    pad.button(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(session.capture.changes, 1) << "the menus had the second press";
    session.pads.stop();
  }
}

}  // namespace
}  // namespace vesk

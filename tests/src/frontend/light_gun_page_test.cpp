// The Light Guns page in the session: the page and its way back, a trigger
// pulled while a player's row waits stored as that player's device (and
// taken from another player), the 10-second countdown on the loop's clock,
// the end of a wait, and which events the wait keeps from the menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/input/light_guns.h"
#include "src/frontend/frontend_session.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/src/frontend_fixture.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/sdl_events.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using game::LightGuns;
using game::test::rowNamed;

// describe() and buttons() must be given the same id, which ties a trigger press to the device's
// key and name.
constexpr std::uint64_t kGun = 41;

SDL_Event keyEvent(SDL_Keycode key, bool down = true) {
  return test::keyEvent(SDL_SCANCODE_UNKNOWN, key, down);
}
SDL_Event clickEvent(bool down = true) { return test::buttonEvent(SDL_BUTTON_LEFT, down); }
SDL_Event padEvent(SDL_GamepadButton button) { return test::padButton(button); }
SDL_Event motionEvent() {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.x = 10;
  return e;
}

// Two paths lead into the wait. pull() reports a trigger to the loop's light guns, and frame()
// runs the per-frame hook that stores the result. filter() offers an SDL event to the wait and
// returns true when the menus must not see it.
struct GunPage : test::FrontendFixture {
  MenuPicture picture;
  test::TempDir devices;  // the devices' folder: none unless a test makes some
  test::LogCapture log;
  // Goes up each time the page's rows are built, through the addRows hook.
  int rebuilds = 0;

  void SetUp() override {
    FrontendFixture::SetUp();
    installFrontend(menus, menuHooks, wiring, picture, hooks, true);
    begin();
    edited().menublood = 1;
    // Pointed at an empty folder before the build, so the input devices of the machine running the
    // test play no part.
    loop->lightGuns.evdevFolder = devices.path().string();
    ASSERT_TRUE(wiring.build(*loop));
    // Set after the build, so that the wiring cannot replace the counter.
    f().addRows = [this](std::vector<game::Frontend::Extra>&, const std::string&) { ++rebuilds; };
  }
  LightGuns& guns() { return loop->lightGuns; }
  bool filter(const SDL_Event& e) { return menuHooks.menu.assignGun(e); }
  void frame() { menuHooks.front.liveRows(); }
  // The loop's clock counts nanoseconds.
  void advance(std::uint64_t ms) { clock.t += ms * 1'000'000; }
  std::string value(const std::string& label) { return rowNamed(f().rows, label).value(); }
  // A device's trigger pulled, as the devices' reader reports it.
  void pull(const std::string& key, const std::string& name) {
    guns().describe(kGun, key, name);
    guns().buttons(kGun, LightGuns::kTriggerDown);
  }
};

TEST_F(GunPage, OpensAsAListOfItsOwnAndGoesBackToControlsEndingAWait) {
  wiring.hooks.openLightGunPage();
  EXPECT_EQ(f().pageId, game::Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Light Guns");
  EXPECT_EQ(f().rowsCategory, -1);
  EXPECT_EQ(f().rows.front().label, "Player 1") << "the devices can be read: no warning row";
  // Players count from 0, so this waits for Player 2; -1 means that nobody waits.
  wiring.hooks.awaitGun(1);
  EXPECT_EQ(wiring.hooks.gunAwaited(), 1);
  ASSERT_TRUE(f().rowsBack);
  f().rowsBack();
  EXPECT_EQ(wiring.hooks.gunAwaited(), -1);
  EXPECT_EQ(f().rowsTitle, "Controls");
  EXPECT_EQ(f().rowsCategory, 2);
}

TEST_F(GunPage, UnreadableDevicesPutTheWarningFirst) {
  // The link's target is never created, so opening it fails for every user, even root, whom file
  // permissions would not stop.
  std::filesystem::create_symlink(devices.file("gone"), devices.file("event0"));
  wiring.hooks.openLightGunPage();
  const game::Frontend::Extra& warning = f().rows.front();
  EXPECT_EQ(warning.label, "Mice Not Readable");
  EXPECT_NE(warning.help.find(devices.file("event0")), std::string::npos) << warning.help;
}

TEST_F(GunPage, ATriggerPulledWhileWaitingIsThePlayersDeviceAndNoOtherPlayersAnyMore) {
  // Player 3 holds the gun about to be pulled, under an older name, and player 2 holds another
  // device, so the test tells a move from a general clearing.
  edited().gunDev[2] = "usb-gun-a";
  edited().gunName[2] = "Old Gun";
  edited().gunDev[1] = "usb-mouse";
  wiring.hooks.openLightGunPage();
  wiring.hooks.awaitGun(0);
  EXPECT_EQ(value("Player 1"), "Pull the Trigger... 10");
  EXPECT_EQ(value("Player 3 (4P)"), "Old Gun (Not Connected)");
  // The pull is only noted by the light guns; the assignment, the saving and the end of the wait
  // come with the frame.
  pull("usb-gun-a", "Gun A");
  frame();
  EXPECT_EQ(wiring.hooks.gunAwaited(), -1);
  EXPECT_EQ(edited().gunDev[0], "usb-gun-a");
  EXPECT_EQ(edited().gunName[0], "Gun A");
  EXPECT_EQ(edited().gunDev[2], "") << "the device moved from player 3";
  EXPECT_EQ(edited().gunName[2], "");
  EXPECT_EQ(edited().gunDev[1], "usb-mouse") << "another device stays";
  EXPECT_EQ(value("Player 1"), "Gun A");
  EXPECT_EQ(value("Player 3 (4P)"), "First Used");
  const game::LaunchConfig file = saved();
  EXPECT_EQ(file.gunDev[0], "usb-gun-a") << "launcher.ini was saved";
  EXPECT_EQ(file.gunName[0], "Gun A");
  EXPECT_EQ(s->settings.gunDev[0], "usb-gun-a") << "the running settings took it";
}

TEST_F(GunPage, TheCountdownRunsOnTheLoopsClockAndTheWaitEndsAfterTenSeconds) {
  wiring.hooks.openLightGunPage();
  wiring.hooks.awaitGun(2);
  EXPECT_EQ(wiring.hooks.gunWaitSeconds(), 10);
  // The count is taken after the wait has begun, since opening the page and starting the wait may
  // build rows too.
  const int shown = rebuilds;
  advance(249);
  frame();
  EXPECT_EQ(rebuilds, shown) << "at most one rebuild each 250 ms";
  advance(1);
  frame();
  EXPECT_EQ(rebuilds, shown + 1);
  // 250 + 3250 = 3500 ms have passed. The 6.5 s left are rounded up to 7, and the row's value
  // follows without a frame in between.
  advance(3250);  // 3.5 s in
  EXPECT_EQ(wiring.hooks.gunWaitSeconds(), 7);
  EXPECT_EQ(value("Player 3 (4P)"), "Pull the Trigger... 7");
  // At 9999 ms one millisecond is left, which still rounds up to 1.
  advance(6499);
  frame();
  EXPECT_EQ(wiring.hooks.gunAwaited(), 2) << "still waiting at 9.999 s";
  EXPECT_EQ(wiring.hooks.gunWaitSeconds(), 1);
  advance(1);
  // The countdown reads 0 at once, but the wait itself is ended by the next frame.
  EXPECT_EQ(wiring.hooks.gunWaitSeconds(), 0);
  frame();
  EXPECT_EQ(wiring.hooks.gunAwaited(), -1);
  EXPECT_EQ(value("Player 3 (4P)"), "First Used") << "the old assignment stays";
  advance(60'000);
  EXPECT_EQ(wiring.hooks.gunWaitSeconds(), 0) << "never below 0";
}

TEST_F(GunPage, LeavingThePageEndsTheWait) {
  wiring.hooks.openLightGunPage();
  wiring.hooks.awaitGun(0);
  f().screenMainMenu();
  // The frame's hook runs with another page open and has to drop the wait there, or a later
  // trigger would still be assigned.
  frame();
  EXPECT_EQ(wiring.hooks.gunAwaited(), -1);
}

TEST_F(GunPage, WhileWaitingTheKeysAndButtonsAreTheWaitsAndEscOrEastCancelOnThePage) {
  wiring.hooks.openLightGunPage();
  EXPECT_FALSE(filter(keyEvent(SDLK_ESCAPE))) << "idle, Esc is the menus'";
  EXPECT_FALSE(filter(clickEvent())) << "idle, a click is the menus'";
  // Each way of cancelling gets a wait of its own, because the first one ends it.
  for (const bool byPad : {true, false}) {
    wiring.hooks.awaitGun(1);
    EXPECT_TRUE(filter(keyEvent(SDLK_RETURN)));
    // Releases are kept back as well as presses, so the menus do not get half of a key stroke or
    // click.
    EXPECT_TRUE(filter(keyEvent(SDLK_RETURN, false)));
    EXPECT_TRUE(filter(clickEvent()));
    EXPECT_TRUE(filter(clickEvent(false)));
    EXPECT_TRUE(filter(padEvent(SDL_GAMEPAD_BUTTON_SOUTH)));
    EXPECT_FALSE(filter(motionEvent())) << "the pointer still moves";
    EXPECT_EQ(wiring.hooks.gunAwaited(), 1);
    EXPECT_TRUE(filter(byPad ? padEvent(SDL_GAMEPAD_BUTTON_EAST) : keyEvent(SDLK_ESCAPE)));
    EXPECT_EQ(wiring.hooks.gunAwaited(), -1);
    EXPECT_EQ(f().pageId, game::Frontend::kSettingsList) << "the page stays";
    EXPECT_EQ(f().rowsTitle, "Light Guns");
  }
}

TEST_F(GunPage, AClickWithin400msOfAnAssignmentDoesNotReachTheMenus) {
  wiring.hooks.openLightGunPage();
  wiring.hooks.awaitGun(0);
  pull("usb-gun-a", "Gun A");
  // A gun can also act as a mouse, so its trigger may arrive as a click too. It is held back even
  // before the frame stores the result.
  EXPECT_TRUE(filter(clickEvent(false))) << "the result is still to be stored";
  frame();
  EXPECT_TRUE(filter(clickEvent(false)));
  EXPECT_FALSE(filter(keyEvent(SDLK_ESCAPE))) << "only mouse buttons";
  // The clock has not moved since the assignment, so this is 399 ms after it; one more millisecond
  // reaches 400 and the click passes.
  advance(399);
  EXPECT_TRUE(filter(clickEvent()));
  advance(1);
  EXPECT_FALSE(filter(clickEvent()));
}

}  // namespace
}  // namespace vesk

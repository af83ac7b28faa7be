// The menus of a run whose player chose to play, with the session's pads
// and binding capture wired to them as the program wires them: the event
// route's capture, the pad pages' openers and their live refreshes. Saves
// go to the test's own settings folder; every rebuild of the settings list
// page is counted.
#pragma once

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "src/frontend/frontend_session.h"
#include "src/menus/pad_session.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/src/frontend_fixture.h"

namespace vesk::test {

constexpr std::uint64_t kMs = 1'000'000;  // ns of the loop's clock

struct PadMenusFixture : FrontendFixture {
  PadSession session;
  MenuPicture picture;
  int rebuilds = 0;
  bool readOnly = false;
  std::vector<std::string> startArgs;  // the run's command line

  void SetUp() override {
    FrontendFixture::SetUp();
    readOnly = std::exchange(game::LaunchConfig::readOnly, false);
    installFrontend(menus, menuHooks, wiring, picture, hooks, false);
    installPads(session, hooks);
    installMenuPads(session, menuHooks.menu, menuHooks.range);
    wiring.pads = &session;
    begin(startArgs);
    edited().menublood = 1;
  }
  void TearDown() override {
    session.pads.stop();
    game::LaunchConfig::readOnly = readOnly;
    FrontendFixture::TearDown();
  }
  // The menus built, counting from here the rebuilds of the list page.
  void build() {
    ASSERT_TRUE(wiring.build(*loop));
    f().addRows = [this](game::Rows&, const std::string&) { ++rebuilds; };
  }
  const game::Frontend::Extra& row(const std::string& label, int nth = 0) {
    return game::test::rowNamed(f().rows, label, nth);
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const game::Frontend::Extra& r : wiring.frontend->rows) out.push_back(r.label);
    return out;
  }
};

// SDL's gamepads for the test's own virtual pads only, the window never
// having the focus.
struct VirtualPads {
  VirtualPads() {
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    ok = SDL_InitSubSystem(SDL_INIT_GAMEPAD);
  }
  ~VirtualPads() {
    SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
    SDL_ResetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
  }
  VirtualPads(const VirtualPads&) = delete;
  VirtualPads& operator=(const VirtualPads&) = delete;
  bool ok = false;
};

}  // namespace vesk::test

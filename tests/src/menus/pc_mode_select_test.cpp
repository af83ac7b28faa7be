// The PC Mode character select's input: the seats' keys by their bindings
// in seat order past the computer's seats, and the seats' pads through
// their menu keys, on SDL virtual pads.
#include "src/menus/pc_mode_select.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/input/pads.h"
#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"
#include "tests/support/sdl_events.h"

namespace {

using vesk::game::VPad;

// Stands in for the select screen's seats. It only records what it is asked to do: act never
// changes ready, so a test that needs a seat to have picked sets the flag itself.
struct Seats final : vesk::PcModeSeats {
  std::array<bool, 4> ready{}, cpu{};
  // Seat and action in the order of the calls, seats counted from 0. The action is kept as an int.
  std::vector<std::pair<int, int>> acts;
  bool picked(int seat) const override { return ready[static_cast<std::size_t>(seat)]; }
  bool cpuPlayed(int seat) const override { return cpu[static_cast<std::size_t>(seat)]; }
  void act(int seat, vesk::PcModeAction a) override { acts.emplace_back(seat, a); }
};

// Bindings are matched by scancode, so most cases leave the keycode unknown; the Escape case gives
// both.
SDL_Event key(int code, SDL_Keycode k = SDLK_UNKNOWN, bool down = true, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.scancode = static_cast<SDL_Scancode>(code);
  e.key.key = k;
  e.key.down = down;
  e.key.repeat = repeat;
  return e;
}

TEST(PcModeSelectKeys, TheLowerHumanSeatTakesASharedKeyAndEachBindingItsAction) {
  vesk::game::LaunchConfig settings;
  vesk::game::Pads pads;
  Seats seats;
  // The first of the keys bound to an action; seat and action count from 0, so code(1, 4) is seat
  // 2's Fire.
  const auto code = [&](int seat, int action) {
    return settings.keyBinds[static_cast<std::size_t>(seat)].keys[static_cast<std::size_t>(action)][0];
  };
  // Written to the second slot, so seat 3's first Reload key stays as it was for the Reload case
  // below.
  settings.keyBinds[2].keys[5][1] = code(1, 4);  // seat 3's Reload shares seat 2's Fire
  const int shared = code(1, 4);
  struct Case {
    const char* what;
    SDL_Event e;
    bool used;
    std::vector<std::pair<int, int>> acts;
  };
  // A bound key counts as used even when it causes no action, as with a release, a repeat, Aim Up
  // or Pause. The Reload case expects kPcBack although seat 3 has not picked; on a pad, going back
  // needs the pick first.
  const Case cases[] = {
      {"the shared key: seat 2's Fire picks", key(shared), true, {{1, vesk::kPcPick}}},
      {"its release", key(shared, 0, false), true, {}},
      {"its repeat", key(shared, 0, true, true), true, {}},
      {"Aim Left", key(code(1, 2)), true, {{1, vesk::kPcPrevious}}},
      {"Aim Right", key(code(3, 3)), true, {{3, vesk::kPcNext}}},
      {"Start", key(code(0, 6)), true, {{0, vesk::kPcPick}}},
      {"Reload", key(code(2, 5)), true, {{2, vesk::kPcBack}}},
      {"Aim Up", key(code(1, 0)), true, {}},
      {"Pause", key(code(0, 7)), true, {}},
      {"Escape", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), false, {}},
      {"a modifier", key(SDL_SCANCODE_LSHIFT), false, {}},
      {"scancode 0", key(0), false, {}},
      {"a key no seat binds", key(SDL_SCANCODE_F5), false, {}},
  };
  for (const Case& c : cases) {
    seats.acts.clear();
    EXPECT_EQ(vesk::pcModeSelectEvent(c.e, settings, pads, seats), c.used) << c.what;
    EXPECT_EQ(seats.acts, c.acts) << c.what;
  }
  // With seat 2 played by the computer, the shared key falls through to seat 3, where it is
  // Reload: the same event that gave {1, kPcPick} now gives {2, kPcBack}.
  seats.cpu[1] = true;
  seats.acts.clear();
  EXPECT_TRUE(vesk::pcModeSelectEvent(key(shared), settings, pads, seats));
  EXPECT_EQ(seats.acts, (std::vector<std::pair<int, int>>{{2, vesk::kPcBack}}))
      << "past the computer's seat the next one that binds it";
}

// Two virtual Xbox pads, seated by a real Pads object. The settings must put players 1 and 2 on
// pads before configure reads them, and the virtual pads are attached before start.
class PcModeSelectPads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    settings.p1input = settings.p2input = 2;
    for (auto& v : vpads) {
      v = std::make_unique<VPad>();
      ASSERT_TRUE(v->attach(VPad::kXbox)) << SDL_GetError();
    }
    pads.configure(settings);
    ASSERT_TRUE(pads.start());
    pads.refresh();
    pads.refresh();
  }
  void TearDown() override {
    // Pads lets go of its devices first, then the virtual ones are detached, and SDL goes last
    // because both need it running.
    pads.stop();
    for (auto& v : vpads) v->detach();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);  // the pads' events stay out of later tests
    SDL_Quit();
  }
  SDL_Event button(int pad, int b, bool down = true) {
    const VPad& v = *vpads[static_cast<std::size_t>(pad)];
    // Stamped one second (1'000'000'000 ns) ahead, so the press is later than the pads' arrival.
    // The event is handed straight to the function under test and never enters SDL's queue.
    return vesk::test::padButton(b, down, v.id, SDL_GetTicksNS() + 1'000'000'000);
  }
  bool send(const SDL_Event& e) { return vesk::pcModeSelectEvent(e, settings, pads, seats); }

  vesk::game::LaunchConfig settings;
  vesk::game::Pads pads;
  std::array<std::unique_ptr<VPad>, 2> vpads;
  Seats seats;
};

TEST_F(PcModeSelectPads, ASeatsPadPicksStepsAndGoesBackOnlyOnceItPicked) {
  // The seat is asked for, not assumed from the order of attaching. The ASSERT matters because the
  // number indexes the seats' arrays below.
  const int seat = pads.playerOf(vpads[1]->id);
  ASSERT_GE(seat, 0);
  EXPECT_TRUE(send(button(1, SDL_GAMEPAD_BUTTON_DPAD_RIGHT)));
  EXPECT_TRUE(send(button(1, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, false))) << "the release, used";
  EXPECT_TRUE(send(button(1, SDL_GAMEPAD_BUTTON_DPAD_LEFT)));
  // The same button is refused here and accepted a few lines on; only the ready flag differs.
  EXPECT_FALSE(send(button(1, SDL_GAMEPAD_BUTTON_EAST))) << "back before the pick is not the seat's";
  EXPECT_TRUE(send(button(1, SDL_GAMEPAD_BUTTON_SOUTH)));
  seats.ready[static_cast<std::size_t>(seat)] = true;
  EXPECT_TRUE(send(button(1, SDL_GAMEPAD_BUTTON_EAST)));
  EXPECT_TRUE(send(button(1, SDL_GAMEPAD_BUTTON_DPAD_UP))) << "a menu key without an action";
  EXPECT_TRUE(send(button(1, SDL_GAMEPAD_BUTTON_WEST))) << "no menu key: the pads take it";
  // Eight events went in and four actions came out: the release, the early East, Up and West must
  // have added nothing.
  EXPECT_EQ(seats.acts, (std::vector<std::pair<int, int>>{{seat, vesk::kPcNext},
                                                          {seat, vesk::kPcPrevious},
                                                          {seat, vesk::kPcPick},
                                                          {seat, vesk::kPcBack}}));
  seats.cpu[static_cast<std::size_t>(seat)] = true;
  EXPECT_FALSE(send(button(1, SDL_GAMEPAD_BUTTON_SOUTH))) << "the computer's seat";
  SDL_Event stranger = button(1, SDL_GAMEPAD_BUTTON_SOUTH);
  // Only the pad's id changes, to one that neither virtual pad is expected to have, so the refusal
  // comes from the missing seat and not from the button.
  stranger.gbutton.which = 999;
  EXPECT_FALSE(send(stranger)) << "a pad without a seat";
}

}  // namespace

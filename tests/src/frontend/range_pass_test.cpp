// The Firing Range in the menu pass: who aims with the menu pointer, what
// the event route reads of the page, the page opened with a cleared range,
// and the players' guns, keys and settings handed to the front end.
#include "src/frontend/range_pass.h"

#include <gtest/gtest.h>

#include <array>

#include "game/frontend/frontend.h"
#include "src/frontend/frontend_session.h"
#include "src/loop/menu_hooks.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

TEST(RangePass, ThePointerIsTheSecondPlayersOnlyWhenTheFirstHasNone) {
  struct Case {
    int p1, p2, seat;
  };
  // p1input: 0 the mouse, 2 a pad, 3 a gun; p2input also 1 the keyboard.
  for (const Case c : {Case{0, 0, 0}, Case{3, 3, 0}, Case{2, 0, 1}, Case{2, 3, 1}, Case{2, 1, 0},
                       Case{2, 2, 0}, Case{0, 2, 0}}) {
    SCOPED_TRACE(c.p1 * 10 + c.p2);
    game::LaunchConfig settings;
    settings.p1input = c.p1;
    settings.p2input = c.p2;
    EXPECT_EQ(rangePointerSeat(settings), c.seat);
  }
}

struct RangePassTest : test::FrontendFixture {
  MenuPicture picture;

  void openRange() {
    begin();
    ASSERT_TRUE(wiring.build(*loop));
    installRangePass(menus, menuHooks, wiring, picture);
    ASSERT_TRUE(wiring.hooks.openRangePage);
    wiring.hooks.openRangePage();
  }
};

TEST_F(RangePassTest, TheRangePageOpensClearedAndTheRouteSeesIt) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  installRangePass(menus, menuHooks, wiring, picture);
  EXPECT_FALSE(menuView(*loop, wiring, picture).firingRange);
  f().rangeShots[2] = 3;
  f().rangeHoles.push_back({0.5f, 0.5f, 2});
  wiring.hooks.openRangePage();
  EXPECT_EQ(f().rowsTitle, "Firing Range");
  EXPECT_EQ(f().rangeShots[2], 0);
  EXPECT_TRUE(f().rangeHoles.empty());
  ASSERT_TRUE(f().rangeOn);
  MenuView v = menuView(*loop, wiring, picture);
  EXPECT_TRUE(v.firingRange);
  EXPECT_TRUE(v.rangeKeys);
  // With a list of the page open the keys are the list's.
  f().openList(1);
  v = menuView(*loop, wiring, picture);
  EXPECT_TRUE(v.firingRange);
  EXPECT_FALSE(v.rangeKeys);
}

TEST_F(RangePassTest, ThePassHandsTheGunsAndSettingsToTheFrontEnd) {
  openRange();
  edited().teamflash = 2;
  edited().p1input = 2;
  edited().p2input = 3;
  menus.events.range.on = true;
  std::array<RangeInput, 4> in{};
  in[2] = {true, 120.5f, 300.25f, true};
  menuHooks.front.rangeInput(in);
  EXPECT_TRUE(f().rangeIn[2].present);
  EXPECT_FLOAT_EQ(f().rangeIn[2].x, 120.5f);
  EXPECT_FLOAT_EQ(f().rangeIn[2].y, 300.25f);
  EXPECT_TRUE(f().rangeIn[2].fire);
  EXPECT_FALSE(f().rangeIn[0].present);
  EXPECT_EQ(f().rangeFlash, 2);
  EXPECT_EQ(f().rangeMouseSeat, 1);
  EXPECT_TRUE(f().rangeKeys);

  // The pass's own questions: the keyboard aim, bound aim keys, the hits.
  const RangeHooks& range = menuHooks.range;
  EXPECT_TRUE(range.keyboardDrives());
  EXPECT_FALSE(range.aimBound(0)) << "the first player has no aim keys by default";
  EXPECT_TRUE(range.aimBound(1));
  edited().keyBinds[1].keys[0] = edited().keyBinds[1].keys[1] = edited().keyBinds[1].keys[2] = {0, 0};
  EXPECT_TRUE(range.aimBound(1)) << "one aim key is enough";
  edited().keyBinds[1].keys[3] = {0, 0};
  EXPECT_FALSE(range.aimBound(1));
  f().rangeHits[3] = 4;
  EXPECT_EQ(range.hits(3), 4);
  ASSERT_TRUE(menuHooks.menu.editedKeys);
  EXPECT_EQ(menuHooks.menu.editedKeys(), edited().keyBinds.data());
}

TEST_F(RangePassTest, KeysAimASeatsGunOnTheRange) {
  openRange();
  menus.events.range.on = true;
  menus.events.range.aim[1][3] = true;  // seat 2 holds Aim Right
  std::array<RangeInput, 4> out{};
  menus.range.pass(menuHooks.range, menus.events.range, 800, 600, 1'000'000'000, out);
  ASSERT_TRUE(out[1].active);
  EXPECT_FALSE(out[0].active) << "no aim keys";
  const float firstX = out[1].x;
  menus.events.range.fire[1] = true;
  menus.range.pass(menuHooks.range, menus.events.range, 800, 600, 1'050'000'000, out);
  EXPECT_GT(out[1].x, firstX);
  EXPECT_TRUE(out[1].fire);
  // Without keyboard aim no seat moves by keys.
  menus.events.range.on = false;
  menus.range.pass(menuHooks.range, menus.events.range, 800, 600, 1'100'000'000, out);
  EXPECT_FALSE(out[1].active);
}

}  // namespace
}  // namespace vesk

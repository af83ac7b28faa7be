/*
 * Checks the page on which a player rebinds keys and pad buttons. Its rows are built for one
 * player over a shared config, capture and set of hooks. Activating a binding row starts a
 * capture, and the binding and status rows then take their text from that capture; the reset rows
 * change the config and report through the hooks. The tests keep using rows built earlier after
 * the config or capture has changed, so a row's text has to be worked out when it is asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/input/bind_capture.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/row_named.h"

namespace vesk::game {
namespace {

using test::rowNamed;

constexpr std::int32_t kF = 9, kG = 10;  // SDL scancodes

// The hooks do no work but log to one list, so a test can check which were called, how often and
// in what order.
class BindPage : public ::testing::Test {
 protected:
  BindPage() {
    hooks.commit = [this] { calls.push_back("commit"); };
    hooks.configurePads = [this] { calls.push_back("pads"); };
    hooks.openBindPageFor = [this](int p) { calls.push_back("page " + std::to_string(p)); };
    // The control style's own bindings: Fire and Start share input 3.
    hooks.defaultBinds = [](int) {
      PadBinds b;
      // The entries run in the order of the Pad rows, from Fire to Precise Aim. Bit 3 is in both
      // the first and the third mask, which gets Fire marked as shared; a zero mask shows as "-".
      b.masks = {1u << 3, 1u << 1, 1u << 3 | 1u << 4, 1u << 5, 0, 0, 0};
      return b;
    };
  }
  Rows build(int player) { return menuBindRows(player, config, capture, hooks); }
  LaunchConfig config;
  BindCapture capture;
  MenuHooks hooks;
  std::vector<std::string> calls;
};

// Player and Status head both the key half and the pad half, so a lookup by name alone is
// ambiguous for them and some calls add a 1 to get the second.
TEST_F(BindPage, RowsInTheirOrder) {
  const Rows rows = build(0);
  std::vector<std::string> labels;
  for (const Frontend::Extra& r : rows) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "Player",           "Status",         "Key: Aim Up",   "Key: Aim Down",
                        "Key: Aim Left",    "Key: Aim Right", "Key: Fire",     "Key: Reload",
                        "Key: Start",       "Key: Pause",     "Reset Keys",    "Reset Everyone",
                        "Player",           "Status",         "Pad: Fire",     "Pad: Reload",
                        "Pad: Start",       "Pad: Pause",     "Pad: Recentre", "Pad: Gyro Hold",
                        "Pad: Precise Aim", "Reset Pad"}));
  EXPECT_EQ(rowNamed(rows, "Key: Pause").help,
            "Player 1's Pause keys (two at most): click, then press a key (Esc: cancel); Esc "
            "always pauses");
  EXPECT_EQ(rowNamed(rows, "Pad: Recentre").help,
            "The buttons that put the crosshair in the middle: click, then press one on the pad "
            "(Esc: cancel)");
  EXPECT_FALSE(rowNamed(rows, "Status").activate);
}

// Players count from 0 here and from 1 on screen, so build(3) shows "Player 4" and the next page
// wraps to 0. The capture has to end first (player is -1 again), or it would still be waiting for
// a key after the page changed.
TEST_F(BindPage, ThePlayerRowStopsTheCaptureAndOpensTheNextPlayersPage) {
  const Rows rows = build(3);
  EXPECT_EQ(rowNamed(rows, "Player").value(), "Player 4");
  rowNamed(rows, "Key: Fire").activate();
  rowNamed(rows, "Player", 1).activate();
  EXPECT_EQ(capture.player, -1);
  EXPECT_EQ(rowNamed(rows, "Status").value(), "Click a row");
  EXPECT_EQ(calls, std::vector<std::string>{"page 0"});
}

TEST_F(BindPage, ACaptureShowsOnItsRowAndItsStatusIsCutToFit) {
  const Rows rows = build(1);
  rowNamed(rows, "Key: Fire").activate();
  EXPECT_EQ(capture.player, 1);
  EXPECT_EQ(rowNamed(rows, "Key: Fire").value(), "Press a key");
  EXPECT_NE(rowNamed(rows, "Key: Reload").value(), "Press a key");
  EXPECT_NE(rowNamed(rows, "Pad: Fire").value(), "Press a button");
  // "Press a key (Esc: cancel) 5s" is 28 bytes: its first 21 and a full stop.
  EXPECT_EQ(rowNamed(rows, "Status").value(), "Press a key (Esc: can.");
  EXPECT_EQ(rowNamed(rows, "Status", 1).value(), "Press a key (Esc: can.");

  // There is one capture for keys and pads together, so starting this one takes the prompt off the
  // key row.
  rowNamed(rows, "Pad: Fire").activate();
  EXPECT_EQ(rowNamed(rows, "Pad: Fire").value(), "Press a button");
  EXPECT_NE(rowNamed(rows, "Key: Fire").value(), "Press a key");
  // "Press a pad button " is already 19 bytes, so only "(E" fits before the cut at 21.
  EXPECT_EQ(rowNamed(rows, "Status").value(), "Press a pad button (E.");

  // Another player's capture shows on none of this page's rows.
  capture.start(2, 4, false, 0);
  EXPECT_NE(rowNamed(rows, "Key: Fire").value(), "Press a key");
  // The status is not tied to the page's player: this message comes from a capture for player
  // index 2 and shows on the page of index 1.
  capture.cancel("Cancelled");
  EXPECT_EQ(rowNamed(rows, "Status").value(), "Cancelled");
}

TEST_F(BindPage, KeyRowsListTheirKeysAndMarkAKeyAnotherActionHolds) {
  // The default keys are cleared first, so that only the three bindings set below can clash.
  for (auto& player : config.keyBinds) player = KeyBinds{};
  config.keyBinds[0].keys[4] = {kF, 0};  // player 1 Fire: F
  config.keyBinds[0].keys[5] = {0, kG};  // player 1 Reload: G in the second slot
  config.keyBinds[2].keys[6] = {kG, 0};  // player 3 Start: G
  const Rows rows = build(0);
  EXPECT_EQ(rowNamed(rows, "Key: Aim Up").value(), "-");
  EXPECT_EQ(rowNamed(rows, "Key: Fire").value(), "F");
  // The mark comes from player 3's Start, so clashes are looked for across players. The empty
  // first slot (0) leaves no gap in the text.
  EXPECT_EQ(rowNamed(rows, "Key: Reload").value(), "! G");
  EXPECT_EQ(rowNamed(rows, "Reset Keys").value(), "Reset");
  rowNamed(rows, "Reset Keys").activate();
  EXPECT_EQ(config.keyBinds[0], defaultKeys(0));
  EXPECT_EQ(rowNamed(rows, "Reset Keys").value(), "Defaults");
  EXPECT_EQ(rowNamed(rows, "Status").value(), "P1 keys: defaults");
  EXPECT_EQ(calls, std::vector<std::string>{"commit"});
}

TEST_F(BindPage, PadRowsShowTheStylesBindingsUntilChangedAndMarkASharedButton) {
  const Rows rows = build(0);
  EXPECT_EQ(rowNamed(rows, "Reset Pad").value(), "Auto");
  EXPECT_EQ(rowNamed(rows, "Pad: Fire").value(), "! " + padList(1u << 3, 0));
  EXPECT_EQ(rowNamed(rows, "Pad: Reload").value(), padList(1u << 1, 0));
  EXPECT_EQ(rowNamed(rows, "Pad: Recentre").value(), "-");

  config.padBinds[0].custom = true;
  // The first and the seventh entries, Fire and Precise Aim, share bit 2; the mark is now worked
  // out from the player's own masks.
  config.padBinds[0].masks = {1u << 2, 0, 0, 0, 0, 0, 1u << 2};
  int styleAsked = -1;
  hooks.padPromptStyle = [&styleAsked](int p) {
    styleAsked = p;
    return 4;
  };
  const Rows own = build(0);
  EXPECT_EQ(rowNamed(own, "Pad: Fire").value(), "! " + padList(1u << 2, 4));
  EXPECT_EQ(styleAsked, 0);
  EXPECT_EQ(rowNamed(own, "Reset Pad").value(), "Reset");
  rowNamed(own, "Reset Pad").activate();
  EXPECT_FALSE(config.padBinds[0].custom);
  EXPECT_EQ(rowNamed(own, "Status").value(), "P1 pad: Auto");
  // The commit comes before the pads are configured again. A reset of keys alone, as tested above,
  // makes only the commit.
  EXPECT_EQ(calls, (std::vector<std::string>{"commit", "pads"}));

  // The reset above cleared custom, so Fire depends on this hook again and has nothing to list
  // without it.
  hooks.defaultBinds = nullptr;  // no style bindings to show
  EXPECT_EQ(rowNamed(build(0), "Pad: Fire").value(), "-");
}

TEST_F(BindPage, ResetEveryoneRestoresEveryPlayersKeysAndPads) {
  // Every player is moved off the defaults first, so a reset that reached only the page's own
  // player, index 2, would fail.
  for (int q = 0; q < 4; ++q) {
    config.keyBinds[q] = KeyBinds{};
    config.padBinds[q].custom = true;
  }
  const Rows rows = build(2);
  rowNamed(rows, "Reset Everyone").activate();
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(config.keyBinds[q], defaultKeys(q)) << q;
    EXPECT_FALSE(config.padBinds[q].custom) << q;
    EXPECT_EQ(rowNamed(build(q), "Reset Pad").value(), "Auto") << q;
  }
  EXPECT_EQ(rowNamed(rows, "Status").value(), "Everyone: defaults");
  // One commit and one pad update cover all four players.
  EXPECT_EQ(calls, (std::vector<std::string>{"commit", "pads"}));
}

// Words are matched with their case, so "Dead" gets the general text, as does a null pointer.
TEST(PadFieldHelp, AWordsHelpOrTheGeneralOne) {
  EXPECT_STREQ(padFieldHelp("dead"), "The sticks' dead zone in the middle");
  EXPECT_STREQ(padFieldHelp("rumblereload"), "Vibration when you reload");
  EXPECT_STREQ(padFieldHelp("Dead"), "A controller setting (click: the next value)");
  EXPECT_STREQ(padFieldHelp(nullptr), "A controller setting (click: the next value)");
}

}  // namespace
}  // namespace vesk::game

// The input test's second game after its first stretch: the start checks,
// the window edges with touch, pen and mouse, the shot flash with the
// light-gun aids drawn for real, and the case counts.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "game/input/light_gun_settings.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/input_test/input_test_aids.h"
#include "tests/src/input_test_fixture.h"

namespace {

using vesk::kStageClassicMenus;
using vesk::kStageSecondGame;
using L = vesk::port::A;

struct InputTestLater : vesk::test::InputTestFixture {};

bool startsWithOk(const std::string& line) { return line.rfind("ok   frame", 0) == 0; }

TEST_F(InputTestLater, TheSecondGamesFirstPassFindsWhatTheEarlierScenariosLeftBehind) {
  struct Case {
    const char* name;
    int chapter, bossId, pcMode;
    bool relative, p2Away;
    std::vector<bool> ok;  // cursor, P2, chapter, PC Mode
  };
  const std::vector<Case> cases = {
      {"clean", 0, 0, 0, false, false, {true, true, true, true}},
      {"relative mouse, P2 off the middle", 0, 0, 0, true, true, {false, false, true, true}},
      {"chapter 3", 2, 0, 0, false, false, {true, true, false, true}},
      {"a boss phase of 2 with chapter 1", 0, 2, 0, false, false, {true, true, false, true}},
      {"phase 7 is outside Boss Mode's", 0, 7, 0, false, false, {true, true, true, true}},
      {"PC Mode left on", 0, 0, 1, false, false, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    begin(kStageClassicMenus, -1);
    loop->relativeMouse = c.relative;
    loop->guns[1] = {c.p2Away ? 10.0f : 320.0f, 240.0f};
    board.mem.set8(L::kChapter, std::uint8_t(c.chapter));
    board.rt.bossMode.id = c.bossId;
    board.logic.pcMode = c.pcMode;
    test.step(vesk::kPointGameInput, board.rt, 640, 480);
    EXPECT_EQ(test.t.stage, kStageSecondGame);
    EXPECT_EQ(test.t.frame, 300);
    const std::vector<std::string> texts = {"desktop cursor mode", "P2 in the middle", "Arcade after a Boss Mode",
                                            "not the PC Mode"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::vector<std::string> got = linesWith(texts[i]);
      ASSERT_EQ(got.size(), 1u) << texts[i];
      EXPECT_EQ(startsWithOk(got[0]), c.ok[i]) << got[0];
    }
    EXPECT_EQ(linesWith("Chapter 1, no boss mode (chapter " + std::to_string(c.chapter + 1) + ", boss mode " +
                        std::to_string(c.bossId) + ")")
                  .size(),
              1u);
  }
}

TEST_F(InputTestLater, KeyMInPlayMustLeaveTheMusicSettingAsItWasAFrameBefore) {
  begin(kStageSecondGame, 326);
  s->settings.music = 0;
  const std::vector<SDL_Event> sent = frame(640, 480);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].type, SDL_EVENT_KEY_DOWN);
  EXPECT_EQ(sent[0].key.scancode, SDL_SCANCODE_M);
  EXPECT_EQ(sent[1].type, SDL_EVENT_KEY_UP);
  s->settings.music = 1;  // what a key handler that toggled the music would leave
  frame(640, 480);
  const std::vector<std::string> got = linesWith("key M in play");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "FAIL frame 328: key M in play: the music unchanged (launcher only)");
}

// The block of the first window size, 2736 x 1824, in a window that stays
// 640 x 480: the size check fails, the edge triggers are scripted all the
// same and judged by the picture mode.
TEST_F(InputTestLater, EdgeTriggersLandByInputKindAndPictureMode) {
  for (const int aspect : {0, 1}) {
    SCOPED_TRACE(aspect);
    begin(kStageSecondGame, 1201);
    s->settings.aspect = aspect;
    const bool wide = aspect == 0;
    std::vector<std::vector<SDL_Event>> sent;
    // Every trigger does what the picture mode wants of it, except the
    // touch at the top edge, which reloads: its check must fail.
    for (int r = 0; r < 60; ++r) {
      sent.push_back(frame(640, 480, [&] {
        if (r % 6 != 0 || r == 0) return;
        const int k = r / 6 - 1;
        const bool shot = k == 0 || k == 1 || k == 4 ? wide : k == 3 || k == 6;
        if (shot)
          ++board.rt.shotsOnScreen[0];
        else
          ++board.rt.shotsOffScreen[0];
      }));
      if (r == 1) ++board.rt.shotsOffScreen[0];  // the right button's reload
    }
    EXPECT_TRUE(test.t.later.edgeSeries);
    EXPECT_EQ(test.t.first.wantW, 2736);
    EXPECT_EQ(linesWith("FAIL frame 1208: edges: window 640x480 (pixels 0x0), wanted 2736x1824").size(), 1u);

    // r = 6: touch on the left edge pixel; r = 48: fingers only; r = 54: the pen's barrel.
    const auto mice = [](const std::vector<SDL_Event>& evs) {
      std::vector<std::string> out;
      for (const SDL_Event& e : evs) {
        if (e.type == SDL_EVENT_MOUSE_MOTION)
          out.push_back("move " + std::to_string(e.motion.which == SDL_TOUCH_MOUSEID) +
                        std::to_string(e.motion.which == SDL_PEN_MOUSEID) + " " + std::to_string(int(e.motion.x)) +
                        "," + std::to_string(int(e.motion.y)));
        else if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN)
          out.push_back("down " + std::to_string(e.button.button));
        else if (e.type == SDL_EVENT_FINGER_DOWN || e.type == SDL_EVENT_FINGER_UP)
          out.push_back(std::string(e.type == SDL_EVENT_FINGER_DOWN ? "finger down " : "finger up ") +
                        std::to_string(e.tfinger.fingerID));
      }
      return out;
    };
    EXPECT_EQ(mice(sent[1]), (std::vector<std::string>{"down 3"}));
    EXPECT_EQ(mice(sent[6]), (std::vector<std::string>{"move 10 0,240", "down 1"}));
    EXPECT_EQ(mice(sent[12]), (std::vector<std::string>{"move 10 639,479", "down 1"}));
    EXPECT_EQ(mice(sent[36]), (std::vector<std::string>{"move 00 320,0", "down 1"}));
    EXPECT_EQ(mice(sent[42]), (std::vector<std::string>{"move 00 320,1", "down 1"}));
    EXPECT_EQ(mice(sent[48]),
              (std::vector<std::string>{"finger down 1", "finger down 2", "finger up 2", "finger up 1"}));
    EXPECT_EQ(mice(sent[54]), (std::vector<std::string>{"move 01 320,240", "down 2"}));

    const std::string suffix = wide ? " (640x480, widescreen)" : " (640x480, 4:3)";
    const std::string left = std::string("touch on the window's left edge pixel: ") +
                             (wide ? "a shot (the widescreen picture reaches the window's edge)"
                                   : "reload (the 4:3 bar)") +
                             suffix;
    ASSERT_EQ(linesWith(left).size(), 1u);
    EXPECT_TRUE(startsWithOk(linesWith(left)[0])) << linesWith(left)[0];
    ASSERT_EQ(linesWith("touch on the top edge pixel: a shot").size(), 1u);
    EXPECT_FALSE(startsWithOk(linesWith("touch on the top edge pixel: a shot")[0]));
    EXPECT_EQ(linesWith("pen's barrel button = reload" + suffix + ": shots 0/0 reloads 1/0").size(), 1u);
    // While the series runs the count checks write no reload-sound line;
    // the block's own line counts the reloads (r = 1 and the five or eight
    // of the script, the failing top-edge touch among them).
    EXPECT_TRUE(linesWith("the reload sound 0 time(s), wanted").empty());
    const std::string sound = "edges (640x480): the reload sound 0 time(s) for " + std::to_string(wide ? 5 : 8) +
                              " reloads (P1 in play: 0)";
    ASSERT_EQ(linesWith(sound).size(), 1u) << lines().back();
    EXPECT_TRUE(startsWithOk(linesWith(sound)[0]));
  }
}

TEST_F(InputTestLater, AtTheSeriesEndTheCountsCheckTheReloadSoundAgain) {
  begin(kStageSecondGame, 1441);
  test.t.later.edgeSeries = true;
  frame(640, 480);
  EXPECT_FALSE(test.t.later.edgeSeries);
}

// The loop's flash of a light gun's shot, as the game pass runs it once a
// game frame with the clicks of the frame: the series' wanted states are
// the real flash's, and the aids are drawn offscreen by the game's own
// drawing.
TEST_F(InputTestLater, TheShotFlashSeriesFollowsTheLoopsFlashAndTheAidsAreDrawnForReal) {
  begin(kStageSecondGame, 1442);
  s->settings.gunflash = 1;
  board.mem.set8(L::kShotState, 2);
  for (int f = 1443; f <= 1451; ++f) {
    test.step(vesk::kPointGameInput, board.rt, 320, 240);
    if (f == 1443) {
      EXPECT_EQ(s->settings.gunflash, 2) << "forced on";
    }
    bool shot = false;
    for (const SDL_Event& e : events()) shot = shot || e.type == SDL_EVENT_MOUSE_BUTTON_DOWN;
    EXPECT_EQ(shot, f == 1444 || f == 1445 || f == 1449) << f;
    loop->flash.frame(shot && vesk::game::gunFlashOn(s->settings));
    test.step(vesk::kPointGameChecks, board.rt, 320, 240);
  }
  EXPECT_EQ(s->settings.gunflash, 1) << "put back";
  const std::vector<std::string> flash = linesWith("shot flash: frame +");
  ASSERT_EQ(flash.size(), 7u);
  for (const std::string& line : flash) EXPECT_TRUE(startsWithOk(line)) << line;
  EXPECT_EQ(flash[4], "ok   frame 1448: shot flash: frame +4: not (left 0), wanted not (left 0); gun_flash_phase 2");
  const std::vector<std::string> white = linesWith("shot flash: the whole window white");
  ASSERT_EQ(white.size(), 1u);
  EXPECT_TRUE(startsWithOk(white[0])) << white[0];
  const std::vector<std::string> border = linesWith("Sinden border (Auto): ");
  ASSERT_EQ(border.size(), 1u);
  EXPECT_EQ(border[0].substr(border[0].find("Sinden")),
            "Sinden border (Auto): 5 px white at the edges (left FFFFFF top FFFFFF), the middle untouched (000000)");
  const std::vector<std::string> byType = linesWith("light gun aids by type: ");
  ASSERT_EQ(byType.size(), 1u);
  EXPECT_EQ(byType[0].substr(byType[0].find("light")),
            "light gun aids by type: CRT flash ok, IR none ok, Sinden border ok, no gun none ok, On / Thick ok, "
            "Off / Off ok");
}

TEST_F(InputTestLater, AFlashThatStartsLateFailsWithTheValuesSeen) {
  begin(kStageSecondGame, 1443);
  board.mem.set8(L::kShotState, 0);
  frame(320, 240);  // no flash started at 1444
  EXPECT_EQ(lines().back(),
            "FAIL frame 1444: shot flash: frame +0: not (left 0), wanted white (left 3); gun_flash_phase 0");
}

TEST_F(InputTestLater, TheCaseCountsWantEveryPadAndBindingCase) {
  begin(kStageSecondGame, 1169);
  test.t.later.padCases = 114;
  frame(640, 480);
  EXPECT_EQ(linesWith("pad-case checks ran"), (std::vector<std::string>{"ok   frame 1170: pads: 114 of 114 pad-case checks ran"}));
  test.t.frame = 1199;
  test.t.later.bindCases = 63;
  frame(640, 480);
  EXPECT_EQ(linesWith("binding-case checks ran"),
            (std::vector<std::string>{"FAIL frame 1200: bindings: 63 of 64 binding-case checks ran"}));
}

// The settings walk of the aids on a copy of the live settings: a third
// player's light gun keeps Auto on where the check wants no gun at all.
TEST(InputTestAids, TheAidsBySettingsNameTheCaseThatWentWrong) {
  vesk::game::LaunchConfig live;
  EXPECT_TRUE(vesk::aidsByType(live, 480, vesk::sindenAutoBorder(live, 480)).ok);
  live.players = 3;
  live.p3input = 3;
  const vesk::AidCheck c = vesk::aidsByType(live, 480, vesk::sindenAutoBorder(live, 480));
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.text,
            "light gun aids by type: CRT flash ok, IR none ok, Sinden border ok, no gun none WRONG, On / Thick ok, "
            "Off / Off ok");
  // A thick border no wider than the Auto one is wrong too.
  vesk::game::LaunchConfig plain;
  EXPECT_FALSE(vesk::aidsByType(plain, 480, 1000).ok);
}

TEST(InputTestAids, APixelOutsideThePictureReadsAsDead) {
  const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(vesk::aidPixel(rgb, 2, 1, 1, 0), 0x040506u);
  EXPECT_EQ(vesk::aidPixel(rgb, 2, 1, 2, 0), 0xDEADu);
  EXPECT_EQ(vesk::aidPixel(rgb, 2, 1, 0, -1), 0xDEADu);
}

}  // namespace

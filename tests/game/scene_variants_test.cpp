// The four-player cut scenes' placement variants: the built-in definitions,
// the seat texts, the scene picks with their default letters, and the
// developer's definitions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "game/runtime/scene_variants.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::kVariants;
using vesk::game::parseSeat;
using vesk::game::SeatPlan;
using vesk::test::RuntimeBoard;

// parseSeat skips words and keys it does not know, so a misspelled token in the table would raise
// no error there. This test splits the texts itself and holds each token against its own two
// lists; a new word or key has to be added here too.
TEST(SceneVariants, TheBuiltInDefinitions) {
  std::map<char, int> perLetter;
  std::set<std::pair<int, int>> seen;
  const std::set<std::string> words{"off", "fix", "mirror"};
  const std::set<std::string> keys{"src", "delay", "hold", "from", "until", "cam", "out", "up",
                                    "away", "yaw", "gap", "hide", "wx", "wz"};
  for (const auto& v : kVariants) {
    SCOPED_TRACE(std::to_string(v.scene) + static_cast<char>(v.letter) + " " + v.text);
    perLetter[static_cast<char>(v.letter)] += 1;
    EXPECT_TRUE(seen.insert({v.scene, v.letter}).second) << "twice";
    const std::string text = v.text;
    const std::size_t bar = text.find('|');
    ASSERT_NE(bar, std::string::npos);
    EXPECT_EQ(text.find('|', bar + 1), std::string::npos);
    // Every token is a word or a known key with a number.
    for (const std::string& seat : {text.substr(0, bar), text.substr(bar + 1)}) {
      std::size_t at = 0;
      // The bound is <= so that an empty seat, or one ending in a comma, still yields an empty
      // token, which then fails the word check.
      while (at <= seat.size()) {
        const std::size_t end = std::min(seat.find(',', at), seat.size());
        std::string token = seat.substr(at, end - at);
        token.erase(0, token.find_first_not_of(' '));
        // A blank token is already empty here: find_last_not_of gives npos, and npos + 1 wraps to
        // 0, a valid place to erase from.
        token.erase(token.find_last_not_of(' ') + 1);
        const std::size_t colon = token.find(':');
        if (colon == std::string::npos) {
          EXPECT_TRUE(words.count(token)) << token;
        } else {
          EXPECT_TRUE(keys.count(token.substr(0, colon))) << token;
          char* rest = nullptr;
          std::strtod(token.c_str() + colon + 1, &rest);
          EXPECT_EQ(*rest, 0) << token;
        }
        at = end + 1;
      }
      EXPECT_EQ(parseSeat(seat).on, seat.find("off") == std::string::npos);
    }
  }
  EXPECT_EQ(perLetter, (std::map<char, int>{{'B', 15}, {'C', 15}, {'D', 14}, {'E', 16}, {'F', 16}, {'G', 9}, {'H', 1}}));
}

TEST(SceneVariants, SeatTexts) {
  const auto plan = [](auto&& set) {
    SeatPlan p;
    p.on = true;
    set(p);
    return p;
  };
  struct Case {
    const char* text;
    SeatPlan want;
  };
  // Worked readings: off ends the reading, so the fix before it stays and the mirror after it is
  // not seen. A comma ends a hide list, and the 4 and 7 left over are unknown words. src is
  // written from 1 and kept from 0, held to 0 or 1: 0 and 1 give 0, 3.9 gives 1. Fractions are cut
  // toward zero (-3.7 to -3), and 1e30 stops at the largest int.
  const Case cases[] = {
      {"", SeatPlan{}},
      {" , ,", SeatPlan{}},
      {"fix,off,mirror", [] { SeatPlan p; p.fix = true; return p; }()},
      {"mirror", plan([](SeatPlan& p) { p.mirror = true; })},
      {"bogus,colour:red", plan([](SeatPlan&) {})},
      {"Delay:5", plan([](SeatPlan&) {})},
      {"hide:2+4+7", plan([](SeatPlan& p) { p.hide = {2, 4, 7}; })},
      {"hide:2,4,7", plan([](SeatPlan& p) { p.hide = {2}; })},
      {"wx:3", plan([](SeatPlan& p) { p.wx = 3, p.fix = true, p.world = true; })},
      {"src:0", plan([](SeatPlan& p) { p.src = 0; })},
      {"src:1", plan([](SeatPlan& p) { p.src = 0; })},
      {"src:2", plan([](SeatPlan& p) { p.src = 1; })},
      {"src:3.9", plan([](SeatPlan& p) { p.src = 1; })},
      {"delay:-5,gap:-1", plan([](SeatPlan& p) { p.delay = 0, p.gap = 0; })},
      {"hold:0,cam:-2", plan([](SeatPlan& p) { p.hold = 0, p.cam = 0; })},
      {"hold:1e30", plan([](SeatPlan& p) { p.hold = 0x7FFFFFFF; })},
      {"from:-3.7,until:12.9", plan([](SeatPlan& p) { p.from = -3, p.until = 12; })},
      {" out:-5 ,  away:7.5,up:1,yaw:180 ", plan([](SeatPlan& p) { p.out = -5, p.away = 7.5f, p.up = 1, p.yaw = 180; })},
      {"out:x", plan([](SeatPlan&) {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSeat(c.text), c.want);
  }
}

// Whether a variant applies to a scene (nothing is drawn: no seat is in play).
struct Variants : ::testing::Test {
  RuntimeBoard b;
  // The variable belongs to the process, so a definition left set would reach the tests run after
  // it.
  void TearDown() override { unsetenv("VESK_SCENE4P_DEF"); }
  bool applies(const std::string& picks, int scene) {
    b.rt.scenePicks = picks;
    b.rt.frameNumber += 1;
    return b.rt.coop4_scene_variant(scene);
  }
};

TEST_F(Variants, PicksAndDefaultLetters) {
  struct Case {
    const char* picks;
    int scene;
    bool want;
  };
  // With no pick the default decides: on for 0 and 19, off for 5, 11 and 16. The last pick for a
  // scene wins, so "11:b, 11:a" leaves 11 off. A letter without a definition (0:q) does not fall
  // back to the default, and an unreadable entry (x) is passed over.
  const Case cases[] = {
      {"", -1, false},   {"", 0, true},     {"", 11, false},         {"", 5, false},
      {"", 19, true},    {"", 16, false},   {"11:b", 11, true},      {"5:b", 5, false},
      {"11:B", 11, true}, {"11:b, 11:a", 11, false}, {"20:b,-1:b, 0:a", 0, false},
      {"0:q", 0, false}, {"x,13:e", 13, false}, {"x,14:e", 14, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picks) + " scene " + std::to_string(c.scene));
    EXPECT_EQ(applies(c.picks, c.scene), c.want);
  }
}

TEST_F(Variants, TheDevelopersDefinitionsAreReadEveryCall) {
  // Scene 5 has no built-in G definition.
  EXPECT_FALSE(applies("5:g", 5));
  setenv("VESK_SCENE4P_DEF", "5g=off|off", 1);
  EXPECT_TRUE(applies("5:g", 5));
  // The last matching entry wins, even when empty: the table then decides.
  setenv("VESK_SCENE4P_DEF", "5G=off|off; 5g=", 1);
  EXPECT_FALSE(applies("5:g", 5));
  setenv("VESK_SCENE4P_DEF", "5g=;6G=off;5Gsrc:2", 1);
  // The last 5G entry has neither equals sign nor bar and is still taken; the empty one before it
  // does not turn the variant off.
  EXPECT_TRUE(applies("5:g", 5));
  setenv("VESK_SCENE4P_DEF", "", 1);
  EXPECT_FALSE(applies("5:g", 5));
}

TEST_F(Variants, TheEnvironmentsPicksWin) {
  // The environment's picks outlive unsetenv: scene 11 has no default, so the second call in run
  // can only succeed through the remembered 11:b. They are therefore read in a child process, and
  // the threadsafe style starts the test program anew for it, free of anything an earlier test
  // made it read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    setenv("VESK_SCENE4P", "11:b", 1);
    const bool first = applies("11:a", 11);
    unsetenv("VESK_SCENE4P");
    std::_Exit(first && applies("", 11) ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

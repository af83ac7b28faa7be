// The menus' picture paths, with names from the environment and scripts
// held inside the shot folder.
#include "src/menus/menu_shots.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The leading flag decides whether the environment's name is used; without it the script's name
// is. When neither gives a name the time stamp does, and that picture goes to the shot folder even
// if another folder is set. A name with "..", an absolute path or a backslash gives no path at
// all.
TEST(MenuShots, PathsByTheirRules) {
  struct Case {
    MenuShotAsk ask;
    std::optional<std::string> path;
  } cases[] = {
      {{true, "menu.png", "", "", "/shots", "20260101_120000"}, "/shots/menu.png"},
      {{true, "menu.png", "", "/dir", "/shots", ""}, "/dir/menu.png"},
      {{false, "menu.png", "", "", "/shots", "20260101_120000"}, "/shots/vesk_menu_20260101_120000.png"},
      {{false, "", "title", "/dir", "/shots", ""}, "/dir/title.png"},
      {{false, "", "title", "", "/shots", ""}, "/shots/title.png"},
      {{true, "", "", "/dir", "/shots", "20260101_120000"}, "/shots/vesk_menu_20260101_120000.png"},
      {{true, "../menu.png", "", "", "/shots", ""}, std::nullopt},
      {{true, "/tmp/menu.png", "", "", "/shots", ""}, std::nullopt},
      {{false, "", "a\\b", "", "/shots", ""}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(menuShotPath(c.ask), c.path) << c.ask.envPng << c.ask.name;
  // Sequence folders follow the same rule: "seq" lands in the given folder if there is one, else
  // in the shot folder.
  EXPECT_EQ(menuSequenceFolder("seq", "", "/shots"), "/shots/seq");
  EXPECT_EQ(menuSequenceFolder("seq", "/dir", "/shots"), "/dir/seq");
  EXPECT_EQ(menuSequenceFolder("../seq", "", "/shots"), std::nullopt);
  EXPECT_EQ(menuSequenceFolder("/tmp/seq", "", "/shots"), std::nullopt);
}

}  // namespace
}  // namespace vesk

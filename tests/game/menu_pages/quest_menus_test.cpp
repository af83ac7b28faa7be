/*
 * Pins questMenusOn to the first character alone: "10" is on, "01" is off, and an empty or null
 * value counts as off.
 */
#include "game/menu_pages/quest_menus.h"

#include <gtest/gtest.h>

namespace vesk::game {
namespace {

TEST(QuestMenus, OnForAValueThatDoesNotBeginWithZero) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"yes", true}, {"10", true}, {"0", false}, {"01", false}, {"", false}, {nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(questMenusOn(c.value), c.on) << (c.value ? c.value : "(not set)");
}

}  // namespace
}  // namespace vesk::game

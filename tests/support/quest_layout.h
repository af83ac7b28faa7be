// Turns the menus' Quest layout on or off for one test and puts the
// process-wide flag back afterwards.
#pragma once

#include "game/menu_pages/quest_menus.h"

namespace vesk::test {

class QuestLayout {
 public:
  explicit QuestLayout(bool on) : was_(game::menuQuest) { game::menuQuest = on; }
  ~QuestLayout() { game::menuQuest = was_; }
  QuestLayout(const QuestLayout&) = delete;
  QuestLayout& operator=(const QuestLayout&) = delete;

 private:
  bool was_;
};

}  // namespace vesk::test

// What the tests of the settings pages' rows share: a settings record to
// edit, a hook record that counts the apply steps, a way to reach a setting
// by name, and the check of a row's value and forward step.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/row_named.h"

namespace vesk::game::test {

// One setting of the record, int or byte, read and written as an int.
struct Setting {
  template <class T>
  Setting(T LaunchConfig::*member)
      : set([member](LaunchConfig& c, int v) { c.*member = static_cast<T>(v); }),
        get([member](const LaunchConfig& c) { return static_cast<int>(c.*member); }) {}
  std::function<void(LaunchConfig&, int)> set;
  std::function<int(const LaunchConfig&)> get;
};

// The rows keep references to `config` and copies of `hooks`, whose
// callbacks refer to the fixture: it lives longer than the rows it builds.
struct RowsFixture : ::testing::Test {
  LaunchConfig config;
  MenuHooks hooks;
  int commits = 0;

  RowsFixture() {
    hooks.commit = [this] { ++commits; };
  }

  static std::vector<std::string> labels(const Rows& rows) {
    std::vector<std::string> out;
    for (const Frontend::Extra& r : rows) out.push_back(r.label);
    return out;
  }

  static std::string note(const Frontend::Extra& row) {
    return row.note ? row.note() : std::string();
  }

  // A stored value, what its row shows for it and what one forward step
  // stores.
  struct Step {
    const char* label;
    Setting setting;
    int stored;
    const char* shown;
    int stepped;
  };
  // Each step on a default record and rows built afresh by `build`; every
  // step applies the settings once.
  void expectSteps(std::initializer_list<Step> steps, const std::function<Rows()>& build) {
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.label) + " from " + std::to_string(s.stored));
      config = LaunchConfig();
      commits = 0;
      s.setting.set(config, s.stored);
      Rows rows = build();
      const Frontend::Extra& r = rowNamed(rows, s.label);
      EXPECT_EQ(r.value(), s.shown);
      r.activate();
      EXPECT_EQ(s.setting.get(config), s.stepped);
      EXPECT_EQ(commits, 1);
    }
  }
};

}  // namespace vesk::game::test

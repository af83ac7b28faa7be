/*
 * Checks the System page's rows and the Mods page's rows. The fixture's hooks write their names
 * into one log, so activating a row shows which hook it reached and how often. Rows built from
 * those hooks read the settings record and the hook results again at each value call, which lets a
 * test build once, step a row and read the new text. The fixture owns the record and the log, and
 * the rows must not outlive it. The Mods tests use plain local hooks instead, since their rows
 * come from a callback or from a single fallback row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/lang/language_fixture.h"
#include "tests/support/quest_layout.h"

namespace vesk::game {
namespace {

std::vector<std::string> labelsOf(const Rows& rows) {
  std::vector<std::string> labels;
  for (const Frontend::Extra& row : rows) labels.push_back(row.label);
  return labels;
}

// Hooks that log their calls.
class SystemPage : public test::LanguageTest {
 protected:
  SystemPage() {
    hooks.commit = [this] { calls.push_back("commit"); };
    hooks.openSetupFiles = [this] { calls.push_back("openSetupFiles"); };
    hooks.openWhatsNew = [this] { calls.push_back("openWhatsNew"); };
    // Besides logging, this changes the text that shortcutStatus hands back, so a test can see the
    // row follow the result.
    hooks.createShortcut = [this] {
      calls.push_back("createShortcut");
      shortcut = "Created";
    };
    hooks.shortcutStatus = [this] { return shortcut; };
    hooks.openSteamPage = [this] { calls.push_back("openSteamPage"); };
    hooks.openLanguagePage = [this] { calls.push_back("openLanguagePage"); };
  }
  // The hooks are a parameter so that a test can pass an empty set; the record is always the
  // fixture's, and the rows write to it.
  Rows built(const MenuHooks& with) {
    Rows rows;
    systemRows(rows, config, with);
    return rows;
  }
  LaunchConfig config;
  MenuHooks hooks;
  std::vector<std::string> calls;
  std::string shortcut = "Create";
};

TEST_F(SystemPage, SixRowsThatEachCallTheirHook) {
  const Rows rows = built(hooks);
  ASSERT_EQ(labelsOf(rows),
            (std::vector<std::string>{"Repair / Change Files", "Check for Updates", "What's New",
                                      "Desktop Shortcut", "Add to Steam", "Language"}));
  // In page order, since the loop below pairs entry i with row i.
  const struct {
    const char* value;
    const char* call;
    const char* help;
  } expected[] = {
      {"Setup >", "openSetupFiles",
       "The setup's Game files page: check or change your arcade ROMs and PC game (an install "
       "imports them again)"},
      {"On", "commit",
       "At start-up, ask GitHub whether a newer version is out; it is installed only when you "
       "press Update. Next "
       "start"},
      {"Open >", "openWhatsNew", "The changes in this version (CHANGELOG.txt)"},
      {"Create", "createShortcut",
       "Put a shortcut to the game on the desktop (and the Start menu)"},
      {"Pictures >", "openSteamPage",
       "Add the game to Steam with its pictures (pick them on the next page; Steam closed)"},
      {"English >", "openLanguagePage",
       "The menus' language: each one in its own script with a line of it (files in data\\lang). "
       "F5 reloads it"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Frontend::Extra& row = rows[i];
    // The value is read before the step, because activating Check for Updates turns its "On" into
    // "Off".
    EXPECT_EQ(row.value(), expected[i].value) << row.label;
    EXPECT_EQ(row.help, expected[i].help) << row.label;
    EXPECT_TRUE(row.items.empty()) << row.label;
    EXPECT_FALSE(row.note) << row.label;
    EXPECT_FALSE(row.experimental) << row.label;
    EXPECT_FALSE(row.number) << row.label;
    // Emptied for each row, so the comparison also fails when a row calls more than its one hook.
    calls.clear();
    row.activate();
    EXPECT_EQ(calls, std::vector<std::string>{expected[i].call}) << row.label;
  }
}

TEST_F(SystemPage, CheckForUpdatesFlipsTheSettingAndCommits) {
  const Rows rows = built(hooks);
  const Frontend::Extra& row = rows[1];
  // The setting starts at 1, so two steps go 1, 0, 1 with one commit for each.
  row.activate();
  EXPECT_EQ(config.updatecheck, 0);
  EXPECT_EQ(row.value(), "Off");
  row.activate();
  EXPECT_EQ(config.updatecheck, 1);
  EXPECT_EQ(row.value(), "On");
  EXPECT_EQ(calls, (std::vector<std::string>{"commit", "commit"}));
}

TEST_F(SystemPage, DesktopShortcutShowsTheSessionsResult) {
  const Rows rows = built(hooks);
  const Frontend::Extra& row = rows[3];
  EXPECT_EQ(row.value(), "Create");
  // The same row object changes its text without a rebuild, as it asks the status hook on each
  // read.
  row.activate();
  EXPECT_EQ(row.value(), "Created");  // the session's text, not a page text
}

TEST_F(SystemPage, LanguageShowsTheActiveLanguagesOwnName) {
  // The row takes lang.name, the language's own word, and not lang.english. The language is in use
  // before the page is built.
  use("de", "lang.name = Deutsch\nlang.english = German\n");
  EXPECT_EQ(built(hooks)[5].value(), "Deutsch >");
}

TEST_F(SystemPage, WithoutHooksTheRowsDoNothing) {
  const Rows rows = built(MenuHooks{});
  // Without a status hook the text falls back to "Create".
  EXPECT_EQ(rows[3].value(), "Create");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Row 1 is kept apart because it edits the record itself; the other five depend on a hook and
    // must cope with an empty one.
    if (i != 1) rows[i].activate();
  }
  rows[1].activate();  // the setting still changes
  EXPECT_EQ(config.updatecheck, 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SystemPage, QuestLayoutKeepsWhatsNewAndLanguage) {
  const test::QuestLayout layout(true);
  Rows rows = built(hooks);
  questRows(rows);
  EXPECT_EQ(labelsOf(rows), (std::vector<std::string>{"What's New", "Language"}));
}

TEST(ModsPage, TheModsPageHookSuppliesTheRows) {
  LaunchConfig config;
  MenuHooks hooks;
  Rows mods(2);
  mods[0].label = "Rag Dolls";
  mods[1].label = "HD Textures";
  // Returns a copy of the list as it is at the call, so emptying mods below shows up at the next
  // build.
  hooks.modRows = [&mods] { return mods; };
  Rows rows;
  modsRows(rows, config, hooks);
  EXPECT_EQ(labelsOf(rows), (std::vector<std::string>{"Rag Dolls", "HD Textures"}));

  mods.clear();
  rows.clear();
  modsRows(rows, config, hooks);
  // A hook that returns no rows leaves the page empty; the "No mods found" row belongs to the case
  // of a missing hook.
  EXPECT_TRUE(rows.empty());
}

TEST(ModsPage, WithoutTheHookOneRowTellsWhereModsGo) {
  LaunchConfig config;
  Rows rows;
  modsRows(rows, config, MenuHooks{});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].label, "No mods found");
  EXPECT_EQ(rows[0].value(), "data\\mods");
  EXPECT_EQ(rows[0].help, "Mods go in the data\\mods folder; how to make one: docs/modding.md");
  // With no step to run, the row is information and rowState reports it as not usable.
  EXPECT_FALSE(rows[0].activate);
  EXPECT_FALSE(rowState(rows[0]).usable);
}

}  // namespace
}  // namespace vesk::game

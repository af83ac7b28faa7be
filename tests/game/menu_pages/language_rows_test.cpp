/*
 * Checks the rows of the language page: their labels, help and live values, what picking one does,
 * and the extra note shown in Spanish. The fixture installs small language files and hooks that
 * log their calls, then each test builds rows with menuLanguageRows and reads or activates them.
 * Labels and help are fixed when the rows are built, while values are worked out on each read from
 * the language in use. The language in use is global state shared through lang, so a test that
 * switches it changes what rows already built report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

const std::string kHebrew = "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA";  // Ivrit
// Goes before a right-to-left name in a left-to-right menu; in a right-to-left menu the name
// stands without it.
const std::string kMark = "\xE2\x80\x8E";

// English, German (a sample with a sample line), Hebrew (right to left) and
// a language whose English name is its own.
class LanguagePage : public test::LanguageTest {
 protected:
  LanguagePage() {
    root.lang("de",
              "lang.name = Deutsch\nlang.english = German\nlang.sample = 1\n"
              "Difficulty, lives, volumes and all settings = Schwierigkeit, Leben\n"
              "Current = Aktuell\nSample = Probe\n");
    root.lang("he", "lang.name = " + kHebrew + "\nlang.english = Hebrew\nlang.rtl = 1\na = b\n");
    root.lang("xx", "lang.name = Esperanto\nlang.english = Esperanto\n");
    hooks.commit = [this] { calls.push_back("commit"); };
    // Logs the code in force at the moment of the call, so the log shows whether the language had
    // already switched when the hook ran.
    hooks.languageChanged = [this] { calls.push_back("languageChanged:" + lang::code()); };
    hooks.openLanguagePage = [this] { calls.push_back("openLanguagePage"); };
  }
  LaunchConfig config;
  MenuHooks hooks;
  std::vector<std::string> calls;
};

TEST_F(LanguagePage, EachLanguageIsLabelledInItsOwnScriptWithItsEnglishNameBeside) {
  // Four rows: English, for which the constructor adds no file, and the three languages it does
  // add.
  const Rows rows = menuLanguageRows(config, hooks);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].label, "English");
  EXPECT_EQ(rows[1].label, "Deutsch (German)");
  EXPECT_EQ(rows[2].label, kMark + kHebrew + " (Hebrew)");  // in a left-to-right menu
  EXPECT_EQ(rows[3].label, "Esperanto");                    // its English name is its own
  for (const Frontend::Extra& r : rows) EXPECT_TRUE(r.rawLabel) << r.label;
  EXPECT_EQ(rows[0].help, "Difficulty, lives, volumes and all settings");
  EXPECT_EQ(rows[1].help, "Schwierigkeit, Leben");
  EXPECT_EQ(rows[2].help, kHebrew);  // no sample line: the own name

  // Makes Hebrew the menu's language; the same name that carried the mark above now comes without
  // it.
  use("he", "lang.name = " + kHebrew + "\nlang.english = Hebrew\nlang.rtl = 1\na = b\n");
  EXPECT_EQ(menuLanguageName(kHebrew, "Hebrew"), kHebrew + " (Hebrew)");  // a right-to-left menu
}

TEST_F(LanguagePage, TheLanguageInUseIsCurrentAndASampleSaysSoInTheMenusLanguage) {
  const Rows rows = menuLanguageRows(config, hooks);
  EXPECT_EQ(rows[0].value(), "Current");
  EXPECT_EQ(rows[1].value(), "Sample");
  EXPECT_EQ(rows[2].value(), "");
  // The rows are kept across the switch on purpose: their values must follow it without a rebuild.
  ASSERT_TRUE(lang::set("de"));
  // The values follow the language now in use, translated by the row.
  EXPECT_EQ(rows[0].value(), "");
  // Being current wins over being a sample: German has lang.sample set but shows its own word for
  // "Current", not "Probe".
  EXPECT_EQ(rows[1].value(), "Aktuell");
}

TEST_F(LanguagePage, PickingALanguageStoresItSwitchesAndRebuildsThePage) {
  const Rows rows = menuLanguageRows(config, hooks);
  rows[1].activate();
  EXPECT_EQ(config.lang, "de");
  EXPECT_EQ(lang::code(), "de");
  // The order matters: the language is switched before languageChanged runs, and the page is
  // reopened last, so that it is built in the new language.
  EXPECT_EQ(calls, (std::vector<std::string>{"languageChanged:de", "commit", "openLanguagePage"}));

  // Without hooks the language still changes.
  const Rows bare = menuLanguageRows(config, MenuHooks{});
  bare[0].activate();
  EXPECT_EQ(config.lang, "en");
  EXPECT_EQ(lang::code(), "en");
}

// A label counts when it is an installed language's own name followed by its English name in
// brackets, with or without the leading mark. The match is exact, so a different case or one
// trailing letter fails. "Esperanto (Esperanto)" passes although the page itself shortens that
// label to one name.
TEST_F(LanguagePage, RecognisesTheLabelsOfLanguagesWithAnEnglishName) {
  const struct {
    std::string text;
    bool label;
  } cases[] = {
      {"Deutsch (German)", true},
      {kHebrew + " (Hebrew)", true},
      {kMark + kHebrew + " (Hebrew)", true},
      {"Deutsch", false},               // a bare own name
      {"Esperanto (Esperanto)", true},  // the file names an English name
      {"Deutsch (german)", false},
      {kMark + "Deutsch (German)x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isMenuLanguageName(c.text), c.label) << c.text;
}

TEST_F(LanguagePage, InSpanishANoteSaysWhatTheSpanishFilesAdd) {
  use("es", "lang.name = Espa\xC3\xB1ol\nlang.english = Spanish\na = b\n");
  const std::string needCopy =
      "The Spanish voices, signs and cards need your Spanish PC copy (the setup's Extras page).";
  const std::string arcade =
      "With the arcade models PRESS START BUTTON, FREE PLAY, the reload hint, two staff roll "
      "cards and the signs in the 3D world stay in English; choose PC models for those.";
  bool voices = false;
  // Captured by reference, so each case below can switch the voices without setting the hook
  // again.
  hooks.spanishVoiceAvailable = [&voices] { return voices; };
  const struct {
    bool voices;
    int models;
    std::string note;  // empty: no note row
  } cases[] = {{false, 0, needCopy}, {false, 1, needCopy}, {true, 0, arcade}, {true, 1, ""}};
  // Missing voices decide first, whatever the models. With voices, arcade models (0) bring the
  // second note and PC models (1) bring none.
  for (const auto& c : cases) {
    voices = c.voices;
    config.models = c.models;
    const Rows rows = menuLanguageRows(config, hooks);
    const Frontend::Extra& last = rows.back();
    if (c.note.empty()) {
      // The four languages of the fixture plus Spanish; a note would be a sixth row.
      EXPECT_EQ(rows.size(), 5u) << c.models;
      continue;
    }
    EXPECT_EQ(last.label, c.note);
    EXPECT_EQ(last.help, c.note);
    // Calling an empty std::function throws, so the test stops here if the row has no note.
    ASSERT_TRUE(last.note);
    EXPECT_EQ(last.note(), c.note);  // shown disabled, the note in place of the help
    EXPECT_FALSE(last.activate);
  }
  // Voices and models still hold the last case, which gave no note, so the note returning shows
  // that a missing hook counts as no voices.
  hooks.spanishVoiceAvailable = nullptr;
  EXPECT_EQ(menuLanguageRows(config, hooks).back().label, needCopy);
}

}  // namespace
}  // namespace vesk::game

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/row_named.h"

namespace vesk::game {

namespace {

constexpr const char* kEnding = " (In a game: from the next game.)";
constexpr const char* kMods = "Mods apply when a game starts: Exit to the main menu to change them";
constexpr const char* kNotInGame = "Not in a game: Exit to the main menu to change it";
constexpr const char* kOnline = "Online: the host's settings are used in this game";

enum Has { kNothing = 0, kValue = 1, kActivate = 2, kBoth = 3 };

Frontend::Extra row(const char* label, Has has = kBoth, const char* help = "Help") {
  Frontend::Extra r;
  r.label = label;
  r.help = help;
  if (has & kValue) r.value = [] { return std::string("On"); };
  if (has & kActivate) r.activate = [] {};
  return r;
}

std::string noteOf(const Frontend::Extra& r) { return r.note ? r.note() : ""; }

// The labels of the rows whose help gained the ending, and of those that
// got a note.
struct Outcome {
  std::vector<std::string> ended;
  std::vector<std::string> noted;
};

Outcome adapted(Rows rows, const std::string& page, bool online) {
  menuInGameRows(rows, page, online);
  Outcome out;
  for (const Frontend::Extra& r : rows) {
    if (r.help.ends_with(kEnding)) out.ended.push_back(r.label);
    if (!noteOf(r).empty()) out.noted.push_back(r.label);
  }
  return out;
}

using Labels = std::vector<std::string>;

TEST(InGameRows, VideoAndAudioMarkOnlyTheNextGameRows) {
  // Frame Rate, Vsync and VRR reach the game's pacing when the settings
  // close; the menus over a paused game show their own gamma at once.
  const Rows video = {row("Models"),           row("Mixed Models"),
                      row("PC Renderer"),      row("Aspect"),
                      row("Widen 2D Screens"), row("Frame Rate"),
                      row("Vsync"),            row("VRR (G-Sync / FreeSync)"),
                      row("Game Gamma"),       row("Menu Gamma"),
                      row("Reset to Defaults", kActivate)};
  const Outcome v = adapted(video, "Video", false);
  EXPECT_EQ(v.ended, (Labels{"Models", "Mixed Models", "Aspect", "Widen 2D Screens"}));
  EXPECT_TRUE(v.noted.empty());

  const Rows audio = {row("Sound"), row("Voices"), row("Music Volume", kBoth, "The music's volume"),
                      row("Menu Song")};
  const Outcome a = adapted(audio, "Audio", true);  // not a host page: online changes nothing more
  EXPECT_EQ(a.ended, Labels{"Sound"});
  EXPECT_TRUE(a.noted.empty());
}

TEST(InGameRows, ModsPageRowsThatActAreDisabled) {
  Rows rows = {row("Rag Dolls"), row("No mods found", kValue), row("Models", kValue)};
  menuInGameRows(rows, "Mods", false);
  EXPECT_EQ(noteOf(rows[0]), kMods);
  EXPECT_FALSE(rowState(rows[0]).usable);
  EXPECT_EQ(rows[0].help, "Help");
  // Without an action there is nothing to disable, and no help ending either.
  EXPECT_FALSE(rows[1].note);
  EXPECT_EQ(rows[1].help, "Help");
  // A next-game row without an action falls through to the help ending.
  EXPECT_FALSE(rows[2].note);
  EXPECT_EQ(rows[2].help, std::string("Help") + kEnding);
}

TEST(InGameRows, ARowsOwnNoteGoesFirst) {
  std::string own = "Off while VRR is On";
  Rows rows = {row("Language")};
  rows[0].note = [&own] { return own; };
  menuInGameRows(rows, "System", false);
  EXPECT_EQ(noteOf(rows[0]), "Off while VRR is On");
  own.clear();
  EXPECT_EQ(noteOf(rows[0]), kNotInGame);
}

TEST(InGameRows, GameplayOfflineEndsTheRowsThatWaitForTheNextGame) {
  const Rows rows = {row("Blood Color"),
                     row("Chapter Retry"),
                     row("Players in Arcade"),
                     row("Lives", kActivate),
                     row("Sound Effects Volume", kBoth, "The sound effects' volume (0-100%)"),
                     row("Advanced", kBoth),
                     row("Game Speed")};
  const Outcome out = adapted(rows, "Gameplay", false);
  EXPECT_EQ(out.ended, (Labels{"Blood Color", "Players in Arcade"}));
  EXPECT_EQ(out.noted, Labels{"Game Speed"});
}

TEST(InGameRows, GameplayOnlineTakesTheHostsSettings) {
  Rows rows = {row("Blood Color"),       row("Chapter Retry"),
               row("Players in Arcade"), row("Music Volume", kBoth, "The music's volume"),
               row("Advanced"),          row("Lives", kValue),
               row("Language")};
  menuInGameRows(rows, "Gameplay", true);
  const std::string notes[] = {kOnline, kOnline, kOnline, "", "", "", kNotInGame};
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(noteOf(rows[i]), notes[i]) << rows[i].label;
  // Rows that got the online note keep their help; the ones without an
  // action go by the help-ending rule.
  EXPECT_EQ(rows[0].help, "Help");
  EXPECT_EQ(rows[2].help, "Help");
  EXPECT_EQ(rows[3].help, "The music's volume");
  EXPECT_EQ(rows[4].help, "Help");
  EXPECT_EQ(rows[5].help, std::string("Help") + kEnding);
}

TEST(InGameRows, HostPagesAreGameplayAdvancedAndOptions) {
  const struct {
    const char* page;
    bool host;
  } cases[] = {{"Gameplay", true},  {"Advanced", true}, {"Options", true},
               {"gameplay", false}, {"Video", false},   {"Controls", false}};
  for (const auto& c : cases) {
    const Outcome out = adapted({row("Difficulty")}, c.page, true);
    EXPECT_EQ(out.noted.size(), c.host ? 1u : 0u) << c.page;
    EXPECT_TRUE(out.ended.empty()) << c.page;
    const Outcome offline = adapted({row("Difficulty")}, c.page, false);
    EXPECT_EQ(offline.ended.size(), c.host ? 1u : 0u) << c.page;
  }
}

TEST(InGameRows, LanguageCannotChangeInAGameOnAnyPageButMods) {
  for (const char* page : {"System", "Video", "Gameplay", "Options", "Language"}) {
    for (bool online : {false, true}) {
      Rows rows = {row("Language")};
      menuInGameRows(rows, page, online);
      EXPECT_EQ(noteOf(rows[0]), kNotInGame) << page << " " << online;
    }
  }
  Rows rows = {row("Language")};
  menuInGameRows(rows, "Mods", false);
  EXPECT_EQ(noteOf(rows[0]), kMods);
}

TEST(InGameRows, ApplyingAgainChangesNothingMore) {
  Rows rows = {row("Models", kValue), row("Check for Updates"),
               row("Aspect", kValue, "Help (In a game: from the next game.) More")};
  menuInGameRows(rows, "Video", false);
  menuInGameRows(rows, "Video", false);
  EXPECT_EQ(rows[0].help, std::string("Help") + kEnding);
  EXPECT_EQ(noteOf(rows[1]), kNotInGame);
  EXPECT_EQ(rows[2].help, "Help (In a game: from the next game.) More");
}

// How many InGameNote layers a row's note holds.
int noteDepth(const Frontend::Extra& r) {
  int depth = 0;
  for (const std::function<std::string()>* note = &r.note; const InGameNote* held = note->target<InGameNote>();
       note = &held->own)
    ++depth;
  return depth;
}

TEST(InGameRows, APageSetUpAgainAndAgainKeepsOneNoteARow) {
  LaunchConfig config;
  Rows rows = menuCategoryRows(0, config, MenuHooks{});
  int asked = 0;
  Frontend::Extra& counted = rows.emplace_back(row("Language"));
  counted.note = [&asked] {
    ++asked;
    return std::string();
  };
  for (int i = 0; i < 10'000; ++i) menuInGameRows(rows, "Video", false);
  for (const Frontend::Extra& r : rows)
    EXPECT_EQ(noteDepth(r), r.label == "Language" ? 1 : 0) << r.label;
  EXPECT_EQ(noteOf(rows.back()), kNotInGame);
  EXPECT_EQ(asked, 1) << "the row's own note once a call";
  const std::string& help = test::rowNamed(rows, "Models").help;
  EXPECT_TRUE(help.ends_with(kEnding));
  EXPECT_EQ(help.find(kEnding), help.size() - std::string(kEnding).size()) << "the ending once";

  // Set up for another page the rows take its message, still one note deep.
  for (int i = 0; i < 100; ++i) menuInGameRows(rows, "Mods", false);
  EXPECT_EQ(noteOf(rows.back()), kMods);
  for (const Frontend::Extra& r : rows)
    if (r.activate && !r.label.empty() && !r.rawLabel) {
      EXPECT_EQ(noteDepth(r), 1) << r.label;
      EXPECT_FALSE(rowState(r).usable) << r.label;
    }
}

TEST(InGameRows, UnlabelledAndRawRowsArePassedOverExceptAModsOwnRow) {
  // A name shown as written (a display, a language) is never one of the
  // listed labels; on the Mods page a pack's row, its name shown as
  // written, is held like every other row of the page.
  const struct {
    const char* page;
    Labels noted;
  } kCases[] = {{"Video", {}}, {"Mods", {"Language", "Models"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page);
    Rows rows = {row(""), row("Language"), row("Models")};
    rows[1].rawLabel = rows[2].rawLabel = true;
    const Outcome out = adapted(rows, c.page, false);
    EXPECT_EQ(out.noted, c.noted);
    EXPECT_EQ(out.ended, Labels{}) << "the raw Models row is no Models row";
  }
}

}  // namespace
}  // namespace vesk::game

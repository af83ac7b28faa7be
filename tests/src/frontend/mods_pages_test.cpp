// The Mods page and a pack's settings page in the session: the packs found
// anew each time the Mods category opens, every change saved and the mods
// set up again at once, and the settings page opened by exact id with its
// way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/mods/builtin_packs.h"
#include "game/mods/mod_pack.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using game::Frontend;

// The index openCategory() takes for the Mods category. rowsCategory reports the same number while
// that page is shown, and -1 while a pack's settings page is.
constexpr int kModsPage = 4;

// Builds a pack in memory only: nothing is created at its dir. defaultOn is the state a pack has
// while the saved lists do not name it, which is how hd starts on and gore starts off.
ModPack pack(const std::string& id, const std::string& name, bool defaultOn = true) {
  ModPack p;
  p.id = id;
  p.name = name;
  p.dir = "/m/" + id;
  p.defaultOn = defaultOn;
  return p;
}

struct ModsPages : test::FrontendFixture {
  // Returned by copy at each search, so a test can change it while a page is open and see the
  // change only once the packs are searched for again.
  std::vector<ModPack> found;  // what the mod search finds now
  int searches = 0;
  std::vector<std::vector<std::string>> textureSets;  // each mod set-up's texture packs

  void SetUp() override {
    FrontendFixture::SetUp();
    ModPack gore = pack("gore", "Extra Gore", false);
    gore.settings = {{"level", "Level", "mid", "", {"low", "mid", "high"}}};
    found = {pack("hd", "HD Pack"), gore};
    // The fakes go in before begin() and wiring.build(), so that no search or set-up of these
    // tests reaches real folders.
    ModParts& parts = EntryFixture::hooks.modParts;
    parts.findMods = [this](const std::vector<std::string>&) {
      ++searches;
      return found;
    };
    parts.setTexturePacks = [this](const std::vector<ModPack>& packs) {
      std::vector<std::string> ids;
      for (const ModPack& p : packs) ids.push_back(p.id);
      textureSets.push_back(ids);
    };
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
    // Building the menus may already set the mods up. Emptied here, the list holds just the
    // set-ups that a test's own row presses cause.
    textureSets.clear();
  }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const Frontend::Extra& row : f().rows) out.push_back(row.label);
    return out;
  }
  // Labels such as "  Move Up" repeat, one for each pack that can move, so nth picks among equal
  // ones from 0. It is lowered only on a row whose label matches. The reference points into
  // f().rows and lasts until the page is built again.
  const Frontend::Extra& row(const std::string& label, int nth = 0) {
    for (const Frontend::Extra& r : f().rows)
      if (r.label == label && nth-- == 0) return r;
    ADD_FAILURE() << "no row " << label;
    static const Frontend::Extra none;
    return none;
  }
};

TEST_F(ModsPages, EveryChangeSavesAndSetsTheModsUpAgain) {
  const int before = searches;
  f().openCategory(kModsPage);
  EXPECT_EQ(searches, before + 1);
  EXPECT_EQ(f().rowsTitle, "Mods");
  // The first pack has nothing above it and so no Move Up row; only a pack with settings gets a
  // Settings row.
  EXPECT_EQ(labels(), (std::vector<std::string>{"HD Pack", "Extra Gore", "  Settings", "  Move Up"}));
  row("HD Pack").activate();
  // gore was never touched: it is off by default, and the save writes it down as off beside hd.
  EXPECT_EQ(saved().modsOff, (game::LaunchConfig::Names{"hd", "gore"}));
  // One set-up with an empty pack list, not zero set-ups: the outer list has a single empty
  // element.
  EXPECT_EQ(textureSets, std::vector<std::vector<std::string>>{{}});
  row("HD Pack").activate();
  EXPECT_EQ(saved().mods, game::LaunchConfig::Names{"hd"});
  ASSERT_EQ(textureSets.size(), 2u);
  EXPECT_EQ(textureSets[1], std::vector<std::string>{"hd"});
}

TEST_F(ModsPages, ThePacksSettingsPageAndBackToThePacksFoundAnew) {
  f().openCategory(kModsPage);
  row("  Settings").activate();
  EXPECT_EQ(f().rowsTitle, "Extra Gore");
  EXPECT_EQ(f().rowsCategory, -1);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Extra Gore", "Level", "Defaults"}));
  row("Level").activate();
  // The key is the pack's id, a point and the setting's id. One press steps from the default "mid"
  // to the next choice, "high".
  EXPECT_EQ(saved().modSettings, (game::LaunchConfig::NamedTexts{{"gore.level", "high"}}));
  row("Extra Gore").activate();
  EXPECT_EQ(saved().mods, game::LaunchConfig::Names{"gore"});
  // The new level caused the first set-up and the switch the second. hd takes part in it through
  // its default, though the saved list names gore alone.
  ASSERT_EQ(textureSets.size(), 2u);
  EXPECT_EQ(textureSets[1], (std::vector<std::string>{"gore", "hd"})) << "switched on: first";

  // Added while the settings page is open, so Crisp can appear only if the way back searches
  // again.
  found.push_back(pack("crisp", "Crisp"));
  ASSERT_TRUE(f().rowsBack);
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Mods");
  EXPECT_EQ(f().rowsCategory, kModsPage);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Extra Gore", "  Settings", "HD Pack", "  Move Up",
                                                "Crisp", "  Move Up"}));
}

TEST_F(ModsPages, AnIdOnlyEqualIgnoringCaseOpensNothing) {
  f().openCategory(kModsPage);
  // Taken before the id changes: this row still asks for "gore" when it is pressed below.
  const Frontend::Extra& settings = row("  Settings");
  // The folder is spelled in capitals now; the page on screen is the old one.
  found[1].id = "GORE";
  // Called directly, this lets the session find "GORE" while f().rows, and with it the reference
  // above, stays in place.
  wiring.hooks.modRows();
  settings.activate();
  EXPECT_EQ(f().rowsTitle, "Mods");
  EXPECT_EQ(labels(), (std::vector<std::string>{"HD Pack", "Extra Gore", "  Settings", "  Move Up"}));
}

// The packs of a mods folder on disk, as the session's mod search finds them.
struct ModsFolderPages : test::FrontendFixture {
  test::TempDir root;
  void SetUp() override {
    FrontendFixture::SetUp();
    // The comma is the point of this name: a list split at commas would read it back as two packs,
    // "a" and "b".
    std::filesystem::create_directories(root.path() / "a,b");
    std::filesystem::create_directories(root.path() / "hd");
    EntryFixture::hooks.modParts.findMods = findMods;
    begin();
    s->modFolders = {root.path().string()};
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
  }
};

TEST_F(ModsFolderPages, AFolderNameTheListsCannotKeepIsShownButNotSwitched) {
  f().openCategory(kModsPage);
  // Looks the row up afresh at each call, since a press can rebuild f().rows and leave an older
  // pointer dangling. A missing label gives nullptr.
  const auto row = [this](const std::string& label) -> const Frontend::Extra* {
    for (const Frontend::Extra& r : f().rows)
      if (r.label == label) return &r;
    return nullptr;
  };
  ASSERT_NE(row("a,b"), nullptr);
  ASSERT_NE(row("hd"), nullptr);
  EXPECT_FALSE(game::rowState(*row("a,b")).usable);
  EXPECT_TRUE(game::rowState(*row("hd")).usable);
  // The press must leave both lists empty, not merely leave out this one name.
  row("a,b")->activate();
  EXPECT_TRUE(saved().mods.empty());
  EXPECT_TRUE(saved().modsOff.empty());
  row("hd")->activate();
  const game::LaunchConfig file = saved();
  EXPECT_NE(std::find(file.modsOff.begin(), file.modsOff.end(), "hd"), file.modsOff.end());
  // Switching hd saves the lists, which is when the other pack's name could slip in, whole or as
  // either half.
  for (const game::LaunchConfig::Names* list : {&file.mods, &file.modsOff})
    for (const std::string& id : *list) EXPECT_TRUE(id != "a" && id != "b" && id != "a,b") << id;
  EXPECT_EQ(row("hd")->value(), "Off");
  EXPECT_EQ(row("a,b")->value(), "On");
}

}  // namespace
}  // namespace vesk

// The Steam page over a stand-in of the Steam writer: the picture rows'
// texts and their turn through the player's files and the default, a
// chosen file gone from the folder, the default pictures written on each
// opening, and the Add row with the chosen pictures and its message.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

using game::Frontend;

struct SteamPage : test::FrontendFixture {
  // Read afresh on each question, so a test may add pictures while the page is open. A kind with
  // no entry gives an empty list.
  std::map<std::string, std::vector<std::string>> files;  // by kind
  std::vector<std::string> artFolders, defaultsFor;
  std::vector<steam::Options> added;
  void SetUp() override {
    FrontendFixture::SetUp();
    SteamServices& steam = wiring.steam;
    steam.artDir = [](const std::string& exe) { return exe + ".art"; };
    steam.artChoices = [this](const std::string& folder, const std::string& kind) {
      artFolders.push_back(folder);
      return files[kind];
    };
    steam.writeDefaultPictures = [this](const steam::Options& o, std::vector<std::string>& log) {
      defaultsFor.push_back(o.pcFolder);
      log.push_back("defaults written");
      return true;
    };
    // Reports success with a fixed message, which the Add row has to show as it stands.
    steam.addToSteam = [this](const steam::Options& o) {
      added.push_back(o);
      steam::Result r;
      r.ok = true;
      r.message = "Added (2 accounts)";
      r.lines = {"shortcut written"};
      return r;
    };
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
  }
  // The reference points into the page's rows and holds only until they are built again, so the
  // tests look a row up anew for each use.
  Frontend::Extra& row(const std::string& label) {
    for (Frontend::Extra& r : f().rows)
      if (r.label == label) return r;
    ADD_FAILURE() << "no row " << label;
    // Gives the caller something to return after the failure; it needs a page with at least one
    // row.
    return f().rows.front();
  }
  std::string value(const std::string& label) { return row(label).value(); }
  // The texts of the Cover row, clicked `clicks` times from now.
  std::vector<std::string> coverTurn(int clicks) {
    // Holds the text before the first click too, so the result has one entry more than there are
    // clicks.
    std::vector<std::string> out{value("Cover")};
    for (int i = 0; i < clicks; ++i) {
      row("Cover").activate();
      out.push_back(value("Cover"));
    }
    return out;
  }
};

TEST_F(SteamPage, OpensWithFivePicturesAndTheAddRowAndGoesBackToSystem) {
  wiring.hooks.openSteamPage();
  EXPECT_EQ(f().pageId, Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Steam");
  EXPECT_EQ(f().rowsCategory, -1);
  std::vector<std::string> labels;
  for (const Frontend::Extra& r : f().rows) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Cover", "Wide Cover", "Background", "Logo", "Icon",
                                              "Add to Steam"}));
  EXPECT_EQ(row("Logo").help,
            "The Steam Logo: the game's own picture or one "
            "from the steam art folder");
  // The default pictures are written as the page opens, for the folder of the PC files, without
  // any click.
  EXPECT_EQ(defaultsFor, (std::vector<std::string>{pc.dir}));
  wiring.hooks.openSteamPage();
  EXPECT_EQ(defaultsFor.size(), 2u);  // written again on each opening
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "System");
}

TEST_F(SteamPage, APictureRowTurnsThroughTheFilesAndBackToTheDefault) {
  wiring.hooks.openSteamPage();
  // With no files to turn through, a click stays on the default.
  EXPECT_EQ(coverTurn(1), (std::vector<std::string>{"Default", "Default"}));
  EXPECT_EQ(edited().steamart[0], "");
  // Added while the page is open: the next text already counts the three.
  files["cover"] = {"covers/a.png", "covers/b.png", "grids/c.png"};
  // Four clicks from the default pass the three files and arrive at the default again.
  EXPECT_EQ(coverTurn(4), (std::vector<std::string>{"Default (+3)", "Yours 1", "Yours 2", "Yours 3",
                                                    "Default (+3)"}));
  // One more click takes the first file. The setting stores its path within the folder, not its
  // number, and is saved at once.
  row("Cover").activate();
  EXPECT_EQ(saved().steamart[0], "covers/a.png");
  EXPECT_EQ(edited().steamart[1], "");  // the other kinds are their own
  // Each question about the choices has to name the same folder.
  for (const std::string& folder : artFolders) EXPECT_EQ(folder, artFolders.front());
}

TEST_F(SteamPage, SteamGridDBPicturesAreCountedApartFromThePlayersOwn) {
  // The two grids files differ in the case of their names and still count as one group. The third
  // file is therefore SteamGridDB 2, while mine.png is the first of the player's own.
  files["cover"] = {"covers/mine.png", "grids/steamgriddb_1.png", "grids/SteamGridDB_2.png"};
  edited().steamart[0] = "grids/SteamGridDB_2.png";
  wiring.hooks.openSteamPage();
  EXPECT_EQ(value("Cover"), "SteamGridDB 2");
  edited().steamart[0] = "covers/mine.png";
  EXPECT_EQ(value("Cover"), "Yours 1");
  // Gone from the folder: the default with the files there, then the first.
  edited().steamart[0] = "covers/gone.png";
  EXPECT_EQ(value("Cover"), "Default (+3)");
  row("Cover").activate();
  EXPECT_EQ(edited().steamart[0], "covers/mine.png");
}

TEST_F(SteamPage, AddToSteamTakesTheChosenPicturesAndShowsTheResult) {
  // The five places follow the rows: cover, banner (the Wide Cover row), hero, logo, icon. Set
  // without a commit, so the saved settings do not have them yet.
  edited().steamart = {"covers/a.png", "", "heros/h.jpg", "", "icons/i.ico"};
  wiring.hooks.openSteamPage();
  EXPECT_EQ(value("Add to Steam"), "Add");
  // Taken before the click, to show at the end that adding to Steam does not save the picture
  // choices.
  const game::LaunchConfig before = saved();
  row("Add to Steam").activate();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].pcFolder, pc.dir);
  EXPECT_FALSE(added[0].exe.empty());
  // The writer gets the pictures by kind, so the order here is the map's and not that of the rows.
  EXPECT_EQ(added[0].pictures, (std::map<std::string, std::string>{{"banner", ""},
                                                                   {"cover", "covers/a.png"},
                                                                   {"hero", "heros/h.jpg"},
                                                                   {"icon", "icons/i.ico"},
                                                                   {"logo", ""}}));
  EXPECT_EQ(value("Add to Steam"), "Added (2 accounts)");
  wiring.hooks.openSteamPage();  // kept for the session
  EXPECT_EQ(value("Add to Steam"), "Added (2 accounts)");
  EXPECT_EQ(saved().steamart, before.steamart);
}

// The plain fixture, with no Steam services put into the wiring.
struct NoSteamWriter : test::FrontendFixture {};

TEST_F(NoSteamWriter, TheSystemPageHasNoSteamPageToOpen) {
  begin();
  edited().menublood = 1;
  ASSERT_TRUE(wiring.build(*loop));
  // The hook itself stays empty, which is how the System page can tell that there is nothing to
  // open.
  EXPECT_FALSE(wiring.hooks.openSteamPage);
}

}  // namespace
}  // namespace vesk

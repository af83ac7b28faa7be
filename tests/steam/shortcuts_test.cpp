// The game's shortcut in Steam's accounts: a test run on one file, updates
// that keep what Steam and the player changed, a move of the program, the
// short name of earlier shortcuts, other games' entries, the player's own
// pictures and the composed ones under the shortcut's id, accounts with a
// damaged file, removal, and the answers when Steam is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "steam/artwork.h"
#include "steam/shortcuts.h"
#include "steam/vdf.h"
#include "tests/steam/art_pc.h"
#include "util/game_exe.h"

namespace vesk::steam {
namespace {

namespace fs = std::filesystem;

// The type numbers are those of the binary file: 0 a map, 1 a text, 2 a 32-bit number.
KV str(const std::string& key, const std::string& value) {
  KV n;
  n.type = 1;
  n.key = key;
  n.str = value;
  return n;
}
KV num(const std::string& key, std::int32_t value) {
  KV n;
  n.type = 2;
  n.key = key;
  n.i32 = value;
  return n;
}
// The type is left at its default, which is that of a map.
KV entry(const std::string& key, std::vector<KV> children) {
  KV n;
  n.key = key;
  n.children = std::move(children);
  return n;
}
// Compares the key exactly, unlike text() and field(), which ignore case, so the tests also pin
// the spelling that is written. The pointer is into the map's children and is invalid once that
// list grows.
const KV* child(const KV& map, const std::string& key) {
  for (const KV& c : map.children)
    if (c.key == key) return &c;
  return nullptr;
}
std::vector<std::string> keys(const KV& map) {
  std::vector<std::string> out;
  for (const KV& c : map.children) out.push_back(c.key);
  return out;
}

// The tests on one shortcut file share a temporary folder holding the program, the art folder, the
// shortcut file and its picture folder. No PC files are set, so the pictures found in grid come
// from the player's own files.
struct SteamShortcuts : ::testing::Test {
  test::TempDir dir;
  Options o;
  // These initialisers use dir, so dir must stay declared before them.
  std::string vdf = dir.file("config/shortcuts.vdf"), grid = dir.file("config/grid");

  void SetUp() override {
    fs::create_directories(dir.path() / "config");
    o.exe = dir.write("bin/vesk", "");
    o.artFolder = dir.file("art");
    // Setting testVdf makes the add and the removal work on this one file instead of searching
    // Steam's accounts.
    o.testVdf = vdf;
  }
  std::vector<KV> load() {
    std::vector<KV> entries;
    std::string error;
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(loadVdf(vdf, entries, error)) << error;
    return entries;
  }
  // Steam's Exe field holds the path with quotes around it, and the id is computed over that
  // quoted text, so the quotes matter in both places.
  std::string program() const { return "\"" + fs::absolute(o.exe).string() + "\""; }
  // The id depends on both path and title: a moved program or a changed name gives another id and
  // thus other picture names.
  std::uint32_t id() const { return shortcutId(program(), kTitle); }
  bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(SteamShortcuts, ATestRunMakesTheFileWithTheGamesEntry) {
  // SetUp made this folder; without it the add has to create the folder itself before writing.
  fs::remove_all(dir.path() / "config");
  const Result r = addToSteam(o);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.message, "Added: start Steam");
  const std::vector<KV> entries = load();
  ASSERT_EQ(entries.size(), 1u);
  const KV& e = entries[0];
  EXPECT_EQ(e.key, "0");
  // The whole list is compared in order, so a field added, dropped or moved fails here.
  EXPECT_EQ(keys(e), (std::vector<std::string>{"appid", "AppName", "Exe", "StartDir", "icon", "ShortcutPath",
                                               "LaunchOptions", "DevkitGameID", "FlatpakAppID", "IsHidden", "OpenVR",
                                               "Devkit", "DevkitOverrideAppID", "LastPlayTime", "AllowDesktopConfig",
                                               "AllowOverlay", "tags"}));
  // The file stores the id as a signed 32-bit value. Bit 31 is set in every shortcut id, so i32 is
  // negative and must be cast back.
  EXPECT_EQ(std::uint32_t(child(e, "appid")->i32), id());
  EXPECT_EQ(child(e, "Exe")->str, program());
  EXPECT_EQ(child(e, "StartDir")->str, "\"" + fs::absolute(o.exe).parent_path().string() + "\"");
  EXPECT_EQ(child(e, "icon")->str, "") << "no PC files and no pictures of the player's";
  EXPECT_EQ(child(e, "AllowOverlay")->i32, 1);
  EXPECT_EQ(child(e, "tags")->type, 0);
  EXPECT_TRUE(child(e, "tags")->children.empty());
  EXPECT_TRUE(has(r.lines, "added \"Dunmarrow: Ossuvane\" in " + vdf));
  EXPECT_EQ(r.lines.back(), "Done: start Steam; \"Dunmarrow: Ossuvane\" is in your Library.");
  EXPECT_EQ(r.lines.front(), "no artwork: the PC files are not set");
  // rfind with position 0 is a test for "starts with": no line may report artwork when none was
  // copied.
  for (const std::string& line : r.lines) EXPECT_NE(line.rfind("  artwork", 0), 0u) << line;
  EXPECT_FALSE(fs::exists(grid)) << "no picture written";
}

// Between two adds the test plays the part of Steam and the player: it changes fields, adds an
// unknown one and puts other games around the entry. The second add must find the entry by what it
// holds, not by its position.
TEST_F(SteamShortcuts, AnUpdateKeepsWhatSteamChangedAndOtherGamesEntries) {
  ASSERT_TRUE(addToSteam(o).ok);
  std::vector<KV> entries = load();
  // This reference is into entries, so it is used up before the insert below moves the elements.
  KV& game = entries[0];
  field(game, "LaunchOptions", 1).str = "-x";
  field(game, "AllowOverlay", 2).i32 = 0;
  field(game, "tags", 0).children = {str("0", "Shooters")};
  game.children.push_back(str("Extra", "kept"));
  // The keys 5 and 7 leave gaps on purpose; saved files number their entries from 0 without gaps.
  entries.insert(entries.begin(), entry("5", {str("AppName", "Other"), str("Exe", "\"/other\"")}));
  entries.push_back(entry("7", {str("AppName", "Third")}));
  ASSERT_TRUE(saveVdf(vdf, entries));

  const Result r = addToSteam(o);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(has(r.lines, "updated \"Dunmarrow: Ossuvane\" in " + vdf));
  entries = load();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ((std::vector<std::string>{entries[0].key, entries[1].key, entries[2].key}), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(text(entries[0], "AppName"), "Other");
  const KV& g = entries[1];
  EXPECT_EQ(text(g, "LaunchOptions"), "-x");
  EXPECT_EQ(child(g, "AllowOverlay")->i32, 0);
  EXPECT_EQ(child(g, "tags")->children.size(), 1u);
  EXPECT_EQ(text(g, "Extra"), "kept");
  // The id is written afresh on an update, unlike the fields that belong to the player.
  EXPECT_EQ(std::uint32_t(child(g, "appid")->i32), id());
  EXPECT_EQ(text(entries[2], "AppName"), "Third");
}

// The stored entry differs in both name and path, so its id changes from old to id(). Pictures are
// named by id, so the new ones get new names and the old files would stay behind unless removed.
TEST_F(SteamShortcuts, AShortNamedOrMovedShortcutIsUpdatedAndItsOldPicturesGo) {
  const std::uint32_t old = shortcutId("\"/old/vesk\"", kShortTitle);
  // The entry has no appid, so the old id can only come from its Exe and AppName. IsHidden stands
  // for a setting that must survive.
  ASSERT_TRUE(saveVdf(vdf, {entry("0", {str("AppName", kShortTitle), str("Exe", "\"/old/vesk\""), num("IsHidden", 1)}),
                            entry("1", {str("AppName", "Other")})}));
  const std::string oldCover = dir.write("config/grid/" + std::to_string(old) + "p.png", "old");
  const std::string oldIcon = dir.write("config/grid/" + std::to_string(old) + "_icon.ico", "old");
  // The stem is matched without case and the extension is written lowered: Cover.JPG becomes the
  // id with "p.jpg".
  dir.write("art/Cover.JPG", "jpeg bytes");
  dir.write("art/icon.ico", "ico bytes");
  // A .gif is not an accepted picture, so the reported count below is 2 and not 3.
  dir.write("art/hero.gif", "not taken");
  const Result r = addToSteam(o);
  ASSERT_TRUE(r.ok);
  const std::vector<KV> entries = load();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(text(entries[0], "AppName"), kTitle) << "the short name becomes the title, in its place";
  EXPECT_EQ(child(entries[0], "IsHidden")->i32, 1);
  EXPECT_EQ(text(entries[0], "Exe"), program());
  const std::string base = grid + "/" + std::to_string(id());
  EXPECT_EQ(test::readAll(base + "p.jpg"), "jpeg bytes");
  EXPECT_EQ(test::readAll(base + "_icon.ico"), "ico bytes");
  EXPECT_FALSE(fs::exists(base + "_hero.gif"));
  // With an icon copied, the entry's icon field points at the copy in the grid folder and not at
  // the art folder.
  EXPECT_EQ(text(entries[0], "icon"), base + "_icon.ico");
  EXPECT_TRUE(has(r.lines, "your own pictures from " + o.artFolder + ": 2"));
  EXPECT_TRUE(has(r.lines, "  artwork: " + base + "*"));
  EXPECT_TRUE(has(r.lines, "  removed " + oldCover));
  EXPECT_TRUE(has(r.lines, "  removed " + oldIcon));
  EXPECT_FALSE(fs::exists(oldCover));
}

// Two sources compete for a kind: a picture chosen in the options and a file named after the kind
// in the art folder. The choice goes first, and the named file is used when the chosen one is
// gone.
TEST_F(SteamShortcuts, ChosenPicturesWinAndAMissingChoiceFallsBack) {
  dir.write("art/cover.png", "stem-named");
  dir.write("art/covers/mine.png", "chosen");
  // The logo is taken from the covers folder: a choice is a path below the art folder and is not
  // tied to its kind's folder.
  o.pictures = {{"cover", "covers/gone.png"}, {"logo", "covers/mine.png"}, {"hero", ""}};
  const Result r = addToSteam(o);
  ASSERT_TRUE(r.ok);
  const std::string base = grid + "/" + std::to_string(id());
  EXPECT_TRUE(has(r.lines, "  cover: covers/gone.png is not there any more: the game's picture"));
  EXPECT_TRUE(has(r.lines, "  logo: chosen covers/mine.png"));
  // With no PC files there is no composed cover, so the picture used is the art folder's
  // cover.png.
  EXPECT_EQ(test::readAll(base + "p.png"), "stem-named");
  EXPECT_EQ(test::readAll(base + "_logo.png"), "chosen");
}

TEST_F(SteamArtwork, TheComposedPicturesGoUnderTheShortcutsId) {
  addPrograms();
  test::TempDir out;
  Options o;
  o.exe = out.write("vesk", "");
  o.pcFolder = files.dir;
  // This folder does not exist, so every picture found below was composed from the PC files.
  o.artFolder = out.file("no art");
  o.testVdf = out.file("s.vdf");
  o.testGridFolder = out.file("pictures");
  const Result r = addToSteam(o);
  ASSERT_TRUE(r.ok);
  // The id is built from o.exe directly, which works only because the temporary folder's path is
  // already absolute.
  const std::string base = o.testGridFolder + "/" + std::to_string(shortcutId("\"" + o.exe + "\"", kTitle));
  // The suffix after the id tells the kind: "p" is the cover, "_hero", "_logo" and "_icon" name
  // theirs, and no suffix is the banner.
  for (const char* file : {"p.png", ".png", "_hero.png", "_logo.png", "_icon.ico"}) EXPECT_TRUE(fs::exists(base + file)) << file;
  EXPECT_FALSE(fs::exists(base + "_icon.png")) << "the icon group is the icon";
  EXPECT_EQ(fileBytes(base + "_icon.ico"), fileBytes(files.pc.file("icon.ico")));
}

// Every picture written, the composed ones, the player's own and the art
// folder's icon: a link planted at its name or at its temporary name is
// replaced, never written through, and the file outside stays as it was.
TEST_F(SteamArtwork, APlantedLinkAtAPicturesNameLeavesTheFileOutsideUntouched) {
  addPrograms();
  // A picture is first written to its name with ".new" added and then renamed, so both names are
  // tried. "ID" is filled in for each case, since the id depends on that case's own folder.
  const struct {
    const char* planted;  // below the test's folder
    const char* written;  // the file that the add or the defaults write
  } cases[] = {
      {"pictures/ID_icon.ico", "pictures/ID_icon.ico"},     {"pictures/ID_icon.ico.new", "pictures/ID_icon.ico"},
      {"pictures/IDp.png", "pictures/IDp.png"},             {"pictures/IDp.png.new", "pictures/IDp.png"},
      {"pictures/ID_logo.png.new", "pictures/ID_logo.png"}, {"art/icons/Default.ico", "art/icons/Default.ico"},
      {"art/icons/Default.ico.new", "art/icons/Default.ico"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.planted);
    test::TempDir out;
    Options o;
    o.exe = out.write("vesk", "");
    o.pcFolder = files.dir;
    o.artFolder = out.file("art");
    o.testVdf = out.file("s.vdf");
    o.testGridFolder = out.file("pictures");
    out.write("art/covers/mine.png", "chosen");
    // The chosen cover is copied from the player's file while the other pictures are composed, so
    // both ways of writing are covered.
    o.pictures = {{"cover", "covers/mine.png"}};
    const std::string id = std::to_string(shortcutId("\"" + o.exe + "\"", kTitle));
    // A name below the test's folder, its "ID" the shortcut's id.
    const auto named = [&](std::string name) {
      // Replaces the two letters after the slash: "pictures/IDp.png" becomes the id followed by
      // "p.png". Names without "/ID", such as the default icon's, pass unchanged.
      if (const std::size_t at = name.find("/ID"); at != std::string::npos) name.replace(at + 1, 2, id);
      return out.file(name);
    };
    const std::string outside = out.write("outside/victim", "victim");
    // The link must be there before the code runs, so its folder is made here and not left to the
    // writer.
    fs::create_directories(fs::path(named(c.planted)).parent_path());
    fs::create_symlink(outside, named(c.planted));
    std::vector<std::string> lines;
    // Both writers run in every case: this one fills the art folder, the add fills the pictures
    // folder.
    ASSERT_TRUE(writeDefaultPictures(o, lines));
    ASSERT_TRUE(addToSteam(o).ok);
    EXPECT_EQ(test::readAll(outside), "victim");
    EXPECT_FALSE(fs::is_symlink(named(c.written)));
    // symlink_status looks at the name itself without following a link, so even a link to a
    // missing file would be noticed as a leftover.
    EXPECT_FALSE(fs::exists(fs::symlink_status(named(c.written) + ".new")));
    // The written file has contents of its own, so leaving the picture out altogether does not
    // pass.
    EXPECT_TRUE(fs::file_size(named(c.written)) > 0);
  }
}

// A FIFO or a folder in place of a picture the player chose or keeps in the
// art folder is refused at once: it is neither listed nor copied, and the
// game's picture takes its place.
TEST_F(SteamShortcuts, AFifoOrAFolderInPlaceOfAPictureIsRefusedWithoutWaiting) {
  fs::create_directories(dir.path() / "art" / "covers");
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so code that simply opened the file would hang the test.
  ASSERT_EQ(::mkfifo(dir.file("art/covers/pipe.png").c_str(), 0600), 0);
  fs::create_directories(dir.path() / "art" / "grids" / "folder.png");
  ASSERT_EQ(::mkfifo(dir.file("art/grids/pipe.png").c_str(), 0600), 0);
  EXPECT_TRUE(artChoices(o.artFolder, "cover").empty()) << "only regular files are offered";
  // One choice is the FIFO and the other the folder; both must end in the same line as a picture
  // that is gone.
  for (const char* chosen : {"covers/pipe.png", "grids/folder.png"}) {
    SCOPED_TRACE(chosen);
    o.pictures = {{"cover", chosen}};
    const Result r = addToSteam(o);
    EXPECT_FALSE(fs::exists(grid + "/" + std::to_string(id()) + "p.png"));
    // The temporary name is checked too: the refusal must not leave a half-made copy behind.
    EXPECT_FALSE(fs::exists(grid + "/" + std::to_string(id()) + "p.png.new"));
    EXPECT_TRUE(has(r.lines, "  cover: " + std::string(chosen) + " is not there any more: the game's picture"))
        << testing::PrintToString(r.lines);
  }
}

// Of the names below userdata only 123 is a sound account: 456 has an unreadable file, 0 is
// skipped, and abc and the file 789 are there as names that are not accounts.
TEST(SteamAccounts, EveryAccountIsChangedAndADamagedFileIsLeftAlone) {
  test::TempDir steam;
  for (const char* account : {"123", "456", "0", "abc"}) fs::create_directories(steam.path() / "userdata" / account / "config");
  steam.write("userdata/789", "a file, not an account");
  // The length is given so that the same five bytes can be compared afterwards.
  const std::string damaged = steam.write("userdata/456/config/shortcuts.vdf", std::string("\x05junk", 5));
  Options o;
  o.exe = steam.write("vesk", "");
  o.steamFolder = steam.path().string();
  const Result r = addToSteam(o);
  // One account changed is enough for success; the damaged one shows only as a line.
  EXPECT_TRUE(r.ok);
  EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "cannot read " + damaged + " (left as it is)"), r.lines.end());
  EXPECT_EQ(test::readAll(damaged), std::string("\x05junk", 5));
  EXPECT_TRUE(fs::exists(steam.path() / "userdata/123/config/shortcuts.vdf"));
  EXPECT_FALSE(fs::exists(steam.path() / "userdata/0/config/shortcuts.vdf"));

  // The damaged file is still there, and the removal succeeds through account 123 alone.
  const Result removed = removeFromSteam(o);
  EXPECT_TRUE(removed.ok);
  EXPECT_EQ(removed.message, "Removed");
}

// Two failures with different answers: the Steam folder itself is absent, or it exists but its
// userdata holds no account.
TEST(SteamAccounts, WithoutSteamOrAnAccountNothingIsDone) {
  test::TempDir steam;
  Options o;
  o.steamFolder = steam.file("absent");
  Result r = addToSteam(o);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Steam not found");
  fs::create_directories(steam.path() / "userdata");
  o.steamFolder = steam.path().string();
  r = removeFromSteam(o);
  EXPECT_EQ(r.message, "No Steam account");
  EXPECT_EQ(r.lines, std::vector<std::string>{"No Steam account found in " + o.steamFolder +
                                              "\\userdata: start Steam once and sign in."});
}

// Removal looks at every entry, under the title or the short name and with whatever path, and then
// deletes the pictures of each entry's own id.
TEST_F(SteamShortcuts, RemovalTakesEveryCopyAndThePicturesOfEachId) {
  // No shortcut file exists yet. That counts as nothing to remove, with ok false, and not as a
  // read error.
  Result r = removeFromSteam(o);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Not in Steam");
  EXPECT_EQ(r.lines, std::vector<std::string>{"\"Dunmarrow: Ossuvane\" is not in Steam: nothing to remove."});

  // Neither entry stores an appid, so the ids must be worked out from Exe and AppName, as here.
  const std::uint32_t a = shortcutId("\"/a\"", kTitle), b = shortcutId("\"/b\"", kShortTitle);
  ASSERT_TRUE(saveVdf(vdf, {entry("0", {str("Exe", "\"/a\""), str("AppName", kTitle)}), entry("1", {str("AppName", "Other")}),
                            entry("2", {str("Exe", "\"/b\""), str("AppName", kShortTitle)})}));
  const std::string pa = dir.write("config/grid/" + std::to_string(a) + "_hero.png", ""),
                    pb = dir.write("config/grid/" + std::to_string(b) + ".jpg", "");
  r = removeFromSteam(o);
  EXPECT_TRUE(r.ok);
  // The backup's name holds the time, so the first line is rebuilt from itself: only its 10
  // leading characters are really compared. The order of the lines is fixed: backup, entry,
  // pictures.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"  backup: " + r.lines[0].substr(10), "removed \"Dunmarrow: Ossuvane\" from " + vdf,
                                               "  removed " + pa, "  removed " + pb}));
  const std::vector<KV> entries = load();
  ASSERT_EQ(entries.size(), 1u);
  // The remaining entry was number 1 and is renumbered to 0.
  EXPECT_EQ(entries[0].key, "0");
  EXPECT_EQ(text(entries[0], "AppName"), "Other");
}

// On this platform the call returns false and puts the reason into output, the same string that
// otherwise takes its result.
TEST(SteamGameExe, NothingIsMadeHere) {
  std::string output;
  EXPECT_FALSE(util::makeGameExe("/package", "x", output));
  EXPECT_EQ(output, "none here (Windows only; the shortcuts start bin/vesk)");
}

}  // namespace
}  // namespace vesk::steam

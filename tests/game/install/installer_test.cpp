/*
 * Runs whole installs and uninstalls on throwaway folders and compares the files, the manifest,
 * the notes and the printed text with exact expectations. Sources writes the inputs; its options()
 * names them and its install() hands them to installGame with synthetic ROM identities and the
 * small PC table, so no real game data is needed. The manifest in vesk_install.txt links the two
 * halves: installGame writes it, and uninstallGame reads it to decide what may go. The uninstaller
 * tests therefore write manifests by hand, with climbing paths and links among the entries, and
 * check what stays on disk.
 */
#include "game/install/installer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/install/install_steps.h"
#include "game/install/manifest.h"
#include "tests/support/child_process.h"
#include "tests/support/rom_set.h"
#include "tests/support/run_tool.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvValue;
using test::TempDir;

// A small PC table whose digests are unknown: a file passes the check when
// it is of the right kind ("MZ" program, "PIFF" data).
const PcFile kRows[] = {
    {"QARNE.EXE", 0, ""},
    {"ART/STAGE1/WORLD/WORLD1.RBH", 0, ""},
    {"SOUND/GUNS.RBH", 0, ""},
    {"ART/STAGE1/CREATURE/BIGGER.VMC", 0, ""},
};
// The same four rows fill both members, so the PC copy written by Sources matches whichever of the
// two is consulted.
const PcTables kPc{kRows, kRows};

// The leading four bytes satisfy the kind check for data files, and the tag at the end gives each
// file different contents. piff("guns") is 4 + 80 + 4 = 88 bytes long.
std::string piff(const std::string& tag) { return "PIFF" + std::string(80, 'x') + tag; }

// Everything an install reads: a package, a ROM set, a PC copy with music
// and files the copy must leave out, and the player's settings.
struct Sources {
  TempDir tmp;
  test::SyntheticRomSet roms{4096};
  std::vector<ArcadeRomId> ids;
  std::string package, arcade, pc, settings;

  Sources() {
    // Size and CRC32 come from the synthetic set itself, so the import looks for exactly these
    // generated ROMs. There are 29 of them, a number that several expectations below depend on.
    for (const RomFile& r : roms.roms) ids.push_back({r.file, r.size, r.crc32});
    package = tmp.file("package");
    // These six are the program part of a copy: after an install Manifest::files must hold exactly
    // these names. A file added here changes the "6 files" note and the counts in the tests.
    for (const char* name : {"vesk_package.txt", "bin/vesk", "data/ui/logo.png", "data/arcade/readme.txt",
                             "lang/de.txt", "data/steam/readme.txt"})
      tmp.write(std::string("package/") + name, name);
    // These lie in the package but must not be copied from it. Some of the same paths do exist in
    // a finished copy, such as settings/launcher.ini and data/pc/QARNE.EXE, but there they come
    // from the player's sources. The text "left out" tells the two apart.
    for (const char* name : {"settings/launcher.ini", "screenshots/shot.png", "data/arcade/sub/readme.txt",
                             "data/arcade/rom.bin", "data/vesk.zip", "data/pc/QARNE.EXE", "vesk_install.txt",
                             "Dunmarrow Ossuvane.exe", "data/steam/art/readme.txt"})
      tmp.write(std::string("package/") + name, "left out");
    arcade = tmp.file("roms");
    roms.write(arcade, true);
    pc = tmp.file("Ossuvane PC");
    // This file and the three after it match kRows by name and by leading bytes, which makes them
    // the "4 checked" of the PC note.
    tmp.write("Ossuvane PC/QARNE.EXE", "MZ" + std::string(2000, 'e'));
    tmp.write("Ossuvane PC/ART/STAGE1/WORLD/WORLD1.RBH", piff("world"));
    tmp.write("Ossuvane PC/SOUND/GUNS.RBH", piff("guns"));
    tmp.write("Ossuvane PC/ART/STAGE1/CREATURE/BIGGER.VMC", piff("bigger"));
    tmp.write("Ossuvane PC/Music/Track02.ogg", "music two");
    // Game files without a row in kRows. They are imported all the same and make up the "4 other"
    // of the PC note; game.Pal shows that a name keeps its letter case.
    for (const char* other : {"GAME.CFG", "ART/STAGE2/SKY.RBH", "CAM/ONE.CAM", "game.Pal"})
      tmp.write(std::string("Ossuvane PC/") + other, other);
    // Names the import must pass over: a text file, copies marked .before., .BAK and .orig, a
    // program, a library and a saved game. One of them below data/pc would break the exact file
    // list of the first test.
    for (const char* skipped : {"README.TXT", "ART/A.before.RBH", "SOUND/B.BAK", "ART/TOOL.EXE", "ART/X.DLL",
                                "SAVES/slot1.sav", "SOUND/C.orig"})
      tmp.write(std::string("Ossuvane PC/") + skipped, skipped);
    // The three lines that name source folders are dropped when the settings are carried over. The
    // keys are matched by case: "Arcade=kept" is not "arcade=", so it stays, and the new copy's
    // file reads "Arcade=kept\nvolume=5\n".
    settings = tmp.write("launcher.ini", "arcade=/roms\npc=/pc\nspanishpc=/es\nArcade=kept\nvolume=5\n");
  }

  // Fills a request that succeeds as it stands. The shortcut fields keep their defaults, and a
  // test changes single fields before it passes the request to install().
  InstallOptions options(const std::string& dir) const {
    InstallOptions o;
    o.dir = dir;
    o.packageDir = package;
    o.arcade = arcade;
    o.pc = pc;
    o.settingsFile = settings;
    o.music = true;
    o.version = "v1.4.1";
    return o;
  }
  // A null steps discards the progress; otherwise every report is appended in the order it
  // arrives. The last argument carries the ROM identities and the PC table that the import checks
  // against.
  InstallResult install(const InstallOptions& o, std::vector<std::pair<float, std::string>>* steps = nullptr) const {
    return installGame(
        o, [steps](float f, const std::string& text) { if (steps) steps->emplace_back(f, text); }, {ids, &kPc});
  }
};

// Every regular file below dir, relative, '/'-separated, sorted.
std::vector<std::string> filesBelow(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code overloads end the loop on a folder that is missing or cannot be read, so such a
  // dir gives an empty list instead of an exception. Links to folders are not entered.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), dir).generic_string());
  // Directory order is unspecified, so the names are sorted before they are compared with a
  // literal list. The order is by byte value, which puts data/pc/SOUND before data/pc/game.Pal.
  std::sort(files.begin(), files.end());
  return files;
}

// Compares the whole note. Where the end of a note varies, the tests use starts_with instead.
bool hasNote(const InstallResult& r, const std::string& note) {
  return std::find(r.notes.begin(), r.notes.end(), note) != r.notes.end();
}

// Follows one copy from install through play to uninstall. The exact file lists at each stage
// catch a stray file as well as a lost one.
TEST(Installer, InstallImportUninstallLeavesOnlyThePlayersFiles) {
  Sources s;
  const std::string dest = s.tmp.file("Games/VESK Ossuvane");
  // Taken before the install, so it counts the sources alone. The comparison near the end shows
  // that neither the install nor the uninstall added or removed a file among them.
  const std::vector<std::string> sourcesBefore = filesBelow(s.tmp.path().string());
  std::vector<std::pair<float, std::string>> steps;
  const InstallResult r = s.install(s.options(dest), &steps);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.exe, dest + "/bin/vesk");

  std::vector<std::string> expected = {"bin/vesk",
                                       "data/arcade/readme.txt",
                                       "data/music/Track02.ogg",
                                       "data/pc/ART/STAGE1/CREATURE/BIGGER.VMC",
                                       "data/pc/ART/STAGE1/WORLD/WORLD1.RBH",
                                       "data/pc/ART/STAGE2/SKY.RBH",
                                       "data/pc/CAM/ONE.CAM",
                                       "data/pc/GAME.CFG",
                                       "data/pc/QARNE.EXE",
                                       "data/pc/SOUND/GUNS.RBH",
                                       "data/pc/game.Pal",
                                       "data/steam/readme.txt",
                                       "data/ui/logo.png",
                                       "lang/de.txt",
                                       "settings/launcher.ini",
                                       "vesk_install.txt",
                                       "vesk_package.txt"};
  // The ROM names come from the generated set, so they are appended here and the list is sorted
  // again to match the order of filesBelow().
  for (const RomFile& rom : s.roms.roms) expected.push_back(std::string("data/arcade/") + rom.file);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesBelow(dest), expected);
  EXPECT_EQ(test::readAll(dest + "/settings/launcher.ini"), "Arcade=kept\nvolume=5\n");
  EXPECT_EQ(test::readAll(dest + "/data/arcade/" + s.roms.roms[3].file), s.roms.contents[3]);

  const Manifest m = readManifest(dest);
  EXPECT_EQ(m.version, "v1.4.1");
  // Program files and imported data are kept in separate lists. The manifest file itself and
  // settings/launcher.ini are not among the program files, although both are in the folder.
  EXPECT_EQ(m.files, (std::vector<std::string>{"bin/vesk", "data/arcade/readme.txt", "data/steam/readme.txt",
                                               "data/ui/logo.png", "lang/de.txt", "vesk_package.txt"}));
  // 29 ROMs, 8 PC files (4 checked and 4 others) and 1 music track: 38 entries.
  EXPECT_EQ(m.data.size(), 29u + 8u + 1u);
  EXPECT_TRUE(m.shortcuts.empty());

  for (const char* note : {"program: 6 files copied to ", "arcade: 29 ROM files imported into data\\arcade",
                           "PC: 4 checked + 4 other game files imported into data\\pc",
                           "music: 1 CD track(s) imported into data\\music"}) {
    // Only the beginning is compared, because the first note goes on with text that is not fixed
    // here.
    const bool found = std::any_of(r.notes.begin(), r.notes.end(),
                                   [&](const std::string& n) { return n.starts_with(note); });
    EXPECT_TRUE(found) << note;
  }
  EXPECT_TRUE(hasNote(r, "settings: carried over from " + s.settings));
  EXPECT_TRUE(hasNote(r, "game exe: none here (Windows only; the shortcuts start bin/vesk)"));

  // The progress only goes forward and ends with "Done".
  ASSERT_FALSE(steps.empty());
  // Equal neighbours are allowed: a step may report new text without moving the fraction.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].first, steps[i - 1].first) << steps[i].second;
  EXPECT_EQ(steps.front().second, "Copying bin/vesk");
  EXPECT_EQ(steps.back(), std::make_pair(1.0f, std::string("Done")));

  // The player plays: scores in the settings, a folder of their own.
  s.tmp.write("Games/VESK Ossuvane/settings/scores.dat", "mine");
  s.tmp.write("Games/VESK Ossuvane/my mods/mod.txt", "mine too");
  // Three nested folders that hold no file and that no manifest entry names. They have to go too,
  // or the check that data is gone would fail.
  fs::create_directories(dest + "/data/pc/empty/deeper/deepest");
  testing::internal::CaptureStdout();
  // With true the uninstall runs without asking. The last argument settles what happens to the
  // settings: -1 keeps them here, while 1 deletes them in the second half of the test.
  EXPECT_EQ(uninstallGame(dest, true, -1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "uninstall: " + dest + " removed (0 file(s) after the program exits, settings kept)\n");
  EXPECT_EQ(filesBelow(dest), (std::vector<std::string>{"my mods/mod.txt", "settings/launcher.ini",
                                                        "settings/scores.dat"}));
  EXPECT_FALSE(fs::exists(dest + "/data"));
  // The three extra files are the ones listed just above: the player's mod, the carried
  // launcher.ini and the scores.
  EXPECT_EQ(filesBelow(s.tmp.path().string()).size(), sourcesBefore.size() + 3);

  // With the settings deleted too and nothing of the player's left, the
  // folder goes.
  const std::string second = s.tmp.file("Games/Second");
  ASSERT_TRUE(s.install(s.options(second)).ok);
  testing::internal::CaptureStdout();
  EXPECT_EQ(uninstallGame(second, true, 1), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("settings deleted"), std::string::npos);
  EXPECT_FALSE(fs::exists(second));
  // Removal ends at the root of the copy; the folder around it stays.
  EXPECT_TRUE(fs::exists(s.tmp.file("Games")));
}

// A refusal has to come before the first write, so after each failed case the wished folder must
// have no vesk_install.txt. The folder check works on whole path components, which is why
// "Ossuvane PC2" passes at the end although "Ossuvane PC" is a prefix of it.
TEST(Installer, RefusedBeforeAnythingIsWritten) {
  Sources s;
  s.tmp.write("a file", "in the way");
  struct Case {
    std::string dir, package, error;
  };
  // The second case differs from the first in letter case and a trailing slash and must still be
  // recognised as the PC folder. The last two have no vesk_package.txt to find: one names no
  // package folder, the other a folder that holds only ROMs.
  const std::vector<Case> cases = {
      {s.tmp.file("Ossuvane PC/copy"), s.package,
       "The new copy cannot go into the folder of your own game files (" + s.pc + "): choose another folder."},
      {s.tmp.file("OSSUVANE pc/copy/"), s.package,
       "The new copy cannot go into the folder of your own game files (" + s.pc + "): choose another folder."},
      {s.tmp.file("roms/sub"), s.package,
       "The new copy cannot go into the folder of your own game files (" + s.arcade + "): choose another folder."},
      {s.tmp.file("dest"), "",
       "This copy is not a package (no vesk_package.txt): build it with tools\\make_portable_vesk.ps1."},
      {s.tmp.file("dest"), s.tmp.file("roms"),
       "This copy is not a package (no vesk_package.txt): build it with tools\\make_portable_vesk.ps1."},
  };
  for (const Case& c : cases) {
    InstallOptions o = s.options(c.dir);
    o.packageDir = c.package;
    const InstallResult r = s.install(o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error) << c.dir;
    EXPECT_FALSE(fs::exists(fs::path(c.dir) / "vesk_install.txt")) << c.dir;
  }
  // The parent of the wished folder is a regular file, so the folder cannot be created. The reason
  // in brackets comes from the system and differs between platforms, hence the checks on the
  // beginning and the end alone.
  const InstallResult blocked = s.install(s.options(s.tmp.file("a file/dest")));
  EXPECT_TRUE(blocked.error.starts_with("Cannot make the folder " + s.tmp.file("a file/dest") + " (")) << blocked.error;
  EXPECT_TRUE(blocked.error.ends_with(").")) << blocked.error;
  // A sibling whose name only begins like the PC folder's is fine.
  EXPECT_TRUE(s.install(s.options(s.tmp.file("Ossuvane PC2"))).ok);
}

// Program files are copied in sorted order, so the failure point is known: four files come before
// lang/de.txt, and vesk_package.txt would come after it. The manifest must name those four,
// because a later uninstall can remove only what is listed.
TEST(Installer, ACopyFailureKeepsWhatWasCopiedListed) {
  Sources s;
  const std::string dest = s.tmp.file("dest");
  fs::create_directories(dest);
  // The manifest starts empty, so any name found in it afterwards was added by this install.
  ASSERT_TRUE(writeManifest(dest, Manifest{}));
  fs::create_directories(dest + "/lang/de.txt");  // a folder where a program file goes
  const InstallResult r = s.install(s.options(dest));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.starts_with("Cannot copy lang/de.txt: ")) << r.error;
  // The hint about a running game belongs to another kind of failure; a folder in the way must not
  // produce it.
  EXPECT_FALSE(r.error.ends_with("(close the game in that folder first)"));
  EXPECT_EQ(readManifest(dest).files, (std::vector<std::string>{"bin/vesk", "data/arcade/readme.txt",
                                                                 "data/steam/readme.txt", "data/ui/logo.png"}));
  EXPECT_TRUE(fs::is_regular_file(dest + "/data/ui/logo.png"));
  // The program path is handed out on success alone, even though bin/vesk was already copied.
  EXPECT_EQ(r.exe, "");
}

// The ROMs are recognised by size and CRC32, not by where they lie or what they are called. Each
// source gets a fresh destination, so ROMs imported by one case cannot help the next.
TEST(Installer, ArcadeRomsAreFoundByContent) {
  Sources s;
  // The set twice (a zip and loose files) with a decoy of a ROM's size.
  const std::string twice = s.tmp.file("twice");
  s.roms.write(twice + "/loose", false);
  // After the script, sh takes the next two arguments as $0 and $1: the folder to enter and the
  // zip to write. The zip then holds the same loose folder that lies beside it, so the source
  // "twice" offers each ROM two times.
  ASSERT_EQ(test::runTool({"sh", "-c", "cd \"$0\" && zip -q -r \"$1\" loose", twice, twice + "/Set.ZIP"}), 0);
  struct Case {
    std::string source, error;
  };
  // As long as ROM 0 but with other contents, so a check of the size alone would accept it. The
  // loop below starts at 1 and leaves the real ROM 0 out: 29 - 1 = 28 are found.
  std::string decoy(s.roms.contents[0].size(), 'd');
  s.tmp.write("partial/decoy.bin", decoy);
  for (std::size_t j = 1; j < s.roms.roms.size(); ++j) s.tmp.write("partial/" + s.roms.name(j, true), s.roms.contents[j]);
  const std::vector<Case> cases = {
      {twice + "/Set.ZIP", ""},
      {twice, ""},
      {s.tmp.file("partial"), "Only 28 of the 29 arcade ROM files were found to import."},
      {"", "Only 0 of the 29 arcade ROM files were found to import."},
      {s.tmp.file("missing"), "Only 0 of the 29 arcade ROM files were found to import."},
  };
  for (const Case& c : cases) {
    TempDir out;
    InstallOptions o = s.options((out.path() / "copy").string());
    o.arcade = c.source;
    const InstallResult r = s.install(o);
    EXPECT_EQ(r.error, c.error) << c.source;
    if (!c.error.empty()) {
      // The manifest lists what was written before the stop.
      EXPECT_EQ(readManifest(o.dir).files.size(), 6u);
      continue;
    }
    for (const RomFile& rom : s.roms.roms)
      EXPECT_TRUE(fs::is_regular_file(fs::path(o.dir) / "data/arcade" / rom.file)) << rom.file;
  }
}

// Here the package folder is also the destination, and the player's data already lies in its data
// folders. Nothing needs copying, so both manifest lists must stay empty: a listed file would
// later be removed by an uninstall, and these files were there before.
TEST(Installer, InPlaceWritesNothingOfItsOwnData) {
  Sources s;
  // A package that carries the player's data in its own data folders.
  const std::string pkg = s.package;
  // Both folders hold "left out" files from Sources. They are cleared first so that the ROMs and
  // the PC copy are the whole contents.
  fs::remove_all(pkg + "/data/arcade");
  fs::remove_all(pkg + "/data/pc");
  s.roms.write(pkg + "/data/arcade", false);
  fs::copy(s.pc, pkg + "/data/pc", fs::copy_options::recursive);
  InstallOptions o = s.options(pkg);
  // The sources lie inside the destination. That is allowed; the refusal tested above concerns a
  // destination inside a source.
  o.arcade = pkg + "/data/arcade";
  o.pc = pkg + "/data/pc";
  o.music = false;
  std::vector<std::pair<float, std::string>> steps;
  const InstallResult r = s.install(o, &steps);
  ASSERT_TRUE(r.ok) << r.error;
  const Manifest m = readManifest(pkg);
  EXPECT_TRUE(m.files.empty());
  EXPECT_TRUE(m.data.empty());
  EXPECT_FALSE(std::any_of(r.notes.begin(), r.notes.end(),
                           [](const std::string& n) { return n.starts_with("program:") || n.starts_with("settings:"); }));
  // The import has the whole range.
  EXPECT_EQ(steps.front().first, 0.0f);
  EXPECT_TRUE(steps.front().second.starts_with("Importing ")) << steps.front().second;
  // The settings of s.settings are not carried over in place, so the package's own launcher.ini
  // keeps its text.
  EXPECT_EQ(test::readAll(pkg + "/settings/launcher.ini"), "left out");
}

// The second run finds the manifest of the first and must merge with it, not append to it. An
// appended data list would have 76 entries instead of 38.
TEST(Installer, InstallingTwiceListsEachFileOnce) {
  Sources s;
  const std::string dest = s.tmp.file("dest");
  ASSERT_TRUE(s.install(s.options(dest)).ok);
  const Manifest first = readManifest(dest);
  ASSERT_TRUE(s.install(s.options(dest)).ok);
  const Manifest second = readManifest(dest);
  EXPECT_EQ(second.files, first.files);
  // A set drops repeated names, so equal sizes mean that no name is listed twice.
  EXPECT_EQ(std::set<std::string>(second.data.begin(), second.data.end()).size(), second.data.size());
  EXPECT_EQ(second.data.size(), first.data.size());
}

TEST(Installer, ShortcutsOnlyInTheSandboxHere) {
  Sources s;
  struct Case {
    bool desktop, startMenu, vr;
    const char* sandbox;
    std::size_t attempts;
  };
  // Each attempt is one shortcut in one place. Desktop and start menu with VR give 2 places x 2
  // shortcuts = 4; without VR a single place gives 1.
  const std::vector<Case> cases = {
      {true, true, false, nullptr, 0},  // no desktop or menu folder on this platform
      {true, true, true, "box", 4},
      {false, false, true, "box", 1},  // the VR shortcut alone goes to the desktop
      {true, false, false, "box", 1},
  };
  for (const Case& c : cases) {
    const std::string box = s.tmp.file("sandbox");
    ScopedEnvValue env("VESK_SETUP_SANDBOX", c.sandbox ? box.c_str() : nullptr);
    InstallOptions o = s.options(s.tmp.file("dest"));
    o.desktop = c.desktop;
    o.startMenu = c.startMenu;
    o.vr = c.vr;
    const InstallResult r = s.install(o);
    ASSERT_TRUE(r.ok) << r.error;
    // Each attempt leaves one note that begins with "shortcuts: ", so counting the notes counts
    // the attempts. The install still succeeds, and the sandbox folder is not created.
    const auto attempts = std::count_if(r.notes.begin(), r.notes.end(),
                                        [](const std::string& n) { return n.starts_with("shortcuts: "); });
    EXPECT_EQ(static_cast<std::size_t>(attempts), c.attempts);
    EXPECT_FALSE(fs::exists(box));
  }
}

TEST(Installer, PcGameFilesLeaveProgramsCopiesAndOtherFoldersOut) {
  Sources s;
  std::vector<std::string> names;
  // These are the 8 imported PC files without QARNE.EXE, which is a program and reaches the copy
  // through the checked table. The music track is absent too, since it is imported separately.
  for (const auto& [name, path] : install::pcGameFiles(s.pc)) names.push_back(name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ART/STAGE1/CREATURE/BIGGER.VMC", "ART/STAGE1/WORLD/WORLD1.RBH",
                                             "ART/STAGE2/SKY.RBH", "CAM/ONE.CAM", "GAME.CFG", "SOUND/GUNS.RBH",
                                             "game.Pal"}));
  // A member that climbs out of the folder is never taken.
  const std::string zip = s.tmp.file("evil.zip");
  // Python's zipfile stores a member under the name it is given, so the archive really contains
  // the climbing path. The one good member shows that the rest of the zip is still used.
  ASSERT_EQ(test::runTool({"python3", "-c",
                           "import sys, zipfile\n"
                           "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                           "z.writestr('QARNE.EXE', 'MZ')\n"
                           "z.writestr('art/../../outside.rbh', 'x')\n"
                           "z.writestr('art/ok.rbh', 'x')\n",
                           zip}),
            0);
  names.clear();
  for (const auto& [name, path] : install::pcGameFiles(zip)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"art/ok.rbh"}));
}

// A folder counts as an installed copy only if it has both vesk_package.txt and vesk_install.txt.
// Each of the first two folders has one of them and the third does not exist; all three give
// status 2 and the same message.
TEST(Uninstaller, RefusesWhatIsNoInstalledCopy) {
  TempDir dir;
  dir.write("portable/vesk_package.txt", "package");
  dir.write("manifest only/vesk_install.txt", "file=x\n");
  for (const std::string name : {"portable", "manifest only", "missing"}) {
    const std::string root = dir.file(name);
    testing::internal::CaptureStdout();
    EXPECT_EQ(uninstallGame(root, true, 1), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "uninstall: This is not an installed copy of Dunmarrow: Ossuvane (no vesk_install.txt in " + root +
                  "): nothing was removed. A portable copy is removed by deleting its folder.\n");
  }
  EXPECT_TRUE(fs::exists(dir.file("portable/vesk_package.txt")));
  EXPECT_TRUE(fs::exists(dir.file("manifest only/vesk_install.txt")));
}

TEST(Uninstaller, NoAnswerRemovesNothing) {
  TempDir dir;
  const std::string root = dir.file("copy");
  dir.write("copy/vesk_package.txt", "p");
  dir.write("copy/bin/vesk", "program");
  Manifest m;
  m.files = {"bin/vesk"};
  ASSERT_TRUE(writeManifest(root, m));
  // Without a display the confirmation cannot be shown: that is no.
  const int status = test::runInChild([&] {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    return uninstallGame(root, false, -1);
  });
  // Status 1 means that the question was not answered with yes. It differs from 0 for a finished
  // removal and 2 for a folder that is no installed copy.
  EXPECT_EQ(status, test::exitedWith(1));
  EXPECT_TRUE(fs::exists(root + "/bin/vesk"));
  EXPECT_TRUE(fs::exists(root + "/vesk_install.txt"));
}

TEST(Uninstaller, RemovesOnlyWhatTheManifestMayName) {
  TempDir dir;
  const std::string root = dir.file("copy");
  dir.write("copy/vesk_package.txt", "p");
  dir.write("copy/bin/vesk", "program");
  dir.write("copy/a..b.txt", "two dots in a name");
  dir.write("outside.txt", "the player's");
  dir.write("copy/data/keep.txt", "not listed");
  dir.write("elsewhere/settings/launcher.ini", "linked settings");
  dir.write("elsewhere/settings/update/new.zip", "linked update");
  // The settings folder is a link to a folder outside the copy. The uninstall below is told to
  // delete the settings, yet the files behind the link must survive.
  fs::create_directory_symlink(dir.file("elsewhere/settings"), dir.file("copy/settings"));
  dir.write("links/Dunmarrow - Ossuvane.LNK", "shortcut");
  dir.write("links/Dunmarrow - Ossuvane (VR).desktop", "shortcut");
  dir.write("links/Dunmarrow - Ossuvane.txt", "not a shortcut");
  dir.write("links/Other.lnk", "another game's");
  Manifest m;
  // Of these entries bin/vesk alone may be removed. The others climb out, contain two dots, are
  // absolute, are empty, do not exist or name a folder. "a..b.txt" would be harmless but is passed
  // over as well, because two dots anywhere in a name rule it out.
  m.files = {"bin/vesk", "../outside.txt", "a..b.txt", dir.file("outside.txt"), "", "missing.txt", "data"};
  // Shortcuts lie outside the copy, so they are judged by file name: it must be one of the game's
  // own and end in .lnk or .desktop, in any letter case. The first two qualify; the .txt file, the
  // other game's link and outside.txt stay.
  m.shortcuts = {dir.file("links/Dunmarrow - Ossuvane.LNK"), dir.file("links/Dunmarrow - Ossuvane (VR).desktop"),
                 dir.file("links/Dunmarrow - Ossuvane.txt"), dir.file("links/Other.lnk"), dir.file("outside.txt")};
  ASSERT_TRUE(writeManifest(root, m));
  testing::internal::CaptureStdout();
  EXPECT_EQ(uninstallGame(root, true, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "uninstall: " + root + " removed (0 file(s) after the program exits, settings deleted)\n");
  // The folder bin became empty with its only file and goes with it.
  EXPECT_FALSE(fs::exists(root + "/bin"));
  EXPECT_FALSE(fs::exists(root + "/vesk_install.txt"));
  EXPECT_TRUE(fs::exists(root + "/a..b.txt"));
  EXPECT_TRUE(fs::exists(root + "/data/keep.txt"));
  EXPECT_TRUE(fs::exists(dir.file("outside.txt")));
  EXPECT_TRUE(fs::exists(dir.file("elsewhere/settings/launcher.ini")));
  EXPECT_TRUE(fs::exists(dir.file("elsewhere/settings/update/new.zip")));
  EXPECT_EQ(filesBelow(dir.file("links")),
            (std::vector<std::string>{"Dunmarrow - Ossuvane.txt", "Other.lnk"}));
}

TEST(Uninstaller, AFolderLinkThatLeadsOutOfTheCopyGoesAndWhatItLeadsToStays) {
  TempDir dir;
  const std::string root = dir.file("copy");
  dir.write("copy/vesk_package.txt", "p");
  dir.write("copy/bin/vesk", "program");
  dir.write("copy/pc/GAME.CFG", "the copy's own");
  const std::string victim = dir.write("victim/arcade/maincpu.bin", "the player's");
  // The listed path data/arcade/maincpu.bin now leads through this link to the player's file. The
  // uninstall has to see where the path really ends and not trust how it is spelled.
  fs::create_directory_symlink(dir.file("victim"), dir.file("copy/data"));
  // A link that stays inside the copy leads to the copy's own file.
  fs::create_directory_symlink(root + "/pc", root + "/pcfiles");
  Manifest m;
  m.files = {"bin/vesk"};
  m.data = {"data/arcade/maincpu.bin", "pcfiles/GAME.CFG"};
  ASSERT_TRUE(writeManifest(root, m));
  testing::internal::CaptureStdout();
  EXPECT_EQ(uninstallGame(root, true, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "uninstall: " + root + " removed (0 file(s) after the program exits, settings deleted)\n");
  EXPECT_EQ(test::readAll(victim), "the player's");
  // symlink_status looks at the link itself, whereas exists() on the plain path would follow it to
  // the victim folder.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root + "/data"))) << "the link itself goes";
  EXPECT_FALSE(fs::exists(root + "/bin/vesk"));
  // pcfiles/GAME.CFG resolves to pc/GAME.CFG inside the copy, so the file is removed through the
  // link.
  EXPECT_FALSE(fs::exists(root + "/pc/GAME.CFG"));
}

TEST(Uninstaller, AListedFileThatIsALinkOutOfTheCopyGoesAsALink) {
  TempDir dir;
  const std::string root = dir.file("copy");
  dir.write("copy/vesk_package.txt", "p");
  dir.write("copy/bin/vesk", "program");
  const std::string victim = dir.write("victim/maincpu.bin", "the player's");
  fs::create_directories(root + "/data/arcade");
  // Here the last part of the path is the link, not a folder on the way. Removing the entry must
  // delete the link and leave its target alone.
  fs::create_symlink(victim, root + "/data/arcade/maincpu.bin");
  Manifest m;
  // vesk_package.txt is listed this time, so nothing unlisted is left and the root itself can go.
  m.files = {"bin/vesk", "vesk_package.txt"};
  m.data = {"data/arcade/maincpu.bin"};
  ASSERT_TRUE(writeManifest(root, m));
  testing::internal::CaptureStdout();
  EXPECT_EQ(uninstallGame(root, true, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "uninstall: " + root + " removed (0 file(s) after the program exits, settings deleted)\n");
  EXPECT_EQ(test::readAll(victim), "the player's");
  EXPECT_FALSE(fs::exists(fs::symlink_status(root))) << "the link goes, and the copy's root with it";
}

}  // namespace
}  // namespace vesk::game

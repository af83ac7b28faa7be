// The boxes' import workers: what a dropped path is turned into, the
// refusals, the folders left in the settings folder, and the box as the key
// of a run. Archives are made by zip and bsdtar, CD images by genisoimage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/launcher/launcher.h"
#include "game/launcher/launcher_unpack.h"
#include "tests/support/disc_images.h"
#include "tests/support/run_tool.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;
using test::readAll;

// Drives the launcher's three import boxes (0 arcade, 1 PC, 2 Spanish PC) with real files in a
// temporary folder. A path given to checkZone is worked on by that box's thread in workers; a test
// joins the thread and then reads a copy of the box, whose path is what was dropped and whose
// source is what was checked in the end. Unpacked archives and copied discs land in the settings
// folder under names beginning with "disc_", so the tests also look at what is left there. The
// LauncherUnpack tests at the end call the helper functions directly, with no thread.
class LauncherImportThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = dir.path() / "settings";
    fs::create_directories(settings);
    l.prefDir = settings.string() + "/";
  }
  // Runs one box to its end. Joining before zoneCopy makes the returned state the final one, and
  // leaves the thread slot unjoinable, so a later joinable() can tell whether a new run was
  // started.
  Launcher::Zone check(int zone, const std::string& path) {
    l.checkZone(zone, path);
    l.workers[zone].join();
    return l.zoneCopy(zone);
  }
  // The names in the settings folder that begin with "disc_".
  std::vector<std::string> discFolders() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(settings))
      if (e.path().filename().string().rfind("disc_", 0) == 0) out.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no fixed order.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Makes a small image with the volume label DUNMARROW and returns its path. WORLD1.RBH has 5000
  // bytes, so it spans three 2048-byte sectors and does not end on a sector boundary.
  std::string gameCd() {
    dir.write("cd/README", "read me\n");
    dir.write("cd/ART/STAGE1/WORLD1.RBH", std::string(5000, 'w'));
    return test::disc::makeIso(dir, "cd", "game.iso", {"-V", "DUNMARROW"});
  }

  // Members are destroyed in reverse order, so the launcher goes before the settings record and
  // the folder it was given.
  test::TempDir dir;
  fs::path settings;
  LaunchConfig edited;
  Launcher l{edited};
};

// The odd capitals show that the program's name is matched without regard to case. The box keeps
// showing the dropped file as its path; only the source becomes the folder, and only in boxes 1
// and 2.
TEST_F(LauncherImportThreads, TheProgramFileIsCheckedAsItsFolderInThePcBoxes) {
  const std::string exe = dir.write("game/QaRnE.ExE", "MZ");
  const std::string folder = (dir.path() / "game").string();
  const struct {
    int zone;
    std::string source;
  } cases[] = {{0, exe}, {1, folder}, {2, folder}};
  for (const auto& c : cases) {
    const Launcher::Zone z = check(c.zone, exe);
    EXPECT_EQ(z.path, exe);
    EXPECT_EQ(z.source, c.source) << c.zone;
    EXPECT_EQ(z.state, 4) << c.zone;
    EXPECT_EQ(z.progress, 0.0f);
    EXPECT_EQ(z.tracks, 0);
  }
}

TEST_F(LauncherImportThreads, ASevenZipWithNoProgramToUnpackIt) {
  test::TempDir empty;
  // PATH names just an empty folder, so no unpacking program can be found even where one is
  // installed.
  test::ScopedEnvValue path("PATH", empty.path().c_str());
  const std::string archive = dir.write("in/roms.7z", "7z\xBC\xAF\x27\x1C");
  const Launcher::Zone z = check(0, archive);
  EXPECT_EQ(z.state, 4);
  EXPECT_EQ(z.message, "roms.7z could not be unpacked");
  ASSERT_EQ(z.lines.size(), 1u);
  // rfind with position 0 can match only at the very start, which makes this a prefix test; the
  // wording after the prefix is left open.
  EXPECT_EQ(z.lines[0].rfind("No program here unpacks .7z / .rar", 0), 0u) << z.lines[0];
  // Nothing half made is left for the next run to trip over.
  EXPECT_TRUE(discFolders().empty());
}

TEST_F(LauncherImportThreads, AZipWithOneArchiveIsTakenOutAndUnpacked) {
  dir.write("src/data/GAME.DAT", std::string(300, 'r'));
  // With -C the names are stored relative to src, so the archive holds data/GAME.DAT and no
  // temporary path.
  ASSERT_EQ(test::runTool({"bsdtar", "--format", "7zip", "-cf", dir.file("pc.7z"), "-C", dir.file("src"), "data"}), 0);
  dir.write("readme.txt", "see the box\n");
  const std::string zip = dir.file("pc.zip");
  ASSERT_EQ(test::runTool({"zip", "-j", "-q", zip, dir.file("pc.7z"), dir.file("readme.txt")}), 0);
  const Launcher::Zone z = check(1, zip);
  // Two steps are seen here: the .7z is first taken out of the zip into pc_inner, then unpacked
  // into disc_pc_unpacked. The readme.txt beside it does not stop the zip from counting as a
  // wrapper around one archive.
  EXPECT_TRUE(fs::is_regular_file(settings / "pc_inner" / "pc.7z"));
  const fs::path unpacked = settings / "disc_pc_unpacked";
  EXPECT_EQ(z.source, unpacked.string());
  EXPECT_EQ(readAll(unpacked / "data" / "GAME.DAT"), std::string(300, 'r'));
  // The marker names the zip that was dropped, not the .7z found inside it.
  std::string marker = "Unpacked from ";
  marker += zip;
  marker += " by the setup (removed with the next one).\n";
  EXPECT_EQ(readAll(unpacked / "vesk_disc_copy.txt"), marker);
  EXPECT_EQ(z.state, 4);  // not a PC game, but checked as the unpacked folder
}

TEST_F(LauncherImportThreads, ZipsWithMoreThanOneThingAreCheckedWhole) {
  // A second archive or a picture is enough to keep the zip whole, unlike the readme.txt of the
  // test above. The members are never unpacked, so their contents need not be real archives.
  const std::vector<std::vector<test::ZipMember>> cases = {
      {{"a.7z", "x"}, {"b.rar", "y"}},
      {{"a.7z", "x"}, {"cover.png", "p"}},
  };
  int n = 0;
  for (const auto& members : cases) {
    std::string name = "z";
    name += std::to_string(n++);
    name += ".zip";
    const std::string zip = dir.write(name, test::buildZip(members));
    EXPECT_EQ(check(0, zip).source, zip);
    // A missing arcade_inner shows that nothing was taken out before the decision was made.
    EXPECT_FALSE(fs::exists(settings / "arcade_inner"));
  }
}

TEST_F(LauncherImportThreads, NamesInsideArchivesNeverLeaveTheirFolder) {
  // A zip's one archive under a name that climbs out: only its last
  // component is used.
  const std::string zip = dir.write("climb.zip", test::buildZip({{"../../../evil.7z", "not really"}}));
  // "../../../evil.7z" becomes "evil.7z" inside arcade_inner. The two absence checks below look
  // one and two levels above that folder. The member is no real archive, so only its extraction
  // matters, not the result of the box.
  check(0, zip);
  EXPECT_TRUE(fs::is_regular_file(settings / "arcade_inner" / "evil.7z"));
  EXPECT_FALSE(fs::exists(dir.path() / "evil.7z"));
  EXPECT_FALSE(fs::exists(settings / "evil.7z"));
  // Tars in a .7z's clothes: climbing and absolute names land nowhere
  // outside (the program refuses them), and a link out of the folder is not
  // kept for the checks to follow.
  const std::string script =
      "import io, sys, tarfile\n"
      "t = tarfile.open(sys.argv[1], 'w')\n"
      "def add(name, data):\n"
      "    i = tarfile.TarInfo(name); i.size = len(data); t.addfile(i, io.BytesIO(data))\n"
      "add('ok/ROM.BIN', b'rom')\n"
      "if sys.argv[3] == 'names':\n"
      "    add('../outside.txt', b'out'); add(sys.argv[2] + '/absolute.txt', b'abs')\n"
      "else:\n"
      "    l = tarfile.TarInfo('up'); l.type = tarfile.SYMTYPE; l.linkname = sys.argv[2]; t.addfile(l)\n"
      "t.close()\n";
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(outside);
  const fs::path unpacked = settings / "disc_arcade_unpacked";
  const std::string names = dir.file("names.7z"), link = dir.file("link.7z");
  // The script takes the archive to write, the outside folder and a mode: "names" adds the
  // climbing and the absolute member, and the other mode adds a symbolic link to the outside
  // folder. Both archives also hold ok/ROM.BIN as a harmless member.
  ASSERT_EQ(test::runPython(script, {names, outside.string(), "names"}), 0);
  ASSERT_EQ(test::runPython(script, {link, outside.string(), "link"}), 0);
  const Launcher::Zone byNames = check(0, names);
  EXPECT_TRUE(fs::is_empty(outside));
  // "../outside.txt" climbs one level from disc_arcade_unpacked, which would be the settings
  // folder.
  EXPECT_FALSE(fs::exists(settings / "outside.txt"));
  // Two outcomes are accepted: the unpacking program may skip the refused names and carry on, or
  // fail as a whole. In the second case the half-filled folder must be gone.
  if (byNames.source != unpacked.string()) {
    EXPECT_FALSE(fs::exists(unpacked)) << byNames.message;
  }
  // The same box runs again, so this also shows that the outcome of the first archive does not get
  // in the way of the next.
  EXPECT_EQ(check(0, link).source, unpacked.string());
  EXPECT_EQ(readAll(unpacked / "ok" / "ROM.BIN"), "rom");
  // symlink_status looks at the link itself; a plain exists would follow it and miss one whose
  // target is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(unpacked / "up")));
}

TEST_F(LauncherImportThreads, AToolThatLeavesNothingFailsAndLeavesNothing) {
  test::TempDir tools;
  tools.write("bsdtar", "#!/bin/sh\nexit 0\n");
  // Without the execute permission the script could not be run, and the test would meet the
  // missing-program case instead.
  fs::permissions(tools.path() / "bsdtar", fs::perms::owner_all);
  test::ScopedEnvValue path("PATH", tools.path().c_str());
  const Launcher::Zone z = check(1, dir.write("pc.rar", "Rar!"));
  EXPECT_EQ(z.state, 4);
  EXPECT_EQ(z.message, "pc.rar could not be unpacked");
  EXPECT_EQ(z.lines, (std::vector<std::string>{"Unpack it yourself (for example with 7-Zip) and drop the folder here."}));
  EXPECT_TRUE(discFolders().empty());
}

TEST_F(LauncherImportThreads, CdImagesByBox) {
  const std::string iso = gameCd();
  // The arcade box refuses it and copies nothing.
  Launcher::Zone z = check(0, iso);
  EXPECT_EQ(z.state, 4);
  EXPECT_EQ(z.message, "This is a CD image, not the arcade ROMs");
  EXPECT_TRUE(z.lines.empty());
  EXPECT_TRUE(discFolders().empty());
  // The PC box checks its copy, marked with where it came from.
  z = check(1, iso);
  const fs::path copy = settings / "disc_pc";
  EXPECT_EQ(z.source, copy.string());
  EXPECT_EQ(readAll(copy / "README"), "read me\n");
  std::string marker = "Files copied from ";
  marker += iso;
  marker += " by the setup (removed with the next image).\n";
  EXPECT_EQ(readAll(copy / "vesk_disc_copy.txt"), marker);
  // The Spanish box: the copy does not pass and is not kept.
  z = check(2, iso);
  EXPECT_EQ(z.state, 4);
  EXPECT_EQ(z.message, "Not a usable Spanish copy: it will not be used");
  ASSERT_EQ(z.lines.size(), 3u);
  EXPECT_FALSE(z.lines[0].empty());
  EXPECT_FALSE(fs::exists(settings / "disc_pces"));
}

TEST_F(LauncherImportThreads, APlayersFolderOfTheCopysNameIsLeftAlone) {
  // The folder has the name the copy would take but holds no vesk_disc_copy.txt, so nothing marks
  // it as made by the setup.
  dir.write("settings/disc_pc/mine.txt", "mine");
  const Launcher::Zone z = check(1, gameCd());
  EXPECT_EQ(readAll(settings / "disc_pc" / "mine.txt"), "mine");
  // Only the beginning of the other name is fixed; what follows "disc_pc_" is left open.
  EXPECT_EQ(z.source.rfind((settings / "disc_pc_").string(), 0), 0u) << z.source;
  EXPECT_TRUE(fs::is_regular_file(fs::path(z.source) / "vesk_disc_copy.txt"));
}

TEST_F(LauncherImportThreads, ImagesThatAreNotCdsOrNotThePcGame) {
  dir.write("vantor.sys", "ZEMA ZEMAVANTOR  disc header");
  dir.write("cd/README", "x");
  // The junk file is 40000 bytes long, enough to reach past the first volume descriptor at byte
  // 32768 (sector 16 of 2048 bytes), so it is refused for its contents and not for being short.
  // The -G option puts vantor.sys at the start of the image, and -sysid sets the system name in
  // the descriptor. The last field is how many detail lines the box shows.
  const struct {
    std::string image;
    const char* message;
    std::size_t lines;
  } cases[] = {
      {dir.write("junk.iso", std::string(40000, 'j')), "Not a readable CD image (ISO 9660)", 1},
      {test::disc::makeIso(dir, "cd", "vantor.iso", {"-G", dir.file("vantor.sys")}), "This is the Vantor version", 1},
      {test::disc::makeIso(dir, "cd", "ps.iso", {"-sysid", "PLAYSTATION"}), "This is a console disc, not the PC game", 0},
  };
  for (const auto& c : cases) {
    const Launcher::Zone z = check(1, c.image);
    EXPECT_EQ(z.state, 4);
    EXPECT_EQ(z.message, c.message);
    // Has to stop the test on a mismatch, because the line after it reads the first element.
    ASSERT_EQ(z.lines.size(), c.lines) << c.message;
    if (c.lines) {
      EXPECT_FALSE(z.lines[0].empty());
    }
  }
  EXPECT_TRUE(discFolders().empty());
}

TEST_F(LauncherImportThreads, ABoxGivenAnotherPathKeepsItAndTheNextDropWaits) {
  // A tool that runs until the test lets it end.
  test::TempDir tools;
  const std::string flag = tools.file("go");
  // The script sets its own PATH because the one it inherits holds only the tools folder, where
  // sleep would not be found. It ends with 1, so each unpacking here fails once it is released.
  std::string script = "#!/bin/sh\nPATH=/usr/bin:/bin\nwhile [ ! -e '";
  script += flag;
  script += "' ]; do sleep 0.02; done\nexit 1\n";
  tools.write("bsdtar", script);
  fs::permissions(tools.path() / "bsdtar", fs::perms::owner_all);
  test::ScopedEnvValue path("PATH", tools.path().c_str());
  const std::string archive = dir.write("a.7z", "7z");
  // Not the check helper: its join would wait for a tool that runs until the flag file exists.
  l.checkZone(0, archive);
  while (l.zoneCopy(0).message != "Unpacking ...") std::this_thread::yield();
  EXPECT_GT(l.zoneCopy(0).progress, 0.05f);
  // Gives the box another path while its worker is still busy. The worker finishes after this, and
  // its failure must not be written over a box that now belongs to "/elsewhere".
  l.testZone(0, "/elsewhere", 2, "set by the test", {});
  // The temporary stream is closed at the end of the statement, so the flag file is there before
  // the join.
  std::ofstream(flag).put('1');
  l.workers[0].join();
  const Launcher::Zone z = l.zoneCopy(0);
  EXPECT_EQ(z.path, "/elsewhere");
  EXPECT_EQ(z.message, "set by the test");
  // A second drop while the first runs: the first publishes, then the box
  // shows the new path being checked.
  fs::remove(flag);
  // The flag had to be removed first, or the tool would end at once and the wait for "Unpacking
  // ..." could miss it.
  l.checkZone(0, archive);
  while (l.zoneCopy(0).message != "Unpacking ...") std::this_thread::yield();
  // The next checkZone waits for the running worker, and that worker waits for the flag. Set on
  // this thread after the call, the flag would never come, so a second thread sets it.
  std::thread release([&flag] { std::ofstream(flag).put('1'); });
  l.checkZone(0, dir.write("b.7z", "7z"));
  release.join();
  // Read before the new worker is joined: the new path is in the box as soon as checkZone returns.
  EXPECT_EQ(l.zoneCopy(0).path, dir.file("b.7z"));
  l.workers[0].join();
  EXPECT_EQ(l.zoneCopy(0).message, "b.7z could not be unpacked");
}

TEST_F(LauncherImportThreads, ADialogsPathIsCheckedInItsBox) {
  l.shotFile = dir.file("shot.png");  // drawn to a file: no GL here
  const std::string exe = dir.write("pc/QARNE.EXE", "MZ");
  {
    // The lock ends with the block, before frame picks the path up. A pendingFor of 2 leads to box
    // 1 here, so the number is not the box's own index.
    std::lock_guard<std::mutex> lock(l.dialogMutex);
    l.pendingPath = exe;
    l.pendingFor = 2;
  }
  l.frame(960, 600);
  // Joining a thread that was never started throws, so this also fails if frame started no check.
  l.workers[1].join();
  EXPECT_EQ(l.zoneCopy(1).source, (dir.path() / "pc").string());
  EXPECT_TRUE(l.pendingPath.empty());
}

TEST_F(LauncherImportThreads, ADroppedFileIsCheckedInTheBoxUnderIt) {
  // Each entry is left, top, right, bottom and id. The drop at 25, 5 lies in the second rectangle,
  // whose id 8 is the PC box.
  l.hots = {{0, 0, 10, 10, 5}, {20, 0, 30, 10, 8}};
  l.page = 1;
  const std::string exe = dir.write("pc/QARNE.EXE", "MZ");
  SDL_Event e{};
  e.type = SDL_EVENT_DROP_FILE;
  e.drop.x = 25;
  e.drop.y = 5;
  // The event holds only a pointer, so exe has to live until the last handle call below.
  e.drop.data = exe.c_str();
  l.handle(e, nullptr);
  ASSERT_TRUE(l.workers[1].joinable());
  l.workers[1].join();
  EXPECT_EQ(l.zoneCopy(1).source, (dir.path() / "pc").string());
  EXPECT_FALSE(l.workers[0].joinable());
  // Outside the boxes' pages a drop is ignored.
  l.page = 3;
  l.handle(e, nullptr);
  // The worker was joined above, so a joinable thread here could only come from a new check.
  EXPECT_FALSE(l.workers[1].joinable());
}

TEST_F(LauncherImportThreads, TheFirstPagesNextChecksTheSetPathsOfEmptyBoxes) {
  l.cfg.arcade = dir.write("roms.zip", "no zip");
  l.cfg.pc = (dir.path() / "pc").string();
  // Box 0 already holds a passed result, so next must leave it alone although cfg.arcade names
  // another file. Box 1 is empty and takes its path from cfg.pc.
  l.testZone(0, "/checked", 2, "passed", {});
  l.next(nullptr);
  EXPECT_EQ(l.page, 1);
  EXPECT_FALSE(l.workers[0].joinable()) << "a box that holds something keeps it";
  ASSERT_TRUE(l.workers[1].joinable());
  l.workers[1].join();
  EXPECT_EQ(l.zoneCopy(1).path, l.cfg.pc);
}

TEST_F(LauncherImportThreads, OpeningTheGameFilesChecksEverySetPath) {
  l.cfg.arcade = dir.write("roms.zip", "no zip");
  l.cfg.pc = (dir.path() / "pc").string();
  l.open(Launcher::GameFiles);
  for (int zone = 0; zone < 3; ++zone) {
    // The Spanish path is not set, so its thread is never started, and joining it would throw.
    if (l.workers[zone].joinable()) l.workers[zone].join();
  }
  EXPECT_EQ(l.zoneCopy(0).path, l.cfg.arcade);
  EXPECT_EQ(l.zoneCopy(1).path, l.cfg.pc);
  EXPECT_EQ(l.zoneCopy(2).state, 0);
  EXPECT_FALSE(l.workers[2].joinable());
}

TEST_F(LauncherImportThreads, ACdImageInAZipComesOutWithItsCueSheetAndMusic) {
  dir.write("cd/README", "read me\n");
  const std::string iso = test::disc::makeIso(dir, "cd", "game.iso", {"-V", "DUNMARROW"});
  std::vector<short> tone;
  // A CD sector holds 588 stereo samples and a second has 75 sectors, so 150 * 588 pairs make two
  // seconds of sound.
  for (int i = 0; i < 150 * 588; ++i) tone.insert(tone.end(), {short(i % 2 ? 5000 : -5000), 2000});
  // The sheet names the track files without a folder, while the zip keeps all of them under Game/.
  // They have to come out side by side for the sheet to find them.
  const std::string cue =
      "FILE \"Game (Track 1).bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
      "FILE \"Game (Track 2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n";
  // The second track first: the first track's image is the one taken out.
  const std::string zip = dir.write(
      "game.zip", test::buildZip({{"Game/Game (Track 2).bin", test::disc::pcmBytes(tone)},
                                  {"Game/Game (Track 1).bin", test::disc::rawImage(readAll(iso), 1, true)},
                                  {"Game/Game.cue", cue}}));
  const Launcher::Zone z = check(1, zip);
  EXPECT_EQ(z.source, (settings / "disc_pc").string());
  EXPECT_EQ(readAll(settings / "disc_pc" / "README"), "read me\n");
  EXPECT_TRUE(fs::is_regular_file(settings / "disc_pc" / "Music" / "Track02.wav"));
  EXPECT_EQ(z.tracks, 1) << "the ripped track in the checked folder";
  EXPECT_TRUE(fs::is_directory(settings / "disc_zip"));
  EXPECT_TRUE(fs::is_empty(settings / "disc_zip")) << "the image and its companions are gone";
  // A zip that also holds an installed game is checked as the game.
  const std::string installed = dir.write(
      "installed.zip", test::buildZip({{"Game/Game (Track 1).bin", "x"}, {"Game/Bin/QARNE.exe", "MZ"}}));
  // The zip holds a track image as well as Game/Bin/QARNE.exe. The program decides, so the source
  // stays the zip itself.
  EXPECT_EQ(check(1, installed).source, installed);
}

TEST_F(LauncherImportThreads, AGameKeptInTheCdsCabinetsIsLaidOut) {
  dir.write("src/GAMESNDS.RBH", "PIFF sounds");
  dir.write("src/QARNE.EXE", "MZ program");
  fs::create_directories(dir.path() / "cd" / "cab");
  const fs::path here = fs::current_path();
  // Run from inside src so that the cabinet holds bare file names. The working directory belongs
  // to the whole process, which is why it is put back afterwards.
  fs::current_path(dir.path() / "src");
  ASSERT_EQ(test::runTool({"gcab", "-c", "-z", dir.file("cd/cab/cab1.cab"), "GAMESNDS.RBH", "QARNE.EXE"}), 0);
  fs::current_path(here);
  Launcher::Zone z = check(1, test::disc::makeIso(dir, "cd", "cabs.iso", {"-V", "DUNMARROW"}));
  const fs::path game = settings / "disc_pc_game";
  EXPECT_EQ(z.source, game.string());
  // The cabinet is flat, and the layout step sorts its files: GAMESNDS.RBH goes to SOUND, while
  // QARNE.EXE stays at the top.
  EXPECT_EQ(readAll(game / "SOUND" / "GAMESNDS.RBH"), "PIFF sounds");
  EXPECT_EQ(readAll(game / "QARNE.EXE"), "MZ program");
  EXPECT_TRUE(fs::is_regular_file(game / "vesk_disc_copy.txt"));
  EXPECT_FALSE(fs::exists(game / "_cabinets"));
  EXPECT_FALSE(fs::exists(settings / "disc_pc")) << "the CD copy gave way to the game";
  // A cabinet that does not unpack: told, and nothing half laid out kept.
  dir.write("bad/cab/cab1.cab", "MSCF and nothing more");
  // A plain folder with a cab folder in it takes the same way as a CD image. The failed run also
  // removes the disc_pc_game left by the first one.
  z = check(1, (dir.path() / "bad").string());
  EXPECT_EQ(z.state, 4);
  EXPECT_EQ(z.message, "The game on this CD could not be unpacked");
  ASSERT_EQ(z.lines.size(), 2u);
  EXPECT_EQ(z.lines[0], "Install the game from the CD and drop the installed folder here.");
  EXPECT_FALSE(fs::exists(game));
}

TEST(LauncherUnpack, TracksTwoAndSixTradeNamesWhenTwoIsMoreThanTwiceAsLong) {
  // The limit is strict: 30,000,001 is more than twice 15,000,000 and swaps, while exactly twice
  // stays as it is. An empty track six counts as size 0, so even 10 bytes swap with it.
  const struct {
    std::uintmax_t two, six;
    bool swapped;
  } cases[] = {{30'000'001, 15'000'000, true}, {30'000'000, 15'000'000, false}, {10, 0, true}};
  for (const auto& c : cases) {
    test::TempDir dir;
    // Sparse files of the sizes: only the sizes count.
    fs::resize_file(dir.write("Track02.wav", ""), c.two);
    fs::resize_file(dir.write("Track06.wav", ""), c.six);
    unpack::swapTracks(dir.path().string());
    EXPECT_EQ(fs::file_size(dir.path() / "Track02.wav"), c.swapped ? c.six : c.two) << c.two;
    EXPECT_EQ(fs::file_size(dir.path() / "Track06.wav"), c.swapped ? c.two : c.six) << c.two;
    // No temporary name may remain, whether or not the tracks traded places.
    EXPECT_FALSE(fs::exists(dir.path() / "Track02.tmp"));
  }
  // A missing track six is not the same as an empty one: 100 is more than twice 0, yet nothing is
  // moved.
  test::TempDir lone;
  fs::resize_file(lone.write("Track02.wav", ""), 100);
  unpack::swapTracks(lone.path().string());
  EXPECT_EQ(fs::file_size(lone.path() / "Track02.wav"), 100u);
}

TEST(LauncherUnpack, ImageOfAFolder) {
  test::TempDir dir;
  dir.write("a/small.bin", std::string(10, 'x'));
  dir.write("a/b/big.iso", std::string(100, 'x'));
  dir.write("a/b/c/d/e/huge.img", std::string(1000, 'x'));  // too deep
  // The search goes down a limited number of folders: huge.img lies four below a and is passed
  // over although it is the largest. Of the two files within reach, big.iso wins over the smaller
  // small.bin.
  EXPECT_EQ(unpack::findDiscImage(dir.file("a")), dir.file("a/b/big.iso"));
  dir.write("a/b/c/disc.cue", "FILE \"big.iso\" BINARY\n");
  // A cue sheet is preferred to the image, even from a deeper folder and with far fewer bytes.
  EXPECT_EQ(unpack::findDiscImage(dir.file("a")), dir.file("a/b/c/disc.cue"));
  // An installed game beside them is checked as the game.
  dir.write("a/x/QARNE.EXE", "MZ");
  EXPECT_EQ(unpack::findDiscImage(dir.file("a")), "");
  fs::remove(dir.file("a/x/QARNE.EXE"));
  // Four folders down the program is out of reach as well, so the cue sheet is found again.
  dir.write("a/x/y/z/w/QARNE.EXE", "MZ");
  EXPECT_EQ(unpack::findDiscImage(dir.file("a")), dir.file("a/b/c/disc.cue"));
}

TEST(LauncherUnpack, MemberNamesAsFileNames) {
  // Only the part after the last slash is kept. A name that ends in "..", "." or a slash has no
  // usable last part and gives an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"game.7z", "game.7z"}, {"dir/sub/Game.RAR", "Game.RAR"}, {"../../up.zip", "up.zip"},
      {"/abs/x.bin", "x.bin"}, {"..", ""},  {"a/..", ""}, {"a/.", ""}, {"dir/", ""},
  };
  for (const auto& [name, leaf] : cases) EXPECT_EQ(unpack::safeLeafName(name), leaf) << name;
}

}  // namespace
}  // namespace vesk::game

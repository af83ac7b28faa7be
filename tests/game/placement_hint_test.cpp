/*
 * Checks the advice placementHint gives for a chosen path, with a flag that is true for the arcade
 * ROM chooser and false for the PC game chooser. Each test builds small files, folders or zips in
 * a temporary folder and compares the whole sentence; an empty string means there is nothing to
 * advise. Most answers depend on file names alone, while disc images are judged by a signature
 * near their start. The zips are made by running Python, so the tests need a working interpreter.
 */
#include "game/checks/placement_hint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/allocation_count.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::placementHint;
using vesk::test::TempDir;
namespace fs = std::filesystem;

// The same answer for both choosers. For an image without the signature the advice depends on the
// chooser, as the next two texts show.
const std::string kConsole =
    "That is the ZEMA Vantor version (a disc image), not the PC game: Ossuvane needs the 1998 Windows PC version.";
const std::string kArcadeImage = "That is a disc image, not the arcade ROMs: the arcade ROMs are MAME's vesk zip.";
const std::string kPcImage =
    "A CD image is not read: copy all the files of the PC game's CD (open or mount the image) into a folder and "
    "choose that folder.";
const std::string kRule1 =
    "That is the PC game (QARNE.EXE is in it): choose it next to PC game folder; Arcade ROMs needs MAME's vesk zip.";
const std::string kRule2 =
    "Those are the arcade ROMs: choose them next to Arcade ROMs; PC game folder needs the 1998 PC release.";
// Given to the arcade chooser alone; the PC chooser answers the same files with the text about the
// missing QARNE.EXE.
const std::string kRule4 =
    "These look like ROMs of another game (or another revision): Dunmarrow needs MAME's vesk set (Revision A).";
const std::string kRule5 =
    "No QARNE.EXE in there: choose the folder the PC game was installed to (where QARNE.EXE is), or a .zip of it.";
const std::string kRule8 =
    "Only QARNE.EXE in there (a patch?): the PC game's other files (ART, SOUND, SPRITE ...) are needed too: choose "
    "the whole installed folder, or copy the patched QARNE.EXE into it.";

// A sector's worth of bytes with the console signature at `at`, or none.
std::string image(int at) {
  // Zero bytes, so nothing in the image but the text put in below can look like a signature.
  std::string bytes(4096, '\0');
  // 15 is the length of the signature, so the text is overwritten in place and the image stays
  // 4096 bytes long. A negative offset leaves it blank.
  if (at >= 0) bytes.replace(std::size_t(at), 15, "ZEMA ZEMAVANTOR");
  return bytes;
}

// A real zip of the files under `folder`, with their relative names.
std::string zipOf(const TempDir& dir, const std::string& folder, const std::string& zipName) {
  // The zip is placed at the top of the temporary folder, beside the folder being packed and not
  // in it, so it cannot become a member of itself.
  const std::string zip = dir.file(zipName);
  // Walks in sorted order, so the members have the same order on every run. Names are relative to
  // the packed folder, whose own name therefore does not appear in the zip.
  const std::string script =
      "import os, sys, zipfile\n"
      "root, out = sys.argv[1], sys.argv[2]\n"
      "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    for base, _, files in sorted(os.walk(root)):\n"
      "        for f in sorted(files):\n"
      "            p = os.path.join(base, f)\n"
      "            z.write(p, os.path.relpath(p, root))\n";
  // A failed run is reported here and the path still returned, so the hint compared afterwards may
  // fail as well.
  EXPECT_EQ(vesk::test::runPython(script, {dir.file(folder), zip}), 0);
  return zip;
}

TEST(DataChecksPlacementHint, NothingChosenGoneAndUnreadArchives) {
  TempDir dir;
  EXPECT_EQ(placementHint("", true),
            "Choose your arcade ROM zip (MAME's vesk set) with [zip] next to Arcade ROMs, or put it in the package's "
            "data\\arcade folder and start again.");
  EXPECT_EQ(placementHint("", false),
            "Choose your PC game's folder (or a .zip of it) next to PC game folder, or put it in the package's "
            "data\\pc folder and start again.");
  // Written and then removed, so the path is well formed and its parent folder exists, but nothing
  // is there any more.
  const std::string gone = dir.write("gone/roms.zip", "x");
  fs::remove(gone);
  EXPECT_EQ(placementHint(gone, true),
            "That place does not exist any more (moved, renamed or a drive not connected): choose the arcade ROMs "
            "again.");
  EXPECT_EQ(placementHint(gone, false),
            "That place does not exist any more (moved, renamed or a drive not connected): choose the PC game again.");
  // The extension is recognised in upper case too and is printed in lower case.
  EXPECT_EQ(placementHint(dir.write("Set.RAR", "Rar!"), true),
            "A .rar archive is not read: unpack it (or repack it as a .zip) and choose that.");
  EXPECT_EQ(placementHint(dir.write("Set.7Z", "7z"), false),
            "A .7z archive is not read: unpack it (or repack it as a .zip) and choose that.");
  EXPECT_EQ(placementHint(dir.write("notes.txt", "hello"), false),
            "That file is not a zip (or it is damaged): choose the PC game as a .zip or a folder.");
}

TEST(DataChecksPlacementHint, DiscImagesByTheirSignature) {
  TempDir dir;
  // The signature where a plain image, and both raw layouts, hold it.
  struct Case {
    const char* name;
    // Offset 0 is a plain image. In a raw CD sector the data follows 12 sync and 4 header bytes,
    // which gives 16; an 8-byte subheader moves it to 24.
    int at;
    bool console;
  } cases[] = {{"plain.iso", 0, true}, {"raw1.bin", 16, true}, {"raw2.img", 24, true},
               {"other.iso", 8, false}, {"none.mdf", -1, false}, {"disc.chd", -1, false}};
  // other.iso does hold the signature, but at offset 8, which is none of the three places, so it
  // must pass for an ordinary image. Each file is asked about for both choosers.
  for (const Case& c : cases) {
    const std::string path = dir.write(c.name, image(c.at));
    EXPECT_EQ(placementHint(path, true), c.console ? kConsole : kArcadeImage) << c.name;
    EXPECT_EQ(placementHint(path, false), c.console ? kConsole : kPcImage) << c.name;
  }
  // The signature past the end of a short file is not looked for.
  EXPECT_EQ(placementHint(dir.write("short.iso", std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0ZEMA ZEMAVANT", 29)), false),
            kPcImage);

  // A cue sheet is judged by the image its FILE line names.
  dir.write("cue/game.bin", image(16));
  // The sheet has a line before FILE and carriage returns at its line ends, and neither may get
  // into the image's name. The name is relative to the sheet's own folder.
  const std::string cue = dir.write("cue/game.cue", "REM made by hand\r\nFILE \"game.bin\" BINARY\r\n  TRACK 01 MODE1/2352\r\n");
  EXPECT_EQ(placementHint(cue, true), kConsole);
  EXPECT_EQ(placementHint(cue, false), kConsole);
  dir.write("cue2/game.bin", image(-1));
  // The same sheet form with plain line ends and an image without the signature, so the answer
  // must come from the image and not from the sheet's extension.
  const std::string plain = dir.write("cue2/game.cue", "FILE \"game.bin\" BINARY\n");
  EXPECT_EQ(placementHint(plain, true), kArcadeImage);
  EXPECT_EQ(placementHint(plain, false), kPcImage);
  // A sheet naming no image is looked into itself.
  EXPECT_EQ(placementHint(dir.write("lone.cue", "FILE game.bin BINARY\n"), true), kArcadeImage);
}

TEST(DataChecksPlacementHint, ZippedImagesLookIntoTheFirstTrack) {
  TempDir dir;
  // Only track 02 holds the signature. An answer naming the console would mean that the wrong
  // track was looked at.
  dir.write("tracks/Game (Track 02).bin", image(16));
  dir.write("tracks/Game (Track 01).bin", image(-1));
  EXPECT_EQ(placementHint(zipOf(dir, "tracks", "tracks.zip"), true), kArcadeImage) << "track 01, not the first member";
  // The track number has a single digit here, and the signature is in the first track, so the
  // result is the reverse of the one above.
  dir.write("console/Game (Track 1).bin", image(24));
  dir.write("console/Game (Track 2).bin", image(-1));
  EXPECT_EQ(placementHint(zipOf(dir, "console", "console.zip"), false), kConsole);
  // With the program beside it the zip is judged by its names.
  dir.write("mixed/QARNE.EXE", "MZ");
  // The image does carry the signature, so without QARNE.EXE beside it this zip would be taken for
  // the console version.
  dir.write("mixed/cd.iso", image(0));
  EXPECT_EQ(placementHint(zipOf(dir, "mixed", "mixed.zip"), true), kRule1);
}

// A zipped disc image is judged by its first sector only: of a 32 MiB
// image (made by zlib, its bytes a 4 KiB pattern that no match crosses
// out of) no more than the look at its start is inflated or held.
TEST(DataChecksPlacementHint, AZippedImageIsInflatedOnlyAsFarAsItsStart) {
  TempDir dir;
  const std::string zip = dir.file("disc.zip");
  // One block with the signature and 32 * 256 - 1 more make 8192 blocks of 4 KiB, which is 32 MiB.
  // The signature replaces 15 bytes with 15, so the first block keeps its size.
  const std::string script =
      "import random, sys, zipfile\n"
      "block = bytes(random.Random(7).getrandbits(8) for _ in range(4096))\n"
      "head = bytearray(block)\n"
      "head[16:31] = b'ZEMA ZEMAVANTOR'\n"
      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    with z.open('Game (Track 01).bin', 'w') as m:\n"
      "        m.write(bytes(head))\n"
      "        for _ in range(32 * 256 - 1):\n"
      "            m.write(block)\n";
  ASSERT_EQ(vesk::test::runPython(script, {zip}), 0);
  // Reset just before the call, and counting is on only during it, so neither the zip's making nor
  // the test framework adds to the figure.
  vesk::test::gLargestAllocation = 0;
  vesk::test::gCounting = true;
  const std::string hint = placementHint(zip, false);
  vesk::test::gCounting = false;
  EXPECT_EQ(hint, kConsole);
  // The limit is 131072 bytes for the largest single allocation, 1/256 of the image. It does not
  // bound the sum of the allocations.
  EXPECT_LT(vesk::test::gLargestAllocation.load(), std::size_t{128} << 10) << "a block, not the image";
}

// The files hold a few bytes of no meaning, so the answers have to come from the names and from
// where the files lie.
TEST(DataChecksPlacementHint, NamesTellTheZone) {
  TempDir dir;
  dir.write("arcade/epr-19696a.15", "r");
  dir.write("arcade/mpr-19715.17", "r");
  // Named in the style of ROM files but with other numbers than the arcade set's, to bring out the
  // answer about another game.
  dir.write("other/epr-12345.15", "r");
  dir.write("other/mpr-12346.16", "r");
  dir.write("pc/QARNE.EXE", "MZ");
  // Ten more files make this folder pass for an installed game. In patch the program has only a
  // text file beside it, which is not enough.
  for (int i = 0; i < 10; ++i) dir.write("pc/ART/f" + std::to_string(i) + ".vmc", "PIFF");
  dir.write("patch/qarne.exe", "MZ");
  dir.write("patch/readme.txt", "patched");
  dir.write("empty/readme.txt", "nothing");
  // Four folders down the program is no longer found, so the answer is that there is none. Three
  // folders down, as in shallow, it is found, and the answer is that the other files are lacking.
  dir.write("deep/a/b/c/d/QARNE.EXE", "MZ");
  dir.write("shallow/a/b/c/QARNE.EXE", "MZ");
  dir.write("nested/roms.zip", "PK");
  dir.write("nested/readme.txt", "x");
  const std::string nested = zipOf(dir, "nested", "nested.zip");
  // Holds both an inner archive and an arcade ROM, to show which one decides: the PC chooser
  // answers about the ROMs, the arcade chooser about the inner archive.
  dir.write("nestedpc/Game.ZIP", "PK");
  dir.write("nestedpc/epr-19696a.15", "r");
  const std::string nestedRoms = zipOf(dir, "nestedpc", "nestedpc.zip");

  struct Case {
    std::string path;
    bool arcade;
    std::string hint;
  } cases[] = {
      {dir.file("arcade"), true, ""},
      {zipOf(dir, "arcade", "arcade.zip"), true, ""},
      {dir.file("arcade"), false, kRule2},
      {dir.file("pc"), true, kRule1},
      {dir.file("pc"), false, ""},
      {dir.file("other"), true, kRule4},
      {dir.file("other"), false, kRule5},
      {dir.file("patch"), false, kRule8},
      {dir.file("empty"), true, ""},
      {dir.file("empty"), false, kRule5},
      {dir.file("deep"), false, kRule5},
      {dir.file("shallow"), false, kRule8},
      {nested, true, "This zip holds another archive (roms.zip): unpack the outer one and choose the inner zip."},
      {nested, false, "This zip holds another archive (roms.zip): unpack the outer one and choose the inner zip."},
      {nestedRoms, false, kRule2},
      {nestedRoms, true, "This zip holds another archive (Game.ZIP): unpack the outer one and choose the inner zip."},
  };
  // The path and the chooser go into the message because many cases differ only in the flag.
  for (const Case& c : cases)
    EXPECT_EQ(placementHint(c.path, c.arcade), c.hint) << c.path << (c.arcade ? " (arcade)" : " (PC)");
}

}  // namespace

/*
 * Checks which music files are found in a PC game folder or in a zip of one, and under which
 * names. writeGame() builds one set of awkward names that most tests share, and zipOf() packs it,
 * so the folder and zip results can be compared. musicFiles() returns pairs of a source path and a
 * target name; musicTracks() gives the number of such files. The two kinds of source differ on
 * purpose in the expectations: folder names keep their letter case, while zip names are folded to
 * lower case.
 */
#include "game/install/music_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/pcfs.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using test::TempDir;

// Files come in no promised order, so the pairs are sorted by source path first. Upper case sorts
// before lower case, which puts Track02 ahead of track03.
Pairs sorted(Pairs p) {
  std::sort(p.begin(), p.end());
  return p;
}

// A zip of the folder's contents made by Info-ZIP's zip.
std::string zipOf(const std::string& folder, const std::string& zip) {
  // The zip path must be absolute, because the shell changes into the folder before zip runs.
  // EXPECT is used since ASSERT cannot return from a function that has a result.
  EXPECT_EQ(test::runTool({"sh", "-c", "cd \"$0\" && zip -q -r \"$1\" .", folder, zip}), 0);
  return zip;
}

// A PC game folder whose Music folder holds every kind of name that matters.
void writeGame(const TempDir& dir, const std::string& root) {
  dir.write(root + "/QARNE.EXE", "exe");
  dir.write(root + "/top.ogg", "beside the game, not music");
  dir.write(root + "/Music/Track02.OGG", "two");
  dir.write(root + "/Music/track03.mp3", "three");
  dir.write(root + "/Music/Intro.Wav", "intro");
  // In a folder the bare name ".ogg" is tested and fails. In a zip the test sees "Music/.ogg" and
  // passes, so this file makes 3 tracks on disk and 4 in a zip.
  dir.write(root + "/Music/.ogg", "too short on disk");
  dir.write(root + "/Music/notes.txt", "text");
  dir.write(root + "/Music/track04.mp3.bak", "backup");
  dir.write(root + "/Music/track05.flac", "other audio");
  dir.write(root + "/Music/sub/track06.ogg", "in a subfolder");
}

// A name needs at least one character before the extension, and the extension must be the very
// end: "a.ogg " fails because of its last space.
TEST(MusicFiles, MusicNameLooksOnlyAtTheExtension) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Track02.ogg", true}, {"TRACK02.OGG", true}, {"x.mp3", true},  {"a.WAV", true},
      {".ogg", false},       {"ogg", false},        {"", false},       {"a.mp3.bak", false},
      {"a.flac", false},     {"music/.ogg", true},  {"a.ogg ", false}, {"track.oga", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(musicName(name), expected) << name;
}

TEST(MusicFiles, FolderTakesTheMusicFolderOnly) {
  TempDir dir;
  writeGame(dir, "game");
  const std::string game = dir.file("game");
  const std::string music = (fs::path(game) / "Music").string();
  EXPECT_EQ(sorted(musicFiles(game)), (Pairs{{music + "/Intro.Wav", "Intro.Wav"},
                                             {music + "/Track02.OGG", "Track02.OGG"},
                                             {music + "/track03.mp3", "track03.mp3"}}));
  EXPECT_EQ(musicTracks(game), 3);
  // Each source path is one the PC file reader opens.
  for (const auto& [source, name] : musicFiles(game)) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(pcfs::readFile(source, bytes, nullptr)) << source;
  }
}

TEST(MusicFiles, FolderEdgeCases) {
  TempDir dir;
  writeGame(dir, "real");
  dir.write("plain/QARNE.EXE", "exe");
  dir.write("plain/music", "a file, not a folder");
  dir.write("none/QARNE.EXE", "exe");
  fs::create_directories(dir.file("linked"));
  // The link is followed, but the source path keeps the spelling through linked/MUSIC and does not
  // turn into real/Music.
  fs::create_directory_symlink(dir.file("real/Music"), dir.file("linked/MUSIC"));
  dir.write("twice/Music/a.ogg", "a");
  dir.write("twice/MUSIC/b.ogg", "b");

  EXPECT_EQ(musicTracks(""), 0);
  EXPECT_EQ(musicTracks(dir.file("missing")), 0);
  EXPECT_EQ(musicTracks(dir.file("plain")), 0);
  EXPECT_EQ(musicTracks(dir.file("none")), 0);
  EXPECT_EQ(musicTracks(dir.file("linked")), 3);
  EXPECT_EQ(sorted(musicFiles(dir.file("linked")))[0].first,
            (fs::path(dir.file("linked")) / "MUSIC" / "Intro.Wav").string());
  // A file system that tells case apart may hold both; both count.
  EXPECT_EQ(musicTracks(dir.file("twice")), 2);
}

TEST(MusicFiles, ZipNamesComeFoldedWithTheirSourceThroughTheZip) {
  TempDir dir;
  writeGame(dir, "top");
  // The source keeps the case of the zip's listing because it is used to open the member, while
  // the target name is lower case.
  const std::string zip = zipOf(dir.file("top"), dir.file("top.zip"));
  // Inside a zip the whole listed name is tested, so music/.ogg counts.
  EXPECT_EQ(sorted(musicFiles(zip)), (Pairs{{zip + "/Music/.ogg", ".ogg"},
                                            {zip + "/Music/Intro.Wav", "intro.wav"},
                                            {zip + "/Music/Track02.OGG", "track02.ogg"},
                                            {zip + "/Music/track03.mp3", "track03.mp3"}}));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(pcfs::readFile(zip + "/Music/Track02.OGG", bytes, nullptr));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "two");
}

TEST(MusicFiles, ZipWithTheGameInAFolder) {
  TempDir dir;
  // The game lies one folder down in the first zip, and its Music folder is still found. In the
  // second, music sits under data, not directly in the game folder, and does not count.
  writeGame(dir, "wrapped/Ossuvane");
  dir.write("deeper/Ossuvane/QARNE.EXE", "exe");
  dir.write("deeper/Ossuvane/data/music/track02.ogg", "below the game folder");
  const std::string wrapped = zipOf(dir.file("wrapped"), dir.file("wrapped.zip"));
  const std::string deeper = zipOf(dir.file("deeper"), dir.file("deeper.ZIP"));
  EXPECT_EQ(musicTracks(wrapped), 4);
  // Index 2 follows .ogg and Intro.Wav in the sorted list.
  EXPECT_EQ(sorted(musicFiles(wrapped))[2], std::make_pair(wrapped + "/Ossuvane/Music/Track02.OGG",
                                                           std::string("track02.ogg")));
  EXPECT_EQ(musicTracks(deeper), 0);
  // Not a zip at all, though named like one.
  dir.write("fake.zip", "not a zip");
  // A file that cannot be read as a zip gives no tracks and no error.
  EXPECT_EQ(musicTracks(dir.file("fake.zip")), 0);
}

}  // namespace
}  // namespace vesk::game

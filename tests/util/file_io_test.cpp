#include "util/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/kill_rounds.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::Flush;
using vesk::ReadResult;
using vesk::test::readAll;
using vesk::test::TempDir;
namespace fs = std::filesystem;

TEST(ReadFile, WholeFileAndEmptyFile) {
  TempDir dir;
  std::string bytes(70000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + (i >> 9));
  const std::string path = dir.write("a.bin", bytes);
  std::vector<std::uint8_t> out;
  std::string error = "untouched";
  ASSERT_TRUE(vesk::readFile(path, out, error));
  EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
  EXPECT_EQ(error, "untouched");
  std::string text;
  ASSERT_EQ(vesk::readWholeFile(path, text), ReadResult::Ok);
  EXPECT_EQ(text, bytes);

  out.assign(5, 1);
  ASSERT_TRUE(vesk::readFile(dir.write("empty", ""), out, error));
  EXPECT_TRUE(out.empty());
  text = "old";
  ASSERT_EQ(vesk::readWholeFile(dir.file("empty"), text), ReadResult::Ok);
  EXPECT_TRUE(text.empty());
}

TEST(ReadFile, FailuresNameThePath) {
  TempDir dir;
  std::vector<std::uint8_t> out;
  std::string error;
  const std::string missing = dir.file("missing");
  EXPECT_FALSE(vesk::readFile(missing, out, error));
  EXPECT_EQ(error, "can't open " + missing);
  // A folder opens on Linux but must never read as a file.
  const std::string folder = dir.path().string();
  EXPECT_FALSE(vesk::readFile(folder, out, error));
  EXPECT_TRUE(error == "can't read " + folder || error == "can't open " + folder) << error;
}

TEST(ReadFile, AFolderIsAFailedReadAsText) {
  TempDir dir;
  std::string text;
  EXPECT_EQ(vesk::readWholeFile(dir.file("missing"), text), ReadResult::CannotOpen);
  EXPECT_EQ(vesk::readWholeFile(dir.path().string(), text), ReadResult::CannotRead);
}

TEST(FileExists, FilesFoldersAndMissing) {
  TempDir dir;
  EXPECT_TRUE(vesk::fileExists(dir.write("f", "x")));
  EXPECT_TRUE(vesk::fileExists(dir.path().string()));
  EXPECT_FALSE(vesk::fileExists(dir.file("nothing")));
  EXPECT_FALSE(vesk::fileExists(dir.file("f/below-a-file")));
}

// The names in the folder, sorted.
std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFile, TheNewFileTakesThePlaceOfTheOldAndALeftoverGoes) {
  for (const Flush flush : {Flush::Rename, Flush::Durable}) {
    SCOPED_TRACE(flush == Flush::Durable ? "durable" : "rename");
    TempDir dir;
    const std::string path = dir.file("scores.txt");
    std::string error;
    ASSERT_TRUE(vesk::replaceFile(path, "first", error, flush)) << error;
    EXPECT_EQ(readAll(path), "first");
    // An interrupted save left a longer half file behind.
    dir.write("scores.txt.new", std::string(5000, 'x'));
    ASSERT_TRUE(vesk::replaceFile(path, "second", error, flush)) << error;
    EXPECT_EQ(readAll(path), "second");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"scores.txt"});
    ASSERT_TRUE(vesk::replaceFile(path, "", error, flush)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
  }
}

TEST(ReplaceFile, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  std::string error;
  // A folder in the file's place is not replaced, nor is anything in it.
  const std::string folder = dir.file("launcher.ini");
  fs::create_directories(folder + "/kept");
  EXPECT_FALSE(vesk::replaceFile(folder, "text", error, Flush::Durable));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder + "/kept"));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"launcher.ini"});
  // No folder to write into.
  error.clear();
  EXPECT_FALSE(vesk::replaceFile(dir.file("none/file"), "text", error));
  EXPECT_EQ(error, "No such file or directory");
  // A full disk: the device takes no byte.
  if (fs::exists("/dev/full")) {
    error.clear();
    const std::string old = dir.write("old.txt", "old");
    fs::create_symlink("/dev/full", dir.file("old.txt.new"));
    EXPECT_FALSE(vesk::replaceFile(old, "new", error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(readAll(old), "old");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("old.txt.new"))));
  }
}

// Three payloads of 256 KiB, so that a kill lands inside a write.
std::string payload(unsigned n) {
  std::string bytes(256 * 1024, char('a' + n % 3));
  bytes.replace(0, 8, "version" + std::to_string(n % 3));
  return bytes;
}

TEST(ReplaceFile, KilledAtRandomPointsTheFileIsAlwaysWholeOldOrNew) {
  for (const Flush flush : {Flush::Rename, Flush::Durable}) {
    SCOPED_TRACE(flush == Flush::Durable ? "durable" : "rename");
    TempDir dir;
    const std::string path = dir.file("data.bin");
    std::string error;
    ASSERT_TRUE(vesk::replaceFile(path, payload(0), error, flush));
    int damaged = 0;
    const bool killed = vesk::test::killSavesAtRandom(
        flush == Flush::Durable ? 50 : 200, 26,
        [&](unsigned n) {
          std::string e;
          vesk::replaceFile(path, payload(n), e, flush);
        },
        [&] {
          const std::string now = readAll(path);
          damaged += now != payload(0) && now != payload(1) && now != payload(2);
        });
    ASSERT_TRUE(killed);
    EXPECT_EQ(damaged, 0);
    ASSERT_TRUE(vesk::replaceFile(path, payload(1), error, flush));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"data.bin"}) << "the next save removes a leftover";
  }
}

TEST(PlainFileName, OneEntryOfTheFolderAndNothingElse) {
  using namespace std::string_literals;
  const struct {
    std::string name;
    bool plain;
  } cases[] = {{"smg_boom", true}, {"default", true},   {"two words.v2", true}, {"..x", true},
               {"\xC5\xBB" "aneta", true}, {"", false},  {".", false},           {"..", false},
               {"../x", false},    {"a/b", false},       {"/etc", false},        {"a\\b", false},
               {"a\0b"s, false},   {"x/", false}};
  for (const auto& c : cases) EXPECT_EQ(vesk::isPlainFileName(c.name), c.plain) << c.name;
}

TEST(ClaimFreeName, TakenNamesGetANumberBeforeTheExtensionAndEachNameIsCreated) {
  TempDir dir;
  const std::string shot = dir.file("vesk_20261220_143005_f7.png");
  EXPECT_EQ(vesk::claimFreeName(shot), shot);
  EXPECT_EQ(vesk::claimFreeName(shot), dir.file("vesk_20261220_143005_f7_2.png"));
  EXPECT_EQ(vesk::claimFreeName(shot), dir.file("vesk_20261220_143005_f7_3.png"));
  EXPECT_TRUE(fs::exists(dir.file("vesk_20261220_143005_f7_2.png"))) << "claimed names are created";
  // A dot in a folder's name is no extension.
  fs::create_directories(dir.path() / "a.b");
  const std::string bare = dir.file("a.b/shot");
  EXPECT_EQ(vesk::claimFreeName(bare), bare);
  EXPECT_EQ(vesk::claimFreeName(bare), bare + "_2");
  EXPECT_EQ(vesk::claimFreeName(dir.file("missing/shot.png")), "") << "no folder, no name";
}

}  // namespace

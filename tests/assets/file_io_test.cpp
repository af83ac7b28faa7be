/*
 * Checks that readFile returns a file's bytes exactly and names the path when it fails, and that
 * fileExists accepts folders as well as files.
 */
#include "assets/file_io.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;

TEST(ReadFile, WholeFileAndEmptyFile) {
  TempDir dir;
  std::string bytes(70000, '\0');
  // The i >> 9 part shifts the 256-byte pattern every 512 bytes, so a block read twice or out of
  // place would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + (i >> 9));
  const std::string path = dir.write("a.bin", bytes);
  std::vector<std::uint8_t> out;
  std::string error = "untouched";
  ASSERT_TRUE(vesk::readFile(path, out, error));
  EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
  EXPECT_EQ(error, "untouched");

  // Old contents, which reading an empty file must clear.
  out.assign(5, 1);
  ASSERT_TRUE(vesk::readFile(dir.write("empty", ""), out, error));
  EXPECT_TRUE(out.empty());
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

TEST(FileExists, FilesFoldersAndMissing) {
  TempDir dir;
  EXPECT_TRUE(vesk::fileExists(dir.write("f", "x")));
  EXPECT_TRUE(vesk::fileExists(dir.path().string()));
  EXPECT_FALSE(vesk::fileExists(dir.file("nothing")));
  // f is a file here, so no path can lie below it.
  EXPECT_FALSE(vesk::fileExists(dir.file("f/below-a-file")));
}

}  // namespace

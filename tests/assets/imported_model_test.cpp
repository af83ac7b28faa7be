/*
 * Checks, mostly by tables of cases, how a model import joins names to its folder, turns angles
 * into a matrix, reads files under a size limit and turns URIs into bytes. The steps build on each
 * other: a file URI is percent-decoded, held to the model's folder and then read, so a bad one
 * reports either a refusal or a failure to open. Cases that need real files or links make them in
 * a temporary folder of their own.
 */
#include "assets/imported_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

using vesk::detail::readModelBytes;
using vesk::detail::uriBytes;
using vesk::test::TempDir;

TEST(ImportInsideDir, KeepsNamesInsideTheFolder) {
  struct Case {
    std::string dir, name, joined;
  };
  // An empty result means refused. A ".." component is refused even where the path would end up
  // inside, as in "a/../b.png", while "..b.png" is an ordinary name and "." is kept as written.
  // The strings with a NUL carry an explicit length, since a plain literal would end at that byte.
  const Case cases[] = {
      {"pack", "", ""},
      {"pack", "/tmp/x.png", ""},
      {"pack", "a/../b.png", ""},
      {"pack", "..", ""},
      {"pack", "../x.png", ""},
      {"pack", "a/..", ""},
      {"pack", "a/./b.png", "pack/a/./b.png"},
      {"pack", "sub/b.png", "pack/sub/b.png"},
      {"pack", "..b.png", "pack/..b.png"},
      {"", "b.png", "b.png"},
      // The system would read the name only up to its NUL byte.
      {"pack", std::string("a\0.png", 6), ""},
      {"pack", std::string("x/..\0/y.bin", 11), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vesk::importInsideDir(c.dir, c.name), c.joined) << c.name;
}

TEST(ImportInsideDir, LinksOutOfTheFolderAreRefused) {
  TempDir dir;
  const std::string pack = dir.file("pack");
  dir.write("pack/sub/in.png", "in");
  dir.write("outside/secret.png", "secret");
  namespace fs = std::filesystem;
  fs::create_symlink(dir.file("outside/secret.png"), pack + "/leak.png");
  fs::create_directory_symlink(dir.file("outside"), pack + "/out");
  fs::create_symlink("sub/in.png", pack + "/alias.png");
  // A link to itself, which can't be resolved to any target.
  fs::create_symlink("loop.png", pack + "/loop.png");
  struct Case {
    std::string name;
    bool kept;
  };
  // Missing files are accepted as long as the part of the path that exists stays inside:
  // "new/none.png" passes, but "out/none.png" doesn't, because "out" leads elsewhere.
  const Case cases[] = {
      {"leak.png", false}, {"out/secret.png", false}, {"out/none.png", false}, {"out", false},
      {"loop.png", false}, {"alias.png", true},       {"sub/in.png", true},    {"sub/./none.png", true},
      {"new/none.png", true},
  };
  for (const Case& c : cases) {
    // An accepted name comes back as the plain join, not as the link's target: "alias.png" gives
    // pack + "/alias.png".
    EXPECT_EQ(vesk::importInsideDir(pack, c.name), c.kept ? pack + "/" + c.name : "") << c.name;
  }
  // The folder itself may be reached through a link.
  fs::create_directory_symlink(pack, dir.file("linked"));
  EXPECT_EQ(vesk::importInsideDir(dir.file("linked"), "sub/in.png"), dir.file("linked") + "/sub/in.png");
  EXPECT_EQ(vesk::importInsideDir(dir.file("linked") + "/", "sub/in.png"), dir.file("linked") + "/sub/in.png");
  EXPECT_EQ(vesk::importInsideDir(dir.file("linked"), "leak.png"), "");
}

TEST(ImportRotation, AnglesInDegreesXThenYThenZ) {
  struct Case {
    float angles[3];
    float in[3], out[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // X first: (0, 1, 0) goes to (0, 0, 1) about X, then to (1, 0, 0) about Y.
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    float r[9];
    vesk::importRotation(c.angles, r);
    for (int row = 0; row < 3; ++row) {
      // The matrix is stored row by row and multiplies a column vector, so r[3 * row + col] weighs
      // input component col.
      const float v = r[3 * row] * c.in[0] + r[3 * row + 1] * c.in[1] + r[3 * row + 2] * c.in[2];
      // The tolerance is needed because the sine and cosine of 90 degrees in radians aren't exact
      // in floating point.
      EXPECT_NEAR(v, c.out[row], 1e-6) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2] << " row " << row;
    }
  }
  // The identity exactly.
  float r[9];
  const float zero[3] = {0, 0, 0};
  vesk::importRotation(zero, r);
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(r[k], identity[k]);
}

TEST(ReadModelBytes, SizeLimitAndFailures) {
  TempDir dir;
  // Starts with content, so that reading the empty file must also clear what the vector held.
  std::vector<std::uint8_t> bytes = {9, 9};
  std::string error;

  const std::string empty = dir.write("empty.bin", "");
  EXPECT_TRUE(readModelBytes(empty, bytes, error));
  EXPECT_TRUE(bytes.empty());

  const std::string limit = dir.file("limit.bin");
  // Growing the one-byte file fills the rest with zeros, which gives a file of exactly the limit,
  // the largest size still accepted.
  std::filesystem::resize_file(dir.write("limit.bin", "x"), vesk::kModelFileLimit);
  ASSERT_TRUE(readModelBytes(limit, bytes, error)) << error;
  EXPECT_EQ(bytes.size(), vesk::kModelFileLimit);
  EXPECT_EQ(bytes[0], 'x');
  bytes = {};

  std::filesystem::resize_file(limit, vesk::kModelFileLimit + 1);
  EXPECT_FALSE(readModelBytes(limit, bytes, error));
  EXPECT_EQ(error, limit + ": too large (64 MB at most)");

  EXPECT_FALSE(readModelBytes(dir.file("missing.bin"), bytes, error));
  EXPECT_EQ(error, dir.file("missing.bin") + ": cannot open");

  // A folder in the file's place is a failed read with a message.
  std::filesystem::create_directory(dir.file("folder.bin"));
  error.clear();
  EXPECT_FALSE(readModelBytes(dir.file("folder.bin"), bytes, error));
  // Only the start of the message is compared: the path, then a colon and a space.
  EXPECT_EQ(error.rfind(dir.file("folder.bin") + ": ", 0), 0u) << error;
}

std::string decoded(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(UriBytes, DataUris) {
  struct Case {
    std::string uri;
    bool ok;
    std::string result;  // the bytes, or the error
  };
  // Both base64 alphabets are accepted: "_-8=" holds the values 63, 62 and 60, whose bits 111111
  // 111110 111100 give FF EF, with the last two bits dropped. A lone "Q" has six bits, too few for
  // a byte, so it yields nothing. "=", CR, LF and space are skipped wherever they stand, but a tab
  // is an error. The ";base64" mark counts only before the comma.
  const Case cases[] = {
      {"data:application/octet-stream;base64,", true, ""},
      {"data:;base64,SGVsbG8=", true, "Hello"},
      {"data:;base64,SGVs\r\nbG8 ", true, "Hello"},
      {"data:;base64,S=G=V=s=b=G=8", true, "Hello"},
      {"data:;base64,_-8=", true, "\xFF\xEF"},
      {"data:;base64,/+8=", true, "\xFF\xEF"},
      {"data:;base64,QQ", true, "A"},
      {"data:;base64,Q", true, ""},
      {"data:;base64,SGVs\tbG8", false, "bad base64 data"},
      {"data:;base64,SGV*", false, "bad base64 data"},
      {"data:text/plain,Hello", false, "data: URI without base64"},
      {"data:;base64", false, "data: URI without base64"},
      {"data:,x;base64", false, "data: URI without base64"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_EQ(uriBytes(c.uri, "nowhere", bytes, error), c.ok) << c.uri;
    EXPECT_EQ(c.ok ? decoded(bytes) : error, c.result) << c.uri;
  }
}

TEST(UriBytes, FileUrisStayInTheFolder) {
  TempDir dir;
  const std::string model = dir.path().string() + "/model";
  dir.write("model/sub/data.bin", "inside");
  dir.write("secret.bin", "outside");
  // With this folder present, "a/../../secret.bin" would lead to a file that exists, so the
  // refusal can't be mistaken for a failed open.
  std::filesystem::create_directories(model + "/a");
  struct Case {
    std::string uri;
    bool ok;
    std::string result;
  };
  // A refusal quotes the URI as it was given, still encoded, while a failed open names the joined
  // path.
  const Case cases[] = {
      {"sub/data.bin", true, "inside"},
      {"sub%2Fdata.bin", true, "inside"},
      {"sub%2fdata%2Ebin", true, "inside"},
      {"%2e%2e/secret.bin", false, "%2e%2e/secret.bin: outside the mod's folder (refused)"},
      {"../secret.bin", false, "../secret.bin: outside the mod's folder (refused)"},
      {"a/../../secret.bin", false, "a/../../secret.bin: outside the mod's folder (refused)"},
      {"/etc/passwd", false, "/etc/passwd: outside the mod's folder (refused)"},
      {"%2Fetc%2Fpasswd", false, "%2Fetc%2Fpasswd: outside the mod's folder (refused)"},
      // "%zz" decodes to a NUL byte, which hid the ".." before it.
      {"x/..%zz/y.bin", false, "x/..%zz/y.bin: outside the mod's folder (refused)"},
      {"a%00.bin", false, "a%00.bin: outside the mod's folder (refused)"},
      {"sub/data.bin%00.png", false, "sub/data.bin%00.png: outside the mod's folder (refused)"},
      {"sub/none.bin", false, model + "/sub/none.bin: cannot open"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_EQ(uriBytes(c.uri, model, bytes, error), c.ok) << c.uri;
    EXPECT_EQ(c.ok ? decoded(bytes) : error, c.result) << c.uri;
  }
}

TEST(UriBytes, PercentDecoding) {
  struct Case {
    std::string in, out;
  };
  // An escape takes the two characters after "%" and stops at the first that is no hex digit:
  // "%4z" gives byte 4 and "%zz" gives 0, with the "z" consumed. With fewer than two characters
  // left the "%" stays as text, and "+" doesn't become a space.
  const Case cases[] = {
      {"a%20b", "a b"}, {"a+b", "a+b"}, {"%41%4a", "AJ"}, {"%4", "%4"}, {"x%", "x%"},
      {"%zz.bin", std::string(1, '\0') + ".bin"}, {"%4z", std::string("\x04", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(vesk::detail::percentDecode(c.in), c.out) << c.in;
}

}  // namespace

// Pictures of either format, told apart by their content.
#include "render/image_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/jpeg.h"
#include "render/png.h"
#include "tests/support/jpeg_tools.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vesk::test::TempDir;

// Writes a JPEG and a PNG under each other's extension and checks that readImageRgba() decodes
// both by content, then that failed reads give the right message and leave the outputs alone.
TEST(ImageFile, TheContentChoosesTheReaderNotTheName) {
  TempDir dir;
  // A JPEG named .png and a PNG named .jpg.
  ASSERT_TRUE(vesk::test::cjpeg(vesk::test::testPicture(21, 17), {}, dir.file("splash.png")));
  // The second pixel has alpha 0 and must keep its colour.
  const Bytes pixels{1, 2, 3, 255, 40, 50, 60, 0};
  ASSERT_TRUE(vesk::writePngRgba(dir.file("splash.jpg"), 2, 1, pixels));
  dir.write("notes.png", "a text file, no picture\n");

  int width = 0, height = 0;
  Bytes rgba, expected;
  std::string error;
  ASSERT_TRUE(vesk::readImageRgba(dir.file("splash.png"), width, height, rgba, error)) << error;
  EXPECT_EQ(width, 21);
  EXPECT_EQ(height, 17);
  // JPEG loses detail, so the expected pixels come from the JPEG reader itself and not from the
  // source picture.
  ASSERT_TRUE(vesk::readJpegRgba(dir.file("splash.png"), width, height, expected, error));
  EXPECT_EQ(rgba, expected);

  ASSERT_TRUE(vesk::readImageRgba(dir.file("splash.jpg"), width, height, rgba, error)) << error;
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(rgba, pixels);

  struct Case {
    std::string path, error;
  };
  const Case failures[] = {
      {dir.file("notes.png"), dir.file("notes.png") + ": not a PNG"},
      {dir.file("missing.png"), "cannot open " + dir.file("missing.png")},
  };
  for (const Case& c : failures) {
    // These marks fit no real result, so any write by a failed read would show. A file of neither
    // format gets the PNG reader's message.
    width = height = -1;
    rgba = {9};
    EXPECT_FALSE(vesk::readImageRgba(c.path, width, height, rgba, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(rgba, Bytes{9});
  }
}

}  // namespace

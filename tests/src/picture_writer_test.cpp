// The writer of recorded pictures on its own thread, and the halving of a
// picture it does.
#include "src/picture_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "render/png.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;

// The 16 bytes hold the longest name used here, p23.png, with its end; snprintf would cut a longer
// one.
std::string name(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "p%d.png", i);
  return text;
}

std::vector<std::uint8_t> readPicture(const std::string& path, int& w, int& h) {
  std::vector<std::uint8_t> rgba;
  std::string error;
  // A failed read does not stop the test here, so callers check for an empty result before they
  // index it.
  EXPECT_TRUE(vesk::readPngRgba(path, w, h, rgba, error)) << path << ": " << error;
  return rgba;
}

TEST(HalvedPicture, EachPixelTheRoundedMeanOfItsBlockAndOddEdgesDropped) {
  // 3 x 3: the last row and column are dropped.
  const std::vector<std::uint8_t> rgb = {0, 1, 255, 1, 2, 255, 9, 9, 9,   //
                                         1, 2, 254, 2, 2, 254, 9, 9, 9,   //
                                         9, 9, 9,   9, 9, 9,   9, 9, 9};
  // The values catch a mean that only truncates: green sums to 7 and blue to 1018, which would
  // give 1 and 254 without the 2 added for rounding.
  EXPECT_EQ(vesk::halvedPicture(rgb, 3, 3), (std::vector<std::uint8_t>{1, 2, 255}))
      << "(0+1+1+2+2)/4 = 1, (1+2+2+2+2)/4 = 2, (255+255+254+254+2)/4 = 255";
  // A width of 1 halves to 0, so no whole block is left whatever the height.
  EXPECT_TRUE(vesk::halvedPicture(rgb, 1, 3).empty());
}

TEST(PictureWriterThreads, EveryQueuedPictureIsWholeAfterTheFinish) {
  TempDir dir;
  vesk::PictureWriter writer(2);  // a short queue: the caller waits for the thread
  for (int i = 0; i < 24; ++i) {
    // At most 230, so each picture's shade fits a byte and differs from the others.
    std::vector<std::uint8_t> rgb(64 * 32 * 3, static_cast<std::uint8_t>(i * 10));
    writer.write({dir.file(name(i)), 64, 32, std::move(rgb), i % 2 == 0});
  }
  writer.finish();
  for (int i = 0; i < 24; ++i) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = readPicture(dir.file(name(i)), w, h);
    EXPECT_EQ(w, i % 2 == 0 ? 32 : 64);
    EXPECT_EQ(h, i % 2 == 0 ? 16 : 32);
    ASSERT_FALSE(rgba.empty());
    // A picture of one shade keeps it when halved, so one check serves both sizes.
    EXPECT_EQ(rgba[0], i * 10);
  }
  EXPECT_EQ(writer.failures(), 0u);
  // The writer takes pictures again after a finish; the second finish waits for this one before
  // the failures are read.
  writer.write({dir.file("missing/x.png"), 4, 4, std::vector<std::uint8_t>(48, 1), false});
  writer.finish();
  EXPECT_EQ(writer.failures(), 1u) << "a picture that cannot be written is counted, not fatal";
}

}  // namespace

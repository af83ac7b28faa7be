// The Steam artwork's picture operations: the resampler against the
// numbers it must give and against Pillow's bilinear resampling, cover and
// fit scaling, pasting and the darkening blur.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "steam/pictures.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk::steam {
namespace {

// A picture whose channels follow x and y (opaque unless `alpha` says).
Img pattern(int w, int h, std::uint8_t alpha = 255) {
  // The products wrap at 256 through the casts, for example 7 * 37 = 259 gives 3. Neighbouring
  // pixels therefore differ sharply, and a swapped axis or channel shows.
  Img p{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.pixels.insert(p.pixels.end(), {std::uint8_t(x * 37 + y * 11), std::uint8_t(x * 5 ^ y * 29), std::uint8_t(x * y * 7), alpha});
  return p;
}

// One line of grey values as a picture one row high (or one column wide).
Img line(const std::vector<int>& values, bool column = false) {
  // Grey is stored in all three colour channels, so reds() can read the values back from the first
  // one.
  Img p{column ? 1 : int(values.size()), column ? int(values.size()) : 1, {}};
  for (const int v : values) p.pixels.insert(p.pixels.end(), {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 255});
  return p;
}

std::vector<int> reds(const Img& p) {
  std::vector<int> out;
  // Steps by 4 because a pixel is four bytes, red first.
  for (std::size_t i = 0; i < p.pixels.size(); i += 4) out.push_back(p.pixels[i]);
  return out;
}

TEST(SteamPictures, ResamplingGivesItsNumbers) {
  const Img same = pattern(7, 5);
  EXPECT_EQ(resize(same, 7, 5).pixels, same.pixels) << "its own size: unchanged";
  // Output centres fall at source positions -0.25, 0.25, 0.75 and 1.25. The outer two lie beyond
  // the last centres and keep the edge values; the inner ones mix to 50 and 150.
  EXPECT_EQ(reds(resize(line({0, 200}), 4, 1)), (std::vector<int>{0, 50, 150, 200}));
  // Shrinking by 2 widens the filter to 2 source pixels each way. The first output weighs 0, 100
  // and 200 by 0.75, 0.75 and 0.25: 125 / 1.75 = 71.4, so 71. The second is 366.25 / 1.75 = 209.3.
  EXPECT_EQ(reds(resize(line({0, 100, 200, 255}), 2, 1)), (std::vector<int>{71, 209}));
  EXPECT_EQ(reds(resize(line({0, 100, 200, 255}, true), 1, 2)), (std::vector<int>{71, 209})) << "along the columns";
  const Img wide = resize(pattern(3, 2), 9, 4);
  EXPECT_EQ(wide.width, 9);
  EXPECT_EQ(wide.height, 4);
  EXPECT_EQ(wide.pixels.size(), 9u * 4 * 4);
}

TEST(SteamPictures, ResamplingMatchesPillowsBilinearFilter) {
  test::TempDir dir;
  // The Python text below repeats the size 37 x 23, so the two must change together.
  const Img in = pattern(37, 23);
  dir.write("in.rgba", std::string(in.pixels.begin(), in.pixels.end()));
  // The three sizes enlarge both ways, shrink both ways, and keep the width while the height
  // grows.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{80, 50}, {15, 9}, {37, 60}}) {
    const std::string out = dir.file("out.rgba");
    ASSERT_EQ(test::runDebianPython("import sys\nfrom PIL import Image\n"
                                    "im = Image.frombytes('RGBA', (37, 23), open(sys.argv[1], 'rb').read())\n"
                                    "w, h = int(sys.argv[3]), int(sys.argv[4])\n"
                                    "open(sys.argv[2], 'wb').write(im.resize((w, h), Image.BILINEAR).tobytes())",
                                    {dir.file("in.rgba"), out, std::to_string(w), std::to_string(h)}),
              0);
    const std::string reference = test::readAll(out);
    const Img ours = resize(in, w, h);
    // The sizes must agree first, since the loop below indexes both buffers with one counter.
    ASSERT_EQ(reference.size(), ours.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
      worst = std::max(worst, std::abs(int(std::uint8_t(reference[i])) - int(ours.pixels[i])));
    EXPECT_LE(worst, 1) << w << " x " << h << ": Pillow rounds in fixed point";
  }
}

// Cover takes the larger of the two scales and fit the smaller. For 100 x 50 into 600 x 900 these
// are 6 and 18, so cover scales to 1800 x 900 and drops (1800 - 600) / 2 = 600 columns on each
// side.
TEST(SteamPictures, CoverCropsTheMiddleAndFitLeavesDarkBands) {
  const Img in = pattern(100, 50);
  const Img covered = cover(in, 600, 900);
  const Img scaled = resize(in, 1800, 900);
  ASSERT_EQ(covered.pixels.size(), 600u * 900 * 4);
  for (const int y : {0, 450, 899})
    for (const int x : {0, 299, 599})
      for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(covered.pixels[std::size_t((y * 600 + x) * 4 + ch)], scaled.pixels[std::size_t((y * 1800 + x + 600) * 4 + ch)])
            << x << "," << y;

  // Here the scales are 9.2 and 8.6. Fit takes 8.6, giving 860 x 430 and a band of 30 columns at
  // the left and right.
  const Img fitted = fit(in, 920, 430);
  const Img small = resize(in, 860, 430);
  ASSERT_EQ(fitted.pixels.size(), 920u * 430 * 4);
  const auto at = [&](int x, int y) {
    const auto p = fitted.pixels.begin() + (y * 920 + x) * 4;
    return std::vector<int>(p, p + 4);
  };
  // Columns 29 and 890 are the band pixels that touch the picture, so an offset wrong by one fails
  // here.
  for (const int x : {0, 29, 890, 919}) EXPECT_EQ(at(x, 200), (std::vector<int>{8, 8, 10, 255})) << x;
  EXPECT_EQ(at(30, 0), std::vector<int>(small.pixels.begin(), small.pixels.begin() + 4));
  EXPECT_EQ(at(889, 429), std::vector<int>(small.pixels.end() - 4, small.pixels.end()));
}

TEST(SteamPictures, PastingReplacesPixelsAndDropsWhatFallsOutside) {
  Img dst = line({1, 1, 1, 1});
  // Resizing a constant row keeps its value, a short way to get a larger picture of one grey.
  dst = resize(dst, 4, 3);  // 4 x 3 of grey 1
  // The alpha of 7 shows that pasting copies all four bytes: blending would leave another colour
  // and alpha.
  const Img src = pattern(3, 2, 7);
  paste(dst, src, -1, -1);
  // Only the source's pixel (1, 1) and (2, 1) fall inside, at (0, 0) and (1, 0).
  EXPECT_EQ(std::vector<int>(dst.pixels.begin(), dst.pixels.begin() + 8),
            std::vector<int>(src.pixels.begin() + (3 + 1) * 4, src.pixels.begin() + (3 + 3) * 4));
  EXPECT_EQ(dst.pixels[8], 1);
  EXPECT_EQ(dst.pixels[4 * 4], 1) << "the second row untouched";
  // Only the source's first pixel fits at the bottom right corner; the rest is clipped on both
  // axes.
  paste(dst, src, 3, 2);
  EXPECT_EQ(std::vector<int>(dst.pixels.end() - 4, dst.pixels.end()), std::vector<int>(src.pixels.begin(), src.pixels.begin() + 4));
  // Column 9 is beyond the 4 columns, so clipping leaves no width to copy.
  paste(dst, src, 9, 0);  // wholly outside
}

TEST(SteamPictures, TheBlurDarkensAndLeavesAlphaAlone) {
  Img flat{5, 4, {}};
  // The colour is the same everywhere, so blurring changes nothing and only the factor acts: 51 *
  // 0.5 = 25.5 is cut to 25. The alternating alpha would be smeared if it were blurred too.
  for (int i = 0; i < 20; ++i) flat.pixels.insert(flat.pixels.end(), {200, 100, 51, std::uint8_t(i % 2 ? 0 : 255)});
  const Img dark = blurDark(flat, 2, 0.5);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(std::vector<int>(dark.pixels.begin() + std::ptrdiff_t(i * 4), dark.pixels.begin() + std::ptrdiff_t(i * 4 + 3)),
              (std::vector<int>{100, 50, 25}));
    EXPECT_EQ(dark.pixels[i * 4 + 3], i % 2 ? 0 : 255);
  }

  // A radius past both sides: one colour, the mean of means rounded down.
  const Img wide = blurDark(pattern(4, 3), 10, 1.0);
  // Starts at the second pixel and compares every colour byte with the same channel of the first.
  for (std::size_t i = 4; i < wide.pixels.size(); ++i) {
    if (i % 4 == 3) continue;
    EXPECT_EQ(wide.pixels[i], wide.pixels[i % 4]) << i;
  }
}

}  // namespace
}  // namespace vesk::steam

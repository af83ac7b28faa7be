// The word boxes' reference pictures, read back with libpng: their names,
// sizes and backdrop, each box where the layout puts it with its pixels
// blended from the HUD's own box picture, the shadowed boxes one scale
// step larger, the lines of pictures and folders that cannot be written,
// and the after-frame step that writes them once at tick 30 under
// VESK_QWEL_BOXES.
#include "src/typing/typing_box_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/typing/typing_hud.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"
#include "tests/support/files.h"
#include "tests/support/fresh_process.h"
#include "tests/support/png_files.h"
#include "tests/support/runtime_board.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// An RGB picture as libpng reads it; empty when the file is not an 8-bit
// RGB PNG without alpha.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<int> at(int x, int y) const {
    const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};
Rgb readRgb(const std::string& path) {
  Rgb out;
  if (!test::readLibpngRgb(path, out.width, out.height, out.pixels)) return {};
  return out;
}

// The backdrop's pixel, as the pictures start.
std::vector<int> backdrop(int x, int y, int w, int h) {
  return {30 * x / w + 38, 20 * y / h + 36, 16 * (x + y) / (w + h) + 44};
}

struct BoxPictures : ::testing::Test, test::RuntimeBoard {
  test::TempDir dir;
  ~BoxPictures() override { game::TypingHud::shadow = false; }
  std::vector<std::string> written(const std::string& folder) {
    std::FILE* out = std::tmpfile();
    qwelBoxTest(rt, folder, out);
    const std::vector<std::string> lines = test::linesOf(test::textOf(out));
    std::fclose(out);
    return lines;
  }
  // The "lantern" box as the HUD draws it at the scale.
  static std::vector<std::uint8_t> lantern(int scale, bool shadow, int& w, int& h) {
    game::TypingHud::shadow = shadow;
    game::Typing::Label label;
    label.text = "lantern";
    label.windowLeft = label.attackLeft = -1;
    std::vector<std::uint8_t> box = game::TypingHud::labelImage(label, scale, w, h);
    game::TypingHud::shadow = false;
    return box;
  }
};

TEST_F(BoxPictures, FourPicturesOfTheSampleBoxesOnTheGradedBackdrop) {
  const std::string folder = dir.file("shots/boxes");
  const std::vector<std::string> lines = written(folder);
  EXPECT_EQ(lines, (std::vector<std::string>{"QWEL boxes: " + folder + "/boxes_2_plain.png",
                                             "QWEL boxes: " + folder + "/boxes_2_shadow.png",
                                             "QWEL boxes: " + folder + "/boxes_4_plain.png",
                                             "QWEL boxes: " + folder + "/boxes_4_shadow.png"}));
  EXPECT_FALSE(game::TypingHud::shadow) << "left off";

  for (const int scale : {2, 4}) {
    int w = 0, h = 0, sw = 0, sh = 0;
    const std::vector<std::uint8_t> plainBox = lantern(scale, false, w, h);
    const std::vector<std::uint8_t> shadowBox = lantern(scale, true, sw, sh);
    ASSERT_GT(w, 0);
    EXPECT_EQ(sw, w + scale) << "the shadow makes a box one scale step wider";
    EXPECT_EQ(sh, h + scale) << "and taller";
    for (const bool shadow : {false, true}) {
      const std::string name = "/boxes_" + std::to_string(scale) + (shadow ? "_shadow" : "_plain") + ".png";
      const Rgb picture = readRgb(folder + name);
      const int pw = scale == 2 ? 640 : 1920, ph = scale == 2 ? 400 : 800;
      ASSERT_EQ(picture.width, pw) << name;
      ASSERT_EQ(picture.height, ph) << name;
      EXPECT_EQ(picture.at(0, 0), (std::vector<int>{38, 36, 44})) << name;
      EXPECT_EQ(picture.at(pw - 1, ph - 1), (std::vector<int>{67, 55, 59})) << name;
      // The first box at 10 x scale from the top left, blended pixel by pixel.
      const std::vector<std::uint8_t>& box = shadow ? shadowBox : plainBox;
      const int bw = shadow ? sw : w, bh = shadow ? sh : h, left = 10 * scale, top = 10 * scale;
      int wrong = 0;
      for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
          const std::uint8_t* s = &box[(std::size_t(y) * std::size_t(bw) + std::size_t(x)) * 4];
          const std::vector<int> under = backdrop(left + x, top + y, pw, ph);
          std::vector<int> want(3);
          for (int c = 0; c < 3; ++c) want[c] = (s[c] * s[3] + (255 - s[3]) * under[c]) / 255;
          wrong += picture.at(left + x, top + y) != want;
        }
      EXPECT_EQ(wrong, 0) << name;
      // Left of the box and above it: the backdrop.
      EXPECT_EQ(picture.at(left - 1, top), backdrop(left - 1, top, pw, ph)) << name;
      EXPECT_EQ(picture.at(left, top - 1), backdrop(left, top - 1, pw, ph)) << name;
      // Under the right edge, below the top: the shadow in the shadowed
      // picture, the backdrop beside a plain box.
      const int x = left + w, y = top + 2 * scale;
      std::vector<int> shade = backdrop(x, y, pw, ph);
      for (int& c : shade) c = (255 - 140) * c / 255;
      EXPECT_EQ(picture.at(x, y), shadow ? shade : backdrop(x, y, pw, ph)) << name;
    }
  }
}

TEST_F(BoxPictures, WhatCannotBeWrittenSaysSo) {
  // A file where the folder would be: one line, nothing written.
  const std::string file = dir.write("taken", "a file");
  EXPECT_EQ(written(file), std::vector<std::string>{"QWEL boxes: FAILED " + file});
  EXPECT_EQ(written(file + "/deeper"), std::vector<std::string>{"QWEL boxes: FAILED " + file + "/deeper"});

  // A folder in the place of one picture's temporary file: that picture
  // fails, the others are written.
  const std::string folder = dir.file("boxes");
  fs::create_directories(folder + "/boxes_2_shadow.png.new");
  EXPECT_EQ(written(folder), (std::vector<std::string>{"QWEL boxes: " + folder + "/boxes_2_plain.png",
                                                       "QWEL boxes: FAILED " + folder + "/boxes_2_shadow.png",
                                                       "QWEL boxes: " + folder + "/boxes_4_plain.png",
                                                       "QWEL boxes: " + folder + "/boxes_4_shadow.png"}));
  EXPECT_FALSE(fs::exists(folder + "/boxes_2_shadow.png"));
  EXPECT_TRUE(fs::exists(folder + "/boxes_4_shadow.png"));
}

// The after-frame step writes them once, at tick 30, only under the switch
// (read once a process).
struct BoxPicturesAfterAFrame : BoxPictures {
  BoxPicturesAfterAFrame() {
    rt.typingMode = true;
    gQwelFolder = dir.path().string() + "/";
    gTyping = std::make_unique<game::Typing>();
    gTyping->start(2, 1);
  }
  ~BoxPicturesAfterAFrame() override {
    gTyping.reset();
  }
  std::string ticks() {
    testing::internal::CaptureStdout();
    for (std::uint64_t frame = 28; frame <= 32; ++frame) {
      rt.frameNumber = frame;
      qwelAfter(rt);
    }
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(BoxPicturesAfterAFrame, TheSwitchNamesTheFolderOfThePicturesOfTick30) {
  const std::string folder = dir.file("boxes");
  test::ScopedEnvValue boxes("VESK_QWEL_BOXES", folder.c_str());
  test::inFreshProcess([&] {
    const std::vector<std::string> lines = test::linesOf(ticks());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "QWEL boxes: " + folder + "/boxes_2_plain.png");
    EXPECT_EQ(lines[3], "QWEL boxes: " + folder + "/boxes_4_shadow.png");
  });
}

TEST_F(BoxPicturesAfterAFrame, WithoutTheSwitchNoPictureAndNoLine) {
  test::ScopedEnvValue boxes("VESK_QWEL_BOXES", nullptr);
  test::inFreshProcess([&] {
    EXPECT_EQ(ticks().find("QWEL boxes"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir.path()));
  });
}

}  // namespace
}  // namespace vesk

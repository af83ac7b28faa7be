// The menu tour over a front end that records what it is asked: the page
// list and what each page opens, the start rule, the keys of the walk and
// the taps, the measured frames and the GPU samples by page; the mask
// check's comparison and its pictures.
#include "src/menus/menu_tour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// The hooks point back at this object, so it must outlive them. Hooks that are not set here stay
// empty, which the page test relies on for the Firing Range.
struct FrontDouble {
  std::vector<std::string> calls;
  TourHooks hooks() {
    TourHooks h;
    // The recorder keeps only the pointer to the name, which is fine for the string literals
    // passed here.
    const auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    h.mainMenu = [this](int s) { calls.push_back(std::string("main ").append(std::to_string(s))); };
    h.options = rec("options");
    h.chapters = rec("chapters");
    h.bossMode = rec("boss");
    h.pcMode = rec("pc");
    h.ranking = rec("ranking");
    h.jukebox = rec("jukebox");
    h.gallery = rec("gallery");
    h.optionsTabs = [] { return std::vector<std::string>{"Video", "Audio", "Controls"}; };
    h.optionsTab = [this](int t) { calls.push_back(std::string("tab ").append(std::to_string(t))); };
    h.key = [this](SDL_Keycode k, bool down) {
      calls.push_back(std::string(down ? "down " : "up ") + (k == SDLK_DOWN     ? "Down"
                                                             : k == SDLK_UP     ? "Up"
                                                             : k == SDLK_RETURN ? "Return"
                                                             : k == SDLK_C      ? "C"
                                                                                : "?"));
    };
    return h;
  }
};

// Frames until the tour starts, at most 2000.
int framesToStart(MenuTour& tour, bool shown, bool running, bool wanted, bool noLive) {
  // The start line the tour prints is thrown away. n begins at 1 and grows after each refusal, so
  // a tour that starts on the first call gives 1, and one that never starts gives 2000.
  std::FILE* out = std::fopen("/dev/null", "w");
  int n = 1;
  while (n < 2000 && !tour.waitToStart(shown, running, wanted, noLive, out)) ++n;
  std::fclose(out);
  return n;
}

// The list is 19 fixed pages plus one for each tab the hooks name, here three, which makes 22. The
// other tests use these positions as page numbers, so a new page shifts them.
TEST(MenuTourPages, EveryPageInOrderWithEachOptionsTab) {
  FrontDouble front;
  const TourHooks hooks = front.hooks();
  std::vector<std::string> names;
  for (const TourPage& p : menuTourPages(hooks, 60)) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Main menu", "Story Mode", "More Modes", "Survival", "Extras",
                                             "Options: Game", "Options: Video", "Options: Audio",
                                             "Options: Controls", "Options: dropdown", "Chapter Select",
                                             "Boss Mode", "PC Mode", "High Scores", "Jukebox (playing)",
                                             "Firing Range", "Language", "Keyfright 0", "Typing Statistics",
                                             "Gallery", "Cut-scenes", "Main menu (again)"}));
}

TEST(MenuTourPages, WhatEachPageOpensAndTapsAndTheWalk) {
  FrontDouble front;
  const TourHooks hooks = front.hooks();
  const std::vector<TourPage> pages = menuTourPages(hooks, 60);
  // This runs a page's frames 0 to 4 only, which end before the walk's keys begin, so the record
  // shows just what the page opens and taps.
  const auto opened = [&](std::size_t page) {
    front.calls.clear();
    for (int f = 0; f < 5; ++f) pages[page].step(f);
    std::string all;
    for (const std::string& c : front.calls) all += c + ";";
    return all;
  };
  EXPECT_EQ(opened(1), "main 4;");
  EXPECT_EQ(opened(5), "main 0;options;");
  EXPECT_EQ(opened(7), "tab 1;");
  EXPECT_EQ(opened(9), "options;down Return;up Return;") << "frame 3 opens the drop-down";
  EXPECT_EQ(opened(15), "") << "an unset hook opens nothing";
  EXPECT_EQ(opened(19), "main 2;gallery;");
  EXPECT_EQ(opened(20), "main -1;gallery;down C;up C;");
  front.calls.clear();
  // With N = 60 the presses fall where the frame modulo 12 is 6: 18, 30, 42 and 54. Only 18 is
  // before N / 2 = 30, hence one Down and three Ups. The releases come two frames later.
  for (int f = 5; f < 60; ++f) pages[0].step(f);
  EXPECT_EQ(front.calls, (std::vector<std::string>{"down Down", "up Down", "down Up", "up Up", "down Up", "up Up",
                                                   "down Up", "up Up"}))
      << "from frame 10, Down at 6 and up at 8 of twelve, Up from N / 2";
}

TEST(MenuTourStart, HooksBoundAfterTheTourWasMadeAreTheOnesItsPagesCall) {
  FrontDouble front;
  TourHooks hooks;  // the program binds them once the menus are made
  // The tour refers to the caller's hooks instead of copying them, so they must outlive it. The
  // page list is built at the start, not here, or the tabs would be missing.
  MenuTour tour(60, hooks);
  hooks = front.hooks();
  std::FILE* out = std::fopen("/dev/null", "w");
  ASSERT_TRUE(tour.waitToStart(true, true, false, false, out));
  std::fclose(out);
  EXPECT_EQ(tour.pageCount(), 22u) << "the three tabs the hooks name";
  tour.step();
  EXPECT_EQ(front.calls, (std::vector<std::string>{"main 0"}));
}

// A background both shown and running, or none to be had, starts the tour on frame 1. Otherwise it
// waits 900 frames if a live background is wanted and 60 if not, starting on the frame after: 901
// or 61. Shown without running, or running without shown, still waits.
TEST(MenuTourStart, AtOnceOnALiveBackgroundElseAfterSixtyOrNineHundredFrames) {
  FrontDouble front;
  const struct {
    bool shown, running, wanted, noLive;
    int frame;
  } cases[] = {
      {true, true, true, false, 1},     {false, false, false, false, 61}, {true, false, true, false, 901},
      {false, true, true, false, 901},  {false, false, true, true, 1},    {true, false, false, true, 1},
  };
  const TourHooks hooks = front.hooks();
  for (const auto& c : cases) {
    MenuTour tour(60, hooks);
    EXPECT_EQ(framesToStart(tour, c.shown, c.running, c.wanted, c.noLive), c.frame)
        << c.shown << c.running << c.wanted << c.noLive;
    EXPECT_TRUE(tour.started());
  }
  MenuTour off(0, hooks);
  // A tour of 0 frames a page is switched off and does not start even under conditions that start
  // the others at once.
  EXPECT_FALSE(off.waitToStart(true, true, false, true, stdout));
}

TEST(MenuTourRun, EachPageMeasuresNMinusTenFramesAndTakesItsGpuSamples) {
  FrontDouble front;
  const TourHooks hooks = front.hooks();
  MenuTour tour(70, hooks);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_TRUE(tour.waitToStart(true, true, false, false, out));
  // The stream's text and size are settled by the close, and the buffer then belongs to the test,
  // which frees it.
  std::fclose(out);
  EXPECT_STREQ(text, "menu tour: 22 pages, 70 frames each, live attract shown\n");
  std::free(text);
  int maskFrames = 0, frames = 0;
  std::vector<int> tags;
  // Each frame runs in this order: step moves the tour on, tag and maskFrame describe that frame,
  // and measured books its times to it.
  while (!tour.done()) {
    tour.step();
    tags.push_back(tour.tag());
    if (tour.maskFrame()) ++maskFrames;
    // Every page's first frame costs 50 ms and its others 2 ms. The 50 must show up only as the
    // opening time, leaving 60 measured frames x 2 ms = 120.
    tour.measured(frames % 70 == 0 ? 50.0 : 2.0, 16.0, 0.5, 1024, 0.25);
    ++frames;
  }
  EXPECT_EQ(frames, 22 * 70);
  EXPECT_EQ(maskFrames, 22) << "frame 60 of each page";
  // The first ten frames of a page carry -1, so their GPU times count for no page; after that the
  // tag is the page's number.
  EXPECT_EQ(tags[9], -1);
  EXPECT_EQ(tags[10], 0);
  EXPECT_EQ(tags[70 + 9], -1);
  EXPECT_EQ(tags[70 + 10], 1);
  // GPU samples are booked by tag. -1 and 22 lie outside pages 0 to 21 and are dropped.
  tour.gpuSample(1, 3.0);
  tour.gpuSample(-1, 9.0);
  tour.gpuSample(22, 9.0);
  ASSERT_EQ(tour.stats().size(), 22u);
  for (const MenuTourStats& s : tour.stats()) {
    EXPECT_EQ(s.frames, 60) << s.label;
    EXPECT_DOUBLE_EQ(s.open, 50.0) << s.label;
    EXPECT_DOUBLE_EQ(s.cpuSum, 120.0) << s.label;
  }
  EXPECT_EQ(tour.stats()[1].gpuFrames, 1);
  EXPECT_EQ(tour.stats()[0].gpuFrames, 0);
  MenuTour sixty(60, hooks);
  ASSERT_EQ(framesToStart(sixty, true, true, false, false), 1);
  // The mask check falls on frame 60 of a page, counted from 0, and these pages end at frame 59.
  for (int f = 0; f < 60 * 22; ++f) {
    EXPECT_FALSE(sixty.maskFrame());
    sixty.step();
    sixty.measured(1, 1, 0, 0, 0);
  }
  EXPECT_TRUE(sixty.done()) << "no mask check at 60 frames a page";
}

// Two read-backs of a 96 x 64 frame that differ in one 32 x 32 tile, and
// the mask check's printed line.
struct MaskPictures : ::testing::Test {
  static constexpr int kW = 96, kH = 64;
  std::vector<std::uint8_t> a = std::vector<std::uint8_t>(kW * kH * 3), b;
  std::FILE* out = std::tmpfile();
  test::TempDir dir;

  MaskPictures() {
    // The pattern changes from byte to byte, so a picture written with shifted rows or swapped
    // channels would not compare equal.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint8_t>(i * 7);
    b = a;
    // XOR with a value other than zero changes every byte it touches, so the tile differs in
    // exactly 32 x 32 x 3 = 3072 bytes.
    for (int y = 32; y < 64; ++y)
      for (int x = 32; x < 64; ++x)
        for (int c = 0; c < 3; ++c) b[static_cast<std::size_t>((y * kW + x) * 3 + c)] ^= 0x55;
  }
  ~MaskPictures() override { std::fclose(out); }
  std::string printed() {
    // The check's output may still be in the stream's buffer, and a switch from writing to reading
    // needs the flush and the rewind.
    std::fflush(out);
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    return text;
  }
  // A written picture as libpng reads it, in RGB.
  std::vector<std::uint8_t> readRgb(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba, rgb;
    // A picture that cannot be read or has another size gives an empty vector, which can never
    // equal a or b.
    if (!test::readLibpngRgba(path, w, h, rgba) || w != kW || h != kH) return rgb;
    // The reader gives four bytes a pixel; the alpha is left out to match the three-byte
    // read-backs.
    for (std::size_t i = 0; i < rgba.size(); i += 4)
      rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    return rgb;
  }
};

// The number passed after the page's name goes into both file names, and the two read-backs are
// told apart by a and b.
TEST_F(MaskPictures, ATileThatDiffersCountsItsBytesAndBothPicturesAreWritten) {
  MaskCheck check;
  check.folder = dir.path().string();
  EXPECT_EQ(check.compare("Main menu", 3, a, b, kW, kH, out), 32u * 32u * 3u);
  EXPECT_EQ(printed(), "mask check Main menu: 3072 bytes differ (96x64)\n");
  EXPECT_EQ(readRgb(dir.file("mask_3_a.png")), a);
  EXPECT_EQ(readRgb(dir.file("mask_3_b.png")), b);
}

// The first check has a folder but no difference, the second a difference but no folder. Neither
// writes a picture, yet both print their count.
TEST_F(MaskPictures, TheSamePicturesOrNoFolderWriteNothing) {
  MaskCheck check;
  check.folder = dir.path().string();
  EXPECT_EQ(check.compare("Extras", 4, a, a, kW, kH, out), 0u);
  MaskCheck noFolder;
  EXPECT_EQ(noFolder.compare("Extras", 4, a, b, kW, kH, out), 3072u);
  EXPECT_EQ(
      printed(),
      "mask check Extras: 0 bytes differ (96x64)\nmask check Extras: 3072 bytes differ (96x64)\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The missing folder is not created. The count is still returned, and each of the two pictures
// gets its own log line.
TEST_F(MaskPictures, AFolderThatIsNotThereWritesNothingAndSaysSo) {
  const test::LogCapture log;
  MaskCheck check;
  check.folder = dir.file("gone");
  EXPECT_EQ(check.compare("Extras", 4, a, b, kW, kH, out), 3072u);
  EXPECT_TRUE(log.has("mask check: cannot write " + dir.file("gone") + "/mask_4_a.png"));
  EXPECT_TRUE(log.has("mask check: cannot write " + dir.file("gone") + "/mask_4_b.png"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// When the lengths differ, the first picture's whole length is added to the bytes that differ in
// the shared part. otherTen against six has 1 such byte, so 1 + 10 = 11, and swapping the pictures
// can change the result: 10 or 6. Equal lengths count only the differing bytes.
TEST(MaskDifference, PicturesOfTwoLengthsCountFromTheFirstOnesLength) {
  const std::vector<std::uint8_t> six(6, 1), ten(10, 1);
  std::vector<std::uint8_t> otherTen = ten;
  otherTen[2] = 9;
  EXPECT_EQ(maskDifference(ten, six), 10u);
  EXPECT_EQ(maskDifference(six, ten), 6u);
  EXPECT_EQ(maskDifference(otherTen, six), 11u);
  EXPECT_EQ(maskDifference(ten, otherTen), 1u);
  EXPECT_EQ(maskDifference({}, {}), 0u);
}

}  // namespace
}  // namespace vesk

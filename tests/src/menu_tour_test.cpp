// The menu tour over a front end that records what it is asked: the page
// list and what each page opens, the start rule, the keys of the walk and
// the taps, the measured frames and the GPU samples by page.
#include "src/menu_tour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vesk {
namespace {

// Stands in for the menus by writing each call as a short text, such as "main 4" or "down Return",
// so that a test can compare the whole order. The hooks keep a pointer to this object, so it has
// to outlive them and stay where it is.
struct FrontDouble {
  std::vector<std::string> calls;
  TourHooks hooks() {
    TourHooks h;
    // Makes a hook that records a fixed name. It keeps the bare pointer, which is enough because
    // the names are string literals.
    const auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
    h.mainMenu = [this](int s) { calls.push_back(std::string("main ").append(std::to_string(s))); };
    h.options = rec("options");
    h.chapters = rec("chapters");
    h.bossMode = rec("boss");
    h.pcMode = rec("pc");
    h.ranking = rec("ranking");
    h.jukebox = rec("jukebox");
    h.gallery = rec("gallery");
    // These names add to the page list: with three tabs it has 22 pages, and the tour asks for
    // them by their index from 0, so "tab 1" is Audio.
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
  std::FILE* out = std::fopen("/dev/null", "w");
  // The count is of calls, so a tour that starts on the first gives 1. A result of 2000 means that
  // 1999 calls did not start it.
  int n = 1;
  while (n < 2000 && !tour.waitToStart(shown, running, wanted, noLive, out)) ++n;
  std::fclose(out);
  return n;
}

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
  // What a page asks for in its frames 0 to 4, joined into one text. The record is emptied first,
  // so pages can be tried in any order.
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
  // With 60 frames the keys go down at 18, 30, 42 and 54 and up two frames later. The first lies
  // before the middle, 30, and is Down, the other three are Up. Frame 6 would fit the rhythm too,
  // but lies before frame 10.
  for (int f = 5; f < 60; ++f) pages[0].step(f);
  EXPECT_EQ(front.calls, (std::vector<std::string>{"down Down", "up Down", "down Up", "up Up", "down Up", "up Up",
                                                   "down Up", "up Up"}))
      << "from frame 10, Down at 6 and up at 8 of twelve, Up from N / 2";
}

TEST(MenuTourStart, HooksBoundAfterTheTourWasMadeAreTheOnesItsPagesCall) {
  FrontDouble front;
  TourHooks hooks;  // the program binds them once the menus are made
  // The tour is made while the hooks are still empty and must see the later assignment, so it has
  // to refer to this object rather than keep a copy. The object therefore has to outlive the tour.
  MenuTour tour(60, hooks);
  hooks = front.hooks();
  std::FILE* out = std::fopen("/dev/null", "w");
  ASSERT_TRUE(tour.waitToStart(true, true, false, false, out));
  std::fclose(out);
  EXPECT_EQ(tour.pageCount(), 22u) << "the three tabs the hooks name";
  tour.step();
  EXPECT_EQ(front.calls, (std::vector<std::string>{"main 0"}));
}

TEST(MenuTourStart, AtOnceOnALiveBackgroundElseAfterSixtyOrNineHundredFrames) {
  FrontDouble front;
  // A background that is wanted but not both shown and running is waited for through 900 calls,
  // and one that is not wanted through 60, so the start comes on call 901 or 61. With noLive set
  // there is no wait, whatever is wanted.
  const struct {
    bool shown, running, wanted, noLive;
    int frame;
  } cases[] = {
      {true, true, true, false, 1},     {false, false, false, false, 61}, {true, false, true, false, 901},
      {false, true, true, false, 901},  {false, false, true, true, 1},    {true, false, false, true, 1},
  };
  const TourHooks hooks = front.hooks();
  for (const auto& c : cases) {
    // A new tour for each row, since the frames waited are counted in the tour itself.
    MenuTour tour(60, hooks);
    EXPECT_EQ(framesToStart(tour, c.shown, c.running, c.wanted, c.noLive), c.frame)
        << c.shown << c.running << c.wanted << c.noLive;
    EXPECT_TRUE(tour.started());
  }
  // A tour of 0 frames a page is off: it does not start even with noLive, which starts the others
  // on their first call.
  MenuTour off(0, hooks);
  EXPECT_FALSE(off.waitToStart(true, true, false, true, stdout));
}

TEST(MenuTourRun, EachPageMeasuresNMinusTenFramesAndTakesItsGpuSamples) {
  FrontDouble front;
  const TourHooks hooks = front.hooks();
  // Pages of 70 frames leave 60 measured ones after the first ten and are long enough to have a
  // frame 60, where the mask is checked.
  MenuTour tour(70, hooks);
  char* text = nullptr;
  std::size_t size = 0;
  // The stream's text is complete once it is closed, and the buffer then belongs to the test,
  // which frees it.
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_TRUE(tour.waitToStart(true, true, false, false, out));
  std::fclose(out);
  EXPECT_STREQ(text, "menu tour: 22 pages, 70 frames each, live attract shown\n");
  std::free(text);
  int maskFrames = 0, frames = 0;
  std::vector<int> tags;
  while (!tour.done()) {
    tour.step();
    tags.push_back(tour.tag());
    if (tour.maskFrame()) ++maskFrames;
    // The first frame of each page costs 50 ms and the others 2. The page's open time is then 50,
    // while its sum is 60 x 2 = 120, which shows that the opening frame stays out of the sum.
    tour.measured(frames % 70 == 0 ? 50.0 : 2.0, 16.0, 0.5, 1024, 0.25);
    ++frames;
  }
  EXPECT_EQ(frames, 22 * 70);
  EXPECT_EQ(maskFrames, 22) << "frame 60 of each page";
  EXPECT_EQ(tags[9], -1);
  EXPECT_EQ(tags[10], 0);
  EXPECT_EQ(tags[70 + 9], -1);
  EXPECT_EQ(tags[70 + 10], 1);
  // A GPU sample names its page by tag, so it can come after the tour is done. The tags -1, of
  // frames not measured, and 22, one past the last page, must be dropped without touching a page's
  // counts.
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
  // Frames run from 0 to 59 here, so frame 60 does not come up on any page, and exactly 60 x 22 =
  // 1320 steps have to end the tour.
  for (int f = 0; f < 60 * 22; ++f) {
    EXPECT_FALSE(sixty.maskFrame());
    sixty.step();
    sixty.measured(1, 1, 0, 0, 0);
  }
  EXPECT_TRUE(sixty.done()) << "no mask check at 60 frames a page";
}

}  // namespace
}  // namespace vesk

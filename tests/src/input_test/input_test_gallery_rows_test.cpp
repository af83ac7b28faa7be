// The remake walk's Gallery rows over a real gallery on synthetic region
// files and the session's own front end in the remake look: each row's
// check of the page's layout, the gallery's entry and category against the
// row's start, the full view, the portraits and the classic page over the
// live background, with the change each row's input makes done between its
// start and its check.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/gallery/gallery_catalogue.h"
#include "src/input_test/input_test.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {
namespace {

constexpr int kPasses = 30, kWindowW = 1366, kWindowH = 768;

struct InputTestGalleryRows : FrontendFixture {
  TempDir folder, reports;
  ArcadeRegions regions;
  InputTest test;
  RuntimeBoard liveBoard;
  bool liveRuns = false;

  void enter() {
    regions.write(folder.path().string());
    begin({"--regions", folder.path().string()});
    ASSERT_TRUE(wiring.build(*loop));
    edited().menustyle = 1;
    f().setViewAspect(float(kWindowW) / float(kWindowH));
    f().setStyle(1);
    InputTestLinks links;
    links.loop = loop.get();
    links.settings = &edited();
    links.live = &s->settings;
    links.frontend = [this] { return wiring.frontend.get(); };
    links.gallery = [this] { return &wiring.gallery.gallery; };
    links.liveBackground = [this] {
      return liveRuns ? InputTestLive{&liveBoard.rt, true, false, "|0"} : InputTestLive{};
    };
    links.reportName = reports.file("report.txt");
    ASSERT_TRUE(test.open(links));
    test.clock = [] { return std::uint64_t{1}; };
    test.t.stage = kStageRemakeWalk;
    test.t.frame = 0;
    ASSERT_TRUE(f().openGallery);
    f().openGallery();
    ASSERT_TRUE(wiring.gallery.gallery.isOpen);
  }
  // A row from its start to its check, with what its input does after its
  // start; the row's check line.
  std::string row(int row, const std::function<void()>& input = [] {}) {
    test.t.step = row * kPasses;
    test.step(kPointFrontend, board.rt, kWindowW, kWindowH);
    input();
    while (test.t.step < (row + 1) * kPasses) test.step(kPointFrontend, board.rt, kWindowW, kWindowH);
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    std::ifstream in(reports.file("report.txt"));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
  }
  // The line a row of the Gallery pages ends in.
  std::string line(bool ok, const std::string& text) {
    return std::string(ok ? "ok  " : "FAIL") + " frame 0: Remake menu: " + text + " (screen " +
           std::to_string(f().pageId) + ", focus \"" + f().focusText() + "\", width " +
           std::to_string(f().logicalWidth) + ")";
  }
  // A row's line against the one its state wants.
  void expectRow(int r, bool ok, const std::string& text, const std::function<void()>& input = [] {}) {
    const std::string got = row(r, input);
    EXPECT_EQ(got, line(ok, text)) << "row " << r;
  }
  int category() const { return game::galleryEntries()[std::size_t(wiring.gallery.gallery.current)].category; }
};

TEST_F(InputTestGalleryRows, TheRemakeGalleryPageAndItsEntriesCategoriesAndFullView) {
  enter();
  EXPECT_EQ(f().pageLook, 2);
  EXPECT_EQ(f().logicalWidth, 854) << "as wide as a 1366 x 768 window";
  expectRow(84, true, "a click on Gallery: the Remake Gallery, as wide as the window");

  // E: the next entry of the same category with the menu's sound; without
  // the sound, or without a move, the row fails.
  struct Step {
    const char* what;
    bool move, cue;
    bool ok;
  };
  for (const Step& c : {Step{"entry and sound", true, true, true}, Step{"no sound", true, false, false},
                        Step{"no move", false, true, false}}) {
    SCOPED_TRACE(c.what);
    const int before = wiring.gallery.gallery.current;
    const std::string got = row(87, [&] {
      if (c.move) f().reGallerySend(1);
      if (c.cue) f().navCue();
    });
    EXPECT_EQ(got, line(c.ok, "E on the Remake Gallery: the next entry, the menu's sound"));
    if (c.move) {
      EXPECT_NE(wiring.gallery.gallery.current, before);
    }
  }

  // Tab: the next category; staying in the same one fails.
  const int was = category();
  expectRow(89, true, "Tab: the next category", [&] { f().reGallerySend(8); });
  EXPECT_NE(category(), was);
  expectRow(89, false, "Tab: the next category");

  // T: the full view; Escape: the page again. Each fails in the other state.
  expectRow(91, true, "T: the full view (the page hidden)", [&] { f().reGallerySend(11); });
  EXPECT_TRUE(f().galleryNoMenu);
  expectRow(92, false, "Escape in the full view: the page again");
  expectRow(92, true, "Escape in the full view: the page again", [&] { f().reGallerySend(11); });

  // The Cut-scenes page of the remake look.
  expectRow(93, true, "a click on Cut-scenes: the Remake Cut-scenes page", [&] { f().screenScenes(); });
  EXPECT_EQ(f().pageId, game::Frontend::kScenes);
}

TEST_F(InputTestGalleryRows, TheLayoutKeyStepsToThePortraitsAndTheClassicPageOverTheLiveBackground) {
  enter();
  // A closed gallery fails the Gallery page's row.
  wiring.gallery.gallery.close();
  expectRow(100, false, "K: the Remake Gallery again");
  f().openGallery();

  expectRow(96, true, "K: the portraits' layout", [&] { f().reGallerySend(15); });
  EXPECT_TRUE(f().galleryPortraits);
  EXPECT_EQ(edited().gallerylayout, 1);

  // The classic page over the remake backdrop wants the live background's
  // game and its picture in the front end.
  f().liveTexture = 5;
  expectRow(98, false, "K: the Classic page over the Remake backdrop, the live attract", [&] { f().reGallerySend(15); });
  EXPECT_TRUE(f().classicBackdrop());
  liveRuns = true;
  expectRow(98, true, "K: the Classic page over the Remake backdrop, the live attract");
  f().liveTexture = 0;
  expectRow(98, false, "K: the Classic page over the Remake backdrop, the live attract");

  // The portraits' row fails on the remake page.
  expectRow(100, true, "K: the Remake Gallery again", [&] { f().reGallerySend(15); });
  expectRow(96, false, "K: the portraits' layout");
}

}  // namespace
}  // namespace vesk::test

// The language tour's sample pages: the list's pages and names in order,
// the gallery records against the catalogue, the setups run again, and a
// tour that draws a gallery entry, a damage panel and an online state in
// both looks.
#include "src/menus/lang_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/frontend/frontend.h"
#include "game/gallery/gallery_catalogue.h"
#include "lang/language.h"
#include "tests/support/menu_pc_files.h"

namespace vesk {
namespace {

using game::Frontend;

// Pins the order of the list that langTourPages builds and the sample texts its pages show.
// Gallery entries take places 0 to 69, the two panels 70 and 71, and the online states 72 to 91;
// the tests index the list by these places. galleryPreview and galleryPreviewPanel give the
// expected records, and a gallery page's prepare puts such a record behind the Frontend's
// galleryText hook. The last test sends three of the pages through game::langTour with text
// recording on.
TEST(LangTourPages, EveryGalleryEntryThenTheTwoPanelsThenTheTwentyOnlineStates) {
  const std::vector<game::LangPage> pages = langTourPages();
  const auto& entries = game::galleryEntries();
  ASSERT_EQ(entries.size(), 70u);
  // 70 entries, 2 panels and 20 online states make 92. Both sizes are asserted, not just expected,
  // because the indexing below would otherwise read past the end.
  ASSERT_EQ(pages.size(), 92u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(pages[i].screen, 17);
    EXPECT_EQ(pages[i].name, std::string("gallery_") + entries[i].key);
  }
  EXPECT_EQ(pages[70].name, "gallery_panel1");
  EXPECT_EQ(pages[71].name, "gallery_panel2");
  EXPECT_EQ(pages[71].screen, 17);
  const std::vector<std::string> online = {
      "online_main",          "online_host",        "online_host-problem", "online_host-locked",
      "online_hosting2",      "online_hosting2-empty", "online_hosting4-1", "online_hosting4-3",
      "online_joining2",      "online_joining4",    "online_join",         "online_join-typing",
      "online_fail-password", "online_fail-full",   "online_fail-version", "online_fail-locked",
      "online_fail-hostleft", "online_fail-start",  "online_fail-address", "online_fail-noanswer"};
  for (std::size_t k = 0; k < online.size(); ++k) {
    EXPECT_EQ(pages[72 + k].screen, 120);
    EXPECT_EQ(pages[72 + k].name, online[k]);
  }
  // A set drops duplicates, so equal sizes prove that no two pages share a name.
  std::set<std::string> names;
  for (const game::LangPage& p : pages) names.insert(p.name);
  EXPECT_EQ(names.size(), pages.size()) << "each page's pictures have their own file";
}

TEST(LangTourPages, AGalleryRecordPlacesItsEntryInItsCategory) {
  const auto& entries = game::galleryEntries();
  int total = 0;
  std::set<int> categories;
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const Frontend::GalleryText t = galleryPreview(i);
    const game::GalleryEntry& e = entries[static_cast<std::size_t>(i)];
    // These four asserts guard the indexing that follows: the two lists have count items each, and
    // index lies inside them.
    ASSERT_EQ(t.entries.size(), static_cast<std::size_t>(t.count));
    ASSERT_EQ(t.entryNames.size(), t.entries.size());
    ASSERT_GE(t.index, 0);
    ASSERT_LT(t.index, t.count);
    // index is a place within the category's list, while the list holds places in the whole
    // catalogue, so looking it up must lead back to i.
    EXPECT_EQ(t.entries[static_cast<std::size_t>(t.index)], i) << e.key;
    EXPECT_EQ(t.entryNames[static_cast<std::size_t>(t.index)], e.name);
    EXPECT_TRUE(std::is_sorted(t.entries.begin(), t.entries.end()));
    for (const int j : t.entries) EXPECT_EQ(entries[static_cast<std::size_t>(j)].category, e.category);
    EXPECT_EQ(t.key, e.key);
    EXPECT_EQ(t.group, game::galleryCategoryName(e.category));
    // insert reports true only when a category is first met, so each list's length is added once.
    // Every entry is already known to be in its own category's list, so a sum of 70 leaves no room
    // for repeats.
    if (categories.insert(e.category).second) total += t.count;
  }
  EXPECT_EQ(total, 70) << "the categories' lists share out every entry once";

  const Frontend::GalleryText first = galleryPreview(0);
  EXPECT_EQ(first.motion, "1 / 12:  Walk  (z_walk_g)");
  EXPECT_EQ(first.source, "Arcade");
  EXPECT_EQ(first.light, "Game");
  EXPECT_EQ(first.background, game::galleryBackgroundName(0));
  ASSERT_EQ(first.categories.size(), 6u);
  EXPECT_EQ(first.categories[5], game::galleryCategoryName(5));
  EXPECT_TRUE(first.parts.empty()) << "the damage panel is the panels' alone";
  EXPECT_EQ(first.panel, 0);
}

TEST(LangTourPages, ThePanelsShowEntryT11WithTheRainbowBloodAndEveryPartsDamage) {
  for (const int panel : {1, 2}) {
    const Frontend::GalleryText t = galleryPreviewPanel(panel);
    EXPECT_EQ(t.key, "t11");
    EXPECT_EQ(t.panel, panel);
    EXPECT_EQ(t.bloodColor, 5);
    EXPECT_EQ(t.bloodRgb, 0x30C0FF);
    EXPECT_TRUE(t.rainbow);
    // bloodRgb is set all the same; it is the rainbow that empties the code.
    EXPECT_EQ(t.bloodHex(), "") << "a rainbow shows no colour code";
    EXPECT_EQ(t.rainbowMode, "Each Splash");
    EXPECT_EQ(t.rainbowSpeed, "Normal");
    EXPECT_EQ(t.creatureBlood, "Rainbow Cycle");
    EXPECT_EQ(t.bloodLabel, "Rainbow");
    // One text and one step value for each of the five parts, in the order of galleryPartName.
    EXPECT_EQ(t.damage, (std::vector<std::string>{"Damage 1", "Off", "Whole", "Damage 3", "Whole"}));
    EXPECT_EQ(t.damageSteps, (std::vector<int>{2, 2, 2, 2, 2}));
    ASSERT_EQ(t.parts.size(), 5u);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(t.parts[static_cast<std::size_t>(p)], game::galleryPartName(p));
  }
}

TEST(LangTourPages, AGallerySetupReplacesTheHookEachTimeItRuns) {
  const std::vector<game::LangPage> pages = langTourPages();
  Frontend f;
  int oldCalls = 0;
  f.galleryText = [&oldCalls] {
    ++oldCalls;
    return Frontend::GalleryText{};
  };
  // Pages 3 and 71 take turns, so each setup meets the hook the other one left. A setup that kept
  // an earlier hook would show the wrong key or panel by the second round.
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(pages[3].prepare(f));
    EXPECT_EQ(f.galleryText().key, game::galleryEntries()[3].key);
    ASSERT_TRUE(pages[71].prepare(f));
    EXPECT_EQ(f.galleryText().panel, 2);
  }
  EXPECT_EQ(oldCalls, 0) << "the hook that was there is gone";
}

// A tour over the menus' PC files with one page of each kind: each is drawn
// in both looks, and the recorded texts hold the samples' own texts.
TEST(LangTourPages, TheTourDrawsTheSamplePagesInBothLooks) {
  test::MenuPcFiles pc;
  pc.write();
  const std::vector<game::LangPage> all = langTourPages();
  // The name must be one of the list's own, because the iterator found is read directly.
  const auto named = [&all](const std::string& name) {
    return *std::find_if(all.begin(), all.end(), [&](const game::LangPage& p) { return p.name == name; });
  };
  const std::vector<game::LangPage> pages = {named("gallery_t11"), named("gallery_panel1"), named("online_fail-full")};
  std::vector<std::string> stems;
  std::vector<int> shown;
  // Recording has to be on before the tour draws, and the texts are fetched before it is switched
  // off again.
  lang::record(true);
  const int made = game::langTour(pc.dir, "", pages, false, [&](Frontend& f, const std::string& stem) {
    f.recordTexts();
    // The tour hands over its other pages too; only the stems of the sample pages are kept for the
    // comparison.
    if (stem.find("gallery_") != std::string::npos || stem.find("online_") != std::string::npos) {
      stems.push_back(stem);
      shown.push_back(f.pageId);
    }
  });
  const std::vector<std::string> texts = lang::recorded();
  lang::record(false);
  // The order matters: all three pages in the classic look come first, then the same three in the
  // remake look.
  EXPECT_EQ(stems, (std::vector<std::string>{"classic_gallery_t11", "classic_gallery_panel1", "classic_online_fail-full",
                                             "remake_gallery_t11", "remake_gallery_panel1", "remake_online_fail-full"}));
  // 59 pictures in each of the two looks, 118 in all, of which the six stems above are the
  // samples' share.
  EXPECT_EQ(made, 2 * (25 + 18 + 8 + 5 + 3));
  const std::string name = galleryPreviewPanel(1).name;
  EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Rainbow Cycle"), texts.end());
}

}  // namespace
}  // namespace vesk

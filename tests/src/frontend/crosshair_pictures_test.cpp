// The pictures the session gives the menus: a seat's crosshair picture and
// the key that changes with any of them, the custom crosshair sets and
// folder, the PC sprites tried once a run, and the settings pictures'
// references, pixels and generation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "game/hud/sight_art.h"
#include "game/menu_pages/previews.h"
#include "render/png.h"
#include "src/menus/settings_pictures.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/log_capture.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using game::SightArt;

struct Pictures : test::FrontendFixture {
  test::LogCapture log;
  // The base set-up and begin() come first, then the setting, then the build that reads it. A
  // failed ASSERT in SetUp keeps the test's body from running on a front end that was not built.
  void SetUp() override {
    FrontendFixture::SetUp();
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
  }
  std::string crosshairs() const { return s->settingsFolder + "crosshairs"; }
  // These two names must stay the same as the folders the program uses, because the tests put
  // files there for the hooks to find.
  std::string previews() const { return s->settingsFolder + "previews6"; }
  // A square picture of one colour.
  static void writePicture(const std::string& path, int side) {
    fs::create_directories(fs::path(path).parent_path());
    // Every byte is 200, alpha included. A side of 32 gives 32 * 32 * 4 = 4096 bytes.
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 200);
    ASSERT_TRUE(writePngRgba(path, side, side, rgba));
  }
};

TEST_F(Pictures, TheSeatsTwoLowBitsChooseWhoseCrosshairIsDrawn) {
  // All four seats start with a style that draws nothing, so a seat number that leads to the wrong
  // entry returns false and does not pass by luck.
  for (int seat = 0; seat < 4; ++seat) edited().sights[static_cast<std::size_t>(seat)].style = 11;
  edited().sights[3].style = 4;  // a ring and dot; the others draw nothing
  edited().sights[3].colour = 2;
  SightArt direct;
  // The reference picture is drawn straight from seat 3's settings at the same 480 that the hook
  // is given, so the pixels can be compared exactly.
  ASSERT_TRUE(game::seatSightArt(edited().sights[3], false, nullptr, {}, -1, 480, direct, nullptr));
  // The low two bits of -1, 3 and 7 are all 3, so each shows seat 3's crosshair.
  for (const int seat : {-1, 3, 7}) {
    SightArt art;
    EXPECT_TRUE(f().seatSightArt(seat, 480, art)) << seat;
    EXPECT_EQ(art.width, direct.width);
    EXPECT_EQ(art.pixels, direct.pixels) << seat;
  }
  // Here 4, 5 and 6 come down to seats 0, 1 and 2, which have nothing to draw.
  for (const int seat : {0, 4, 5, 6}) {
    SightArt art;
    EXPECT_FALSE(f().seatSightArt(seat, 480, art)) << seat;
  }
}

TEST_F(Pictures, TheSightsKeyChangesWithEverySightSettingTheModelsAndTheRangePlayerOnly) {
  // The key on fresh settings: two leading numbers, then one group for each of the four sights,
  // parted by bars.
  EXPECT_EQ(f().rangeText(), "0|0|0,2,1,0|0,2,1,0|0,2,1,0|0,2,1,0");
  using Change = std::function<void(game::LaunchConfig&, int&)>;
  // The order matters: sight 2 gets style 9 before its custom set is named, the same pairing the
  // custom set test draws with.
  const std::vector<std::pair<const char*, Change>> changes = {
      {"style", [](game::LaunchConfig& c, int&) { c.sights[2].style = 9; }},
      {"custom set", [](game::LaunchConfig& c, int&) { c.sights[2].custom = "star"; }},
      {"size", [](game::LaunchConfig& c, int&) { c.sights[1].size = 4; }},
      {"thickness", [](game::LaunchConfig& c, int&) { c.sights[3].thickness = 3; }},
      {"colour", [](game::LaunchConfig& c, int&) { c.sights[0].colour = 5; }},
      {"models", [](game::LaunchConfig& c, int&) { c.models = 1; }},
      {"range player", [](game::LaunchConfig&, int& seat) { seat = 2; }},
  };
  // The changes pile up, as nothing is put back between rounds. The key is therefore read again
  // before each one, and a difference can only come from that single change.
  for (const auto& [what, change] : changes) {
    const std::string before = f().rangeText();
    change(edited(), wiring.rangeSeat);
    EXPECT_NE(f().rangeText(), before) << what;
  }
  // Three settings are changed together and the key is compared once, so a failure here does not
  // tell which of them got into it.
  const std::string before = f().rangeText();
  edited().blood = 3;
  edited().gamma = 150;
  edited().players = 4;
  EXPECT_EQ(f().rangeText(), before) << "other settings leave it";
}

TEST_F(Pictures, CustomSetsAreFoundAnewEachTimeInTheCrosshairFolderWhichIsMadeWhenMissing) {
  ASSERT_FALSE(fs::exists(crosshairs()));
  EXPECT_EQ(wiring.hooks.customSightFolder(), crosshairs());
  EXPECT_TRUE(fs::is_directory(crosshairs()));
  EXPECT_TRUE(wiring.hooks.customSights().empty());
  // The picture is written after the first, empty listing, so finding it proves that the folder is
  // read again. The set takes the file's name without its extension: star.png becomes star.
  writePicture(crosshairs() + "/star.png", 32);
  const std::vector<game::CustomSight> sets = wiring.hooks.customSights();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].name, "star");
  edited().sights[1].style = 9;
  edited().sights[1].custom = "STAR";  // names match ignoring case
  SightArt art;
  EXPECT_TRUE(f().seatSightArt(1, 480, art));
  EXPECT_GT(art.width, 0);
}

TEST_F(Pictures, ACrosshairFolderThatCannotBeMadeIsStillNamedAndSaidOnce) {
  // The settings folder has to exist before a plain file can be written into it.
  fs::create_directories(s->settingsFolder);
  const std::string file = s->settingsFolder + "a file";
  std::ofstream(file) << "a file where a folder would be";
  s->settingsFolder = file + "/settings/";  // not a folder, even to root
  const std::string folder = s->settingsFolder + "crosshairs";
  EXPECT_EQ(wiring.hooks.customSightFolder(), folder);
  EXPECT_EQ(wiring.hooks.customSightFolder(), folder);
  // Both calls above failed to make the folder, yet only one line may be logged.
  EXPECT_EQ(log.count("crosshairs: cannot create "), 1);
  EXPECT_TRUE(log.has("crosshairs: cannot create " + folder + ": " +
                      std::make_error_code(std::errc::not_a_directory).message()));
}

TEST_F(Pictures, ThePcSpritesAreTriedOnceARunAndOnlyWithAPcFolder) {
  // The three steps must keep this order. Without a folder the one attempt is not used up, the
  // missing folder then uses it, and the good folder comes too late to be loaded.
  edited().pc.clear();
  EXPECT_EQ(wiring.hooks.pcSprites(), nullptr);
  EXPECT_EQ(log.count("crosshair preview: "), 0) << "no folder, no attempt";
  edited().pc = s->settingsFolder + "no such folder";
  EXPECT_EQ(wiring.hooks.pcSprites(), nullptr);
  EXPECT_EQ(log.count("crosshair preview: the PC sprites: "), 1);
  edited().pc = pc.dir;
  EXPECT_EQ(wiring.hooks.pcSprites(), nullptr) << "a failed load is not tried again";
  EXPECT_EQ(log.count("crosshair preview: the PC sprites: "), 1);
}

TEST_F(Pictures, ThePcSpritesOfAGoodFolderServeTheSpriteStyles) {
  // The fixture's own PC folder is loaded at the first call. The second call must return the same
  // pointer, so the sprites are kept and not loaded again.
  const assets::PcSprites* sprites = wiring.hooks.pcSprites();
  ASSERT_NE(sprites, nullptr) << (log.lines().empty() ? "" : log.lines().back());
  EXPECT_FALSE(sprites->pages.empty());
  EXPECT_EQ(wiring.hooks.pcSprites(), sprites);
}

TEST_F(Pictures, ASettingsPictureIsReferredToWhileItsStillIsOnDisk) {
  EXPECT_EQ(wiring.hooks.previewSource(""), "x");
  // The key is made from the setting's name and the current settings, and it also names the
  // still's file. The picture must be written under this key for the hook to find it.
  const std::string key = game::previewKey("marks_1", edited(), true);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(wiring.hooks.previewSource("marks_1"), "") << "no still yet";
  const std::string still = game::previewKeyFile(previews(), key);
  writePicture(still, 8);
  EXPECT_EQ(wiring.hooks.previewSource("marks_1"), "mem:" + key);
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  // The reference carries a "mem:" prefix, but the renderer is asked with the bare key.
  EXPECT_TRUE(f().previewRender(key, rgba, w, h));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(rgba.size(), std::size_t{8} * h * 4);
  // The answer changes as soon as the file is gone, so a reference given earlier is not
  // remembered.
  fs::remove(still);
  EXPECT_EQ(wiring.hooks.previewSource("marks_1"), "") << "a deleted still has no picture";
  EXPECT_EQ(wiring.hooks.previewSource("no such setting"), "");
}

TEST_F(Pictures, NoSettingsPicturesOnceTheirMakerCannotRenderAndANewGenerationIsTold) {
  EXPECT_EQ(f().previewGenHook(), 0);
  // The generation and the flag are set by hand, so no maker has to run or fail. The hook must
  // read the number at each call to go from 0 to 3.
  wiring.pictures.generation = 3;
  EXPECT_EQ(f().previewGenHook(), 3);
  wiring.pictures.cannotRender = true;
  EXPECT_EQ(wiring.hooks.previewSource(""), "");
}

// The previews' background list as the load that binds makes it.
struct BackdropList : test::FrontendFixture {
  // The models must be chosen before the build, because the list is put together during it and its
  // order depends on them.
  void build(int models) {
    begin();
    edited().menublood = 1;
    edited().models = models;
    ASSERT_TRUE(wiring.build(*loop));
  }
  // The base stills, then five backdrop stills of each source.
  std::vector<std::string> expected(const char* first, const char* second) const {
    const std::string folder = s->settingsFolder, previews = folder + "previews6/";
    // The second base still is the arcade one whatever the arguments, so with "arcade" first
    // base_arcade.png stands in the list twice. The list has 2 + 2 * 5 = 12 entries.
    std::vector<std::string> out = {previews + "base_" + first + ".png", previews + "base_arcade.png"};
    for (const char* source : {first, second})
      for (int i = 0; i < 5; ++i)
        out.push_back(folder + "menu_backdrop_" + source + "_" + std::to_string(i) + ".png");
    return out;
  }
};

TEST_F(BackdropList, ThePcModelsStillsComeFirstWithThePcModels) {
  build(1);
  EXPECT_EQ(f().previewBgFiles, expected("pc", "arcade"));
}

TEST_F(BackdropList, TheArcadeStillsComeFirstOtherwiseAndTheListIsMadeOnce) {
  build(0);
  EXPECT_EQ(f().previewBgFiles, expected("arcade", "pc"));
  // A second build with the other models would turn the order round if the list were made again.
  edited().models = 1;
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(f().previewBgFiles, expected("arcade", "pc"));
}

// The remake Firing Range page over the session's backdrop stills.
struct RangeBackground : test::FrontendSessionFixture {
  void SetUp() override {
    FrontendSessionFixture::SetUp();
    // The sprite is added before the folder is written, and both happen before the first pass. Its
    // 40 by 30 size tells it apart from the 64 by 36 still.
    pc.sprite(209, 40, 30, 1);  // the stand-in
    pc.write();
    edited().menustyle = 1;
    edited().models = 1;
    edited().menublood = 1;
  }
  void showRange() {
    // The menu screen must be reached before the page is opened, and the background is looked for
    // only when a later pass draws the page. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    passes(2);
    ASSERT_EQ(w->screenState, kMenuScreen);
    wiring.hooks.openRangePage();
    ASSERT_EQ(f().rowsTitle, "Firing Range");
    passes(1);
    EXPECT_TRUE(f().previewBgTried) << "the page drew its background";
  }
};

TEST_F(RangeBackground, TheFirstStillThatReadsIsTheBackground) {
  // With models at 1 the list begins with base_pc.png, so this is the first file tried.
  const std::string still = s->settingsFolder + "previews6/base_pc.png";
  fs::create_directories(fs::path(still).parent_path());
  ASSERT_TRUE(writePngRgba(still, 64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 90)));
  // Made for these files, so the settings pictures' maker keeps it.
  std::ofstream(s->settingsFolder + "previews6/source.txt") << previewSourceText(edited().arcade, edited().pc);
  // Both files are complete by now: the stream for source.txt is a temporary that closes at the
  // end of its statement.
  showRange();
  EXPECT_EQ(f().previewBgW, 64);
  EXPECT_EQ(f().previewBgH, 36);
}

TEST_F(RangeBackground, WithoutAStillSprite209StandsIn) {
  // No still has been written here, so the size must be that of the sprite from SetUp.
  showRange();
  EXPECT_EQ(f().previewBgW, 40);
  EXPECT_EQ(f().previewBgH, 30);
}

}  // namespace
}  // namespace vesk

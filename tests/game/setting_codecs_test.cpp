// The words, lists and paths of launcher.ini values.
#include "game/settings/setting_codecs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using namespace vesk::game;

TEST(SettingCodecs, MixedModelLists) {
  const struct {
    const char* text;
    int bits;
  } cases[] = {
      {"humans,world", 9}, {"world,effects,hud", 56},
      {"all,humans", 63},  {"humans ,world", 8},
      {"Humans", 0},       {"", 0},
      {"none", 0},         {",,bosses,", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(mixedModelsParse(c.text), c.bits) << c.text;
  EXPECT_EQ(mixedModelsKey(0), "none");
  EXPECT_EQ(mixedModelsKey(63), "humans,creatures,bosses,world,effects,hud");
  EXPECT_EQ(mixedModelsKey(64 | 2), "creatures");
  for (int bits = 0; bits < 64; ++bits) EXPECT_EQ(mixedModelsParse(mixedModelsKey(bits)), bits);
}

TEST(SettingCodecs, WhizzoWordsAreExact) {
  const struct {
    const char* text;
    int level;
  } cases[] = {{"arcade", 0},  {"off", 0},      {"0", 0},  {"hasty", 1},     {"frenzy", 1},
               {"1", 1},       {"overkill", 2}, {"2", 2},  {"nightmare", 3}, {"3", 3},
               {"Frenzy", -1}, {"01", -1},      {"4", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(whizzoParse(c.text), c.level) << c.text;
  EXPECT_STREQ(whizzoKey(2), "overkill");
  EXPECT_STREQ(whizzoKey(-1), "off");
  EXPECT_STREQ(whizzoKey(4), "off");
}

TEST(SettingCodecs, FrameRates) {
  const struct {
    const char* text;
    int rate;
  } cases[] = {{"9", 0},       {"10", 10},        {"1000", 1000}, {"1001", 0}, {"144", 144},
               {"display", 0}, {"unlimited", -1}, {"arcade", 57}, {"57", 57},  {" 60fps", 60}};
  for (const auto& c : cases) EXPECT_EQ(parseFrameRate(c.text), c.rate) << c.text;
}

TEST(SettingCodecs, MenuSongs) {
  ASSERT_EQ(menuSongs().size(), 12u);
  EXPECT_STREQ(menuSongOf(9).label, "Chapter 3");
  EXPECT_STREQ(menuSongOf(103).label, "Unused 3 (arcade)");
  EXPECT_EQ(menuSongOf(5).code, 12);
  EXPECT_EQ(menuSongOf(0).code, 12);
  EXPECT_STREQ(menuSongOf(0).label, "Chapter 4 / Main Menu");
}

TEST(SettingCodecs, DataPathsRelativeToThePackageFolder) {
  vesk::test::TempDir dir;
  const std::string base = dir.path().string();
  std::filesystem::create_directories(dir.path() / "data");
  const std::string zip = dir.write("data/vesk.zip", "PK");
  EXPECT_EQ(toBase(zip, base), "data/vesk.zip");
  EXPECT_EQ(fromBase("data/vesk.zip", base), zip);
  EXPECT_EQ(toBase(dir.file("data/not-yet/pc"), base), "data/not-yet/pc");
  EXPECT_EQ(toBase("/opt/elsewhere", base), "/opt/elsewhere");
  EXPECT_EQ(toBase(base, base), base);
  EXPECT_EQ(toBase(base + "x/y", base), base + "x/y");  // a sibling whose name starts alike
  EXPECT_EQ(toBase("", base), "");
  EXPECT_EQ(toBase(zip, ""), zip);
  EXPECT_EQ(fromBase("/abs/pc", base), "/abs/pc");
  EXPECT_EQ(fromBase("pc", ""), "pc");
  EXPECT_EQ(fromBase("a/../b/./c", "/pkg"), "/pkg/b/c");
}

TEST(SettingCodecs, PathsCompareByteExactlyOnACaseSensitiveFileSystem) {
  vesk::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Game");
  std::filesystem::create_directories(dir.path() / "game" / "data");
  // "game/data" is not inside "Game": a relative path would point elsewhere.
  EXPECT_EQ(toBase(dir.file("game/data"), dir.file("Game")), dir.file("game/data"));
  EXPECT_EQ(toBase(dir.file("Game/data"), dir.file("Game")), "data");
}

}  // namespace

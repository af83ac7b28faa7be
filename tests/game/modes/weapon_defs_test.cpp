// weapons.ini read over the built-in weapons, from files the tests write.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/weapon_defs.h"
#include "lang/language.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::loadWeapons;
using vesk::game::WeaponDef;
using vesk::game::weaponDefs;

// The weapon table and the data roots are shared by the whole process, so TearDown has to undo
// both. Loading a path that does not exist puts the built-in weapons back, because a load starts
// from them before it looks at the file.
struct WeaponDefs : ::testing::Test {
  vesk::test::TempDir dir;
  std::string messages;
  void TearDown() override {
    loadWeapons(dir.file("none.ini"), nullptr);
    vesk::lang::setDataDirs({});
  }
  // Reads the text as weapons.ini; the messages land in `messages`.
  bool read(const std::string& text) {
    // Cleared first, so a test that reads several files compares the messages of the last one
    // alone.
    messages.clear();
    return loadWeapons(dir.write("weapons.ini", text), &messages);
  }
  // A successful read ends its messages with this line. n counts the weapon values taken, which
  // includes values that were pulled into range but not refused lines or options.
  std::string countLine(int n) const {
    return "weapons.ini: " + std::to_string(n) + " values from " + dir.file("weapons.ini") + "\n";
  }
};

// The order of the table is part of the contract: other tests, and saved indexes such as shots[1],
// address weapons by position. A missing file returns false and still leaves a complete table to
// play with.
TEST_F(WeaponDefs, BuiltInWeaponsAreTheTableUntilAFileChangesThem) {
  ASSERT_FALSE(loadWeapons(dir.file("missing.ini"), &messages));
  EXPECT_EQ(messages, "") << "a missing file says nothing";
  const auto& t = weaponDefs();
  ASSERT_EQ(t.size(), 6u);
  const char* ids[] = {"pistol", "smg", "rifle", "dual", "shotgun", "hand"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)].id, ids[i]);
  EXPECT_EQ(t[0].name, "HANDGUN");
  EXPECT_EQ(t[0].reserveMagazines, -1);
  EXPECT_EQ(t[0].fireSound, "");
  EXPECT_EQ(t[1].magazine, 30);
  EXPECT_EQ(t[1].burst, 3);
  EXPECT_EQ(t[2].damage, 140);
  EXPECT_FLOAT_EQ(t[2].scale, 1.15f);
  EXPECT_FLOAT_EQ(t[3].dual, 14.0f);
  EXPECT_EQ(t[4].pellets, 6);
  EXPECT_FLOAT_EQ(t[4].range, 170.0f);
  EXPECT_EQ(t[5].name, "MAGICIAN'S HAND");
  EXPECT_TRUE(t[5].keepEmpty && t[5].projectile);
  EXPECT_EQ(t[5].model, 0x1C6Cu);
  EXPECT_EQ(t[5].fireGameCue, 0xA01463u);
  EXPECT_EQ(t[5].fireStandinCue, 249);
  // Sums catch a changed weight or price in any of the six weapons without listing each one.
  int weights = 0, prices = 0;
  for (const WeaponDef& w : t) weights += w.dropWeight, prices += w.price;
  EXPECT_EQ(weights, 14);
  EXPECT_EQ(prices, 16000);
  EXPECT_TRUE(vesk::game::weaponOptions().autoBestLightGun);
}

// Each value differs from the usual defaults and lies inside its range, so a key wired to the
// wrong field shows up. The count is 29 because the section holds 29 keys; the option is the
// thirtieth line with a value.
TEST_F(WeaponDefs, EveryKeySetsItsField) {
  ASSERT_TRUE(read("[rifle]\n"
                   "name = BIG RIFLE\nmagazine = 40\nreserve_magazines = 2\nreload_frames = 50\n"
                   "fire_period = 3\nburst = 2\ndamage = 300\npellets = 4\nspread = 12.5\nrange = 99\n"
                   "keep_empty = 1\narea = 7.5\nprojectile = 1\ndual = 8\nmodel = 0x1C70\npickup_model = 0x71A\n"
                   "scale = 2\nfire_sound = boom\nreload_sound = clack\nfire_standin_cue = 31\n"
                   "fire_standin_speed = 2.5\nfire_standin_length = 0.25\nfire_volume = 1.5\n"
                   "fire_game_cue = 0xA01234\nreload_standin_cue = 29\nreload_standin_speed = 3\n"
                   "price = 777\ndrop_weight = 9\nauto_rank = -2\n"
                   "[options]\nauto_best_light_gun = 0\n"));
  EXPECT_EQ(messages, countLine(29)) << "option lines are not counted";
  const WeaponDef& r = weaponDefs()[2];
  EXPECT_EQ(r.id, "rifle");
  EXPECT_EQ(r.name, "BIG RIFLE");
  EXPECT_EQ(r.magazine, 40);
  EXPECT_EQ(r.reserveMagazines, 2);
  EXPECT_EQ(r.reloadFrames, 50);
  EXPECT_EQ(r.firePeriod, 3);
  EXPECT_EQ(r.burst, 2);
  EXPECT_EQ(r.damage, 300);
  EXPECT_EQ(r.pellets, 4);
  EXPECT_FLOAT_EQ(r.spread, 12.5f);
  EXPECT_FLOAT_EQ(r.range, 99.0f);
  EXPECT_TRUE(r.keepEmpty);
  EXPECT_FLOAT_EQ(r.area, 7.5f);
  EXPECT_TRUE(r.projectile);
  EXPECT_FLOAT_EQ(r.dual, 8.0f);
  EXPECT_EQ(r.model, 0x1C70u);
  EXPECT_EQ(r.pickupModel, 0x71Au);
  EXPECT_FLOAT_EQ(r.scale, 2.0f);
  EXPECT_EQ(r.fireSound, "boom");
  EXPECT_EQ(r.reloadSound, "clack");
  EXPECT_EQ(r.fireStandinCue, 31);
  EXPECT_FLOAT_EQ(r.fireStandinSpeed, 2.5f);
  EXPECT_FLOAT_EQ(r.fireStandinLength, 0.25f);
  EXPECT_FLOAT_EQ(r.fireVolume, 1.5f);
  EXPECT_EQ(r.fireGameCue, 0xA01234u);
  EXPECT_EQ(r.reloadStandinCue, 29);
  EXPECT_FLOAT_EQ(r.reloadStandinSpeed, 3.0f);
  EXPECT_EQ(r.price, 777);
  EXPECT_EQ(r.dropWeight, 9);
  EXPECT_EQ(r.autoRank, -2);
  EXPECT_FALSE(vesk::game::weaponOptions().autoBestLightGun);
  EXPECT_EQ(weaponDefs()[1].magazine, 30) << "other weapons keep their built-in values";
}

// Text that is no number reads as 0 and is then brought into range, so magazine = abc ends as 1
// and spread = abc as 0. Digits before other text count, as in 12abc. Integers take the C
// prefixes: 0x1C6C is 7276, and 010 is octal 8.
TEST_F(WeaponDefs, ValuesAreConvertedAndKeptInTheirRanges) {
  struct Case {
    const char* line;
    // A plain function pointer is enough, since none of the lambdas captures anything. The
    // comparisons are exact, because a clamped value is the limit itself.
    bool (*holds)(const WeaponDef&);
  };
  const Case cases[] = {
      {"magazine = 0", [](const WeaponDef& w) { return w.magazine == 1; }},
      {"magazine = 500", [](const WeaponDef& w) { return w.magazine == 99; }},
      {"magazine = abc", [](const WeaponDef& w) { return w.magazine == 1; }},
      {"magazine = 12abc", [](const WeaponDef& w) { return w.magazine == 12; }},
      {"magazine = 99999999999999", [](const WeaponDef& w) { return w.magazine == 99; }},
      {"damage = abc", [](const WeaponDef& w) { return w.damage == 1; }},
      {"damage = 5000", [](const WeaponDef& w) { return w.damage == 2000; }},
      {"burst = 0", [](const WeaponDef& w) { return w.burst == 1; }},
      {"pellets = 20", [](const WeaponDef& w) { return w.pellets == 15; }},
      {"reload_frames = -4", [](const WeaponDef& w) { return w.reloadFrames == 0; }},
      {"fire_period = 121", [](const WeaponDef& w) { return w.firePeriod == 120; }},
      {"reserve_magazines = -7", [](const WeaponDef& w) { return w.reserveMagazines == -1; }},
      {"price = -50", [](const WeaponDef& w) { return w.price == 0; }},
      {"drop_weight = -1", [](const WeaponDef& w) { return w.dropWeight == 0; }},
      {"spread = abc", [](const WeaponDef& w) { return w.spread == 0.0f; }},
      {"spread = 250", [](const WeaponDef& w) { return w.spread == 200.0f; }},
      {"range = -3", [](const WeaponDef& w) { return w.range == 0.0f; }},
      {"scale = 0", [](const WeaponDef& w) { return w.scale == 0.05f; }},
      {"scale = nan", [](const WeaponDef& w) { return w.scale == 0.05f; }},
      {"fire_volume = 5", [](const WeaponDef& w) { return w.fireVolume == 2.0f; }},
      {"fire_standin_speed = 0", [](const WeaponDef& w) { return w.fireStandinSpeed == 0.1f; }},
      {"fire_standin_length = 3", [](const WeaponDef& w) { return w.fireStandinLength == 1.0f; }},
      {"dual = 101", [](const WeaponDef& w) { return w.dual == 100.0f; }},
      {"model = 0x1C6C", [](const WeaponDef& w) { return w.model == 7276u; }},
      {"model = 7276", [](const WeaponDef& w) { return w.model == 7276u; }},
      {"model = 010", [](const WeaponDef& w) { return w.model == 8u; }},
      {"keep_empty = yes", [](const WeaponDef& w) { return !w.keepEmpty; }},
      {"keep_empty = 0x1", [](const WeaponDef& w) { return w.keepEmpty; }},
      {"magazine = 9   # nine  ", [](const WeaponDef& w) { return w.magazine == 9; }},
      {"\tmagazine=\t8\r", [](const WeaponDef& w) { return w.magazine == 8; }},
      {"name = A B C ", [](const WeaponDef& w) { return w.name == "A B C"; }},
  };
  // Every row is a file of its own and starts from the built-in SMG, so rows cannot affect each
  // other. The count stays 1 even when the value was clamped.
  for (const Case& c : cases) {
    ASSERT_TRUE(read(std::string("[smg]\n") + c.line + "\n"));
    EXPECT_TRUE(c.holds(weaponDefs()[1])) << c.line;
    EXPECT_EQ(messages, countLine(1)) << c.line;
  }
}

// The four counted values are the handgun's reserve_magazines and magazine and the two prices of
// the hand. Section names are trimmed but matched by case, so [ pistol ] is found and [Shotgun] is
// not; the keys under an unknown section are skipped without a further message.
TEST_F(WeaponDefs, UnknownSectionsAndKeysAreReportedAndIgnored) {
  ASSERT_TRUE(read("magazine = 3\n"              // before any section: ignored silently
                   "[Shotgun]\nmagazine = 2\n"   // ids are lower case
                   "[ pistol ]\nreserve_magazines = 3\nmagazin = 4\nno equals sign\n"
                   "# [smg]\nmagazine = 5\n"     // the header is a comment: still the handgun
                   "[options]\nmagazine = 1\n"
                   "[hand]\nprice = 10\n[hand]\nprice = 20"));  // no final newline
  EXPECT_EQ(messages,
            "weapons.ini: unknown weapon [Shotgun]\n"
            "weapons.ini: unknown key magazin in [pistol]\n" +
                countLine(4));
  const auto& t = weaponDefs();
  // The line is accepted and counted, yet its 3 does not reach the table: the first weapon keeps
  // -1, whatever the file says.
  EXPECT_EQ(t[0].reserveMagazines, -1) << "the handgun's reserve stays unlimited";
  EXPECT_EQ(t[0].magazine, 5);
  EXPECT_EQ(t[1].magazine, 30);
  // The magazine = 2 under [Shotgun] must not land in the shotgun, nor in the section before it.
  EXPECT_EQ(t[4].magazine, 6);
  EXPECT_EQ(t[5].price, 20) << "a later section overwrites";
}

// Five lines are refused and two are taken, smg_boom and the rifle's empty fire_sound. Both slash
// directions are refused on every platform, and so are the bare dots, which name folders.
TEST_F(WeaponDefs, SoundStemsAreFileNamesOfTheSoundFolder) {
  // A stem that leads out of the sound folder, or into a folder of it, is
  // refused: the stem before it stays and the line is not counted.
  ASSERT_TRUE(read("[smg]\nfire_sound = smg_boom\nfire_sound=../../x\nfire_sound=a/b\nreload_sound=..\n"
                   "fire_sound=a\\b\n[rifle]\nfire_sound =\nreload_sound = .\n"));
  EXPECT_EQ(messages,
            "weapons.ini: fire_sound in [smg] is not a file name\n"
            "weapons.ini: fire_sound in [smg] is not a file name\n"
            "weapons.ini: reload_sound in [smg] is not a file name\n"
            "weapons.ini: fire_sound in [smg] is not a file name\n"
            "weapons.ini: reload_sound in [rifle] is not a file name\n" +
                countLine(2));
  const auto& t = weaponDefs();
  EXPECT_EQ(t[1].fireSound, "smg_boom") << "a plain stem is taken";
  EXPECT_EQ(t[1].reloadSound, "smg_reload") << "the built-in stem stays";
  EXPECT_EQ(t[2].fireSound, "") << "empty: the default <id>_fire";
  EXPECT_EQ(t[2].reloadSound, "rifle_reload");
}

// Reads do not pile up: the second file says nothing about the SMG or the option, so both return
// to their built-in values.
TEST_F(WeaponDefs, EachReadStartsFromTheBuiltInWeapons) {
  ASSERT_TRUE(read("[smg]\nmagazine = 40\n[options]\nauto_best_light_gun = 0\n"));
  ASSERT_TRUE(read("[rifle]\nmagazine = 20\n"));
  EXPECT_EQ(weaponDefs()[1].magazine, 30);
  EXPECT_EQ(weaponDefs()[2].magazine, 20);
  EXPECT_TRUE(vesk::game::weaponOptions().autoBestLightGun);
  // auto without & makes a copy, so the next read cannot change what it is compared with.
  const auto once = weaponDefs();
  ASSERT_TRUE(read("[rifle]\nmagazine = 20\n"));
  EXPECT_EQ(weaponDefs()[2].magazine, once[2].magazine);

  // A folder in the file's place is not a file: built-in weapons, false.
  ASSERT_TRUE(read("[smg]\nmagazine = 40\n"));
  // The SMG was set to 40 just before, so finding 30 afterwards proves that the failed load put
  // the built-ins back. Opening a folder for reading can succeed on some systems, so a successful
  // open does not prove that there is a file.
  std::filesystem::create_directories(dir.file("folder.ini"));
  EXPECT_FALSE(loadWeapons(dir.file("folder.ini"), &messages));
  EXPECT_EQ(weaponDefs()[1].magazine, 30);
}

TEST_F(WeaponDefs, TheFileAndTheSoundFolderAreFoundInTheDataRoots) {
  using vesk::game::weaponsIniPath;
  using vesk::game::weaponsSoundDir;
  // With no roots set, both paths are relative to the working directory.
  vesk::lang::setDataDirs({});
  EXPECT_EQ(weaponsIniPath(), "data/weapons.ini");
  EXPECT_EQ(weaponsSoundDir(), "data/weapons");

  // The roots are laid out so that the two searches end in different places. a holds neither the
  // ini file nor the sound folder, just a plain file under the folder's name; b has the ini file
  // alone; c has both. The ini file is therefore found in b and the sounds in c.
  const std::string a = dir.file("a"), b = dir.file("b"), c = dir.file("c");
  dir.write("b/data/weapons.ini", "");
  dir.write("c/data/weapons.ini", "");
  dir.write("a/data/weapons", "a file, not the folder");
  dir.write("c/data/weapons/smg_fire.wav", "");
  vesk::lang::setDataDirs({a, b, c});
  EXPECT_EQ(weaponsIniPath(), b + "/data/weapons.ini") << "the first root that holds it";
  EXPECT_EQ(weaponsSoundDir(), c + "/data/weapons");
  vesk::lang::setDataDirs({a});
  EXPECT_EQ(weaponsIniPath(), a + "/data/weapons.ini") << "else the first root's";
  // This is the fallback path, returned though a/data/weapons is a plain file. A caller cannot
  // take the result as proof that the folder exists.
  EXPECT_EQ(weaponsSoundDir(), a + "/data/weapons");
}

}  // namespace

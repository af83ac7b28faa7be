// The mods at start over a stand-in mod loader and built-in mods that
// record what they are handed: the --mod names, the --mod-set values, the
// language packs, safe mode and the splash pack.
#include "src/start/mod_start.h"

#include <gtest/gtest.h>

#include "lang/language.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::ModPack;
using vesk::ModValues;

// A pack of a folder, or a built-in one (no folder) with its settings' keys
// and defaults; the built-in packs are off by default.
ModPack pack(const std::string& id, const std::string& dir, const std::string& type,
             const std::vector<std::pair<std::string, std::string>>& settings = {}) {
  ModPack p;
  p.id = p.name = id;
  p.dir = dir;
  p.type = type;
  // An empty folder is what makes a pack built-in, and being built-in is what turns it off by
  // default.
  p.builtin = p.dir.empty();
  p.defaultOn = !p.builtin;
  for (const auto& [key, value] : settings) p.settings.push_back({key, key, value, "", {value}});
  return p;
}

// Replaces the loader's hooks with ones that return fixed packs and write down each call, so the
// tests can compare what reached the mods without any real mod files.
struct ModStartTest : vesk::test::EntryFixture {
  vesk::test::TempDir root, mods;
  std::vector<std::string> configured, textures, langFolders;

  void SetUp() override {
    // The packs the list switches on come first, in its order, then the
    // others that are on by default.
    prefs.write("launcher.ini", "mods=CRISP,intro2\n");
    vesk::ModParts& parts = hooks.modParts;
    // Ignores the folders it is given, so the log reports 5 mods found in every test. The order
    // matters too: intro1 comes before intro2, which lets a test see the list's order win.
    parts.findMods = [](const std::vector<std::string>&) {
      return std::vector<ModPack>{
          pack("ragdoll", "", "ragdoll", {{"gravity", "1.0"}, {"limp", "off"}}),
          pack("rainbowblood", "", "rainbowblood", {{"speed", "2"}}),
          pack("crisp", "/m/crisp", "textures"),
          pack("intro1", "/m/intro1", "splash"),
          pack("intro2", "/m/intro2", "splash"),
      };
    };
    // Makes up one pack for whichever folder is asked about and notes the folder, so the number of
    // notes is the number of lookups.
    parts.findModPacks = [this](const std::string& folder) {
      langFolders.push_back(folder);
      return std::vector<ModPack>{pack("words", folder + "/words", "textures")};
    };
    // Lines pile up over repeated calls; a test that applies the options twice has to clear them
    // in between.
    parts.configure = [this](const std::string& mod, bool on, const ModValues& values) {
      std::string line = mod + (on ? " on" : " off");
      for (const auto& [key, value] : values) line += " " + key + "=" + value;
      configured.push_back(line);
    };
    // Keeps just the latest list, unlike configured.
    parts.setTexturePacks = [this](const std::vector<ModPack>& packs) {
      textures.clear();
      for (const ModPack& p : packs) textures.push_back(p.id);
    };
  }
  // Runs the start's steps in order and stops at the first that returns an exit code of 0 or more;
  // -1 means the start goes on. By the time it returns, the mods have been applied once.
  int start(std::vector<std::string> args) {
    args.insert(args.begin(), {"--root", root.path().string(), "--mods-dir", mods.path().string()});
    if (const int code = parse(args); code >= 0) return code;
    if (const int code = vesk::prepareFolders(*s); code >= 0) return code;
    return vesk::settle(*s);
  }
};

// CRISP matches crisp whatever its case. The list puts intro2 ahead of intro1, which is on by
// default and follows, so intro2 supplies the splash.
TEST_F(ModStartTest, TheSettingsOrderWithoutModNamesAndTheSplashOfTheFirstSplashPack) {
  vesk::test::LogCapture log;
  ASSERT_EQ(start({}), -1);
  EXPECT_TRUE(log.has("[mods] 5 mod(s) found, active: crisp, intro2, intro1"));
  EXPECT_EQ(s->splashModDir, "/m/intro2");
  EXPECT_EQ(textures, std::vector<std::string>{"crisp"});
  // The last three were not among the packs found, yet they are configured as well. The
  // magicianafterimage line repeats the state and speed of rainbowblood.
  EXPECT_EQ(configured, (std::vector<std::string>{"ragdoll off gravity=1.0 limp=off",
                                                   "rainbowblood off speed=2", "bighead off",
                                                   "hermithead off", "magicianafterimage off speed=2"}));
}

TEST_F(ModStartTest, ModNamesInAnyCaseAndTheirSettingsForThisRunOnly) {
  vesk::test::LogCapture log;
  prefs.write("launcher.ini", "");
  ASSERT_EQ(start({"--mod", "RAGDOLL", "--mod", "RainbowBlood", "--mod", "nothing", "--mod-set",
                   "ragdoll.limp=on", "--mod-set", "rainbowblood.speed=5"}),
            -1);
  // Set after the start, so a second pass is needed to see it. Gravity then comes from the stored
  // value and limp from the command line, over its default of off.
  s->settings.modSettings["ragdoll.gravity"] = "0.5";  // stored
  configured.clear();
  // The start has already printed the message about the unknown mod; without this the text
  // compared below would hold it twice.
  clearStreams();
  vesk::applyModOptions(*s);
  // Names given with --mod replace the usual choice: crisp and the splash packs are on by default
  // but stay out.
  EXPECT_TRUE(log.has("[mods] 5 mod(s) found, active: ragdoll, rainbowblood"));
  EXPECT_EQ(configured, (std::vector<std::string>{"ragdoll on gravity=0.5 limp=on",
                                                   "rainbowblood on speed=5", "bighead off",
                                                   "hermithead off", "magicianafterimage on speed=5"}));
  EXPECT_EQ(s->settings.modSettings.count("ragdoll.limp"), 0u) << "the stored settings stay";
  EXPECT_EQ(text(err), "--mod nothing: no such mod in data\\mods or the settings folder's mods\n");
  EXPECT_EQ(s->splashModDir, "");
}

TEST_F(ModStartTest, SafeModeActivatesNothingAndStillConfiguresTheBuiltInMods) {
  vesk::test::LogCapture log;
  ASSERT_EQ(start({"--safe-mode", "--mod", "ragdoll"}), -1);
  EXPECT_TRUE(log.has("[mods] 5 mod(s) found, active: none"));
  // These are the five built-in mods that get configured, not the five packs found. They must
  // still be told that they are off.
  EXPECT_EQ(configured.size(), 5u);
  EXPECT_EQ(configured[0], "ragdoll off gravity=1.0 limp=off");
  EXPECT_TRUE(textures.empty());
}

TEST_F(ModStartTest, TheLanguagesPacksComeFirst) {
  ASSERT_EQ(start({}), -1);
  vesk::test::TempDir data;
  data.write("data/lang/de.txt", "Start = Begin\n");
  vesk::lang::setDataDirs({data.path().string()});
  ASSERT_TRUE(vesk::lang::set("de"));
  vesk::test::LogCapture log;
  vesk::applyModOptions(*s);
  // One language pack a mod folder, ahead of the others.
  std::string ids;
  // The expected text and order are built from the number of mod folders, so the test holds
  // however many the start sets up.
  std::vector<std::string> order;
  for (std::size_t i = 0; i < s->modFolders.size(); ++i) {
    ids += "lang/de/words, ";
    order.push_back("lang/de/words");
  }
  order.push_back("crisp");
  EXPECT_TRUE(log.has("[mods] 5 mod(s) found, active: " + ids + "crisp, intro2, intro1"));
  EXPECT_EQ(textures, order);
  // Equal counts also show that the start itself, before German was set, looked up no language
  // folder.
  ASSERT_EQ(langFolders.size(), s->modFolders.size());
  EXPECT_EQ(langFolders[0], s->modFolders[0] + "/lang/de");
  // The language and its folders outlive this test, so they are put back for the tests that
  // follow.
  vesk::lang::set("en");
  vesk::lang::setDataDirs({});
}

}  // namespace

// The start's mod hooks bound to the mod loader and the built-in mods: a
// mod switched on with its rows really turns on, and the folders' packs
// reach the start.
#include "src/menus/mod_wiring.h"

#include <gtest/gtest.h>

#include "game/mods/builtin_mods.h"
#include "assets/texture_packs.h"
#include "src/start/start_hooks.h"
#include "tests/support/temp_dir.h"

namespace {

// The rows go in as text pairs and the outcome is read back through each mod's own settings
// function, not through the hooks. Those functions are free functions, so the state they show does
// not belong to this test's StartHooks.
TEST(ModWiring, ConfigureSwitchesTheBuiltInModsByType) {
  vesk::StartHooks hooks;
  vesk::bindMods(hooks);
  const vesk::ModParts& parts = hooks.modParts;
  ASSERT_TRUE(parts.configure && parts.findMods && parts.findModPacks);
  // "3x" has to arrive as the number 3.0, and "Enemies" as everyone being false.
  parts.configure("bighead", true, {{"size", "3x"}, {"who", "Enemies"}, {"bosses", "Off"}});
  EXPECT_TRUE(vesk::game::bigHeadSettings()->enabled);
  EXPECT_FLOAT_EQ(vesk::game::bigHeadSettings()->size, 3.0f);
  EXPECT_FALSE(vesk::game::bigHeadSettings()->everyone);
  parts.configure("ragdoll", true, {{"gore", "Off"}});
  EXPECT_TRUE(vesk::game::ragdollSettings()->enabled);
  EXPECT_FALSE(vesk::game::ragdollSettings()->gore);
  // No rows at all: the switch alone must be enough. This mod's setting is a bare bool behind a
  // pointer, so the checks dereference it; without the star they would test the pointer.
  parts.configure("hermithead", true, {});
  EXPECT_TRUE(*vesk::game::hermitHeadSettings());
  parts.configure("rainbowblood", true, {{"colours", "Together"}});
  EXPECT_TRUE(vesk::game::rainbowBloodSettings().enabled);
  EXPECT_TRUE(vesk::game::rainbowBloodSettings().together);
  parts.configure("magicianafterimage", true, {{"afterimage1", "Red"}});
  EXPECT_TRUE(vesk::game::magicianAfterimageSettings()->enabled);
  // Switching off passes no rows either, and each mod's flag must drop back to false after having
  // been true above.
  for (const char* mod : {"bighead", "ragdoll", "hermithead", "rainbowblood", "magicianafterimage"})
    parts.configure(mod, false, {});
  EXPECT_FALSE(vesk::game::bigHeadSettings()->enabled);
  EXPECT_FALSE(vesk::game::ragdollSettings()->enabled);
  EXPECT_FALSE(*vesk::game::hermitHeadSettings());
  EXPECT_FALSE(vesk::game::rainbowBloodSettings().enabled);
  EXPECT_FALSE(vesk::game::magicianAfterimageSettings()->enabled);
}

TEST(ModWiring, TheFoldersPacksAndTheModList) {
  vesk::StartHooks hooks;
  vesk::bindMods(hooks);
  vesk::test::TempDir root;
  // Two mod.ini files lie under the root, yet findMods is expected to give 5, the 4 built-in mods
  // and one more. This pack sits three folders down and is looked up through its parent, lang/de,
  // with findModPacks.
  root.write("lang/de/words/mod.ini", "name = Wörter\n");
  root.write("hd/mod.ini", "name = HD\n");
  const std::vector<vesk::ModPack> all = hooks.modParts.findMods({root.path().string()});
  EXPECT_EQ(all.size(), 5u) << "the folder's pack and the four built-in ones";
  const std::vector<vesk::ModPack> lang = hooks.modParts.findModPacks(root.file("lang/de"));
  ASSERT_EQ(lang.size(), 1u);
  EXPECT_EQ(lang[0].name, "Wörter");
  ASSERT_TRUE(hooks.modParts.setTexturePacks);
  ASSERT_TRUE(hooks.exportTextures && hooks.exportModels);
  std::string reason;
  // The failing path: the result is -1 and the explanation comes back through the last argument.
  EXPECT_EQ(hooks.exportTextures(root.path().string(), true, "", "", reason), -1);
  EXPECT_EQ(reason, "no PC files (the launcher's PC folder, or --pc)");
}

TEST(ModWiring, TheActiveTexturePacksReachTheRenderersStore) {
  vesk::StartHooks hooks;
  vesk::bindMods(hooks);
  vesk::ModPack pack;
  pack.id = "red";
  // The colour is a plain 0xRRGGBB number and must come back unchanged. With no pack active
  // bloodRgb gives -1, which no such colour can equal.
  pack.blood = 0xFF0000;
  hooks.modParts.setTexturePacks({pack});
  EXPECT_FALSE(vesk::texturePacks().empty());
  EXPECT_EQ(vesk::texturePacks().bloodRgb(), 0xFF0000);
  // An empty list replaces the earlier one instead of adding to it, which also leaves the shared
  // store empty for whatever test runs next.
  hooks.modParts.setTexturePacks({});
  EXPECT_TRUE(vesk::texturePacks().empty());
  EXPECT_EQ(vesk::texturePacks().bloodRgb(), -1);
}

}  // namespace

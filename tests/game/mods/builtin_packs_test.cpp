/*
 * Checks the packs that come with the program and how they mix with mod folders on disk. The
 * folder tests write small mod.ini files into a temporary root, let vesk::findMods build the list,
 * and compare packs by position, so the sort order is part of what they check. A folder of a
 * built-in visual type replaces the built-in pack of that type, while a folder that only borrows a
 * built-in name is dropped. The last test calls the pack builders directly, with no root.
 */
#include "game/mods/builtin_packs.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using vesk::ModPack;
using vesk::test::TempDir;

// Standard error is captured only to keep it out of the test output. A test that compares the
// messages has to call findMods itself.
std::vector<ModPack> modsOf(const TempDir& root) {
  testing::internal::CaptureStderr();
  std::vector<ModPack> packs = vesk::findMods({root.path().string()});
  testing::internal::GetCapturedStderr();
  return packs;
}

std::vector<std::string> keysOf(const ModPack& p) {
  std::vector<std::string> keys;
  for (const vesk::ModSetting& row : p.settings) keys.push_back(row.key);
  return keys;
}

TEST(BuiltinPacks, WithoutFoldersTheFourBuiltInPacks) {
  TempDir root;
  const std::vector<ModPack> packs = modsOf(root);
  // ASSERT rather than EXPECT: the loop and the checks after it index packs 0 to 3, so a shorter
  // list must stop the test here.
  ASSERT_EQ(packs.size(), 4u);
  // Byte order of the ids: "rag" before "rai".
  const char* ids[] = {"big-head", "hermit-head", "ragdoll", "rainbow-blood"};
  const char* types[] = {"bighead", "hermithead", "ragdoll", "rainbowblood"};
  const std::size_t rows[] = {3, 0, 4, 7};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(packs[i].id, ids[i]);
    EXPECT_EQ(packs[i].type, types[i]);
    ASSERT_EQ(packs[i].settings.size(), rows[i]) << ids[i];
    EXPECT_FALSE(packs[i].defaultOn);
    EXPECT_TRUE(packs[i].builtin);
    EXPECT_TRUE(packs[i].dir.empty());
    EXPECT_EQ(packs[i].author, "Ossuvane");
    // -1 means that nothing was set: depth is left to the automatic rule, and blood has no colour
    // of its own.
    EXPECT_EQ(packs[i].depth, -1);
    EXPECT_EQ(packs[i].blood, -1);
  }
  EXPECT_EQ(packs[3].name, "Ruvarad Ezavo");
  EXPECT_EQ(packs[2].version, "2");
  EXPECT_EQ(keysOf(packs[2]), (std::vector<std::string>{"friction", "stay", "gravity", "gore"}));
  EXPECT_EQ(keysOf(packs[3]),
            (std::vector<std::string>{"colours", "speed", "creature", "hud", "afterimage1", "afterimage2", "menu"}));
  EXPECT_EQ(packs[2].settings[1].defaultValue, "8 s");
  EXPECT_EQ(packs[2].settings[1].choices.size(), 5u);
  EXPECT_EQ(packs[3].settings[4].choices.size(), 11u);
  EXPECT_EQ(packs[0].settings[0].defaultValue, "2x");
  EXPECT_EQ(packs[0].settings[0].help, "How big the heads are");
}

TEST(BuiltinPacks, AFolderOfAVisualTypeTakesTheBuiltInPlace) {
  TempDir root;
  root.write("MyRagdoll/mod.ini", "type = ragdoll\n[settings]\ngravity = Gravity | Low | Low, Moon | Moon gravity\n");
  root.write("fly/mod.ini", "type = hermithead\ndefault = off\n");
  root.write("textures/mod.ini", "name = Plain\n");
  const std::vector<ModPack> packs = modsOf(root);
  std::vector<std::string> ids;
  for (const ModPack& p : packs) ids.push_back(p.id);
  // The order ignores case: in plain byte order the capital M of MyRagdoll would come before
  // big-head. The plain textures folder replaces nothing, so it makes a fifth pack.
  EXPECT_EQ(ids, (std::vector<std::string>{"big-head", "fly", "MyRagdoll", "rainbow-blood", "textures"}));
  const ModPack& mine = packs[2];
  // The folder's own rows come first, then the built-in rows whose keys it lacks. Its gravity row
  // therefore stands in for the built-in one, and friction, stay and gore follow in their built-in
  // order.
  EXPECT_EQ(keysOf(mine), (std::vector<std::string>{"gravity", "friction", "stay", "gore"}));
  EXPECT_EQ(mine.settings[0].label, "Gravity");
  EXPECT_EQ(mine.settings[0].choices, (std::vector<std::string>{"Low", "Moon"}));
  EXPECT_TRUE(mine.defaultOn);
  EXPECT_FALSE(mine.builtin);
  EXPECT_TRUE(packs[1].settings.empty());
  EXPECT_FALSE(packs[1].defaultOn);
}

// A folder named as a built-in pack (in any case) but of another type is left
// out with a message, so that each id names one pack; the built-in pack of
// that name comes in as usual. A folder of the built-in's own type replaces it.
TEST(BuiltinPacks, AFolderWithABuiltInNameOfAnotherTypeIsLeftOut) {
  TempDir root;
  root.write("RagDoll/mod.ini", "type = textures\n");
  // The type is a built-in one, but not the type of the pack with this name, so the folder neither
  // replaces big-head nor takes the place of ragdoll.
  root.write("Big-Head/mod.ini", "type = ragdoll\n");
  root.write("HERMIT-HEAD/mod.ini", "type = hermithead\n[settings]\neyes = Eyes | Red | Red, Green\n");
  testing::internal::CaptureStderr();
  const std::vector<ModPack> packs = vesk::findMods({root.path().string()});
  const std::string err = testing::internal::GetCapturedStderr();
  // Messages come in sorted order of the folders, not in the order they were written above.
  EXPECT_EQ(err,
            "mods: Big-Head: the name of a built-in mod (rename the folder to use it)\n"
            "mods: RagDoll: the name of a built-in mod (rename the folder to use it)\n");
  std::vector<std::string> ids, types;
  for (const ModPack& p : packs) {
    ids.push_back(p.id);
    types.push_back(p.type);
  }
  // The replacing folder keeps its own spelling as the id.
  EXPECT_EQ(ids, (std::vector<std::string>{"big-head", "HERMIT-HEAD", "ragdoll", "rainbow-blood"}));
  EXPECT_EQ(types, (std::vector<std::string>{"bighead", "hermithead", "ragdoll", "rainbowblood"}));
  EXPECT_TRUE(packs[0].builtin);
  EXPECT_FALSE(packs[1].builtin) << "the folder of the built-in's own type takes its place";
  EXPECT_TRUE(packs[2].builtin);
  EXPECT_EQ(packs[2].settings.size(), 4u);
}

// An unknown type does not fail: it gets the big-head pack, but with the type text that was asked
// for.
TEST(BuiltinPacks, CosmeticOfAnyOtherTypeIsTheBigHead) {
  const ModPack p = vesk::builtinCosmetic("xyz");
  EXPECT_EQ(p.id, "big-head");
  EXPECT_EQ(p.type, "xyz");
  EXPECT_EQ(vesk::builtinCosmetic("rainbowblood").id, "rainbow-blood");
  EXPECT_EQ(vesk::builtinRagdoll().name, "Ragdoll");
}

}  // namespace

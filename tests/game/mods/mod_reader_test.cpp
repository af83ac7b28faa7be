/*
 * Checks how mod folders become ModPack records: the keys of mod.ini, settings rows, recolour
 * rules, texture and model file names, and [model] entries. Most tests build a small pack in a
 * temporary root, read it through readRoot and compare both the fields and the text on standard
 * error. That text is usually compared whole, so an extra message, a missing one or a change of
 * order fails the test. The small parsers are also called directly with good and bad text. A bad
 * value generally costs only its own key, row or entry, and the rest of the pack is still read.
 */
#include "game/mods/mod_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vesk::ModPack;
using vesk::test::TempDir;

// The packs of one root, with what the reader wrote on the error stream.
std::vector<ModPack> readRoot(const TempDir& root, std::string* messages = nullptr) {
  // The capture must end before the packs are checked, so that messages of the reader and of the
  // test do not mix.
  testing::internal::CaptureStderr();
  std::vector<ModPack> packs = vesk::findModPacks({root.path().string()});
  const std::string err = testing::internal::GetCapturedStderr();
  if (messages) *messages = err;
  return packs;
}

// Returns a pointer into the caller's vector, good only while that vector lives unchanged, or null
// when no id matches exactly, case included.
const ModPack* packOf(const std::vector<ModPack>& packs, const std::string& id) {
  for (const ModPack& p : packs)
    if (p.id == id) return &p;
  return nullptr;
}

TEST(ModPacks, FolderWithoutIniIsAnOnTexturePack) {
  TempDir root;
  fs::create_directories(root.path() / "Plain");
  root.write("Plain/textures/wall_p0012.png", "x");
  const std::vector<ModPack> packs = readRoot(root);
  // The checks below index pack 0, so an empty list must stop the test.
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].id, "Plain");
  EXPECT_EQ(packs[0].name, "Plain");
  EXPECT_EQ(packs[0].type, "textures");
  EXPECT_TRUE(packs[0].defaultOn);
  EXPECT_EQ(packs[0].depth, -1);
  // models is a set of two bits: 1 for PC, 2 for Arcade. With no setting it is 3, both.
  EXPECT_EQ(packs[0].models, 3);
  EXPECT_EQ(packs[0].dir, (root.path() / "Plain").string());
  // The key is the texture ID at the end of the file name, without "wall_" and the extension.
  EXPECT_EQ(packs[0].textures.count("p0012"), 1u);
}

// A root that doesn't exist is passed over. Ids are compared without case, so HD and hd are one
// pack and the earlier root keeps it. The Lang folder and the loose file zeta.txt give no pack,
// but a folder whose name starts with a dot does.
TEST(ModPacks, RootsOrderLangAndSorting) {
  TempDir first, second;
  first.write("HD/mod.ini", "name = First\n");
  second.write("hd/mod.ini", "name = Second\n");
  second.write("Lang/en/mod.ini", "name = Language\n");
  second.write(".hidden/mod.ini", "name = Hidden\n");
  second.write("alpha/mod.ini", "");
  second.write("zeta.txt", "not a folder");
  testing::internal::CaptureStderr();
  const std::vector<ModPack> packs =
      vesk::findModPacks({(first.path() / "missing").string(), first.path().string(), second.path().string()});
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(packs.size(), 3u);
  // Sorting ignores case as well: by bytes, HD would come before alpha.
  EXPECT_EQ(packs[0].id, ".hidden");
  EXPECT_EQ(packs[1].id, "alpha");
  EXPECT_EQ(packs[2].id, "HD");
  EXPECT_EQ(packs[2].name, "First") << "the first root's folder wins";
}

TEST(ModPacks, ModSectionKeysAndComments) {
  TempDir root;
  // Keys above the first section header count as [mod] keys. A semicolon starts a comment only at
  // the start of a line or after a space or tab, so "Big;Pack" stays whole. The \r of a Windows
  // line end must not reach the version text.
  root.write("a/mod.ini",
             "; name = X\n"
             "name = Big ; comment\n"
             "author = Someone\t; tab comment\n"
             "version = 1.2\r\n"
             "description = Big;Pack\n"
             "type = Models\n"
             "models = PC\n"
             "default = No\n"
             "depth = SORT\n"
             "unknown = ignored\n"
             "[other]\n"
             "name = not read\n");
  // Values that aren't known: the type is kept as written and reported, the depth goes back to
  // automatic and is reported, while default and models keep their usual values with no message.
  // "false" is not one of the words that turn a pack off.
  root.write("b/mod.ini", "type = sprites\ndefault = false\ndepth = front\nmodels = none\n");
  // The [mod] header may also be written out. A line without an equals sign is skipped silently.
  root.write("c/mod.ini", "[mod]\ndefault = off\ndepth = Buffer\nmodels = arcade\nno equals sign here\n");
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  const ModPack& a = *packOf(packs, "a");
  EXPECT_EQ(a.name, "Big");
  EXPECT_EQ(a.author, "Someone");
  EXPECT_EQ(a.version, "1.2");
  EXPECT_EQ(a.description, "Big;Pack");
  // "Models" is read as a texture pack, without a message.
  EXPECT_EQ(a.type, "textures");
  EXPECT_EQ(a.models, 1);
  EXPECT_FALSE(a.defaultOn);
  EXPECT_EQ(a.depth, 1);
  const ModPack& b = *packOf(packs, "b");
  EXPECT_EQ(b.type, "sprites");
  EXPECT_TRUE(b.defaultOn);
  EXPECT_EQ(b.depth, -1);
  EXPECT_EQ(b.models, 3);
  const ModPack& c = *packOf(packs, "c");
  EXPECT_FALSE(c.defaultOn);
  EXPECT_EQ(c.depth, 0);
  EXPECT_EQ(c.models, 2);
  // Only pack b is reported; a and c must add nothing to the stream.
  EXPECT_EQ(err,
            "mods: b: type = sprites: textures, splash, ragdoll, rainbowblood, bighead or hermithead "
            "(docs/modding.md)\n"
            "mods: b: depth = front: auto, sort or buffer (docs/modding.md)\n");
}

// A row is label | default | choices | help. It needs a label and at least one choice; empty
// choices are dropped, and so is anything after the help. A default that is not among the choices,
// or is empty, becomes the first choice: "Fast" with "Slow, Normal" gives "Slow".
TEST(ModPacks, SettingsRows) {
  struct Case {
    const char* text;
    bool ok;
    const char* label;
    const char* def;
    std::vector<std::string> choices;
    const char* help;
  } cases[] = {
      {"Speed | Fast | Slow, Normal | How fast", true, "Speed", "Slow", {"Slow", "Normal"}, "How fast"},
      {"Speed | Normal | | x", false, "", "", {}, ""},
      {"| Normal | A, B", false, "", "", {}, ""},
      {"Speed||a", true, "Speed", "a", {"a"}, ""},
      {"Speed | b | a,, b , | help | more", true, "Speed", "b", {"a", "b"}, "help"},
      {"Speed | B | a, b", true, "Speed", "a", {"a", "b"}, ""},  // the default's case counts
      {"Speed | a", false, "", "", {}, ""},
  };
  for (const Case& c : cases) {
    vesk::ModSetting row;
    ASSERT_EQ(vesk::parseModSetting("speed", c.text, row), c.ok) << c.text;
    // After a refusal the contents of the row are not defined by this test, so they are not looked
    // at.
    if (!c.ok) continue;
    EXPECT_EQ(row.key, "speed");
    EXPECT_EQ(row.label, c.label) << c.text;
    EXPECT_EQ(row.defaultValue, c.def) << c.text;
    EXPECT_EQ(row.choices, c.choices) << c.text;
    EXPECT_EQ(row.help, c.help) << c.text;
  }
  vesk::ModSetting row;
  // The text alone would be a good row; the empty key is what makes it fail.
  EXPECT_FALSE(vesk::parseModSetting("", "A | b | b", row));

  TempDir root;
  // Section names and keys are read without case, and keys are stored in lower case. The row
  // without a label is reported and left out, and the row after it is still read.
  root.write("p/mod.ini", "[Settings]\nSpeed = Speed | Fast | Slow, Normal\nbad = | x | y\nspeed = Again | a | a\n");
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  ASSERT_EQ(packs[0].settings.size(), 2u) << "two rows of one key are both kept";
  EXPECT_EQ(packs[0].settings[0].key, "speed");
  EXPECT_EQ(packs[0].settings[1].label, "Again");
  EXPECT_EQ(err, "mods: p: [settings] bad: <label> | <default> | <choice>, <choice> | <help>\n");
}

// Blood takes one colour, written as six hex digits or as a tint. A hue turn or a multiply names
// no single colour, so it is refused and blood stays -1.
TEST(ModPacks, RecolourRulesAndBlood) {
  struct Case {
    const char* value;
    int blood;
  } cases[] = {{"#3fa020", 0x3FA020}, {"3fa020", 0x3FA020}, {"tint #102030", 0x102030},
               {"ff0000", -1},        {"hue 30", -1},        {"mul #808080", -1}};
  for (const Case& c : cases) {
    TempDir root;
    root.write("p/mod.ini", std::string("[recolour]\nblood = ") + c.value + "\n");
    std::string err;
    const std::vector<ModPack> packs = readRoot(root, &err);
    EXPECT_EQ(packs[0].blood, c.blood) << c.value;
    // A message must appear exactly when the colour is refused.
    EXPECT_EQ(err.empty(), c.blood >= 0) << c.value << ": " << err;
    if (c.blood < 0) {
      EXPECT_EQ(err, std::string("mods: p: blood = ") + c.value + ": a colour #RRGGBB\n");
    }
  }
  TempDir root;
  // Both spellings of the section name work, though the message uses "recolour". Patterns are
  // stored in lower case and keep their order in the file, and the rule with an unknown action is
  // left out.
  root.write("p/mod.ini", "[recolor]\nWall_* = hue 40\n*_p00* = #ff0000\ndoor = sparkle\n");
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  ASSERT_EQ(packs[0].rules.size(), 2u);
  EXPECT_EQ(packs[0].rules[0].pattern, "wall_*");
  EXPECT_EQ(packs[0].rules[0].recolour.mode, vesk::Recolour::kHue);
  EXPECT_EQ(packs[0].rules[1].pattern, "*_p00*");
  EXPECT_EQ(err, "mods: p: [recolour] door = sparkle: not tint / hue / multiply\n");
}

// An ID is p with a page number, or 16 hex digits with an optional -c number, at the end of the
// name. IDs are stored in lower case and the -c number loses its leading zeros, so c0099 becomes
// c99. The same 16 digits with and without -c0 are two IDs. Subfolders are searched too, and the
// stored path keeps the file's own case.
TEST(ModPacks, TextureIdsOfPictureNames) {
  TempDir root;
  for (const char* name : {"wall_p0012.png", "sub/P0013.PNG", "x_0123456789ABCDEF-c0099.png", "y_fedcba9876543210.png",
                           "z_fedcba9876543210-c0.png", "x_0123456789abcdef-c1024.png", "x_p12a.png", "notes.txt"})
    root.write(std::string("p/textures/") + name, "x");
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  const std::map<std::string, std::string> want = {
      {"0123456789abcdef-c99", root.file("p/textures/x_0123456789ABCDEF-c0099.png")},
      {"fedcba9876543210", root.file("p/textures/y_fedcba9876543210.png")},
      {"fedcba9876543210-c0", root.file("p/textures/z_fedcba9876543210-c0.png")},
      {"p0012", root.file("p/textures/wall_p0012.png")},
      {"p0013", root.file("p/textures/sub/P0013.PNG")},
  };
  EXPECT_EQ(packs[0].textures, want);
  // The two PNG files without a usable ID are reported, while notes.txt is passed over silently
  // because it is no picture.
  EXPECT_EQ(err,
            "mods: p: x_0123456789abcdef-c1024.png: no texture ID at the end of the name (p<page> or 16 hex digits)\n"
            "mods: p: x_p12a.png: no texture ID at the end of the name (p<page> or 16 hex digits)\n");
}

// What counts is where a link leads, not that it is a link: own_p0002.png may have an alias, but a
// target in another folder is refused for textures and models alike.
TEST(ModPacks, LinksOutOfThePackAreRefused) {
  TempDir root, outside;
  outside.write("secret_p0001.png", "x");
  outside.write("far_o12.obj", "v 0 0 0\n");
  fs::create_directories(root.path() / "p/textures");
  fs::create_directories(root.path() / "p/models");
  fs::create_symlink(outside.path() / "secret_p0001.png", root.path() / "p/textures/secret_p0001.png");
  fs::create_symlink(outside.path() / "far_o12.obj", root.path() / "p/models/far_o12.obj");
  root.write("p/textures/own_p0002.png", "x");
  fs::create_symlink(root.path() / "p/textures/own_p0002.png", root.path() / "p/textures/alias_p0003.png");
  // Names the linked model a second way, so the refusal is checked both for the folder search and
  // for a path given in mod.ini.
  root.write("p/mod.ini", "[model]\nid = 5\nfile = models/far_o12.obj\n");
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  EXPECT_EQ(packs[0].textures.count("p0001"), 0u);
  EXPECT_EQ(packs[0].textures.count("p0002"), 1u);
  EXPECT_EQ(packs[0].textures.count("p0003"), 1u) << "a link inside the pack is fine";
  EXPECT_TRUE(packs[0].objFiles.empty());
  EXPECT_TRUE(packs[0].modelRepls.empty());
  // Each message is searched for on its own, so their order and any further messages are left open
  // here.
  EXPECT_NE(err.find("mods: p: secret_p0001.png: a link out of the mod's folder (refused)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("mods: p: far_o12.obj: a link out of the mod's folder (refused)\n"), std::string::npos) << err;
  EXPECT_NE(err.find("mods: p: file = models/far_o12.obj: outside the mod's folder (refused)\n"), std::string::npos)
      << err;
}

TEST(ModPacks, OversizedIniIsNotRead) {
  TempDir root;
  // The name line adds 12 bytes to 1048576 bytes of filler, just over the limit. The file is then
  // ignored as a whole, even its good first line, and the pack is still listed under its folder
  // name.
  root.write("p/mod.ini", "name = Huge\n" + std::string(1u << 20, '#'));
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  EXPECT_EQ(packs[0].name, "p");
  EXPECT_EQ(err, "mods: p: mod.ini is larger than 1 MB (not read)\n");
}

// -2 marks a word that isn't known, apart from -1, which is a real choice: automatic. The reader
// needs the difference to report "depth = front" and still end up with -1.
TEST(ModPacks, ParseModDepthWords) {
  EXPECT_EQ(vesk::parseModDepth(" Buffer "), 0);
  EXPECT_EQ(vesk::parseModDepth("sort"), 1);
  EXPECT_EQ(vesk::parseModDepth("AUTO"), -1);
  EXPECT_EQ(vesk::parseModDepth("x"), -2);
  EXPECT_EQ(vesk::parseModDepth(""), -2);
}

// parseObjectId returns 0 for text it can't read, so 0 itself can't be used as an ID. It takes at
// most eight hex digits, with or without 0x, and ignores spaces around them but not between them.
TEST(ModModelEntries, ObjectIdsAndNumberLists) {
  using vesk::detail::parseObjectId;
  EXPECT_EQ(parseObjectId("0A23"), 0x0A23u);
  EXPECT_EQ(parseObjectId(" 0x0a23 "), 0x0A23u);
  EXPECT_EQ(parseObjectId("0X0A23"), 0x0A23u);
  EXPECT_EQ(parseObjectId("ffffffff"), 0xFFFFFFFFu);
  for (const char* bad : {"0", "123456789", "tree", "", "0x", "12 3"}) EXPECT_EQ(parseObjectId(bad), 0u) << bad;

  struct Case {
    const char* text;
    bool allowOne, ok;
    float want[3];
  } cases[] = {
      {"2", true, true, {2, 2, 2}},          {"1, 2, 3", true, true, {1, 2, 3}},
      {"0,90,0", false, true, {0, 90, 0}},   {"1 ,2 ,  -3.5", false, true, {1, 2, -3.5f}},
      {"2", false, false, {9, 9, 9}},        {"1 2", false, false, {9, 9, 9}},
      {"0 90 0 0", false, false, {9, 9, 9}}, {"2x", true, false, {9, 9, 9}},
      {"1; 2; 3", false, false, {9, 9, 9}},  {"", true, false, {9, 9, 9}},
      {"1 2 1e50", false, false, {9, 9, 9}}, {"1 2 3 1e50", false, false, {9, 9, 9}},
      {"inf", true, false, {9, 9, 9}},       {"big", true, false, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    // The 9s show whether a failed call wrote anything: a refused text must leave all three
    // numbers as they were.
    float out[3] = {9, 9, 9};
    // With allowOne, a single number fills all three places, so "2" gives 2, 2, 2. Without it the
    // same text is refused. Text after a number, as in "2x", and words such as "inf" are refused
    // too.
    EXPECT_EQ(vesk::detail::parseFloats(c.text, out, c.allowOne), c.ok) << c.text;
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out[i], c.want[i]) << c.text;
  }
}

// A section named "model", alone or followed by a space, colon or dot and more text, opens a new
// entry; [models] does not. A refused key normally leaves the entry with its earlier value, but a
// bad id sets it to 0. An entry is kept only if it ends with an ID and a usable file or game
// object.
TEST(ModModelEntries, SectionsKeysAndValidation) {
  TempDir root;
  root.write("p/models/fountain.obj", "v 0 0 0\n");
  // The numbers at the right are the line numbers that the messages and the line field report, so
  // a line added in the middle shifts the expected values below.
  root.write("p/mod.ini",
             "[Model Fountain]\n"            // 1
             "id = 0A23\n"                   // 2
             "file = models/fountain.obj\n"  // 3
             "scale = 1, 2, 3\n"             // 4
             "offset = 2\n"                  // 5: rejected, offset stays
             "rotation = 0,90,0\n"           // 6
             "models = Arcade\n"             // 7
             "colour = red\n"                // 8: rejected
             "[model: game copy]\n"          // 9
             "id = 0x20\n"                   // 10
             "file = GAME:0x1F\n"            // 11
             "rotate = 0 90 0 0\n"           // 12: rejected
             "models = all\n"                // 13: rejected, 3
             "[model]\n"                     // 14
             "id = 0A23\n"                   // 15
             "id = tree\n"                   // 16: rejected, id 0
             "file = game:1f\n"              // 17
             "[model.x]\n"                   // 18
             "id = 30\n"                     // 19
             "file = ../other/x.obj\n"       // 20
             "[model]\n"                     // 21
             "id = 40\n"                     // 22
             "file = models/gone.obj\n"      // 23
             "[models]\n"                    // 24: not an entry
             "id = 50\n"                     // 25
             "[model]\n"                     // 26
             "id = 60\n"                     // 27
             "file = game:\n");              // 28: rejected
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  const std::vector<ModPack::ModelRepl>& e = packs[0].modelRepls;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].id, 0x0A23u);
  EXPECT_EQ(e[0].file, root.file("p/models/fountain.obj"));
  // An entry has one source: either file is set and gameId is 0, or gameId is set and file is
  // empty.
  EXPECT_EQ(e[0].gameId, 0u);
  EXPECT_EQ((std::vector<float>(e[0].scale, e[0].scale + 3)), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ((std::vector<float>(e[0].offset, e[0].offset + 3)), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ((std::vector<float>(e[0].rotation, e[0].rotation + 3)), (std::vector<float>{0, 90, 0}));
  EXPECT_EQ(e[0].models, 2);
  // The line of the section header, not of a key inside it.
  EXPECT_EQ(e[0].line, 1);
  EXPECT_EQ(e[1].id, 0x20u);
  EXPECT_EQ(e[1].gameId, 0x1Fu);
  EXPECT_TRUE(e[1].file.empty());
  EXPECT_EQ(e[1].models, 3);
  EXPECT_EQ(e[1].line, 9);
  EXPECT_TRUE(packs[0].objFiles.empty()) << "the claimed file is not taken again by its name";
  const char* kWant =
      "mods: p: mod.ini line 5: [model] offset = 2: not understood (docs/modding.md \"Model packs\")\n"
      "mods: p: mod.ini line 8: [model] colour = red: not understood (docs/modding.md \"Model packs\")\n"
      "mods: p: mod.ini line 12: [model] rotate = 0 90 0 0: not understood (docs/modding.md \"Model packs\")\n"
      "mods: p: mod.ini line 13: [model] models = all: not understood (docs/modding.md \"Model packs\")\n"
      "mods: p: mod.ini line 16: [model] id = tree: not understood (docs/modding.md \"Model packs\")\n"
      "mods: p: file = ../other/x.obj: outside the mod's folder (refused)\n"
      "mods: p: mod.ini line 28: [model] file = game:: not understood (docs/modding.md \"Model packs\")\n"
      "mods: p: mod.ini line 14: [model] left out: no id = <object ID in hex>\n"
      "mods: p: mod.ini line 18: [model] left out: no file = <.obj / .gltf / .glb> or game:<object ID>\n"
      "mods: p: mod.ini line 21: [model] left out: its file is missing\n"
      "mods: p: mod.ini line 26: [model] left out: no file = <.obj / .gltf / .glb> or game:<object ID>\n";
  EXPECT_EQ(err, kWant);
}

// Files in the models folder that no entry claims are taken by name: o and a hex object ID before
// .obj, in any case and in subfolders too. The map is keyed by number, so O1f becomes 0x1F. The
// .gltf file is passed over without a message. The files are empty, so finding them doesn't depend
// on their contents.
TEST(ModModelEntries, ModelsFolderNames) {
  TempDir root;
  for (const char* name :
       {"fountain_o0A23.obj", "deep/more_O1f.OBJ", "tree.obj", "tree_o.obj", "zero_o0.obj", "tree_o0a24.gltf"})
    root.write(std::string("p/models/") + name, "");
  std::string err;
  const std::vector<ModPack> packs = readRoot(root, &err);
  const std::map<std::uint32_t, std::string> want = {{0x1F, root.file("p/models/deep/more_O1f.OBJ")},
                                                     {0x0A23, root.file("p/models/fountain_o0A23.obj")}};
  EXPECT_EQ(packs[0].objFiles, want);
  // A name with no o part, one with no digits after the o, and one with ID 0 are refused with the
  // same message.
  EXPECT_EQ(err,
            "mods: p: tree.obj: no object ID at the end of the name (o<hex>, e.g. fountain_o0a23.obj)\n"
            "mods: p: tree_o.obj: no object ID at the end of the name (o<hex>, e.g. fountain_o0a23.obj)\n"
            "mods: p: zero_o0.obj: no object ID at the end of the name (o<hex>, e.g. fountain_o0a23.obj)\n");
}

}  // namespace

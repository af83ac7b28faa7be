// The Mods page: the load order from the settings lists, the rows of each
// pack, switching packs and moving them up, and the lists written back as
// launcher.ini keeps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/mods/mod_pack.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/rows_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using test::rowNamed;

// The name equals the id, so labels and list entries can be compared with the same text.
ModPack pack(const std::string& id, const std::string& type = "textures", bool defaultOn = true) {
  ModPack p;
  p.id = p.name = id;
  p.type = type;
  p.defaultOn = defaultOn;
  return p;
}

// The order as "id" for a pack that is on and "-id" for one that is off.
std::vector<std::string> shown(const ModOrder& order) {
  std::vector<std::string> out;
  for (const auto& [p, on] : order) out.push_back((on ? "" : "-") + p->id);
  return out;
}

// Packs named in mods come first, in that list's order; the rest follow in the search order, on or
// off by modsOff or their default. A pack turned off keeps its place: with "CRISP" before "hd" in
// the off list, hd still comes before crisp. Entries that match no pack are skipped, and a
// repeated one counts once.
TEST(ModOrder, TheListsOverTheSearchOrder) {
  const std::vector<ModPack> packs = {pack("ragdoll", "ragdoll", false), pack("hd"),
                                      pack("crisp"), pack("intro", "splash")};
  struct Case {
    const char* name;
    LaunchConfig::Names mods, off;
    std::vector<std::string> order;
  } cases[] = {
      {"fresh settings: the defaults", {}, {}, {"-ragdoll", "hd", "crisp", "intro"}},
      {"the on list first, in its order, in any case",
       {"INTRO", "Ragdoll"},
       {},
       {"intro", "ragdoll", "hd", "crisp"}},
      {"off by the off list", {}, {"CRISP", "hd"}, {"-ragdoll", "-hd", "-crisp", "intro"}},
      {"on in both lists", {"hd"}, {"hd"}, {"hd", "-ragdoll", "crisp", "intro"}},
      {"ids of no pack are skipped", {"gone", "crisp", "crisp"}, {"lost"}, {"crisp", "-ragdoll", "hd", "intro"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchConfig config;
    config.mods = c.mods;
    config.modsOff = c.off;
    EXPECT_EQ(shown(modOrder(config, packs)), c.order);
  }
}

// One entry brings in both packs, matched without case, in the order of the search.
TEST(ModOrder, TwoPacksOfOneIdBothFollowTheirListEntry) {
  const std::vector<ModPack> packs = {pack("a"), pack("twin", "textures", false), pack("Twin", "splash", false)};
  LaunchConfig config;
  config.mods = {"TWIN"};
  const ModOrder order = modOrder(config, packs);
  EXPECT_EQ(shown(order), (std::vector<std::string>{"twin", "Twin", "a"}));
  // The order points at the packs given to it and holds no copies, so the vector must outlive it
  // and must not reallocate meanwhile.
  EXPECT_EQ(order[0].first, &packs[1]);
  EXPECT_EQ(order[1].first, &packs[2]);
}

// Commas, equals signs and control characters up to 0x1F are refused; spaces are fine. The bytes
// of an accented letter lie above 0x7F and must pass too, so a check on a signed char, where they
// are negative, must not take them for control characters.
TEST(ListSafeModId, TheIdsTheModsListsCanKeep) {
  const struct {
    const char* id;
    bool safe;
  } cases[] = {{"hd", true},    {"Big Heads", true}, {"caf\xC3\xA9", true}, {"a,b", false},
               {"a=b", false},  {"x\ty", false},    {"\x01", false},      {"end\x1F", false}};
  for (const auto& c : cases) EXPECT_EQ(listSafeModId(c.id), c.safe) << c.id;
}

// Keeps packs as a member because rows already built go on reading it: a test can change the
// vector and look at the same rows again.
struct ModsPageRows : test::RowsFixture {
  std::vector<ModPack> packs;
  int changes = 0;
  std::vector<std::string> opened;

  Rows build() {
    return menuModRows(
        config, packs, [this] { ++changes; },
        [this](const std::string& id) { opened.push_back(id); });
  }
};

TEST_F(ModsPageRows, EachPackWithItsKindAuthorVersionSettingsAndMove) {
  ModPack models = pack("models");
  // Replacement models and nothing else make it a "Model pack", although its type is "textures".
  models.objFiles[0x1234] = "models/1234.obj";
  models.author = "Someone";
  models.version = "1.0";
  // Copied before the changes, so it keeps the models and the version; the blood colour alone
  // turns the kind into a texture pack.
  ModPack tinted = models;  // models and a blood colour: a texture pack
  tinted.id = tinted.name = "tinted";
  tinted.blood = 0x00FF00;
  tinted.author.clear();
  tinted.description = "Green blood";
  ModPack splash = pack("splash", "splash");
  splash.version = "2";
  ModPack rag = pack("ragdoll", "ragdoll", false);
  rag.author = "The team";
  rag.settings.push_back({"mass", "Mass", "light", "", {"light", "heavy"}});
  packs = {models, tinted, splash, rag};
  const Rows rows = build();
  // An info row appears for a pack with an author or a version, and a Settings row for one with
  // settings. Move Up needs a pack of the textures type with another such pack before it, so only
  // "tinted" has it here.
  EXPECT_EQ(labels(rows),
            (std::vector<std::string>{"models", "  Model pack, by Someone", "tinted",
                                      "  Texture pack", "  Move Up", "splash", "  Splash screen",
                                      "ragdoll", "  Built-in mod, by The team", "  Settings"}));
  EXPECT_TRUE(rows[0].rawLabel);
  EXPECT_TRUE(rows[1].rawLabel);
  EXPECT_FALSE(rows[4].rawLabel);
  EXPECT_EQ(rows[0].help, "A model pack");
  EXPECT_EQ(rows[1].help, "A model pack");
  EXPECT_EQ(rows[1].value(), "v1.0");
  EXPECT_FALSE(rows[1].activate);
  EXPECT_EQ(rows[2].help, "Green blood");
  EXPECT_EQ(rows[3].value(), "v1.0");
  EXPECT_EQ(rows[6].value(), "v2");
  EXPECT_EQ(rows[5].help, "splash");
  EXPECT_EQ(rows[8].value(), "");
  EXPECT_EQ(rows[9].value(), "Open");
  EXPECT_EQ(rows[9].help, "This mod's own settings (saved on this PC)");
  rows[9].activate();
  EXPECT_EQ(opened, std::vector<std::string>{"ragdoll"});
  // Opening a pack's settings is no change to the lists.
  EXPECT_EQ(changes, 0);
  // These rows offer no choice list, number or step back; what they do goes through activate
  // alone.
  for (const Frontend::Extra& r : rows) {
    EXPECT_TRUE(r.items.empty());
    EXPECT_FALSE(r.index || r.number || r.previous);
  }
}

// A name may have 22 bytes and an author 18; a longer one is cut to 21 or 17 bytes plus a dot. In
// the last case the name has 20 letters, a two-byte character and an "x", 23 bytes in all: a cut
// at 21 would split the character, so 20 letters and the dot remain.
TEST_F(ModsPageRows, LongNamesAndAuthorsAreCutAtACharacterBoundary) {
  struct Case {
    std::string name, author, label, info;
  } cases[] = {
      {std::string(22, 'n'), std::string(18, 'a'), std::string(22, 'n'),
       "  Texture pack, by " + std::string(18, 'a')},
      {std::string(23, 'n'), std::string(19, 'a'), std::string(21, 'n') + ".",
       "  Texture pack, by " + std::string(17, 'a') + "."},
      // A two-byte character over byte 21 or 17 is left out whole.
      {std::string(20, 'n') + "\xC3\xA9" + "x", std::string(16, 'a') + "\xC3\xA9" + "x",
       std::string(20, 'n') + ".", "  Texture pack, by " + std::string(16, 'a') + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModPack p = pack("p");
    p.name = c.name;
    // The author also gives the pack its info row, which makes three rows with More Mods at the
    // end.
    p.author = c.author;
    packs = {p};
    const Rows rows = build();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, c.label);
    EXPECT_EQ(rows[0].help, "A texture pack");
    EXPECT_EQ(rows[1].label, c.info);
  }
  packs[0].description.clear();
  packs[0].type = "ragdoll";
  // For this type there is no stock sentence such as "A texture pack", so the name stands in for
  // the description, in full where the label is cut.
  EXPECT_EQ(build()[0].help, packs[0].name) << "the uncut name";
}

TEST_F(ModsPageRows, MoreModsWhileTheOrderHoldsFewerThanTwoPacks) {
  EXPECT_EQ(labels(build()), std::vector<std::string>{"More Mods"});
  packs = {pack("one")};
  // One pack is still too few: the hint follows it and goes once a second pack of whatever kind is
  // there.
  const Rows rows = build();
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"one", "More Mods"}));
  EXPECT_EQ(rows[1].value(), "data\\mods");
  EXPECT_FALSE(rows[1].activate);
  EXPECT_EQ(rows[1].help, "Mods go in the data\\mods folder; how to make one: docs/modding.md");
  packs.push_back(pack("two", "splash"));
  EXPECT_EQ(labels(build()), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ModsPageRows, SwitchingWritesBothListsInTheOrderAsThePacksSpellThem) {
  packs = {pack("hd"), pack("crisp"), pack("ragdoll", "ragdoll", false)};
  // Entries with no pack behind them, and an id in another case, to show what a switch does with
  // them.
  config.mods = {"HD", "gone"};
  config.modsOff = {"lost"};
  const Rows rows = build();
  EXPECT_EQ(rowNamed(rows, "ragdoll").value(), "Off");
  EXPECT_EQ(rowNamed(rows, "hd").value(), "On");
  // Switched on last in the order: behind the packs already on.
  rowNamed(rows, "ragdoll").activate();
  // A switch writes both lists anew from the whole order. So "HD" becomes "hd", "gone" and "lost"
  // disappear, and crisp, until now on by default, is named in the list.
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"hd", "crisp", "ragdoll"}));
  EXPECT_TRUE(config.modsOff.empty());
  EXPECT_EQ(changes, 1);
  // Rows built once follow the lists.
  EXPECT_EQ(rowNamed(rows, "ragdoll").value(), "On");
  rowNamed(rows, "hd").activate();
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"crisp", "ragdoll"}));
  EXPECT_EQ(config.modsOff, LaunchConfig::Names{"hd"});
  EXPECT_EQ(rowNamed(rows, "hd").value(), "Off");

  // launcher.ini gives back the same order.
  const vesk::test::TempDir dir;
  const std::string file = dir.write("launcher.ini", "");
  config.save(file);
  LaunchConfig read;
  ASSERT_TRUE(read.load(file));
  // Compares the orders and not just the lists, since the order is what the lists have to bring
  // back.
  EXPECT_EQ(shown(modOrder(read, packs)), shown(modOrder(config, packs)));

  // A pack gone from the search: its row shows "Off" and does nothing.
  packs.pop_back();
  EXPECT_EQ(rowNamed(rows, "ragdoll").value(), "Off");
  rowNamed(rows, "ragdoll").activate();
  EXPECT_EQ(changes, 2);
  // The ignored click writes nothing, so the missing pack's entry stays in the list.
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"crisp", "ragdoll"}));
}

TEST_F(ModsPageRows, MovingATexturePackUpPastTheOneBeforeIt) {
  packs = {pack("a"), pack("b"), pack("intro", "splash"), pack("c", "textures", false)};
  const Rows rows = build();
  // The first pack and the splash screen have no move.
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"a", "b", "  Move Up", "intro", "c", "  Move Up"}));
  // The rows are not rebuilt below, so these references stay valid and keep meaning b and c
  // wherever the packs move.
  const Frontend::Extra& moveB = rows[2];
  const Frontend::Extra& moveC = rows[5];
  EXPECT_EQ(moveB.value(), "Move");
  EXPECT_EQ(moveC.value(), "-") << "off";
  // A pack that is off cannot move, so this reports no change.
  moveC.activate();
  EXPECT_EQ(changes, 0);
  moveB.activate();
  // The first change writes out the whole order, so intro and c are named as well although only b
  // and a traded places.
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"b", "a", "intro"}));
  EXPECT_EQ(config.modsOff, LaunchConfig::Names{"c"});
  EXPECT_EQ(moveB.value(), "-") << "first now";
  moveB.activate();
  EXPECT_EQ(changes, 1);
  // Switched on, c moves up past the splash screen.
  rows[4].activate();
  EXPECT_EQ(moveC.value(), "Move");
  moveC.activate();
  // One move passes one neighbour of whatever kind: c goes before intro and stays behind a.
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"b", "a", "c", "intro"}));
  EXPECT_EQ(changes, 3);
}

TEST_F(ModsPageRows, OneTexturePackHasNoMoveAndEmptyCallbacksAreSkipped) {
  // hd is second in the order but the only texture pack, so it has nothing to move past.
  packs = {pack("intro", "splash"), pack("hd")};
  Rows rows = menuModRows(config, packs, {}, {});
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"intro", "hd"}));
  // The empty change callback is skipped, not called, and the lists are written all the same.
  rows[1].activate();
  EXPECT_EQ(config.modsOff, LaunchConfig::Names{"hd"});
}

// A row finds its pack by id and takes the first match, so the second row shows and switches the
// first pack, although its own pack is off by default.
TEST_F(ModsPageRows, RowsOfTwoPacksOfOneIdActOnTheFirst) {
  packs = {pack("twin"), pack("twin", "textures", false)};
  const Rows rows = build();
  ASSERT_EQ(labels(rows), (std::vector<std::string>{"twin", "twin", "  Move Up"}));
  EXPECT_EQ(rows[1].value(), "On") << "the first pack's state";
  rows[1].activate();
  // The first pack has just gone off and the second was off already; each is written as an entry
  // of its own, so the id stands twice.
  EXPECT_EQ(config.modsOff, (LaunchConfig::Names{"twin", "twin"}));
  EXPECT_EQ(rows[0].value(), "Off");
}

TEST_F(ModsPageRows, APackWhoseIdTheListsCannotKeepIsShownButNeverSwitchedOrWritten) {
  ModPack odd = pack("a,b");
  // Settings that would give another pack a Settings row, to show that this one gets none.
  odd.settings.push_back({"level", "Level", "low", "", {"low", "high"}});
  packs = {pack("hd"), odd, pack("crisp")};
  config.mods = {"hd"};
  const Rows rows = build();
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"hd", "a,b", "  Move Up", "crisp", "  Move Up"}))
      << "no Settings row for the odd pack";
  const Frontend::Extra& oddRow = rowNamed(rows, "a,b");
  EXPECT_EQ(oddRow.value(), "On") << "its state as the search gives it";
  // Checked before the call because the other packs' rows have no note function at all.
  ASSERT_TRUE(oddRow.note);
  EXPECT_EQ(oddRow.note(),
            "This mod's folder name cannot be kept in the settings: rename its folder to switch it");
  EXPECT_FALSE(rowNamed(rows, "hd").note);
  // Neither the switch nor the move may touch the lists or report a change, since both would have
  // to write the id.
  oddRow.activate();
  rows[2].activate();  // its move
  EXPECT_EQ(rows[2].value(), "-");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(config.mods, LaunchConfig::Names{"hd"});
  EXPECT_TRUE(config.modsOff.empty());

  // The other packs switch and move as before; the lists never name it.
  rowNamed(rows, "crisp").activate();
  EXPECT_EQ(config.mods, LaunchConfig::Names{"hd"});
  // The odd pack is on by default and still in the order, yet rewriting the lists leaves it out of
  // both.
  EXPECT_EQ(config.modsOff, LaunchConfig::Names{"crisp"});
  rowNamed(rows, "crisp").activate();
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"hd", "crisp"}));
  EXPECT_TRUE(config.modsOff.empty());
  // The odd pack is in no list, so it now comes after the listed ones: the order is hd, crisp,
  // "a,b". A single move therefore takes crisp past hd, although the odd pack stood between them
  // when the rows were built.
  rows[4].activate();  // crisp's move, past hd
  EXPECT_EQ(config.mods, (LaunchConfig::Names{"crisp", "hd"}));
  // Crisp switched off, switched on and moved; the two clicks on the odd pack's rows are not
  // counted.
  EXPECT_EQ(changes, 3);
  const vesk::test::TempDir dir;
  const std::string file = dir.write("launcher.ini", "");
  config.save(file);
  LaunchConfig read;
  ASSERT_TRUE(read.load(file));
  EXPECT_EQ(read.mods, (LaunchConfig::Names{"crisp", "hd"}));
  EXPECT_TRUE(read.modsOff.empty());
}

}  // namespace
}  // namespace vesk::game

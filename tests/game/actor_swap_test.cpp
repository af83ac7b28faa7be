// The players' cut-scene bodies shown as other characters: the seats' extra
// characters and the viewer's cast, the special characters' model areas,
// the swap of players 1 and 2 in the frame's lists, the re-swap of a changed
// cast, and the ending's head fallbacks.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/modes/weapons.h"
#include "port/body_layout.h"
#include "tests/support/body_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::game::Runtime;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::PartDef;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kP1 = 0x510000, kP2 = 0x511000, kOther = 0x512000;
constexpr U kSeat0Body = 0x51F340, kSeat1Body = 0x51F40C;

// Every type has a head and a body part, models 10 x type + 1 and + 2; type
// 60's body part has a hand below it, so no other type maps onto it.
struct Swap : ::testing::Test {
  RuntimeBoard b;
  BodyRom rom{b.mem};

  void SetUp() override {
    for (U t : {2u, 13u, 17u, 60u, 67u, 78u}) {
      PartDef torso{.model = 10 * t + 2, .joint = 2};
      if (t == 60) torso.children = {{.model = 605, .joint = 3}};
      rom.body(static_cast<int>(t), 0, {{.model = 10 * t + 1, .joint = 1}, torso}, 4);
    }
    body(kP1, 2);
    body(kP2, 13);
    body(kOther, 17);
    b.mem.set32(kSeat0Body, kP1);
    b.mem.set32(kSeat1Body, kP2);
  }
  void body(U obj, I type) {
    b.mem.set16(obj + 204, static_cast<std::uint16_t>(type));
    b.mem.set32(obj, 0x1000);  // some routine
  }
  void draw(U owner, U model) {
    DrawModel d;
    d.model = model;
    d.body = owner;
    d.part = 0x540000 + model * 4;
    b.mem.set32(d.part, model);
    d.partId = static_cast<std::int16_t>(model % 10);
    b.rt.drawModels.push_back(d);
  }
  std::vector<std::pair<U, U>> list() const {
    std::vector<std::pair<U, U>> out;
    for (const DrawModel& d : b.rt.drawModels) out.emplace_back(d.body, d.model);
    return out;
  }
};

TEST_F(Swap, TheSeatsExtraCharactersBecomeTheCast) {
  b.rt.pcMode = 1;
  b.rt.seatCharacters = {17, 18, 19, 3};  // Dr. Morthane, dead, the zombie heroine, G
  b.rt.frameNumber = 1;
  b.rt.actor_pm_sync();
  EXPECT_EQ(b.rt.castTypes, (std::array<I, 4>{60, 78, 67, -1}));
  EXPECT_EQ(b.rt.charDressFlag, 1);
  EXPECT_EQ(b.rt.actorAreas, (std::map<U, I>{{601, 11}, {602, 11}, {605, 11}, {781, 12}, {782, 12}, {671, 2}, {672, 2}}));
  // Unchanged choices: the areas are made again every 30 frames only.
  b.rt.actorAreas.clear();
  b.rt.frameNumber = 31;
  b.rt.actor_pm_sync();
  EXPECT_TRUE(b.rt.actorAreas.empty());
  b.rt.frameNumber = 60;
  b.rt.actor_pm_sync();
  EXPECT_EQ(b.rt.actorAreas.size(), 7u);
  // The viewer's cast wins.
  b.rt.castFlag = 1;
  b.rt.seatCharacters = {7, 0, 0, 0};
  b.rt.actor_pm_sync();
  EXPECT_EQ(b.rt.castTypes, (std::array<I, 4>{60, 78, 67, -1}));
  // Back to the seven: the flag is cleared once, the types and areas go.
  b.rt.castFlag = 0;
  b.rt.seatCharacters = {0, 6, 1, 2};
  b.rt.actor_pm_sync();
  EXPECT_EQ(b.rt.castTypes, (std::array<I, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(b.rt.charDressFlag, 0);
  EXPECT_TRUE(b.rt.actorAreas.empty());
  b.rt.castTypes[0] = 5;  // from here on nothing is written
  b.rt.actor_pm_sync();
  EXPECT_EQ(b.rt.castTypes[0], 5);
}

// A horde game through the Character Select: the weapons' hand and bolt
// models keep their stage while a seat plays Dr. Morthane and after.
TEST_F(Swap, TheWeaponsModelsOutlastTheDressingsRenewals) {
  b.rt.weapons.begin(b.rt, vesk::game::Weapons::Mode::Drops);
  const std::map<U, I> weapons = b.rt.actorAreas;
  ASSERT_EQ(weapons.count(0x1C6C), 1u);
  b.rt.pcMode = 1;
  b.rt.seatCharacters = {17, 0, 0, 0};
  for (const std::uint64_t frame : {1ull, 30ull, 60ull}) {
    b.rt.frameNumber = frame;
    b.rt.actor_pm_sync();
    for (const auto& [model, stage] : weapons) EXPECT_EQ(b.rt.actorAreas.at(model), stage) << frame;
    EXPECT_EQ(b.rt.actorAreas.at(605), 11) << frame;
  }
  b.rt.seatCharacters = {0, 0, 0, 0};
  b.rt.actor_pm_sync();
  EXPECT_EQ(b.rt.actorAreas, weapons) << "the dressing's entries go, the weapons' stay";
}

TEST_F(Swap, PlayersOneAndTwoAreDressedAndMovedToTheEnd) {
  // Player 1 as the zombie heroine, player 2 as a researcher.
  b.rt.castTypes = {67, 17, -1, -1};
  draw(kOther, 171);
  draw(kP1, 21);
  draw(0, 999);
  draw(kP2, 131);
  draw(kP1, 22);
  draw(kP2, 132);
  draw(kP1, 21);  // appended after the noted length: never touched
  b.rt.skinDraws.push_back({.type = 2, .task = kP1});
  b.rt.skinDraws.push_back({.type = 17, .task = kOther});
  b.rt.actor_swap(6, 2);
  EXPECT_EQ(list(), (std::vector<std::pair<U, U>>{
                        {kOther, 171}, {0, 999}, {kP1, 21}, {kP1, 671}, {kP1, 672}, {kP2, 171}, {kP2, 172}}));
  ASSERT_EQ(b.rt.skinDraws.size(), 2u);
  EXPECT_EQ(b.rt.skinDraws[0].task, kOther);
  EXPECT_EQ(b.rt.skinDraws[1].type, 67);
  EXPECT_EQ(b.rt.skinDraws[1].task, kP1);
}

TEST_F(Swap, WhoIsDressed) {
  struct Case {
    const char* name;
    std::array<I, 2> cast;
    U seat0, seat1;
    U endingRoutine1, endingRoutine2;  // the routines of two more bodies
    std::vector<std::pair<U, U>> want;
  };
  constexpr U kE1 = 0x513000, kE2 = 0x514000;
  const Case cases[] = {
      {"casts of their own types", {2, 13}, kP1, kP2, 0, 0, {{kP1, 21}, {kP2, 131}, {kE1, 21}, {kE2, 131}}},
      {"a pair whose trees differ", {60, -1}, kP1, kP2, 0, 0, {{kP1, 21}, {kP2, 131}, {kE1, 21}, {kE2, 131}}},
      {"one body for both players: player 1's cast", {17, 78}, kP1, kP1, 0, 0,
       {{kP2, 131}, {kE1, 21}, {kE2, 131}, {kP1, 171}}},
      {"the ending's actors by their routines", {17, 78}, 0, 0, 0x59120, 0x596F0,
       {{kP1, 21}, {kP2, 131}, {kE1, 171}, {kE2, 781}}},
      {"... the last such model wins", {17, -1}, kP1, kP2, 0x58CC0, 0x58CC0,
       {{kP1, 21}, {kP2, 131}, {kE1, 21}, {kE2, 171}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.drawModels.clear();
    b.rt.castTypes = {c.cast[0], c.cast[1], -1, -1};
    b.mem.set32(kSeat0Body, c.seat0);
    b.mem.set32(kSeat1Body, c.seat1);
    body(kE1, 2);
    body(kE2, 13);
    if (c.endingRoutine1) b.mem.set32(kE1, c.endingRoutine1);
    if (c.endingRoutine2) b.mem.set32(kE2, c.endingRoutine2);
    draw(kP1, 21);
    draw(kP2, 131);
    draw(kE1, 21);
    draw(kE2, 131);
    b.rt.actor_swap(4, 0);
    EXPECT_EQ(list(), c.want);
  }
}

// A changed cast is shown on the frame that is on screen: the saved lists
// come back and are dressed again; with the cast switched off they come back
// undressed.
TEST_F(Swap, AChangedCastIsAppliedToTheSavedFrame) {
  b.rt.castFlag = 1;
  b.rt.castTypes = {17, -1, -1, -1};
  draw(kP1, 21);
  draw(kP2, 131);
  b.rt.savedFlag = 1;
  b.rt.savedModels = b.rt.drawModels;
  b.rt.savedModelCount = 2;
  b.rt.actor_swap(2, 0);
  EXPECT_EQ(list(), (std::vector<std::pair<U, U>>{{kP2, 131}, {kP1, 171}}));
  b.rt.castTypes = {13, -1, -1, -1};
  b.rt.actor_reswap();
  EXPECT_EQ(list(), (std::vector<std::pair<U, U>>{{kP2, 131}, {kP1, 131}}));
  b.rt.castFlag = 0;
  b.rt.actor_reswap();
  EXPECT_EQ(list(), (std::vector<std::pair<U, U>>{{kP1, 21}, {kP2, 131}}));
}

TEST_F(Swap, EndingHeadsFallBackWhenThePcDataLacksThem) {
  struct Case {
    U model;
    bool ending, drawable, fallbackDrawable, mixed;
    U want;
  };
  const Case cases[] = {
      {1864, true, false, true, false, 43},   {1879, true, false, true, false, 43},
      {1880, true, false, true, false, 1880}, {642, true, false, true, false, 641},
      {657, true, false, true, false, 641},   {641, true, false, true, false, 641},
      {1870, true, true, true, false, 1870},  {1870, true, false, false, false, 1870},
      {1870, false, false, true, false, 1870}, {1870, true, false, true, true, 1870},
  };
  b.rt.pcModels = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " ending " << c.ending << " drawable " << c.drawable << " fallback "
                                    << c.fallbackDrawable << " mixed " << c.mixed);
    b.rt.drawModels.clear();
    b.mem.set32(kP1, c.ending ? 0x59B10 : 0x1000);
    draw(kP1, c.model);
    b.rt.mixedModels = c.mixed ? 1 : 0;
    b.rt.pcModelDrawable = [&](I key) {
      return static_cast<U>(key) == c.model ? c.drawable : c.fallbackDrawable;
    };
    b.rt.ending_head_fallback();
    EXPECT_EQ(b.rt.drawModels[0].model, c.want);
  }
  // Without the drawable test nothing changes.
  b.rt.mixedModels = 0;
  b.rt.pcModelDrawable = nullptr;
  b.rt.drawModels[0].model = 1864;
  b.mem.set32(kP1, 0x59B10);
  b.rt.ending_head_fallback();
  EXPECT_EQ(b.rt.drawModels[0].model, 1864u);
}

}  // namespace

// The main menu's choices of the run (Whizzo Mode speed, horde size,
// survival arena) and the starts they lead to: each start leaves only its
// request, with the settings it changed stored first.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/survival_arenas.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

using Starts = test::FrontendFixture;

// Makes the main menu's choices through the front end's callbacks and reads what each start leaves
// behind: a request in asks, and the run's choices in game. The tests begin a session and build
// the front end before they use f(); those for the horde and the survival arena also set their
// boot hook before begin(). No game is started here, so a start is judged by its request and by
// the settings stored with it.
TEST_F(Starts, TheCheatPagesStartStoresTheFreePlayItShowed) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  struct Case {
    int stored;
    bool shown;
  };
  // The cases cover both values with a change and without one: {0, true} has to store 1, {1, true}
  // has to leave it at 1. What the page showed wins over what was stored.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{1, true}, Case{0, false}}) {
    edited().freeplay = c.stored;
    wiring.hooks.commit();
    // Cleared for each case, since the last case's kStartChapter would otherwise pass the check
    // below by itself.
    asks.request = kNoRequest;
    // A horde size left from an earlier choice, which the cheat start has to clear.
    game.hordeSize = 3;
    f().startWith(2, 5, c.shown);
    const int want = c.shown ? 1 : 0;
    EXPECT_EQ(edited().freeplay, want) << c.stored << " shown " << c.shown;
    EXPECT_EQ(saved().freeplay, want) << "saved before the start";
    EXPECT_EQ(s->settings.freeplay, want) << "and in the settings the game starts with";
    EXPECT_EQ(asks.request, kStartChapter);
    EXPECT_EQ(game.chapter, 2);
    EXPECT_EQ(game.event, 5);
    EXPECT_EQ(game.hordeSize, 0) << "a cheat start is never a horde game";
  }
}

TEST_F(Starts, TheWhizzoSpeedStepsOnFromWhatItShows) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_TRUE(f().canAskPlayers()) << "a local flat game asks for the players";
  struct Case {
    int stored;
    const char* shown;
    int next;
  };
  // The steps run 0, 1, 2, 3 and back to 0. A stored 7 or -2 has no name, shows as Off and steps
  // on from there, so its next value is 1 and not 8 or -1.
  for (const Case c : {Case{0, "Off", 1}, Case{1, "Frenzy", 2}, Case{2, "Overkill", 3},
                       Case{3, "Nightmare", 0}, Case{7, "Off", 1}, Case{-2, "Off", 1}}) {
    edited().whizzomode = c.stored;
    EXPECT_EQ(f().whizzoText(), c.shown) << c.stored;
    f().whizzoStep();
    EXPECT_EQ(edited().whizzomode, c.next) << c.stored;
    EXPECT_EQ(saved().whizzomode, c.next) << "applied and saved";
  }
}

TEST_F(Starts, TheHordeSizeIsKeptForTheRunAndStartsTheStory) {
  EntryFixture::hooks.boot.horde = [](game::Runtime&, int) { return std::string("horde"); };
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(f().hordeSizeText(), "Normal") << "the first choice of a run";
  f().hordeSizeStep();
  EXPECT_EQ(f().hordeSizeText(), "High");
  f().hordeSizeStep();
  EXPECT_EQ(f().hordeSizeText(), "Low") << "3 steps on to 1";
  // Sizes are held to 1 to 3: 0 becomes Low and 9 becomes High. The pair with 2 comes last on
  // purpose, because the start and the second build below expect Normal.
  for (const auto& [n, name] :
       {std::pair{0, "Low"}, std::pair{9, "High"}, std::pair{2, "Normal"}}) {
    f().setHordeSize(n);
    EXPECT_EQ(f().hordeSizeText(), name) << n;
  }
  f().startHorde();
  EXPECT_TRUE(asks.horde);
  EXPECT_EQ(asks.request, kStartStory);
  EXPECT_EQ(game.hordeMenuSize, 2);
  // Builds the front end again: the size has to come from the run's state and not from the old
  // page.
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(f().hordeSizeText(), "Normal") << "the choice outlives a visit to the setup window";
}

TEST_F(Starts, TheSurvivalArenaIsChosenByIndexAmongTheMenusArenas) {
  EntryFixture::hooks.boot.survival = [](game::Runtime&, const RunOptions&, int) {};
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  const auto& arenas = game::survivalArenas();
  // With a single arena the wrap to the first could not be told from standing still, and arenas[1]
  // would not exist.
  ASSERT_GE(arenas.size(), 2u);
  EXPECT_EQ(f().arenaText(), arenas.front().title) << "the first arena at the start of a run";
  // An index past either end picks the nearest arena: -2 the first, 99 the last.
  f().pickArena(-2);
  EXPECT_EQ(f().arenaText(), arenas.front().title);
  f().pickArena(99);
  EXPECT_EQ(f().arenaText(), arenas.back().title);
  f().arenaStep();
  EXPECT_EQ(f().arenaText(), arenas.front().title) << "the last steps on to the first";
  f().arenaStep();
  EXPECT_EQ(f().arenaText(), arenas[1].title);
  f().startSurvival();
  // The last step chose index 1, so the request holds 2.
  EXPECT_EQ(asks.arena, 2) << "the arena's index plus one";
}

TEST_F(Starts, AVrRunIsNotAskedForPlayers) {
  begin({"--vr", "preview"});
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_FALSE(f().canAskPlayers()) << "a VR run has one player";
}

}  // namespace
}  // namespace vesk

// The typing practice over the menus: the drill's keys in the menus' event
// route, its 60 Hz steps paid by the time between passes, and the session
// around it: the main menu's practice entry opens the empty drill page,
// the drill's end shows "Practice Results" with a way back and a way to
// practise again, and VESK_QWEL_DRILL_AUTO starts one drill by itself.
#include "src/frontend/practice_pass.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/main_menu.h"
#include "game/session/view_prefetch.h"
#include "game/typing/typing_drill.h"
#include "lang/language.h"
#include "src/typing/typing_session.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/program_start.h"
#include "tests/src/pad_menus_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

constexpr double kTick = 1000.0 / 60;

SDL_Event key(SDL_Keycode k, SDL_Keymod mod = SDL_KMOD_NONE, bool down = true, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.key = k;
  e.key.mod = mod;
  e.key.down = down;
  e.key.repeat = repeat;
  return e;
}

// A drill armed over the typing state, with the drill's end counted.
struct Drill : ::testing::Test {
  int ends = 0;
  Drill() {
    gTyping = std::make_unique<game::Typing>();
    game::Typing& t = *gTyping;
    t.start(2, 1);
    t.lists.clear();
    t.lists["words"] = {"amber", "basil", "cedar", "daisy", "elder"};
    t.config.wordLists = {"words"};
    t.config.wordLettersMin[2][1] = 1;
    t.config.wordLettersMax[2][2] = 20;
    t.drillStart(false);
    gQwelDrill = true;
    gQwelDrillMs = 0;
    gQwelDrillEnd = [this] {
      ++ends;
      gQwelDrill = false;
    };
  }
  ~Drill() override {
    gTyping.reset();
    gQwelDrill = false;
    gQwelDrillEnd = nullptr;
  }
  // A word with `typed` letters typed under way.
  void lock(std::size_t typed) {
    game::Typing::Target& w = gTyping->targets[7];
    w.task = 7;
    w.prompt = "cedar";
    w.typed = typed;
    gTyping->locked = 7;
  }
};

TEST_F(Drill, TheEventRouteTakesTheTypistsKeysAndLetsTheWindowKeysGoOn) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool taken;
  } cases[] = {
      {"a letter", key(SDLK_A), true},
      {"its release", key(SDLK_A, SDL_KMOD_NONE, false), true},
      {"Return", key(SDLK_RETURN), true},
      {"a keypad digit", key(SDLK_KP_7), true},
      {"Backspace", key(SDLK_BACKSPACE), true},
      {"F11 toggles the window", key(SDLK_F11), false},
      {"Alt+Return toggles the window", key(SDLK_RETURN, SDL_KMOD_LALT), false},
      {"Alt+keypad Enter", key(SDLK_KP_ENTER, SDL_KMOD_RALT), false},
      {"Ctrl+a", key(SDLK_A, SDL_KMOD_LCTRL), false},
      {"a GUI key chord", key(SDLK_Q, SDL_KMOD_LGUI), false},
      {"F5", key(SDLK_F5), false},
      {"an arrow", key(SDLK_UP), false},
  };
  for (const Case& c : cases) EXPECT_EQ(qwelDrillEvent(c.event), c.taken) << c.what;
  EXPECT_EQ(ends, 0);

  gQwelDrill = false;
  EXPECT_FALSE(qwelDrillEvent(key(SDLK_A))) << "no drill: the menus have the keys";
}

TEST_F(Drill, EscapeDropsTheWordUnderWayFirstAndThenEndsTheDrill) {
  lock(1);
  EXPECT_TRUE(qwelDrillEvent(key(SDLK_ESCAPE)));
  EXPECT_EQ(gTyping->locked, 0u);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(qwelDrillEvent(key(SDLK_ESCAPE, SDL_KMOD_NONE, true, true)));
  EXPECT_EQ(ends, 0) << "the held key's repeat is not a second press";
  EXPECT_TRUE(qwelDrillEvent(key(SDLK_ESCAPE, SDL_KMOD_NONE, false)));
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(qwelDrillEvent(key(SDLK_ESCAPE)));
  EXPECT_EQ(ends, 1);
}

TEST_F(Drill, BackspaceDropsOnlyAWordOfTwoOrMoreTypedLetters) {
  for (const std::size_t typed : {1u, 2u, 4u}) {
    lock(typed);
    EXPECT_TRUE(qwelDrillEvent(key(SDLK_BACKSPACE)));
    EXPECT_EQ(gTyping->locked == 0, typed >= 2) << typed << " letters typed";
  }
}

TEST_F(Drill, TypedTextGoesToTheDrillLetterByLetter) {
  game::Typing& t = *gTyping;
  t.config.drillWords = 1;
  t.drillStart(false);
  t.drillShown = 1;  // no word is served: the test places one
  game::Typing::Target& w = t.targets[7];
  w.task = 7;
  w.prompt = "cedar";
  t.drillSpeed[7] = 0.1f;
  SDL_Event e{};
  e.type = SDL_EVENT_TEXT_INPUT;
  e.text.text = "ce";
  EXPECT_TRUE(qwelDrillEvent(e));
  t.drillTick(nullptr, kTick);
  EXPECT_EQ(t.locked, 7u);
  EXPECT_EQ(t.stats.letters, 2u);
}

TEST_F(Drill, StepsAreSixtyASecondPaidByTheTimeBetweenPasses) {
  struct Case {
    const char* what;
    std::vector<double> passes;
    std::uint64_t ticks;
  } cases[] = {
      {"nothing yet", {0, 10}, 0},
      {"one tick's time", {kTick}, 1},
      {"carried over", {10, 10, 10, 10}, 2},
      {"a long pass pays a quarter second", {1000}, 15},
      {"negative time is none", {-50}, 0},
  };
  for (const Case& c : cases) {
    gTyping->drillStart(false);
    gQwelDrillMs = 0;
    const std::uint64_t before = gTyping->now;
    for (const double ms : c.passes) qwelDrillSteps(ms, nullptr, nullptr);
    EXPECT_EQ(gTyping->now - before, c.ticks) << c.what;
  }
  EXPECT_EQ(ends, 0);
}

TEST_F(Drill, TheScriptedTypistTypesAndTheDrillEndsWhenEveryWordIsDone) {
  gTyping->config.drillWords = 2;
  gTyping->drillStart(false);
  game::QwelDrillTypist typist;
  typist.rng.seed(1);
  typist.wpm = 400;
  typist.accuracy = 1;
  // Its keys come back through the events, as in the menus.
  for (int pass = 0; pass < 4000 && ends == 0; ++pass) {
    qwelDrillSteps(kTick, nullptr, &typist);
    for (SDL_Event e; SDL_PollEvent(&e);) qwelDrillEvent(e);
  }
  EXPECT_EQ(ends, 1);
  EXPECT_GT(gTyping->stats.letters, 0u);
}

// The practice through the menus of a run, with word lists of its own.
struct PracticeMenus : test::PadMenusFixture {
  test::TempDir words;
  void SetUp() override {
    PadMenusFixture::SetUp();
    // The start-up chose the data folders: the test's word lists instead.
    words.write("root/data/typing/default/words.txt", "amber\nbasil\ncedar\n");
    lang::setDataDirs({words.file("root")});
    gQwelFolder = words.path().string() + "/";
    edited().menustyle = 0;  // the classic look
    w->readyToPlay = true;
    passes(2);
    ASSERT_EQ(f().pageId, game::Frontend::kMainMenu);
  }
  void TearDown() override {
    if (gQwelDrillEnd) gQwelDrillEnd();
    gTyping.reset();
    lang::setDataDirs({});
    PadMenusFixture::TearDown();
  }
  void choose(const std::string& text) {
    for (const game::Frontend::MainItem& item : f().mainMenuItems())
      if (item.name() == text && item.action) return item.action();
    ADD_FAILURE() << "no entry " << text;
  }
};

TEST_F(PracticeMenus, APracticeRunsOnAnEmptyPageAndEndsOnItsResults) {
  f().mainGroup = 3;
  f().screenMainMenu();
  choose("Practice: Word Packs");
  ASSERT_TRUE(gQwelDrill);
  ASSERT_NE(gTyping, nullptr);
  EXPECT_FALSE(gTyping->drillFromMisses);
  EXPECT_EQ(f().pageId, game::Frontend::kSettingsList);
  EXPECT_TRUE(f().rows.empty());
  EXPECT_EQ(f().rowsTitle, "");

  // The passes step the drill.
  const std::uint64_t before = gTyping->now;
  passes(5);
  EXPECT_GT(gTyping->now, before);

  // Escape with no word under way ends it through the menus' event route.
  gTyping->locked = 0;
  SDL_Event escape = key(SDLK_ESCAPE);
  SDL_PushEvent(&escape);
  passes(1);
  EXPECT_FALSE(gQwelDrill);
  EXPECT_FALSE(gTyping->drillOn);
  EXPECT_TRUE(gTyping->targets.empty());
  EXPECT_TRUE(gTyping->labels.empty());
  EXPECT_EQ(f().rowsTitle, "Practice Results");
  EXPECT_EQ(labels(), (std::vector<std::string>{"WPM", "Accuracy", "Words Typed", "Words Missed", "Wrong Keys",
                                                "Most Missed Keys", "Most Missed Words", "Practice Again"}));
  EXPECT_EQ(row("Words Typed").value(), "0 / 30");

  // A second end does nothing; back goes to the typing section.
  gQwelDrillEnd();
  EXPECT_EQ(f().rowsTitle, "Practice Results");
  ASSERT_TRUE(f().rowsBack);
  f().rowsBack();
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_EQ(f().mainGroup, 3);
}

TEST_F(PracticeMenus, PracticeAgainRepeatsTheSameKindOfDrill) {
  f().startPractice(true);
  ASSERT_TRUE(gQwelDrill);
  EXPECT_TRUE(gQwelDrillMisses);
  gQwelDrillEnd();
  ASSERT_FALSE(gQwelDrill);
  row("Practice Again").activate();
  EXPECT_TRUE(gQwelDrill);
  EXPECT_TRUE(gQwelDrillMisses);
  EXPECT_TRUE(f().rows.empty()) << "the drill's empty page again";
}

TEST_F(PracticeMenus, TheDrillsMissesReachTheStatisticsAtTheNextStart) {
  gQwelLife = {};
  gQwelSession = {};
  gQwelLifeRead = false;
  f().mainGroup = 3;
  f().screenMainMenu();
  choose("Practice: Word Packs");
  ASSERT_TRUE(gQwelDrill);
  for (int pass = 0; pass < 600 && gTyping->targets.empty(); ++pass) passes(1);
  ASSERT_FALSE(gTyping->targets.empty()) << "a word comes";
  const std::string word = gTyping->targets.begin()->second.prompt;
  ASSERT_GE(word.size(), 2u);

  // Its first letter, then a wrong one for its second; two Escapes drop the
  // word and end the drill.
  char first[] = {word[0], 0}, wrong[] = "q";
  for (char* typed : {first, wrong}) {
    SDL_Event e{};
    e.type = SDL_EVENT_TEXT_INPUT;
    e.text.text = typed;
    SDL_PushEvent(&e);
    passes(1);
  }
  for (int i = 0; i < 2; ++i) {
    SDL_Event escape = key(SDLK_ESCAPE);
    SDL_PushEvent(&escape);
    passes(1);
  }
  ASSERT_FALSE(gQwelDrill);
  ASSERT_EQ(f().rowsTitle, "Practice Results");

  // The next start takes the drill's keys into the all-games statistics,
  // and the missed word is there to practise.
  f().rowsBack();
  choose("Practice: Your Misses");
  ASSERT_TRUE(gQwelDrill);
  qwelStatsWait();
  const std::string kept = test::readAll(words.file("qwel_stats.txt"));
  EXPECT_NE(kept.find("letters=1\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find(std::string("key_miss_") + word[1] + "=1\n"), std::string::npos) << kept;
  EXPECT_TRUE(gTyping->drillFromMisses);
  EXPECT_EQ(gTyping->practiceList, std::vector<std::string>{word});
}

TEST_F(PracticeMenus, NoWordListsLeaveTheMenuAsItWas) {
  lang::setDataDirs({words.file("nowhere")});
  f().mainGroup = 3;
  f().screenMainMenu();
  choose("Practice: Your Misses");
  EXPECT_FALSE(gQwelDrill);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
}

// A run that plays online from its command line offers no practice: in
// either look the program's More Modes entry of the typing mode starts the
// typing mode at once instead of opening its section.
struct PracticeOnline : test::StartedProgram, ::testing::WithParamInterface<int> {
  test::ScopedEnvValue noPortraits{"VESK_NO_PM_PORTRAITS", "1"};
  std::unique_ptr<MainLoop> l;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartedProgram::SetUp());
    p.start.online = std::make_unique<test::CountingOnline>();
    session->setupSettings.menustyle = GetParam();
    session->screenState = kMenuScreen;
    l = test::menusLoop(p, *session, clock, kWidth, kHeight);
    ASSERT_TRUE(p.frontend.frontend) << "the front end was not built";
  }
  void TearDown() override { game::viewPrefetch().finish(); }
  game::Frontend& f() { return *p.frontend.frontend; }
  void choose(const std::string& text) {
    for (const game::Frontend::MainItem& item : f().mainMenuItems())
      if (item.name() == text && item.action) return item.action();
    ADD_FAILURE() << "no entry " << text;
  }
};

TEST_P(PracticeOnline, TheTypingEntryStartsTheTypingModeAtOnce) {
  EXPECT_FALSE(f().startPractice);
  choose("More Modes");
  ASSERT_EQ(f().mainGroup, 1);
  choose("Keyfright 0");
  EXPECT_EQ(f().mainGroup, 1) << "no section of dead practice entries";
  EXPECT_EQ(p.frontend.asks.request, kStartTyping);
  EXPECT_FALSE(gQwelDrill);
}

INSTANTIATE_TEST_SUITE_P(Looks, PracticeOnline, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Classic" : "Remake"; });

// A run whose command line names a dictionary: the menus' drill takes its
// words.
struct PracticeDictionary : PracticeMenus {
  PracticeDictionary() { startArgs = {"--qwel-dict", "mine"}; }
};

TEST_F(PracticeDictionary, TheDrillTypesTheNamedDictionarysWords) {
  words.write("root/data/typing/mine/words.txt", "quince\nrowan\nsorrel\n");
  f().startPractice(false);
  ASSERT_TRUE(gQwelDrill);
  EXPECT_EQ(gTyping->config.dictionary, "mine");
  EXPECT_EQ(gTyping->lists["words"], (std::vector<std::string>{"quince", "rowan", "sorrel"}));
}

// The automatic drill, with its switch set before the menus are made.
struct PracticeAuto : PracticeMenus {
  test::ScopedEnvValue drill{"VESK_QWEL_DRILL_AUTO", "misses"};
  void SetUp() override {
    PadMenusFixture::SetUp();
    words.write("root/data/typing/default/words.txt", "amber\nbasil\ncedar\n");
    lang::setDataDirs({words.file("root")});
    gQwelFolder = words.path().string() + "/";
    edited().menustyle = 0;
    w->readyToPlay = true;
  }
};

TEST_F(PracticeAuto, TheAutomaticDrillStartsOnceFromTheMainMenu) {
  passes(3);
  ASSERT_TRUE(gQwelDrill);
  EXPECT_TRUE(gQwelDrillMisses);
  gQwelDrillEnd();
  f().mainGroup = 0;
  f().screenMainMenu();
  passes(2);
  EXPECT_FALSE(gQwelDrill) << "once a run";
}

// The automatic drill of a run whose command line sets the typist: it
// types at that speed and misses at that accuracy.
struct PracticeAutoTypist : PracticeAuto, ::testing::WithParamInterface<const char*> {
  PracticeAutoTypist() { startArgs = {"--qwel-typist", GetParam()}; }
};

TEST_P(PracticeAutoTypist, TypesAtTheRunsSpeedAndAccuracy) {
  passes(3);
  ASSERT_TRUE(gQwelDrill);
  // Thirty seconds of drill: 1800 of its steps.
  for (int pass = 0; pass < 20'000 && gQwelDrill && gTyping->now < 1800; ++pass) passes(1);
  ASSERT_TRUE(gQwelDrill) << "the drill is still under way";
  ASSERT_EQ(gTyping->now, 1800u);
  const game::TypingStats& typed = gTyping->stats;
  const std::uint32_t keys = typed.letters + typed.misses;
  // 40 words a minute of five keys: at most 100 keys, and the words keep
  // the typist busy for most of the time.
  EXPECT_LE(keys, 102u);
  EXPECT_GE(keys, 70u);
  if (std::string_view(GetParam()).starts_with("40,0,"))
    EXPECT_EQ(typed.letters, 0u) << "every letter is a typo";
  else
    EXPECT_GT(typed.letters, typed.misses * 4) << "a miss in ten keys or so";
}

INSTANTIATE_TEST_SUITE_P(Options, PracticeAutoTypist, ::testing::Values("40,0.9,7", "40,0,7"),
                         [](const auto& info) { return info.index == 0 ? "Right" : "AllWrong"; });

}  // namespace
}  // namespace vesk

// The front end's requests, taken once a menu frame, over a loop in the menu
// state with the session's starts as a recorder.
#include "src/menus/menu_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/loop_fixture.h"
#include "tests/support/log_capture.h"

namespace vesk::test {
namespace {

// Recorder fixture: SetUp fills the hooks with lambdas that append to calls or answer from the
// flags below. The hooks are filled, and in some tests replaced, after requests has been built on
// them, so requests has to see the live hooks and gs, not copies taken at construction.
struct MenuRequestsTest : LoopFixture {
  RequestHooks hooks;
  GameStart gs;
  MenuAsks asks;
  MenuRequests requests{hooks, gs};
  std::vector<std::string> calls;
  // The hooks read these flags when they are called, so a test can flip one between two frames
  // without installing the hook again.
  bool startsOk = true, inGame = false, connected = false, setUp = false, online = false;
  // Values that differ from the seat numbers 1 to 4, so picks put back after a select can be told
  // from seats preset to their own number.
  std::array<int, 4> frontPicks{5, 6, 7, 8};
  LogCapture log;

  void SetUp() override {
    LoopFixture::SetUp();
    LoopFixture::start({}, kMenuScreen);
    // The inner lambda copies the name pointer, which stays valid because it is only given string
    // literals.
    auto note = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
    hooks.inGameMenu = [this] { return inGame; };
    hooks.onlineConnected = [this] { return connected; };
    hooks.onlineSetUp = [this] { return setUp; };
    hooks.onlineGame = [this] { return online; };
    // The line is built from gs at the moment of the start, so calls shows what the game would
    // have been started with even if handle resets those fields afterwards.
    hooks.startGame = [this] {
      calls.push_back("start request " + std::to_string(gs.request) + " chapter " +
                      std::to_string(gs.chapter) + " pc " + std::to_string(gs.pcMode) + " typing " +
                      std::to_string(gs.typing));
      return startsOk;
    };
    hooks.startSceneViewer = [this] {
      calls.emplace_back("viewer");
      return startsOk;
    };
    hooks.toAttract = [this](bool item) {
      calls.push_back(item ? "attract item" : "attract idle");
      return true;
    };
    hooks.screenScenes = note("screenScenes");
    hooks.silence = note("silence");
    hooks.whatsNew = note("whatsNew");
    hooks.openSetup = [this](int mode) { calls.push_back("setup " + std::to_string(mode)); };
    hooks.picks = [this] { return frontPicks; };
    hooks.setPicks = [this](const std::array<int, 4>& p) { frontPicks = p; };
    hooks.charSelectOpen = [this](int players) { calls.push_back("select " + std::to_string(players)); };
    hooks.pcModeTakePicks = [](std::array<int, 4>& chars, std::uint32_t& cpu) {
      chars = {9, 10, 0, 0};
      cpu = 2;
    };
  }
  // Plays one menu frame. Only the request is written, so other asks, such as arena or timedStart,
  // must be set before this call and are handled in the same frame.
  void take(int request) {
    asks.request = request;
    requests.handle(*loop, asks);
  }
  // Puts back the screen state alone; calls, asks and gs carry over, and a test clears what it
  // needs cleared.
  void startingState() { w->screenState = kMenuScreen; }
};

// With the select switched off, each request acts in the frame that takes it. The calls are
// compared as whole lists, so their order counts too: the silence comes before the setup window
// opens.
TEST_F(MenuRequestsTest, TheJumpTable) {
  requests.charSelect = false;
  struct Case {
    int request;
    int state;
    std::vector<std::string> calls;
    bool running = true;
  } cases[] = {
      {kStartStory, kGameScreen, {"start request 0 chapter 0 pc 0 typing 0"}},
      {kOpenSetup, kSetupScreen, {"silence", "setup 1"}},
      {kQuitRequest, kMenuScreen, {}, false},
      {kStartChapter, kGameScreen, {"start request 0 chapter 3 pc 0 typing 0"}},
      {kStartPcMode, kGameScreen, {"start request 0 chapter 0 pc 1 typing 0"}},
      {kSceneViewer, kGameScreen, {"viewer"}},
      {kWhatsNew, kSetupScreen, {"silence", "whatsNew", "setup 2"}},
      {kStartTyping, kGameScreen, {"start request 0 chapter 0 pc 0 typing 1"}},
      {kCharSelectDone, kMenuScreen, {}},  // nothing waits behind a select
      {12, kMenuScreen, {}},
  };
  for (const Case& c : cases) {
    calls.clear();
    startingState();
    // The quit case leaves this false, which would fail the cases after it.
    loop->running = true;
    // A leftover chapter before every case: a chapter start must pass on the 3, while story, PC
    // mode and typing starts must show chapter 0.
    gs.chapter = 3;
    take(c.request);
    EXPECT_EQ(w->screenState, c.state) << c.request;
    EXPECT_EQ(calls, c.calls) << c.request;
    EXPECT_EQ(loop->running, c.running) << c.request;
    EXPECT_EQ(gs.request, kNoBootRequest) << c.request;
  }
  EXPECT_TRUE(log.has("PC Mode: characters 9, 10, 0, 0, CPU seats 2"));
  EXPECT_TRUE(log.has("Keyfright 0"));
}

TEST_F(MenuRequestsTest, FailedStartsFallBack) {
  requests.charSelect = false;
  startsOk = false;
  take(kStartStory);
  EXPECT_EQ(w->screenState, kSetupScreen) << "a game that cannot start: the setup window";
  startingState();
  take(kSceneViewer);
  EXPECT_EQ(w->screenState, kMenuScreen);
  EXPECT_EQ(calls.back(), "screenScenes") << "the viewer: back to the Cut-scenes page";
  startingState();
  // The arena is asked for without any request, so the ask alone has to trigger the start, which
  // then fails and must not leave the arena set in gs.
  asks.arena = 3;
  take(kNoRequest);
  EXPECT_EQ(gs.survivalArena, -1);
  EXPECT_EQ(w->screenState, kSetupScreen);
}

// The request is cleared as well as ignored; left in asks, it would quit the program on a later
// menu frame.
TEST_F(MenuRequestsTest, ARequestOverARunningGameIsDropped) {
  inGame = true;
  take(kQuitRequest);
  EXPECT_TRUE(loop->running);
  EXPECT_EQ(asks.request, kNoRequest);
}

// A select spreads a start over two frames: the first opens the select and remembers the kind of
// game, charSelectDone then stores the picks and posts kCharSelectDone, and the next handle makes
// the start.
TEST_F(MenuRequestsTest, TheCharacterSelectComesFirstAndTheSameKindOfGameFollows) {
  // Zero means unpicked: seats 1 and 4 keep 3 and 4, seats 2 and 3 become 2 and 3, which gives the
  // 3, 2, 3, 4 expected below.
  gs.charPick = {3, 0, 0, 4};
  w->setupSettings.players = 4;  // the players page's count
  take(kStartChapter);
  EXPECT_EQ(calls, (std::vector<std::string>{"select 4"}));
  EXPECT_EQ(frontPicks, (std::array<int, 4>{3, 2, 3, 4})) << "unpicked seats are preset to their own";
  EXPECT_EQ(w->screenState, kMenuScreen);
  requests.charSelectDone(asks, false, {11, 12, 13, 14});
  EXPECT_TRUE(log.has("Character Select: 1=11,2=12,3=13,4=14"));
  gs.chapter = 2;
  requests.handle(*loop, asks);
  EXPECT_EQ(calls.back(), "start request 0 chapter 2 pc 0 typing 0") << "a chapter start, its chapter kept";
  EXPECT_EQ(gs.charPick, (std::array<int, 4>{11, 12, 13, 14}));
  EXPECT_EQ(frontPicks, (std::array<int, 4>{5, 6, 7, 8})) << "the front end's picks come back";

  // Skipped: the defaults.
  startingState();
  take(kStartStory);
  // The picks passed along with a skip must be ignored: charPick ends as all zeros, not 11 to 14.
  requests.charSelectDone(asks, true, {11, 12, 13, 14});
  gs.chapter = 2;
  requests.handle(*loop, asks);
  EXPECT_EQ(calls.back(), "start request 0 chapter 0 pc 0 typing 0");
  EXPECT_EQ(gs.charPick, (std::array<int, 4>{}));
}

// What the character select's end stores for the players' seats, what it
// saves as characters= and what it logs.
TEST_F(MenuRequestsTest, TheSelectsEndSavesThePlayersPicksOrTheDefaults) {
  const struct {
    int players;
    bool skip;
    std::array<int, 4> picks;
    const char* characters;
  } cases[] = {
      {2, false, {5, 3, 7, 8}, "1=5,2=3"},
      {1, false, {0, 4, 4, 4}, "1=0"},
      {4, false, {1, 2, 3, 4}, "1=1,2=2,3=3,4=4"},
      {2, true, {5, 3, 7, 8}, ""},
      {0, false, {5, 3, 7, 8}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> saved;
    hooks.saveCharPick = [&saved](const std::string& characters) { saved.push_back(characters); };
    log.clear();
    // No select is opened in this test, so the seat count that limits the picks is set by hand.
    requests.players = c.players;
    requests.charSelectDone(asks, c.skip, c.picks);
    EXPECT_EQ(saved, std::vector<std::string>{c.characters}) << c.players << c.skip;
    // Seats past the player count stay zero: 2 players with picks 5, 3, 7, 8 store 5, 3, 0, 0, and
    // a skip stores four zeros.
    std::array<int, 4> stored{};
    for (int seat = 0; seat < (c.skip ? 0 : c.players); ++seat) stored[seat] = c.picks[seat];
    EXPECT_EQ(gs.charPick, stored) << c.players << c.skip;
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("Character Select: ") +
                                                    (*c.characters ? c.characters : "default characters")});
    EXPECT_EQ(asks.request, kCharSelectDone);
  }
  // The last hook refers to a vector local to the loop body, so it must not outlive the loop.
  hooks.saveCharPick = nullptr;
}

// The select stays switched on here, so a single call that begins with "start" proves that no
// select was opened before it.
TEST_F(MenuRequestsTest, TypingOnlineAndPcModeGamesShowNoSelect) {
  for (int request : {kStartTyping, kStartPcMode}) {
    calls.clear();
    startingState();
    take(request);
    ASSERT_EQ(calls.size(), 1u) << request;
    EXPECT_EQ(calls[0].rfind("start", 0), 0u) << request;
  }
  online = true;
  calls.clear();
  startingState();
  take(kStartStory);
  EXPECT_EQ(calls, (std::vector<std::string>{"start request 0 chapter 0 pc 0 typing 0"}));
}

TEST_F(MenuRequestsTest, TheTimedAutoStartSkipsTheSelectUnlessItIsHeld) {
  asks.timedStart = true;
  take(kStartStory);
  // The skip only posts the request; the game starts on the next handle.
  EXPECT_EQ(asks.request, kCharSelectDone) << "skipped at once";
  requests.handle(*loop, asks);
  EXPECT_EQ(w->screenState, kGameScreen);
  EXPECT_EQ(gs.charPick, (std::array<int, 4>{}));

  startingState();
  requests.charSelHold = true;
  asks.timedStart = true;
  take(kStartStory);
  EXPECT_EQ(asks.request, kNoRequest) << "held: the select waits for the player";
  EXPECT_EQ(w->screenState, kMenuScreen);
}

// A game set up on the online pages drops the attract's ask, a friend in
// or not, in the front end too, and the frame's start goes on; with no
// such game the attract starts and the frame's request is not handled.
TEST_F(MenuRequestsTest, AnOnlineGameDropsTheAttractAndTheFramesStartGoesOn) {
  requests.charSelect = false;
  hooks.dropAttract = [this] { calls.emplace_back("drop the attract"); };
  setUp = true;
  asks.idleAttract = true;
  take(kStartStory);
  // The drop comes first, and both happen within one frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"drop the attract", "start request 0 chapter 0 pc 0 typing 0"}));
  EXPECT_FALSE(asks.idleAttract);
  EXPECT_EQ(w->screenState, kGameScreen);

  startingState();
  calls.clear();
  setUp = false;
  asks.attractItem = true;
  take(kStartStory);
  EXPECT_EQ(calls, (std::vector<std::string>{"attract item"})) << "the request is not handled";
  EXPECT_TRUE(log.has("front end: Attract Demo -> the attract"));
  EXPECT_EQ(loop->attractOrigin, 2) << "its end returns to the Cut-scenes page";
  EXPECT_EQ(w->screenState, kGameScreen);
}

// The line names where the ask goes before the attract is tried: a start
// that fails logs it too, and the main menu stays.
TEST_F(MenuRequestsTest, TheAttractsLineComesBeforeItsStart) {
  requests.charSelect = false;
  const struct {
    const char* line;
    bool item, starts;
  } cases[] = {
      {"front end: Attract Demo -> the attract", true, true},
      {"front end: idle on the main menu -> the attract", false, true},
      {"front end: idle on the main menu -> the attract", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    startingState();
    log.clear();
    bool loggedFirst = false;
    // Looks at the log from inside the hook, the only place where a line written before the
    // attempt can be told from one written after it.
    hooks.toAttract = [&](bool) {
      loggedFirst = log.has(c.line);
      return c.starts;
    };
    (c.item ? asks.attractItem : asks.idleAttract) = true;
    take(kNoRequest);
    EXPECT_TRUE(loggedFirst);
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << "once, with no other line";
    EXPECT_EQ(w->screenState, c.starts ? kGameScreen : kMenuScreen);
  }
}

// The asks are consumed by the frame that takes them, while gs keeps the mode of the latest start.
// Each start must therefore reset the other modes: the chapter start turns the horde's 40 back to
// 0, and the arena start clears boss mode 7.
TEST_F(MenuRequestsTest, HordeSizeBossModeAndArenas) {
  requests.charSelect = false;
  gs.hordeMenuSize = 40;
  asks.horde = true;
  take(kStartStory);
  EXPECT_EQ(gs.hordeSize, 40);
  EXPECT_FALSE(asks.horde);
  startingState();
  asks.horde = true;
  take(kStartChapter);
  EXPECT_EQ(gs.hordeSize, 0) << "a chapter start is no horde";
  startingState();
  asks.bossMode = 7;
  take(kNoRequest);
  EXPECT_EQ(gs.hordeSize, 0);
  EXPECT_EQ(gs.bossMode, 7);
  EXPECT_EQ(asks.bossMode, 0);
  EXPECT_EQ(w->screenState, kGameScreen);
  startingState();
  asks.arena = 2;
  take(kStartStory);
  // Arenas are asked for counting from 1 and stored counting from 0, so 2 becomes 1.
  EXPECT_EQ(gs.survivalArena, 1);
  EXPECT_EQ(gs.bossMode, 0);
  // calls is never cleared in this test: horde, chapter, boss and arena make four, and a fifth
  // would be the story request started as well.
  EXPECT_EQ(calls.size(), 4u) << "one start each, the story request not handled beside the arena";
}

}  // namespace
}  // namespace vesk::test

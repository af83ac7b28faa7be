// The typing mode in the main loop: which key and text events it takes and
// what they type, the drop keys, the injected key events of the simulated
// typists (read back from SDL's own queue), the typing clock's tick, and the
// chapter lines after a tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"
#include "src/start/run_options.h"
#include "port/layout.h"
#include "game/typing/typing_drill.h"
#include "tests/support/fresh_process.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

SDL_Event key(SDL_Keycode k, SDL_Keymod mod = SDL_KMOD_NONE, bool down = true) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.key = k;
  e.key.mod = mod;
  e.key.down = down;
  return e;
}

struct TypingLoop : ::testing::Test {
  test::TempDir dir;
  TypingLoop() {
    gQwelFolder = dir.path().string() + "/";
    gTyping = std::make_unique<game::Typing>();
    gTyping->start(2, 1);
  }
  ~TypingLoop() override {
    gTyping.reset();
  }
  // A word under way.
  void lock() {
    game::Typing::Target& w = gTyping->targets[0x600000];
    w.task = 0x600000;
    w.prompt = "cat";
    w.typed = 1;
    gTyping->locked = 0x600000;
  }
};

TEST_F(TypingLoop, DropKeysFollowTheSettingAndTheVariant) {
  struct Case {
    const char* what;
    int drops;
    bool noBackspace, word;
    SDL_Keycode key;
    bool consumed, dropped;
  } cases[] = {
      {"Escape drops at 1", 1, false, true, SDLK_ESCAPE, true, true},
      {"Backspace does not at 1", 1, false, true, SDLK_BACKSPACE, true, false},
      {"Backspace drops at 2", 2, false, true, SDLK_BACKSPACE, true, true},
      {"no-Backspace keeps the word", 2, true, true, SDLK_ESCAPE, false, false},
      {"no-Backspace, Backspace", 2, true, true, SDLK_BACKSPACE, true, false},
      {"no word: Escape goes on", 2, false, false, SDLK_ESCAPE, false, false},
  };
  for (const auto& c : cases) {
    gTyping->targets.clear();
    gTyping->locked = 0;
    gTyping->config.dropLockKeys = c.drops;
    gTyping->mutators.noBackspace = c.noBackspace;
    if (c.word) lock();
    EXPECT_EQ(qwelEvent(key(c.key)), c.consumed) << c.what;
    EXPECT_EQ(gTyping->locked == 0, c.dropped || !c.word) << c.what;
  }
}

TEST_F(TypingLoop, KeysAndTextItTakes) {
  struct Case {
    SDL_Keycode key;
    SDL_Keymod mod;
    bool consumed;
  } cases[] = {{SDLK_A, SDL_KMOD_NONE, true},     {SDLK_A, SDL_KMOD_LCTRL, false}, {SDLK_KP_5, SDL_KMOD_NONE, true},
               {SDLK_KP_ENTER, SDL_KMOD_NONE, false}, {SDLK_RETURN, SDL_KMOD_NONE, false},
               {SDLK_SPACE, SDL_KMOD_NONE, true}, {SDLK_F1, SDL_KMOD_NONE, false}};
  for (const auto& c : cases) EXPECT_EQ(qwelEvent(key(c.key, c.mod)), c.consumed) << c.key;

  SDL_Event text{};
  text.type = SDL_EVENT_TEXT_INPUT;
  text.text.text = "\xC3\xA9!";
  EXPECT_TRUE(qwelEvent(text));
  EXPECT_EQ(gTyping->keys, (std::vector<std::uint32_t>{0xC3, 0xA9, '!'}));
  text.text.text = nullptr;
  EXPECT_TRUE(qwelEvent(text)) << "a text event is taken also without text";
  gTyping.reset();
  EXPECT_FALSE(qwelEvent(key(SDLK_A))) << "no typing state";
}

// What an injection left in SDL's queue, as kinds: D key down, U key up,
// T text; with the key, the Shift modifier and the text.
std::vector<std::string> drained() {
  std::vector<std::string> out;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    if (e.type == SDL_EVENT_TEXT_INPUT) {
      out.push_back(std::string("T") + e.text.text);
    } else if (e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) {
      std::string k = e.type == SDL_EVENT_KEY_DOWN ? "D" : "U";
      k += e.key.key == SDLK_LSHIFT ? std::string("shift") : std::string(1, char(e.key.key));
      if (e.key.key != SDLK_LSHIFT && (e.key.mod & SDL_KMOD_LSHIFT) != 0) k += "+";
      out.push_back(k);
    }
  }
  return out;
}

TEST(TypingKeyInjection, RealKeysCarryShiftAsAUsKeyboardDoes) {
  ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS));
  drained();
  qwelRealKey('A');
  EXPECT_EQ(drained(), (std::vector<std::string>{"Dshift", "Da+", "TA", "Ua+", "Ushift"}));
  qwelRealKey('1');
  EXPECT_EQ(drained(), (std::vector<std::string>{"D1", "T1", "U1"}));
  qwelRealKey(200);
  EXPECT_TRUE(drained().empty());
  qwelRealKey(27);
  EXPECT_EQ(drained(), (std::vector<std::string>{"D\x1B", "U\x1B"}));
  qwelPress('B');
  EXPECT_EQ(drained(), (std::vector<std::string>{"Db+", "TB", "Ub+"}));
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(TypingClock, ATickAdvancesTheTypingClockByItsShareOfRealTime) {
  EXPECT_DOUBLE_EQ(qwelTickMs(60, 0, 0, false), 1000.0 / 60);
  EXPECT_DOUBLE_EQ(qwelTickMs(60, 0, 0, true), 500.0 / 60);
  EXPECT_DOUBLE_EQ(qwelTickMs(60, 3, 3, false), 500.0 / 60) << "nightmare at the final boss: a = 40, q = 21";
  EXPECT_DOUBLE_EQ(qwelTickMs(60, 1, 0, false), 1000.0 / 60) << "no phase: the normal rate";
}

TEST_F(TypingLoop, AfterATickEachChapterResultIsPrintedOnce) {
  test::RuntimeBoard board;
  board.rt.typingMode = true;
  gQwelPrinted = 0;
  game::TypingStats chapter;
  chapter.chapter = 1;
  chapter.letters = 10;
  gTyping->chapters = {chapter};
  board.rt.frameNumber = 7;
  testing::internal::CaptureStdout();
  qwelAfter(board.rt);
  qwelAfter(board.rt);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "QWEL chapter 1: " + gTyping->summary(chapter) + "\n");
  EXPECT_EQ(gQwelPrinted, 1u);
}

// The skip test is the start's switch: one set after the start turns
// nothing on, one cleared after it turns nothing off. Each case in a fresh
// copy of the test program, whose start no earlier test has read.
TEST_F(TypingLoop, TheSkipTestRunsAsTheStartReadItsSwitch) {
  for (const bool atStart : {false, true}) {
    SCOPED_TRACE(atStart ? "set at the start" : "set later");
    test::inFreshProcess([&] {
      if (atStart) setenv("VESK_QWEL_SKIP", "", 1);
      startSwitches();  // as main reads them first
      if (atStart)
        unsetenv("VESK_QWEL_SKIP");
      else
        setenv("VESK_QWEL_SKIP", "", 1);
      // A cut-scene of the scripted play in the window, past the skip
      // test's first second.
      test::RuntimeBoard board;
      board.rt.typingMode = true;
      board.mem.set16(port::A::kMode, 4);
      board.rt.letterbox = 20;
      gTypist = std::make_unique<game::Typist>(1, 70, 0.95f);
      gQwelPlay = true;
      testing::internal::CaptureStdout();
      for (int tick = 0; tick < 100; ++tick) {
        ++board.rt.frameNumber;
        qwelBefore(board.rt, 57.524);
      }
      const std::string out = testing::internal::GetCapturedStdout();
      gQwelPlay = false;
      gTypist.reset();
      unsetenv("VESK_QWEL_SKIP");
      EXPECT_EQ(out.find("QWEL skip test: Space held") != std::string::npos, atStart) << out;
    });
  }
}

}  // namespace
}  // namespace vesk

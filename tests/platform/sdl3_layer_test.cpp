// The SDL3 layer run for real: SDL's offscreen video driver and dummy audio.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// The message is held as a string of its own, since the pointer given to a log callback need not
// outlast the call.
struct Logged {
  int category;
  SDL_LogPriority priority;
  std::string message;
};

void capture(void* userdata, int category, SDL_LogPriority priority, const char* message) {
  static_cast<std::vector<Logged>*>(userdata)->push_back({category, priority, message});
}

TEST(Sdl3Log, OutputFunctionSeesSdl3PrioritiesAndCanBeRestored) {
  std::vector<Logged> got;
  // Without this the default priorities would hold back the verbose message, and only part of the
  // four would arrive.
  SDL_SetLogPriorities(SDL_LOG_PRIORITY_VERBOSE);
  SDL_SetLogOutputFunction(capture, &got);
  SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "[sound] %d", 7);
  SDL_Log("plain");
  SDL_LogMessage(SDL_LOG_CATEGORY_VIDEO, SDL_LOG_PRIORITY_CRITICAL, "x");
  SDL_LogVerbose(SDL_LOG_CATEGORY_APPLICATION, "v");

  SDL_LogOutputFunction fn = nullptr;
  void* data = nullptr;
  SDL_GetLogOutputFunction(&fn, &data);
  // Both the function and its userdata must come back exactly as set, which is what lets a caller
  // save them and put them back later.
  EXPECT_EQ(fn, &capture);
  EXPECT_EQ(data, &got);

  // The default is restored before the assertions. A failed ASSERT leaves the function at once,
  // and the logger would otherwise keep a pointer to the dead `got`.
  SDL_SetLogOutputFunction(SDL_GetDefaultLogOutputFunction(), nullptr);
  SDL_Log("not captured");
  SDL_ResetLogPriorities();

  // Four messages were logged while the capture was in place. A fifth would mean that "not
  // captured" still reached the old function.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].category, SDL_LOG_CATEGORY_AUDIO);
  EXPECT_EQ(got[0].priority, SDL_LOG_PRIORITY_WARN);
  EXPECT_EQ(got[0].message, "[sound] 7");
  // SDL_Log takes neither category nor priority and stands for the application category at info
  // level.
  EXPECT_EQ(got[1].priority, SDL_LOG_PRIORITY_INFO);
  EXPECT_EQ(got[1].category, SDL_LOG_CATEGORY_APPLICATION);
  EXPECT_EQ(got[2].priority, SDL_LOG_PRIORITY_CRITICAL);
  EXPECT_EQ(got[3].priority, SDL_LOG_PRIORITY_VERBOSE);
  SDL_GetLogOutputFunction(&fn, &data);
  EXPECT_EQ(fn, SDL_GetDefaultLogOutputFunction());
}

TEST(Sdl3Timer, TicksCountInBothUnitsAndPreciseDelayWaitsAtLeastItsTime) {
  const Uint64 ns0 = SDL_GetTicksNS();
  SDL_DelayPrecise(3 * SDL_NS_PER_MS);
  const Uint64 ns1 = SDL_GetTicksNS();
  // 3 ms are 3,000,000 ns. Only the lower bound is checked, because a busy machine may make the
  // wait any amount longer.
  EXPECT_GE(ns1 - ns0, 3 * SDL_NS_PER_MS);
  EXPECT_LE(SDL_GetTicks(), SDL_GetTicksNS() / SDL_NS_PER_MS);
  EXPECT_GT(SDL_GetPerformanceFrequency(), 0u);
}

TEST(Sdl3Filesystem, BasePathIsTheProgramFolderAndPrefPathIsMade) {
  const char* base = SDL_GetBasePath();
  ASSERT_NE(base, nullptr);
  // The path ends with a slash, so a file name can be appended directly.
  EXPECT_EQ(base[std::strlen(base) - 1], '/');
  // The same pointer comes back each time, so the base path isn't the caller's to free, unlike the
  // pref path below, which is.
  EXPECT_EQ(base, SDL_GetBasePath()) << "the layer keeps one copy";

  vesk::test::TempDir home;
  // SDL puts the pref folder under XDG_DATA_HOME on Linux. Pointing it at a temporary folder keeps
  // the test out of the user's own data.
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  char* pref = SDL_GetPrefPath("vesk-rewrite", "vesk");
  ASSERT_NE(pref, nullptr);
  EXPECT_EQ(std::string(pref), home.file("vesk-rewrite/vesk") + "/");
  // Neither "vesk-rewrite" nor "vesk" existed in the new folder, so the call must have made both
  // levels.
  EXPECT_TRUE(std::filesystem::is_directory(pref));
  SDL_free(pref);
  unsetenv("XDG_DATA_HOME");
}

TEST(Sdl3Init, SubsystemsComeAndGo) {
  ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), SDL_INIT_EVENTS);
  SDL_Quit();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  // SDL_SetError returns false, so a failing function can set its message and return in one
  // statement.
  EXPECT_FALSE(SDL_SetError("broken %d", 3));
  EXPECT_STREQ(SDL_GetError(), "broken 3");
}

// Each test gets a fresh start of the video part. Starting it can queue events of its own, which
// is why the tests that count events flush the queue first.
class Sdl3Video : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(Sdl3Video, EventsArriveInSdl3Shape) {
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  SDL_Event e{};
  e.type = SDL_EVENT_KEY_DOWN;
  e.key.scancode = SDL_SCANCODE_F5;
  e.key.key = SDLK_F5;
  e.key.mod = SDL_KMOD_LSHIFT;
  ASSERT_TRUE(SDL_PushEvent(&e));
  e.key.scancode = SDL_Scancode(267);  // SDL3's next-track key, SDL2's 258
  // A key without a character is its scancode with the mask's bit added: 0x40000000 | 267 is
  // 0x4000010B. The number inside the key has to be translated both ways along with the scancode.
  e.key.key = SDLK_SCANCODE_MASK | 267;
  ASSERT_TRUE(SDL_PushEvent(&e));
  // SDL_Event is a union, so the key's fields would linger in the bytes of the mouse event without
  // this reset.
  e = {};
  e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 12;
  e.button.y = 34;
  ASSERT_TRUE(SDL_PushEvent(&e));
  e = {};
  e.type = SDL_EVENT_QUIT;
  ASSERT_TRUE(SDL_PushEvent(&e));

  std::vector<SDL_Event> got;
  while (SDL_PollEvent(&e)) got.push_back(e);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1].key.scancode, 267);
  EXPECT_EQ(got[1].key.key, SDLK_SCANCODE_MASK | 267);
  // With the next-track key checked and taken out, the indexes below are 0 for F5, 1 for the mouse
  // button and 2 for quit.
  got.erase(got.begin() + 1);
  EXPECT_EQ(got[0].type, SDL_EVENT_KEY_DOWN);
  // The pushed event left `down` false, so the true seen here comes from the event's type and not
  // from the field.
  EXPECT_TRUE(got[0].key.down);
  EXPECT_EQ(got[0].key.scancode, SDL_SCANCODE_F5);
  EXPECT_EQ(got[0].key.key, SDLK_F5);
  EXPECT_EQ(got[0].key.mod, SDL_KMOD_LSHIFT);
  EXPECT_EQ(got[1].type, SDL_EVENT_MOUSE_BUTTON_DOWN);
  EXPECT_TRUE(got[1].button.down);
  EXPECT_EQ(got[1].button.button, SDL_BUTTON_RIGHT);
  EXPECT_FLOAT_EQ(got[1].button.x, 12.0f);
  EXPECT_FLOAT_EQ(got[1].button.y, 34.0f);
  EXPECT_EQ(got[2].type, SDL_EVENT_QUIT);
}

TEST_F(Sdl3Video, PushedWindowEventsComeBackAsTheyWent) {
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  for (const Uint32 type : {SDL_EVENT_WINDOW_FOCUS_LOST, SDL_EVENT_WINDOW_RESIZED, SDL_EVENT_WINDOW_CLOSE_REQUESTED}) {
    SDL_Event e{};
    e.type = type;
    // No window with this id is made here. The id is just a number that has to survive the way
    // through the queue.
    e.window.windowID = 7;
    e.window.data1 = 640;
    e.window.data2 = 480;
    ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
  }
  std::vector<SDL_Event> got;
  for (SDL_Event e; SDL_PollEvent(&e);) got.push_back(e);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, SDL_EVENT_WINDOW_FOCUS_LOST);
  EXPECT_EQ(got[1].type, SDL_EVENT_WINDOW_RESIZED);
  // Every event was pushed with 640 and 480, but only the resize has a meaning for them, so only
  // there are they checked.
  EXPECT_EQ(got[1].window.data1, 640);
  EXPECT_EQ(got[1].window.data2, 480);
  EXPECT_EQ(got[2].type, SDL_EVENT_WINDOW_CLOSE_REQUESTED);
  for (const SDL_Event& e : got) EXPECT_EQ(e.window.windowID, 7u);
}

TEST_F(Sdl3Video, ADroppedFileCarriesItsPathAndThePointersPlace) {
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  SDL_Event e{};
  e.type = SDL_EVENT_DROP_FILE;
  e.drop.data = "/games/arcade set";
  ASSERT_TRUE(SDL_PushEvent(&e));
  // The second drop is pushed before the first is polled. Each event must hold a path of its own,
  // or the first would come back with the second's text.
  e.drop.data = "/games/pc";
  ASSERT_TRUE(SDL_PushEvent(&e));
  float x = -1, y = -1;
  // The pushed events name no position. The pointer's place is read before polling, and the drop
  // event must come back with that same place.
  SDL_GetMouseState(&x, &y);
  SDL_Event got{};
  ASSERT_TRUE(SDL_PollEvent(&got));
  EXPECT_EQ(got.type, SDL_EVENT_DROP_FILE);
  EXPECT_STREQ(got.drop.data, "/games/arcade set");
  EXPECT_FLOAT_EQ(got.drop.x, x);
  EXPECT_FLOAT_EQ(got.drop.y, y);
  ASSERT_TRUE(SDL_PollEvent(&got));
  EXPECT_STREQ(got.drop.data, "/games/pc");
}

TEST_F(Sdl3Video, FingerEventsKeepTheirDeviceAndAPseudoDeviceStaysApart) {
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  // 42 stands for an ordinary touch device and SDL_MOUSE_TOUCHID for touches made up from the
  // mouse. A program tells them apart by this id, so it must not be changed or mixed up.
  for (const SDL_TouchID touch : {SDL_TouchID{42}, SDL_MOUSE_TOUCHID}) {
    SDL_Event e{};
    e.type = SDL_EVENT_FINGER_DOWN;
    e.tfinger.touchID = touch;
    e.tfinger.fingerID = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    ASSERT_TRUE(SDL_PushEvent(&e));
  }
  SDL_Event e{};
  e.type = SDL_EVENT_FINGER_UP;
  e.tfinger.touchID = 42;
  ASSERT_TRUE(SDL_PushEvent(&e));
  e.type = SDL_EVENT_FINGER_CANCELED;
  // The refused event must not enter the queue either: two fingers down and one up make the three
  // counted below.
  EXPECT_FALSE(SDL_PushEvent(&e)) << "SDL2 has no cancel to carry";

  std::vector<SDL_Event> got;
  while (SDL_PollEvent(&e)) got.push_back(e);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].type, SDL_EVENT_FINGER_DOWN);
  EXPECT_EQ(got[0].tfinger.touchID, 42u);
  EXPECT_EQ(got[0].tfinger.fingerID, 3u);
  EXPECT_FLOAT_EQ(got[0].tfinger.x, 0.25f);
  EXPECT_FLOAT_EQ(got[0].tfinger.y, 0.75f);
  EXPECT_EQ(got[1].tfinger.touchID, SDL_MOUSE_TOUCHID);
  EXPECT_EQ(got[2].type, SDL_EVENT_FINGER_UP);
}

TEST_F(Sdl3Video, TextInputStartsAndStops) {
  SDL_Window* w = SDL_CreateWindow("t", 320, 200, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  // Stopping comes first, so the test doesn't depend on whether text input was already on when
  // video started.
  EXPECT_TRUE(SDL_StopTextInput(w));
  EXPECT_FALSE(SDL_TextInputActive(w));
  EXPECT_TRUE(SDL_StartTextInput(w));
  EXPECT_TRUE(SDL_TextInputActive(w));
  EXPECT_TRUE(SDL_StopTextInput(w));
  EXPECT_FALSE(SDL_TextInputActive(w));
  SDL_DestroyWindow(w);
}

TEST_F(Sdl3Video, KeyboardNamesAndState) {
  EXPECT_STREQ(SDL_GetScancodeName(SDL_SCANCODE_A), "A");
  EXPECT_EQ(SDL_GetScancodeFromName("Escape"), SDL_SCANCODE_ESCAPE);
  int n = 0;
  // The array belongs to SDL and isn't freed. Its length has to be SDL_SCANCODE_COUNT, so that any
  // SDL3 scancode below that can be used as an index.
  const bool* keys = SDL_GetKeyboardState(&n);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(n, SDL_SCANCODE_COUNT);
  EXPECT_FALSE(keys[SDL_SCANCODE_SPACE]);
  EXPECT_EQ(SDL_GetKeyFromScancode(SDL_SCANCODE_RETURN, SDL_KMOD_NONE, true), SDLK_RETURN);
  // Without modifiers the key gives its lower-case character, which is what SDLK_A stands for,
  // though the scancode's name is the capital "A".
  EXPECT_EQ(SDL_GetKeyFromScancode(SDL_SCANCODE_A, SDL_KMOD_NONE, true), SDLK_A);
  EXPECT_EQ(SDL_GetKeyFromScancode(SDL_GetScancodeFromName("Down"), SDL_KMOD_NONE, true), SDLK_DOWN);
}

TEST_F(Sdl3Video, WindowReportsItsSizeAndFlags) {
  // Nothing here chooses the driver, so the tests must be run with the offscreen one already
  // selected.
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  SDL_Window* w = SDL_CreateWindow("t", 320, 200, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  int width = 0, height = 0;
  EXPECT_TRUE(SDL_GetWindowSize(w, &width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  // Single bits are tested because the window may carry other flags as well.
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN);
  EXPECT_NE(SDL_GetWindowID(w), 0u);
  SDL_DestroyWindow(w);
  // A null window is reported as a failure and must not crash.
  EXPECT_FALSE(SDL_GetWindowSize(nullptr, &width, &height));
}

TEST_F(Sdl3Video, WindowTitleAndLeastSize) {
  SDL_Window* w = SDL_CreateWindow("Dunmarrow", 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  EXPECT_STREQ(SDL_GetWindowTitle(w), "Dunmarrow");
  EXPECT_TRUE(SDL_SetWindowTitle(w, "Ossuvane"));
  EXPECT_STREQ(SDL_GetWindowTitle(w), "Ossuvane");
  EXPECT_TRUE(SDL_SetWindowMinimumSize(w, 320, 240));
  int width = 0, height = 0;
  EXPECT_TRUE(SDL_GetWindowMinimumSize(w, &width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  SDL_SetWindowSize(w, 100, 100);  // held at the least size
  // The size is read back from the window: 100 by 100 was asked for, and the least size lifts it
  // to 320 by 240.
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  // The offscreen driver keeps its flags; the X display's test sees the change.
  EXPECT_TRUE(SDL_SetWindowResizable(w, false));
  SDL_DestroyWindow(w);
  EXPECT_FALSE(SDL_SetWindowMinimumSize(nullptr, 320, 240));
  EXPECT_FALSE(SDL_SetWindowResizable(nullptr, true));
  // A null window gives an empty title and not a null pointer, so the result can be used as a
  // string.
  EXPECT_STREQ(SDL_GetWindowTitle(nullptr), "");
}

TEST_F(Sdl3Video, MessageBoxWithoutADisplayFailsCleanly) {
  // The offscreen driver has no way to show a box; the call must say so.
  const char* display = std::getenv("DISPLAY");
  // The text is copied before the variable is removed, since the pointer from getenv may not stay
  // good after unsetenv.
  const std::string saved = display ? display : "";
  // Both variables have to go. On a desktop a real box could otherwise open and hold up the test
  // until someone closed it.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "t", "m", nullptr));
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(Sdl3Video, ScancodesFrom258AreSdl3s) {
  // SDL3's numbers of media, browser and system keys, named by SDL2's own
  // table; the keys SDL3 lacks keep numbers of their own from 400.
  struct Case {
    // The number the layer must use for the key, paired with the name by which SDL2's table knows
    // it, so neither side of the check leans on the other's numbering.
    int sdl3;
    const char* name;
  };
  const Case cases[] = {{4, "A"},
                        {40, "Return"},
                        {127, "Mute"},
                        {257, "ModeSwitch"},
                        {258, "Sleep"},
                        {262, "AudioPlay"},
                        {265, "AudioFastForward"},
                        {266, "AudioRewind"},
                        {267, "AudioNext"},
                        {268, "AudioPrev"},
                        {269, "AudioStop"},
                        {270, "Eject"},
                        {272, "MediaSelect"},
                        {280, "AC Search"},
                        {286, "AC Bookmarks"},
                        {287, "SoftLeft"},
                        {290, "EndCall"},
                        {406, "WWW"},
                        {407, "Mail"},
                        {426, "App2"}};
  for (const Case& c : cases) {
    const auto code = static_cast<SDL_Scancode>(c.sdl3);
    // Both directions are checked, number to name and name to number, since a one-sided table
    // could pass the first and fail the second.
    EXPECT_STREQ(SDL_GetScancodeName(code), c.name) << c.sdl3;
    EXPECT_EQ(SDL_GetScancodeFromName(c.name), code) << c.name;
    // The entries below 127, A and Return, have character keys and so no mask. From 127 on, the
    // key is mask and number together, such as 0x40000000 | 406 = 0x40000196 for "WWW".
    if (c.sdl3 >= 127) {
      EXPECT_EQ(SDL_GetKeyFromScancode(code, SDL_KMOD_NONE, false),
                SDLK_SCANCODE_MASK | Uint32(c.sdl3))
          << c.name;
    }
  }
  // Numbers SDL2 has no key for have no name.
  for (int unknown : {291, 399, 433, 500})
    EXPECT_STREQ(SDL_GetScancodeName(SDL_Scancode(unknown)), "") << unknown;
}

TEST(Sdl3Version, HeadersAndLinkedLibraryAgree) {
  // Debian builds its SDL headers and library from one source package.
  EXPECT_EQ(SDL_GetVersion(), SDL_VERSION);
  // Major, minor and micro are packed into one number, and these lines check that the macros
  // unpack it into the same parts the headers name.
  EXPECT_EQ(SDL_VERSIONNUM_MAJOR(SDL_VERSION), SDL_MAJOR_VERSION);
  EXPECT_EQ(SDL_VERSIONNUM_MINOR(SDL_VERSION), SDL_MINOR_VERSION);
  EXPECT_EQ(SDL_VERSIONNUM_MICRO(SDL_VERSION), SDL_MICRO_VERSION);
  EXPECT_GE(SDL_MAJOR_VERSION, 2);
}

}  // namespace

namespace {

TEST(Sdl3Hints, SetReadAsBooleanAndReset) {
  const char* name = "SDL_OPENGL_ES_DRIVER";
  // A reset brings back the value from the environment if there is one, so the test needs
  // SDL_OPENGL_ES_DRIVER to be unset there.
  SDL_ResetHint(name);
  EXPECT_FALSE(SDL_GetHintBoolean(name, false));
  EXPECT_TRUE(SDL_GetHintBoolean(name, true)) << "an unset hint gives the default";
  ASSERT_TRUE(SDL_SetHint(name, "1"));
  EXPECT_STREQ(SDL_GetHint(name), "1");
  // The default given is the opposite of the expected answer, here and for "0" below, so only the
  // hint's own value can make the check pass.
  EXPECT_TRUE(SDL_GetHintBoolean(name, false));
  SDL_SetHint(name, "0");
  EXPECT_FALSE(SDL_GetHintBoolean(name, true));
  SDL_ResetHint(name);
  EXPECT_EQ(SDL_GetHint(name), nullptr);
}

TEST(Sdl3Stdinc, CaseInsensitiveCompare) {
  EXPECT_EQ(SDL_strcasecmp("OpenGL", "opengl"), 0);
  // Compared by raw bytes, 'a' (97) would sort after 'A' (65). With case set aside the first two
  // letters are equal and c comes before d, so the result is negative.
  EXPECT_LT(SDL_strcasecmp("abc", "ABD"), 0);
  EXPECT_GT(SDL_strcasecmp("b", "A"), 0);
  // A text that is only the beginning of the other doesn't count as equal.
  EXPECT_NE(SDL_strcasecmp("gl", "gl2"), 0);
}

}  // namespace

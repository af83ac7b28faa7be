// The menus' event route over a loop in the menu state, with the front end's
// pages as a recorder.
#include "src/menus/menu_events.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "lang/language.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/log_capture.h"

namespace vesk::test {
namespace {

// SDL events made by hand go through MenuEvents::route, and the tests check the two places they
// can end up: the strings the recording hooks add to calls, and the input gathered in events.in.
// The fixture's hooks work on its own members, so a test steers the route by changing view between
// two events. SetUp opens the first pass with begin(); tests that span passes call begin() again,
// some with afterEvents() before it. The gallery's motion runs through galleryMotion() with a time
// step the test passes in, so its results are exact.
SDL_Event keyEvent(SDL_Keycode key, bool down, SDL_Keymod mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
  e.key.key = key;
  e.key.down = down;
  e.key.mod = mod;
  e.key.repeat = repeat;
  return e;
}
// keyEvent leaves the scancode at zero, which SDL reads as unknown. Control and the system keys
// need theirs set, so those tests wrap the event in this.
SDL_Event withScancode(SDL_Event e, SDL_Scancode code) {
  e.key.scancode = code;
  return e;
}
SDL_Event padButton(int button, bool down = true, SDL_JoystickID which = 7) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_GAMEPAD_BUTTON_DOWN : SDL_EVENT_GAMEPAD_BUTTON_UP;
  e.gbutton.which = which;
  e.gbutton.button = static_cast<Uint8>(button);
  e.gbutton.down = down;
  return e;
}
// The id 7 matches padButton's default, so buttons and axes come from one pad. The value must fit
// 16 signed bits; the tests use 32767 either way as full travel.
SDL_Event padAxis(int axis, int value) {
  SDL_Event e{};
  e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
  e.gaxis.which = 7;
  e.gaxis.axis = static_cast<Uint8>(axis);
  e.gaxis.value = static_cast<Sint16>(value);
  return e;
}
SDL_Event mouseDown(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  e.button.button = button;
  e.button.down = true;
  return e;
}

struct MenuEventsTest : LoopFixture {
  MenuHooks menu;
  MenuView view;
  std::vector<std::string> calls;
  // Has to stay below menu, since members are built in the order they are declared. SetUp and the
  // tests fill in hooks after this is built and count on the route seeing them.
  MenuEvents events{menu};

  void SetUp() override {
    LoopFixture::SetUp();
    start({}, kMenuScreen);
    // Hands out the fixture's view as it is at the moment of the call, so a change made in a test
    // counts from the next read.
    menu.view = [this] { return view; };
    // Makes a hook that writes its prefix and the code it was given: rec("scenes ") called with 11
    // adds "scenes 11". The lambda keeps just the pointer to the name, which is fine for string
    // literals.
    auto rec = [this](const char* name) {
      return [this, name](int code) { calls.push_back(name + std::to_string(code)); };
    };
    auto note = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
    menu.scenesAction = rec("scenes ");
    menu.galleryAction = rec("gallery ");
    menu.jukeboxAction = rec("jukebox ");
    menu.jukeboxSelect = rec("select ");
    menu.galleryGrid = rec("grid ");
    menu.menuSound = rec("sound ");
    menu.screenScenes = note("screenScenes");
    menu.screenGallery = note("screenGallery");
    menu.screenJukebox = note("screenJukebox");
    menu.screenExtras = note("screenExtras");
    menu.cancelCalibration = note("cancelCalibration");
    menu.gallerySelectionSave = note("save");
    menu.padStyle = [](SDL_JoystickID) { return 3; };
    // Comes last, so the first pass begins with the hooks in place.
    events.begin();
  }
  bool route(const SDL_Event& e) { return events.route(*loop, e); }
};

// The same digit gives two codes: 2 is 11 and Shift+2 is 21. The order in calls matters too: the
// action first, then the page drawn anew, then the sound.
TEST_F(MenuEventsTest, ScenesDigitsWithShiftAndTheTriggerToTheGallery) {
  view.page = kScenesPage;
  view.scenesList = true;
  view.remake = true;
  view.scenes = 3;
  EXPECT_TRUE(route(keyEvent(SDLK_2, true)));
  EXPECT_TRUE(route(keyEvent(SDLK_2, true, SDL_KMOD_LSHIFT)));
  EXPECT_TRUE(route(keyEvent(SDLK_F5, true)));
  EXPECT_EQ(calls, (std::vector<std::string>{"scenes 11", "screenScenes", "sound 28", "scenes 21",
                                             "screenScenes", "sound 28", "scenes 2", "screenScenes"}))
      << "code 2 plays no sound";

  // The trigger reaches the gallery once while held; without the page's
  // gallery hook nothing happens.
  calls.clear();
  // Opens the gallery in view as well as recording the call. The second trigger event therefore
  // meets an open gallery, and 32000 must still count as the pull that began at 30000.
  menu.scenesGallery = [this] {
    calls.emplace_back("open");
    view.galleryOpen = true;
  };
  EXPECT_TRUE(route(padAxis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 30000)));
  EXPECT_FALSE(route(padAxis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 32000)));
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "gallery 105", "screenGallery"}));
}

TEST_F(MenuEventsTest, TheGalleryFollowsItsLayoutAndFocus) {
  view.page = kGalleryPage;
  view.galleryOpen = true;
  view.galleryLayout = 1;
  view.galleryGroup = 5;
  EXPECT_TRUE(route(keyEvent(SDLK_W, true)));
  EXPECT_TRUE(route(padButton(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER)));
  EXPECT_EQ(calls, (std::vector<std::string>{"grid -3", "screenGallery", "gallery 8", "screenGallery"}));
  EXPECT_TRUE(events.galleryFromPad);
  // The prompt's time left, in seconds: galleryMotion takes each pass's time off it, as the last
  // test here shows with 4 going to 3.9.
  EXPECT_EQ(events.galleryPrompt, 4);

  calls.clear();
  view.galleryFocus = true;  // the other case
  route(keyEvent(SDLK_A, true));  // goes on to the plain input
  EXPECT_TRUE(route(keyEvent(SDLK_TAB, true))) << "group 5 + 1 leaves the groups";
  // The recorder does not change the page, so after Tab has asked for the scenes the view still
  // says gallery, and Escape is handled there as code 11.
  EXPECT_TRUE(route(keyEvent(SDLK_ESCAPE, true, 0, true))) << "Escape also as a repeat";
  EXPECT_EQ(calls, (std::vector<std::string>{"save", "screenScenes", "gallery 11", "screenGallery"}));
  EXPECT_TRUE(events.in.fromKeyboard) << "the A reached the plain input";
  EXPECT_TRUE(route(padAxis(SDL_GAMEPAD_AXIS_RIGHTX, -32767)));
  // Axis values are kept as a share of full travel: -32767 / 32767 = -1.
  EXPECT_FLOAT_EQ(events.sticks[SDL_GAMEPAD_AXIS_RIGHTX], -1);
}

TEST_F(MenuEventsTest, JukeboxKeysPadsAndWheel) {
  view.page = kJukeboxPage;
  view.jukeboxHook = true;
  // Filled by position, so a field moved in this struct changes what the test sets. The first
  // value, 4, is what the wheel starts from: one notch up asks for 4 - 1 = 3.
  view.jukebox = {4, 10, 0, false, true};
  EXPECT_TRUE(route(keyEvent(SDLK_LEFT, true)));
  EXPECT_TRUE(route(padButton(SDL_GAMEPAD_BUTTON_NORTH)));
  SDL_Event wheel{};
  wheel.type = SDL_EVENT_MOUSE_WHEEL;
  wheel.wheel.y = 1;
  EXPECT_TRUE(route(wheel));
  route(keyEvent(SDLK_LEFT, true, 0, true));  // Left does not repeat
  EXPECT_EQ(calls, (std::vector<std::string>{"jukebox 21", "screenJukebox", "jukebox 4", "screenJukebox",
                                             "select 3", "screenJukebox"}));
}

// Both devices end up as SDLK_ESCAPE, so the key alone can't tell them apart. The route has to
// remember that the pad's came out of padMenuKey: it goes into the entry as 8, the keyboard's as
// 13.
TEST_F(MenuEventsTest, NameEntryTellsThePadsEscapeFromTheKeyboards) {
  view.nameEntry = true;
  menu.padMenuKey = [](const SDL_Event& e, SDL_Event& out) {
    if (e.type != SDL_EVENT_GAMEPAD_BUTTON_DOWN) return false;
    const bool back =
        e.gbutton.button == SDL_GAMEPAD_BUTTON_EAST || e.gbutton.button == SDL_GAMEPAD_BUTTON_BACK;
    out = keyEvent(back ? SDLK_ESCAPE : SDLK_RETURN, true);
    return true;
  };
  for (int button : {SDL_GAMEPAD_BUTTON_EAST, SDL_GAMEPAD_BUTTON_BACK}) EXPECT_TRUE(route(padButton(button)));
  EXPECT_TRUE(route(keyEvent(SDLK_ESCAPE, true)));
  EXPECT_TRUE(route(keyEvent(SDLK_K, true)));
  // SDL's keycode for K is the lower case letter, while the entry receives the capital.
  EXPECT_EQ(events.in.keys, (std::vector<int>{8, 8, 13, 'K'}));
  EXPECT_FALSE(events.in.back) << "the entry took the Escape";
  route(padButton(SDL_GAMEPAD_BUTTON_SOUTH));
  EXPECT_TRUE(events.in.select) << "the pad's Return is a plain accept";
  EXPECT_EQ(events.in.keys.size(), 4u);
}

TEST_F(MenuEventsTest, APadsMenuKeysKeepThePadsPromptsWhileTheKeyboardsHideThem) {
  // The pads' d-pad and face buttons reach the menus as the keys they make.
  menu.padMenuKey = [](const SDL_Event& e, SDL_Event& out) {
    // Releases are turned into keys as well as presses. Without that the key made by the press
    // would have no matching release, and the menus would go on seeing it held.
    if (e.type != SDL_EVENT_GAMEPAD_BUTTON_DOWN && e.type != SDL_EVENT_GAMEPAD_BUTTON_UP) return false;
    const SDL_Keycode key = e.gbutton.button == SDL_GAMEPAD_BUTTON_DPAD_DOWN ? SDLK_DOWN : SDLK_RETURN;
    out = keyEvent(key, e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN);
    return true;
  };
  for (int button : {SDL_GAMEPAD_BUTTON_DPAD_DOWN, SDL_GAMEPAD_BUTTON_SOUTH}) {
    SCOPED_TRACE(button);
    events.begin();
    // A keyboard key goes first so that fromKeyboard is set and the pad's button has something to
    // switch over.
    route(keyEvent(SDLK_K, true));
    route(padButton(button));
    EXPECT_TRUE(events.in.fromPad && !events.in.fromKeyboard) << "the pad's prompts stay shown";
    EXPECT_EQ(events.in.padStyle, 3) << "the pad's prompt style";
    EXPECT_TRUE(events.in.down || events.in.select) << "the key it made still acts";
    route(padButton(button, false));
    route(keyEvent(SDLK_DOWN, true));
    EXPECT_TRUE(events.in.fromKeyboard && !events.in.fromPad) << "a key of the keyboard hides them";
  }
}

// While calibrating, events are reported as taken yet leave no trace in events.in or calls. No
// padMenuKey hook is set here, so East must be recognised as the button itself and not as an
// Escape made from it.
TEST_F(MenuEventsTest, ACalibrationTakesClicksAndKeysUntilItIsCancelled) {
  view.calibrating = true;
  EXPECT_TRUE(route(mouseDown(SDL_BUTTON_LEFT)));
  EXPECT_TRUE(route(keyEvent(SDLK_RETURN, true)));
  EXPECT_TRUE(route(padButton(SDL_GAMEPAD_BUTTON_SOUTH)));
  EXPECT_FALSE(events.in.click || events.in.select);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(route(padButton(SDL_GAMEPAD_BUTTON_EAST)));
  EXPECT_EQ(calls, (std::vector<std::string>{"cancelCalibration", "screenExtras"}));
  // The recorder leaves view.calibrating set, so the keyboard's Escape meets the same calibration
  // and must cancel it by itself.
  calls.clear();
  EXPECT_TRUE(route(keyEvent(SDLK_ESCAPE, true)));
  EXPECT_EQ(calls, (std::vector<std::string>{"cancelCalibration", "screenExtras"}));

  view.calibrating = false;
  route(padButton(SDL_GAMEPAD_BUTTON_SOUTH));
  EXPECT_TRUE(events.in.fromPad);
  EXPECT_EQ(events.in.padStyle, 3) << "the pad's prompt style";
  route(mouseDown(SDL_BUTTON_LEFT));
  EXPECT_TRUE(events.in.click && events.in.buttonHeld && events.in.fromKeyboard && !events.in.fromPad);
  EXPECT_TRUE(events.in.select) << "a left click selects";
}

TEST_F(MenuEventsTest, AKeyHeldAcrossPassesStaysHeldUntilItsRelease) {
  route(keyEvent(SDLK_DOWN, true));
  EXPECT_TRUE(events.in.down);
  for (int pass = 0; pass < 3; ++pass) {
    events.afterEvents(view);
    events.begin();
    EXPECT_TRUE(events.in.down) << pass;
  }
  // Pressed as the arrow, released as the keypad's 2: what is held is the direction, not the one
  // key that began it.
  route(keyEvent(SDLK_KP_2, false));
  EXPECT_FALSE(events.in.down);
  // A further pass makes sure that the held state is gone too, and not just this pass's flag.
  events.begin();
  EXPECT_FALSE(events.in.down);

  route(keyEvent(SDLK_3, true));
  route(keyEvent(SDLK_S, true, SDL_KMOD_LCTRL));
  route(keyEvent(SDLK_V, true, SDL_KMOD_RCTRL));
  EXPECT_EQ(events.in.digit, 3);
  // No Control key event was sent in this test: the modifier carried by S and V is enough. Either
  // Control key counts, and the letters of one pass are kept in order as capitals.
  EXPECT_TRUE(events.in.ctrlHeld);
  EXPECT_EQ(events.in.letters, "SV");
}

TEST_F(MenuEventsTest, ControlStaysHeldFromPassToPassUntilItsRelease) {
  // The modifier is set on the press and gone on the release, which is how the route learns that
  // Control is up.
  const SDL_Event ctrlDown = withScancode(keyEvent(SDLK_LCTRL, true, SDL_KMOD_LCTRL), SDL_SCANCODE_LCTRL);
  const SDL_Event ctrlUp = withScancode(keyEvent(SDLK_LCTRL, false), SDL_SCANCODE_LCTRL);
  route(ctrlDown);
  EXPECT_TRUE(events.in.ctrlHeld);
  EXPECT_TRUE(events.in.letters.empty());
  events.begin();
  EXPECT_TRUE(events.in.ctrlHeld) << "a pass without events: still held";
  route(keyEvent(SDLK_P, true, SDL_KMOD_LCTRL));
  route(keyEvent(SDLK_P, false, SDL_KMOD_LCTRL));
  events.begin();
  EXPECT_TRUE(events.in.ctrlHeld) << "the letter's release leaves Control held";
  route(ctrlUp);
  EXPECT_FALSE(events.in.ctrlHeld);
  events.begin();
  EXPECT_FALSE(events.in.ctrlHeld);
  // The begin() calls above have dropped the letter from Ctrl+P, so a letter found now could have
  // come from this plain P alone.
  route(keyEvent(SDLK_P, true));
  EXPECT_TRUE(events.in.letters.empty()) << "no letters without Control";
}

TEST_F(MenuEventsTest, AnyPressCountsEveryKeyAndButtonWhicheverStepTakesIt) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool press;
  };
  const Case cases[] = {
      {"a key", keyEvent(SDLK_A, true), true},
      {"a repeat", keyEvent(SDLK_A, true, 0, true), false},
      {"a release", keyEvent(SDLK_A, false), false},
      {"a system key", withScancode(keyEvent(SDLK_F2, true), SDL_SCANCODE_F2), false},
      {"a left click", mouseDown(SDL_BUTTON_LEFT), true},
      {"a middle click", mouseDown(SDL_BUTTON_MIDDLE), true},
      {"a pad button", padButton(SDL_GAMEPAD_BUTTON_SOUTH), true},
      {"a pad axis", padAxis(SDL_GAMEPAD_AXIS_LEFTX, 20000), false},
  };
  for (const Case& c : cases) {
    // anyPress stays up for the rest of a pass. Without a new pass the first case would make the
    // repeat and the release after it look like presses.
    events.begin();
    route(c.event);
    EXPECT_EQ(events.in.anyPress, c.press) << c.what;
  }
  events.begin();
  view.nameEntry = true;
  EXPECT_TRUE(route(keyEvent(SDLK_K, true)));
  EXPECT_TRUE(events.in.anyPress) << "a key the name entry took";
}

TEST_F(MenuEventsTest, ProgramKeysReloadTheLanguageToggleFullScreenAndTakeAShot) {
  TempDir data;
  data.write("data/lang/de.txt", "Start = Beginnen\n");
  lang::setDataDirs({data.path().string()});
  ASSERT_TRUE(lang::set("de"));
  // Capturing starts after the language was first loaded, so the counts below are about F5.
  LogCapture log;
  menu.langChanged = [this] { calls.emplace_back("langChanged"); };
  EXPECT_TRUE(route(keyEvent(SDLK_F5, true)));
  EXPECT_TRUE(log.has("language de reloaded"));
  EXPECT_EQ(calls, (std::vector<std::string>{"langChanged"}));
  route(keyEvent(SDLK_F5, true, 0, true));
  EXPECT_EQ(log.count("language "), 1) << "a repeat: no reload";
  // With the file gone the reload fails. F5 is still taken, and the log line goes on after the
  // colon with the reason.
  std::filesystem::remove(data.path() / "data/lang/de.txt");
  EXPECT_TRUE(route(keyEvent(SDLK_F5, true)));
  EXPECT_EQ(log.count("language de reloaded: "), 1) << "the error follows";
  // A reload that works but misses a font the file names says so too.
  data.write("data/lang/de.txt", "lang.font = nowhere.ttf\nStart = Beginnen\n");
  ASSERT_TRUE(lang::set("de"));
  EXPECT_TRUE(route(keyEvent(SDLK_F5, true)));
  EXPECT_TRUE(lang::active());
  EXPECT_EQ(log.count("language de reloaded: font nowhere.ttf not found"), 1)
      << "the font message follows";
  // The language and its folders belong to the whole process, so they are put back for the tests
  // that follow.
  lang::set("en");
  lang::setDataDirs({});

  EXPECT_FALSE(loop->shot.due);
  EXPECT_TRUE(route(keyEvent(SDLK_F12, true)));
  EXPECT_TRUE(loop->shot.due);
  EXPECT_TRUE(route(keyEvent(SDLK_KP_ENTER, true, SDL_KMOD_LALT))) << "Alt+Enter: full screen";
  // Keypad Enter must not also act as an accept in the menu when Alt makes it the full screen key.
  EXPECT_FALSE(events.in.select);
}

TEST_F(MenuEventsTest, ThePadCursorStaysInsideTheMenu) {
  view.menuWidth = 640;
  float dx = -50, dy = 900;
  bool click = true;
  // Captures by reference, so the second half of the test changes the pad's movement by assigning
  // to dx, dy and click.
  menu.cursorTake = [&](float& x, float& y, bool& c) {
    x = dx;
    y = dy;
    c = click;
  };
  menu.cursorStyle = [] { return 5; };
  SDL_Event motion{};
  motion.type = SDL_EVENT_MOUSE_MOTION;
  motion.motion.x = 20;
  motion.motion.y = 30;
  route(motion);
  EXPECT_EQ(events.in.pointerX, 20);
  // The pad's movement is added to where the mouse left the pointer and then held inside the 640 x
  // 480 menu: 20 - 50 = -30 becomes 0, and 30 + 900 = 930 becomes 479.
  events.afterEvents(view);
  EXPECT_EQ(events.in.pointerX, 0);
  EXPECT_EQ(events.in.pointerY, 479);
  EXPECT_TRUE(events.in.pointerMoved && events.in.click && events.in.buttonHeld && events.in.fromPad);
  EXPECT_EQ(events.in.padStyle, 5);
  events.begin();
  dx = 5000;
  dy = -3;
  click = false;
  events.afterEvents(view);
  EXPECT_EQ(events.in.pointerX, 639);
  // The next movement starts from the limited position: 479 - 3 = 476. Had the sum of 930 been
  // kept, the pointer would still be stuck at the bottom edge.
  EXPECT_EQ(events.in.pointerY, 476) << "from where the pad left it";
  EXPECT_FALSE(events.in.click);
}

TEST_F(MenuEventsTest, TheGallerysKeysSticksAndTriggersMoveItByTheTime) {
  view.page = kGalleryPage;
  view.galleryOpen = true;
  std::vector<std::array<float, 2>> turns, pans;
  std::vector<float> zooms;
  menu.galleryTurn = [&](float x, float y) { turns.push_back({x, y}); };
  menu.galleryPan = [&](float x, float y) { pans.push_back({x, y}); };
  menu.galleryZoom = [&](float f) { zooms.push_back(f); };
  menu.galleryClose = [this] { calls.emplace_back("close"); };
  route(keyEvent(SDLK_RIGHT, true));
  events.galleryPrompt = 4;
  // The step of 0.5 s is cut to 0.1 s, so the key turns by 1.6 x 0.1 = 0.16 and a long hitch can't
  // spin the model. The 0.05 s step further down is under the limit and counts in full.
  events.galleryMotion(view, 0.5, false);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_FLOAT_EQ(turns[0][0], 1.6f * 0.1f) << "a pass counts at most 0.1 s";
  EXPECT_FLOAT_EQ(events.galleryPrompt, 3.9f);
  events.galleryMotion(view, 0.05, true);
  ASSERT_EQ(pans.size(), 1u);
  EXPECT_FLOAT_EQ(pans[0][0], 0.8f * 0.05f) << "with Shift the keys pan";
  // Lets go of the key, or its turn would be added to the sticks' below.
  route(keyEvent(SDLK_RIGHT, false));

  // Sticks inside 0.2 are still; outside they count from the dead zone.
  route(padAxis(SDL_GAMEPAD_AXIS_LEFTX, 3276));
  route(padAxis(SDL_GAMEPAD_AXIS_LEFTY, -32767));
  route(padAxis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767));
  turns.clear();
  events.galleryMotion(view, 0.1, false);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_FLOAT_EQ(turns[0][0], 0);
  // Up on the stick is negative in SDL but turns by a positive amount. Full travel still reaches
  // the full 1.6 a second in spite of the dead zone.
  EXPECT_FLOAT_EQ(turns[0][1], 1.6f * 0.1f);
  ASSERT_EQ(zooms.size(), 1u);
  // Zoom is a factor, not a sum: a full trigger for 0.1 s gives e^0.15, about 1.16. Being
  // exponential, two passes of 0.05 s multiply to the same result as one of 0.1 s.
  EXPECT_FLOAT_EQ(zooms[0], std::exp(1.5f * 0.1f));

  // Leaving the page closes the gallery, its selection saved.
  view.page = kMainMenuPage;
  events.galleryMotion(view, 0.1, false);
  events.galleryMotion(view, 0.1, false);
  // The view still says the gallery is open on the second call, yet it is saved and closed once.
  // The exact list also shows that the keys and sticks above called no page action.
  EXPECT_EQ(calls, (std::vector<std::string>{"save", "close"}));
}

}  // namespace
}  // namespace vesk::test

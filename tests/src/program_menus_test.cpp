// The menus as main wires them, driven by events pushed into SDL's queue
// and whole main-loop passes: the Scenes and Gallery pages' own keys, the
// calibration that takes the keys, the pass's after-event values, the Wii
// Remotes over the menus, the tail of a menu frame (the calibration cross,
// the light-gun border, the first chapter prepared ahead), the front end's
// requests and the setup window's online section. Only the Wii Remotes'
// transport, the settings folder, the game files and the online game's
// connection are the test's own.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/input/light_gun_settings.h"
#include "game/input/virtual_pad.h"
#include "game/launcher/launcher.h"
#include "game/session/gun_area.h"
#include "game/session/view_prefetch.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "net/udp_socket.h"
#include "render/gamma.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/world_choices.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_aids.h"
#include "src/online/online_menu_wiring.h"
#include "src/start/options.h"
#include "src/start/vr_start.h"
#include "src/program.h"
#include "tests/game/frontend/clicks.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/pad_menus_fixture.h"
#include "tests/src/program_start.h"
#include "tests/src/settings_list_clicks.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/fake_displays.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/magick_gamma.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wii_transport.h"

namespace vesk {
namespace {

using game::Frontend;
namespace wii = game::wii;

// The program over synthetic game files in the menus (the classic look),
// on a window big enough for the calibration's texts.
struct ProgramMenus : test::LoopFixture {
  static constexpr int kW = 640, kH = 480;
  static void SetUpTestSuite() {
    context() = new test::GlContext;
    std::string error;
    ASSERT_TRUE(context()->create(kW, kH, error)) << error;
    ASSERT_EQ(gl::load(), nullptr);
  }

  test::ScopedEnvValue noPortraits{"VESK_NO_PM_PORTRAITS", "1"};
  test::ScopedEnvValue wiiSwitch{"VESK_WII_REMOTES", nullptr};
  test::MenuPcFiles pc;
  test::TempDir regions;
  // The setup window, whose check of the PC files passed; never clicked, so
  // its record is not saved.
  game::LaunchConfig launcherSettings;
  game::Launcher launcher{launcherSettings};
  Program p;
  std::unique_ptr<Session> session;
  std::unique_ptr<MainLoop> l;
  std::shared_ptr<test::WiiTransport> transport = std::make_shared<test::WiiTransport>();
  test::LogCapture log;
  std::vector<std::string> moreArgs;  // the command line's options after the fixture's own
  bool menusBuilt = true;             // false: the loop stays on the setup window, no menus built

  void SetUp() override {
    LoopFixture::SetUp();
    pc.write();
    test::ArcadeRegions().write(regions.path().string());
    wireProgram(p);
    p.setupWindow.launcher = &launcher;
    launcher.pcOk = true;
    p.pads.wiimotes.makeBackend = [t = transport] { return std::make_unique<test::WiiBackend>(t); };
    std::vector<std::string> args = {"--mute", "--regions", regions.path().string()};
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    ASSERT_NO_FATAL_FAILURE(test::startProgram(p, args, out, err));
    p.start.settings.charselect = 0;
    session = std::make_unique<Session>(p.parts.session);
    session->onlineMenu = p.parts.session.onlineMenu(OnlineDefaults{});
    // A --vr run's headset session, made before the menus as the session
    // makes it.
    if (!p.start.run.vrBackend.empty()) {
      ASSERT_TRUE(vrStart(session->hooks, p.start.run, vrDataDir(lang::dataDirs()), session->vr, out));
    }
    session->screenState = kMenuScreen;
    session->setupSettings = p.start.settings;
    session->setupSettings.pc = pc.dir;
    session->setupSettings.menustyle = 0;  // the classic look
    l = menusBuilt ? test::menusLoop(p, *session, clock, kW, kH) : test::setupLoop(p, *session, clock, kW, kH);
    p.menus.requests.charSelect = false;
    p.start.audio = std::make_unique<test::SilentAudio>();
    // The first chapter is prepared ahead only where a test asks for it.
    p.frontend.pcPassed = false;
  }
  void TearDown() override {
    game::viewPrefetch().finish();
    p.pads.pads.stop();
    if (session) session->vr.reset();  // while the GL context is current
  }

  Frontend& f() { return *p.frontend.frontend; }
  game::Gallery& gallery() { return p.frontend.gallery.gallery; }
  int category() { return game::galleryEntries()[gallery().current].category; }
  void pass(int n = 1) {
    for (int i = 0; i < n; ++i) l->pass();
  }
  // Pushes the events, then runs one pass.
  void send(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    pass();
  }
  static SDL_Event key(SDL_Keycode k, SDL_Keymod mod = 0) { return test::keyDown(k, mod); }
  // The pads and the remotes started as the loop's set-up and first passes
  // start them, with remote 1 connected and its IR dots seen.
  void startDevices() {
    p.parts.loop.remotesStart(*l);
    p.parts.loop.padsStart(*l);
    wii::Remote& r = transport->state.remotes[0];
    r.connected = r.known = r.irValid = true;
    r.dots = 2;
    r.x = 0.25;
    r.y = 0.75;
  }
  // SDL's own pad layer, the pads started over it, its virtual pads alone.
  void startPads() {
    padLayer.emplace();
    ASSERT_TRUE(padLayer->ok) << SDL_GetError();
    p.pads.pads.virtualOnly = true;
    startDevices();
  }
  // A virtual Xbox pad on SDL's own pad layer, seen by the pads.
  void attachPad(game::VPad& pad) {
    ASSERT_NO_FATAL_FAILURE(startPads());
    ASSERT_TRUE(pad.attach(game::VPad::kXbox)) << SDL_GetError();
    pass();  // the pads see the new pad
  }
  std::optional<test::VirtualPads> padLayer;
  void press(std::uint16_t bits) {
    wii::Remote& r = transport->state.remotes[0];
    r.buttons = static_cast<std::uint16_t>(r.buttons | bits);
    r.pressed = static_cast<std::uint16_t>(r.pressed | bits);
  }
  void release(std::uint16_t bits) {
    wii::Remote& r = transport->state.remotes[0];
    r.buttons = static_cast<std::uint16_t>(r.buttons & ~bits);
  }
  std::vector<std::uint8_t> picture() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return Renderer::readBack(kW, kH);
  }
  // A game hosted on this PC's loopback as the online menu's, which the
  // menus step every pass.
  void hostOnLoopback(net::OnlineMenu& menu) {
    net::UdpSocket probe;
    std::string error;
    ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
    net::NetArgs hosting;
    hosting.host = "127.0.0.1:" + std::to_string(probe.local().port);
    probe.close();
    hosting.code = "ABCDEFGH";
    hosting.stun = hosting.upnp = "off";
    hosting.noLan = true;
    menu.game = std::make_unique<net::NetGame>();
    ASSERT_TRUE(menu.game->open(hosting, error)) << error;
  }
};

// The menus' picture after the Video page's rows changed by the mouse: the
// rows clicked in the classic look, the pictures taken of the remake look's
// main menu, whose pages have art of their own, without the live background.
struct ProgramMenuPicture : ProgramMenus {
  void SetUp() override {
    ProgramMenus::SetUp();
    session->setupSettings.livebg = 2;
  }
  void TearDown() override {
    setGamma100(100);
    ProgramMenus::TearDown();
  }
  void clickRow(const std::string& label) {
    test::clickSettingsRow(f(), label, [this](const SDL_Event& e) { send({e}); });
  }
  // The remake look's main menu with the hand at the window's centre; the
  // page shows the hand where it saw the pointer before it opened, so it
  // opens twice.
  std::vector<std::uint8_t> mainMenu() {
    session->setupSettings.menustyle = 1;
    for (int i = 0; i < 2; ++i) {
      f().screenMainMenu();
      send({test::mouseMotion(kW / 2, kH / 2)});
      pass(2);
    }
    EXPECT_EQ(f().pageId, Frontend::kMainMenu);
    std::vector<std::uint8_t> rgb = picture();
    session->setupSettings.menustyle = 0;
    return rgb;
  }
  std::string launcherIni() {
    std::ifstream in(p.start.settingsFolder + "launcher.ini");
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(ProgramMenuPicture, MenuGammaAndTheCrtFilterShowOnTheNextMenuFrameAndAtTheNextStart) {
  const std::vector<std::uint8_t> plain = mainMenu();
  EXPECT_FALSE(l->crt.active());

  f().openCategory(0);
  pass();
  ASSERT_EQ(f().rowsTitle, "Video");
  ASSERT_NO_FATAL_FAILURE(clickRow("Menu Gamma"));
  EXPECT_NE(launcherIni().find("\nmenugamma=1.05\n"), std::string::npos) << launcherIni();
  ASSERT_NO_FATAL_FAILURE(clickRow("CRT Filter"));
  EXPECT_NE(launcherIni().find("\ncrt=arcade\n"), std::string::npos);
  const std::vector<std::uint8_t> shown = mainMenu();
  ASSERT_TRUE(l->crt.active());
  EXPECT_EQ(l->crt.lines(), 480);
  EXPECT_EQ(gamma100(), 105);

  // What the filter makes of the plain picture, then ImageMagick's gamma.
  const std::vector<std::uint8_t> filtered = l->crt.filterImage(plain, kW, kH);
  ASSERT_EQ(filtered.size(), plain.size());
  const std::vector<std::uint8_t> want = test::magickGamma(filtered, kW, kH, "1.05");
  ASSERT_EQ(want.size(), shown.size());
  int off = 0, changed = 0;
  for (int i = 0; i < kW * kH; ++i)
    for (int c = 0; c < 3; ++c) {
      off += std::abs(shown[3 * i + c] - want[3 * i + c]) > 2;
      changed += std::abs(shown[3 * i + c] - plain[3 * i + c]) > 8;
    }
  EXPECT_EQ(off, 0) << "of " << kW * kH * 3 << " channels";

  // The next start reads both back.
  Program next;
  wireProgram(next);
  ASSERT_NO_FATAL_FAILURE(test::startProgram(next, {"--mute", "--regions", regions.path().string()}, out, err));
  EXPECT_EQ(next.start.settings.menugamma, 105);
  EXPECT_EQ(next.start.settings.crt.preset, 1);
}

TEST_F(ProgramMenus, TabOnTheScenesPageOpensTheGalleryOnTheFirstOrLastGroup) {
  f().screenScenes();
  send({key(SDLK_TAB, SDL_KMOD_LSHIFT)});
  ASSERT_TRUE(gallery().isOpen) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(f().pageId, Frontend::kGallery);
  EXPECT_EQ(category(), 5) << "Shift+Tab: code 105";
  f().screenScenes();
  send({key(SDLK_TAB)});
  EXPECT_EQ(f().pageId, Frontend::kGallery);
  EXPECT_EQ(category(), 0) << "Tab: code 100";
}

// A pad's East is Back on the Scenes page too: it closes a role's actor
// list first, then leaves the page.
TEST_F(ProgramMenus, APadsEastClosesTheScenesPagesActorListThenLeavesThePage) {
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(attachPad(pad));
  const auto east = [&] {
    pad.button(SDL_GAMEPAD_BUTTON_EAST, true);
    pass();
    pad.button(SDL_GAMEPAD_BUTTON_EAST, false);
    pass();
  };
  const auto actorRows = [&] {
    const std::vector<game::Widget*> shown = test::rootWidgets(f());
    return std::count_if(shown.begin(), shown.end(), [](const game::Widget* w) {
      return w->help == "Who plays G's part while you watch";
    });
  };
  f().scenesRole = 1;
  f().screenScenes();
  ASSERT_GT(actorRows(), 0) << "the list is open";
  east();
  EXPECT_EQ(f().pageId, Frontend::kScenes);
  EXPECT_EQ(actorRows(), 0) << "the list is closed";
  east();
  EXPECT_EQ(f().pageId, Frontend::kMainMenu);
}

TEST_F(ProgramMenus, APulledRightTriggerOpensTheGalleryOnceUntilItFallsBelow8000) {
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(attachPad(pad));
  const auto pull = [&](float fraction) {
    f().screenScenes();
    pad.trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, fraction);
    pass();
    return f().pageId == Frontend::kGallery;
  };
  EXPECT_TRUE(pull(0.7f)) << "past 20000";
  EXPECT_FALSE(pull(0.5f)) << "still above 8000";
  EXPECT_FALSE(pull(0.8f)) << "pulled again without falling below 8000";
  EXPECT_FALSE(pull(0.1f));
  EXPECT_TRUE(pull(0.9f)) << "after falling below 8000";
}

TEST_F(ProgramMenus, TheRemakeLookCuesSound28ForAScenesCodeButPlay) {
  auto audio = std::make_unique<game::Audio>();
  audio->traceSound = true;
  p.start.audio = std::move(audio);
  const auto cues = [&](SDL_Keycode k) {
    f().screenScenes();
    EXPECT_EQ(f().pageLook == 2, session->setupSettings.menustyle == 1);
    log.clear();
    send({key(k)});
    return log.count("[sound] front end: PC cue 28 ");
  };
  EXPECT_EQ(cues(SDLK_P), 0) << "the classic look: none";
  session->setupSettings.menustyle = 1;
  pass();  // the front end follows the look
  EXPECT_EQ(cues(SDLK_P), 1) << "code 0";
  EXPECT_EQ(cues(SDLK_E), 1) << "code 100 + the next scene";
  EXPECT_EQ(cues(SDLK_F5), 0) << "code 2, play (here a start that fails)";
}

// On a tabbed settings page of the remake look an open drop-down list takes
// Up and Down alone: Q / E, Page Up / Down, the pad's shoulders and Left /
// Right leave the tab and the list as they are.
TEST_F(ProgramMenus, AnOpenDropDownListKeepsItsTabAndTakesOnlyUpAndDown) {
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(attachPad(pad));
  session->setupSettings.menustyle = 1;
  pass();  // the front end follows the look
  f().openCategory(0);
  pass();
  ASSERT_EQ(f().pageLook, 2);
  ASSERT_GT(f().tabCount, 1);
  const int tab = f().tabIndex;
  const auto list = std::find_if(f().rows.begin(), f().rows.end(), [](const Frontend::Extra& r) {
    return r.items.size() >= 2 && r.value;
  });
  ASSERT_NE(list, f().rows.end()) << "a row with a list";
  const std::string label = list->label;
  // A key's or a pad button's press and its release, each in a pass of its
  // own.
  const auto press = [this](SDL_Keycode k) {
    SDL_Event up = key(k);
    up.type = SDL_EVENT_KEY_UP;
    up.key.down = false;
    send({key(k)});
    send({up});
  };
  const auto button = [this, &pad](int b) {
    pad.button(b, true);
    pass();
    pad.button(b, false);
    pass();
  };
  for (int i = 0; i < 40 && f().focusText() != label; ++i) press(SDLK_DOWN);
  ASSERT_EQ(f().focusText(), label);
  press(SDLK_RETURN);
  pass(10);  // the hand's click plays out
  ASSERT_GE(f().ddRow, 0) << "the list is open";
  const int row = f().ddRow;

  const std::function<void()> presses[] = {
      [&] { press(SDLK_Q); },
      [&] { press(SDLK_E); },
      [&] { press(SDLK_PAGEUP); },
      [&] { press(SDLK_PAGEDOWN); },
      [&] { press(SDLK_LEFT); },
      [&] { press(SDLK_RIGHT); },
      [&] { button(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER); },
      [&] { button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER); },
  };
  const char* names[] = {"Q", "E", "Page Up", "Page Down", "Left", "Right", "LB", "RB"};
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    SCOPED_TRACE(names[i]);
    presses[i]();
    EXPECT_EQ(f().tabIndex, tab);
    EXPECT_EQ(f().ddRow, row) << "the list stays open";
    EXPECT_EQ(f().pageId, Frontend::kSettingsList);
  }

  // Down and Up move the hand from choice to choice in the list.
  const int y = f().pointerY;
  press(SDLK_DOWN);
  EXPECT_NE(f().pointerY, y);
  EXPECT_GE(f().pointerY, f().ddRect[1]);
  EXPECT_LT(f().pointerY, f().ddRect[1] + f().ddRect[3]) << "on another choice of the list";
  EXPECT_EQ(f().ddRow, row);
  press(SDLK_UP);
  EXPECT_EQ(f().pointerY, y);
  EXPECT_EQ(f().ddRow, row);
  EXPECT_EQ(f().tabIndex, tab);
}

// The menus with the session's HUD, which composes the remake look's
// layers, over PC files whose backdrop picture (sprite 209) is there: one
// colour of the texture page, drifting under the remake look's pages.
struct ProgramMenusBackdrop : ProgramMenus {
  ProgramMenusBackdrop() { pc.sprite(209, 64, 48, 1); }
  void SetUp() override {
    ProgramMenus::SetUp();
    session->hud = p.parts.session.hud();
    std::string error;
    ASSERT_TRUE(session->hud->init(error)) << error;
  }
  void TearDown() override {
    ProgramMenus::TearDown();
    session->hud.reset();  // while the GL context is current
  }
};

// In the remake look the Gallery's classic layout and the Scenes page that
// goes with it are drawn by the classic page code over the remake backdrop:
// at the window's left edge, where the page's shade fades out, the tinted
// backdrop shows instead of black.
TEST_F(ProgramMenusBackdrop, TheClassicLayoutsGalleryAndScenesPagesShowTheRemakeBackdrop) {
  session->setupSettings.menustyle = 1;
  session->setupSettings.gallerylayout = 2;  // the classic page
  session->setupSettings.livebg = 2;         // no live background: the sprite
  send({test::mouseMotion(kW / 2, kH / 2)});
  for (const bool gallery : {true, false}) {
    SCOPED_TRACE(gallery ? "the Gallery" : "the Scenes page");
    if (gallery) {
      f().openGallery();
    } else {
      f().screenScenes();
    }
    pass(2);
    ASSERT_EQ(f().pageId, gallery ? Frontend::kGallery : Frontend::kScenes);
    ASSERT_EQ(f().pageLook, 1) << "the classic page code";
    const std::vector<std::uint8_t> rgb = picture();
    for (const int y : {kH / 2 - 40, kH / 2, kH / 2 + 40}) {
      const std::uint8_t* px = rgb.data() + (static_cast<std::size_t>(y) * kW + 2) * 3;
      EXPECT_GT(px[0], 20) << "row " << y;
      EXPECT_GT(px[0], px[1]) << "tinted towards the blood red, row " << y;
    }
  }
}

TEST_F(ProgramMenus, TheSplitGalleryStepsItsGridAndGoesBackToTheScenesPage) {
  session->setupSettings.gallerylayout = 1;  // split, the focus flag clear
  f().openGallery();
  ASSERT_TRUE(gallery().isOpen);
  gallery().selectCategory(1);
  std::vector<int> group;
  for (int i = 0; i < game::kGalleryEntryCount; ++i)
    if (game::galleryEntries()[i].category == 1) group.push_back(i);
  ASSERT_GE(group.size(), 5u);
  gallery().select(group[1]);
  struct Step {
    SDL_Keycode key;
    std::size_t at;  // where the entry is after it, in its group
  };
  for (const Step& s : {Step{SDLK_S, 4}, Step{SDLK_A, 3}, Step{SDLK_W, 0}, Step{SDLK_D, 1}, Step{SDLK_W, 1}}) {
    send({key(s.key)});
    EXPECT_EQ(gallery().current, group[s.at]) << SDL_GetKeyName(s.key);
    EXPECT_EQ(f().pageId, Frontend::kGallery);
  }
  for (SDL_Keycode k : {SDLK_7, SDLK_C}) {
    f().openGallery();
    send({key(k)});
    EXPECT_EQ(f().pageId, Frontend::kScenes) << SDL_GetKeyName(k);
    game::LaunchConfig saved;
    saved.load(p.start.settingsFolder + "launcher.ini");
    EXPECT_EQ(saved.gallery, gallery().key()) << "the selection saved";
  }
}

TEST_F(ProgramMenus, MStepsTheGallerysMotionOnAndShiftMBack) {
  f().openGallery();
  ASSERT_TRUE(gallery().isOpen);
  // The synthetic files give the entry no motions of their own.
  gallery().motions = {10, 11, 12};
  gallery().motion = 0;
  send({key(SDLK_M)});
  EXPECT_EQ(gallery().motion, 1) << "M: the next motion";
  send({key(SDLK_M, SDL_KMOD_LSHIFT)});
  send({key(SDLK_M, SDL_KMOD_RSHIFT)});
  EXPECT_EQ(gallery().motion, 2) << "Shift+M twice: back round to the last";
  EXPECT_EQ(f().pageId, Frontend::kGallery);
}

TEST_F(ProgramMenus, AGroupStepPastTheLastGroupShowsTheScenesPage) {
  session->setupSettings.gallerylayout = 0;
  f().openGallery();
  gallery().selectCategory(4);
  send({key(SDLK_TAB)});
  EXPECT_EQ(category(), 5) << "group step +1: code 105";
  EXPECT_EQ(f().pageId, Frontend::kGallery);
  send({key(SDLK_TAB)});
  EXPECT_EQ(f().pageId, Frontend::kScenes) << "group 6 lies beyond 0-5";
  f().openGallery();
  gallery().selectCategory(0);
  send({key(SDLK_TAB, SDL_KMOD_LSHIFT)});
  EXPECT_EQ(f().pageId, Frontend::kScenes) << "group -1";
}

TEST_F(ProgramMenus, ARunningCalibrationTakesTheKeysUntilEscapeShowsExtras) {
  p.pads.wiimotes.settings.enabled = true;
  startDevices();
  pass();
  ASSERT_TRUE(p.pads.wiimotes.StartCalibration(0));
  f().screenChapters();
  const int page = f().pageId;
  send({key(SDLK_DOWN), key(SDLK_RETURN)});
  EXPECT_EQ(f().pageId, page) << "taken by the calibration";
  EXPECT_EQ(p.pads.wiimotes.calibrationSlot(), 0);
  send({key(SDLK_ESCAPE)});
  EXPECT_EQ(p.pads.wiimotes.calibrationSlot(), -1) << "cancelled";
  EXPECT_EQ(f().pageId, Frontend::kSettingsList) << "Extras";
}

TEST_F(ProgramMenus, APadsEastButtonCancelsACalibrationToo) {
  const test::VirtualPads sdl;
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  p.pads.pads.virtualOnly = true;
  p.pads.wiimotes.settings.enabled = true;
  startDevices();
  game::VPad pad;
  ASSERT_TRUE(pad.attach(game::VPad::kXbox)) << SDL_GetError();
  pass();
  ASSERT_TRUE(p.pads.wiimotes.StartCalibration(0));
  f().screenChapters();
  pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
  pass();
  EXPECT_EQ(p.pads.wiimotes.calibrationSlot(), 0) << "south is taken";
  pad.button(SDL_GAMEPAD_BUTTON_EAST, true);
  pass();
  EXPECT_EQ(p.pads.wiimotes.calibrationSlot(), -1);
  EXPECT_EQ(f().pageId, Frontend::kSettingsList);
}

TEST_F(ProgramMenus, AfterTheEventsTheHeldFlagIsSdlsAndTheRangeGetsTheSettings) {
  SDL_Event click{};
  click.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.down = true;
  send({click});
  EXPECT_TRUE(p.menus.events.in.click);
  EXPECT_FALSE(p.menus.events.in.buttonHeld) << "SDL's own button is up: a pushed press moves no state";
  p.start.run.inputTest = "x";
  send({click});
  EXPECT_TRUE(p.menus.events.in.buttonHeld) << "the input test keeps its click held";
  p.start.run.inputTest.clear();

  session->setupSettings.teamflash = 2;
  session->setupSettings.p1input = 1;  // the keyboard
  session->setupSettings.p2input = 0;  // the mouse
  pass();
  EXPECT_EQ(f().rangeFlash, 2);
  EXPECT_EQ(f().rangeMouseSeat, 1) << "player 2 holds the pointer";
  session->setupSettings.p1input = 3;  // a gun
  pass();
  EXPECT_EQ(f().rangeMouseSeat, 0);
}

TEST_F(ProgramMenus, WiiRemoteSupportSwitchedOnReconnectsOutsideAQuietTest) {
  {
    test::ScopedEnvValue on{"VESK_WII_REMOTES", "1"};
    startDevices();
  }
  EXPECT_TRUE(p.pads.wiimotes.settings.enabled);
  EXPECT_NE(std::find(transport->calls.begin(), transport->calls.end(), "scan"), transport->calls.end())
      << "reconnected: the paired remotes searched for";
  EXPECT_EQ(log.count("wiimotes: support on: reconnecting paired remotes (the Bluetooth search only from Scan for "
                      "Remotes)"),
            1);
}

TEST_F(ProgramMenus, AQuietTestLeavesTheRemotesAlone) {
  test::ScopedEnvValue on{"VESK_WII_REMOTES", "1"};
  test::ScopedEnvValue quiet{"VESK_MENU_TYPE", "9999:x"};
  ASSERT_EQ(l->prepare(), -1);
  pass(2);  // the deferred start
  EXPECT_FALSE(p.pads.wiimotes.settings.enabled);
  EXPECT_TRUE(transport->calls.empty());
  EXPECT_EQ(log.count("wiimotes: support on"), 0);
}

TEST_F(ProgramMenus, ChangedBindingsAndCalibrationsAreSavedOrSaySoWhenTheyCannotBe) {
  p.pads.wiimotes.settings.enabled = true;
  startDevices();
  pass();
  const std::string file = p.start.settingsFolder + "wiimotes.ini";
  ASSERT_TRUE(p.pads.wiimotes.BeginBinding(0, 0));
  press(wii::kTwo);
  pass();
  EXPECT_EQ(log.count("wiimotes: button bindings saved"), 1);
  EXPECT_TRUE(std::filesystem::exists(file));
  release(wii::kTwo);
  pass();

  const std::string kept = p.start.settingsFolder;
  p.start.settingsFolder = file + "/";  // a folder under a file: nothing can be written
  p.pads.wiimotes.bindingsChanged = true;
  pass();
  EXPECT_EQ(log.count("wiimotes: could not save Wii Remote button bindings"), 1);
  p.pads.wiimotes.calibrationChanged = true;
  pass();
  EXPECT_EQ(log.count("wiimotes: could not save calibration to wiimotes.ini"), 1);
  p.start.settingsFolder = kept;
  p.pads.wiimotes.calibrationChanged = true;
  pass();
  EXPECT_EQ(log.count("wiimotes: calibration saved"), 1);
}

TEST_F(ProgramMenus, ThePointingRemoteMovesThePointerAndItsAIsAClick) {
  p.pads.wiimotes.settings.enabled = true;
  startDevices();
  pass();
  EXPECT_EQ(f().pointerX, static_cast<int>(0.25f * kW)) << "one canvas pixel a window pixel";
  EXPECT_EQ(f().pointerY, static_cast<int>(0.75f * kH));
  press(wii::kA);
  pass();
  EXPECT_TRUE(p.menus.events.in.click) << "the pointing remote's A";
  EXPECT_EQ(l->remoteWord & 0x2000, 0) << "no Enter";
  release(wii::kA);
  pass();

  // A remote that does not point: its A is Enter.
  transport->state.remotes[0].irValid = false;
  press(wii::kA);
  pass();
  EXPECT_FALSE(p.menus.events.in.click);
  EXPECT_NE(l->remoteWord & 0x2000, 0) << "Enter";
  EXPECT_EQ(p.pads.pointing, -1);
}

// The menus' Wii Remote calibration: a red cross on the target and the
// instructions in yellow about the middle, in the colours of their own.
TEST_F(ProgramMenus, TheCalibrationCrossAndItsLinesOverTheMenusInTheirColours) {
  p.pads.wiimotes.settings.enabled = true;
  startDevices();
  pass();
  ASSERT_TRUE(p.pads.wiimotes.StartCalibration(0));
  pass();
  const std::vector<std::uint8_t> menus = picture();

  float tx = 0, ty = 0;
  ASSERT_TRUE(p.pads.wiimotes.CalibrationTarget(tx, ty));
  int cross = 0, crossElsewhere = 0, lines = 0, linesElsewhere = 0, oldInk = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* px = &menus[(static_cast<std::size_t>(y) * kW + x) * 3];
      const auto is = [px](int r, int g, int b) { return px[0] == r && px[1] == g && px[2] == b; };
      const bool nearTarget = std::abs(x - tx * kW) < 80 && std::abs(y - ty * kH) < 50;
      const bool nearMiddle = std::abs(x - kW / 2) < 320 && std::abs(y - kH / 2) < 60;
      if (is(255, 60, 40)) ++(nearTarget ? cross : crossElsewhere);
      if (is(255, 230, 120)) ++(nearMiddle ? lines : linesElsewhere);
      oldInk += is(235, 235, 220);
    }
  EXPECT_GT(cross, 50) << "the red cross at the target";
  EXPECT_EQ(crossElsewhere, 0);
  EXPECT_GT(lines, 200) << "the yellow instructions in the middle";
  EXPECT_EQ(linesElsewhere, 0);
  EXPECT_EQ(oldInk, 0) << "no text in the notices' cream";
}

TEST_F(ProgramMenus, ABorderLightGunShowsItsBorderOverTheMenus) {
  session->setupSettings = sindenAuto(session->setupSettings);
  const int b = game::gunBorderPx(session->setupSettings, kH);
  ASSERT_GE(b, 2);
  pass();
  const std::vector<std::uint8_t> menus = picture();
  const auto white = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 3;
    return menus[i] == 255 && menus[i + 1] == 255 && menus[i + 2] == 255;
  };
  for (const auto& [x, y] : {std::pair{b / 2, kH / 2}, std::pair{kW / 2, b / 2}, std::pair{kW - 1 - b / 2, kH / 3},
                             std::pair{kW / 3, kH - 1 - b / 2}})
    EXPECT_TRUE(white(x, y)) << x << "," << y;
  EXPECT_FALSE(white(kW / 2, kH / 2)) << "the menus inside";
}

// The menus on a display of 144 Hz, which leaves Auto's choice of 60 or
// 120 frames a second to be seen.
struct ProgramMenusAt144Hz : ProgramMenus {
  test::FakeDisplays displays;
  void SetUp() override {
    displays.list = {{"Fast", {0, 0, 1920, 1080}, {}}};
    displays.desktopHz = 144;
    util::setDisplayBackend(&displays);
    ProgramMenus::SetUp();
  }
  void TearDown() override {
    ProgramMenus::TearDown();
    util::setDisplayBackend(nullptr);
  }
};

// The classic look shows no live background, which would ask for the GPU's
// class; Menu Frame Rate's Auto classes it all the same: 60 frames a second
// on integrated or software graphics (Mesa's own renderer here) and under
// VESK_GPU_CLASS=mid, 120 on a graphics card.
TEST_F(ProgramMenusAt144Hz, TheClassicMenusAtAutoTakeTheirRateFromTheGpusClass) {
  const struct Case {
    const char* gpuClass;  // VESK_GPU_CLASS; null: the renderer's name decides
    int fps;
  } cases[] = {{nullptr, 60}, {"weak", 60}, {"mid", 60}, {"card", 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gpuClass ? c.gpuClass : "the renderer's name");
    const test::ScopedEnvValue forced{"VESK_GPU_CLASS", c.gpuClass};
    p.menus.rate = {};  // a new run's: no class yet
    log.clear();
    session->setupSettings.menufps = 0;
    pass(2);
    EXPECT_EQ(p.menus.rate.current, c.fps);
    EXPECT_TRUE(log.has("menu frame rate: " + std::to_string(c.fps) +
                        " fps (Auto; the display 144 Hz; vsync, limiter)"))
        << ::testing::PrintToString(log.lines());
  }
}

TEST_F(ProgramMenus, TheFirstChapterIsPreparedAheadFromTheThirdMenuFrame) {
  regions.write("copro_data.bin", std::string(0x400, '\0'));
  p.frontend.pcPassed = true;
  const WorldChoices w = worldChoices(p.start);
  const std::string key = game::ViewPrefetch::keyOf(0, w.pcDir, w.blood, w.mix);
  pass(2);
  EXPECT_EQ(game::viewPrefetch().key(), "");
  pass();
  EXPECT_EQ(game::viewPrefetch().key(), key);
  pass(3);
  EXPECT_EQ(game::viewPrefetch().key(), key) << "the same request: the same work";

  p.menus.asks.request = kStartStory;
  pass();
  EXPECT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(log.count("start: the view was prepared ahead"), 1);
}

// A seat on a gamepad that no pad reaches says so at the game's start, with
// the style its settings choose.
TEST_F(ProgramMenus, AGameStartNamesEachGamepadSeatsPadStyleWithNoPadConnected) {
  regions.write("copro_data.bin", std::string(0x400, '\0'));
  session->setupSettings.p1input = session->setupSettings.p2input = 2;
  session->setupSettings.pads[0].style = 1;
  p.menus.asks.request = kStartStory;
  pass();
  ASSERT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.has("input: player 1's gamepad: none connected yet (style Classic Pad)"))
      << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.has("input: player 2's gamepad: none connected yet (style Auto)"));
}

// With PC models the world prepared ahead uses the PC files only when the
// setup window's check passed them, as the start will: a failed check
// prepares the arcade's world, and the start takes it.
TEST_F(ProgramMenus, TheFirstChapterPreparedAheadFollowsTheSetupWindowsCheckOfThePcFiles) {
  regions.write("copro_data.bin", std::string(0x400, '\0'));
  p.frontend.pcPassed = true;
  for (game::LaunchConfig* c : {&p.start.settings, &session->setupSettings}) {
    c->models = 1;
    c->pc = pc.dir;
  }
  ASSERT_TRUE(p.start.boot.pcUsable) << "what the last boot left";
  for (const bool checked : {true, false}) {
    SCOPED_TRACE(checked ? "the check passed" : "the check failed");
    game::viewPrefetch().finish();
    launcher.pcOk = checked;
    pass(3);
    const std::string want = game::ViewPrefetch::keyOf(0, checked ? pc.dir : "", worldChoices(p.start).blood,
                                                       worldChoices(p.start).mix);
    EXPECT_EQ(game::viewPrefetch().key(), want);
  }
  p.menus.asks.request = kStartStory;
  pass();
  ASSERT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
  EXPECT_FALSE(p.start.boot.pcUsable);
  EXPECT_EQ(log.count("start: the view was prepared ahead"), 1) << "not thrown away and loaded again";
}

// A game's pause settings change the edited settings and only the live part
// of the running ones, so that the menus after it run on the last game's
// models; the cut-scene viewer's run leaves its own there too. The world
// prepared ahead is the next Start's, which takes the edited settings: it
// boots with that world and loads the chapter no second time.
TEST_F(ProgramMenus, TheFirstChapterPreparedAheadIsTheNextStartsAfterAGameChangedTheModels) {
  regions.write("copro_data.bin", std::string(0x400, '\0'));
  p.frontend.pcPassed = true;
  p.start.settings.models = 0;  // the last game's
  p.start.settings.pc = pc.dir;
  session->setupSettings.models = 1;  // changed in that game's pause settings
  pass(3);
  const WorldChoices next = worldChoices(p.start, session->setupSettings, true);
  ASSERT_EQ(next.pcDir, pc.dir);
  EXPECT_EQ(game::viewPrefetch().key(), game::ViewPrefetch::keyOf(0, next.pcDir, next.blood, next.mix));

  p.menus.asks.request = kStartStory;
  pass();
  ASSERT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(p.start.settings.models, 1);
  EXPECT_EQ(log.count("start: the view was prepared ahead"), 1) << "not thrown away and loaded again";
}

TEST_F(ProgramMenus, TheSetupAndWhatsNewRequestsOpenTheSetupWindowOnTheirPage) {
  test::TempDir root;
  root.write("CHANGELOG.md", "## v1.4.1\n- the menus' open ends\n## v1.4.0\n- older\n");
  p.start.root = root.path().string();
  p.menus.asks.request = kOpenSetup;
  pass();
  EXPECT_EQ(session->screenState, kSetupScreen);
  EXPECT_EQ(launcher.mode, game::Launcher::GameFiles);

  session->screenState = kMenuScreen;
  p.menus.asks.request = kWhatsNew;
  pass();
  EXPECT_EQ(session->screenState, kSetupScreen);
  EXPECT_EQ(launcher.mode, game::Launcher::WhatsNew);
  EXPECT_EQ(launcher.whatsNew, "- the menus' open ends\n");
}

TEST_F(ProgramMenus, TheHostPageSendsTheMenusSettingsNotWhatTheLastGameLeftRunning) {
  session->setupSettings.players = 2;
  session->setupSettings.difficulty = 1;
  // What a cut-scene viewer's or a joined game's run leaves in the running
  // settings.
  p.start.settings.players = 4;
  p.start.settings.difficulty = 4;
  const net::OnlineMenu& menu = *onlineMenuOf(*session);
  ASSERT_TRUE(menu.hostSettings);
  const net::Settings sent = menu.hostSettings();
  EXPECT_EQ(sent.players, 2);
  EXPECT_EQ(sent.seats, 2);
  EXPECT_EQ(sent.difficulty, 1);
}

TEST_F(ProgramMenus, AViewerThatCannotStartShowsTheScenesPageWithWhy) {
  f().screenScenes();
  send({key(SDLK_F5)});  // play the chosen scene
  EXPECT_EQ(session->screenState, kMenuScreen);
  EXPECT_EQ(f().pageId, Frontend::kScenes);
  ASSERT_TRUE(f().scenesText);
  EXPECT_EQ(f().scenesText().message.rfind("The game could not start: ", 0), 0u) << f().scenesText().message;
}

TEST_F(ProgramMenus, WhileTheOnlineMenuIsConnectedNoAttractStarts) {
  net::OnlineMenu& menu = *onlineMenuOf(*session);
  ASSERT_NO_FATAL_FAILURE(hostOnLoopback(menu));
  menu.game->session.connected = true;  // a peer came in
  p.menus.asks.idleAttract = p.menus.asks.attractItem = true;
  pass();
  EXPECT_FALSE(p.menus.asks.idleAttract);
  EXPECT_FALSE(p.menus.asks.attractItem);
  EXPECT_EQ(session->screenState, kMenuScreen);
  EXPECT_EQ(log.count("front end: "), 0);
}

// The host's page looks at the clipboard for a friend's reply code when the
// window gains the focus, but not in an automated run, whose hidden window
// is no player's and whose clipboard is the desktop's.
TEST_F(ProgramMenus, TheHostsPageLooksAtTheClipboardOnFocusOnlyOutsideAutomatedRuns) {
  net::OnlineMenu& menu = *onlineMenuOf(*session);
  ASSERT_TRUE(p.frontend.hooks.openOnlineMenu);
  p.frontend.hooks.openOnlineMenu();
  pass();
  ASSERT_TRUE(menu.active(f()));
  ASSERT_NO_FATAL_FAILURE(hostOnLoopback(menu));
  ASSERT_TRUE(menu.game->session.options.host);
  menu.page = net::OnlineMenu::Page::Hosting;
  int looks = 0;
  menu.fromClipboard = [&looks] {
    ++looks;
    return std::string();
  };
  SDL_Event gained{};
  gained.type = SDL_EVENT_WINDOW_FOCUS_GAINED;
  for (const bool automated : {false, true}) {
    SCOPED_TRACE(automated ? "automated" : "a player's run");
    session->automated = automated;
    looks = 0;
    // The address looked up, as a host with the lookup on has it.
    menu.game->traversal.state = net::NatTraversal::Known;
    send({gained});
    EXPECT_EQ(looks, automated ? 0 : 1);
  }
}

// A player with only a pad types on the online pages: while a field is in
// edit, Up and Down pick the last letter, Right adds one, Left deletes one
// and South ends the edit keeping the text.
TEST_F(ProgramMenus, APadAloneTypesAJoinCodeAndAPasswordOnTheOnlinePages) {
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(attachPad(pad));
  net::OnlineMenu& menu = *onlineMenuOf(*session);
  session->setupSettings.menustyle = 1;  // the remake look's rows, which a pad steps through
  f().screenMainMenu();
  pass();
  ASSERT_TRUE(p.frontend.hooks.openOnlineMenu);
  p.frontend.hooks.openOnlineMenu();  // the Co-op page's Online Co-op
  pass();
  const auto press = [&](int button) {
    pad.button(button, true);
    pass();
    pad.button(button, false);
    pass();
  };
  const auto choose = [&](const std::string& text) {
    for (int i = 0; i < 20 && f().focusText() != text; ++i) press(SDL_GAMEPAD_BUTTON_DPAD_DOWN);
    ASSERT_EQ(f().focusText(), text);
    press(SDL_GAMEPAD_BUTTON_SOUTH);
    pass(10);  // the hand's click plays out
  };
  ASSERT_NO_FATAL_FAILURE(choose("Join a Game"));
  ASSERT_EQ(menu.page, net::OnlineMenu::Page::Join);
  ASSERT_NO_FATAL_FAILURE(choose("Join Code"));
  ASSERT_EQ(menu.editing, &menu.joinBox);
  // A, AA, then the last letter back through the set's end to ".", a
  // letter more and that one deleted: "A.".
  for (int button : {SDL_GAMEPAD_BUTTON_DPAD_UP, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_GAMEPAD_BUTTON_DPAD_DOWN,
                     SDL_GAMEPAD_BUTTON_DPAD_DOWN, SDL_GAMEPAD_BUTTON_DPAD_DOWN, SDL_GAMEPAD_BUTTON_DPAD_RIGHT,
                     SDL_GAMEPAD_BUTTON_DPAD_LEFT})
    press(button);
  EXPECT_EQ(menu.joinBox, "A.");
  EXPECT_EQ(menu.page, net::OnlineMenu::Page::Join) << "the d-pad stayed in the box";
  press(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(menu.joinBox, "A.") << "South kept the code";
  // An address asks for the host's password next.
  ASSERT_EQ(menu.editing, &menu.passwordBox) << menu.message;
  for (int button : {SDL_GAMEPAD_BUTTON_DPAD_UP, SDL_GAMEPAD_BUTTON_DPAD_UP, SDL_GAMEPAD_BUTTON_DPAD_RIGHT,
                     SDL_GAMEPAD_BUTTON_DPAD_DOWN})
    press(button);
  EXPECT_EQ(menu.passwordBox, "BA");
  press(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_EQ(menu.editing, nullptr) << "South ended the edit";
  EXPECT_EQ(menu.passwordBox, "BA");
}

TEST_F(ProgramMenus, TheClassicPlayersPageStepsItsCountWithQAndEAndThePadsShoulders) {
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(attachPad(pad));
  f().askPlayers("Arcade", [] {}, [] {});
  pass();
  ASSERT_EQ(f().pageId, Frontend::kPlayers);
  ASSERT_EQ(f().players, 1);
  send({key(SDLK_E)});
  EXPECT_EQ(f().players, 2);
  pad.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, true);
  pass();
  pad.button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, false);
  pass();
  EXPECT_EQ(f().players, 3);
  send({key(SDLK_Q)});
  EXPECT_EQ(f().players, 2);
}

// --input-test's PC Mode seats stage over the links the program gives it,
// run in the menus' own passes: the players and computer seats it sets are
// those the page and the players' dialog open with, the running game's
// settings stay as the last game left them, and every check of the stage
// passes.
TEST_F(ProgramMenus, TheInputTestsPcModeSeatsDriveTheSettingsThePageReads) {
  ASSERT_NO_FATAL_FAILURE(startPads());  // the stage attaches a pad of its own
  session->setupSettings.players = 1;
  p.start.settings.players = 2;  // what the last game ran with
  test::TempDir reports;
  InputTestLinks links = inputTestLinks(p, *l);
  links.reportName = reports.file("report.txt");
  InputTest input;
  ASSERT_TRUE(input.open(links));
  input.clock = [] { return std::uint64_t{1}; };
  input.t.stage = kStagePcSeats;
  input.t.frame = 0;
  p.parts.loop.inputTestStep = [&input](int point, game::Runtime& rt, int width, int height) {
    input.step(point, rt, width, height);
  };
  l->game.runtime = &board.rt;  // the step runs over the game the earlier stages played
  pass(5);                      // steps 0 to 4
  EXPECT_EQ(f().pageId, Frontend::kPcMode);
  EXPECT_EQ(f().pcPanels, 4);
  EXPECT_EQ(session->setupSettings.players, 4);
  EXPECT_EQ(p.start.settings.players, 2) << "the running game's settings are not the pages'";
  for (int i = 0; i < 200 && input.t.stage == kStagePcSeats; ++i) pass();
  EXPECT_EQ(input.t.stage, kStagePadsInMenus);
  std::ifstream in(reports.file("report.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 18u) << "the stage's checks";
  EXPECT_EQ(lines[0],
            "ok   frame 0: PC Mode, 4 players: four panels, Vardell / G / Vardell 2 / G 2, the pad is player 4's "
            "(screen 16, panels 4, characters 1 2 3 4, ready 0000, cpu 0000)");
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("ok   ", 0), 0u) << line;
  EXPECT_EQ(session->setupSettings.players, 2) << "as the players' dialog left it";
  EXPECT_EQ(p.start.settings.players, 2);
}

// The pad's touch cursor follows the settings the menus edit: switched on
// there, it moves the hand while the running settings still hold it off.
TEST_F(ProgramMenus, ThePadsTouchCursorFollowsTheSettingsTheMenusEdit) {
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(startPads());
  ASSERT_TRUE(pad.attach(game::VPad::kDualSense)) << SDL_GetError();
  pass(2);  // the pads see the new pad
  session->setupSettings.touchcursor = 1;
  p.start.settings.touchcursor = 0;
  const int before = f().pointerX;
  for (float x = 0.3f; x < 0.7f; x += 0.05f) {
    pad.touch(x, 0.5f, true);
    pass();
  }
  pad.touch(0.7f, 0.5f, false);
  pass();
  EXPECT_GT(f().pointerX, before + 10) << "the stroke to the right moved the hand";
}

// The menus with a key script that takes a named picture on its third pass
// into a folder of the test's own.
struct ProgramMenusShot : ProgramMenus {
  test::ScopedEnvValue keys{"VESK_KEYS", "3:shot=menus"};
  test::TempDir shots;
  ProgramMenusShot() { moreArgs = {"--shot-dir", shots.path().string()}; }
};

TEST_F(ProgramMenusShot, TheScreenshotsLineNamesTheMainMenusFirstItem) {
  pass(5);
  const std::string path = (shots.path() / "menus.png").string();
  ASSERT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_TRUE(log.has("screenshot: " + path + " (menu screen 1, group 0, cheats 0, first item \"Story Mode\")"))
      << ::testing::PrintToString(log.lines());
}

// The menus over a mods folder that holds a texture pack, off until the
// Mods page switches it on, that colours the blood green.
struct ProgramMenusMods : ProgramMenus {
  test::TempDir mods;
  ProgramMenusMods() {
    mods.write("green/mod.ini", "name = Green Blood\ntype = textures\ndefault = off\n[recolour]\nblood = #00FF00\n");
    moreArgs = {"--mods-dir", mods.path().string()};
  }
  void clickRow(const std::string& label) {
    test::clickSettingsRow(f(), label, [this](const SDL_Event& e) { send({e}); });
  }
};

TEST_F(ProgramMenusMods, APackSwitchedOnOrOffOnTheModsPageGivesTheMenusItsBloodAtOnce) {
  session->setupSettings.blood = 0;  // the packs' colour
  f().openCategory(4);
  pass();
  ASSERT_EQ(f().rowsTitle, "Mods");
  ASSERT_NO_FATAL_FAILURE(clickRow("Green Blood"));
  EXPECT_EQ(f().customBlood, 0x00FF00u) << "switched on";
  ASSERT_NO_FATAL_FAILURE(clickRow("Green Blood"));
  EXPECT_EQ(f().customBlood, 0xFFFFFFFFu) << "switched off: the blood choice's own colour";
}

// The name entry page keeps every letter typed on it, with Control held
// too: a hidden code there is the name, and the page with the score that
// waits for it stays until the name is done.
TEST_F(ProgramMenus, OnTheNameEntryPageAHiddenCodeIsTypedIntoTheName) {
  std::string entered = "(none)";
  f().nameEntered = [&entered](const std::string& name) { entered = name; };
  f().screenNameEntry("1000", 0);
  pass();
  for (const char c : std::string("PLONKVET")) send({key(static_cast<SDL_Keycode>(SDLK_A + (c - 'A')), SDL_KMOD_LCTRL)});
  EXPECT_EQ(f().pageId, Frontend::kNameEntry);
  EXPECT_FALSE(f().cheatShown);
  EXPECT_EQ(f().typedName, "PLONKVET");
  send({key(SDLK_RETURN)});
  EXPECT_EQ(entered, "PLONKVET");
}

// The menus while a headset session runs on the desktop preview, whose
// controllers VESK_VR_PROFILE names: Meta Quest Touch.
struct ProgramMenusInVr : ProgramMenus {
  test::ScopedEnvValue profile{"VESK_VR_PROFILE", "/interaction_profiles/oculus/touch_controller"};
  ProgramMenusInVr() { moreArgs = {"--vr", "preview"}; }
};

TEST_F(ProgramMenusInVr, TheMenusPromptsNameTheControllersButtons) {
  ASSERT_NE(session->vr, nullptr);
  f().screenMainMenu();
  send({test::keyDown(SDLK_DOWN)});
  EXPECT_EQ(f().vrStyle, 46) << "the menu pass gives the headset's controllers";
  EXPECT_EQ(f().promptMode, 1) << "over the keyboard's prompts";
  EXPECT_EQ(f().promptStyle, 46);

  // The remake look's legend takes the same style, whatever the last device.
  session->setupSettings.menustyle = 1;
  f().screenMainMenu();
  send({test::mouseMotion(kW / 2, kH / 2)});
  send({test::keyDown(SDLK_DOWN)});
  EXPECT_EQ(f().promptMode, 1);
  EXPECT_EQ(f().padKey("A"), "Trigger");
  EXPECT_EQ(f().padKey("B"), "B");

  // The headset session gone, the keyboard's prompts again.
  session->vr.reset();
  send({test::keyDown(SDLK_DOWN)});
  EXPECT_EQ(f().vrStyle, 0);
  EXPECT_EQ(f().promptMode, 0);
}

// The menus on the headset's panel (vr.ini's menu_panel on the command
// line) while the session runs on the desktop preview.
struct ProgramMenusOnThePanel : ProgramMenus {
  ProgramMenusOnThePanel() { moreArgs = {"--vr", "preview", "--vr-set", "menu_panel=on"}; }
  // The session's window, into which the panel's pointer comes back.
  void SetUp() override {
    ProgramMenus::SetUp();
    session->window = context()->window();
  }
  void TearDown() override {
    if (session) session->window = nullptr;  // the suite's context's, which the session would destroy
    ProgramMenus::TearDown();
  }
  // The mouse over the window that shows the preview's two eyes.
  void moveMouse(float x, float y) {
    SDL_Event e = test::mouseMotion(x, y);
    e.motion.windowID = SDL_GetWindowID(context()->window());
    e.motion.xrel = 1;
    send({e});
  }
  // The menus' pointer once the panel's pointer has come back to them.
  std::pair<int, int> pointer() {
    pass(3);
    return {f().pointerX, f().pointerY};
  }
};

// While the menus show, the desktop preview's mouse points the gun hand and
// its keypad turns the head, as in the game: the panel's pointer, which the
// menus take as theirs, follows both and stays put while neither moves.
TEST_F(ProgramMenusOnThePanel, TheMouseAndTheKeypadAimThePanelsPointer) {
  ASSERT_NE(session->vr, nullptr);
  ASSERT_TRUE(session->vr->menuPanel());
  f().screenMainMenu();
  pass(2);
  // Two points in the right eye's picture, the window's right half.
  moveMouse(kW * 0.6f, kH * 0.5f);
  const std::pair<int, int> left = pointer();
  moveMouse(kW * 0.9f, kH * 0.5f);
  const std::pair<int, int> right = pointer();
  EXPECT_GT(right.first, left.first + 20) << "the pointer follows the mouse";
  EXPECT_EQ(pointer(), right) << "and stays where the mouse points";

  // Keypad 4 held turns the head left: the same point of the eye's picture
  // now lies further left on the panel.
  SDL_Event turn = test::keyEvent(SDL_SCANCODE_KP_4);
  turn.key.key = SDLK_KP_4;
  send({turn});
  for (int i = 0; i < 500 && f().pointerX > right.first - 20; ++i) {
    ::usleep(2000);
    pass();
  }
  turn.type = SDL_EVENT_KEY_UP;
  turn.key.down = false;
  send({turn});
  EXPECT_LT(f().pointerX, right.first - 20) << "the head turned";
  const std::pair<int, int> turned = pointer();
  ::usleep(20000);
  EXPECT_EQ(pointer(), turned) << "the key let go: the head stays";
}

// The setup window with its online section open on the name field.
struct ProgramSetupOnline : ProgramMenus {
  net::OnlineMenu* menu = nullptr;
  void SetUp() override {
    ProgramMenus::SetUp();
    menu = onlineMenuOf(*session);
    menu->args.lobby = "127.0.0.1:0";
    session->window = context()->window();
    SDL_StopTextInput(session->window);  // SDL2 starts with it on
    session->screenState = kSetupScreen;
    launcher.page = 2;  // the Extras page, which shows the section
    test::ScopedEnvValue lines{"VESK_ONLINE_TEST", "1"};
    pass();  // the section's lines bound and shown
    ASSERT_TRUE(launcher.onlineRows);
    launcher.onlineRows();
    ASSERT_TRUE(menu->textMode);
  }
  void TearDown() override {
    SDL_StopTextInput(context()->window());
    SDL_SetClipboardText("");
    // The window is the suite's context's: the session, which destroys its
    // own window, only borrowed it.
    if (session) session->window = nullptr;
    ProgramMenus::TearDown();
  }
  void edit() {
    menu->startEdit(net::OnlineMenu::textFrontend(), menu->playerName, 16);
    menu->playerName.clear();
  }
  void hostAlone();
  static SDL_Event text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_EVENT_TEXT_INPUT;
    e.text.text = typed;
    return e;
  }
};

TEST_F(ProgramSetupOnline, TheNameFieldTakesTextAndItsKeys) {
  edit();
  pass();
  EXPECT_TRUE(SDL_TextInputActive(context()->window())) << "text input with the field open";
  send({text("B"), text("A"), key(SDLK_BACKSPACE), key(SDLK_RETURN)});
  EXPECT_EQ(menu->playerName, "B");
  EXPECT_EQ(menu->editing, nullptr);
  pass();
  EXPECT_FALSE(SDL_TextInputActive(context()->window())) << "and none once it closed";

  menu->playerName = "Ann";
  menu->startEdit(net::OnlineMenu::textFrontend(), menu->playerName, 16);
  send({text("Z"), key(SDLK_ESCAPE)});
  EXPECT_EQ(menu->playerName, "Ann") << "Escape discards";

  edit();
  ASSERT_TRUE(SDL_SetClipboardText("Zed"));
  send({key(SDLK_V, SDL_KMOD_LCTRL)});
  EXPECT_EQ(menu->playerName, "Zed") << "Ctrl+V types the clipboard";

  // A click ends the edit keeping the text, and reaches the setup window.
  SDL_Event click{};
  click.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.down = true;
  send({click});
  EXPECT_EQ(menu->editing, nullptr);
  EXPECT_EQ(menu->playerName, "Zed");
}

TEST_F(ProgramSetupOnline, PastedTextIsTypedByTheFieldsOwnRules) {
  edit();
  ASSERT_TRUE(SDL_SetClipboardText("a very long name for a field of sixteen\n; rm -rf /"));
  send({key(SDLK_V, SDL_KMOD_LCTRL)});
  EXPECT_LE(menu->playerName.size(), 16u);
  EXPECT_EQ(menu->playerName.find('\n'), std::string::npos);
}

TEST_F(ProgramSetupOnline, CtrlVWithNoFieldOpenOffersTheClipboardAsACode) {
  ASSERT_EQ(menu->editing, nullptr);
  ASSERT_TRUE(SDL_SetClipboardText("ZQXJWVKY"));
  send({key(SDLK_V, SDL_KMOD_LCTRL)});
  EXPECT_EQ(menu->joinBox, "") << "the main page takes no code";
  launcher.onlineAction(1);  // Join a Game
  ASSERT_EQ(menu->page, net::OnlineMenu::Page::Join);
  send({key(SDLK_V, SDL_KMOD_LCTRL)});
  EXPECT_EQ(menu->joinBox, "ZQXJWVKY") << "the join page's code";
  EXPECT_EQ(session->screenState, kSetupScreen);
}

// Hosts from the section's lines and plays alone: the game starts as the
// program's online game.
void ProgramSetupOnline::hostAlone() {
  regions.write("copro_data.bin", std::string(0x400, '\0'));
  net::UdpSocket probe;
  std::string error;
  ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
  menu->port = probe.local().port;
  probe.close();
  menu->args.bind = "127.0.0.1";
  menu->args.noLan = true;
  menu->args.stun = menu->args.upnp = "off";
  menu->args.timeout = 10;
  // A line of the section chosen by its label, as a click on it.
  const auto choose = [&](const std::string& label) {
    const std::vector<game::Launcher::ExtraLine> lines = launcher.onlineRows();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].label == label) {
        launcher.onlineAction(static_cast<int>(i));
        pass();
        return true;
      }
    return false;
  };
  ASSERT_TRUE(choose("Host a Game"));
  ASSERT_TRUE(choose("Start Hosting")) << menu->message;
  ASSERT_EQ(menu->page, net::OnlineMenu::Page::Hosting) << menu->message;
  ASSERT_TRUE(choose("Play Alone"));
  for (int i = 0; i < 500 && session->screenState == kSetupScreen; ++i) pass();
  EXPECT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
  EXPECT_NE(p.start.online, nullptr) << "the hosted game is the program's online game";
}

TEST_F(ProgramSetupOnline, AHostPlayingAloneStartsItsOnlineGameFromTheSetupWindow) { hostAlone(); }

// The setup window's online lines before its Play built the menus.
struct ProgramSetupOnlineBeforeTheMenus : ProgramSetupOnline {
  ProgramSetupOnlineBeforeTheMenus() { menusBuilt = false; }
};

TEST_F(ProgramSetupOnlineBeforeTheMenus, AHostPlayingAloneStartsItsOnlineGame) {
  ASSERT_FALSE(l->frontendBuilt);
  hostAlone();
}

TEST_F(ProgramSetupOnline, UnderItsOpenMenuAPadsSouthDoesNotWorkTheSetupWindowAndEastClosesTheMenu) {
  launcherSettings.arcade = "/roms";  // both paths set: South would start the check
  launcherSettings.pc = "/pc";
  launcher.prefDir = p.start.settingsFolder;
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(attachPad(pad));
  const auto press = [&](int button) {
    pad.button(button, true);
    pass();
    pad.button(button, false);
    pass();
  };
  press(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_FALSE(launcher.checkWanted);
  EXPECT_FALSE(launcher.checkRan) << "South started no check";
  launcher.onlineAction(1);  // Join a Game
  ASSERT_EQ(menu->page, net::OnlineMenu::Page::Join);
  press(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_EQ(menu->page, net::OnlineMenu::Page::Main) << "East is the pages' Back";
  EXPECT_TRUE(menu->textMode);
  EXPECT_EQ(launcher.page, 2);
  press(SDL_GAMEPAD_BUTTON_EAST);
  EXPECT_FALSE(menu->textMode) << "East on the first page closes the pages";
  EXPECT_EQ(launcher.page, 1) << "and leaves the Extras page once, as the window's Back";
  EXPECT_TRUE(l->running);
  EXPECT_EQ(session->screenState, kSetupScreen);
  press(SDL_GAMEPAD_BUTTON_SOUTH);
  EXPECT_TRUE(launcher.checkWanted || launcher.checkRan) << "the pad works the setup window again: its check";
}

// The setup window's form of the pages takes a pad's typing as the menus'
// does: Up picks a letter, Right adds one, South ends the edit.
TEST_F(ProgramSetupOnline, APadTypesInTheNameField) {
  game::VPad pad;
  ASSERT_NO_FATAL_FAILURE(attachPad(pad));
  edit();
  for (int button : {SDL_GAMEPAD_BUTTON_DPAD_UP, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_GAMEPAD_BUTTON_DPAD_UP,
                     SDL_GAMEPAD_BUTTON_SOUTH}) {
    pad.button(button, true);
    pass();
    pad.button(button, false);
    pass();
  }
  EXPECT_EQ(menu->playerName, "AB");
  EXPECT_EQ(menu->editing, nullptr);
  EXPECT_EQ(session->screenState, kSetupScreen);
}

TEST_F(ProgramSetupOnline, AReadyGameIsStartedFromTheSetupWindow) {
  menu->startReady = true;  // the pages brought a game together, which is gone again
  pass();
  EXPECT_EQ(log.count("[net] the online game could not start: "), 1) << "startOnlineGame ran";
  EXPECT_EQ(session->screenState, kSetupScreen) << "its failure keeps the setup window";
}

}  // namespace
}  // namespace vesk

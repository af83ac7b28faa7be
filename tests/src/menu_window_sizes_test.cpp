// The menus as main wires them at the window sizes players have, in both
// looks: buttons found in the picture read back from the window (each one
// painted in a colour no page uses), clicked there by the mouse and by the
// pad's touch cursor through SDL's queue and whole loop passes, act; the
// gallery's panel shade meets the panels as drawn. The window's place of a
// button comes from the pixels only, never from the menus' own mapping.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/gallery/gallery.h"
#include "game/hud/hud.h"
#include "game/input/virtual_pad.h"
#include "game/launcher/launcher.h"
#include "game/session/view_prefetch.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/program.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/pad_menus_fixture.h"
#include "tests/src/program_start.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using game::Frontend;
using game::Widget;

struct WindowSize {
  int w, h;
};
// The sizes of the common screens and windows, and two that are neither
// wide nor tall.
constexpr WindowSize kSizes[] = {{1280, 720},  {1366, 768},  {1600, 900},  {800, 600},
                                 {1000, 1000}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
constexpr int kMaxW = 3840, kMaxH = 2160;
constexpr std::uint64_t kClickStepNs = 30'000'000;  // longer than a step of the hand's click
// Under the sanitizers, whose runs are slow, a wide and a square one.
std::vector<WindowSize> sizes() {
#if defined(__SANITIZE_ADDRESS__)
  return {kSizes[0], kSizes[4]};
#else
  return {std::begin(kSizes), std::end(kSizes)};
#endif
}
// Colours no page shows, one a button.
constexpr std::array<unsigned, 3> kMarks = {0xFF00FF, 0x00FFFF, 0x0000FF};

// A box of window pixels, from the top-left.
struct PixelBox {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  bool found() const { return x1 >= x0 && y1 >= y0; }
  float cx() const { return static_cast<float>(x0 + x1 + 1) / 2; }
  float cy() const { return static_cast<float>(y0 + y1 + 1) / 2; }
};

// The program over synthetic game files in the menus, its HUD made, the
// pad's touch cursor on; one GL context as large as the largest window,
// each window drawn in its lower-left corner as GL places a viewport.
struct MenuWindowSizes : test::LoopFixture, ::testing::WithParamInterface<int> {
  static void SetUpTestSuite() {
    context() = new test::GlContext;
    std::string error;
    ASSERT_TRUE(context()->create(kMaxW, kMaxH, error)) << error;
    ASSERT_EQ(gl::load(), nullptr);
  }

  test::ScopedEnvValue noPortraits{"VESK_NO_PM_PORTRAITS", "1"};
  test::ScopedEnvValue noCpu{"VESK_MENU_CPU", nullptr};
  test::VirtualPads sdlPads;
  game::VPad pad;  // a pad with a touchpad
  test::MenuPcFiles pc;
  test::TempDir regions;
  game::Hud hud;
  game::LaunchConfig launcherSettings;
  game::Launcher launcher{launcherSettings};  // the setup window, whose check of the PC files passed
  Program p;
  std::unique_ptr<Session> session;
  std::unique_ptr<MainLoop> l;
  std::vector<int> acted;

  int look() const { return GetParam(); }

  void SetUp() override {
    LoopFixture::SetUp();
    pc.write();
    test::ArcadeRegions().write(regions.path().string());
    std::string error;
    ASSERT_TRUE(hud.init(error)) << error;
    wireProgram(p);
    p.setupWindow.launcher = &launcher;
    launcher.pcOk = true;
    ASSERT_NO_FATAL_FAILURE(test::startProgram(p, {"--mute", "--regions", regions.path().string()}, out, err));
    p.start.settings.charselect = 0;
    p.start.settings.touchcursor = 1;
    p.start.settings.menustyle = look();
    session = std::make_unique<Session>(p.parts.session);
    session->screenState = kMenuScreen;
    session->setupSettings = p.start.settings;
    session->setupSettings.pc = pc.dir;
    l = std::make_unique<MainLoop>(p.start, *session, p.parts.loop, clock);
    p.parts.loopMade(*l);
    p.hud.hud = &hud;
    resize({1280, 720});
    p.frontend.exeMade = true;  // no game exe beside the package
    p.frontend.loop = l.get();
    ASSERT_TRUE(p.menuHooks.screens.buildFrontend());
    l->setupEnabled = l->frontendBuilt = true;
    p.menus.requests.charSelect = false;
    p.start.audio = std::make_unique<test::SilentAudio>();
    p.frontend.pcPassed = false;
    ASSERT_TRUE(sdlPads.ok) << SDL_GetError();
    p.pads.pads.virtualOnly = true;
    p.parts.loop.padsStart(*l);
    ASSERT_TRUE(pad.attach(game::VPad::kDualSense)) << SDL_GetError();
    pass(2);  // the pads see the new pad
  }
  void TearDown() override {
    p.hud.hud = nullptr;
    game::viewPrefetch().finish();
    p.pads.pads.stop();
  }

  Frontend& f() { return *p.frontend.frontend; }
  void resize(WindowSize s) {
    l->width = l->windowWidth = s.w;
    l->height = l->windowHeight = s.h;
  }
  void pass(int n = 1) {
    for (int i = 0; i < n; ++i) l->pass();
  }
  void push(SDL_Event e) { ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError(); }
  void moveTo(float x, float y) {
    push(test::mouseMotion(x, y));
    pass();
  }

  // The page's buttons that act, in the walk's order, with their boxes in
  // menu units.
  struct Button {
    Widget* w;
    int x, y, width, height;
  };
  std::vector<Button> buttons() {
    std::vector<Button> all;
    // Each box is taken in its parent's box, as the page's walks take it;
    // the walks reach no child outside its parent's box.
    const auto walk = [&](const auto& self, Widget* first, const Button& frame) -> void {
      for (Widget* w = first; w; w = w->next) {
        const Button b{w, frame.x + w->x, frame.y + w->y, w->w ? w->w : frame.width, w->h ? w->h : frame.height};
        const bool within = b.x >= frame.x && b.y >= frame.y && b.x + b.width <= frame.x + frame.width &&
                            b.y + b.height <= frame.y + frame.height;
        if (!within) continue;
        if (w->onActivate && w->hit && !w->hidden && !w->hiddenToo) all.push_back(b);
        self(self, w->firstChild, b);
      }
    };
    walk(walk, f().root, Button{nullptr, 0, 0, f().logicalWidth, 480});
    // A button as big as a panel is a backdrop's click, not a button; one
    // of a few units shows no colour of its own to find; one under a button
    // before it in the walk never gets the click.
    std::vector<Button> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Button& b = all[i];
      const int cx = b.x + b.width / 2, cy = b.y + b.height / 2;
      const bool under = std::any_of(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(i), [&](const Button& o) {
        return cx >= o.x && cx < o.x + o.width && cy >= o.y && cy < o.y + o.height;
      });
      if (!under && b.width >= 6 && b.height >= 6 && b.width * b.height < f().logicalWidth * 480 / 8)
        out.push_back(b);
    }
    return out;
  }
  // The buttons nearest the page's top-left and bottom-right corners and
  // its middle: a mapping wrong in its scale or its offset along either
  // axis misses one of them.
  std::vector<Button> cornersAndMiddle() {
    const std::vector<Button> all = buttons();
    std::vector<Button> out;
    if (all.empty()) return out;
    const float lw = static_cast<float>(f().logicalWidth);
    const std::array<std::array<float, 2>, 3> aims = {{{0, 0}, {lw, 480}, {lw / 2, 240}}};
    for (const auto& aim : aims) {
      const auto distance = [&aim](const Button& b) {
        const float dx = static_cast<float>(b.x) + static_cast<float>(b.width) / 2 - aim[0];
        const float dy = static_cast<float>(b.y) + static_cast<float>(b.height) / 2 - aim[1];
        return dx * dx + dy * dy;
      };
      const Button& best = *std::min_element(all.begin(), all.end(), [&](const Button& a, const Button& b) {
        return distance(a) < distance(b);
      });
      if (std::none_of(out.begin(), out.end(), [&best](const Button& b) { return b.w == best.w; }))
        out.push_back(best);
    }
    return out;
  }

  // The window's pixels each button covers in the next drawn pass, each
  // painted in a colour of its own over the box it takes clicks in.
  std::vector<PixelBox> drawnBoxes(const std::vector<Button>& targets) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      targets[i].w->hit = &Frontend::hitRect;
      targets[i].w->draw = &Frontend::drawSwatch;
      targets[i].w->tint = kMarks[i];
    }
    ++f().pageBuild;  // the remake look's page drawn again
    pass();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<std::uint8_t> rgb = Renderer::readBack(l->width, l->height);
    std::vector<PixelBox> boxes(targets.size());
    const auto level = [](std::uint8_t v) { return v > 225 ? 1 : v < 30 ? 0 : -1; };
    for (int y = 0; y < l->height; ++y)
      for (int x = 0; x < l->width; ++x) {
        const std::uint8_t* px = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(l->width) +
                                       static_cast<std::size_t>(x)) * 3];
        const int r = level(px[0]), g = level(px[1]), b = level(px[2]);
        if (r < 0 || g < 0 || b < 0) continue;
        const unsigned colour = (r ? 0xFF0000u : 0u) | (g ? 0xFF00u : 0u) | (b ? 0xFFu : 0u);
        for (std::size_t i = 0; i < targets.size(); ++i)
          if (kMarks[i] == colour) {
            PixelBox& box = boxes[i];
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
          }
      }
    return boxes;
  }
  // The button's action counted in place of its own.
  void countActs(const Button& b, std::size_t index) {
    b.w->onActivate = [this, index](Widget&) { ++acted[index]; };
  }
  // The passes of the hand's click until its action, each a step of its
  // animation later; true when it acted once.
  bool actedOnce(std::size_t index) {
    for (int i = 0; i < 8 && acted[index] == 0; ++i) {
      clock.t += kClickStepNs;
      pass();
    }
    return acted[index] == 1;
  }
  void mouseClick() {
    push(test::mouseDown(SDL_BUTTON_LEFT));
    SDL_Event up = test::mouseDown(SDL_BUTTON_LEFT);
    up.type = SDL_EVENT_MOUSE_BUTTON_UP;
    up.button.down = false;
    push(up);
  }
  // The pad's touch cursor: a touch, a swipe too short to move the hand a
  // unit, and a press of the touchpad.
  void padClick() {
    pad.touch(0.5f, 0.5f, true);
    pass();
    pad.touch(0.5001f, 0.5f, true);
    pass();
    pad.touch(0.5001f, 0.5f, false);
    pad.button(SDL_GAMEPAD_BUTTON_TOUCHPAD, true);
    pass();
    pad.button(SDL_GAMEPAD_BUTTON_TOUCHPAD, false);
  }

  // Passes until the page stays as built (the gallery's view rebuilds it
  // as its models load).
  void settle() {
    for (int i = 0, same = 0; i < 20 && same < 2; ++i) {
      const Widget* root = f().root;
      pass();
      same = f().root == root ? same + 1 : 0;
    }
  }
  // The Gallery opened from the Scenes page by its key.
  void openGallery() {
    f().screenScenes();
    push(test::keyDown(SDLK_TAB));
    pass();
    ASSERT_TRUE(p.frontend.gallery.gallery.isOpen);
    ASSERT_EQ(f().pageId, Frontend::kGallery);
  }

  // The page `open` opens at every size: the buttons at two corners and
  // the middle, found in the pixels, acts under a mouse click at its drawn
  // centre, and the last one under the pad's cursor started from the
  // mouse's place.
  template <typename Open>
  void clickEverySize(Open open) {
    for (const WindowSize size : sizes()) {
      SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
      resize(size);
      open();
      settle();
      const std::vector<Button> targets = cornersAndMiddle();
      ASSERT_GE(targets.size(), 2u) << "page " << f().pageId;
      const std::vector<PixelBox> boxes = drawnBoxes(targets);
      acted.assign(targets.size() + 1, 0);
      for (std::size_t i = 0; i < targets.size(); ++i) {
        const Button& b = targets[i];
        SCOPED_TRACE("button \"" + (b.w->text.empty() ? Frontend::label(b.w->id) : b.w->text) + "\" at units " +
                     std::to_string(b.x) + ", " + std::to_string(b.y));
        ASSERT_TRUE(boxes[i].found());
        countActs(b, i);
        moveTo(boxes[i].cx(), boxes[i].cy());
        mouseClick();
        EXPECT_TRUE(actedOnce(i)) << "the mouse";
      }
      const std::size_t last = targets.size() - 1;
      countActs(targets[last], targets.size());
      moveTo(boxes[last].cx(), boxes[last].cy());
      padClick();
      EXPECT_TRUE(actedOnce(targets.size())) << "the pad's cursor";
    }
  }
};

TEST_P(MenuWindowSizes, TheMainMenusCornerAndMiddleButtonsActWhereTheyAreDrawn) {
  clickEverySize([this] { f().screenMainMenu(); });
}

TEST_P(MenuWindowSizes, TheOptionsPagesButtonsActWhereTheyAreDrawn) {
  clickEverySize([this] { f().screenOptions(); });
}

// The name entry is a classic page in both looks; the page after it maps
// the pointer by its own place.
TEST_P(MenuWindowSizes, AfterTheNameEntryTheMainMenusButtonsActWhereTheyAreDrawn) {
  clickEverySize([this] {
    f().screenNameEntry("12345", 0);
    pass();
    ASSERT_EQ(f().pageId, Frontend::kNameEntry);
    f().screenMainMenu();
  });
}

// The Gallery as a player opens it, from the Scenes page, its model between
// the panels and, in the split layout, across the window.
TEST_P(MenuWindowSizes, TheGallerysButtonsActWhereTheyAreDrawnInBothLayouts) {
  for (const int layout : {0, 1}) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    session->setupSettings.gallerylayout = layout;
    resize({1280, 720});
    ASSERT_NO_FATAL_FAILURE(openGallery());
    clickEverySize([this] { f().screenGallery(); });
    p.frontend.gallery.gallery.close();
  }
}

// The shade the gallery's view puts under the remake page's panels meets
// the panels as drawn: the list's right edge and the legend's top.
TEST_P(MenuWindowSizes, TheGallerysPanelShadeMeetsThePanelsDrawnEdges) {
  session->setupSettings.gallerylayout = 0;
  ASSERT_NO_FATAL_FAILURE(openGallery());
  const game::Gallery& gallery = p.frontend.gallery.gallery;
  for (const WindowSize size : sizes()) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    resize(size);
    f().screenGallery();
    pass();
    if (look() == 0) {
      EXPECT_EQ(gallery.panelLeft, 0) << "the classic page has no panels";
      continue;
    }
    // A row of the list ends at its right edge; the legend's buttons start
    // at its top.
    const std::vector<Button> all = buttons();
    const auto row = std::find_if(all.begin(), all.end(),
                                  [this](const Button& b) { return b.x + b.width == f().galleryEdges[0]; });
    const auto legend =
        std::find_if(all.begin(), all.end(), [this](const Button& b) { return b.y == f().galleryEdges[2]; });
    ASSERT_TRUE(row != all.end() && legend != all.end());
    const std::vector<Button> edges = {*row, *legend};
    const std::vector<PixelBox> boxes = drawnBoxes(edges);
    // The mark's colour starts two of the canvas's pixels inside its box.
    constexpr float kEdgeSlack = 5;
    ASSERT_TRUE(boxes[0].found() && boxes[1].found());
    EXPECT_NEAR(gallery.panelLeft, boxes[0].x1 + 1, kEdgeSlack) << "the list's right edge";
    EXPECT_NEAR(gallery.panelTop, boxes[1].y0, kEdgeSlack) << "the legend's top";
  }
}

// A splash picture (the canvas drawn on the CPU) at the window's full
// height, whole: the red bands at its top and bottom show at the window's
// top and bottom rows, its white between them.
TEST_P(MenuWindowSizes, TheOpeningSplashFillsTheWindowsHeightWithNothingCropped) {
  constexpr int kW = 852, kH = 480, kBand = 24;
  std::vector<std::uint8_t> picture(std::size_t{kW} * kH * 4, 255);
  for (int y = 0; y < kH; ++y)
    if (y < kBand || y >= kH - kBand)
      for (int x = 0; x < kW; ++x) {
        std::uint8_t* px = &picture[(std::size_t(y) * kW + std::size_t(x)) * 4];
        px[1] = px[2] = 0;
      }
  for (const WindowSize size : {WindowSize{1280, 720}, WindowSize{3840, 2160}}) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    resize(size);
    f().setCustomSplash(0, picture, kW, kH);
    f().splashStart(static_cast<unsigned>(clock.t / 1'000'000), false, false);
    pass();
    ASSERT_EQ(f().splashStage, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<std::uint8_t> rgb = Renderer::readBack(l->width, l->height);
    const auto at = [&](int y) { return &rgb[(std::size_t(y) * std::size_t(l->width) + std::size_t(l->width / 2)) * 3]; };
    const auto red = [](const std::uint8_t* px) { return px[0] > 200 && px[1] < 60 && px[2] < 60; };
    const auto white = [](const std::uint8_t* px) { return px[0] > 200 && px[1] > 200 && px[2] > 200; };
    EXPECT_TRUE(red(at(1))) << "the picture's top";
    EXPECT_TRUE(red(at(l->height - 2))) << "the picture's bottom";
    EXPECT_TRUE(white(at(l->height / 2)));
    // Its band in the window's rows: a 24th of 480 scaled to the height.
    EXPECT_TRUE(white(at(l->height * (kBand + 2) / kH))) << "the band no higher than the picture's";
    f().splashStage = -1;
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, MenuWindowSizes, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Remake" : "Classic"; });

}  // namespace
}  // namespace vesk

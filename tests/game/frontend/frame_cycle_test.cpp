// The menus' frame cycle on a front end without the PC edition's pictures:
// the hand's speed and bounds, the click's four steps, the idle attract, the
// hidden codes, the splash timing, the Back widget and the picture.
#include "game/frontend/frontend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/frontend/menu_font.h"

namespace vesk::game {
namespace {

struct FrameCycle : ::testing::Test {
  Frontend fe;
  unsigned now = 1000;
  int activations = 0;
  std::vector<int> sounds;

  void SetUp() override {
    fe.menuSound = [this](int code) { sounds.push_back(code); };
  }

  // A widget of the front end's own list, linked by hand.
  Widget* widget(int kind = 0, Widget* next = nullptr, Widget* firstChild = nullptr) {
    fe.widgets.push_back(std::make_unique<Widget>());
    Widget* w = fe.widgets.back().get();
    w->kind = kind;
    w->next = next;
    w->firstChild = firstChild;
    return w;
  }
  // A page whose root covers the canvas and counts its activations.
  void clickablePage() {
    fe.root = widget();
    fe.root->onActivate = [this](Widget&) { ++activations; };
    fe.root->hit = &Frontend::hitRect;
  }
  // Whether a widget of the page shows the text.
  bool shows(const std::string& text) const {
    for (const std::unique_ptr<Widget>& w : fe.widgets)
      if (w->text == text) return true;
    return false;
  }
  void step(const FrontendInput& in, unsigned ms = 13) {
    now += ms;
    fe.update(in, now);
  }
};

FrontendInput held(bool FrontendInput::*direction) {
  FrontendInput in;
  in.*direction = true;
  return in;
}

TEST_F(FrameCycle, AHeldDirectionSpeedsTheHandUpToElevenUnitsAFrameAndStopsAtTheEdge) {
  fe.pointerX = 0;
  const FrontendInput right = held(&FrontendInput::right);
  std::vector<int> moves;
  for (int frame = 0; frame < 9; ++frame) {
    const int from = fe.pointerX;
    step(right);
    moves.push_back(fe.pointerX - from);
  }
  EXPECT_EQ(moves, (std::vector<int>{1, 1, 2, 3, 5, 7, 11, 11, 11}));
  for (int frame = 0; frame < 80; ++frame) step(right);
  EXPECT_EQ(fe.pointerX, fe.logicalWidth - 1);

  step(FrontendInput{});  // released: the next hold starts slow again
  step(held(&FrontendInput::left));
  EXPECT_EQ(fe.pointerX, fe.logicalWidth - 2);

  fe.pointerY = 3;
  for (int frame = 0; frame < 4; ++frame) step(held(&FrontendInput::up));
  EXPECT_EQ(fe.pointerY, 0);
  for (int frame = 0; frame < 80; ++frame) step(held(&FrontendInput::down));
  EXPECT_EQ(fe.pointerY, 479);
}

TEST_F(FrameCycle, TheMouseIsClampedToTheCanvasLessTheHandsMargin) {
  struct Case {
    int x, y, handX, handY;
  };
  for (const Case& c : {Case{100, 200, 100, 200}, Case{-5, -9, 0, 0}, Case{639, 479, 637, 477},
                        Case{5000, 900, 637, 477}}) {
    FrontendInput in;
    in.pointerMoved = true;
    in.pointerX = c.x;
    in.pointerY = c.y;
    step(in);
    EXPECT_EQ(fe.pointerX, c.handX) << c.x;
    EXPECT_EQ(fe.pointerY, c.handY) << c.y;
  }
  FrontendInput stale;  // a position without pointerMoved is not the mouse's
  stale.pointerX = stale.pointerY = 50;
  step(stale);
  EXPECT_EQ(fe.pointerX, 637);
}

TEST_F(FrameCycle, AClickActivatesAfterFourStepsOfTwentySixMillisecondsAndASecondClickAtOnce) {
  clickablePage();
  FrontendInput press;
  press.select = true;
  step(press, 0);
  EXPECT_EQ(activations, 0);
  std::vector<int> frames;
  for (unsigned ms :
       {13u, 13u, 26u, 25u, 1u, 26u}) {  // steps 26, 52, 78 and 104 ms after the press
    step(FrontendInput{}, ms);
    frames.push_back(fe.clickFrame);
    EXPECT_EQ(activations, 0) << now;
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 2, 3, 0})) << "the hand shows frames 0 to 3, then 0";
  EXPECT_EQ(fe.clickState, 5);
  step(FrontendInput{}, 1);
  EXPECT_EQ(activations, 1) << "on the pointer frame after the last step";
  EXPECT_EQ(fe.clickState, 0);
  EXPECT_EQ(sounds, (std::vector<int>{28})) << "the click's sound, once";

  step(press, 0);
  step(FrontendInput{}, 30);
  step(press, 1);
  EXPECT_EQ(activations, 2) << "a press during the animation activates at once";
  EXPECT_EQ(fe.clickState, 4) << "and starts the animation again";
}

TEST_F(FrameCycle, TheHandStaysStillWhileItClicks) {
  clickablePage();
  fe.pointerX = 100;
  FrontendInput in = held(&FrontendInput::right);
  in.select = true;
  step(in);
  EXPECT_EQ(fe.pointerX, 101) << "the press's own frame still moves";
  in.select = false;
  in.pointerMoved = true;
  in.pointerX = 300;
  step(in);
  EXPECT_EQ(fe.pointerX, 101);
}

TEST_F(FrameCycle, TheUntouchedClassicMainMenuAsksForTheAttract) {
  struct Case {
    const char* what;
    int page, style;
    bool cheat;
    unsigned after;  // ms untouched before attractWanted, 0 never
  };
  const Case cases[] = {
      {"classic main menu", Frontend::kMainMenu, 0, false, 30000},
      {"with the Cheat entry", Frontend::kMainMenu, 0, true, 10000},
      {"remake style", Frontend::kMainMenu, 1, false, 0},
      {"another page", Frontend::kOptions, 0, false, 0},
  };
  for (const Case& c : cases) {
    Frontend f;
    f.pageId = c.page;
    f.style = c.style;
    f.cheatShown = c.cheat;
    f.update(FrontendInput{}, 5000);  // the idle time starts at the first frame
    const unsigned limit = c.after ? c.after : 60000;
    f.update(FrontendInput{}, 5000 + limit - 1);
    EXPECT_FALSE(f.attractWanted) << c.what;
    f.update(FrontendInput{}, 5000 + limit);
    EXPECT_EQ(f.attractWanted, c.after != 0) << c.what;
  }

  fe.pageId = Frontend::kMainMenu;
  step(FrontendInput{}, 0);
  step(FrontendInput{}, 20000);
  step(held(&FrontendInput::down), 1);  // the hand moves: the idle time starts again
  step(FrontendInput{}, 29999);
  EXPECT_FALSE(fe.attractWanted);
  step(FrontendInput{}, 1);
  EXPECT_TRUE(fe.attractWanted);
}

TEST_F(FrameCycle, TheFadedRemakeMainMenuIsOnlyWokenByInput) {
  clickablePage();
  fe.pageLook = 2;
  fe.pageId = Frontend::kMainMenu;
  step(FrontendInput{}, 0);  // held by the page's first frame: the idle time starts
  for (int frame = 0; frame < 49; ++frame) step(FrontendInput{}, 100);
  EXPECT_FLOAT_EQ(fe.fade, 0) << "5 s of idle before the fade";
  step(FrontendInput{}, 400);
  EXPECT_FLOAT_EQ(fe.fade, 100.0f / 600) << "a frame counts at most 100 ms";
  for (int frame = 0; frame < 10; ++frame) step(FrontendInput{}, 100);
  EXPECT_FLOAT_EQ(fe.fade, 1);
  EXPECT_FLOAT_EQ(fe.fadeEased, 1);

  FrontendInput press;
  press.select = true;
  step(press);
  EXPECT_FLOAT_EQ(fe.fade, 0);
  EXPECT_EQ(fe.clickState, 0) << "the press only woke the menu";
  step(press);
  EXPECT_EQ(fe.clickState, 4);
}

// A scripted run's idle times count frames at 60 a second: frames of half a
// second fade the remake main menu and bring the classic one's attract at
// the frames that frames of 16 ms do, not after a tenth of them.
TEST_F(FrameCycle, AScriptedRunsIdleFadeAndAttractCountFramesNotTheClock) {
  const struct {
    const char* what;
    int look;
    int frames;  // the first frame that fades the menu or asks for the attract
  } cases[] = {
      {"the remake main menu's fade", 2, 301},  // 5 s after the first frame
      {"the classic main menu's attract", 1, 1801},  // 30 s after it
  };
  for (const auto& c : cases)
    for (const unsigned frameMs : {16u, 500u}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", frames of " << frameMs << " ms");
      Frontend f;
      f.timeByFrames = true;
      f.pageLook = c.look;
      f.pageId = Frontend::kMainMenu;
      int first = 0;
      for (int frame = 1; frame <= 2000 && first == 0; ++frame) {
        f.update(FrontendInput{}, 1000 + static_cast<unsigned>(frame) * frameMs);
        if (f.fade > 0 || f.attractWanted) first = frame;
      }
      EXPECT_EQ(first, c.frames);
    }
}

TEST_F(FrameCycle, TheCodesUnhideEntriesOnlyWhenTypedWithControlHeld) {
  auto type = [this](const char* letters, bool ctrl) {
    FrontendInput in;
    in.letters = letters;
    in.ctrlHeld = ctrl;
    step(in);
  };
  type("PLONKVET", false);
  EXPECT_FALSE(fe.cheatShown);
  EXPECT_STREQ(fe.codeWindow, "00000000");

  type("PLONK", true);
  EXPECT_STREQ(fe.codeWindow, "000PLONK");
  type("", false);  // Control released for a frame
  type("VET", true);
  EXPECT_FALSE(fe.cheatShown);

  fe.mainGroup = 3;
  fe.pageId = Frontend::kQuit;
  type("PLOXPLONK", true);  // a wrong letter, then the whole code
  type("", true);
  type("VETQUI", true);
  EXPECT_TRUE(fe.cheatShown);
  EXPECT_FALSE(fe.creatureTestShown) << "the rest of the frame's letters are ignored";
  EXPECT_STREQ(fe.codeWindow, "00000000");
  EXPECT_EQ(fe.mainGroup, 0);
  EXPECT_EQ(fe.pageId, Frontend::kMainMenu) << "the main menu is built again";
  EXPECT_TRUE(shows("Cheat"));

  type("QUILTPAN", true);
  EXPECT_TRUE(fe.creatureTestShown);
  type("PLONKVET", true);
  EXPECT_FALSE(fe.cheatShown) << "typed again it hides the entries";
  EXPECT_FALSE(shows("Cheat"));
  EXPECT_TRUE(fe.creatureTestShown);
}

TEST_F(FrameCycle, ASplashTakesNoInputButAKeyThatMovesItOn) {
  clickablePage();
  Widget* back = fe.root;
  back->kind = 1;
  fe.splashStart(now, false, false);
  EXPECT_EQ(fe.splashStage, 0);
  EXPECT_EQ(fe.splashSprite, 161);

  FrontendInput busy = held(&FrontendInput::right);
  busy.select = busy.back = true;
  busy.ctrlHeld = true;
  busy.letters = "PLONKVET";
  busy.fromPad = true;
  busy.padStyle = 6;
  const int x = fe.pointerX;
  step(busy, 3000);
  EXPECT_EQ(fe.splashStage, 0) << "3000 ms are not yet more than 3000";
  busy.anyPress = true;
  step(busy, 1);
  EXPECT_EQ(fe.splashStage, 1);
  EXPECT_EQ(fe.splashSprite, 170);
  EXPECT_EQ(fe.splashStartTime, now);
  EXPECT_EQ(fe.pointerX, x);
  EXPECT_EQ(fe.clickState, 0);
  EXPECT_EQ(activations, 0);
  EXPECT_FALSE(fe.cheatShown);
  EXPECT_STREQ(fe.codeWindow, "00000000");
  EXPECT_EQ(fe.promptMode, 0) << "the pad's input does not switch the prompts";
  EXPECT_EQ(fe.promptStyle, 0);

  step(FrontendInput{}, 5000);
  EXPECT_EQ(fe.splashStage, 1);
  step(FrontendInput{}, 1);
  EXPECT_EQ(fe.splashStage, -1);

  // Only with pictures: without a custom second picture stage 0 ends it all.
  fe.splashStart(now, false, true);
  step(FrontendInput{}, 3001);
  EXPECT_EQ(fe.splashStage, -1);
  fe.setCustomSplash(1, std::vector<std::uint8_t>(16, 255), 2, 2);
  fe.splashStart(now, false, true);
  step(FrontendInput{}, 3001);
  EXPECT_EQ(fe.splashStage, 1);

  fe.splashStart(now, true, false);
  EXPECT_EQ(fe.splashSprite, 170);
  EXPECT_EQ(fe.updateCount, 6) << "every frame counts";
}

TEST_F(FrameCycle, EscapeFindsTheFirstBackWidgetWithACallbackDepthFirst) {
  std::vector<std::string> calls;
  auto named = [&calls](const char* name) {
    return [&calls, name](Widget&) { calls.emplace_back(name); };
  };
  // root → A (Back, no callback), B → (C (Back), D), E (Back)
  Widget* e = widget(1);
  Widget* d = widget(1);
  Widget* c = widget(1, d);
  Widget* b = widget(0, e, c);
  Widget* a = widget(1, b);
  fe.root = widget(0, nullptr, a);
  b->onActivate = named("B");
  c->onActivate = named("C");
  d->onActivate = named("D");
  e->onActivate = named("E");
  fe.escapeKey();
  EXPECT_EQ(calls, (std::vector<std::string>{"C"}));

  c->kind = 0;
  fe.escapeKey();
  EXPECT_EQ(calls.back(), "D") << "a child before its parent's next sibling";
  d->onActivate = nullptr;
  fe.escapeKey();
  EXPECT_EQ(calls.back(), "E");

  // Back from the frame: the page it opens ends the frame.
  e->onActivate = [this](Widget&) { fe.pageId = Frontend::kQuit; };
  FrontendInput in = held(&FrontendInput::right);
  in.back = true;
  const int x = fe.pointerX;
  step(in);
  EXPECT_EQ(fe.pageId, Frontend::kQuit);
  EXPECT_EQ(fe.pointerX, x) << "nothing else happened in that frame";

  fe.root = nullptr;
  fe.escapeKey();  // no page: nothing
  EXPECT_EQ(calls.size(), 3u);
}

// Back on a remake page plays the navigation cue and counts it as every
// other cue of the remake look; a classic page plays nothing of its own.
TEST_F(FrameCycle, BackOnARemakePageIsCountedAmongTheNavigationCues) {
  int backs = 0;
  fe.root = widget(1);
  fe.root->onActivate = [&backs](Widget&) { ++backs; };
  FrontendInput back;
  back.back = true;
  for (const int look : {1, 2}) {
    sounds.clear();
    fe.cueCount = 0;
    fe.pageLook = look;
    step(back);
    EXPECT_EQ(backs, look) << look;
    EXPECT_EQ(sounds, look == 2 ? std::vector<int>{28} : std::vector<int>{}) << look;
    EXPECT_EQ(fe.cueCount, look == 2 ? 1 : 0) << look;
  }
}

TEST_F(FrameCycle, TheFrameWalksForHoverThenDraws) {
  fe.root = widget();
  fe.root->help = "the page";
  fe.pointerX = fe.pointerY = 10;
  std::vector<std::uint8_t> picture;
  fe.frame(picture);
  EXPECT_EQ(fe.hoverHelp, "the page");
  fe.pointerX = 700;  // off the page
  fe.frame(picture);
  EXPECT_EQ(fe.hoverHelp, "");
}

std::vector<std::uint8_t> rgba(int w, int h, std::uint32_t abgr) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < out.size(); i += 4) std::memcpy(&out[i], &abgr, 4);
  return out;
}
const std::uint8_t* pixel(const std::vector<std::uint8_t>& picture, int width, int x, int y) {
  return &picture[(static_cast<std::size_t>(y) * width + x) * 4];
}

TEST_F(FrameCycle, ThePictureIsOpaqueButWhereTheViewShowsThrough) {
  struct Case {
    const char* what;
    int style, page;
    bool opaqueGallery, noMenu;
    int alpha;
  };
  const Case cases[] = {
      {"classic main menu", 0, Frontend::kMainMenu, false, false, 255},
      {"classic Scenes, classic style", 0, Frontend::kScenes, false, false, 255},
      {"classic Scenes, remake style", 1, Frontend::kScenes, false, false, 0},
      {"classic Gallery, remake style", 1, Frontend::kGallery, false, false, 0},
      {"opaque Gallery", 1, Frontend::kGallery, true, false, 255},
      {"Gallery without its menu", 1, Frontend::kGallery, false, true, 255},
      {"Options, remake style", 1, Frontend::kOptions, false, false, 255},
  };
  for (const Case& c : cases) {
    Frontend f;
    f.style = c.style;
    f.pageId = c.page;
    f.galleryOpaque = c.opaqueGallery;
    f.galleryNoMenu = c.noMenu;
    f.handHidden = true;
    std::vector<std::uint8_t> picture(17, 99);
    f.render(picture);
    ASSERT_EQ(picture.size(), 640u * 480 * 4) << c.what;
    bool uniform = true;
    for (std::size_t i = 3; i < picture.size(); i += 4) uniform = uniform && picture[i] == c.alpha;
    EXPECT_TRUE(uniform) << c.what;
    EXPECT_EQ(pixel(picture, 640, 320, 240)[0], 0) << c.what << ": cleared";
    EXPECT_EQ(f.canvas, nullptr);
  }
}

TEST_F(FrameCycle, AClassicSplashDrawsItsTitlePictureCentredAndClipped) {
  fe.titleSprites.addImage(161, 4, 2, rgba(4, 2, 0xFF0000FFu));      // red
  fe.titleSprites.addImage(170, 700, 1, rgba(700, 1, 0xFF00FF00u));  // green, wider than the page
  fe.logicalWidth = 700;  // 30 units on either side of the 640 of the pictures
  fe.style = 1;
  fe.pageId = Frontend::kScenes;  // a splash is opaque even over a see-through page
  fe.splashStart(now, false, false);
  std::vector<std::uint8_t> picture;
  fe.render(picture);
  ASSERT_EQ(picture.size(), 700u * 480 * 4);
  EXPECT_EQ(fe.canvasPixelsW(), 700);
  const std::uint8_t red[4] = {255, 0, 0, 255}, clear[4] = {0, 0, 0, 255};
  EXPECT_EQ(std::memcmp(pixel(picture, 700, 30, 0), red, 4), 0);
  EXPECT_EQ(std::memcmp(pixel(picture, 700, 33, 1), red, 4), 0);
  EXPECT_EQ(std::memcmp(pixel(picture, 700, 29, 0), clear, 4), 0);
  EXPECT_EQ(std::memcmp(pixel(picture, 700, 34, 0), clear, 4), 0);
  EXPECT_EQ(std::memcmp(pixel(picture, 700, 30, 2), clear, 4), 0);

  fe.splashStart(now, true, false);
  fe.render(picture);
  EXPECT_EQ(pixel(picture, 700, 30, 0)[1], 255);
  EXPECT_EQ(pixel(picture, 700, 699, 0)[1], 255) << "up to the canvas's edge";
  EXPECT_EQ(pixel(picture, 700, 29, 0)[1], 0);
}

// Whether any pixel of the box (right and bottom exclusive) has colour.
bool inked(const std::vector<std::uint8_t>& picture, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (const std::uint8_t* p = pixel(picture, 640, x, y); p[0] || p[1] || p[2]) return true;
  return false;
}

TEST_F(FrameCycle, ThePageIsDrawnWithItsHelpItsHintAndTheHandOnTop) {
  test::MenuFont font{fe};
  fe.pageId = Frontend::kMainMenu;
  fe.root = widget();
  fe.root->help = "Start";
  fe.pointerX = 300;
  fe.pointerY = 100;
  std::vector<std::uint8_t> picture;
  fe.frame(picture);
  EXPECT_TRUE(inked(picture, 300, 100, 300 + test::MenuFont::kHandW, 100 + test::MenuFont::kHandH))
      << "hand";
  EXPECT_TRUE(inked(picture, 0, 450, 640, 462)) << "help line above the hint";
  EXPECT_TRUE(inked(picture, 0, 469, 640, 480)) << "hint";
  EXPECT_FALSE(inked(picture, 0, 0, 640, 100)) << "nothing else";

  fe.handHidden = true;
  fe.frame(picture);
  EXPECT_FALSE(inked(picture, 300, 100, 320, 120)) << "a hidden hand";
  EXPECT_TRUE(inked(picture, 0, 469, 640, 480));

  // The Gallery without its menu shows the tree alone.
  fe.handHidden = false;
  fe.pageId = Frontend::kGallery;
  fe.galleryNoMenu = true;
  fe.frame(picture);
  EXPECT_FALSE(inked(picture, 0, 0, 640, 480));
}

}  // namespace
}  // namespace vesk::game

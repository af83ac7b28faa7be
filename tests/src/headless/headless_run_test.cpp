// A headless run after its start: the frames run by the runner, the offscreen
// renderer of --render with its timed frames, the result lines and the
// boundary report's command line. The runner and the view are doubles; the
// game is a real runtime on synthetic regions, drawn into a real GL context.
#include "src/headless/headless_run.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/free_cam.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "port/mem.h"
#include "render/fullscreen.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/headless/clip_encoder.h"
#include "src/start/world_choices.h"
#include "src/game_screen/layout_reports.h"
#include "src/headless/perf_lines.h"
#include "src/loop/loop_hooks.h"
#include "src/headless/render_run.h"
#include "src/start/session.h"
#include "tests/src/background_worlds.h"
#include "tests/src/entry_fixture.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/headless_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/fresh_process.h"
#include "tests/support/gl_context.h"
#include "tests/support/hud_board.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/quest_layout.h"
#include "tests/support/run_tool.h"

namespace {

using vesk::test::SilentAudio;
using vesk::test::TempDir;

// What the GL reads of one offscreen frame: the single pixel read back
// after the frame's picture was drawn.
struct ReadCounter {
  static inline int onePixel = 0, afterDraw = 0;
  static inline bool drawn = false;
  static inline PFNGLREADPIXELSPROC real = nullptr;
  static void APIENTRY readPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) {
    if (w == 1 && h == 1) {
      ++onePixel;
      if (drawn) ++afterDraw;
      drawn = false;
    }
    real(x, y, w, h, f, t, p);
  }
};

struct HeadlessRunTest : vesk::test::HeadlessFixture {
  vesk::SessionHooks sessionHooks;
  vesk::LoopHooks loop;
  vesk::HeadlessHooks headless;
  long long framesGiven = -1;
  std::vector<std::array<int, 3>> colours;  // the framebuffer's pixel after each frame

  static void SetUpTestSuite() { vesk::test::pinMesa(); }

  HeadlessRunTest() {
    vesk::gPerf = {};  // each run's series alone
    // The runner: each frame one game frame and, offscreen, one frame drawn.
    headless.runHeadless = [this](const vesk::HeadlessRun& r) {
      framesGiven = r.frames;
      for (long long i = 0; i < r.frames; ++i) {
        ++r.host.runtime->frameNumber;
        if (vesk::gRenderFrame) {
          vesk::gRenderFrame(*r.host.runtime);
          std::uint8_t px[4];
          gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
          colours.push_back({px[0], px[1], px[2]});
        }
      }
      return 0;
    };
    // The view: a picture of the frame's number in red.
    headless.prepareView = [](vesk::RenderRun& rr, vesk::Startup&, int, std::string&) {
      rr.draw = [](const vesk::game::Runtime& rt, int, int) {
        gl::ClearColor(static_cast<float>(rt.frameNumber % 256) / 255.0f, 0, 1, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        ReadCounter::drawn = true;
        return vesk::DrawnFrame{static_cast<std::uint32_t>(rt.frameNumber % 7), 3,
                                static_cast<std::uint32_t>(rt.frameNumber % 3)};
      };
      return true;
    };
  }
  int run(const std::vector<std::string>& args) {
    const std::vector<std::string> full = settleRun(args);
    vesk::Session w(sessionHooks);
    return vesk::headlessRun(*s, w, loop, headless, full);
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

TEST_F(HeadlessRunTest, ARenderRunDrawsEachFrameOffscreenAndReportsItsTimes) {
  ReadCounter::real = gl::ReadPixels;
  ReadCounter::onePixel = ReadCounter::afterDraw = 0;
  // gl::ReadPixels is loaded with the offscreen context; the counter goes
  // in once it is.
  std::string driver;
  headless.prepareView = [inner = headless.prepareView, &driver](vesk::RenderRun& rr, vesk::Startup& st, int c,
                                                                 std::string& e) {
    driver = std::string(reinterpret_cast<const char*>(gl::GetString(GL_RENDERER))) + ", " +
             reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    ReadCounter::real = gl::ReadPixels;
    gl::ReadPixels = ReadCounter::readPixels;
    return inner(rr, st, c, e);
  };
  EXPECT_EQ(run({"--frames", "100", "--render"}), 0) << text(err);
  gl::ReadPixels = ReadCounter::real;

  EXPECT_EQ(framesGiven, 100);
  // Slow frames print their lines as the machine's speed has them.
  std::vector<std::string> got;
  for (const std::string& line : lines(text(out)))
    if (!line.starts_with("render: slow frame ")) got.push_back(line);
  ASSERT_GE(got.size(), 6u) << text(out);
  EXPECT_TRUE(got[0].starts_with("start: regions ")) << got[0];
  EXPECT_EQ(got[1], "render: " + driver + ", 992x768 offscreen");
  EXPECT_TRUE(got[2].starts_with("render: view ready in ") && got[2].ends_with(" ms (memory=unknown)")) << got[2];
  EXPECT_TRUE(got[3].starts_with("RENDER: frames=100 ms_mean=")) << got[3];
  EXPECT_NE(got[3].find(" calls_max=6 calls_max_at=5 drawlist_max=3 gl_errors=0 "), std::string::npos) << got[3];
  EXPECT_EQ(got[4], "MEMORY: memory=unknown");
  EXPECT_TRUE(got[5].starts_with("PERF: logic -; sound -; under mean ")) << got[5];
  EXPECT_NE(got[5].find("; view mean "), std::string::npos) << got[5];
  EXPECT_NE(got[5].find("; hud mean "), std::string::npos) << got[5];
  EXPECT_NE(got[5].find("; gpu_wait mean "), std::string::npos) << got[5];
  EXPECT_TRUE(got[5].ends_with("; gl_state_calls mean 1.000 p99 2.000 max 2.00")) << got[5];

  // Every frame read one pixel back after its picture, before its time was
  // taken; the framebuffer held each frame's own picture.
  EXPECT_EQ(ReadCounter::afterDraw, 100);
  ASSERT_EQ(colours.size(), 100u);
  EXPECT_EQ(colours[41], (std::array<int, 3>{42, 0, 255}));
  EXPECT_FALSE(vesk::gRenderFrame) << "the frame hook ends with the run";
}

TEST_F(HeadlessRunTest, TheHudDrawsOverEachOffscreenFrameAndTheRunsViewAnswersTheGame) {
  std::vector<std::string> seen;
  headless.photoRender = [&](vesk::RenderRun& rr, vesk::game::Runtime&, int w, int h) {
    seen.push_back("photo " + std::to_string(w) + "x" + std::to_string(h) + " of " + std::to_string(rr.width));
  };
  std::array<std::uint8_t, 4> plain{}, bar{}, middle{};
  headless.runHeadless = [&](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    EXPECT_TRUE(rt.pcModelDrawable && !rt.pcModelDrawable(0x10)) << "a run without a game view has no model";
    EXPECT_TRUE(rt.ragdollWalls && rt.ragdollWalls() == nullptr) << "and no walls";
    vesk::gViewTick(rt);
    vesk::gPhotoRender(rt, 320, 240);
    rt.frameNumber = 1;
    vesk::gRenderFrame(rt);
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, plain.data());
    rt.letterbox = 96;  // a cut-scene's bars, a quarter of the height each
    vesk::gRenderFrame(rt);
    gl::ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar.data());
    gl::ReadPixels(496, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle.data());
    return 0;
  };
  EXPECT_EQ(run({"--frames", "2", "--render"}), 0) << text(err);
  EXPECT_EQ(plain, (std::array<std::uint8_t, 4>{1, 0, 255, 255})) << "the view's picture";
  EXPECT_EQ(bar, (std::array<std::uint8_t, 4>{0, 0, 0, 255})) << "the HUD's bar over it";
  EXPECT_EQ(middle, (std::array<std::uint8_t, 4>{1, 0, 255, 255})) << "between the bars";
  EXPECT_EQ(seen, (std::vector<std::string>{"photo 320x240 of 992"}));
  const vesk::game::Runtime& rt = *s->boot.host.runtime;
  EXPECT_FALSE(rt.pcModelDrawable || rt.ragdollWalls) << "unbound with the run";
  EXPECT_FALSE(vesk::gPhotoRender || vesk::gViewTick);
}

// A PNG file as libpng reads it: its size, colour type and the first
// pixel; false when it does not read.
struct PngFile {
  int width = 0, height = 0, colourType = -1;
  std::array<int, 3> first{};
  std::vector<std::uint8_t> rgb;  // rows top first
};
bool readPng(const std::string& path, PngFile& f) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  f.width = static_cast<int>(image.width);
  f.height = static_cast<int>(image.height);
  f.colourType = static_cast<int>(image.format);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  f.first = {rgb[0], rgb[1], rgb[2]};
  f.rgb = std::move(rgb);
  return true;
}

TEST_F(HeadlessRunTest, ShotFramesAreWrittenAsPicturesOfTheFrame) {
  struct Case {
    const char* shotEvery;  // null: unset
    std::vector<std::string> args;
    std::vector<std::uint64_t> shots;
  };
  const std::vector<Case> cases = {
      {nullptr, {"--shot-at", "3", "--shot-at", "3", "--shot-at", "9"}, {3}},  // given twice: once
      {"2", {"--shot-at", "3"}, {2, 3, 4}},
      {"0", {}, {1, 2, 3, 4, 5}},
      {"-4", {}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shotEvery ? c.shotEvery : "unset");
    clearStreams();
    vesk::gPerf = {};
    if (c.shotEvery)
      setenv("VESK_SHOT_EVERY", c.shotEvery, 1);
    else
      unsetenv("VESK_SHOT_EVERY");
    const std::string folder = (root.path() / "shots" / (c.shotEvery ? c.shotEvery : "unset")).string();
    std::vector<std::string> args = {"--frames", "5", "--render", "--size", "64x48", "--shot-dir", folder};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(run(args), 0) << text(err);
    std::vector<std::string> expected;
    for (const std::uint64_t f : c.shots) {
      const std::string path = folder + "/render_f" + std::to_string(f) + ".png";
      expected.push_back("render: screenshot " + path);
      PngFile png;
      ASSERT_TRUE(readPng(path, png)) << path;
      EXPECT_EQ(png.width, 64);
      EXPECT_EQ(png.height, 48);
      EXPECT_EQ(png.colourType, PNG_FORMAT_RGB) << "3 bytes a pixel";
      // The view's picture of the frame: its number in red.
      EXPECT_EQ(png.first, (std::array<int, 3>{static_cast<int>(f), 0, 255})) << path;
    }
    std::vector<std::string> shots;
    for (const std::string& line : lines(text(out)))
      if (line.starts_with("render: screenshot ")) shots.push_back(line);
    EXPECT_EQ(shots, expected);
  }
  unsetenv("VESK_SHOT_EVERY");
}

// A trailer run (--trailer) over the game view of the synthetic set: its
// pictures show the world alone, without the HUD, its sights or the held
// weapons; the same frame outside trailer mode shows them.
TEST_F(HeadlessRunTest, ATrailerRunsPicturesShowTheWorldWithoutTheHudOrTheHeldWeapons) {
  using vesk::port::A;
  vesk::RenderRun* render = nullptr;
  headless.prepareView = [&render](vesk::RenderRun& rr, vesk::Startup& st, int chapter, std::string& error) {
    render = &rr;
    return vesk::offscreenView(rr, st, chapter, error);
  };
  bool trailer = false;
  std::vector<std::uint8_t> worldOnly, withHud;
  std::size_t trailerModels = 99, plainModels = 0;
  headless.runHeadless = [&](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    trailer = rt.trailerMode;
    // Play, no cut scene: seat 1 in the game with its gun in the middle of
    // the screen, and a weapon of the shop in the hands.
    rt.mem.set16(A::kMode, 4);
    rt.mem.set32(A::kSubMode, 0);
    rt.mem.set8(A::kLetterboxTarget, 2);
    rt.letterbox = 0;
    rt.mem.set32(rt.seat_record(0), 5);
    rt.gunInput[0] = {1, 0, 0, 0, 0};
    rt.weapons.active = true;
    rt.weapons.shopItems = {{0x10, 0, 0, 1.0f}};
    rt.frameNumber = 1;  // the shot frame
    vesk::gRenderFrame(rt);
    trailerModels = render->view->overlayModels.size();
    rt.frameNumber = 2;
    // The world alone: the same frame drawn with no HUD at all.
    std::unique_ptr<vesk::game::Hud> hud = std::move(render->hud);
    vesk::gRenderFrame(rt);
    worldOnly = vesk::Renderer::readBack(render->width, render->height);
    render->hud = std::move(hud);
    rt.trailerMode = false;
    vesk::gRenderFrame(rt);
    withHud = vesk::Renderer::readBack(render->width, render->height);
    plainModels = render->view->overlayModels.size();
    return 0;
  };
  const std::string folder = (root.path() / "shots").string();
  ASSERT_EQ(run({"--frames", "1", "--render", "--trailer", "--size", "160x120", "--shot-at", "1", "--shot-dir",
                 folder}),
            0)
      << text(err);
  EXPECT_TRUE(trailer) << "--trailer reaches the booted game";
  PngFile png;
  ASSERT_TRUE(readPng(folder + "/render_f1.png", png));
  ASSERT_EQ(worldOnly.size(), 160u * 120 * 3);
  EXPECT_TRUE(png.rgb == worldOnly) << "the trailer's picture is the world alone";
  EXPECT_EQ(trailerModels, 0u) << "no held weapon";
  EXPECT_NE(withHud, worldOnly) << "outside trailer mode the HUD shows";
  EXPECT_EQ(plainModels, 1u) << "and the held weapon";
}

// VESK_SHOT_MODES redraws a shot frame's world in both depth modes before
// the screenshot is read, so the screenshot is the last of those redraws
// (the arcade sort's world, without the HUD); without it the screenshot is
// the frame as drawn, its HUD (a pause box) over the world.
TEST_F(HeadlessRunTest, WithTheDepthModePicturesTheScreenshotIsTheirLastRedraw) {
  vesk::RenderRun* render = nullptr;
  headless.prepareView = [&render](vesk::RenderRun& rr, vesk::Startup& st, int chapter, std::string& error) {
    render = &rr;
    return vesk::offscreenView(rr, st, chapter, error);
  };
  headless.runHeadless = [&render](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    render->hud->pauseSel = 0;
    render->hud->pauseLines = {"PAUSED", "Continue", "Exit"};
    rt.frameNumber = 1;  // the shot frame
    vesk::gRenderFrame(rt);
    return 0;
  };
  std::map<std::string, PngFile> shots;
  for (const char* modes : {"", "1"}) {
    SCOPED_TRACE(*modes ? "depth modes" : "plain");
    clearStreams();
    vesk::gPerf = {};
    setenv("VESK_SHOT_MODES", modes, 1);
    const std::string folder = (root.path() / (*modes ? "modes" : "plain")).string();
    EXPECT_EQ(run({"--frames", "1", "--render", "--size", "160x120", "--shot-at", "1", "--shot-dir", folder}), 0)
        << text(err);
    for (const char* name : {"render_f1.png", "render_f1_sort.png", "render_f1_buffer.png"})
      if (std::filesystem::exists(folder + "/" + name)) {
        ASSERT_TRUE(readPng(folder + "/" + name, shots[(*modes ? "modes/" : "plain/") + std::string(name)]));
      }
  }
  unsetenv("VESK_SHOT_MODES");
  ASSERT_EQ(shots.size(), 4u) << "the plain run writes the screenshot alone";
  EXPECT_TRUE(shots["modes/render_f1.png"].rgb == shots["modes/render_f1_sort.png"].rgb)
      << "the screenshot is the last redraw";
  EXPECT_FALSE(shots["plain/render_f1.png"].rgb == shots["modes/render_f1_sort.png"].rgb)
      << "the frame as drawn shows its HUD";
}

// A headset's scene that draws the game view's world in its frame, as the
// headset's eyes draw it through the view's renderer.
struct ViewDrawingVr final : vesk::VrScene {
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return false; }
  void gameFrame(const vesk::VrGameFrame& g) override {
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    g.view->draw(*g.runtime, g.width, g.height, nullptr, 1.0f);
  }
};

// The figures of a frame drawn by the game view of a world of two boxes,
// flat or in the headset: its draw calls apart from its GL state calls (in
// the record and in the headset's budget alike), and the draw list the
// runtime handed the view.
TEST_F(HeadlessRunTest, TheRenderFiguresCountTheViewsDrawCallsAndTheGamesDrawList) {
  const vesk::test::QuestLayout menus(vesk::game::menuQuest);  // the simulation turns the Quest menus on
  vesk::RenderRun* render = nullptr;
  headless.prepareView = [&render](vesk::RenderRun& rr, vesk::Startup& st, int chapter, std::string& error) {
    render = &rr;
    return vesk::offscreenView(rr, st, chapter, error) &&
           rr.view->finish(vesk::game::GameView::prepare(st.run.regions, "", "", chapter, "", 0, false, {}, false,
                                                        vesk::test::twoBoxArcade()),
                           error);
  };
  std::uint64_t draws = 0, states = 0;
  std::size_t listed = 0, viewItems = 0;
  headless.runHeadless = [&](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    rt.drawModels.resize(5);
    const vesk::Renderer& gl = render->view->renderer;
    const std::uint64_t draws0 = gl.drawCalls, states0 = gl.stateCalls;
    rt.frameNumber = 1;
    vesk::gRenderFrame(rt);
    draws = gl.drawCalls - draws0;
    states = gl.stateCalls - states0;
    listed = rt.drawModels.size();
    viewItems = render->view->frameItems.size();
    return 0;
  };
  for (const bool headset : {false, true}) {
    SCOPED_TRACE(headset ? "in the headset" : "flat");
    sessionHooks.vr = [headset](const vesk::VrStart&) -> std::unique_ptr<vesk::VrScene> {
      if (!headset) return nullptr;
      return std::make_unique<ViewDrawingVr>();
    };
    clearStreams();
    vesk::gPerf = {};
    vesk::gQuestBudget.clear();
    ASSERT_EQ(run({"--frames", "1", "--render", "--quest-sim", "--size", "160x120"}), 0) << text(err);
    ASSERT_GT(draws, 0u) << "the frame draws the boxes";
    ASSERT_GT(states, 0u) << "the frame sets GL state";
    ASSERT_NE(viewItems, listed) << "the view's own items are another count";
    EXPECT_NE(text(out).find(" calls_max=" + std::to_string(draws) + " calls_max_at=0 drawlist_max=5 "),
              std::string::npos)
        << text(out);
    ASSERT_EQ(vesk::gQuestBudget.size(), 1u);
    EXPECT_EQ(vesk::gQuestBudget[0].drawCalls, draws);
    EXPECT_EQ(vesk::gQuestBudget[0].stateCalls, states);
    ASSERT_FALSE(vesk::gPerf.glStateCalls.empty());
    EXPECT_EQ(vesk::gPerf.glStateCalls.back(), states);
  }
  vesk::gQuestBudget.clear();
}

// A shot of a frame whose 2D layers lie under the world: the layers show
// in the picture under the run's view, which clears its depth alone.
// With the arcade models the HUD still draws the PC edition's sprites of
// the run's PC folder: the boss clock's red digits across the bottom.
TEST_F(HeadlessRunTest, AnArcadeModelRendersHudHasThePcFoldersSprites) {
  vesk::test::MenuPcFiles pc;
  for (int n = 172; n <= 182; ++n) pc.sprite(n, 8, 10, 1);  // the clock's digits and colon
  for (int n : {0x45E, 0x45F}) pc.sprite(n, 8, 8, 1);         // the two the HUD checks for
  pc.write();
  int red = 0;
  headless.runHeadless = [&](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    rt.bossMode.clockShown = true;
    rt.bossMode.totalMs = 61'234.5;
    rt.frameNumber = 1;
    vesk::gRenderFrame(rt);
    // The clock's row, 445 from the top of the 640 x 480 picture.
    std::vector<std::uint8_t> row(640 * 4);
    gl::ReadPixels(0, 480 - 1 - 445, 640, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    for (std::size_t i = 0; i < row.size(); i += 4) red += row[i] > 200 && row[i + 2] < 50 ? 1 : 0;
    return 0;
  };
  ASSERT_EQ(run({"--frames", "1", "--render", "--size", "640x480", "--pc", pc.dir}), 0) << text(err);
  EXPECT_EQ(s->settings.models, 0) << "the arcade models";
  EXPECT_GT(red, 40) << "the clock's digits";
}

TEST_F(HeadlessRunTest, AShotShowsTheLayersUnderTheWorld) {
  headless.prepareView = [](vesk::RenderRun& rr, vesk::Startup& st, int chapter, std::string& error) {
    return vesk::offscreenView(rr, st, chapter, error);
  };
  headless.runHeadless = [](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    // A red block over the picture's left half.
    vesk::test::underWorldBlock(rt.mem, 0, 0, 31, 48, 0x001F);
    rt.frameNumber = 1;  // the shot frame
    vesk::gRenderFrame(rt);
    return 0;
  };
  const std::string folder = (root.path() / "shots").string();
  ASSERT_EQ(run({"--frames", "1", "--render", "--size", "496x384", "--shot-at", "1", "--shot-dir", folder}), 0)
      << text(err);
  PngFile png;
  ASSERT_TRUE(readPng(folder + "/render_f1.png", png));
  ASSERT_EQ(png.rgb.size(), 496u * 384 * 3);
  const auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 496 + static_cast<std::size_t>(x)) * 3;
    return std::array<int, 3>{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]};
  };
  EXPECT_EQ(at(100, 200), (std::array<int, 3>{255, 0, 0})) << "the layer";
  EXPECT_NE(at(400, 200), (std::array<int, 3>{255, 0, 0})) << "the world beside it";
}

// A render run's picture shows the game's background where the world
// leaves it: dark blue, black in game over, as in the window.
TEST_F(HeadlessRunTest, TheBackgroundIsDarkBlueInTheGameAndBlackInGameOver) {
  headless.prepareView = [](vesk::RenderRun& rr, vesk::Startup& st, int chapter, std::string& error) {
    return vesk::offscreenView(rr, st, chapter, error);
  };
  std::vector<std::array<std::uint8_t, 4>> middles;
  headless.runHeadless = [&middles](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    for (const std::uint16_t mode : {4, 5, 4}) {
      rt.mem.set16(vesk::port::A::kMode, mode);
      ++rt.frameNumber;
      vesk::gRenderFrame(rt);
      std::array<std::uint8_t, 4> middle{};
      gl::ReadPixels(32, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle.data());
      middles.push_back(middle);
    }
    return 0;
  };
  ASSERT_EQ(run({"--frames", "3", "--render", "--size", "64x48"}), 0) << text(err);
  using Pixel = std::array<std::uint8_t, 4>;
  EXPECT_EQ(middles, (std::vector<Pixel>{{5, 5, 10, 255}, {0, 0, 0, 255}, {5, 5, 10, 255}}));
}

// --hud-cover samples the frames of play: the cut scene's bars over the
// view's picture cover the rows of the middle 70 % between 15 % and 25 % of
// the height and between 75 % and 85 %, 2 / 7 of the middle.
TEST_F(HeadlessRunTest, TheHudCoverSamplesFramesOfPlayBeforeAndAfterTheHud) {
  vesk::gHudCover = {};
  vesk::gHudCover.threshold = 20;
  vesk::gHudCover.every = 1;
  headless.runHeadless = [&](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    rt.frameNumber = 1;
    vesk::gRenderFrame(rt);  // not in play: not sampled
    rt.mem.set16(vesk::port::A::kMode, 4);
    rt.mem.set32(vesk::port::A::kShotsLive, 1);
    rt.frameNumber = 2;
    rt.letterbox = 96;
    vesk::gRenderFrame(rt);
    rt.mem.set32(vesk::port::A::kShotsLive, 0);  // a cut scene plays
    rt.frameNumber = 3;
    vesk::gRenderFrame(rt);
    return 0;
  };
  const std::string folder = (root.path() / "shots").string();
  EXPECT_EQ(run({"--frames", "3", "--render", "--size", "100x100", "--shot-dir", folder}), 0) << text(err);
  EXPECT_EQ(vesk::gHudCover.sampled, 1);
  EXPECT_EQ(vesk::gHudCover.cardsLeftOut, 0);
  EXPECT_EQ(vesk::gHudCover.maxFrame, 2u);
  EXPECT_NEAR(vesk::gHudCover.max, 100.0 * 20 / 70, 100.0 * 2 / 70) << "the bars' rows, within a row each";
  EXPECT_EQ(vesk::gHudCover.folder, folder) << "the run's picture folder";
  EXPECT_EQ(vesk::gHudCover.width, 100);
  ASSERT_EQ(vesk::gHudCover.pixels.size(), 100u * 100 * 3);
  // The bar's pixels are marked, the view's are not.
  EXPECT_EQ(vesk::gHudCover.pixels[0], 255);
  EXPECT_EQ(vesk::gHudCover.pixels[1], 0);
  EXPECT_EQ(vesk::gHudCover.pixels[2], 255);
  const std::size_t middle = (50 * 100 + 50) * 3;
  EXPECT_EQ(vesk::gHudCover.pixels[middle + 1], 0);
  EXPECT_NE(vesk::gHudCover.pixels[middle], 255);
  EXPECT_NE(text(out).find("HUDCOVER frame 2: "), std::string::npos) << text(out);
  vesk::gHudCover = {};
}

// --crt-shots-all at a --shot-at frame: the frame through every preset and
// unfiltered; VESK_CRT_BENCH times each preset's passes at its frame.
TEST_F(HeadlessRunTest, EveryCrtPresetsPictureAtAShotFrameAndTheBenchAtItsFrame) {
  // The bench's switch is read once a process: the run goes in a fresh one.
  vesk::test::inFreshProcess([&] {
    setenv("VESK_CRT_BENCH", "3", 1);
    const std::string folder = (root.path() / "crt").string();
    EXPECT_EQ(run({"--frames", "3", "--render", "--size", "64x48", "--crt", "arcade", "--shot-at", "2",
                   "--crt-shots-all", "--shot-dir", folder}),
              0)
        << text(err);
    std::map<std::string, PngFile> pictures;
    for (const char* key : {"arcade", "tv", "sharp", "custom", "off"}) {
      const std::string path = folder + "/render_f2_crt_" + key + ".png";
      ASSERT_TRUE(readPng(path, pictures[key])) << path;
      EXPECT_EQ(pictures[key].width, 64);
      EXPECT_EQ(pictures[key].height, 48);
    }
    EXPECT_EQ(pictures["off"].first, (std::array<int, 3>{2, 0, 255})) << "the scene picture of frame 2";
    EXPECT_NE(pictures["arcade"].first, pictures["off"].first) << "the tube's rounded corner";
    std::vector<std::string> crtLines;
    for (const std::string& line : lines(text(out)))
      if (line.starts_with("render: CRT pictures") || line.starts_with("render: CRT bench")) crtLines.push_back(line);
    ASSERT_EQ(crtLines.size(), 5u) << text(out);
    EXPECT_EQ(crtLines[0], "render: CRT pictures of frame 2 (every preset)");
    const char* names[] = {"Arcade Monitor", "Consumer TV", "Sharp Scanlines", "Custom"};
    for (int i = 0; i < 4; ++i) {
      const std::string& line = crtLines[static_cast<std::size_t>(i) + 1];
      EXPECT_EQ(line.rfind(std::string("render: CRT bench 64x48 ") + names[i] + ": ", 0), 0u) << line;
      EXPECT_TRUE(line.ends_with(" ms per frame (200 frames)")) << line;
    }

    // Without --shot-at, VESK_SHOT_EVERY's frames get no preset pictures.
    clearStreams();
    setenv("VESK_SHOT_EVERY", "1", 1);
    const std::string every = (root.path() / "every").string();
    EXPECT_EQ(run({"--frames", "2", "--render", "--size", "64x48", "--crt", "arcade", "--crt-shots-all",
                   "--shot-dir", every}),
              0)
        << text(err);
    unsetenv("VESK_SHOT_EVERY");
    EXPECT_TRUE(std::filesystem::exists(every + "/render_f1.png"));
    EXPECT_FALSE(std::filesystem::exists(every + "/render_f1_crt_off.png"));
    unsetenv("VESK_CRT_BENCH");
  });
}

// VESK_FS_COUNT: the world's fragment shader runs of each frame, counted by
// the driver and given in screens: a frame that covers the picture, one
// that draws nothing and one that covers the left half.
TEST_F(HeadlessRunTest, TheFragmentShaderCountGivesTheWorldsRunsInScreens) {
  // The count's switch is read once a process: the run goes in a fresh one.
  vesk::test::inFreshProcess([&] {
    setenv("VESK_FS_COUNT", "", 1);  // an empty value is set
    GLuint program = 0, vao = 0;
    headless.prepareView = [&](vesk::RenderRun& rr, vesk::Startup&, int, std::string& error) {
      std::string log;
      program = gl::linkStages(gl::compileStage(GL_VERTEX_SHADER, vesk::kFullScreenVertex, "test", 512, log),
                               gl::compileStage(GL_FRAGMENT_SHADER,
                                                "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n",
                                                "test", 512, log),
                               "test", 512, log);
      gl::GenVertexArrays(1, &vao);
      error = log;
      rr.draw = [&program, &vao](const vesk::game::Runtime& rt, int width, int height) {
        if (rt.frameNumber == 2) return vesk::DrawnFrame{};
        gl::Viewport(0, 0, rt.frameNumber == 3 ? width / 2 : width, height);
        gl::UseProgram(program);
        gl::BindVertexArray(vao);
        gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl::BindVertexArray(0);
        gl::UseProgram(0);
        gl::Viewport(0, 0, width, height);
        return vesk::DrawnFrame{1, 1, 0};
      };
      return program != 0;
    };
    EXPECT_EQ(run({"--frames", "3", "--render", "--size", "64x48"}), 0) << text(err);
    unsetenv("VESK_FS_COUNT");
    // The driver may run the shader for a few helper pixels more than the
    // picture has along the strip's diagonal.
    const std::vector<float>& screens = vesk::gPerf.fs_screens_3d;
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_GE(screens[0], 1.0f);
    EXPECT_LT(screens[0], 1.25f);
    EXPECT_EQ(screens[1], 0.0f);
    EXPECT_GE(screens[2], 0.5f);
    EXPECT_LT(screens[2], 0.625f);
    EXPECT_NE(text(out).find(" gl_errors=0 "), std::string::npos) << text(out);
  });
}

// The first 20 GL errors of a run print their lines, all are counted; a
// draw-call spike over the 120 frames before prints its line; the world's
// GPU time is kept for every frame.
TEST_F(HeadlessRunTest, GlErrorsAndDrawCallSpikesPrintTheirLines) {
  headless.prepareView = [](vesk::RenderRun& rr, vesk::Startup&, int, std::string&) {
    rr.draw = [](const vesk::game::Runtime& rt, int, int) {
      gl::Enable(0xFFFF);  // GL_INVALID_ENUM
      return vesk::DrawnFrame{rt.frameNumber == 125 ? 1000u : 10u, 3, 0};
    };
    return true;
  };
  EXPECT_EQ(run({"--frames", "130", "--render", "--size", "32x32"}), 0) << text(err);
  std::vector<std::string> errors, spikes;
  for (const std::string& line : lines(text(out))) {
    if (line.starts_with("render: GL error ")) errors.push_back(line);
    if (line.starts_with("render: draw-call spike")) spikes.push_back(line);
  }
  ASSERT_EQ(errors.size(), 20u);
  EXPECT_EQ(errors.front(), "render: GL error 0x500 at frame 1 (event 0)");
  EXPECT_EQ(errors.back(), "render: GL error 0x500 at frame 20 (event 0)");
  EXPECT_EQ(spikes, (std::vector<std::string>{
                        "render: draw-call spike at frame 125 (event 0): 1000 calls, median 10, draw list 3"}));
  EXPECT_EQ(vesk::gPerf.gpu_3d.size(), 130u);
  EXPECT_NE(text(out).find(" gl_errors=130 first_error=0x500 first_error_frame=1 spikes=1"), std::string::npos)
      << text(out);
}

// GL errors are read at the end of a frame's step, after its screenshot:
// one that a shot frame's picture raises is that frame's, also on the run's
// last frame.
struct ErroringReads {
  static inline PFNGLREADPIXELSPROC real = nullptr;
  static void APIENTRY readPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) {
    if (w > 1) gl::Enable(0xFFFF);  // GL_INVALID_ENUM beside a picture's read-back
    real(x, y, w, h, f, t, p);
  }
};

TEST_F(HeadlessRunTest, AGlErrorOfAShotFramesPictureIsCountedForThatFrame) {
  headless.prepareView = [inner = headless.prepareView](vesk::RenderRun& rr, vesk::Startup& st, int c,
                                                        std::string& e) {
    ErroringReads::real = gl::ReadPixels;
    gl::ReadPixels = ErroringReads::readPixels;
    return inner(rr, st, c, e);
  };
  const std::string folder = (root.path() / "shots").string();
  EXPECT_EQ(run({"--frames", "2", "--render", "--size", "32x32", "--shot-at", "2", "--shot-dir", folder}), 0)
      << text(err);
  gl::ReadPixels = ErroringReads::real;
  std::vector<std::string> errors;
  for (const std::string& line : lines(text(out)))
    if (line.starts_with("render: GL error ")) errors.push_back(line);
  EXPECT_EQ(errors, std::vector<std::string>{"render: GL error 0x500 at frame 2 (event 0)"});
  EXPECT_NE(text(out).find(" gl_errors=1 first_error=0x500 first_error_frame=2 "), std::string::npos) << text(out);
}

// An interpolation clip of frames 2 to 11 at 60 pictures a second: ten game
// frames of 0.017384 s hold 11 pictures, which ffprobe counts in the file.
// An empty rate (the switch ends in a comma) is a rate of 1: one picture.
TEST_F(HeadlessRunTest, AnInterpolationClipWritesThePicturesOfItsFramesAtItsRate) {
  const struct {
    const char* fields;
    const char* line;
    const char* probed;
  } cases[] = {
      {",2,11,60", ": frames 2..11, 11 pictures at 60 Hz, smooth on (ffmpeg 0)\n", "64,48,11\n"},
      {",2,11,", ": frames 2..11, 1 pictures at 1 Hz, smooth on (ffmpeg 0)\n", "64,48,1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // The clip's switch is read once a process: the run goes in a fresh one.
    vesk::test::inFreshProcess([&] {
      const std::string file = (root.path() / "clip dir;x" / "interp.mp4").string();
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      setenv("VESK_INTERP_CLIP", (file + c.fields).c_str(), 1);
      EXPECT_EQ(run({"--frames", "15", "--render", "--size", "64x48"}), 0) << text(err);
      unsetenv("VESK_INTERP_CLIP");
      EXPECT_NE(text(out).find("interp clip: " + file + c.line), std::string::npos) << text(out);
      const std::string report = (root.path() / "probe.txt").string();
      ASSERT_EQ(vesk::test::runTool({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                     "-show_entries", "stream=width,height,nb_read_frames", "-of", "csv=p=0", file},
                                    report),
                0);
      EXPECT_EQ(vesk::test::readAll(report), c.probed);
    });
  }
}

// VESK_SKIP_SHOT: the hold-to-skip ring in a cut scene's bar while a player
// may skip it, and none once the scene may not be skipped.
TEST_F(HeadlessRunTest, TheSkipRingShowsInASkippableCutScene) {
  // The ring's switch is read once a process: the run goes in a fresh one.
  vesk::test::inFreshProcess([&] {
    setenv("VESK_SKIP_SHOT", "1", 1);
    std::vector<int> reddish;
    headless.runHeadless = [&](const vesk::HeadlessRun& r) {
      vesk::game::Runtime& rt = *r.host.runtime;
      rt.mem.set16(vesk::port::A::kMode, 4);
      rt.mem.set32(vesk::port::A::kShotsLive, 0);
      rt.letterbox = 96;
      for (const std::uint32_t skippable : {0u, 1u}) {
        rt.mem.set32(vesk::port::A::kSkippable, skippable);
        ++rt.frameNumber;
        vesk::gRenderFrame(rt);
        const std::vector<std::uint8_t> rgb = vesk::Renderer::readBack(128, 96);
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
          if (rgb[i] > 150 && rgb[i + 1] < 80 && rgb[i + 2] < 80) ++n;
        reddish.push_back(n);
      }
      return 0;
    };
    EXPECT_EQ(run({"--frames", "2", "--render", "--size", "128x96"}), 0) << text(err);
    unsetenv("VESK_SKIP_SHOT");
    ASSERT_EQ(reddish.size(), 2u);
    EXPECT_GT(reddish[0], 0) << "the ring";
    EXPECT_EQ(reddish[1], 0) << "no ring";
  });
}

TEST_F(HeadlessRunTest, FailuresOfTheOffscreenViewEndTheRunWith1) {
  headless.prepareView = [](vesk::RenderRun&, vesk::Startup&, int, std::string& error) {
    error = "no world for chapter 1";
    return false;
  };
  EXPECT_EQ(run({"--frames", "10", "--render"}), 1);
  EXPECT_EQ(text(err), "render: no world for chapter 1\n");
  EXPECT_EQ(framesGiven, -1) << "no frame ran";
}

TEST_F(HeadlessRunTest, AChapterChangeTakesTheWorldPreparedAheadAndTimesItsLoad) {
  headless.prepareView = vesk::offscreenView;  // the game view of the synthetic regions
  headless.runHeadless = [](const vesk::HeadlessRun& r) {
    vesk::game::Runtime& rt = *r.host.runtime;
    rt.clearState.active = true;
    // The clear screen of chapter 1 prepares chapter 2's world ahead; the
    // last chapter's prepares none, and the next view is loaded on the spot.
    for (const auto& [cleared, next] : {std::pair{0, 1}, std::pair{3, 3}}) {
      rt.mem.set8(vesk::port::A::kChapter, static_cast<std::uint8_t>(cleared));
      vesk::gViewTick(rt);
      vesk::gChapterChanged(next);
      if (vesk::gRenderFrame) vesk::gRenderFrame(rt);
    }
    return 0;
  };
  EXPECT_EQ(run({"--frames", "1", "--render"}), 0) << text(err);
  const std::string printed = text(out);
  EXPECT_NE(printed.find("render: chapter 2's view was prepared ahead\nrender: chapter 2's view loaded in "),
            std::string::npos)
      << printed;
  EXPECT_EQ(printed.find("render: chapter 4's view was prepared ahead"), std::string::npos);
  EXPECT_NE(printed.find("\nrender: chapter 4's view loaded in "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("drawing stops"), std::string::npos) << printed;
  EXPECT_NE(printed.find("RENDER: frames=2 "), std::string::npos) << printed;
  EXPECT_FALSE(vesk::gViewTick) << "the hooks end with the run";
}

TEST_F(HeadlessRunTest, AChapterViewThatCannotLoadEndsTheDrawingNotTheRun) {
  headless.prepareView = [inner = headless.prepareView](vesk::RenderRun& rr, vesk::Startup& st, int chapter,
                                                        std::string& error) {
    if (chapter == 0) return inner(rr, st, chapter, error);
    error = "no world for chapter 3";
    return false;
  };
  bool drawing = true, retryHook = false;
  headless.runHeadless = [&](const vesk::HeadlessRun&) {
    retryHook = static_cast<bool>(vesk::gRetry);
    vesk::gChapterChanged(2);
    drawing = static_cast<bool>(vesk::gRenderFrame);
    return 0;
  };
  EXPECT_EQ(run({"--frames", "1", "--render"}), 0) << text(err);
  EXPECT_NE(text(out).find("render: chapter 3: no world for chapter 3 (drawing stops)\nrender: chapter 3's view "
                           "loaded in "),
            std::string::npos)
      << text(out);
  EXPECT_FALSE(drawing);
  EXPECT_TRUE(retryHook) << "every headless run can retry";
  EXPECT_FALSE(vesk::gRetry);
}

TEST_F(HeadlessRunTest, AJoinersCatchUpCountsAgainstTheFramesButNeverBelowNone) {
  const struct {
    long long frames, caughtUp, want;
  } cases[] = {{0, 50, 0}, {100, 50, 50}, {30, 50, 0}};
  for (const auto& c : cases) {
    loop.joinerCatchUp = [this, &c](std::string&) {
      s->boot.host.runtime->frameNumber += static_cast<std::uint64_t>(c.caughtUp);
      return true;
    };
    clearStreams();
    EXPECT_EQ(run({"--frames", std::to_string(c.frames)}), 0) << text(err);
    EXPECT_EQ(framesGiven, c.want) << c.frames;
    EXPECT_EQ(text(out).find("RENDER"), std::string::npos) << "no RENDER line without --render";
  }
}

TEST_F(HeadlessRunTest, AnOnlineResultWithoutOkFailsARunThatPassed) {
  const struct {
    int runner;
    const char* result;
    int want;
  } cases[] = {{0, "NET: result=ok frames=10", 0}, {0, "NET: result=diverged at 7", 4}, {5, "NET: result=x", 5}};
  loop.joinerCatchUp = [](std::string&) { return true; };
  for (const auto& c : cases) {
    auto online = std::make_unique<vesk::test::CountingOnline>();
    online->result = c.result;
    vesk::test::CountingOnline& ref = *online;
    headless.runHeadless = [&c](const vesk::HeadlessRun&) { return c.runner; };
    clearStreams();
    std::vector<std::string> args = {"--root", root.path().string(), "--no-title", "--regions",
                                     regions.path().string(), "--frames", "10"};
    ASSERT_EQ(parse(args), -1);
    ASSERT_EQ(vesk::prepareFolders(*s), -1);
    ASSERT_EQ(vesk::settle(*s), -1);
    s->audio = std::make_unique<SilentAudio>();
    s->online = std::move(online);
    vesk::Session w(sessionHooks);
    EXPECT_EQ(vesk::headlessRun(*s, w, loop, headless, args), c.want) << c.result;
    EXPECT_EQ(ref.calls, std::vector<std::string>{"finish 5000"});
    EXPECT_EQ(ref.runFrames, 10) << "the online game knows the run's frames";
    EXPECT_NE(text(out).find(std::string(c.result) + "\n"), std::string::npos) << text(out);
  }
}

TEST_F(HeadlessRunTest, TheBoundaryReportRecordsTheCommandLineWithoutItsFolders) {
  const struct {
    std::vector<std::string> args;
    const char* want;
  } cases[] = {
      {{"--frames", "600", "--root", "/x", "--boundary-report", "r.md", "--render"}, "vesk --frames 600 --render"},
      {{"--boundary-report", "r.md"}, "vesk"},
      {{"--frames", "5", "--root"}, "vesk --frames 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::boundaryCommandLine(c.args), c.want);

  const std::string report = (root.path() / "r.md").string();
  EXPECT_EQ(run({"--frames", "6", "--boundary-report", report, "--autofire"}), 0) << text(err);
  std::ifstream in(report);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("vesk --no-title --regions " + regions.path().string() + " --frames 6 --autofire"),
            std::string::npos)
      << written;
  EXPECT_EQ(written.find(root.path().string() + " "), std::string::npos) << "the root is left out";
}

// Four computers online, whose seats 3 and 4 no computer plays.
struct FourComputers final : vesk::OnlineGame {
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return {}; }
  void leave(int) override {}
  bool manyComputers() const override { return true; }
  int freeSeats() const override { return 0b1100; }
};

// A render run whose boot gives seat 2 to CPU teammates of the test's own;
// the test's steps run as the run's frames, with its record.
struct TeamRender : HeadlessRunTest {
  vesk::RenderRun* render = nullptr;
  std::function<void(vesk::RenderRun&, vesk::game::Runtime&)> frames;
  TeamRender() {
    hooks.boot.team = [](std::uint32_t mask, const std::array<int, 4>&, float) {
      auto t = std::make_unique<vesk::test::ScriptedTeam>();
      t->mask = mask;
      return std::unique_ptr<vesk::CpuTeam>(std::move(t));
    };
    headless.prepareView = [this, inner = headless.prepareView](vesk::RenderRun& rr, vesk::Startup& st, int c,
                                                                std::string& e) {
      render = &rr;
      return inner(rr, st, c, e);
    };
    headless.runHeadless = [this](const vesk::HeadlessRun& r) {
      frames(*render, *r.host.runtime);
      return 0;
    };
  }
};

TEST_F(TeamRender, ATeamSeatsSightStandsAtTheTeamsAimUnlessAComputerPlaysTheSeat) {
  struct Seen {
    std::array<bool, 4> labels;
    std::uint32_t mask;
    vesk::game::Hud::Aims aims;
  };
  std::vector<Seen> seen;
  FourComputers online;
  frames = [&](vesk::RenderRun& rr, vesk::game::Runtime& rt) {
    rt.gunInput[1].x = -100;
    rt.gunInput[1].y = 50;
    for (const vesk::OnlineGame* game : {static_cast<const vesk::OnlineGame*>(nullptr),
                                         static_cast<const vesk::OnlineGame*>(&online)}) {
      rr.online = game;
      const vesk::game::Hud::Aims aims = vesk::renderSights(rr, rt);
      seen.push_back({rr.hud->seatCpuLabel, rt.teamSightMask, aims});
    }
    rr.online = nullptr;
  };
  EXPECT_EQ(run({"--frames", "1", "--render", "--size", "160x120", "--seat-bot", "2:2"}), 0) << text(err);
  ASSERT_EQ(seen.size(), 2u);
  float teamX = 0, teamY = 0, gunX = 0, gunY = 0;
  vesk::game::GameView::fromArcade(40, -30, 160, 120, teamX, teamY);
  vesk::game::GameView::fromArcade(-100, 50, 160, 120, gunX, gunY);
  EXPECT_EQ(seen[0].labels, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(seen[0].mask, 0b10u);
  EXPECT_EQ(seen[0].aims[1], (std::array<float, 2>{teamX, teamY})) << "the team's aim point";
  EXPECT_EQ(seen[1].labels, (std::array<bool, 4>{})) << "a computer plays seat 2";
  EXPECT_EQ(seen[1].mask, 0u);
  EXPECT_EQ(seen[1].aims[1], (std::array<float, 2>{gunX, gunY})) << "the seat's gun";
}

// The pictures of a scene clip carry no sights: the clip's picture is the
// one drawn with the sights switched off, and not the one with them.
TEST_F(TeamRender, TheSceneClipsPicturesCarryNoSights) {
  const std::string raw = (root.path() / "clip.raw").string();
  std::vector<std::uint8_t> withSights, without, clipped;
  frames = [&](vesk::RenderRun& rr, vesk::game::Runtime& rt) {
    rt.mem.set16(vesk::port::A::kMode, 4);
    rt.mem.set32(vesk::port::A::kSubMode, 0);
    rt.mem.set8(vesk::port::A::kLetterboxTarget, 2);  // play, no cut-scene
    rt.letterbox = 0;
    rt.mem.set32(rt.seat_record(0), 5);
    rt.gunInput[0] = {1, 0, 0, 0, 0};  // on the screen, in the middle
    const auto picture = [&] {
      vesk::gRenderFrame(rt);
      return vesk::Renderer::readBack(rr.width, rr.height);
    };
    withSights = picture();
    const std::array<bool, 4> shown = rr.hud->sightShown;
    rr.hud->sightShown.fill(false);
    without = picture();
    rr.hud->sightShown = shown;
    vesk::ClipEncoder encoder;
    std::string error;
    ASSERT_TRUE(encoder.start({"dd", "of=" + raw, "status=none"}, error)) << error;  // keeps what it is given
    rr.clip = &encoder;
    rr.clipOn = true;
    clipped = picture();
    rr.clip = nullptr;
    rr.clipOn = false;
    EXPECT_EQ(encoder.close(), 0);
  };
  EXPECT_EQ(run({"--frames", "1", "--render", "--size", "160x120"}), 0) << text(err);
  ASSERT_EQ(without.size(), 160u * 120 * 3);
  EXPECT_NE(withSights, without) << "player 1's sight shows in a plain frame";
  EXPECT_EQ(clipped, without);
  const std::string written = vesk::test::readAll(raw);
  EXPECT_TRUE(written == std::string(without.begin(), without.end())) << "the encoder got the picture without sights";
}

// Outside the Quest simulation a run needs its round trips; in it, here
// asked for by its switch, a run without any passes.
TEST_F(HeadlessRunTest, TheVrPreviewTestPrintsItsLinesAndAFailedVerdictEndsWith1) {
  entry.vrSelfTest = [] { return 0; };
  const vesk::test::QuestLayout menus(vesk::game::menuQuest);  // the simulation turns the Quest menus on
  const struct {
    int trips;
    const char* questSim;  // VESK_QUEST_SIM, or none
    bool pass;
  } cases[] = {{10, nullptr, true}, {0, nullptr, false}, {0, "1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.trips) + " round trips, VESK_QUEST_SIM " + (c.questSim ? c.questSim : "unset"));
    clearStreams();
    std::vector<std::string> args = {"--root", root.path().string(), "--no-title", "--regions",
                                     regions.path().string(), "--frames", "3", "--vr-preview-test"};
    ASSERT_EQ(parse(args), -1);
    ASSERT_EQ(vesk::prepareFolders(*s), -1);
    if (c.questSim) setenv("VESK_QUEST_SIM", c.questSim, 1);
    const int settled = vesk::settle(*s);
    unsetenv("VESK_QUEST_SIM");
    ASSERT_EQ(settled, -1);
    s->audio = std::make_unique<SilentAudio>();
    vesk::Session w(sessionHooks);
    auto vr = std::make_unique<vesk::test::TestVr>();
    vr->counts.roundTrips = c.trips;
    w.vr = std::move(vr);
    EXPECT_EQ(vesk::headlessRun(*s, w, loop, headless, args), c.pass ? 0 : 1) << text(err);
    const std::string printed = text(out);
    EXPECT_NE(printed.find("vr preview test: 0 frames (+ 0 on the cinema screen, not checked), " +
                           std::to_string(c.trips) + " round trips checked"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find(c.pass ? "\nvr preview test: ok\n" : "\nvr preview test: FAILED\n"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("vr dual test"), std::string::npos) << "no two-gun test without a forced or scripted pull";
  }
}

// A headset's scene that paints its frame in one colour and counts them
// (the run lets its scene go at its end).
struct PaintingVr final : vesk::VrScene {
  int& frames;
  explicit PaintingVr(int& counted) : frames(counted) {}
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return false; }
  void gameFrame(const vesk::VrGameFrame& g) override {
    ++frames;
    gl::BindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    gl::ClearColor(0.2f, 0.4f, 0.6f, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
};

// Every draw of a full-screen pass, the HUD's and the world's.
struct DrawCounter {
  static inline int calls = 0;
  static inline PFNGLDRAWARRAYSPROC real = nullptr;
  static void APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count) {
    ++calls;
    real(mode, first, count);
  }
};

// With the headset's frame the world is drawn once, by that frame: no flat
// world, CRT filter or gamma pass before it. The saved picture is the
// headset's desktop picture, as the flat run's is its own.
TEST_F(HeadlessRunTest, AVrRenderFrameDrawsTheWorldOnlyByTheHeadsetAndSavesItsPicture) {
  int flatWorlds = 0;
  headless.prepareView = [&flatWorlds](vesk::RenderRun& rr, vesk::Startup&, int, std::string&) {
    DrawCounter::real = gl::DrawArrays;
    gl::DrawArrays = DrawCounter::drawArrays;
    rr.draw = [&flatWorlds](const vesk::game::Runtime&, int, int) {
      ++flatWorlds;
      return vesk::DrawnFrame{};
    };
    return true;
  };
  int headsetFrames = -1;  // no headset
  sessionHooks.vr = [&headsetFrames](const vesk::VrStart&) {
    headsetFrames = 0;
    return std::make_unique<PaintingVr>(headsetFrames);
  };
  const std::vector<std::string> picture = {"--frames", "4",  "--render", "--size",     "64x48",
                                            "--crt",    "arcade", "--gamma", "1.5", "--shot-at", "3"};
  for (const bool vr : {false, true}) {
    SCOPED_TRACE(vr ? "the headset's frame" : "the flat frame");
    const std::string folder = (root.path() / (vr ? "vr" : "flat")).string();
    std::vector<std::string> args = picture;
    args.insert(args.end(), {"--shot-dir", folder});
    if (vr) args.insert(args.end(), {"--vr", "preview"});
    flatWorlds = DrawCounter::calls = 0;
    headsetFrames = -1;
    clearStreams();
    EXPECT_EQ(run(args), 0) << text(err);
    gl::DrawArrays = DrawCounter::real;
    PngFile shot;
    ASSERT_TRUE(readPng(folder + "/render_f3.png", shot)) << text(out);
    const std::array<int, 3> painted = {51, 102, 153};
    if (vr) {
      EXPECT_EQ(headsetFrames, 4) << text(out);
      EXPECT_EQ(flatWorlds, 0);
      EXPECT_EQ(DrawCounter::calls, 0) << "no CRT, gamma or flat HUD pass";
      EXPECT_EQ(shot.first, painted);
    } else {
      EXPECT_EQ(flatWorlds, 4);
      EXPECT_GE(DrawCounter::calls, 8) << "the CRT's and the gamma's pass each frame";
      EXPECT_NE(shot.first, painted);
    }
  }
}

TEST_F(HeadlessRunTest, ARenderRunStartsItsVrSceneOrGoesOnFlatButATestDoesNot) {
  entry.vrSelfTest = [] { return 0; };
  EXPECT_EQ(run({"--frames", "2", "--render", "--vr", "preview"}), 0) << text(err);
  EXPECT_NE(text(out).find("\nvr: off (the flat picture)\n"), std::string::npos) << text(out);
  EXPECT_EQ(framesGiven, 2);

  clearStreams();
  framesGiven = -1;
  EXPECT_EQ(run({"--frames", "2", "--vr-preview-test"}), 1) << "a self-test without its back end";
  EXPECT_EQ(framesGiven, -1) << "no frame ran";

  std::string dataFolder;
  sessionHooks.vr = [&](const vesk::VrStart& start) {
    dataFolder = start.dataFolder;
    auto vr = std::make_unique<vesk::test::TestVr>();
    vr->counts.roundTrips = 10;
    return vr;
  };
  clearStreams();
  EXPECT_EQ(run({"--frames", "2", "--vr-preview-test"}), 0) << text(err);
  const std::string printed = text(out);
  EXPECT_NE(printed.find("\nvr: preview backend on (" + dataFolder + ")\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\nvr preview test: ok\n"), std::string::npos) << "the counts of the scene it started";
}

// A viewer whose scene is watched from frame 100, starts at 110 and is over
// at frame 160 (or never, when it cannot be reached).
struct StubViewer : vesk::SceneViewer {
  State now = kOff;
  bool reachable = true, poke = false, endless = false;
  void begin(vesk::game::Runtime&, int) override {
    now = reachable ? kSeeking : kOff;
  }
  void seek(vesk::game::Runtime& rt, double, const std::function<void(vesk::game::Runtime&)>& frame) override {
    while (rt.frameNumber < 100) {
      ++rt.frameNumber;
      frame(rt);
    }
    now = kPlaying;
    start = rt.mem;
  }
  void afterFrame(vesk::game::Runtime& rt) override {
    if (!endless && rt.frameNumber >= 160) now = kOver;
  }
  void replay(vesk::game::Runtime& rt) override {
    rt.frameNumber = 100;
    // A scene without an end plays again from its start.
    if (endless) {
      rt.mem = start;
      return;
    }
    while (rt.frameNumber < 160) ++rt.frameNumber;
    if (poke) rt.mem.set8(0x5FFFF0, 1);
  }
  bool endingScene() const override { return false; }
  State state() const override { return now; }
  std::string message() const override { return "the scene lies past the last chapter"; }
  Scene scene() const override { return {0, 1, 4, "The gate", false, 110, 100}; }
  bool started(const vesk::game::Runtime& rt) const override { return rt.frameNumber >= 110; }
  vesk::game::FreeCam* freeCam() override { return &cam; }
  vesk::game::FreeCam cam;
  vesk::port::Mem start;  // the memory where the scene is watched from
};

struct SceneViewRun : HeadlessRunTest {
  StubViewer* viewer = nullptr;
  bool reachable = true, replayPoke = false, endless = false;
  SceneViewRun() {
    entry.sceneEntries = {{0, 1, ""}};
    entry.sceneEntryOf = [](int chapter, int scene) { return chapter == 0 && scene == 1 ? 0 : -1; };
    headless.sceneViewer = [this](const vesk::SceneRequest&) {
      auto v = std::make_unique<StubViewer>();
      v->reachable = reachable;
      v->poke = replayPoke;
      v->endless = endless;
      viewer = v.get();
      return v;
    };
  }
  ~SceneViewRun() override { unsetenv("VESK_SCENE_CLIP"); }
  // The clip's line, for a clip of the scene into file.
  int clip(const std::string& file) {
    setenv("VESK_SCENE_CLIP", file.c_str(), 1);
    return run({"--frames", "1", "--render", "--size", "64x48", "--scene-view", "1:1"});
  }
};

TEST_F(SceneViewRun, TheReplayCheckComparesThreePlayThroughs) {
  // The stub's replay runs no frame: its play-through starts over, at 160.
  EXPECT_EQ(run({"--frames", "1", "--scene-view", "1:1"}), 0) << text(err);
  const std::vector<std::string> all = lines(text(out));
  std::vector<std::string> plays;
  for (const std::string& line : all)
    if (line.rfind("scene view: ", 0) == 0 && line.find(": frames ") != std::string::npos)
      plays.push_back(line.substr(0, line.find(", state ")));
  EXPECT_EQ(plays, (std::vector<std::string>{"scene view: first: frames 100..160, over",
                                             "scene view: replay: frames 160..160, over",
                                             "scene view: new start, seek again: frames 100..160, over"}));
  EXPECT_NE(text(out).find("scene view: Chapter 1 scene 01 (The gate), 4 players, arcade models: starts at frame 110, "
                           "watched from 100 (seek 100 frames, "),
            std::string::npos)
      << text(out);
  EXPECT_TRUE(text(out).ends_with("SCENE VIEW: result=ok\n")) << "a fresh boot plays to the same memory";

  // A replay that leaves the memory otherwise.
  replayPoke = true;
  clearStreams();
  EXPECT_EQ(run({"--frames", "1", "--scene-view", "1:1"}), 3);
  EXPECT_TRUE(text(out).ends_with("SCENE VIEW: result=MISMATCH\n")) << text(out);
}

TEST_F(SceneViewRun, ASceneThatDoesNotEndInItsFrameLimitIsAMismatch) {
  // Three play-throughs to the frame limit that reach the same memory: the
  // scene that never ends alone makes the mismatch.
  endless = true;
  EXPECT_EQ(run({"--frames", "1", "--scene-view", "1:1"}), 3) << text(err);
  std::vector<std::string> plays;
  std::set<std::string> states;
  for (const std::string& line : lines(text(out)))
    if (line.rfind("scene view: ", 0) == 0 && line.find(": frames ") != std::string::npos) {
      plays.push_back(line.substr(0, line.find(", state ")));
      states.insert(line.substr(line.find(", state ")));
    }
  EXPECT_EQ(plays, (std::vector<std::string>{"scene view: first: frames 100..6100, NOT OVER",
                                             "scene view: replay: frames 100..6100, NOT OVER",
                                             "scene view: new start, seek again: frames 100..6100, NOT OVER"}));
  EXPECT_EQ(states.size(), 1u) << text(out);
  EXPECT_TRUE(text(out).ends_with("SCENE VIEW: result=MISMATCH\n")) << text(out);
}

TEST_F(SceneViewRun, AnUnreachableSceneEndsWith2) {
  reachable = false;
  EXPECT_EQ(run({"--frames", "1", "--scene-view", "1:1"}), 2);
  EXPECT_TRUE(text(out).ends_with("scene view: the scene lies past the last chapter\n")) << text(out);
}

TEST_F(SceneViewRun, TheClipGoesToTheEncoderFrom15FramesBeforeTheWatchedOne) {
  // An encoder double on the path: it keeps its input and its arguments.
  TempDir bin;
  bin.write("ffmpeg", "#!/bin/sh\nfor a; do echo \"$a\"; done > \"$0.args\"\ncat > \"$0.raw\"\n");
  std::filesystem::permissions(bin.path() / "ffmpeg", std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH");
  setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);
  setenv("VESK_SCENE_CLIP_CRF", "19; echo", 1);
  const int code = clip("out dir/clip.mp4");
  setenv("PATH", path.c_str(), 1);
  unsetenv("VESK_SCENE_CLIP_CRF");
  EXPECT_EQ(code, 0) << text(err);
  EXPECT_TRUE(text(out).ends_with("scene view: clip out dir/clip.mp4: frames 101..160 (ffmpeg 0)\n")) << text(out);
  // The 30 pictures a second of the clip take every second game frame: the
  // even ones of 101..160.
  EXPECT_EQ(std::filesystem::file_size(bin.path() / "ffmpeg.raw"), 30u * 64 * 48 * 3);
  std::ifstream in(bin.path() / "ffmpeg.args");
  std::vector<std::string> args;
  for (std::string a; std::getline(in, a);) args.push_back(a);
  args.insert(args.begin(), "ffmpeg");
  EXPECT_EQ(args, vesk::ffmpegClipArgs("out dir/clip.mp4", 64, 48, "26")) << "the rate factor was no number";
}

TEST_F(SceneViewRun, FfmpegEncodesTheClipAndFfprobeReadsItsFramesAndSize) {
  const std::string file = (root.path() / "clip.mp4").string();
  ASSERT_EQ(clip(file), 0) << text(err) << text(out);
  const std::string probe = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                            "stream=width,height,nb_read_frames -of csv=p=0 '" + file + "'";
  std::FILE* p = popen(probe.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(std::string(line), "64,48,30\n");
}

// VESK_SCENE_FREECAM in a clip: from the watched frame + 10 each frame is
// drawn through the scene's free camera, moved to the right of the game's.
TEST_F(SceneViewRun, TheScriptedFreeCameraTakesOverTheClipAtItsFrame) {
  std::vector<std::uint64_t> flown;
  float startX = 0, flownX = 0;
  headless.prepareView = [&](vesk::RenderRun& rr, vesk::Startup&, int, std::string&) {
    rr.view = std::make_unique<vesk::game::GameView>();
    rr.draw = [&rr, &flown, &startX, &flownX](const vesk::game::Runtime& rt, int, int) {
      if (const vesk::Camera* c = rr.view->cameraOverride) {
        flown.push_back(rt.frameNumber);
        flownX = c->pos[0];
        startX = rr.view->camera.pos[0];
      }
      return vesk::DrawnFrame{};
    };
    return true;
  };
  setenv("VESK_SCENE_FREECAM", "10,60", 1);
  const int code = clip((root.path() / "clip.mp4").string());
  unsetenv("VESK_SCENE_FREECAM");
  ASSERT_EQ(code, 0) << text(err) << text(out);
  ASSERT_FALSE(flown.empty());
  EXPECT_EQ(flown.front(), 110u);
  EXPECT_EQ(flown.back(), 160u);
  EXPECT_EQ(flown.size(), 51u) << "every frame after the start";
  EXPECT_GT(flownX, startX) << "the camera's right is +x at yaw 0";
}

TEST_F(SceneViewRun, AnEncoderThatIsNotThereEndsWith2) {
  const std::string path = std::getenv("PATH");
  setenv("PATH", "/nonexistent", 1);
  const int code = clip((root.path() / "clip.mp4").string());
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(text(out).ends_with("scene view: ffmpeg did not start\n")) << text(out);
}

TEST(CrtGrid, PcModelsAndAMixWithThePcLayerUseThePcGrid) {
  const struct {
    int models, mask;
    bool quest;
    int columns, lines;
  } cases[] = {{0, 8, false, 496, 384}, {1, 0, false, 640, 480}, {2, 8, false, 640, 480},
               {2, 7, false, 496, 384}, {2, 8, true, 496, 384},  {1, 0, true, 640, 480}};
  for (const auto& c : cases) {
    const vesk::CrtGrid g = vesk::crtGrid(c.models, c.mask, c.quest);
    EXPECT_EQ(g.columns, c.columns) << c.models << " " << c.mask << " " << c.quest;
    EXPECT_EQ(g.lines, c.lines) << c.models << " " << c.mask << " " << c.quest;
  }
}

}  // namespace

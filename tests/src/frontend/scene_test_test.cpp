// The cut-scene viewer's scripted check in the program as main wires it,
// over a game booted from synthetic region files: whole loop passes from a
// scene the viewer plays to the Cut-scenes page's picture, its pictures read
// back by libpng, its virtual pad seen by SDL, its early ends (each case in a
// fresh copy of the program: the switches are read once a process); and the
// answers of a viewer that takes none of its events.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/sceneview/scene_view.h"
#include "game/session/view_prefetch.h"
#include "src/frontend/scene_test.h"
#include "src/frontend/scene_view_session.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/program_game_fixture.h"
#include "tests/support/fresh_process.h"
#include "tests/support/png_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

const std::vector<std::string> kPictures = {"scene_hint",    "scene_a",           "scene_actors", "scene_b",
                                            "scene_freecam", "scene_freecam_pad", "scene_over"};

// The gamepads SDL knows by that name.
int padsNamed(std::string_view name) {
  int n = 0;
  SDL_JoystickID* ids = SDL_GetGamepads(&n);
  int found = 0;
  for (int i = 0; i < n; ++i)
    if (const char* j = SDL_GetJoystickNameForID(ids[i]); j && name == j) ++found;
  SDL_free(ids);
  return found;
}

// The check's lines in a run's standard output.
std::vector<std::string> checkLines(const std::string& output) {
  std::vector<std::string> all;
  std::string line;
  for (const char c : output) {
    if (c != '\n') {
      line += c;
    } else if (line.rfind("scene test: ", 0) == 0) {
      all.push_back(std::exchange(line, {}));
    } else {
      line.clear();
    }
  }
  return all;
}

struct SceneCheck : test::ProgramGame {
  // A drawable big enough for the Cut-scenes page's texts.
  static constexpr int kW = 640, kH = 480;
  static void SetUpTestSuite() {
    context() = new test::GlContext;
    std::string error;
    ASSERT_TRUE(context()->create(kW, kH, error)) << error;
    ASSERT_EQ(gl::load(), nullptr);
  }
  test::TempDir shots;

  void TearDown() override {
    game::viewPrefetch().finish();
    p.pads.pads.stop();
    ProgramGame::TearDown();
  }
  // The viewer on chapter 1's opening run of the booted game, the menus
  // behind it and the pads started; its scene starts in the seek's first
  // frame.
  void startViewer() {
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_NO_FATAL_FAILURE(buildMenus());
    game->width = game->windowWidth = kW;
    game->height = game->windowHeight = kH;
    p.frontend.pcPassed = false;  // no first chapter prepared ahead
    p.parts.loop.padsStart(*game);
    // As the loop's preparation does for the check: the hidden window's pad
    // presses count.
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    game::SceneView& view = p.scenes.view;
    view.row = 0;
    view.begin(rt());
    rt().sceneCount += 1;
    rt().playerScenes[1] = 0;
  }
  // Passes of passMs each until the run ends, a line that begins with
  // until is logged or most passes ran; the passes run.
  int run(std::uint64_t passMs, int most, const std::string& until = {}) {
    int n = 0;
    for (; n < most && game->running && (until.empty() || log.count(until) == 0); ++n) {
      clock.t += passMs * 1'000'000;
      game->pass();
    }
    return n;
  }
  std::vector<std::string> lines() const { return checkLines(text(out)); }
  // The pictures the game screen wrote, in order, by their names.
  std::vector<std::string> picturesWritten() const {
    const std::string prefix = "screenshot: " + shots.path().string() + "/";
    std::vector<std::string> names;
    for (const std::string& line : log.lines())
      if (line.rfind(prefix, 0) == 0) names.push_back(line.substr(prefix.size(), line.find(".png") - prefix.size()));
    return names;
  }
  std::vector<std::uint8_t> picture(const std::string& name) const {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(test::readLibpngRgba(shots.file(name + ".png"), w, h, rgba)) << name;
    EXPECT_EQ(w, kW) << name;
    EXPECT_EQ(h, kH) << name;
    return rgba;
  }
};

TEST_F(SceneCheck, TheStepsDriveTheViewerAndTheCutScenesPageEndsTheRun) {
  test::inFreshProcess([&] {
    const test::ScopedEnvValue folder("VESK_SCENE_TEST", shots.path().c_str());
    const test::ScopedEnvValue pad("VESK_SCENE_PAD", nullptr);
    startViewer();
    run(20, 4000);
    EXPECT_FALSE(game->running);
    EXPECT_EQ(game->exitCode, 0);

    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 9u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0], "scene test: focus lost: viewer paused, game pause CLOSED, frame held");
    EXPECT_EQ(got[1], "scene test: after focus loss, Space: goes on");
    unsigned long long from = 0, to = 0;
    ASSERT_EQ(std::sscanf(got[2].c_str(), "scene test: paused holds (frame %llu -> %llu)", &from, &to), 2) << got[2];
    EXPECT_LE(to - from, 1u);
    EXPECT_EQ(got[3], "scene test: actors: Vardell's part G, panel open, frame held");
    float yaw = 0, fov = 0;
    char tail[64] = {};
    ASSERT_EQ(std::sscanf(got[4].c_str(), "scene test: free cam on, yaw %f rad, fov x%f from the scene's camera%63[^\n]",
                          &yaw, &fov, tail),
              2)
        << got[4] << ": drawn from the free camera";
    EXPECT_GT(std::abs(yaw), 0.3f) << "the drag turned it";
    EXPECT_FLOAT_EQ(fov, 0.9f) << "one wheel step";
    float forward = 0, up = 0;
    ASSERT_EQ(std::sscanf(got[5].c_str(), "scene test: free cam by a pad: forward %f, up %f, fast on, pad prompts on",
                          &forward, &up),
              2)
        << got[5];
    EXPECT_GT(forward, 0.5f);
    EXPECT_GT(up, 0.5f);
    unsigned long long over = 0, again = 0;
    ASSERT_EQ(std::sscanf(got[6].c_str(), "scene test: over at frame %llu, replay", &over), 1) << got[6];
    ASSERT_EQ(std::sscanf(got[7].c_str(), "scene test: over again at frame %llu, back to the page", &again), 1)
        << got[7];
    EXPECT_EQ(again, over) << "the replay plays the kept moment's frames again";
    EXPECT_EQ(got[8], "scene test: back on the Cut-scenes page");

    EXPECT_EQ(picturesWritten(), kPictures);
    for (const std::string& name : kPictures) picture(name);
    EXPECT_NE(picture("scene_actors"), picture("scene_a")) << "the actor panel over the same paused frame";
    EXPECT_NE(picture("scene_page"), picture("scene_over")) << "the page, not the game";
    EXPECT_EQ(p.frontend.frontend->pageId, game::Frontend::kScenes);

    EXPECT_EQ(log.count("pads: Test Xbox pad ("), 2) << "connected, then disconnected";
    EXPECT_EQ(padsNamed("Test Xbox pad"), 0) << "detached";
  });
}

// Slow passes of many game frames each still take every step in its turn;
// the window closed while the pad is attached ends the run with the pad
// detached.
TEST_F(SceneCheck, SlowPassesSkipNoStepAndAClosedWindowTakesThePadAway) {
  test::inFreshProcess([&] {
    const test::ScopedEnvValue folder("VESK_SCENE_TEST", shots.path().c_str());
    const test::ScopedEnvValue pad("VESK_SCENE_PAD", "ps");
    startViewer();
    run(150, 2000, "pads: Test DualSense (");
    ASSERT_TRUE(game->running);
    EXPECT_EQ(padsNamed("Test DualSense"), 1);
    EXPECT_EQ(padsNamed("Test Xbox pad"), 0);
    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 5u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0], "scene test: focus lost: viewer paused, game pause CLOSED, frame held");
    EXPECT_EQ(got[1], "scene test: after focus loss, Space: goes on");
    EXPECT_EQ(got[2].rfind("scene test: paused holds (frame ", 0), 0u) << got[2];
    EXPECT_EQ(got[3], "scene test: actors: Vardell's part G, panel open, frame held");
    EXPECT_EQ(got[4].rfind("scene test: free cam on, yaw ", 0), 0u) << got[4];
    EXPECT_EQ(picturesWritten(), std::vector<std::string>(kPictures.begin(), kPictures.begin() + 5));

    SDL_Event close{};
    close.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED;
    ASSERT_TRUE(SDL_PushEvent(&close)) << SDL_GetError();
    run(150, 1);
    ASSERT_FALSE(game->running);
    game->shutDown();
    EXPECT_EQ(padsNamed("Test DualSense"), 0) << "detached at the run's end";
  });
}

TEST_F(SceneCheck, APictureNotWrittenFailsTheCheck) {
  test::inFreshProcess([&] {
    const std::string blocked = shots.write("taken", "a file where the folder would go") + "/shots";
    const test::ScopedEnvValue folder("VESK_SCENE_TEST", blocked.c_str());
    startViewer();
    run(20, 200);
    EXPECT_FALSE(game->running);
    EXPECT_EQ(game->exitCode, 1);
    EXPECT_TRUE(log.has("screenshot: could not write " + blocked + "/scene_hint.png"));
    EXPECT_TRUE(lines().empty());
  });
}

// A viewer that takes none of the check's events, its game running on: each
// answer names what did not happen.
struct DeafViewer : test::LoopFixture {
  SceneViewSession viewer;
  // The check's lines once it printed n of them (or gave up), a pass
  // running two game frames.
  std::vector<std::string> linesOf(SceneTest& check, std::size_t n) {
    for (int pass = 0; pass < 400 && checkLines(text(out)).size() < n; ++pass) {
      board.rt.frameNumber += 2;
      check.pass(*loop, viewer);
      SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
    return checkLines(text(out));
  }
};

TEST_F(DeafViewer, EachLineNamesWhatTheViewerDidNotDo) {
  start({"--mute"});
  viewer.view.state = game::SceneView::kPlaying;
  SceneTest check("unused", false);
  const std::vector<std::string> got = linesOf(check, 5);
  ASSERT_EQ(got.size(), 5u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[0], "scene test: focus lost: viewer NOT PAUSED, game pause CLOSED, frame NOT HELD");
  EXPECT_EQ(got[1], "scene test: after focus loss, Space: goes on");
  EXPECT_EQ(got[2].rfind("scene test: paused DID NOT HOLD (frame ", 0), 0u) << got[2];
  EXPECT_EQ(got[3], "scene test: actors: Vardell's part Vardell, panel CLOSED, frame NOT HELD");
  EXPECT_EQ(got[4], "scene test: free cam OFF, yaw +0.00 rad, fov x1.00 from the scene's camera (NOT DRAWN)");
}

TEST_F(DeafViewer, AGamePauseMenuOverTheViewerIsADeadEndAndAPauseThatStaysIsSaid) {
  start({"--mute"});
  viewer.view.state = game::SceneView::kPlaying;
  viewer.view.paused = true;
  loop->pause.open = true;
  SceneTest check("unused", false);
  const std::vector<std::string> got = linesOf(check, 2);
  ASSERT_EQ(got.size(), 2u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[0], "scene test: focus lost: viewer paused, game pause OPEN (dead end), frame NOT HELD");
  EXPECT_EQ(got[1], "scene test: after focus loss, Space: STILL PAUSED");
}

}  // namespace
}  // namespace vesk

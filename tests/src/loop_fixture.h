// The main loop over a virtual clock, for tests of its passes: the start-up
// state of a command line, a session without a window, a real runtime on a
// synthetic board as the running game, and one OpenGL 3.3 context on Mesa
// for the suite, which the game passes draw into.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "game/view/game_view.h"
#include "render/gl.h"
#include "src/loop/main_loop.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/gl_context.h"
#include "tests/support/runtime_board.h"
#include "util/restore.h"

namespace vesk::test {

// Time stands still but for the sleeps and, when a refresh period is set,
// the swaps, which wait for the next refresh.
struct VirtualClock final : LoopClock {
  std::uint64_t t = 1'000'000'000;
  std::uint64_t refresh = 0;  // 0: the swap returns at once
  std::time_t when = 0;
  int swaps = 0;
  std::uint64_t now() override { return t; }
  void sleep(std::uint64_t ns) override { t += ns; }
  void swap() override {
    ++swaps;
    if (refresh != 0) t = (t / refresh + 1) * refresh;
  }
  std::time_t calendar() override { return when; }
};

struct LoopFixture : EntryFixture {
  static constexpr int kWidth = 64, kHeight = 48;
  // An automated run's session makes the settings read-only for the whole
  // process; every test gets back the value it started with.
  util::Restore<bool> keepReadOnly{game::LaunchConfig::readOnly};
  SessionHooks parts;
  LoopHooks hooks;
  VirtualClock clock;
  RuntimeBoard board;
  std::unique_ptr<Session> w;
  std::unique_ptr<MainLoop> loop;

  static void SetUpTestSuite() {
    context() = new GlContext;
    std::string error;
    ASSERT_TRUE(context()->create(kWidth, kHeight, error)) << error;
    ASSERT_EQ(gl::load(), nullptr);
  }
  static void TearDownTestSuite() {
    delete context();
    context() = nullptr;
  }
  static GlContext*& context() {
    static GlContext* c = nullptr;
    return c;
  }
  void SetUp() override {
    ASSERT_NE(context(), nullptr);
    SDL_GL_MakeCurrent(context()->window(), context()->context());
  }

  // The loop of a command line in a screen state, its game the board's
  // runtime (the game screen) or none.
  void start(std::vector<std::string> args, int state = kGameScreen) {
    ASSERT_EQ(parse(std::move(args)), -1);
    ASSERT_EQ(prepareFolders(*s), -1);
    ASSERT_EQ(settle(*s), -1);
    w = std::make_unique<Session>(parts);
    w->screenState = state;
    loop = std::make_unique<MainLoop>(*s, *w, hooks, clock);
    loop->width = loop->windowWidth = kWidth;
    loop->height = loop->windowHeight = kHeight;
    if (state == kGameScreen) loop->game.runtime = &board.rt;
  }
  // n passes; the number of game frames they ran.
  std::uint64_t passes(int n) {
    const std::uint64_t before = board.rt.frameNumber;
    for (int i = 0; i < n && loop->running; ++i) loop->pass();
    return board.rt.frameNumber - before;
  }
};

}  // namespace vesk::test

// The input test's runners of the pad and binding self-tests: each game pass
// calls their before-frame and after-frame steps with the test frame, lending
// them the game's objects and the test's own check recorder and input. Their
// checks are counted apart, so the frame script can tell whether every case
// ran.
#include <SDL3/SDL.h>

#include "game/input/bind_self_test.h"
#include "game/input/pad_self_test.h"
#include "src/input_test/input_test.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

// The settings script's own step numbers count from its first frame.
int fixStep(int frame) { return frame - game::PadTest::kFixFrame0; }

}  // namespace

// The lent objects: none when a part of them is not in this run, and the
// cases do not run.
struct InputTestCases {
  // A case check and a counter check, each counted by the case's test.
  static game::CheckFn check(InputTest& test, int& count) {
    return [&test, &count](bool ok, const std::string& text) {
      ++count;
      test.recordCheck(ok, text);
    };
  }
  static game::CountCheckFn counts(InputTest& test, game::Runtime& rt, int& count) {
    return [&test, &rt, &count](int s1, int s2, int r1, int r2, int st1, int st2, const std::string& label) {
      ++count;
      test.checkCounts(rt, s1, s2, r1, r2, st1, st2, label);
    };
  }

  static bool ready(const InputTest& test) {
    const InputTestLinks& l = test.links;
    return l.loop && l.pads && l.live && test.t.padTest && test.t.bindTest;
  }

  static game::PadTest::Ctx pad(InputTest& test, game::Runtime& rt, int width, int height) {
    MainLoop& loop = *test.links.loop;
    int& count = test.t.later.padCases;
    return game::PadTest::Ctx{
        rt,
        loop.guns,
        *test.links.pads,
        loop.lightGuns,
        *test.links.live,
        loop.pause,
        width,
        height,
        check(test, count),
        counts(test, rt, count),
        [&test](float x, float y) { test.motionTo(0, x, y); },
    };
  }

  static game::BindTest::Ctx bind(InputTest& test, game::Runtime& rt, int width, int height) {
    MainLoop& loop = *test.links.loop;
    int& count = test.t.later.bindCases;
    return game::BindTest::Ctx{
        rt,
        loop.guns,
        *test.links.pads,
        *test.links.live,
        loop.pause,
        width,
        height,
        check(test, count),
        counts(test, rt, count),
        [&test](SDL_Scancode code, bool down) {
          const SDL_Keycode key = SDL_GetKeyFromScancode(code, SDL_KMOD_NONE, false);
          if (down)
            test.keyDown(key, code);
          else
            test.keyUp(key, code);
        },
    };
  }
};

void InputTest::caseRunnersBefore(game::Runtime& rt, int width, int height) {
  if (t.stage == kStageBossMode || !InputTestCases::ready(*this)) return;
  {
    game::PadTest::Ctx ctx = InputTestCases::pad(*this, rt, width, height);
    t.padTest->before(t.frame, ctx);
  }
  {
    game::PadTest::Ctx ctx = InputTestCases::pad(*this, rt, width, height);
    t.padTest->fixBefore(fixStep(t.frame), ctx);
  }
  game::BindTest::Ctx ctx = InputTestCases::bind(*this, rt, width, height);
  t.bindTest->before(t.frame, ctx);
}

void InputTest::caseRunnersAfter(game::Runtime& rt, int width, int height) {
  if (t.stage == kStageBossMode || !InputTestCases::ready(*this)) return;
  {
    game::PadTest::Ctx ctx = InputTestCases::pad(*this, rt, width, height);
    t.padTest->after(t.frame, ctx);
  }
  {
    game::PadTest::Ctx ctx = InputTestCases::pad(*this, rt, width, height);
    t.padTest->fixAfter(fixStep(t.frame), ctx);
  }
  game::BindTest::Ctx ctx = InputTestCases::bind(*this, rt, width, height);
  t.bindTest->after(t.frame, ctx);
}

}  // namespace vesk

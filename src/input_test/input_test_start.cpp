// The second game's first pass checks that nothing of the earlier
// scenarios leaked into it (relative mouse mode, a pointer left elsewhere,
// Boss Mode, PC Mode); the M key, which toggles the music in the menus,
// must do nothing in play.
#include <cmath>
#include <string>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "game/settings/launch_config.h"
#include "port/layout.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_later.h"
#include "src/loop/main_loop.h"

namespace vesk::later {
namespace {

constexpr int kFirstPass = 300, kMusicKey = 327, kMusicCheck = 328;

}  // namespace

void startChecks(InputTest& test, game::Runtime& rt, int width, int height) {
  MainLoop* loop = test.links.loop;
  game::LaunchConfig* live = test.links.live;
  if (test.t.frame == kFirstPass) {
    test.recordCheck(loop && !loop->relativeMouse, "second game: desktop cursor mode (one test mouse)");
    const bool middle = loop && std::fabs(loop->guns[1].x - float(width) / 2) <= 0.01f &&
                        std::fabs(loop->guns[1].y - float(height) / 2) <= 0.01f;
    test.recordCheck(middle, "second game: P2 in the middle");
    const int chapter = rt.mem.u8(port::A::kChapter);
    const int phase = rt.bossMode.id;
    const port::Game<port::A>& logic = rt;
    test.recordCheck(chapter == 0 && !(phase >= 2 && phase <= 6) && logic.bossMode == 0,
                     "Arcade after a Boss Mode game: Chapter 1, no boss mode (chapter " +
                         std::to_string(chapter + 1) + ", boss mode " + std::to_string(phase) + ")");
    test.recordCheck(logic.pcMode == 0, "second game: Arcade, not the PC Mode of the game before (soak)");
  } else if (test.t.frame == kMusicKey && live) {
    test.t.later.musicWas = live->music;
    test.pressKey(SDLK_M, SDL_SCANCODE_M);
  } else if (test.t.frame == kMusicCheck) {
    const bool was = test.t.later.musicWas != 0;
    const bool ok = live && (live->music != 0) == was && test.audio() && test.audio()->musicOn.load() == was;
    test.recordCheck(ok, "key M in play: the music unchanged (launcher only)");
  }
}

}  // namespace vesk::later

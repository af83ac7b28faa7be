// The game's setup window in the session: one game::Launcher for the whole
// run, made after the GL context from what the session gives it, and the
// hooks through which the setup screen's passes hand it their events and
// frames and open it on a mode, the game's start reads its check of the PC
// files, and the setup screenshot run drives it. While it is the screen the
// game window has the setup form; a check behind a black screen keeps the
// game's form until the window shows.
#pragma once

#include <cstdio>

#include "game/settings/launch_config.h"
#include "src/loop/window_form.h"

namespace vesk {
namespace game {
class Launcher;
}
struct RunOptions;
struct LoopHooks;
struct ScreenHooks;
struct SessionHooks;

struct WindowSetup {
  // The session's setup window once it was built, until the session lets it go.
  game::Launcher* launcher = nullptr;
  // The game window's form while the setup window is the screen.
  WindowForm form;
};

// Fills the session's setup-window factory and the hooks that reach it.
void installSetupWindow(WindowSetup& setup, SessionHooks& session, LoopHooks& loop, ScreenHooks& screens);

// --check-files with --setup-shot PATH: the start check over the settings'
// data and a picture of the setup page written to PATH; "setup shot: PATH
// (OK)" or "(CANNOT START)" with the check's lines. 0 when the game could
// start, else 1.
int setupShotTool(const RunOptions& run, const game::LaunchConfig& settings, std::FILE* out = stdout);

}  // namespace vesk

// The program's start-up of a command line over its wiring, as main runs it
// before a window: the options, the folders and the settled settings, with
// the start-up's lines going to out and err; the main loop over it on the
// menus; and a fixture of the wired program started over synthetic PC files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/launcher/launcher.h"
#include "game/settings/launch_config.h"
#include "src/loop/main_loop.h"
#include "src/start/options.h"
#include "src/program.h"
#include "src/start/run_options.h"
#include "src/start/startup.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/menu_pc_files.h"

namespace vesk::test {

// args without the program's name; a step that would end the run fails the
// test fatally (call it under ASSERT_NO_FATAL_FAILURE).
inline void startProgram(Program& p, std::vector<std::string> args, std::FILE* out, std::FILE* err) {
  args.insert(args.begin(), "vesk");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), p.run, p.parts.entry, p.start.netError,
                             out, err),
            -1);
  p.start.interactive = interactive(p.run);
  p.start.launcher = p.run.launcher;
  ASSERT_EQ(prepareFolders(p.start), -1);
  ASSERT_EQ(settle(p.start), -1);
  p.start.out = out;
}

// The program's main loop over its session, in a window of w x h, made as
// main makes it, the menus not built yet (no game exe beside the package).
inline std::unique_ptr<MainLoop> setupLoop(Program& p, Session& session, LoopClock& clock, int w, int h) {
  auto l = std::make_unique<MainLoop>(p.start, session, p.parts.loop, clock);
  p.parts.loopMade(*l);
  l->width = l->windowWidth = w;
  l->height = l->windowHeight = h;
  p.frontend.exeMade = true;
  p.frontend.loop = l.get();
  l->setupEnabled = true;
  return l;
}

// The main loop of setupLoop, then the menus built as the setup window's
// Play builds them.
inline std::unique_ptr<MainLoop> menusLoop(Program& p, Session& session, LoopClock& clock, int w, int h) {
  std::unique_ptr<MainLoop> l = setupLoop(p, session, clock, w, h);
  EXPECT_TRUE(p.menuHooks.screens.buildFrontend());
  l->frontendBuilt = true;
  return l;
}

// The program as main wires it, started with `--mute` over synthetic PC
// files that the setup window's check passed (the window is never clicked,
// so its record is not saved), and the session main makes from the parts,
// its edited settings those the start settled with the synthetic PC folder.
// A test makes the main loop it needs over them.
struct StartedProgram : LoopFixture {
  MenuPcFiles pc;
  game::LaunchConfig launcherSettings;
  game::Launcher launcher{launcherSettings};
  Program p;
  std::unique_ptr<Session> session;

  void SetUp() override {
    LoopFixture::SetUp();
    pc.write();
    wireProgram(p);
    p.setupWindow.launcher = &launcher;
    launcher.pcOk = true;
    ASSERT_NO_FATAL_FAILURE(startProgram(p, {"--mute"}, out, err));
    session = std::make_unique<Session>(p.parts.session);
    session->setupSettings = p.start.settings;
    session->setupSettings.pc = pc.dir;
  }
};

}  // namespace vesk::test

// The program's start-up of a command line over its wiring, as main runs it
// before a window: the options, the folders and the settled settings, with
// the start-up's lines going to out and err.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "src/loop/main_loop.h"
#include "src/start/options.h"
#include "src/program.h"
#include "src/start/run_options.h"
#include "src/start/startup.h"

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
// main makes it, then the menus built as the setup window's Play builds
// them (no game exe beside the package).
inline std::unique_ptr<MainLoop> menusLoop(Program& p, Session& session, LoopClock& clock, int w, int h) {
  auto l = std::make_unique<MainLoop>(p.start, session, p.parts.loop, clock);
  p.parts.loopMade(*l);
  l->width = l->windowWidth = w;
  l->height = l->windowHeight = h;
  p.frontend.exeMade = true;
  p.frontend.loop = l.get();
  EXPECT_TRUE(p.menuHooks.screens.buildFrontend());
  l->setupEnabled = l->frontendBuilt = true;
  return l;
}

}  // namespace vesk::test

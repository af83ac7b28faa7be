// The program's start-up of a command line over its wiring, as main runs it
// before a window: the options, the folders and the settled settings, with
// the start-up's lines going to out and err.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

}  // namespace vesk::test

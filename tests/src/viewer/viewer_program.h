// Runs the built vesk-viewer as a child process, its standard output and
// error into one file, with its own settings folder.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

struct ViewerRun {
  int status = -1;     // wait status
  std::string output;  // everything the program logged
};

// The leak check stays off in the child: Mesa's driver keeps allocations
// past the program's end that it cannot name.
// The program is the built one unless another copy of it is named.
inline ViewerRun runViewerProgram(const std::vector<std::string>& args, const TempDir& home,
                                  unsigned timeoutSeconds = 120, const std::string& path = VESK_VIEWER_PROGRAM) {
  const std::string log = home.file("viewer.log");
  ChildProcess child(
      [&] {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::setenv("XDG_DATA_HOME", home.file("xdg").c_str(), 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        std::string program = path;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        return 127;
      },
      timeoutSeconds);
  ViewerRun run;
  run.status = child.wait();
  run.output = readAll(log);
  return run;
}

}  // namespace vesk::test

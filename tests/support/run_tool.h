#pragma once

#include <string>
#include <vector>

namespace vesk::test {

// Runs a program found on PATH with the given argument vector (argv[0] is
// the program), its output thrown away unless stdoutPath names a file to
// receive it. The exit status, or -1 when it could not run.
int runTool(const std::vector<std::string>& argv, const std::string& stdoutPath = "");

// Runs python3 with a script given as text and arguments after it.
int runPython(const std::string& script, const std::vector<std::string>& args = {},
              const std::string& stdoutPath = "");

// The same with Debian's own python3 (/usr/bin/python3), which sees the
// references installed as Debian packages (python3-scipy).
int runDebianPython(const std::string& script, const std::vector<std::string>& args = {},
                    const std::string& stdoutPath = "");

}  // namespace vesk::test

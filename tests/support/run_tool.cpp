/*
 * Spawns a child process directly, with no shell, waits for it and folds the way it ended into one
 * int. The Python entry points differ only in the interpreter they name and share that path.
 * Stderr is not redirected, so a tool's error messages still come out on the caller's own.
 */
#include "tests/support/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vesk::test {

int runTool(const std::vector<std::string>& argv, const std::string& stdoutPath) {
  // The pointers borrow argv's strings, which outlive the spawn; the array must end in a null
  // pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child that exits with 3 gives 3; one ended by a signal gives -1, like a failed spawn.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// With -c the script has no file name, so args begin at sys.argv[1].
int python(const char* program, const std::string& script, const std::vector<std::string>& args,
           const std::string& stdoutPath) {
  std::vector<std::string> argv = {program, "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  return runTool(argv, stdoutPath);
}

}  // namespace

int runPython(const std::string& script, const std::vector<std::string>& args, const std::string& stdoutPath) {
  return python("python3", script, args, stdoutPath);
}

int runDebianPython(const std::string& script, const std::vector<std::string>& args,
                    const std::string& stdoutPath) {
  return python("/usr/bin/python3", script, args, stdoutPath);
}

}  // namespace vesk::test

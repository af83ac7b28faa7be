#pragma once

#include <sys/types.h>

#include <functional>
#include <initializer_list>

namespace vesk::test {

// Code run in a forked copy of the test process: for code that sets
// process-wide state once (signal handlers, SDL's log output, a worker), that
// must die, or that stands for a second instance of the program. The child
// ends with _exit(body()), so no exit handlers run unless the body calls
// std::exit itself. An alarm ends a child that hangs.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int()>& body, unsigned timeoutSeconds = 30);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the child to end; its wait status.
  int wait();

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool waited_ = false;
};

// Runs body in a child and waits for it; the wait status.
int runInChild(const std::function<int()>& body);

// The exit code of a child that made several checks: bit i is set when
// check i failed, 0 when all held.
inline int failedChecks(std::initializer_list<bool> checks) {
  int code = 0, bit = 1;
  for (const bool ok : checks) {
    if (!ok) code |= bit;
    bit <<= 1;
  }
  return code;
}

// The wait status of a child that exited with code.
constexpr int exitedWith(int code) { return code << 8; }

// A pipe for one child to tell another process that it reached a point.
class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void post();
  // Waits for post(); false when none came within the time (the poster hung
  // or died).
  bool wait(int timeoutSeconds = 30);

 private:
  int fds_[2];
};

}  // namespace vesk::test

/*
 * Forks the test process to run a body and keeps the child's wait status, and wraps a pipe that
 * carries a one-byte notice between processes. A Signal has to exist before the fork, so that both
 * sides inherit its descriptors.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace vesk::test {

ChildProcess::ChildProcess(const std::function<int()>& body, unsigned timeoutSeconds) {
  // Empties the stdio buffers first: the child would inherit pending output and its own flush
  // would print it again.
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::alarm(timeoutSeconds);
    const int code = body();
    std::fflush(nullptr);
    ::_exit(code);
  }
}

ChildProcess::~ChildProcess() { wait(); }

int ChildProcess::wait() {
  // A child can be reaped only once, so later calls, the destructor's included, return the kept
  // status.
  if (!waited_) {
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
  }
  return status_;
}

int runInChild(const std::function<int()>& body) { return ChildProcess(body).wait(); }

Signal::Signal() {
  if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
}

Signal::~Signal() {
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void Signal::post() {
  const char c = 1;
  while (::write(fds_[1], &c, 1) < 0 && errno == EINTR) {
  }
}

bool Signal::wait(int timeoutSeconds) {
  pollfd p{fds_[0], POLLIN, 0};
  int n;
  while ((n = ::poll(&p, 1, timeoutSeconds * 1000)) < 0 && errno == EINTR) {
  }
  char c;
  return n == 1 && ::read(fds_[0], &c, 1) == 1;
}

}  // namespace vesk::test

// The main of every vesk_tests program: GoogleTest's, and with
// --vesk_case_logs=DIR each case writes its output to a file of its own,
// DIR/<suite>.<case>.log ('/' of a parameterised name as '~'): GoogleTest's
// lines of the case, all the case writes to stdout and stderr and what its
// child processes and a sanitizer's report write there. CTest runs a suite
// in one process that way and still reports each case apart
// (cmake/TestCases.cmake).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

class CaseLogs : public testing::EmptyTestEventListener {
 public:
  explicit CaseLogs(std::string dir) : dir_(std::move(dir)) {}

  void OnTestStart(const testing::TestInfo& info) override {
    flush();
    std::string name = std::string(info.test_suite_name()) + "." + info.name();
    std::replace(name.begin(), name.end(), '/', '~');
    const std::string path = dir_ + "/" + name + ".log";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      std::perror(path.c_str());
      std::exit(2);
    }
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }

  void OnTestEnd(const testing::TestInfo&) override {
    flush();
    dup2(stdout_, STDOUT_FILENO);
    dup2(stderr_, STDERR_FILENO);
  }

 private:
  static void flush() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }

  std::string dir_;
  int stdout_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  int stderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  constexpr std::string_view flag = "--vesk_case_logs=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with(flag)) continue;
    // The case's file takes GoogleTest's lines of the case too: the printer
    // comes after this listener, so it writes a case's start once the file
    // is open and its end before the file is closed.
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new CaseLogs(std::string(arg.substr(flag.size()))));
    if (printer) listeners.Append(printer);
  }
  return RUN_ALL_TESTS();
}

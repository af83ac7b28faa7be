/*
 * Runs real programs and small scripts to check the path search, argument splitting, runs with a
 * time limit and detached launches, and what the shortcut calls answer on this platform. Started
 * processes report through files in a temporary folder. Where one may outlive the call that
 * started it, waitForText and processGone poll for the outcome. PATH is changed through
 * ScopedEnvValue, one case at a time.
 */
#include "util/winshell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk::winshell {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvValue;
using test::TempDir;

// Waits (by polling, without a deadline on the result) until a file holds
// text; what it holds then, or empty when it never came.
std::string waitForText(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    const std::string text = test::readAll(path);
    // The final newline marks the text as complete; without it the writer may still be busy. The
    // polling ends after 500 rounds of 10 ms, about five seconds.
    if (!text.empty() && text.back() == '\n') return text;
    ::usleep(10000);
  }
  return "";
}

// A process is gone when it no longer exists or is only a zombie waiting for
// a reaper that is not ours.
bool processGone(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    // Signal 0 delivers nothing and only asks whether the process exists.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may itself hold spaces or parentheses, so the last one is taken. In
    // "42 (sh) Z 1" it is at index 6 and the state at 8. If the process vanished after the check
    // above, the line is empty and the next round sees ESRCH.
    const auto close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
    ::usleep(10000);
  }
  return false;
}

void makeExecutable(const std::string& path, const std::string& script) {
  fs::create_directories(fs::path(path).parent_path());
  // The unnamed stream closes the file at the end of this statement. A script still open for
  // writing could not be executed.
  std::ofstream(path) << script;
  ::chmod(path.c_str(), 0755);
}

TEST(WinShell, FindProgramSearchesThePathLikeTheShell) {
  TempDir dir;
  fs::create_directories(dir.file("bin/tool"));  // a folder named like the program
  makeExecutable(dir.file("bin2/tool"), "#!/bin/sh\n");
  dir.write("bin/plain", "not executable");
  makeExecutable(dir.file("bin2/plain"), "#!/bin/sh\n");
  const std::string bins = dir.file("bin") + ":" + dir.file("bin2");

  struct Case {
    const char* path;  // null: PATH unset
    std::string name, expected;
  };
  // With PATH unset or empty the system folders are searched, but a PATH that merely lacks the
  // program finds nothing. A name with a slash is checked where it points, and must be executable
  // as well.
  const std::vector<Case> cases = {
      {nullptr, "tar", "/usr/bin/tar"},
      {"", "tar", "/usr/bin/tar"},
      {"::/usr/bin", "tar", "/usr/bin/tar"},
      {"/nonexistent", "tar", ""},
      {bins.c_str(), "tool", dir.file("bin2/tool")},    // the folder is passed over
      {bins.c_str(), "plain", dir.file("bin2/plain")},  // so is the file without x
      {bins.c_str(), "", ""},
      {"/nonexistent", "/bin/sh", "/bin/sh"},          // a path: no search
      {"/usr/bin", "./no-such-tool", ""},
      {"/usr/bin", dir.file("bin/plain"), ""},
  };
  for (const Case& c : cases) {
    ScopedEnvValue path("PATH", c.path);
    EXPECT_EQ(findProgram(c.name), c.expected) << "PATH=" << (c.path ? c.path : "(unset)") << " "
                                               << c.name;
  }
}

TEST(WinShell, SplitArgsQuotesWithoutEscapes) {
  using List = std::vector<std::string>;
  // Quotes only group: they may begin inside a word, an empty pair makes an empty argument, and an
  // open one runs to the end. A backslash is an ordinary character, and outside quotes spaces
  // separate words but a line feed does not.
  const std::vector<std::pair<std::string, List>> cases = {
      {"-x \"/tmp/a b/c.7z\" -o \"/tmp/out dir\"", {"-x", "/tmp/a b/c.7z", "-o", "/tmp/out dir"}},
      {"word \"\"", {"word", ""}},
      {"   \t ", {}},
      {"", {}},
      {"\"open", {"open"}},
      {"a\"b c\"d", {"ab cd"}},
      {"back\\slash \"tab\there\"", {"back\\slash", "tab\there"}},
      {"line\nfeed", {"line\nfeed"}},
      {"  two   spaced  ", {"two", "spaced"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(detail::splitArgs(text), expected) << text;
}

TEST(WinShell, RunHiddenGivesTheExitStatus) {
  struct Case {
    std::string program, arguments;
    int expected;
  };
  // Exit status 127, a shell's sign for a command not found, gives -1 just like a missing program
  // or a death by signal.
  const std::vector<Case> cases = {
      {"sh", "-c \"exit 0\"", 0},
      {"sh", "-c \"exit 1\"", 1},
      {"sh", "-c \"exit 200\"", 200},
      {"sh", "-c \"exit 127\"", -1},
      {"sh", "-c \"kill -9 $$\"", -1},
      {"no-such-program-here", "", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(runHidden(c.program, c.arguments, 30), c.expected) << c.program << " " << c.arguments;
}

TEST(WinShell, RunHiddenPassesQuotedPathsWhole) {
  TempDir dir;
  const std::string out = dir.file("a folder/out file.txt");
  fs::create_directories(dir.file("a folder"));
  const std::string script = dir.file("a folder/write args");
  // The first argument names the output file and is shifted away. The brackets make the empty last
  // argument visible as [].
  makeExecutable(script, "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do echo \"[$a]\" >> \"$out\"; done\n");
  EXPECT_EQ(runHidden(script, "\"" + out + "\" one \"two words\" \"\"", 30), 0);
  EXPECT_EQ(test::readAll(out), "[one]\n[two words]\n[]\n");
}

TEST(WinShell, RunHiddenKillsTheWholeGroupAtTheTimeLimit) {
  TempDir dir;
  const std::string pids = dir.file("pids.txt");
  // The tool starts a helper of its own and then waits forever.
  const std::string args =
      "-c \"sleep 1000 & echo $$ $! > $0; wait\" \"" + pids + "\"";
  // After -c and its command, sh takes the next argument as $0, so the script writes its own id
  // and the helper's to the pid file. The limit must leave it time to do so.
  EXPECT_EQ(runHidden("/bin/sh", args, 1), -1);
  const std::string text = waitForText(pids);
  ASSERT_FALSE(text.empty());
  pid_t shell = 0, helper = 0;
  ASSERT_EQ(std::sscanf(text.c_str(), "%d %d", &shell, &helper), 2);
  EXPECT_TRUE(processGone(shell));
  // The helper is not a direct child of the test; its end shows that the whole group was killed.
  EXPECT_TRUE(processGone(helper));
}

TEST(WinShell, RunHiddenWithNoTimeKillsARunningTool) {
  EXPECT_EQ(runHidden("sleep", "1000", 0), -1);
}

TEST(WinShell, LaunchStartsDetachedInTheFolder) {
  TempDir dir;
  fs::create_directories(dir.file("work"));
  // The output is built under another name and then renamed, so where.txt appears only when
  // complete.
  EXPECT_TRUE(launch("/bin/sh", "-c \"pwd > w.txt; cat /proc/$$/stat >> w.txt; mv w.txt where.txt\"",
                     dir.file("work")));
  const std::string text = waitForText(dir.file("work/where.txt"));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.substr(0, text.find('\n')), fs::canonical(dir.file("work")).string());
  // A session of its own, not the test's.
  const std::string stat = text.substr(text.find('\n') + 1);
  const std::size_t close = stat.rfind(')');
  ASSERT_NE(close, std::string::npos);
  char state = 0;
  int parent = 0, group = 0, session = 0;
  // The fields after the name are state, parent, process group and session.
  ASSERT_EQ(std::sscanf(stat.c_str() + close + 1, " %c %d %d %d", &state, &parent, &group, &session), 4);
  EXPECT_NE(session, static_cast<int>(::getsid(0)));
}

TEST(WinShell, LaunchReportsOnlyWhatTheGameCanSee) {
  TempDir dir;
  EXPECT_FALSE(launch("no-such-program-here", "", ""));
  EXPECT_FALSE(launch(dir.file("missing"), "", ""));
  // The missing folder is the detached process's failure, not the caller's.
  EXPECT_TRUE(launch("/bin/true", "", dir.file("no such folder")));
}

TEST(WinShell, SelfExePathIsTheRunningProgram) {
  const std::string self = selfExePath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::path(self).is_absolute());
  EXPECT_EQ(self, fs::canonical("/proc/self/exe").string());
  // Ties the test to its binary: built into a program of another name, it fails.
  EXPECT_EQ(fs::path(self).filename(), "test_util");
}

TEST(WinShell, NoShortcutsOnThisPlatform) {
  TempDir dir;
  std::string message, made = "unchanged";
  EXPECT_EQ(createShortcut("", true, "/bin/true", false, message), kShortcutFailed);
  EXPECT_NE(message.find("shortcuts: not supported"), std::string::npos);
  message.clear();
  EXPECT_EQ(createShortcutTo(dir.path().string(), "Game", "/bin/true", "", made, message, ""),
            kShortcutFailed);
  EXPECT_NE(message.find("shortcuts: not supported"), std::string::npos);
  // A failed call leaves the caller's path variable untouched.
  EXPECT_EQ(made, "unchanged");
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(desktopFolder(), "");
  EXPECT_EQ(startMenuFolder(), "");
}

}  // namespace
}  // namespace vesk::winshell

// The layer's properties and child processes, run for real: argument
// vectors without a shell, /dev/null as a background child's standard
// files, exit codes, signals and a non-blocking wait.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Sets, reads and destroys property groups, then uses such groups to start real child processes.
// start() builds the argument vector and a short-lived group and hands the process to its caller;
// exitCode() waits for it, destroys it and returns its code, so a process must not be used after
// that call. The children are sh, false and sleep, found on PATH, and one test reads /proc.
TEST(Sdl3Properties, ValuesByNameAndTypeInGroupsOfTheirOwn) {
  const SDL_PropertiesID a = SDL_CreateProperties();
  const SDL_PropertiesID b = SDL_CreateProperties();
  ASSERT_NE(a, 0u);
  ASSERT_NE(a, b);
  int x = 0;
  EXPECT_TRUE(SDL_SetPointerProperty(a, "p", &x));
  EXPECT_TRUE(SDL_SetBooleanProperty(a, "b", true));
  EXPECT_TRUE(SDL_SetNumberProperty(a, "n", -7));
  EXPECT_EQ(SDL_GetPointerProperty(a, "p", nullptr), &x);
  EXPECT_TRUE(SDL_GetBooleanProperty(a, "b", false));
  EXPECT_EQ(SDL_GetNumberProperty(a, "n", 0), -7);
  EXPECT_EQ(SDL_GetNumberProperty(a, "b", 5), 5) << "another type gives the default";
  EXPECT_FALSE(SDL_GetBooleanProperty(b, "b", false)) << "another group";
  EXPECT_TRUE(SDL_SetNumberProperty(a, "b", 3));
  EXPECT_EQ(SDL_GetNumberProperty(a, "b", 0), 3) << "a setter replaces a value of another type";
  SDL_DestroyProperties(a);
  EXPECT_FALSE(SDL_SetBooleanProperty(a, "b", true)) << "a destroyed group";
  EXPECT_EQ(SDL_GetPointerProperty(a, "p", nullptr), nullptr);
  SDL_DestroyProperties(b);
}

// The property takes a bare pointer without a length, hence the added null at the end. That
// pointer is good only until args goes out of scope, so the process has to be created in here.
// Null comes back when the creation fails.
SDL_Process* start(std::initializer_list<const char*> argv, bool background) {
  std::vector<const char*> args(argv);
  args.push_back(nullptr);
  const SDL_PropertiesID props = SDL_CreateProperties();
  SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, args.data());
  SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_BACKGROUND_BOOLEAN, background);
  SDL_Process* process = SDL_CreateProcessWithProperties(props);
  SDL_DestroyProperties(props);
  return process;
}

int exitCode(SDL_Process* process) {
  // No child here ends with 12345, so a wait that leaves the code unwritten fails the caller's
  // comparison.
  int code = 12345;
  EXPECT_TRUE(SDL_WaitProcess(process, true, &code));
  SDL_DestroyProcess(process);
  return code;
}

// sh takes the word after its script as $0, so the text with the semicolon becomes $1 and $# is 1.
// If the text were split or expanded, the tests would fail and the shell would not reach exit 7.
TEST(Sdl3Process, ArgumentsReachTheProgramAsTheyAreAndItsExitCodeComesBack) {
  // The text would split and expand if a shell read it as a line.
  SDL_Process* p = start({"sh", "-c", "[ \"$1\" = 'a b;$HOME' ] && [ $# -eq 1 ] && exit 7", "sh", "a b;$HOME"}, false);
  ASSERT_NE(p, nullptr) << SDL_GetError();
  EXPECT_GT(SDL_GetNumberProperty(SDL_GetProcessProperties(p), SDL_PROP_PROCESS_PID_NUMBER, 0), 0);
  EXPECT_EQ(exitCode(p), 7);
  EXPECT_EQ(exitCode(start({"false"}, false)), 1) << "found on PATH";
}

TEST(Sdl3Process, ABackgroundChildReadsAndWritesDevNull) {
  // $$ is the shell's own process id. Looking at /proc/self instead would show readlink's files,
  // whose output is the pipe of the command substitution.
  SDL_Process* p = start({"sh", "-c",
                          "for fd in 0 1 2; do [ \"$(readlink /proc/$$/fd/$fd)\" = /dev/null ] || exit 1; done"},
                         true);
  ASSERT_NE(p, nullptr) << SDL_GetError();
  EXPECT_EQ(exitCode(p), 0);
}

TEST(Sdl3Process, AWaitWithoutBlockingAndAKilledChild) {
  // Sixty seconds is long enough for the first wait to find the child running; the kill then
  // spares the test the rest.
  SDL_Process* p = start({"sleep", "60"}, true);
  ASSERT_NE(p, nullptr) << SDL_GetError();
  int code = 12345;
  EXPECT_FALSE(SDL_WaitProcess(p, false, &code)) << "still running";
  EXPECT_EQ(code, 12345);
  EXPECT_TRUE(SDL_KillProcess(p, false));
  // A child ended by a signal reports the signal's number negated; false asks for SIGTERM, not a
  // forced kill.
  EXPECT_EQ(exitCode(p), -SIGTERM);
}

TEST(Sdl3Process, NoProgramOrNoArgumentsNoProcess) {
  // The start fails in the parent, as a null process, and the error must name the program that was
  // not found.
  EXPECT_EQ(start({"/nonexistent/vesk"}, true), nullptr);
  EXPECT_NE(std::string(SDL_GetError()).find("/nonexistent/vesk"), std::string::npos) << SDL_GetError();
  const SDL_PropertiesID props = SDL_CreateProperties();
  EXPECT_EQ(SDL_CreateProcessWithProperties(props), nullptr);
  SDL_DestroyProperties(props);
}

}  // namespace

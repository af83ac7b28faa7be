// Speech through a speech program. The search is checked on folders made
// here; the worker runs in child processes (its state lives for the whole
// process) with stand-in programs that record the arguments they get, and
// once with the real espeak-ng speaking into a WAV file.
#include "util/tts.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::exitedWith;
using vesk::test::linesOf;
using vesk::test::readAll;
using vesk::test::runInChild;
using vesk::test::TempDir;
using ::testing::ElementsAreArray;

std::string writeProgram(const TempDir& dir, const std::string& name, const std::string& script,
                         bool executable = true) {
  const std::string path = dir.write(name, script);
  ::chmod(path.c_str(), executable ? 0755 : 0644);
  return path;
}

TEST(SpeechSearch, ProgramsAreTriedInOrderThroughEveryFolderOfThePath) {
  TempDir root;
  const std::string a = root.file("a"), b = root.file("b"), c = root.file("c"), d = root.file("d");
  std::filesystem::create_directories(root.file("a/say"));  // a folder, not a program
  root.write("b/say", "#!/bin/sh\n");                        // not executable
  ::chmod(root.file("b/say").c_str(), 0644);
  writeProgram(root, "c/espeak", "#!/bin/sh\n");
  writeProgram(root, "d/say", "#!/bin/sh\n");

  struct Case {
    std::string path;
    std::string name, found;
  };
  const Case cases[] = {
      {a + ":" + b + ":" + c, "espeak", c + "/espeak"},
      {a + ":" + b + ":" + c + ":" + d, "say", d + "/say"},  // the program order comes first
      {"::" + c + ":", "espeak", c + "/espeak"},
      {a + ":" + b, "", ""},
      {"", "", ""},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.path);
    const vesk::util::tts::Program p = vesk::util::tts::findProgram(t.path.c_str());
    EXPECT_EQ(p.name, t.name);
    EXPECT_EQ(p.path, t.found);
  }
}

TEST(SpeechSearch, WithoutAPathTheSystemFoldersAreSearchedAndTheWorkerUsesThem) {
  // espeak-ng is installed with the test tools, in /usr/bin.
  const vesk::util::tts::Program p = vesk::util::tts::findProgram(nullptr);
  ASSERT_FALSE(p.name.empty());
  EXPECT_EQ(p.path, "/usr/bin/" + p.name);

  EXPECT_EQ(runInChild([&] {
              ::unsetenv("PATH");
              return vesk::util::tts::available() && vesk::util::tts::backend() == p.name ? 0 : 1;
            }),
            exitedWith(0));
  EXPECT_EQ(runInChild([&] {
              ::setenv("PATH", "/nonexistent", 1);
              vesk::util::tts::speak("dropped");
              return !vesk::util::tts::available() && vesk::util::tts::backend().empty() ? 0 : 1;
            }),
            exitedWith(0));
}

// A stand-in "say" that records its arguments after the program's name, one
// line a call. While it
// speaks "first" it waits for the test, so that texts queue up behind it;
// speaking "end" tells the test that the queue has run out.
const char kRecordingSay[] = R"(#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done >> "$DIR/argv.txt"
echo >> "$DIR/argv.txt"
case "$3" in
  first) echo > "$DIR/started"; read x < "$DIR/go" ;;
  end) echo > "$DIR/done" ;;
esac
)";

void waitFor(const std::string& fifo, int mode) {
  const int fd = ::open(fifo.c_str(), mode);
  char c = '\n';
  if (mode == O_RDONLY)
    (void)!::read(fd, &c, 1);
  else
    (void)!::write(fd, &c, 1);
  ::close(fd);
}

TEST(Speech, TextsQueuedWhileSpeakingKeepTheThreeNewestInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> queued;
    std::vector<std::string> spoken;  // as the program gets them
  };
  const Case cases[] = {
      {"five texts", {"t1", "t2", "t3", "t4", "end"}, {"t3", "t4", "end"}},
      {"empty and dashed texts", {"", "-dash", "end"}, {" -dash", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeProgram(dir, "bin/say", kRecordingSay);
    for (const char* fifo : {"started", "go", "done"}) ::mkfifo(dir.file(fifo).c_str(), 0600);
    ASSERT_EQ(runInChild([&] {
                ::setenv("PATH", dir.file("bin").c_str(), 1);
                ::setenv("DIR", dir.path().c_str(), 1);
                vesk::util::tts::speak("first");
                waitFor(dir.file("started"), O_RDONLY);
                for (const std::string& text : c.queued) vesk::util::tts::speak(text);
                waitFor(dir.file("go"), O_WRONLY);
                waitFor(dir.file("done"), O_RDONLY);
                return vesk::util::tts::backend() == "say" ? 0 : 1;
              }),
              exitedWith(0));
    std::vector<std::string> expected{"[-r][220][first]"};
    for (const std::string& text : c.spoken)
      expected.push_back("[-r][220][" + text + "]");
    EXPECT_THAT(linesOf(readAll(dir.file("argv.txt"))), ElementsAreArray(expected));
  }
}

TEST(Speech, EspeakNgSpeaksATextIntoAWaveFile) {
  // espeak-ng as the program, told to speak into a file rather than to a
  // sound device; the arguments are the ones the worker gives it. The sound
  // client it loads keeps its files in the test's folder, not the user's
  // ~/.config.
  TempDir dir;
  ::mkfifo(dir.file("done").c_str(), 0600);
  writeProgram(dir, "bin/espeak-ng",
               "#!/bin/sh\nXDG_CONFIG_HOME=\"$DIR/config\" XDG_RUNTIME_DIR=\"$DIR/run\" "
               "/usr/bin/espeak-ng -w \"$DIR/spoken.wav\" \"$@\"\n"
               "echo > \"$DIR/done\"\n");
  ASSERT_EQ(runInChild([&] {
              ::setenv("PATH", dir.file("bin").c_str(), 1);
              ::setenv("DIR", dir.path().c_str(), 1);
              vesk::util::tts::speak("-Seven zombies, one light gun.");
              waitFor(dir.file("done"), O_RDONLY);
              return vesk::util::tts::backend() == "espeak-ng" ? 0 : 1;
            }),
            exitedWith(0));
  const std::string wav = readAll(dir.file("spoken.wav"));
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
  // espeak-ng writes 22050 samples a second of 16 bits: the sentence takes
  // well over half a second.
  EXPECT_GT(wav.size(), 44u + 22050u);
}

}  // namespace

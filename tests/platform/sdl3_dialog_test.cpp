// The layer's file and folder dialogs with a stand-in dialog program on
// PATH: the arguments it is given (one argument a path, never a shell
// line), the chosen path, a cancel and a failure, and no program at all.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// The callback's answer: the paths, or nothing for a failure.
struct Answer {
  // A promise can be set only once, so each dialog call needs an Answer of its own. The callback
  // writes through a raw pointer, which means the Answer has to live until the future has
  // delivered.
  std::promise<std::optional<std::vector<std::string>>> done;
};

// Three outcomes are told apart here: a null list is a failure and gives nullopt, a list whose
// first entry is null is a cancel and gives an empty vector, and otherwise the paths are copied.
void answered(void* userdata, const char* const* filelist, int) {
  auto* answer = static_cast<Answer*>(userdata);
  if (!filelist) {
    answer->done.set_value(std::nullopt);
    return;
  }
  std::vector<std::string> paths;
  // The list ends with a null pointer, not a count. The strings are copied because SDL's list is
  // good only until the callback returns.
  for (; *filelist; ++filelist) paths.emplace_back(*filelist);
  answer->done.set_value(paths);
}

class Sdl3Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* path = std::getenv("PATH")) oldPath = path;
    // PATH is replaced, not extended, so a real zenity on the machine can't be picked up. The
    // script still runs because it names /bin/sh by its full path.
    setenv("PATH", dir.path().c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }
  // A zenity that notes its arguments, one a line, prints `out` and exits.
  void program(const std::string& out, int status) {
    // `out` becomes the format of the shell's printf within single quotes, so it must hold neither
    // a quote nor a stray percent sign. A test's "\\n" reaches printf as \n and is printed as a
    // newline.
    const std::string script = dir.write("zenity", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                                                       dir.file("args") + "\nprintf '" + out + "'\nexit " +
                                                       std::to_string(status) + "\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  std::string oldPath;
  vesk::test::TempDir dir;
};

constexpr SDL_DialogFileFilter kFilters[] = {{"Zip or CD image", "zip;7z;cue"}, {"All files", "*"}};

TEST_F(Sdl3Dialog, TheChosenFileAndTheProgramsArguments) {
  program("/home/p/My Games/roms.zip\\n", 0);
  Answer answer;
  auto result = answer.done.get_future();
  // The quote marks, spaces and semicolon would split or end the argument if a shell ever read it.
  // As the script notes one argument a line, such a split would show up as extra lines.
  const std::string start = "/home/p/it's a \"folder\"; rm -rf x";
  SDL_ShowOpenFileDialog(answered, &answer, nullptr, kFilters, 2, start.c_str(), false);
  const auto paths = result.get();
  ASSERT_TRUE(paths.has_value());
  EXPECT_EQ(*paths, std::vector<std::string>{"/home/p/My Games/roms.zip"});
  // Each extension gains its own "*.", so "zip;7z;cue" turns into "*.zip *.7z *.cue", while a lone
  // "*" stays as it is.
  EXPECT_EQ(vesk::test::readAll(dir.file("args")),
            "--file-selection\n--filename=" + start +
                "\n--file-filter=Zip or CD image | *.zip *.7z *.cue\n--file-filter=All files | *\n");
}

TEST_F(Sdl3Dialog, AFolderDialogWithoutAStartingPlace) {
  program("/home/p/PC\\n", 0);
  Answer answer;
  auto result = answer.done.get_future();
  SDL_ShowOpenFolderDialog(answered, &answer, nullptr, nullptr, false);
  EXPECT_EQ(result.get(), std::optional(std::vector<std::string>{"/home/p/PC"}));
  EXPECT_EQ(vesk::test::readAll(dir.file("args")), "--file-selection\n--directory\n");
}

TEST_F(Sdl3Dialog, CancelAndFailure) {
  struct Case {
    int status;
    bool failed;
  };
  for (const Case c : {Case{1, false}, Case{5, true}}) {
    // The script is written anew for each case with no output, so the exit status alone decides: 1
    // is a cancel, 5 a failure.
    program("", c.status);
    Answer answer;
    auto result = answer.done.get_future();
    SDL_ShowOpenFolderDialog(answered, &answer, nullptr, "/home", false);
    const auto paths = result.get();
    EXPECT_EQ(!paths.has_value(), c.failed) << c.status;
    if (paths) {
      EXPECT_TRUE(paths->empty()) << "a cancel chooses nothing";
    }
  }
}

TEST_F(Sdl3Dialog, NoDialogProgramIsAFailureAtOnce) {
  Answer answer;
  auto result = answer.done.get_future();
  SDL_ShowOpenFileDialog(answered, &answer, nullptr, kFilters, 2, nullptr, false);
  // No script was written, so PATH leads to a folder without zenity. The zero wait demands that
  // the callback has already run by the time the show call returns.
  ASSERT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_FALSE(result.get().has_value());
  EXPECT_NE(std::string(SDL_GetError()).find("zenity"), std::string::npos);
}

}  // namespace

// The online pages' choices in both settings records and on disk, their
// rows as the setup window's lines and the shot's text lines, and the
// installer test's progress by tenths.
#include "src/online/online_callbacks.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// Checks the small functions behind the online pages one at a time: choices saved to two records
// and a file, rows turned into text or window lines, the clipboard, and progress output. Most of
// them are run over a table of inputs with the expected result beside each. The tests share no
// state of their own, but the read-only flag is static and SDL's video part is started and stopped
// inside the test that needs it.
TEST(SaveOnlineChoices, BothRecordsAndTheSetupWindowsFile) {
  const struct {
    const char* stun;
    bool pcMode;
    std::uint8_t netstun;
    int netbossmode;
  } cases[] = {{"off", false, 0, 4}, {"", false, 1, 4}, {"stun.example.org:3478", true, 1, 0}, {"Off", false, 1, 4}};
  // The stun server is switched off by exactly "off" in small letters. An empty text, an address
  // and even "Off" leave it on, so netstun is 1 for those.
  for (const auto& c : cases) {
    test::TempDir dir;
    const bool readOnly = game::LaunchConfig::readOnly;
    // Read-only settings would keep the file from being written, so the flag is cleared for the
    // save and put back right after it.
    game::LaunchConfig::readOnly = false;
    game::LaunchConfig running, setup;
    const OnlineChoices choices{"Ada", 2, c.stun, c.pcMode, 4, 3, 5};
    saveOnlineChoices(choices, running, setup, dir.path().string() + "/");
    game::LaunchConfig::readOnly = readOnly;
    for (const game::LaunchConfig* s : {&running, &setup}) {
      EXPECT_EQ(s->netname, "Ada");
      EXPECT_EQ(s->netinfo, 2);
      EXPECT_EQ(s->netstun, c.netstun) << '"' << c.stun << '"';
      EXPECT_EQ(s->netpcmode, c.pcMode ? 1 : 0);
      EXPECT_EQ(s->netbossmode, c.netbossmode) << "PC Mode clears Boss Mode";
      EXPECT_EQ(s->netpcchar, (game::LaunchConfig::IntPair{3, 5}));
    }
    game::LaunchConfig saved;
    ASSERT_TRUE(saved.load(dir.file("launcher.ini")));
    EXPECT_EQ(saved, setup);
  }
}

TEST(OnlineTextLine, TheValueFromColumnTwentyFourOfTheText) {
  const struct {
    OnlineTextRow row;
    // The number counts the characters after the bar. "Name" is padded to 24 after an indent of 4,
    // and with "Ada" that makes 31. A bracketed label of 27 is already too long to pad, so one
    // space follows: 4 + 27 + 1 + 7 = 39.
    const char* line;
  } cases[] = {
      {{"Name", "Ada"}, "TEXT  31|    Name                    Ada\n"},
      {{"Host", "", 0, true}, "TEXT  12|    [ Host ]\n"},
      {{"Connect to this address", "1.2.3.4", 0, true}, "TEXT  39|    [ Connect to this address ] 1.2.3.4\n"},
      {{"abcdefghijklmnopqrstuvw", "x"}, "TEXT  29|    abcdefghijklmnopqrstuvw x\n"},
      {{"", ""}, "TEXT   4|    \n"},
  };
  for (const auto& c : cases) EXPECT_EQ(onlineTextLine(c.row), c.line) << c.row.text;
}

TEST(OnlineLines, EveryRowButTheInGameInfoThenBackAndClicksPastTheEndGoNowhere) {
  OnlineLines lines;
  const auto shown =
      lines.lines({{"Host", "", 1}, {"In-game Info", "on"}, {"Join", "", 2}, {"Name", "Ada", 0, true}});
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].text, "Join");
  EXPECT_EQ(shown[1].flags, 2);
  EXPECT_EQ(shown[2].value, "Ada");
  EXPECT_EQ(shown[3].text, "Back");
  EXPECT_EQ(lines.row(0), 0);
  // Row numbers refer to the list passed in, where the skipped entry still counts: the second line
  // shown is row 2.
  EXPECT_EQ(lines.row(1), 2);
  EXPECT_EQ(lines.row(2), 3);
  EXPECT_EQ(lines.row(3), OnlineLines::kBack);
  EXPECT_EQ(lines.row(4), -1);
  EXPECT_EQ(lines.row(-1), -1);
  lines.lines({{"In-game Info", ""}});
  // The new list replaces the old mapping, so a click on a line that no longer exists gives -1 and
  // not a row of the earlier list.
  EXPECT_EQ(lines.row(0), OnlineLines::kBack) << "rebuilt: the Back line alone";
  EXPECT_EQ(lines.row(1), -1);
}

TEST(PasteFromClipboard, TheTextOrNothing) {
  // SDL's clipboard belongs to its video part, which has to be running first.
  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  ASSERT_TRUE(SDL_SetClipboardText("198.51.100.4:7412"));
  EXPECT_EQ(pasteFromClipboard(), "198.51.100.4:7412");
  ASSERT_TRUE(SDL_SetClipboardText(""));
  EXPECT_EQ(pasteFromClipboard(), "");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SetupTestProgress, ALineEachTenth) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  SetupTestProgress progress;
  // 0.05 and 0.099 fall in the same tenth as 0.0 and print nothing. 0.25 opens a new tenth and
  // prints its real 25%, 0.29 stays in it, and the second 1.0 adds no line.
  for (const double f : {0.0, 0.05, 0.099, 0.1, 0.25, 0.29, 1.0, 1.0}) progress.print(f, "copying", out);
  // Closing the stream completes the text and its pointer; the buffer then belongs to the test,
  // which frees it.
  std::fclose(out);
  EXPECT_STREQ(text, "SETUP TEST:   0% copying\nSETUP TEST:  10% copying\nSETUP TEST:  25% copying\n"
                     "SETUP TEST: 100% copying\n");
  std::free(text);
}

}  // namespace
}  // namespace vesk

// Release notes: the Markdown subset split into blocks and laid out as the
// what's-new page's lines, with its scrolling bounds.
#include "game/launcher/launcher_news.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/launcher/launcher.h"
#include "tests/game/launcher/hot_ids.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Entries = std::vector<std::string>;

// Each pair holds raw notes and the entries expected from them. A single line break joins two
// lines with a space and a blank line becomes one empty entry, while bullets, headings and quotes
// start an entry of their own even without a blank line before them. A final line end leaves an
// empty last line, hence the "" after "one two".
TEST(LauncherNews, BlocksOfTheNotes) {
  const std::pair<const char*, Entries> cases[] = {
      {"one\ntwo", {"one two"}},
      {"one\n\ntwo", {"one", "", "two"}},
      {"one\r\ntwo\r\n", {"one two", ""}},
      {"- item\n  goes on\n- next", {"- item goes on", "- next"}},
      {"## Head\ntext", {"## Head", "text"}},
      {"text\n## Head", {"text", "## Head"}},
      {"> a\n> b\n>\nc", {"a b", "", "c"}},
      {"<!-- hidden -->\nshown", {"<!-- hidden -->", "shown"}},
      {"   \nx", {"", "x"}},
      {"text\n> quote", {"text", "quote"}},
  };
  for (const auto& [notes, entries] : cases) EXPECT_EQ(notesEntries(notes), entries) << notes;
}

TEST(LauncherNews, LinesOfTheBlocks) {
  const Painter p(1, 960, 600, nullptr);  // the built-in font: 8 units a character at size 7
  const std::vector<NotesLine> lines =
      notesLines({"# v1.4.1", "## New", "- **bold** and `code`", "", "  indented", "#3 is text", "a*b",
                  "<!-- note -->"},
                 p);
  // Eight entries give six lines, because the "# " title and the HTML comment produce none. "#3 is
  // text" has no space after its mark and "a*b" only a lone star, so both stay as written.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "New");
  EXPECT_FLOAT_EQ(lines[0].size, 11);
  EXPECT_EQ(lines[1].text, "-  bold and code");
  EXPECT_FLOAT_EQ(lines[1].size, 8.5f);
  // A blank entry is kept as a line without text, and its small size of 4 makes it a gap rather
  // than a full row.
  EXPECT_EQ(lines[2].text, "");
  EXPECT_FLOAT_EQ(lines[2].size, 4);
  EXPECT_EQ(lines[3].text, "   indented");
  EXPECT_EQ(lines[4].text, "#3 is text");
  EXPECT_EQ(lines[5].text, "a*b");
}

// A code fence indented under a bullet holds nothing once its backquotes
// are gone: the page shows an empty indented line, and paints.
TEST(LauncherNews, AnIndentedCodeFenceIsAnEmptyLine) {
  const Painter p(1, 960, 600, nullptr);
  // The blank line between the two fences is an entry too, so the second fence is lines[2]. What
  // remains of either fence is its indentation, three spaces at the normal text size.
  const std::vector<NotesLine> lines = notesLines(notesEntries("  ```\n\n  **``**"), p);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "   ");
  EXPECT_FLOAT_EQ(lines[0].size, 8.5f);
  EXPECT_EQ(lines[2].text, "   ");

  // The same kind of text goes through whole pages here, since a line of nothing but spaces has to
  // survive painting as well as layout. With shotFile set, the pass ends in a PNG and needs no GL.
  test::TempDir dir;
  LaunchConfig settings;
  Launcher l{settings};
  l.shotFile = dir.file("news.png");
  l.open(Launcher::WhatsNew);
  l.whatsNew = "## New\n- Fixed\n\n  ```";
  l.render(960, 600);
  EXPECT_TRUE(std::filesystem::is_regular_file(l.shotFile));
  EXPECT_EQ(hotIds(l), (std::vector<int>{20}));
  l.open(Launcher::Update);
  l.update.notes = "  ```";
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{18, 19}));
}

TEST(LauncherNews, ALongBulletContinuesUnderItsText) {
  const Painter p(1, 960, 600, nullptr);
  std::string words;
  // Thirty times five characters is 150, which at 8 units each would already take 1200 units at
  // size 7. The bullet therefore cannot fit into the 824 units checked below, and must wrap.
  for (int i = 0; i < 30; ++i) words += "word ";
  const std::vector<NotesLine> lines = notesLines({"- " + words}, p);
  ASSERT_GE(lines.size(), 2u);
  // rfind with position 0 can match only at the start, so this means "begins with". Continued
  // lines begin with three spaces, as wide as the "-  " of the first.
  EXPECT_EQ(lines[0].text.rfind("-  word", 0), 0u);
  EXPECT_EQ(lines[1].text.rfind("   word", 0), 0u);
  for (const NotesLine& line : lines) EXPECT_LE(p.textW(line.text, line.size), 824) << line.text;
}

TEST(LauncherNews, ScrollingIsBoundByTheNotesLength) {
  test::TempDir dir;
  LaunchConfig settings;
  Launcher l{settings};
  l.shotFile = dir.file("news.png");
  l.open(Launcher::WhatsNew);
  l.whatsNew = "Short notes.";
  // A scroll position left over from longer notes. Only a render knows how long the laid-out notes
  // are, so it is the render that pulls the value back into 0 to scrollMax.
  l.scroll = 300;
  l.render(960, 600);
  EXPECT_EQ(l.scrollMax, 0);
  EXPECT_EQ(l.scroll, 0);
  ASSERT_EQ(l.hots.size(), 1u);
  EXPECT_EQ(l.hots[0].id, 20);
  // Eighty bullets with gaps between them, far beyond the visible 346 units.
  for (int i = 0; i < 80; ++i) l.whatsNew += "\n\n- line";
  l.scroll = 100000;
  l.render(960, 600);
  EXPECT_GT(l.scrollMax, 0);
  EXPECT_EQ(l.scroll, l.scrollMax);
}

TEST(LauncherNews, TheUpdatePageByDownloadState) {
  test::TempDir dir;
  LaunchConfig settings;
  Launcher l{settings};
  l.shotFile = dir.file("update.png");
  l.version = "v1.4.1";
  l.open(Launcher::Update);
  l.update.tag = "v1.5.0";
  l.update.notes = "## New\n- more";
  l.render(960, 600);
  // Id 18 is Not now: it leaves the list while the download is in state 1 and returns once the
  // state is 3.
  EXPECT_EQ(hotIds(l), (std::vector<int>{18, 19}));
  // A running download: Not now waits for it.
  l.download = std::make_unique<util::UpdateDownload>();
  l.download->state = 1;
  l.download->received = 12u << 20;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{19}));
  const std::string running = l.fingerprint(960, 600, l.zones, "", "");
  // Progress has to be part of the fingerprint: a window that is repainted only when its
  // fingerprint changes would otherwise stand still during a download.
  l.download->progress = 0.5f;
  EXPECT_NE(l.fingerprint(960, 600, l.zones, "", ""), running);
  l.download->state = 3;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{18, 19}));
}

TEST(LauncherNews, AFinishedDownloadThatCannotBeHandedOverIsShown) {
  LaunchConfig settings;
  Launcher l{settings};
  l.open(Launcher::Update);
  l.hidden = true;  // drawn never: no GL here
  l.download = std::make_unique<util::UpdateDownload>();
  l.download->state = 2;
  // State 2 makes frame try to start the updater. Nothing was really downloaded, so that fails:
  // frame still answers 0, drops the download so that no finished state is left to hand over
  // again, and keeps the reason in updateMessage.
  EXPECT_EQ(l.frame(960, 600), 0);
  EXPECT_EQ(l.download, nullptr);
  EXPECT_EQ(l.updateMessage.rfind("The updater could not start: ", 0), 0u) << l.updateMessage;
  // Opening the page again starts without the old message.
  l.open(Launcher::Update);
  EXPECT_TRUE(l.updateMessage.empty());
}

}  // namespace
}  // namespace vesk::game

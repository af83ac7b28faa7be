// The Mods page's self-test: its lines and counts, with the mods code's own
// self-tests counted in when the build carries them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"

namespace vesk::game {
namespace {

// The test's lines on a temporary file, and its result.
struct Printed {
  int failed;
  std::vector<std::string> lines;
};
// The count comes from the return value and the text from the stream, so a test can hold the
// printed summary against the number the caller gets.
Printed run(const ModsSelfTests& more) {
  std::FILE* out = std::tmpfile();
  const int failed = modsPageTest(out, more);
  // C requires a reposition between writing a stream and reading it back; this one also makes the
  // loop start at the first line printed.
  std::rewind(out);
  Printed r{failed, {}};
  // fgets keeps the newline, which is why the expected strings end in one. A line of more than 255
  // characters, newline included, would be split over several entries.
  char line[256];
  while (std::fgets(line, sizeof line, out)) r.lines.emplace_back(line);
  std::fclose(out);
  return r;
}

TEST(ModsPageSelfTest, SevenStatesOfThreePacksAndTheSummary) {
  const Printed r = run({});
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "mods test: at the start (defaults: all off)             example off ragdoll off hd off\n",
                         "mods test: Ragdoll clicked                              example off ragdoll on  hd off\n",
                         "mods test: Ragdoll clicked again                        example off ragdoll off hd off\n",
                         "mods test: HD Pack clicked                              example off ragdoll off hd on \n",
                         "mods test: Ragdoll clicked (HD on)                      example off ragdoll on  hd on \n",
                         "mods test: Example clicked                              example on  ragdoll on  hd on \n",
                         "mods test: HD Pack clicked (off)                        example on  ragdoll on  hd off\n",
                         "mods test: 8 checks, 0 failed\n"}));
}

TEST(ModsPageSelfTest, TheModsCodesOwnTestsAddTheirChecksAndFailures) {
  ModsSelfTests more;
  // This callback reports failures only, while modelPack below also adds to the running count it
  // is handed.
  more.depth = [] { return 1; };
  more.modelPack = [](int& checks) {
    checks += 4;
    return 2;
  };
  const Printed r = run(more);
  // No failures from the page itself, 1 from depth and 2 from modelPack make 3. The total of 17 is
  // the page's own 8, the 4 added by modelPack, and 5 counted for depth.
  EXPECT_EQ(r.failed, 3);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back(), "mods test: 17 checks, 3 failed\n");
}

}  // namespace
}  // namespace vesk::game

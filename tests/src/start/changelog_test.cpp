// The what's-new section of the changelog.
#include "src/start/changelog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;

// Writes small changelogs into temporary folders and reads one version's section back through
// changelogSectionIn. It tries CHANGELOG.txt in the first folder, then CHANGELOG.md in the second,
// and returns the lines between the matching heading and the next one, with Windows line ends made
// plain. The version must stand alone in the heading, with or without its v, so neither 1.4.10 nor
// 11.4.1 matches 1.4.1.
TEST(Changelog, TheSectionOfTheVersion) {
  const struct {
    const char* name;
    std::string md;
    std::string want;
  } cases[] = {
      {"1.4.10 before 1.4.1", "## v1.4.10\nnewer\n## v1.4.1 (2026-12-01)\n- fixed\n- added\n## v1.4.0\nold\n",
       "- fixed\n- added\n"},
      {"Windows line ends", "## v1.4.1\r\nline one\r\n\r\nline two\r\n## v1.4.0\r\n", "line one\n\nline two\n"},
      {"a longer version that ends in the key", "## v11.4.1\nwrong\n## 1.4.1\nright\n", "right\n"},
      {"the key at the end of the heading", "## Version 1.4.1\nlast\n", "last\n"},
      {"no section", "## v1.3.0\nold\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    t.write("CHANGELOG.md", c.md);
    EXPECT_EQ(vesk::changelogSectionIn("", t.path().string(), "v1.4.1"), c.want);
  }
}

TEST(Changelog, AnEmptySectionFallsThroughToTheNextFile) {
  TempDir t;
  // The heading matches but has no lines under it, which counts as not found, so the root file is
  // tried.
  t.write("pkg/CHANGELOG.txt", "## v1.4.1\n## v1.4.0\nold\n");
  t.write("root/CHANGELOG.md", "## v1.4.1\nfrom the root\n");
  EXPECT_EQ(vesk::changelogSectionIn(t.file("pkg"), t.file("root"), "v1.4.1"), "from the root\n");
  t.write("pkg/CHANGELOG.txt", "## v1.4.1\nfrom the package\n");
  EXPECT_EQ(vesk::changelogSectionIn(t.file("pkg"), t.file("root"), "v1.4.1"), "from the package\n");
  EXPECT_EQ(vesk::changelogSectionIn(t.file("none"), t.file("none"), "v1.4.1"), "");
  std::filesystem::create_directories(t.file("folders/CHANGELOG.txt"));
  EXPECT_EQ(vesk::changelogSectionIn(t.file("folders"), t.file("root"), "v1.4.1"), "from the root\n")
      << "a folder in the changelog's place reads as no changelog";
  EXPECT_EQ(vesk::changelogSectionIn("", t.file("pkg"), ""), "");  // only a .md is read at the root
  // The root folder does hold a .md, and its text comes back.
  EXPECT_EQ(vesk::changelogSectionIn("", t.file("root"), ""), "from the root\n");
}

}  // namespace

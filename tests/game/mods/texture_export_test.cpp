/*
 * Builds small stages in memory, exports their textures as PNG files into a temporary folder, and
 * compares the pictures and the index text with what the stage's own data gives. One ExportIndex
 * goes through the calls in order: exportStageTextures() writes the pictures and fills its rows, a
 * later stage adds its chapter and users to a row already there, and writeExportIndex() turns the
 * rows into text at the end. Failures are provoked with a folder standing where a file should go,
 * or with sources and output paths that cannot be used.
 */
#include "game/mods/texture_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/texture_ids.h"
#include "tests/support/png_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/texture_stage.h"

namespace {

using vesk::StageData;
using vesk::test::TempDir;

// An arcade chapter with one 2 x 2 texture drawn in entry 4 and the blood
// colour, used by models named by the chapter.
StageData chapter(int number, int users) {
  StageData stage;
  stage.source = vesk::Source::Arcade;
  stage.stage = number;
  stage.textureSets = {vesk::test::arcadeTextureSet()};
  stage.textureSets[0].pages[0][1] = 9;
  // Model u of chapter n is named "c<n>u<u>", so that a name in the index tells which stage and
  // model it came from.
  for (int u = 0; u < users; ++u) {
    std::string name = "c";
    name.append(std::to_string(number)).append("u").append(std::to_string(u));
    vesk::Mesh& mesh = vesk::test::addStageModel(stage, static_cast<std::uint32_t>(u + 1), name).meshes[0];
    vesk::test::texturedTriangle(mesh, 0, 0, 2, 2, 4);
    // The same texels as the triangle above but through palette 1023, so that the one texture
    // calls for a second picture in the blood colour.
    vesk::test::texturedTriangle(mesh, 0, 0, 2, 2, 1023, 0, vesk::vflag::TEXTURED | vesk::vflag::TRANSLUCENT);
  }
  return stage;
}

// Splits at each newline. What follows the last newline is dropped, so a text ending in one gives
// no empty last line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    out.push_back(text.substr(from, at - from));
  return out;
}

TEST(TextureExport, OnePictureATextureWithItsStagesUsersAndBloodVariant) {
  TempDir out;
  vesk::ExportIndex index;
  const StageData first = chapter(0, 10), second = chapter(1, 10), fourth = chapter(3, 1);
  // Two pictures for one texture, the plain one and the blood variant. The later chapters hold the
  // same texture and return 0: they write nothing and only add to its row.
  EXPECT_EQ(vesk::exportStageTextures(first, out.file("arcade"), index, nullptr), 2);
  EXPECT_EQ(vesk::exportStageTextures(second, out.file("arcade"), index, nullptr), 0);
  EXPECT_EQ(vesk::exportStageTextures(fourth, out.file("arcade"), index, nullptr), 0);
  ASSERT_TRUE(vesk::writeExportIndex(index, out.file("arcade/index.tsv"), "arcade"));

  const vesk::TexEntry e = vesk::listStageTextures(first, false).at(0);
  ASSERT_EQ(index.rows.size(), 1u);
  const vesk::ExportIndex::Row& row = index.rows.at(e.id);
  // The three chapters have 10 + 10 + 1 = 21 users; names after the 16th are left out.
  EXPECT_EQ(row.usedBy.size(), 16u) << "the first 16 names met";
  // Named after the first model met, with the ID as the last part of the name.
  EXPECT_EQ(row.file, "c0u0_" + e.id + ".png");
  EXPECT_EQ(row.bloodFile, "blood-c0u0_" + e.id + "-c1023.png");

  // The pictures as libpng reads them: the game's rendering in its colour.
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  ASSERT_TRUE(vesk::test::readLibpngRgba(out.file("arcade/" + row.file), w, h, px));
  vesk::ReplImage want;
  ASSERT_TRUE(vesk::textureRgba(first, e, want));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(px, want.rgba);
  ASSERT_TRUE(vesk::test::readLibpngRgba(out.file("arcade/" + row.bloodFile), w, h, px));
  vesk::TexEntry blood = e;
  // The expected blood picture is the same entry rendered with the other palette.
  blood.palette = 1023;
  ASSERT_TRUE(vesk::textureRgba(first, blood, want));
  EXPECT_EQ(px, want.rgba);

  const std::vector<std::string> text = lines(vesk::test::readAll(out.file("arcade/index.tsv")));
  // Five heading lines, then one line for each picture.
  ASSERT_EQ(text.size(), 7u);
  EXPECT_EQ(text[0],
            "# vesk --export-textures (arcade models): one line per texture. The ID (the name's last part, after the");
  EXPECT_EQ(text[4], "# id\tfile\twidth\theight\tflags\tchapters\tpalettes\tused by");
  std::string users;
  for (const std::string& u : row.usedBy) users += (users.empty() ? "" : " ") + u;
  // Stages 0, 1 and 3 are listed as chapters 1, 2 and 4. The plain picture's line names both
  // palettes; the blood line below has an ID of its own and only palette 1023.
  EXPECT_EQ(text[5], e.id + "\t" + row.file + "\t2\t2\tblood translucent\t1,2,4\t4,1023\t" + users);
  EXPECT_EQ(text[6], e.id + "-c1023\t" + row.bloodFile + "\t2\t2\tblood\t1,2,4\t1023\t" + users);
}

TEST(TextureExport, PcPagesAndTheBloodPageSet) {
  StageData stage;
  stage.source = vesk::Source::Pc;
  vesk::TextureSet set;
  set.width = set.height = 1;
  set.pages = {{1, 2, 3, 255}, {4, 5, 6, 255}};
  // The pages are named by these numbers: 3 becomes p0003.
  set.pageNumbers = {3, 4};
  stage.textureSets = {set};
  TempDir out;
  vesk::ExportIndex index;
  // Counts the page's place in the set and not its number: 1 is the second page, p0004.
  const std::set<int> blood = {1};
  EXPECT_EQ(vesk::exportStageTextures(stage, out.file("pc"), index, &blood), 2);
  ASSERT_TRUE(vesk::writeExportIndex(index, out.file("pc/index.tsv"), "pc"));
  const std::vector<std::string> text = lines(vesk::test::readAll(out.file("pc/index.tsv")));
  ASSERT_EQ(text.size(), 7u);
  // No model uses the page, so the file name starts with "page" and the last column is empty. A
  // dash stands for no flags and for no palettes.
  EXPECT_EQ(text[5], "p0003\tpage_p0003.png\t1\t1\t-\t1\t-\t");
  EXPECT_EQ(text[6], "p0004\tpage_p0004.png\t1\t1\tblood\t1\t-\t");
  // The folder "none" does not exist, and writing the index does not make it.
  EXPECT_FALSE(vesk::writeExportIndex(index, out.file("pc/none/index.tsv"), "pc"));
}

// A picture that cannot be written (a folder in its place) is not counted
// and gets no index line; the other picture of the texture is still written.
TEST(TextureExport, APictureThatCannotBeWrittenIsNotListed) {
  const StageData first = chapter(0, 1);
  const vesk::TexEntry e = vesk::listStageTextures(first, false).at(0);
  const std::string main = "c0u0_" + e.id + ".png", blood = "blood-c0u0_" + e.id + "-c1023.png";
  struct Case {
    std::string blocked, file, bloodFile;
    std::size_t lines;
  };
  // The last number counts the index lines, five of them heading. Without the main picture the
  // texture gets no line at all, although its blood picture is written and kept in the row;
  // without the blood picture the main line remains, which makes six.
  const Case cases[] = {{main, "", blood, 5}, {blood, main, "", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    TempDir out;
    // A folder at the picture's path makes the write fail whatever rights the test runs with.
    std::filesystem::create_directories(out.file("arcade/" + c.blocked));
    vesk::ExportIndex index;
    testing::internal::CaptureStderr();
    // Only the picture that was written is counted.
    EXPECT_EQ(vesk::exportStageTextures(first, out.file("arcade"), index, nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "export: cannot write " + out.file("arcade/" + c.blocked) + "\n");
    const vesk::ExportIndex::Row& row = index.rows.at(e.id);
    EXPECT_EQ(row.file, c.file);
    EXPECT_EQ(row.bloodFile, c.bloodFile);
    ASSERT_TRUE(vesk::writeExportIndex(index, out.file("arcade/index.tsv"), "arcade"));
    const std::vector<std::string> text = lines(vesk::test::readAll(out.file("arcade/index.tsv")));
    EXPECT_EQ(text.size(), c.lines);
    for (const std::string& line : text) EXPECT_EQ(line.find(c.blocked), std::string::npos) << line;
  }
}

// The index is written beside the old one and renamed over it: when that
// cannot be done the old index stays as it was.
TEST(TextureExport, AnIndexThatCannotBeWrittenLeavesTheOldOne) {
  TempDir out;
  vesk::ExportIndex index;
  const StageData first = chapter(0, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(vesk::exportStageTextures(first, out.file("arcade"), index, nullptr), 2);
  testing::internal::GetCapturedStderr();
  out.write("arcade/index.tsv", "the old index\n");
  // Blocks the file that the new index is first written to, so the call fails before it touches
  // the old one.
  std::filesystem::create_directory(out.file("arcade/index.tsv.new"));
  EXPECT_FALSE(vesk::writeExportIndex(index, out.file("arcade/index.tsv"), "arcade"));
  EXPECT_EQ(vesk::test::readAll(out.file("arcade/index.tsv")), "the old index\n");
  std::filesystem::remove(out.file("arcade/index.tsv.new"));
  EXPECT_TRUE(vesk::writeExportIndex(index, out.file("arcade/index.tsv"), "arcade"));
  EXPECT_EQ(lines(vesk::test::readAll(out.file("arcade/index.tsv"))).size(), 7u);
  // Renamed into place, so no second file is left behind.
  EXPECT_FALSE(std::filesystem::exists(out.file("arcade/index.tsv.new")));
}

TEST(TextureExport, RunsThatCannotStart) {
  TempDir out;
  std::string error;
  // Source 1 is the PC one; its path, the fourth argument, is empty.
  EXPECT_EQ(vesk::exportTextures(out.path().string(), 1, "", "", error), -1);
  EXPECT_EQ(error, "no PC files (the launcher's PC folder, or --pc)");
  // Source 0 is the arcade one, here with a folder that does not exist.
  EXPECT_EQ(vesk::exportTextures(out.path().string(), 0, out.file("no-such-folder"), "", error), -1);
  EXPECT_FALSE(error.empty());
  out.write("file", "x");
  // The output path is a plain file, so no folder can be made inside it.
  EXPECT_EQ(vesk::exportTextures(out.file("file"), 0, "", "", error), -1);
  // Only the beginning is compared, since the reason after the colon is worded by the system.
  EXPECT_EQ(error.rfind("cannot make " + out.file("file") + "/arcade: ", 0), 0u) << error;
}

}  // namespace

/*
 * Checks what the gallery loads and lets go: which files open needs, how chapters are loaded on
 * request and cached, which model numbers a chapter asks for, and the text dump written during
 * open. Synthetic damage records and object names are set up before openGallery, and a chapter's
 * request list is read only after stage has been called for it. Closing empties the caches, so
 * pointers taken from them end there.
 */
#include <stdlib.h>

#include <fstream>
#include <regex>

#include "tests/game/gallery/gallery_fixture.h"

namespace vesk::test {
namespace {

using game::Gallery;

TEST_F(GalleryTest, OpenNeedsTheArcadeSkeletonsAndASource) {
  std::string error;
  Gallery::Paths none;
  none.pc = dir.path().string();
  EXPECT_FALSE(gallery.open(none, error)) << "a PC folder alone has no skeletons";
  EXPECT_EQ(error, "the gallery needs the arcade files (the creatures' skeletons and motions)");
  EXPECT_FALSE(gallery.isOpen);

  // The two program regions load, but without the polygon and texture
  // regions the arcade source is not available.
  dir.write("maincpu.bin", std::string(regions.program.begin(), regions.program.end()));
  dir.write("main_data.bin", std::string(regions.data.begin(), regions.data.end()));
  Gallery::Paths programOnly;
  programOnly.arcade = dir.path().string();
  // Cleared so that the message checked next can only come from the second open, which gets past
  // the skeleton check and fails later.
  error.clear();
  EXPECT_FALSE(gallery.open(programOnly, error));
  EXPECT_EQ(error, "no model source");
  EXPECT_FALSE(gallery.isOpen);
  gallery.close();  // closing a closed gallery does nothing

  // The same object opens after two failed tries, so a failure must leave nothing behind that
  // blocks the next open.
  openGallery();
  EXPECT_TRUE(gallery.isOpen);
  EXPECT_EQ(gallery.source, Source::Arcade);
  EXPECT_EQ(gallery.current, 0);
  EXPECT_FLOAT_EQ(gallery.options.clearColor[1], 0.025f);
  // 0 stands for no program, the value close puts back.
  EXPECT_NE(gallery.backdropProgram, 0u);
  EXPECT_EQ(gallery.pc, nullptr);
}

TEST_F(GalleryTest, ChaptersLoadOnceAndFailuresAreRemembered) {
  openGallery();
  // Chapters count from 0 here, so 2 is chapter 3.
  StageData* first = gallery.stage(Source::Arcade, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(gallery.stage(Source::Arcade, 2), first) << "cached";
  // A size of 1 also shows that open, though it selects an entry, loads no chapter by itself.
  EXPECT_EQ(gallery.stages.size(), 1u);
  // The request list names the chapter's shared effect models, each
  // effect's last frame included.
  const auto& asked = gallery.arcade->requested.at(2);
  for (const std::uint32_t m : {7u, 35u, 36u, 1131u, 1187u, 1188u})
    EXPECT_NE(std::find(asked.begin(), asked.end(), m), asked.end()) << m;
  // The numbers just outside the ranges checked above: 6 before 7, 37 after 36, 1130 before 1131
  // and 1189 after 1188. A range one too long would show here.
  for (const std::uint32_t m : {6u, 37u, 1130u, 1189u})
    EXPECT_EQ(std::find(asked.begin(), asked.end(), m), asked.end()) << m;
  EXPECT_NE(std::find(asked.begin(), asked.end(), 0x312u), asked.end()) << "the life item's model (chapter 3)";
  EXPECT_EQ(std::find(asked.begin(), asked.end(), 0x3B5u), asked.end()) << "the coin lives in chapter 1";
  // The CPU copies go once the chapter is uploaded.
  for (const auto& [id, model] : first->models)
    for (const Mesh& mesh : model.meshes) EXPECT_TRUE(mesh.vertices.empty());

  EXPECT_EQ(gallery.stage(Source::Pc, 0), nullptr) << "no PC source";
  EXPECT_TRUE(gallery.failedStages.empty()) << "a missing source is not a failure";
  // Null has two meanings: an absent source leaves no record, while a chapter that cannot be
  // loaded is noted under its source and number.
  EXPECT_EQ(gallery.stage(Source::Arcade, 9), nullptr);
  EXPECT_EQ(gallery.failedStages.count({Source::Arcade, 9}), 1u);
  EXPECT_EQ(gallery.stage(Source::Arcade, 9), nullptr);

  gallery.close();
  EXPECT_FALSE(gallery.isOpen);
  EXPECT_TRUE(gallery.stages.empty());
  // The failures are forgotten too, so nothing noted for one set of files carries over to the next
  // open.
  EXPECT_TRUE(gallery.failedStages.empty());
  EXPECT_EQ(gallery.stage(Source::Arcade, 2), nullptr) << "no source after close";
  EXPECT_EQ(gallery.backdropProgram, 0u);
}

TEST_F(GalleryTest, BodyRequestsNameNodesDamageModelsAndStumps) {
  damage(2, 1, {0x200, 1, 9000});  // 9000 lies past the model numbers
  damage(0, 1, {0x210});
  openGallery();
  // This call fills the request list for chapter 0; without it the at() below would throw.
  ASSERT_NE(gallery.stage(Source::Arcade, 0), nullptr);
  const auto& asked = gallery.arcade->requested.at(0);
  auto has = [&](std::uint32_t m) { return std::find(asked.begin(), asked.end(), m) != asked.end(); };
  for (std::uint32_t m : {kTorso, kHead, kArm, kHand, 0x200u, 0x84Fu}) EXPECT_TRUE(has(m)) << std::hex << m;
  EXPECT_FALSE(has(1)) << "the gone marker is no model";
  EXPECT_FALSE(has(9000));
}

TEST_F(GalleryTest, DumpListsEntriesMotionsAndNodes) {
  const std::string file = dir.file("dump.txt");
  // The variable is read while the gallery opens and is removed right after, so later tests in the
  // same process write no dump.
  setenv("VESK_GALLERY_DUMP", file.c_str(), 1);
  regions.objectName(kHead, 0x100000, "p_head");
  openGallery();
  unsetenv("VESK_GALLERY_DUMP");
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One line for each of 70 entries, 674 motions and 4 nodes, in that order. It is an ASSERT
  // because the lines are indexed below, up to 70 + 674 + 1 = 745.
  ASSERT_EQ(lines.size(), 70u + 674u + 4u);
  // Motions stand in the order the gallery offers them, not by number.
  EXPECT_EQ(lines[0], "t2 type 2: 5=MO_p_kamae 20=MO_p_walk 9=MO_p_dead");
  // An entry without motions still gets its line, ending at the colon, which keeps the offsets
  // below valid.
  EXPECT_EQ(lines[44], "devilon type -1:");
  EXPECT_EQ(lines[70 + 5], "motion 5 MO_p_kamae joints 4 frames 3");
  EXPECT_EQ(lines[70 + 674 + 1], "node type 2 1 parent 0 role 1 class 1 model 101 p_head");
  EXPECT_EQ(gallery.current, 0) << "the selection is kept";
}

}  // namespace
}  // namespace vesk::test

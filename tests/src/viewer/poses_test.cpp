// The developer files of the recording: creature poses and views, the
// alternate-state groups and the event objects (props).
#include <gtest/gtest.h>

#include "src/viewer/viewer_app.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::App;
using vesk::test::LogCapture;
using vesk::test::TempDir;

// Nine rotation numbers of an unturned part, shared by the pose and prop lines below, so that
// their lines differ only in chapter, words, model and position.
constexpr const char* kIdentity = "1 0 0 0 1 0 0 0 1";

// A source that records the models asked for.
class RecordingSource : public vesk::AssetSource {
 public:
  vesk::Source source() const override { return vesk::Source::Pc; }
  bool available() const override { return false; }
  std::string status() const override { return "none"; }
  std::int32_t stageCount() const override { return 4; }
  std::unique_ptr<vesk::StageData> loadStage(std::int32_t, std::string& error) override {
    error = "none";
    // Loading never succeeds here; the tests look only at the inherited request lists, which the
    // App fills while it reads a recording.
    return nullptr;
  }
};

// The fixed 2 is read back as the texture set. The tail starts with the position and may end with
// a creature number, so a full line carries twelve numbers after the model, or thirteen with the
// creature.
std::string pose(int chapter, const std::string& cat, const std::string& model, const std::string& tail) {
  return "pose " + std::to_string(chapter) + " 2 " + cat + " " + model + " " + kIdentity + " " + tail + "\n";
}

TEST(CreaturePoses, CategoriesShadowsAndCreatureNumbers) {
  TempDir dir;
  // The first five lines are kept, all in chapter 0. The other pose lines each break one rule: too
  // few numbers, a chapter outside 0 to 3, or a model that is not hexadecimal. Of the views only
  // "door" has a valid chapter and all five numbers.
  const std::string file = dir.write(
      "poses.txt", pose(0, "zombies-shadow", "0x10", "1 2 3 7") + pose(0, "bosses-shadow", "11", "1 2 3") +
                       pose(0, "-shadow", "12", "1 2 3") + pose(0, "Bosses", "13", "1 2 3") +
                       pose(0, "effects", "14", "1 2 3 8") + pose(1, "x", "15", "1 2") +  // 11 numbers
                       pose(4, "x", "16", "1 2 3") + pose(-1, "x", "17", "1 2 3") + pose(2, "x", "zz", "1 2 3") +
                       "view 1 door 1 2 3 90 -10\nview 4 far 1 2 3 0 0\nview 1 short 1 2 3 4\nPose 0 1 x 1\n");
  App app;
  LogCapture log;
  app.loadPoses(file);
  const auto& p = app.poses[0];
  ASSERT_EQ(p.size(), 5u);
  EXPECT_TRUE(p[0].shadow);
  EXPECT_EQ(p[0].category, 1);
  EXPECT_EQ(p[0].creature, 7);
  // The recorded height is 2 and a shadow gains 0.05; the last part, which is no shadow, keeps
  // exactly 2.
  EXPECT_FLOAT_EQ(p[0].placement.pos[1], 2.05f);  // a shadow lifted off the floor
  EXPECT_EQ(p[0].placement.id, 0x10u);
  EXPECT_EQ(p[0].placement.model, 0x10u);
  EXPECT_EQ(p[0].placement.row, -1);
  EXPECT_EQ(p[0].textureSet, 2);
  EXPECT_TRUE(p[1].shadow);
  EXPECT_EQ(p[1].category, 2);
  // Without a number after the position the part belongs to no creature.
  EXPECT_EQ(p[1].creature, -1);
  EXPECT_FALSE(p[2].shadow);  // the suffix alone is a category word
  EXPECT_EQ(p[2].category, 1);
  // Category words are matched with their case: "bosses" gives 2 above, while "Bosses" falls back
  // to 1 like an unknown word.
  EXPECT_EQ(p[3].category, 1);
  EXPECT_EQ(p[4].category, 3);
  EXPECT_EQ(p[4].creature, 8);
  EXPECT_FLOAT_EQ(p[4].placement.pos[1], 2.0f);
  EXPECT_TRUE(app.poses[1].empty() && app.poses[2].empty() && app.poses[3].empty());
  ASSERT_EQ(app.views[1].size(), 1u);
  EXPECT_EQ(app.views[1][0].name, "door");
  EXPECT_FLOAT_EQ(app.views[1][0].yaw, 90);
  EXPECT_FLOAT_EQ(app.views[1][0].pitch, -10);
  EXPECT_TRUE(log.has("creature poses: 5 parts from " + file));
}

TEST(CreaturePoses, CycledModelsAreRequestedWithTheirCycle) {
  TempDir dir;
  const std::string file = dir.write("poses.txt", pose(2, "effects", "1c32", "0 0 0") + pose(2, "effects", "1c2a", "0 0 0"));
  App app;
  // Both sources must be in place before loadPoses, since the models are requested during the
  // load.
  app.sources[0] = std::make_unique<RecordingSource>();
  app.sources[1] = std::make_unique<RecordingSource>();
  app.loadPoses(file);
  // Only the part recorded with the rest model 0x1C32 is cycled. 0x1C2A is a step of that cycle,
  // yet recorded by itself it stays a plain part.
  ASSERT_EQ(app.cycled[2].size(), 1u);
  EXPECT_EQ(app.cycled[2][0].pose, 0);
  EXPECT_EQ(app.cycled[2][0].cycle->first, 0x1C2Au);
  const auto& asked = app.sources[0]->requested.at(2);
  // 1 rest model + 25 cycle models (0x1C2A to 0x1C42) + 1 for the second line. That last one
  // repeats a model already asked for, so the list keeps duplicates.
  ASSERT_EQ(asked.size(), 27u);
  EXPECT_EQ(asked[0], 0x1C32u);
  EXPECT_EQ(asked[1], 0x1C2Au);
  EXPECT_EQ(asked[25], 0x1C42u);
  EXPECT_EQ(asked[26], 0x1C2Au);
  EXPECT_EQ(app.sources[1]->requested.at(2), asked);
  EXPECT_TRUE(app.sources[0]->requested.at(0).empty());
}

TEST(CreaturePoses, AMissingFileAddsNothingAndSaysNothing) {
  App app;
  LogCapture log;
  app.loadPoses("/no/such/poses.txt");
  EXPECT_EQ(log.count("creature poses"), 0);
  for (const auto& list : app.poses) EXPECT_TRUE(list.empty());
}

TEST(AlternateStates, SeenLinesGoToTheLatestGroupOfTheirChapter) {
  TempDir dir;
  // The first seen line comes before any group of chapter 2 and is dropped. The later ones join
  // the group "c", the latest, although it lists neither a nor d. The bare "group 1" still makes a
  // group, the model list of chapter 3 ends at the unreadable x, chapter 5 is out of range, and
  // the last seen line lacks a number.
  const std::string file = dir.write("states.txt",
                                     "seen 2 a 1 2 3\n"
                                     "group 2 a b\n"
                                     "group 2 c\n"
                                     "seen 2 a 4 5 6\n"
                                     "seen 2 d 7 8 9\n"
                                     "group 1\n"
                                     "group 3 1 2 x 3\n"
                                     "group 5 1\n"
                                     "seen 1 a 1 2\n");
  App app;
  LogCapture log;
  app.loadStates(file);
  ASSERT_EQ(app.states[2].size(), 2u);
  EXPECT_EQ(app.states[2][0].models, (std::vector<std::uint32_t>{0xA, 0xB}));
  EXPECT_TRUE(app.states[2][0].seen.empty());
  ASSERT_EQ(app.states[2][1].seen.at(0xA).size(), 1u);
  EXPECT_FLOAT_EQ(app.states[2][1].seen.at(0xA)[0][2], 6);
  EXPECT_EQ(app.states[2][1].seen.at(0xD).size(), 1u);
  ASSERT_EQ(app.states[1].size(), 1u);
  EXPECT_TRUE(app.states[1][0].models.empty());
  EXPECT_TRUE(app.states[1][0].seen.empty());
  EXPECT_EQ(app.states[3][0].models, (std::vector<std::uint32_t>{1, 2}));
  // Two groups in chapter 2 and one each in chapters 1 and 3; the empty one counts.
  EXPECT_TRUE(log.has("alternate-state groups: 4 from " + file));
  App none;
  LogCapture empty;
  none.loadStates("/no/such/states.txt");
  // Unlike the poses, a missing states file still logs its count of zero.
  EXPECT_TRUE(empty.has("alternate-state groups: 0 from /no/such/states.txt"));
}

TEST(EventObjects, OnlyMovingObjectsAreKeptWithTheirSightings) {
  TempDir dir;
  auto prop = [](int chapter, const char* model) {
    return "prop " + std::to_string(chapter) + " 3 " + model + " " + kIdentity + " 10 20 30\n";
  };
  // An at line belongs to the prop line before it. Model 101 has a fitting name but chapter 4
  // drops it; 102 and 103 are dropped by name, and 103 takes its at line with it.
  const std::string file =
      dir.write("props.txt", prop(2, "100") + "at 1 2 3\nat 4 5\n" + prop(2, "100") + "at 7 8 9\n" + prop(4, "101") +
                                 "at 1 1 1\n" + prop(1, "102") + prop(1, "103") + "at 1 1 1\n" + prop(1, "104") +
                                 prop(1, "105") + prop(3, "106") + "comment\nat 3 3 3\n");
  App app;
  app.sources[0] = std::make_unique<RecordingSource>();
  app.sources[1] = std::make_unique<RecordingSource>();
  // The names are indexed by model number and decide which props are kept, so they must be filled
  // before loadProps.
  app.categories.names.assign(0x110, "");
  app.categories.names[0x100] = "r3_big_el_1";   // r3_ and _el
  app.categories.names[0x101] = "front_door";
  app.categories.names[0x102] = "r3_floor";      // r3_ without a moving part
  app.categories.names[0x103] = "BIG_DOOR";      // capitals do not count
  app.categories.names[0x104] = "to01_lift";
  app.categories.names[0x105] = "backdoor";
  app.categories.names[0x106] = "r3_x_gate";
  LogCapture log;
  app.loadProps(file);
  const auto& ch2 = app.props[2];
  // Props are grouped by model: the two lines for 0x100 share one entry that holds two transforms.
  ASSERT_EQ(ch2.size(), 1u);
  const auto& list = ch2.at(0x100);
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[0].sightings.size(), 1u);  // the two-number line added nothing
  EXPECT_FLOAT_EQ(list[1].sightings[0][0], 7);
  EXPECT_EQ(list[0].textureSet, 3);
  EXPECT_FLOAT_EQ(list[0].placement.pos[2], 30);
  EXPECT_EQ(list[0].placement.row, -1);
  EXPECT_EQ(app.props[1].size(), 2u);
  // A kept object needs no sighting; its list just stays empty.
  EXPECT_TRUE(app.props[1].at(0x104)[0].sightings.empty());
  EXPECT_EQ(app.props[1].count(0x103), 0u);
  ASSERT_EQ(app.props[3].at(0x106).size(), 1u);
  EXPECT_EQ(app.props[3].at(0x106)[0].sightings.size(), 1u);  // other lines keep the current transform
  EXPECT_TRUE(app.props[0].empty());
  // Transforms are counted, not models: 2 for 0x100, then one each for 0x104, 0x105 and 0x106.
  EXPECT_TRUE(log.has("event objects (doors, Chapter 3 mechanisms): 5 transforms from " + file));
  EXPECT_EQ(app.sources[0]->requested.at(1), (std::vector<std::uint32_t>{0x104, 0x105}));
  // Two transforms of 0x100 lead to one request, unlike the repeated models of the poses.
  EXPECT_EQ(app.sources[1]->requested.at(2), (std::vector<std::uint32_t>{0x100}));
}

}  // namespace

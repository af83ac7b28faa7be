// The event-script file and the runner that steps its events, over small
// files in the PC edition's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "src/viewer/event_file.h"
#include "src/viewer/event_runner.h"
#include "tests/src/viewer/rbh_events.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::EventRunner;
using vesk::EventScripts;
using vesk::SpawnRecord;
using vesk::test::EventFileWriter;
using vesk::test::TempDir;

constexpr std::int64_t kEnd = -1;

EventScripts load(const TempDir& dir, const EventFileWriter& w, std::size_t cut = 0) {
  EventScripts s;
  std::string error;
  EXPECT_TRUE(s.load(dir.write("EVTALL.RBH", w.bytes(cut)), error)) << error;
  return s;
}

// One chapter whose events are the given operation streams, each after a
// one-word header; events from body offset 0x100, 0x200 apart.
EventFileWriter chapterOf(const std::vector<std::vector<std::int64_t>>& events) {
  EventFileWriter w;
  w.words(0, {0x40, kEnd});
  std::vector<std::int64_t> table;
  for (std::size_t e = 0; e < events.size(); ++e) {
    const auto at = static_cast<std::uint32_t>(0x100 + 0x200 * e);
    table.push_back(at);
    std::vector<std::int64_t> stream = {7, kEnd};
    stream.insert(stream.end(), events[e].begin(), events[e].end());
    w.words(at, stream);
  }
  table.push_back(kEnd);
  w.words(0x40, table);
  return w;
}

TEST(EventScripts, RefusesShortAndForeignFiles) {
  TempDir dir;
  EventScripts s;
  std::string error;
  const std::string shortFile = dir.write("short.rbh", std::string("PIFF").append(43, '\0'));
  EXPECT_FALSE(s.load(shortFile, error));
  EXPECT_EQ(error, shortFile + ": not an RBH file");
  const std::string riff = dir.write("riff.rbh", std::string("RIFF").append(60, '\0'));
  EXPECT_FALSE(s.load(riff, error));
  EXPECT_EQ(error, riff + ": not an RBH file");
  EXPECT_FALSE(s.load(dir.file("none.rbh"), error));
  EXPECT_NE(error.find(dir.file("none.rbh")), std::string::npos);
}

TEST(EventScripts, TablesStopAtTheirLimitsAndTheFileEnd) {
  TempDir dir;
  EventFileWriter w(4096);
  std::vector<std::int64_t> chapters;
  for (int c = 0; c < 17; ++c) chapters.push_back(0x1000);
  chapters.push_back(kEnd);
  w.words(0, chapters);
  std::vector<std::int64_t> events;
  for (int e = 0; e < 300; ++e) events.push_back(0x2000 + 4 * e);
  w.words(0x1000, events);  // no end marker: the limit ends it
  const EventScripts s = load(dir, w);
  EXPECT_EQ(s.events.size(), 16u);
  EXPECT_EQ(s.eventCount(0), 256);
  EXPECT_EQ(s.eventCount(15), 256);
  EXPECT_EQ(s.eventCount(16), 0);
  EXPECT_EQ(s.eventCount(-1), 0);
  EXPECT_EQ(s.eventOffset(0, 5), 0x2000u + 20u);

  // A chapter offset past the end gives an empty table; a word cut short is
  // not available.
  EventFileWriter far(16);
  far.words(0, {0x100000, 8, kEnd, kEnd});
  const EventScripts t = load(dir, far, 2);
  EXPECT_EQ(t.eventCount(0), 0);
  EXPECT_EQ(t.eventCount(1), 0);  // its table is at 8: the -1 at once
  EXPECT_EQ(t.word(60), vesk::kNoWord);
  EXPECT_EQ(t.word(1u << 31), vesk::kNoWord);
}

TEST(EventScripts, SpawnRecordsAreCheckedBeforeUse) {
  TempDir dir;
  EventFileWriter w;
  w.words(0, {8, kEnd, kEnd});
  w.spawnRecord(0x100, 96, 1.5f, -2, 3, 0x4000, 50, 0x0000015D);
  w.spawnRecord(0x200, 95, 0, 0, 0, 0, 0, 1);
  w.spawnRecord(0x300, 0, 5000.5f, 0, 0, 0, 0, 1);
  w.spawnRecord(0x400, 99, 0, 0, 0, 0, 0, 94);
  w.spawnRecord(0x500, 0, 0, std::nanf(""), 0, 0, 0, 1);
  w.put(0xFF8, 0);  // a record whose heading and frame lie past the end
  const EventScripts s = load(dir, w, 0);
  SpawnRecord r;
  ASSERT_TRUE(s.record(0x100, r));
  EXPECT_EQ(r.type, 0x5D);
  EXPECT_EQ(r.word, 0x15Du);
  EXPECT_FLOAT_EQ(r.x, 1.5f);
  EXPECT_FLOAT_EQ(r.y, -2);
  EXPECT_FLOAT_EQ(r.heading, std::numbers::pi_v<float> / 2);
  EXPECT_EQ(r.triggerFrame, 50);
  EXPECT_EQ(r.path, -1);
  EXPECT_FALSE(s.record(0x200, r));
  EXPECT_FALSE(s.record(0x300, r));
  SpawnRecord big;
  EXPECT_FALSE(s.record(0x400, big));
  EXPECT_EQ(big.type, 94);  // filled all the same
  EXPECT_FALSE(s.record(0x500, r));
  SpawnRecord edge;
  EXPECT_FALSE(s.record(0xFF8, edge));  // its x lies past the end: all bits set
  EXPECT_FALSE(s.record(0x100000, edge));
}

TEST(EventScripts, ZoneSpansCarryTheZoneAreaAndPreviousEnd) {
  TempDir dir;
  const EventFileWriter w = chapterOf({
      {79, 3, 60, 64, 10, 40, 2, 0, 20, 5, 1, 4, 5, kEnd, 60, 64, -1, 90, 4, 0, 60, 33, 1, 2, 13},
      {60, 64, -1, 30, 6, 0, 0},
  });
  const EventScripts s = load(dir, w);
  const auto spans = s.zoneSpans(0);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].path, 2);
  EXPECT_EQ(spans[0].startFrame, 10);
  EXPECT_EQ(spans[0].endFrame, 40);
  EXPECT_EQ(spans[0].zone, 0);
  EXPECT_EQ(spans[0].area, 3);
  EXPECT_EQ(spans[1].path, 4);
  EXPECT_EQ(spans[1].startFrame, 40);  // -1: the previous move's end
  EXPECT_EQ(spans[1].zone, 5);
  // The next event starts at zone 0, the last area found and an end of 0.
  EXPECT_EQ(spans[2].startFrame, 0);
  EXPECT_EQ(spans[2].zone, 0);
  EXPECT_EQ(spans[2].area, 3);
  EXPECT_TRUE(s.zoneSpans(4).empty());
}

TEST(EventScripts, AnEndlessListEndsTheWalk) {
  TempDir dir;
  EventFileWriter w(30000);
  w.words(0, {0x40, kEnd});
  w.words(0x40, {0x100, kEnd});
  w.words(0x100, {kEnd, 1});  // a list of 1s to the end of the file
  for (std::uint32_t at = 0x108; at < 30000 * 4; at += 4) w.put(at, 1);
  const EventScripts s = load(dir, w);
  EXPECT_TRUE(s.zoneSpans(0).empty());
}

std::vector<std::int32_t> order(std::initializer_list<std::int32_t> o) { return o; }

TEST(EventRunner, EndingOperationsMoveToTheNextEventInTheSameStep) {
  TempDir dir;
  const EventScripts s = load(dir, chapterOf({{13}, {20, 4, 79, 9, 81, 3, 13}, {0}}));
  EventRunner r;
  EXPECT_TRUE(r.finished);
  r.start(&s, 0, order({0, 1, 2}));
  r.step(0);
  EXPECT_EQ(r.position, 1u);
  EXPECT_EQ(r.zone, 4);
  EXPECT_EQ(r.area, 9);
  EXPECT_FALSE(r.finished);
  // A step wait of 3 holds for three calls and passes on the fourth.
  r.step(0);
  r.step(0);
  EXPECT_EQ(r.position, 1u);
  r.step(0);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.zone, 4);  // kept past the end
}

TEST(EventRunner, KillWaitsAndStepWaitOfZero) {
  TempDir dir;
  const EventScripts s = load(dir, chapterOf({{81, 0, 80, 2, 13}}));
  EventRunner r;
  r.start(&s, 0, order({0}));
  r.step(3);
  EXPECT_FALSE(r.finished);
  r.step(3);
  EXPECT_FALSE(r.finished);
  r.step(2);
  EXPECT_TRUE(r.finished);
}

TEST(EventRunner, CameraMovesWaitsAndSpawns) {
  TempDir dir;
  EventFileWriter w = chapterOf({{9, 0x800, 0x900, 0x880, kEnd, 60, 64, 10, 12, 3, 0, 83, 84, 11, 60, 64, -1, 60, 5, 0, 81,
                                  100, 13}});
  w.spawnRecord(0x800, 0, 1, 2, 3, 0, 11, 4);
  w.spawnRecord(0x900, 96, 4, 5, 6, 0, 0, 5);  // queued on path 0, released at once
  w.spawnRecord(0x880, 95, 0, 0, 0, 0, 0, 0);  // no spawn record: dropped
  const EventScripts s = load(dir, w);
  EventRunner r;
  r.start(&s, 0, order({0}));
  r.step(0);  // queues the two records, starts the move, waits for the camera
  EXPECT_TRUE(r.moving);
  EXPECT_EQ(r.path, 3);
  EXPECT_FLOAT_EQ(r.frame, 10);
  EXPECT_EQ(r.pending.size(), 2u);
  EXPECT_TRUE(r.takeSpawns().empty());
  r.step(0);  // frame 11: both were queued on path 0, before the move
  EXPECT_FLOAT_EQ(r.frame, 11);
  auto first = r.takeSpawns();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].type, 4);
  EXPECT_EQ(first[0].path, 0);
  EXPECT_EQ(first[1].type, 5);
  EXPECT_TRUE(r.takeSpawns().empty());
  r.step(0);  // frame 12: the move ends and the camera wait passes in this step
  EXPECT_FLOAT_EQ(r.frame, 12);
  // So do the frame wait and the second move, whose start of -1 keeps frame 12.
  EXPECT_EQ(r.path, 5);
  EXPECT_EQ(r.endFrame, 60);
  EXPECT_TRUE(r.moving);
  EXPECT_FLOAT_EQ(r.frame, 12);
}

TEST(EventRunner, InvalidEventNumbersAreSkipped) {
  TempDir dir;
  const EventScripts s = load(dir, chapterOf({{13}, {13}, {13}, {13}, {13}, {13}, {81, 5}}));
  EventRunner r;
  r.start(&s, 0, order({7, -1, 6, 7}));
  EXPECT_EQ(r.position, 2u);
  r.step(0);
  EXPECT_EQ(r.position, 2u);
  EventRunner none;
  none.start(&s, 0, order({7, 9}));
  EXPECT_TRUE(none.finished);
  EventRunner noScripts;
  noScripts.step(0);  // nothing to run
  EXPECT_TRUE(noScripts.finished);
}

TEST(EventRunner, AStreamThatNeverEndsStopsAtItsEventEnd) {
  TempDir dir;
  EventFileWriter w(40000);
  w.words(0, {0x40, kEnd});
  w.words(0x40, {0x100, 0x10100, kEnd});
  w.words(0x100, {kEnd});
  for (std::uint32_t at = 0x104; at < 40000 * 4; at += 4) w.put(at, 16);  // no-operand skips
  w.put(0x10100, 16);
  const EventScripts s = load(dir, w);
  EventRunner r;
  r.start(&s, 0, order({0}));
  r.step(0);  // 10,000 operations: the event goes on at the next step
  EXPECT_FALSE(r.finished);
  r.step(0);
  EXPECT_TRUE(r.finished);  // the event ends where the next one begins
}

}  // namespace

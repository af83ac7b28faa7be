// Measured arcade lengths in the catalogue's arcade rows: the times, the
// loop flag and the text after each row's own detail.
#include <gtest/gtest.h>

#include <string>

#include "game/audio/jukebox.h"
#include "tests/game/jukebox_fixture.h"

namespace {

using vesk::game::Jukebox;
using vesk::game::JukeboxItem;
using vesk::test::JukeboxAudio;
using Length = Jukebox::ArcadeLength;

constexpr std::uint32_t kSong = 0xA01001;   // arcade music row 1
constexpr std::uint32_t kEffect = 0xA01101;  // arcade effects row 0

struct Lengths : ::testing::Test {
  JukeboxAudio a{{}};
  Jukebox j;
  void SetUp() override { j.build(a.audio, true); }
  const JukeboxItem& song() const { return j.lists[0][0][1]; }
  const JukeboxItem& effect() const { return j.lists[0][1][0]; }
  // The text after the base detail.
  static std::string tail(const JukeboxItem& row) { return row.detail.substr(row.baseDetail.size()); }
};

TEST_F(Lengths, EachRecordGivesItsTimesAndText) {
  struct Case {
    Length record;
    std::string tail;
    double length, intro, loop;
    bool loops;
  };
  const Case cases[] = {
      {{true, 1.5, 0, 1.5, true}, ", loops (every 1.50 s)", 0, 0, 1.5, true},
      {{true, 2.0, 0, 2.0, true}, ", 0:02, loops (intro 0.00 s, loop 0:02)", 2.0, 0, 2.0, true},
      {{true, 160.25, 12.25, 148, true}, ", 2:40, loops (intro 12.25 s, loop 2:28)", 160.25, 12.25, 148, true},
      {{true, 600, 0, 0, true}, ", goes on", 0, 0, 0, true},
      {{true, 7.43, 0, 0, false}, ", 7.43 s", 7.43, 0, 0, false},
      {{true, 9.999, 0, 0, false}, ", 10.00 s", 9.999, 0, 0, false},
      {{true, 10.0, 0, 0, false}, ", 0:10", 10.0, 0, 0, false},
      {{true, 0, 0, 0, false}, "", 0, 0, 0, true /* a "no sound" record keeps the flag */},
  };
  for (const Case& c : cases) {
    j.setArcadeLengths({}, false);
    j.build(a.audio, true);  // each case starts from the rows' own flags
    j.setArcadeLengths({{kSong, c.record}, {kEffect, c.record}}, false);
    for (const JukeboxItem* row : {&song(), &effect()}) {
      SCOPED_TRACE(c.tail + " " + row->label);
      EXPECT_EQ(tail(*row), c.tail);
      EXPECT_DOUBLE_EQ(row->length, c.length);
      EXPECT_DOUBLE_EQ(row->intro, c.intro);
      EXPECT_DOUBLE_EQ(row->loop, c.loop);
      if (row == &song()) {
        EXPECT_EQ(row->loops, c.loops);
      }
    }
  }
}

TEST_F(Lengths, WhileMeasuringUnmeasuredRowsSaySoAndNoCallStacksTexts) {
  j.setArcadeLengths({}, true);
  for (const auto& list : j.lists[0])
    for (const JukeboxItem& row : list) {
      EXPECT_EQ(tail(row), ", length: being measured");
      EXPECT_EQ(row.length, 0);
    }
  const Jukebox::Lengths one = {{kSong, {true, 8, 3, 5, true}}};
  for (int i = 0; i < 3; ++i) j.setArcadeLengths(one, true);
  EXPECT_EQ(tail(song()), ", 0:08, loops (intro 3.00 s, loop 0:05)");
  EXPECT_EQ(tail(effect()), ", length: being measured");
  j.setArcadeLengths(j.lengths, false);
  EXPECT_EQ(j.lengths.size(), 1u) << "its own map is kept";
  EXPECT_EQ(tail(effect()), "");
  EXPECT_FALSE(j.measuring);

  j.build(a.audio, true);
  EXPECT_EQ(tail(song()), ", 0:08, loops (intro 3.00 s, loop 0:05)") << "a build applies the stored map";
  j.setArcadeLengths({}, false);
  EXPECT_EQ(song().detail, song().baseDetail);
  EXPECT_EQ(song().length, 0) << "a row that lost its record loses its times";
}

}  // namespace

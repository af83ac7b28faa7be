// The developer check of the players' bodies: the models each type may
// draw, the windows of frames and their summaries, and the foreign and
// missing lines with their caps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "assets/scene.h"
#include "port/body_layout.h"
#include "tests/support/body_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kP1 = 0x510000, kP2 = 0x511000, kOther = 0x512000;

// Types 2, 13, 60 and 120 of one shape (models 10 x type + 1 and + 2), type
// 61 of another; player 1's body is of type 2, player 2's of type 13.
struct PartCheck : ::testing::Test {
  RuntimeBoard b;
  BodyRom rom{b.mem};

  void SetUp() override {
    for (U t : {2u, 13u, 60u, 120u}) rom.body(static_cast<int>(t), 0, {{.model = 10 * t + 1}, {.model = 10 * t + 2}}, 20);
    rom.body(61, 0, {{.model = 611}}, 20);
    b.mem.set16(kP1 + 204, 2);
    b.mem.set16(kP2 + 204, 13);
    b.mem.set16(kOther + 204, 2);
    b.mem.set32(A::kSeats + 188, kP1);
    b.mem.set32(A::kSeats + 204 + 188, kP2);
  }
  struct Drawn {
    U owner, model;
    std::int16_t joint = 1;
    std::uint8_t shadow = 0;
  };
  // One frame's check with the models drawn.
  void frame(std::uint64_t number, I path, const std::vector<Drawn>& models) {
    b.rt.frameNumber = number;
    b.mem.set32(A::kCameraPath, static_cast<U>(path));
    b.rt.drawModels.clear();
    for (const Drawn& m : models) {
      DrawModel d;
      d.model = m.model;
      d.body = m.owner;
      d.partId = m.joint;
      d.shadow = m.shadow;
      b.rt.drawModels.push_back(d);
    }
    b.rt.part_owner_check();
  }
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : b.logged)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(PartCheck, TheModelsATypeMayDraw) {
  const auto& vardell = b.rt.ownedModels(2);
  for (U k : {21u, 22u, 1814u, 875u, 691u, 1819u, 1817u, vesk::kGunOnlyKey, 74u, 84u, 181u, 330u, 43u, 1864u, 1879u})
    EXPECT_TRUE(vardell.count(k)) << k;
  for (U k : {0u, 73u, 85u, 180u, 331u, 1863u, 1880u, 641u}) EXPECT_FALSE(vardell.count(k)) << k;
  const auto& g = b.rt.ownedModels(13);
  EXPECT_TRUE(g.count(641) && g.count(657) && g.count(131) && g.count(1817));
  EXPECT_FALSE(g.count(181) || g.count(43) || g.count(658));
  EXPECT_TRUE(b.rt.ownedModels(60).count(6994) && b.rt.ownedModels(60).count(7008) && b.rt.ownedModels(60).count(601));
  EXPECT_FALSE(b.rt.ownedModels(60).count(1817));
  EXPECT_TRUE(b.rt.ownedModels(34).count(1585));
  EXPECT_TRUE(b.rt.ownedModels(78).count(7421));
  // Above 99 the definition is not read: no models at all here.
  EXPECT_TRUE(b.rt.ownedModels(120).empty());
}

// The switch is read once: the check runs in a fresh copy of the program.
TEST_F(PartCheck, WindowsAndLines) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    setenv("VESK_PART_CHECK", "1", 1);
    std::string failed;
    const auto expect = [&](bool ok, const std::string& what) {
      if (!ok) failed += what + "\n";
    };
    // The first window opens at once; key 0 is a part but never foreign,
    // a shadow and another body are not counted.
    frame(10, 5, {{kP1, 21}, {kP1, 0}, {kOther, 999}});
    frame(11, 5, {{kP1, 21}, {kP1, 0}, {kP1, 999, 1, 1}});
    expect(lines("part check").empty(), "nothing before a window closes");
    // Player 1 shown as type 60: the window closes, its models are foreign.
    b.rt.castTypes[0] = 60;
    frame(12, 5, {{kP1, 601}, {kP1, 1817, 6}});
    expect(lines("part check: ") == std::vector<std::string>{"part check: path 5 frames 10-11: P1 type 2 4 parts "
                                                             "0 foreign, P2 type 13 0 parts 0 foreign (total "
                                                             "foreign 0, missing 0)"},
           "the first window's summary");
    expect(lines("part check FOREIGN") ==
               std::vector<std::string>{"part check FOREIGN: frame 12 P1 drawn as type 60 (body type 2) model 0x719 "
                                        "joint 6"},
           "the gun hand is foreign to type 60");
    // A cast whose pair map is empty: player 2 keeps its own type and the
    // window goes on.
    b.rt.castTypes[1] = 61;
    frame(13, 5, {{kP2, 131}});
    expect(lines("part check: ").size() == 1, "no close for an empty pair map");
    // A path change closes it; an empty window closes silently.
    frame(14, 6, {});
    frame(15, 7, {});
    expect(lines("part check: ").size() == 2 &&
               lines("part check: ")[1] == "part check: path 5 frames 12-13: P1 type 60 2 parts 1 foreign, P2 type "
                                           "13 1 parts 0 foreign (total foreign 1, missing 0)",
           "the second window's summary, the empty one none");
    // 600 frames at most.
    for (std::uint64_t f = 100; f <= 700; ++f) frame(f, 8, {{kP1, 601}});
    expect(lines("part check: ").size() == 3 &&
               lines("part check: ")[2] == "part check: path 8 frames 100-699: P1 type 60 600 parts 0 foreign, P2 "
                                           "type 13 0 parts 0 foreign (total foreign 1, missing 0)",
           "a window of 600 frames");
    // The caps hold for the runtime's life: 40 foreign and 20 missing lines.
    b.rt.pcModels = true;
    b.rt.pcModelDrawable = [](I) { return false; };
    const std::vector<Drawn> many(30, {kP1, 5000});
    frame(701, 8, many);
    frame(702, 8, many);
    expect(lines("part check FOREIGN").size() == 40, "40 foreign lines");
    expect(lines("part check MISSING").size() == 20, "20 missing lines");
    expect(lines("part check MISSING")[0] == "part check MISSING: frame 701 P1 model 5000", "the missing line");
    std::fputs(failed.c_str(), stderr);
    std::_Exit(failed.empty() ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

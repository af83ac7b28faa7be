// The sky tasks: the angle a kind starts at and turns by, the models drawn
// and where, and the ending's lowered horizon by path and path time.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr U kRows = 0xAC1F0, kSeen = 0x53E384, kTask = 0x560000, kPathTime = 0x51EB9C;

struct SkyHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> models;
  void geo_draw_model(U model) override { models.push_back(model); }
};

struct SkyStage {
  Board board;
  SkyHost host{board};
  vesk::port::Mem& m = board.mem;
  SkyStage() {
    // Kind k: model 900 + k, height 10k, turn 0x100 + k, start angle 0x1000k.
    for (U k = 0; k < 4; ++k) {
      m.set32(kRows + 16 * k, 900 + k);
      m.setf32(kRows + 16 * k + 4, 10.0f * static_cast<float>(k));
      m.set32(kRows + 16 * k + 8, 0x100 + k);
      m.set32(kRows + 16 * k + 12, 0x1000 * k);
    }
  }
  void sky(std::uint8_t kind, std::uint8_t mode) {
    m.set8(A::kScreenKind, kind);
    m.set8(A::kScreenLayerOn, mode);
    host.sky_task(kTask);
  }
  U angle() { return m.u32(kTask + 48); }
};

TEST(Sky, AngleByKindAndMode) {
  SkyStage st;
  st.m.set32(kTask + 48, 0x77);
  st.sky(0, 1);  // the start's kind seen is 0: kind 0 keeps the angle
  EXPECT_EQ(st.angle(), 0x77u + 0x100);
  st.sky(2, 0);  // no sky: nothing drawn, but the new kind's angle is taken
  EXPECT_EQ(st.angle(), 0x2000u);
  EXPECT_EQ(st.host.models, (std::vector<U>{900, 1544}));
  EXPECT_EQ(st.m.u8(kSeen), 2);
  st.sky(2, 2);  // a still sky
  EXPECT_EQ(st.angle(), 0x2000u);
  st.sky(2, 7);  // any other mode turns
  st.sky(2, 7);
  EXPECT_EQ(st.angle(), 0x2000u + 2 * 0x102);
  st.m.set8(A::kScreenKind, 2);  // the script sets the same row again
  st.sky(2, 7);
  EXPECT_EQ(st.angle(), 0x2000u + 3 * 0x102);
  st.sky(3, 7);  // a new kind starts at its angle and turns in the same frame
  EXPECT_EQ(st.angle(), 0x3000u + 0x103);
}

// The coprocessor calls of one frame: the sky turned, then the horizon, each
// at the sky's height around the camera.
TEST(Sky, DrawsAroundTheCamera) {
  SkyStage st;
  st.m.set8(kSeen, 1);
  st.sky(1, 1);
  const U h = std::bit_cast<U>(10.0f);
  using C = TestHost::Copro;
  const std::vector<C> want = {{5, {}},           {136, {0, 0, 0}}, {18, {0, h, 0}}, {21, {0x101}}, {6, {}},
                               {5, {}},           {136, {0, 0, 0}}, {18, {0, h, 0}}, {6, {}}};
  EXPECT_EQ(st.host.coproCalls, want);
  EXPECT_EQ(st.host.models, (std::vector<U>{901, 1544}));
}

TEST(Sky, EndingHorizonByPath) {
  struct Case {
    U path;
    float time;
    bool lowered;
  };
  const Case cases[] = {{141, 0.0f, false},    {141, 900.0f, false}, {140, 526.9999f, true},
                        {140, 527.0f, false},  {140, 600.0f, false}, {139, 600.0f, true},
                        {0, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SCOPED_TRACE(c.time);
    SkyStage st;
    st.m.set32(A::kCameraPath, c.path);
    st.m.setf32(kPathTime, c.time);
    st.m.set8(A::kScreenKind, 1);
    st.m.set8(A::kScreenLayerOn, 1);
    st.host.sky_task_ending(kTask);
    st.host.sky_task_ending(kTask);
    EXPECT_EQ(st.angle(), 0x1000u) << "the ending's sky never turns";
    std::vector<U> horizonAt;
    for (std::size_t k = 0; k < st.host.coproCalls.size(); ++k)
      if (st.host.coproCalls[k].fn == 136 && k > 4) horizonAt = st.host.coproCalls[k].args;
    EXPECT_EQ(horizonAt, (std::vector<U>{0, std::bit_cast<U>(c.lowered ? -85.0f : 0.0f), 0}));
  }
}

TEST(Sky, StartersClearTheKindSeen) {
  SkyStage st;
  st.host.freshTaskGroup();
  st.m.set8(kSeen, 3);
  st.host.sky_task_ending_start();
  EXPECT_EQ(st.m.u8(kSeen), 0);
}

}  // namespace

// The camera on the runtime: the frame's camera is the view matrix of the
// active slot as the camera task left it, and a job that changes the active
// slot changes the drawn view in the same frame.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;

constexpr U kSlot0 = 0x51EAB0, kRun = 0x520910, kScript = 0x52092C;
constexpr U kModeRoutines = 0xAB3E0, kJobStarts = 0xB00E0, kRunJobs = 0x2B2F0, kJob21 = 0x2D000;
U slot(int i) { return kSlot0 + 340 * static_cast<U>(i); }

struct CameraFrame : ::testing::Test, vesk::test::RuntimeBoard {
  std::array<float, 12> view(int s) {
    std::array<float, 12> v;
    for (U i = 0; i < 12; ++i) v[i] = mem.f32(slot(s) - 96 + 4 * i);
    return v;
  }
};

TEST_F(CameraFrame, DrawnViewIsTheActiveSlotsViewMatrix) {
  mem.set32(kModeRoutines + 4, kRunJobs);
  mem.set32(kJobStarts + 4 * 21, kJob21);
  rt.camera_chapter_reset();
  for (int s = 0; s < 6; ++s) {
    mem.setf32(slot(s), 10.0f * static_cast<float>(s));
    mem.setf32(slot(s) + 8, -4.0f);
    mem.set32(slot(s) + 16, 0x1000 * static_cast<U>(s));
  }
  rt.camera_task(0);
  rt.frame();
  EXPECT_EQ(rt.camera, view(0));

  // Job 21 to slot 3, queued by the script and run at once.
  constexpr U kRecord = 0x100000;
  mem.set32(kRecord + 4, 21);
  mem.set32(kRecord + 8, 3);
  mem.set32(kScript, kRecord);
  rt.evt_CCTB();
  mem.set32(kRun, 1);
  rt.camera_task(0);
  rt.frame();
  EXPECT_EQ(mem.u32(0x51F620), 3u);
  EXPECT_EQ(rt.camera, view(3));
  EXPECT_NE(view(3), view(0));
}

TEST_F(CameraFrame, PathFocalLengthReachesTheView) {
  // Path 4 with a zoom channel of 2.0: its table at word 8, each channel a
  // constant over three keys at frames 0, 50 and 100.
  std::vector<U> data(256);
  data[4] = 8;
  for (U j = 0; j < 8; ++j) {
    const U b = 32 + 16 * j;
    data[8 + j] = b;
    data[b] = (1 << 16) | 2;
    for (U k = 0; k < 3; ++k) {
      data[b + 1 + 4 * k] = std::bit_cast<U>(50.0f * static_cast<float>(k));
      data[b + 2 + 4 * k] = std::bit_cast<U>(j == 7 ? 2.0f : 1.0f);
    }
  }
  gxu.rom = data.data();
  gxu.romSize = data.size();
  mem.set8(0xAB350 + 4, 1);
  rt.localScratch = 0x700000;
  rt.camera_path_eval(4, 10.0f, 0x510000, 0x51000C, 0x510018, 0x51001C);
  EXPECT_EQ(mem.f32(0x51001C), 413.168f / 2.0f);
  EXPECT_EQ(rt.focal, 413.168f / 2.0f);
  mem.set8(0xAB350 + 4, 0);
  rt.camera_path_eval(4, 10.0f, 0x510000, 0x51000C, 0x510018, 0x51001C);
  EXPECT_EQ(rt.focal, 496.0f);
}

}  // namespace

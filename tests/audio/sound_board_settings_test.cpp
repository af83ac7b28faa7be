// The process-wide chip settings from the environment and the Sound Chip
// setting, and the board's developer traces.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "audio/scsp.h"
#include "audio/sound_board.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vesk::audio;

// A null value removes the variable, so a case can tell unset from set to some text.
void setEnv(const char* name, const char* value) {
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

// The VESK_SCSP_MAME number names bits to take out of 63: "5" leaves 63 - 5 = 58, and "63" leaves
// 0 just as "all" does. The solo value is read as hex, so "1000" gives 0x1000. A multiplier text
// that is no number, "x", leaves both at 2, while "-1,0" is taken as it stands.
TEST(ScspSettings, ReadFromTheEnvironment) {
  struct {
    const char *mame, *solo, *stackmul;
    int fix, soloValue, mul0, mul1;
  } cases[] = {
      {nullptr, nullptr, nullptr, 63, -1, 2, 2},
      {"all", "1000", "3,4", 0, 0x1000, 3, 4},
      {"5", "7fff", "x", 58, 0x7FFF, 2, 2},
      {"63", nullptr, "-1,0", 0, -1, -1, 0},
  };
  for (const auto& k : cases) {
    setEnv("VESK_SCSP_MAME", k.mame);
    setEnv("VESK_SCSP_SOLO", k.solo);
    setEnv("VESK_SCSP_STACKMUL", k.stackmul);
    vesk_scsp_read_environment();
    EXPECT_EQ(vesk_scsp_fix, k.fix) << (k.mame ? k.mame : "unset");
    EXPECT_EQ(vesk_scsp_solo, k.soloValue);
    EXPECT_EQ(vesk_stack_mul[0], k.mul0);
    EXPECT_EQ(vesk_stack_mul[1], k.mul1);
  }
  // The Sound Chip setting chooses the model unless VESK_SCSP_MAME is set.
  setEnv("VESK_SCSP_MAME", nullptr);
  vesk_scsp_set_chip(1);
  EXPECT_EQ(vesk_scsp_fix, 0);
  vesk_scsp_set_chip(2);
  EXPECT_EQ(vesk_scsp_fix, 63);
  setEnv("VESK_SCSP_MAME", "all");
  vesk_scsp_read_environment();
  // With the variable set, asking for chip 2 no longer gives 63.
  vesk_scsp_set_chip(2);
  EXPECT_EQ(vesk_scsp_fix, 0);
  // The settings are shared by the whole process, so they are read again once the variables are
  // gone; otherwise later tests would start from fix 0.
  for (const char* name : {"VESK_SCSP_MAME", "VESK_SCSP_SOLO", "VESK_SCSP_STACKMUL"}) setEnv(name, nullptr);
  vesk_scsp_read_environment();
}

std::vector<uint8_t> tone() {
  std::string bytes = vesk::test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "tone.bin");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(SoundBoardTraces, StepsAfterResetAndKeyOns) {
  setEnv("VESK_TRACE_BOARD_STEPS", "3");
  setEnv("VESK_SCSP_KEYS", "1");
  testing::internal::CaptureStdout();
  std::string error;
  {
    SoundBoard board;
    ASSERT_TRUE(board.load(tone(), {}, error)) << error;
    // Room for 200 stereo frames; each render fills 100 from the start, and the samples themselves
    // are not checked.
    std::vector<float> out(2 * 200);
    board.render(out.data(), 100, 1.0f);
    board.command(0xA00401);
    board.render(out.data(), 100, 1.0f);
  }
  std::string text = testing::internal::GetCapturedStdout();
  setEnv("VESK_TRACE_BOARD_STEPS", nullptr);
  setEnv("VESK_SCSP_KEYS", nullptr);
  // The first instruction is at the reset PC, LEA $64.W,A0.
  EXPECT_NE(text.find("[board step] pc 600010 op 41F8 a7 0007F000 d0 00000000\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n') >= 3, true);
  size_t key = text.find("SCSP KEY t ");
  ASSERT_NE(key, std::string::npos) << text;
  // Searching from the first key-on line skips its time, which is not pinned. OCT 1 doubles the
  // step, hence 2 * 44100 = 88200.
  EXPECT_NE(text.find(" MDXSL 0 MDYSL 0 LSA 0000 LPCTL 1 SBCTL 0 DISDL 7 DIPAN 4 IMXL 0 ISEL 0 r6 0000 r9 0000 "
                      "slot 0 16-bit rate 88200 SA 10000 LEA 0040 TL 0 AR 31 D1R 0 D2R 0 RR 31 KRS 15 OCT 1 MDL 0\n",
                      key),
            std::string::npos)
      << text;
  // These fit a sine of amplitude 16384 over LEA's 0x40 = 64 samples: 16384 * sin(2 pi / 64) is
  // about 1606.
  EXPECT_NE(text.find("SCSP WAVE 10000: 0 1606 3196"), std::string::npos) << text;
}

}  // namespace

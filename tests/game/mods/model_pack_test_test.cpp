/*
 * Runs the model pack self-test with its output captured and checks the number of failures, the
 * count of checks, the messages and that the temporary folder holds as many of its entries as
 * before.
 */
#include "game/mods/model_pack_test.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Counts by name prefix in the shared temporary folder, so a self-test running at the same time in
// another process would change the result.
int leftovers() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    if (entry.path().filename().string().rfind("vesk_model_pack_test_", 0) == 0) ++n;
  return n;
}

TEST(ModelPackSelfTest, NineChecksPassAndNothingIsLeftBehind) {
  const int before = leftovers();
  // Starting at 4 shows that the checks are added to the caller's count: 4 + 9 = 13.
  int checks = 4;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int failed = vesk::modelPackTest(checks);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(failed, 0) << out << err;
  EXPECT_EQ(checks, 13);
  EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find("mods test: model packs: GLB, scale 1 2 1                                           ok\n"),
            std::string::npos)
      << out;
  // The broken files are reported by the readers as they are refused.
  EXPECT_NE(err.find("(model 8 left as it is)"), std::string::npos) << err;
  EXPECT_NE(err.find("model 12: game:999 is not in this stage (left as it is)"), std::string::npos) << err;
  EXPECT_EQ(leftovers(), before);
}

}  // namespace

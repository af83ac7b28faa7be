// The self-tests' scratch folders: made afresh in the temporary folder with
// mode 0700 and removed with their files; a temporary folder that cannot
// hold one fails the self-test with a line of its own.
#include "game/mods/scratch_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "game/mods/mod_depth.h"
#include "game/mods/model_pack_test.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vesk::test::TempDir;

// TMPDIR set to a path for the test's length.
struct TempFolderIs {
  std::string before;
  bool had;
  explicit TempFolderIs(const std::string& path) : had(std::getenv("TMPDIR") != nullptr) {
    if (had) before = std::getenv("TMPDIR");
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~TempFolderIs() {
    if (had)
      setenv("TMPDIR", before.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
};

TEST(ScratchFolder, MadeAfreshPrivateAndRemovedWithItsFiles) {
  TempDir temp;
  const TempFolderIs env(temp.path().string());
  fs::path made;
  {
    const vesk::ScratchFolder a("vesk_x_"), b("vesk_x_");
    ASSERT_FALSE(a.path().empty()) << a.error();
    ASSERT_FALSE(b.path().empty()) << b.error();
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(a.path().parent_path(), temp.path());
    const std::string name = a.path().filename().string();
    EXPECT_EQ(name.rfind("vesk_x_", 0), 0u);
    EXPECT_EQ(name.size(), 13u);
    struct stat st {};
    ASSERT_EQ(::stat(a.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    temp.write(a.path().filename().string() + "/sub/file.txt", "x");
    made = a.path();
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

struct SelfTest {
  const char* prefix;
  std::function<int()> run;
  std::string refusal;  // the line without a scratch folder
};

const SelfTest kSelfTests[] = {
    {"vesk_mods_depth_test_", [] { return vesk::modDepthTest(); },
     "mods test: depth: no scratch folder: Not a directory   FAILED\n"},
    {"vesk_model_pack_test_",
     [] {
       int checks = 0;
       return vesk::modelPackTest(checks);
     },
     // The check's text padded to 58 columns, as every check line.
     "mods test: model packs: no scratch folder: Not a directory" + std::string(24, ' ') + " FAILED\n"},
};

// Each self-test writes only in its own folder of the temporary folder and
// leaves nothing behind.
TEST(ScratchFolder, TheSelfTestsLeaveTheTemporaryFolderAsItWas) {
  for (const SelfTest& t : kSelfTests) {
    SCOPED_TRACE(t.prefix);
    TempDir temp;
    const TempFolderIs env(temp.path().string());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int failed = t.run();
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failed, 0) << out;
    EXPECT_TRUE(fs::is_empty(temp.path()));
  }
}

TEST(ScratchFolder, WithoutAFolderEachSelfTestFailsOnce) {
  TempDir temp;
  const std::string file = temp.write("plain", "a file");
  for (const SelfTest& t : kSelfTests) {
    SCOPED_TRACE(t.prefix);
    const TempFolderIs env(file + "/tmp");
    testing::internal::CaptureStdout();
    const int failed = t.run();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(out, t.refusal);
  }
}

}  // namespace

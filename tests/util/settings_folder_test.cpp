/*
 * Checks which folder settingsFolder() picks and that the folder exists once it returns. Each case
 * runs in a child process, because it changes the working directory and the environment, which
 * belong to the whole process. The child answers through its exit code: 0 for the right folder, 1
 * for a wrong or missing one, 2 when it could not enter the work folder.
 */
#include "util/settings_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::exitedWith;
using vesk::test::runInChild;
using vesk::test::TempDir;

TEST(SettingsFolder, TheOverrideThenSdlsPreferenceFolderThenACacheFolderHere) {
  TempDir home;
  struct Case {
    const char* name;
    const char* prefDir;  // VESK_PREF_DIR, null for unset
    bool noHome;          // SDL then finds no preference folder
    std::string expected;
  };
  const Case cases[] = {
      {"override", "chosen/settings", false, "chosen/settings/"},
      {"empty override", "", false, home.file("data/vesk-rewrite/vesk") + "/"},
      {"no override", nullptr, false, home.file("data/vesk-rewrite/vesk") + "/"},
      {"no preference folder", nullptr, true, "./cache/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two of the expected results are relative paths, so each case gets an empty folder to resolve
    // them in.
    TempDir work;
    ASSERT_EQ(runInChild([&] {
                if (::chdir(work.path().c_str()) != 0) return 2;
                if (c.prefDir)
                  ::setenv("VESK_PREF_DIR", c.prefDir, 1);
                else
                  ::unsetenv("VESK_PREF_DIR");
                ::unsetenv("HOME");
                // HOME is gone in every case, so XDG_DATA_HOME alone decides whether SDL finds a
                // preference folder.
                if (c.noHome)
                  ::unsetenv("XDG_DATA_HOME");
                else
                  ::setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
                const std::string folder = vesk::util::settingsFolder();
                return folder == c.expected && std::filesystem::is_directory(folder) ? 0 : 1;
              }),
              exitedWith(0));
  }
}

}  // namespace

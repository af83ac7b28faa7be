// Data roots in temporary folders with language files, for the tests of the
// one process-wide language state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lang/language.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// A data root; `lang` writes data/lang/<code>.txt.
struct LangRoot {
  TempDir dir;
  std::string root() const { return dir.path().string(); }
  std::string lang(const std::string& code, const std::string& text) const {
    return dir.write("data/lang/" + code + ".txt", text);
  }
  // Copies a file to a path under the root, making folders on the way.
  void copy(const std::string& from, const std::string& to) const {
    std::filesystem::create_directories(std::filesystem::path(dir.file(to)).parent_path());
    std::filesystem::copy_file(from, dir.file(to));
  }
};

// One root made the only data root; English active before and after.
class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() {
    lang::setDataDirs({root.root()});
    lang::set("en");
  }
  ~LanguageTest() override {
    lang::set("en");
    lang::setDataDirs({});
  }
  // Writes a language file and activates it.
  void use(const std::string& code, const std::string& text) {
    root.lang(code, text);
    std::string err;
    ASSERT_TRUE(lang::set(code, &err)) << err;
  }
  LangRoot root;
};

// Runs checks in a fresh copy of the test program, for what the process
// does once (the font folder is read once).
template <typename Body>
void inFreshProcess(Body checks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        checks();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace vesk::test

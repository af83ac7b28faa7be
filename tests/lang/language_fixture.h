// Data roots in temporary folders with language files, for the tests of the
// one process-wide language state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lang/language.h"
#include "tests/support/fresh_process.h"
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

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace vesk::test

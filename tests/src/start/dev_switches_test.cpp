// The one table of the entry's developer switches against the entry's
// sources: every switch the sources name is listed, every listed switch
// that is read is named there, and no source reads one past the table.
#include "src/start/dev_switches.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The entry's sources and the switches named in each as a whole string.
std::map<std::string, std::set<std::string>> switchesInSources(std::vector<std::string>& directReads) {
  // Two levels up from the test data folder stands the tree that holds src. canonical throws if
  // the path does not exist, while an existing folder without switches is caught by the caller's
  // check for an empty map.
  const fs::path src = fs::canonical(fs::path(vesk::test::dataPath(".")) / ".." / ".." / "src");
  std::map<std::string, std::set<std::string>> named;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    // The bare file name is enough for the failure messages, so files of one name in different
    // folders count as one here.
    const std::string file = entry.path().filename().string();
    // Every whole string "VESK_..." names a switch.
    for (std::size_t at = body.find("\"VESK_"); at != std::string::npos; at = body.find("\"VESK_", at + 1)) {
      // The scan starts behind the opening quote and stops at the first character that is no
      // capital, digit or underscore. For "VESK_SHOT_PC_NOTE" it ends 18 characters after that
      // quote, which makes a name of 17.
      std::size_t end = at + 1;
      while (end < body.size() && (std::isupper(static_cast<unsigned char>(body[end])) ||
                                   std::isdigit(static_cast<unsigned char>(body[end])) || body[end] == '_'))
        ++end;
      // The closing quote must follow at once. A longer text that merely begins with a switch's
      // name is not counted as naming it.
      if (end < body.size() && body[end] == '"') named[body.substr(at + 1, end - at - 1)].insert(file);
    }
    // Looked for once per file, so a file with several direct reads is listed a single time.
    if (body.find("getenv(\"VESK_") != std::string::npos) directReads.push_back(file);
  }
  return named;
}

TEST(DevSwitchRegistry, TheTableAndTheSourcesNameTheSameSwitches) {
  std::vector<std::string> directReads;
  const auto named = switchesInSources(directReads);
  ASSERT_FALSE(named.empty()) << "the sources were not found";
  for (const auto& [name, files] : named)
    EXPECT_NE(vesk::devSwitchRow(name.c_str()), nullptr) << name << " is read in " << *files.begin()
                                                        << " but not listed";
  for (const vesk::DevSwitch& s : vesk::devSwitches())
    EXPECT_TRUE(named.count(s.name)) << s.name << " is listed but no source names it";
  // Compared with an empty list instead of asking empty(), so that a failure prints the files.
  EXPECT_EQ(directReads, std::vector<std::string>{}) << "a switch read around the table";
}

TEST(DevSwitchRegistry, EveryNameOnce) {
  std::set<std::string> seen;
  for (const vesk::DevSwitch& s : vesk::devSwitches()) {
    EXPECT_TRUE(seen.insert(s.name).second) << s.name;
    EXPECT_TRUE(std::string(s.name).starts_with("VESK_")) << s.name;
  }
  // Counted from the set, so a repeated name cannot help to reach the number.
  EXPECT_GE(seen.size(), 81u);
}

TEST(DevSwitch, AnEmptyValueIsSetForEveryPresenceRowAndAnUnlistedNameIsUnset) {
  for (const vesk::DevSwitch& s : vesk::devSwitches()) {
    // Only for rows of this form is presence alone the answer; rows of other forms are left out.
    if (s.form != vesk::DevForm::Set) continue;
    const char* before = std::getenv(s.name);
    // A copy is needed, because the pointer from getenv may no longer hold the old text after the
    // setenv and unsetenv below.
    const std::string kept = before ? before : "";
    setenv(s.name, "", 1);
    EXPECT_TRUE(vesk::devSwitchOn(s.name)) << s.name;
    unsetenv(s.name);
    EXPECT_FALSE(vesk::devSwitchOn(s.name)) << s.name;
    // Puts back what the caller's environment had; a switch that was unset stays unset.
    if (before) setenv(s.name, kept.c_str(), 1);
  }
  // The name gets a real value, so the null result can only come from its missing row and not from
  // an unset variable.
  setenv("VESK_NOT_A_SWITCH", "1", 1);
  EXPECT_EQ(vesk::devSwitch("VESK_NOT_A_SWITCH"), nullptr);
  unsetenv("VESK_NOT_A_SWITCH");
}

TEST(DevSwitch, ATextSwitchsValueIsItsTextAndEmptyWhenUnsetOrUnlisted) {
  const char* name = "VESK_SHOT_PC_NOTE";
  ASSERT_NE(vesk::devSwitchRow(name), nullptr);
  unsetenv(name);
  EXPECT_EQ(vesk::envText(name), "");
  setenv(name, "/data/pc note", 1);
  EXPECT_EQ(vesk::envText(name), "/data/pc note");
  unsetenv(name);
  setenv("VESK_NOT_A_SWITCH", "1", 1);
  EXPECT_EQ(vesk::envText("VESK_NOT_A_SWITCH"), "");
  unsetenv("VESK_NOT_A_SWITCH");
}

TEST(DevSwitch, AValuesFieldsAreItsCommaSeparatedPartsPaddedToTheCountAsked) {
  using Fields = std::vector<std::string>;
  // The number asked for is a minimum and not a limit: "a,,b" asked for 2 still gives three
  // fields. A trailing comma opens one more empty field, and an empty text is one empty field even
  // when 0 are asked for.
  EXPECT_EQ(vesk::switchFields("a,,b", 2), (Fields{"a", "", "b"}));
  EXPECT_EQ(vesk::switchFields("a", 3), (Fields{"a", "", ""}));
  EXPECT_EQ(vesk::switchFields("", 0), (Fields{""}));
  EXPECT_EQ(vesk::switchFields("x,", 1), (Fields{"x", ""}));
}

}  // namespace

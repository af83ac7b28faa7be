#include "src/start/changelog.h"

#include <sstream>

#include "src/start/folders.h"
#include "util/file_io.h"

namespace vesk {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether a heading names the version key. The key must stand on its own:
// neither a digit nor a dot right before it ("v11.4.1" is not 1.4.1) nor a
// digit right after it ("1.4.10" is not 1.4.1).
bool headingNames(const std::string& heading, const std::string& key) {
  if (key.empty()) return true;
  const std::size_t at = heading.find(key);
  if (at == std::string::npos) return false;
  if (at > 0 && (digit(heading[at - 1]) || heading[at - 1] == '.')) return false;
  const std::size_t after = at + key.size();
  return after >= heading.size() || !digit(heading[after]);
}

std::string sectionOf(const std::string& path, const std::string& key) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) return "";
  std::istringstream in(text);
  std::string out, line;
  bool collecting = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 3, "## ") == 0) {
      if (collecting) break;
      collecting = headingNames(line, key);
      continue;
    }
    if (collecting) out += line + "\n";
  }
  return out;
}

}  // namespace

std::string changelogSectionIn(const std::string& package, const std::string& root,
                               const std::string& version) {
  const std::string key = !version.empty() && version[0] == 'v' ? version.substr(1) : version;
  // Outside a package there is no package folder: no file at the file
  // system's root is taken for the changelog.
  if (!package.empty()) {
    if (std::string s = sectionOf(package + "/CHANGELOG.txt", key); !s.empty()) return s;
  }
  return sectionOf(root + "/CHANGELOG.md", key);
}

std::string changelogSection(const std::string& root, const std::string& version) {
  return changelogSectionIn(packageFolder(), root, version);
}

}  // namespace vesk

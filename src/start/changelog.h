// The what's-new text: the running version's section of the changelog.
#pragma once

#include <string>

namespace vesk {

// The lines of the section whose "## " heading names the version (each with
// a line feed), from the package's CHANGELOG.txt or root/CHANGELOG.md; empty
// when neither has a non-empty section.
std::string changelogSection(const std::string& root, const std::string& version);
std::string changelogSectionIn(const std::string& package, const std::string& root,
                               const std::string& version);

}  // namespace vesk

#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vesk::test {

// The folder's path with its trailing separator, as the settings folder is
// passed around.
std::string folderOf(const TempDir& dir);

// The lines of a text, without their '\n'; a last line without one counts.
std::vector<std::string> linesOf(const std::string& text);
// Everything written to a stream so far (a temporary file a tool printed to).
std::string textOf(std::FILE* stream);

// The files of a folder whose names match a shell pattern ("crash-*.txt"),
// sorted.
std::vector<std::filesystem::path> filesMatching(const std::filesystem::path& folder,
                                                 const std::string& pattern);

}  // namespace vesk::test

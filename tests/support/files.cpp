/*
 * Small helpers that turn folders, texts and streams into values a test can compare. They share no
 * state, but textOf moves the position of the stream it is given.
 */
#include "tests/support/files.h"

#include <fnmatch.h>

#include <algorithm>

namespace vesk::test {

std::string folderOf(const TempDir& dir) { return dir.path().string() + "/"; }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each pass ends at a '\n', so an empty line in the middle is kept: "a\n\nb" gives "a", "" and
  // "b".
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // A text that ends in '\n' gets no extra empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string textOf(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

std::vector<std::filesystem::path> filesMatching(const std::filesystem::path& folder,
                                                 const std::string& pattern) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (fnmatch(pattern.c_str(), entry.path().filename().c_str(), 0) == 0)
      found.push_back(entry.path());
  // Directory iteration has no set order, so sorting keeps results repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace vesk::test

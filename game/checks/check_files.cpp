/*
 * Walks a chosen folder for its regular files and gives small helpers for names, whole reads and
 * stamps, none of which keeps state between calls.
 */
#include "game/checks/check_files.h"

#include <sys/stat.h>

#include <filesystem>

#include "util/file_io.h"

namespace vesk::game::checks {

namespace fs = std::filesystem;

std::vector<std::string> listFiles(const std::string& path) {
  std::vector<std::string> files;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return {path};
  fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (it.depth() >= 7) {
      it.disable_recursion_pending();
      continue;
    }
    // A separate error code, since the loop ends once ec is set: an entry whose type cannot be
    // read is passed over and the walk goes on.
    std::error_code typeError;
    // depth() is 0 for entries of the folder itself, so a file at a/b/c/d/e/f/x has depth 6 and is
    // among the deepest listed.
    if (it->is_directory(typeError) && (it->is_symlink(typeError) || it.depth() >= 6)) it.disable_recursion_pending();
    if (it->is_regular_file(typeError)) files.push_back(it->path().string());
  }
  return files;
}

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

bool readWhole(const std::string& path, std::vector<std::uint8_t>& out) {
  return readWholeFile(path, out) == ReadResult::Ok;
}

std::string fileStamp(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return "";
  const long long ns = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  return std::to_string((long long)st.st_size) + " " + std::to_string(ns);
}

std::string baseName(const std::string& text) {
  const std::size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace vesk::game::checks

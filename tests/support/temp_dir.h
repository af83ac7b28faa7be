#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vesk::test {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name, as a string.
  std::string file(std::string_view name) const;
  // Writes bytes to path() / name, making folders on the way; returns the path.
  std::string write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// Reads a whole file; empty when it cannot be read.
std::string readAll(const std::filesystem::path& path);

// The path of a fixture in tests/data.
std::string dataPath(std::string_view name);

}  // namespace vesk::test

// A private folder for a self-test's files, in the system's temporary folder:
// made afresh and exclusively (mode 0700, a name no one could choose for
// it), and removed with everything in it when the object goes. Nothing
// planted in the shared temporary folder can then decide where the test
// writes or what it removes.
#pragma once

#include <filesystem>
#include <string>

namespace vesk {

class ScratchFolder {
 public:
  // The folder "<temp>/<prefix>XXXXXX", the X's made unique.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when the folder could not be made; error() then says why.
  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string error_;
};

}  // namespace vesk

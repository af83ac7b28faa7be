/*
 * Makes the folder on construction and deletes it recursively on destruction, which does nothing
 * if construction failed.
 */
#include "game/mods/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vesk {

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error_ = ec.message();
    return;
  }
  std::string pattern = (temp / (prefix + "XXXXXX")).string();
  // mkdtemp writes the unique name over the X's in pattern itself, so path_ can be taken only
  // afterwards.
  if (!mkdtemp(pattern.data())) {
    error_ = std::strerror(errno);
    return;
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace vesk

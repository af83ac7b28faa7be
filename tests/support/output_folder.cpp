/*
 * Failure to create the folder raises no exception; the joined path is returned in that case too.
 */
#include "tests/support/output_folder.h"

#include <filesystem>
#include <system_error>

namespace vesk::test {

std::string outputFolder(std::string_view name) {
  const std::filesystem::path folder = std::filesystem::path(VESK_TEST_OUTPUT_DIR) / name;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder.string();
}

}  // namespace vesk::test

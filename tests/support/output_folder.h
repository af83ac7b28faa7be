#pragma once

#include <string>
#include <string_view>

namespace vesk::test {

// A folder for what a test keeps for review (read-back frames), made when
// missing: `name` in the build tree's tests/output, never in the source tree.
std::string outputFolder(std::string_view name);

}  // namespace vesk::test

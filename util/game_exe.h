// The Windows starter program that Steam shortcuts would start there; on
// this platform the shortcuts start the program in the package directly.
#pragma once

#include <string>

namespace vesk::util {

// Makes nothing here: `output` says so and the result is false.
bool makeGameExe(const std::string& package, const std::string& path, std::string& output);

}  // namespace vesk::util

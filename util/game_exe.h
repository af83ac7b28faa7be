// The Windows starter program that Steam shortcuts would start there; on
// this platform the shortcuts start the program in the package directly.
#pragma once

#include <string>

namespace vesk::util {

// The Windows starter program of a package or installed copy, and its VR twin.
inline constexpr const char* kGameExeName = "Dunmarrow Ossuvane.exe";
inline constexpr const char* kGameVrExeName = "Dunmarrow Ossuvane VR.exe";

// Makes nothing here: `output` says so and the result is false.
bool makeGameExe(const std::string& package, const std::string& path, std::string& output);

}  // namespace vesk::util

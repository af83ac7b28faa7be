/*
 * Ignores both paths, puts a fixed notice in output and returns false.
 */
#include "util/game_exe.h"

namespace vesk::util {

bool makeGameExe(const std::string&, const std::string&, std::string& output) {
  output = "none here (Windows only; the shortcuts start bin/vesk)";
  return false;
}

}  // namespace vesk::util

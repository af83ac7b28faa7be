// A program named vesk in a folder of its own: a shell script standing in
// for the game where the game starts copies of itself.
#pragma once

#include <sys/stat.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace vesk::test {

struct FakeProgram {
  TempDir dir;
  std::string folder = dir.path().string() + "/";
  explicit FakeProgram(const std::string& body) {
    const std::string path = dir.write("vesk", std::string("#!/bin/sh\n") + body + "\n");
    ::chmod(path.c_str(), 0755);
  }
};

}  // namespace vesk::test

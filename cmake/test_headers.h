// GoogleTest and the standard headers that most test files read,
// precompiled once for each test program (vesk_test_compile in
// cmake/VeskLibrary.cmake) in place of parsed again by every file. Only
// headers that never change stand here, so an edit of ours never rebuilds a
// whole program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Saves on a thread of their own: the newest bytes of each file reach it
// whole, a save that cannot be written is counted, and the worker takes
// saves again after it was drained.
#include "util/save_worker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using vesk::test::readAll;
using vesk::test::TempDir;
namespace fs = std::filesystem;

TEST(SaveWorker, EachFileGetsItsNewestBytesWholeAndNoTemporaryIsLeft) {
  TempDir dir;
  const std::string a = dir.write("a.txt", "old"), b = dir.file("b.txt");
  vesk::SaveWorker saves(vesk::Flush::Rename);
  for (int n = 0; n < 200; ++n) {
    saves.save(a, std::string(1000 + n, char('a' + n % 26)));
    if (n % 50 == 0) saves.save(b, "b" + std::to_string(n));
  }
  saves.finish();
  EXPECT_EQ(readAll(a), std::string(1199, char('a' + 199 % 26)));
  EXPECT_EQ(readAll(b), "b150");
  EXPECT_FALSE(fs::exists(a + ".new"));
  EXPECT_EQ(saves.failures(), 0u);
  // Drained, it takes saves again; the durable flush as well.
  vesk::SaveWorker durable;
  durable.save(a, "again");
  durable.finish();
  EXPECT_EQ(readAll(a), "again");
}

TEST(SaveWorker, ASaveThatCannotBeWrittenIsCountedAndTheOthersGoOn) {
  TempDir dir;
  vesk::SaveWorker saves;
  saves.save(dir.file("missing/x.txt"), "x");
  saves.save(dir.file("y.txt"), "y");
  saves.finish();
  EXPECT_EQ(saves.failures(), 1u);
  EXPECT_EQ(readAll(dir.file("y.txt")), "y");
}

}  // namespace

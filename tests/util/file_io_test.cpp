/*
 * Runs the file helpers against real files in temporary folders: bounded reads, whole-file
 * replacement, opening, name checks and the claiming of free names. Reads must refuse what is not
 * a regular file without waiting on it. Saves go through a temporary beside the target, named with
 * ".new" added, so the tests plant leftovers and links at that name and then look for damage
 * outside and for remains. Cases that change process limits or get killed run in child processes,
 * and the parent inspects the files afterwards.
 */
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "tests/support/child_process.h"
#include "tests/support/kill_rounds.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::Flush;
using vesk::ReadResult;
using vesk::test::readAll;
using vesk::test::TempDir;
namespace fs = std::filesystem;

TEST(ReadFile, WholeFileAndEmptyFile) {
  TempDir dir;
  std::string bytes(70000, '\0');
  // The shifted term sets the blocks apart. i * 7 alone repeats every 256 bytes, so a block read
  // twice or out of place could go unseen; with it, byte 0 is 0 and byte 512 is 3584 + 1, which is
  // 1 as a char.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + (i >> 9));
  const std::string path = dir.write("a.bin", bytes);
  std::vector<std::uint8_t> out;
  // A successful read must leave the error string as it was, so the caller can't take its content
  // as a sign of failure.
  std::string error = "untouched";
  ASSERT_TRUE(vesk::readFile(path, out, error));
  EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
  EXPECT_EQ(error, "untouched");
  std::string text;
  ASSERT_EQ(vesk::readWholeFile(path, text), ReadResult::Ok);
  EXPECT_EQ(text, bytes);

  // Old content in the output shows that a read replaces it and does not append, even when the
  // file has no bytes.
  out.assign(5, 1);
  ASSERT_TRUE(vesk::readFile(dir.write("empty", ""), out, error));
  EXPECT_TRUE(out.empty());
  text = "old";
  ASSERT_EQ(vesk::readWholeFile(dir.file("empty"), text), ReadResult::Ok);
  EXPECT_TRUE(text.empty());
}

// The limit is inclusive: the four bytes of the file are refused at 3 and read at 4. A refusal
// leaves the caller's text in place.
TEST(ReadFile, AFileOverTheLimitIsRefusedUnread) {
  TempDir dir;
  const std::string path = dir.write("list.txt", "four");
  std::string text = "old";
  EXPECT_EQ(vesk::readWholeFile(path, text, 3), ReadResult::CannotRead);
  EXPECT_EQ(text, "old") << "refused before anything was read";
  std::vector<std::uint8_t> out;
  ASSERT_EQ(vesk::readWholeFile(path, out, 4), ReadResult::Ok) << "a file of the limit itself is read";
  EXPECT_EQ(std::string(out.begin(), out.end()), "four");
}

TEST(ReadFile, FailuresNameThePath) {
  TempDir dir;
  std::vector<std::uint8_t> out;
  std::string error;
  const std::string missing = dir.file("missing");
  EXPECT_FALSE(vesk::readFile(missing, out, error));
  EXPECT_EQ(error, "can't open " + missing);
  // A folder opens on Linux but must never read as a file.
  const std::string folder = dir.path().string();
  EXPECT_FALSE(vesk::readFile(folder, out, error));
  EXPECT_EQ(error, "can't read " + folder + ": is not a regular file");
}

TEST(ReadFile, OnlyRegularFilesAreReadNeverAFifoOrADevice) {
  TempDir dir;
  // A FIFO with no writer would block an ordinary open for ever.
  const std::string fifo = dir.file("typing.ini");
  // A blocking open here would hang the whole test run instead of failing the check, since nothing
  // ever writes to this FIFO.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_FALSE(vesk::readFile(fifo, out, error));
  EXPECT_EQ(error, "can't read " + fifo + ": is not a regular file");
  // A device has no end: /dev/zero would grow the read without limit. A
  // link to one reads as the device.
  fs::create_symlink("/dev/zero", dir.file("buffer.bin"));
  // /dev/full reads as endless zeros too, just as /dev/zero does. The third path is the link, so
  // the check must look at what a link leads to and not at the link itself.
  for (const std::string& device : {std::string("/dev/zero"), std::string("/dev/full"), dir.file("buffer.bin")}) {
    SCOPED_TRACE(device);
    std::string text;
    EXPECT_EQ(vesk::readWholeFile(device, text), ReadResult::CannotRead);
    EXPECT_TRUE(text.empty());
  }
  // A link to a regular file reads as the file.
  fs::create_symlink(dir.write("real.txt", "real"), dir.file("link.txt"));
  std::string text;
  ASSERT_EQ(vesk::readWholeFile(dir.file("link.txt"), text), ReadResult::Ok);
  EXPECT_EQ(text, "real");
}

// The two failures are told apart: a missing path can't be opened, whereas a folder is there but
// can't be read as a file.
TEST(ReadFile, AFolderIsAFailedReadAsText) {
  TempDir dir;
  std::string text;
  EXPECT_EQ(vesk::readWholeFile(dir.file("missing"), text), ReadResult::CannotOpen);
  EXPECT_EQ(vesk::readWholeFile(dir.path().string(), text), ReadResult::CannotRead);
}

TEST(FileExists, FilesFoldersAndMissing) {
  TempDir dir;
  EXPECT_TRUE(vesk::fileExists(dir.write("f", "x")));
  EXPECT_TRUE(vesk::fileExists(dir.path().string()));
  EXPECT_FALSE(vesk::fileExists(dir.file("nothing")));
  // Here "f" is a regular file, so the system reports a path error other than a plain missing
  // entry. The answer still has to be false.
  EXPECT_FALSE(vesk::fileExists(dir.file("f/below-a-file")));
}

// The names in the folder, sorted.
std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order; without the sort the comparisons with a list of names
  // would depend on the file system.
  std::sort(names.begin(), names.end());
  return names;
}

// Both flush modes must give the same visible result, so the whole sequence runs once for each in
// a fresh folder.
TEST(ReplaceFile, TheNewFileTakesThePlaceOfTheOldAndALeftoverGoes) {
  for (const Flush flush : {Flush::Rename, Flush::Durable}) {
    SCOPED_TRACE(flush == Flush::Durable ? "durable" : "rename");
    TempDir dir;
    const std::string path = dir.file("scores.txt");
    std::string error;
    ASSERT_TRUE(vesk::replaceFile(path, "first", error, flush)) << error;
    EXPECT_EQ(readAll(path), "first");
    // An interrupted save left a longer half file behind.
    dir.write("scores.txt.new", std::string(5000, 'x'));
    // The leftover has 5000 bytes and the new text 6. Reusing the leftover without cutting it
    // would leave a tail of x behind "second".
    ASSERT_TRUE(vesk::replaceFile(path, "second", error, flush)) << error;
    EXPECT_EQ(readAll(path), "second");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"scores.txt"});
    // Empty text is a valid save: the file stays, with size 0.
    ASSERT_TRUE(vesk::replaceFile(path, "", error, flush)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
  }
}

TEST(ReplaceFile, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  std::string error;
  // A folder in the file's place is not replaced, nor is anything in it.
  const std::string folder = dir.file("launcher.ini");
  // The inner folder makes the target non-empty, so its survival shows that nothing was cleared
  // away to make room.
  fs::create_directories(folder + "/kept");
  EXPECT_FALSE(vesk::replaceFile(folder, "text", error, Flush::Durable));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder + "/kept"));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"launcher.ini"});
  // No folder to write into.
  error.clear();
  EXPECT_FALSE(vesk::replaceFile(dir.file("none/file"), "text", error));
  // The message is the system's own text without the path, unlike the messages of readFile.
  EXPECT_EQ(error, "No such file or directory");
  // A full disk: a file size limit of 100 bytes stands for it.
  const std::string old = dir.write("old.txt", "old");
  // The size limit and the ignored signal last as long as the process, so they are set in a child
  // and can't reach the tests that follow.
  const int status = vesk::test::runInChild([&] {
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which reads "File too large".
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string e;
    // Exit codes tell the outcomes apart: 2 for a save that wrongly succeeded, 1 for another error
    // text, 0 for the expected failure.
    return vesk::replaceFile(old, std::string(2000, 'n'), e) ? 2 : e == "File too large" ? 0 : 1;
  });
  EXPECT_EQ(status, vesk::test::exitedWith(0));
  EXPECT_EQ(readAll(old), "old");
  // symlink_status does not follow links, so even a dangling link left at the temporary name would
  // count as existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file("old.txt.new"))));
}

TEST(ReplaceFile, ALinkAtTheTemporaryNameIsRemovedNeverWrittenThrough) {
  TempDir dir;
  const std::string outside = dir.write("outside/victim.txt", "victim");
  const std::string path = dir.file("launcher.ini");
  dir.write("launcher.ini", "old");
  // Opening the temporary name in the ordinary way would follow this link and overwrite the victim
  // with the new text.
  fs::create_symlink(outside, path + ".new");
  std::string error;
  ASSERT_TRUE(vesk::replaceFile(path, "[launcher]\n", error)) << error;
  EXPECT_EQ(readAll(outside), "victim");
  EXPECT_EQ(readAll(path), "[launcher]\n");
  // Had the link itself been renamed into place, the path would now be a link to the outside file.
  EXPECT_FALSE(fs::is_symlink(path));
  // A link to a missing file is no way out either.
  fs::create_symlink(dir.file("outside/made.txt"), path + ".new");
  ASSERT_TRUE(vesk::replaceFile(path, "again", error)) << error;
  // An open that creates files would make the link's missing target, so its absence shows that the
  // link was not followed.
  EXPECT_FALSE(fs::exists(dir.file("outside/made.txt")));
  EXPECT_EQ(readAll(path), "again");
}

// Three payloads of 256 KiB, so that a kill lands inside a write.
std::string payload(unsigned n) {
  std::string bytes(256 * 1024, char('a' + n % 3));
  // "version" plus one digit is exactly 8 characters, so the size stays 262144. For n = 4 the text
  // starts with "version1" and goes on with b; n = 1 gives the same bytes.
  bytes.replace(0, 8, "version" + std::to_string(n % 3));
  return bytes;
}

TEST(ReplaceFile, KilledAtRandomPointsTheFileIsAlwaysWholeOldOrNew) {
  for (const Flush flush : {Flush::Rename, Flush::Durable}) {
    SCOPED_TRACE(flush == Flush::Durable ? "durable" : "rename");
    TempDir dir;
    const std::string path = dir.file("data.bin");
    std::string error;
    // A whole file must be there before the first kill, since the check accepts nothing but one of
    // the three payloads.
    ASSERT_TRUE(vesk::replaceFile(path, payload(0), error, flush));
    int damaged = 0;
    const bool killed = vesk::test::killSavesAtRandom(
        flush == Flush::Durable ? 50 : 200, 26,
        [&](unsigned n) {
          std::string e;
          vesk::replaceFile(path, payload(n), e, flush);
        },
        [&] {
          const std::string now = readAll(path);
          // An empty, cut or mixed file equals none of the payloads and is counted. Which of the
          // three is found does not matter, because a kill may come before or after the
          // replacement.
          damaged += now != payload(0) && now != payload(1) && now != payload(2);
        });
    ASSERT_TRUE(killed);
    EXPECT_EQ(damaged, 0);
    // A kill can leave a half-written temporary. The next save has to succeed in spite of it and
    // leave the target as the only entry.
    ASSERT_TRUE(vesk::replaceFile(path, payload(1), error, flush));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"data.bin"}) << "the next save removes a leftover";
  }
}

TEST(ReplacePrivateFile, TheFileIsTheUsersAloneAndALinkAtTheTemporaryNameIsNotFollowed) {
  vesk::test::TempDir dir;
  const std::string path = dir.file("secret.txt");
  const std::string target = dir.write("target.txt", "untouched");
  std::filesystem::create_symlink(target, path + ".new");
  // Under umask 022 a file created with the usual mode 0666 ends up as 0644, readable by others.
  // The owner-only mode checked below therefore has to come from the save itself.
  const mode_t old = ::umask(022);
  std::string error;
  // The result is kept and asserted after the old umask is back: a failing ASSERT leaves the test
  // at once and would carry the changed umask into later tests.
  const bool written = vesk::replacePrivateFile(path, "code\n", error);
  ::umask(old);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(vesk::test::readAll(path), "code\n");
  EXPECT_EQ(vesk::test::readAll(target), "untouched");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".new")));
  EXPECT_FALSE(vesk::replacePrivateFile(dir.file("none/secret.txt"), "code", error));
  EXPECT_EQ(error, "No such file or directory");
}

// A file written piece by piece: a link planted at its name or at its
// temporary name leaves the file outside as it was; a fill that gives up
// or a write that fails leaves the old file and no temporary.
TEST(ReplaceFileWith, APlantedLinkIsReplacedAndAFailureKeepsTheOldFile) {
  // The fill gets a sink and returns whether it is content. Here && stops at the first refused
  // piece and passes the failure on.
  const auto pieces = [](const vesk::FileSink& write) { return write("piece ") && write("by piece"); };
  // At the final name the link itself must be replaced, not its target; at the temporary name it
  // must be gone before the first piece is written.
  for (const char* planted : {"disc.bin", "disc.bin.new"}) {
    SCOPED_TRACE(planted);
    TempDir dir;
    const std::string outside = dir.write("outside/victim", "victim");
    fs::create_symlink(outside, dir.file(planted));
    std::string error;
    ASSERT_TRUE(vesk::replaceFileWith(dir.file("disc.bin"), pieces, error)) << error;
    EXPECT_EQ(readAll(outside), "victim");
    EXPECT_EQ(readAll(dir.file("disc.bin")), "piece by piece");
    EXPECT_FALSE(fs::is_symlink(dir.file("disc.bin")));
  }
  TempDir dir;
  const std::string old = dir.write("old.bin", "old");
  std::string error = "kept";
  // The fill has already written a piece when it returns false, so there is a temporary to remove.
  // No system call failed, so error must keep the text it came with.
  EXPECT_FALSE(vesk::replaceFileWith(old, [](const vesk::FileSink& write) {
    write("half");
    return false;
  }, error));
  EXPECT_EQ(error, "kept") << "a fill that gives up keeps its own reason";
  EXPECT_EQ(readAll(old), "old");
  EXPECT_FALSE(fs::exists(fs::symlink_status(old + ".new")));
  // The 100 pieces of 10 bytes make 1000 bytes against a limit of 100, so the save can't complete.
  // Whether a piece is refused or the failure shows up later, the error must be the system's text
  // for the child to exit with 0.
  const int status = vesk::test::runInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string e;
    const bool written = vesk::replaceFileWith(old, [](const vesk::FileSink& write) {
      for (int n = 0; n < 100; ++n)
        if (!write(std::string(10, 'x'))) return false;
      return true;
    }, e);
    return written ? 2 : e == "File too large" ? 0 : 1;
  });
  EXPECT_EQ(status, vesk::test::exitedWith(0));
  EXPECT_EQ(readAll(old), "old");
  EXPECT_FALSE(fs::exists(fs::symlink_status(old + ".new")));
}

// An accepted file comes back as a FILE the caller has to close; each refusal is a null pointer.
// The FIFO has no writer, so an open that waits would hang here.
TEST(OpenRegularFile, OnlyARegularFileOpensAndNothingWaits) {
  TempDir dir;
  const std::string file = dir.write("image.iso", "sectors");
  ASSERT_EQ(::mkfifo(dir.file("pipe.iso").c_str(), 0600), 0);
  fs::create_directories(dir.file("folder.iso"));
  std::FILE* f = vesk::openRegularFile(file);
  ASSERT_NE(f, nullptr);
  // One byte more than is read, all zero at the start, so the seven characters stay terminated for
  // the string below.
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, 7, f), 7u);
  EXPECT_EQ(std::string(text), "sectors");
  std::fclose(f);
  for (const std::string& refused : {dir.file("pipe.iso"), dir.file("folder.iso"), std::string("/dev/zero"),
                                     dir.file("absent.iso")})
    EXPECT_EQ(vesk::openRegularFile(refused), nullptr) << refused;
}

TEST(PlainFileName, OneEntryOfTheFolderAndNothingElse) {
  using namespace std::string_literals;
  // Names are std::string so that the NUL case keeps its full length: "a\0b"s has three
  // characters, while a C string would end after "a" and look plain. The UTF-8 name is split in
  // two literals because the hex escape would otherwise take in the following a. "..x" is plain,
  // as only the exact names "." and ".." are special.
  const struct {
    std::string name;
    bool plain;
  } cases[] = {{"smg_boom", true}, {"default", true},   {"two words.v2", true}, {"..x", true},
               {"\xC5\xBB" "aneta", true}, {"", false},  {".", false},           {"..", false},
               {"../x", false},    {"a/b", false},       {"/etc", false},        {"a\\b", false},
               {"a\0b"s, false},   {"x/", false}};
  for (const auto& c : cases) EXPECT_EQ(vesk::isPlainFileName(c.name), c.plain) << c.name;
}

// Claiming creates the file, which is why the same request gives a new name each time: first the
// name itself, then _2, then _3.
TEST(ClaimFreeName, TakenNamesGetANumberBeforeTheExtensionAndEachNameIsCreated) {
  TempDir dir;
  const std::string shot = dir.file("vesk_20261220_143005_f7.png");
  EXPECT_EQ(vesk::claimFreeName(shot), shot);
  EXPECT_EQ(vesk::claimFreeName(shot), dir.file("vesk_20261220_143005_f7_2.png"));
  EXPECT_EQ(vesk::claimFreeName(shot), dir.file("vesk_20261220_143005_f7_3.png"));
  EXPECT_TRUE(fs::exists(dir.file("vesk_20261220_143005_f7_2.png"))) << "claimed names are created";
  // A dot in a folder's name is no extension.
  fs::create_directories(dir.path() / "a.b");
  const std::string bare = dir.file("a.b/shot");
  EXPECT_EQ(vesk::claimFreeName(bare), bare);
  // Searching the whole path for the last dot would put the number into the folder's name, as
  // "a_2.b/shot".
  EXPECT_EQ(vesk::claimFreeName(bare), bare + "_2");
  EXPECT_EQ(vesk::claimFreeName(dir.file("missing/shot.png")), "") << "no folder, no name";
}

}  // namespace

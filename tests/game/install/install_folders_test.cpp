// The install folders (the proposal, an installed copy, the folder a pick
// installs into, the one sentence of what is wrong, the free space) and the
// install manifest written and read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/install/install_folders.h"
#include "game/install/manifest.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;

// HOME set for one test and put back after it.
struct Home {
  std::string saved;
  bool had;
  explicit Home(const char* value) : had(std::getenv("HOME") != nullptr) {
    if (had) saved = std::getenv("HOME");
    if (value) setenv("HOME", value, 1);
    else unsetenv("HOME");
  }
  ~Home() {
    if (had) setenv("HOME", saved.c_str(), 1);
    else unsetenv("HOME");
  }
};

TEST(InstallFolders, TheProposalFollowsHomeAsItStands) {
  {
    const Home home("/home/p/");
    EXPECT_EQ(defaultInstallDir(), "/home/p//Games/VESK Ossuvane");
  }
  {
    const Home home("");
    EXPECT_EQ(defaultInstallDir(), "./Games/VESK Ossuvane");
    EXPECT_EQ(installDirProblem("~/games", ""), "Choose a full path, e.g. ./Games/VESK Ossuvane.");
  }
  const Home home(nullptr);
  EXPECT_EQ(defaultInstallDir(), "./Games/VESK Ossuvane");
}

TEST(InstallFolders, APickedFullFolderGetsASubfolder) {
  test::TempDir dir;
  const std::string full = dir.path().string();
  dir.write("player's file", "x");
  const std::string empty = dir.file("empty"), copy = dir.file("copy"), file = dir.file("player's file");
  fs::create_directory(empty);
  dir.write("copy/vesk_install.txt", "");
  dir.write("copy/bin/vesk", "");
  EXPECT_EQ(installDirFor(""), "");
  EXPECT_EQ(installDirFor(dir.file("new")), dir.file("new"));
  EXPECT_EQ(installDirFor(empty), empty);
  EXPECT_EQ(installDirFor(copy), copy);
  EXPECT_EQ(installDirFor(full), full + "/VESK Ossuvane");
  EXPECT_EQ(installDirFor(file), file + "/VESK Ossuvane");
  EXPECT_TRUE(isInstall(copy));
  fs::create_directories(dir.path() / "folder marker" / "vesk_install.txt");
  EXPECT_FALSE(isInstall(dir.file("folder marker"))) << "the marker must be a file";
  EXPECT_FALSE(isInstall(""));
}

TEST(InstallFolders, EachProblemHasItsSentence) {
  test::TempDir dir;
  const std::string root = dir.path().string();
  dir.write("a file", "x");
  dir.write("full/x", "x");
  dir.write("copy/vesk_install.txt", "");
  dir.write("copy/bin/vesk", "");
  dir.write("Package/bin/vesk", "");
  const std::string package = dir.file("Package");
  const struct {
    std::string dir, from, problem;
  } cases[] = {
      {"", "", "Choose a folder for the game."},
      {"games/vesk", "", "Choose a full path, e.g. " + defaultInstallDir() + "."},
      {dir.file("a file"), "", "There is a file of that name: choose a folder."},
      {dir.file("full"), "", "That folder has other files in it: choose an empty or new folder, e.g. " + dir.file("full") + "/VESK Ossuvane."},
      {dir.file("copy"), "", ""},
      {dir.file("new/deeper"), "", ""},
      {root + "/package", package, "That is this folder: the game runs from here already (Play from here)."},
      {root + "/PACKAGE/sub", package, "Not inside this folder: choose a folder outside it."},
      {root + "/Package2", package, ""},
      {dir.file("copy"), dir.file("copy"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(installDirProblem(c.dir, c.from), c.problem) << c.dir << " from " << c.from;
}

TEST(InstallFolders, FreeSpaceIsTheNearestExistingFoldersAvailableBytes) {
  test::TempDir dir;
  struct statvfs st {};
  ASSERT_EQ(statvfs(dir.path().c_str(), &st), 0);
  const std::int64_t available = std::int64_t(st.f_bavail) * std::int64_t(st.f_frsize);
  const std::int64_t got = freeBytes(dir.file("not/yet/there"));
  EXPECT_GT(got, 0);
  EXPECT_LE(std::abs(got - available), std::int64_t(64) << 20) << "other writers may change it meanwhile";
  EXPECT_EQ(freeBytes(""), -1);
  EXPECT_EQ(freeBytes("no/such/relative/path"), -1);
}

TEST(InstallManifest, WrittenOnceEachAndReadBack) {
  test::TempDir dir;
  Manifest m;
  m.version = "1.2";
  m.regkey = "VESK";
  m.steam = true;
  m.shortcuts = {"/home/p/.local/share/applications/vesk.desktop", "/home/p/.local/share/applications/vesk.desktop"};
  m.files = {"bin/vesk", "BIN/VESK", "data/x"};
  m.data = {"data/X", "data/pc/QARNE.EXE"};
  ASSERT_TRUE(writeManifest(dir.path().string(), m));
  EXPECT_EQ(test::readAll(dir.file("vesk_install.txt")),
            "# Dunmarrow: Ossuvane, installed copy. The uninstaller (Apps & features, or bin\\vesk.exe --uninstall)\n"
            "# removes exactly the files listed here. Do not edit.\n"
            "version=1.2\nregkey=VESK\nsteam=1\n"
            "shortcut=/home/p/.local/share/applications/vesk.desktop\n"
            "shortcut=/home/p/.local/share/applications/vesk.desktop\n"
            "file=bin/vesk\nfile=data/x\ndata=data/pc/QARNE.EXE\n");
  const Manifest back = readManifest(dir.path().string());
  EXPECT_EQ(back.files, (std::vector<std::string>{"bin/vesk", "data/x"}));
  EXPECT_EQ(back.data, std::vector<std::string>{"data/pc/QARNE.EXE"});
  EXPECT_EQ(back.shortcuts.size(), 2u);
  EXPECT_EQ(back.version, "1.2");
  EXPECT_EQ(back.regkey, "VESK");
  EXPECT_TRUE(back.steam);

  ASSERT_TRUE(writeManifest(dir.path().string(), Manifest{}));
  EXPECT_EQ(test::readAll(dir.file("vesk_install.txt")),
            "# Dunmarrow: Ossuvane, installed copy. The uninstaller (Apps & features, or bin\\vesk.exe --uninstall)\n"
            "# removes exactly the files listed here. Do not edit.\nversion=\n");
  EXPECT_FALSE(writeManifest(dir.file("missing"), m)) << "the folder is not made";
}

TEST(InstallManifest, TheReaderTakesWhatTheWriterWouldAndSkipsTheRest) {
  test::TempDir dir;
  dir.write("vesk_install.txt",
            "# comment\r\nfile=a=b\r\nFile=upper\r\nfile =spaced\r\nno equals sign\r\n\r\nsteam=1\r\nversion=1\r\n"
            "version=2\r\nsteam=0\r\ndata=last line without an end");
  const Manifest m = readManifest(dir.path().string());
  EXPECT_EQ(m.files, std::vector<std::string>{"a=b"});
  EXPECT_EQ(m.data, std::vector<std::string>{"last line without an end"});
  EXPECT_EQ(m.version, "2");
  EXPECT_FALSE(m.steam) << "a later steam line with another value";
  dir.write("vesk_install.txt", "steam=yes\n");
  EXPECT_FALSE(readManifest(dir.path().string()).steam);
  const Manifest none = readManifest(dir.file("absent"));
  EXPECT_TRUE(none.files.empty() && none.version.empty() && !none.steam);
}

// A FIFO, a folder or a file past the size cap in the manifest's place: an
// empty manifest at once, never a wait for a writer.
TEST(InstallManifest, AFifoOrAFolderInItsPlaceIsRefusedWithoutWaiting) {
  for (const char* kind : {"fifo", "folder", "huge"}) {
    SCOPED_TRACE(kind);
    test::TempDir dir;
    const std::string path = dir.file("vesk_install.txt");
    if (kind == std::string("fifo")) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (kind == std::string("folder")) std::filesystem::create_directories(path);
    if (kind == std::string("huge")) {
      dir.write("vesk_install.txt", "version=9\nfile=bin/vesk\n");
      std::filesystem::resize_file(path, 17u << 20);
    }
    const Manifest m = readManifest(dir.path().string());
    EXPECT_TRUE(m.files.empty() && m.version.empty());
  }
}

TEST(InstallManifest, AFailedWriteKeepsTheOldManifest) {
  test::TempDir dir;
  Manifest m;
  m.files = {"bin/vesk"};
  ASSERT_TRUE(writeManifest(dir.path().string(), m));
  const std::string before = test::readAll(dir.file("vesk_install.txt"));
  // A folder where the temporary file goes: the write fails, the old list stays.
  fs::create_directory(dir.path() / "vesk_install.txt.new");
  dir.write("vesk_install.txt.new/blocker", "");
  m.files.push_back("more");
  EXPECT_FALSE(writeManifest(dir.path().string(), m));
  EXPECT_EQ(test::readAll(dir.file("vesk_install.txt")), before);
}

}  // namespace
}  // namespace vesk::game

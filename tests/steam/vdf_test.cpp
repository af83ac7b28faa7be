// Steam's binary shortcut file: reading, writing back byte for byte, the
// malformed files that are never written, the key lookups, the shortcut's
// id against zlib's CRC-32, and the copy aside before a write.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "steam/vdf.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace vesk::steam {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::TempDir;

// A file as Steam writes it: one shortcut with an id, texts, a 64-bit value
// and its tags.
std::string oneShortcut(const std::string& outerName = "shortcuts") {
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes, at which a plain C string would end. The pieces are split
  // after an escape because \x takes every hex digit that follows: "\x02appid" would swallow the
  // "a". The final byte that closes the file is left to the callers.
  return "\x00"s + outerName + "\x00"s +               // the outer map
         "\x00"s "0\x00"s +                            // shortcut 0
         "\x02"s "appid\x00"s "\xC2\x41\x24\xB5"s +    // 0xB52441C2
         "\x01"s "AppName\x00"s "Vesk\x00"s +          //
         "\x01"s "Exe\x00"s "\"/opt/vesk\"\x00"s +     //
         "\x07"s "LastPlayTime\x00"s "\x01\x02\x03\x04\x05\x06\x07\x08"s +
         "\x00"s "tags\x00"s "\x01"s "0\x00"s "Games\x00"s "\x08"s +
         "\x08"s +                                     // end of shortcut 0
         "\x08"s;                                      // end of the outer map
}

TEST(SteamVdf, AFileWrittenBackUnchangedIsTheSameBytes) {
  TempDir dir;
  // The added 0x08 closes the file's top level, after the ones that close the shortcut and the
  // outer map.
  const std::string path = dir.write("shortcuts.vdf", oneShortcut() + "\x08");
  std::vector<KV> entries;
  std::string error;
  ASSERT_TRUE(loadVdf(path, entries, error)) << error;
  ASSERT_EQ(entries.size(), 1u);
  const KV& shortcut = entries[0];
  EXPECT_EQ(shortcut.key, "0");
  ASSERT_EQ(shortcut.children.size(), 5u);
  // Numbers are stored lowest byte first, so C2 41 24 B5 reads as 0xB52441C2. The 64-bit value
  // below follows the same order.
  EXPECT_EQ(std::uint32_t(shortcut.children[0].i32), 0xB52441C2u);
  EXPECT_EQ(text(shortcut, "appname"), "Vesk");
  EXPECT_EQ(shortcut.children[3].u64, 0x0807060504030201u);
  EXPECT_EQ(shortcut.children[4].children[0].str, "Games");
  ASSERT_TRUE(saveVdf(path, entries));
  EXPECT_EQ(test::readAll(path), oneShortcut() + "\x08");
}

TEST(SteamVdf, AnyOuterNameIsReadAndTrailingBytesAreDropped) {
  TempDir dir;
  // One 0x08 belongs to the file; the second and the text after it are the surplus.
  const std::string path = dir.write("shortcuts.vdf", oneShortcut("Shortcuts2") + "\x08\x08junk");
  std::vector<KV> entries;
  std::string error;
  ASSERT_TRUE(loadVdf(path, entries, error)) << error;
  ASSERT_TRUE(saveVdf(path, entries));
  // The outer name is not kept: whatever was read, "shortcuts" is written.
  EXPECT_EQ(test::readAll(path), oneShortcut() + "\x08");
}

// A missing file and an empty one both load as success with no entries, so a first shortcut needs
// no special case in the callers.
TEST(SteamVdf, AMissingOrEmptyFileHasNoEntriesAndIsFirstWrittenWhole) {
  TempDir dir;
  std::vector<KV> entries;
  std::string error;
  EXPECT_TRUE(loadVdf(dir.file("absent.vdf"), entries, error));
  EXPECT_TRUE(loadVdf(dir.write("empty.vdf", ""), entries, error));
  EXPECT_TRUE(entries.empty());
  ASSERT_TRUE(saveVdf(dir.file("new.vdf"), entries));
  // The length 13 is given because of the NULs: one byte for the map, nine letters, one NUL and
  // two end bytes.
  EXPECT_EQ(test::readAll(dir.file("new.vdf")), std::string("\0shortcuts\0\x08\x08", 13));
  // saveVdf does not create folders, so a missing parent makes the write fail.
  EXPECT_FALSE(saveVdf(dir.file("no/such/folder.vdf"), entries)) << "a failed write is not a success";
}

// Each case breaks one rule, and all must end alike: false, the same message, and the file on disk
// unchanged. Reading stops at the first fault, so a partly understood file is not written back
// with pieces lost.
TEST(SteamVdf, FilesThatBreakTheFormatAreRefused) {
  using namespace std::string_literals;
  const std::string head = "\x00shortcuts\x00"s;
  std::string deep = head;
  for (int i = 0; i < 100; ++i) deep += "\x00m\x00"s;
  // 101 end bytes close the 100 inner maps and the outer one, so no map is left open and the
  // nesting is what is tested.
  deep += std::string(101, '\x08');
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"no 0x00 in front", "\x01shortcuts\x00\x08\x08"s},
      {"no NUL after the outer name", "\x00shortcuts"s},
      {"one byte", "\x00"s},
      {"a type-3 node deep in the tags", head + "\x00" "0\x00" "\x00tags\x00" "\x03x\x00" "\x08\x08\x08\x08"s},
      {"a type-6 node", head + "\x06x\x00\x08\x08"s},
      {"a text at the end without its NUL", head + "\x01" "AppName\x00" "Vesk"s},
      {"a key without its NUL", head + "\x01" "AppName"s},
      {"a 32-bit value with 3 bytes left", head + "\x02" "appid\x00" "\x01\x02\x03"s},
      {"a 64-bit value cut short", head + "\x07t\x00" "1234567"s},
      {"a map that ends with the file", head + "\x00" "0\x00" "\x01" "a\x00" "b\x00"s},
      {"maps nested a hundred deep", deep},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.write("shortcuts.vdf", c.file);
    std::vector<KV> entries;
    std::string error;
    EXPECT_FALSE(loadVdf(path, entries, error)) << c.name;
    EXPECT_EQ(error, "cannot read " + path + " (left as it is)") << c.name;
    EXPECT_EQ(test::readAll(path), c.file) << c.name;
  }
}

// Neither can be read as a file, and both must be told apart from a missing file, which counts as
// empty: otherwise the caller would go on to write there.
TEST(SteamVdf, AFolderOrFifoInTheFilesPlaceIsAFailedRead) {
  TempDir dir;
  const std::string folder = dir.file("folder/shortcuts.vdf");
  std::filesystem::create_directories(folder);
  const std::string fifo = dir.file("shortcuts.vdf");
  // With no writer on the FIFO an ordinary blocking open would wait for ever, so the type has to
  // be noticed without such an open.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder, fifo}) {
    std::vector<KV> entries;
    std::string error;
    EXPECT_FALSE(loadVdf(path, entries, error)) << path;
    EXPECT_EQ(error, "cannot read " + path + " (left as it is)");
  }
}

// The new contents go to a ".new" file beside the old one, which takes the real name only when
// complete. A cut write therefore costs the temporary file and leaves the shortcuts as they were.
TEST(SteamVdf, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string old = oneShortcut() + "\x08";
  const std::string path = dir.write("shortcuts.vdf", old);
  std::vector<KV> entries;
  std::string error;
  ASSERT_TRUE(loadVdf(path, entries, error)) << error;
  // Enough shortcuts for 2,000 bytes and more; a file size limit of 2,000
  // bytes stands for a disk that fills during the write.
  for (int i = 0; i < 40; ++i) entries.push_back(entries[0]);
  // The limit is set in a child process because it would otherwise apply to the rest of the test
  // program. The 41 entries of 84 bytes or more come to over 3,400 bytes, well past it.
  const int status = test::runInChild([&] {
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write return an error, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The values are turned round: 0 means that saveVdf reported failure, so a crash or a false
    // success gives another status.
    return saveVdf(path, entries) ? 1 : 0;
  });
  EXPECT_EQ(status, test::exitedWith(0)) << "a cut write is no success";
  EXPECT_EQ(test::readAll(path), old);
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

// The two lookups differ: text() wants a text and passes over other types, while field() returns
// the first match of any type and adds a field only when the key is absent.
TEST(SteamVdf, KeysMatchWithoutCaseAndFieldsKeepWhatIsThere) {
  KV map;
  KV number;
  number.type = 2;
  number.key = "AppName";
  number.i32 = 5;
  KV name;
  name.type = 1;
  name.key = "APPNAME";
  name.str = "Vesk";
  map.children = {number, name};
  EXPECT_EQ(text(map, "appname"), "Vesk") << "the number of that key is passed over";
  EXPECT_EQ(text(map, "Exe"), "");
  // Type 1 is asked for, but the field found keeps its type 2 and its spelling: the type is used
  // only for a new field.
  KV& found = field(map, "appname", 1);
  EXPECT_EQ(&found, &map.children[0]) << "the first of that key, whatever its type";
  EXPECT_EQ(found.key, "AppName");
  EXPECT_EQ(found.type, 2);
  // Adding may move the children in memory, so the reference found is not used after this.
  KV& added = field(map, "Exe", 1);
  EXPECT_EQ(map.children.size(), 3u);
  EXPECT_EQ(&added, &map.children.back());
  EXPECT_EQ(added.type, 1);
  EXPECT_EQ(added.key, "Exe");
  // The byte 0xC4 is no ASCII letter, so this key matches none of the others and is added with its
  // bytes as given.
  EXPECT_EQ(field(map, "\xC4ppName", 1).key, "\xC4ppName") << "only ASCII capitals are lowered";
}

TEST(SteamVdf, ExtensionsAreTheLastComponentsLowered) {
  // A leading dot starts a hidden name and not an extension, and a dot in a folder's name is not
  // looked at.
  for (const auto& [path, ext] : std::vector<std::pair<std::string, std::string>>{
           {"Cover.JPEG", ".jpeg"}, {"a.b.PNG", ".png"}, {"icon", ""}, {".hidden", ""}, {"dir.d/Hero.Png", ".png"}})
    EXPECT_EQ(lowerExt(path), ext) << path;
}

TEST(SteamVdf, TheShortcutIdIsZlibsCrcWithBit31Set) {
  // The CRC-32 of "abc" is 0x352441C2; with bit 31 set it is 0xB52441C2, or 3039052226.
  EXPECT_EQ(shortcutId("a", "bc"), 3039052226u);
  // The CRC of no bytes is 0, which leaves only the set bit.
  EXPECT_EQ(shortcutId("", ""), 0x80000000u);
  for (const auto& [exe, name] : std::vector<std::pair<std::string, std::string>>{
           {"\"/opt/vesk/bin/vesk\"", "Vesk"}, {"\"C:\\Games\\x.exe\"", "x"}, {"", "only a name"}}) {
    // Path and name are joined with nothing between them, so "a" with "bc" gives the same id as
    // "ab" with "c".
    const std::string joined = exe + name;
    const auto crc = std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(joined.data()), uInt(joined.size())));
    EXPECT_EQ(shortcutId(exe, name), crc | 0x80000000u) << joined;
  }
}

TEST(SteamVdf, AWriteIsPrecededByACopyAside) {
  TempDir dir;
  std::vector<std::string> lines;
  // True means that the write may go on: with no file yet there is nothing to lose.
  EXPECT_TRUE(backup(dir.file("absent.vdf"), lines));
  EXPECT_TRUE(lines.empty()) << "nothing to copy";

  const std::string path = dir.write("shortcuts.vdf", oneShortcut());
  ASSERT_TRUE(backup(path, lines));
  ASSERT_EQ(lines.size(), 1u);
  const std::string prefix = "  backup: " + path + ".vesk-backup-";
  ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0];
  // 15 characters: eight for the date, the hyphen and six for the time.
  EXPECT_EQ(lines[0].size(), prefix.size() + 15) << "YYYYmmdd-HHMMSS";
  // The first 10 characters are "  backup: ", and the rest is the copy's path.
  EXPECT_EQ(test::readAll(lines[0].substr(10)), oneShortcut());

  // A folder by the file's name cannot be copied: the write must not go on.
  const std::string folder = dir.file("folder.vdf");
  std::filesystem::create_directory(folder);
  lines.clear();
  EXPECT_FALSE(backup(folder, lines));
  EXPECT_EQ(lines, std::vector<std::string>{"cannot back up " + folder + ": left as it is"});
}

}  // namespace
}  // namespace vesk::steam

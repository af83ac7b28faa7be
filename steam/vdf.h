// Steam's shortcut file, shortcuts.vdf, in binary key-value form: read whole,
// changed only where the game's own entries are, written back with every
// other entry, field, key spelling and order kept. A file that cannot be
// read completely is never written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::steam {

// One node: a map (0) of children, a string (1), a 32-bit (2) or a 64-bit
// (7) integer; only the value its type selects is meaningful.
struct KV {
  std::uint8_t type = 0;
  std::string key;
  std::string str;
  std::int32_t i32 = 0;
  std::uint64_t u64 = 0;
  std::vector<KV> children;
};

// The entries of the file's outer map; a missing or empty file has none.
// False with "cannot read <path> (left as it is)" when something is there
// that is no readable file (a folder, a FIFO) or that breaks the format.
bool loadVdf(const std::string& path, std::vector<KV>& entries, std::string& error);
// Replaces the file whole with the entries (a failed write leaves the old
// file as it was); false when the write failed.
bool saveVdf(const std::string& path, const std::vector<KV>& entries);
// One map's entries from `at` up to and past its end byte, and their bytes.
bool readMap(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::vector<KV>& entries);
void writeMap(std::vector<std::uint8_t>& out, const std::vector<KV>& entries);

// Keys compare with ASCII capitals lowered.
// The text of the map's first string child with the key; empty when none.
std::string text(const KV& map, const std::string& key);
// The map's child with the key, as it is; appended with `type` when none.
KV& field(KV& map, const std::string& key, std::uint8_t type);

// The extension of the path's last component, dot included, lowered.
std::string lowerExt(const std::string& path);
// The shortcut's id: the CRC-32 of the program and name texts joined, with
// bit 31 set.
std::uint32_t shortcutId(const std::string& exe, const std::string& name);
// Copies the file aside (".vesk-backup-" and the local time) before it is
// written, with a report line; true when the write may go ahead (also when
// there is no file yet).
bool backup(const std::string& path, std::vector<std::string>& lines);

}  // namespace vesk::steam

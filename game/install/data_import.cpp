// The player's own game data imported into an installed copy: the arcade ROM
// files found by size and CRC-32, the PC edition's checked and other game
// files, the Spanish edition's sound banks and one texture, and the CD music.
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "assets/crc32.h"
#include "assets/pcfs.h"
#include "assets/zip.h"
#include "game/checks/pc_check.h"
#include "game/checks/spanish_release.h"
#include "game/install/install_steps.h"
#include "game/install/music_files.h"
#include "util/ascii.h"

namespace vesk::game::install {

namespace fs = std::filesystem;

// Both paths are resolved through symbolic links before they are compared, so a link inside base
// that points elsewhere gives an empty result. With base /pc, the path /pc/art/a.vmc gives
// "art/a.vmc", while base itself gives "." and therefore also an empty result.
std::string relTo(const std::string& path, const std::string& base) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return "";
  const fs::path b = fs::weakly_canonical(base, ec);
  if (ec) return "";
  const fs::path rel = p.lexically_relative(b);
  const std::string text = rel.generic_string();
  if (text.empty() || text == "." || text.starts_with("..")) return "";
  return text;
}

// Errors do not reach the caller: a walk that breaks off returns the files collected up to then,
// so the list can be incomplete. importArcade notices that by its count of found records.
std::vector<std::string> listFiles(const std::string& path) {
  std::vector<std::string> files;
  std::error_code ec;
  if (path.empty()) return files;
  if (fs::is_regular_file(path, ec)) return {path};
  fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    const bool regular = it->is_regular_file(kind);
    if (kind) break;
    if (regular) {
      files.push_back(it->path().string());
    } else if (it.depth() >= 5) {
      // Depth 0 is an entry directly in path, so a/b/c/d/e/file at depth 5 is still collected,
      // while a folder at depth 5 is not entered. The call has to come before the loop's
      // increment, which is the step that would descend.
      it.disable_recursion_pending();  // six folder levels and no deeper
    }
  }
  return files;
}

namespace {

// The tails passed in have four characters, so the length check demands at least one character
// before them: a file named just ".pal" does not match.
bool endsWithLong(const std::string& name, const char* tail) {
  return name.size() >= 5 && name.ends_with(tail);
}

// The edition's game files: the tables and pictures at its top, and its art,
// sprite, sound, camera and event folders without program files and copies.
bool gameFile(const std::string& name) {
  // A name from an archive that climbs out of its folder is never written.
  if (name.starts_with('/')) return false;
  for (const auto& part : fs::path(name))
    if (part == "..") return false;
  const std::string lower = util::asciiLower(name);
  const std::size_t slash = lower.find('/');
  if (slash == std::string::npos)
    return endsWithLong(lower, ".pal") || endsWithLong(lower, ".tbl") || endsWithLong(lower, ".bmp") ||
           endsWithLong(lower, ".cfg");
  // Below the top level the first folder decides, whatever the depth: "Sound/x.rbh" passes, while
  // "save/x.dat" and "sound/x.rbh.bak" do not.
  const std::string first = lower.substr(0, slash);
  if (first != "art" && first != "sprite" && first != "sound" && first != "cam" && first != "evt") return false;
  if (lower.find(".before") != std::string::npos) return false;
  return !(endsWithLong(lower, ".bak") || endsWithLong(lower, "orig") || endsWithLong(lower, ".exe") ||
           endsWithLong(lower, ".dll"));
}

// The size was taken before the file is opened, so a file that has become shorter since then fails
// here instead of leaving zero bytes at the end of the buffer.
bool readWhole(const std::string& path, std::uintmax_t size, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  return static_cast<std::uintmax_t>(in.gcount()) == size;
}

// The state of one arcade import. found has one flag for each record of in.tables.arcade, in the
// same order, and done is the number of set flags; only take changes them, and it has to change
// both. zip and file return true to carry on, even when a source was unreadable or held nothing of
// use; false means that take failed and the install has to end.
struct ArcadeImport {
  Install& in;
  fs::path folder;
  std::vector<bool> found;
  int done = 0;

  int count() const { return static_cast<int>(in.tables.arcade.size()); }

  // The bytes of record i, from `source` (empty for a zip member).
  bool take(std::size_t i, const std::vector<std::uint8_t>& bytes, const std::string& source) {
    // The name comes from the record and not from the source, so a ROM found under another name is
    // still stored under the listed one.
    const std::string name = in.tables.arcade[i].file;
    const std::string target = (folder / name).string();
    // The arcade files fill the first half of the import's range: with 3 of 12 done this reports
    // 0.125. The division is sound because record i exists, so count() is at least 1.
    in.reportImport(0.5f * static_cast<float>(done) / static_cast<float>(count()), "Importing " + name);
    // A file that already lies at its target is counted as found but neither rewritten nor entered
    // in the manifest, which lists what the install wrote. A zip member has no source path and is
    // therefore written out.
    const bool same = !source.empty() && samePath(source, target);
    if (!same && !writeAll(target, bytes)) return in.fail("Cannot write " + target);
    found[i] = true;
    ++done;
    if (!same) in.manifest.data.push_back("data/arcade/" + name);
    return true;
  }

  bool zip(const std::string& path) {
    ZipFile archive;
    std::string error;
    if (!archive.open(path, error)) return true;
    for (const ZipFile::Entry& entry : archive.entries) {
      for (std::size_t i = 0; i < found.size(); ++i) {
        const ArcadeRomId& id = in.tables.arcade[i];
        // The size and CRC listed in the archive pick the candidates, so members that match no
        // open record are not unpacked.
        if (found[i] || id.size != entry.size || id.crc32 != entry.crc) continue;
        std::vector<std::uint8_t> bytes;
        // The unpacked bytes are checksummed again. A member that cannot be read or does not match
        // leaves its record open, so a copy in a later entry or file can still fill it.
        if (archive.read(entry, bytes, error) && crc32(bytes.data(), bytes.size(), 0) == id.crc32 &&
            !take(i, bytes, ""))
          return false;
        break;
      }
    }
    return true;
  }

  bool file(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return true;
    std::vector<std::uint8_t> bytes;
    bool read = false;
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const ArcadeRomId& id = in.tables.arcade[i];
      if (found[i] || id.size != size) continue;
      // The file is read only once a record of its size is still open, and then just once: if two
      // open records share that size, the second is compared with the same checksum.
      if (!read) {
        if (!readWhole(path, size, bytes)) return true;
        crc = crc32(bytes.data(), bytes.size(), 0);
        read = true;
      }
      if (crc == id.crc32) return take(i, bytes, path);
    }
    return true;
  }
};

// Reads `source` and writes it to `target`, entered in the manifest as
// `entry`; false with the install's sentence when either fails.
bool importFile(Install& in, const std::string& name, const std::string& source, const fs::path& target,
                const std::string& entry, bool euFix) {
  std::vector<std::uint8_t> bytes;
  const bool read = pcfs::readFile(source, bytes, nullptr);
  // The correction is made in memory before the write, so the player's source file keeps its
  // bytes.
  if (read && euFix && fixEuBigger(name, bytes))
    in.note("PC: BIGGER.VMC of the European CD: its 5 changed bits set back (now the US file)");
  if (!read || !writeAll(target.string(), bytes))
    return in.fail("Cannot import " + name + " into " + target.string());
  in.manifest.data.push_back(entry);
  return true;
}

}  // namespace

// The names returned are relative and have passed gameFile, so importPc can append them to its
// target folder. A source that is a single file but not a zip gives an empty list, because its
// path relative to itself is empty.
std::vector<std::pair<std::string, std::string>> pcGameFiles(const std::string& source) {
  std::vector<std::pair<std::string, std::string>> files;
  if (source.empty()) return files;
  if (pcfs::isZip(source)) {
    std::vector<pcfs::ZipItem> items;
    std::string error;
    if (!pcfs::listZip(source, items, error)) return files;
    for (const pcfs::ZipItem& item : items)
      if (!item.name.ends_with('/') && gameFile(item.name)) files.emplace_back(item.name, item.path);
    return files;
  }
  for (const std::string& path : listFiles(source)) {
    const std::string rel = relTo(path, source);
    if (!rel.empty() && gameFile(rel)) files.emplace_back(rel, path);
  }
  return files;
}

bool importArcade(Install& in, const std::string& arcade) {
  ArcadeImport a{in, in.dir / "data" / "arcade", std::vector<bool>(in.tables.arcade.size()), 0};
  for (const std::string& path : listFiles(arcade)) {
    // The search stops as soon as the set is complete, which spares reading the remaining files of
    // a large folder.
    if (a.done == a.count()) break;
    const bool zip = util::asciiLower(fs::path(path).extension().string()) == ".zip";
    if (!(zip ? a.zip(path) : a.file(path))) return false;
  }
  if (a.done != a.count())
    return in.fail("Only " + std::to_string(a.done) + " of the " + std::to_string(a.count()) +
                   " arcade ROM files were found to import.");
  in.note("arcade: " + std::to_string(a.done) + " ROM files imported into data\\arcade");
  in.saveManifest();
  return true;
}

bool importPc(Install& in, const std::string& pc) {
  const fs::path folder = in.dir / "data" / "pc";
  const fs::path settings = in.dir / "settings";
  std::error_code ec;
  fs::create_directories(settings, ec);
  const std::string cache = (settings / "setup_pc_files.tsv").string();
  in.reportImport(0.5f, "Checking the PC files ...");
  std::map<std::string, std::string> map;
  const CheckReport report = checkPc(pc, cache, map, {}, in.tables.pc ? *in.tables.pc : pcTables());
  fs::remove(cache, ec);
  if (!report.ok) return in.fail("The PC files did not pass the check (Back: the Game files page says why).");
  // The check also maps every other file of the game folder by its folded
  // name; those come with the other game files below, under their names as
  // spelled on disk and through the filter that keeps programs, backups and
  // saves out of the copy.
  const PcTables& tables = in.tables.pc ? *in.tables.pc : pcTables();
  // The rows of both editions are collected because the map may hold files of either.
  std::set<std::string> rows;
  for (const PcFile& row : tables.us) rows.insert(row.path);
  for (const PcFile& row : tables.es) rows.insert(row.path);
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : map)
    if (rows.count(entry.first)) files.push_back(entry);
  const std::size_t n = files.size();
  std::size_t i = 0;
  std::set<std::string> checked;
  for (const auto& [name, source] : files) {
    // pcGameFiles spells names as on disk, so both sides are compared in lower case. Without this
    // set, a checked file would be imported a second time, without the correction that importFile
    // makes for the first loop.
    checked.insert(util::asciiLower(name));
    const fs::path target = folder / name;
    // Every fourth file is reported, and the range runs from 0.5 towards 0.9: file 50 of 100
    // reports 0.7.
    if (i % 4 == 0)
      in.reportImport(0.5f + 0.4f * static_cast<float>(i) / static_cast<float>(n ? n : 1), "Importing " + name);
    ++i;
    if (samePath(source, target.string())) continue;
    if (!importFile(in, name, source, target, "data/pc/" + name, true)) return false;
  }
  std::size_t k = 0;
  for (const auto& [rel, source] : pcGameFiles(pc)) {
    if (checked.count(util::asciiLower(rel))) continue;
    const fs::path target = folder / rel;
    if (k % 16 == 0) in.reportImport(0.9f, "Importing " + rel);
    ++k;
    if (samePath(source, target.string())) continue;
    if (!importFile(in, rel, source, target, "data/pc/" + rel, false)) return false;
  }
  in.note("PC: " + std::to_string(n) + " checked + " + std::to_string(k) +
          " other game files imported into data\\pc");
  in.saveManifest();
  return true;
}

bool importSpanish(Install& in, const std::string& spanishPc) {
  const fs::path folder = in.dir / "data" / "pc_spanish";
  // The settings folder that this path lies in is created by importPc, not here.
  const std::string cache = (in.dir / "settings" / "setup_pces_files.tsv").string();
  in.reportImport(0.9f, "Checking the Spanish PC copy ...");
  std::map<std::string, std::string> map;
  // The report is not used, only the map: the filter below takes what it needs from it, and a copy
  // without a matching file still ends in success with a count of 0.
  checkPc(spanishPc, cache, map, {}, in.tables.pc ? *in.tables.pc : pcTables());
  std::error_code ec;
  fs::remove(cache, ec);
  int count = 0;
  for (const auto& [name, source] : map) {
    const std::string lower = util::asciiLower(name);
    if (!((lower.starts_with("sound/") && lower.ends_with(".rbh")) || lower == "art/stage1/creature/bigger.vmc"))
      continue;
    const fs::path target = folder / name;
    in.reportImport(0.91f, "Importing the Spanish " + name);
    ++count;
    if (samePath(source, target.string())) continue;
    if (!importFile(in, name, source, target, "data/pc_spanish/" + name, false)) return false;
  }
  in.note("Spanish PC copy: " + std::to_string(count) + " file(s) imported into data\\pc_spanish");
  in.saveManifest();
  return true;
}

// Music is optional: a track that cannot be read or written is skipped and the install goes on.
// The manifest is not saved here, so the new entries reach the disk only with a later saveManifest
// or fail.
void importMusic(Install& in, const std::string& pc) {
  const fs::path folder = in.dir / "data" / "music";
  int count = 0;
  for (const auto& [source, name] : musicFiles(pc)) {
    const fs::path target = folder / name;
    in.reportImport(0.92f, "Importing music " + name);
    if (samePath(source, target.string())) continue;
    std::vector<std::uint8_t> bytes;
    if (!pcfs::readFile(source, bytes, nullptr) || !writeAll(target.string(), bytes)) continue;
    in.manifest.data.push_back("data/music/" + name);
    ++count;
  }
  in.note("music: " + std::to_string(count) + " CD track(s) imported into data\\music");
}

}  // namespace vesk::game::install

/*
 * Checks an installed PC game, in a folder or a zip, against a table of sizes and SHA-1 digests,
 * and fills a map from each row's path to the file that serves it. run lists the files, reads the
 * cache of earlier matches and tries every row at its own place. Rows left over go to secondPass,
 * which searches by content and then accepts other versions or records a failure. After both
 * passes the game folder's remaining files join the map, and summary turns the counters and report
 * lines into the verdict and notes. The steps share the object's members, so their order in run
 * matters.
 */
#include "game/checks/pc_check.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "assets/pcfs.h"
#include "assets/sha1.h"
#include "game/checks/check_files.h"
#include "game/checks/spanish_release.h"
#include "util/file_io.h"

namespace vesk::game {

namespace {

namespace fs = std::filesystem;
using namespace checks;

constexpr std::uint64_t kJapaneseBigger = 54293628;

// One file of the folder or zip. An empty stamp means the file's state could not be read, and
// neither matches nor present takes such a file.
struct Item {
  std::string path;
  std::uint64_t size = 0;
  std::string stamp;
};

// A name that stays inside the game folder: relative, with no empty, "."
// or ".." element.
bool safeName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // This also turns away "a//b" and "a/", whose middle or last part is empty.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

std::string slashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Serves a single run: the counters, lists and report start empty and are not reset. The tables
// and the caller's file map are held by reference and must outlive the object.
class PcCheck {
 public:
  PcCheck(const PcTables& tables, std::map<std::string, std::string>& fileMap)
      : tables_(tables), fileMap_(fileMap) {}

  CheckReport run(const std::string& pcPath, const std::string& cachePath, const CheckProgress& progress);

 private:
  // A row with an empty digest can be checked by place and size only.
  bool known(const PcFile& row) const { return *row.sha1 != '\0'; }

  // Goes from cheap to costly: size, then cache, then reading and hashing the file. A cache entry
  // counts only when both path and stamp are the same, so a changed size or modification time
  // leads to a new hash.
  bool matches(const Item& item, const PcFile& row) const {
    if (item.size != row.size || item.stamp.empty()) return false;
    if (const auto c = cache_.find(row.path);
        c != cache_.end() && c->second.first == item.path && c->second.second == item.stamp)
      return true;
    std::vector<std::uint8_t> bytes;
    return pcfs::readFile(item.path, bytes, nullptr) && sha1Hex(bytes.data(), bytes.size()) == row.sha1;
  }

  // A row whose digest is not known: a file of the right size (when known)
  // at its place counts as present.
  bool present(const Item& item, const PcFile& row) const {
    return !item.stamp.empty() && item.size > 0 && (row.size == 0 || item.size == row.size);
  }

  // For rows whose digest matched. The stamp recorded here is what lets writeCache keep the row;
  // rows that are merely present set fileMap_ directly and so get no stamp.
  void accept(const PcFile& row, const Item& item) {
    fileMap_[row.path] = item.path;
    stamps_[item.path] = item.stamp;
  }

  // The pointer leads into listing_ and stays valid because list has finished filling it before
  // any lookup.
  const Item* byKey(const std::string& key) const {
    const auto it = keys_.find(key);
    return it == keys_.end() ? nullptr : &listing_[it->second];
  }

  // The row's file at its place: its own key, or a key ending in it one or
  // more folders further down, the first in key order. The folder before
  // it may end in a backslash as well: names unpacked from a zip without
  // converting keep the backslashes of their folders.
  const Item* atPlace(const std::string& key) const {
    // For "qarne.exe" the key "disc/qarne.exe" fits but "oldqarne.exe" does not, since a separator
    // must stand before the match.
    if (const Item* item = byKey(key)) return item;
    for (const auto& [k, index] : keys_) {
      if (k.size() <= key.size() || !k.ends_with(key)) continue;
      const char before = k[k.size() - key.size() - 1];
      if (before == '/' || before == '\\') return &listing_[index];
    }
    return nullptr;
  }

  std::string describe(const PcFile& row, const std::string& key, const Item& item,
                       const std::vector<std::uint8_t>& bytes) {
    // Call it once per accepted row, as it counts Spanish files. The Spanish test comes first, so
    // such a file is not described by one of the broader cases below. summary searches the lines
    // for "Spanish release's", "European CD's" and "Japanese", so these words must stay the same
    // in both places.
    if (isSpanishFile(row.path, bytes, tables_)) {
      ++spanish_;
      return "the Spanish release's version (Castilian Spanish, Spain)";
    }
    if (key == "qarne.exe") return "a patched or other version of QARNE.EXE";
    if (key == "art/stage1/creature/bigger.vmc" && item.size == kJapaneseBigger)
      return "the Japanese PC release's version (read with its own page numbers)";
    if (isEuBigger(key, bytes)) return "the European CD's version (5 bits off; set back to the US file when installed)";
    if (item.size == row.size) return "a few bytes differ (another pressing of the CD, or a read error while copying it)";
    return "a different version of the file";
  }

  void list(const std::string& pcPath, bool zip);
  void readCache(const std::string& cachePath);
  void secondPass(const PcFile& row);
  void gameFolder();
  void writeCache(const std::string& cachePath) const;
  void summary(bool zip);

  const PcTables& tables_;
  std::map<std::string, std::string>& fileMap_;
  CheckReport report_;
  std::vector<Item> listing_;
  // From a file's name within the folder or zip to its index in listing_. Of two files with the
  // same key the later one wins here, but both stay in listing_ and can still be found by content.
  std::map<std::string, std::size_t> keys_;
  // From a row's path to the file path and stamp that matched it in an earlier run.
  std::map<std::string, std::pair<std::string, std::string>> cache_;
  // File path to stamp, for files whose digest matched.
  std::map<std::string, std::string> stamps_;
  // Files taken although they differ from their row; writeCache leaves them out, so they are
  // examined again next time.
  std::set<std::string> accepted_;
  std::map<std::string, std::string> extra_;
  std::vector<std::string> unverified_;
  // moved_ is a part of matched_ and spanish_ a part of other_; failures_ alone decides the
  // verdict.
  int matched_ = 0, moved_ = 0, other_ = 0, spanish_ = 0, silent_ = 0, failures_ = 0, present_ = 0, known_ = 0;
};

void PcCheck::list(const std::string& pcPath, bool zip) {
  if (zip) {
    std::vector<pcfs::ZipItem> items;
    std::string error;
    pcfs::listZip(pcPath, items, error);
    // An entry's stamp is the zip's own stamp plus the entry's CRC, so any change to the zip's
    // size or time makes all its entries be hashed again.
    const std::string zipStamp = fileStamp(pcPath);
    for (const pcfs::ZipItem& z : items) {
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08x", z.crc);
      listing_.push_back({z.path, z.size, zipStamp + " " + crc});
      keys_[z.name] = listing_.size() - 1;
    }
    return;
  }
  std::error_code ec;
  // Links are resolved on both sides, so the relative path is the real place of the file below the
  // real folder.
  const fs::path base = fs::canonical(pcPath, ec);
  for (const std::string& path : listFiles(pcPath)) {
    std::error_code fileError;
    const fs::path real = fs::canonical(path, fileError);
    const std::uintmax_t size = fs::file_size(path, fileError);
    // A link that resolves outside the chosen folder is no file of it.
    const std::string relative = real.lexically_relative(base).generic_string();
    if (fileError || !safeName(relative)) continue;
    listing_.push_back({path, std::uint64_t(size), fileStamp(path)});
    // Keyed by the resolved name, while listing_ keeps the path as it was walked.
    keys_[lower(relative)] = listing_.size() - 1;
  }
}

void PcCheck::readCache(const std::string& cachePath) {
  // A cache that cannot be read is no cache: every file is checked again.
  std::string text;
  if (readWholeFile(cachePath, text) != ReadResult::Ok) return;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // A line is row path, file path and stamp, split at the first two tabs; one without both tabs
    // or with an empty stamp is skipped.
    const std::size_t a = line.find('\t');
    const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos || b + 1 >= line.size()) continue;
    cache_[line.substr(0, a)] = {line.substr(a + 1, b - a - 1), line.substr(b + 1)};
  }
}

// Handles a row that no file at its own place satisfied. A digest match anywhere comes first, then
// whatever lies at the place is judged by its form. Each path through it adds to one of the
// counters matched_, present_, other_, silent_ or failures_.
void PcCheck::secondPass(const PcFile& row) {
  const std::string key = lower(row.path);
  if (known(row)) {
    // The cached place first; an entry of another copy finds nothing
    // here, and the folder is searched as without one.
    const Item* found = nullptr;
    if (const auto c = cache_.find(row.path); c != cache_.end())
      for (const Item& item : listing_)
        if (item.path == c->second.first) {
          if (matches(item, row)) found = &item;
          break;
        }
    // matches compares sizes first, so only files of the row's size are read. A file already
    // serving another row is not excluded, so one copy can satisfy two rows with the same content.
    if (!found)
      for (const Item& item : listing_)
        if (matches(item, row)) {
          found = &item;
          break;
        }
    if (found) {
      accept(row, *found);
      ++matched_;
      ++moved_;
      report_.lines.push_back("moved   " + std::string(row.path) + " found as " + found->path);
      return;
    }
  }
  // Missing or unreadable sounds of this group only leave a silence and do not fail the check,
  // unlike every other row.
  const bool sound = key.starts_with("sound/o_");
  const bool program = key == "qarne.exe";
  const Item* item = atPlace(key);
  if (!item) {
    if (sound) {
      report_.lines.push_back("note    " + std::string(row.path) + " missing: that sound stays silent");
      ++silent_;
    } else {
      report_.lines.push_back("MISSING " + std::string(row.path) + " (1998 PC release)");
      ++failures_;
    }
    return;
  }
  std::vector<std::uint8_t> bytes;
  const bool read = pcfs::readFile(item->path, bytes, nullptr);
  // Tests the form only, with the size before the bytes are looked at: a program needs "MZ" and at
  // least 1025 bytes, another file "PIFF" and at least 64.
  const bool usable = read && !bytes.empty() &&
                      (program ? bytes.size() >= 1025 && bytes[0] == 'M' && bytes[1] == 'Z'
                               : bytes.size() >= 64 && std::equal(bytes.begin(), bytes.begin() + 4, "PIFF"));
  // Reached when a row without a digest has its file further down than its own place; it counts as
  // present, as in the first pass.
  if (usable && !known(row) && (row.size == 0 || item->size == row.size)) {
    fileMap_[row.path] = item->path;
    ++present_;
    unverified_.push_back(row.path);
    return;
  }
  if (usable) {
    fileMap_[row.path] = item->path;
    accepted_.insert(item->path);
    // summary reads this line back: it expects the 8 characters "DIFFERS ", then the row's path up
    // to the first colon.
    report_.lines.push_back("DIFFERS " + std::string(row.path) + ": " + describe(row, key, *item, bytes) +
                            ", accepted (size " + std::to_string(item->size) + "; the 1998 release's: " +
                            std::to_string(row.size) + ")");
    ++other_;
  } else if (!sound) {
    report_.lines.push_back("WRONG   " + std::string(row.path) + ": " + item->path + " is not a " +
                            (program ? "Windows program" : "Dunmarrow data file") +
                            " (empty, cut or another file; size " + std::to_string(item->size) +
                            ", the 1998 release's: " + std::to_string(row.size) + ")");
    ++failures_;
  } else {
    report_.lines.push_back("note    " + std::string(row.path) + " cannot be read (" + item->path +
                            "): that sound stays silent");
    ++silent_;
  }
}

// Every other file of the game folder, the folder that holds the accepted
// program file (under its own or a backup name), by its lower-case name.
void PcCheck::gameFolder() {
  // Needs the outcome of both passes, since the program may have been found elsewhere or as a
  // backup; without it there is no game folder and nothing is added.
  const auto exe = fileMap_.find("QARNE.EXE");
  if (exe == fileMap_.end()) return;
  const std::size_t slash = exe->second.find_last_of("/\\");
  if (slash == std::string::npos) return;
  // With the program at /pc/Game/QARNE.EXE the prefix is "/pc/game/", and /pc/Game/Art/X.DAT gets
  // the name "art/x.dat".
  const std::string prefix = lower(exe->second.substr(0, slash + 1));
  for (const Item& item : listing_) {
    const std::string path = lower(item.path);
    if (path.size() <= prefix.size() || !path.starts_with(prefix)) continue;
    const std::string name = slashes(path.substr(prefix.size()));
    // emplace keeps the first file of a name, so two files that differ only in case do not replace
    // each other. Files that already serve a row are collected too; run sorts them out.
    if (safeName(name)) extra_.emplace(name, item.path);
  }
}

// The cache replaces the old one whole; one that cannot be written only
// means the files are hashed again next time.
void PcCheck::writeCache(const std::string& cachePath) const {
  std::string text;
  for (const auto& [key, path] : fileMap_) {
    const auto stamp = stamps_.find(path);
    // Keeps only files with a recorded stamp that were not accepted as another version. A present
    // but unverified file has no digest match to remember.
    if (accepted_.count(path) || stamp == stamps_.end()) continue;
    text += key + '\t' + path + '\t' + stamp->second + '\n';
  }
  std::string error;
  replaceFile(cachePath, text, error);
}

void PcCheck::summary(bool zip) {
  // Missing sounds, other versions and unverified files are reported but leave the verdict good.
  report_.ok = failures_ == 0;
  const std::size_t rows = tables_.us.size();
  // The plain "of all rows" wording is used only when every row has a digest; otherwise the count
  // is out of the known ones, with the present files named separately.
  std::string line = known_ == int(rows)
                         ? "PC files: " + std::to_string(matched_) + " of " + std::to_string(rows) +
                               " match the 1998 PC release"
                         : "PC files: " + std::to_string(matched_) + " of " + std::to_string(known_) +
                               " known digests match, " + std::to_string(present_) + " present (digest not known)";
  if (zip) line += " (in the zip)";
  if (moved_) line += " (" + std::to_string(moved_) + " found elsewhere in the " + (zip ? "zip" : "folder") + ")";
  if (other_) line += ", " + std::to_string(other_) + " another version (accepted)";
  if (spanish_) line += " (" + std::to_string(spanish_) + " of them the Spanish release's)";
  if (silent_) line += ", " + std::to_string(silent_) + " sound(s) missing (silent)";
  report_.lines.push_back(line);
  int music = 0;
  // Looks in keys_, not in the file map, so the tracks count only in a "music" folder directly
  // below the chosen folder or the zip's root.
  for (int n = 2; n <= 30; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "music/track%02d.ogg", n);
    music += keys_.count(name) ? 1 : 0;
  }
  report_.lines.push_back("Music (optional, not checked): " + std::to_string(music) +
                          " CD track(s) found (Music\\TrackNN.ogg)");
  if (!report_.ok)
    report_.lines.push_back("Some PC files are missing or not readable: the game needs the 1998 PC release's files.");

  if (spanish_)
    report_.notes.push_back("Spanish release (Castilian Spanish, Spain): " + std::to_string(spanish_) +
                            " file(s) of the 2003 Spanish CD (the Spanish voices, its textures and QARNE.EXE), "
                            "accepted: fully playable (on that CD the reload voice is silent).");
  int differs = 0;
  for (const std::string& l : report_.lines) {
    // Spanish files are covered together by the note above, so they do not use up one of the three
    // single notes.
    if (!l.starts_with("DIFFERS ") || l.find("Spanish release's") != std::string::npos) continue;
    // Goes on counting after the third: with 5 such files there are three notes and then "2 more
    // file(s)".
    if (++differs > 3) continue;
    // In "DIFFERS QARNE.EXE: ..." the colon is at 17, and 17 - 8 = 9 characters give the path.
    const std::string path = l.substr(8, l.find(':') - 8);
    const std::string name = baseName(path);
    if (l.find("European CD's") != std::string::npos) {
      report_.notes.push_back(name + ": the European CD's version (5 bits off), made the US file when installed.");
      continue;
    }
    const char* what = l.find("Japanese") != std::string::npos ? "the Japanese PC release's version"
                       : path == "QARNE.EXE"                   ? "a patched or other version"
                                                               : "a different version of the file";
    report_.notes.push_back(name + ": " + what + ", accepted; an unpatched 1998 copy is recommended.");
  }
  if (differs > 3)
    report_.notes.push_back(std::to_string(differs - 3) +
                            " more file(s) of another version accepted (the list: settings\\vesk.log).");
  if (silent_) report_.notes.push_back(std::to_string(silent_) + " sound file(s) missing: those sounds stay silent.");
  // Looks for the line run adds just before calling summary, so that order has to stay. One note
  // is enough, hence the break.
  for (const std::string& l : report_.lines)
    if (l.starts_with("note    SPRITE")) {
      report_.notes.push_back("SPRITE\\SPR.RBH not found: the simple menu instead of the PC game's menu art.");
      break;
    }
  for (const std::string& path : unverified_)
    report_.notes.push_back(path + ": present, not verified (its digest is not known)");
}

CheckReport PcCheck::run(const std::string& pcPath, const std::string& cachePath, const CheckProgress& progress) {
  // The caller's map is emptied even when the check ends early, and those early returns leave ok
  // at false.
  fileMap_.clear();
  if (const std::string why = pcfs::unsupportedArchive(pcPath); !why.empty()) {
    report_.lines.push_back("PC files: " + why);
    return report_;
  }
  const bool zip = pcfs::isZip(pcPath);
  if (zip) {
    std::vector<pcfs::ZipItem> items;
    std::string error;
    // Listed once here so that a bad zip is reported; list reads it again and does not look at the
    // error.
    if (!pcfs::listZip(pcPath, items, error)) {
      report_.lines.push_back("PC files: cannot read the zip: " + error);
      return report_;
    }
  } else {
    std::error_code ec;
    if (!fs::is_directory(pcPath, ec)) {
      report_.lines.push_back(pcPath.empty()
                                  ? "PC files: not chosen yet (the folder, or a .zip, of the installed 1998 PC version)."
                                  : "PC files: '" + pcPath +
                                        "' not found. Choose the folder (or the .zip) of your installed PC version "
                                        "(1998).");
      return report_;
    }
  }
  list(pcPath, zip);
  readCache(cachePath);

  std::vector<const PcFile*> unmatched;
  for (const PcFile& row : tables_.us) {
    if (progress) progress("Checking " + std::string(row.path) + " ...");
    known_ += known(row) ? 1 : 0;
    const std::string key = lower(row.path);
    bool done = false;
    // The backup names let an unpatched copy win: if QARNE.EXE was patched and QARNE.EXE.bak holds
    // the original, the digest fails on the first and matches the second.
    for (const std::string& k : {key, key + ".orig", key + ".bak"}) {
      const Item* item = byKey(k);
      if (!item) continue;
      if (known(row) ? matches(*item, row) : present(*item, row)) {
        if (known(row)) {
          accept(row, *item);
          ++matched_;
        } else {
          fileMap_[row.path] = item->path;
          ++present_;
          unverified_.push_back(row.path);
        }
        done = true;
        break;
      }
    }
    // The pointers refer to rows of tables_.us, which is not changed during the run.
    if (!done) unmatched.push_back(&row);
  }
  for (const PcFile* row : unmatched) secondPass(*row);

  gameFolder();
  // Written before the extra files join the map, so the cache holds rows of the table only.
  writeCache(cachePath);
  // Rows keep the table's spelling while extra names are lower-case, so both are compared in lower
  // case. Without this, a patched qarne.exe could stand in the map beside the QARNE.EXE chosen for
  // the row.
  std::set<std::string> taken;
  for (const auto& [key, path] : fileMap_) taken.insert(lower(key));
  for (const auto& [name, path] : extra_)
    if (!taken.count(name)) fileMap_[name] = path;

  // Comes after the merge, because the file may be in the map only as an extra, under its
  // lower-case name.
  if (!fileMap_.count("sprite/spr.rbh") && !pcfs::exists(pcPath + "/SPRITE/SPR.RBH"))
    report_.lines.push_back(
        "note    SPRITE/SPR.RBH not found: the menu's pictures cannot be shown (the simple menu instead)");
  summary(zip);
  return report_;
}

}  // namespace

CheckReport checkPc(const std::string& pcPath, const std::string& cachePath,
                    std::map<std::string, std::string>& fileMap, const CheckProgress& progress,
                    const PcTables& tables) {
  // A new object for each call, so no counts or lines carry over from an earlier check.
  return PcCheck(tables, fileMap).run(pcPath, cachePath, progress);
}

std::vector<std::string> pcManifestPaths() {
  std::vector<std::string> paths;
  // Takes the built-in table, whatever tables a caller hands to checkPc.
  for (const PcFile& row : kPcFiles) paths.push_back(row.path);
  return paths;
}

}  // namespace vesk::game

/*
 * Recognises two variant copies by their content and picks the place Spanish data is read from. A
 * copy counts as Spanish when one probe file matches a row of the Spanish table in size and SHA-1;
 * the voice search and the texture path both build on that answer, which is kept in a
 * mutex-guarded map. Separately, the European texture file is detected by its exact size and five
 * marker bytes, and can be turned into the US bytes in place.
 */
#include "game/checks/spanish_release.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "assets/pcfs.h"
#include "assets/sha1.h"
#include "game/checks/check_files.h"

namespace vesk::game {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kBiggerSize = 55211636;
struct EuByte {
  std::size_t offset;
  std::uint8_t eu, us;
};
// Each pair differs in a single bit: 0xFD to 0xBD clears 0x40, 0xFE to 0xDE and 0xEE to 0xCE clear
// 0x20. Every offset must stay below kBiggerSize, the only bound tested before indexing.
constexpr EuByte kEuBytes[5] = {{17109976, 0xFD, 0xBD},
                                {20519160, 0xFD, 0xBD},
                                {20648664, 0xFE, 0xDE},
                                {36476376, 0xFD, 0xBD},
                                {42048312, 0xEE, 0xCE}};

// Each name in turn found in the folder so far without regard to case; ""
// when a level cannot be listed or lacks the name.
std::string resolve(const std::string& folder, std::initializer_list<const char*> names) {
  std::string at = folder;
  for (const char* name : names) {
    const std::string want = checks::lower(name);
    std::error_code ec;
    std::string next;
    for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec))
      if (checks::lower(it->path().filename().string()) == want) {
        // Takes the spelling found on disk, so the path also opens on a case-sensitive file
        // system.
        next = it->path().string();
        break;
      }
    if (next.empty()) return "";
    at = next;
  }
  return at;
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

bool isSpanishFile(const std::string& path, const std::vector<std::uint8_t>& bytes, const PcTables& tables) {
  std::string digest;
  for (const PcFile& row : tables.es) {
    if (path != row.path || row.size != bytes.size() || !*row.sha1) continue;
    // Hashed at most once per call, and only when a row agrees in path and size and has a known
    // digest.
    if (digest.empty()) digest = sha1Hex(bytes.data(), bytes.size());
    if (digest == row.sha1) return true;
  }
  return false;
}

bool isSpanishRelease(const std::string& path, const PcTables& tables) {
  if (path.empty()) return false;
  const std::string probe = pcfs::isZip(path) ? path + "/SOUND/O_VOC02.RBH" : resolve(path, {"SOUND", "O_VOC02.RBH"});
  if (probe.empty()) return false;
  // Keyed by the probe file as it is now, so that a copy completed or
  // replaced later is looked at again; for a zip the archive's own stamp.
  const std::string key = probe + "|" + std::to_string(pcfs::size(probe)) + "|" +
                          checks::fileStamp(pcfs::isZip(path) ? path : probe);
  static std::mutex lock;
  static std::map<std::string, bool> known;
  {
    // The lock covers the lookup and the later store but not the reading and hashing between them,
    // so a slow file does not hold up other callers. Two threads may both work on a new key; the
    // second store then overwrites the first.
    std::lock_guard<std::mutex> hold(lock);
    if (const auto it = known.find(key); it != known.end()) return it->second;
  }
  std::vector<std::uint8_t> bytes;
  // The table's spelling is passed, whatever the case on disk, because isSpanishFile compares
  // paths exactly.
  const bool spanish = pcfs::readFile(probe, bytes, nullptr) && isSpanishFile("SOUND/O_VOC02.RBH", bytes, tables);
  std::lock_guard<std::mutex> hold(lock);
  known[key] = spanish;
  return spanish;
}

std::string spanishVoiceDir(const std::string& pcDir, const std::string& spanishPc, const std::string& packageDir,
                            const PcTables& tables) {
  // The order sets the priority: the copy named as Spanish, the main PC copy, then the package's
  // folder itself and its direct subfolders. Empty paths need no test here, as isSpanishRelease
  // answers false for them.
  if (isSpanishRelease(spanishPc, tables)) return spanishPc;
  if (isSpanishRelease(pcDir, tables)) return pcDir;
  if (packageDir.empty()) return "";
  const std::string d = (fs::path(packageDir) / "data" / "pc_spanish").string();
  if (!isFolder(d)) return "";
  if (isSpanishRelease(d, tables)) return d;
  std::error_code ec;
  for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError) && isSpanishRelease(it->path().string(), tables)) return it->path().string();
  }
  return "";
}

bool spanishVoiceOn(int voice, const std::string& lang) { return voice == 1 || (voice == 0 && lang == "es"); }

std::string spanishTextureVmc(const std::string& lang, const std::string& pcDir, const std::string& spanishPc,
                              const std::string& packageDir, const PcTables& tables) {
  if (lang != "es") return "";
  const std::string d = spanishVoiceDir(pcDir, spanishPc, packageDir, tables);
  if (d.empty()) return "";
  // The zip path is only composed, while the folder path is looked up and becomes "" when a level
  // is missing.
  if (pcfs::isZip(d)) return d + "/ART/STAGE1/CREATURE/BIGGER.VMC";
  return resolve(d, {"ART", "STAGE1", "CREATURE", "BIGGER.VMC"});
}

bool isEuBigger(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::string n = name;
  for (char& c : n) c = c == '\\' ? '/' : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  // The size must match before the marker bytes are indexed below.
  if (n != "art/stage1/creature/bigger.vmc" || bytes.size() != kBiggerSize) return false;
  for (const EuByte& b : kEuBytes)
    if (bytes[b.offset] != b.eu) return false;
  return true;
}

bool fixEuBigger(const std::string& name, std::vector<std::uint8_t>& bytes) {
  if (!isEuBigger(name, bytes)) return false;
  // Once these bytes are changed isEuBigger no longer matches, so a second call leaves them alone
  // and returns false.
  for (const EuByte& b : kEuBytes) bytes[b.offset] = b.us;
  return true;
}

}  // namespace vesk::game

/*
 * Turns a path that failed one zone's check into one sentence of advice, moving from cheap
 * evidence to dearer. An empty or vanished path is settled first, then the extension is judged,
 * with the first bytes of a disc image read to tell a console disc from others. A folder or zip is
 * instead reduced to a list of lower-case file names. The name tests run on that list in a fixed
 * order: the first match returns, and later tests rely on earlier ones having failed. Empty text
 * means that no test matched.
 */
#include "game/checks/placement_hint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "assets/zip.h"
#include "game/checks/check_files.h"

namespace vesk::game {

namespace {

namespace fs = std::filesystem;
using namespace checks;

// Enough of an image for the signature in the first sector, in a plain
// 2048-byte layout and in both raw 2352-byte layouts.
constexpr std::size_t kImageHead = 40048;
constexpr int kWalkDepth = 4;
constexpr int kWalkEntries = 4000;
constexpr const char kConsoleSignature[] = "ZEMA ZEMAVANTOR";

const char* zonePhrase(bool arcade) { return arcade ? "the arcade ROMs" : "the PC game"; }

bool endsWith(const std::string& text, const std::string& tail) {
  // The size test must come first, because the subtraction would wrap around for a text shorter
  // than the tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Starting rfind at position 0 lets it match only at the very start, so the rest of the text is
// not searched.
bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

std::vector<std::uint8_t> readHead(const std::string& path) {
  std::vector<std::uint8_t> bytes(kImageHead);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  // Shrinks the buffer to what was really read, so a short file leaves no zero padding and
  // discKind's size tests see the true length.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return bytes;
}

// The maker's console edition: its signature at the start of the first
// sector's user data.
bool discKind(const std::vector<std::uint8_t>& head) {
  constexpr std::size_t n = sizeof kConsoleSignature - 1;
  // User data starts at byte 0 in a plain image, at 16 in a raw Mode 1 sector (12 sync and 4
  // header bytes) and at 24 in Mode 2 with its 8 subheader bytes. The signature is 15 characters
  // without its terminator, so the last place needs a head of at least 39 bytes; a shorter or
  // empty one just fails the test.
  for (std::size_t at : {std::size_t(0), std::size_t(16), std::size_t(24)})
    if (head.size() >= at + n && std::equal(kConsoleSignature, kConsoleSignature + n, head.begin() + long(at)))
      return true;
  return false;
}

std::string discAdvice(bool console, bool arcade) {
  if (console)
    return "That is the ZEMA Vantor version (a disc image), not the PC game: Ossuvane needs the 1998 Windows PC "
           "version.";
  if (arcade) return "That is a disc image, not the arcade ROMs: the arcade ROMs are MAME's vesk zip.";
  return "A CD image is not read: copy all the files of the PC game's CD (open or mount the image) into a folder "
         "and choose that folder.";
}

// The image a cue sheet names: the first FILE line with a quoted name;
// the sheet itself when it names none.
std::string cueImage(const std::string& cue) {
  std::ifstream in(cue, std::ios::binary);
  std::string line;
  while (in && std::getline(in, line)) {
    if (line.size() < 4 || line.find("FILE") == std::string::npos) continue;
    // For FILE "game.bin" BINARY the quotes sit at 5 and 14, so 8 characters from position 6 are
    // taken and joined to the sheet's own folder. A line with no quote or a single one is passed
    // over.
    const std::size_t first = line.find('"'), last = line.rfind('"');
    if (first == std::string::npos || first == last) continue;
    return (fs::path(cue).parent_path() / line.substr(first + 1, last - first - 1)).string();
  }
  return cue;
}

// Lower-cased names of the regular files at most four levels down, from at
// most 4000 entries.
void folderNames(const std::string& folder, std::vector<std::string>& names) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  int visited = 0;
  // Folders count towards the entry limit as well as files, and an error ends the walk with the
  // names found so far.
  for (const fs::recursive_directory_iterator end; !ec && it != end && visited < kWalkEntries;
       it.increment(ec), ++visited) {
    if (it.depth() >= kWalkDepth) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code typeError;
    // Depth 0 is the chosen folder's own content, so with a limit of 4 a folder at depth 3 is seen
    // but not entered. typeError is kept apart from ec so that one unreadable entry does not end
    // the loop.
    if (it->is_directory(typeError) && (it->is_symlink(typeError) || it.depth() + 1 >= kWalkDepth))
      it.disable_recursion_pending();
    if (it->is_regular_file(typeError)) names.push_back(lower(it->path().filename().string()));
  }
}

struct ZipLook {
  bool opened = false;
  std::string advice;         // set when a disc image member decided the answer
  std::string innerArchive;   // the first member that is itself an archive, as stored
};

ZipLook zipNames(const std::string& path, bool arcade, std::vector<std::string>& names) {
  ZipLook look;
  ZipFile zip;
  std::string error;
  if (!zip.open(path, error)) return look;
  look.opened = true;
  // Both point into zip.entries, so they hold only while zip lives and its list is unchanged.
  const ZipFile::Entry* image = nullptr;
  const ZipFile::Entry* firstTrack = nullptr;
  for (const ZipFile::Entry& e : zip.entries) {
    names.push_back(lower(baseName(e.name)));
    const std::string member = lower(e.name);
    if (member.size() <= 4) continue;
    if (endsWith(member, ".bin") || endsWith(member, ".iso") || endsWith(member, ".img")) {
      if (!image) image = &e;
      if (!firstTrack && (member.find("track 01") != std::string::npos || member.find("track 1)") != std::string::npos))
        firstTrack = &e;
    }
    if (look.innerArchive.empty() && (endsWith(member, ".zip") || endsWith(member, ".7z") || endsWith(member, ".rar")))
      look.innerArchive = e.name;
  }
  // Decided after the loop, because the program file may be stored behind the image; when it is
  // present the image gives no advice. A first track is preferred, since an archive may list a
  // later track before it.
  const ZipFile::Entry* chosen = firstTrack ? firstTrack : image;
  if (chosen && std::find(names.begin(), names.end(), "qarne.exe") == names.end()) {
    std::vector<std::uint8_t> bytes;
    // A failed read leaves no bytes, so discKind answers no and the general disc advice is given.
    if (!zip.readHead(*chosen, kImageHead, bytes, error)) bytes.clear();
    look.advice = discAdvice(discKind(bytes), arcade);
  }
  return look;
}

}  // namespace

std::string placementHint(const std::string& path, bool arcade) {
  if (path.empty())
    return arcade ? "Choose your arcade ROM zip (MAME's vesk set) with [zip] next to Arcade ROMs, or put it in the "
                    "package's data\\arcade folder and start again."
                  : "Choose your PC game's folder (or a .zip of it) next to PC game folder, or put it in the "
                    "package's data\\pc folder and start again.";
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status))
    return std::string("That place does not exist any more (moved, renamed or a drive not connected): choose ") +
           zonePhrase(arcade) + " again.";

  const std::string ext = lower(fs::path(path).extension().string());
  if (ext == ".7z" || ext == ".rar")
    return "A " + ext + " archive is not read: unpack it (or repack it as a .zip) and choose that.";
  // A cue sheet is only text, so the signature is looked for in the image it names.
  for (const char* image : {".iso", ".bin", ".cue", ".img", ".mdf", ".nrg", ".chd"})
    if (ext == image) return discAdvice(discKind(readHead(ext == ".cue" ? cueImage(path) : path)), arcade);

  std::vector<std::string> names;
  std::string innerArchive;
  if (fs::is_directory(status)) {
    folderNames(path, names);
  } else {
    const ZipLook look = zipNames(path, arcade, names);
    if (!look.opened)
      return std::string("That file is not a zip (or it is damaged): choose ") + zonePhrase(arcade) +
             " as a .zip or a folder.";
    if (!look.advice.empty()) return look.advice;
    innerArchive = look.innerArchive;
  }

  // With no names every test is false: an empty folder ends at the "No QARNE.EXE" sentence for the
  // PC zone and at no advice for the arcade zone.
  const auto any = [&](auto pred) { return std::any_of(names.begin(), names.end(), pred); };
  const bool program = any([](const std::string& n) { return n == "qarne.exe"; });
  const bool setRoms = any([](const std::string& n) {
    return startsWith(n, "mpr-197") || startsWith(n, "epr-196") || startsWith(n, "epr-197");
  });
  // Wider than setRoms: "mpr-19712" meets both, while "mpr-18000" meets this one alone and so
  // points to another set.
  const bool romLike = any([](const std::string& n) { return startsWith(n, "mpr-") || startsWith(n, "epr-"); });

  if (arcade && program)
    return "That is the PC game (QARNE.EXE is in it): choose it next to PC game folder; Arcade ROMs needs MAME's "
           "vesk zip.";
  if (!arcade && !program && setRoms)
    return "Those are the arcade ROMs: choose them next to Arcade ROMs; PC game folder needs the 1998 PC release.";
  if (!innerArchive.empty())
    return "This zip holds another archive (" + innerArchive + "): unpack the outer one and choose the inner zip.";
  if (arcade && romLike && !setRoms)
    return "These look like ROMs of another game (or another revision): Dunmarrow needs MAME's vesk set "
           "(Revision A).";
  if (!arcade && !program)
    return "No QARNE.EXE in there: choose the folder the PC game was installed to (where QARNE.EXE is), or a .zip "
           "of it.";
  // In the PC zone the program file is known to be present here, as its absence has returned
  // above. Nine names or fewer are taken for a lone patch, ten or more for a fuller copy.
  if (arcade || names.size() > 9) return "";
  return "Only QARNE.EXE in there (a patch?): the PC game's other files (ART, SOUND, SPRITE ...) are needed too: "
         "choose the whole installed folder, or copy the patched QARNE.EXE into it.";
}

}  // namespace vesk::game

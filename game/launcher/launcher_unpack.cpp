// The import worker's file work on archives, CD images and cabinets. Every
// operation runs on the worker's thread, reports through the worker's
// progress and ends with changed working values or a failure for the box.
#include "game/launcher/launcher_unpack.h"

#include <SDL3/SDL.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "game/checks/cabinets.h"
#include "game/checks/cd_audio.h"
#include "game/checks/disc_image.h"
#include "game/checks/pc_check.h"
#include "game/launcher/launcher_paint.h"
#include "lang/language.h"
#include "util/file_io.h"
#include "util/winshell.h"

namespace fs = std::filesystem;

namespace vesk::game::unpack {
namespace {

// The box's own name in the folders it fills.
const char* const kKinds[3] = {"arcade", "pc", "pces"};

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The marker file tells the setup's own folders from the player's; the code here asks for it
// before it removes an existing folder. An error while looking counts as no marker, so a doubtful
// folder is kept.
bool holdsMarker(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / kMarker, ec);
}

void removeAll(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}

// The folder to fill for a kind: an old copy of the setup's own is removed;
// a folder of the player's that has the name is left alone for a new name.
std::string discFolder(const std::string& base, const std::string& kind) {
  // Only chooses the path and clears an old copy; the folder itself is made later, by writeMarker.
  const fs::path candidate = fs::path(base) / ("disc_" + kind);
  if (holdsMarker(candidate)) {
    removeAll(candidate);
    return candidate.string();
  }
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link whose target is gone also counts as a
  // taken name. The tick count then gives a different name.
  if (fs::exists(fs::symlink_status(candidate, ec)))
    return (fs::path(base) / ("disc_" + kind + "_" + std::to_string(SDL_GetTicks()))).string();
  return candidate.string();
}

bool writeMarker(const fs::path& folder, const std::string& text) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string error;
  return replaceFile((folder / kMarker).string(), text, error);
}

std::string copyText(const std::string& given) {
  std::string text = "Files copied from ";
  text += given;
  text += " by the setup (removed with the next image).\n";
  return text;
}

std::string unpackedText(const std::string& given) {
  std::string text = "Unpacked from ";
  text += given;
  text += " by the setup (removed with the next one).\n";
  return text;
}

// A member's bytes written whole to path (through a ".new" file, so that a
// full disk leaves nothing under the final name).
bool writeMember(const ZipFile& zip, const ZipFile::Entry& entry, const std::string& path, std::string& error) {
  // The member is held in memory as a whole before it is written, so a CD image needs as much
  // memory as its size.
  std::vector<std::uint8_t> bytes;
  if (!zip.read(entry, bytes, error)) return false;
  std::string writeError;
  if (!replaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), writeError)) {
    SDL_Log("[files] %s: %s", path.c_str(), writeError.c_str());
    // An empty error tells the caller that writing failed, not reading; takeImageFromZip then asks
    // about the disk space.
    error.clear();
    return false;
  }
  return true;
}

bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string leafOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Tells whether unpacking produced anything. The marker is already in the folder by then, so it
// has to be left out of the search.
bool anyFileBut(const fs::path& folder, const char* name) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && it->path().filename() != name) return true;
  }
  return false;
}

}  // namespace

// Removes the temporary files listed during the work when the object goes out of scope, whichever
// way the work ended. The folder goes only if it has the marker.
Cleanup::~Cleanup() {
  std::error_code ec;
  for (const std::string& file : files) fs::remove(file, ec);
  if (!folder.empty() && holdsMarker(folder)) removeAll(folder);
}

// Only ASCII letters change, so the bytes of other UTF-8 characters stay as they are.
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The dot is part of the result: "Game.7Z" gives ".7z" and "a.tar.gz" gives ".gz".
std::string extension(const std::string& path) { return lower(fs::path(path).extension().string()); }

// Drops the folders of a member's name, so that files land directly in the folder the caller
// chose: "../x/game.bin" becomes "game.bin". An empty result means there is no usable name, and
// callers skip that member.
std::string safeLeafName(const std::string& memberName) {
  const std::string leaf = leafOf(memberName);
  if (leaf.empty() || leaf == "." || leaf == "..") return "";
  return leaf;
}

void dropLinks(const std::string& folder) {
  // The links are collected first and removed afterwards, so the folder does not change under the
  // running iterator. fs::remove deletes the link itself, not what it points to.
  std::vector<fs::path> links;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_symlink(typeError)) links.push_back(it->path());
  }
  for (const fs::path& link : links) {
    SDL_Log("[files] %s: a link in an unpacked archive, left out", link.c_str());
    fs::remove(link, ec);
  }
}

// Looks for a CD image in a dropped folder, at most three folders down. An empty result means
// there is no image, or that the game's program is there and the folder is to be used as it is.
std::string findDiscImage(const std::string& folder) {
  bool installed = false;
  std::string cue, largest;
  std::uintmax_t largestSize = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it.depth() > 3) {
      it.disable_recursion_pending();
      continue;
    }
    // Entries directly in the folder have depth 0. Those at depth 3 are still examined, but their
    // folders are not entered.
    if (it.depth() == 3) it.disable_recursion_pending();
    const std::string name = lower(it->path().filename().string());
    const std::string ext = extension(name);
    if (name == "qarne.exe") installed = true;
    if (ext == ".cue" && cue.empty()) cue = it->path().string();
    if (ext == ".iso" || ext == ".img" || ext == ".bin") {
      std::error_code sizeError;
      const std::uintmax_t size = fs::file_size(it->path(), sizeError);
      // Only a larger file replaces the choice, so the first of equal size stays and an empty file
      // is not taken.
      if (!sizeError && size > largestSize) {
        largestSize = size;
        largest = it->path().string();
      }
    }
  }
  if (installed) return "";
  // A cue sheet is preferred to the largest image file, whatever the sizes.
  return cue.empty() ? largest : cue;
}

// Handles a zip that only wraps another archive: "game.7z" with "readme.txt" makes the inner
// archive the new working file, while one more file of another type leaves the zip as it is. Any
// failure also leaves workPath unchanged.
void takeInnerArchive(Work& w) {
  ZipFile zip;
  std::string error;
  if (!zip.open(w.workPath, error)) return;
  const ZipFile::Entry* archive = nullptr;
  int archives = 0, others = 0;
  for (const ZipFile::Entry& e : zip.entries) {
    const std::string name = lower(e.name);
    if (name.empty() || name.back() == '/') continue;
    const std::string ext = extension(name);
    if (ext == ".zip" || ext == ".7z" || ext == ".rar") {
      ++archives;
      // Points into zip.entries, so zip must stay alive and unchanged until the member has been
      // written.
      archive = &e;
    } else if (ext != ".txt" && ext != ".nfo" && ext != ".url" && ext != ".diz" && ext != ".htm" &&
               ext != ".html") {
      ++others;
    }
  }
  if (archives != 1 || others != 0) return;
  const std::string leaf = safeLeafName(archive->name);
  if (leaf.empty()) return;
  const fs::path folder = fs::path(w.prefDir) / (std::string(kKinds[w.zone]) + "_inner");
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string target = (folder / leaf).string();
  if (writeMember(zip, *archive, target, error)) w.workPath = target;
}

Tool archiveTool() {
  // The system tar unpacks .7z and .rar only when it is libarchive's; GNU
  // tar, this platform's usual one, reads neither.
  std::error_code ec;
  // The path is resolved through links, so a tar that is a link to bsdtar is recognised by its
  // real name.
  const fs::path systemTar = fs::canonical("/usr/bin/tar", ec);
  const bool systemTarReads = !ec && systemTar.filename() == "bsdtar";
  const struct {
    const char* name;
    bool tarStyle;
  } kTools[] = {{"/usr/bin/tar", true}, {"bsdtar", true}, {"7zz", false}, {"7z", false}, {"7za", false}};
  for (const auto& tool : kTools) {
    // Only the first entry has an absolute path, and it is passed over unless it proved to be
    // bsdtar. The others are searched by name in the order of the table.
    if (tool.name[0] == '/' && !systemTarReads) continue;
    const std::string path = winshell::findProgram(tool.name);
    if (!path.empty()) return {path, tool.tarStyle};
  }
  return {};
}

bool unpackArchive(Work& w, std::string& folder, Failure& failure) {
  w.progress("Unpacking ...", 0.1f);
  const std::string file = fileName(w.given);
  // The failure is filled in before the work starts, so each early return already carries a
  // message; success clears it at the end.
  failure.message = lang::fmt("{file} could not be unpacked", {{"file", file}});
  folder = discFolder(w.prefDir, std::string(kKinds[w.zone]) + "_unpacked");
  // Marked before unpacking, so that a folder left half filled is recognised and removed by
  // discFolder the next time.
  writeMarker(folder, unpackedText(w.given));
  const Tool tool = archiveTool();
  if (tool.path.empty()) {
    removeAll(folder);
    failure.lines = {lang::tr("No program here unpacks .7z / .rar: install bsdtar (libarchive-tools) or 7-Zip "
                              "(p7zip), or unpack it yourself and drop the folder here.")};
    return false;
  }
  failure.lines = {lang::tr("Unpack it yourself (for example with 7-Zip) and drop the folder here.")};
  std::error_code ec;
  // An absolute archive path, so that no name is taken for an option.
  const std::string archive = fs::absolute(w.workPath, ec).string();
  // Both paths are put between double quotes in the argument string, and a quote inside one would
  // end it too early.
  if (ec || archive.find('"') != std::string::npos || folder.find('"') != std::string::npos) {
    removeAll(folder);
    return false;
  }
  std::string args;
  if (tool.tarStyle) {
    args = "-xf \"" + archive + "\" -C \"" + folder + "\"";
  } else {
    args = "x -y \"-o" + folder + "\" \"" + archive + "\"";
  }
  const int status = winshell::runHidden(tool.path, args, 600);
  // Links go before the check below, because is_regular_file follows them and an archive holding
  // just a link could pass as unpacked files.
  dropLinks(folder);
  // An exit status of 0 is not enough: a tool that reports success but leaves no file is treated
  // as a failure too.
  if (status != 0 || !anyFileBut(folder, kMarker)) {
    SDL_Log("[files] %s: %s ended with %d", w.workPath.c_str(), tool.path.c_str(), status);
    removeAll(folder);
    return false;
  }
  failure = {};
  return true;
}

// True means that the work can go on, also when the file is no zip or holds no image; imagePath is
// set only when one was unpacked. False is kept for an image that was found but could not be
// written.
bool takeImageFromZip(Work& w, Failure& failure) {
  std::string error;
  if (!w.zip.open(w.workPath, error)) return true;
  bool installed = false;
  const ZipFile::Entry* chosen = nullptr;
  bool chosenIsFirstTrack = false;
  for (const ZipFile::Entry& e : w.zip.entries) {
    const std::string name = lower(e.name);
    if (leafOf(name) == "qarne.exe") installed = true;
    if (name.size() < 5 || !(endsWith(name, ".bin") || endsWith(name, ".iso") || endsWith(name, ".img"))) continue;
    const bool firstTrack = name.find("track 01") != std::string::npos || name.find("track 1)") != std::string::npos;
    // The first image is taken until one named as the first track appears. With "Track 02.bin"
    // listed before "Track 01.bin", the second replaces the first, and later files do not replace
    // it.
    if (!chosen || (firstTrack && !chosenIsFirstTrack)) {
      chosen = &e;
      chosenIsFirstTrack = firstTrack;
    }
  }
  // A zip with the game's program in it is an installed copy, so its .bin files are not treated as
  // a CD image.
  if (installed || !chosen) return true;
  const std::string leaf = safeLeafName(chosen->name);
  if (leaf.empty()) return true;
  w.progress("Unpacking the CD image from the zip ...", 0.1f);
  const fs::path folder = fs::path(w.prefDir) / "disc_zip";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string target = (folder / leaf).string();
  // Listed before it is written, so the cleanup covers it however the work ends.
  w.cleanup.files.push_back(target);
  if (writeMember(w.zip, *chosen, target, error)) {
    w.imagePath = target;
    w.fromZip = true;
    return true;
  }
  fs::remove(target, ec);
  failure.message = lang::tr("The CD image in the zip could not be unpacked");
  failure.lines = {error.empty() ? lang::tr("Not enough disk space?") : error};
  return false;
}

void swapTracks(const std::string& music) {
  const fs::path a = fs::path(music) / "Track02.wav", b = fs::path(music) / "Track06.wav";
  std::error_code ea, eb;
  const std::uintmax_t sizeA = fs::file_size(a, ea), sizeB = fs::file_size(b, eb);
  // Track 2 is expected to be at most twice as large as track 6. With 50 MB and 20 MB the files
  // are swapped, with 40 MB and 20 MB they stay. If either is missing, nothing is done.
  if (ea || eb || sizeA <= 2 * sizeB) return;
  // The swap needs a third name, because a rename straight onto the other track would replace it.
  const fs::path tmp = fs::path(music) / "Track02.tmp";
  std::error_code ec;
  fs::rename(a, tmp, ec);
  fs::rename(b, a, ec);
  fs::rename(tmp, b, ec);
  SDL_Log("[files] CD music: tracks 2 and 6 swapped (this disc has them the other way round)");
}

namespace {

// The members of the image's zip that belong with it (its cue sheet, its
// other tracks), written beside it. The cue sheet among them, if any.
std::string copyCompanions(Work& w) {
  // Needs the zip that takeImageFromZip left open in w.zip. The music is an extra, so a member
  // that cannot be written is passed over; with several cue sheets the last one written is
  // returned.
  std::string cue;
  const fs::path imageFolder = fs::path(w.imagePath).parent_path();
  for (const ZipFile::Entry& e : w.zip.entries) {
    const std::string name = lower(e.name);
    if (name.size() < 5 || !(endsWith(name, ".cue") || endsWith(name, ".bin"))) continue;
    const std::string leaf = safeLeafName(e.name);
    if (leaf.empty()) continue;
    const std::string target = (imageFolder / leaf).string();
    // The image is itself a .bin member in many zips and is already in place, so it is not written
    // a second time.
    if (target == w.imagePath) continue;
    w.progress("Copying the CD music ...", 0.72f);
    std::string error;
    if (!writeMember(w.zip, e, target, error)) continue;
    w.cleanup.files.push_back(target);
    if (endsWith(name, ".cue")) cue = target;
  }
  return cue;
}

void ripMusic(const std::string& copy, const std::string& cue, Work& w) {
  w.progress("Copying the CD music ...", 0.8f);
  const fs::path music = fs::path(copy) / "Music";
  std::string error;
  // Errors are only logged: a disc whose music cannot be read still counts as copied. The track
  // swap follows because it compares the finished files.
  const int n = disc::ripAudio(cue, music.string(), error);
  swapTracks(music.string());
  SDL_Log("[files] CD music: %d track(s) from %s%s%s", n, cue.c_str(), error.empty() ? "" : ": ", error.c_str());
}

}  // namespace

bool copyDiscImage(Work& w, Failure& failure) {
  // All the checks on the disc come before discFolder, so an unsuitable image does not cost the
  // player the copy made earlier.
  const disc::Info info = disc::probe(w.imagePath);
  if (!info.ok) {
    failure.message = lang::tr("Not a readable CD image (ISO 9660)");
    failure.lines = {info.error};
    return false;
  }
  if (info.system == "vantor") {
    failure.message = lang::tr("This is the Vantor version");
    failure.lines = {lang::tr("The game needs the 1998 PC version (and the arcade ROMs).")};
    return false;
  }
  // An empty system name is what lets a disc pass as a PC one; any other name is refused, with a
  // message of its own for the case above.
  if (!info.system.empty()) {
    failure.message = lang::tr("This is a console disc, not the PC game");
    return false;
  }
  if (w.zone == 0) {
    failure.message = lang::tr("This is a CD image, not the arcade ROMs");
    return false;
  }
  const std::string copy = discFolder(w.prefDir, kKinds[w.zone]);
  w.progress("Copying the files from the CD image ...", 0.35f);
  // Marked before the copy, so that a copy cut short is known as ours.
  writeMarker(copy, copyText(w.given));
  std::string error;
  // Maps the copy's own 0 to 1 onto the part of the bar from 0.35 to 0.70, so half the copy shows
  // as 0.525. The later steps go on from 0.72.
  const auto share = [&w](float f) { w.progress("", 0.35f + 0.35f * f); };
  if (!disc::extract(w.imagePath, copy, share, error)) {
    removeAll(copy);
    failure.message = lang::tr("The CD image could not be read");
    failure.lines = {error};
    return false;
  }
  w.source = w.dataFolder = copy;
  std::string cue = disc::cueFor(w.imagePath);
  // Cue sheets that came in the zip are written only now, after the image was accepted, and take
  // the place of one found by cueFor.
  if (w.fromZip) {
    const std::string copied = copyCompanions(w);
    if (!copied.empty()) cue = copied;
  }
  if (!cue.empty()) ripMusic(copy, cue, w);
  return true;
}

// Replaces a copied CD whose game is still in cabinets by a folder laid out like the game. Without
// a cabinet it returns true and changes nothing.
bool layOutCabinets(Work& w, Failure& failure) {
  const std::string cabinet = cab::gameCabinet(w.dataFolder);
  if (cabinet.empty()) return true;
  w.progress("Unpacking the game from the CD's cabinets ...", 0.82f);
  const std::string game = discFolder(w.prefDir, std::string(kKinds[w.zone]) + "_game");
  // The raw contents go into a subfolder of the target, are arranged from there into the game
  // folder and are then removed.
  const fs::path cabinets = fs::path(game) / "_cabinets";
  std::string error;
  bool noTool = false;
  const bool ok = cab::extractSet(cabinet, cabinets.string(), error, noTool);
  writeMarker(game, unpackedText(w.given));
  const int placed = ok ? cab::arrange(cabinets.string(), w.dataFolder, game, pcManifestPaths()) : 0;
  removeAll(cabinets);
  // The ripped tracks are moved across before the data folder is removed below, or they would be
  // lost with it.
  const fs::path music = fs::path(w.dataFolder) / "Music";
  if (isFolder(music)) {
    std::error_code ec;
    fs::rename(music, fs::path(game) / "Music", ec);
  }
  SDL_Log("[files] the CD's cabinets (%s): %s, %d file(s) laid out in %s", cabinet.c_str(),
          ok ? "unpacked" : error.c_str(), placed, game.c_str());
  // Only a copy with the marker is removed; a folder that the player dropped stays.
  if (holdsMarker(w.dataFolder)) removeAll(w.dataFolder);
  if (!ok) {
    removeAll(game);
    failure.message = lang::tr("The game on this CD could not be unpacked");
    failure.lines = {noTool ? lang::tr("This CD keeps the game in cabinet files: install cabextract (or bsdtar), or "
                                       "install the game from the CD and drop the installed folder here.")
                            : lang::tr("Install the game from the CD and drop the installed folder here."),
                     error};
    return false;
  }
  // Set only on success, so that the steps after this one work on the laid out folder.
  w.source = w.dataFolder = game;
  return true;
}

}  // namespace vesk::game::unpack

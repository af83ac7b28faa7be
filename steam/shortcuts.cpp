/*
 * Adds the game to the shortcut list of each Steam account found, or takes it out, and keeps the
 * matching pictures in the account's grid folder in step. targets decides which files are changed
 * and refuses while Steam runs. Each file is then loaded, backed up, edited and saved, and its
 * pictures are touched only after the save. A failure skips that account and leaves a line in the
 * Result, which is ok when at least one account was changed. The pictures are named after an id
 * computed from the program's path and the title, so a change of either means removing those under
 * the old id.
 */
#include "steam/shortcuts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "render/png.h"
#include "steam/artwork.h"
#include "steam/vdf.h"
#include "util/ascii.h"

namespace vesk::steam {
namespace {

namespace fs = std::filesystem;

// One shortcut file to change and the grid folder of its pictures.
struct Target {
  std::string vdf, grid;
};

// The picture kinds with the suffix after the id in a grid file's name.
struct ArtKind {
  const char* kind;
  const char* suffix;
};
// With id 123 the cover is 123p.png and the banner, which has no suffix, 123.png.
constexpr ArtKind kArtKinds[] = {{"cover", "p"}, {"banner", ""}, {"hero", "_hero"}, {"logo", "_logo"}, {"icon", "_icon"}};
// Every extension a picture may have been written with; removal tries them all, because the
// earlier one is not recorded.
constexpr const char* kArtExts[] = {".png", ".jpg", ".jpeg", ".ico"};

// The type tags that the nodes of the shortcut file carry.
constexpr std::uint8_t kMap = 0, kString = 1, kInt32 = 2;

// The fields of the game's entry in their order: what is written, kept, or
// set to 1 on a new entry.
enum class Value { Id, Title, Program, StartDir, Icon, Kept, OneWhenNew };
struct FieldRule {
  const char* key;
  std::uint8_t type;
  Value value;
};
// Kept fields are listed too: each is looked up with its type, but its value is left as it stands,
// so the player's launch options survive an update.
constexpr FieldRule kFields[] = {
    {"appid", kInt32, Value::Id},           {"AppName", kString, Value::Title},
    {"Exe", kString, Value::Program},       {"StartDir", kString, Value::StartDir},
    {"icon", kString, Value::Icon},         {"ShortcutPath", kString, Value::Kept},
    {"LaunchOptions", kString, Value::Kept}, {"DevkitGameID", kString, Value::Kept},
    {"FlatpakAppID", kString, Value::Kept}, {"IsHidden", kInt32, Value::Kept},
    {"OpenVR", kInt32, Value::Kept},        {"Devkit", kInt32, Value::Kept},
    {"DevkitOverrideAppID", kInt32, Value::Kept}, {"LastPlayTime", kInt32, Value::Kept},
    {"AllowDesktopConfig", kInt32, Value::OneWhenNew}, {"AllowOverlay", kInt32, Value::OneWhenNew},
    {"tags", kMap, Value::Kept},
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Accepts both titles, so an entry under the short one is found as well; adding the game then
// renames it to kTitle.
bool isGame(const KV& entry) {
  if (entry.type != kMap) return false;
  const std::string name = text(entry, "AppName");
  return name == kTitle || name == kShortTitle;
}

// The list's keys are the positions written as text, so they are set again after an entry is added
// or removed. Removing "1" from "0", "1", "2" leaves "0", "1".
void renumber(std::vector<KV>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].key = std::to_string(i);
}

// The per-user Steam folder: the first of this platform's places whose
// userdata is a folder, links resolved.
std::string defaultSteamFolder() {
  const char* home = std::getenv("HOME");
  // Without a home folder the result is empty, which targets reports as Steam not being found.
  if (!home || !*home) return {};
  for (const char* place : {".steam/steam", ".local/share/Steam"}) {
    const fs::path folder = fs::path(home) / place;
    std::error_code ec;
    if (!fs::is_directory(folder / "userdata", ec)) continue;
    // Resolving the link gives the real folder; if that fails, the path as found still serves.
    const fs::path canonical = fs::canonical(folder, ec);
    return (ec ? folder : canonical).string();
  }
  return {};
}

bool targets(const Options& o, std::vector<Target>& out, Result& r) {
  // A test file is used alone: neither the search for Steam nor the check that it is closed
  // applies to it.
  if (!o.testVdf.empty()) {
    out.push_back({o.testVdf, o.testGridFolder.empty() ? (fs::path(o.testVdf).parent_path() / "grid").string()
                                                       : o.testGridFolder});
    return true;
  }
  const std::string folder = o.steamFolder.empty() ? defaultSteamFolder() : o.steamFolder;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) {
    r.lines.push_back("Steam was not found (no ~/.steam/steam or ~/.local/share/Steam with a userdata folder). "
                      "Install Steam and sign in once.");
    r.message = "Steam not found";
    return false;
  }
  if (steamRunning()) {
    r.lines.push_back("Steam is running: it rewrites its shortcut list when it exits, so close Steam completely "
                      "(Steam menu -> Exit; on a Steam Deck: Desktop Mode, then exit Steam), then press again.");
    r.message = "Close Steam first";
    return false;
  }
  for (fs::directory_iterator it(fs::path(folder) / "userdata", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // An account's folder has a name made of digits only; "0" is passed over.
    const bool account = !name.empty() && name != "0" &&
                         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::error_code dirEc;
    if (!account || !fs::is_directory(it->path(), dirEc) || !fs::is_directory(it->path() / "config", dirEc)) continue;
    // The account needs its config folder, but neither the shortcut file nor the grid folder has
    // to exist yet.
    out.push_back({(it->path() / "config" / "shortcuts.vdf").string(), (it->path() / "config" / "grid").string()});
  }
  if (out.empty()) {
    r.lines.push_back("No Steam account found in " + folder + "\\userdata: start Steam once and sign in.");
    r.message = "No Steam account";
    return false;
  }
  return true;
}

// A target's shortcut file; one that cannot be read is said and skipped.
bool loadTarget(const Target& t, std::vector<KV>& entries, Result& r) {
  std::string error;
  if (loadVdf(t.vdf, entries, error)) return true;
  r.lines.push_back(error);
  return false;
}

void removeArt(const std::string& grid, std::uint32_t id, std::vector<std::string>& lines) {
  for (const ArtKind& k : kArtKinds)
    for (const char* ext : kArtExts) {
      const fs::path file = fs::path(grid) / (std::to_string(id) + k.suffix + ext);
      std::error_code ec;
      // remove returns true only when a file was there and is gone, so the 20 names tried for an
      // id add lines just for real removals.
      if (fs::remove(file, ec)) lines.push_back("  removed " + file.string());
    }
}

bool isKind(const std::string& s) {
  return std::any_of(std::begin(kArtKinds), std::end(kArtKinds), [&](const ArtKind& k) { return s == k.kind; });
}

// The player's pictures: the art folder's files named after a kind, then
// the chosen ones over them.
std::map<std::string, std::string> ownPictures(const Options& o, const std::string& artFolder, Result& r) {
  std::map<std::string, std::string> own;
  std::error_code ec;
  if (!artFolder.empty() && fs::is_directory(artFolder, ec)) {
    // Only the folder's top level is read. Pictures in subfolders come in through o.pictures, with
    // values such as "covers/x.png".
    for (fs::directory_iterator it(artFolder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileEc;
      if (!it->is_regular_file(fileEc)) continue;
      const std::string stem = util::asciiLower(it->path().stem().string()), ext = lowerExt(it->path().string());
      const bool picture = ext == ".png" || ext == ".jpg" || ext == ".jpeg";
      // The name without its extension must be the kind itself, so "Cover.png" is a cover. emplace
      // keeps the first one found: with cover.png and cover.jpg both there, the directory's order
      // decides.
      if (isKind(stem) && (picture || (stem == "icon" && ext == ".ico"))) own.emplace(stem, it->path().string());
    }
    if (!own.empty()) r.lines.push_back("your own pictures from " + artFolder + ": " + std::to_string(own.size()));
  }
  for (const auto& [kind, value] : o.pictures) {
    if (value.empty()) continue;
    // An absolute value replaces the art folder here, as joining paths does; a relative one is
    // looked up inside it.
    const std::string file = artFolder.empty() ? value : (fs::path(artFolder) / value).string();
    std::error_code fileEc;
    if (fs::is_regular_file(file, fileEc)) {
      // Assigned, not emplaced, so that a chosen picture replaces one found by its name.
      own[kind] = file;
      r.lines.push_back("  " + kind + ": chosen " + value);
    } else {
      r.lines.push_back("  " + kind + ": " + value + " is not there any more: the game's picture");
    }
  }
  return own;
}

// Every kind's picture for one account, its old files removed first; true
// when every copy and write succeeded.
bool writeArt(const std::string& base, const Art& art, const std::map<std::string, std::string>& own,
              std::vector<std::string>& lines) {
  bool all = true;
  for (const ArtKind& k : kArtKinds) {
    const std::string stem = base + k.suffix;
    for (const char* ext : kArtExts) {
      std::error_code ec;
      // All extensions are removed before the new file is written; otherwise an old .jpg could
      // remain beside a new .png for the same kind.
      fs::remove(stem + ext, ec);
    }
    const std::string kind = k.kind;
    if (const auto mine = own.find(kind); mine != own.end()) {
      std::vector<std::uint8_t> picture;
      // The copy is written only if the read succeeded, and it keeps the source's extension, on
      // which the icon path in addToSteam relies.
      const bool copied = readPicture(mine->second, picture) && writeArtFile(stem + lowerExt(mine->second), picture);
      all = all && copied;
      lines.push_back("  " + kind + ": your picture " + mine->second);
      continue;
    }
    // With neither an own picture nor composed artwork, the kind is left without a file.
    if (!art.ok) continue;
    const Img& img = kind == "cover" ? art.coverImg : kind == "banner" ? art.bannerImg : kind == "hero" ? art.heroImg
                   : kind == "logo"  ? art.logoImg : art.iconImg;
    bool written = false;
    // The icon prefers the .ico, then a PNG with the program's alpha, then an opaque PNG. The
    // choice between .ico and .png must match the name addToSteam stores in the entry.
    if (kind == "icon" && !art.ico.empty())
      written = writeArtFile(stem + ".ico", art.ico);
    else if (kind == "logo" || (kind == "icon" && art.iconFromProgram))
      written = writePngRgba(stem + ".png", img.width, img.height, img.pixels);
    else
      written = writeRgb(stem + ".png", img);
    all = all && written;
  }
  return all;
}

}  // namespace

// Looks through /proc for a process whose name is exactly "steam", so helpers with longer names do
// not count. Where /proc cannot be listed the answer is false.
bool steamRunning() {
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::ifstream comm(it->path() / "comm");
    std::string name;
    // A process may end between the listing and this read; getline then fails and the search goes
    // on.
    if (std::getline(comm, name) && name == "steam") return true;
  }
  return false;
}

Result addToSteam(const Options& o) {
  Result r;
  std::vector<Target> list;
  if (!targets(o, list, r)) return r;
  std::error_code ec;
  const fs::path exe = fs::absolute(o.exe, ec);
  // The quotes are part of the stored values, and the id is computed from the quoted path, so both
  // must be built the same way everywhere.
  const std::string program = quoted(exe.string()), startDir = quoted(exe.parent_path().string());
  const std::uint32_t id = shortcutId(program, kTitle);
  // Composed once, ahead of the loop, because all accounts get the same pictures. A failure here
  // does not stop the shortcut from being added.
  const Art art = composeArt(o.pcFolder, r.lines);
  const std::string artFolder = o.artFolder.empty() ? artDir(exe.string()) : o.artFolder;
  const std::map<std::string, std::string> own = ownPictures(o, artFolder, r);

  int done = 0;
  for (const Target& t : list) {
    std::vector<KV> entries;
    if (!loadTarget(t, entries, r)) continue;
    const auto found = std::find_if(entries.begin(), entries.end(), isGame);
    // An index, because emplace_back below may move the entries and leave the iterator dangling.
    // For a new entry it equals the old size, which is where the entry will land.
    std::size_t at = std::size_t(found - entries.begin());
    const bool isNew = found == entries.end();
    std::uint32_t oldId = id;
    // The old id must be taken before the fields are overwritten. If title and program are
    // unchanged, it stays equal to the new id and no pictures are removed later.
    if (!isNew && (text(*found, "AppName") != kTitle || text(*found, "Exe") != program))
      oldId = shortcutId(text(*found, "Exe"), text(*found, "AppName"));
    // The backup comes before any change; if it fails, the account is left as it was.
    if (!backup(t.vdf, r.lines)) continue;
    if (isNew) entries.emplace_back();

    KV& entry = entries[at];
    const auto mine = own.find("icon");
    // Names the file writeArt will create: the player's icon with its own extension, else
    // _icon.ico, else _icon.png. The path is stored before the picture is written.
    const std::string iconFile =
        (fs::path(t.grid) / (std::to_string(id) + (mine != own.end() ? "_icon" + lowerExt(mine->second)
                                                   : !art.ico.empty() ? std::string("_icon.ico")
                                                                      : std::string("_icon.png"))))
            .string();
    const bool hasIcon = mine != own.end() || art.ok;
    for (const FieldRule& f : kFields) {
      KV& node = field(entry, f.key, f.type);
      switch (f.value) {
        case Value::Id: node.i32 = std::int32_t(id); break;
        case Value::Title: node.str = kTitle; break;
        case Value::Program: node.str = program; break;
        case Value::StartDir: node.str = startDir; break;
        // An empty string when there will be no icon file, so the entry does not point at nothing.
        case Value::Icon: node.str = hasIcon ? iconFile : std::string(); break;
        case Value::Kept: break;
        case Value::OneWhenNew:
          // On an existing entry these switches may have been turned off by the player, so they
          // are set only on a new one.
          if (isNew) node.i32 = 1;
          break;
      }
    }
    renumber(entries);
    fs::create_directories(fs::path(t.vdf).parent_path(), ec);
    if (!saveVdf(t.vdf, entries)) {
      r.lines.push_back("cannot write " + t.vdf);
      continue;
    }
    r.lines.push_back(std::string(isNew ? "added " : "updated ") + quoted(kTitle) + " in " + t.vdf);
    if (art.ok || !own.empty()) {
      fs::create_directories(t.grid, ec);
      const std::string base = (fs::path(t.grid) / std::to_string(id)).string();
      // writeArt runs first and adds its own lines, so the summary follows them. A picture that
      // fails is reported, but the account still counts as done.
      r.lines.push_back(writeArt(base, art, own, r.lines) ? "  artwork: " + base + "*"
                                                          : "  artwork: could not write all of " + base + "*");
    }
    // Without this test the pictures just written would be removed again whenever the id had not
    // changed.
    if (oldId != id) removeArt(t.grid, oldId, r.lines);
    ++done;
  }
  r.ok = done > 0;
  r.message = r.ok ? "Added: start Steam" : "Failed";
  if (r.ok) r.lines.push_back("Done: start Steam; " + quoted(kTitle) + " is in your Library.");
  return r;
}

Result removeFromSteam(const Options& o) {
  Result r;
  std::vector<Target> list;
  if (!targets(o, list, r)) return r;
  int removed = 0;
  for (const Target& t : list) {
    std::vector<KV> entries;
    if (!loadTarget(t, entries, r)) continue;
    std::vector<std::uint32_t> ids;
    for (const KV& e : entries)
      if (isGame(e)) ids.push_back(shortcutId(text(e, "Exe"), text(e, "AppName")));
    // A list without the game is not backed up or rewritten.
    if (ids.empty() || !backup(t.vdf, r.lines)) continue;
    // Takes out every matching entry, whereas addToSteam updates only the first.
    entries.erase(std::remove_if(entries.begin(), entries.end(), isGame), entries.end());
    renumber(entries);
    if (!saveVdf(t.vdf, entries)) {
      r.lines.push_back("cannot write " + t.vdf);
      continue;
    }
    r.lines.push_back("removed " + quoted(kTitle) + " from " + t.vdf);
    // After the save, so that a failed write leaves the entries with their pictures.
    for (const std::uint32_t id : ids) removeArt(t.grid, id, r.lines);
    removed += int(ids.size());
  }
  r.ok = removed > 0;
  r.message = r.ok ? "Removed" : "Not in Steam";
  // Said only when nothing else was reported; after a failed load or write the lines already hold
  // the reason.
  if (!r.ok && r.lines.empty()) r.lines.push_back(quoted(kTitle) + " is not in Steam: nothing to remove.");
  return r;
}

}  // namespace vesk::steam

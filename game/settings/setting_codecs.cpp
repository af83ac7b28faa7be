#include "game/settings/setting_codecs.h"

#include <array>
#include <filesystem>

#include "util/leading_int.h"

namespace vesk::game {
namespace {

constexpr std::array<std::string_view, 6> kMixCatKey = {"humans", "creatures", "bosses",
                                                        "world",  "effects",   "hud"};
constexpr std::array<const char*, 4> kWhizzoKey = {"off", "frenzy", "overkill", "nightmare"};

struct WhizzoWord {
  std::string_view word;
  int level;
};
constexpr WhizzoWord kWhizzoWords[] = {{"arcade", 0},    {"off", 0}, {"0", 0},        {"hasty", 1},
                                       {"frenzy", 1},    {"1", 1},   {"overkill", 2}, {"2", 2},
                                       {"nightmare", 3}, {"3", 3}};

// Each song's music is the front end's sound cue that plays it: the PC
// edition's cue row of that music (rows 8 to 22 are its songs, named in the
// comments), or for the arcade's songs that the PC edition left out (its
// cue rows 15, 18 and 20, which play no track), 1000 plus the song's place
// among the board's song commands (0xA01000 up, in cue-row order from row 8).
constexpr MenuSong kMenuSongs[] = {
    {2, "title", 8},                    // MUSIC_ADV1
    {3, "Chapter 1", 9},                // MUSIC_STG1
    {4, "Chapter 2", 10},               // MUSIC_STG2
    {9, "Chapter 3", 16},               // MUSIC_STG3_2
    {12, "Chapter 4 / Main Menu", 22},  // MUSIC_STG4BOSS_3, the PC's menu song
    {6, "boss", 12},                    // MUSIC_BOSS1
    {10, "The Magician", 19},           // MUSIC_STG4BOSS
    {8, "ending", 14},                  // MUSIC_ENDING
    {11, "name entry", 21},             // MUSIC_NAMEENTRY
    {101, "Unused 1 (arcade)", 1007},   // 0xA01007, MUSIC_STG3
    {102, "Unused 2 (arcade)", 1010},   // 0xA0100A, MUSIC_STG4_2
    {103, "Unused 3 (arcade)", 1012},   // 0xA0100C, MUSIC_STG4BOSS_V2
};
constexpr int kMainMenuSong = 4;

constexpr int kFrameRates[] = {0, 24, 30, 57, 60, 75, 80, 90, 120, 144, 165, 240, 360, -1};

}  // namespace

int mixedModelsParse(std::string_view text) {
  int bits = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view piece = text.substr(0, comma);
    if (piece == "all") bits = 63;
    for (std::size_t i = 0; i < kMixCatKey.size(); ++i) {
      if (piece == kMixCatKey[i]) bits |= 1 << i;
    }
    if (comma == std::string_view::npos) return bits;
    text.remove_prefix(comma + 1);
  }
}

std::string mixedModelsKey(int bits) {
  std::string out;
  for (std::size_t i = 0; i < kMixCatKey.size(); ++i) {
    if (!(bits & (1 << i))) continue;
    if (!out.empty()) out += ',';
    out += kMixCatKey[i];
  }
  return out.empty() ? "none" : out;
}

int whizzoParse(std::string_view text) {
  for (const WhizzoWord& w : kWhizzoWords) {
    if (text == w.word) return w.level;
  }
  return -1;
}

const char* whizzoKey(int level) {
  return level >= 0 && level <= 3 ? kWhizzoKey[level] : kWhizzoKey[0];
}

const char* whizzoName(int level) {
  static constexpr const char* kNames[] = {"Off", "Frenzy", "Overkill", "Nightmare"};
  return level >= 0 && level <= 3 ? kNames[level] : kNames[0];
}

int parseFrameRate(std::string_view text) {
  if (text == "unlimited") return -1;
  if (text == "arcade") return 57;
  const int n = util::leadingInt(text).value_or(0);
  return n >= 10 && n <= 1000 ? n : 0;
}

std::span<const int> frameRates() { return kFrameRates; }

std::string frameRateName(int framerate) {
  if (framerate == 0) return "Display Refresh";
  if (framerate < 0) return "Unlimited";
  if (framerate == 57) return "Arcade (57.52)";
  return std::to_string(framerate) + " fps";
}

std::span<const MenuSong> menuSongs() { return kMenuSongs; }

const MenuSong& menuSongOf(int code) {
  for (const MenuSong& s : kMenuSongs) {
    if (s.code == code) return s;
  }
  return kMenuSongs[kMainMenuSong];
}

std::string fromBase(const std::string& path, const std::string& base) {
  namespace fs = std::filesystem;
  if (base.empty() || path.empty() || fs::path(path).has_root_directory()) return path;
  return (fs::path(base) / path).lexically_normal().string();
}

std::string toBase(const std::string& path, const std::string& base) {
  namespace fs = std::filesystem;
  if (base.empty() || path.empty()) return path;
  std::error_code ec;
  const std::string p = fs::weakly_canonical(path, ec).string();
  if (ec) return path;
  const std::string b = fs::weakly_canonical(base, ec).string();
  if (ec) return path;
  // Byte-exact: on a case-sensitive file system a folder that differs only
  // in case is another folder.
  if (p.size() > b.size() + 1 && p.compare(0, b.size(), b) == 0 &&
      (p[b.size()] == '/' || p[b.size()] == '\\'))
    return p.substr(b.size() + 1);
  return path;
}

}  // namespace vesk::game

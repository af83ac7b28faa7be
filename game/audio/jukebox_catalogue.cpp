// The jukebox's catalogue: the names of its sources, categories and loop
// modes, and the six lists made from the PC cue table, the CD music files
// and the table of arcade sound codes.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "game/audio/audio.h"
#include "game/audio/cue_map.h"
#include "game/audio/jukebox.h"
#include "game/audio/vantor_tracks.h"

namespace vesk::game {

namespace {

// The PC music cues, rows 8 to 22 of the cue table.
struct Song {
  // The cue's name, used only in the detail texts. A row is found by its position in kSongs and
  // never by this text.
  const char* cue;
  const char* title;
  // Becomes the item's loop flag, which decides whether update() gives the row a limited play time
  // outside "Loop one".
  bool loops;
};
constexpr int kFirstSong = 8;
// The position is the key: entry i stands for cue row 8 + i, so row 10 is entry 2, "Chapter 2".
// Inserting, removing or reordering an entry shifts the titles and loop flags of the rows behind
// it. The 15 entries end at row 22, just before kFirstCueRow.
constexpr Song kSongs[] = {
    {"MUSIC_ADV1", "Title and attract", true},
    {"MUSIC_STG1", "Chapter 1", true},
    {"MUSIC_STG2", "Chapter 2", true},
    {"MUSIC_OVER", "Game over", false},
    {"MUSIC_BOSS1", "Boss: Chariot, Hanged Man, Hermit", true},
    {"MUSIC_STGCLEAR", "Chapter clear", false},
    {"MUSIC_ENDING", "Ending and credits", true},
    {"MUSIC_STG3", "Chapter 3 (first cue; not on the PC)", true},
    {"MUSIC_STG3_2", "Chapter 3", true},
    {"MUSIC_STG4", "Chapter 4 (first cue)", true},
    {"MUSIC_STG4_2", "Chapter 4, second cue (not on the PC)", true},
    {"MUSIC_STG4BOSS", "Boss: Magician", true},
    {"MUSIC_STG4BOSS_V2", "Boss: Magician, second cue (not on the PC)", true},
    {"MUSIC_NAMEENTRY", "Name entry, High Scores", true},
    {"MUSIC_STG4BOSS_3", "Chapter 4, Menu", true},
};
constexpr int kSongCount = static_cast<int>(std::size(kSongs));

// Null for a row outside the songs, -1 included. build() relies on this both for a track that no
// cue row plays and to tell arcade music from effects and voices.
const Song* songOf(int row) {
  return row >= kFirstSong && row < kFirstSong + kSongCount ? &kSongs[row - kFirstSong] : nullptr;
}

// Display names of the PC edition's one-shot files.
const std::map<std::string, std::string>& cueNames() {
  // Built on the first call and shared afterwards. The keys are the bare names held in the cue
  // table, without the "O_" and ".RBH" that build() adds for the detail text. A name missing here
  // is shown as it stands.
  static const std::map<std::string, std::string> names = {
      {"BREAK5", "Break"},        {"WOODBR", "Wood breaking"}, {"WATER_", "Water"},
      {"SHOUT3", "Shout"},        {"GLASSW", "Glass"},         {"GLASS2", "Glass 2"},
      {"THUNDE", "Thunder"},      {"THUND2", "Thunder 2"},     {"ZISIN", "Earthquake"},
      {"FROG2", "Frog"},          {"SUICH2", "Switch"},        {"KEMON5", "Beast"},
      {"ENEMY1", "Enemy 1"},      {"ENE2_2", "Enemy 2"},       {"ENE7_2", "Enemy 7"},
      {"ENEB11", "Enemy B 11"},   {"ENEMB4", "Enemy B 4"},     {"ENEMB7", "Enemy B 7"},
      {"ENEMB9", "Enemy B 9"},    {"HEL1_2", "Help!"},         {"NO_F3", "No!"},
      {"OHNO", "Oh no!"},         {"KYAAA", "Scream"},         {"HELP2", "Help! 2"},
      {"NONONO", "No no no!"},    {"OHNO_2", "Oh no! 2"},      {"THAN_2", "Thank you"},
      {"AAAH", "Aaah!"},          {"HELP", "Help!"},           {"NO_2", "No! 2"},
      {"UAAH_2", "Uaah!"},        {"AOH2", "Aoh!"},            {"KILLM2", "Kill me"},
      {"LIFEUP", "Life up"},      {"START4", "Start"},         {"INU3", "Dog 1"},
      {"INU4", "Dog 2"},          {"INU5", "Dog 3"},           {"CARDOO", "Car door"},
      {"ELEV_2", "Elevator"},     {"ELEVA2", "Elevator 2"},    {"KAEN", "Flame"},
      {"TELEPH", "Telephone"},    {"BAKUH2", "Explosion"},     {"KIA_1P", "Player scream"},
      {"ST4BO1", "Chapter 4 boss"}, {"GUCYA3", "Squelch"},
  };
  return names;
}

// Both ends of the row range and of the code range are inclusive. The code range keeps other
// entries of the cue map out of the arcade lists and out of the "arcade" note on PC rows.
constexpr int kFirstCueRow = 23;
constexpr int kLastCueRow = 268;
constexpr std::uint32_t kFirstCode = 0xA01000;
constexpr std::uint32_t kLastCode = 0xA014FF;

enum CueKind { kNone = 0, kSample = 1, kStop = 2, kTrack = 3, kFile = 4, kCommand = 5 };

// Splits all rows that are not songs: rows 112 to 126 and 158 to 240 are voices, the rest effects,
// so 127 to 157 are effects. Both sources use it, which keeps a sound in the same category when
// the source changes.
bool isVoiceRow(int row) { return (row >= 112 && row <= 126) || (row >= 158 && row <= 240); }

// The cue row, none when it lies outside the loaded table.
const Audio::Cue* cueAt(const Audio& audio, int row) {
  return row >= 0 && static_cast<size_t>(row) < audio.cues.size() ? &audio.cues[static_cast<size_t>(row)] : nullptr;
}

// Only samples and files have a name of their own; a missing row or any other kind gives "Arcade
// only". A sample's number is the low 16 bits of its value, so 0x1000D is sample 13, "Reload". A
// file "VOC12" becomes "Voice 12".
std::string cueName(const Audio& audio, int row) {
  const Audio::Cue* c = cueAt(audio, row);
  if (c && c->kind == kSample) {
    const int sample = c->value & 0xFFFF;
    return sample == 13 ? "Reload" : "Sample " + std::to_string(sample);
  }
  if (c && c->kind == kFile) {
    if (c->name.compare(0, 3, "VOC") == 0) return "Voice " + c->name.substr(3);
    const auto& names = cueNames();
    const auto it = names.find(c->name);
    return it != names.end() ? it->second : c->name;
  }
  return "Arcade only";
}

std::string hexCode(std::uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(code));
  return text;
}

std::string twoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

const std::vector<std::pair<std::uint32_t, int>>& Jukebox::cueMap() {
  // Filled once, in the order of kCueMap. That order matters: build() takes the first code listed
  // for a row, so this shared list must not be sorted in place.
  static const std::vector<std::pair<std::uint32_t, int>> map = [] {
    std::vector<std::pair<std::uint32_t, int>> rows;
    for (const CueCode& c : kCueMap) rows.emplace_back(c.code, c.row);
    return rows;
  }();
  return map;
}

const char* Jukebox::modeName(int mode) {
  static constexpr const char* kNames[] = {"Play once", "Loop one", "Loop all", "Shuffle"};
  return mode >= 0 && mode < 4 ? kNames[mode] : "?";
}

const char* Jukebox::categoryName(int category) {
  static constexpr const char* kNames[] = {"Music", "Sound Effects", "Voices"};
  return category >= 0 && category < 3 ? kNames[category] : "?";
}

// Can be called again: the lists are emptied and refilled, while the cursor and whatever plays are
// kept. nowIndex is not adjusted here; nowItem() answers null once it lies past the end of the new
// list, and update() then halts.
void Jukebox::build(Audio& a, bool board) {
  audio = &a;
  hasBoard = board;
  for (auto& bySource : lists)
    for (auto& list : bySource) list.clear();

  // The arcade code of a PC cue row: the first effect code that names it.
  std::map<int, std::uint32_t> codeOfRow;
  // emplace leaves an existing key alone, so of two codes for the same row the one earlier in the
  // map stays.
  for (const auto& [code, row] : cueMap())
    if (code >= kFirstCode && code <= kLastCode) codeOfRow.emplace(row, code);

  // Tracks 2 to 12 get a row even without a file, and their detail then says so. Track 13 is
  // listed only when its file exists.
  for (int track = 2; track <= 13; ++track) {
    if (track == 13 && !a.hasMusicTrack(13)) break;
    // Stays -1 when no song row plays this track. If several do, the lowest row wins because the
    // search stops at the first.
    int cue = -1;
    for (int row = kFirstSong; row < kFirstSong + kSongCount; ++row) {
      const Audio::Cue* c = cueAt(a, row);
      if (c && c->kind == kTrack && c->value == track) {
        cue = row;
        break;
      }
    }
    const Song* song = songOf(cue);
    JukeboxItem item;
    // Track 13 has a fixed title whatever cue was found. Without a song the title is "?" and the
    // track counts as looping.
    item.name = track == 13 ? "Chapter 4 (patch 7's copy)" : song ? song->title : "?";
    item.label = "Track " + twoDigits(track);
    item.cue = cue;
    item.track = track;
    item.loops = song ? song->loops : true;
    if (a.hasMusicTrack(track)) {
      char text[160];
      // The temporary strings live until the call returns, so their c_str() pointers hold while
      // the text is formatted. Cue 9 adds ", cue 9 MUSIC_STG1"; without a song these three parts
      // are empty.
      std::snprintf(text, sizeof text, "Music\\Track%02d, Vantor disc %02d%s%s%s, %s", track, vantorOf(track),
                    song ? ", cue " : "", song ? std::to_string(cue).c_str() : "",
                    song ? (std::string(" ") + song->cue).c_str() : "", item.loops ? "loops" : "plays once");
      item.detail = text;
    } else {
      item.detail = "No file for Track" + twoDigits(track) + ": see README, the music files";
    }
    lists[kPc][kMusic].push_back(std::move(item));
  }

  for (int row = kFirstCueRow; row <= kLastCueRow; ++row) {
    const Audio::Cue* c = cueAt(a, row);
    // Rows of other kinds are skipped, so a position in the list is not a cue row. Use item.cue to
    // get back to the table.
    if (!c || (c->kind != kSample && c->kind != kFile)) continue;
    JukeboxItem item;
    item.cue = row;
    item.name = cueName(a, row);
    item.label = "Cue " + std::to_string(row);
    item.loops = a.cueLoops(row);
    item.length = a.cueLength(row);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", item.length);
    item.detail = (c->kind == kSample ? "GAMESNDS.RBH sample " + std::to_string(c->value & 0xFFFF)
                                      : "SOUND\\O_" + c->name + ".RBH") +
                  ", " + seconds + (item.loops ? ", loops" : "");
    if (const auto it = codeOfRow.find(row); it != codeOfRow.end()) item.detail += ", arcade " + hexCode(it->second);
    lists[kPc][isVoiceRow(row) ? kVoices : kEffects].push_back(std::move(item));
  }

  // A copy, sorted by code and then by row, so the arcade lists run in code order and the shared
  // map keeps its own.
  std::vector<std::pair<std::uint32_t, int>> codes = cueMap();
  std::sort(codes.begin(), codes.end());
  for (const auto& [code, row] : codes) {
    if (code < kFirstCode || code > kLastCode) continue;
    const Audio::Cue* c = cueAt(a, row);
    // A row outside the loaded table counts as kNone. It still gets an entry, since the arcade
    // board may have a sound for it, whereas stop and command rows are left out.
    const int kind = c ? c->kind : kNone;
    if (kind == kStop || kind == kCommand) continue;
    JukeboxItem item;
    item.code = code;
    // -1 marks a code without a PC sound; setSource() ignores such cues when it looks for the
    // matching row.
    item.cue = kind != kNone ? row : -1;
    item.label = hexCode(code);
    int list = kMusic;
    if (const Song* song = songOf(row)) {
      item.name = song->title;
      item.loops = song->loops;
      item.detail = "Sound command " + hexCode(code) + ", " + song->cue;
      // The track number lets setSource() find the same song in the PC list and lets start() read
      // the PC track's length.
      if (kind == kTrack) item.track = c->value;
      item.detail += kind == kTrack && c->value > 0 ? ", the PC's Track" + twoDigits(c->value) : ", not on the PC";
    } else {
      item.name = kind != kNone ? cueName(a, row) : "Arcade only";
      item.loops = a.cueLoops(row);
      item.detail = "Sound command " + hexCode(code) +
                    (kind != kNone ? ", the PC's cue " + std::to_string(row) : ", no PC sound");
      list = isVoiceRow(row) ? kVoices : kEffects;
    }
    // setArcadeLengths() starts from this text each time, so repeated calls do not pile up length
    // notes.
    item.baseDetail = item.detail;
    lists[kArcade][list].push_back(std::move(item));
  }

  // The new rows carry no times yet, so the lengths already held are applied again. This has to
  // follow the filling of the arcade lists.
  setArcadeLengths(lengths, measuring);

  // Must come before the count below, which depends on the source.
  if (!hasBoard) source = kPc;
  const int n = static_cast<int>(lists[source][category].size());
  // An empty list gives n = 0 and the range 0 to 0, so the cursor is 0 and never -1.
  cursor = std::clamp(cursor, 0, std::max(n - 1, 0));
}

}  // namespace vesk::game

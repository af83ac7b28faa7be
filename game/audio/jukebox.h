// The jukebox: the menus' music and sound test room. A catalogue of
// everything the game can sound, from two sources (the arcade sound board
// and the PC edition) in three categories (music, effects, voices), played
// one entry at a time through the audio object; the arcade codes' lengths,
// measured offline on the sound board and kept in cache files; and a
// self-test that plays the whole catalogue.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vesk::audio {
class SoundBoard;
}

namespace vesk::game {

class Audio;

// One catalogue row.
struct JukeboxItem {
  std::string name;    // the title in the list
  std::string label;   // "Track 05", "Cue 40" or "0xA01203"
  std::string detail;  // the info line
  int cue = -1;        // row of the PC cue table
  int track = -1;      // PC CD music track
  std::uint32_t code = 0;  // arcade sound code
  bool loops = false;
  double length = 0;  // seconds of one play; intro plus one loop for a looping arcade row
  double intro = 0;
  double loop = 0;
  std::string baseDetail;  // arcade rows: `detail` before a measured length was added
};

class Jukebox {
 public:
  static constexpr int kArcade = 0;
  static constexpr int kPc = 1;
  static constexpr int kMusic = 0;
  static constexpr int kEffects = 1;
  static constexpr int kVoices = 2;

  // One arcade sound code as measured on the board.
  struct ArcadeLength {
    bool measured = false;
    double total = 0;  // one play; intro plus loop; or the time listened to
    double intro = 0;
    double loop = 0;
    bool loops = false;  // repeats, or goes on without a repeat found
    // As the player reads it.
    std::string text() const;
  };
  using Lengths = std::map<std::uint32_t, ArcadeLength>;

  // Members are declared so that the default destructor frees the lengths,
  // the status, the lists and last the board-start function.
  Jukebox() = default;
  Jukebox(const Jukebox&) = delete;
  Jukebox& operator=(const Jukebox&) = delete;

  std::function<bool()> startBoard;  // starts the arcade sound board on demand
  int source = kPc;
  int category = kMusic;
  int cursor = 0;
  int mode = 2;  // 0 play once, 1 loop one, 2 loop all, 3 shuffle
  int musicVolume = 100;    // percent, arcade music
  int effectsVolume = 100;  // percent, arcade effects and voices
  Audio* audio = nullptr;
  bool hasBoard = false;
  std::vector<JukeboxItem> lists[2][3];  // [source][category]
  int nowIndex = -1;  // the playing row, -1 when nothing plays
  int nowCategory = 0;
  int nowSource = 0;
  double elapsed = 0;
  double silentFor = 0;
  double startDelay = 0;
  std::uint32_t pendingCode = 0;  // waits for startDelay before it is sent
  double pcLength = 0;  // the PC track of the playing arcade music, 0 for none
  std::uint32_t rng = 0x2468ACE1;
  std::string status;  // why nothing plays
  std::uint64_t boardStart = 0;
  double seekTarget = -1;
  Lengths lengths;
  bool measuring = false;
  // The wall clock in nanoseconds that bounds a seek's work in a frame;
  // empty: the steady clock.
  std::function<std::uint64_t()> clock;

  // The arcade codes with their PC cue rows, in code order.
  static const std::vector<std::pair<std::uint32_t, int>>& cueMap();
  static const char* modeName(int mode);
  static const char* categoryName(int category);
  // (Re)makes the six lists from the audio object's PC cue table, its music
  // files and the arcade code table, with the stored lengths applied.
  void build(Audio& audio, bool hasBoard);
  // Takes a map of measured lengths and writes them into the arcade rows.
  void setArcadeLengths(const Lengths& map, bool measuring);

  // Playback. The playing row is lists[nowSource][nowCategory][nowIndex],
  // whatever list is shown.
  void select(int row);
  // The playing row; none when nothing plays or a rebuild took it away.
  const JukeboxItem* nowItem() const;
  void play(int row);
  void stop();
  // Starts the row recorded as playing.
  void start(const JukeboxItem& item);
  // The volumes again on a playing arcade row.
  void volumesChanged();
  void step(int delta);
  void setCategory(int category);
  // Shows another source with the same music or sound chosen; stops playback.
  void setSource(int source);
  void seek(double fraction);
  double length() const;
  double position() const;
  // Thousandths played, -1 without a length.
  int progress() const;
  std::string timeText() const;
  std::string nowText() const;
  // Advances playback by `dt` seconds: sends a pending code, runs a seek,
  // and moves on by the loop mode when the row ends.
  void update(double dt);
  void ended();

  // The codes of a code table to measure, with their music flag: music
  // first, then the rest, each ascending and once.
  static std::vector<std::pair<std::uint32_t, bool>> arcadeCodes(
      const std::vector<std::pair<std::uint32_t, int>>& table = cueMap());
  // Measures one code on a loaded board, faster than real time. `diag`
  // receives a line on a found repeat (or the closest candidates when
  // VESK_JUKEBOX_DIAG is set and none was found).
  static ArcadeLength measureArcade(audio::SoundBoard& board, std::uint32_t code, bool music,
                                    std::string* diag = nullptr);

  // The cache files of measured lengths: four parts, each written by a
  // worker process and keyed to the ROM images and the chip variant.
  static std::string romKey(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>& samples);
  static std::string lengthsFile(const std::string& folder, int part);
  static Lengths readArcadeLengths(const std::string& path, std::string* key = nullptr, bool* complete = nullptr);
  // Measures what the file of `part` lacks; the codes measured, 0 when the
  // file was complete already, -1 on failure.
  using Progress = std::function<void(std::uint32_t, const ArcadeLength&, const std::string&)>;
  static int measureArcadeFile(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>& samples,
                               const std::string& path, int part, int parts, const Progress& progress);
  // The four files merged. Given a key (without the part suffix), files of
  // another key are left out.
  static Lengths readArcadeLengthsAll(const std::string& folder, bool* complete = nullptr,
                                      const std::string* key = nullptr);

  // Plays every entry offline through the audio object's mix, 1/60 s a
  // frame, and checks it; writes "jukebox_test.txt" and WAV files of what
  // was heard into `outDir`. The number of failures.
  static int test(Audio& audio, bool hasBoard, const std::function<bool()>& startBoard, const std::string& outDir,
                  const std::string& lengthsDir);

 private:
  std::uint64_t nowNs() const;
  float gainOf(int list) const;
  void silenceAll();
  // Stops what plays and forgets it.
  void halt();
  // The play place, past a looping row's length folded into its loop.
  double foldedPosition(const JukeboxItem& item) const;
  bool placeAndLength(double& place, double& total) const;
};

}  // namespace vesk::game

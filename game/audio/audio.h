// The game's one audio object: an SDL output stream of stereo floats at
// 44100 Hz, filled by a mixer of sixteen sample voices, eight fade-out
// voices and the emulated arcade sound board, with a WAV capture of what it
// plays. The board is rendered inside the output callback, or ahead of it on
// a thread of its own into a ring (board_ring.h).
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio/sound_board.h"
#include "game/audio/board_ring.h"

namespace vesk::game {

class Music;

class Audio {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kSampleVoices = 16;
  static constexpr int kVoices = 24;  // 16 to 23 are the fade-out voices

  // One record of the PC edition's sample table, as the bank file holds it.
  struct SampleInfo {
    std::uint16_t kind;
    std::uint16_t volume;  // 0 to 255
    std::uint32_t length;  // samples (bytes)
    std::uint32_t rate;    // Hz; 0 is 11025
    std::uint32_t unused12;
    std::uint32_t present;  // 1: the bytes are in the bank
    std::uint32_t unused20;
    std::uint32_t offset;     // of the first byte in the bank's sample data
    std::uint32_t loopStart;  // not 0: the sample loops
    std::uint8_t unused32[7];
    std::uint8_t flags;  // bit 0: the sample loops
  };
  static_assert(sizeof(SampleInfo) == 40);

  // One row of the PC edition's cue table.
  struct Cue {
    int kind = 0;  // 1 plays the sample `value`, 4 the file `name` with slot `value`
    std::string name;
    int value = 0;
  };

  // One voice: unsigned 8-bit mono samples, 128 silence, not owned.
  struct Voice {
    const std::uint8_t* data = nullptr;  // none: the voice is free
    std::uint32_t length = 0;
    std::uint32_t loopStart = 0;
    bool loops = false;
    double position = 0;
    double step = 0;  // source samples per output frame
    float volume = 1.0f;
    int sample = -1;
    bool paused = false;
    bool silent = false;  // runs on with gain 0
    float level = 0;      // the click-free envelope, 0 to 1
    bool fading = false;  // a fade-out voice on its way out
    bool extra = false;   // mixed through the extra sounds' own limit
  };

  Audio();
  virtual ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the output (or, without a device, what the offline runs ask for
  // through the environment). False only when the output cannot be opened.
  virtual bool init(const std::string& pcDir, bool openDevice, std::string& err);
  // The PC files folder of the last init.
  const std::string& pcDir() const { return pcDir_; }
  virtual void shutdown();
  static void callback(void* self, SDL_AudioStream* stream, int additionalBytes, int totalBytes);
  // Mixes `frames` stereo frames into `out`.
  void mix(float* out, int frames);

  // Starts a sample of the table from the bank (data none) or from `data`;
  // true when it started with a length and a volume.
  bool play(int sample, const std::uint8_t* data, std::uint32_t size);
  void stopSample(int sample);
  void stopAll();
  // True when a sample voice plays the sample of a cue row of kind 1 or 4.
  bool cueSounding(int row);
  void pause(bool on);
  void silence();
  // The mixer's lock, for a caller that makes several changes that the
  // output must see at once.
  std::recursive_mutex& mixerLock() { return mixer_; }

  virtual bool openWav(const std::string& path, std::string& err);
  // Writes the header and closes; logs "cannot write " + path when any write
  // of the capture failed.
  void closeWav();
  // Whether the output is written to a WAV file.
  bool capturing() const { return wav_ != nullptr; }
  // One game frame's worth of the capture.
  void renderFrame();
  bool musicAvailable() const { return true; }

  // A sound command of the game: to the board when it plays, else to its
  // PC cue row; Spanish voices always come from the PC files. With the
  // music off the board is sent no song.
  virtual void cue(std::uint32_t code);
  // A sound command the player asked for by its row (the jukebox's): as
  // `cue`, but a song reaches the board with the music off too.
  void cueAsked(std::uint32_t code);
  // One of the board's song commands: those of the PC cue rows 8 to 22.
  static bool isBoardSong(std::uint32_t code);
  // The board's own stop of its song, as the game's name entry and attract
  // send it; the board's other sounds go on.
  static constexpr std::uint32_t kSongStop = 0xA00002;
  // The music switch. The board plays its songs and its sounds through one
  // output, so turning the music off sends the board the stop of its song
  // (its sounds go on), and turning it on sends it again the song that
  // would still be playing: not one the game stopped since, nor a piece
  // played once.
  void setMusicOn(bool on);
  // Plays one row of the PC cue table.
  void pcCue(int row);
  // The code's PC cue row, -1 when it has none.
  int pcCueOf(std::uint32_t code) const;
  // The code's row plays a track or stops the music.
  bool isMusicCode(std::uint32_t code) const;
  // The code's row plays a numbered track.
  bool isMusicStart(std::uint32_t code) const;
  // The row plays a voice line that the Spanish edition dubbed.
  bool isVoiceCue(int row) const;
  // One of the one-shot voice files that the Spanish edition dubbed.
  static bool isDubbedFile(const std::string& name);
  std::string describe(int row) const;

  // The PC edition's sound data. Each reader says why it failed in `err`
  // and leaves the data it would replace as it was.
  bool loadCueTable(const std::string& path, std::string& err);
  bool loadBank(const std::string& path, std::string& err);
  // The Spanish edition's folder for the dubbed voices; empty for none.
  virtual void setVoiceDir(const std::string& dir);
  const std::string& voiceDir() const { return voiceDir_; }
  // The samples of "SOUND/O_" + name + ".RBH", read once and kept; none when
  // the file cannot be read (which is then not tried again).
  const std::vector<std::uint8_t>* loadOneShot(const std::string& name);
  // Seconds a row of kind 1 or 4 plays; 0 for other rows.
  double cueLength(int row);
  bool cueLoops(int row) const;

  // CD music tracks, found once per PC folder as files named Track02.ogg or
  // with the track number last in the name.
  struct TrackFile {
    std::string path;
    std::string label;  // where it was found
    int rank = 0;       // lower is better
  };
  void indexTracks();
  const std::map<int, TrackFile>& tracks() const { return tracks_; }
  // Plays track n as the music; a track that cannot play leaves the music
  // that plays.
  void playTrack(int n, bool loop);
  // Plays track n as the player's own choice (the jukebox's rows): heard
  // with the music off too. False when no file plays.
  bool playMusicTrack(int n, bool loop);
  void stopMusic();
  bool musicPlaying();
  bool hasMusicTrack(int n);
  // False (and zeros) without music.
  bool musicTime(double& position, double& length, int& loops);
  void seekMusic(double seconds);
  // Seconds of track n, 0 without a file; kept for the process.
  double trackLength(int n);

  // The extra modes' and the typing mode's own sounds: folder/name.wav, or
  // a substitute cut from a PC cue row, shortened (length factor), re-pitched
  // (rate factor) and re-levelled; with a peak above 0 converted to the
  // current source's 8-bit rate and normalised. True when a voice started.
  bool playExtra(const std::string& folder, const std::string& name, int row, float rate, float length,
                 float volume, float peak);
  // "file" or "stand-in" for a prepared extra sound, else empty.
  std::string extraSource(const std::string& name) const;
  // Prints every PC cue's length, loudness and pitch, loudest first.
  void reportCues(float gain);

  // What was played: counts per PC row and per arcade code, the arcade
  // codes said to have no PC cue, and the rows that failed to play.
  std::map<int, std::uint64_t> rowCounts;
  std::map<std::uint32_t, std::uint64_t> codeCounts;
  std::set<std::uint32_t> codesWithoutCue;
  std::set<int> failedRows;

  // The arcade sound board.
  virtual bool startBoard(const std::vector<std::uint8_t>& program,
                          const std::vector<std::uint8_t>& samples, std::string& err);
  void resetBoard();
  virtual void stopBoard();
  // Queues a command for the board thread; false when there is none.
  bool boardCommand(std::uint32_t code);
  // Hands a command to the board: its thread's queue, else the board.
  virtual void boardSend(std::uint32_t code);
  // Frames of board output delivered to the output.
  std::uint64_t boardSamples();
  // Runs the board `frames` frames ahead silently (a seek).
  void boardSkip(int frames);
  // Starts the ring: a board thread when an ahead time is set or in the ring
  // test (the consumer waits for exactly what it asks), and the fake device.
  // `init` calls it; a tool mode without a device may call it itself.
  void startRing(bool ringTest, bool fakeDevice);
  // The ring's clocks as they are now.
  struct RingState {
    bool threaded;
    int ahead;
    std::uint64_t produced, consumed, fill, underruns;
  };
  RingState ringState();

  // Set by the owner.
  std::function<void(const std::string&)> log;
  std::uint64_t traceFrame = 0;
  bool traceSound = false;
  bool reloadVoice = true;
  std::string packageDir;
  int musicNumbering = 0;  // 0 automatic, 1 the PC CD's numbers, 2 the Vantor disc's
  std::atomic<float> sfxGain{0.8f};
  std::atomic<float> musicGain{0.6f};
  std::atomic<bool> musicOn{true};
  std::atomic<bool> fastForward{false};  // new non-looping sounds play silent
  double wavFps = 60.0;
  std::atomic<float> boardGain{-1.0f};  // 0 or more replaces the effects-based gain

  // The PC sound data; voices point into it.
  std::vector<Cue> cues;
  std::vector<SampleInfo> samples;
  std::vector<std::uint8_t> bank;

  std::atomic<bool> boardOn{false};
  std::atomic<float> boardPeak{0.0f};  // of the last mixed block, before the gain

  // Read by tests and the jukebox: a copy of the voices under the lock.
  std::array<Voice, kVoices> voicesNow();

 protected:
  void say(const std::string& line) const {
    if (log) log(line);
  }

 private:
  void cut(Voice& voice);
  void mixVoice(Voice& v, float* out, int frames);
  void mixBoard(float* out, int frames);
  void mixMusic(float* out, int frames);
  // Reads and opens track n (indexing first when needed); none when it has
  // no file or the file does not decode, which is logged.
  std::unique_ptr<Music> openTrack(int n, bool loop);
  // Makes `music` (none: nothing changes) the music that plays.
  void startMusic(std::unique_ptr<Music> music, bool asked);
  void writeWav(const float* frames, int count);
  void takeBoard(float* out, int frames);
  // Where `cue` and `cueAsked` send a command; `asked` lets a song through
  // with the music off.
  void route(std::uint32_t code, bool asked);
  // A board song that the board plays once (the PC's tracks that do not
  // loop), which Music On does not send again.
  bool isOnceSong(std::uint32_t code) const;
  // Logs "sound: the board's song 0x... " and what became of it.
  void sayBoardSong(const char* what) const;
  void boardLoop();
  void fakeDeviceLoop();
  void stopThreads();

  void loadSpanishSample();
  const SampleInfo* slotOf(const Cue& row) const;
  // Frees at once every voice whose data lies in `bytes`.
  void dropVoicesIn(const std::vector<std::uint8_t>& bytes);
  void trace(const char* format, ...) const;

  std::string pcDir_;
  std::string voiceDir_;
  std::map<std::string, std::vector<std::uint8_t>> oneShots_;
  std::map<std::uint32_t, int> codeToCue_;
  std::map<int, TrackFile> tracks_;
  struct Extra {
    std::vector<std::uint8_t> data;  // unsigned 8-bit mono
    int sample = -1;                 // its record, -1 when nothing could be prepared
    bool fromFile = false;
  };
  std::map<std::string, Extra> extras_;
  bool extraPlaying_ = false;
  std::vector<float> extraMix_;
  bool indexed_ = false;
  std::set<int> tracksLogged_;

  std::recursive_mutex mixer_;
  std::array<Voice, kVoices> voices_{};
  std::unique_ptr<Music> music_;
  std::atomic<bool> musicPaused_{false};

  SDL_AudioStream* stream_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool sdlAudio_ = false;  // init started SDL's audio; shutdown ends it

  // Output statistics, nanoseconds on SDL's clock or counts.
  std::uint64_t bufferNs_ = 0;
  std::uint64_t lastCallNs_ = 0;
  std::uint64_t worstGapNs_ = 0;
  std::uint64_t lastStatsNs_ = 0;
  std::uint64_t lateSinceLine_ = 0;
  std::uint64_t worstCallNs_ = 0;
  std::uint64_t worstWaitNs_ = 0;
  std::uint64_t overHalf_ = 0;
  std::atomic<std::uint64_t> lastWaitNs_{0};
  std::atomic<std::uint64_t> lateTotal_{0};

  std::vector<float> scratch_;

  // The WAV capture. With a device open the callback keeps the blocks it
  // played (under the mixer lock) and renderFrame writes them out, so the
  // file holds what was heard.
  std::FILE* wav_ = nullptr;
  std::string wavPath_;
  bool wavFailed_ = false;
  std::uint32_t wavFrames_ = 0;
  double wavCarry_ = 0;
  std::vector<float> heard_;
  std::vector<float> heardOut_;

  // The board. Lock order: mixer, board, ring.
  std::unique_ptr<audio::SoundBoard> board_;
  std::atomic<bool> boardPaused_{false};
  bool boardLoaded_ = false;  // under ringMutex_
  // The song the board plays or would play with the music on: its last
  // song command since its reset, 0 none or when the game stopped it; main
  // thread.
  std::uint32_t boardSong_ = 0;
  std::vector<float> boardMix_;
  std::mutex boardMutex_;
  std::mutex ringMutex_;
  std::condition_variable workCv_;  // the board thread waits on it
  std::condition_variable dataCv_;  // the ring test's consumer waits on it
  BoardRing ring_;
  bool threaded_ = false;
  bool ringTest_ = false;
  int demand_ = 0;
  std::atomic<bool> running_{false};
  std::thread boardThread_;
  std::thread fakeThread_;
  std::uint64_t fakeEndNs_ = 0;
  std::string fakeSeconds_;
};

}  // namespace vesk::game

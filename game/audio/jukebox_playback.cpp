// The jukebox's playback: choosing rows, playing one entry at a time on the
// arcade sound board, the PC sample voices or the CD music stream, seeking,
// moving on by the loop mode, and the texts of what plays.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/audio/audio.h"
#include "game/audio/jukebox.h"
#include "game/audio/jukebox_text.h"

namespace vesk::game {

namespace {

constexpr double kStartDelay = 0.25;  // lets the board settle after its reset
constexpr double kRate = Audio::kRate;
constexpr float kQuiet = 0.0001f;
constexpr double kSilentEnd = 1.5;
constexpr double kShortest = 1.0;  // of play before silence ends a row
// Serves twice: a seek target up to 0.05 s is just a restart, and a PC cue is not judged to have
// stopped before it has run this long.
constexpr double kNoSeek = 0.05;
// Just under 25 ms of real time for each update() while a seek skips ahead, so that a long seek is
// spread over several frames.
constexpr std::uint64_t kSeekBudgetNs = 24'999'999;
constexpr int kSkipMost = 4410;  // frames a boardSkip call
// Seconds that a looping arcade row plays when neither a measured loop nor a PC track length is
// known. kEffectPlay is also the least time for looping effects and voices.
constexpr double kMusicPlay = 240, kEffectPlay = 4;

const char kBoardFailed[] = "The arcade sound board could not start (the sound ROMs: see the log)";

// With five rows, 9 becomes 4 and -2 becomes 0. An empty list gives 0, so callers must still check
// for emptiness before indexing.
int clampRow(int row, size_t n) { return std::clamp(row, 0, std::max(static_cast<int>(n) - 1, 0)); }

}  // namespace

// The clock callback, when set, replaces the steady clock. Only differences between two readings
// are used.
std::uint64_t Jukebox::nowNs() const {
  if (clock) return clock();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Volumes are percentages, so 50 gives 0.5. Effects and voices share one volume.
float Jukebox::gainOf(int list) const {
  return static_cast<float>((list == kMusic ? musicVolume : effectsVolume) / 100.0);
}

void Jukebox::silenceAll() {
  audio->stopMusic();
  audio->stopAll();
  if (audio->boardOn) audio->resetBoard();
}

// Does no harm when nothing plays. The status text is kept, so a failure message stays in
// nowText() until the next play() clears it.
void Jukebox::halt() {
  if (!audio) return;
  if (nowIndex >= 0) silenceAll();
  audio->boardGain = -1.0f;
  nowIndex = -1;
  pendingCode = 0;
  seekTarget = -1;
  elapsed = 0;
}

void Jukebox::select(int row) { cursor = clampRow(row, lists[source][category].size()); }

// What plays is held in nowSource, nowCategory and nowIndex, apart from the list being browsed, so
// changing category does not change this answer. The bounds check covers a list that a rebuild
// made shorter.
const JukeboxItem* Jukebox::nowItem() const {
  if (nowIndex < 0) return nullptr;
  const auto& list = lists[nowSource][nowCategory];
  return static_cast<size_t>(nowIndex) < list.size() ? &list[static_cast<size_t>(nowIndex)] : nullptr;
}

void Jukebox::play(int row) {
  if (!audio) return;
  auto& list = lists[source][category];
  cursor = clampRow(row, list.size());
  if (list.empty()) return;
  if (nowIndex >= 0) silenceAll();
  // Needed here because start() sets the gain only for arcade rows; a PC row played after an
  // arcade one would otherwise leave the old gain in place.
  audio->boardGain = -1.0f;
  pendingCode = 0;
  seekTarget = -1;
  elapsed = 0;
  status.clear();
  // The now fields must be set before start(), which reads the source and category from them and
  // sets nowIndex back to -1 when the row cannot play.
  nowIndex = cursor;
  nowCategory = category;
  nowSource = source;
  start(list[static_cast<size_t>(cursor)]);
}

void Jukebox::stop() { halt(); }

void Jukebox::start(const JukeboxItem& item) {
  if (!audio) return;
  pendingCode = 0;
  elapsed = 0;
  silentFor = 0;
  seekTarget = -1;
  audio->stopMusic();
  audio->stopAll();
  if (nowSource != kPc) {
    // The callback runs only while the board is off. One that is not set counts as a failure to
    // start.
    if (!audio->boardOn && !(startBoard && startBoard())) {
      nowIndex = -1;
      status = kBoardFailed;
      return;
    }
    // Fallback play time for a looping song without a measured loop; update() uses it when it is
    // over one second.
    pcLength = nowCategory == kMusic && item.track >= 1 ? audio->trackLength(item.track) : 0;
    audio->resetBoard();
    audio->boardGain = gainOf(nowCategory);
    // The code is not sent yet. update() counts the delay down and then sends it, and 0 means that
    // nothing is waiting.
    pendingCode = item.code;
    startDelay = kStartDelay;
    return;
  }
  if (audio->boardOn) audio->resetBoard();
  if (item.track < 1) {
    audio->pcCue(item.cue);
  } else if (!audio->playMusicTrack(item.track, mode == 1)) {
    nowIndex = -1;
    status = "No music file for " + item.label + " (see README: the music files)";
  }
}

void Jukebox::volumesChanged() {
  // Left alone during a seek, when the gain is 0 to mute the skipped part. update() reads the
  // volumes anew when the seek lands.
  if (audio && nowItem() && nowSource == kArcade && seekTarget < 0) audio->boardGain = gainOf(nowCategory);
}

void Jukebox::step(int delta) {
  const int n = static_cast<int>(lists[source][category].size());
  if (n == 0) return;
  // Adding n makes a step back wrap: with five rows, cursor 0 and delta -1 give 4. A larger
  // negative step can leave a negative remainder, which clampRow turns into 0.
  cursor = clampRow((delta + n + cursor) % n, static_cast<size_t>(n));
  if (nowIndex >= 0) play(cursor);
}

void Jukebox::setCategory(int k) {
  if (k == category) return;
  // Wraps at both ends: -1 becomes 2 and 3 becomes 0. Unlike setSource(), this does not stop what
  // plays.
  category = (k + 3) % 3;
  cursor = 0;
}

// Stops playback, then puts the cursor on the same sound in the other source: music is matched by
// track number, the rest by cue row. The first match wins, and without one the cursor goes to 0.
void Jukebox::setSource(int s) {
  if (s == source || (s == kArcade && !hasBoard)) return;
  halt();
  const auto& old = lists[source][category];
  const bool inside = cursor >= 0 && static_cast<size_t>(cursor) < old.size();
  const int cue = inside ? old[static_cast<size_t>(cursor)].cue : -1;
  const int track = inside ? old[static_cast<size_t>(cursor)].track : -1;
  source = s;
  const auto& list = lists[source][category];
  int at = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if ((category == kMusic && track > 0 && list[i].track == track) ||
        (category != kMusic && cue >= 0 && list[i].cue == cue)) {
      at = static_cast<int>(i);
      break;
    }
  cursor = list.empty() ? 0 : std::min(at, static_cast<int>(list.size()) - 1);
}

void Jukebox::seek(double fraction) {
  if (!audio) return;
  const JukeboxItem* item = nowItem();
  if (!item) return;
  const double part = std::clamp(fraction, 0.0, 1.0);
  if (nowSource == kPc) {
    double position = 0, streamLength = 0;
    int loops = 0;
    if (item->track > 0 && audio->musicTime(position, streamLength, loops) && streamLength > 0)
      audio->seekMusic(part * streamLength);
    return;
  }
  // A row without a known length cannot turn a fraction into a time.
  if (item->length <= 0) return;
  const double target = part * item->length;
  // The board only runs forwards, so a seek restarts the row and lets update() skip to the target.
  // start() resets the target and the gain, so both are set after it, and only if the row did
  // start.
  start(*item);
  if (target > kNoSeek && nowIndex >= 0) {
    seekTarget = target;
    audio->boardGain = 0.0f;  // the skipped part is not heard
  }
}

double Jukebox::length() const {
  const JukeboxItem* item = nowItem();
  if (!audio || !item) return 0;
  if (nowSource == kPc && item->track > 0) {
    double position = 0, streamLength = 0;
    int loops = 0;
    return audio->musicTime(position, streamLength, loops) ? streamLength : 0;
  }
  return item->length;
}

// Maps time past the first round back into the loop. With intro 5, loop 20 and length 25, 52 s
// gives fmod(47, 20) + 5 = 12 s. During a seek the target is shown instead of the time reached.
double Jukebox::foldedPosition(const JukeboxItem& item) const {
  const double p = seekTarget >= 0 ? seekTarget : elapsed;
  if (nowSource != kPc && item.loop > 0 && item.length > 0 && p > item.length)
    return std::fmod(p - item.intro, item.loop) + item.intro;
  return p;
}

double Jukebox::position() const {
  const JukeboxItem* item = nowItem();
  return item ? foldedPosition(*item) : 0;
}

bool Jukebox::placeAndLength(double& p, double& total) const {
  const JukeboxItem* item = nowItem();
  if (!audio || !item) return false;
  if (nowSource == kPc && item->track > 0) {
    int loops = 0;
    if (!audio->musicTime(p, total, loops)) p = total = 0;
  } else {
    p = foldedPosition(*item);
    total = item->length;
  }
  return true;
}

// Thousandths of the length, or -1 when there is no length to measure against. A looping PC cue is
// folded: 4 s into a 1.5 s sound is 1 s, which gives 666.
int Jukebox::progress() const {
  double p = 0, total = 0;
  if (!placeAndLength(p, total) || total <= 0) return -1;
  const JukeboxItem* item = nowItem();
  if (nowSource == kPc && item->track < 1 && item->loops) p = std::fmod(p, total);
  return std::clamp(static_cast<int>(p / total * 1000), 0, 1000);
}

std::string Jukebox::timeText() const {
  double p = 0, total = 0;
  if (!placeAndLength(p, total)) return "";
  if (total >= 1) return minutesSeconds(p) + " / " + minutesSeconds(total);
  if (total <= 0) return minutesSeconds(p);
  char text[64];
  std::snprintf(text, sizeof text, "%.1f / %.1f s", std::min(total, p), total);
  return text;
}

std::string Jukebox::nowText() const {
  const JukeboxItem* item = nowItem();
  if (!item) return status.empty() ? "Stopped" : status;
  // Seeking is tested first because a seek also restarts the row and so has a pending code of its
  // own.
  std::string text = seekTarget >= 0 ? "Seeking: " : pendingCode != 0 ? "Starting: " : "Playing: ";
  text += item->name + " (" + item->label + ")";
  if (nowSource != kPc && item->loop > 0) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", item->loop);
    text += ", loops " + (item->loop >= 10 ? minutesSeconds(item->loop + 0.5) : std::string(seconds));
  }
  return text;
}

void Jukebox::update(double dt) {
  if (!audio || nowIndex < 0) return;
  const JukeboxItem* item = nowItem();
  if (!item) {  // a rebuild took the row away
    halt();
    return;
  }
  if (pendingCode != 0) {
    startDelay -= dt;
    if (startDelay > 0) return;
    audio->cueAsked(pendingCode);
    pendingCode = 0;
    elapsed = 0;
    // Taken right after the code is sent, so that the elapsed time counts from the sound and not
    // from the reset.
    boardStart = audio->boardSamples();
    return;
  }
  const bool arcade = nowSource != kPc;
  // Arcade time comes from the board's sample count, not from dt, so samples skipped by a seek
  // count as played.
  const auto boardClock = [this] { return static_cast<double>(audio->boardSamples() - boardStart) / kRate; };
  elapsed = arcade ? boardClock() : elapsed + dt;

  if (arcade && seekTarget >= 0) {
    const std::uint64_t begun = nowNs();
    while (elapsed < seekTarget && nowNs() - begun <= kSeekBudgetNs) {
      // The added frame guarantees progress when the rest is under one frame and truncates to 0.
      // With 100 frames left it skips 101; far from the target it skips the full 4410.
      audio->boardSkip(std::min(static_cast<int>((seekTarget - elapsed) * kRate), kSkipMost - 1) + 1);
      elapsed = boardClock();
    }
    if (elapsed < seekTarget) return;  // the next frame goes on
    seekTarget = -1;
    silentFor = 0;
    audio->boardGain = gainOf(nowCategory);
    return;
  }

  bool ends = false;
  if (!arcade && item->track < 1) {
    const bool stopped = elapsed > kNoSeek && !audio->cueSounding(item->cue);
    // A one-shot, or any cue in "Loop one", ends when it stops sounding. Otherwise a looping cue
    // also ends after two rounds but at least 4 s: a 1.5 s sound gets 4 s, a 3 s sound gets 6 s.
    ends = !item->loops || mode == 1 ? stopped
                                     : stopped || elapsed >= std::max(2 * item->length, kEffectPlay);
  } else if (!arcade) {
    ends = !audio->musicPlaying();
  } else {
    if (audio->boardPeak < kQuiet) {
      silentFor += dt;
      // A row ends after more than 1.5 s of unbroken silence, and not within its first second. One
      // loud update sets the count back to zero.
      ends = elapsed > kShortest && silentFor > kSilentEnd;
    } else {
      silentFor = 0;
    }
    // In "Loop one" the board repeats the sound by itself.
    if (!ends && mode != 1 && item->loops) {
      const bool music = nowCategory == kMusic;
      // With a measured loop a song plays its intro and one round. A short repeating effect has
      // length 0 and so gets 4 s.
      const double playTime = item->loop > 0  ? std::max(item->length, music ? 1.0 : kEffectPlay)
                              : pcLength > 1 ? pcLength + 0.5
                                             : music ? kMusicPlay : kEffectPlay;
      ends = elapsed >= playTime;
    }
  }
  if (ends) ended();
}

void Jukebox::ended() {
  auto& list = lists[nowSource][nowCategory];
  const int n = static_cast<int>(list.size());
  int next = -1;
  if (mode == 2) {
    next = (nowIndex + 1) % std::max(n, 1);
  } else if (mode == 1) {
    next = nowIndex;
  } else if (mode == 3 && n >= 1) {
    // The draw picks an offset from 1 to n - 1, so shuffle never repeats the row just played: with
    // five rows, row 3 and a remainder of 2, next is (3 + 2 + 1) % 5 = 1. The shift drops the
    // generator's low bits, which repeat soonest.
    rng = rng * 1103515245u + 12345u;
    next = n == 1 ? 0 : (nowIndex + static_cast<int>((rng >> 8) % static_cast<std::uint32_t>(n - 1)) + 1) % n;
  } else {
    halt();
    return;
  }
  if (next < 0 || n <= 0 || next >= n) {
    halt();
    return;
  }
  // The cursor follows only while the playing list is the one on view.
  if (nowCategory == category && nowSource == source) cursor = next;
  nowIndex = next;
  // Calls start() and not play(), which would take the row from the browsed list.
  start(list[static_cast<size_t>(next)]);
}

}  // namespace vesk::game

// The CD music tracks: which file stands for which track (the PC folder's
// Music, the Music folder beside it, the package's data/music, zips among
// them), the Vantor disc's other numbering, playback as the mixer's music
// stream, seeking and lengths.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <tuple>

#include "assets/pcfs.h"
#include "game/audio/audio.h"
#include "game/audio/find_path.h"
#include "game/audio/music.h"
#include "game/audio/vantor_tracks.h"

namespace vesk::game {

namespace {

namespace fs = std::filesystem;

// A file that might serve as a track. The lower rank wins when several claim the same number.
struct Cand {
  std::string path, label;
  int number = 0, rank = 0;
  bool trackNamed = false;
  std::uint64_t size = 0;
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A music file's name: its track number by the last run of 1 or 2 digits.
bool candidate(const std::string& fileName, const std::string& path, int source, bool fromZip,
               const std::string& label, std::uint64_t size, std::vector<Cand>& out) {
  const std::string name = lower(fileName);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = name.substr(dot + 1), stem = name.substr(0, dot);
  if (ext != "wav" && ext != "ogg" && ext != "mp3") return false;
  const size_t end = stem.find_last_of("0123456789");
  if (end == std::string::npos) return false;
  size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(stem[begin - 1]))) --begin;
  // A longer run is not a track number: "07 theme.mp3" gives 7, while "song2001.mp3" is refused.
  if (end - begin + 1 > 2) return false;
  Cand c;
  c.path = path;
  c.label = label;
  c.number = std::stoi(stem.substr(begin, end - begin + 1));
  // True just for "track" with the digits right behind it and nothing after: "Track02.ogg" passes,
  // "Track 02.ogg" does not.
  c.trackNamed = begin == 5 && end + 1 == stem.size() && stem.compare(0, 5, "track") == 0;
  // The place weighs most, since the other parts add up to 7 at the most and a source step is 16.
  // Within a place, "track" names beat others, then loose files beat zipped ones, then Ogg beats
  // the rest. A zipped "07 theme.mp3" from source 1 has 16 + 4 + 2 + 1 = 23.
  c.rank = source * 16 + (c.trackNamed ? 0 : 4) + (fromZip ? 2 : 0) + (ext != "ogg" ? 1 : 0);
  c.size = size;
  out.push_back(c);
  return true;
}

void zipMembers(const std::string& zip, const std::string& prefix, int source, const std::string& label,
                std::vector<Cand>& out) {
  std::vector<pcfs::ZipItem> items;
  std::string error;
  // A zip that cannot be listed adds no candidates and is no error.
  if (!pcfs::listZip(zip, items, error)) return;
  for (const pcfs::ZipItem& item : items) {
    if (!item.name.starts_with(prefix)) continue;
    const size_t slash = item.name.rfind('/');
    // Only the part after the last slash is judged, so files in deeper folders under the prefix
    // count too.
    candidate(slash == std::string::npos ? item.name : item.name.substr(slash + 1), item.path, source, true, label,
              item.size, out);
  }
}

// Looks at one folder without its subfolders. The error code keeps a missing folder from throwing,
// so it simply adds nothing.
void folder(const std::string& dir, int source, const std::string& label, bool openZips, std::vector<Cand>& out) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string path = it->path().string();
    if (openZips && pcfs::isZip(path))
      zipMembers(path, "", source, label, out);
    else
      candidate(it->path().filename().string(), path, source, false, label, it->file_size(ec), out);
  }
}

// Lengths of tracks, by {PC folder | package folder | numbering, track}.
std::mutex gLengthsLock;
// Shared by all Audio objects, hence the folders and numbering in the key and a lock of its own.
std::map<std::pair<std::string, int>, double> gLengths;

}  // namespace

// Builds the track table in three steps: gather candidates from all places, settle the numbering,
// then keep the best file for each number.
void Audio::indexTracks() {
  tracks_.clear();
  tracksLogged_.clear();
  indexed_ = true;

  fs::path base = fs::path(pcDir_).lexically_normal();
  // A path with a trailing slash has an empty last part after normalizing; dropping it makes
  // parent_path give the real parent.
  if (base.filename().empty()) base = base.parent_path();
  // When the PC folder lies inside a zip, climbs until `base` is the zip itself. The last test
  // ends the climb at a root, which is its own parent.
  while (!pcfs::isZip(base.string()) && pcfs::inZip(base.string() + "/x") && base.has_parent_path() &&
         base.parent_path() != base)
    base = base.parent_path();
  const bool zipped = pcfs::isZip(base.string());
  const std::string outer = base.parent_path().string();

  std::vector<Cand> cands;
  if (zipped)
    zipMembers(base.string(), "music/", 0, "the PC zip's Music folder", cands);
  else
    folder(findPath(pcDir_, "Music", true), 0, "the PC files' Music folder", true, cands);
  folder(findPath(outer, "Music", true), 1, "the Music folder next to the PC files", true, cands);
  if (!packageDir.empty()) folder(findPath(packageDir, "data/music", true), 2, "data\\music", true, cands);
  // Zips are not opened here, as the PC zip lies in this very folder and its members would come in
  // again from outside its Music folder.
  if (zipped) folder(outer, 3, "the PC zip's folder", false, cands);

  // 2 forces the Vantor numbering, 0 decides by file sizes, and other values take the numbers as
  // they are.
  bool vantor = musicNumbering == 2;
  if (musicNumbering == 0) {
    // Holds pointers into `cands`, which must not grow while they are in use.
    std::map<int, const Cand*> best;
    for (const Cand& c : cands)
      if (!c.trackNamed && (!best.count(c.number) || c.rank < best[c.number]->rank)) best[c.number] = &c;
    if (best.count(3) && best.count(9) && best.count(10)) {
      // Both 9 and 10 must be under a quarter of track 3's size: with 40 MB for track 3, 8 MB and
      // 9 MB pass (32 and 36 are below 40), but 11 MB does not.
      vantor = 4 * best[9]->size < best[3]->size && 4 * best[10]->size < best[3]->size;
      say(std::string("music: numbering auto: the other-named set is ") +
          (vantor ? "the Vantor disc's (its 09 / 10 are the short jingles)" : "the PC CD's"));
    }
  }
  std::map<int, std::uint64_t> sizes;
  const auto add = [&](int n, const Cand& c, const std::string& label) {
    auto it = tracks_.find(n);
    // On equal rank the earlier candidate stays, so the order in which they were gathered breaks
    // ties.
    if (it != tracks_.end() && it->second.rank <= c.rank) return;
    tracks_[n] = {c.path, label, c.rank};
    sizes[n] = c.size;
  };
  for (const Cand& c : cands) {
    // When the numbering was detected, files named "trackNN" keep their number, since the sizes
    // judged were those of the other-named set; when forced, all are translated.
    if (vantor && (musicNumbering == 2 || !c.trackNamed)) {
      // A disc number that is not in the table gets no track.
      for (const auto& [disc, pc] : kVantorToPc)
        if (disc == c.number) add(pc, c, c.label + " (Vantor " + std::to_string(disc) + ")");
    } else {
      add(c.number, c, c.label);
    }
  }
  if (!vantor && tracks_.count(2) && tracks_.count(6)) {
    const std::string e2 = lower(fs::path(tracks_[2].path).extension().string());
    const std::string e6 = lower(fs::path(tracks_[6].path).extension().string());
    // Sizes only compare fairly within one format, hence the equal extensions. With 30 MB for
    // track 2 and 12 MB for track 6, 24 < 30 and they change places.
    if (e2 == e6 && sizes[6] != 0 && 2 * sizes[6] < sizes[2]) {
      std::swap(tracks_[2], tracks_[6]);
      say("music: tracks 2 and 6 swapped (the US CD's order: its track 2 is the boss song, 6 the title song)");
    }
  }
  say("music: " + std::to_string(tracks_.size()) + " track(s) found");
}

// Reads and opens the file without taking the mixer lock, so a slow disk does not hold up the
// sound. Returns null, with a logged reason, when any step fails.
std::unique_ptr<Music> Audio::openTrack(int n, bool loop) {
  if (!indexed_) indexTracks();
  const auto it = tracks_.find(n);
  if (it == tracks_.end()) {
    char name[32];
    std::snprintf(name, sizeof name, "Music/Track%02d", n);
    say("music: no file for track " + std::to_string(n) + " (" + name +
        ".ogg / .mp3 or a name ending in the number; see README)");
    return nullptr;
  }
  const TrackFile& t = it->second;
  // The insert succeeds only the first time, so each track's source is logged once per index.
  if (tracksLogged_.insert(n).second) say("music: track " + std::to_string(n) + " from " + t.label + ": " + t.path);
  std::vector<std::uint8_t> bytes;
  if (!pcfs::readFile(t.path, bytes, nullptr) || bytes.empty()) {
    say("music: cannot read " + t.path);
    return nullptr;
  }
  std::unique_ptr<Music> m = Music::open(std::move(bytes), t.path);
  if (!m) {
    say("music: cannot open " + t.path);
    return nullptr;
  }
  m->loop = loop;
  return m;
}

// A null track changes nothing, so whatever was playing goes on.
void Audio::startMusic(std::unique_ptr<Music> m, bool asked) {
  if (!m) return;
  m->asked = asked;
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  // The old track ends up in `m`, a parameter, which is destroyed after the lock guard; its
  // decoder is thus closed outside this lock.
  music_.swap(m);
  musicPaused_ = false;
}

void Audio::playTrack(int n, bool loop) { startMusic(openTrack(n, loop), false); }

// Stops first, unlike playTrack, so a missing file leaves no music and the result is false.
bool Audio::playMusicTrack(int n, bool loop) {
  stopMusic();
  startMusic(openTrack(n, loop), true);
  return musicPlaying();
}

void Audio::stopMusic() {
  // Declared before the guard so that it is destroyed after it, and the track is freed once this
  // lock is released.
  std::unique_ptr<Music> gone;
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  gone.swap(music_);
}

bool Audio::musicPlaying() {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  return music_ != nullptr;
}

bool Audio::hasMusicTrack(int n) {
  if (!indexed_) indexTracks();
  return tracks_.count(n) != 0;
}

// The outputs are zeroed even when there is no track. A length of 0 along with true means the
// length is unknown.
bool Audio::musicTime(double& position, double& length, int& loops) {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  position = length = 0;
  loops = 0;
  if (!music_) return false;
  const double r = music_->rate > 0 ? music_->rate : kRate;
  position = static_cast<double>(music_->played) / r;
  length = static_cast<double>(music_->length) / r;
  loops = music_->loops;
  return true;
}

void Audio::seekMusic(double seconds) {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  if (!music_) return;
  const double r = music_->rate > 0 ? music_->rate : kRate;
  auto target = static_cast<std::uint64_t>(std::max(seconds, 0.0) * r);
  // Stops at the last frame: at 44100 Hz a track of 441000 frames asked for 12 s goes to 440999.
  // With an unknown length every seek goes to the start.
  target = std::min(target, music_->length ? music_->length - 1 : 0);
  music_->seek(target);
  // An empty block makes mixMusic decode afresh from the new place; otherwise up to 2048 old
  // frames would still be heard.
  music_->block.clear();
  music_->next = 0;
  music_->played = target;
}

double Audio::trackLength(int n) {
  const std::pair<std::string, int> key{pcDir_ + "|" + packageDir + "|" + std::to_string(musicNumbering), n};
  {
    std::lock_guard<std::mutex> hold(gLengthsLock);
    if (auto it = gLengths.find(key); it != gLengths.end()) return it->second;
  }
  // The probe is read and opened apart from the mixer: it never reaches
  // the music slot, so nothing of it is heard and the output never waits.
  const std::unique_ptr<Music> probe = openTrack(n, false);
  // A track that cannot be opened or has no known length gives 0, and that is remembered too, so
  // it is not tried again under the same key.
  const double seconds = probe && probe->rate > 0 ? static_cast<double>(probe->length) / probe->rate : 0.0;
  // The lock was free while the file was read, so two callers may both measure a track; they store
  // under the same key.
  std::lock_guard<std::mutex> hold(gLengthsLock);
  gLengths[key] = seconds;
  return seconds;
}

// Called from mix with mixer_ held and music_ set. Converts the rate by repeating or skipping
// whole frames: at a step of 0.5 each source frame goes out twice.
void Audio::mixMusic(float* out, int frames) {
  Music& m = *music_;
  const double step = m.rate / static_cast<double>(kRate);
  const float gain = musicGain.load(std::memory_order_relaxed) * 0.66f;
  for (int f = 0; f < frames; ++f) {
    m.position += step;
    while (m.position >= 1) {
      // `next` counts frames and the block holds floats, two to a frame.
      if (m.next * 2 >= m.block.size()) {
        m.block.resize(2 * Music::kBlock);
        int n = m.decode(m.block.data());
        // Starts over just once per refill, so a looping track that yields nothing ends below
        // instead of spinning here.
        if (n == 0 && m.loop) {
          m.rewind();
          n = m.decode(m.block.data());
          m.played = 0;
          ++m.loops;
        }
        if (n == 0) {
          // This destroys the object `m` refers to, so nothing may touch `m` after it.
          music_.reset();  // it ends: the rest of the block has no music
          return;
        }
        // Shrunk to the frames received, so a short last block is not followed by stale samples.
        m.block.resize(2 * static_cast<size_t>(n));
        m.next = 0;
      }
      m.current[0] = m.block[2 * m.next];
      m.current[1] = m.block[2 * m.next + 1];
      ++m.next;
      ++m.played;
      m.position -= 1;
    }
    out[2 * f] += m.current[0] * gain;
    out[2 * f + 1] += m.current[1] * gain;
  }
}

}  // namespace vesk::game

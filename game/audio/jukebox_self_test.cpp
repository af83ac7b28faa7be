// The jukebox's self-test: every entry played offline, faster than real
// time, through the audio object's own mix; a report and WAV files of what
// was heard, checks that each entry sounds, that PC tracks loop or end,
// that looping PC cues keep sounding, and that the measured arcade lengths,
// loops and seeks match what the sound board does.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/audio/jukebox.h"
#include "game/audio/wav_format.h"

namespace vesk::game {

namespace {

namespace fs = std::filesystem;

// 735 frames times 60 are 44100, one second of sound. The other sizes here follow the same rate.
constexpr int kFrame = 735;  // stereo frames of 1/60 s
constexpr double kFps = 60;
constexpr double kRate = Audio::kRate;
// The two limits are a factor of ten apart: a track that ended must fall below kSilent, so a level
// between them passes as neither sounding nor silent.
constexpr double kSounds = 0.00001;  // RMS of a capture that sounded
constexpr double kSilent = 0.000001;
constexpr int kBlockFloats = 882;  // 10 ms of stereo
constexpr float kBlockLoud = 0.0002f;
// One minute of simulated time, so a seek that never lands cannot hold up the test.
constexpr int kSeekFrameCap = 3600;

using Capture = std::vector<float>;

// A WAV file being written: 44 zero bytes first, the header at the end.
class Wav {
 public:
  // If the file cannot be opened, file_ stays null and put() and close() do nothing, so the test
  // goes on without the recording.
  explicit Wav(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) return;
    const unsigned char zeros[44] = {};
    std::fwrite(zeros, 1, sizeof zeros, file_);
  }
  ~Wav() { close(); }
  // A copy would close the same FILE a second time.
  Wav(const Wav&) = delete;
  Wav& operator=(const Wav&) = delete;

  void put(const Capture& samples) {
    if (!file_) return;
    std::vector<unsigned char> bytes;
    bytes.reserve(samples.size() * 2);
    for (float x : samples) {
      // The unsigned type keeps the sample's bit pattern for the byte split, low byte first: -2 is
      // 0xFFFE and is stored as FE FF.
      const auto v = static_cast<std::uint16_t>(wavSample(x));
      bytes.push_back(static_cast<unsigned char>(v));
      bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    // Two floats, left and right, make one frame.
    frames_ += static_cast<std::uint32_t>(samples.size() / 2);
  }
  void close() {
    if (!file_) return;
    // Only now is the number of frames known, so the header goes over the zeros reserved by the
    // constructor.
    const auto header = wavHeader(frames_);
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), file_);
    std::fclose(file_);
    // Makes a second close() harmless, such as the destructor's after an explicit call.
    file_ = nullptr;
  }

 private:
  std::FILE* file_;
  std::uint32_t frames_ = 0;
};

// The header is written when wav goes out of scope.
void writeWav(const std::string& path, const Capture& samples) {
  Wav wav(path);
  wav.put(samples);
}

// from and to count floats, not frames, and to is exclusive. The range is cut to the capture, and
// an empty one gives 0, which also avoids a division by zero.
double rms(const Capture& c, size_t from, size_t to) {
  to = std::min(to, c.size());
  if (from >= to) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(c[i]) * c[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// One value every 0.1 s from a to b: the RMS of that tenth.
std::vector<double> levelProfile(const Capture& c, double a, double b) {
  std::vector<double> values;
  // Times are turned into whole frames before doubling, so each range starts on a left sample: 0.5
  // s is frame 22050, float 44100.
  for (double t = a; t + 0.1 <= b; t += 0.1)
    values.push_back(rms(c, static_cast<size_t>(t * kRate) * 2, static_cast<size_t>((t + 0.1) * kRate) * 2));
  return values;
}

// The sums of squares of the capture's whole 10 ms blocks.
std::vector<double> blockSums(const Capture& c) {
  std::vector<double> blocks;
  for (size_t i = 0; i + kBlockFloats <= c.size(); i += kBlockFloats) {
    double sum = 0;
    for (size_t k = i; k < i + kBlockFloats; ++k) sum += static_cast<double>(c[k]) * c[k];
    blocks.push_back(sum);
  }
  return blocks;
}

// Up to `count` values of 0.1 s from the time s, each from ten blocks.
std::vector<double> blockProfile(const std::vector<double>& blocks, double s, size_t count) {
  std::vector<double> values;
  // A second has 100 blocks, so 1.234 s rounds to block 123. A negative time starts at 0.
  auto k = static_cast<size_t>(std::max(std::lround(s * 100), 0L));
  if (blocks.size() < k + 10) return values;
  for (;;) {
    double sum = 0;
    for (size_t b = k; b < k + 10; ++b) sum += blocks[b];
    // Ten blocks of 882 floats are 8820 values, so this is the RMS of the whole tenth of a second.
    values.push_back(std::sqrt(sum / 8820));
    // Another value needs ten more whole blocks. Near the end of the capture fewer than count
    // values come back, or none.
    const bool more = blocks.size() >= k + 20;
    k += 10;
    if (values.size() >= count || !more) break;
  }
  return values;
}

// Pearson correlation over the shorter of the two lengths. It compares the shape of the level
// curves and not their loudness. Fewer than two values, or a curve without variation, give 0,
// which counts as no match.
double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return 0;
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxx == 0 || syy == 0 ? 0 : sxy / std::sqrt(sxx * syy);
}

// Replaces characters that Windows does not allow in file names, so "Boss: Magician" becomes
// "Boss- Magician".
std::string exportName(std::string name) {
  for (char& ch : name)
    if (std::string("\\/:*?\"<>|").find(ch) != std::string::npos) ch = '-';
  return name;
}

// The test's own clock: frames of the private jukebox and the mix.
struct Run {
  Audio& audio;
  Jukebox& j;
  std::FILE* report;
  std::vector<float> block = std::vector<float>(2 * kFrame);

  // One step of simulated time: the jukebox advances by 1/60 s, then the mix delivers the same
  // span of sound. Real time plays no part except in the seek budget of update(). The block is
  // cleared first so that nothing of the previous frame remains in it.
  void frame(Capture* into) {
    j.update(1.0 / kFps);
    std::fill(block.begin(), block.end(), 0.0f);
    audio.mix(block.data(), kFrame);
    if (into) into->insert(into->end(), block.begin(), block.end());
  }
  Capture capture(long frames) {
    Capture c;
    for (long f = 0; f < frames; ++f) frame(&c);
    return c;
  }
  void settle() {
    // Six frames, 0.1 s, are mixed and thrown away after a stop, to keep the end of one row out of
    // the next capture.
    for (int f = 0; f < 6; ++f) frame(nullptr);
  }
  // Plays a row and runs until its pending code has been sent.
  void start(int row) {
    // The start delay passes here unrecorded, so a following capture begins at the sound and its
    // times can be compared with measured ones. The loop also ends when the board fails to start,
    // which sets nowIndex to -1. PC rows have no pending code and return at once.
    j.play(row);
    while (j.pendingCode != 0 && j.nowIndex >= 0) frame(nullptr);
  }
  // Lets the compiler check the arguments against the format. The format is argument 2 because the
  // hidden this pointer counts as 1. Lines are cut at 511 characters.
  __attribute__((format(printf, 2, 3))) void say(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::printf("%s\n", line);
    if (report) std::fprintf(report, "%s\n", line);
  }
};

const char* sourceName(int source) { return source == Jukebox::kPc ? "PC" : "Arcade"; }

}  // namespace

// Returns the number of failures, so 0 means that everything passed. It drives a Jukebox of its
// own but plays through the caller's audio object, whose playing sounds it stops and replaces.
int Jukebox::test(Audio& audio, bool hasBoard, const std::function<bool()>& startBoard, const std::string& outDir,
                  const std::string& lengthsDir) {
  // Errors are not reported: without the folder the report file does not open either, and say()
  // then prints to the standard output only.
  std::error_code ignored;
  fs::create_directories(outDir, ignored);
  const auto out = [&outDir](const std::string& name) { return (fs::path(outDir) / name).string(); };
  std::FILE* report = std::fopen(out("jukebox_test.txt").c_str(), "w");

  Jukebox j;
  j.startBoard = startBoard;
  j.build(audio, hasBoard);
  bool complete = false;
  // Has to follow build(), because the lengths are written into rows that already exist.
  if (hasBoard) j.setArcadeLengths(readArcadeLengthsAll(lengthsDir, &complete), false);
  // "Loop one" keeps the jukebox on the row under test; another mode could move on to the next row
  // in the middle of a capture.
  j.mode = 1;
  Run run{audio, j, report};

  int items = 0, failures = 0;
  for (int source : {kPc, kArcade}) {
    if (source == kArcade && !hasBoard) {
      run.say("arcade: no sound board (ROMs) - skipped");
      continue;
    }
    for (int category = 0; category < 3; ++category) {
      j.source = source;
      j.category = category;
      const auto& list = j.lists[source][category];
      const std::string categoryFile = category == kEffects ? "effects" : "voices";
      std::unique_ptr<Wav> wav;
      // Effects and voices go into one long file for each source and category; each music row gets
      // a file of its own.
      if (category != kMusic) wav = std::make_unique<Wav>(out(std::string(sourceName(source)) + "_" + categoryFile + ".wav"));
      int sounded = 0;
      for (size_t i = 0; i < list.size(); ++i) {
        const JukeboxItem& row = list[i];
        // These captures start with play(), so for arcade rows they include the quarter second of
        // start delay.
        double seconds = category == kMusic ? (source == kPc ? 6.0 : 8.0) : 2.5;
        // PC sounds get their own length and a little more, within limits: 0.2 s is recorded for
        // 0.6 s, 10 s for 4 s.
        if (source == kPc && category != kMusic) seconds = std::clamp(row.length + 0.3, 0.6, 4.0);
        j.play(static_cast<int>(i));
        const Capture c = run.capture(static_cast<long>(seconds * kFps));
        const double level = rms(c, 0, c.size());
        const bool ok = level > kSounds;
        if (category == kMusic) {
          char name[64];
          std::snprintf(name, sizeof name, "%s_music_%02d.wav", sourceName(source), static_cast<int>(i) + 1);
          writeWav(out(name), c);
        } else {
          wav->put(c);
        }
        run.say("%-6s %-13s %3d %-10s %-40s rms %.5f %s", sourceName(source), categoryName(category),
                static_cast<int>(i) + 1, row.label.c_str(), row.name.c_str(), level, ok ? "ok" : "SILENT");
        ++items;
        sounded += ok;
        failures += !ok;
        j.stop();
        run.settle();
      }
      if (wav) wav->close();
      run.say("== %s %s: %d / %d sounded", sourceName(source), categoryName(category), sounded,
              static_cast<int>(list.size()));
    }
  }

  // PC tracks: a looping one goes round once, one that ends falls silent.
  j.source = kPc;
  j.category = kMusic;
  for (size_t i = 0; i < j.lists[kPc][kMusic].size(); ++i) {
    const JukeboxItem& row = j.lists[kPc][kMusic][i];
    if (!audio.hasMusicTrack(row.track)) continue;
    // Only "Loop one" makes the stream repeat. In "Play once" the track has to end and the jukebox
    // halts.
    j.mode = row.loops ? 1 : 0;
    j.play(static_cast<int>(i));
    double pos = 0, len = 0;
    int loops = 0;
    audio.musicTime(pos, len, loops);
    Capture c;
    size_t before = 0;
    if (row.loops) {
      // Starts 2 s before the end and records 240 frames, 4 s. The wrap falls in the middle, so
      // the second half of the capture is the start of the second round and the position should be
      // near 2 s.
      audio.seekMusic(len - 2);
      c = run.capture(240);
      before = c.size() / 2;
    } else {
      // Records 2 s past the end. The split is put at the track's length, and what follows it must
      // be silent.
      c = run.capture(static_cast<long>((len + 2) * kFps));
      before = std::min(static_cast<size_t>(len * kRate) * 2, c.size());
    }
    double lengthNow = 0;
    const bool playing = audio.musicTime(pos, lengthNow, loops);
    const double rmsBefore = rms(c, 0, before), rmsAfter = rms(c, before, c.size());
    // A looping track must have wrapped exactly once and stand within 0.1 s of the 2 s mark with
    // sound after the wrap. An ending one must have sounded, stopped and left silence.
    const bool ok = row.loops ? playing && loops == 1 && std::fabs(pos - 2.0) <= 0.1 && rmsAfter > kSounds
                              : rmsBefore > kSounds && !playing && rmsAfter < kSilent;
    run.say("loop   PC Track %02d %-34s len %7.2f s: %s (then: %s, pos %.2f s, rms before %.4f, after %.4f) %s",
            row.track, row.name.c_str(), len, row.loops ? "loops" : "ends", playing ? "playing" : "ended", pos,
            rmsBefore, rmsAfter, ok ? "ok" : "BAD");
    failures += !ok;
    j.stop();
  }

  // Looping PC cues still sound after one and a half of their lengths.
  j.mode = 1;
  for (int category : {kEffects, kVoices}) {
    j.category = category;
    for (size_t i = 0; i < j.lists[kPc][category].size(); ++i) {
      const JukeboxItem& row = j.lists[kPc][category][i];
      if (!row.loops || row.length <= 0) continue;
      j.play(static_cast<int>(i));
      const Capture c = run.capture(static_cast<long>((1.5 * row.length + 0.2) * kFps));
      // The last quarter lies wholly in the second round: a 2 s cue is recorded for 3.2 s and the
      // tail starts at 2.4 s. Sound there shows that the cue did repeat.
      const double tail = rms(c, static_cast<size_t>(static_cast<double>(c.size()) * 0.75), c.size());
      // Has to be asked before stop(), which silences the cue.
      const bool sounding = audio.cueSounding(row.cue);
      const bool ok = sounding && tail > kSounds;
      run.say("loop   PC %-8s %-30s len %.2f s: %s after 1.5 x its length (rms %.4f) %s", row.label.c_str(),
              row.name.c_str(), row.length, sounding ? "still sounding" : "ended", tail, ok ? "ok" : "BAD");
      failures += !ok;
      j.stop();
    }
  }

  if (hasBoard) {
    run.say("arcade lengths: %d codes measured%s", static_cast<int>(j.lengths.size()),
            complete ? "" : " - NOT COMPLETE");
    // An incomplete set of measurements counts as one failure, however many codes are missing.
    failures += !complete;
    int checks = 0, bad = 0;
    // Optional: when this variable is set, the arcade songs with a known length are also written
    // to that folder as whole recordings.
    const char* exportDir = std::getenv("VESK_JUKEBOX_EXPORT");
    j.source = kArcade;
    for (int category = 0; category < 3; ++category) {
      j.category = category;
      for (size_t i = 0; i < j.lists[kArcade][category].size(); ++i) {
        const JukeboxItem& row = j.lists[kArcade][category][i];
        const int index = static_cast<int>(i);
        const auto measured = j.lengths.find(row.code);
        run.say("length Arcade %-13s %s %-34s %s", categoryName(category), row.label.c_str(), row.name.c_str(),
                measured != j.lengths.end() ? measured->second.text().c_str() : "not measured");

        if (category == kMusic && exportDir && row.length > 0) {
          j.mode = row.loops ? 1 : 0;
          run.start(index);
          // A looping song is exported with its intro and two rounds, so intro 5 and loop 30 make
          // 65 s. An ending one gets a second of tail.
          const double seconds = row.loops && row.loop > 0 ? 2 * row.loop + row.intro : row.length + 1;
          char name[512];
          std::snprintf(name, sizeof name, "Arcade %02d - %s.wav", index + 1, exportName(row.name).c_str());
          fs::create_directories(exportDir, ignored);
          writeWav((fs::path(exportDir) / name).string(), run.capture(static_cast<long>(seconds * kFps)));
        }

        bool checked = false;
        if (category == kMusic && row.loops && row.loop > 0) {
          // The window starts in the middle of the first round and is at most 20 s long, so it
          // never passes the end of that round. Loop 30 and intro 5 give W = 15 and s0 = 20; loop
          // 60 gives W = 20.
          const double L = row.loop, I = row.intro, W = std::min(L / 2, 20.0), s0 = I + L / 2;
          const auto values = static_cast<size_t>(W * 10);
          j.mode = 1;
          run.start(index);
          // Long enough for the window at the largest shift tried, 1.5 L, with half a second to
          // spare.
          const Capture c = run.capture(static_cast<long>((1.5 * L + s0 + W + 0.5) * kFps));
          const std::vector<double> blocks = blockSums(c);
          const std::vector<double> reference = blockProfile(blocks, s0, values);
          // Below the lowest possible correlation of -1, so the first shift tried always becomes
          // the best so far.
          double best = -2, bestLag = 0;
          const double first = std::round(L / 2 * 100) / 100;
          double lag = first, last = first;
          // Tries every shift from half a loop to one and a half in steps of one block, 0.01 s.
          // For a 30 s loop that is 15 to 45 s. The shift at which the music matches itself best
          // is the loop length heard.
          for (; lag <= 1.5 * L; lag += 0.01) {
            last = lag;
            const double r = correlation(blockProfile(blocks, s0 + lag, values), reference);
            if (r > best) {
              best = r;
              bestLag = lag;
            }
          }
          const double atLoop = correlation(blockProfile(blocks, s0 + L, values), reference);
          // Both are needed: the music must match at the measured loop, and no clearly different
          // shift may fit better.
          const bool ok = atLoop > 0.8 && std::fabs(bestLag - L) <= 0.05;
          run.say("  loop: %.0f s from the middle of the first round fit best %.2f s later (lags %.2f-%.2f s "
                  "tried; correlation %.3f), measured loop %.2f s (%.3f) %s",
                  W, bestLag, first, last, best, L, atLoop, ok ? "ok" : "BAD");
          ++checks;
          bad += !ok;
          // The seek is checked on the second song only; its capture from above serves as the
          // reference.
          if (index == 1) {
            writeWav(out("Arcade_music_02_whole.wav"), c);
            const auto begun = std::chrono::steady_clock::now();
            j.seek(0.6);
            int frames = 0;
            // A seek restarts the row, so first the start delay and then the skipping have to
            // finish. How many frames this takes depends on the speed of the machine, as each
            // update() skips for a limited real time.
            while ((j.seekTarget >= 0 || j.pendingCode != 0) && frames < kSeekFrameCap) {
              run.frame(nullptr);
              ++frames;
            }
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            const double pos = j.elapsed, wanted = 0.6 * row.length;
            const Capture after = run.capture(static_cast<long>(W * kFps));
            writeWav(out("Arcade_music_02_seek60.wav"), after);
            // Compares the sound after the seek with the same stretch of the capture played from
            // the start. Matching level curves show that the board arrived where its clock says.
            const double r = correlation(levelProfile(after, 0, W), levelProfile(c, pos, pos + W));
            const bool seekOk = r > 0.9 && std::fabs(pos - wanted) < 0.1;
            run.say("  seek to 60 %%: at %.2f s (wanted %.2f s) after %.2f s (%d frames); the next %.0f s vs the "
                    "same place played through: correlation %.3f %s",
                    pos, wanted, wall, frames, W, r, seekOk ? "ok" : "BAD");
            ++checks;
            bad += !seekOk;
          }
          checked = true;
        } else if (!row.loops && row.length > 0) {
          const double T = row.length;
          j.mode = 0;
          run.start(index);
          const Capture c = run.capture(static_cast<long>((T + 2.5) * kFps));
          double until = 0;
          // Keeps the end of the last block that is loud enough. b counts floats, so b / 2 is the
          // frame: b = 88200 gives (44100 + 441) / 44100 = 1.01 s.
          for (size_t b = 0; b + kBlockFloats <= c.size(); b += kBlockFloats)
            if (rms(c, b, b + kBlockFloats) > kBlockLoud) until = (static_cast<double>(b / 2) + 441) / kRate;
          const bool ok = std::fabs(until - T) < 0.3;
          // Effects and voices get a line only when they fail, but every check is counted.
          if (category == kMusic || !ok)
            run.say("  ends: sound until %.2f s (measured %.2f s) %s", until, T, ok ? "ok" : "BAD");
          ++checks;
          bad += !ok;
          checked = true;
        }
        // Rows without a usable measured length were not checked and are passed over here.
        if (checked) {
          j.stop();
          run.settle();
        }
      }
    }
    run.say("== arcade lengths: %d checks, %d bad", checks, bad);
    failures += bad;
  }

  // The two numbers count different things: items are the rows of the first pass, while failures
  // also include the loop, length and seek checks.
  run.say("JUKEBOX TEST: %d items, %d failed", items, failures);
  if (report) std::fclose(report);
  return failures;
}

}  // namespace vesk::game

// The sound tools of the command line: every sound code as a WAV file, a WAV
// of timed commands, and the jukebox's length-measuring child. Each runs on
// an emulated sound board loaded from the ROM set and exits.
#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_board.h"
#include "game/audio/wav_format.h"
#include "src/start/sound_roms.h"
#include "src/start/startup.h"
#include "util/file_io.h"

namespace vesk {
namespace {

constexpr int kRate = 44100;
// Both ends are included. Codes below kFirstEffect, 0xA01000 to 0xA0100E, are treated as music and
// the rest as effects.
constexpr std::uint32_t kFirstCode = 0xA01000, kLastCode = 0xA014FF, kFirstEffect = 0xA0100F;

// Times 32767, limited to the 16-bit range, truncated towards zero.
std::int16_t sampleOf(float x) {
  // The clamp comes before the cast, since converting a value outside the 16-bit range would be
  // undefined. 1.0 gives 32767, -1.0 gives -32767, 0.5 gives 16383 and -2.0 stops at -32768.
  const double v = std::clamp(static_cast<double>(x) * 32767.0, -32768.0, 32767.0);
  return static_cast<std::int16_t>(v);
}

void appendSamples(std::string& bytes, const std::vector<float>& frames) {
  for (const float x : frames) {
    // WAV samples are stored low byte first. The unsigned copy makes the shift yield the plain
    // high byte: -2 is 0xFFFE and goes out as FE FF.
    const auto v = static_cast<std::uint16_t>(sampleOf(x));
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  }
}

std::string wavFile(const std::vector<float>& frames) {
  // The floats are interleaved left and right, so the header gets half their count as its number
  // of frames.
  const auto header = game::wavHeader(static_cast<std::uint32_t>(frames.size() / 2));
  std::string bytes(header.begin(), header.end());
  appendSamples(bytes, frames);
  return bytes;
}

// The ROM images; false after the tool's line on the error stream.
bool loadRoms(Startup& s, const char* tag, const std::string& regions, const std::string& roms,
              std::vector<std::uint8_t>& program, std::vector<std::uint8_t>& samples) {
  std::string error;
  if (loadSoundRoms(regions, roms, program, samples, error)) return true;
  std::fprintf(s.err, "%s: %s\n", tag, error.c_str());
  return false;
}

bool loadBoard(Startup& s, const char* tag, const std::string& roms, audio::SoundBoard& board) {
  std::vector<std::uint8_t> program, samples;
  // The empty regions argument skips the built region files, so these tools take the ROM set
  // alone.
  if (!loadRoms(s, tag, "", roms, program, samples)) return false;
  std::string error;
  if (board.load(program, samples, error)) return true;
  std::fprintf(s.err, "%s: %s\n", tag, error.c_str());
  return false;
}

// One board serves all codes in turn. The first file that cannot be written ends the export with
// 1, and the files before it stay.
int exportSounds(Startup& s) {
  const std::string& folder = s.run.exportSounds[0];
  audio::SoundBoard board;
  if (!loadBoard(s, "export sounds", s.run.exportSounds[1], board)) return 1;
  int written = 0;
  std::vector<float> block(2 * 441);
  for (std::uint32_t code = kFirstCode; code <= kLastCode; ++code) {
    const bool music = code < kFirstEffect;
    const SoundLength length = s.hooks.measureArcade(board, code, music);
    if (length.total <= 0.02) continue;
    // Looping music gets its intro and two rounds of the loop: an intro of 5 s and a loop of 30 s
    // make 65 s, written as 65.3 s. The limit applies before the 0.3 s tail, so no file is longer
    // than 600.3 s.
    double seconds = music && length.loops && length.loop > 0 ? length.intro + 2 * length.loop
                                                             : length.total;
    seconds = std::min(seconds, 600.0) + 0.3;
    // The board has just been used for measuring, so it is reset, then run for 25 blocks of 441
    // frames (0.25 s) whose output the next block overwrites. The command goes to a board that is
    // already running.
    board.reset();
    for (int i = 0; i < 25; ++i) board.render(block.data(), 441, 1.0f);
    board.command(code);
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> frames(2 * n, 0.0f);
    // The last block is cut to what is left, so nothing is written past the buffer: 1000 frames
    // render as 441, 441 and 118.
    for (std::size_t at = 0; at < n; at += 441)
      board.render(frames.data() + 2 * at, static_cast<int>(std::min<std::size_t>(441, n - at)),
                   1.0f);
    char name[32];
    std::snprintf(name, sizeof name, "/%s_%06X.wav", music ? "music" : "sfx", code);
    const std::string path = folder + name;
    std::string error;
    if (!replaceFile(path, wavFile(frames), error)) {
      // Every sound that was asked for must reach its file.
      std::fprintf(s.err, "export sounds: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
    std::fprintf(s.out, "export sounds: %06X %.2f s (%s)\n", code, seconds, length.text.c_str());
    std::fflush(s.out);
  }
  std::fprintf(s.out, "export sounds: %d file(s)\n", written);
  return 0;
}

struct TimedCode {
  std::uint32_t code;
  std::uint64_t frame;
};

// "A01000,A01001@1.5": codes in hexadecimal, each sent at its time in
// seconds, else at 0.25 s.
std::vector<TimedCode> timedCodes(const std::string& list) {
  std::vector<TimedCode> codes;
  // An index equal to the size is still let in; it yields an empty item, which is skipped. The
  // last item sets the index to size + 1, which ends the loop.
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(at, end - at);
    at = end + 1;
    if (item.empty()) continue;
    const std::size_t time = item.find('@');
    // Without an @ the position is npos and substr takes the whole item. Text that is not
    // hexadecimal reads as code 0.
    TimedCode t{static_cast<std::uint32_t>(std::strtoul(item.substr(0, time).c_str(), nullptr, 16)),
                11025};
    if (time != std::string::npos) {
      const double seconds = std::atof(item.c_str() + time + 1);
      // 1.5 s becomes frame 66150. A time that is negative or does not read as a number means the
      // first frame.
      t.frame = seconds > 0 ? static_cast<std::uint64_t>(seconds * kRate) : 0;
    }
    codes.push_back(t);
  }
  return codes;
}

int boardWav(Startup& s) {
  const auto& [path, roms, list, secondsText] = s.run.boardWav;
  audio::SoundBoard board;
  if (!loadBoard(s, "board wav", roms, board)) return 1;
  const std::vector<TimedCode> codes = timedCodes(list);
  // A length that is too short or does not read as a number becomes 0.1 s, which is 4410 frames.
  const auto n = static_cast<std::uint64_t>(std::max(std::atof(secondsText.c_str()), 0.1) * kRate);
  std::vector<float> frames(2 * n, 0.0f);
  // Rendering a single frame at a time lets each command land on its exact frame. Codes of the
  // same frame go out in list order, and one timed at or after the end is not sent.
  for (std::uint64_t i = 0; i < n; ++i) {
    for (const TimedCode& t : codes)
      if (t.frame == i) board.command(t.code);
    board.render(frames.data() + 2 * i, 1, 5.5f);
  }
  std::string error;
  if (!replaceFile(path, wavFile(frames), error)) {
    std::fprintf(s.err, "board wav: cannot write %s\n", path.c_str());
    return 1;
  }
  std::fprintf(s.out, "board wav: %s, %zu code(s), %.2f s\n", path.c_str(), codes.size(),
               static_cast<double>(n) / kRate);
  return 0;
}

int jukeboxLengths(Startup& s) {
  const auto& [cache, regions, roms, partText] = s.run.jukeboxLengths;
  const int part = std::atoi(partText.c_str());
  if (part > 3) {
    std::fprintf(s.err, "jukebox lengths: part %d: 0 to 3, or -1\n", part);
    return 1;
  }
  std::vector<std::uint8_t> program, samples;
  if (!loadRoms(s, "jukebox lengths", regions, roms, program, samples)) return 1;
  const auto start = std::chrono::steady_clock::now();
  const auto since = [&start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::FILE* out = s.out;
  const auto progress = [&](std::uint32_t code, const SoundLength& length,
                            const std::string& note) {
    std::fprintf(out, "jukebox lengths: %06X %s%s%s (%.1f s)\n", code, length.text.c_str(),
                 note.empty() ? "" : "; ", note.c_str(), since());
    std::fflush(out);
  };
  int total = 0;
  // A part of 2 runs the loop once, for 2 alone; a negative part runs 0 to 3.
  for (int p = part >= 0 ? part : 0; p <= (part >= 0 ? part : 3); ++p) {
    const int measured = s.hooks.measureArcadeFile(program, samples,
                                                   s.hooks.lengthsFile(cache, p), p, 4, progress);
    // A failed part ends the loop at once. The total of -1 then shows in the closing line and
    // turns into exit code 1.
    if (measured < 0) {
      total = -1;
      break;
    }
    total += measured;
  }
  std::fprintf(s.out, "jukebox lengths: %d code(s) measured in %.1f s\n", total, since());
  return total < 0 ? 1 : 0;
}

}  // namespace

// The first value of each option tells whether its tool was asked for, and the first tool found
// runs alone. -1 means none was, and the start goes on.
int runSoundTools(Startup& s) {
  if (!s.run.exportSounds[0].empty()) return exportSounds(s);
  if (!s.run.boardWav[0].empty()) return boardWav(s);
  if (!s.run.jukeboxLengths[0].empty()) return jukeboxLengths(s);
  return -1;
}

}  // namespace vesk

// The extra modes' and the typing mode's own sounds, prepared once each as
// extra records at the end of the sample table, and the report of every PC
// cue's length, loudness and pitch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/pcfs.h"
#include "assets/piff.h"
#include "game/audio/audio.h"
#include "game/audio/resample.h"

namespace vesk::game {

namespace {

using piff::le16;
using piff::le32;

// VESK_QWEL_RAWWAV, read once: normalised requests use the file as it is.
bool rawWav() {
  // Presence alone counts, so even an empty value turns it on.
  static const bool raw = std::getenv("VESK_QWEL_RAWWAV") != nullptr;
  return raw;
}

// A WAV file's format and its data chunk. Files with no channel or a rate
// outside 1,000 to 384,000 Hz are not sound files here.
struct Wav {
  unsigned tag = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  // Points into the vector given to readWav, which must outlive this and stay unchanged.
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
};

// Walks the chunks from byte 12 and stops at the first data chunk that follows a usable fmt chunk;
// other chunks are stepped over. A w left behind by a false return may be partly filled.
bool readWav(const std::vector<std::uint8_t>& f, Wav& w) {
  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
    return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= f.size();) {
    const std::uint32_t size = le32(f.data() + at + 4);
    const size_t data = at + 8;
    // The loop condition guarantees data <= f.size(), so this subtraction cannot wrap, and a chunk
    // running past the end rejects the file.
    if (size > f.size() - data) return false;
    const std::uint8_t* p = f.data() + data;
    if (std::memcmp(f.data() + at, "fmt ", 4) == 0 && size >= 16) {
      w.tag = le16(p);
      w.channels = le16(p + 2);
      w.rate = le32(p + 4);
      w.bits = le16(p + 14);
      // 0xFFFE marks the extensible format, whose real tag is the first two bytes of the subformat
      // at offset 24; hence at least 26 bytes.
      if (w.tag == 0xFFFE && size > 25) w.tag = le16(p + 24);
      format = true;
    } else if (std::memcmp(f.data() + at, "data", 4) == 0 && format) {
      w.data = p;
      w.size = size;
      return w.channels >= 1 && w.rate >= 1000 && w.rate <= 384000;
    }
    // Odd chunks carry a pad byte: 5 bytes of data starting at 20 put the next header at 26, not
    // 25.
    at = data + size + (size & 1);
  }
  return false;
}

// One sample of the data, as a float of -1 to 1.
float sampleAt(const Wav& w, const std::uint8_t* p) {
  switch (w.bits) {
    case 8:
      return (p[0] - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(le16(p)) / 32768.0f;
    case 24: {
      // The three bytes go to the top of the word so that the shift back down by 8 extends the
      // sign: FF FF FF becomes -1.
      const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24) >> 8;
      return v / 8388608.0f;
    }
    // 32-bit float, the one other width monoFloats lets through. The copy is needed because p may
    // not be aligned for a float.
    default: {
      float x;
      std::memcpy(&x, p, 4);
      return x;
    }
  }
}

// The frames as mono floats (the mean of the channels), for any format a
// normalised request accepts.
bool monoFloats(const Wav& w, std::vector<float>& out) {
  const bool pcm = w.tag == 1 && (w.bits == 8 || w.bits == 16 || w.bits == 24);
  if (!pcm && !(w.tag == 3 && w.bits == 32)) return false;
  // Neither factor can be zero: the widths were checked above and readWav requires a channel. The
  // division below drops a trailing partial frame.
  const size_t bytes = w.bits / 8, frame = bytes * w.channels;
  out.resize(w.size / frame);
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (unsigned c = 0; c < w.channels; ++c) sum += sampleAt(w, w.data + i * frame + c * bytes);
    out[i] = sum / static_cast<float>(w.channels);
  }
  return !out.empty();
}

// The frames as unsigned 8-bit mono at the file's own rate: 8- or 16-bit
// PCM, one or two channels.
bool plainBytes(const Wav& w, std::vector<std::uint8_t>& out) {
  if (w.tag != 1 || w.channels > 2 || (w.bits != 8 && w.bits != 16)) return false;
  const size_t bytes = w.bits / 8, frame = bytes * w.channels;
  out.resize(w.size / frame);
  for (size_t i = 0; i < out.size(); ++i) {
    int sum = 0;
    for (unsigned c = 0; c < w.channels; ++c) {
      const std::uint8_t* p = w.data + i * frame + c * bytes;
      // Both widths are brought to -128..127 before averaging. Stereo 16-bit samples 25600 and
      // -12800 become 100 and -50, their mean is 25, and the stored byte is 153.
      sum += bytes == 1 ? p[0] - 128 : static_cast<std::int16_t>(le16(p)) / 256;
    }
    out[i] = static_cast<std::uint8_t>(std::clamp(sum / static_cast<int>(w.channels), -128, 127) + 128);
  }
  return !out.empty();
}

}  // namespace

// Prepares the sound on the first request for its key, then plays from the cache. The sources are
// tried in order: the file converted to the target rate, the file's plain bytes, then the cue at
// `row`. The prepared bytes and record keep the rate, length, volume and peak of that first
// request; later calls with the same key do not alter them. An entry is cached even when no source
// gave data, so the file is not read again.
bool Audio::playExtra(const std::string& folder, const std::string& name, int row, float rate, float length,
                      float volume, float peak) {
  const bool normalised = peak > 0 && !rawWav();
  // The board state is part of the key because it decides the sample rate, 22050 or 11025 Hz.
  const std::string key = normalised ? name + (boardOn ? "#arcade" : "#pc") : name;
  auto cached = extras_.find(key);
  if (cached == extras_.end()) {
    Extra e;
    std::uint32_t sampleRate = 0;
    float recordVolume = volume;
    const std::string path = folder + "/" + name + ".wav";
    std::vector<std::uint8_t> file;
    Wav wav;
    const bool isWav = pcfs::readFile(path, file, nullptr) && readWav(file, wav);
    std::vector<float> mono;
    if (normalised && isWav && monoFloats(wav, mono)) {
      const std::uint32_t target = boardOn ? 22050 : 11025;
      if (wav.rate != target) mono = resample(mono, static_cast<double>(wav.rate) / target);
      // The tiny floor keeps the division below from hitting zero on a silent file.
      float found = 0.000001f;
      for (float x : mono) found = std::max(found, std::fabs(x));
      for (float x : mono)
        e.data.push_back(static_cast<std::uint8_t>(
            std::clamp(std::lround(x * std::min(peak, 1.0f) / found * 127 + 128), 0L, 255L)));
      sampleRate = target;
      e.fromFile = true;
      say("typing: " + path + " as " + (boardOn ? "the arcade board's" : "the PC's") + " 8-bit " +
          std::to_string(target) + " Hz");
    } else if (isWav && plainBytes(wav, e.data)) {
      sampleRate = wav.rate;
      e.fromFile = true;
      say("survival: " + path);
    } else if (row >= 0 && static_cast<size_t>(row) < cues.size()) {
      const Cue& c = cues[static_cast<size_t>(row)];
      // The low 16 bits of a cue's value index the sample table.
      const auto slot = static_cast<size_t>(c.value & 0xFFFF);
      const float pitch = std::clamp(rate, 0.25f, 4.0f);
      const double keep = std::clamp(length, 0.05f, 1.0f);
      // Keeps the leading part of the sound, at least one byte and at most all of it: 1001 bytes
      // at 0.5 leave 500.
      const auto cut = [&](const std::uint8_t* from, size_t size) {
        const auto n = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(size) * keep));
        e.data.assign(from, from + std::min(n, size));
      };
      if (c.kind == 4 && slot < samples.size()) {
        if (const std::vector<std::uint8_t>* sound = loadOneShot(c.name)) {
          cut(sound->data(), sound->size());
          // Pitch changes the rate stored in the record, not the bytes: 22050 at 1.5 is stored as
          // 33075. A record without a rate counts as 22050 here and as 11025 in the bank branch.
          sampleRate = static_cast<std::uint32_t>(pitch * (samples[slot].rate ? samples[slot].rate : 22050));
        }
      } else if (c.kind == 1 && slot < samples.size()) {
        const SampleInfo& r = samples[slot];
        // The sum is made in 64 bits so that a large offset cannot wrap round and pass the bounds
        // check.
        if (r.present == 1 && std::uint64_t{r.offset} + r.length <= bank.size() && r.length > 0) {
          cut(bank.data() + r.offset, r.length);
          sampleRate = static_cast<std::uint32_t>(pitch * (r.rate ? r.rate : 11025));
          recordVolume = r.volume / 255.0f * volume;
        }
      }
    }
    if (!e.data.empty()) {
      if (peak > 0) {
        // Starting at 1 avoids a division by zero when each byte is 128.
        int most = 1;
        for (std::uint8_t v : e.data) most = std::max(most, std::abs(v - 128));
        for (std::uint8_t& v : e.data)
          v = static_cast<std::uint8_t>(
              std::clamp(std::lround((v - 128) * std::min(peak, 1.0f) * 127 / most + 128), 0L, 255L));
        recordVolume = volume;
      }
      SampleInfo r{};
      r.kind = 8;
      // In 255ths: normalised sounds may be boosted to 4.0, stored as 1020, while others stop at
      // 255.
      r.volume = static_cast<std::uint16_t>(std::clamp(recordVolume, 0.0f, normalised ? 4.0f : 1.0f) * 255);
      r.length = static_cast<std::uint32_t>(e.data.size());
      r.rate = sampleRate;
      r.unused12 = 0xFFFFFFFF;
      r.present = 3;
      // The table grows under the mixer lock. The index is taken before the push, so it names the
      // new record.
      std::lock_guard<std::recursive_mutex> hold(mixer_);
      e.sample = static_cast<int>(samples.size());
      samples.push_back(r);
    }
    cached = extras_.emplace(key, std::move(e)).first;
  }
  const Extra& e = cached->second;
  if (e.sample < 0) return false;
  // The flag is raised just for this one play call, and the lock keeps the pair together for other
  // threads that take it. The mutex is recursive, so the call may lock it again.
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  extraPlaying_ = peak > 0;
  const bool started = play(e.sample, e.data.data(), static_cast<std::uint32_t>(e.data.size()));
  extraPlaying_ = false;
  return started;
}

// Tries the normalised key for the current board state, then the plain name. Empty means not
// prepared yet, or prepared without any sound.
std::string Audio::extraSource(const std::string& name) const {
  auto it = extras_.find(name + (boardOn ? "#arcade" : "#pc"));
  if (it == extras_.end()) it = extras_.find(name);
  if (it == extras_.end() || it->second.sample < 0) return "";
  return it->second.fromFile ? "file" : "stand-in";
}

// Measures the cues it can load as if each were normalised to full peak and scaled by `gain`, then
// prints them loudest first. Cues with no sample slot, no data or under 64 bytes are left out.
void Audio::reportCues(float gain) {
  struct Line {
    double rms;
    std::string text;
  };
  std::vector<Line> lines;
  for (size_t row = 0; row < cues.size(); ++row) {
    const Cue& c = cues[row];
    const auto slot = static_cast<size_t>(c.value & 0xFFFF);
    if (slot >= samples.size()) continue;
    const SampleInfo& r = samples[slot];
    const std::uint8_t* data = nullptr;
    size_t size = 0;
    std::uint32_t rate = 0;
    if (c.kind == 1 && r.present == 1 && std::uint64_t{r.offset} + r.length <= bank.size()) {
      data = bank.data() + r.offset;
      size = r.length;
      rate = r.rate ? r.rate : 11025;
    } else if (c.kind == 4) {
      if (const std::vector<std::uint8_t>* sound = loadOneShot(c.name)) {
        data = sound->data();
        size = sound->size();
        rate = r.rate ? r.rate : 22050;
      }
    }
    if (!data || size < 64) continue;
    int peak = 1;
    for (size_t i = 0; i < size; ++i) peak = std::max(peak, std::abs(data[i] - 128));
    double squares = 0;
    size_t crossings = 0;
    for (size_t i = 0; i < size; ++i) {
      const double x = (data[i] - 128) / static_cast<double>(peak) * gain;
      squares += x * x;
      // Bytes centre on 128, so a differing top bit between neighbours means the wave crossed the
      // middle.
      if (i && ((data[i] ^ data[i - 1]) & 0x80)) ++crossings;
    }
    const double rms = std::sqrt(squares / static_cast<double>(size));
    char text[160];
    // A cycle crosses the middle twice, hence the 2.0: 200 crossings in 11025 bytes at 11025 Hz
    // read as 100 Hz. It is a rough figure for noisy sounds. The floor on rms keeps the logarithm
    // finite, at -120 dB.
    std::snprintf(text, sizeof text, "cue %3zu %-28s %6.0f ms  rms %6.1f dB  ~%5.0f Hz", row, describe(static_cast<int>(row)).c_str(),
                  static_cast<double>(size) * 1000 / rate, 20 * std::log10(std::max(rms, 0.000001)),
                  static_cast<double>(crossings) * rate / (2.0 * static_cast<double>(size)));
    lines.push_back({rms, text});
  }
  // The stable sort leaves cues of equal loudness in table order.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.rms > b.rms; });
  for (const Line& l : lines) std::printf("SOUNDLIST %s\n", l.text.c_str());
}

}  // namespace vesk::game

/*
 * Turns a music file held in memory into blocks of stereo float frames, whatever its format.
 * Music::open moves the bytes into the object first and then lets a Decoder point into them, so
 * they must stay put while it lives. One of the Decoder's three sources is set, and decode and
 * seek choose by which it is. The decoder's place is separate from the caller's block and
 * counters, which a seek leaves alone.
 */
#include "game/audio/music.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <sys/types.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "assets/piff.h"

namespace vesk::game {

namespace {

// Compares the last four characters, so `ending` must be four long and in lower case. A path that
// is nothing but the ending does not match.
bool endsWith(const std::string& path, const char* ending) {
  if (path.size() <= 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  return std::equal(tail.begin(), tail.end(), ending,
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// libmpg123 reads the file out of memory.
struct MemoryFile {
  const std::uint8_t* data;
  size_t size;
  size_t at = 0;
};

// Gives a short count near the end and 0 at it, which libmpg123 takes as the end of the file.
ssize_t memoryRead(void* handle, void* out, size_t n) {
  auto& f = *static_cast<MemoryFile*>(handle);
  n = std::min(n, f.size - f.at);
  std::memcpy(out, f.data + f.at, n);
  f.at += n;
  return static_cast<ssize_t>(n);
}

off_t memorySeek(void* handle, off_t offset, int whence) {
  auto& f = *static_cast<MemoryFile*>(handle);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(f.at) : static_cast<off_t>(f.size);
  const off_t to = base + offset;
  // Keeps `at` within 0..size, which memoryRead relies on when it subtracts it from size. A
  // refused seek leaves the place unchanged.
  if (to < 0 || to > static_cast<off_t>(f.size)) return -1;
  f.at = static_cast<size_t>(to);
  return to;
}

}  // namespace

struct Music::Decoder {
  stb_vorbis* ogg = nullptr;
  mpg123_handle* mp3 = nullptr;
  // libmpg123 keeps the address of this member, so the Decoder must not move once openMp3 has run;
  // it lives on the heap.
  MemoryFile mp3File{nullptr, 0};
  const std::uint8_t* wav = nullptr;  // the first sample of the data chunk
  std::uint64_t wavFrames = 0, wavAt = 0;
  std::vector<float> scratch;

  // Also cleans up after an open that failed halfway.
  ~Decoder() {
    if (ogg) stb_vorbis_close(ogg);
    if (mp3) mpg123_delete(mp3);
  }

  // Walks the chunks after the 12-byte header until a data chunk that follows an accepted format
  // chunk.
  bool openWav(const std::vector<std::uint8_t>& f, int& channels, int& rate) {
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
      return false;
    bool format = false;
    for (size_t at = 12; at + 8 <= f.size();) {
      const std::uint32_t declared = piff::le32(f.data() + at + 4);
      const size_t data = at + 8;
      // A file cut short plays as far as it goes: 1000 bytes declared but 400 present give 100
      // stereo frames.
      const size_t size = std::min<std::uint64_t>(declared, f.size() - data);
      if (std::memcmp(f.data() + at, "fmt ", 4) == 0 && size >= 16) {
        const std::uint8_t* p = f.data() + data;
        channels = piff::le16(p + 2);
        rate = static_cast<int>(piff::le32(p + 4));
        format = piff::le16(p) == 1 && piff::le32(p + 4) > 0 && channels != 0 && piff::le16(p + 14) == 16;
      } else if (std::memcmp(f.data() + at, "data", 4) == 0 && format) {
        wavFrames = size / (static_cast<size_t>(channels) * 2);
        wav = f.data() + data;
        return wavFrames >= 1;
      }
      // Chunks are padded to even length: a declared size of 5 moves on by 8 + 5 + 1 bytes.
      at = data + std::uint64_t{declared} + (declared & 1);
    }
    return false;
  }

  bool openMp3(const std::vector<std::uint8_t>& f, int& channels, int& rate) {
    mp3 = mpg123_new(nullptr, nullptr);
    if (!mp3) return false;
    mpg123_param(mp3, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // All output formats are cleared and only 32-bit float is allowed back, at every rate, because
    // decode reads the result as floats.
    mpg123_format_none(mp3);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(mp3, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    mp3File = {f.data(), f.size()};
    long r = 0;
    int enc = 0;
    if (mpg123_replace_reader_handle(mp3, memoryRead, memorySeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mp3, &mp3File) != MPG123_OK || mpg123_getformat(mp3, &r, &channels, &enc) != MPG123_OK ||
        r < 1)
      return false;
    rate = static_cast<int>(r);
    // Scans the whole file so that the length asked for afterwards is exact and not an estimate.
    return mpg123_scan(mp3) == MPG123_OK;
  }
};

std::unique_ptr<Music> Music::open(std::vector<std::uint8_t> bytes, const std::string& path) {
  std::unique_ptr<Music> m(new Music);
  m->bytes_ = std::move(bytes);
  m->decoder_ = std::make_unique<Decoder>();
  Decoder& d = *m->decoder_;
  const auto& f = m->bytes_;
  if (endsWith(path, ".wav")) {
    if (!d.openWav(f, m->channels, m->rate)) return nullptr;
    m->length = d.wavFrames;
  } else if (endsWith(path, ".mp3")) {
    if (!d.openMp3(f, m->channels, m->rate)) return nullptr;
    const off_t frames = mpg123_length(d.mp3);
    // A length that libmpg123 cannot tell comes back negative and is stored as 0, unknown.
    m->length = frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
    mpg123_seek(d.mp3, 0, SEEK_SET);
  } else {
    int error = 0;
    d.ogg = stb_vorbis_open_memory(f.data(), static_cast<int>(f.size()), &error, nullptr);
    if (!d.ogg) return nullptr;
    const stb_vorbis_info info = stb_vorbis_get_info(d.ogg);
    m->channels = info.channels;
    m->rate = static_cast<int>(info.sample_rate);
    m->length = stb_vorbis_stream_length_in_samples(d.ogg);
  }
  return m;
}

// Defined here because deleting the Decoder needs its full type, which the header only declares.
Music::~Music() = default;

int Music::decode(float* out) {
  Decoder& d = *decoder_;
  if (d.wav) {
    const auto n = static_cast<int>(std::min<std::uint64_t>(kBlock, d.wavFrames - d.wavAt));
    const auto ch = static_cast<size_t>(channels);
    for (int i = 0; i < n; ++i) {
      const std::uint8_t* p = d.wav + (d.wavAt + static_cast<std::uint64_t>(i)) * ch * 2;
      const auto left = static_cast<std::int16_t>(piff::le16(p));
      // Mono goes to both sides; of more than two channels the first two are used.
      const auto right = ch > 1 ? static_cast<std::int16_t>(piff::le16(p + 2)) : left;
      out[2 * i] = left / 32768.0f;
      out[2 * i + 1] = right / 32768.0f;
    }
    d.wavAt += static_cast<std::uint64_t>(n);
    return n;
  }
  // The room is given in floats, but the result counts frames.
  if (d.ogg) return stb_vorbis_get_samples_float_interleaved(d.ogg, 2, out, 2 * kBlock);
  const auto ch = static_cast<size_t>(std::max(channels, 1));
  d.scratch.resize(kBlock * ch);
  size_t done = 0;
  // The byte count decides, not the return code, since the read that reports the end can still
  // bring frames.
  mpg123_read(d.mp3, d.scratch.data(), d.scratch.size() * sizeof(float), &done);
  const auto n = static_cast<int>(done / (sizeof(float) * ch));
  for (int i = 0; i < n; ++i) {
    out[2 * i] = d.scratch[static_cast<size_t>(i) * ch];
    out[2 * i + 1] = d.scratch[static_cast<size_t>(i) * ch + (ch > 1 ? 1 : 0)];
  }
  return n;
}

void Music::rewind() { seek(0); }

// Callers must drop their decoded block themselves, as seekMusic does. For WAV the target is
// clamped to the end, so decode's subtraction cannot wrap and it returns 0 there.
void Music::seek(std::uint64_t frame) {
  Decoder& d = *decoder_;
  if (d.wav)
    d.wavAt = std::min(d.wavFrames, frame);
  else if (d.ogg)
    stb_vorbis_seek(d.ogg, static_cast<unsigned>(frame));
  else
    mpg123_seek(d.mp3, static_cast<off_t>(frame), SEEK_SET);
}

}  // namespace vesk::game

// The WAV capture: 16-bit stereo 44100 Hz PCM behind a 44-byte header that
// is written when the capture closes.
#include <cmath>
#include <cstring>

#include "game/audio/audio.h"
#include "game/audio/wav_format.h"

namespace vesk::game {

namespace {

void put16(unsigned char*& p, std::uint32_t v) {
  *p++ = static_cast<unsigned char>(v);
  *p++ = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char*& p, std::uint32_t v) {
  put16(p, v & 0xFFFF);
  put16(p, v >> 16);
}

void putText(unsigned char*& p, const char* four) {
  std::memcpy(p, four, 4);
  p += 4;
}

}  // namespace

std::int16_t wavSample(float x) {
  if (x < -1.0f) return -32767;
  if (x > 1.0f) return 32767;
  return static_cast<std::int16_t>(std::lround(x * 32767.0f));
}

std::array<unsigned char, 44> wavHeader(std::uint32_t frames) {
  std::array<unsigned char, 44> header{};
  unsigned char* p = header.data();
  putText(p, "RIFF");
  put32(p, frames * 4 + 36);
  putText(p, "WAVE");
  putText(p, "fmt ");
  put32(p, 16);
  put16(p, 1);
  put16(p, 2);
  put32(p, Audio::kRate);
  put32(p, Audio::kRate * 4);
  put16(p, 4);
  put16(p, 16);
  putText(p, "data");
  put32(p, frames * 4);
  return header;
}

bool Audio::openWav(const std::string& path, std::string& err) {
  closeWav();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const unsigned char zeros[44] = {};
  if (!f || std::fwrite(zeros, 1, sizeof zeros, f) != sizeof zeros) {
    if (f) std::fclose(f);
    err = "cannot write " + path;
    return false;
  }
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  wav_ = f;
  wavPath_ = path;
  wavFailed_ = false;
  wavFrames_ = 0;
  wavCarry_ = 0;
  heard_.clear();
  return true;
}

void Audio::writeWav(const float* frames, int count) {
  if (count <= 0) return;
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * 4);
  unsigned char* p = bytes.data();
  for (size_t i = 0; i < static_cast<size_t>(count) * 2; ++i) put16(p, static_cast<std::uint16_t>(wavSample(frames[i])));
  if (std::fwrite(bytes.data(), 1, bytes.size(), wav_) != bytes.size()) wavFailed_ = true;
  wavFrames_ += static_cast<std::uint32_t>(count);
}

void Audio::renderFrame() {
  if (!wav_) return;
  if (stream_) {
    // The output plays: write what its callback mixed since the last frame.
    {
      std::lock_guard<std::recursive_mutex> hold(mixer_);
      heardOut_.swap(heard_);
      heard_.clear();
    }
    writeWav(heardOut_.data(), static_cast<int>(heardOut_.size() / 2));
    return;
  }
  // The carried fraction's rounding would lose a frame now and then where a
  // whole number of frames is due (44100 per 57.52 calls); a hair of slack
  // keeps the long run exact.
  const double want = kRate / wavFps + wavCarry_;
  const int n = static_cast<int>(want + 1e-9);
  wavCarry_ = want - n;
  const auto floats = static_cast<size_t>(n) * 2;
  if (scratch_.size() < floats) scratch_.resize(floats);
  mix(scratch_.data(), n);
  writeWav(scratch_.data(), n);
}

void Audio::closeWav() {
  std::FILE* f;
  {
    std::lock_guard<std::recursive_mutex> hold(mixer_);
    f = wav_;
    wav_ = nullptr;
    heard_.clear();
  }
  if (!f) return;
  const auto header = wavHeader(wavFrames_);
  const bool ok = !wavFailed_ && std::fflush(f) == 0 && std::fseek(f, 0, SEEK_SET) == 0 &&
                  std::fwrite(header.data(), 1, header.size(), f) == header.size();
  if (std::fclose(f) != 0 || !ok) say("cannot write " + wavPath_);
}

}  // namespace vesk::game

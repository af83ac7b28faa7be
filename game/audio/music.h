// A playing music track: the whole file in memory, decoded in blocks of up
// to 2048 stereo frames from Ogg Vorbis (stb_vorbis), MP3 (libmpg123) or
// 16-bit PCM WAV.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vesk::game {

class Music {
 public:
  static constexpr int kBlock = 2048;

  // Opens the bytes by the path's ending (".wav", ".mp3", else Ogg); none
  // when the decoder refuses them.
  static std::unique_ptr<Music> open(std::vector<std::uint8_t> bytes, const std::string& path);
  ~Music();
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;

  // Up to kBlock stereo frames into `out`; 0 at the end.
  int decode(float* out);
  // Back to the first frame.
  void rewind();
  void seek(std::uint64_t frame);

  int channels = 2;
  int rate = 44100;
  bool loop = false;
  bool asked = false;        // the player's own choice: heard with the music off too
  std::uint64_t played = 0;  // frames delivered in this pass
  std::uint64_t length = 0;  // frames in the file, 0 when unknown
  int loops = 0;             // times it started over
  std::vector<float> block;  // decoded, not yet delivered (stereo)
  size_t next = 0;           // the next frame of the block
  double position = 1.0;     // the mixer's rate conversion
  float current[2] = {0, 0};

  struct Decoder;

 private:
  Music() = default;
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace vesk::game

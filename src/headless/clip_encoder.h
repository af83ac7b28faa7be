// The scene clip's video encoder: a child process started with an argument
// vector, fed raw RGB frames through a pipe on its standard input. An
// encoder that dies ends the clip, never the program.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// The rate factor of VESK_SCENE_CLIP_CRF: the value when it is a number,
// else (unset, empty, not a number) 26.
std::string clipRateFactor(const char* value);

// ffmpeg's arguments for a clip of raw RGB frames of width x height at 30
// frames a second into path, H.264 with the rate factor.
std::vector<std::string> ffmpegClipArgs(const std::string& path, int width, int height, const std::string& crf);

class ClipEncoder {
 public:
  ClipEncoder() = default;
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  // Starts args[0], found on the path, with its standard input a pipe; false
  // with the reason when it cannot be started.
  bool start(const std::vector<std::string>& args, std::string& error);
  // One frame's bytes; false, with a message logged once, when the encoder
  // has stopped reading (the clip ends there).
  bool write(const std::uint8_t* data, std::size_t size);
  bool broken() const { return broken_; }
  // Closes the pipe and waits: the encoder's exit status (128 + the signal
  // when a signal ended it), -1 when it never started.
  int close();

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
  bool broken_ = false;
};

}  // namespace vesk

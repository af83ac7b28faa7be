// The music of a CD image: each audio track of its cue sheet written as a
// 16-bit stereo WAV file "TrackNN.wav", cut at the sheet's cue points and
// with long trailing silence trimmed.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::disc {

// Writes the audio tracks of the image's cue sheet (see cueFor) into
// outputDir; returns how many files were written. error receives the text
// of each failure and keeps the last; a success leaves it as it was.
std::int32_t ripAudio(const std::string& path, const std::string& outputDir, std::string& error);

}  // namespace vesk::disc

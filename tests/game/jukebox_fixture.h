// What the jukebox's tests share: an audio object over a PC folder with CD
// music files of the tracks asked for and a cue table shaped like the PC
// edition's (music cues at rows 8 to 22, samples and one-shot files after).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/audio/jukebox.h"
#include "game/audio/wav_format.h"
#include "tests/game/audio_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// Cue rows 8 to 22: the PC track each music cue plays; 0 is a track row of
// value 0, -2 a stop row and -5 a command row.
inline constexpr int kMusicCueTracks[] = {2, 3, 4, 5, 6, 7, 8, 0, 9, 10, -2, 11, -5, 12, 12};

// The sound program of songs (tests/game/board_programs/songs.S): 0xA01001
// a 3 s intro and a 5 s loop, 0xA01002 a 10 s loop of two halves alike,
// 0xA0100E and 0xA01109 notes that never repeat, 0xA01005 and 0xA01101
// one-shots of 1.24 s, 0xA01102 a note after 3.1 s of silence, 0xA01103 a
// note of 0.3 s after 2.5 s of silence, 0xA00002 stops what plays; other codes
// are silent.
inline std::vector<std::uint8_t> songsProgram() {
  const std::string bytes = readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "board_songs.bin");
  return {bytes.begin(), bytes.end()};
}

struct JukeboxAudio {
  TempDir dir;
  game::Audio audio;

  // Files for the tracks in `tracks`, each a WAV of silence.
  explicit JukeboxAudio(const std::set<int>& tracks, double seconds = 0.5) {
    for (int t : tracks) {
      char name[32];
      std::snprintf(name, sizeof name, "pc/Music/Track%02d.wav", t);
      dir.write(name, silentWav(seconds));
    }
    dir.write("pc/readme.txt", "");
    std::string err;
    audio.init(dir.file("pc"), false, err);
  }

  // The PC edition's table: music cues as above, then row r plays sample
  // r % 16 (of 0.1 s times its number plus one, 5 looping) of a bank of
  // loud bytes, but for the one-shot files and stop rows that the tests
  // name.
  void fillCues() {
    audio.cues.assign(269, {});
    for (int i = 0; i < 15; ++i) {
      const int t = kMusicCueTracks[i];
      audio.cues[static_cast<size_t>(8 + i)] = t < 0 ? game::Audio::Cue{-t, "", 0} : game::Audio::Cue{3, "", t};
    }
    for (int r = 23; r < 269; ++r) audio.cues[static_cast<size_t>(r)] = {1, "", r % 16};
    audio.cues[24] = {4, "VOC", 3};
    audio.cues[25] = {4, "BREAK5", 3};
    audio.cues[26] = {4, "ODDNAME", 3};
    audio.cues[27] = {2, "", 0};
    audio.cues[112] = {4, "VOC12", 3};
    audio.bank.assign(40000, 200);
    audio.samples.assign(16, {});
    for (std::uint32_t s = 0; s < 16; ++s)
      audio.samples[s] = sampleRecord(22050, 200, 2205 * (s + 1), 0, 0, s == 5 ? 1 : 0);
  }

  // A 16-bit stereo WAV of zeros, as a music file.
  static std::string silentWav(double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * 44100);
    const auto header = game::wavHeader(frames);
    std::string bytes(header.begin(), header.end());
    bytes.append(frames * 4, '\0');
    return bytes;
  }
};

}  // namespace vesk::test

// The SDL3 audio calls of the layer run for real on SDL's disk driver, whose
// output file holds exactly what the device played, and its dummy driver.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// SDL's audio subsystem on one driver, its disk output in a fresh folder.
class AudioDriver {
 public:
  explicit AudioDriver(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO);
  }
  ~AudioDriver() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  // Waits, ten seconds at most, until `done` holds.
  template <class Done>
  static bool waitUntil(Done done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      SDL_Delay(5);
    }
    return false;
  }
  vesk::test::TempDir dir;
  std::string out = dir.file("out.raw");
  bool ok = false;
};

// A get-callback that puts a counting signal: frame n is (n + 1, -n - 1) / 2^20.
struct Counter {
  std::atomic<int> calls{0};
  std::atomic<int> additional{0};
  std::atomic<bool> sameAmounts{true};
  int frame = 0;
  static void get(void* self, SDL_AudioStream* stream, int additional, int total) {
    auto& c = *static_cast<Counter*>(self);
    c.calls++;
    c.additional = additional;
    if (additional != total) c.sameAmounts = false;
    std::vector<float> block(static_cast<size_t>(additional / 8) * 2);
    for (size_t i = 0; i < block.size(); i += 2, ++c.frame) {
      block[i] = static_cast<float>(c.frame + 1) / (1 << 20);
      block[i + 1] = -block[i];
    }
    SDL_PutAudioStreamData(stream, block.data(), static_cast<int>(block.size() * sizeof(float)));
  }
};

constexpr SDL_AudioSpec kOurs{SDL_AUDIO_F32, 2, 44100};

TEST(Sdl3Audio, DeviceStreamPlaysWhatTheCallbackPutsWholeBuffersAtATime) {
  AudioDriver sdl("disk");
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
  Counter counter;
  SDL_AudioStream* stream =
      SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &kOurs, &Counter::get, &counter);
  ASSERT_NE(stream, nullptr) << SDL_GetError();
  SDL_AudioSpec have{};
  int frames = 0;
  ASSERT_TRUE(SDL_GetAudioDeviceFormat(SDL_GetAudioStreamDevice(stream), &have, &frames));
  EXPECT_EQ(have.format, SDL_AUDIO_F32);
  EXPECT_EQ(have.channels, 2);
  EXPECT_EQ(have.freq, 44100);
  ASSERT_GT(frames, 0);
  SDL_Delay(30);
  EXPECT_EQ(counter.calls, 0) << "a device stream starts paused";
  ASSERT_TRUE(SDL_ResumeAudioStreamDevice(stream));
  // The disk driver writes silence at the playing rate while the device is
  // paused, so how much of it comes first depends on the machine's load:
  // wait for the signal itself, enough buffers for 4,096 frames.
  const int buffers = 4096 / frames + 2;
  ASSERT_TRUE(AudioDriver::waitUntil([&] { return counter.calls >= buffers; }));
  SDL_DestroyAudioStream(stream);

  EXPECT_GT(counter.calls, 0);
  EXPECT_TRUE(counter.sameAmounts);
  EXPECT_EQ(counter.additional, frames * 8) << "SDL2 wants a whole buffer each time";
  const std::string raw = vesk::test::readAll(sdl.out);
  ASSERT_EQ(raw.size() % 8, 0u);
  std::vector<float> got(raw.size() / 4);
  std::memcpy(got.data(), raw.data(), raw.size());
  // SDL2 plays silence while a device is paused; then the signal follows
  // without a gap.
  size_t start = 0;
  while (start < got.size() && got[start] == 0) start += 2;
  ASSERT_LT(start + 8192, got.size());
  EXPECT_EQ(start % (2u * static_cast<size_t>(frames)), 0u) << "silence comes in whole buffers";
  for (size_t n = 0; start + 2 * n < got.size(); ++n) {
    ASSERT_EQ(got[start + 2 * n], static_cast<float>(n + 1) / (1 << 20)) << "frame " << n;
    ASSERT_EQ(got[start + 2 * n + 1], -static_cast<float>(n + 1) / (1 << 20)) << "frame " << n;
  }
}

TEST(Sdl3Audio, AStreamBoundToADeviceOfAnotherFormatIsConverted) {
  AudioDriver sdl("disk");
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  const SDL_AudioSpec device{SDL_AUDIO_S16, 2, 48000};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &device);
  ASSERT_NE(id, 0u) << SDL_GetError();
  ASSERT_TRUE(SDL_PauseAudioDevice(id));
  SDL_AudioSpec have{};
  ASSERT_TRUE(SDL_GetAudioDeviceFormat(id, &have, nullptr));
  EXPECT_EQ(have.format, SDL_AUDIO_S16);
  EXPECT_EQ(have.freq, 48000);

  SDL_AudioStream* stream = SDL_CreateAudioStream(&kOurs, &have);
  ASSERT_NE(stream, nullptr) << SDL_GetError();
  // A constant half level: the converter must keep it, at the device's rate.
  struct Half {
    static void get(void*, SDL_AudioStream* s, int additional, int) {
      std::vector<float> block(static_cast<size_t>(additional / 4), 0.5f);
      SDL_PutAudioStreamData(s, block.data(), additional / 4 * 4);
    }
  };
  ASSERT_TRUE(SDL_SetAudioStreamGetCallback(stream, &Half::get, nullptr));
  ASSERT_TRUE(SDL_BindAudioStream(id, stream));
  EXPECT_EQ(SDL_GetAudioStreamDevice(stream), id);
  EXPECT_FALSE(SDL_BindAudioStream(id, stream)) << "bound already";
  ASSERT_TRUE(SDL_ResumeAudioDevice(id));
  // Silence comes first while the device starts, as much as the machine's
  // load makes it: wait for 8,192 samples after the first sound.
  ASSERT_TRUE(AudioDriver::waitUntil([&] {
    const std::string raw = vesk::test::readAll(sdl.out);
    for (size_t i = 0; i + 2 <= raw.size(); i += 2) {
      if (raw[i] != 0 || raw[i + 1] != 0) return raw.size() / 2 >= i / 2 + 8192;
    }
    return false;
  }));
  SDL_DestroyAudioStream(stream);
  SDL_CloseAudioDevice(id);

  const std::string raw = vesk::test::readAll(sdl.out);
  std::vector<int16_t> got(raw.size() / 2);
  std::memcpy(got.data(), raw.data(), got.size() * 2);
  size_t start = 0;
  while (start < got.size() && got[start] == 0) ++start;
  ASSERT_GE(got.size(), start + 8192);
  // SDL2's resampler ripples by a few tenths of a percent; the level holds.
  double sum = 0;
  for (size_t i = start + 2048; i < start + 8192; ++i) {
    ASSERT_NEAR(got[i], 16384, 164) << i;
    sum += got[i];
  }
  EXPECT_NEAR(sum / (8192 - 2048), 16384, 12);
}

TEST(Sdl3Audio, FormatNamesDriverNameAndThreadPriority) {
  struct Row {
    SDL_AudioFormat format;
    const char* name;
  };
  const Row rows[] = {{SDL_AUDIO_F32, "SDL_AUDIO_F32LE"},   {SDL_AUDIO_S16, "SDL_AUDIO_S16LE"},
                      {SDL_AUDIO_U8, "SDL_AUDIO_U8"},       {SDL_AUDIO_S32BE, "SDL_AUDIO_S32BE"},
                      {0x8120, "SDL_AUDIO_F32LE"},          {0x1234, "SDL_AUDIO_UNKNOWN"}};
  for (const Row& r : rows) EXPECT_STREQ(SDL_GetAudioFormatName(r.format), r.name) << r.format;

  AudioDriver sdl("dummy");
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  // An unprivileged process may be refused a higher priority; either answer
  // is fine, the call must just be safe.
  SDL_SetCurrentThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  EXPECT_TRUE(SDL_SetCurrentThreadPriority(SDL_THREAD_PRIORITY_NORMAL));
  EXPECT_FALSE(SDL_PauseAudioDevice(12345)) << "no such device";
}

}  // namespace

// The audio object's life cycle and its SDL output stream.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/audio/audio.h"
#include "game/audio/cue_map.h"
#include "game/audio/find_path.h"
#include "game/audio/music.h"

namespace vesk::game {

namespace {

constexpr SDL_AudioSpec kOurFormat{SDL_AUDIO_F32, 2, Audio::kRate};
constexpr std::uint64_t kStatsEveryNs = 10 * SDL_NS_PER_SECOND;

std::string sdlError(const char* lead) { return std::string(lead) + SDL_GetError(); }

}  // namespace

Audio::Audio() = default;

Audio::~Audio() { shutdown(); }

bool Audio::init(const std::string& pcDir, bool openDevice, std::string& err) {
  pcDir_ = pcDir;
  indexed_ = false;
  for (const CueCode& c : kCueMap) codeToCue_[c.code] = c.row;
  // Without the PC files the PC cues are simply absent; the reasons stay in
  // err, and the output opens all the same.
  if (loadCueTable(findPath(pcDir, "QARNE.EXE", true), err) &&
      loadBank(findPath(pcDir, "SOUND/GAMESNDS.RBH", true), err) && !voiceDir_.empty() && voiceDir_ != pcDir)
    loadSpanishSample();
  if (!openDevice) {
    if (std::getenv("VESK_AUDIO_FAKE_DEVICE"))
      startRing(false, true);
    else if (std::getenv("VESK_AUDIO_RING_TEST"))
      startRing(true, false);
    return true;
  }
  if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
    err = sdlError("audio: ");
    return false;
  }
  sdlAudio_ = true;
  const char* rateText = std::getenv("VESK_AUDIO_DEVICE_RATE");
  const int deviceRate = rateText ? std::atoi(rateText) : 0;
  // atoi gives 0 for text that is not a number, which takes the same path as an unset variable. A
  // positive rate makes init open the device and bind a stream to it by hand.
  if (deviceRate > 0) {
    const SDL_AudioSpec theirs{SDL_AUDIO_F32, 2, deviceRate};
    device_ = SDL_OpenAudioDevice(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &theirs);
    if (device_ != 0) {
      SDL_PauseAudioDevice(device_);
      SDL_AudioSpec have{};
      if (SDL_GetAudioDeviceFormat(device_, &have, nullptr)) stream_ = SDL_CreateAudioStream(&kOurFormat, &have);
      // Both calls must succeed. If either fails the stream is destroyed, and without a stream the
      // device is closed too, so a null stream_ is the one sign of failure tested below.
      if (stream_ && !(SDL_SetAudioStreamGetCallback(stream_, &Audio::callback, this) &&
                       SDL_BindAudioStream(device_, stream_))) {
        SDL_DestroyAudioStream(stream_);
        stream_ = nullptr;
      }
      if (!stream_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
      }
    }
  } else {
    stream_ = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &kOurFormat, &Audio::callback, this);
  }
  if (!stream_) {
    err = sdlError("audio device: ");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    return false;
  }
  SDL_AudioSpec have{};
  int bufferFrames = 0;
  if (SDL_GetAudioDeviceFormat(SDL_GetAudioStreamDevice(stream_), &have, &bufferFrames) && have.freq > 0) {
    // 1024 frames at 48000 Hz give 21333333 ns, logged as 21 ms. While bufferNs_ is zero the
    // callback keeps no timing figures.
    bufferNs_ = static_cast<std::uint64_t>(bufferFrames) * SDL_NS_PER_SECOND / static_cast<std::uint64_t>(have.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    say("audio: device " + std::to_string(have.freq) + " Hz, " + SDL_GetAudioFormatName(have.format) + ", " +
        std::to_string(have.channels) + " channels, " + std::to_string(bufferFrames) + " frames a buffer (" +
        std::to_string(bufferNs_ / SDL_NS_PER_MS) + " ms), driver " + (driver ? driver : "?") + "; our stream " +
        std::to_string(kRate) + " Hz");
  }
  startRing(false, false);
  // Both ways of opening leave the device paused up to here, so the callback first runs after
  // bufferNs_ is set and startRing has returned.
  SDL_ResumeAudioStreamDevice(stream_);
  return true;
}

void Audio::shutdown() {
  if (fakeThread_.joinable() && SDL_GetTicksNS() < fakeEndNs_) {
    say("audio: the fake device runs on to its " + fakeSeconds_ + " s");
    SDL_DelayNS(fakeEndNs_ - SDL_GetTicksNS());
  }
  // The stream goes first, so that no callback is running in this object when the steps below stop
  // the threads and close the capture. device_ is set only when init opened the device by hand; a
  // stream from SDL_OpenAudioDeviceStream closes its own device.
  if (stream_) {
    SDL_DestroyAudioStream(stream_);
    stream_ = nullptr;
  }
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
  // Taking the count and zeroing it in one step keeps a second shutdown, such as the destructor's
  // after an explicit call, from reporting it again.
  if (const std::uint64_t late = lateTotal_.exchange(0))
    say("audio: the output's pulls came late " + std::to_string(late) + " times in all");
  stopThreads();
  closeWav();
  stopMusic();
}

void Audio::callback(void* self, SDL_AudioStream* stream, int additionalBytes, int /*totalBytes*/) {
  auto& a = *static_cast<Audio*>(self);
  // A frame is two 32-bit floats, 8 bytes, so a request for 4096 bytes asks for 512 frames.
  const int frames = additionalBytes / 8;
  if (frames <= 0) return;
  const std::uint64_t start = SDL_GetTicksNS();
  if (a.bufferNs_) {
    // A pull is late when the gap since the last one passes two buffers and 2 ms, about 44.7 ms
    // for a buffer of 21.3 ms.
    if (a.lastCallNs_ && start - a.lastCallNs_ > 2 * a.bufferNs_ + 2 * SDL_NS_PER_MS) {
      ++a.lateSinceLine_;
      ++a.lateTotal_;
      a.worstGapNs_ = std::max(a.worstGapNs_, start - a.lastCallNs_);
    }
    a.lastCallNs_ = start;
    if (start - a.lastStatsNs_ > kStatsEveryNs) {
      if (a.lastStatsNs_)
        a.say("audio: the output pulled late " + std::to_string(a.lateSinceLine_) + " times (worst gap " +
              std::to_string(a.worstGapNs_ / SDL_NS_PER_MS) + " ms; a device buffer is " +
              std::to_string(a.bufferNs_ / SDL_NS_PER_MS) + " ms); the callback's worst " +
              std::to_string(a.worstCallNs_ / SDL_NS_PER_US) + " us (lock wait " +
              std::to_string(a.worstWaitNs_ / SDL_NS_PER_US) + " us), " + std::to_string(a.overHalf_) +
              " over half a buffer");
      // lateTotal_ is left out of the reset because shutdown reports it for the whole run.
      a.worstGapNs_ = a.lateSinceLine_ = a.worstCallNs_ = a.worstWaitNs_ = a.overHalf_ = 0;
      a.lastStatsNs_ = start;
    }
  }
  const auto floats = static_cast<size_t>(frames) * 2;
  if (a.scratch_.size() < floats) a.scratch_.resize(floats);
  a.mix(a.scratch_.data(), frames);
  {
    // wav_ is tested under the lock that closeWav holds to clear it, so nothing is added to heard_
    // once the capture has closed. renderFrame collects heard_ and writes it out, which keeps file
    // writing out of this callback.
    std::lock_guard<std::recursive_mutex> hold(a.mixer_);
    if (a.wav_) a.heard_.insert(a.heard_.end(), a.scratch_.data(), a.scratch_.data() + floats);
  }
  SDL_PutAudioStreamData(stream, a.scratch_.data(), frames * 8);
  if (a.bufferNs_) {
    const std::uint64_t took = SDL_GetTicksNS() - start;
    a.worstCallNs_ = std::max(a.worstCallNs_, took);
    a.worstWaitNs_ = std::max(a.worstWaitNs_, a.lastWaitNs_.load());
    if (2 * took > a.bufferNs_) ++a.overHalf_;
  }
}

}  // namespace vesk::game

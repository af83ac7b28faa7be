// The mixer: sample voices with a click-free 3 ms envelope and fade-out
// voices for cut sounds, a soft limit, the board after it, and the extra
// sounds' own limit over what lies under them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/audio/audio.h"
#include "game/audio/music.h"

namespace vesk::game {

namespace {

// Per-frame change of a voice's level: 0.003 * 44100 = 132.3 frames from silent to full.
constexpr float kEnvelopeStep = 1.0f / 132.3f;  // 3 ms at 44100 Hz
constexpr double kEnvelopeStepD = 0.0075585786;
constexpr float kVoiceGain = 0.5f * 0.66f;

// Above `knee` a sample bends toward knee + room with a tanh.
float limit(float x, float knee, float room) {
  // The curve leaves the knee with slope 1, so there is no kink, and stays within knee + room.
  // With knee 0.7 and room 0.3, an input of 1.0 gives 0.7 + 0.3 * tanh(1), about 0.93.
  const float a = std::fabs(x);
  if (a <= knee) return x;
  return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

}  // namespace

// Fills `out` with interleaved stereo, two floats a frame. The mixer lock is held for the whole
// block, so anything slow done under that lock elsewhere delays the sound output.
void Audio::mix(float* out, int frames) {
  const auto floats = static_cast<size_t>(frames) * 2;
  std::memset(out, 0, floats * sizeof(float));
  const std::uint64_t before = SDL_GetTicksNS();
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  lastWaitNs_.store(SDL_GetTicksNS() - before, std::memory_order_relaxed);
  // The buffer only ever grows, so blocks of a usual size allocate nothing; just the part in use
  // is cleared.
  if (extraMix_.size() < floats) extraMix_.resize(floats);
  std::fill(extraMix_.begin(), extraMix_.begin() + static_cast<std::ptrdiff_t>(floats), 0.0f);
  bool extras = false;
  for (Voice& v : voices_) {
    if (!v.data || v.paused) continue;
    // Noted before mixing, because mixVoice resets a voice that ends within this block and its
    // flag would be lost.
    extras |= v.extra;
    mixVoice(v, v.extra ? extraMix_.data() : out, frames);
  }
  if (music_ && (musicOn.load(std::memory_order_relaxed) || music_->asked) &&
      !musicPaused_.load(std::memory_order_relaxed))
    mixMusic(out, frames);
  // The board is added after this limit, so loud voices and music do not bend it.
  for (size_t i = 0; i < floats; ++i) out[i] = limit(out[i], 0.7f, 0.3f);
  if (boardOn.load(std::memory_order_relaxed) && !boardPaused_.load(std::memory_order_relaxed))
    mixBoard(out, frames);
  // Where the extra sounds are zero the sample stays as it was, so this second limit never touches
  // sound without an extra on top.
  if (extras)
    for (size_t i = 0; i < floats; ++i)
      if (extraMix_[i] != 0) out[i] = limit(extraMix_[i] + out[i], 0.9f, 0.1f);
}

// Adds one voice to the buffer and frees it, by assigning an empty Voice, once it ends or has
// faded out.
void Audio::mixVoice(Voice& v, float* out, int frames) {
  // A silent voice still advances and ends on time; only its gain is zero.
  const float gain = v.silent ? 0.0f : v.volume * sfxGain.load(std::memory_order_relaxed) * kVoiceGain;
  for (int f = 0; f < frames; ++f) {
    auto p = static_cast<std::uint32_t>(v.position);
    if (p >= v.length) {
      if (v.loops) {
        // Keeps the fraction past the end, so the loop stays in pitch: length 1000, loopStart 200
        // and position 1000.25 give 200.25.
        v.position = v.position - v.length + v.loopStart;
        p = static_cast<std::uint32_t>(v.position);
      }
      // Also catches a loop so short that one wrap still lands past the end, and a voice of length
      // 0.
      if (!v.loops || p >= v.length) {
        v = Voice{};
        return;
      }
    }
    if (v.fading) {
      v.level -= kEnvelopeStep;
      if (v.level <= 0) {
        v = Voice{};
        return;
      }
    } else {
      v.level = std::min(1.0f, v.level + kEnvelopeStep);
    }
    float envelope = v.level;
    // One-shots ramp down over their last 3 ms, by output frames left: 66 left gives about 0.5. A
    // loop has no end to ramp toward.
    if (!v.loops)
      envelope = std::min(envelope, static_cast<float>((v.length - v.position) / v.step * kEnvelopeStepD));
    // Samples are unsigned bytes with 128 as the zero line. Values between two are interpolated,
    // and the last one is held, so nothing past the end is read.
    const float a = v.data[p];
    const float b = p + 1 < v.length ? v.data[p + 1] : a;
    const float value = (a + (b - a) * static_cast<float>(v.position - p) - 128.0f) / 128.0f;
    out[2 * f] += value * gain * envelope;
    out[2 * f + 1] += value * gain * envelope;
    v.position += v.step;
  }
}

bool Audio::play(int sample, const std::uint8_t* data, std::uint32_t size) {
  if (sample < 0 || static_cast<size_t>(sample) >= samples.size()) return false;
  const SampleInfo& r = samples[static_cast<size_t>(sample)];
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  // Without bytes from the caller the sample comes from the bank; the sum is made in 64 bits so
  // that it cannot wrap past the size check.
  if (!data) {
    if (r.present != 1 || static_cast<std::uint64_t>(r.offset) + r.length > bank.size()) return false;
    data = bank.data() + r.offset;
    size = r.length;
  }
  // A fifteenth of a second in source samples, the unit of Voice::position: a rate of 11025 gives
  // 735.
  const double window = r.rate ? r.rate / 15.0 : 735.0;
  Voice* chosen = nullptr;
  for (int i = 0; i < kSampleVoices; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    // The same sound asked for again within that window restarts its voice instead of stacking a
    // second copy.
    if (v.data == data && v.sample == sample && v.position < window && !v.paused) chosen = &v;
  }
  for (int i = 0; !chosen && i < kSampleVoices; ++i)
    if (!voices_[static_cast<size_t>(i)].data) chosen = &voices_[static_cast<size_t>(i)];
  if (!chosen) {
    // With no free voice, the one furthest through its data gives way. Starting from -1 makes sure
    // that one is chosen even if all stand at position 0.
    double most = -1;
    for (int i = 0; i < kSampleVoices; ++i) {
      const Voice& v = voices_[static_cast<size_t>(i)];
      const double share = v.position / (v.length ? v.length : 1);
      if (share > most) {
        most = share;
        chosen = &voices_[static_cast<size_t>(i)];
      }
    }
  }
  cut(*chosen);
  Voice& v = *chosen;
  v.data = data;
  v.length = std::min(size, r.length);
  v.loopStart = r.loopStart < r.length ? r.loopStart : 0;
  v.loops = r.loopStart != 0 || (r.flags & 1);
  v.position = 0;
  v.step = r.rate ? r.rate / static_cast<double>(kRate) : 0.25;
  v.volume = r.volume / 255.0f;
  v.sample = sample;
  v.paused = false;
  // Set only at the start, so a one-shot begun in fast forward stays silent to its end, while
  // loops stay audible.
  v.silent = fastForward.load(std::memory_order_relaxed) && !v.loops;
  v.extra = extraPlaying_;
  return v.length != 0 && r.volume != 0;
}

// Moves a sounding voice to a fade-out slot and frees its own at once. The copy keeps position and
// level, so the wave carries on unbroken while it fades. The caller holds mixer_.
void Audio::cut(Voice& voice) {
  if (voice.data && !voice.paused && voice.level > 0) {
    // The first free fade-out voice, else the quietest (the first of equals).
    Voice* into = nullptr;
    for (int i = kSampleVoices; i < kVoices && !into; ++i)
      if (!voices_[static_cast<size_t>(i)].data) into = &voices_[static_cast<size_t>(i)];
    if (!into) {
      into = &voices_[kSampleVoices];
      for (int i = kSampleVoices + 1; i < kVoices; ++i)
        if (voices_[static_cast<size_t>(i)].level < into->level) into = &voices_[static_cast<size_t>(i)];
    }
    *into = voice;
    into->fading = true;
  }
  voice = Voice{};
}

void Audio::stopSample(int sample) {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  for (int i = 0; i < kSampleVoices; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    // Only the low 16 bits are compared, so samples that differ above them stop together.
    if (v.data && (v.sample & 0xFFFF) == (sample & 0xFFFF)) cut(v);
  }
}

void Audio::stopAll() {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  for (int i = 0; i < kSampleVoices; ++i) cut(voices_[static_cast<size_t>(i)]);
}

bool Audio::cueSounding(int row) {
  if (row < 0 || static_cast<size_t>(row) >= cues.size()) return false;
  const Cue& c = cues[static_cast<size_t>(row)];
  if (c.kind != 1 && c.kind != 4) return false;
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  for (int i = 0; i < kSampleVoices; ++i) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    if (v.data && v.sample == (c.value & 0xFFFF)) return true;
  }
  return false;
}

// Fade-out voices are left out and finish their few milliseconds.
void Audio::pause(bool on) {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  for (int i = 0; i < kSampleVoices; ++i) {
    Voice& v = voices_[static_cast<size_t>(i)];
    if (v.data) v.paused = on;
  }
  // Set only when there is a track; startMusic clears it, so a new track does not inherit the
  // pause.
  musicPaused_ = on && music_;
  boardPaused_ = on;
}

void Audio::silence() {
  stopMusic();
  stopAll();
  musicPaused_ = false;
  resetBoard();
}

std::array<Audio::Voice, Audio::kVoices> Audio::voicesNow() {
  std::lock_guard<std::recursive_mutex> hold(mixer_);
  return voices_;
}

}  // namespace vesk::game

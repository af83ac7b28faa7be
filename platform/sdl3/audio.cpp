// SDL3's audio streams over SDL2's callback devices. A device opened here is
// an SDL2 device whose callback pulls the one stream bound to it: the
// stream's get-callback is asked for the SDL2 buffer's size (as both the
// additional and the total amount, since SDL2 always wants a whole buffer),
// and what it puts is converted by SDL2's own stream when the formats differ.
#include "platform/sdl3/sdl2.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace vesk::sdl3 {

// The layer's own stream type; the name with a leading :: is SDL2's converter, a different type.
// Data takes one of two paths: through `convert` when the formats differ, or through `pending`
// when they are equal.
struct SDL_AudioStream {
  SDL_AudioSpec src{};
  // What pull() writes to the device buffer; SDL_BindAudioStream insists that it equals the
  // device's format.
  SDL_AudioSpec dst{};
  ::SDL_AudioStream* convert = nullptr;  // none when both formats are equal
  SDL_AudioStreamCallback callback = nullptr;
  void* userdata = nullptr;
  // 0 while unbound; no device is registered under 0, so find() then returns null.
  SDL_AudioDeviceID device = 0;
  bool ownsDevice = false;      // made by SDL_OpenAudioDeviceStream
  std::mutex lock;              // guards `pending` and `convert`
  std::vector<Uint8> pending;   // put but not yet played, in the source format
};

namespace {

// Lives from SDL_OpenAudioDevice to SDL_CloseAudioDevice. Its address is the SDL2 callback's
// userdata, so it must outlive the SDL2 device.
struct Device {
  ::SDL_AudioDeviceID id = 0;
  ::SDL_AudioSpec have{};
  SDL_AudioStream* bound = nullptr;  // changed only under SDL_LockAudioDevice
};

std::mutex gDevicesLock;
std::map<SDL_AudioDeviceID, Device*> gDevices;

// The lock covers only the lookup, so the pointer is good only until the device is closed.
Device* find(SDL_AudioDeviceID id) {
  std::lock_guard<std::mutex> hold(gDevicesLock);
  auto it = gDevices.find(id);
  return it == gDevices.end() ? nullptr : it->second;
}

// The low byte of a format is its bits per sample: 32-bit float in stereo gives 32 / 8 * 2 = 8
// bytes.
int frameBytes(const SDL_AudioSpec& spec) { return (spec.format & 0xFF) / 8 * spec.channels; }

// Fills `out` from what the stream holds, asking its callback for more first.
void pull(SDL_AudioStream& s, Uint8* out, int len) {
  if (!s.convert) {
    if (s.callback && static_cast<int>(s.pending.size()) < len) s.callback(s.userdata, &s, len, len);
    // Taken only after the callback has returned, since the callback puts its data through
    // SDL_PutAudioStreamData, which takes this same non-recursive lock.
    std::lock_guard<std::mutex> hold(s.lock);
    const int n = std::min<int>(len, static_cast<int>(s.pending.size()));
    std::memcpy(out, s.pending.data(), static_cast<size_t>(n));
    // Bytes beyond this buffer stay for the next call; a shortfall is filled with silence, which
    // is 0x80 for unsigned 8-bit samples.
    s.pending.erase(s.pending.begin(), s.pending.begin() + n);
    std::memset(out + n, s.dst.format == SDL_AUDIO_U8 ? 0x80 : 0, static_cast<size_t>(len - n));
    return;
  }
  // The source bytes that make about one buffer of output, in whole frames.
  const long long frames = static_cast<long long>(len / frameBytes(s.dst)) * s.src.freq / s.dst.freq + 1;
  // For 4096 bytes of 48000 Hz float stereo (512 frames) from 44100 Hz 16-bit stereo, frames is
  // 470 + 1 = 471 and want is 1884. The extra frame makes up for the division rounding down.
  const int want = static_cast<int>(frames) * frameBytes(s.src);
  // One round may not yield a full buffer, as the callback may put less than asked or the
  // converter may hold samples back. The limit keeps a callback that puts nothing from blocking
  // the audio thread forever.
  for (int tries = 0; tries < 4; ++tries) {
    int available;
    {
      std::lock_guard<std::mutex> hold(s.lock);
      available = sdl2::SDL_AudioStreamAvailable(s.convert);
    }
    if (available >= len || !s.callback) break;
    s.callback(s.userdata, &s, want, want);
  }
  std::lock_guard<std::mutex> hold(s.lock);
  // An error comes back as a negative count; taken as 0, it makes the whole buffer silent.
  const int got = std::max(0, sdl2::SDL_AudioStreamGet(s.convert, out, len));
  std::memset(out + got, s.dst.format == SDL_AUDIO_U8 ? 0x80 : 0, static_cast<size_t>(len - got));
}

void SDLCALL deviceCallback(void* userdata, Uint8* out, int len) {
  auto* device = static_cast<Device*>(userdata);
  if (device->bound)
    pull(*device->bound, out, len);
  else
    std::memset(out, device->have.silence, static_cast<size_t>(len));
}

struct FormatName {
  SDL_AudioFormat format;
  const char* name;
};
constexpr FormatName kFormatNames[] = {
    {SDL_AUDIO_U8, "SDL_AUDIO_U8"},         {SDL_AUDIO_S8, "SDL_AUDIO_S8"},
    {SDL_AUDIO_S16LE, "SDL_AUDIO_S16LE"},   {SDL_AUDIO_S16BE, "SDL_AUDIO_S16BE"},
    {SDL_AUDIO_S32LE, "SDL_AUDIO_S32LE"},   {SDL_AUDIO_S32BE, "SDL_AUDIO_S32BE"},
    {SDL_AUDIO_F32LE, "SDL_AUDIO_F32LE"},   {SDL_AUDIO_F32BE, "SDL_AUDIO_F32BE"},
};

}  // namespace

const char* SDL_GetCurrentAudioDriver(void) { return sdl2::SDL_GetCurrentAudioDriver(); }

const char* SDL_GetAudioFormatName(SDL_AudioFormat format) {
  for (const FormatName& f : kFormatNames)
    if (f.format == format) return f.name;
  return "SDL_AUDIO_UNKNOWN";
}

SDL_AudioDeviceID SDL_OpenAudioDevice(SDL_AudioDeviceID devid, const SDL_AudioSpec* spec) {
  if (devid != SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK) {
    SDL_SetError("only the default playback device can be opened");
    return 0;
  }
  // Allocated before opening because SDL2 needs its address as the callback's userdata.
  auto* device = new Device;
  ::SDL_AudioSpec want{};
  want.freq = spec ? spec->freq : 44100;
  want.format = spec ? spec->format : SDL_AUDIO_F32;
  want.channels = static_cast<Uint8>(spec ? spec->channels : 2);
  // 0 lets SDL2 choose the buffer size, which is then found in `have`.
  want.samples = 0;
  want.callback = deviceCallback;
  want.userdata = device;
  // SDL2 converts to the hardware's format itself, so the device keeps ours.
  device->id = sdl2::SDL_OpenAudioDevice(nullptr, 0, &want, &device->have, 0);
  if (device->id == 0) {
    delete device;
    return 0;
  }
  {
    std::lock_guard<std::mutex> hold(gDevicesLock);
    gDevices[device->id] = device;
  }
  // SDL2 opens devices paused. Playback starts only once the device is registered, and it plays
  // silence until a stream is bound.
  sdl2::SDL_PauseAudioDevice(device->id, 0);
  return device->id;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID devid) {
  Device* device;
  {
    std::lock_guard<std::mutex> hold(gDevicesLock);
    auto it = gDevices.find(devid);
    if (it == gDevices.end()) return;
    device = it->second;
    // Unregistered first, so that no later find() returns it. The close below runs without
    // gDevicesLock: it waits for the callback, which may itself call a function that needs that
    // lock.
    gDevices.erase(it);
  }
  sdl2::SDL_CloseAudioDevice(device->id);  // waits for its callback to end
  // The callback has ended, so the stream can be changed without the device lock. It survives
  // unbound and may be bound to another device.
  if (device->bound) device->bound->device = 0;
  delete device;
}

bool SDL_PauseAudioDevice(SDL_AudioDeviceID dev) {
  Device* device = find(dev);
  if (!device) return SDL_SetError("no such audio device");
  sdl2::SDL_PauseAudioDevice(device->id, 1);
  return true;
}

bool SDL_ResumeAudioDevice(SDL_AudioDeviceID dev) {
  Device* device = find(dev);
  if (!device) return SDL_SetError("no such audio device");
  sdl2::SDL_PauseAudioDevice(device->id, 0);
  return true;
}

bool SDL_GetAudioDeviceFormat(SDL_AudioDeviceID devid, SDL_AudioSpec* spec, int* sample_frames) {
  Device* device = find(devid);
  if (!device) return SDL_SetError("no such audio device");
  if (spec) *spec = {device->have.format, device->have.channels, device->have.freq};
  if (sample_frames) *sample_frames = device->have.samples;
  return true;
}

SDL_AudioStream* SDL_CreateAudioStream(const SDL_AudioSpec* src_spec, const SDL_AudioSpec* dst_spec) {
  if (!src_spec || !dst_spec || src_spec->channels < 1 || dst_spec->channels < 1 || src_spec->freq < 1 ||
      dst_spec->freq < 1) {
    SDL_SetError("invalid audio format");
    return nullptr;
  }
  auto* stream = new SDL_AudioStream;
  stream->src = *src_spec;
  stream->dst = *dst_spec;
  // Equal formats need no converter, and the stream then passes bytes through `pending` unchanged.
  const bool same = src_spec->format == dst_spec->format && src_spec->channels == dst_spec->channels &&
                    src_spec->freq == dst_spec->freq;
  if (!same) {
    stream->convert = sdl2::SDL_NewAudioStream(src_spec->format, static_cast<Uint8>(src_spec->channels), src_spec->freq,
                                           dst_spec->format, static_cast<Uint8>(dst_spec->channels), dst_spec->freq);
    if (!stream->convert) {
      delete stream;
      return nullptr;
    }
  }
  return stream;
}

bool SDL_SetAudioStreamGetCallback(SDL_AudioStream* stream, SDL_AudioStreamCallback callback, void* userdata) {
  if (!stream) return SDL_SetError("no audio stream");
  Device* device = find(stream->device);
  // SDL2 holds this lock while its callback runs, so pull() never sees the new function with the
  // old userdata. An unbound stream is not being pulled and needs no lock.
  if (device) sdl2::SDL_LockAudioDevice(device->id);
  stream->callback = callback;
  stream->userdata = userdata;
  if (device) sdl2::SDL_UnlockAudioDevice(device->id);
  return true;
}

bool SDL_BindAudioStream(SDL_AudioDeviceID devid, SDL_AudioStream* stream) {
  Device* device = find(devid);
  if (!device || !stream) return SDL_SetError("no such audio device or stream");
  if (device->bound || stream->device) return SDL_SetError("the layer binds one stream to one device");
  const SDL_AudioSpec have{device->have.format, device->have.channels, device->have.freq};
  // pull() writes the stream's output straight into the device buffer, so a different format would
  // be played as wrong samples.
  if (have.format != stream->dst.format || have.channels != stream->dst.channels || have.freq != stream->dst.freq)
    return SDL_SetError("the stream's output format is not the device's");
  sdl2::SDL_LockAudioDevice(device->id);
  device->bound = stream;
  stream->device = devid;
  sdl2::SDL_UnlockAudioDevice(device->id);
  return true;
}

SDL_AudioDeviceID SDL_GetAudioStreamDevice(SDL_AudioStream* stream) { return stream ? stream->device : 0; }

bool SDL_PutAudioStreamData(SDL_AudioStream* stream, const void* buf, int len) {
  if (!stream || !buf || len < 0) return SDL_SetError("invalid audio data");
  std::lock_guard<std::mutex> hold(stream->lock);
  // The converter takes source-format bytes and returns 0 on success.
  if (stream->convert) return sdl2::SDL_AudioStreamPut(stream->convert, buf, len) == 0;
  const auto* bytes = static_cast<const Uint8*>(buf);
  stream->pending.insert(stream->pending.end(), bytes, bytes + len);
  return true;
}

void SDL_DestroyAudioStream(SDL_AudioStream* stream) {
  if (!stream) return;
  if (Device* device = find(stream->device)) {
    if (stream->ownsDevice) {
      // Closing waits for the callback, so nothing is pulling from the stream when it is deleted
      // below.
      SDL_CloseAudioDevice(stream->device);
    } else {
      // The device stays open for its owner. Taking the lock waits out a running callback, and
      // later ones find no stream and play silence.
      sdl2::SDL_LockAudioDevice(device->id);
      device->bound = nullptr;
      sdl2::SDL_UnlockAudioDevice(device->id);
    }
  }
  if (stream->convert) sdl2::SDL_FreeAudioStream(stream->convert);
  delete stream;
}

SDL_AudioStream* SDL_OpenAudioDeviceStream(SDL_AudioDeviceID devid, const SDL_AudioSpec* spec,
                                           SDL_AudioStreamCallback callback, void* userdata) {
  if (!spec) {
    SDL_SetError("no audio format");
    return nullptr;
  }
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(devid, spec);
  if (device == 0) return nullptr;
  // SDL_OpenAudioDevice starts playback, but a device opened this way starts paused, so the caller
  // must call SDL_ResumeAudioStreamDevice to hear anything.
  SDL_PauseAudioDevice(device);
  // The same format on both sides means no converter; the device itself was opened in that format.
  SDL_AudioStream* stream = SDL_CreateAudioStream(spec, spec);
  if (!stream) {
    SDL_CloseAudioDevice(device);
    return nullptr;
  }
  // Set directly, without the device lock, because the stream is not bound yet and no callback can
  // reach it.
  stream->callback = callback;
  stream->userdata = userdata;
  stream->ownsDevice = true;
  SDL_BindAudioStream(device, stream);
  return stream;
}

// Acts on the whole device; an unbound stream has device 0 and gets the "no such audio device"
// error.
bool SDL_PauseAudioStreamDevice(SDL_AudioStream* stream) {
  return stream ? SDL_PauseAudioDevice(stream->device) : SDL_SetError("no audio stream");
}

bool SDL_ResumeAudioStreamDevice(SDL_AudioStream* stream) {
  return stream ? SDL_ResumeAudioDevice(stream->device) : SDL_SetError("no audio stream");
}

}  // namespace vesk::sdl3

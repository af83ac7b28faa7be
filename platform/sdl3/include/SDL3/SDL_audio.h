#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// A sample format: bit 15 signed, bit 12 big-endian, bit 8 float, the low
// byte the bits a sample.
using SDL_AudioFormat = Uint16;
inline constexpr SDL_AudioFormat SDL_AUDIO_UNKNOWN = 0x0000u;
inline constexpr SDL_AudioFormat SDL_AUDIO_U8 = 0x0008u;
inline constexpr SDL_AudioFormat SDL_AUDIO_S8 = 0x8008u;
inline constexpr SDL_AudioFormat SDL_AUDIO_S16LE = 0x8010u;
inline constexpr SDL_AudioFormat SDL_AUDIO_S16BE = 0x9010u;
inline constexpr SDL_AudioFormat SDL_AUDIO_S32LE = 0x8020u;
inline constexpr SDL_AudioFormat SDL_AUDIO_S32BE = 0x9020u;
inline constexpr SDL_AudioFormat SDL_AUDIO_F32LE = 0x8120u;
inline constexpr SDL_AudioFormat SDL_AUDIO_F32BE = 0x9120u;
inline constexpr SDL_AudioFormat SDL_AUDIO_S16 = SDL_AUDIO_S16LE;
inline constexpr SDL_AudioFormat SDL_AUDIO_S32 = SDL_AUDIO_S32LE;
inline constexpr SDL_AudioFormat SDL_AUDIO_F32 = SDL_AUDIO_F32LE;

struct SDL_AudioSpec {
  SDL_AudioFormat format;
  int channels;
  int freq;
};

using SDL_AudioDeviceID = Uint32;
inline constexpr SDL_AudioDeviceID SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK = 0xFFFFFFFFu;

struct SDL_AudioStream;
// Asks for more data: `additional_amount` bytes are wanted now, `total_amount`
// would fill the request whole; the callback answers with
// SDL_PutAudioStreamData.
using SDL_AudioStreamCallback = void (*)(void* userdata, SDL_AudioStream* stream, int additional_amount,
                                         int total_amount);

const char* SDL_GetCurrentAudioDriver(void);
// "SDL_AUDIO_F32LE" and the like; "SDL_AUDIO_UNKNOWN" for other values.
const char* SDL_GetAudioFormatName(SDL_AudioFormat format);

// Opens a playback device; it starts unpaused but plays only what streams
// bound to it give.
SDL_AudioDeviceID SDL_OpenAudioDevice(SDL_AudioDeviceID devid, const SDL_AudioSpec* spec);
void SDL_CloseAudioDevice(SDL_AudioDeviceID devid);
bool SDL_PauseAudioDevice(SDL_AudioDeviceID dev);
bool SDL_ResumeAudioDevice(SDL_AudioDeviceID dev);
// The device's own format and its buffer's size in frames.
bool SDL_GetAudioDeviceFormat(SDL_AudioDeviceID devid, SDL_AudioSpec* spec, int* sample_frames);

// A converter from the source to the destination format. A stream bound to a
// device is pulled by the device's thread.
SDL_AudioStream* SDL_CreateAudioStream(const SDL_AudioSpec* src_spec, const SDL_AudioSpec* dst_spec);
bool SDL_SetAudioStreamGetCallback(SDL_AudioStream* stream, SDL_AudioStreamCallback callback, void* userdata);
bool SDL_BindAudioStream(SDL_AudioDeviceID devid, SDL_AudioStream* stream);
SDL_AudioDeviceID SDL_GetAudioStreamDevice(SDL_AudioStream* stream);
bool SDL_PutAudioStreamData(SDL_AudioStream* stream, const void* buf, int len);
// Unbinds the stream; a stream of SDL_OpenAudioDeviceStream closes its device.
void SDL_DestroyAudioStream(SDL_AudioStream* stream);

// A device with one stream bound to it, paused until
// SDL_ResumeAudioStreamDevice.
SDL_AudioStream* SDL_OpenAudioDeviceStream(SDL_AudioDeviceID devid, const SDL_AudioSpec* spec,
                                           SDL_AudioStreamCallback callback, void* userdata);
bool SDL_PauseAudioStreamDevice(SDL_AudioStream* stream);
bool SDL_ResumeAudioStreamDevice(SDL_AudioStream* stream);

}  // namespace vesk::sdl3

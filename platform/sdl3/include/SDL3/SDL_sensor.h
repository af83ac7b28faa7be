#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// A pad's motion sensors: accelerometers in m/s², gyroscopes in radians per
// second, both in SDL's axis order (x right, y up, z towards the player).
enum SDL_SensorType {
  SDL_SENSOR_INVALID = -1,
  SDL_SENSOR_UNKNOWN,
  SDL_SENSOR_ACCEL,
  SDL_SENSOR_GYRO,
  SDL_SENSOR_ACCEL_L,
  SDL_SENSOR_GYRO_L,
  SDL_SENSOR_ACCEL_R,
  SDL_SENSOR_GYRO_R,
  SDL_SENSOR_COUNT
};

inline constexpr float SDL_STANDARD_GRAVITY = 9.80665f;

}  // namespace vesk::sdl3

// Four DualSense pads with 240 Hz gyro and accelerometer (about 1,000
// readings a second) through Pads::event and one aim a frame, against
// polling the same readings from SDL alone.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <array>
#include <memory>

#include "game/input/pads.h"
#include "game/input/virtual_pad.h"
#include "game/settings/launch_config.h"

namespace {

using vesk::game::VPad;

constexpr int kPads = 4;
constexpr int kReadings = 4;  // a sensor's readings in a 60 Hz frame
constexpr std::uint64_t kStep = 4'166'666;

struct Rig {
  std::array<std::unique_ptr<VPad>, kPads> pads;
  Rig() {
    SDL_Init(SDL_INIT_GAMEPAD);
    for (auto& p : pads) {
      p = std::make_unique<VPad>();
      p->attach(VPad::kDualSense);
    }
  }
  ~Rig() {
    for (auto& p : pads) p->detach();
    SDL_Quit();
  }
  // One frame of readings into SDL's queue.
  void send() {
    const float gyro[3] = {0.01f, 0.2f, -0.05f}, accel[3] = {0.1f, 9.8f, 0.2f};
    for (auto& p : pads) {
      for (int i = 0; i < kReadings; ++i) {
        p->sensorTime += kStep;
        SDL_SendJoystickVirtualSensorData(p->joystick, SDL_SENSOR_GYRO, p->sensorTime, gyro, 3);
        SDL_SendJoystickVirtualSensorData(p->joystick, SDL_SENSOR_ACCEL, p->sensorTime, accel, 3);
      }
    }
  }
};

void BM_PadsFrame(benchmark::State& state) {
  Rig rig;
  vesk::game::LaunchConfig cfg;
  cfg.players = 4;
  cfg.p1input = cfg.p2input = cfg.p3input = cfg.p4input = 2;
  for (auto& s : cfg.pads) s.style = 2;  // Motion Only: the sensors are on
  vesk::game::Pads pads;
  pads.configure(cfg);
  pads.start();
  std::array<vesk::game::GunState, 4> guns{};
  std::int64_t events = 0;
  for (auto _ : state) {
    rig.send();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      pads.event(e);
      ++events;
    }
    pads.aim(guns.data(), 1280, 720, 1.0f / 60);
    benchmark::DoNotOptimize(guns);
  }
  pads.stop();
  state.SetItemsProcessed(events);
}
BENCHMARK(BM_PadsFrame);

void BM_PadsPollOnly(benchmark::State& state) {
  Rig rig;
  // The same pads opened with their sensors on, nothing done with the events.
  std::array<SDL_Gamepad*, kPads> open{};
  for (int i = 0; i < kPads; ++i) {
    open[i] = SDL_OpenGamepad(rig.pads[i]->id);
    SDL_SetGamepadSensorEnabled(open[i], SDL_SENSOR_GYRO, true);
    SDL_SetGamepadSensorEnabled(open[i], SDL_SENSOR_ACCEL, true);
  }
  std::int64_t events = 0;
  for (auto _ : state) {
    rig.send();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      benchmark::DoNotOptimize(e);
      ++events;
    }
  }
  for (SDL_Gamepad* g : open) SDL_CloseGamepad(g);
  state.SetItemsProcessed(events);
}
BENCHMARK(BM_PadsPollOnly);

}  // namespace

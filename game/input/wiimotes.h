// The session's Wii Remotes: the settings of wiimotes.ini, the transport,
// the latest state of four remote slots, and once a frame the players' gun
// input, the pause menu's input, a pointer for the menus and short rumble
// pulses on game events; and the two captures the menus start, the
// four-point aim calibration of one remote and the assignment of a button
// to one of a remote's actions. Slot k drives seat k; all on the main
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/input/gun_state.h"
#include "game/input/wii_backend.h"
#include "game/input/wii_calibration.h"
#include "game/input/wii_remote.h"
#include "game/input/wii_settings.h"

namespace vesk::game {

class Runtime;
struct Pause;
struct PauseInput;

class Wiimotes {
 public:
  using time_point = wii::Clock::time_point;

  Wiimotes();
  // The transport goes first, which stops its threads.
  ~Wiimotes();
  Wiimotes(const Wiimotes&) = delete;
  Wiimotes& operator=(const Wiimotes&) = delete;

  wii::Settings settings;
  std::array<std::int32_t, 4> seatPlayer = {0, 1, 2, 3};  // the player a slot watches
  bool pauseOnDisconnect = true;  // false while an online game exists
  bool inert = false;             // scripted runs: no transport, Apply only releases
  std::function<void(int)> join;  // a slot's Start while its player is out
  bool bindingsChanged = false;
  bool calibrationChanged = false;
  // The runtime's count of a player's reloads, which the rumble compares
  // frame to frame; none installed, reloads make no pulse.
  std::function<std::int32_t(int)> reloadCount;
  // What makes the transport and what the timers read.
  std::function<std::unique_ptr<wii::Backend>()> makeBackend = [] { return wii::CreateBackend(); };
  std::shared_ptr<wii::Clock> clock = wii::steadyClock();

  std::array<wii::Remote, 4> remotes{};
  bool searching = false;
  bool noPermission = false;  // the system refused to open a remote
  bool transportFlag = false;
  std::string status = wii::kStatusOff;

  bool Load(const std::string& path);
  bool Save(const std::string& path) const;
  // After the settings changed in the menus.
  void Configure();
  // The menus' scan button: support on and a 20 s search.
  void Scan();
  void Reconnect();
  // Polls the transport and drives the motors.
  void Refresh();
  void ClearEdges();
  void ReleaseHeld(std::array<GunState, 4>& states, int k);
  // A pass whose guns the remotes do not drive: their presses dropped and
  // the triggers they held let go.
  void Idle(std::array<GunState, 4>& states);
  void PulseRumble(int k, int ms);

  bool StartCalibration(int k);
  void CancelCalibration();
  void CaptureCalibration();
  bool CalibrationTarget(float& x, float& y) const;
  std::vector<std::string> CalibrationLines() const;

  bool BeginBinding(int k, int action);
  void CaptureBinding();
  void CancelBinding();
  bool BindingActive(int k, int action) const { return bindSlot == k && bindAction == action; }
  // The slot whose button is being captured; -1 none.
  int bindingSlot() const { return bindSlot; }
  std::string BindingText(int k, int action) const;

  // The first remote pointing at the screen, smoothed, in 0..1.
  bool MenuPointer(float& x, float& y, int* slot = nullptr);
  bool fireHeld(int k) const;
  void Apply(Runtime& runtime, std::array<GunState, 4>& states, Pause& pause, PauseInput& pauseInput,
             int width, int height);

  int calibrationSlot() const { return calibSlot; }
  bool backendMade() const { return backend != nullptr; }

 private:
  bool live(int k) const;
  // The raw aim of a slot, through its calibration when it has one.
  wii::AimPoint target(int k) const;
  double smoothing(int k) const;
  void smooth(wii::AimPoint& point, bool& started, const wii::AimPoint& to, int k) const;
  void endCalibration(int blocked);
  void steer();
  void makeTransport();
  void rumbleRules(Runtime& runtime);

  std::unique_ptr<wii::Backend> backend;
  std::array<bool, 4> disconnectHandled{}, wasConnected{};
  std::array<wii::AimPoint, 4> aim{};
  std::array<bool, 4> aimStarted{};
  std::array<wii::AimPoint, 4> menuAim{};
  std::array<bool, 4> menuAimStarted{};
  std::array<time_point, 4> rumbleUntil{};
  std::array<bool, 4> rumbleOn{};
  std::array<std::int32_t, 4> lastLives{}, lastScore{}, lastReloads{};
  std::array<bool, 4> watching{};
  std::array<bool, 4> held{};
  std::int32_t bindSlot = -1, bindAction = -1;
  std::int32_t shownSlot = -1, shownAction = -1;
  std::int32_t releaseSlot = -1;
  std::uint16_t releaseButton = 0;
  std::string bindMessage;
  std::int32_t calibSlot = -1;
  std::int32_t calibStep = 0;
  std::int32_t blockedSlot = -1;
  std::array<wii::AimPoint, 4> calibPoints{};
  std::array<bool, 4> calibBusy{};
  bool calibInvalid = false;
};

}  // namespace vesk::game

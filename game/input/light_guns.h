// Light guns and extra mice: each seat's own pointing device when its input
// is a light gun, or a mouse on a seat that cannot share the system pointer.
// A device is known by a 64-bit id and is absolute (a gun: where on the
// screen it points) or relative (a mouse: its motion). Devices are placed on
// seats by the name the player assigned or by their kind; guns go through a
// two-shot calibration. Once a frame apply() writes the devices' points and
// presses into the seats' GunState. The raw events come from the Linux
// evdev reader (evdev_reader.h) or from callers that feed the operations.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/input/gun_state.h"

namespace vesk::game {

class LaunchConfig;
class Runtime;
class EvdevReader;

class LightGuns {
 public:
  // Button bits of buttons(): the trigger, the right and the middle button,
  // each pressed and released.
  enum : std::int32_t {
    kTriggerDown = 1, kTriggerUp = 2, kRightDown = 4, kRightUp = 8, kMiddleDown = 16, kMiddleUp = 32
  };

  struct Dev {
    std::uint64_t id = 0;
    std::string key;   // the device's name, or "raw:" and its id
    std::string name;  // what the player is shown
    bool absolute = false;
    bool seenAbsolute = false;  // its first absolute report was looked at
    std::int32_t seat = -1;
    float x = 0.5f, y = 0.5f;  // the last absolute point, 0 to 1
    float dx = 0, dy = 0;      // motion since the last apply
    bool fire = false, reloadPress = false, joinPress = false;
  };
  // One raw device's event frame in the making.
  struct Raw {
    std::uint64_t id = 0;
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::int32_t curX = 0, curY = 0;
    bool absFrame = false;
    bool dropped = false;  // events were lost: wait for the next report
    float relX = 0, relY = 0;
    std::int32_t buttonBits = 0;
  };
  struct Assignment {
    std::int32_t seat = -1;
    std::string key, name;
  };

  LightGuns();
  ~LightGuns();
  LightGuns(const LightGuns&) = delete;
  LightGuns& operator=(const LightGuns&) = delete;

  std::array<bool, 4> useGun{};
  std::array<bool, 4> useMouse{};
  std::array<std::array<float, 4>, 4> cal{};  // x0, y0, x1, y1: the readings at the two targets
  std::function<void(int seat)> join;         // empty: Runtime::player_join
  bool calChanged = false;
  std::array<std::string, 4> deviceName;  // the key of the device assigned to a seat
  Assignment lastAssignment;
  std::deque<Dev> devices;  // references stay valid while devices are added
  std::int32_t calibrating = -1;
  std::int32_t shotIndex = 0;
  std::int32_t assignSeat = -1;
  std::array<std::array<float, 4>, 4> shots{};
  std::vector<Raw> raw;
  std::vector<std::uint64_t> rawMice;
  bool rawMiceOn = false;
  std::string evdevFolder = "/dev/input";  // where evdevPoll finds the kernel's devices

  void configure(const LaunchConfig& cfg);
  // While true the session ignores the system mouse's motion for aiming.
  bool active() const;
  Dev& dev(std::uint64_t id);
  void place(Dev& d);
  void absolute(std::uint64_t id, float x, float y);
  void relative(std::uint64_t id, float dx, float dy);
  void buttons(std::uint64_t id, std::int32_t bits);
  void calibrationShot(Dev& d);
  void describe(std::uint64_t id, const std::string& key, const std::string& name);
  bool connected(const std::string& key) const;
  std::uint64_t deviceOf(int seat) const;
  void startCalibration();
  bool calibrationTarget(float& x, float& y) const;
  std::vector<std::string> calibrationLines() const;
  void reset();
  void apply(Runtime& rt, GunState* seats, bool paused, int w, int h);
  void evdevRange(std::uint64_t id, std::int32_t minX, std::int32_t maxX, std::int32_t minY, std::int32_t maxY);
  void evdevEvent(std::uint64_t id, std::int32_t type, std::int32_t code, std::int32_t value);
  void evdevMiceOn();
  // Reads the kernel's input devices when `on` (opening them at the first
  // call); the desktop pointer is not grabbed.
  void evdevPoll(bool on);
  // Why the devices cannot be read; empty when they can (or were not read).
  std::string readError() const;

 private:
  Raw& rawOf(std::uint64_t id);
  bool inUse() const;
  // Whether a known device has the key.
  bool known(const std::string& key) const;
  void take(Dev& d, int seat);
  std::unique_ptr<EvdevReader> reader_;
};

}  // namespace vesk::game

// The Wii Remote transport: finds paired remotes among the system's HID
// devices, opens up to four of them into slots, switches on their IR
// cameras and continuous reporting, decodes their input on a reader thread
// each, sets their LEDs and motors, and hands the manager a snapshot of the
// four slots whenever it polls.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/input/wii_remote.h"
#include "game/input/wii_transport.h"

namespace vesk::game::wii {

struct PollState {
  std::array<Remote, 4> remotes{};
  bool searching = false;
  // The last search found a remote that the system would not let it open.
  bool noPermission = false;
  bool transportFlag = false;  // always false here
  std::string status;
};

inline constexpr const char* kStatusOff = "Wii Remote support is off";
inline constexpr const char* kStatusSearching = "Looking for paired Nintendo Wii Remote HID devices";
inline constexpr const char* kStatusIdle = "Pair remotes in Bluetooth settings, then scan again";
inline constexpr const char* kStatusFresh = "Pair a Wii Remote in Bluetooth settings, then scan here";

class Backend {
 public:
  // Stops every thread of the transport and closes every device.
  virtual ~Backend() = default;
  // Switches support on or off and chooses whether to search all the time.
  virtual void Enable(bool enabled, bool continuous) = 0;
  // Searches for remotes for the next 20 s.
  virtual void Scan() = 0;
  // Reconnects remembered remotes.
  virtual void Reconnect() { Scan(); }
  // Switches a slot's motor; a slot outside 0 to 3 is ignored.
  virtual void SetRumble(int slot, bool on) = 0;
  // The four slots now; the remotes' presses are handed out once.
  virtual PollState Poll() = 0;
};

// The transport over the system's hidraw nodes, its thread running.
std::unique_ptr<Backend> CreateBackend();
// The same over another device layer and clock.
std::unique_ptr<Backend> CreateBackend(std::unique_ptr<HidBus> bus, std::shared_ptr<Clock> clock);

}  // namespace vesk::game::wii

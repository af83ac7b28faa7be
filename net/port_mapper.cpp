/*
 * Reports to the player, through a status number and a text, how to get the game's UDP port
 * forwarded, without sending anything to a router. start runs on the caller's thread and hands
 * modes other than Off to a worker running run; status is atomic and the text sits behind the
 * mutex, so both can be polled meanwhile.
 */
#include "net/port_mapper.h"

#include <chrono>

#include "net/address.h"
#include "net/lobby.h"

namespace vesk::net {

void PortMapper::start(uint16_t newPort, Mode newMode) {
  // The old worker must be joined first: it reads port and mode without a lock, and assigning over
  // a joinable std::thread ends the program.
  stop();
  port = newPort;
  mode = newMode;
  stopping = false;
  mappedAddress = 0;
  const std::string p = std::to_string(port);
  if (mode == Mode::Off) {
    status = kOff;
    setMessage("UPnP off: forward UDP port " + p + " on your router for internet play");
    return;
  }
  status = kAsking;
  setMessage("Asking your router to open UDP port " + p + " (UPnP) ...");
  thread = std::thread([this] { run(); });
}

void PortMapper::stop() {
  stopping = true;
  if (thread.joinable()) thread.join();
}

std::string PortMapper::message() const {
  std::lock_guard lock(mutex);
  return text;
}

void PortMapper::setMessage(const std::string& line) {
  std::lock_guard lock(mutex);
  text = line;
}

void PortMapper::run() {
  const uint32_t lan = lanAddress ? lanAddress() : localLanAddress();
  const std::string p = std::to_string(port);
  if (mode == Mode::DryRun) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The dotted address without its port.
    std::string dotted = Address{lan, 0}.str();
    dotted.resize(dotted.size() - 2);
    setMessage("UPnP (dry run): would map UDP " + p + " to " + dotted + ":" + p +
               "; nothing was sent");
    status = kDryRunDone;
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return;
  }
  // The text first: a reader that sees the new status finds its text.
  setMessage("UPnP not available here: forward UDP port " + p + " on your router for internet play");
  status = kNotAvailable;
}

}  // namespace vesk::net

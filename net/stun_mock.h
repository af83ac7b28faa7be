#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "net/udp_socket.h"

namespace vesk::net {

// A STUN server on 127.0.0.1 with a thread of its own, for running discovery
// and hole punching on one PC. It reports each sender's port plus portOffset,
// so two servers with different offsets look like a NAT that gives every
// destination its own port.
class StunMock {
 public:
  StunMock() = default;
  ~StunMock() { stop(); }
  StunMock(const StunMock&) = delete;
  StunMock& operator=(const StunMock&) = delete;

  // Serves on 127.0.0.1:port (0: a free port), moving a running server there.
  // false with the socket's error text when the port cannot be bound.
  bool start(uint16_t port, int portOffset, std::string& error);
  // Ends the thread and closes the socket; harmless when not running.
  void stop();
  // The served address while running.
  Address local() const { return socket.local(); }

 private:
  void serve();

  UdpSocket socket;
  std::thread thread;
  std::atomic<bool> stopping{true};
  int portOffset = 0;
};

}  // namespace vesk::net

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "net/address.h"

namespace vesk::net {

// One non-blocking IPv4 UDP socket. Created closed; closes itself when it goes.
class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  // A moved socket goes on under its new owner; the old one is left closed.
  UdpSocket(UdpSocket&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
  UdpSocket& operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
      close();
      handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
  }

  // Binds a new socket to bindTo (closing any old one). reuse sets
  // SO_REUSEADDR. On failure error says why and the object stays closed.
  bool open(Address bindTo, std::string& error, bool reuse = false);
  void close();
  bool isOpen() const { return handle_ != -1; }
  void enableBroadcast();
  // One datagram of at most 65000 bytes; true when the system took all of it.
  bool send(Address to, const void* bytes, size_t length);
  // What recv gives besides a datagram's length.
  static constexpr int kFailed = -1;   // the socket is closed or failed
  static constexpr int kNothing = -2;  // no datagram came
  // Waits up to timeoutMs (none when 0 or less) for one datagram: its length,
  // which is 0 for an empty datagram, or kNothing or kFailed.
  int recv(void* buffer, size_t size, Address& from, int timeoutMs);
  // The bound address, or 0.0.0.0:0.
  Address local() const;

 private:
  intptr_t handle_ = -1;
};

}  // namespace vesk::net

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/address.h"

namespace vesk::net {

// One non-blocking IPv4 UDP socket. Created closed; closes itself when it goes.
class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Binds a new socket to bindTo (closing any old one). reuse sets
  // SO_REUSEADDR. On failure error says why and the object stays closed.
  bool open(Address bindTo, std::string& error, bool reuse = false);
  void close();
  bool isOpen() const { return handle_ != -1; }
  void enableBroadcast();
  // One datagram of at most 65000 bytes; true when the system took all of it.
  bool send(Address to, const void* bytes, size_t length);
  // Waits up to timeoutMs (none when 0 or less) for one datagram: its length,
  // 0 when nothing came, -1 when the socket is closed or failed.
  int recv(void* buffer, size_t size, Address& from, int timeoutMs);
  // The bound address, or 0.0.0.0:0.
  Address local() const;

 private:
  intptr_t handle_ = -1;
};

}  // namespace vesk::net

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/address.h"
#include "net/udp_socket.h"

// The LAN lobby: a hosting PC broadcasts a small announcement of its game
// once a second to the lobby port, and PCs that want to join keep a list of
// the games heard in the last 3 seconds.
namespace vesk::net {

inline constexpr uint16_t kLobbyPort = 47777;

// One announced game.
struct LobbyGame {
  Address address;  // the sender's address with the announced game port
  std::string name;
  uint8_t players = 1;
  uint8_t seats = 2;
  uint8_t chapter = 0;    // 0-3
  uint8_t needsCode = 1;  // 0: the announcement carries the password
  uint8_t full = 0;
  uint64_t build = 0;
  uint32_t publicIp = 0;  // the host's internet address when known
  std::string code;       // the password when needsCode is 0
  int64_t seen = 0;       // monotonic ns of the last announcement heard
};

// A constant of this build; a LAN game of another build is not joined.
uint64_t buildId();

// The announcement datagram, 26 to 91 bytes.
std::vector<uint8_t> encodeAnnouncement(const LobbyGame& game);
// Checks the whole datagram; out (but its address and seen) is written only
// when it is a valid announcement.
bool decodeAnnouncement(const uint8_t* bytes, size_t n, LobbyGame& out);

// This PC's address on the network that carries its internet traffic, or 0.
uint32_t localLanAddress();

// Whether an announcement from ip may be listed: a sender on this PC, at a
// private address or inside one of this PC's networks.
bool lanSenderAllowed(uint32_t ip, const std::vector<LocalInterface>& interfaces);

// Sends the host's announcement once a second.
class LobbyAnnouncer {
 public:
  // Opens a socket on a free port (on 127.0.0.1 for a destination on this
  // PC) with broadcasting on; false with the socket's error text.
  bool start(Address destination, std::string& error);
  void close() { socket.close(); }
  // Sends the announcement when a second has passed since the last one; to
  // 255.255.255.255 it also goes to every interface's broadcast address.
  void tick(const LobbyGame& game);

  std::function<int64_t()> clock;  // monotonic ns; the system's when empty
  std::function<std::vector<LocalInterface>()> listInterfaces;  // localInterfaces when empty

 private:
  UdpSocket socket;
  Address destination;
  int64_t lastSend = 0;
  int64_t interfacesTime = 0;
  std::vector<LocalInterface> interfaces;
};

// Listens on the lobby port and keeps the games heard lately, at most
// kMaxPerSender of them from one address.
class LobbyListener {
 public:
  static constexpr size_t kMaxGames = 32;
  static constexpr size_t kMaxPerSender = 4;  // games of one sender address
  // Opens the socket with address reuse, so several copies can listen.
  bool start(Address bindTo, std::string& error);
  void close() { socket.close(); }
  Address local() const { return socket.local(); }
  // Reads the waiting announcements (the first wait up to timeoutMs) and
  // drops games not heard for 3 s. A game announced from outside this PC's
  // networks is not listed, and its sender is logged once.
  void poll(int timeoutMs);

  std::vector<LobbyGame> games;
  std::function<int64_t()> clock;  // monotonic ns; the system's when empty
  std::function<std::vector<LocalInterface>()> listInterfaces;  // localInterfaces when empty
  // Where datagrams come from, shaped as UdpSocket::recv; the socket when empty.
  std::function<int(void* buffer, size_t size, Address& from, int timeoutMs)> receive;
  std::function<void(const std::string&)> log;

 private:
  static constexpr size_t kLoggedMax = 64;
  bool senderAllowed(const Address& from, int64_t now);

  UdpSocket socket;
  int64_t interfacesTime = 0;
  std::vector<LocalInterface> interfaces;
  std::vector<uint32_t> logged;  // IP addresses whose dropped game was logged
};

}  // namespace vesk::net

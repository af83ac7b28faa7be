#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::net {

// An IPv4 address and UDP port, both in host byte order (the first dotted
// number is the most significant byte). ip 0 is "no address" (or any local
// address when binding); port 0 is "none" (or any free port when binding).
struct Address {
  uint32_t ip = 0;
  uint16_t port = 0;

  // "a.b.c.d:port".
  std::string str() const;
  bool operator==(const Address&) const = default;
};

// Reads "host:port", where host is a dotted IPv4 address, a host name or
// empty; with portOnly a text without a colon is a port alone. Host names are
// resolved (IPv4 only), which may block. On failure error holds the reason.
bool parseAddress(const std::string& text, Address& out, bool portOnly, std::string& error);

// 10/8, 172.16/12, 169.254/16, 192.168/16, 100.64/10 and 127/8.
bool isPrivateIp(uint32_t ip);

// The line with every public IPv4 address replaced by a tag that is stable
// within one run. salt 0 uses the run's salt and honours VESK_NET_LOG_IPS
// (a value starting with 1 leaves lines as they are); any other salt always
// redacts with that salt.
std::string redactLog(const std::string& text, uint32_t salt = 0);

// An address as the network code writes it into the log.
std::string logAddr(const Address& address);

struct LocalInterface {
  uint32_t address = 0;    // host order
  uint32_t broadcast = 0;  // the address with all host bits set
  uint32_t netmask = 0;    // the network's bits set
};

// This PC's up, non-loopback IPv4 interfaces (at most 16, no address twice);
// empty when the system cannot list them.
std::vector<LocalInterface> localInterfaces();

}  // namespace vesk::net

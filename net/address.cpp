/*
 * Reads and prints IPv4 addresses with ports, hides public ones in log text and lists this
 * machine's interfaces. Addresses from the system are turned to host order on arrival, so shifts
 * and masks can pick out the dotted numbers everywhere else. logAddr prints an address and passes
 * it through redactLog, which finds each quad with readQuad and keeps or replaces it by its range.
 */
#include "net/address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vesk::net {

std::string Address::str() const {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255,
                ip & 255, port);
  return text;
}

bool parseAddress(const std::string& text, Address& out, bool portOnly, std::string& error) {
  const size_t colon = text.rfind(':');
  std::string host, portText;
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    portText = text.substr(colon + 1);
  } else if (portOnly) {
    portText = text;
  } else {
    error = "expected <address>:<port>, got \"" + text + "\"";
    return false;
  }
  unsigned port = 0;
  // Five digits reach 99999 at most, so the range check sees the true number. With longer text
  // port may wrap, but digits is already false.
  bool digits = !portText.empty() && portText.size() <= 5;
  for (char c : portText) {
    if (c < '0' || c > '9') digits = false;
    else port = port * 10 + unsigned(c - '0');
  }
  if (!digits || port < 1 || port > 65535) {
    error = "bad port \"" + portText + "\" (1-65535)";
    return false;
  }
  // Written before the host is looked at: ":47800" succeeds with ip 0, and an unresolved host
  // fails with the port already set.
  out.port = static_cast<uint16_t>(port);
  out.ip = 0;
  if (host.empty()) return true;
  in_addr dotted{};
  // Tried first, so a dotted address needs no name lookup and does not block.
  if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    out.ip = ntohl(dotted.s_addr);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found) {
    for (addrinfo* a = found; a; a = a->ai_next) {
      if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
        out.ip = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        // The result list is ours to free on each way out, here as well as after the loop.
        freeaddrinfo(found);
        return true;
      }
    }
  }
  if (found) freeaddrinfo(found);
  error = "cannot resolve \"" + host + "\"";
  return false;
}

bool isPrivateIp(uint32_t ip) {
  const uint32_t a = ip >> 24, b = (ip >> 16) & 255;
  // The masks test ranges: b & 0xF0 equal to 16 means 16 to 31, and b & 0xC0 equal to 64 means 64
  // to 127.
  return a == 10 || (a == 172 && (b & 0xF0) == 16) || (a == 169 && b == 254) ||
         (a == 192 && b == 168) || (a == 100 && (b & 0xC0) == 64) || a == 127;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads a dotted quad at text[at]; on success sets ip and the end position.
bool readQuad(const std::string& text, size_t at, uint32_t& ip, size_t& end) {
  size_t i = at;
  ip = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
    unsigned value = 0;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]) && digits < 3) {
      value = value * 10 + unsigned(text[i] - '0');
      ++i, ++digits;
    }
    if (digits == 0 || value > 255) return false;
    ip = ip << 8 | value;
  }
  // A fourth digit means this is no address.
  if (i < text.size() && isDigit(text[i])) return false;
  // "1.2.3.4.5" is refused as a longer dotted number, while the full stop in "1.2.3.4." may end a
  // sentence.
  if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) return false;
  end = i;
  return true;
}

// Made once, so tags agree through the whole run. It is never 0, which redactLog takes as a
// request for this salt.
uint32_t runSalt() {
  static const uint32_t salt = [] {
    using namespace std::chrono;
    const auto wall = uint64_t(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
    const auto mono = uint64_t(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
    const uint32_t s = uint32_t((wall >> 7) ^ mono);
    return s ? s : 0x6D2B79F5u;
  }();
  return salt;
}

bool showAll() {
  static const bool all = [] {
    const char* v = std::getenv("VESK_NET_LOG_IPS");
    return v && v[0] == '1';
  }();
  return all;
}

// Mixes address and salt down to 16 bits, so two addresses can share a tag.
uint16_t tagOf(uint32_t ip, uint32_t salt) {
  uint32_t h = ip ^ salt;
  h *= 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  return static_cast<uint16_t>((h >> 16) ^ (h >> 29));
}

}  // namespace

std::string redactLog(const std::string& text, uint32_t salt) {
  if (salt == 0) {
    if (showAll()) return text;
    salt = runSalt();
  }
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool starts =
        isDigit(c) && (i == 0 || !(isDigit(text[i - 1]) || text[i - 1] == '.' || isLetter(text[i - 1])));
    if (!starts) {
      out += c;
      ++i;
      continue;
    }
    uint32_t ip = 0;
    size_t end = 0;
    if (!readQuad(text, i, ip, end)) {
      // Copy the whole run of digits and dots so that no part of it is rewritten.
      while (i < text.size() && (isDigit(text[i]) || text[i] == '.')) out += text[i++];
      continue;
    }
    if (isPrivateIp(ip) || ip == 0 || ip == 0xFFFFFFFFu) {
      out.append(text, i, end - i);
    } else {
      char tag[16];
      std::snprintf(tag, sizeof tag, "public#%04X", tagOf(ip, salt));
      out += tag;
    }
    // Continues right after the quad, so a ":port" behind it is copied unchanged.
    i = end;
  }
  return out;
}

std::string logAddr(const Address& address) { return redactLog(address.str(), 0); }

std::vector<LocalInterface> localInterfaces() {
  std::vector<LocalInterface> list;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return list;
  for (ifaddrs* a = all; a && list.size() < 16; a = a->ifa_next) {
    // An interface can be listed without an address, so the pointers are tested before the family
    // is read.
    if (!a->ifa_addr || !a->ifa_netmask || a->ifa_addr->sa_family != AF_INET) continue;
    if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
    const uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr);
    const int prefix = std::countl_one(mask);
    if (prefix < 1 || prefix > 30 || ip == 0 || (ip >> 24) == 127) continue;
    bool seen = false;
    for (const LocalInterface& k : list) seen = seen || k.address == ip;
    if (!seen) list.push_back({ip, ip | ~mask, mask});
  }
  freeifaddrs(all);
  return list;
}

}  // namespace vesk::net

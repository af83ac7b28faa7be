/*
 * Turns a hosted game into a compact binary datagram and back, and runs the two ends that exchange
 * it. The announcer's tick encodes the game and sends it at a limited rate; the listener's poll
 * reads datagrams, decodes them, checks the sender and merges the result into its list. The
 * datagram supplies the game port while the socket supplies the sender's IP, and the two together
 * identify a game. Neither end starts a thread, so work happens only when the caller calls tick or
 * poll.
 */
#include "net/lobby.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "net/session.h"
#include "net/text.h"

#ifndef VESK_BUILD_TEXT
#define VESK_BUILD_TEXT "unknown"
#endif

namespace vesk::net {

namespace {

constexpr char kMagic[4] = {'V', 'N', 'L', '1'};
constexpr uint16_t kFormat = 22;
constexpr size_t kNameMax = 32;
// Magic 4, format 2, port 2, five one-byte fields, build 8, public IP 4 and name length 1: 26
// bytes before the name.
constexpr size_t kFixedBytes = 26;
// 26 fixed bytes, a 32-byte name, the code's length byte and 32 bytes of code.
constexpr size_t kMaxBytes = 91;
constexpr int64_t kSendGap = 1'000'000'000;
constexpr int64_t kInterfacesAge = 10'000'000'000;
// Three send gaps, so a game stays listed when one announcement is lost.
constexpr int64_t kStale = 3'000'000'000;
// A public address toward which a UDP socket is connected (nothing is sent)
// so the system names the local address of the internet route.
constexpr uint32_t kRouteProbe = 0x08080808;

int64_t now(const std::function<int64_t()>& clock) { return clock ? clock() : monotonicNs(); }

void putLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Starts at the highest byte: hex 16 00 reads as 0, then 0 << 8 | 0x16 = 22. The result holds at
// most 8 bytes.
uint64_t getLe(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

constexpr uint64_t fnv1a(const char* text) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (; *text; ++text) {
    // The cast keeps a negative char from sign-extending into the hash's upper bits.
    h ^= uint8_t(*text);
    h *= 0x100000001B3ull;
  }
  return h;
}

}  // namespace

// The multiplier is odd, so for one version text two different protocol versions always give
// different ids.
uint64_t buildId() {
  // The program's version and its netplay protocol: two builds that could
  // not play together never share it.
  static const uint64_t id =
      fnv1a(VESK_BUILD_TEXT) ^ (uint64_t(kProtocolVersion) * 0x9E3779B97F4A7C15ull);
  return id;
}

// The order and widths written here are the fixed offsets decodeAnnouncement reads; change both
// together, along with kFormat.
std::vector<uint8_t> encodeAnnouncement(const LobbyGame& game) {
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  putLe(out, kFormat, 2);
  putLe(out, game.address.port, 2);
  out.insert(out.end(), {game.players, game.seats, game.chapter, game.needsCode, game.full});
  putLe(out, game.build, 8);
  putLe(out, game.publicIp, 4);
  // The loop looks at the first byte that would be dropped. With 31 ASCII letters and a two-byte
  // character, byte 32 is a continuation byte, so the length falls to 31 and the whole character
  // goes.
  size_t nameLength = std::min(game.name.size(), kNameMax);
  // Cut at a character boundary: never between a UTF-8 lead byte and its
  // continuation bytes.
  if (nameLength < game.name.size())
    while (nameLength > 0 && (uint8_t(game.name[nameLength]) & 0xC0) == 0x80) --nameLength;
  out.push_back(uint8_t(nameLength));
  out.insert(out.end(), game.name.begin(), game.name.begin() + long(nameLength));
  if (game.needsCode == 0) {
    const std::string code = normaliseCode(game.code);
    out.push_back(uint8_t(code.size()));
    out.insert(out.end(), code.begin(), code.end());
  }
  return out;
}

bool decodeAnnouncement(const uint8_t* bytes, size_t n, LobbyGame& out) {
  if (n < kFixedBytes || n > kMaxBytes || std::memcmp(bytes, kMagic, 4) != 0 ||
      getLe(bytes + 4, 2) != kFormat)
    return false;
  LobbyGame game;
  game.address.port = uint16_t(getLe(bytes + 6, 2));
  game.players = bytes[8];
  game.seats = bytes[9];
  game.chapter = bytes[10];
  game.needsCode = bytes[11];
  game.full = bytes[12];
  game.build = getLe(bytes + 13, 8);
  game.publicIp = uint32_t(getLe(bytes + 21, 4));
  const size_t nameLength = bytes[25];
  // Nothing has reached out yet, so a rejected datagram leaves the caller's game untouched.
  if (game.address.port == 0 || game.seats < 1 || game.seats > 4 || game.players > game.seats ||
      game.chapter > 3 || game.needsCode > 1 || game.full > 1 || nameLength > kNameMax)
    return false;
  if (game.needsCode == 1) {
    if (n != kFixedBytes + nameLength) return false;
  } else {
    // Proves that the code's length byte lies inside the datagram before it is read.
    if (n < kFixedBytes + 1 + nameLength) return false;
    const size_t codeLength = bytes[kFixedBytes + nameLength];
    // The size must match exactly: a 3-byte name and a 6-byte code need 26 + 1 + 3 + 6 = 36 bytes.
    if (n != kFixedBytes + 1 + nameLength + codeLength) return false;
    game.code.assign(reinterpret_cast<const char*>(bytes) + kFixedBytes + 1 + nameLength, codeLength);
    // The encoder sends the normalised code, so one that normalising would change is refused.
    if (game.code.empty() || normaliseCode(game.code) != game.code) return false;
  }
  for (size_t i = 0; i < nameLength; ++i) {
    const uint8_t c = bytes[kFixedBytes + i];
    // Works per byte, so a two-byte UTF-8 character becomes two question marks.
    game.name += c >= 32 && c <= 126 ? char(c) : '?';
  }
  if (game.name.empty()) game.name = "VESK game";
  // The datagram doesn't carry these two; keep the caller's values through the assignment below.
  game.address.ip = out.address.ip;
  game.seen = out.seen;
  out = game;
  return true;
}

// Returns the address in host byte order, and 0 when any socket call fails.
uint32_t localLanAddress() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return 0;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(kRouteProbe);
  to.sin_port = htons(53);
  uint32_t ip = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0)
      ip = ntohl(local.sin_addr.s_addr);
  }
  ::close(fd);
  return ip;
}

bool lanSenderAllowed(uint32_t ip, const std::vector<LocalInterface>& interfaces) {
  if (isPrivateIp(ip)) return true;  // loopback among them
  // With a zero netmask both sides would be 0 and every address would match.
  for (const LocalInterface& i : interfaces)
    if (i.netmask != 0 && (ip & i.netmask) == (i.address & i.netmask)) return true;
  return false;
}

bool LobbyAnnouncer::start(Address to, std::string& error) {
  destination = to;
  lastSend = 0;
  // Port 0 lets the system choose; the address is in host order, so its top byte is the first
  // octet.
  const Address bindTo{to.ip >> 24 == 127 ? 0x7F000001u : 0u, 0};
  if (!socket.open(bindTo, error)) return false;
  socket.enableBroadcast();
  return true;
}

void LobbyAnnouncer::tick(const LobbyGame& game) {
  if (!socket.isOpen()) return;
  const int64_t t = now(clock);
  // lastSend is 0 after start, so the first tick sends at once.
  if (lastSend != 0 && t - lastSend < kSendGap) return;
  lastSend = t;
  const std::vector<uint8_t> datagram = encodeAnnouncement(game);
  socket.send(destination, datagram.data(), datagram.size());
  if (destination.ip != 0xFFFFFFFF) return;
  // The interface list is reused for 10 seconds instead of being fetched for each send; 0 means
  // not fetched yet.
  if (interfacesTime == 0 || t - interfacesTime > kInterfacesAge) {
    interfaces = listInterfaces ? listInterfaces() : localInterfaces();
    interfacesTime = t;
  }
  for (const LocalInterface& i : interfaces)
    socket.send({i.broadcast, destination.port}, datagram.data(), datagram.size());
}

bool LobbyListener::start(Address bindTo, std::string& error) {
  games.clear();
  return socket.open(bindTo, error, true);
}

bool LobbyListener::senderAllowed(const Address& from, int64_t t) {
  const uint32_t ip = from.ip;
  // Settled before the interface list is needed, so private senders never cause a refresh.
  if (isPrivateIp(ip)) return true;
  if (interfacesTime == 0 || t - interfacesTime > kInterfacesAge) {
    interfaces = listInterfaces ? listInterfaces() : localInterfaces();
    interfacesTime = t;
  }
  if (lanSenderAllowed(ip, interfaces)) return true;
  // Once 64 addresses are recorded, further senders are still dropped but no longer logged.
  if (log && std::find(logged.begin(), logged.end(), ip) == logged.end() && logged.size() < kLoggedMax) {
    logged.push_back(ip);
    log("lan: announcement from " + logAddr(from) + " dropped (not on this PC's networks)");
  }
  return false;
}

void LobbyListener::poll(int timeoutMs) {
  // Taken once, before any waiting: every game heard in this call gets the same time, and the
  // stale check uses it too.
  const int64_t t = now(clock);
  uint8_t buffer[256];
  // The cap of 64 datagrams lets poll return even when they arrive faster than they are read.
  for (int i = 0; i < 64; ++i) {
    Address from;
    const int wait = i == 0 ? timeoutMs : 0;
    const int n = receive ? receive(buffer, sizeof buffer, from, wait) : socket.recv(buffer, sizeof buffer, from, wait);
    if (n < 0) break;
    LobbyGame game;
    // Decoding comes first, so datagrams that aren't announcements neither refresh the interfaces
    // nor get logged.
    if (!decodeAnnouncement(buffer, size_t(n), game) || !senderAllowed(from, t)) continue;
    game.address.ip = from.ip;
    game.seen = t;
    auto same = std::find_if(games.begin(), games.end(),
                             [&](const LobbyGame& g) { return g.address == game.address; });
    // One sender announcing from many ports keeps at most a few places, so
    // that it cannot fill the list and keep every other host's game off it.
    const auto fromSender = [&](const LobbyGame& g) { return g.address.ip == game.address.ip; };
    // A known game is replaced in place, keeping its position, even when the list is full.
    if (same != games.end())
      *same = game;
    else if (games.size() < kMaxGames && size_t(std::count_if(games.begin(), games.end(), fromSender)) < kMaxPerSender)
      games.push_back(game);
  }
  // Runs even when nothing arrived. It follows the loop, so a place freed here can be used from
  // the next poll.
  std::erase_if(games, [&](const LobbyGame& g) { return t - g.seen > kStale; });
}

}  // namespace vesk::net

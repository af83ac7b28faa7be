#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "net/address.h"
#include "net/stun.h"

namespace vesk::net {

// Helps two PCs behind home routers reach each other: asks up to four STUN
// servers for this PC's public address (noticing a NAT that shows each server
// another port), and punches holes by sending small probes toward the other
// PC while answering the probes that reach it. It owns no socket: it writes
// through `send` and is offered every datagram the session's socket receives.
class NatTraversal {
 public:
  enum State { Off = 0, Resolving = 1, Asking = 2, Known = 3, Failed = 4 };
  using SendFn = std::function<void(Address, const uint8_t*, size_t)>;
  using LogFn = std::function<void(const std::string&)>;

  struct Server {
    Address address;
    StunTxid txid{};
    int tries = 0;
    int64_t lastSent = 0;
    bool answered = false;
    Address mapped;
  };
  struct PunchTarget {
    Address address;
    int64_t deadline = 0;
    int64_t lastProbe = 0;  // 0: never probed
  };

  static constexpr size_t kMaxServers = 4;
  static constexpr size_t kMaxTargets = 24;
  static constexpr size_t kMaxAllowed = 64;

  NatTraversal();
  ~NatTraversal() { reset(); }
  NatTraversal(const NatTraversal&) = delete;
  NatTraversal& operator=(const NatTraversal&) = delete;

  // Forgets everything (waiting for a running lookup), takes the two
  // functions and draws a new probe token.
  void init(SendFn send, LogFn log);
  // The same forgetting, keeping the functions and the token.
  void reset();
  // Looks the comma-separated servers up on a thread of their own and then
  // asks them; an empty list or "off" turns discovery off.
  void startStun(const std::string& serverList);
  // One step of discovery and punching; called every frame.
  void tick();
  // Probes the address for the given seconds (refreshing an existing target).
  void punch(Address address, double seconds);
  // Whether any target is still being probed.
  bool punching() const;
  // Lets datagrams from the address through the simulated NAT.
  void allow(Address address);
  void sendTo(Address to, const uint8_t* bytes, size_t length);
  // True when the datagram was a probe, a probe's answer or STUN (or was
  // dropped by the simulated NAT) and must not reach the session.
  bool onPacket(Address from, const uint8_t* bytes, size_t length);
  static bool isPunchPacket(const uint8_t* bytes, size_t n);

  bool simulateNat = false;  // drop datagrams from addresses never sent to
  SendFn send;
  LogFn log;
  int state = Off;
  std::future<std::vector<Address>> lookup;
  std::vector<Server> servers;
  int64_t startTime = 0;
  int64_t firstAnswer = 0;
  Address publicAddress;
  bool strictNat = false;
  int answers = 0;
  std::vector<PunchTarget> targets;
  std::vector<Address> allowed;
  uint32_t token = 0;
  Address peerSeen;  // the first punch target heard from
  int64_t probeWindowStart = 0;
  int probeAnswers = 0;
  std::function<int64_t()> clock;  // monotonic nanoseconds

 private:
  void clear();
  void ask(int64_t now);
  void writeLog(const std::string& line) const;
};

// Reads a comma-separated list of "host:port" items (names resolved, which
// blocks), keeping at most four distinct usable servers.
std::vector<Address> resolveStunServers(const std::string& serverList);

}  // namespace vesk::net

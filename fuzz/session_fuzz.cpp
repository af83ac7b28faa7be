// libFuzzer target: the netplay session's dispatch. Each input runs on a new
// host and joiner linked over 127.0.0.1 with a password, plus a stranger's
// socket. The input is a list of datagrams, each led by two bytes (what to
// do, and the length): raw bytes handed to the host or to the joiner as if
// from its peer, raw bytes sent to the host from the stranger, or a payload
// sealed by one side for the other (its first byte the packet kind), which
// exercises what an authenticated peer can make the other side do.
// Invariants: a raw datagram is never accepted as sealed by anyone, and no
// log line and no datagram on the wire carries the password (unless the
// input itself does: then the sessions may only be echoing it).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/session.h"

namespace {

using namespace vesk::net;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kLoopback = 0x7F000001;
constexpr char kPassword[] = "ZQXJWVKY";

void require(bool holds) {
  if (!holds) std::abort();
}

bool gInputHasPassword = false;

bool carriesPassword(const uint8_t* bytes, size_t n) {
  return !gInputHasPassword && memmem(bytes, n, kPassword, sizeof kPassword - 1) != nullptr;
}

struct Link {
  int64_t clockNs = 1'000'000'000'000;
  Session host, joiner;
  UdpSocket stranger;
  bool ready = false;

  Options options(bool isHost) {
    Options o;
    o.host = isHost;
    o.address = isHost ? Address{kLoopback, 0} : host.socket.local();
    o.password = kPassword;
    o.name = isHost ? "Hostess" : "Joiner Jo";
    o.log = [](const std::string& line) {
      require(!carriesPassword(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
    };
    o.packetHook = [](const Address&, const uint8_t* b, size_t n) {
      require(!carriesPassword(b, n));
      return false;
    };
    return o;
  }

  static void step(Session& s) {
    Settings out;
    std::string error;
    if (s.error.empty() && (!s.connected || (!s.options.host && !s.settingsKnown)))
      s.handshake(out, error, 1);
    else
      s.pump(0);
  }

  void drive(bool (Link::*done)() const) {
    for (int i = 0; i < 100 && !(this->*done)(); ++i) {
      step(host);
      step(joiner);
      clockNs += 10'000'000;
    }
  }
  bool hostConnected() const { return host.connected; }
  bool joinerReady() const { return joiner.settingsKnown; }

  Link() {
    std::string error;
    host.clock = joiner.clock = [this] { return clockNs; };
    if (!host.start(options(true), error) || !joiner.start(options(false), error) ||
        !stranger.open({kLoopback, 0}, error))
      return;
    drive(&Link::hostConnected);
    host.release(Settings{});
    drive(&Link::joinerReady);
    ready = host.connected && joiner.settingsKnown;
  }
};

// Hands raw bytes to a session as if they came from `from`; nothing of them
// may pass as sealed.
void raw(Session& s, const Address& from, const uint8_t* bytes, size_t n) {
  const uint64_t received = s.counts.received;
  const int64_t authenticated = s.authRecvAt;
  s.handle(from, bytes, n);
  require(s.counts.received == received && s.authRecvAt == authenticated);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gInputHasPassword = false;
  Link link;
  require(link.ready);
  gInputHasPassword = memmem(data, size, kPassword, sizeof kPassword - 1) != nullptr;
  Session& host = link.host;
  Session& joiner = link.joiner;
  const Address hostAt = host.socket.local(), joinerAt = joiner.socket.local();
  for (size_t at = 0; at + 2 <= size;) {
    const uint8_t what = data[at];
    const size_t n = std::min<size_t>(data[at + 1] * 8 + (what >> 4), size - at - 2);
    const uint8_t* bytes = data + at + 2;
    at += 2 + n;
    switch (what % 5) {
      case 0: raw(host, joinerAt, bytes, n); break;
      case 1: raw(joiner, hostAt, bytes, n); break;
      case 2: {
        host.pump(0);  // what the joiner sent before is the joiner's
        const uint64_t received = host.counts.received;
        const int64_t authenticated = host.authRecvAt;
        link.stranger.send(hostAt, bytes, n);
        host.pump(0);
        require(host.counts.received == received && host.authRecvAt == authenticated);
        break;
      }
      case 3:
        if (n > 0) joiner.sendSealed(bytes[0], bytes + 1, n - 1);
        host.pump(0);
        break;
      case 4:
        if (n > 0) host.sendSealed(bytes[0], bytes + 1, n - 1);
        joiner.pump(0);
        break;
    }
    link.clockNs += 5'000'000;
    // What reached the stranger: the host's answers to it.
    uint8_t answer[2048];
    Address from;
    for (int got; (got = link.stranger.recv(answer, sizeof answer, from, 0)) > 0;)
      require(!carriesPassword(answer, size_t(got)));
  }
  return 0;
}

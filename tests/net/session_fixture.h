#pragma once

// Sessions on 127.0.0.1 in one process, driven by a fake clock.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/session.h"

namespace vesk::net::test {

inline constexpr uint32_t kLoopback = 0x7F000001;
// Another loopback address of this PC: a second "machine" for tests of what
// the host keeps per IP address.
inline constexpr uint32_t kOtherLoopback = 0x7F000002;
inline constexpr char kPassword[] = "ZQXJWVKY";

using Bytes = std::vector<uint8_t>;

class SessionTest : public ::testing::Test {
 protected:
  int64_t clockNs = 1'000'000'000'000;
  std::vector<std::string> hostLog, joinerLog;

  void advanceMs(int64_t ms) { clockNs += ms * 1'000'000; }
  std::function<int64_t()> fakeClock() {
    return [this] { return clockNs; };
  }

  Options hostOptions(const std::string& password = kPassword) {
    Options o;
    o.host = true;
    o.address = {kLoopback, 0};
    o.password = password;
    o.name = "Hostess";
    o.log = [this](const std::string& line) { hostLog.push_back(line); };
    return o;
  }
  Options joinOptions(const Session& host, const std::string& password = kPassword) {
    Options o;
    o.address = host.owner().socket.local();
    o.password = password;
    o.name = "Joiner Jo";
    o.log = [this](const std::string& line) { joinerLog.push_back(line); };
    return o;
  }

  // A plain socket standing in for a host, and a joiner's options aimed at it.
  static void openSink(UdpSocket& sink) {
    std::string error;
    ASSERT_TRUE(sink.open({kLoopback, 0}, error)) << error;
  }
  static Options towards(const UdpSocket& sink) {
    Options o;
    o.address = sink.local();
    o.password = kPassword;
    return o;
  }

  void start(Session& s, const Options& o) {
    s.clock = fakeClock();
    std::string error;
    ASSERT_TRUE(s.start(o, error)) << error;
  }
  // A started joiner that sends from another IP address of this PC.
  static void moveTo(Session& joiner, uint32_t ip) {
    std::string error;
    ASSERT_TRUE(joiner.socket.open({ip, 0}, error)) << error;
  }
  void startShared(Session& s, const Options& o, Session& root) {
    std::string error;
    ASSERT_TRUE(s.startShared(o, root, error)) << error;
  }
  // The root of a four-PC host, and one of its seat sessions.
  void startRoot(Session& root) {
    Options o = hostOptions();
    o.multi = true;
    start(root, o);
  }
  void startSeat(Session& seat, int number, Session& root) {
    Options o = hostOptions();
    o.seat = number;
    startShared(seat, o, root);
  }

  // One step of a session as the driver makes it: the handshake until the
  // link is ready, the pump after.
  static int step(Session& s, int waitMs = 2) {
    Settings out;
    std::string error;
    if (s.error.empty() && (!s.connected || (!s.options.host && !s.settingsKnown)))
      return s.handshake(out, error, waitMs);
    s.pump(waitMs);
    return 1;
  }

  // Steps every session, the clock moving stepMs a round, until done() holds.
  // Each step waits up to waitMs for its first datagram; tests whose outcome
  // hangs on one datagram arriving before a timer of the fake clock give the
  // loopback more room.
  bool drive(std::vector<Session*> sessions, const std::function<bool()>& done, int rounds = 200,
             int stepMs = 10, int waitMs = 2) {
    for (int i = 0; i < rounds; ++i) {
      if (done()) return true;
      for (Session* s : sessions) step(*s, waitMs);
      advanceMs(stepMs);
    }
    return done();
  }

  // A host and a joiner with the host's settings released and the link ready.
  void connectPair(Session& host, Session& joiner, const Settings& settings = Settings{}) {
    start(host, hostOptions());
    start(joiner, joinOptions(host));
    ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.connected; }));
    host.release(settings);
    ASSERT_TRUE(drive({&host, &joiner}, [&] { return joiner.settingsKnown; }));
  }

  // Lets every datagram a session receives through to capture, or keeps it
  // from the session when consume is true.
  static void capture(Session& s, std::vector<Bytes>& into, bool consume) {
    s.options.packetHook = [&into, consume](const Address&, const uint8_t* b, size_t n) {
      into.emplace_back(b, b + n);
      return consume;
    };
  }

  // The payload of a sealed datagram the session received, opened without
  // touching its replay window.
  static Bytes payloadOf(Session& s, const Bytes& datagram) {
    const uint64_t highest = s.recvHighest, window = s.recvWindow;
    const Counters counts = s.counts;
    uint8_t out[kMaxSealed];
    size_t n = 0;
    const bool ok = s.openSealed(s.recvKey.get(), s.recvPrefix, datagram.data(), datagram.size(), false, out, n);
    s.recvHighest = highest, s.recvWindow = window, s.counts = counts;
    return ok ? Bytes(out, out + n) : Bytes{};
  }
};

}  // namespace vesk::net::test

/*
 * Drives a NatTraversal through address discovery, hole punching and datagram filtering. Fixture
 * serves the timed rules: its clock is a number that the test moves by hand, and its send callback
 * records instead of sending, so timing is exact. Discovery adds real loopback sockets and mock
 * servers but keeps the hand-moved clock. The last test runs two traversals over real sockets and
 * leaves their clocks alone. Throughout, onPacket returning true means the datagram was consumed,
 * and false means it is left to the caller.
 */
#include "net/nat_traversal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net/stun_mock.h"
#include "net/udp_socket.h"

namespace {

using vesk::net::Address;
using vesk::net::NatTraversal;

constexpr uint32_t kLoopback = 0x7F000001;
// One millisecond in nanoseconds, the unit of Fixture::now and Sent::at.
constexpr int64_t kMs = 1'000'000;

struct Sent {
  Address to;
  std::vector<uint8_t> bytes;
  // Fixture::now at the moment of sending, so gaps between sends can be compared for equality.
  int64_t at;
};

// A traversal on a clock of the test's own, recording what it sends.
struct Fixture {
  NatTraversal nat;
  int64_t now = 5000 * kMs;
  std::vector<Sent> sent;
  std::vector<std::string> logged;

  // The clock and both callbacks capture this, so a Fixture has to stay where it was built: the
  // traversal in a copy would still read and fill the original.
  Fixture() {
    nat.clock = [this] { return now; };
    nat.init([this](Address to, const uint8_t* b, size_t n) { sent.push_back({to, {b, b + n}, now}); },
             [this](const std::string& line) { logged.push_back(line); });
  }
  // Ticks until the name lookup has finished.
  void resolve() {
    // The lookup finishes in real time while now stands still, hence the real sleeps, at most 1000
    // of 5 ms. If that is not enough, the state is still Resolving on return and the caller has to
    // check it.
    for (int i = 0; i < 1000 && nat.state == NatTraversal::Resolving; ++i) {
      nat.tick();
      if (nat.state == NatTraversal::Resolving) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::vector<Sent> sentTo(Address a) const {
    std::vector<Sent> out;
    for (const Sent& s : sent)
      if (s.to == a) out.push_back(s);
    return out;
  }
};

// Builds a 16-byte probe: four letters, the kind, the token with its lowest byte first, then seven
// zero bytes. Token 0x01020304 is written as 04 03 02 01. Kind 1 asks for an answer and kind 2 is
// the answer.
std::vector<uint8_t> probe(uint8_t kind = 1, uint32_t token = 0x01020304) {
  std::vector<uint8_t> p(16, 0);
  const uint8_t head[9] = {'V', 'K', 'P', 'N', kind, uint8_t(token), uint8_t(token >> 8),
                           uint8_t(token >> 16), uint8_t(token >> 24)};
  for (size_t i = 0; i < sizeof head; ++i) p[i] = head[i];
  return p;
}

TEST(nat_traversal, OffOrAnEmptyListStartsNothingButAnUnusableListFails) {
  for (const char* list : {"", "off"}) {
    Fixture f;
    f.nat.startStun(list);
    EXPECT_EQ(f.nat.state, NatTraversal::Off) << list;
    EXPECT_FALSE(f.nat.lookup.valid()) << list;
  }
  // The trailing space keeps the first list from matching the word off, so it is treated as a
  // server list. The second holds a bare word, an entry without a host and one with port 0.
  // startStun reports neither at once; the failure shows only after ticking.
  for (const char* list : {"off ", "nonsense, :3478, 1.2.3.4:0"}) {
    Fixture f;
    f.nat.startStun(list);
    EXPECT_EQ(f.nat.state, NatTraversal::Resolving);
    f.resolve();
    EXPECT_EQ(f.nat.state, NatTraversal::Failed) << list;
    EXPECT_EQ(f.logged, std::vector<std::string>{
                            "STUN: no server could be found (no internet, or the names do not resolve)"});
    EXPECT_TRUE(f.sent.empty());
  }
}

TEST(nat_traversal, AtMostFourDistinctServersAreAskedSixTimesEach) {
  Fixture f;
  f.nat.startStun(" 127.0.0.1:4001,127.0.0.1:4001 , 127.0.0.1:4002,127.0.0.2:4001,127.0.0.1:4003,127.0.0.1:4004");
  f.resolve();
  ASSERT_EQ(f.nat.state, NatTraversal::Asking);
  ASSERT_EQ(f.nat.servers.size(), 4u);
  EXPECT_TRUE(f.sentTo({kLoopback, 4004}).empty());
  // Tick every 100 ms for 5 s: six requests each, 500 ms apart, then Failed.
  for (int i = 0; i < 50; ++i) {
    f.now += 100 * kMs;
    f.nat.tick();
  }
  for (const Address a : {Address{kLoopback, 4001}, Address{kLoopback, 4002},
                          Address{0x7F000002, 4001}, Address{kLoopback, 4003}}) {
    const auto requests = f.sentTo(a);
    ASSERT_EQ(requests.size(), 6u) << a.str();
    for (size_t i = 1; i < requests.size(); ++i) EXPECT_EQ(requests[i].at - requests[i - 1].at, 500 * kMs);
    EXPECT_EQ(requests[0].bytes.size(), 20u);
    EXPECT_TRUE(vesk::net::isStunPacket(requests[0].bytes.data(), 20));
  }
  // Four servers times six requests: nothing went to any other address.
  EXPECT_EQ(f.sent.size(), 24u);
  EXPECT_EQ(f.nat.state, NatTraversal::Failed);
  EXPECT_EQ(f.logged, std::vector<std::string>{"STUN: no answer from the STUN servers"});
}

// Two test servers with the given offsets, asked from a real socket whose
// datagrams are routed through the traversal.
struct Discovery {
  vesk::net::StunMock a, b;
  vesk::net::UdpSocket socket;
  Fixture f;
  std::string error;

  // A socket that never answers stands in for a silent second server.
  vesk::net::UdpSocket silent;

  // Has to return void because the ASSERT macros leave it with a plain return. Offsets 0 and 0
  // make the servers agree on the port, while 0 and 1 make them differ.
  void start(int offsetA, int offsetB, bool secondSilent = false) {
    ASSERT_TRUE(a.start(0, offsetA, error)) << error;
    if (secondSilent) {
      ASSERT_TRUE(silent.open({kLoopback, 0}, error)) << error;
    } else {
      ASSERT_TRUE(b.start(0, offsetB, error)) << error;
    }
    ASSERT_TRUE(socket.open({kLoopback, 0}, error)) << error;
    // Replaces the recording callback set by Fixture, so f.sent stays empty in the tests built on
    // Discovery. It must be in place before resolve ticks, or the first requests could miss the
    // socket.
    f.nat.send = [this](Address to, const uint8_t* bytes, size_t n) { socket.send(to, bytes, n); };
    const Address second = secondSilent ? silent.local() : b.local();
    f.nat.startStun(a.local().str() + "," + second.str());
    f.resolve();
    ASSERT_EQ(f.nat.state, NatTraversal::Asking);
  }
  // Receives until `answers` servers have answered (or a generous limit).
  void receive(int answers) {
    uint8_t buffer[600];
    // Only reads and never ticks, so the hand-moved clock stands still and no request is repeated
    // here. The caller ticks afterwards to let the state move on.
    for (int i = 0; i < 200 && f.nat.answers < answers; ++i) {
      Address from;
      const int n = socket.recv(buffer, sizeof buffer, from, 50);
      if (n > 0) {
        EXPECT_TRUE(f.nat.onPacket(from, buffer, size_t(n)));
      }
    }
  }
};

TEST(nat_traversal, TwoAgreeingServersGiveTheAddressAtOnce) {
  Discovery d;
  d.start(0, 0);
  d.receive(2);
  ASSERT_EQ(d.f.nat.answers, 2);
  d.f.nat.tick();
  EXPECT_EQ(d.f.nat.state, NatTraversal::Known);
  EXPECT_EQ(d.f.nat.publicAddress, d.socket.local());
  EXPECT_FALSE(d.f.nat.strictNat);
  EXPECT_EQ(d.f.logged, std::vector<std::string>{"STUN: got this PC's internet address (2 servers)"});
}

TEST(nat_traversal, ServersThatSeeDifferentPortsRevealAStrictNat) {
  Discovery d;
  d.start(0, 1);
  d.receive(2);
  d.f.nat.tick();
  EXPECT_EQ(d.f.nat.state, NatTraversal::Known);
  EXPECT_TRUE(d.f.nat.strictNat);
  EXPECT_EQ(d.f.logged, std::vector<std::string>{"STUN: got this PC's internet address (2 servers; "
                                                 "the port differs per server: a strict NAT)"});
}

TEST(nat_traversal, OneAnswerIsKeptAfterASecondOfWaitingForAnother) {
  Discovery d;
  d.start(0, 0, true);
  d.receive(1);
  ASSERT_EQ(d.f.nat.answers, 1);
  // The wait has to be exceeded, not just reached: at exactly 1000 ms the traversal still hopes
  // for the second server, and one nanosecond later it settles for the single answer.
  d.f.now += 1000 * kMs;
  d.f.nat.tick();
  EXPECT_EQ(d.f.nat.state, NatTraversal::Asking);
  d.f.now += 1;
  d.f.nat.tick();
  EXPECT_EQ(d.f.nat.state, NatTraversal::Known);
  EXPECT_EQ(d.f.logged, std::vector<std::string>{"STUN: got this PC's internet address (1 server)"});
  // A late or repeated answer changes nothing but the count.
  const std::vector<uint8_t> forged =
      vesk::net::stunResponse(vesk::net::stunRequest(d.f.nat.servers[1].txid).data(), 20, {9, 9});
  EXPECT_TRUE(d.f.nat.onPacket(d.f.nat.servers[1].address, forged.data(), forged.size()));
  EXPECT_EQ(d.f.nat.answers, 2);
  EXPECT_TRUE(d.f.nat.strictNat);
  EXPECT_EQ(d.f.nat.state, NatTraversal::Known);
  EXPECT_EQ(d.f.logged.size(), 1u);
}

TEST(nat_traversal, StunFromAStrangerOrForAnotherTransactionIsConsumedUnread) {
  Fixture f;
  f.nat.startStun("127.0.0.1:4001");
  f.resolve();
  ASSERT_EQ(f.nat.servers.size(), 1u);
  auto other = f.nat.servers[0].txid;
  other[0] ^= 1;
  const auto wrongTx = vesk::net::stunResponse(vesk::net::stunRequest(other).data(), 20, {9, 9});
  const auto right = vesk::net::stunResponse(vesk::net::stunRequest(f.nat.servers[0].txid).data(), 20, {9, 9});
  // An answer counts only if both the sender and the transaction id match. Here the id is wrong,
  // next the port is wrong, and both are still consumed so that they never reach the session code.
  // The third call has both right.
  EXPECT_TRUE(f.nat.onPacket({kLoopback, 4001}, wrongTx.data(), wrongTx.size()));
  EXPECT_TRUE(f.nat.onPacket({kLoopback, 4002}, right.data(), right.size()));
  EXPECT_EQ(f.nat.answers, 0);
  EXPECT_TRUE(f.nat.onPacket({kLoopback, 4001}, right.data(), right.size()));
  EXPECT_EQ(f.nat.answers, 1);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(f.nat.publicAddress, (Address{9, 9}));
}

TEST(nat_traversal, ProbesGoOutEvery150MsUntilTheDeadline) {
  Fixture f;
  const Address peer{kLoopback, 5000};
  // An address with IP 0 or port 0 is ignored and takes no place among the targets.
  f.nat.punch({0, 5000}, 10);
  f.nat.punch({kLoopback, 0}, 10);
  EXPECT_TRUE(f.nat.targets.empty());
  f.nat.punch(peer, 10);
  EXPECT_TRUE(f.nat.punching());
  const int64_t start = f.now;
  // 1101 ticks of 10 ms run to 11 s, past the 10 s deadline. As 150 ms is a multiple of the step,
  // the gaps come out exact. The probe after 9900 ms would be due at 10050 ms, too late to be
  // sent.
  for (int i = 0; i <= 1100; ++i) {
    f.nat.tick();
    f.now += 10 * kMs;
  }
  const auto probes = f.sentTo(peer);
  ASSERT_EQ(probes.size(), 67u);  // at 0, 150, ..., 9900 ms
  EXPECT_EQ(probes.front().at, start);
  for (size_t i = 1; i < probes.size(); ++i) EXPECT_EQ(probes[i].at - probes[i - 1].at, 150 * kMs);
  EXPECT_LT(probes.back().at, start + 10000 * kMs);
  EXPECT_FALSE(f.nat.punching());
  std::vector<uint8_t> expected = probe(1, f.nat.token);
  EXPECT_EQ(probes.front().bytes, expected);
  // Punching again only moves the deadline.
  f.nat.punch(peer, 0.5);
  EXPECT_EQ(f.nat.targets.size(), 1u);
  EXPECT_TRUE(f.nat.punching());
}

TEST(nat_traversal, TargetsAndAllowedAddressesAreBounded) {
  Fixture f;
  // Punching also allows the address, even when the list of targets is full: 30 calls leave 24
  // targets but 30 allowed addresses. The 40 further ones would make 70, and the list stops at 64.
  for (uint16_t p = 1; p <= 30; ++p) f.nat.punch({kLoopback, p}, 1);
  EXPECT_EQ(f.nat.targets.size(), 24u);
  EXPECT_EQ(f.nat.allowed.size(), 30u);
  for (uint16_t p = 1; p <= 40; ++p) f.nat.allow({0x7F000002, p});
  f.nat.allow({0, 7});
  EXPECT_EQ(f.nat.allowed.size(), 64u);
}

TEST(nat_traversal, ProbesAreAnsweredAtMost64TimesASecond) {
  Fixture f;
  const auto p = probe(1, 0xA1B2C3D4);
  // The senders rotate over three ports, so the limit is shared by all of them and not kept per
  // address. The 65th probe comes 640 ms after the first and is consumed without an answer.
  for (int i = 0; i < 65; ++i) {
    EXPECT_TRUE(f.nat.onPacket({kLoopback, uint16_t(6000 + i % 3)}, p.data(), p.size()));
    f.now += 10 * kMs;
  }
  ASSERT_EQ(f.sent.size(), 64u);
  // The answer repeats the token of the probe, not the token of the traversal that answers.
  EXPECT_EQ(f.sent[0].bytes, probe(2, 0xA1B2C3D4));
  EXPECT_EQ(f.sent[0].to, (Address{kLoopback, 6000}));
  // Now 1050 ms after the first probe, so answering is possible again.
  f.now += 400 * kMs;
  EXPECT_TRUE(f.nat.onPacket({kLoopback, 6000}, p.data(), p.size()));
  EXPECT_EQ(f.sent.size(), 65u);
  // An answer is consumed and not answered.
  const auto answer = probe(2);
  EXPECT_TRUE(f.nat.onPacket({kLoopback, 6000}, answer.data(), answer.size()));
  EXPECT_EQ(f.sent.size(), 65u);
}

TEST(nat_traversal, OtherDatagramsPassOnAndTheSimulatedNatDropsStrangers) {
  Fixture f;
  const auto kind3 = probe(3);
  // Near misses: 0x56 is the letter V, so both buffers begin like a probe but have the wrong
  // length and content. The longer probe is right except for one byte too many.
  const std::vector<uint8_t> short19(19, 'V'), session(40, 0x56);
  const auto longer = [&] {
    auto p = probe(1);
    p.push_back(0);
    return p;
  }();
  const Address stranger{kLoopback, 7000};
  EXPECT_FALSE(f.nat.onPacket(stranger, kind3.data(), kind3.size()));
  EXPECT_FALSE(f.nat.onPacket(stranger, short19.data(), short19.size()));
  EXPECT_FALSE(f.nat.onPacket(stranger, longer.data(), longer.size()));
  EXPECT_FALSE(f.nat.onPacket(stranger, session.data(), session.size()));
  // With the simulated NAT on, a datagram from an address not yet allowed is reported as consumed,
  // which hides it from the caller. Punching toward an address or sending to it with sendTo opens
  // the way, for that port only.
  f.nat.simulateNat = true;
  EXPECT_TRUE(f.nat.onPacket(stranger, session.data(), session.size()));
  f.nat.punch(stranger, 10);
  EXPECT_FALSE(f.nat.onPacket(stranger, session.data(), session.size()));
  EXPECT_TRUE(f.nat.onPacket({kLoopback, 7001}, session.data(), session.size()));
  f.nat.sendTo({kLoopback, 7001}, session.data(), session.size());
  EXPECT_FALSE(f.nat.onPacket({kLoopback, 7001}, session.data(), session.size()));
}

TEST(nat_traversal, InitAndResetForgetTheRoundButResetKeepsTheToken) {
  Fixture f;
  f.nat.punch({kLoopback, 5000}, 10);
  f.nat.startStun("127.0.0.1:4001");
  f.resolve();
  const uint32_t token = f.nat.token;
  EXPECT_NE(token, 0u);
  f.nat.reset();
  EXPECT_EQ(f.nat.state, NatTraversal::Off);
  EXPECT_TRUE(f.nat.servers.empty() && f.nat.targets.empty() && f.nat.allowed.empty());
  EXPECT_EQ(f.nat.token, token);
  // A lookup still running is waited for.
  f.nat.startStun("127.0.0.1:4001");
  // Called straight after startStun, when the lookup may still be running, so init has to finish
  // with it before dropping the state.
  f.nat.init(nullptr, nullptr);
  EXPECT_FALSE(f.nat.lookup.valid());
  // Clears what the earlier round recorded, so that the count below covers only the tick without a
  // send function.
  f.sent.clear();
  f.nat.punch({kLoopback, 5000}, 10);
  f.nat.tick();  // no send function: nothing is sent, nothing breaks
  EXPECT_EQ(f.sent.size(), 0u);
}

// Two PCs on loopback learn their addresses from the test server and punch
// toward each other through their own sockets.
TEST(nat_traversal, TwoSocketsFindThemselvesAndPunchThrough) {
  vesk::net::StunMock server;
  std::string error;
  ASSERT_TRUE(server.start(0, 0, error)) << error;
  struct Pc {
    vesk::net::UdpSocket socket;
    NatTraversal nat;
    std::vector<std::vector<uint8_t>> passed;
  } pcs[2];
  for (Pc& pc : pcs) {
    ASSERT_TRUE(pc.socket.open({kLoopback, 0}, error)) << error;
    // Set before init, so the check that nothing passed also relies on init keeping it.
    pc.nat.simulateNat = true;
    pc.nat.init([&pc](Address to, const uint8_t* b, size_t n) { pc.socket.send(to, b, n); }, nullptr);
    pc.nat.startStun(server.local().str());
  }
  // Neither PC has sent to the other yet: the simulated NAT drops this.
  ASSERT_TRUE(pcs[0].socket.send(pcs[1].socket.local(), "hello there, session", 20));
  // Each round ticks both PCs and gives each one short read. Whatever onPacket leaves to the
  // caller is collected in passed, the place where session data would go.
  auto pump = [&](int rounds, auto done) {
    for (int i = 0; i < rounds && !done(); ++i)
      for (Pc& pc : pcs) {
        pc.nat.tick();
        uint8_t buffer[600];
        Address from;
        const int n = pc.socket.recv(buffer, sizeof buffer, from, 5);
        if (n > 0 && !pc.nat.onPacket(from, buffer, size_t(n))) pc.passed.emplace_back(buffer, buffer + n);
      }
  };
  // The comparison relies on the order of the state values: it stops at Known or any state after
  // it, and the assertion below accepts only Known.
  pump(2000, [&] { return pcs[0].nat.state >= NatTraversal::Known && pcs[1].nat.state >= NatTraversal::Known; });
  for (Pc& pc : pcs) {
    ASSERT_EQ(pc.nat.state, NatTraversal::Known);
    EXPECT_EQ(pc.nat.publicAddress, pc.socket.local());
  }
  EXPECT_TRUE(pcs[1].passed.empty());
  pcs[0].nat.punch(pcs[1].nat.publicAddress, 10);
  pcs[1].nat.punch(pcs[0].nat.publicAddress, 10);
  // A port of 0 in peerSeen means that the peer has not been heard yet.
  pump(2000, [&] { return pcs[0].nat.peerSeen.port && pcs[1].nat.peerSeen.port; });
  EXPECT_EQ(pcs[0].nat.peerSeen, pcs[1].socket.local());
  EXPECT_EQ(pcs[1].nat.peerSeen, pcs[0].socket.local());
  // Now a session datagram gets through.
  ASSERT_TRUE(pcs[0].socket.send(pcs[1].socket.local(), "hello there, session", 20));
  pump(2000, [&] { return !pcs[1].passed.empty(); });
  // Exactly one: the datagram dropped earlier was not kept and delivered late.
  ASSERT_EQ(pcs[1].passed.size(), 1u);
  EXPECT_EQ(std::string(pcs[1].passed[0].begin(), pcs[1].passed[0].end()), "hello there, session");
}

}  // namespace

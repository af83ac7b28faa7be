/*
 * Covers how a Session is set up and kept: the password handshake and its refusals, sealed
 * datagrams with their replay window, simulated loss and delay, the seats of a four-PC host, and a
 * player joining again. Real sessions talk over loopback while the fake clock drives timeouts and
 * rate limits; plain sockets play strangers or silent hosts. A join takes a hello, a reply and a
 * sealed join, after which the host is connected, and the joiner is ready only when the host
 * releases its settings. Wrong passwords are counted per IP address, which is why several cases
 * move a joiner to a second loopback address.
 */
#include "net/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "net/text.h"
#include "tests/net/session_fixture.h"

namespace vesk::net::test {
namespace {

using session = SessionTest;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// For log lines that contain the port of a session that no longer exists.
bool containsPart(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A hand-made hello: version, random and a real public key.
Bytes hello(uint16_t version, uint8_t randomByte, size_t length = 120) {
  // The magic takes bytes 0 to 3, the kind byte 4, the version 5 and 6 with the low byte first,
  // the random 7 to 22 and the key 23 to 54; the rest stays zero. A length below 55 would write
  // past the buffer.
  Bytes h(length, 0);
  std::memcpy(h.data(), "VNP1", 4);
  h[4] = 1;
  h[5] = uint8_t(version), h[6] = uint8_t(version >> 8);
  std::memset(h.data() + 7, randomByte, 16);
  // Made once and shared, so two hellos with the same version, random byte and length are
  // identical byte for byte.
  static const auto key = crypto::makeCpace("X", 1, "c");
  std::memcpy(h.data() + 23, key->publicKey(), 32);
  return h;
}

// What a plain socket receives within a few milliseconds.
std::vector<Bytes> received(UdpSocket& s, int waitMs = 20) {
  std::vector<Bytes> got;
  uint8_t buf[2048];
  Address from;
  // A length of 0 is an empty datagram and is kept. Only a negative result, nothing within waitMs,
  // ends the loop.
  for (int n; (n = s.recv(buf, sizeof buf, from, waitMs)) >= 0;) got.emplace_back(buf, buf + n);
  return got;
}

// A refusal is an unsealed datagram of six bytes: the magic, kind 9 and the code.
const Bytes kRefusal(uint8_t code) { return {'V', 'N', 'P', '1', 9, code}; }


TEST_F(session, HandshakeRightPasswordAdmitsBothSides) {
  Session host, joiner;
  start(host, hostOptions());
  auto jo = joinOptions(host);
  jo.seats = 2, jo.pcChar1 = 7, jo.pcChar2 = 25;
  start(joiner, jo);
  EXPECT_EQ(joiner.socket.local().ip, kLoopback);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.connected; }));
  Settings out, settings;
  std::string error;
  EXPECT_EQ(host.handshake(out, error, 0), 1);
  // handshake returns 1 when the link is ready, 0 while it is still going on and -1 when it
  // failed.
  EXPECT_EQ(joiner.handshake(out, error, 0), 0);  // connected, but no settings yet
  settings.inputDelay = 5;
  settings.chapter = 2;
  host.release(settings);
  // The predicate calls handshake itself because step throws away the settings it receives.
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return joiner.handshake(out, error, 0) == 1; }));
  EXPECT_EQ(out.inputDelay, 5);
  EXPECT_EQ(out.chapter, 2);
  EXPECT_EQ(host.peerName, "Joiner Jo");
  EXPECT_EQ(host.peerSeats, 2);
  EXPECT_EQ(host.peerChar1, 7);
  EXPECT_EQ(host.peerChar2, 0);  // out of range is sent as 0
  const std::string from = joiner.socket.local().str();
  EXPECT_TRUE(contains(hostLog, "a player at " + from + " is joining"));
  EXPECT_TRUE(contains(hostLog, "player 2 (Joiner Jo) joined from " + from));
  EXPECT_EQ(host.counts.malformed + host.counts.unauth + joiner.counts.malformed + joiner.counts.unauth, 0u);
}

TEST_F(session, HandshakeStartRefusesWhatCannotWork) {
  Session s;
  std::string error;
  auto o = hostOptions("");
  EXPECT_FALSE(s.start(o, error));
  EXPECT_EQ(error, "no session code");
  Session first, second;
  start(first, hostOptions());
  o = hostOptions();
  // Asks for the port that the first host already holds; port 0 would let the system pick a free
  // one.
  o.address = first.socket.local();
  EXPECT_FALSE(second.start(o, error));
  EXPECT_EQ(error, "UDP port " + std::to_string(o.address.port) +
                       " is already in use (is another copy of the game hosting?)");
}

TEST_F(session, HandshakeTwentyWrongPasswordsLockOutOnlyTheirAddress) {
  Session host;
  start(host, hostOptions());
  Settings out;
  std::string error;
  // Each attempt is a new session on a new port, so the count can only grow if it goes by IP
  // address.
  for (int attempt = 1; attempt <= 20; ++attempt) {
    Session joiner;
    start(joiner, joinOptions(host, "WRONGPASS"));
    ASSERT_TRUE(drive({&host, &joiner}, [&] { return !joiner.error.empty(); })) << attempt;
    EXPECT_EQ(joiner.error, "Wrong code: the host refused it. Check the code with the host (or paste it).");
    EXPECT_EQ(hostLog.back(), "refused " + joiner.socket.local().str() + ": wrong password (" +
                                  std::to_string(attempt) + " of 20)");
    // A refused join has to clear the cached reply and both pending keys, or the next joiner would
    // meet a half-finished handshake.
    EXPECT_FALSE(host.replyCached);
    EXPECT_FALSE(host.pendingRecv || host.pendingSend);
    EXPECT_EQ(host.handshake(out, error, 0), 0) << attempt;  // hosting goes on
    // A right password still gets in after a wrong one.
    if (attempt == 1) {
      Session right;
      start(right, joinOptions(host));
      // not driven to the end: the host would be taken
      ASSERT_TRUE(drive({&host, &right}, [&] { return right.helloAnswered; }));
      EXPECT_TRUE(host.replyCached);
      // Drops the handshake of the right joiner, which goes out of scope here without having sent
      // its join.
      host.replyCached = false;
    }
    // Starts a new second for the host's limit on hellos, so that the limit plays no part in this
    // test.
    advanceMs(1000);
  }
  // Every port of that address now gets refusal 4, even with the right password.
  Session late;
  start(late, joinOptions(host));
  ASSERT_TRUE(drive({&host, &late}, [&] { return !late.error.empty(); }));
  EXPECT_EQ(late.error, "The host stopped taking players after too many wrong codes: the host has to host again.");
  // Another address is let in.
  Session other;
  start(other, joinOptions(host));
  // start has opened a socket on an address the system chose. Opening it again has to happen
  // before the first step, which sends the first hello.
  moveTo(other, kOtherLoopback);
  // Also stops on an error, so a refusal is reported with its text instead of running out of
  // rounds.
  ASSERT_TRUE(drive({&host, &other}, [&] { return host.connected || !other.error.empty(); }));
  EXPECT_TRUE(host.connected) << other.error;
  EXPECT_EQ(host.peer, other.socket.local());
  EXPECT_EQ(host.handshake(out, error, 0), 1);
}

TEST_F(session, HandshakeJunkJoinsAreMalformedNotWrongCodes) {
  Session host;
  start(host, hostOptions());
  UdpSocket stranger;
  openSink(stranger);
  const Address to = host.socket.local();
  // Goes into the random bytes of each hello: a repeated hello would get the cached reply instead
  // of a new handshake.
  uint8_t round = 0;
  // A fresh hello answered, then what stands in for the join; what came back.
  auto attempt = [&](const Bytes& join) {
    ++round;
    // Ten hellos a second stay below the limit of 16.
    advanceMs(100);
    stranger.send(to, hello(22, round).data(), 120);
    step(host, 50);
    // Reading the reply here also empties the socket, so that what is returned below can only be
    // the answer to the join.
    EXPECT_EQ(received(stranger).size(), 1u) << int(round);  // the reply
    stranger.send(to, join.data(), join.size());
    step(host, 50);
    return received(stranger);
  };
  // Builds the 13-byte head of a sealed datagram, with the sequence number at byte 5, low byte
  // first, and fills the rest with a constant that no key opens.
  auto join = [](uint8_t kind, size_t length, uint64_t seq) {
    Bytes b(length, 0x5A);
    std::memcpy(b.data(), "VNP1", 4);
    b[4] = kind;
    for (int i = 0; i < 8; ++i) b[5 + i] = uint8_t(seq >> (8 * i));
    return b;
  };
  // Each entry fails on shape alone: its sequence number, its length or its kind. None of them
  // reaches the password check, so none may count as a wrong code.
  struct Case {
    const char* what;
    Bytes bytes;
  } junk[] = {
      {"60 bytes of zeros after the kind", [] { Bytes b(60, 0); std::memcpy(b.data(), "VNP1\x10", 5); return b; }()},
      {"sequence 0", join(16, 60, 0)},
      {"shorter than any join", join(16, 54, 1)},
      {"longer than any join", join(16, 72, 1)},
      {"another kind", join(17, 60, 1)},
  };
  for (const Case& c : junk) {
    const uint64_t malformed = host.counts.malformed;
    EXPECT_TRUE(attempt(c.bytes).empty()) << c.what;  // no refusal
    EXPECT_EQ(host.counts.malformed, malformed + 1) << c.what;
    EXPECT_TRUE(host.replyCached) << c.what;  // the pending handshake stays
  }
  // 25 such pairs from one socket cost nothing and end nothing.
  for (int i = 0; i < 25; ++i) attempt(junk[0].bytes);
  // By now 30 junk joins came from this address. Had they counted, it would have passed the limit
  // of 20 and been locked out.
  EXPECT_EQ(host.wrongCodesFrom(stranger.local()), 0);
  Settings out;
  std::string error;
  EXPECT_EQ(host.handshake(out, error, 0), 0);
  // A datagram shaped as a join that does not open is a wrong password.
  EXPECT_EQ(attempt(join(16, 60, 1)), std::vector<Bytes>{kRefusal(1)});
  // The only difference from the "sequence 0" entry is a sequence number of 1, which takes the
  // datagram as far as the key and costs its address one wrong code.
  EXPECT_EQ(host.wrongCodesFrom(stranger.local()), 1);
  EXPECT_FALSE(host.replyCached);
  // A join that opens with a payload that fails its checks is malformed too,
  // and the joiner's next, sound join is still admitted.
  Session joiner;
  start(joiner, joinOptions(host));
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return joiner.helloAnswered; }));
  const uint64_t malformed = host.counts.malformed;
  // Sealed with the right keys below, so it opens at the host; the contents are what fails.
  const uint8_t badJoin[30] = {22, 0, 'V', 'E', 'S', 'X'};
  // Possible before the link is ready, because the host's reply has already given the joiner its
  // keys.
  ASSERT_TRUE(joiner.sendSealed(16, badJoin, sizeof badJoin));
  step(host, 50);
  EXPECT_EQ(host.counts.malformed, malformed + 1);
  EXPECT_TRUE(host.replyCached);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.connected; }));
  EXPECT_EQ(host.wrongCodesFrom(joiner.socket.local()), 1);  // the stranger's, same IP
}

TEST_F(session, HandshakeWrongCodesAreKeptForTheAddressesThatTriedMost) {
  Session host;
  const Address locked{0x0A000001, 5000};
  // Brings the address to the limit first, so that it has the highest count in the table when the
  // others arrive.
  for (int i = 0; i < kWrongCodeLimit; ++i) host.countWrongCode(locked);
  // Another port of the same address adds to its count.
  EXPECT_EQ(host.countWrongCode({locked.ip, 6000}), kWrongCodeLimit + 1);
  // More addresses than the table holds push out those with the fewest.
  for (uint32_t ip = 1; ip <= 2 * kWrongCodeAddresses; ++ip) EXPECT_EQ(host.countWrongCode({0x0B000000 + ip, 1}), 1);
  // Twice as many addresses as the table holds came by with one wrong code each. They replaced one
  // another, the earliest first, while the locked address kept its entry and its count of 21.
  EXPECT_EQ(host.wrongCodesFrom(locked), kWrongCodeLimit + 1);
  EXPECT_EQ(host.wrongCodesFrom({0x0B000001, 1}), 0);
  EXPECT_EQ(host.wrongCodesFrom({0x0B000000 + 2 * kWrongCodeAddresses, 1}), 1);
}

TEST_F(session, HandshakeHelloShapesVersionsRepeatsAndRate) {
  Session host;
  start(host, hostOptions());
  UdpSocket raw;
  std::string error;
  ASSERT_TRUE(raw.open({kLoopback, 0}, error));
  const Address to = host.socket.local();
  // step does not move the clock, so all hellos up to the advance below fall into the same second.
  auto send = [&](const Bytes& b) {
    raw.send(to, b.data(), b.size());
    step(host, 50);
    return received(raw, 20);
  };
  // Another version is told so with code 3, whereas a hello of the wrong length gets no answer.
  EXPECT_EQ(send(hello(21, 1)), std::vector<Bytes>{kRefusal(3)});
  const uint64_t malformed = host.counts.malformed;
  EXPECT_TRUE(send(hello(22, 1, 119)).empty());
  EXPECT_TRUE(send(hello(22, 1, 121)).empty());
  EXPECT_EQ(host.counts.malformed, malformed + 2);
  const auto first = send(hello(22, 1));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(first[0].size(), 71u);
  EXPECT_EQ(send(hello(22, 1)), first);  // the cached reply, byte for byte
  const auto fresh = send(hello(22, 2));
  ASSERT_EQ(fresh.size(), 1u);
  // Bytes 7 to 22 are the place of the random in a hello. They differ here because a new hello
  // makes the host start over and not reuse its reply.
  EXPECT_NE(Bytes(fresh[0].begin() + 7, fresh[0].begin() + 23), Bytes(first[0].begin() + 7, first[0].begin() + 23));
  // Hellos 3 to 16 of this second are answered too (version 21 and the repeat
  // did not count), the 17th is not.
  for (int i = 3; i <= 16; ++i) EXPECT_EQ(send(hello(22, uint8_t(i))).size(), 1u) << i;
  // Hellos 1 and 2 and the fourteen of the loop make 16. One too many is dropped in silence and
  // counted as refused, not as malformed.
  const uint64_t refused = host.counts.refused;
  EXPECT_TRUE(send(hello(22, 17)).empty());
  EXPECT_EQ(host.counts.refused, refused + 1);
  advanceMs(1000);
  EXPECT_EQ(send(hello(22, 18)).size(), 1u);
}

TEST_F(session, HandshakeDataRefusalsByDigest) {
  // A ROM digest of 0 on either side turns that comparison off, as 0 against 2 shows. PC digests
  // count only with samePc: then 5 against 0 gives 6, 0 against 5 gives 7 and 5 against 6 gives 8,
  // while equal digests are admitted.
  struct Case {
    uint64_t hostRom, joinRom;
    bool samePc;
    uint64_t hostPc, joinPc;
    uint8_t code;
  } cases[] = {
      {1, 2, false, 0, 0, 5}, {0, 2, false, 0, 0, 0}, {1, 0, false, 0, 0, 0}, {3, 3, true, 5, 0, 6},
      {3, 3, true, 0, 5, 7},  {3, 3, true, 5, 6, 8},  {3, 3, false, 5, 6, 0}, {3, 3, true, 5, 5, 0},
  };
  for (const Case& c : cases) {
    Session host, joiner;
    auto ho = hostOptions();
    ho.romDigest = c.hostRom, ho.samePcFiles = c.samePc, ho.pcDigest = c.hostPc;
    start(host, ho);
    auto jo = joinOptions(host);
    jo.romDigest = c.joinRom, jo.pcDigest = c.joinPc;
    start(joiner, jo);
    ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.connected || !joiner.error.empty(); }));
    if (c.code == 0) {
      EXPECT_TRUE(host.connected) << int(c.code);
      continue;
    }
    EXPECT_FALSE(host.connected);
    // The same code has two texts: true gives the one the joiner shows, false the one the host
    // writes to its log.
    EXPECT_EQ(joiner.error, dataRefusal(c.code, true)) << int(c.code);
    EXPECT_EQ(hostLog.back(), "refused " + joiner.socket.local().str() + " (Joiner Jo): " +
                                  dataRefusal(c.code, false));
    // A refusal over data happens after the password was accepted, so the keys of that handshake
    // have to be dropped here too.
    EXPECT_FALSE(host.pendingRecv || host.pendingSend);
  }
  EXPECT_EQ(refusalText(5), "The host's arcade ROMs are different from this PC's: both PCs need the same ROM set (MAME's vesk).");
  EXPECT_EQ(refusalText(99), "The host refused the connection.");
}

TEST_F(session, HandshakeRetargetFollowsItsRules) {
  Session host, joiner;
  start(host, hostOptions());
  start(joiner, joinOptions(host));
  Settings out;
  std::string error;
  // Only a joiner has a target to change, so the host says no even to a well-formed address.
  EXPECT_FALSE(host.retarget({kLoopback, 9}));
  joiner.handshake(out, error, 0);  // first hello
  const uint64_t sent = joiner.counts.sent;
  EXPECT_FALSE(joiner.retarget({0, 47800}));
  // The current address is accepted but changes nothing, and the hello timer goes on as before.
  EXPECT_TRUE(joiner.retarget(joiner.peer));
  joiner.handshake(out, error, 0);
  EXPECT_EQ(joiner.counts.sent, sent);  // no early resend
  UdpSocket other;
  ASSERT_TRUE(other.open({kLoopback, 0}, error));
  // The clock has not moved since the last hello, so the one that follows is due to the new target
  // and not to the resend timer.
  EXPECT_TRUE(joiner.retarget(other.local()));
  joiner.handshake(out, error, 0);
  EXPECT_EQ(joiner.counts.sent, sent + 1);  // at once
  EXPECT_EQ(received(other, 20).size(), 1u);
  EXPECT_TRUE(joiner.retarget(host.socket.local()));
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return joiner.helloAnswered; }));
  // Once a host has answered, the handshake is tied to it and the target stays.
  EXPECT_FALSE(joiner.retarget(other.local()));
}

TEST_F(session, HandshakeJoinerTimesOutWithTheReachHint) {
  UdpSocket silent;
  openSink(silent);
  Session joiner;
  Options o = towards(silent);
  o.timeout = 2;
  start(joiner, o);
  Settings out;
  std::string error;
  // The timeout of 2 seconds runs from start: this is one millisecond past it, and the first
  // handshake call already fails.
  advanceMs(2001);
  EXPECT_EQ(joiner.handshake(out, error, 0), -1);
  EXPECT_EQ(error, "No answer from " + silent.local().str() + ". " + reachHint(silent.local().port));
}


TEST_F(session, SealingReplayWindowKeepsSixtyFourSequenceNumbers) {
  Session host, joiner;
  connectPair(host, joiner);
  std::vector<Bytes> got;
  capture(host, got, true);
  // A bye holds a frame number of four bytes and a hash of eight.
  const uint8_t bye[12] = {};
  for (int i = 0; i < 100; ++i) joiner.sendSealed(20, bye, sizeof bye);
  ASSERT_TRUE(drive({&host}, [&] { return got.size() >= 100; }, 50, 0));
  auto seqOf = [](const Bytes& d) { return get64(d.data() + 5); };
  // Puts the datagrams in order of sending, so the distance between two indexes is the distance
  // between their sequence numbers.
  std::sort(got.begin(), got.end(), [&](const Bytes& a, const Bytes& b) { return seqOf(a) < seqOf(b); });
  const Address from = joiner.socket.local();
  // Calls handle directly, since the hook set above would keep the datagrams from the session.
  auto feed = [&](size_t i) { host.handle(from, got[i].data(), got[i].size()); };
  const Counters before = host.counts;
  // The newest goes first and sets the top of the window. After that, index 35 is 64 behind and
  // too old, while index 36 is 63 behind and is taken once.
  feed(99);
  EXPECT_EQ(host.counts.received, before.received + 1);
  feed(99);
  EXPECT_EQ(host.counts.replay, before.replay + 1);
  feed(99 - 64);
  EXPECT_EQ(host.counts.replay, before.replay + 2);
  feed(99 - 63);
  EXPECT_EQ(host.counts.received, before.received + 2);
  feed(99 - 63);
  EXPECT_EQ(host.counts.replay, before.replay + 3);
  // One flipped bit: unauthenticated; a sequence number 0: malformed.
  Bytes bad = got[98];
  // Byte 20 lies behind the 13-byte head, in the sealed part. Index 98 was not fed before, so the
  // failure cannot be taken for a replay.
  bad[20] ^= 1;
  host.handle(from, bad.data(), bad.size());
  EXPECT_EQ(host.counts.unauth, before.unauth + 1);
  bad = got[98];
  std::memset(bad.data() + 5, 0, 8);
  host.handle(from, bad.data(), bad.size());
  EXPECT_EQ(host.counts.malformed, before.malformed + 1);
  // From another address: a stranger.
  host.handle({kLoopback, 1}, got[97].data(), got[97].size());
  // The IP address is the peer's and only the port differs: the link belongs to the full address.
  EXPECT_EQ(host.counts.stranger, before.stranger + 1);
}

TEST_F(session, SealingSealedDatagramsStayWithinTheirSize) {
  Session host, joiner;
  connectPair(host, joiner);
  // A datagram may have 1,200 bytes and sealing adds 29, which leaves 1,171 for the payload. One
  // byte more is refused and not cut off.
  std::vector<uint8_t> payload(1200 - 29);
  EXPECT_TRUE(joiner.sendSealed(20, payload.data(), payload.size()));
  payload.push_back(0);
  EXPECT_FALSE(joiner.sendSealed(20, payload.data(), payload.size()));
  // Has no keys yet, so even a payload of one byte cannot be sent.
  Session idle;
  EXPECT_FALSE(idle.sendSealed(20, payload.data(), 1));
}


TEST_F(session, StrangersEmptyDatagramsDoNotSlowTheLink) {
  Session host, joiner;
  connectPair(host, joiner);
  host.setReady(5);
  joiner.setReady(5);
  UdpSocket stranger;
  openSink(stranger);
  const Counters hostBefore = host.counts, joinerBefore = joiner.counts;
  // Each frame 64 empty datagrams reach both sides ahead of the frame's
  // inputs; each side still takes the other's inputs of that frame.
  constexpr int kFrames = 40, kEmpties = 64;
  // The largest distance between the frame just submitted and the last one received, over both
  // sides and all frames.
  int worstLag = 0;
  for (uint32_t frame = 3; frame < 3 + kFrames; ++frame) {
    for (int i = 0; i < kEmpties; ++i) {
      ASSERT_TRUE(stranger.send(host.socket.local(), "", 0));
      ASSERT_TRUE(stranger.send(joiner.socket.local(), "", 0));
    }
    Input in;
    in.seat[0] = {1, float(frame), 0};
    host.submit(frame, in);
    joiner.submit(frame, in);
    host.pump(5);
    joiner.pump(5);
    advanceMs(16);
    worstLag = std::max({worstLag, int(frame - host.lastRemote), int(frame - joiner.lastRemote)});
  }
  EXPECT_LE(worstLag, 3);
  // Takes in what is still waiting without submitting or moving the clock, so the totals below are
  // final.
  for (int i = 0; i < 10; ++i) {
    host.receiveAll(5);
    joiner.receiveAll(5);
  }
  EXPECT_EQ(host.lastRemote, 2 + kFrames);
  EXPECT_EQ(joiner.lastRemote, 2 + kFrames);
  // 40 frames with 64 empty datagrams each make 2,560 per side. Every one is counted, which shows
  // that none was left unread in a socket.
  EXPECT_EQ(host.counts.malformed - hostBefore.malformed, uint64_t(kFrames * kEmpties));
  EXPECT_EQ(joiner.counts.malformed - joinerBefore.malformed, uint64_t(kFrames * kEmpties));
  EXPECT_EQ(host.counts.unauth + joiner.counts.unauth, hostBefore.unauth + joinerBefore.unauth);
}


TEST_F(session, SimulationFullLossCountsButSendsNothing) {
  UdpSocket sink;
  openSink(sink);
  Session joiner;
  Options o = towards(sink);
  o.lossPercent = 100;
  start(joiner, o);
  // Steps are 300 ms apart, so each one finds another hello due.
  for (int i = 0; i < 5; ++i) {
    step(joiner, 0);
    advanceMs(300);
  }
  // Loss is applied after counting: the counter shows what the session meant to send.
  EXPECT_EQ(joiner.counts.sent, 5u);
  EXPECT_TRUE(received(sink, 20).empty());
}

TEST_F(session, SimulationDelayHoldsDatagramsBackInOrder) {
  UdpSocket sink;
  openSink(sink);
  Session joiner;
  Options o = towards(sink);
  o.delayMs = 200;
  start(joiner, o);
  // Leaves the clock at 150 ms, with the datagrams due at 200, 250 and 300 ms.
  for (uint8_t b = 1; b <= 3; ++b) {
    joiner.sendRaw(sink.local(), &b, 1);
    advanceMs(50);
  }
  joiner.flushDelayed();
  EXPECT_TRUE(received(sink, 5).empty());  // 150 ms after the first
  advanceMs(49);
  joiner.flushDelayed();
  EXPECT_TRUE(received(sink, 5).empty());
  // Exactly 200 ms after the first send: a datagram is due at its time, not only after it.
  advanceMs(1);
  joiner.flushDelayed();
  EXPECT_EQ(received(sink, 20), std::vector<Bytes>{{1}});
  advanceMs(100);
  joiner.flushDelayed();
  EXPECT_EQ(received(sink, 20), (std::vector<Bytes>{{2}, {3}}));
}


TEST_F(session, FourPcHostRootHandsHellosToTheLowestFreeSeat) {
  // The root is declared first and so destroyed last, because a seat clears its entry in
  // root.children when it goes.
  Session root, seats[3];
  startRoot(root);
  for (int s = 0; s < 3; ++s) {
    startSeat(seats[s], s + 1, root);
    EXPECT_EQ(root.children[s], &seats[s]);
  }
  // Marks the seat as in use without a peer, so the root has to pass over it.
  seats[1].taken = true;
  Session a, b, c;
  start(a, joinOptions(root));
  ASSERT_TRUE(drive({&root, &a}, [&] { return seats[0].replyCached; }));
  EXPECT_EQ(seats[0].pending, a.socket.local());
  start(b, joinOptions(root));
  // The first seat is busy with a handshake, which counts as not free even before its joiner is
  // admitted, and the second is taken. That leaves the third.
  ASSERT_TRUE(drive({&root, &b}, [&] { return seats[2].replyCached; }));
  EXPECT_EQ(seats[2].pending, b.socket.local());
  // The seats are not stepped; the root reads the socket for them, and their handshakes still come
  // to an end.
  ASSERT_TRUE(drive({&root, &a, &b}, [&] { return seats[0].connected && seats[2].connected; }));
  EXPECT_EQ(seats[0].peer, a.socket.local());
  EXPECT_TRUE(contains(hostLog, "player 4 (Joiner Jo) joined from " + b.socket.local().str()));
  EXPECT_FALSE(seats[1].connected);
  // Everything busy: refusal 2.
  start(c, joinOptions(root));
  ASSERT_TRUE(drive({&root, &a, &b, &c}, [&] { return !c.error.empty(); }));
  EXPECT_EQ(c.error, "This game is full (no free seat, or it is running and not open for joining).");
  // Seat sessions forget their root when they go.
  {
    Session extra;
    // Frees the entry so that the extra session can register as seat 2. The destructor of that
    // session then has to set it back to null.
    root.children[1] = nullptr;
    startSeat(extra, 2, root);
    EXPECT_EQ(root.children[1], &extra);
  }
  EXPECT_EQ(root.children[1], nullptr);
}

TEST_F(session, FourPcHostWrongCodesCountOnTheRoot) {
  Session root, seat;
  startRoot(root);
  startSeat(seat, 1, root);
  for (int i = 0; i < 20; ++i) {
    Session wrong;
    start(wrong, joinOptions(root, "WRONGPASS"));
    ASSERT_TRUE(drive({&root, &wrong}, [&] { return !wrong.error.empty(); }));
    advanceMs(1000);
  }
  // Port 0 will do, because the lookup goes by IP address alone.
  EXPECT_EQ(root.wrongCodesFrom({kLoopback, 0}), 20);
  // The seat did the handshakes, yet its own table stays empty. Otherwise each seat would allow
  // another 20 guesses.
  EXPECT_TRUE(std::all_of(seat.wrongCodes.begin(), seat.wrongCodes.end(),
                          [](const WrongCodes& w) { return w.count == 0; }));
  Settings out;
  std::string error;
  EXPECT_EQ(seat.handshake(out, error, 0), 0);
  EXPECT_EQ(root.handshake(out, error, 0), 0);  // hosting goes on
  Session late;
  start(late, joinOptions(root));
  ASSERT_TRUE(drive({&root, &late}, [&] { return !late.error.empty(); }));
  EXPECT_EQ(late.error, "The host stopped taking players after too many wrong codes: the host has to host again.");
  Session other;
  start(other, joinOptions(root));
  moveTo(other, kOtherLoopback);
  ASSERT_TRUE(drive({&root, &other}, [&] { return seat.connected || !other.error.empty(); }));
  EXPECT_EQ(seat.peer, other.socket.local()) << other.error;
}


// A hello from the admitted PC's IP address after a second of silence may
// be that PC joining again, or anybody behind the same router: it gets a
// handshake of its own, and the authenticated link stays as it is.
TEST_F(session, RejoinAHelloFromThePeersAddressOpensAHandshakeOfItsOwn) {
  Session host, joiner;
  connectPair(host, joiner);
  // Has to come before the clock moves: datagrams read later would count as a sign of life and end
  // the silence that a rejoin needs.
  drive({&host}, [] { return false; }, 5);  // what the joiner still sent is read
  advanceMs(1500);
  // Strangers with a wrong password each cost a wrong code of their address
  // and change nothing of the link, even once the address is locked out.
  for (int i = 1; i <= kWrongCodeLimit; ++i) {
    Session stranger;
    start(stranger, joinOptions(host, "WRONGPASS"));
    // The admitted joiner is left out of the drive, so it stays silent through all attempts.
    ASSERT_TRUE(drive({&host, &stranger}, [&] { return !stranger.error.empty(); })) << i;
    EXPECT_EQ(stranger.error, refusalText(1));
    EXPECT_EQ(host.wrongCodesFrom(stranger.socket.local()), i);
    advanceMs(1000);
  }
  EXPECT_TRUE(containsPart(hostLog, ": wrong password (1 of 20)"));
  EXPECT_TRUE(containsPart(hostLog, ": wrong password (20 of 20)"));
  EXPECT_FALSE(containsPart(hostLog, "joining again"));
  EXPECT_FALSE(host.rejoinSeen);
  EXPECT_FALSE(host.rejoinPending) << "a failed rejoin handshake goes";
  EXPECT_TRUE(host.connected);
  EXPECT_EQ(host.peer, joiner.socket.local());
  // The link has to work with its old keys after 20 failed handshakes, so the joiner sends once
  // more and the host has to take it.
  const uint64_t received = host.counts.received;
  joiner.setReady(7);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.counts.received > received; }));
  EXPECT_EQ(host.peerReadyValue, 7u);
}

TEST_F(session, RejoinThePasswordOnTheNewHandshakeHandsItTheLink) {
  Session host, joiner;
  connectPair(host, joiner);
  drive({&host}, [] { return false; }, 5);  // what the joiner still sent is read
  advanceMs(1500);
  Session again;
  start(again, joinOptions(host));
  // again is a new session with keys of its own. The host proves its password in a separate
  // session while peer still points to the old joiner.
  ASSERT_TRUE(drive({&host, &again}, [&] { return host.rejoinSeen; }));
  EXPECT_TRUE(again.connected) << "admitted on the rejoin handshake";
  EXPECT_TRUE(contains(hostLog, "player 2's PC is joining again from " + again.socket.local().str() +
                                    ": its seat back at once"));
  EXPECT_FALSE(contains(hostLog, "player 2 (Joiner Jo) joined from " + again.socket.local().str()));
  // Until the driver renews the link, the old one is as it was.
  EXPECT_EQ(host.peer, joiner.socket.local());
  // Ownership passes to the caller. The session holds the keys and the peer of the new handshake,
  // but not the host's socket.
  std::unique_ptr<Session> proven = host.takeRejoin();
  ASSERT_TRUE(proven);
  EXPECT_EQ(proven->peer, again.socket.local());
  EXPECT_EQ(proven->peerName, "Joiner Jo");
  // The renewed session goes on with it on the host's socket.
  Session renewed;
  // takeLink is used in place of start, so nothing else sets the clock.
  renewed.clock = fakeClock();
  // The socket is moved because again keeps sending to its port. After this line the old host
  // session has no socket to work with.
  renewed.takeLink(*proven, std::move(host.socket));
  // The player joining again starts without settings, so they have to be released once more on the
  // new link.
  renewed.release(Settings{});
  ASSERT_TRUE(drive({&renewed, &again}, [&] { return again.settingsKnown; }));
  again.setReady(9);
  ASSERT_TRUE(drive({&renewed, &again}, [&] { return renewed.peerReadyValue == 9; }));
  EXPECT_EQ(renewed.counts.unauth, 0u);
}

// The same for a seat of a four-PC host: the root routes the new handshake
// to the seat's own rejoin session.
TEST_F(session, RejoinASeatsNewHandshakeNeedsThePasswordToo) {
  Session root, seat, joiner;
  startRoot(root);
  startSeat(seat, 1, root);
  start(joiner, joinOptions(root));
  ASSERT_TRUE(drive({&root, &seat, &joiner}, [&] { return seat.connected && joiner.connected; }));
  // Empties the socket before the clock moves, so that the 1,500 ms count as silence of the seat's
  // peer.
  drive({&root, &seat}, [] { return false; }, 5);  // what the joiner still sent is read
  advanceMs(1500);
  Session stranger;
  start(stranger, joinOptions(root, "WRONGPASS"));
  ASSERT_TRUE(drive({&root, &seat, &stranger}, [&] { return !stranger.error.empty(); }));
  EXPECT_EQ(stranger.error, refusalText(1));
  // As with a first join, the wrong code is counted on the root and not on the seat.
  EXPECT_EQ(root.wrongCodesFrom(stranger.socket.local()), 1);
  EXPECT_TRUE(seat.connected);
  EXPECT_FALSE(seat.rejoinSeen);
  EXPECT_EQ(seat.peer, joiner.socket.local());
  advanceMs(1000);
  Session again;
  start(again, joinOptions(root));
  ASSERT_TRUE(drive({&root, &seat, &again}, [&] { return seat.rejoinSeen; }));
  EXPECT_TRUE(contains(hostLog, "player 2's PC is joining again from " + again.socket.local().str() +
                                    ": its seat back at once"));
  EXPECT_EQ(seat.peer, joiner.socket.local());
}

TEST_F(session, PrivacyNoPasswordOrNameTravelsInTheClear) {
  Session host, joiner;
  std::vector<Bytes> atHost, atJoiner;
  start(host, hostOptions());
  start(joiner, joinOptions(host));
  // Set before the first step, so hello, reply and join are recorded as well. False lets the
  // sessions handle them as usual.
  capture(host, atHost, false);
  capture(joiner, atJoiner, false);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.connected; }));
  host.release(Settings{});
  RosterSeat roster[4];
  roster[0].occupied = roster[1].occupied = true;
  roster[0].name = "Hostess";
  roster[1].name = "Joiner Jo";
  // The roster carries the names of all players, so without it the search would cover little more
  // than the handshake.
  host.sendRoster(roster);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return joiner.rosterKnown; }));
  EXPECT_EQ(joiner.roster[1].name, "Joiner Jo");
  // Makes sure there was traffic to search; with empty lists the loops below would pass without
  // checking anything.
  ASSERT_GT(atHost.size() + atJoiner.size(), 4u);
  for (const auto* list : {&atHost, &atJoiner})
    for (const Bytes& d : *list)
      for (const std::string secret : {kPassword, "Hostess", "Joiner Jo", "Joiner"}) {
        // Looks for the plain bytes at any offset. The short "Joiner" also finds a name that was
        // cut off.
        const auto at = std::search(d.begin(), d.end(), secret.begin(), secret.end());
        EXPECT_EQ(at, d.end()) << secret << " in a datagram of kind " << int(d[4]);
      }
}

}  // namespace
}  // namespace vesk::net::test

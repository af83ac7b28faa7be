/*
 * Checks the lockstep part of Session: which frames have inputs, what an input packet carries, how
 * received packets are judged and how state hashes reveal a desync. Most cases connect a pair over
 * loopback, then capture the sealed datagrams and open them, or feed hand-built payloads straight
 * into receiveInputs. The hash and late-start cases set fields on sessions that were never
 * started, so they need no socket. inputPacket and readPacket describe the same byte layout and
 * have to change together.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/session.h"
#include "tests/net/session_fixture.h"

namespace vesk::net::test {
namespace {

using session_lockstep = SessionTest;

// An input packet (kind 19 payload) written field by field.
Bytes inputPacket(uint8_t sender, uint32_t ack, uint32_t first, const std::vector<std::vector<SeatInput>>& frames,
                  const std::vector<HashSlot>& hashes = {}) {
  // Layout: sender at byte 0, acknowledgement at 1, first frame at 5, frame count at 9, then nine
  // bytes per seat record, a hash count and eight bytes per hash.
  Bytes p{sender};
  put32(p, ack);
  put32(p, first);
  // The number of seat records per frame is not written, so a reader has to know it from the
  // settings.
  p.push_back(uint8_t(frames.size()));
  for (const auto& f : frames)
    for (const SeatInput& s : f) putSeat(p, s);
  p.push_back(uint8_t(hashes.size()));
  for (const HashSlot& h : hashes) put32(p, h.frame), put32(p, h.hash);
  return p;
}

// The numbers of an input packet without its seat records. The acknowledgement is signed because
// 0xFFFFFFFF on the wire stands for -1, nothing received yet.
struct Packet {
  uint8_t sender;
  int32_t ack;
  uint32_t first;
  unsigned count;
  unsigned hashes;
};

// The hash count follows the records, so its place depends on them: 40 frames of 2 records put it
// at 10 + 9 * 2 * 40 = 730. at() throws on the empty payload that payloadOf returns when a
// datagram does not open.
Packet readPacket(const Bytes& p, int records) {
  const unsigned count = p.at(9);
  return {p[0], int32_t(get32(&p[1])), get32(&p[5]), count, p.at(10 + 9 * records * count)};
}


TEST_F(session_lockstep, LockstepInputDelayGivesNeutralFirstFramesAndSubmitTakesOnlyTheNext) {
  Session host, joiner;
  connectPair(host, joiner);  // input delay 3
  for (Session* s : {&host, &joiner}) {
    Input in;
    for (uint32_t f = 0; f < 3; ++f) {
      ASSERT_TRUE(s->localInput(f, in));
      EXPECT_EQ(in, Input{});
      ASSERT_TRUE(s->remoteInput(f, in));
    }
    EXPECT_FALSE(s->localInput(3, in));
    EXPECT_EQ(s->lastLocal, 2);
  }
  Input x, y;
  x.seat[0] = {1, 10, 20};
  y.seat[0] = {2, 30, 40};
  // The next free frame is 3, so 5 is ignored. After 3 is taken the next is 4, and the second try
  // with 5 is ignored as well.
  host.submit(5, y);
  EXPECT_EQ(host.lastLocal, 2);
  host.submit(3, x);
  host.submit(5, y);
  EXPECT_EQ(host.lastLocal, 3);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return joiner.lastRemote == 3; }));
  Input both[2];
  Input jx;
  jx.seat[0] = {1, -5, -6};
  joiner.submit(3, jx);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.lastRemote == 3; }));
  // Index 0 holds the host's input and index 1 the joiner's on both PCs, so both simulate the same
  // frame from the same array.
  ASSERT_TRUE(host.inputs(3, both));
  EXPECT_EQ(both[0], x);
  EXPECT_EQ(both[1], jx);
  ASSERT_TRUE(joiner.inputs(3, both));
  EXPECT_EQ(both[0], x);
  EXPECT_EQ(both[1], jx);
  EXPECT_FALSE(joiner.inputs(4, both));
}

TEST_F(session_lockstep, LockstepPacketsCarryTheUnacknowledgedTailWithinTheWindow) {
  // Each of the two PCs sends half the seats: one record per frame for two seats, two records for
  // four, with a smaller window for the larger frames.
  struct Case {
    uint8_t seats;
    int records, window;
  } cases[] = {{2, 1, 64}, {4, 2, 40}};
  for (const Case& c : cases) {
    Session host, joiner;
    Settings s;
    s.seats = c.seats;
    s.players = 2;
    connectPair(host, joiner, s);
    std::vector<Bytes> got;
    capture(host, got, true);  // the host hears nothing, so nothing gets acknowledged
    Input in;
    in.seat[1] = {4 | 8, 1, 1};
    // Only the host is stepped below, so these 100 packets come from submit itself. The last one
    // ends at frame 102 and starts at 102 - 64 + 1 = 39, or at 63 with the window of 40.
    for (uint32_t f = 3; f < 103; ++f) joiner.submit(f, in);
    ASSERT_TRUE(drive({&host}, [&] { return got.size() >= 100; }, 50, 0));
    Packet p = readPacket(payloadOf(host, got.back()), c.records);
    EXPECT_EQ(p.sender, 1);
    EXPECT_EQ(p.first, 102u - c.window + 1) << c.window;
    EXPECT_EQ(p.count, unsigned(c.window));
    EXPECT_EQ(p.ack, 2);
    // Acknowledged up to lastLocal - 10: ten frames; all of it: none, hashes still.
    joiner.peerAcked = joiner.lastLocal - 10;
    // With lastLocal at 102 the first sendInputs starts at 93 and carries ten frames. The second
    // has no frames left to send, yet still goes out with the queued hash.
    joiner.frameHash(60, 0x1234);
    joiner.sendInputs();
    joiner.peerAcked = joiner.lastLocal;
    joiner.sendInputs();
    ASSERT_TRUE(drive({&host}, [&] { return got.size() >= 102; }, 50, 0));
    p = readPacket(payloadOf(host, got[got.size() - 2]), c.records);
    EXPECT_EQ(p.count, 10u);
    EXPECT_EQ(p.first, 93u);
    p = readPacket(payloadOf(host, got.back()), c.records);
    EXPECT_EQ(p.count, 0u);
    EXPECT_EQ(p.hashes, 1u);
    EXPECT_LE(got[99].size(), 1032u);  // a full window stays within 1,032 bytes
  }
}

TEST_F(session_lockstep, LockstepFourPcSeatSessionSendsWholeFramesTwentyFourAtATime) {
  Session root, seat, joiner;
  startRoot(root);
  startSeat(seat, 2, root);
  start(joiner, joinOptions(root));
  // The seat is not stepped: the root reads the shared socket and passes the seat's datagrams on.
  ASSERT_TRUE(drive({&root, &joiner}, [&] { return seat.connected; }));
  Settings s;
  s.seats = 4, s.pcs = 4, s.players = 4, s.seat = 2;
  seat.release(s);
  ASSERT_TRUE(drive({&root, &joiner}, [&] { return joiner.settingsKnown; }));
  EXPECT_TRUE(joiner.multiPc);
  EXPECT_EQ(joiner.mySeat, 2);
  std::vector<Bytes> got;
  // The joiner's session sees none of the packets, so its answers cannot shorten the
  // unacknowledged tail.
  capture(joiner, got, true);
  Input full[2];
  full[1].seat[1] = {1, 2, 3};
  for (uint32_t f = 3; f < 60; ++f) seat.submitFull(f, full);
  // Frames 3 to 59 make 57 packets. The last holds frames 36 to 59, four seats each, in 11 + 9 * 4
  // * 24 = 875 bytes.
  ASSERT_TRUE(drive({&joiner}, [&] { return got.size() >= 57; }, 50, 0));
  const Bytes last = payloadOf(joiner, got.back());
  ASSERT_EQ(last.size(), 11u + 9 * 4 * 24);
  const Packet p = readPacket(last, 4);
  EXPECT_EQ(p.sender, 0);
  EXPECT_EQ(p.count, 24u);
  EXPECT_EQ(p.first, 59u - 23);
  // The joiner takes the whole frame and answers with its own seat only.
  joiner.receiveInputs(last.data(), last.size());
  Input back[2];
  // Frame 59 is available although frames 3 to 35 never reached this joiner.
  ASSERT_TRUE(joiner.remoteFull(59, back));
  EXPECT_EQ(back[1].seat[1], (SeatInput{1, 2, 3}));
}

TEST_F(session_lockstep, LockstepReceivedPacketsAreCheckedWhole) {
  Session host, joiner;
  connectPair(host, joiner);
  const std::vector<SeatInput> one{{}};
  // A case with ok false has to raise the malformed counter by exactly one. The limits show in
  // neighbouring cases: an acknowledgement of -1 passes and -2 does not, and 17 hashes are one
  // more than the queue of 16 holds.
  struct Case {
    const char* what;
    Bytes packet;
    bool ok;
  } cases[] = {
      {"well formed", inputPacket(1, 2, 3, {one}), true},
      {"acknowledgement -1", inputPacket(1, 0xFFFFFFFF, 3, {one}), true},
      {"acknowledgement 0xFFFFFFFE", inputPacket(1, 0xFFFFFFFE, 3, {one}), false},
      {"sender 0 at the host", inputPacket(0, 2, 3, {one}), false},
      {"x of 4097", inputPacket(1, 2, 3, {{{0, 4097.0f, 0}}}), false},
      {"ten bytes", Bytes(10, 1), false},
      {"a trailing byte", [&] { auto b = inputPacket(1, 2, 3, {one}); b.push_back(0); return b; }(), false},
      {"17 hashes", inputPacket(1, 2, 3, {one}, std::vector<HashSlot>(17)), false},
      {"beyond 0xFFFFFFF0", inputPacket(1, 2, 0xFFFFFFF0, {one}), false},
  };
  for (const Case& c : cases) {
    const uint64_t malformed = host.counts.malformed;
    host.receiveInputs(c.packet.data(), c.packet.size());
    EXPECT_EQ(host.counts.malformed, malformed + (c.ok ? 0 : 1)) << c.what;
  }
  EXPECT_EQ(host.peerAcked, 2);  // never past what was sent, never moved by junk
  // 300 frames beyond frameMark: nothing stored, counted once.
  const uint64_t window = host.counts.window;
  const auto far = inputPacket(1, 2, host.frameMark + 300, {one, one});
  host.receiveInputs(far.data(), far.size());
  EXPECT_EQ(host.counts.window, window + 1);
  Input in;
  EXPECT_FALSE(host.remoteInput(host.frameMark + 300, in));
}

TEST_F(session_lockstep, LockstepHashesAreSampledQueuedAndTheEarliestDesyncKept) {
  Session s;
  s.hashEvery = 60;
  s.frameHash(59, 1);
  EXPECT_EQ(s.hashQueueSize, 0);
  const uint64_t h = 0x1111222233334444ull;
  // The 64-bit hash is folded to 32 bits by combining its halves with exclusive or.
  s.frameHash(60, h);
  ASSERT_EQ(s.hashQueueSize, 1);
  EXPECT_EQ(s.hashQueue[0].frame, 60u);
  EXPECT_EQ(s.hashQueue[0].hash, 0x11112222u ^ 0x33334444u);
  // Together with frame 60 this offers 20 hashes to a queue of 16. The four oldest, 60 to 240,
  // fall out and 300 becomes the first.
  for (uint32_t f = 120; f <= 60 * 20; f += 60) s.frameHash(f, f);
  ASSERT_EQ(s.hashQueueSize, 16);
  EXPECT_EQ(s.hashQueue[0].frame, 60u * 5);
  EXPECT_EQ(s.hashQueue[15].frame, 60u * 20);

  // Two differing hashes, 120 seen first, then 60: the record names 60.
  Session t;
  // Acting as host makes the session accept packets whose sender is 1.
  t.options.host = true;
  t.hashEvery = 60;
  t.frameMark = 100;
  t.frameHash(60, 6);
  t.frameHash(120, 12);
  const auto late = inputPacket(1, 0xFFFFFFFF, 0, {}, {{120, 99}});
  t.receiveInputs(late.data(), late.size());
  EXPECT_TRUE(t.desync);
  EXPECT_EQ(t.desyncFrame, 120u);
  // The hash of 120 is repeated here but compared only once, so the count ends at 2 and not 3.
  const auto early = inputPacket(1, 0xFFFFFFFF, 0, {}, {{60, 98}, {120, 99}});
  t.receiveInputs(early.data(), early.size());
  EXPECT_EQ(t.desyncFrame, 60u);
  EXPECT_EQ(t.ourHash, 6u);
  EXPECT_EQ(t.peerHash, 98u);
  EXPECT_EQ(t.hashesCompared, 2u);
  const auto same = inputPacket(1, 0xFFFFFFFF, 0, {}, {{180, 18}});
  t.frameHash(180, 18);
  t.receiveInputs(same.data(), same.size());
  EXPECT_EQ(t.hashesCompared, 3u);
  EXPECT_EQ(t.desyncFrame, 60u);
}

TEST_F(session_lockstep, LockstepReadyValuesAndTheSeatMessage) {
  Session host, joiner;
  connectPair(host, joiner);
  uint64_t v = 1;
  const auto inputsOnly = inputPacket(1, 2, 3, {{{}}});
  host.receiveInputs(inputsOnly.data(), inputsOnly.size());
  EXPECT_TRUE(host.peerActive);
  EXPECT_FALSE(host.peerReady(v));  // the peer's value is still 0
  EXPECT_EQ(v, 0u);
  joiner.setReady(0xABCDEF);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.peerReady(v); }));
  EXPECT_EQ(v, 0xABCDEFu);

  Session fresh;
  uint8_t seat = 2;
  // The seat message alone marks a session as connected and tells it its seat.
  fresh.handlePayload(21, &seat, 1);
  EXPECT_TRUE(fresh.multiPc);
  EXPECT_EQ(fresh.mySeat, 2);
  EXPECT_TRUE(fresh.connected);
  seat = 4;
  Session other;
  other.handlePayload(21, &seat, 1);
  EXPECT_EQ(other.counts.malformed, 1u);
  EXPECT_FALSE(other.multiPc || other.connected);
}

TEST_F(session_lockstep, LockstepUnreadableSettingsEndTheJoinersHandshake) {
  Session host, joiner;
  start(host, hostOptions());
  start(joiner, joinOptions(host));
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.connected; }));
  Bytes bad = encodeSettings(Settings{});
  bad[0] = 23;
  // Sent by hand as kind 17, because release would encode readable settings.
  host.sendSealed(17, bad.data(), bad.size());
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return !joiner.error.empty(); }));
  Settings out;
  std::string error;
  // step stops calling handshake once error is set, so the result and its text are fetched here.
  EXPECT_EQ(joiner.handshake(out, error, 0), -1);
  EXPECT_EQ(error, "The host's game settings could not be read (another version?).");
}

TEST_F(session_lockstep, LockstepLateJoinerStartsFromTheJoiningFrame) {
  Session host;
  host.options.host = true;
  Settings s;
  // The joiner's inputs for 500 to 503 are neutral under a delay of 4, so the host has them from
  // the start: lastRemote is 500 + 4 - 1.
  s.startFrame = 500, s.logBytes = 10, s.inputDelay = 4;
  host.release(s);
  EXPECT_EQ(host.firstFrame, 500u);
  EXPECT_EQ(host.lastRemote, 503);
  EXPECT_EQ(host.peerAcked, 499);
  Input in;
  EXPECT_TRUE(host.remoteInput(503, in));
  EXPECT_FALSE(host.remoteInput(504, in));
  Session joiner;
  joiner.inputDelay = 4;
  // The joiner fills its own delay frames up to 503 but has nothing from the host yet, hence
  // lastRemote 499.
  joiner.startAt(500);
  EXPECT_EQ(joiner.lastLocal, 503);
  EXPECT_EQ(joiner.lastRemote, 499);
  EXPECT_TRUE(joiner.localInput(500, in));
  joiner.fillRemote(500);
  EXPECT_EQ(joiner.lastRemote, 500);
}

}  // namespace
}  // namespace vesk::net::test

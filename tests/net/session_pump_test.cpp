/*
 * Exercises what Session does once a link is up: measuring the round trip, carrying the pause
 * state, sending the input log to a late joiner, repeating the bye and surviving fuzzed traffic.
 * The fake clock moves only where a test or drive moves it, which makes round trips exact. Packet
 * hooks count or drop datagrams by the kind at byte 4, and some payloads go directly into
 * handlePayload to reach one check at a time.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/session.h"
#include "tests/net/session_fixture.h"

namespace vesk::net::test {
namespace {

using session_pump = SessionTest;


// Without a sample the suggestion is 3. With one it follows rttMs but stays between 2 and 8, so 0
// ms gives 2, and 500 and 5000 ms both give 8.
TEST_F(session_pump, PumpSuggestedDelayFollowsTheRoundTrip) {
  Session s;
  EXPECT_EQ(s.suggestedDelay(), 3);
  struct Case {
    double rtt;
    int delay;
  } cases[] = {{10, 2}, {40, 2}, {60, 3}, {200, 7}, {500, 8}, {0, 2}, {5000, 8}};
  s.rttSamples = 1;
  for (const Case& c : cases) {
    s.rttMs = c.rtt;
    EXPECT_EQ(s.suggestedDelay(), c.delay) << c.rtt;
  }
}

TEST_F(session_pump, PumpPingsMeasureTheRoundTripAndCarryThePause) {
  Session host, joiner;
  connectPair(host, joiner);
  // Forgets samples taken while connecting, so that the 30 ms below become the average as they are
  // and the 80 ms are blended in.
  host.rttSamples = 0;
  for (int ms : {30, 80}) {
    const int samples = host.rttSamples;
    host.pingAt = Session::kNever;
    host.periodic();                      // the ping leaves now
    ASSERT_TRUE(drive({&joiner}, [&] { return joiner.counts.received > 0 && joiner.peerPaused == host.pausedOut; }, 5, 0));
    step(joiner);                         // and is answered
    // The answer already waits in the host's socket. The clock moves before the host reads it and
    // stands still in the drive below, so the sample is exactly ms.
    advanceMs(ms);
    ASSERT_TRUE(drive({&host}, [&] { return host.rttSamples > samples; }, 20, 0));
    EXPECT_DOUBLE_EQ(host.rttLastMs, ms);
  }
  EXPECT_DOUBLE_EQ(host.rttMs, 40.0);  // 0.8 * 30 + 0.2 * 80
  // A pong from the future or older than 10 s is dropped.
  for (int64_t sent : {clockNs + 1, clockNs - 10'000'000'001}) {
    Bytes pong;
    // A pong returns the sender's own clock value in nanoseconds. The two values lie one
    // nanosecond outside the accepted span on either side.
    put64(pong, uint64_t(sent));
    const uint64_t malformed = host.counts.malformed;
    host.handlePayload(23, pong.data(), pong.size());
    EXPECT_EQ(host.counts.malformed, malformed + 1);
  }
  // The pause state rides on the pings; setting it twice sends one ping.
  const uint64_t sent = host.counts.sent;
  host.setPausedOut(1);
  host.periodic();
  host.setPausedOut(1);
  host.periodic();
  EXPECT_EQ(host.counts.sent, sent + 1);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return joiner.peerPaused == 1; }));
}

TEST_F(session_pump, PumpInputLogReachesALateJoinerDespiteALostChunk) {
  Session host, joiner;
  start(host, hostOptions());
  start(joiner, joinOptions(host));
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.connected; }));
  // Travels as three chunks of 1024, 1024 and 452 bytes.
  Bytes log(2500);
  for (size_t i = 0; i < log.size(); ++i) log[i] = uint8_t(i * 7 + 3);
  // The log has to be in place before release, and logBytes has to give its length.
  host.logBuffer = log;
  Settings s;
  s.startFrame = 40, s.logBytes = 2500;
  host.release(s);
  // The joiner never hears the second chunk that the host first sends.
  int chunks = 0;
  std::vector<uint32_t> acked;
  // Kind 24 is a log chunk. Other kinds are not counted, and returning true for the second chunk
  // keeps it from the session.
  joiner.options.packetHook = [&](const Address&, const uint8_t* b, size_t) {
    return b[4] == 24 && ++chunks == 2;
  };
  ASSERT_TRUE(drive({&host, &joiner}, [&] {
    // Notes each new value of logAcked, so the test can see that it stopped at 1024.
    if (acked.empty() || acked.back() != host.logAcked) acked.push_back(host.logAcked);
    return joiner.settingsKnown && joiner.logReceived == 2500;
  }, 200, 10, 50));
  Settings out;
  std::string error;
  EXPECT_EQ(joiner.handshake(out, error, 0), 1);
  EXPECT_EQ(joiner.logBuffer, log);
  EXPECT_EQ(joiner.logReceived, 2500u);
  ASSERT_TRUE(drive({&host, &joiner}, [&] { return host.logAcked == 2500; }));
  EXPECT_EQ(acked.size() > 1 ? acked[1] : 0, 1024u);  // stuck at the gap until the resend filled it
  EXPECT_GE(chunks, 4);  // 3 chunks, then the resend from 1024

  // Chunks that do not fit the log are malformed; a repeated one is ignored.
  struct Case {
    // A chunk has to start on a multiple of 1024, and any but the last has to be full: 1000 bytes
    // at 0 and a start at 512 both fail, while 452 bytes at 2048 end exactly at 2500.
    uint32_t offset;
    size_t length;
    bool malformed;
  } cases[] = {{0, 1000, true}, {512, 1024, true}, {2048, 452, false}, {2560, 1, true}, {0, 1024, false}};
  for (const Case& c : cases) {
    Bytes chunk;
    put32(chunk, c.offset);
    // The filler differs from the log, so the comparison at the end shows that a repeated chunk
    // does not overwrite what was received.
    chunk.resize(4 + c.length, 0xEE);
    const uint64_t malformed = joiner.counts.malformed;
    joiner.handlePayload(24, chunk.data(), chunk.size());
    EXPECT_EQ(joiner.counts.malformed, malformed + (c.malformed ? 1 : 0)) << c.offset << "+" << c.length;
  }
  EXPECT_EQ(joiner.logBuffer, log);
}

TEST_F(session_pump, PumpTheByeIsSentFortyTimes) {
  Session host, joiner;
  connectPair(host, joiner);
  int byes = 0;
  joiner.options.packetHook = [&](const Address&, const uint8_t* b, size_t) {
    // Counts without consuming, since peerBye below needs the session to handle the message.
    byes += b[4] == 20;
    return false;
  };
  host.bye(1234, 0xFEEDFACECAFEBEEFull);
  drive({&host, &joiner}, [] { return false; }, 45, 20);
  // Reads byes still waiting in the socket. The host is no longer pumped, so this cannot add new
  // ones.
  for (int i = 0; i < 100 && byes < 40; ++i) joiner.pump(10);
  EXPECT_EQ(byes, 40);
  EXPECT_EQ(host.byeSends, 40);
  uint32_t frame = 0;
  uint64_t hash = 0;
  ASSERT_TRUE(joiner.peerBye(frame, hash));
  EXPECT_EQ(frame, 1234u);
  EXPECT_EQ(hash, 0xFEEDFACECAFEBEEFull);
}

TEST_F(session_pump, PumpFuzzRaisesCountersAndNothingElse) {
  Session host, joiner;
  connectPair(host, joiner);
  host.setReady(11);
  joiner.setReady(11);
  // Counts down as the joiner sends junk; zero ends the drive below.
  joiner.options.fuzz = 1000;
  uint32_t frame = 3;
  ASSERT_TRUE(drive({&host, &joiner}, [&] {
    Input in;
    in.seat[0] = {1, float(frame), 0};
    host.submit(frame, in);
    joiner.submit(frame, in);
    ++frame;
    return joiner.options.fuzz == 0;
  }, 400, 5));
  const Counters& c = host.counts;
  EXPECT_GT(c.malformed, 100u);
  EXPECT_GT(c.unauth + c.replay, 50u);
  EXPECT_TRUE(host.connected);
  EXPECT_FALSE(host.desync);
  // The link still carries inputs afterwards.
  const int64_t before = host.lastRemote;
  // The predicate submits one frame per round and goes on from the same frame variable, because
  // submit ignores any frame but the next.
  ASSERT_TRUE(drive({&host, &joiner}, [&] {
    Input in;
    host.submit(frame, in);
    joiner.submit(frame, in);
    ++frame;
    return host.lastRemote > before + 10;
  }));
  uint64_t ready = 0;
  EXPECT_TRUE(host.peerReady(ready));
  EXPECT_EQ(ready, 11u);
}

TEST_F(session_pump, PumpCountersText) {
  Session s;
  // Eight different values in field order, so two swapped names in the text would show.
  s.counts = {1, 2, 3, 4, 5, 6, 7, 8};
  s.hashesCompared = 9;
  EXPECT_EQ(s.counters(),
            "sent=1 received=2 dropped_malformed=3 dropped_unauth=4 dropped_replay=5 dropped_stranger=6 "
            "dropped_window=7 dropped_refused=8 hashes_compared=9");
}

}  // namespace
}  // namespace vesk::net::test

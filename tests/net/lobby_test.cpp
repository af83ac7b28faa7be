/*
 * Checks the LAN lobby from both ends: the announcement datagram as bytes, the listener that turns
 * datagrams into a list of games, and the announcer that sends them. Most cases start from one
 * sample game, encode it, change what they test, and then either decode the bytes directly or send
 * them to a listener. The listener tests use real loopback sockets at first, and later a fake
 * receive hook that can claim sender addresses this PC does not have. Expiry and send intervals
 * follow a clock the test sets, while the poll time-outs wait in real time for sockets.
 */
#include "net/lobby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vesk::net::Address;
using vesk::net::LobbyGame;

constexpr uint32_t kLoopback = 0x7F000001;
// The clocks handed to listener and announcer count nanoseconds.
constexpr int64_t kSecond = 1'000'000'000;

// A valid game that the tests vary. The code is in lower case with a dash on purpose: the encoder
// has to turn it into the eight characters 7K3MQ9XA. With needsCode 0 that code travels after the
// name.
LobbyGame sample() {
  LobbyGame g;
  g.address = {0, 47800};
  g.name = "Ann's game";
  g.players = 2;
  g.seats = 4;
  g.chapter = 3;
  g.needsCode = 0;
  g.full = 1;
  g.build = 0x0123456789ABCDEFull;
  g.publicIp = 0x5DB8D822;
  g.code = "7k3m-q9xa";
  return g;
}

TEST(lobby, AnnouncementsRoundTripByteForByte) {
  const std::vector<uint8_t> bytes = vesk::net::encodeAnnouncement(sample());
  // Numbers go low byte first: port 47800 is 0xBAB8 and is sent as B8 BA at offsets 6 and 7.
  // Players, seats, chapter, needsCode and full take offsets 8 to 12, the build 13 to 20, the
  // public address 21 to 24, and offset 25 holds the name's length in bytes.
  const std::vector<uint8_t> head = {'V', 'N', 'L', '1', 22, 0, 0xB8, 0xBA, 2, 4, 3, 0, 1,
                                     0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01,
                                     0x22, 0xD8, 0xB8, 0x5D, 10};
  // Fixed part, name, one byte for the code's length, then the code: 45 bytes.
  ASSERT_EQ(bytes.size(), 26u + 10 + 1 + 8);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 26), head);
  EXPECT_EQ(std::string(bytes.begin() + 26, bytes.begin() + 36), "Ann's game");
  EXPECT_EQ(bytes[36], 8);
  EXPECT_EQ(std::string(bytes.begin() + 37, bytes.end()), "7K3MQ9XA");
  LobbyGame read;
  // Address and time of hearing are not in the datagram; the receiver fills them in. Decoding must
  // leave both as they are and set just the port of the address.
  read.address.ip = 0x0A000001;
  read.seen = 77;
  ASSERT_TRUE(vesk::net::decodeAnnouncement(bytes.data(), bytes.size(), read));
  EXPECT_EQ(read.address, (Address{0x0A000001, 47800}));
  EXPECT_EQ(read.seen, 77);
  EXPECT_EQ(read.name, "Ann's game");
  EXPECT_EQ(read.players, 2);
  EXPECT_EQ(read.seats, 4);
  EXPECT_EQ(read.chapter, 3);
  EXPECT_EQ(read.needsCode, 0);
  EXPECT_EQ(read.full, 1);
  EXPECT_EQ(read.build, 0x0123456789ABCDEFull);
  EXPECT_EQ(read.publicIp, 0x5DB8D822u);
  EXPECT_EQ(read.code, "7K3MQ9XA");
  // With a code needed, nothing follows the name.
  LobbyGame coded = sample();
  // The record from the first decode is used again, so the empty code expected below also shows
  // that decoding clears an old one. An empty name is sent with length 0 and replaced on the
  // receiving side.
  coded.needsCode = 1;
  coded.name = "";
  const auto short26 = vesk::net::encodeAnnouncement(coded);
  ASSERT_EQ(short26.size(), 26u);
  ASSERT_TRUE(vesk::net::decodeAnnouncement(short26.data(), short26.size(), read));
  EXPECT_EQ(read.name, "VESK game");
  EXPECT_EQ(read.code, "");
}

TEST(lobby, LongNamesAreCutBetweenCharactersAndShownAsAscii) {
  // Names are limited to 32 bytes, not characters. Twenty 2-byte characters are 40 bytes and cut
  // to 32, which is 16 whole ones. Fourteen 3-byte characters are 42 bytes and cut to 30, since 32
  // would split the eleventh.
  const struct {
    std::string character;
    int count;
    size_t sent;
  } cases[] = {{"\xC3\xA9", 20, 32}, {"\xE2\x82\xAC", 14, 30}, {"a", 40, 32}};
  for (const auto& c : cases) {
    LobbyGame g = sample();
    g.name.clear();
    for (int i = 0; i < c.count; ++i) g.name += c.character;
    const auto bytes = vesk::net::encodeAnnouncement(g);
    EXPECT_EQ(bytes[25], c.sent) << c.character;
    LobbyGame read;
    ASSERT_TRUE(vesk::net::decodeAnnouncement(bytes.data(), bytes.size(), read));
    // Every byte outside ASCII becomes a question mark of its own, so ten 3-byte characters read
    // as 30 marks and the length stays as sent.
    EXPECT_EQ(read.name, std::string(c.sent, c.character == "a" ? 'a' : '?'));
  }
}

TEST(lobby, MalformedAnnouncementsAreRefusedAndLeaveTheRecord) {
  // Changes one byte of an otherwise valid datagram, so that a refusal can come from that byte
  // alone.
  auto withByte = [](size_t at, uint8_t v) {
    auto b = vesk::net::encodeAnnouncement(sample());
    b[at] = v;
    return b;
  };
  auto coded = [] {
    LobbyGame g = sample();
    g.needsCode = 1;
    return vesk::net::encodeAnnouncement(g);
  };
  // Builds the code part by hand, because the encoder would tidy the code or refuse it. 36 bytes
  // keep the fixed part and the ten-byte name; the length and the raw code follow.
  auto codeOf = [](const std::string& code) {
    auto b = vesk::net::encodeAnnouncement(sample());
    b.resize(36);
    b.push_back(uint8_t(code.size()));
    b.insert(b.end(), code.begin(), code.end());
    return b;
  };
  // Where a single byte would not isolate the rule, a case changes two: port 0 needs both port
  // bytes cleared, and 3 players break the rule only after seats goes down to 2, itself a valid
  // number. The longest case is 36 + 1 + 60 = 97 bytes.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"magic", withByte(3, '2')},
      {"format", withByte(4, 21)},
      {"port 0", [&] { auto b = withByte(6, 0); b[7] = 0; return b; }()},
      {"seats 5", withByte(9, 5)},
      {"seats 0", withByte(9, 0)},
      {"players 3 of 2", [&] { auto b = withByte(9, 2); b[8] = 3; return b; }()},
      {"chapter 4", withByte(10, 4)},
      {"needsCode 2", withByte(11, 2)},
      {"full 2", withByte(12, 2)},
      {"name over 32", withByte(25, 33)},
      {"extra after the name", [&] { auto b = coded(); b.push_back(0); b.push_back(0); return b; }()},
      {"empty code", codeOf("")},
      {"lower-case code", codeOf("7K3mQ9XA")},
      {"code with a dash", codeOf("7K3M-9XA")},
      {"code shorter than said", [&] { auto b = codeOf("7K3MQ9XA"); b.pop_back(); return b; }()},
      {"no code length", [&] { auto b = codeOf("7K3MQ9XA"); b.resize(36); return b; }()},
      {"under 26 bytes", [&] { auto b = coded(); b.resize(25); return b; }()},
      {"over 91 bytes", [&] { auto b = codeOf(std::string(60, 'A')); return b; }()},
  };
  for (const auto& c : cases) {
    LobbyGame read;
    // A marker that shows whether a refused datagram wrote to the record before the fault in it
    // was found.
    read.name = "untouched";
    EXPECT_FALSE(vesk::net::decodeAnnouncement(c.bytes.data(), c.bytes.size(), read)) << c.what;
    EXPECT_EQ(read.name, "untouched") << c.what;
  }
  // An unusable code is sent with length 0, which every receiver refuses.
  LobbyGame bad = sample();
  bad.code = "a*b";
  const auto b = vesk::net::encodeAnnouncement(bad);
  // With no code bytes after it, the code's length is the last byte.
  EXPECT_EQ(b.back(), 0);
  LobbyGame read;
  EXPECT_FALSE(vesk::net::decodeAnnouncement(b.data(), b.size(), read));
}

TEST(lobby, ListenerKeepsOneEntryPerHostAndPortAndForgetsSilentHosts) {
  // The listener's clock reads this variable by reference, so the test ages entries by adding to
  // it, without waiting.
  int64_t now = 100 * kSecond;
  vesk::net::LobbyListener listener;
  std::string error;
  // Port 0 lets the system pick a free one; senders learn it from local().
  ASSERT_TRUE(listener.start({kLoopback, 0}, error)) << error;
  listener.clock = [&] { return now; };
  vesk::net::UdpSocket host, other;
  ASSERT_TRUE(host.open({kLoopback, 0}, error));
  ASSERT_TRUE(other.open({kLoopback, 0}, error));
  auto announce = [&](vesk::net::UdpSocket& from, uint16_t port, const std::string& name) {
    LobbyGame g = sample();
    g.address.port = port;
    g.name = name;
    const auto bytes = vesk::net::encodeAnnouncement(g);
    ASSERT_TRUE(from.send(listener.local(), bytes.data(), bytes.size()));
  };
  // Polls until the named game shows, with a generous limit.
  auto pollFor = [&](const std::string& name) {
    // At most 20 polls of 200 ms, about 4 s. If the name never shows, the loop just ends and the
    // caller's checks fail.
    for (int i = 0; i < 20; ++i) {
      for (const LobbyGame& g : listener.games)
        if (g.name == name) return;
      listener.poll(200);
    }
  };
  announce(host, 47800, "first");
  announce(host, 47801, "second");
  ASSERT_TRUE(host.send(listener.local(), "junk", 4));
  // Another sender with the same address and port is the same game: all of
  // loopback is one address here.
  announce(other, 47801, "second from another port");
  announce(other, 47802, "third");
  pollFor("third");
  // Five datagrams make three entries: the junk is skipped, and the two for port 47801 share one.
  ASSERT_EQ(listener.games.size(), 3u);
  EXPECT_EQ(listener.games[0].name, "first");
  EXPECT_EQ(listener.games[0].address, (Address{kLoopback, 47800}));
  EXPECT_EQ(listener.games[0].seen, now);
  EXPECT_EQ(listener.games[1].address, (Address{kLoopback, 47801}));
  EXPECT_EQ(listener.games[1].name, "second from another port");
  // Announcing again replaces the entry in its place.
  now += 2 * kSecond;
  // Port 47801 is left out here, so its entry keeps the time 100 s while the other two move to 102
  // s. At 2 s old it must still be listed.
  announce(host, 47800, "first again");
  announce(other, 47802, "third again");
  pollFor("third again");
  ASSERT_EQ(listener.games.size(), 3u);
  EXPECT_EQ(listener.games[0].name, "first again");
  EXPECT_EQ(listener.games[0].seen, now);
  // 3.5 s after its last announcement the second host's port 47801 is gone.
  now += 1500 * 1'000'000;
  // At 103.5 s the other two entries are 1.5 s old and stay. No datagram is waiting, so the poll
  // must drop silent hosts even when it receives nothing.
  listener.poll(0);
  ASSERT_EQ(listener.games.size(), 2u);
  EXPECT_EQ(listener.games[0].name, "first again");
  EXPECT_EQ(listener.games[1].name, "third again");
}

// Sends one announcement of the port from the socket.
void announceFrom(vesk::net::UdpSocket& from, const vesk::net::LobbyListener& listener, uint16_t port) {
  LobbyGame g = sample();
  g.address.port = port;
  const auto bytes = vesk::net::encodeAnnouncement(g);
  // A failed ASSERT in a helper returns from the helper alone; the calling test goes on.
  ASSERT_TRUE(from.send(listener.local(), bytes.data(), bytes.size()));
}

// Polls until the listener holds count games, with a generous limit, then
// reads what is still waiting.
void pollUntil(vesk::net::LobbyListener& listener, size_t count) {
  for (int i = 0; i < 20 && listener.games.size() < count; ++i) listener.poll(200);
  // Without this last read, a listener that takes in more than count games could pass unnoticed.
  listener.poll(50);
}

TEST(lobby, ListenerHoldsAtMost32GamesAndFourOfOneSender) {
  // Every 127.x.y.z is this PC: each socket below is a sender of its own.
  // Loopback delivers in the order sent, so a game from another sender,
  // once heard, says that all before it were read.
  vesk::net::LobbyListener listener;
  std::string error;
  ASSERT_TRUE(listener.start({kLoopback, 0}, error)) << error;
  listener.clock = [] { return 100 * kSecond; };
  vesk::net::UdpSocket flood, other, third;
  ASSERT_TRUE(flood.open({kLoopback, 0}, error)) << error;
  ASSERT_TRUE(other.open({kLoopback + 1, 0}, error)) << error;
  ASSERT_TRUE(third.open({kLoopback + 2, 0}, error)) << error;
  for (uint16_t p = 1; p <= 40; ++p) announceFrom(flood, listener, p);
  announceFrom(other, listener, 47800);
  pollUntil(listener, 5);
  ASSERT_EQ(listener.games.size(), 5u) << "40 ports of one sender take four places";
  // The first four ports heard keep their places: later ones are turned away and do not push out
  // older entries.
  EXPECT_EQ(listener.games[3].address, (Address{kLoopback, 4}));
  EXPECT_EQ(listener.games[4].address, (Address{kLoopback + 1, 47800}));
  // Repeated, the flood keeps its four places and no more; the 33rd
  // announcement's sender, another address, still shows.
  for (uint16_t p = 1; p <= 32; ++p) announceFrom(flood, listener, p);
  announceFrom(third, listener, 47800);
  pollUntil(listener, 6);
  ASSERT_EQ(listener.games.size(), 6u);
  EXPECT_EQ(listener.games.back().address, (Address{kLoopback + 2, 47800}));

  // 40 more senders of a game each fill the 32 places.
  std::vector<vesk::net::UdpSocket> senders(40);
  for (size_t i = 0; i < senders.size(); ++i) {
    ASSERT_TRUE(senders[i].open({uint32_t(kLoopback + 3 + i), 0}, error)) << error;
    announceFrom(senders[i], listener, 47800);
  }
  pollUntil(listener, 32);
  EXPECT_EQ(listener.games.size(), 32u);
  // Six places were taken before, so 26 were free: senders 0 to 25 got them and the remaining 14
  // were turned away.
  EXPECT_EQ(listener.games.back().address, (Address{kLoopback + 3 + 25, 47800}));
}

TEST(lobby, BroadcastGoesToEveryInterfaceOnceASecond) {
  vesk::net::LobbyListener first, second;
  std::string error;
  ASSERT_TRUE(first.start({kLoopback, 0}, error)) << error;
  const uint16_t port = first.local().port;
  // Both listeners need the same port, as a broadcast has one destination port; different loopback
  // addresses let them share it.
  ASSERT_TRUE(second.start({0x7F000002, port}, error)) << error;
  int64_t now = 50 * kSecond;
  int listed = 0;
  vesk::net::LobbyAnnouncer announcer;
  announcer.clock = [&] { return now; };
  announcer.listInterfaces = [&] {
    ++listed;
    return std::vector<vesk::net::LocalInterface>{{0x7F000001, 0x7F000001}, {0x7F000002, 0x7F000002}};
  };
  ASSERT_TRUE(announcer.start({0xFFFFFFFF, port}, error)) << error;
  const LobbyGame game = sample();
  auto heard = [](vesk::net::LobbyListener& l) {
    // Returns when the single listed game was last heard, or -1 if there is not exactly one. Since
    // the clock moves between ticks, a result equal to now proves that a new datagram came in.
    l.poll(2000);
    return l.games.size() == 1 ? l.games[0].seen : -1;
  };
  first.clock = second.clock = [&] { return now; };
  announcer.tick(game);
  EXPECT_EQ(heard(first), now);
  EXPECT_EQ(heard(second), now);
  const int64_t firstHeard = now;
  // One nanosecond short of a second: this tick must send nothing, and the tick after one more
  // nanosecond must send.
  now += 999'999'999;
  announcer.tick(game);
  first.poll(100);
  EXPECT_EQ(first.games[0].seen, firstHeard);
  now += 1;
  announcer.tick(game);
  EXPECT_EQ(heard(first), now);
  EXPECT_EQ(heard(second), now);
  EXPECT_EQ(listed, 1);
  // The interface list is read again once it is over 10 s old.
  for (int i = 0; i < 11; ++i) {
    // The list was read at 50 s and the last tick comes at 62 s. Reading it again restarts its
    // age, so the count rises by one and not with every later tick.
    now += kSecond;
    announcer.tick(game);
  }
  EXPECT_EQ(listed, 2);
}

TEST(lobby, AnnouncerToThisPcBindsLoopbackAndAClosedOneSendsNothing) {
  vesk::net::LobbyListener listener;
  std::string error;
  ASSERT_TRUE(listener.start({kLoopback, 0}, error)) << error;
  vesk::net::LobbyAnnouncer idle;
  // Ticking an announcer that was never started must simply return.
  idle.tick(sample());
  vesk::net::LobbyAnnouncer announcer;
  ASSERT_TRUE(announcer.start(listener.local(), error)) << error;
  announcer.tick(sample());
  listener.poll(2000);
  ASSERT_EQ(listener.games.size(), 1u);
  EXPECT_EQ(listener.games[0].address, (Address{kLoopback, 47800}));
  listener.poll(100);
  EXPECT_EQ(listener.games.size(), 1u);
}

TEST(lobby, BuildIdAndLanAddress) {
  EXPECT_NE(vesk::net::buildId(), 0u);
  EXPECT_EQ(vesk::net::buildId(), vesk::net::buildId());
  // Without a route to the internet there is no LAN address; with one it is
  // one of this PC's interfaces.
  const uint32_t lan = vesk::net::localLanAddress();
  if (lan != 0) {
    bool listed = false;
    for (const auto& i : vesk::net::localInterfaces()) listed = listed || i.address == lan;
    EXPECT_TRUE(listed);
  }
}

}  // namespace

namespace {

// Casting before the shift matters: an int octet of 128 or more shifted by 24 would not fit a
// signed int. ip(127, 0, 0, 1) gives 0x7F000001.
constexpr uint32_t ip(int a, int b, int c, int d) { return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d); }

// This PC on a documentation network, which isPrivateIp calls public.
const std::vector<vesk::net::LocalInterface> kOnDocNet = {{ip(192, 0, 2, 2), ip(192, 0, 2, 255), 0xFFFFFF00}};

TEST(lobby, OnlySendersOnThisPcsNetworksAreListed) {
  const struct {
    uint32_t sender;
    bool allowed;
  } cases[] = {
      {ip(127, 0, 0, 5), true},     {ip(10, 1, 2, 3), true},      {ip(192, 168, 7, 7), true},
      {ip(172, 16, 0, 1), true},    {ip(192, 0, 2, 77), true},    {ip(198, 51, 100, 9), false},
      {ip(8, 8, 8, 8), false},      {ip(192, 0, 3, 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vesk::net::lanSenderAllowed(c.sender, kOnDocNet), c.allowed) << Address{c.sender, 0}.str();
    // Without the interface only the private ranges stay.
    EXPECT_EQ(vesk::net::lanSenderAllowed(c.sender, {}), c.allowed && c.sender != ip(192, 0, 2, 77));
  }
}

// Datagrams handed to the listener as its socket would receive them.
struct FedListener {
  struct Datagram {
    Address from;
    std::vector<uint8_t> bytes;
  };
  std::vector<Datagram> queue;
  // Position of the next datagram to hand out. The queue is not emptied, so a test can add more
  // after a poll and the next poll goes on from there.
  size_t next = 0;
  std::vector<std::string> lines;
  int listed = 0;
  vesk::net::LobbyListener listener;
  // The hooks hold a pointer to this object, so it must not be copied or moved once built. start()
  // is not called: datagrams come from the receive hook instead of a socket.
  FedListener() {
    listener.clock = [] { return 100 * kSecond; };
    listener.listInterfaces = [this] {
      ++listed;
      return kOnDocNet;
    };
    listener.log = [this](const std::string& line) { lines.push_back(line); };
    listener.receive = [this](void* buffer, size_t size, Address& from, int) {
      // An empty queue reports that nothing is waiting, which ends the poll; the time-out is
      // ignored.
      if (next == queue.size()) return vesk::net::UdpSocket::kNothing;
      const Datagram& d = queue[next++];
      from = d.from;
      const size_t n = std::min(size, d.bytes.size());
      std::memcpy(buffer, d.bytes.data(), n);
      // The cast keeps the lambda's two return types the same, which its deduced return type
      // requires.
      return int(n);
    };
  }
  void announce(uint32_t sender, uint16_t port, const std::string& name) {
    LobbyGame g = sample();
    g.address.port = port;
    g.name = name;
    // The source port 40000 differs from the announced one on purpose: the log line names the
    // sender's port, while a listed game takes the announced port.
    queue.push_back({{sender, 40000}, vesk::net::encodeAnnouncement(g)});
  }
};

TEST(lobby, AGameFromOutsideThisPcsNetworksIsDroppedAndItsSenderLoggedOnce) {
  FedListener fed;
  fed.announce(ip(198, 51, 100, 9), 47800, "public");
  fed.announce(ip(192, 168, 1, 20), 47800, "private");
  // Same sender with another game port: dropped as well, but without a second log line, as the log
  // goes by sender and not by game.
  fed.announce(ip(198, 51, 100, 9), 47801, "public again");
  fed.announce(ip(192, 0, 2, 77), 47800, "beside this PC");
  fed.listener.poll(0);
  ASSERT_EQ(fed.listener.games.size(), 2u);
  EXPECT_EQ(fed.listener.games[0].name, "private");
  EXPECT_EQ(fed.listener.games[1].name, "beside this PC");
  ASSERT_EQ(fed.lines.size(), 1u);
  EXPECT_EQ(fed.lines[0], "lan: announcement from " + vesk::net::logAddr({ip(198, 51, 100, 9), 40000}) +
                              " dropped (not on this PC's networks)");
  EXPECT_EQ(fed.lines[0].find("198.51.100.9"), std::string::npos) << "a public address is redacted";
  // A later poll must still remember the sender, so the count of lines stays at one.
  fed.announce(ip(198, 51, 100, 9), 47800, "public");
  fed.listener.poll(0);
  EXPECT_EQ(fed.lines.size(), 1u);
  EXPECT_EQ(fed.listed, 1) << "the interface list is kept";
}

}  // namespace

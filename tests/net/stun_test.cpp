/*
 * Checks STUN parsing and answering on fixed byte strings first, then over real loopback sockets.
 * Two RFC 5769 samples pin the byte layout, while response(), addressAttribute() and cat() build
 * small messages that differ from a good one in a chosen detail. Messages from response() carry
 * kRfcTxid, so a refusal comes from that detail and not from the transaction. ask() joins both
 * halves: it sends a request through a UdpSocket to a running StunMock and gives the reply to the
 * same stunParseResponse the tables use.
 */
#include "net/stun.h"
#include "net/stun_mock.h"
#include "net/udp_socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vesk::net::Address;
using vesk::net::StunTxid;

constexpr uint32_t kLoopback = 0x7F000001;

// RFC 5769, 2.2: a Binding success response with SOFTWARE, XOR-MAPPED-ADDRESS
// (192.0.2.1:32853), MESSAGE-INTEGRITY and FINGERPRINT.
const std::vector<uint8_t> kRfcResponse = {
    0x01, 0x01, 0x00, 0x3c, 0x21, 0x12, 0xa4, 0x42, 0xb7, 0xe7, 0xa7, 0x01, 0xbc, 0x34,
    0xd6, 0x86, 0xfa, 0x87, 0xdf, 0xae, 0x80, 0x22, 0x00, 0x0b, 0x74, 0x65, 0x73, 0x74,
    0x20, 0x76, 0x65, 0x63, 0x74, 0x6f, 0x72, 0x20, 0x00, 0x20, 0x00, 0x08, 0x00, 0x01,
    0xa1, 0x47, 0xe1, 0x12, 0xa6, 0x43, 0x00, 0x08, 0x00, 0x14, 0x2b, 0x91, 0xf5, 0x99,
    0xfd, 0x9e, 0x90, 0xc3, 0x8c, 0x74, 0x89, 0xf9, 0x2a, 0xf9, 0xba, 0x53, 0xf0, 0x6b,
    0xe7, 0xd7, 0x80, 0x28, 0x00, 0x04, 0xc0, 0x7d, 0x4c, 0x96};
// RFC 5769, 2.1: a Binding request with SOFTWARE, PRIORITY, ICE-CONTROLLED,
// USERNAME, MESSAGE-INTEGRITY and FINGERPRINT.
std::vector<uint8_t> rfcRequest() {
  // The header's length 0x58 is 88 and leaves out the 20 header bytes, so the finished message
  // must have 108. The last four bytes open SOFTWARE with a value of 16.
  std::vector<uint8_t> r = {0x00, 0x01, 0x00, 0x58, 0x21, 0x12, 0xa4, 0x42, 0xb7, 0xe7,
                            0xa7, 0x01, 0xbc, 0x34, 0xd6, 0x86, 0xfa, 0x87, 0xdf, 0xae,
                            0x80, 0x22, 0x00, 0x10};
  // Going through a std::string leaves out the literal's closing zero, which would shift all that
  // follows.
  for (char c : std::string("STUN test client")) r.push_back(uint8_t(c));
  const uint8_t middle[] = {0x00, 0x24, 0x00, 0x04, 0x6e, 0x00, 0x01, 0xff, 0x80, 0x29,
                            0x00, 0x08, 0x93, 0x2f, 0xf9, 0xb1, 0x51, 0x26, 0x3b, 0x36,
                            0x00, 0x06, 0x00, 0x09};
  r.insert(r.end(), std::begin(middle), std::end(middle));
  // USERNAME declares 9 bytes; the three blanks are its padding to a multiple of 4 and are not
  // counted in that length.
  for (char c : std::string("evtj:h6vY   ")) r.push_back(uint8_t(c));
  const uint8_t tail[] = {0x00, 0x08, 0x00, 0x14, 0x9a, 0xea, 0xa7, 0x0c, 0xbf, 0xd8,
                          0xcb, 0x56, 0x78, 0x1e, 0xf2, 0xb5, 0xb2, 0xd3, 0xf2, 0x49,
                          0xc1, 0xb5, 0x71, 0xa2, 0x80, 0x28, 0x00, 0x04, 0xe5, 0x7a,
                          0x3b, 0xcf};
  r.insert(r.end(), std::begin(tail), std::end(tail));
  return r;
}
// Bytes 8 to 19 of both samples, which share one transaction.
const StunTxid kRfcTxid = {0xb7, 0xe7, 0xa7, 0x01, 0xbc, 0x34, 0xd6, 0x86, 0xfa, 0x87, 0xdf, 0xae};

// A Binding success response for kRfcTxid holding the given attributes.
std::vector<uint8_t> response(const std::vector<uint8_t>& attributes, uint16_t type = 0x0101) {
  // The length field counts the attributes only: one address attribute of 12 bytes gives 0x000C.
  // Nothing is padded or checked here, so a caller can pass a broken attribute on purpose.
  std::vector<uint8_t> m = {uint8_t(type >> 8), uint8_t(type), uint8_t(attributes.size() >> 8),
                            uint8_t(attributes.size()), 0x21, 0x12, 0xa4, 0x42};
  m.insert(m.end(), kRfcTxid.begin(), kRfcTxid.end());
  m.insert(m.end(), attributes.begin(), attributes.end());
  return m;
}
// An address attribute of the given type, family and value length, holding
// 10.1.2.3:4000 in the plain form or the exclusive-or form as the type asks.
std::vector<uint8_t> addressAttribute(uint16_t type, uint8_t family = 1, uint16_t length = 8,
                                      Address a = {0x0A010203, 4000}) {
  // The exclusive-or form mixes the port with the upper half of the magic cookie and the address
  // with all of it: 4000 (0x0FA0) becomes 0x2EB2, and 0x0A010203 becomes 0x2B13A641.
  if (type == 0x0020) {
    a.port ^= 0x2112;
    a.ip ^= 0x2112A442;
  }
  // Four header bytes plus the value rounded up to a multiple of 4. A length of 6 gives 12 bytes
  // in all, 12 gives 16 and 20 gives 24; the length field still holds the unrounded number.
  std::vector<uint8_t> v(4 + ((length + 3u) & ~3u), 0);
  const uint8_t head[12] = {uint8_t(type >> 8), uint8_t(type), uint8_t(length >> 8), uint8_t(length),
                            0, family, uint8_t(a.port >> 8), uint8_t(a.port),
                            uint8_t(a.ip >> 24), uint8_t(a.ip >> 16), uint8_t(a.ip >> 8), uint8_t(a.ip)};
  // Both bounds are needed: a length of 0 to 4 leaves less room than the 12 head bytes, and a long
  // value goes on past them with zeros.
  for (size_t i = 0; i < v.size() && i < sizeof head; ++i) v[i] = head[i];
  return v;
}
std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(stun, TheRfcSampleResponseGivesItsMappedAddress) {
  Address mapped;
  // A result of 1 means an address was found. To reach it the parser has to step over SOFTWARE,
  // whose 11 bytes take up 12, and undo the exclusive-or: port bytes 0xA147 with 0x2112 give
  // 0x8055, which is 32853.
  ASSERT_EQ(vesk::net::stunParseResponse(kRfcResponse.data(), kRfcResponse.size(), kRfcTxid, mapped), 1);
  EXPECT_EQ(mapped, (Address{0xC0000201, 32853}));
  // The same message for another transaction is not an answer.
  StunTxid other = kRfcTxid;
  // One flipped bit in the last byte is the smallest difference, so a comparison of fewer than 12
  // bytes would show.
  other[11] ^= 1;
  // Clears the address found above; otherwise the last check could not tell an untouched output
  // from a written one.
  mapped = {};
  EXPECT_EQ(vesk::net::stunParseResponse(kRfcResponse.data(), kRfcResponse.size(), other, mapped), 0);
  EXPECT_EQ(mapped, Address{});
}

TEST(stun, TheRfcSampleRequestIsAnsweredWithItsTransactionAndTheSender) {
  const std::vector<uint8_t> request = rfcRequest();
  // Guards the sample itself: a slip in its pieces would make the checks below fail for the wrong
  // reason.
  ASSERT_EQ(request.size(), 108u);
  EXPECT_TRUE(vesk::net::isStunPacket(request.data(), request.size()));
  // The request is not a response.
  Address mapped;
  EXPECT_EQ(vesk::net::stunParseResponse(request.data(), request.size(), kRfcTxid, mapped), 0);
  const std::vector<uint8_t> answer =
      vesk::net::stunResponse(request.data(), request.size(), {0xC0000201, 32853});
  // 20 header bytes and one XOR-MAPPED-ADDRESS of 12; the request's own attributes are not echoed.
  ASSERT_EQ(answer.size(), 32u);
  // Header and XOR-MAPPED-ADDRESS byte for byte as the RFC's sample response has them.
  EXPECT_EQ(std::vector<uint8_t>(answer.begin() + 4, answer.begin() + 20),
            std::vector<uint8_t>(kRfcResponse.begin() + 4, kRfcResponse.begin() + 20));
  // In the sample the address attribute starts at 36, after the header (20) and SOFTWARE (4 + 12).
  // In the answer it follows the header directly.
  EXPECT_EQ(std::vector<uint8_t>(answer.begin() + 20, answer.end()),
            std::vector<uint8_t>(kRfcResponse.begin() + 36, kRfcResponse.begin() + 48));
  EXPECT_EQ(answer[0], 0x01);
  EXPECT_EQ(answer[1], 0x01);
  EXPECT_EQ(answer[3], 12);
  // Our own request of 20 bytes is answered the same way.
  const std::vector<uint8_t> ours = vesk::net::stunRequest(kRfcTxid);
  ASSERT_EQ(ours.size(), 20u);
  // Compared from the cookie on, because the length fields differ: the sample declares 88 bytes of
  // attributes and ours has none.
  EXPECT_EQ(std::vector<uint8_t>(ours.begin() + 4, ours.end()),
            std::vector<uint8_t>(request.begin() + 4, request.begin() + 20));
  // Equal to the answer for the longer sample, so only the transaction and the sender shape it.
  EXPECT_EQ(vesk::net::stunResponse(ours.data(), ours.size(), {0xC0000201, 32853}), answer);
  // A response is not a request, and nothing answers a response.
  EXPECT_TRUE(vesk::net::stunResponse(kRfcResponse.data(), kRfcResponse.size(), {1, 1}).empty());
}

TEST(stun, ResponsesAreReadOrRefusedAsTheirAttributesSay) {
  const auto x = addressAttribute(0x0020, 1, 8, {0x0A010203, 4000});
  const auto m = addressAttribute(0x0001, 1, 8, {0x0B000001, 5000});
  const auto software = std::vector<uint8_t>{0x80, 0x22, 0x00, 0x03, 'a', 'b', 'c', 0};
  // The result is 1 for a usable address, 0 for no usable answer and -1 for an attribute that runs
  // past the message. The exclusive-or form wins in either order, and of two plain ones the last
  // wins. A zero port or address gives 0 but is still stored in the output, unlike the other
  // refusals. The row with -1 has a correct header length of 8; its attribute claims 12 bytes
  // where 4 follow.
  struct Case {
    const char* what;
    std::vector<uint8_t> message;
    int result;
    Address mapped;
  } cases[] = {
      {"xor after plain", response(cat(m, x)), 1, {0x0A010203, 4000}},
      {"xor before plain", response(cat(x, m)), 1, {0x0A010203, 4000}},
      {"plain alone", response(cat(software, m)), 1, {0x0B000001, 5000}},
      {"a later one replaces", response(cat(m, addressAttribute(1, 1, 8, {0x0C000001, 6000}))), 1,
       {0x0C000001, 6000}},
      {"longer value is read", response(addressAttribute(0x0020, 1, 12)), 1, {0x0A010203, 4000}},
      {"IPv6 family", response(addressAttribute(0x0020, 2, 20)), 0, {}},
      {"value under 8", response(addressAttribute(0x0020, 1, 6)), 0, {}},
      {"no attribute", response({}), 0, {}},
      {"other attributes only", response(software), 0, {}},
      {"error response", response(x, 0x0111), 0, {}},
      {"port 0", response(addressAttribute(0x0020, 1, 8, {0x0A010203, 0})), 0, {0x0A010203, 0}},
      {"address 0", response(addressAttribute(0x0001, 1, 8, {0, 4000})), 0, {0, 4000}},
      {"value past the end", response({0x00, 0x20, 0x00, 0x0c, 0, 1, 0, 0}), -1, {}},
      {"an empty mapped attribute is skipped", response(cat(x, {0x00, 0x01, 0x00, 0x00})), 1, {0x0A010203, 4000}},
  };
  for (const Case& c : cases) {
    // A new address for each row, so that an expected {} proves nothing was written.
    Address mapped;
    EXPECT_EQ(vesk::net::stunParseResponse(c.message.data(), c.message.size(), kRfcTxid, mapped),
              c.result)
        << c.what;
    EXPECT_EQ(mapped, c.mapped) << c.what;
  }
}

TEST(stun, HeaderChecksRefuseWhatIsNotStun) {
  auto base = response(addressAttribute(0x0020));
  // Each row overwrites the byte at "at" and then cuts the message to "keep" bytes, where 0 means
  // no cut. The base has 32 bytes with a length field of 12, so 0x10 claims 16 where 12 arrived,
  // and 19 is one byte short of a header.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    size_t keep;
    bool stun;
  } cases[] = {
      {"valid", 0, 0x01, 0, true},
      {"top bits of the type", 0, 0x41, 0, false},
      {"cookie", 4, 0x22, 0, false},
      {"length not a multiple of 4", 3, 0x0e, 0, false},
      {"length claims more than arrived", 3, 0x10, 0, false},
      {"shorter than a header", 0, 0x01, 19, false},
  };
  for (const Case& c : cases) {
    auto m = base;
    m[c.at] = c.value;
    if (c.keep) m.resize(c.keep);
    EXPECT_EQ(vesk::net::isStunPacket(m.data(), m.size()), c.stun) << c.what;
    Address mapped;
    if (!c.stun) {
      // A bad header gives 0, not the -1 kept for broken attributes.
      EXPECT_EQ(vesk::net::stunParseResponse(m.data(), m.size(), kRfcTxid, mapped), 0) << c.what;
    }
  }
}

// Sends a Binding request from the socket to the server and reads the answer.
int ask(vesk::net::UdpSocket& from, Address server, const StunTxid& txid, Address& mapped) {
  const auto request = vesk::net::stunRequest(txid);
  // -9 (not sent) and -8 (no answer) lie outside the parser's 1, 0 and -1, so a failed test tells
  // which stage broke.
  if (!from.send(server, request.data(), request.size())) return -9;
  uint8_t buffer[600];
  Address sender;
  for (int tries = 0; tries < 100; ++tries) {
    const int n = from.recv(buffer, sizeof buffer, sender, 100);
    // Datagrams from elsewhere and empty ones are passed over. The first one from the server ends
    // the loop, whatever the parser makes of it.
    if (n > 0 && sender == server) return vesk::net::stunParseResponse(buffer, size_t(n), txid, mapped);
  }
  return -8;
}

TEST(stun, TestServerReportsTheSenderWithItsOffsetAndMovesOnRestart) {
  vesk::net::StunMock plain, shifted;
  std::string error;
  // Port 0 lets the system choose, so both servers run side by side. The second argument is added
  // to the port that the server reports.
  ASSERT_TRUE(plain.start(0, 0, error)) << error;
  ASSERT_TRUE(shifted.start(0, 1, error)) << error;
  vesk::net::UdpSocket client;
  ASSERT_TRUE(client.open({kLoopback, 0}, error)) << error;
  // Being bound to loopback rather than to the wildcard address, the client's local address is
  // exactly what the server sees as the sender.
  const Address me = client.local();
  Address mapped;
  ASSERT_EQ(ask(client, plain.local(), kRfcTxid, mapped), 1);
  EXPECT_EQ(mapped, me);
  ASSERT_EQ(ask(client, shifted.local(), kRfcTxid, mapped), 1);
  EXPECT_EQ(mapped, (Address{kLoopback, uint16_t(me.port + 1)}));

  // Not a Binding request: no answer.
  const auto notRequest = response({});
  ASSERT_TRUE(client.send(plain.local(), notRequest.data(), notRequest.size()));
  ASSERT_TRUE(client.send(plain.local(), "hello", 5));
  uint8_t buffer[64];
  Address sender;
  // Each ask() above took its answer off the queue, so whatever arrived here would be a reply to
  // the two messages just sent.
  EXPECT_EQ(client.recv(buffer, sizeof buffer, sender, 300), vesk::net::UdpSocket::kNothing);

  // A second start moves the server to a new port and offset.
  const Address before = plain.local();
  // Called without stop() in between, so start() itself has to replace the running server.
  ASSERT_TRUE(plain.start(0, -2, error)) << error;
  EXPECT_NE(plain.local(), before);
  ASSERT_EQ(ask(client, plain.local(), kRfcTxid, mapped), 1);
  EXPECT_EQ(mapped.port, uint16_t(me.port - 2));
  plain.stop();
  // Stopping twice must do no harm, and a stopped server has the empty address.
  plain.stop();
  EXPECT_EQ(plain.local(), Address{});
}

TEST(stun, TestServerOnABusyPortFailsWithTheSocketText) {
  vesk::net::UdpSocket holder;
  std::string error;
  // The holder stays open to the end of the test, which keeps its port taken while the server
  // tries to bind it.
  ASSERT_TRUE(holder.open({kLoopback, 0}, error));
  vesk::net::StunMock server;
  EXPECT_FALSE(server.start(holder.local().port, 0, error));
  EXPECT_EQ(error, "UDP port " + std::to_string(holder.local().port) +
                       " is already in use (is another copy of the game hosting?)");
  vesk::net::StunMock never;
  // stop() must also cope with a server that was never started.
  never.stop();
}

}  // namespace

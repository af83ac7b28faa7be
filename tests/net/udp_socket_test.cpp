/*
 * Exercises UdpSocket against the real network stack on loopback: delivery, its distinct results
 * for nothing, empty and failed, bind errors with their exact text, and waiting on a high
 * descriptor. Sockets bind to port 0 and read the chosen port back with local(), so the tests need
 * no fixed free port.
 */
#include "net/udp_socket.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <vector>
#include <string>

namespace {

using vesk::net::Address;
using vesk::net::UdpSocket;

constexpr uint32_t kLoopback = 0x7F000001;

TEST(udp_socket, UdpSocketRoundTripOnLoopback) {
  UdpSocket a, b;
  std::string error;
  ASSERT_TRUE(a.open({kLoopback, 0}, error)) << error;
  ASSERT_TRUE(b.open({kLoopback, 0}, error)) << error;
  const Address to = b.local();
  EXPECT_EQ(to.ip, kLoopback);
  EXPECT_NE(to.port, 0);
  ASSERT_TRUE(a.send(to, "hello", 5));
  char buf[16] = {};
  Address from;
  EXPECT_EQ(b.recv(buf, sizeof buf, from, 1000), 5);
  EXPECT_EQ(std::string(buf, 5), "hello");
  EXPECT_EQ(from, a.local());
  // Cut to the buffer by the system.
  ASSERT_TRUE(a.send(to, "0123456789", 10));
  // The rest of a cut datagram is lost, not kept for the next call: the receive below gets the
  // empty datagram and not "4567".
  EXPECT_EQ(b.recv(buf, 4, from, 1000), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // An empty datagram is a datagram, not the answer for nothing.
  ASSERT_TRUE(a.send(to, "", 0));
  // Cleared so that the check proves recv fills in the sender even when there are no bytes.
  from = {};
  EXPECT_EQ(b.recv(buf, sizeof buf, from, 1000), 0);
  EXPECT_EQ(from, a.local());
  EXPECT_EQ(b.recv(buf, sizeof buf, from, 0), UdpSocket::kNothing);
}

TEST(udp_socket, UdpSocketEmptyClosedAndOversizedCases) {
  UdpSocket s;
  char buf[8];
  Address from;
  // A socket that is not open reports kFailed; an open one with an empty queue reports kNothing,
  // as below.
  EXPECT_EQ(s.recv(buf, sizeof buf, from, 0), UdpSocket::kFailed);
  EXPECT_FALSE(s.send({kLoopback, 9}, "x", 1));
  EXPECT_EQ(s.local(), Address{});
  std::string error;
  ASSERT_TRUE(s.open({kLoopback, 0}, error));
  EXPECT_EQ(s.recv(buf, sizeof buf, from, 0), UdpSocket::kNothing);
  // One byte over 65,000. UDP over IPv4 could carry up to 65,507, so it is not the protocol's
  // limit that refuses this. Static storage keeps the array off the stack.
  static char big[65001];
  EXPECT_FALSE(s.send(s.local(), big, sizeof big));
  s.close();
  s.close();
  EXPECT_FALSE(s.isOpen());
}

TEST(udp_socket, UdpSocketSecondBindFailsWithTheTextAndStaysClosed) {
  UdpSocket first, second;
  std::string error;
  ASSERT_TRUE(first.open({kLoopback, 0}, error));
  const uint16_t port = first.local().port;
  // A socket that was open before the failed bind ends closed too.
  ASSERT_TRUE(second.open({kLoopback, 0}, error));
  // Opening again gives up the old binding even though the new one fails, so callers cannot fall
  // back on the earlier port.
  EXPECT_FALSE(second.open({kLoopback, port}, error));
  EXPECT_EQ(error, "UDP port " + std::to_string(port) +
                       " is already in use (is another copy of the game hosting?)");
  EXPECT_FALSE(second.isOpen());
  EXPECT_EQ(second.local(), Address{});
}

TEST(udp_socket, UdpSocketOtherBindFailuresNameTheSystemError) {
  UdpSocket s;
  std::string error;
  // 192.0.2.77 is not an address of this PC.
  EXPECT_FALSE(s.open({0xC000024D, 0}, error));
  // The reason is taken from strerror here too, so the test does not depend on the C library's
  // wording.
  EXPECT_EQ(error, "cannot use UDP 192.0.2.77:0: " + std::string(std::strerror(EADDRNOTAVAIL)));
  EXPECT_FALSE(s.isOpen());
}

TEST(udp_socket, WaitsOnDescriptorsAbove1023) {
  // Hold every descriptor below 1100 so that the socket gets a higher one.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // A process may raise its soft limit up to the hard one without privileges. If the hard limit is
  // under 1200, the check on held.back() reports it.
  if (limit.rlim_cur < 1200 && limit.rlim_max >= 1200) {
    limit.rlim_cur = 1200;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  std::vector<int> held;
  // open() returns the lowest free number, so once it gives 1100 or more, all lower ones are in
  // use. select() handles descriptors only up to 1023, hence the range.
  for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) {
    held.push_back(fd);
    if (fd >= 1100) break;
  }
  ASSERT_GE(held.back(), 1100) << "the descriptor limit is too low for this test";
  UdpSocket s;
  std::string error;
  ::close(held.back());
  // The number just closed goes to the socket next. It must leave the list, or the final loop
  // would close it under the socket.
  held.pop_back();
  ASSERT_TRUE(s.open({kLoopback, 0}, error)) << error;
  char buf[8];
  Address from;
  // A wait that cannot handle the descriptor would not end in kNothing.
  EXPECT_EQ(s.recv(buf, sizeof buf, from, 5), UdpSocket::kNothing);
  UdpSocket sender;
  ASSERT_TRUE(sender.open({kLoopback, 0}, error));
  ASSERT_TRUE(sender.send(s.local(), "x", 1));
  EXPECT_EQ(s.recv(buf, sizeof buf, from, 1000), 1);
  // Gives the descriptors back to the tests that follow in this process.
  for (int fd : held) ::close(fd);
}

}  // namespace
